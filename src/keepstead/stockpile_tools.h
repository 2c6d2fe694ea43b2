#pragma once
// The stockpile tools' panels: main mode 5 (the new-stockpile tool and the
// panel of the selected stockpile: name, area, removal, links, storage and the
// twenty type presets) and main mode 6 (drawing a stockpile's area: rectangle,
// brush, erase, finish, cancel).

#include <cstdint>

struct building_stockpilest;

// The stockpile tools as a new game finds them: nothing selected, rectangles
// drawn, panels at the right until the first stockpile is begun.
void reset_stockpile_tools();
// Selects a stockpile (null for none), remembering its id.
void select_stockpile(building_stockpilest *pile);
// Drops the selection when no building of the remembered id is the selected
// record any more (it was removed while the game ran); called every frame.
void check_stockpile_selection();

// The tiles of the stockpile's rectangle on its level that it covers.
int32_t stockpile_tile_count(const building_stockpilest &pile);
// Preset button 0 to 18: clears the settings, applies the button's preset
// with everything allowed (none for 18) and sets the container limits for its
// tile count.
void apply_stockpile_preset_button(building_stockpilest &pile, int32_t button);
// Fits the container limits to a redrawn stockpile of `tiles` tiles: barrels
// and bins share the tiles (the odd one to bins), barrels or bins alone take
// all of them, none stays none.
void fit_stockpile_containers(building_stockpilest &pile, int32_t tiles);

// The panel input of main modes 5 and 6; true when it used the click.
bool stockpile_tools_input(int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right, int32_t grid_rows);
