/*
 * Gathers the blocks an area touches and takes them through three passes. The first writes natural
 * temperatures for all of them, the second settles water, spatter, placeholder surfaces,
 * vegetation, ice and climate variants tile by tile, and the third copies a mark from neighbouring
 * blocks. The temperature pass has to finish first, because the freezing step of the second pass
 * reads what it wrote. The floor chosen from the tile below serves the placeholder step and can
 * also be asked for on its own.
 */
#include "world/settle_area.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_spatter.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Picks one of n consecutive tile types, so a family's variants must be numbered without gaps:
// first 238 and n 3 give 238, 239 or 240.
uint16_t pick(uint16_t first, uint32_t n) { return (uint16_t)(first + random_below(n)); }

}  // namespace

// The floor is chosen by the tile below.
uint16_t floor_over_tile_below(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *below_block = world.get_map_block(x, y, z - 1);
  // A missing block below counts as type 0. The layer lookup further down uses below_block without
  // a check, so it relies on type 0 failing the solid tests.
  uint16_t below = below_block ? below_block->tiletype[x & 15][y & 15] : 0;
  bool solid_below = tiletype_is_rough_wall_single_or_ice(below) || tiletype_is_column_class(below) ||
                     (below >= 357 && below <= 359) || below == TILETYPE_SEMI_MOLTEN_ROCK ||
                     below == TILETYPE_SOIL_WALL;
  if (!solid_below) return is_tiletype_family_e(below) ? TILETYPE_RAMP_TOP : TILETYPE_OPEN_SPACE;
  // The family and ice tests come before the layer lookup, so such a tile gets its own kind of
  // floor even inside a soil layer.
  if (is_tiletype_family_b(below)) return pick(TILETYPE_MAGMA_FLOOR_1, 4);
  if (is_tiletype_family_c(below)) return pick(TILETYPE_FEATURE_FLOOR_1, 4);
  if (is_tiletype_family_d(below)) return pick(TILETYPE_MINERAL_FLOOR_1, 4);
  if (tiletype_is_ice(below)) return TILETYPE_PLAIN_ICE_2;
  int32_t layer = below_block->get_layer_material(x & 15, y & 15);
  const auto &inorganics = world.raws.inorganics.inorganics;
  // A layer number that is negative or beyond the table skips the soil floor and falls through to
  // the two results below.
  if (layer >= 0 && layer < (int32_t)inorganics.size() && inorganics[layer]->flags.is_set(INORGANIC_SOIL))
    return pick(TILETYPE_SOIL_FLOOR_1, 4);
  if (below == TILETYPE_SEMI_MOLTEN_ROCK) return TILETYPE_LAVA_FLOW;
  return pick(TILETYPE_LAYER_FLOOR_1, 4);
}

void settle_placeholder_surface(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  // The range test lets settle_tile and other callers pass a tile of another type without changing
  // it.
  const uint16_t t = block->tiletype[x & 15][y & 15];
  if (t < 71 || t > 76) return;
  update_block_column_at(world, x, y);
  clear_tile_surface(world, x, y, z, true, 0);
  map_set_tiletype(world, x, y, z, floor_over_tile_below(world, x, y, z));
  map_blockst *below_block = world.get_map_block(x, y, z - 1);
  // A constructed pillar or wall below overrides the floor just set, so this check must follow
  // map_set_tiletype; done earlier, its result would be overwritten.
  const uint16_t below = below_block ? below_block->tiletype[x & 15][y & 15] : 0;
  if (below == TILETYPE_CONSTRUCTED_PILLAR || (tiletype_is_wall(below) && tiletype_is_construction(below)))
    make_floor_on_constructed_wall(world, x, y, z);
}

