// The sheet's own input on the keepstead screen, around the input of the
// object it shows: a right click or LEAVESCREEN closes the sheet (a unit's
// name entry or send-away panel first, never the embark preparation's
// sheet), the building sheet takes its clicks, and whatever click lands on
// the sheet goes no further, so it never reaches the map below. While a
// lever or plate is being linked the map click picks its target instead.
#include "keepstead/view_sheet_input.h"

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/map_input.h"
#include "keepstead/sheet_render.h"
#include "keepstead/view_sheet.h"
#include "render/screen.h"

namespace {

constexpr int32_t SHEET_CLOSE_SOUND = 9002;

// True when the leave closed the sheet or one of its parts.
bool leave_sheet(ui_key_set &keys, view_sheetst &sheet) {
  if (enabler.mouse_in_grid && enabler.mouse_left_click) return false;
  const bool right_click = enabler.mouse_in_grid && enabler.mouse_right_click;
  if (!right_click && !keys.count(interface_key::LEAVESCREEN)) return false;
  dispatchSoundEvent(SHEET_CLOSE_SOUND);
  if (sheet.kind == VIEW_SHEET_UNIT && (sheet.name_edit || sheet.send_away_open)) {
    enabler.mouse_right_click = false;
    keys.clear();
    if (sheet.name_edit) sheet.name_edit = false;
    else sheet.send_away_open = false;
    return true;
  }
  if (sheet.layout == 1) return false;  // the embark preparation keeps its sheet
  enabler.mouse_right_click = false;
  keys.clear();
  sheet.open = false;
  sheet.building_name_edit = false;
  gps.request_redraw(2);
  return true;
}

// While a lever or plate waits for what it is to work, the map click picks
// it and a right click or the leave key gives up.
main_input_result pick_link_target(ui_key_set &keys, view_sheetst &sheet) {
  if ((enabler.mouse_in_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
    keys.clear();
    enabler.mouse_right_click = false;
    dispatchSoundEvent(SHEET_CLOSE_SOUND);
    sheet.link_mode = false;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  int32_t x = -30000, y = -30000, z = -30000;
  if (!enabler.mouse_left_click || !map_tile_under_mouse(x, y, z)) return MAIN_INPUT_GO_ON;
  enabler.mouse_left_click = false;
  finish_building_link(sheet, x, y, z);
  return MAIN_INPUT_DONE;
}

}  // namespace

main_input_result view_sheet_input(main_input_framest &frame, ui_key_set &keys) {
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (sheet.link_mode) return pick_link_target(keys, sheet);
  if (leave_sheet(keys, sheet)) return MAIN_INPUT_DONE;
  if (sheet.kind == VIEW_SHEET_BUILDING) {
    if (const main_input_result result = building_sheet_input(frame, keys); result != MAIN_INPUT_GO_ON) return result;
  }
  if (!sheet.open) return MAIN_INPUT_GO_ON;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  view_sheet_rect(sheet, frame.left_col, frame.right_col, left, right, top, bottom);
  return swallow_panel_clicks(frame, left, right, top, bottom);
}
