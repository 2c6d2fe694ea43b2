/*
 * Reads and changes the per-tile words of map blocks, and holds the weather grid together with
 * larger passes over blocks, squads and world generation state. The setters find the block, do
 * nothing if there is none, and index its arrays with the low four bits of x and y. They only add
 * bits, so the replace functions clear the old field first. In keepstead mode, dig designations
 * and tracks also ask the block for a job scan. Weather lookup and region temperatures share one 5
 * x 5 grid layout, given by grid_cell.
 */
#include "world/tile_flags.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/preferences_noticed.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_operations.h"
#include "world/tiletype.h"
#include "worldgen/world_gen_state.h"

// Indexed by the x cell, then the y cell, in the layout of grid_cell.
uint8_t cur_weather[5][5] = {};
int16_t cur_rain[CUR_RAIN_TILES][3] = {};
int16_t cur_snow[CUR_SNOW_TILES][3] = {};
int16_t cur_rain_counter = 0;
int16_t cur_snow_counter = 0;
int16_t weathertimer = 0;

namespace {

constexpr uint32_t DESIG_BITS_24_25 = 0x3000000;
constexpr uint16_t TEMPERATURE_DEFAULT = 10050;
// Game types in which apply_region_temperatures leaves the map as it is.
constexpr int32_t GAMETYPE_NO_TEMPERATURE_A = 4, GAMETYPE_NO_TEMPERATURE_B = 5;

void ask_for_job_scan(map_blockst &b)
{
  b.flags |= BLOCK_JOB_SCAN;
  b.job_scan_counter = 0;
}

// The cell of a 5 x 5 grid around the map's origin square for a world square.
int32_t grid_cell(const worldst &world, int32_t sx, int32_t sy)
{
  // The origin square lands on cell 1, leaving one cell before it and three after. With region_x
  // 160 the origin is 10, so sx 9 gives 0, 10 gives 1 and 13 gives 4; squares further out are
  // clamped to the edge cell.
  const int32_t gx = std::clamp(sx - world.region_x / 16 + 1, 0, 4);
  const int32_t gy = std::clamp(sy - world.region_y / 16 + 1, 0, 4);
  return gx * 5 + gy;
}

bool set(uint16_t v) { return v != TEMPERATURE_NONE; }

}  // namespace

void set_occupancy_flags(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  b->occupancy[x & 15][y & 15] |= bits;
  if (gamemode == GAMEMODE_KEEPSTEAD && (bits & OCC_TRACKS)) ask_for_job_scan(*b);
}

void set_designation_flags(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  b->designation[x & 15][y & 15] |= bits;
  // 128 and 256 are compared as whole values. Combined with other bits they are still set on the
  // tile, but a scan is then asked for only if the bits also touch DESIG_DIG.
  if (gamemode == GAMEMODE_KEEPSTEAD && ((bits & DESIG_DIG) || bits == 128 || bits == 256)) ask_for_job_scan(*b);
}

uint32_t get_dig_designation(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return get_tile_designation(world, x, y, z) & DESIG_DIG;
}

uint32_t get_designation_bits_24_25(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return get_tile_designation(world, x, y, z) & DESIG_BITS_24_25;
}

// Empties the tile of liquid, adds the occupancy and reports 1 if any of the 3 x 3 x 3 tiles
// around still holds liquid. For bits equal to 6 it returns 0 at once, without looking around or
// marking blocks for update.
int32_t set_occupancy_and_clear_liquid(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
  map_clear_designation_bits(world, x, y, z, DESIG_LIQUID_DEPTH);
  set_occupancy_flags(world, x, y, z, bits);
  if (bits == 6) return 0;
  bool liquid_around = false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        if (map_get_liquid_depth(world, (int16_t)(x + dx), (int16_t)(y + dy), (int16_t)(z + dz)) > 0)
          liquid_around = true;
  mark_block_update_around(world, x, y, z);
  return liquid_around ? 1 : 0;
}

void wake_liquid_around(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The four sides and the tile above, from which liquid could run into this one; the tile below
  // is left out.
  static constexpr int16_t STEPS[5][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto &s : STEPS) {
    const int16_t nx = (int16_t)(x + s[0]), ny = (int16_t)(y + s[1]), nz = (int16_t)(z + s[2]);
    map_blockst *b = world.get_map_block(nx, ny, nz);
    if (b && (b->designation[nx & 15][ny & 15] & DESIG_LIQUID_FULL)) b->wake_liquid_body(nx & 15, ny & 15);
  }
}

