/*
 * Places tasks in workshops, filters them, and turns clicks in the chooser panel into work orders.
 * The filter sets a flag on each record of the selected category, and the input routine lists the
 * flagged records before mapping the mouse row to one of them. Scroll, drag, filter and selection
 * are kept in the panel between frames, while the list geometry is worked out afresh on each call.
 * That geometry must agree with render_task_chooser, or clicks would land on another entry than
 * the one drawn.
 */
#include "keepstead/task_chooser.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int32_t TASK_CHOOSER_LEAVE_SOUND = 9002;
constexpr int32_t PLANT_MATERIAL_FIRST = 419, PLANT_MATERIAL_LAST = 618;

// A material that does not decode counts as lacking the flag, so it falls through to the branches
// for neither metal nor glass.
bool task_material_has(int16_t type, int32_t index, int32_t flag) {
  const materialst *m = decode_material(world, type, index);
  return m && m->flags.is_set(flag);
}

// The job types placed by their number alone, with their workshop (13) or
// furnace (5) kind.
struct fixed_taskst {
  int16_t job_type;
  int32_t building_type, subtype;
};
// Searched before the material rules, so a job type listed here is placed without regard to its
// material.
constexpr fixed_taskst FIXED_TASKS[] = {
    {184, 5, 0},  {185, 5, 0},  {89, 5, 1},   {90, 5, 1},   {24, 5, 2},   {81, 5, 2},   {127, 5, 2},
    {217, 5, 3},  {108, 13, 1}, {109, 13, 1}, {110, 13, 1}, {112, 13, 1}, {113, 13, 1}, {212, 13, 1},
    {213, 13, 1}, {211, 13, 2}, {91, 13, 3},  {128, 13, 3}, {130, 13, 3}, {84, 13, 4},  {85, 13, 4},
    {86, 13, 4},  {87, 13, 4},  {111, 13, 4}, {145, 13, 4}, {103, 13, 5}, {139, 13, 8}, {205, 13, 8},
    {98, 13, 9},  {99, 13, 9},  {134, 13, 9}, {245, 13, 9}, {104, 13, 10}, {151, 13, 10}, {34, 13, 14},
    {105, 13, 14}, {150, 13, 14}, {149, 13, 15}, {14, 13, 16}, {115, 13, 16}, {33, 13, 18}, {114, 13, 19},
    {186, 13, 20}, {187, 13, 20}, {189, 13, 20}, {190, 13, 21}, {191, 13, 21}, {243, 13, 21}, {244, 13, 21},
    {106, 13, 22},
};

bool in_list(int16_t job, std::initializer_list<int16_t> list) {
  return std::find(list.begin(), list.end(), job) != list.end();
}

bool first_group(int16_t job) {
  return in_list(job, {83, 100, 101, 102, 116, 117, 118, 120, 121, 124, 125, 126, 131, 132, 133, 140, 192});
}
bool second_group(int16_t job) {
  return (job >= 67 && job <= 80) || in_list(job, {97, 119, 193, 198, 199, 201, 202, 203, 204, 210});
}
bool third_group(int16_t job) { return in_list(job, {82, 122, 123, 129}) || (job >= 230 && job <= 237); }

// The result keeps the category's order and borrows its records, so it must not outlive them. A
// selection outside the list leaves it empty.
void shown_tasks(const task_chooser_panelst &chooser, std::vector<task_record *> &out) {
  out.clear();
  if (chooser.selected_category < 0 || size_t(chooser.selected_category) >= chooser.task_categories.size()) return;
  const task_category *category = chooser.task_categories[size_t(chooser.selected_category)];
  if (!category) return;
  for (task_record *task : category->tasks)
    if (task && task->shown) out.push_back(task);
}

}  // namespace

task_chooser_panelst::~task_chooser_panelst() { task_chooser_reset(*this); }

void copy_task_record(task_record &destination, const task_record &source) { destination = source; }

void delete_task_record(task_record *task) { delete task; }

void delete_task_category(task_category *category) {
  if (!category) return;
  for (task_record *task : category->tasks) delete_task_record(task);
  delete category;
}

// The full list and the categories are freed separately, which works because categories hold
// copies: a pointer put in both would be deleted twice. The selection becomes 0 even though no
// category is left, so readers must check it against the list's size.
void task_chooser_reset(task_chooser_panelst &chooser) {
  chooser.open = 0;
  chooser.filter.clear();
  chooser.selected_category = 0;
  chooser.task_scroll = 0;
  chooser.category_scroll = 0;
  chooser.category_drag = chooser.task_drag = chooser.filter_entry = false;
  for (task_record *task : chooser.all_tasks) delete_task_record(task);
  chooser.all_tasks.clear();
  for (task_category *category : chooser.task_categories) delete_task_category(category);
  chooser.task_categories.clear();
}

