#pragma once
// The information sheet's input, the sheet link of the keepstead screen's
// main-mode input: the strip of the objects at the selected place, closing
// (right click or the leave key), the unit sheet's header, tabs, sub-tabs and
// lists, the unit and item lists of a crowded tile, and the building sheet's
// panels; a click on the sheet that nothing used is dropped so the map below
// never sees it.

#include "ui/abstract_interface.h"

struct main_input_framest;
enum main_input_result : int32_t;

main_input_result view_sheet_input(main_input_framest &frame, ui_key_set &keys);
