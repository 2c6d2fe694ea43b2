#pragma once
// Buildings on the local map view: the draw record a building kind fills
// with its cells (characters and colours for text mode, textures for
// graphics mode), and the shared drawing that puts the record on the screen
// under the view's rotation, depth, liquids and fire.

#include <cstdint>

struct buildingst;
struct map_viewportst;

// The most cells a building draws along each axis.
inline constexpr int32_t BUILDING_DRAW_SIDE = 31;

// One building's look this frame. Cells are [i][j] with i = x - x1 and
// j = y - y1. A text cell whose `ch` is ' ' is not drawn; a texture 0 is
// nothing. `texture_above` reaches the tile just north of the first row.
struct building_draw_gridst {
  int32_t texture_above[BUILDING_DRAW_SIDE];
  int32_t texture[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  int32_t texture_upper[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  int32_t texture_top[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  uint8_t ch[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  uint8_t fore[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  uint8_t back[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  uint8_t bright[BUILDING_DRAW_SIDE][BUILDING_DRAW_SIDE];
  int16_t x1, x2, y1, y2;

  // No textures, every character ' ', no extents.
  void clear();
};

// Draws the building when the view shows it this frame (clock: the frame's
// millisecond clock).
void draw_building_in_view(buildingst &building, uint32_t clock, const map_viewportst &view);
// Fills the draw record of the building and copies it onto the screen (text
// mode) or into the view's layer buffer of its depth (graphics mode).
// Activity zones and stockpiles are not drawn from a record.
void draw_building_cells(buildingst &building, uint32_t clock, const map_viewportst &view);
// Every building in play, by id, drawn over the map tiles.
// `drawn_last` (when listed) is left out of the walk and drawn after every
// other building: the building the interface edits stays on top.
void draw_buildings_in_view(uint32_t clock, const map_viewportst &view, const buildingst *drawn_last = nullptr);

// The flame frame (0..3) of a burning building's cell: a fixed phase per
// map position, one step every 125 ms.
int32_t building_flame_frame(int32_t x, int32_t y, int32_t z, uint32_t clock);
