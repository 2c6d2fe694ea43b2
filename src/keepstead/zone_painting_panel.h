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

// Draws the panel, unless a zone's name is being entered on a grid narrower
// than 150 columns; `left` and `right` bound the map area.
void draw_zone_painting_panel(game_interfacest &gi, int32_t left, int32_t right);
