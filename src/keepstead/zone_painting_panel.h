#pragma once
// The panel of main mode 4 at the zone panel's place: in the furniture mode
// what a rectangle asks for and, after one, the rooms it made and the
// furniture it refused; in the painting mode the tools and the Accept state.

#include <cstdint>
#include <string>

struct game_interfacest;

// The lines the furniture mode shows after a rectangle, each empty when not
// shown: rooms made (row 9), dormitories made (the row after it, or 9), and
// the furniture refused as already in a room (row 12) and rooms not closed
// (the row after it, or 12).
struct room_result_linesst {
    std::string created, dormitories, in_use, not_enclosed;
};
room_result_linesst room_result_lines(const game_interfacest &gi);

// What the painting form counts for the zone kind shown.
enum zone_tile_kind : int32_t {
    ZONE_COUNTS_NOTHING,
    ZONE_COUNTS_STANDABLE,
    ZONE_COUNTS_WATER_DRAW,
    ZONE_COUNTS_FISHING,
    ZONE_COUNTS_SAND,
    ZONE_COUNTS_CLAY,
    ZONE_COUNTS_PIT,
};
zone_tile_kind zone_counted_tiles(int32_t kind);
// Whether the tile is one the kind counts.
bool zone_tile_counts(zone_tile_kind counted, int16_t x, int16_t y, int16_t z);

// The useful tiles of the painted zone (its mask's tiles on the viewed level,
// hidden ones too) and of the selection under the mouse (the rectangle from
// the first corner, else the mouse tile, leaving out the zone's tiles and
// hidden ones), and whether a standable selected tile is too hot or too cold
// for the keepstead's race. `over_map` false: the mouse is off the map and
// the selection counts nothing.
struct zone_tile_countsst {
    int32_t zone = 0, selection = 0;
    bool hot = false, cold = false;
};
zone_tile_countsst count_zone_tiles(const game_interfacest &gi, int32_t kind, bool over_map, int32_t mouse_x,
                                    int32_t mouse_y, int32_t z);

// Draws the panel, unless a zone's name is being entered on a grid narrower
// than 150 columns; `left` and `right` bound the map area.
void draw_zone_painting_panel(game_interfacest &gi, int32_t left, int32_t right);
