/*
 * Picks wall tile types from what stands around them, and answers height questions about map
 * columns. fix_wall_shape sorts the four side neighbours into open, solid or connecting, has
 * shape_of turn them into a shape number and adds that to the base of the wall's family. The
 * column searches give a z on the local map, with -30000 for no answer in those that can fail. The
 * last two functions swap tile types between paired variants, and one of them can also lower
 * standing water.
 */
#include "world/wall_shapes.h"

#include <algorithm>

#include "core/random.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/support_columns.h"
#include "world/tile_environment.h"
#include "world/tile_operations.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// A family's shapes lie in one run of 19 types from first_shape, in the order of the numbers
// shape_of returns, while the pillar type is held apart.
struct wall_familyst {
  bool (*test)(int32_t);
  uint16_t first_shape;
  uint16_t pillar;
};

bool is_constructed(int32_t t) { return tiletype_is_construction(t); }

constexpr wall_familyst FAMILIES[] = {
    {is_tiletype_family_a, 303, 79}, {is_tiletype_family_b, 265, 80}, {tiletype_is_ice, 446, 83},
    {is_tiletype_family_c, 284, 81}, {is_tiletype_family_d, 413, 82}, {is_constructed, 492, 491},
};

constexpr int16_t PILLAR = -1;

// The shape for the neighbour classes (0 open, 1 solid, 2 connecting) in the
// order west, north, south, east.
int16_t shape_of(int w, int n, int s, int e)
{
  const bool cw = w == 2, cn = n == 2, cs = s == 2, ce = e == 2;
  const int connections = cw + cn + cs + ce;
  // With one connection the shape follows the two sides across it, of which one must be open and
  // the other solid. South connecting, west open and east solid gives 0; with west and east
  // swapped it is 7; both alike gives a pillar.
  if (connections == 1) {
    if (cs) return w == 0 && e == 1 ? 0 : w == 1 && e == 0 ? 7 : PILLAR;
    if (ce) return n == 0 && s == 1 ? 1 : n == 1 && s == 0 ? 2 : PILLAR;
    if (cn) return w == 0 && e == 1 ? 3 : w == 1 && e == 0 ? 5 : PILLAR;
    return n == 1 && s == 0 ? 4 : n == 0 && s == 1 ? 6 : PILLAR;
  }
  if (connections == 4) return 8;
  // The number tells the missing side: 9 west, 10 north, 11 south, 12 east.
  if (connections == 3) return !cw ? 9 : !cn ? 10 : !cs ? 11 : 12;
  if (connections == 2) {
    if (cs && ce) return 13;
    if (cn && ce) return 14;
    if (cw && cn) return 15;
    if (cw && cs) return 16;
    if (cn && cs) return 17;
    return 18;  // west and east
  }
  return PILLAR;
}

int neighbour_class(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Beyond the map's sides counts as solid, so walls there are shaped as if they stood against
  // solid ground.
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return 1;
  if (get_building_footprint_kind(world, x, y, z, true) != 0) return 2;
  if (tile_is_wall_like(world, x, y, z, false, false) || tile_is_below_loaded_column(world, x, y, z)) return 1;
  return 0;
}

bool open_downward(worldst &world, int16_t x, int16_t y, int16_t z)
{
  return tile_is_open_downward(world, x, y, z, false, false, false, false, 0);
}

}  // namespace

void fix_wall_shape(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  const uint16_t t = b->tiletype[x & 15][y & 15];
  if (tiletype_is_fortification(t) || get_building_footprint_kind(world, x, y, z, true) != 1) return;
  const wall_familyst *family = nullptr;
  for (const wall_familyst &f : FAMILIES)
    if (f.test(t)) {
      family = &f;
      break;
    }
  if (!family) return;
  const int16_t shape = shape_of(neighbour_class(world, (int16_t)(x - 1), y, z),
                                 neighbour_class(world, x, (int16_t)(y - 1), z),
                                 neighbour_class(world, x, (int16_t)(y + 1), z),
                                 neighbour_class(world, (int16_t)(x + 1), y, z));
  // An ice wall connecting south and east has shape 13 and becomes 446 + 13 = 459.
  map_set_tiletype(world, x, y, z, shape == PILLAR ? family->pillar : (uint16_t)(family->first_shape + shape));
}

