#pragma once
// The report panel's input while it is open: leaving closes it, a recentre
// button moves the view to its place, other clicks on the box are swallowed.

#include "keepstead/main_input.h"

main_input_result report_panel_link(main_input_framest &frame, ui_key_set &keys);
