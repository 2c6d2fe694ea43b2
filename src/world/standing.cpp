/*
 * Decides whether a tile offers footing and what liquid it holds, from its map block's tile type,
 * designation, building occupancy and temperature. can_stand_at is the main entry: without a mover
 * it hands over to plain_stand, and for a mover it runs hiding, building, walk group and liquid
 * tests, which can only refuse, before it looks for something to stand on. The liquid bits come
 * from liquid_state_of, which get_liquid_state also uses. The two searches at the end look at a
 * tile's eight neighbours on its own level.
 */
#include "world/standing.h"

#include "core/game_mode.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"

namespace {

constexpr uint16_t DOOR_STATE_HEARD = 0x20;
constexpr uint16_t TEMPERATURE_TOO_HOT = 10200;

// A complete door on the level covering the tile; with `quiet_only`, not one
// whose closing is heard.
bool complete_door_covering(const worldst &world, int16_t x, int16_t y, int16_t z, bool quiet_only)
{
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_DOOR]) {
    const auto *door = static_cast<const building_doorst *>(b);
    if (door->z != z || !door->covers_tile(x, y) || !door->is_built()) continue;
    // A heard door does not end the search, as another door on the tile may still answer.
    if (quiet_only && (door->door_flags & DOOR_STATE_HEARD)) continue;
    return true;
  }
  return false;
}

// The depth sits in the lowest designation bits, so the mask alone yields it. `& 15` turns a map
// coordinate into one inside the 16-wide block: x 37 reads column 5. A missing block counts as
// depth 0, so callers may ask about the levels above and below without checking first.
int32_t liquid_depth_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? (int32_t)(b->designation[x & 15][y & 15] & DESIG_LIQUID_DEPTH) : 0;
}

// With `covered_asked` off the covered bits are left out: a mover that may
// be in covered liquid has the building and passability tests above the
// tile spared.
uint32_t liquid_state_of(worldst &world, const map_blockst &b, int16_t x, int16_t y, int16_t z,
                         bool covered_asked = true)
{
  const uint32_t d = b.designation[x & 15][y & 15];
  const int32_t depth = (int32_t)(d & DESIG_LIQUID_DEPTH);
  if (depth == 0) return 0;
  const bool magma = (d & DESIG_MAGMA) != 0;
  // Water and magma have separate bits. Magma 7 deep under liquid 4 deep gives 0x10 | 0x20 | 0x40
  // = 0x70 when the covered bits are asked for; water 3 deep over a dry tile gives just 0x2.
  uint32_t state = magma ? LIQUID_STATE_MAGMA : LIQUID_STATE_WATER;
  // Full liquid is deep whatever lies below it.
  const bool deep = depth >= 7 || (liquid_depth_at(world, x, y, (int16_t)(z - 1)) == 7 &&
                                   b.tile_blocked_by_building(x & 15, y & 15, false, false, false, false, 0));
  if (deep) state |= magma ? LIQUID_STATE_DEEP_MAGMA : LIQUID_STATE_DEEP_WATER;
  if (depth == 7 && covered_asked) {
    map_blockst *above = world.get_map_block(x, y, (int16_t)(z + 1));
    // Either test failing on the tile above is enough to cover this one, and so is liquid of depth
    // 4 or more there. Without a block above both halves are false and the tile is uncovered.
    const bool covered =
        (above && !(above->tile_blocked_by_building(x & 15, y & 15, false, false, false, false, 0) &&
                    tile_is_passable(world, x, y, (int16_t)(z + 1), 0, false))) ||
        liquid_depth_at(world, x, y, (int16_t)(z + 1)) >= 4;
    if (covered) state |= magma ? LIQUID_STATE_COVERED_MAGMA : LIQUID_STATE_COVERED_WATER;
  }
  return state;
}

}  // namespace

// Whether the water of the tile is deep: depth 7, or less over open space
// above a full tile.
bool water_is_deep(worldst &world, const map_blockst &b, int16_t x, int16_t y, int16_t z, int32_t depth)
{
  if (depth >= 7) return true;
  return liquid_depth_at(world, x, y, (int16_t)(z - 1)) == 7 &&
         b.tile_blocked_by_building(x & 15, y & 15, false, false, false, false, 0);
}

