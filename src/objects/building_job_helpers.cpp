// What buildings and zones answer the job code: the tiles of an area a
// worker may go to (any, by sand or clay, pit and pond edges), whether a
// building site is under water, the fertilization of farm plots, a free
// rectangle for a stage, and the string lookup the definition readers share.

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/building_job_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/zone_tile_tests.h"
#include "units/nearest_spot.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/next_ids.h"
#include "world/standing.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t CANCEL_SITE_SUBMERGED = 87;

bool open_type(int32_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// Extents are stored row by row, so the index must advance for uncovered tiles too. In an area 3
// wide, the tile one right and two down from the corner is entry 2 * 3 + 1 = 7. An area without
// extents visits nothing.
template <class Each>
void for_area_tiles(const buildingst &b, Each each)
{
  const building_extentsst &r = b.room;
  if (!r.extents) return;
  int32_t at = 0;
  for (int32_t y = r.y; y < r.y + r.height; ++y)
    for (int32_t x = r.x; x < r.x + r.width; ++x, ++at)
      if (r.extents[at]) each((int16_t)x, (int16_t)y, (int16_t)b.z);
}

bool standable(int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

// A tile the unit may go to: within its chain, and one it can stand on as it
// moves.
bool unit_may_stand(const unitst &unit, int16_t x, int16_t y, int16_t z)
{
  auto &mover = const_cast<unitst &>(unit);
  return !mover.is_beyond_chain_reach(x, y, z) && can_stand_at(world, x, y, z, true, mover.get_movement_flags(false, false));
}

template <class Extra>
void offer_tiles(const buildingst &b, tile_chooserst &chooser, Extra extra)
{
  for_area_tiles(b, [&](int16_t x, int16_t y, int16_t z) {
    // Without a unit in the chooser, the general standing test replaces the one that knows the
    // unit's chain and movement. The extra test runs only on tiles that pass, which spares the
    // searches for sand, clay or water elsewhere.
    const bool may_stand = chooser.unit ? unit_may_stand(*chooser.unit, x, y, z) : standable(x, y, z);
    if (may_stand && extra(x, y, z)) chooser.offer(x, y, z, 0);
  });
}

bool fertilizable(const building_farmplotst &plot, int16_t x, int16_t y)
{
  const int32_t t = world.get_tiletype(x, y, (int16_t)plot.z);
  const bool soil = t == 257 || (t >= 348 && t <= 355);
  // Tiles of the listed types count at any depth; other tiles count only when they are not
  // subterranean.
  return soil || !(get_tile_designation(world, x, y, (int16_t)plot.z) & DESIG_SUBTERRANEAN);
}

}  // namespace

void buildingst::offer_area_tiles(tile_chooserst &chooser) const
{
  offer_tiles(*this, chooser, [](int16_t, int16_t, int16_t) { return true; });
}

void buildingst::offer_sand_tiles(tile_chooserst &chooser) const
{
  offer_tiles(*this, chooser, [](int16_t x, int16_t y, int16_t z) { return find_sand_near(x, y, z) != -1; });
}

void buildingst::offer_clay_tiles(tile_chooserst &chooser) const
{
  offer_tiles(*this, chooser, [](int16_t x, int16_t y, int16_t z) { return find_clay_near(x, y, z) != -1; });
}

void buildingst::offer_fishing_tiles(tile_chooserst &chooser) const
{
  offer_tiles(*this, chooser, [](int16_t x, int16_t y, int16_t z) {
    int16_t wx, wy, wz;
    find_open_tile_near(world, wx, wy, wz, x, y, z);
    // The search reports failure by leaving -30000 in the coordinates, so anything else means a
    // tile was found.
    return wx != -30000;
  });
}

bool buildingst::has_reachable_area_tile(const unitst &unit) const
{
  bool found = false;
  for_area_tiles(*this, [&](int16_t x, int16_t y, int16_t z) {
    // for_area_tiles cannot be stopped early; testing found first skips the reach and standing
    // checks once one tile has passed.
    if (!found && unit.can_reach_tile(x, y, z, false) && unit_may_stand(unit, x, y, z)) found = true;
  });
  return found;
}

// Returns the cancel reason, or -1 when the site is fit. Water at level 2 stops most kinds but not
// a construction or floodgate, which tolerate up to 3.
int32_t buildingst::check_site_submerged() const
{
  const int16_t type = get_type();
  const int32_t allowed = (type == BUILDING_TYPE_CONSTRUCTION || type == BUILDING_TYPE_FLOODGATE) ? 3 : 1;
  // Only these kinds can have an irregular shape here, so water on an uncovered tile inside their
  // rectangle is ignored. Other kinds are tested over the whole rectangle.
  const bool masked = (type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED ||
                       type == BUILDING_TYPE_FARMPLOT) && room.extents;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      if (masked && !covers_tile(x, y)) continue;
      if (world.get_water_level((int16_t)x, (int16_t)y, (int16_t)z) > allowed) return CANCEL_SITE_SUBMERGED;
    }
  return -1;
}

