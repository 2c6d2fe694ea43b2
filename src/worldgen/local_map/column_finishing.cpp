// The last passes of an embark tile build before its site content, in both
// modes: which tiles see the sky, which rock next to nothing but rock holds
// an aquifer, ramps left with nothing to lean on, the tiles hidden by game
// mode, and the block columns told of the change.
#include "core/game_mode.h"
#include "core/record_utils.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_discovery.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/world_data.h"

namespace column_finishing {
namespace {

// set_sky replaces these three bits as one group, so no mix of old and new values is left behind.
// finish_columns uses three outcomes: light with outside, light alone, and subterranean alone.
constexpr uint32_t SKY_BITS = DESIG_LIGHT | DESIG_SUBTERRANEAN | DESIG_OUTSIDE;
constexpr uint32_t OCC_AQUIFER_HEAVY = OCC_AQUIFER_DRAIN;  // occupancy bit 26
constexpr uint32_t BLOCK_HAS_AQUIFER = 0x40 | 0x80;

// Takes map coordinates and reduces them to the tile's place in its 16 x 16 block. A missing block
// is skipped, so callers can pass a lookup result straight in.
void set_sky(map_blockst *b, int16_t x, int16_t y, uint32_t bits)
{
  if (!b) return;
  uint32_t &d = b->designation[x & 15][y & 15];
  d = (d & ~SKY_BITS) | bits;
}

// A negative or too large index answers false, so the -1 that stands for no material needs no
// check by the caller.
bool inorganic_has(const worldst &world, int32_t inorganic, int32_t flag)
{
  const auto &list = world.raws.inorganics.inorganics;
  return inorganic >= 0 && size_t(inorganic) < list.size() && list[size_t(inorganic)]->flags.is_set(flag);
}

// Whether the tile can take an aquifer: an inorganic with the flag, and no
// open neighbour over a built level (an aquifer there would pour out).
bool takes_aquifer(worldst &world, int16_t x, int16_t y, int16_t z)
{
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  get_tile_material(world, x, y, z, mat_type, mat_index);
  // Material type 0 is the inorganic one; for other types mat_index would not be an index into the
  // inorganic list.
  if (mat_type != 0 || !inorganic_has(world, mat_index, INORGANIC_AQUIFER)) return false;
  static constexpr int16_t AROUND[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto &d : AROUND) {
    const int16_t nx = int16_t(x + d[0]), ny = int16_t(y + d[1]);
    // An open neighbour rules the tile out only if a block exists below that neighbour; over the
    // bottom of the built map it does no harm.
    if (!tiletype_is_wall_like(world.get_tiletype(nx, ny, z)) && world.get_map_block(nx, ny, int16_t(z - 1)))
      return false;
  }
  const int16_t sy = int16_t(y + 1), below = int16_t(z - 1);
  // One more tile has to hold: the one a row further along y and a level down must be wall-like or
  // lie in no block.
  return tiletype_is_wall_like(world.get_tiletype(x, sy, below)) || !world.get_map_block(x, sy, below);
}

// Tiles whose region square falls outside the world data count as drainage 0, which never passes
// the caller's heavy aquifer test, since 0 % 20 is not 7.
int32_t square_drainage(const embark_buildst &build, int16_t x, int16_t y, int16_t z)
{
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(build.world, sx, sy, x, y, z);
  if (sx < 0 || sy < 0 || sx >= build.data.width || sy >= build.data.height) return 0;
  return build.data.square(sx, sy).values[WORLD_SQUARE_DRAINAGE];
}

void settle_ramp(worldst &world, int32_t x0, int32_t y0, int16_t x, int16_t y, int16_t z)
{
  const uint16_t t = world.get_tiletype(x, y, z);
  // Types 75, 117 and 157 belong to the family but are left as they are, whatever surrounds them.
  if (!is_tiletype_family_e(t) || t == 75 || t == 117 || t == 157) return;
  const uint16_t above = world.get_tiletype(x, y, int16_t(z + 1));
  bool support = false;
  // Support is looked for only under a ramp top or a tree tile. With anything else above, the ramp
  // becomes a floor even when a solid tile stands beside it.
  if (above == TILETYPE_RAMP_TOP || tiletype_is_tree_class(above))
    for (int32_t dx = -1; dx <= 1 && !support; ++dx)
      for (int32_t dy = -1; dy <= 1 && !support; ++dy) {
        if (!dx && !dy) continue;
        const int32_t nx = x + dx, ny = y + dy;
        // Neighbours outside the 48 x 48 tile area are ignored, so a ramp on its rim must find
        // support on the inner side.
        if (nx < x0 || nx > x0 + 47 || ny < y0 || ny > y0 + 47) continue;
        support = tiletype_is_solid(world.get_tiletype(int16_t(nx), int16_t(ny), z));
      }
  if (support) return;
  uint16_t floor;
  // These ramps have a matching floor 104 lower: 466 becomes 362 and 472 becomes 368. Types
  // without a fixed partner fall through to a random soil or stone floor, chosen by the layer
  // material.
  if (t >= 466 && t <= 472)
    floor = uint16_t(t - 104);
  else if (t == 465)
    floor = 361;
  else if (t == 3)
    floor = 2;
  else
    floor = inorganic_has(world, map_get_layer_material(world, x, y, z), INORGANIC_SOIL) ? random_soil_floor_tiletype()
                                                                                          : random_layer_floor_tiletype();
  map_set_tiletype(world, x, y, z, floor);
  // The top goes with its ramp. finish_columns would catch a stray top on the next level up, but
  // not above z_high, where its loop ends.
  if (above == TILETYPE_RAMP_TOP) map_set_tiletype(world, x, y, int16_t(z + 1), TILETYPE_OPEN_SPACE);
}

// A tile a band build leaves shown makes its discoveries quietly; the vein
// under it is seen with it.
void reveal_generated_tile(worldst &world, map_blockst *block, int16_t x, int16_t y, int16_t z)
{
  discover_at(world, x, y, z, false);
  if (block_square_event_mineralst *vein = block->find_mineral_at(int16_t(x & 15), int16_t(y & 15)))
    vein->vein_flags |= MINERAL_VEIN_DISCOVERED;
}

}  // namespace
}  // namespace column_finishing

