#pragma once
// The blended edges of the graphics-mode world map: after the square pass
// has written every drawn cell's terrain class, lower terrain spills over
// into higher neighbours. The side and inner corner passes give the shapes;
// here the water cells' shapes are refined so that shores thin out along
// their corners, and the shapes are looked up in the edge texture table and
// written, lowest spilling class first, with the shore lines under them.

#include <cstdint>

struct terrain_edge_gridst;
struct world_datast;
struct world_layer_bufferst;

// The edge-table group a terrain class spills with, -1 for none.
int32_t edge_group_of_class(int32_t terrain_class);
// The texture-index slot of a group's shape (1 to 37) in variant v (0 to 4).
int32_t edge_tile_slot(int32_t group, int32_t shape, int32_t variant);
inline constexpr int32_t EDGE_GROUP_BEACH_LINE = 33;

// The water refinement pass over shapes the side and corner passes made.
void refine_water_edges(terrain_edge_gridst &grid);

// The whole blending over the buffer's clip rectangle; (x0, y0) is the world
// square of the buffer's cell (0, 0). Leaves the shapes and classes in the
// buffer's scratch layers.
void blend_world_map_edges(const world_datast &data, world_layer_bufferst &buffer, int32_t x0, int32_t y0);