void replace_dig_designation(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
  // The setter only ORs bits in, so without this step the old dig value would merge with the new
  // one. Passing 0 as bits simply removes the designation.
  map_clear_designation_bits(world, x, y, z, DESIG_DIG);
  set_designation_flags(world, x, y, z, bits);
}

void replace_designation_bits_24_25(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
  map_clear_designation_bits(world, x, y, z, DESIG_BITS_24_25);
  set_designation_flags(world, x, y, z, bits);
}

void set_block_tile_value(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t value)
{
  if (map_blockst *b = world.get_map_block(x, y, z)) b->tile_word[x & 15][y & 15] = value;
}

void set_tile_work_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t bits)
{
  if (map_blockst *b = world.get_map_block(x, y, z)) b->short_path[x & 15][y & 15] |= bits;
}

void clear_tile_work_bits_3_5(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The mask drops bits 3 to 5 and keeps the rest: 0x3f becomes 0x07.
  if (map_blockst *b = world.get_map_block(x, y, z)) b->short_path[x & 15][y & 15] &= 0xffc7;
}

void add_contaminant(worldst &world, int16_t mat_type, int32_t mat_index, int16_t mat_state, int16_t x, int16_t y,
                     int16_t z, int32_t amount)
{
  if (amount <= 0 || mat_type == -1) return;
  // State 2 becomes a flow of at most 100, so an amount of 250 is cut to 100; other states land as
  // spatter with the full amount.
  if (mat_state == 2) add_material_flow(world, x, y, z, mat_type, mat_index, std::min(amount, 100));
  else add_spatter(world, x, y, z, mat_type, mat_index, mat_state, amount, false);
}

// Gives outdoor tiles the temperature of their biome's region square. The 25 input values must be
// in grid_cell order, x cell times 5 plus y cell, because the result is looked up by that index.
void apply_region_temperatures(worldst &world, const int16_t (&region)[25])
{
  if (!d_init.play_flags.is_set(D_INIT_PLAY_TEMPERATURE) || gametype == GAMETYPE_NO_TEMPERATURE_A ||
      gametype == GAMETYPE_NO_TEMPERATURE_B)
    return;
  uint16_t grid[25];
  for (int i = 0; i < 25; ++i) {
    const int32_t a3 = region[i] * 3;
    // A region value of 20 gives 60 / 4 + 10000 = 10015, and -20 gives 9985. The test for -40000
    // is where the sum would fall below zero, which would wrap in the unsigned grid.
    const int32_t t = a3 < -40000 ? 0 : a3 / 4 + 10000;
    grid[i] = (uint16_t)std::min(t, 60000);
  }
  for (map_blockst *b : world.map_blocks) {
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        const uint32_t d = b->designation[x][y];
        uint16_t &t = b->temperature[x][y];
        // Underground tiles and tiles at magma temperature keep their value; weather must not
        // overwrite them.
        if ((d & DESIG_SUBTERRANEAN) || t == TEMPERATURE_MAGMA) continue;
        const int32_t offset = std::min<int32_t>((int32_t)((d & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT), 8);
        const int32_t v = b->biome_offsets[offset];
        // v numbers the 3 x 3 squares around the block's own, row by row: 4 is the block's own
        // square, and 5 gives 5 % 3 - 1 = 1 and 5 / 3 - 1 = 0, the next square in x.
        const int32_t sx = b->region_pos.x + v % 3 - 1, sy = b->region_pos.y + v / 3 - 1;
        const uint16_t old = t;
        t = grid[grid_cell(world, sx, sy)];
        // 10000 itself counts as the frozen side. One tile going from 9990 to 10015 is enough to
        // flag the whole block, and a block may receive both flags if its tiles cross in different
        // directions.
        if (t > 10000 && old <= 10000) b->flags |= BLOCK_FIRST_THAW;
        if (t <= 10000 && old > 10000) b->flags |= BLOCK_FIRST_FREEZE;
      }
    }
  }
  // Flags every block, even one where no tile changed, and then every level.
  for (map_blockst *b : world.map_blocks) b->flags |= BLOCK_TEMPERATURES_PENDING;
  for (int32_t &level : world.level_flags) level = 1;
}

void clear_path_marks(worldst &world)
{
  for (map_blockst *b : world.map_blocks)
    for (auto &row : b->path_mark) std::fill(std::begin(row), std::end(row), (uint16_t)0);
}