void get_task_workshop(int16_t job_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                       uint32_t material_category, int32_t &building_type, int32_t &building_subtype) {
  // Set first, so that a path placing nothing, such as an unlisted job type, reports -1 and -1.
  building_type = building_subtype = -1;
  // 14 and 245 are the lowest and highest job types placed below; a new one outside them needs
  // these bounds widened.
  if (job_type < 14 || job_type > 245) return;
  const auto set = [&](int32_t type, int32_t subtype) {
    building_type = type;
    building_subtype = subtype;
  };
  const auto workshop = [&](int32_t subtype) { set(TASK_BUILDING_WORKSHOP, subtype); };
  for (const fixed_taskst &fixed : FIXED_TASKS)
    if (fixed.job_type == job_type) return set(fixed.building_type, fixed.subtype);
  const uint32_t W = material_category;
  const bool metal = task_material_has(mat_type, mat_index, MATERIAL_FLAG_IS_METAL);
  const bool glass = task_material_has(mat_type, mat_index, MATERIAL_FLAG_IS_GLASS);
  const bool inorganic_metal = mat_type == 0 && task_material_has(0, mat_index, MATERIAL_FLAG_IS_METAL);
  // Bit 0x2 is tested before 0x10, so a word of 0x12 goes to workshop 0.
  const auto by_category = [&] {
    if (W & 0x2) workshop(0);
    else if (W & 0x10) workshop(11);
    else workshop(13);
  };
  if (first_group(job_type)) {
    // The order decides overlaps. Metal is taken out before the test for material type 0, leaving
    // the rest of that type to workshop 3. The mask is tested before by_category, so a word of
    // 0x22 also goes to 3, although its 0x2 alone would give 0.
    if (metal) workshop(5);
    else if (mat_type == 0 || (W & 0xE60)) workshop(3);
    else if (glass) set(TASK_BUILDING_FURNACE, 2);
    else by_category();
  } else if (second_group(job_type)) {
    // Material type 0 is settled here whatever the category word says: 5 for metal, otherwise 2.
    if (mat_type == 0) workshop(inorganic_metal ? 5 : 2);
    else if (glass) set(TASK_BUILDING_FURNACE, 2);
    else by_category();
  } else if (third_group(job_type)) {
    // The category word plays no part in this group; whatever is neither glass nor metal goes to
    // workshop 3.
    if (glass) set(TASK_BUILDING_FURNACE, 2);
    else workshop(metal ? 5 : 3);
  } else if (job_type == 96) {
    if (mat_type == 0) {
      workshop(inorganic_metal ? 5 : 3);
    } else if (glass) {
      set(TASK_BUILDING_FURNACE, 2);
    } else if (W & 0xE62) {
      // The cast passes a null pointer through, so subtype -1 and a failed lookup both reach the
      // second choice below.
      const auto *weapon = dynamic_cast<const itemdef_weaponst *>(item_subtype == -1 ? nullptr : find_weapon_def(item_subtype));
      // A weapon with an ammo_token goes to 7 whichever bit led here. Otherwise 0x2 gives 0, even
      // beside other bits, and a word of 0x20 gives 3.
      if (weapon && !weapon->ammo_token.empty()) workshop(7);
      else workshop((W & 0x2) ? 0 : 3);
    } else if (W & 0x10) {
      workshop(11);
    } else {
      // The condition is the whole "or": material types 419 to 618, both included, or any of the
      // bits 0x1, 0x4, 0x8 and 0x1000 give 13.
      workshop((mat_type >= PLANT_MATERIAL_FIRST && mat_type <= PLANT_MATERIAL_LAST) || (W & 0x100D) ? 13 : 3);
    }
  } else if (job_type == 216) {
    if (glass) {
      set(TASK_BUILDING_FURNACE, 2);
    } else if (metal) {
      workshop(5);
    } else if (W & 0x10) {
      workshop(11);
    } else {
      // A tool subtype without a definition belongs to no workshop.
      const auto *tool = dynamic_cast<const itemdef_toolst *>(find_tool_def(item_subtype));
      if (!tool) return;
      // The flag counts only once glass, metal and bit 0x10 are ruled out. A flagged tool goes to
      // 0 with bit 0x2 and to 2 without it, an unflagged one to 3 either way.
      const bool furniture = tool->flags.is_set(ITEMDEF_TOOL_FLAG_FURNITURE);
      if (W & 0x2) workshop(furniture ? 0 : 3);
      else workshop(furniture ? 2 : 3);
    }
  }
}