namespace {

// Block flag bits: the block holds what its neighbours should learn of
// (bit 6), and it has learned it (bit 7).
constexpr uint32_t BLOCK_SPREADS_MARK = 0x40;
// A block that has this bit is passed over by the last loop of settle_area.
constexpr uint32_t BLOCK_HAS_MARK = 0x80;
// Occupancy bit 6: the tile's water came with the ground.
constexpr uint32_t OCC_SETTLED_WATER = 0x40;
// Designation bit 31: the water is salt.
constexpr uint32_t DESIG_SALT_WATER = 0x80000000u;

// Types 89 and 90 appear in none of the edge lists below, so their tiles get the settled-water
// mark wherever they lie in the block.
bool always_water(uint16_t t) { return t == 89 || t == 90 || (t >= 361 && t <= 376) || (t >= 465 && t <= 472); }

// The river and brook types whose water runs on across this block edge keep
// no settled-water mark on that edge.
bool keeps_edge_open(uint16_t t, int lx, int ly)
{
  // Each list belongs to one edge of the block, and a type may stand in two. Type 365 is open at
  // lx 0 and at ly 0, but a 365 tile at lx 5, ly 7 is not on an edge and returns false.
  auto in = [t](std::initializer_list<uint16_t> list) { return std::find(list.begin(), list.end(), t) != list.end(); };
  if (lx == 0 && in({364, 365, 367, 372, 373, 375, 468, 469, 471})) return true;
  if (lx == 15 && in({363, 366, 368, 371, 374, 376, 467, 470, 472})) return true;
  if (ly == 0 && in({361, 365, 366, 369, 373, 374, 465, 469, 470})) return true;
  if (ly == 15 && in({362, 367, 368, 370, 375, 376, 466, 471, 472})) return true;
  return false;
}

// The defaults stand when there is no world data or the square is off the world map. Temperature 0
// is below 75, so settle_tile then treats the tile as cold, while biome -1 keeps it from counting
// as sea.
struct climatest {
  int32_t temperature = 0, rainfall = 0, salinity = 0, biome = -1;
};

climatest climate_of(const worldst &world, const map_blockst &block, int lx, int ly)
{
  climatest c;
  const world_datast *data = world.world_data;
  if (!data) return c;
  int16_t sx = 0, sy = 0;
  // The square is looked up for each tile rather than once per block, so tiles of one block may
  // differ in climate.
  block.get_biome_region_coords(sx, sy, int16_t(lx), int16_t(ly));
  if (!data->in_map(sx, sy)) return c;
  c.temperature = data->get_seasonal_temperature(sx, sy, 0);
  c.rainfall = data->square(sx, sy).values[WORLD_SQUARE_RAINFALL];
  c.salinity = data->square(sx, sy).values[WORLD_SQUARE_SALINITY];
  c.biome = data->get_biome_type(sx, sy);
  return c;
}

uint16_t vegetation_variant() { return pick(238, 3); }

void settle_tile(worldst &world, map_blockst &block, int lx, int ly)
{
  const int16_t x = int16_t(block.map_pos.x + lx), y = int16_t(block.map_pos.y + ly), z = block.map_pos.z;
  uint32_t &d = block.designation[lx][ly];
  // Any heat added here comes after the ambient pass, which would otherwise overwrite it, and
  // before the freezing test below.
  if ((d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH)) block.heat_from_magma(int16_t(lx), int16_t(ly), false);
  const climatest climate = climate_of(world, block, lx, ly);
  // Either condition is enough: temperature 80 with rainfall 66 counts, 80 with 65 does not.
  const bool cold_or_wet = climate.temperature < 75 || climate.rainfall > 65;
  // This is a copy of the type on entry and does not follow later map_set_tiletype calls, whereas
  // d is a reference and writes straight into the block.
  uint16_t t = block.tiletype[lx][ly];

  bool filled = false;
  if (always_water(t)) {
    block.set_liquid(int16_t(lx), int16_t(ly), 7, 0);
    // The level is local, so the limit shifts with the region's height: with region_z 50, only
    // levels below 49 can hold salt water.
    const bool sea = z < 99 - world.region_z && climate.biome >= 27 && climate.biome <= 29;
    if (climate.salinity > 65 && sea) d |= DESIG_SALT_WATER;
    if (!keeps_edge_open(t, lx, ly)) block.occupancy[lx][ly] |= OCC_SETTLED_WATER;
    filled = true;
  }
  // In a climate neither cold nor wet, this step leaves the liquid of types 2 and 3 as it was.
  if (!filled && (t == 2 || t == 3) && cold_or_wet) block.set_liquid(int16_t(lx), int16_t(ly), 7, 0);

  if (!(block.occupancy[lx][ly] & 0x4000)) {
    if (t == 215 || t == 327 || t == 331 || t == 436) block.clean_tile_spatter(int16_t(lx), int16_t(ly));
    else clean_settled_spatter(world, x, y, z);
  }
  if (t == 70 || (t == 67 && gamemode == GAMEMODE_KEEPSTEAD)) map_set_tiletype(world, x, y, z, vegetation_variant());
  // The type is read again after the call, because t still holds the placeholder.
  if (t >= 71 && t <= 76) {
    settle_placeholder_surface(world, x, y, z);
    if (tiletype_has_vegetation(block.tiletype[lx][ly])) map_set_tiletype(world, x, y, z, vegetation_variant());
  }
  // Freezing follows the filling steps so that water added just above can freeze too.
  if (block.temperature[lx][ly] <= 10000) block.freeze_water(int16_t(lx), int16_t(ly));
  if (d & DESIG_OUTSIDE) {
    if (cold_or_wet) set_cold_wet_variant(world, x, y, z);
    else set_warm_dry_variant(world, x, y, z, false);
  }
}

}  // namespace

