// The task tabs of furnaces, workshops, levers and pressure plates: the
// stockpile links button, the Tasks / Workers / Work orders strip, the job
// list with its per-job buttons and the add, link or pull button, and the
// workshop's master.
#include <string>

#include "history/entity.h"
#include "keepstead/building_sheet.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/job_detail_tests.h"
#include "render/creature_textures.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// A workshop holds at most this many tasks: no add button once it has them.
constexpr size_t MAX_BUILDING_TASKS = 10;

// A 3 x 3 job button whose cells show only within rows first..last.
void job_button(const sheet_framest &f, int32_t slot, int32_t row, int32_t column, int32_t first, int32_t last,
                int32_t help) {
  // A slot of -1 draws nothing, and a help of -1 registers no help. Callers pass both as -1 to
  // leave a button out while its column stays reserved.
  if (slot >= 0) {
    if (const int32_t *t = interface_graphic(slot))
      for (int32_t c = 0; c < 3; ++c)
        for (int32_t dy = 0; dy < 3; ++dy) {
          // Cells are clipped one by one, so a button can show in part. The tiles are stored
          // column by column: column 1, row 2 is index 5.
          if (row + dy < first || row + dy > last) continue;
          gps.set_cursor(row + dy, column + c);
          gps.set_graphic_tile(t[c * 3 + dy], false);
        }
  }
  if (help >= 0) sheet_button_help(f, column, row, 3, 3, help);
}

// The button is three rows high, with its label on the middle row.
void option_button(int32_t row, int32_t first, int32_t last, const char *label, int32_t label_column) {
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_HORIZONTAL_OPTION_ACTIVE, row, first, row + 2, last);
  sheet_print(row + 1, label_column, label, 2, true);
}

// Each job takes three rows, with its name on the middle one and seven button places in steps of
// three columns from R - 23 to R - 5. A list with room left ends in the add, link or pull buttons.
void draw_tasks(const sheet_framest &f, const buildingst &b) {
  const int32_t y0 = f.top + 7, bottom = f.top + 36, R = f.right;
  int32_t r = y0;
  int32_t n = 0;
  const size_t job_count = b.jobs.size();
  for (const jobst *job : b.jobs) {
    if (!job) continue;
    std::string name;
    job->get_name(name);
    sheet_print(r + 1, f.left + 2, sheet_cut_text(name, f.right - f.left - 22), 3, true);
    const bool worker = job->has_worker();
    job_button(f, worker ? TS_BUILDING_JOBS_ACTIVE : -1, r, R - 23, y0, bottom, worker ? 303 : -1);
    int32_t repeat_slot = TS_BUILDING_JOBS_REPEAT, repeat_help = 306;
    // A job from a work order shows the quota piece even if it also repeats, because that flag is
    // tested first.
    if (job->flags & JOB_FLAG_BY_WORK_ORDER) repeat_slot = TS_BUILDING_JOBS_QUOTA, repeat_help = 304;
    else if (job->flags & JOB_FLAG_REPEAT) repeat_slot = TS_BUILDING_JOBS_REPEAT_ACTIVE, repeat_help = 305;
    job_button(f, repeat_slot, r, R - 20, y0, bottom, repeat_help);
    const bool first = (job->flags & JOB_FLAG_TOP_PRIORITY) != 0;
    job_button(f, first ? TS_BUILDING_JOBS_DO_NOW_ACTIVE : TS_BUILDING_JOBS_DO_NOW, r, R - 17, y0, bottom,
               first ? 307 : 308);
    // The first job has nothing above it to move past, so its up button is left out.
    const bool up = job_count >= 2 && n >= 1;
    job_button(f, up ? TS_BUILDING_JOBS_PRIORITY_UP : -1, r, R - 14, y0, bottom, up ? 309 : -1);
    const bool details = job_has_details(*job);
    job_button(f, details ? TS_STOCKS_VIEW_ITEM : -1, r, R - 11, y0, bottom, details ? 310 : -1);
    const bool suspended = (job->flags & JOB_FLAG_SUSPENDED) != 0;
    job_button(f, suspended ? TS_BUILDING_JOBS_SUSPENDED_ACTIVE : TS_BUILDING_JOBS_SUSPENDED, r, R - 8, y0, bottom,
               suspended ? 311 : 312);
    job_button(f, TS_BUILDING_JOBS_REMOVE, r, R - 5, y0, bottom, 313);
    r += 3;
    ++n;
  }
  // Ten jobs fill y0 to y0 + 29, which is f.top + 36, the last row in use. A full list therefore
  // has no room for another button.
  if (job_count >= MAX_BUILDING_TASKS) return;
  r = y0 + 3 * int32_t(job_count);
  // The subtype is read for traps alone, since another building type may use the same number for
  // something else. Those types get -1 and fall through to "Add new task".
  const int16_t subtype = b.get_type() == BUILDING_TYPE_TRAP ? b.get_subtype() : -1;
  if (subtype == TRAP_LEVER) {
    option_button(r, R - 25, R - 14, "Link lever", R - 24);
    option_button(r, R - 13, R - 2, "Pull lever", R - 12);
    if (f.sheet->mechanism_warning) sheet_print(r + 1, f.left + 2, "Need accessible mechanisms.", 4, true);
  } else if (subtype == TRAP_PRESSURE_PLATE) {
    option_button(r, R - 25, R - 14, "Link plate", R - 24);
  } else {
    option_button(r, R - 25, R - 12, "Add new task", R - 24);
  }
}

