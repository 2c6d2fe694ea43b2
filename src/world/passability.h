#pragma once
// Tile passability tests: can something pass through a tile, can it move into
// it, may a web be spun there, does it count as wall for digging and wall
// shapes, what solid thing stands there, and does another citizen stand
// there. They read the tile's block and, where the building occupancy says a
// building decides, the world's building lists; they change nothing. Also the
// building lookups the tests share.

#include <cstdint>

struct buildingst;
struct worldst;

// The door whose centre is the tile and whose blocking flag (bit 4) is set;
// the closed wall grate, or the closed vertical bars, centred on the tile.
buildingst *get_blocking_door_at(const worldst &world, int16_t x, int16_t y, int16_t z);
buildingst *get_blocking_wall_grate_at(const worldst &world, int16_t x, int16_t y, int16_t z);
buildingst *get_blocking_vertical_bars_at(const worldst &world, int16_t x, int16_t y, int16_t z);

// Inside the map, a shape a creature can enter, not impassable; mode 2 admits
// only chasms and glowing pits. With `fixtures_block` fortifications, closed
// wall grates and bars block too; a blocking door always does.
bool tile_is_passable(worldst &world, int16_t x, int16_t y, int16_t z, int8_t mode, bool fixtures_block);
// The same without mode, fortifications, grates and bars, but an archery
// target centred on the tile blocks.
bool tile_is_open_for_move(worldst &world, int16_t x, int16_t y, int16_t z);
// Passable, dry, and no web of that material already lying there.
bool can_place_web_at(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index);
// The dig-site test: false on the map's outer ring and for constructed tiles;
// true for a hidden tile when hidden tiles count; else solid tiles not of an
// undiggable material, or with `alternate_set` the natural ramps and up stairs.
bool tile_is_wall_like(worldst &world, int16_t x, int16_t y, int16_t z, bool hidden_counts, bool alternate_set);
// 2 for a complete door, window or floodgate covering the tile (with
// `check_buildings`), 1 for a wall, pillar or fortification type, else 0.
int32_t get_building_footprint_kind(worldst &world, int16_t x, int16_t y, int16_t z, bool check_buildings);
// False when a citizen other than `unit_id` stands on the tile and it can be
// walked around.
bool tile_clear_of_citizens(worldst &world, int16_t x, int16_t y, int16_t z, int32_t unit_id);
