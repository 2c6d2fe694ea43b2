#pragma once
// Stockpiles on the keepstead's map: choosing the one under the mouse, and
// painting and erasing their tiles. A tile belongs to one stockpile only:
// painting over another's tile takes it over; the stockpiles that lost tiles
// are tidied afterwards and an emptied one leaves the world unless selected.

#include <cstdint>
#include <vector>

struct building_stockpilest;

// Stockpiles that lost tiles in one frame, ascending by id, each once.
using touched_stockpiles = std::vector<building_stockpilest *>;
void note_touched_stockpile(touched_stockpiles &touched, building_stockpilest *pile);

// Whether a stockpile may take the tile: not hidden, floor-like and free of
// buildings other than stockpiles.
bool stockpile_tile_eligible(int32_t x, int32_t y, int32_t z);

// Adds the rectangle's eligible tiles on level z to `selected`, or, with none
// selected, makes a new stockpile of them (none when no tile is eligible).
// Answers the stockpile painted (null when none was made).
building_stockpilest *paint_stockpile_rectangle(building_stockpilest *selected, int32_t x1, int32_t y1, int32_t x2,
                                                int32_t y2, int32_t z, touched_stockpiles &touched);
// Takes the rectangle's tiles out of the stockpile.
void erase_stockpile_rectangle(building_stockpilest &pile, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               touched_stockpiles &touched);
// The brush on one tile: adds it to `selected` (or makes a new one-tile
// stockpile) or erases it; answers the stockpile painted, and whether anything
// changed through `changed`.
building_stockpilest *brush_stockpile_tile(building_stockpilest *selected, bool erase, int32_t x, int32_t y,
                                           int32_t z, touched_stockpiles &touched, bool &changed);
// After a change: emptied stockpiles leave the world (never `selected`),
// containers on lost tiles are let go and the container limits fall to the
// tiles left.
void tidy_touched_stockpiles(const touched_stockpiles &touched, const building_stockpilest *selected);

// The map input of main modes 5 (choose) and 6 (draw); true when the chain of
// the map input ends here.
bool stockpile_map_input();