// Picks a random free tile and grows a rectangle around it one row or column at a time. All four
// outputs stay at -30000 when there are no extents or ten draws hit no free tile, so callers must
// check for that before using them.
void buildingst::find_free_rectangle(int32_t &out_x1, int32_t &out_x2, int32_t &out_y1, int32_t &out_y2) const
{
  out_x1 = out_x2 = out_y1 = out_y2 = -30000;
  if (!room.extents) return;
  auto free_tile = [&](int32_t x, int32_t y) {
    return covers_tile(x, y) && standable((int16_t)x, (int16_t)y, (int16_t)z) &&
           world.get_building_occupancy((int16_t)x, (int16_t)y, (int16_t)z) == 0;
  };
  int32_t x = -30000, y = -30000;
  for (int tries = 0; tries < 10 && x == -30000; ++tries) {
    const int32_t tx = room.x + (room.width > 1 ? (int32_t)random_below((uint32_t)room.width) : 0);
    const int32_t ty = room.y + (room.height > 1 ? (int32_t)random_below((uint32_t)room.height) : 0);
    if (free_tile(tx, ty)) {
      x = tx;
      y = ty;
    }
  }
  if (x == -30000) return;
  int32_t ax = x, bx = x, ay = y, by = y;
  // Each flag means that side may still grow: it has not reached the edge of the room and has not
  // met a blocked tile.
  bool north = ay > room.y, south = by < room.y + room.height - 1;
  bool west = ax > room.x, east = bx < room.x + room.width - 1;
  // ax and bx are captured by reference, so the test spans the rectangle as grown so far,
  // including columns added earlier in the same round.
  auto row_free = [&](int32_t row) {
    for (int32_t cx = ax; cx <= bx; ++cx)
      if (!free_tile(cx, row)) return false;
    return true;
  };
  auto column_free = [&](int32_t column) {
    for (int32_t cy = ay; cy <= by; ++cy)
      if (!free_tile(column, cy)) return false;
    return true;
  };
  // Each open side grows by at most one per round, which keeps the growth even around the starting
  // tile. A side that fails is closed for good, because the rectangle never shrinks and a blocked
  // row stays blocked. Every step either grows toward the room's edge or clears a flag, so the
  // loop ends. With room.x = 10 and a start at 12, west can reach 11, then 10, and stops there.
  while (north || south || west || east) {
    if (north) {
      if (row_free(ay - 1)) north = --ay > room.y;
      else north = false;
    }
    if (south) {
      if (row_free(by + 1)) south = ++by < room.y + room.height - 1;
      else south = false;
    }
    if (west) {
      if (column_free(ax - 1)) west = --ax > room.x;
      else west = false;
    }
    if (east) {
      if (column_free(bx + 1)) east = ++bx < room.x + room.width - 1;
      else east = false;
    }
  }
  out_x1 = ax;
  out_x2 = bx;
  out_y1 = ay;
  out_y2 = by;
}

bool building_civzonest::is_standable_inside(int16_t x, int16_t y, int16_t z) const
{
  return standable(x, y, z) && get_map_tile_byte(*this, x, y, z) != 0;
}

bool building_civzonest::is_pit_edge_tile(int16_t x, int16_t y, int16_t z) const
{
  if (!standable(x, y, z) || z != this->z) return false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t nx = (int16_t)(x + dx), ny = (int16_t)(y + dy);
      // The neighbour, not the standing tile, must belong to the zone, so a worker may stand just
      // outside it. The level below must also have a map block.
      if (open_type(world.get_tiletype(nx, ny, z)) && world.get_map_block(nx, ny, (int16_t)(z - 1)) &&
          get_map_tile_byte(*this, nx, ny, z))
        return true;
    }
  return false;
}

