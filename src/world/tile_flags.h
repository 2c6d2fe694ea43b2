#pragma once
// Tile flag setters and map upkeep: setting and clearing designation and
// occupancy bits with the job scans they call for, the per-tile work words,
// contaminants, the region's temperatures, the search marks of every block,
// the resting temperature of a material, the discovery of a plant or
// creature, and the fixed tile-type sets of the map upkeep.

#include <cstdint>
#include <vector>

struct map_blockst;
struct unitst;
struct worldst;

// The weather of the 5 x 5 world squares around the map's origin square.
extern uint8_t cur_weather[5][5];
// The tiles waiting for rain and for snow (x, y, z), the number of valid
// entries of each, and the weather's countdown.
inline constexpr int32_t CUR_RAIN_TILES = 1280;
inline constexpr int32_t CUR_SNOW_TILES = 256;
extern int16_t cur_rain[CUR_RAIN_TILES][3];
extern int16_t cur_snow[CUR_SNOW_TILES][3];
extern int16_t cur_rain_counter;
extern int16_t cur_snow_counter;
extern int16_t weathertimer;

// ORs the bits in; in keepstead mode a track bit (18-21) asks the block for a
// job scan.
void set_occupancy_flags(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits);
// ORs the bits in; in keepstead mode a dig bit (4-6), or exactly 128 or 256,
// asks the block for a job scan.
void set_designation_flags(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits);
uint32_t get_dig_designation(const worldst &world, int16_t x, int16_t y, int16_t z);
uint32_t get_designation_bits_24_25(const worldst &world, int16_t x, int16_t y, int16_t z);
// Drains the tile's liquid depth and sets the occupancy bits; unless the bits
// are 6, the liquid around the tile wakes. Answers 1 when there was liquid
// around to wake.
int32_t set_occupancy_and_clear_liquid(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits);
// The still liquid bodies beside the tile (its four neighbours on the level
// and the tile above) flow again: a building there changed.
void wake_liquid_around(worldst &world, int16_t x, int16_t y, int16_t z);
void replace_dig_designation(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits);
void replace_designation_bits_24_25(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits);
// The 16-bit value the map's feature population keeps per tile.
void set_block_tile_value(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t value);
// The short-path word: OR in bits, or clear its link direction (bits 3-5).
void set_tile_work_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t bits);
void clear_tile_work_bits_3_5(worldst &world, int16_t x, int16_t y, int16_t z);
// A contaminant at the tile: a flow for a gas (state 2), else spatter.
void add_contaminant(worldst &world, int16_t mat_type, int32_t mat_index, int16_t mat_state, int16_t x, int16_t y,
                     int16_t z, int32_t amount);
// Sets the open-air tiles' temperatures from the 5 x 5 region temperatures
// (row-major by x) around the map's origin square.
void apply_region_temperatures(worldst &world, const int16_t (&region)[25]);
void clear_path_marks(worldst &world);
// Resets one block's tile arrays: every tile empty open space.
void reset_block_arrays(worldst &world, int32_t block_x, int32_t block_y, int32_t level);
// Marks every tile of the block hidden with its dig bits 5-7 cleared.
void prepare_block_for_site(map_blockst &block);
uint8_t get_tile_weather(const worldst &world, int16_t x, int16_t y, int16_t z);
// The temperature at which the material stays in the matter state: 10,050
// unless its temperature points push it elsewhere.
uint16_t material_resting_temperature(worldst &world, int16_t mat_type, int32_t mat_index, int16_t mat_state);

// A resource the keepstead may discover: kind 7 a plant, any other a
// creature race; flag bit 0 once discovered.
struct resource_discoveryst {
  uint8_t kind = 0;
  int16_t index = -1;
  uint8_t flags = 0;
};
void discover_resource(worldst &world, resource_discoveryst &record);

// Whether the unit (its holder, when carried) lies in the inclusive rectangle.
bool unit_in_rectangle(const unitst &unit, int32_t x1, int32_t x2, int32_t y1, int32_t y2);
// The state test of the tantrum and depression code: never in the equipment
// state; with bit 70 of the unit flag array, flags2 bit 11 clear; otherwise
// flags2 bit 11 clear and flags1 bit 11 set.
bool unit_state_test(const unitst &unit);

// Moves every local-map place that the squads' orders hold (their routines'
// order lines, their positions' orders and their own) by the offsets, as the
// map's origin moves.
void shift_squads(worldst &world, int16_t dx, int16_t dy, int16_t dz);
// Clears the history step's working state and its chronicle before a world
// is generated.
void clear_worldgen_state(worldst &world);

// The working record of the map's feature population while it spreads
// creatures over a new place: a running total and seven lists.
struct population_scratchst {
  int64_t total = 0;
  std::vector<int32_t> lists[7];
};
// Zeroes the record for the next place (the lists keep their storage).
void init_population_scratch(population_scratchst &scratch);

// Copies one row of 16 cells into all 16 rows of a 16 x 16 array.
void fill_16x16_rows(uint32_t (&cells)[16][16], const uint32_t (&row)[16]);
void fill_16x16_rows_16bit(uint16_t (&cells)[16][16], const uint16_t (&row)[16]);
