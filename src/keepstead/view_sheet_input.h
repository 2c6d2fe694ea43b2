#pragma once
// The information sheet's input, the sheet link of the keepstead screen's
// main-mode input: the strip of the objects at the selected place, closing
// (right click or the leave key), the unit sheet's header, tabs, sub-tabs and
// lists, the unit and item lists of a crowded tile, and the building sheet's
// panels; a click on the sheet that nothing used is dropped so the map below
// never sees it.

#include "ui/abstract_interface.h"

struct itemst;
struct main_input_framest;
enum main_input_result : int32_t;

main_input_result view_sheet_input(main_input_framest &frame, ui_key_set &keys);

struct view_sheetst;
// The embark preparation's entry: the open unit sheet in columns left..right
// takes the keys and the mouse cell; true when it used them (a click on the
// sheet is always used).
bool feed_unit_sheet(view_sheetst &sheet, ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left,
                     int32_t right);

// The four status toggles of an item's button row, slots 2 to 5: forbid
// (an item let go of loses its storage wait), dump, melt and hide; a dump or
// melt the item cannot take does nothing.
void toggle_item_status(itemst &item, int32_t slot);
