// The building sheet: the header (icon, title, forbidden marks, rename and
// remove buttons), the construction, removal or mood-claim status that stands
// in for the panels while it lasts, the dispatch to the task tabs, and on tall
// sheets the lower area with the contained items or the linked buildings.
#include "keepstead/building_sheet.h"

#include <algorithm>
#include <string>

#include "core/text_helpers.h"
#include "defs/item_types.h"
#include "keepstead/building_icons.h"
#include "keepstead/sheet_render.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "objects/job.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace {

// The use_mode of a contained item that is part of the building itself. draw_item_buttons marks
// such items as incorporated, whatever the building's type.
constexpr int16_t USE_STRUCTURE = 2;

// Accepts either end of a link, the trigger or its target. Null gives false, so callers can pass
// list entries unchecked.
bool is_link_ref(const general_refst *ref) {
  if (!ref) return false;
  const int32_t kind = ref->get_type();
  return kind == GENERAL_REF_BUILDING_TRIGGER || kind == GENERAL_REF_BUILDING_TRIGGERTARGET;
}

bool job_has_worker(const jobst &job) {
  for (const general_refst *ref : job.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_UNIT_WORKER) return true;
  return false;
}


void draw_header(const sheet_framest &f, buildingst &b, bool forbidden) {
  const view_sheetst &sheet = *f.sheet;
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_BUTTON_PICTURE_BOX, f.top + 1, f.left + 1, f.top + 3, f.left + 5);
  draw_sheet_picture(building_icon(b), f.top + 1, f.left + 1, 5, 3, 2, 2);
  std::string title;
  if (sheet.building_name_edit) {
    // While the name is edited, the title shows the raw name being typed, not the one get_name
    // builds. The underscore cursor appears in the phase where blink_on is false. The title is a
    // copy, so capitalizing it leaves the building's name alone.
    title = b.name;
    if (!f.blink_on()) title += '_';
  } else {
    b.get_name(title);
  }
  capitalize_string_first_word(title);
  sheet_print(f.top + 2, f.left + 8, title, forbidden ? 4 : 7, true);
  if (forbidden) {
    sheet_print(f.top + 1, f.left + 8, "*** Forbidden ***", 4, false);
    sheet_print(f.top + 3, f.left + 8, "*** Forbidden ***", 4, false);
  }
}

void draw_header_buttons(const sheet_framest &f) {
  draw_sheet_icon(TS_UNIT_SHEET_BUTTON, f.top + 1, f.right - 14, 4, 3);
  sheet_button_help(f, f.right - 14, f.top + 1, 4, 3, 301);
  draw_sheet_icon(TS_BUILDING_SHEET_BUTTON + 24, f.top + 1, f.right - 10, 4, 3);
  sheet_button_help(f, f.right - 10, f.top + 1, 4, 3, 302);
}

void draw_removal_status(const buildingst &b, int32_t x0, int32_t y0) {
  sheet_print(y0, x0, "Slated for removal", 7, false);
  // The first job is taken to be the removal. Suspension is reported before a missing worker, and
  // a job that has a worker prints no extra line.
  if (!b.jobs.empty() && b.jobs[0]) {
    const jobst &job = *b.jobs[0];
    if (job.flags & JOB_FLAG_SUSPENDED) sheet_print(y0 + 2, x0, "Removal suspended.", 4, true);
    else if (!job_has_worker(job)) sheet_print(y0 + 2, x0, "Removal inactive.", 6, true);
  }
  building_option_button(y0 + 4, x0, 24, "Cancel removal", 4, true);
  // The size test has to come before the entry is read, and the null tests before the item's type.
  // Only the second contained item is examined, and bait or anything else that is not vermin
  // prints nothing.
  if (b.get_type() == BUILDING_TYPE_ANIMALTRAP && b.contained_items.size() >= 2 && b.contained_items[1] &&
      b.contained_items[1]->item && b.contained_items[1]->item->get_type() == ITEM_TYPE_VERMIN) {
    sheet_print(y0 + 8, x0, "Trap Occupied:", 7, true);
    std::string name;
    b.contained_items[1]->item->get_full_name(name, 0, 0);
    sheet_print(y0 + 9, x0, name, 7, true);
  }
}