void fix_wall_shapes_in_box(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1, int16_t z2)
{
  // Bounds are inclusive; the wider counters let an upper bound of 32767 end the loop, where an
  // int16_t could never pass it.
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t z = z1; z <= z2; ++z) fix_wall_shape(world, (int16_t)x, (int16_t)y, (int16_t)z);
}

void fix_all_wall_shapes(worldst &world)
{
  for (int32_t x = 0; x < world.map_size_x; ++x)
    for (int32_t y = 0; y < world.map_size_y; ++y)
      for (int32_t z = 0; z < world.map_size_z; ++z)
        if (get_building_footprint_kind(world, (int16_t)x, (int16_t)y, (int16_t)z, true) == 1)
          fix_wall_shape(world, (int16_t)x, (int16_t)y, (int16_t)z);
}

bool tile_is_below_loaded_column(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z ||
      world.map.empty())
    return false;
  // The tile's level and those beneath it must lack a block while some level above has one, so a
  // gap between two loaded levels does not count.
  for (int32_t level = z; level >= 0; --level)
    if (world.get_map_block(x, y, (int16_t)level)) return false;
  for (int32_t level = z + 1; level < world.map_size_z; ++level)
    if (world.get_map_block(x, y, (int16_t)level)) return true;
  return false;
}

int16_t find_surface_z(worldst &world, int16_t x, int16_t y, bool for_mover, uint32_t flags)
{
  constexpr uint32_t SKY_BITS = (1u << 14) | DESIG_OUTSIDE;
  // Searches upward, so of several levels that fit the lowest is returned; one of the two sky bits
  // alone is not enough.
  for (int32_t z = 0; z < world.map_size_z; ++z)
    if (can_stand_at(world, x, y, (int16_t)z, for_mover, flags) &&
        (get_tile_designation(world, x, y, (int16_t)z) & SKY_BITS) == SKY_BITS)
      return (int16_t)z;
  return -30000;
}

int16_t get_ground_level(const worldst &world, int16_t x, int16_t y)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y || world.column_index.empty())
    return -30000;
  const map_block_columnst *column = world.column_index[(size_t)(x >> 4) * world.block_count_y + (size_t)(y >> 4)];
  if (!column) return -30000;
  // The column stores heights in world levels: 150 with region_z at 100 gives 50 on the local map.
  return (int16_t)(column->ground_level[x & 15][y & 15] - world.region_z);
}

