#pragma once
// Tile questions and tile changes of the local map environment that the
// block operations hand work to: liquid bookkeeping around a tile, support
// classes, the tile's material, wall-like and damp tests, ambient temperature,
// spatter washing, steam and the map changes of a collapse. Each answers
// neutrally (false, 0, nothing) outside the map or where no block exists.

#include <cstdint>

struct worldst;

// Direction codes of the liquid current word (bits 3-5).
inline constexpr int16_t CURRENT_DX[8] = {0, 0, 1, -1, 1, -1, 1, -1};
inline constexpr int16_t CURRENT_DY[8] = {-1, 1, 0, 0, -1, -1, 1, 1};

// Death causes of tile encasing.
enum : int16_t {
  DEATH_QUENCHED_MAGMA = 28,
  DEATH_QUENCHED_MAGMA_UNDERGROUND = 29,
  DEATH_FROZEN_IN_ICE = 30,
};

// Sets the liquid-processing bits of the tile's block and of the blocks the
// tile borders on its level.
void mark_block_update_around(worldst &world, int16_t x, int16_t y, int16_t z);
// False for building occupancy 6 or a closed building of occupancy 7; true
// for the tile types liquid can enter.
bool tile_can_hold_liquid(worldst &world, int16_t x, int16_t y, int16_t z);
// Sets designation bits 30 and 31 when every water neighbour (four sides,
// above and below through open floors) carries bit 31, and there is one.
void inherit_water_marks(worldst &world, int16_t x, int16_t y, int16_t z);
// 3 when the tile's vegetation can catch fire; 1 when liquid covers it.
int32_t get_tile_ignition_state(worldst &world, int16_t x, int16_t y, int16_t z);
// A tile changed: asks the building tick for the bridge support check when a
// tile within two tiles has building occupancy, and works out again the
// anchoring of the bridges covering an occupied tile within one tile.
void recheck_buildings_around(worldst &world, int16_t x, int16_t y, int16_t z);
// A tile changed: asks the building tick for the machine support check when
// a tile within two tiles has building occupancy.
void flag_building_check_around(worldst &world, int16_t x, int16_t y, int16_t z);
// Cleans the spatter at once where liquid cannot stand, else lists a water
// tile for washing.
void queue_spatter_wash(worldst &world, int16_t x, int16_t y, int16_t z);
// Decodes the tile's current into a step; false (nothing written) when the
// countdown is 0.
bool get_current_direction(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &dx, int16_t &dy, int16_t &dz);
// Whether creatures and currents may enter the tile's shape.
bool is_tiletype_class_at(worldst &world, int16_t x, int16_t y, int16_t z);
// How a tile lets the sky through: 0 it does (also the air of a level not
// built yet above the column's ground, and the brook tiles), 1 a constructed
// roof, 2 solid (also off the map), 3 a solid plant.
int32_t classify_tile_for_sky(const worldst &world, int16_t x, int16_t y, int16_t z);
// No block at the tile, and the level lies above its column's recorded
// ground: open air that has not been generated.
bool tile_is_unbuilt_sky(const worldst &world, int16_t x, int16_t y, int16_t z);
// The tile's block exists, or it does not and the level lies below its
// column's recorded ground; false off the map.
bool tile_is_buried(const worldst &world, int16_t x, int16_t y, int16_t z);
// Recomputes the outside and subterranean bits of a map column from the top
// down; with `temperature` set, tiles now outside take the region's
// temperature and magma tiles heat their neighbours again.
void update_column_outside_flags(worldst &world, int16_t x, int16_t y, bool temperature);
// Notes that the column of the tile changed; its support data is rebuilt by
// the next map-block step.
void update_block_column_at(worldst &world, int16_t x, int16_t y);
// Removes the grass and spatter of a tile whose type changed.
void clear_tile_surface(worldst &world, int16_t x, int16_t y, int16_t z, bool replace, int32_t flag);
// 0 when the tile may be worked on, else a reason code.
int32_t get_tile_work_block_reason(worldst &world, int16_t x, int16_t y, int16_t z, int32_t mode);
// -1 no floor, 0 supporting, 1 a floor. A code outside 0..694 is no floor.
int32_t get_support_class(worldst &world, int16_t x, int16_t y, int16_t z);
// False for chasms, lava flows and glowing floors (the type under ice and the
// type a construction replaced count); false for a code outside 0..694.
bool tile_is_solid_ground(worldst &world, int16_t x, int16_t y, int16_t z);
bool tile_is_damp(worldst &world, int16_t x, int16_t y, int16_t z);
// The world-level vertical passage test of the tile's block.
bool tile_is_open_downward(worldst &world, int16_t x, int16_t y, int16_t z, bool stairs_open, bool brook_open,
                           bool ignore_grates, bool detailed_hatches, uint32_t flags);

// The temperature a tile settles at by itself: 10015 underground (9990 in
// soil under a glacier), else three quarters of its world square's
// temperature above freezing.
uint16_t natural_ambient_temperature(worldst &world, int16_t x, int16_t y, int16_t z);
// A tile still marked as heated by magma (10075) with no magma on any of its
// six sides takes its natural temperature again, and its block is marked for
// the temperature step; any other tile is left as it is.
void reset_tile_ambient_temperature(worldst &world, int16_t x, int16_t y, int16_t z);

// Kills every unit standing on the tile with the cause, ending a flight
// first (a ghost only drops what it hauls), and, when items lie on the tile,
// seals them in it (encased, still listed).
void destroy_tile_contents(worldst &world, int16_t x, int16_t y, int16_t z, int16_t cause);
void dislodge_tile(worldst &world, int16_t x, int16_t y, int16_t z);
void move_tile_contents_down(worldst &world, int16_t fx, int16_t fy, int16_t fz, int16_t tx, int16_t ty, int16_t tz);
void drop_debris(worldst &world, int16_t x, int16_t y, int16_t z, int32_t flag);
// Takes the construction at a tile down, putting back what it replaced.
void deconstruct_tile(worldst &world, int16_t x, int16_t y, int16_t z, int16_t item_x, int16_t item_y, int16_t item_z);
// Removes every building of the level that covers the tile, except bridges.
void remove_buildings_covering(worldst &world, int16_t x, int16_t y, int16_t z, bool spare_bridges);

// Builds the short-path distance field around an origin tile unless it is a
// recent origin; the origin is then remembered for 10,000 ticks.
void short_pathing_flood(worldst &world, int16_t x, int16_t y, int16_t z);
// Whether a reveal goes on past a tile of this type: anything but solid
// ground and rock that could be dug.
bool tile_passes_reveal(uint16_t tiletype);
// Reveals hidden tiles from the tiles in the flood queue's current half.
void reveal_flood(worldst &world, bool announce, int32_t layers);

// The environment tick's temperature pass: while the TEMPERATURE setting is
// on, every block whose temperatures are pending takes one step.
void run_temperature_step(worldst &world);
// Counts one simulation tick on the world's tick stamp, starting the stamps
// over past 1,999,999,999.
void advance_tick_stamp(worldst &world);
// The counter back to 0 and every item in play free to update again.
void reset_tick_stamps(worldst &world);

// The world site standing on the tile, -1 when none.
int32_t find_site_at(worldst &world, int16_t x, int16_t y, int16_t z);
