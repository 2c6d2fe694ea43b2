#pragma once
// Drawing the stockpile settings window over the interface area: the
// whole-record buttons and allow switches, the three columns with their
// scroll bars, each row coloured by what it allows, and the search field;
// every button stands where the window's input tests it.

#include <cstdint>

struct stockpile_settings_interfacest;

void render_stockpile_settings(const stockpile_settings_interfacest &panel, int32_t area_left, int32_t area_right);