void settle_area(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1, int16_t z2,
                 bool mark_walk_groups)
{
  // Only the first coordinate is tested for -30000; the second is then ignored. Otherwise tiles
  // round out to whole blocks: x1 20 and x2 40 give blocks 1 to 2, which are tiles 16 to 47.
  const int32_t bx1 = x1 == -30000 ? 0 : std::max(x1 / 16, 0);
  const int32_t bx2 = x1 == -30000 ? world.block_count_x - 1 : std::min(x2 / 16, world.block_count_x - 1);
  const int32_t by1 = y1 == -30000 ? 0 : std::max(y1 / 16, 0);
  const int32_t by2 = y1 == -30000 ? world.block_count_y - 1 : std::min(y2 / 16, world.block_count_y - 1);
  const int32_t lz1 = z1 == -30000 ? 0 : std::max<int32_t>(z1, 0);
  const int32_t lz2 = z1 == -30000 ? world.block_count_z - 1 : std::min<int32_t>(z2, world.block_count_z - 1);
  std::vector<map_blockst *> blocks;
  for (int32_t bx = bx1; bx <= bx2; ++bx)
    for (int32_t by = by1; by <= by2; ++by)
      for (int32_t z = lz1; z <= lz2; ++z)
        if (map_blockst *b = world.get_map_block(int16_t(bx * 16), int16_t(by * 16), int16_t(z))) blocks.push_back(b);

  for (map_blockst *b : blocks)
    for (int lx = 0; lx < 16; ++lx)
      for (int ly = 0; ly < 16; ++ly) {
        const uint16_t value = natural_ambient_temperature(world, int16_t(b->map_pos.x + lx),
                                                           int16_t(b->map_pos.y + ly), b->map_pos.z);
        b->temperature[lx][ly] = b->ambient_temperature[lx][ly] = value;
      }
  for (map_blockst *b : blocks)
    for (int lx = 0; lx < 16; ++lx)
      for (int ly = 0; ly < 16; ++ly) settle_tile(world, *b, lx, ly);
  if (mark_walk_groups) world.walk_groups_dirty = true;

  for (map_blockst *b : blocks) {
    if (b->flags & BLOCK_HAS_MARK) continue;
    const int16_t x = b->map_pos.x, y = b->map_pos.y, z = b->map_pos.z;
    // The four sideways neighbours and the block above are asked, not the one below. The loop
    // reads bit 6 and writes bit 7, so the order of the blocks does not matter and a mark moves
    // one block at most.
    const int16_t around[5][3] = {{-16, 0, 0}, {16, 0, 0}, {0, -16, 0}, {0, 16, 0}, {0, 0, 1}};
    for (const auto &o : around) {
      const map_blockst *n = world.get_map_block(int16_t(x + o[0]), int16_t(y + o[1]), int16_t(z + o[2]));
      if (n && (n->flags & BLOCK_SPREADS_MARK)) {
        b->flags |= BLOCK_HAS_MARK;
        break;
      }
    }
  }
}