void draw_construction_status(buildingst &b, int32_t x0, int32_t y0) {
  const jobst *job = !b.jobs.empty() ? b.jobs[0] : nullptr;
  const building_progresst progress = building_construction_progress(b);
  bool suspended = false;
  // A total of 0 skips the ratio, which would otherwise divide by zero. The two buttons below are
  // drawn either way.
  if (progress.total > 0) {
    const double ratio = double(progress.done) / double(progress.total);
    sheet_print(y0, x0, construction_progress_words(ratio), 7, false);
    if (job) {
      suspended = (job->flags & JOB_FLAG_SUSPENDED) != 0;
      if (suspended) sheet_print(y0 + 2, x0, "Construction suspended.", 4, true);
      else if (!job_has_worker(*job)) sheet_print(y0 + 2, x0, "Construction inactive.", 6, true);
    }
  }
  building_option_button(y0 + 4, x0, 24, suspended ? "Resume construction" : "Suspend construction", 6, true);
  // The stage is read after building_construction_progress has put it back, so it is the real one.
  // At stage 0 nothing has been built yet and the label offers to cancel.
  building_option_button(y0 + 7, x0, 24, b.get_stage() != 0 ? "Remove building" : "Cancel construction", 4, true);
}

// The six buttons of a contained item, each cell only within rows top..last.
void draw_item_buttons(const sheet_framest &f, const buildingst &b, const building_itemst &held, int32_t R,
                       int32_t r, int32_t top, int32_t last) {
  // The caller has already checked that the item is not null.
  const itemst &item = *held.item;
  struct buttonst {
    int32_t slot;
    int32_t help;
  };
  // A slot of -1 leaves its place empty instead of closing the gap, so each button keeps its
  // column in all entries. The view button is the only one preset.
  buttonst buttons[6] = {{-1, -1}, {TS_STOCKS_VIEW_ITEM, 324}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  // A claim is shown in preference to the item's role in the building. An item with neither flag
  // gets no first button, which is why draw_contained_items leaves its name more room.
  if (item.flags & ITEM_FLAG_CLAIMED) {
    buttons[0] = {TS_BUILDING_ITEM_TASK, 286};
  } else if (item.flags & ITEM_FLAG_IN_BUILDING) {
    const int16_t type = b.get_type();
    if (held.use_mode == USE_STRUCTURE) buttons[0] = {TS_BUILDING_ITEM_INCORPORATED, 317};
    else if (type == BUILDING_TYPE_COFFIN) buttons[0] = {TS_BUILDING_ITEM_DEAD, 322};
    else if (type == BUILDING_TYPE_TRADEDEPOT || type == BUILDING_TYPE_SHOP) buttons[0] = {TS_BUILDING_ITEM_TRADE, 318};
    else if (type == BUILDING_TYPE_SIEGEENGINE) buttons[0] = {TS_BUILDING_ITEM_LOADED, 321};
    else if (type == BUILDING_TYPE_ANIMALTRAP && item.get_type() == ITEM_TYPE_VERMIN)
      buttons[0] = {TS_BUILDING_ITEM_ANIMAL, 319};
    else if (type == BUILDING_TYPE_ANIMALTRAP) buttons[0] = {TS_BUILDING_ITEM_BAIT, 320};
    else buttons[0] = {TS_BUILDING_ITEM_OTHER, 323};
  }
  buttons[2] = {(item.flags & ITEM_FLAG_FORBID) ? TS_STOCKS_FORBID_ACTIVE : TS_STOCKS_FORBID, 325};
  if (item_can_be_dumped(item)) buttons[3] = {(item.flags & ITEM_FLAG_DUMP) ? TS_STOCKS_DUMP_ACTIVE : TS_STOCKS_DUMP, 326};
  if (item_is_meltable(item)) buttons[4] = {(item.flags & ITEM_FLAG_MELT) ? TS_STOCKS_MELT_ACTIVE : TS_STOCKS_MELT, 327};
  buttons[5] = {(item.flags & ITEM_FLAG_HIDDEN) ? TS_STOCKS_HIDE_ACTIVE : TS_STOCKS_HIDE, 328};
  for (int32_t k = 0; k < 6; ++k) {
    if (buttons[k].slot < 0) continue;
    const int32_t column = R - 19 + 3 * k;
    const int32_t *t = interface_graphic(buttons[k].slot);
    if (t)
      for (int32_t c = 0; c < 3; ++c)
        for (int32_t dy = 0; dy < 3; ++dy) {
          // Rows outside the list are skipped one by one, so a half-scrolled entry still shows
          // part of its buttons. The tiles are stored column by column: column 1, row 2 is t[5].
          if (r + dy < top || r + dy > last) continue;
          gps.set_cursor(r + dy, column + c);
          gps.set_graphic_tile(t[c * 3 + dy], false);
        }
    sheet_button_help(f, column, r, 3, 3, buttons[k].help);
  }
}

void draw_linked_buildings(const sheet_framest &f, const buildingst &b, const building_lower_areast &a) {
  int32_t r = a.top - f.sheet->linked_list_scroll;
  for (const building_itemst *held : b.contained_items) {
    if (!held || !held->item) continue;
    for (const general_refst *ref : held->item->general_refs) {
      if (!is_link_ref(ref)) continue;
      buildingst *linked = find_building(ref->get_id());
      if (!linked) continue;
      if (r > a.last) return;
      // An entry is drawn only when all three of its rows fit, unlike the contained items, which
      // may show in part.
      if (r >= a.top && r <= a.last - 2) {
        draw_sheet_picture_entry(f.left + 1, a.right, r);
        draw_sheet_picture(building_icon(*linked), r, f.left + 1, 5, 3, 2, 2);
        std::string name;
        linked->get_name(name);
        sheet_print(r + 1, f.left + 8, sheet_cut_text(name, a.right - f.left - 23), 7, true);
        draw_sheet_icon(TS_STOCKS_RECENTER, r, a.right - 4, 3, 3);
        sheet_button_help(f, a.right - 4, r, 3, 3, 315);
      }
      // Only links whose building was found take up rows, which keeps the list in step with
      // building_link_count.
      r += 3;
    }
  }
}

void draw_contained_items(const sheet_framest &f, const buildingst &b, const building_lower_areast &a) {
  view_sheetst &sheet = *f.sheet;
  const int32_t count = int32_t(b.contained_items.size());
  int32_t r = a.top - sheet.item_list_scroll;
  // Entries scroll by rows: a box half out of view keeps its visible rows.
  const int32_t clip[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
  for (const building_itemst *held : b.contained_items) {
    if (r > a.last) break;
    // An entry starting up to two rows above the list still has its last row in view. With the top
    // at 45, an entry at row 43 shows only row 45.
    if (held && held->item && r >= a.top - 2) {
      const itemst &item = *held->item;
      // The list's rows are intersected with the clip already in force, so the frame cannot draw
      // outside either. The old clip is restored at once because the icon, name and buttons do
      // their own row tests.
      gps.set_clip(clip[0], clip[1], std::max(clip[2], a.top), std::min(clip[3], a.last));
      draw_sheet_picture_entry(f.left + 1, a.right, r);
      gps.set_clip(clip[0], clip[1], clip[2], clip[3]);
      if (r >= a.top && r <= a.last - 2) item_entry_icon(f, item, r, f.left + 1, f.left + 3);
      if (r + 1 >= a.top && r + 1 <= a.last) {
        // The first button exists only for claimed items and items in the building, so only their
        // names give up three more columns.
        const int32_t e = (item.flags & (ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_BUILDING)) ? 3 : 0;
        std::string name;
        item.get_full_name(name, 0, 0);
        sheet_print(r + 1, f.left + 8, sheet_cut_text(name, a.right - f.left - 23 - e), 7, true);
      }
      draw_item_buttons(f, b, *held, a.right, r, a.top, a.last);
    }
    // Null entries advance the row too, so the list's height stays at the 3 * count rows given to
    // the scroll bar.
    r += 3;
  }
  if (a.page < count)
    draw_sheet_scroll_bar(f, sheet.item_list_scroll, 3 * count, 3 * a.page, a.top + 1, 3 * a.page + a.top - 2,
                          a.right + 1, sheet.item_list_scroll_flag);
}

void draw_lower_area(const sheet_framest &f, const buildingst &b, bool status) {
  const building_lower_areast a = building_lower_area(b, f.top, f.bottom, f.right);
  const view_sheetst &sheet = *f.sheet;
  // The tabs fill the three rows above the list, the space gained by starting it at top + 41
  // instead of top + 38. While a status is shown they are hidden and the items are listed,
  // whatever tab was chosen before.
  if (a.has_links && !status) {
    draw_sheet_tab(a.top - 3, f.left + 1, f.left + 30, "Show linked buildings", sheet.show_linked_buildings, false);
    draw_sheet_tab(a.top - 3, f.left + 31, f.left + 45, "Show items", !sheet.show_linked_buildings, false);
  }
  if (a.has_links && sheet.show_linked_buildings && !status) draw_linked_buildings(f, b, a);
  else draw_contained_items(f, b, a);
}

}  // namespace

bool item_can_be_dumped(const itemst &item) { return !(item.flags & ITEM_FLAG_IN_BUILDING); }

bool building_has_task_tabs(const buildingst &b) {
  const int16_t type = b.get_type();
  if (type == BUILDING_TYPE_FURNACE || type == BUILDING_TYPE_WORKSHOP || type >= BUILDING_TYPE_COUNT) return true;
  if (type == BUILDING_TYPE_TRAP) {
    const int16_t subtype = b.get_subtype();
    return subtype == TRAP_LEVER || subtype == TRAP_PRESSURE_PLATE;
  }
  return false;
}

// Applies the same filters as draw_linked_buildings, including the lookup of the building, so a
// link to a building that is no longer found is not counted.
int32_t building_link_count(const buildingst &b) {
  int32_t count = 0;
  for (const building_itemst *held : b.contained_items) {
    if (!held || !held->item) continue;
    for (const general_refst *ref : held->item->general_refs)
      if (is_link_ref(ref) && find_building(ref->get_id())) ++count;
  }
  return count;
}

// Adds up the weights of all stages and of the work done. With weights 10, 10 and 20, stage 1 and
// a timer of 4, the total is 40 and the work done is 10 + 6 = 16, a ratio of 0.4. A timer of -1
// adds nothing for the current stage.
building_progresst building_construction_progress(buildingst &b) {
  building_progresst p;
  const int16_t stage = b.get_stage();
  const int16_t stages = b.get_stage_count();
  const jobst *job = !b.jobs.empty() ? b.jobs[0] : nullptr;
  // Each stage answers its own weight, so the stage is stepped and restored.
  b.set_stage(0);
  for (int16_t i = 0; i < stages; ++i) {
    const int32_t weight = b.get_stage_weight();
    p.total += weight;
    if (i < stage) p.done += weight;
    if (i == stage && job && job->completion_timer != -1) p.done += weight - job->completion_timer;
    b.set_stage(int16_t(i + 1));
  }
  // The loop leaves the building at its last stage count, so without this line drawing the sheet
  // would alter the building.
  b.set_stage(stage);
  return p;
}

// Each limit belongs to the band above it: exactly 0.33 already reads as partially constructed and
// exactly 0.66 as nearly done.
const char *construction_progress_words(double ratio) {
  if (ratio <= 0) return "Waiting for construction...";
  if (ratio < 0.33) return "Construction initiated.";
  if (ratio < 0.66) return "Partially constructed.";
  return "Construction nearly done.";
}

building_lower_areast building_lower_area(const buildingst &b, int32_t top, int32_t bottom, int32_t right) {
  building_lower_areast a;
  const int16_t type = b.get_type();
  const int32_t links = building_link_count(b);
  // Levers and pressure plates get the tabs even without a link; other buildings need at least
  // one.
  a.has_links = (type == BUILDING_TYPE_TRAP && (b.get_subtype() == TRAP_LEVER || b.get_subtype() == TRAP_PRESSURE_PLATE)) ||
                links > 0;
  a.top = a.has_links ? top + 41 : top + 38;
  // Only whole entries of three rows count. With top 0, bottom 50 and links, the list starts at
  // 41, holds 9 / 3 = 3 entries and ends at row 49. If there is no room, page is 0 and last falls
  // just above the top.
  a.page = std::max(0, (bottom - a.top) / 3);
  a.last = 3 * a.page + a.top - 1;
  a.right = right - 1;
  if (a.page < links) a.right -= 2;
  // The two columns make room for the scroll bar, which draw_contained_items puts at right + 1
  // under the same condition.
  if (a.page < int32_t(b.contained_items.size())) a.right -= 2;
  return a;
}

void render_building_sheet(sheet_framest &f) {
  view_sheetst &sheet = *f.sheet;
  // At 44 rows the lower area holds at least one entry even when the tabs push it down to top +
  // 41.
  const bool tall = f.bottom - f.top >= 44;
  buildingst *b = find_building(sheet.id);
  // This must come before the cast below, which does no check of its own and is valid only for an
  // actual building.
  if (!b || !b->is_actual()) return;
  auto &actual = static_cast<building_actualst &>(*b);
  const bool destroy_pending = b->has_destroy_job();
  const bool mood_claimed = b->has_mood_job();
  const bool tabs = building_has_task_tabs(*b);
  const int32_t x0 = f.left + 2, y0 = f.top + 7;

  draw_header(f, *b, actual.first_item_has_flag19());

  const bool building = b->get_stage() < b->get_stage_count();
  // Any of the three states takes over the sheet: the header buttons and the task tabs are left
  // out until it ends.
  const bool status = building || destroy_pending || mood_claimed;
  if (!status) draw_header_buttons(f);

  bool menu_open = false;
  if (!status && tabs) menu_open = render_building_task_tabs(f, *b);
  if (tall && (status || !menu_open)) {
    gps.set_color(7, 0, true);
    const int32_t *t = interface_graphic(TS_INTERIOR_BORDER_W_E);
    for (int32_t x = f.left + 1; x <= f.right - 1 && t; ++x) {
      gps.set_cursor(f.top + 37, x);
      gps.set_graphic_tile(t[0], false);
    }
  }

  // Removal is tested first, so an unfinished building that is slated for removal shows the
  // removal and not its progress. A building with task tabs has already been drawn above and
  // matches none of these branches when it has no status.
  if (destroy_pending) draw_removal_status(*b, x0, y0);
  else if (building) draw_construction_status(*b, x0, y0);
  else if (mood_claimed) render_building_mood_claim(f, *b);
  else if (!tabs) render_building_type_panel(f, *b);
  // An open task menu uses the lower area as well, so neither the dividing line nor the lists are
  // drawn under it.
  if (menu_open) return;
  if (tall) draw_lower_area(f, *b, status);
}

// A negative slot selects the standard option frame. The button is three rows high with the label
// on the middle one, so buttons stacked three rows apart touch without overlapping.
void building_option_button(int32_t row, int32_t column, int32_t width, const char *label, int8_t fg, bool bright,
                            int32_t slot) {
  gps.set_color(7, 0, true);
  draw_sheet_set(slot < 0 ? TS_HORIZONTAL_OPTION_ACTIVE : slot, row, column, row + 2, column + width - 1);
  sheet_print(row + 1, column + 2, label, fg, bright);
}
