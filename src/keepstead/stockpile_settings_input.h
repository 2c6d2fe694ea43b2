#pragma once
// The stockpile settings window's input, a link of the keepstead's input
// chain run while the window is open: wheel and scroll keys, slider drags,
// clicks on the whole-record and column buttons, the rows and the search
// field, and closing with the right button or the leave key, which drops
// the categories left with nothing allowed and gives the owner stockpile
// container limits for the categories it keeps.

#include "keepstead/main_input.h"

struct stockpile_settings_interfacest;

main_input_result stockpile_settings_panel_link(main_input_framest &frame, ui_key_set &keys);

// Drops every enabled category with nothing allowed; a stockpile owner
// without container limits gets them for the categories that remain.
void tidy_stockpile_settings(stockpile_settings_interfacest &panel);
