#pragma once
// The stockpile panel of main mode 5: the new-stockpile button above the
// toolbar, and the hint or the selected stockpile's box (name, repaint,
// remove, take-from, links, storage and the grid of twenty types); and the
// small painting panels of main modes 6 (a stockpile) and 8 (a burrow) with
// their Accept button and four tools above the toolbar.

#include <cstdint>

struct game_interfacest;
struct stockpile_settingsst;

// Whether type-grid entry k (0 "All" .. 19 "Custom") shows as the
// stockpile's type: a one-category entry when exactly its bit is set.
bool stockpile_type_entry_selected(const stockpile_settingsst &settings, int32_t k);

// Draws the panel of main mode 5, unless the settings sub-screen is open.
void draw_stockpile_panel(game_interfacest &gi, int32_t left, int32_t right);
// Draws the painting panel of main mode 6 or 8.
void draw_area_painting_panel(game_interfacest &gi, int32_t left, int32_t right);