void filter_task_list(task_chooser_panelst &chooser) {
  std::string wanted = chooser.filter;
  // Taking each byte as unsigned char matters, since tolower is undefined for negative values
  // other than EOF. The search text is already lower case, so only the filter needs converting.
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (chooser.selected_category >= 0 && size_t(chooser.selected_category) < chooser.task_categories.size())
    if (task_category *category = chooser.task_categories[size_t(chooser.selected_category)])
      for (task_record *task : category->tasks)
        if (task) task->shown = wanted.empty() || task->search_text.find(wanted) != std::string::npos;
  chooser.task_scroll = 0;
}

// The returned pointer is the one stored in the world's list, so the caller must not delete it.
work_orderst *new_work_order(const task_chooser_panelst &chooser, const task_record &task) {
  auto *order = new work_orderst();
  order->id = world.next_work_order_id++;
  order->workshop_id = chooser.workshop_id;
  order->job_type = task.job_type;
  order->item_type = task.item_type;
  order->item_subtype = task.item_subtype;
  order->reaction_name = task.reaction_name;
  order->mat_type = task.mat_type;
  order->mat_index = task.mat_index;
  // The three words are read as name_task reads them, so the order made matches the name the
  // player picked.
  order->item_category = uint32_t(task.detail_words[0]);
  order->specifier = task.detail_words[1];
  order->material_category = uint32_t(task.detail_words[2]);
  order->amount_left = order->amount_total = 10;
  if (plotinfo.population_figure < 20) order->status |= 0x1;  // validated
  world.work_orders.push_back(order);
  return order;
}

namespace {

// The task categories on the left and the shown tasks on the right, with
// their bars and the entries each shows at once.
struct chooser_listsst {
  list_scrollst categories, tasks;
  int32_t category_visible, task_visible;
};

// An entry takes three rows, and rows left over at the bottom stay unused. With 50 grid rows
// bottom is 44, which gives 39 / 3 = 13 categories from row 6 and 36 / 3 = 12 tasks from row 9.
// Both bars then end at row 43.
chooser_listsst chooser_lists(task_chooser_panelst &chooser, int32_t grid_rows, int32_t shown) {
  const int32_t cat_top = 6, task_top = 9, bottom = grid_rows - 6;
  const int32_t cat_visible = (bottom - cat_top + 1) / 3, task_visible = (bottom - task_top + 1) / 3;
  return {{chooser.category_scroll, chooser.category_drag, int32_t(chooser.task_categories.size()), cat_visible,
           cat_top + 1, cat_top + 3 * cat_visible - 2},
          {chooser.task_scroll, chooser.task_drag, shown, task_visible, task_top + 1, task_top + 3 * task_visible - 2},
          cat_visible,
          task_visible};
}

}  // namespace

void follow_task_chooser_drag(const main_input_framest &frame) {
  task_chooser_panelst &chooser = game.main_interface.all_tasks_panel;
  // Leaves before the shown list is built when neither bar is held.
  if (!chooser.category_drag && !chooser.task_drag) return;
  std::vector<task_record *> shown;
  shown_tasks(chooser, shown);
  chooser_listsst lists = chooser_lists(chooser, frame.grid_rows, int32_t(shown.size()));
  (chooser.category_drag ? lists.categories : lists.tasks).continue_drag();
}