void reset_block_arrays(worldst &world, int32_t block_x, int32_t block_y, int32_t level)
{
  // block_x and block_y count blocks, not tiles, hence the factor of 16; level is a plain z.
  map_blockst *b = world.get_map_block((int16_t)(block_x * 16), (int16_t)(block_y * 16), (int16_t)level);
  if (!b) return;
  const uint32_t zero32[16] = {};
  const uint16_t zero16[16] = {};
  fill_16x16_rows(b->occupancy, zero32);
  // Zeroing the designation also removes DESIG_HIDDEN, so the block is left revealed until
  // something such as prepare_block_for_site sets it again.
  fill_16x16_rows(b->designation, zero32);
  fill_16x16_rows(b->flood_stamp, zero32);
  fill_16x16_rows(b->walk_group, zero32);
  for (auto &row : b->fog_of_war) std::fill(std::begin(row), std::end(row), (uint8_t)0);
  fill_16x16_rows_16bit(b->path_mark, zero16);
  fill_16x16_rows_16bit(b->short_path, zero16);
  fill_16x16_rows_16bit(b->tile_word, zero16);
  fill_16x16_rows_16bit(b->liquid_current, zero16);
  b->release_contents();
  const uint16_t open[16] = {TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE,
                             TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE,
                             TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE,
                             TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE, TILETYPE_OPEN_SPACE};
  fill_16x16_rows_16bit(b->tiletype, open);
}

void prepare_block_for_site(map_blockst &block)
{
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      // Clears bits 5 to 7 and leaves the others: 0xFF becomes 0x1F before the hidden bit is
      // added.
      block.designation[x][y] &= ~0xE0u;
      block.designation[x][y] |= DESIG_HIDDEN;
      block.fog_of_war[x][y] = 0;
    }
}

uint8_t get_tile_weather(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  // The division and remainder undo gx * 5 + gy, so cell 13 reads [2][3]. A tile whose square lies
  // off the grid gets the weather of the nearest edge cell.
  const int32_t cell = grid_cell(world, sx, sy);
  return cur_weather[cell / 5][cell % 5];
}

// Finds a temperature at which the material keeps the given state: c is a floor built from the
// points below, h a ceiling built from the points above, and the result is chosen between them,
// preferring TEMPERATURE_DEFAULT where it fits. A fixed temperature overrides all of this.
uint16_t material_resting_temperature(worldst &world, int16_t mat_type, int32_t mat_index, int16_t mat_state)
{
  const materialst *m = decode_material(world, mat_type, mat_index);
  if (!m) return TEMPERATURE_DEFAULT;
  if (set(m->temp_fixed)) return m->temp_fixed;
  if (mat_state > 5) return TEMPERATURE_DEFAULT;
  const uint16_t hd = m->temp_heatdam_point, cd = m->temp_colddam_point, ig = m->temp_ignite_point;
  const uint16_t mp = m->temp_melting_point, bp = m->temp_boiling_point;
  // Taking the minimum relies on TEMPERATURE_NONE being larger than any real point, so that h
  // stays unset only if both are unset.
  uint16_t h = std::min(hd, ig);
  uint16_t c = cd;
  bool skip_no_cold = false;
  if (mat_state == 1) {
    h = std::min(h, bp);
    // The floor sits just under the melting point, unless cold damage already starts at or above
    // it. Melting at 10000 with cold damage at 9900 gives c = 9999.
    if (set(mp) && mp != 0 && !(set(cd) && cd >= mp)) c = (uint16_t)(mp - 1);
  } else if (mat_state == 2) {
    // For state 2 the boiling point sets the floor instead of the ceiling: boiling at 12000 gives
    // c = 11999, which the melting point may then raise but not lower.
    if (set(bp) && bp != 0 && (!set(cd) || cd < bp)) c = (uint16_t)(bp - 1);
    if (set(mp)) {
      c = set(c) ? std::max(mp, c) : mp;
      skip_no_cold = true;
    }
  } else {
    // The remaining states must stay under whichever of heat damage, ignition, boiling and melting
    // comes first.
    h = std::min({h, bp, mp});
  }
  if (!set(c) && !skip_no_cold) {
    if (!set(h)) return TEMPERATURE_DEFAULT;
    if (mat_state == 2 && set(bp) && bp < h) return bp;
    // With a ceiling only, the default is used unless it is too hot: h = 12000 gives 10050, h =
    // 9000 gives 8999. The test for 0 keeps the subtraction from wrapping.
    return std::min<uint16_t>(h == 0 ? 0 : (uint16_t)(h - 1), TEMPERATURE_DEFAULT);
  }
  if (!set(h)) {
    // With a floor only, one step above it is enough. State 2 takes that step as it is, so c =
    // 11999 gives 12000; other states are raised to the default if they fall below it.
    const uint16_t above = c < 60000 ? (uint16_t)(c + 1) : c;
    return mat_state == 2 || above >= TEMPERATURE_DEFAULT ? above : TEMPERATURE_DEFAULT;
  }
  if (mat_state == 2 && set(bp) && bp > c && bp < h) return bp;
  const uint16_t mid = (uint16_t)(((uint32_t)c + h) / 2);
  // The midpoint gives way to the default when the default lies between the bounds: 9999 and 12000
  // have the midpoint 10999 but return 10050, while 10100 and 10300 return 10200.
  if ((mid < TEMPERATURE_DEFAULT && h > TEMPERATURE_DEFAULT) || (mid > TEMPERATURE_DEFAULT && c < TEMPERATURE_DEFAULT))
    return TEMPERATURE_DEFAULT;
  return mid;
}

