/*
 * Three-by-three buttons that lead from a list row to its subject: one moves the main view, two
 * open a sheet and move the view, and one opens a task's details. The first three work through an
 * activation callback and a bound key, while the last tests the mouse itself. Units, items and
 * tasks are kept as ids and looked up when the button is used, so one that is gone by then opens
 * nothing.
 */
#include "ui/record_buttons.h"

#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/main_view.h"
#include "keepstead/view_sheet.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace widgets {

namespace {

// Button help entries shown while the mouse rests on the buttons.
constexpr int32_t HELP_RECENTER = 234;   // "Leave this menu and recenter on this creature."
constexpr int32_t HELP_UNIT_SHEET = 235;  // "Leave this menu and view this creature's sheet."
constexpr int32_t HELP_ITEM_SHEET = 237;  // "Leave this menu and view this object's sheet."

widget::tooltip_callback help_request(int32_t entry, int32_t hotkey) {
  return [entry, hotkey] { request_button_help(game.main_interface, entry, hotkey); };
}

}  // namespace

// The icon's nine entries are stored column by column: the top right cell, c = 2 and r = 0, takes
// entry 6. The pointer is read without a test, so it must not be null.
void draw_record_button_icon(const widget &button, const int32_t *icon) {
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) {
      gps.set_cursor(button.rect.y1 + r, button.rect.x1 + c);
      gps.set_graphic_tile(icon[c * 3 + r], false);
    }
  }
}

recenter_button::recenter_button(int16_t at_x, int16_t at_y, int16_t at_z) : x(at_x), y(at_y), z(at_z) {
  add_activation_callback([this](widget &) {
    recenter_main_view(x, y, z);
    // May be empty, hence the test. It runs last, so the handler reads nothing of the button after
    // it.
    if (on_used) on_used();
    return true;
  });
  bound_keys.insert(interface_key::RECENTER);
  tooltip = help_request(HELP_RECENTER, interface_key::RECENTER);
  min_width = 3;
  min_height = 3;
}

void recenter_button::render(uint32_t tick) {
  widget::render(tick);
  draw_record_button_icon(*this, interface_graphic(TS_STOCKS_RECENTER));
}

sheet_button::sheet_button(int32_t id) : target_id(id) {
  min_width = 3;
  min_height = 3;
  add_activation_callback([this](widget &) {
    // -30000 marks that no position was given. If x still holds it after open_sheet, for example
    // because the record is gone, the view stays where it is and on_used is not run.
    int16_t x = -30000, y = -30000, z = -30000;
    open_sheet(x, y, z);
    if (x == -30000) return true;
    recenter_main_view(x, y, z);
    if (on_used) on_used();
    return true;
  });
  bound_keys.insert(interface_key::OPEN_SHEET);
}

void sheet_button::render(uint32_t tick) {
  widget::render(tick);
  draw_record_button_icon(*this, interface_graphic(TS_STOCKS_VIEW_ITEM));
}

// The tooltip is set here and not in sheet_button's constructor, during which a virtual call would
// not yet reach this class.
unit_sheet_button::unit_sheet_button(int32_t unit_id) : sheet_button(unit_id) { set_up_tooltip(); }

// Each early return leaves the outputs untouched, which the activation callback sees as -30000 in
// x.
void unit_sheet_button::open_sheet(int16_t &out_x, int16_t &out_y, int16_t &out_z) {
  if (world.units_all.empty() || target_id == -1) return;
  unitst *unit = find_in_id_vector_or_null(world.units_all, target_id);
  if (!unit) return;
  get_unit_position(*unit, out_x, out_y, out_z);
  open_unit_sheet(game.main_interface.view_sheet, target_id);
}

void unit_sheet_button::set_up_tooltip() { tooltip = help_request(HELP_UNIT_SHEET, interface_key::OPEN_SHEET); }

item_sheet_button::item_sheet_button(int32_t item_id) : sheet_button(item_id) { set_up_tooltip(); }

void item_sheet_button::open_sheet(int16_t &out_x, int16_t &out_y, int16_t &out_z) {
  if (world.items.all_items.empty() || target_id == -1) return;
  itemst *item = find_in_id_vector_or_null(world.items.all_items, target_id);
  if (!item) return;
  item->get_map_position(out_x, out_y, out_z);
  open_item_sheet(game.main_interface.view_sheet, target_id);
}

void item_sheet_button::set_up_tooltip() { tooltip = help_request(HELP_ITEM_SHEET, interface_key::OPEN_SHEET); }

job_details_button::job_details_button(int32_t job, int32_t details_mode) : job_id(job), mode(details_mode) {
  min_width = 3;
  min_height = 3;
}

// Takes a left click inside the rectangle and ignores the key set, so no key works this button.
void job_details_button::feed(ui_key_set &) {
  crash_context_guard phase(crash_phase::widget_input, this);
  if (!enabler.mouse_in_grid || !is_visible() || !enabler.mouse_left_click) return;
  if (!rect.contains(gps.mouse_column, gps.mouse_row)) return;
  // Looked up before on_used, so that a click on an ended task neither runs it nor opens anything.
  jobst *job = world.job_handler.find_job(job_id);
  if (!job) return;  // the task ended since the row was built
  if (on_used) on_used();
  open_job_details(*job, mode);
}

void job_details_button::render(uint32_t tick) {
  widget::render(tick);
  draw_record_button_icon(*this, interface_graphic(TS_STOCKS_VIEW_ITEM));
}

}  // namespace widgets
