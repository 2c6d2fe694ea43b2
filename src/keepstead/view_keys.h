#pragma once
// The last link of the keepstead's main-mode input: the zoom keys, the view
// keys that move the view (dropping any follow), and, while no view key is
// pressed, the view following its unit or item.

#include "keepstead/main_input.h"

main_input_result global_view_keys_link(main_input_framest &frame, ui_key_set &keys);