// Whether the unit's figure holds a seat of the keepstead's government.
bool holds_government_position(const unitst &unit) {
  const historical_entityst *government = get_entity_by_id(world.entities, plotinfo.group_id);
  if (!government || unit.hist_figure_id == -1) return false;
  for (const entity_position_assignmentst *seat : government->positions.assignments)
    if (seat && seat->histfig == unit.hist_figure_id) return true;
  return false;
}

// Shows the workshop's master, or says that anybody may use it. Buildings without a profile cannot
// have workers assigned. The first entry of permitted_workers is taken as the master.
void draw_workers(const sheet_framest &f, buildingst &b) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  const workshop_profilest *profile = b.get_profile();
  if (!profile) {
    sheet_print(y0, x0, "Workers cannot be assigned to this building.", 7, true);
    return;
  }
  const bool has_worker = !profile->permitted_workers.empty();
  // The assign button sits under the master's entry at y0 + 3, or beside the free-for-all text at
  // y0. The lines about the master's work habits are placed relative to it.
  const int32_t a = has_worker ? y0 + 3 : y0;
  if (has_worker) draw_sheet_picture_entry(x0, x1, y0);
  else draw_sheet_plain_box(x0, x1, y0);
  if (has_worker) {
    // If the id finds no unit, the entry box stays empty, but the icon at its right end is still
    // drawn.
    if (const unitst *unit = find_unit_by_id(world.units_all, profile->permitted_workers[0])) {
      unit_entry_icon(f, *unit, y0, x0, x0 + 2);
      std::string name;
      unit->get_name_with_training(name, false);
      sheet_print(y0 + 1, x0 + 7, sheet_cut_text(name, x1 - x0 - 14), 7, true);
    }
    draw_sheet_icon(TS_BUILDING_SHEET_BUTTON + 12, y0, x1 - 4, 4, 3);
    sheet_print(y0 + 4, x0 + 7, "Only one master may be assigned to each workshop.", 7, true);
  } else {
    sheet_print(y0 + 1, x0 + 7, "This workshop is free for anybody to use.", 7, true);
  }
  draw_sheet_icon(TS_BUILDING_SHEET_BUTTON, a, x0, 4, 3);
  const unitst *master = has_worker ? find_unit_by_id(world.units_all, profile->permitted_workers[0]) : nullptr;
  // The choice between assigned tasks and any available work is not offered for a master who holds
  // a government position.
  if (!master || holds_government_position(*master)) return;
  // Whether the master keeps to the tasks assigned to them.
  const bool only = (master->flags4 & UNIT_FLAGS4_SPECIALIZED) != 0;
  draw_sheet_main_icon(int32_t(only ? interface_icon::WORKER_ONLY_DO_ASSIGNED_JOBS
                                    : interface_icon::WORKER_DO_ANY_AVAILABLE_JOB),
                       a + 5, x0);
  std::string name;
  master->get_name_with_training(name, false);
  sheet_print(a + 5, x0 + 7, sheet_cut_text(name, x1 - x0 - 14), 7, true);
  sheet_print(a + 6, x0 + 7, only ? "will only do assigned tasks" : "will do available tasks anywhere", 7, true);
}

}  // namespace

// Draws the tab strip and then one tab body. The job menu, when open, replaces the body and makes
// the result true; otherwise the result is false.
bool render_building_task_tabs(sheet_framest &f, buildingst &b) {
  if (b.get_profile()) {
    draw_sheet_main_icon(int32_t(interface_icon::STOCKPILE_SET_CONNECTIONS), f.top + 1, f.right - 18);
    sheet_button_help(f, f.right - 18, f.top + 1, 4, 3, 316);
  }
  const int32_t tab = f.sheet->tab;
  draw_sheet_tab(f.top + 4, f.left + 1, f.left + 9, "Tasks", tab == 0, false);
  draw_sheet_tab(f.top + 4, f.left + 10, f.left + 20, "Workers", tab == 1, false);
  draw_sheet_tab(f.top + 4, f.left + 21, f.left + 35, "Work orders", tab == 2, false);
  if (job_menu_open()) {
    render_building_job_menu(f);
    return true;
  }
  // A tab value other than 1 or 2 shows the tasks.
  if (tab == 1) draw_workers(f, b);
  else if (tab == 2) render_work_orders_tab(f, b);
  else draw_tasks(f, b);
  return false;
}
