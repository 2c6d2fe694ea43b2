#pragma once
// Opening the information sheet on a clicked map tile: what lies there
// (units, items, the building, small creatures, an engraving or a tile marked
// for engraving) becomes the sheet's strip of choices, and the sheet opens on
// the first of them by a fixed preference.

#include <cstdint>

struct view_sheetst;

// The item count at or above which the tile's items collapse into one list
// entry: 6 with more than five units, else 6 less the units; one less with a
// building; never below 2.
int32_t tile_item_list_threshold(int32_t units, bool building);

// Collects the candidates on the tile and opens the sheet of the first by
// preference: six or more units as a unit list, else the first unit, the
// building, the items (as a list at the threshold), the first small creature,
// then the engraving. Nothing on the tile leaves the sheet closed. The other
// panels close; the tutorial's topic and progress stay as they were, except
// that finding a workshop marks the workshop step seen.
void open_sheet_at_tile(view_sheetst &sheet, int16_t x, int16_t y, int16_t z);
