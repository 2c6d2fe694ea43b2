#pragma once
// The information sheet record (`view_sheetst`, the interface-state object's
// `view_sheet`): which object's sheet shows and where it was selected, and the
// openers of the unit and item sheets. The sheet's bodies and lists join it
// with the sheet screens.

#include <cstdint>
#include <vector>

// Values of `view_sheetst::kind`.
enum view_sheet_kind : int32_t {
  VIEW_SHEET_NONE = -1,
  VIEW_SHEET_UNIT = 0,
  VIEW_SHEET_ITEM = 1,
  VIEW_SHEET_BUILDING = 2,
  VIEW_SHEET_LOCATION = 3,
  VIEW_SHEET_ENGRAVING = 4,
  VIEW_SHEET_UNIT_LIST = 5,
  VIEW_SHEET_ITEM_LIST = 6,
  VIEW_SHEET_CREATURE_KIND = 7,
};

struct view_sheetst {
  bool open = false;
  int32_t layout = 0;  // 1 the embark preparation's layout, 0 play
  int32_t kind = VIEW_SHEET_NONE;
  int32_t id = -1;
  std::vector<int32_t> unit_ids;  // the units and items at the selected place
  std::vector<int32_t> item_ids;
  int32_t x = -30000, y = -30000, z = -30000;  // the selected place
  int32_t list_scroll = 0;
  std::vector<int32_t> strip_kinds, strip_ids;
  int32_t tab = -1;
  bool send_away_open = false;  // the send-away panel of a unit's sheet
};

// Kind and id -1, no place, lists emptied, tab -1.
void reset_view_sheet_state(view_sheetst &sheet);
// Opens the sheet of the unit or item with that id at its place; an id that
// names nothing, or -1, opens nothing and leaves the sheet as it was.
void open_unit_sheet(view_sheetst &sheet, int32_t unit_id);
void open_item_sheet(view_sheetst &sheet, int32_t item_id);