bool building_civzonest::is_pond_edge_tile(int16_t x, int16_t y, int16_t z) const
{
  if (!standable(x, y, z)) return false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t nx = (int16_t)(x + dx), ny = (int16_t)(y + dy), below = (int16_t)(z - 1);
      if (!open_type(world.get_tiletype(nx, ny, z)) || !world.get_map_block(nx, ny, below)) continue;
      const uint32_t d = get_tile_designation(world, nx, ny, below);
      // Depth 7 of water rules a neighbour out, while depth 6, or depth 7 of magma, does not. A
      // pond whose open tiles are all full therefore has no edge tile left.
      const bool full_of_water = (d & DESIG_LIQUID_DEPTH) == 7 && !(d & DESIG_MAGMA);
      if (!full_of_water && get_map_tile_byte(*this, nx, ny, z)) return true;
    }
  return false;
}

void building_civzonest::offer_standable_tiles(nearest_spot_searchst &search) const
{
  // Tiles are judged by how the unit moves, so without a unit nothing is offered.
  if (!search.unit) return;
  for_area_tiles(*this, [&](int16_t x, int16_t y, int16_t z) {
    if (unit_may_stand(*search.unit, x, y, z)) search.offer(x, y, z, 0);
  });
}

// Sets the unit's path goal to the tile the chooser settled on. When no tile was accepted it
// returns false and leaves the unit's goal as it was. The unit and burrow setting go into the
// chooser before any tile is offered.
bool building_civzonest::go_to_area_tile(unitst &unit)
{
  tile_chooserst chooser;
  chooser.unit = &unit;
  chooser.use_burrows = true;
  for (int32_t x = room.x; x < room.x + room.width; ++x)
    for (int32_t y = room.y; y < room.y + room.height; ++y)
      if (is_standable_inside((int16_t)x, (int16_t)y, (int16_t)z)) chooser.offer((int16_t)x, (int16_t)y, (int16_t)z, 0);
  if (chooser.x == -30000) return false;
  unit.set_path_goal(chooser.x, chooser.y, chooser.z, 1);
  return true;
}

void building_farmplotst::update_fertilize_target()
{
  int32_t count = 0;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      if ((!room.extents || covers_tile(x, y)) && fertilizable(*this, (int16_t)x, (int16_t)y)) ++count;
  farm_value2 = 0;
  // One application per four suitable tiles, rounded down, plus one: 9 tiles give 3, and a plot
  // with none still gives 1. The count in farm_value2 starts again from 0 with each new target.
  farm_value3 = count / 4 + 1;
}

void building_farmplotst::add_fertilize_jobs()
{
  std::vector<std::pair<int16_t, int16_t>> tiles;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      if ((!room.extents || covers_tile(x, y)) && fertilizable(*this, (int16_t)x, (int16_t)y))
        tiles.push_back({(int16_t)x, (int16_t)y});
  int32_t pending = 0;
  for (const jobst *job : jobs)
    if (job->job_type == JOB_TYPE_FERTILIZE_FIELD) ++pending;
  // Jobs already queued are subtracted, so repeated calls do not pile up work: a target of 3 with
  // farm_value2 at 1 and one job pending adds one more.
  int32_t wanted = farm_value3 - farm_value2 - pending;
  // The target is at least 1 even without a suitable tile, so this return keeps the draw below
  // from running on an empty list.
  if (tiles.empty()) return;
  for (; wanted > 0; --wanted) {
    // Tiles are drawn with replacement, so two jobs may land on the same tile.
    const auto [tx, ty] = tiles[random_below((uint32_t)tiles.size())];
    auto *job = new jobst();
    job->id = next_job_global_id++;
    job->job_type = JOB_TYPE_FERTILIZE_FIELD;
    job->pos.x = tx;
    job->pos.y = ty;
    job->pos.z = (int16_t)z;
    // The job gets its id, type and position before it is linked into the world's list and then
    // attached to this plot.
    world.job_handler.link_job(job);
    add_job(job, true);
  }
}

void building_farmplotst::remove_fertilize_jobs()
{
  // Goes backward so that deleting entry i does not shift the entries still to be visited.
  for (int32_t i = (int32_t)jobs.size(); i-- > 0;)
    if (jobs[(size_t)i]->job_type == JOB_TYPE_FERTILIZE_FIELD) delete_job_at(i);
}

// Null entries are skipped, and among equal strings the one with the highest index wins.
int32_t find_string_index(const std::vector<std::string *> &list, const std::string &text)
{
  for (int32_t i = (int32_t)list.size(); i-- > 0;)
    if (list[(size_t)i] && *list[(size_t)i] == text) return i;
  return -1;
}