void discover_resource(worldst &world, resource_discoveryst &record)
{
  // Bit 0 is set at the end, so each record takes effect once; in adventure mode it is left unset
  // and nothing happens.
  if (gamemode == GAMEMODE_ADVENTURE || (record.flags & 1)) return;
  if (record.kind == 7) {
    const auto &plants = world.raws.plants.plants;
    int16_t type = -1;
    int32_t index = -1;
    if (record.index >= 0 && (size_t)record.index < plants.size() && plants[(size_t)record.index]) {
      type = plants[(size_t)record.index]->material_types[PLANT_MAT_BASIC];
      index = plants[(size_t)record.index]->material_indexes[PLANT_MAT_BASIC];
    }
    for (unitst *unit : world.units_active) {
      if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) || !unit->current_soul) continue;
      for (unit_preference *p : unit->current_soul->preferences) {
        if (p->type != UNIT_PREFERENCE_MATERIAL) continue;
        // -1 on either side matches anything, for the type here and the index below. The plant is
        // represented by its basic material alone.
        const bool type_matches = type == -1 || (int16_t)p->ids[2] == -1 || (int16_t)p->ids[2] == type;
        const bool index_matches = index == -1 || p->ids[3] == -1 || p->ids[3] == index;
        if (type_matches && index_matches) p->flags |= UNIT_PREFERENCE_NOTICED;
      }
    }
    // The discovered list is a separate vector from the plant raws, so its size needs its own
    // check.
    if (record.index >= 0 && (size_t)record.index < plotinfo.known_materials.plants_discovered.size())
      plotinfo.known_materials.plants_discovered[(size_t)record.index] = 1;
  } else {
    // Any kind other than 7 is handled as a creature, with the record's index naming it.
    note_creature_seen(record.index);
  }
  record.flags |= 1;
}

bool unit_in_rectangle(const unitst &unit, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
  int16_t x, y, z;
  get_unit_position(unit, x, y, z);
  // The bounds are inclusive on all four sides, and the unit's z plays no part.
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// False whenever the special state bit 10 or bit 11 of flags2 is set. Otherwise either flag 70 or
// bit 11 of flags1 is enough to make it true.
bool unit_state_test(const unitst &unit)
{
  if (unit.has_special_state_bit10()) return false;
  const bool second_clear = (unit.flags2 & (1u << 11)) == 0;
  if (unit.flags.is_set(70)) return second_clear;
  return second_clear && (unit.flags1 & (1u << 11)) != 0;
}

void shift_squads(worldst &world, int16_t dx, int16_t dy, int16_t dz)
{
  // Testing before decrementing lets the unsigned index run from the last squad down to 0 and
  // makes an empty list do nothing.
  for (size_t i = world.squads.size(); i-- > 0;)
    world.squads[i]->for_each_order([&](squad_orderst &order) { order.shift_position(dx, dy, dz); });
}

void clear_worldgen_state(worldst &world)
{
  world_gen_statest &state = world.worldgen;
  state.history_counter = 0;
  state.clear_placement_lists();
  state.history_value = 0;
  state.history_step_count = 0;
  state.clear_chronicle();
  state.chronicle_time = 0;
  state.chronicle_event_id = -1;
}

void init_population_scratch(population_scratchst &scratch)
{
  scratch.total = 0;
  // clear() keeps each vector's storage, so a scratch used again can refill without allocating.
  for (std::vector<int32_t> &list : scratch.lists) list.clear();
}

void fill_16x16_rows(uint32_t (&cells)[16][16], const uint32_t (&row)[16])
{
  // Each first index receives the same 16 values, so cells[x][y] becomes row[y].
  for (auto &r : cells) std::copy(std::begin(row), std::end(row), std::begin(r));
}

void fill_16x16_rows_16bit(uint16_t (&cells)[16][16], const uint16_t (&row)[16])
{
  for (auto &r : cells) std::copy(std::begin(row), std::end(row), std::begin(r));
}