// Tries scroll keys, a running drag, clicks and leaving, in that order. Each branch that acts
// returns at once, except a drag, which goes on to the click swallowing at the end.
main_input_result task_chooser_input(main_input_framest &frame, ui_key_set &keys) {
  game_interfacest &gi = game.main_interface;
  task_chooser_panelst &chooser = gi.all_tasks_panel;
  const int32_t X1 = frame.left_col + 4, X2 = frame.right_col - 28, Y1 = 4, Y2 = frame.grid_rows - 4;
  // The middle column belongs to neither half: the categories' scroll region ends at M - 1 and the
  // tasks' begins at M + 1.
  const int32_t M = X1 + (X2 - X1 + 1) / 2;
  const int32_t col = frame.mouse_col, row = frame.mouse_row;
  std::vector<task_record *> shown;
  shown_tasks(chooser, shown);
  const int32_t category_count = int32_t(chooser.task_categories.size());
  // With Y1 at 4 these are 6 and 9, and must stay equal to the tops fixed in chooser_lists.
  const int32_t cat_top = Y1 + 2, task_top = Y1 + 5;
  auto [categories, tasks, cat_visible, task_visible] = chooser_lists(chooser, frame.grid_rows, int32_t(shown.size()));
  // A list that scrolls gives up two columns at its right edge to the bar, and the click tests
  // below rely on that width.
  const int32_t cat_right = categories.scrolls() ? M - 4 : M - 2;
  const int32_t E = tasks.scrolls() ? X2 - 4 : X2 - 2;
  const bool on_grid = enabler.mouse_in_grid;

  if (on_grid && categories.scrolls() && cell_in_region(col, row, X1, M - 1, Y1, Y2) && categories.feed_keys(keys))
    return MAIN_INPUT_DONE;
  if (on_grid && tasks.scrolls() && cell_in_region(col, row, M + 1, X2, Y1, Y2) && tasks.feed_keys(keys))
    return MAIN_INPUT_DONE;
  // Read before the drag goes on, so a frame that starts with a drag cannot also count as a click
  // or a leave, even if the drag ends in it.
  const bool dragging = chooser.category_drag || chooser.task_drag;
  if (chooser.category_drag) categories.continue_drag();
  else if (chooser.task_drag) tasks.continue_drag();
  if (!dragging && on_grid && enabler.mouse_left_click) {
    const auto consume = [] { enabler.mouse_left_click = false; };
    if (categories.scrolls() && col >= cat_right + 1 && col <= cat_right + 2 && row >= cat_top &&
        row <= cat_top + 3 * cat_visible - 1) {
      consume();
      // Only one bar may be held, because continuing a drag looks at the category flag first.
      chooser.task_drag = false;
      categories.click(row);
      return MAIN_INPUT_DONE;
    }
    if (tasks.scrolls() && col >= E + 1 && col <= E + 2 && row >= task_top && row <= task_top + 3 * task_visible - 1) {
      consume();
      chooser.category_drag = false;
      tasks.click(row);
      return MAIN_INPUT_DONE;
    }
    const int32_t first = categories.clamped();
    if (col >= X1 + 2 && col <= cat_right && row >= cat_top && row < cat_top + 3 * cat_visible) {
      // With first at 2, a click on row 13 gives 2 + (13 - 6) / 3 = 4.
      const int32_t index = first + (row - cat_top) / 3;
      // A click on the category already chosen changes nothing here, so its filter and scroll
      // position survive.
      if (index < category_count && index != chooser.selected_category) {
        consume();
        chooser.selected_category = index;
        chooser.task_scroll = 0;
        chooser.filter_entry = false;
        // Must come before the call below, which would otherwise apply the old filter to the new
        // category.
        chooser.filter.clear();
        filter_task_list(chooser);
        return MAIN_INPUT_DONE;
      }
    }
    if (cell_in_region(col, row, M + 2, X2 - 2, Y1 + 2, Y1 + 4)) {
      consume();
      chooser.filter_entry = !chooser.filter_entry;
      return MAIN_INPUT_DONE;
    }
    // Starts above the list when scrolled: a scroll of 2 gives 9 - 6 = 3, so the entries at 3 and
    // 6 are passed over and the third is tested at row 9.
    int32_t top = task_top - 3 * chooser.task_scroll;
    for (task_record *task : shown) {
      if (top > Y2 - 4) break;
      if (top >= task_top && col >= M + 2 && col <= E && row >= top && row <= top + 2) {
        consume();
        work_orderst *order = new_work_order(chooser, *task);
        const view_sheetst &sheet = gi.view_sheet;
        // An open sheet of the same workshop keeps its own list of order ids, so the new one is
        // added there too.
        if (chooser.workshop_id != -1 && sheet.open && sheet.kind == VIEW_SHEET_BUILDING && sheet.id == chooser.workshop_id)
          gi.view_sheet.work_order_ids.push_back(order->id);
        // Closing frees nothing; the task records stay until task_chooser_reset runs.
        chooser.open = 0;
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
      }
      top += 3;
    }
  }
  if (!dragging && frame.leave_pressed(keys)) {
    dispatchSoundEvent(TASK_CHOOSER_LEAVE_SOUND);
    // The click and the keys are both used up, so the same press cannot also close something
    // behind the chooser.
    enabler.mouse_right_click = false;
    keys.clear();
    chooser.open = 0;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  return swallow_panel_clicks(frame, X1, X2, Y1, Y2);
}