int16_t get_biome_surface_level(worldst &world, int16_t x, int16_t y)
{
  const region_detailsst *details = find_region_details_at(world, x, y);
  if (!details) return (int16_t)(world.map_size_z / 2);
  // One elevation step covers 48 tiles, and a region has 16 steps a side: local tile 100 lies 2
  // steps on from region_x.
  const int32_t gx = x / 48 + world.region_x, gy = y / 48 + world.region_y;
  const int32_t elevation = details->elevation[gx % 16][gy % 16];
  for (int32_t z = world.map_size_z - 1; z >= 0; --z) {
    map_blockst *b = world.get_map_block(x, y, (int16_t)z);
    if (!b) continue;
    // The offset comes from the topmost loaded block and picks one of 3 x 3 steps: 4 is the step
    // itself, 5 is one further in x, and 0 is one back in both x and y. The clamps below hold the
    // result inside the world.
    const uint32_t offset = (b->designation[x & 15][y & 15] & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT;
    const int32_t max_mid = world.world_data ? 16 * world.world_data->width - 1 : 0;
    const int32_t max_mid_y = world.world_data ? 16 * world.world_data->height - 1 : 0;
    const int32_t sx = std::clamp(gx + (int32_t)(offset % 3) - 1, 0, std::max(0, max_mid));
    const int32_t sy = std::clamp(gy + (int32_t)(offset / 3) - 1, 0, std::max(0, max_mid_y));
    // The tile's own elevation stands when the shifted step's region is not among the loaded
    // details.
    int32_t shifted = elevation;
    for (const region_detailsst *other : world.world_data->region_details)
      if (other->pos_x == sx / 16 && other->pos_y == sy / 16) {
        shifted = other->elevation[sx % 16][sy % 16];
        break;
      }
    return (int16_t)(shifted - world.region_z);
  }
  return (int16_t)(elevation - world.region_z);
}

int16_t find_top_floor_z(worldst &world, int16_t x, int16_t y)
{
  for (int32_t z = world.map_size_z - 1; z >= 0; --z) {
    map_blockst *b = world.get_map_block(x, y, (int16_t)z);
    if (!b) continue;
    // A tree met on the way down ends the search without an answer, so the ground beneath it is
    // not reported.
    if (tiletype_is_tree_class(b->tiletype[x & 15][y & 15])) return -30000;
    if (!open_downward(world, x, y, (int16_t)z)) return (int16_t)z;
  }
  return -30000;
}

int16_t find_top_surface_z(worldst &world, int16_t x, int16_t y)
{
  int16_t z = find_top_floor_z(world, x, y);
  // From a wet floor the search climbs to the first level without water; water up to the top gives
  // map_size_z, one past the last level.
  if (z == -30000 || world.get_water_level(x, y, z) == 0) return z;
  while (z < world.map_size_z && world.get_water_level(x, y, z) > 0) ++z;
  return z;
}

int16_t find_dry_top_level(worldst &world, int16_t x, int16_t y)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return -30000;
  int16_t z = find_top_floor_z(world, x, y);
  if (z == -30000) return z;
  auto wet = [&](int16_t level) {
    const uint16_t t = world.get_tiletype(x, y, level);
    return world.get_water_level(x, y, level) > 0 || t == 2 || t == 3;
  };
  while (z < world.map_size_z && wet(z)) ++z;
  return z;
}

bool is_map_edge_tile(const worldst &world, int16_t x, int16_t y)
{
  return x == 0 || y == 0 || x == world.map_size_x - 1 || y == world.map_size_y - 1;
}

void set_warm_dry_variant(worldst &world, int16_t x, int16_t y, int16_t z, bool let_water_sink)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  // Two types fold into one, so 344 and 394 both end as 383 and which of them it was is lost.
  uint16_t &t = b->tiletype[x & 15][y & 15];
  if (t == 344 || t == 394) t = 383;
  else if (t == 345 || t == 395) t = 384;
  else if (t == 346 || t == 396) t = 385;
  else if (t == 347 || t == 397) t = 386;
  else if (t == 231 || t == 232) t = 229;
  if (!let_water_sink) return;
  const int32_t depth = world.get_water_level(x, y, z);
  int16_t dx, dy, dz;
  // Only water without a current sinks, by one unit of depth a call, as from 3 to 2.
  if (depth <= 0 || get_current_direction(world, x, y, z, dx, dy, dz)) return;
  const int32_t biome = get_biome_type_at(world, x, y, z);
  if ((biome >= 27 && biome <= 29) || (biome >= 36 && biome <= 41)) return;
  b->set_liquid(x & 15, y & 15, (int8_t)(depth - 1), LIQUID_WATER);
}

void set_cold_wet_variant(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  uint16_t &t = b->tiletype[x & 15][y & 15];
  if (t == 229) {
    random_draw();  // drawn and discarded, as the sequence of a game expects
    t = 231;
    return;
  }
  if (t < 383 || t > 386) return;
  // Goes back from the single type to one of its pair, chosen by the draw: 385 becomes 396 when
  // the draw is under the threshold and 346 otherwise.
  const bool second = random_draw() < 1073741824u;
  t = (uint16_t)(second ? t - 383 + 394 : t - 383 + 344);
}