// The plain test, on its own because it is asked far more often than any
// other: a floor, no magma and no deep water.
bool plain_stand(worldst &world, const map_blockst &b, int16_t x, int16_t y, int16_t z)
{
  const int lx = x & 15, ly = y & 15;
  // Values 3, 4 and 6 refuse outright, 5 is footing whatever the tile type, and 7 needs further
  // lookups to tell what stands there.
  const uint32_t occupancy = b.occupancy[lx][ly] & OCC_BUILDING;
  bool floor;
  if (occupancy == 0) {
    floor = tiletype_is_floor(b.tiletype[lx][ly]);
  } else if (occupancy == 3 || occupancy == 4 || occupancy == 6) {
    return false;
  } else if (occupancy == 7) {
    // Asked before the closed hatches, bars and grates, so that none of those can make a blocked
    // tile standable.
    if (get_blocking_vertical_bars_at(world, x, y, z) || get_blocking_wall_grate_at(world, x, y, z)) return false;
    const building_handlerst &h = world.building_handler;
    floor = h.closed_hatch_at(x, y, z) || h.closed_floor_bars_at(x, y, z) || h.closed_floor_grate_at(x, y, z) ||
            tiletype_is_floor(b.tiletype[lx][ly]);
  } else {
    floor = occupancy == 5 || tiletype_is_floor(b.tiletype[lx][ly]);
  }
  if (!floor) return false;
  const uint32_t d = b.designation[lx][ly];
  const int32_t depth = (int32_t)(d & DESIG_LIQUID_DEPTH);
  if (depth == 0) return true;
  // Magma refuses at any depth, water only once deep: 6 of water on a floor still passes unless
  // water_is_deep joins it to a full tile below.
  if (d & DESIG_MAGMA) return false;
  return !water_is_deep(world, b, x, y, z, depth);
}

uint32_t get_liquid_state(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? liquid_state_of(world, *b, x, y, z) : 0;
}

