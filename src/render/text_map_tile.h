#pragma once
// The character and colours that the text map shows for one local-map tile.
// The decision runs in a fixed order: an unseen adventure tile; the dig
// designation markers, warnings and work markers of keepstead views; the
// colour (magma, spatter, water, weather, the ground mark, a ramp top's tile
// below, the surface over a brook, or the terrain's material or default
// colours); then the character (open space, spatter, liquids and fire,
// plants, snow, marks, grass, or the terrain's character).

#include <cstdint>

struct worldst;

// draw_mode: -1 a plain tile of the view; 0 a tile in build colours; 3 a tile
// drawn even where the adventurer has not seen it; 1 a level below in
// adventure mode; 2 a level below without markers or warnings. An output that
// no rule writes keeps the value it came with. flow_counter (0 to 10079) sets
// the phase of running water; frame_counter, in milliseconds, that of
// blinking marks.
void select_text_map_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &surface_covered,
                          uint8_t &character, uint8_t &foreground, uint8_t &background, uint8_t &bright,
                          uint32_t frame_counter, int16_t flow_counter, uint8_t adventure_view, int32_t draw_mode,
                          uint8_t suppress_mark_colours, uint8_t *cell_flags, uint8_t show_priorities);
