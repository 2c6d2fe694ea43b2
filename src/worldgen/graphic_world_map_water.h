#pragma once
// Steps of the graphics-mode world map's square pass for what runs across
// squares: the river course or, on open water, the mouth of the largest
// river flowing in; the lake tile; and the road piece joining the square to
// its road neighbours. Each writes at the buffer's cursor.

#include <cstdint>
#include <vector>

struct world_datast;
struct world_layer_bufferst;

bool world_biome_is_ocean(int32_t biome);
bool world_biome_is_lake(int32_t biome);

// A river is shown from this flow and is a major one from the second.
inline constexpr int32_t WORLD_MAP_RIVER_FLOW = 1000;
inline constexpr int32_t WORLD_MAP_MAJOR_RIVER_FLOW = 20000;

// Around one drawing: a lookup of the rivers' flows for a world whose
// squares are not indexed yet (during generation).
void begin_world_map_rivers(const world_datast &data);
void end_world_map_rivers();

// The flow the river through (x, y) has there; -1 when no river passes.
int32_t world_river_flow_at(const world_datast &data, int32_t x, int32_t y);

void draw_world_river(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style);
void draw_world_lake(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style);

// The first position holding (x, y) in the parallel lists, -1 when none.
int32_t find_xy_index(int16_t x, int16_t y, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys);

// The road piece of square (x, y); false when no road of the square has a
// neighbour (nothing drawn, the square goes on as if it had none).
bool draw_world_road(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style);