// A missing block refuses even MOVE_ANYWHERE. A mover without flags is not the same as no mover:
// on a dry floor it is turned away by the deep liquid test, while plain_stand accepts the tile.
bool can_stand_at(worldst &world, int16_t x, int16_t y, int16_t z, bool for_mover, uint32_t flags)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return false;
  if (flags & MOVE_ANYWHERE) return true;
  if (!for_mover) return plain_stand(world, *b, x, y, z);
  const int lx = x & 15, ly = y & 15;
  const uint16_t t = b->tiletype[lx][ly];
  const uint32_t d = b->designation[lx][ly];
  const uint32_t occupancy = b->occupancy[lx][ly] & OCC_BUILDING;

  if ((d & DESIG_HIDDEN) && gamemode != GAMEMODE_ADVENTURE && !(flags & MOVE_ON_HIDDEN)) return false;

  bool floor_forced = false;
  const building_handlerst &h = world.building_handler;
  if (occupancy == 7) {
    if (!(flags & MOVE_IGNORE_BLOCKING) &&
        (get_blocking_vertical_bars_at(world, x, y, z) || get_blocking_wall_grate_at(world, x, y, z)))
      return false;
  } else if (occupancy == 3 || occupancy == 4 || occupancy == 6) {
    if (!(flags & MOVE_IGNORE_BLOCKING)) {
      bool door_lets_through = false;
      // The quiet flag wins when both door flags are set, so a heard door then stays closed to the
      // mover.
      if (flags & MOVE_THROUGH_QUIET_DOORS) door_lets_through = complete_door_covering(world, x, y, z, true);
      else if (flags & MOVE_THROUGH_DOORS) door_lets_through = complete_door_covering(world, x, y, z, false);
      if (!door_lets_through) return false;
    }
  }
  // Runs after the blocking tests, so this flag overrides both door flags and
  // MOVE_IGNORE_BLOCKING.
  if (occupancy >= 1 && (flags & MOVE_NOT_ON_DOORS) && complete_door_covering(world, x, y, z, false))
    return false;
  if (occupancy == 7)
    floor_forced = h.closed_hatch_at(x, y, z) || h.closed_floor_bars_at(x, y, z) || h.closed_floor_grate_at(x, y, z);
  else if (occupancy == 5)
    floor_forced = true;
  const bool floor = floor_forced || tiletype_is_floor(t);

  // The covered bits only matter to a mover tested for liquids that may not
  // be in covered liquid of the tile's kind.
  const bool covered_asked = !(flags & MOVE_SKIP_LIQUID_TESTS) &&
                             !(flags & ((d & DESIG_MAGMA) ? MOVE_IN_COVERED_MAGMA : MOVE_IN_COVERED_WATER));
  const uint32_t liquid = (d & DESIG_LIQUID_DEPTH) ? liquid_state_of(world, *b, x, y, z, covered_asked) : 0;
  const bool deep_water = liquid & LIQUID_STATE_DEEP_WATER, deep_magma = liquid & LIQUID_STATE_DEEP_MAGMA;
  // The exemptions are read first, which spares the walk group lookup. Group 0 refuses every mover
  // without one.
  if (!((floor && (flags & MOVE_FLOOR_SKIPS_WALK_GROUP)) || (flags & MOVE_SKIP_WALK_GROUP)) &&
      get_walk_group(world, x, y, z) == 0)
    return false;
  if (!(flags & MOVE_SKIP_LIQUID_TESTS)) {
    // Without either of these two bits the mover is confined to deep liquid: a dry floor fails
    // here, and so does shallow water, even with MOVE_IN_WATER.
    if (!(flags & (MOVE_OUT_OF_DEEP_LIQUID_A | MOVE_OUT_OF_DEEP_LIQUID_B)) && !deep_water && !deep_magma)
      return false;
    if ((liquid & LIQUID_STATE_WATER) && !(flags & MOVE_IN_WATER)) return false;
    if ((liquid & LIQUID_STATE_MAGMA) && !(flags & MOVE_IN_MAGMA)) return false;
    // The floor waives the deep and covered tests but not the MOVE_IN_WATER test above, so a
    // floored tile with 7 of water still needs that flag.
    if (!(floor && (flags & MOVE_FLOOR_SKIPS_DEEP_WATER))) {
      if (deep_water && !(flags & MOVE_IN_DEEP_WATER)) return false;
      if ((liquid & LIQUID_STATE_COVERED_WATER) && !(flags & MOVE_IN_COVERED_WATER)) return false;
    }
    if (!(floor && (flags & MOVE_FLOOR_SKIPS_DEEP_MAGMA))) {
      if (deep_magma && !(flags & MOVE_IN_DEEP_MAGMA)) return false;
      if ((liquid & LIQUID_STATE_COVERED_MAGMA) && !(flags & MOVE_IN_COVERED_MAGMA)) return false;
    }
    // Being inside the liquid block, the heat test is also waived by MOVE_SKIP_LIQUID_TESTS. A
    // tile at 10199 passes, one at 10200 does not.
    if (!(flags & MOVE_IN_MAGMA) && b->temperature[lx][ly] >= TEMPERATURE_TOO_HOT) return false;
  }

  // Nothing has refused the mover; it now needs a floor, deep liquid it may be in, or a tile type
  // one of its flags accepts.
  if (floor) return true;
  if ((flags & MOVE_IN_DEEP_WATER) && deep_water) return true;
  if ((flags & MOVE_IN_DEEP_MAGMA) && deep_magma) return true;
  if ((flags & MOVE_ON_BUILT_WALLS) && t >= 490 && t <= 510) return true;
  if ((flags & (MOVE_ON_NATURAL_SOLID_A | MOVE_ON_NATURAL_SOLID_B)) && tiletype_is_natural_solid(t)) return true;
  const uint32_t open_space_flags =
      MOVE_ON_OPEN_SPACE_A | MOVE_ON_OPEN_SPACE_B | MOVE_ON_OPEN_SPACE_C | MOVE_ON_OPEN_SPACE_D;
  return (flags & open_space_flags) && tiletype_is_open_space(t);
}

bool tile_is_standable(int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

bool open_space_next_to_floor(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The neighbours get the plain test, so a floor under magma or deep water does not count.
  if (!tiletype_is_open_space(world.get_tiletype(x, y, z)) || !world.get_map_block(x, y, z)) return false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && can_stand_at(world, (int16_t)(x + dx), (int16_t)(y + dy), z, false, 0)) return true;
  return false;
}

void find_open_tile_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                         int16_t z)
{
  constexpr int32_t FISHABLE_DEPTH = 2;
  // Only out_x tells that nothing was found; out_y and out_z then keep what the caller had in
  // them.
  out_x = -30000;
  for (int16_t dy = -1; dy <= 1; ++dy)
    for (int16_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
      const map_blockst *b = world.get_map_block(nx, ny, z);
      if (!b || !b->building_lets_through(int16_t(nx & 15), int16_t(ny & 15))) continue;
      if (b->get_water_level(int16_t(nx & 15), int16_t(ny & 15)) < FISHABLE_DEPTH) continue;
      out_x = nx, out_y = ny, out_z = z;
      return;
    }
}
