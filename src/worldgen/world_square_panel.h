#pragma once
// The square information panel of the world creation screen, shown while
// generation is paused or finished: what the world square under the mouse
// is (its region and landmass, biome, climate, vegetation, surroundings,
// constructions, river, mountain, soil, aquifer and metals), and the hint
// box that says how to recentre the map.

#include <cstdint>
#include <string>
#include <vector>

struct world_datast;

// The biome's name on the panel, or an empty text outside 0 to 50.
const char *world_biome_name(int32_t biome);

// The soil, aquifer and metal lines of the square's geology column, in
// order; empty without one.
struct square_panel_linest {
  std::string text;
  int8_t foreground = 7, bright = 1;
  int32_t column_offset = 0;  // from the panel's text column
  int32_t row_offset = 0;     // rows below the first mineral row
};
std::vector<square_panel_linest> square_ground_lines(const world_datast &data, int32_t x, int32_t y);

// The panel for square (x, y) at the right edge R of the content columns.
void draw_square_panel(const world_datast &data, int32_t x, int32_t y, int32_t right);
// The recentring hint box between the content columns L and R, above the
// grid's bottom G.
void draw_recentring_hint(int32_t left, int32_t right, int32_t bottom);