// Works column by column in two passes. The first sets the sky bits, from the map top down in a
// full build or on the requested level alone otherwise. The second climbs from z_low to z_high to
// settle aquifers and ramps. World levels become map levels by subtracting region_z; extent and
// elevation values are world levels, while tile lookups take map levels.
void finish_columns(embark_buildst &build)
{
  using namespace column_finishing;
  worldst &world = build.world;
  const int32_t zo = world.region_z, x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  const int32_t z_low = build.extent.z_low, z_high = build.extent.z_high;
  for (int32_t X = x0; X <= x0 + 47; ++X)
    for (int32_t Y = y0; Y <= y0 + 47; ++Y) {
      const int16_t x = int16_t(X), y = int16_t(Y);
      const uint8_t owner = build.grids.owner[X - x0][Y - y0];
      // An owner outside 0..8 falls back to entry 4, so the index stays inside the nine
      // neighbours.
      const embark_neighbourst &n = build.survey.neighbours[owner < 9 ? owner : 4];
      if (build.request.full) {
        bool covered = false;
        // Starts at the top of the map rather than at z_high, because a floor above the extent
        // still shades the tiles inside it.
        for (int32_t z = world.map_size_z - 1; z >= z_low - zo; --z) {
          const int16_t zl = int16_t(z);
          const int32_t s = classify_tile_for_sky(world, x, y, zl);
          map_blockst *b = world.get_map_block(x, y, zl);
          if (s == 0 && !covered) {
            set_sky(b, x, y, DESIG_LIGHT | DESIG_OUTSIDE);
          } else if (s == 2 || covered) {
            // Once set, covered stays set for the rest of the column, so everything further down
            // becomes subterranean whatever its own class is.
            covered = true;
            set_sky(b, x, y, DESIG_SUBTERRANEAN);
          } else {
            set_sky(b, x, y, DESIG_LIGHT);
          }
          // A floor covers the levels below it; open space and trees do not.
          const uint16_t t = world.get_tiletype(x, y, zl);
          const bool passes_down = b && b->tile_blocked_by_building(int16_t(x & 15), int16_t(y & 15), false, true,
                                                                    false, false, 0);
          // Tile types 92 and 132 cover although they are in the tree class. The test comes after
          // this level's bits are written, so a floor keeps its own light and only the levels
          // below it go dark.
          if (!passes_down && (!tiletype_is_tree_class(t) || t == 92 || t == 132) &&
              !tile_is_unbuilt_sky(world, x, y, zl))
            covered = true;
        }
      } else {
        // With a single level there is no column to walk, so the tile type alone decides between
        // open sky and subterranean.
        const int16_t zl = int16_t(build.request.z - zo);
        const uint16_t t = world.get_tiletype(x, y, zl);
        set_sky(world.get_map_block(x, y, zl), x, y,
                (t == 1 || t == 32 || t == 35) ? (DESIG_LIGHT | DESIG_OUTSIDE) : DESIG_SUBTERRANEAN);
      }
      // The climb must go upwards: a ramp flattened on one level changes what the next level finds
      // beneath it.
      for (int32_t z = z_low; z <= z_high; ++z) {
        const int16_t zl = int16_t(z - zo);
        map_blockst *b = world.get_map_block(x, y, zl);
        const uint16_t t = world.get_tiletype(x, y, zl);
        // Bit 22 marks the tiles the carvers sealed: it is cleared here and
        // they never hold an aquifer.
        if (b && (b->designation[x & 15][y & 15] & DESIG_AQUIFER)) {
          b->designation[x & 15][y & 15] &= ~DESIG_AQUIFER;
        } else if (b && z <= n.low_elevation && tiletype_is_wall_like(t) && takes_aquifer(world, x, y, zl)) {
          // Drainage picks the heavy aquifers: 27 or 47 leaves 7 and qualifies, 30 leaves 10 and
          // does not.
          if (square_drainage(build, x, y, zl) % 20 == 7) b->occupancy[x & 15][y & 15] |= OCC_AQUIFER_HEAVY;
          b->designation[x & 15][y & 15] |= DESIG_AQUIFER;
          b->flags |= BLOCK_HAS_AQUIFER;
        }
        // A ramp top with no ramp right below it has lost its ramp and turns back into open space.
        if (world.get_tiletype(x, y, zl) == TILETYPE_RAMP_TOP &&
            !is_tiletype_family_e(world.get_tiletype(x, y, int16_t(zl - 1))))
          map_set_tiletype(world, x, y, zl, TILETYPE_OPEN_SPACE);
        settle_ramp(world, x0, y0, x, y, zl);
      }
    }
}

