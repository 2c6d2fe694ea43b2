#pragma once
// The small things of the local map that the graphics tile choice does not
// draw, each into the buffer of its level: engravings on floors and walls,
// vermin hives, campfires with their flickering flames, vermin by the size
// of their swarm (a glowing kind is seen in the dark) and battering rams.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;
struct worldst;

void draw_graphics_engravings(const map_viewportst &view);
void draw_graphics_vermin_hives(const map_viewportst &view);
void draw_graphics_campfires(const map_view_scratchst &scratch, const map_viewportst &view);
void draw_graphics_vermin(const map_view_scratchst &scratch, const map_viewportst &view);
void draw_graphics_rams(const map_viewportst &view);

// The three tiles a battering ram facing `direction` (0 N, 1 E, 2 S, 3 W)
// covers around its centre, the head first.
void ram_part_tiles(int32_t direction, int16_t x, int16_t y, int16_t out_x[3], int16_t out_y[3]);

// The flame frame (0-3) of a campfire at the tile: four frames of 80 ms with
// a phase fixed by its position.
int32_t campfire_frame(int16_t x, int16_t y, int16_t z, uint32_t ms);

// The draw of a map position's fixed random state (one SplitMix64 step from
// the world-wide position, z and y weighted by the factors): the same place
// gives the same value on every frame.
uint32_t tile_position_draw(int16_t x, int16_t y, int16_t z, int64_t z_factor, int64_t y_factor);

// Which of the eight neighbours lie open to view: inside the map, revealed,
// and not wall-like (NW 0x01, N 0x02, NE 0x04, W 0x08, E 0x10, SW 0x20,
// S 0x40, SE 0x80).
uint32_t open_neighbour_mask(int16_t x, int16_t y, int16_t z);

// A tile's material as the map pictures read it (type -1: none).
struct map_tile_materialst {
  int16_t type = -1;
  int32_t index = -1;
};
map_tile_materialst map_tile_material(worldst &world, int16_t x, int16_t y, int16_t z);
