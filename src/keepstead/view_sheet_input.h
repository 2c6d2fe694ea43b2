#pragma once
// The information sheet's input on the keepstead screen: closing it, the
// clicks of the object it shows, and the clicks it keeps from the map.

#include <cstdint>

#include "ui/abstract_interface.h"

struct main_input_framest;
enum main_input_result : int32_t;

main_input_result view_sheet_input(main_input_framest &frame, ui_key_set &keys);