// Hides the whole built extent in adventure mode, with no look at light or walls. mark_hidden_band
// serves the other mode, so at most one of the two acts on a build.
void mark_game_mode_tiles(embark_buildst &build)
{
  if (gamemode != GAMEMODE_ADVENTURE) return;
  worldst &world = build.world;
  const int32_t zo = world.region_z, x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  for (int32_t x = x0; x <= x0 + 47; ++x)
    for (int32_t y = y0; y <= y0 + 47; ++y)
      for (int32_t z = build.extent.z_low; z <= build.extent.z_high; ++z)
        if (map_blockst *b = world.get_map_block(int16_t(x), int16_t(y), int16_t(z - zo)))
          b->designation[x & 15][y & 15] |= DESIG_HIDDEN;
}

void mark_hidden_band(embark_buildst &build)
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return;
  worldst &world = build.world;
  const int32_t zo = world.region_z, x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  // A side past the map edge counts as hiding and returns before any lookup is made with a
  // coordinate off the map.
  auto neighbour_hides = [&](int32_t nx, int32_t ny, int16_t z, bool past_edge) {
    if (past_edge) return true;
    const int16_t x = int16_t(nx), y = int16_t(ny);
    if (get_walk_group(world, x, y, z) == 0 && (get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN)) return true;
    return tile_is_buried(world, x, y, z);
  };
  for (int32_t X = x0; X <= x0 + 47; ++X)
    for (int32_t Y = y0; Y <= y0 + 47; ++Y)
      for (int32_t z = build.extent.z_low; z <= build.extent.z_high; ++z) {
        const int16_t x = int16_t(X), y = int16_t(Y), zl = int16_t(z - zo);
        map_blockst *b = world.get_map_block(x, y, zl);
        if (!b) continue;
        uint32_t &d = b->designation[x & 15][y & 15];
        // Cleared first, so a tile ends up hidden only if the neighbour test below sets the bit
        // again.
        d &= ~DESIG_HIDDEN;
        // Relies on the subterranean bit written by finish_columns; with stale sky bits, the wrong
        // tiles would be shown.
        if (get_walk_group(world, x, y, zl) != 0 || !(d & DESIG_SUBTERRANEAN)) {
          column_finishing::reveal_generated_tile(world, b, x, y, zl);
          continue;
        }
        // Only the four straight neighbours count. One that does not hide is enough to show the
        // tile, while an opening at a diagonal leaves it hidden.
        if (neighbour_hides(X - 1, Y, zl, X == 0) && neighbour_hides(X + 1, Y, zl, X == world.map_size_x - 1) &&
            neighbour_hides(X, Y - 1, zl, Y == 0) && neighbour_hides(X, Y + 1, zl, Y == world.map_size_y - 1)) {
          d |= DESIG_HIDDEN;
          continue;
        }
        column_finishing::reveal_generated_tile(world, b, x, y, zl);
      }
}

void update_block_columns(embark_buildst &build)
{
  const embark_extentst &e = build.extent;
  for (int32_t bx = e.first_block_x; bx <= e.last_block_x; ++bx)
    for (int32_t by = e.first_block_y; by <= e.last_block_y; ++by)
      update_block_column_at(build.world, int16_t(bx * 16), int16_t(by * 16));
}
