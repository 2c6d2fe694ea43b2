// Searches over a building's tiles: the free stockpile tile nearest an item,
// the next tile a container may stand on, and the walking distance of every
// tile reachable from a building (the level map); and the comparison of two
// item search criteria.

#include <cmath>

#include "core/errorlog.h"
#include "objects/building_job_types.h"
#include "objects/building.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Finds places on the ground for a building and measures walking distance away from it. The two
// stockpile searches scan a rectangle row by row and report through reference parameters, with x
// at -30000 meaning that no tile was found. The level map is a breadth-first flood that leaves its
// result as stamps in the map blocks, numbered from world.tile_stamp_generation, so a tile's
// distance is its stamp minus that base. Because the generation is shared world state, a new flood
// makes the stamps of the one before it stale.
constexpr int32_t LEVEL_MAP_STEP = 1250000;
// The generation is a signed 32-bit number. Just under this limit one more step gives at most
// 2001249999, still below 2147483647.
constexpr int32_t LEVEL_MAP_LIMIT = 2000000000;
constexpr size_t LEVEL_MAP_WAVE = 120000;
constexpr uint32_t LEVEL_MAP_MOVES = 0x901020;

bool store_job_at(const buildingst &pile, int32_t x, int32_t y, int32_t z)
{
  // A job counts as soon as its position is this tile, so a tile can be spoken for before an item
  // lies on it.
  for (size_t i = pile.jobs.size(); i-- > 0;) {
    const jobst *job = pile.jobs[i];
    if (job->job_type == JOB_TYPE_STORE_ITEM_IN_STOCKPILE && job->pos.x == x && job->pos.y == y && job->pos.z == z)
      return true;
  }
  return false;
}

// Tiles a building stands on whole (solid parts, closed gates, wells) stop
// the level map.
bool passable_for_buildings(int16_t x, int16_t y, int16_t z)
{
  const int32_t kind = world.get_building_occupancy(x, y, z);
  return kind != 3 && kind != 4 && kind != 6;
}

}  // namespace

void building_stockpilest::find_store_tile(const itemst &item, int32_t &out_x, int32_t &out_y, int32_t &out_z,
                                           int32_t &distance, int32_t &blocked)
{
  blocked = 0;
  // Callers must test out_x first: out_y and out_z are written only when a tile is found, and
  // distance keeps its old value if the item is removed or has no map position.
  out_x = -30000;
  if (item.flags & ITEM_FLAG_REMOVED) return;
  int16_t px, py, pz;
  item.get_map_position(px, py, pz);
  if (px == -30000) return;
  distance = -1;
  if (!room.extents) return;
  const uint32_t item_group = get_walk_group(world, px, py, pz);
  int32_t at = 0;
  // The index into extents advances for skipped tiles too, keeping it in step with the row-major
  // mask. With a width of 3, the second tile of the second row is 1 * 3 + 1 = 4.
  for (int32_t y = room.y; y < room.y + room.height; ++y)
    for (int32_t x = room.x; x < room.x + room.width; ++x, ++at) {
      if (!room.extents[at]) continue;
      const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
      const bool targeted = store_job_at(*this, x, y, z);
      if (world.tile_in_map(tx, ty, tz) && (world.get_occupancy(tx, ty, tz) & OCC_ITEMS)) {
        // Tiles that hold items or await a delivery are counted before the walk group test, so
        // blocked also includes tiles the item could not reach.
        ++blocked;
        continue;
      }
      if (targeted) {
        ++blocked;
        continue;
      }
      if (get_walk_group(world, tx, ty, tz) != item_group) continue;
      const int32_t dz = (int16_t)(z - pz), dy = (int16_t)(y - py), dx = (int16_t)(x - px);
      // The root is cut to a whole number, so a diagonal neighbour (1.41) and a straight one both
      // get distance 1.
      const int32_t d = (int32_t)std::sqrt((double)(dz * dz + dy * dy + dx * dx));
      // Equal distances replace the earlier choice, so the last tile scanned wins a tie.
      if (distance == -1 || distance >= d) {
        distance = d;
        out_x = x;
        out_y = y;
        out_z = z;
      }
    }
}

// Works as a cursor: x and y hold the previous answer, and -30000 in x starts at the first corner.
// When the rows run out x becomes -30000 again, so a further call would start over.
void building_stockpilest::next_container_tile(int16_t &x, int16_t &y)
{
  while (true) {
    if (x == -30000) {
      x = (int16_t)x1;
      // The corner itself is tested next, without a step. Otherwise the cursor moves right and
      // wraps: with x1 = 5 and x2 = 7, x = 7 leads to x = 5 one row down.
      y = (int16_t)y1;
    } else if (++x > x2) {
      x = (int16_t)x1;
      ++y;
    }
    if (y > y2) {
      x = -30000;
      return;
    }
    if (room.extents ? !covers_tile(x, y) : (x < x1 || x > x2 || y < y1 || y > y2)) continue;
    // Walk group 0 is refused, as is a tile without a map block.
    if (!world.get_map_block(x, y, (int16_t)z) || get_walk_group(world, x, y, (int16_t)z) == 0) continue;
    bool taken = false;
    // container_x and container_y are parallel lists, and an x without a matching y is ignored.
    for (size_t i = container_x.size(); i-- > 0;)
      if (container_x[i] == x && i < container_y.size() && container_y[i] == y) {
        taken = true;
        break;
      }
    if (!taken) return;
  }
}

void buildingst::build_level_map()
{
  // The reset is also done when other code has set the pending flag. Zeroing the stamps lets
  // numbering restart at 1, since 0 then lies below the new base.
  if (world.tile_stamp_generation >= LEVEL_MAP_LIMIT) world.tile_stamp_reset_pending = true;
  if (world.tile_stamp_reset_pending) {
    for (map_blockst *block : world.map_blocks)
      if (block)
        for (auto &column : block->flood_stamp)
          for (uint32_t &stamp : column) stamp = 0;
    world.tile_stamp_reset_pending = false;
    world.tile_stamp_generation = 1;
  } else {
    // Stepping this far puts the base above the stamps of the previous flood as long as that one
    // ran fewer than 1250000 waves, so old stamps need no clearing.
    world.tile_stamp_generation += LEVEL_MAP_STEP;
  }
  const uint32_t base = (uint32_t)world.tile_stamp_generation;
  std::vector<map_posst> wave, next;
  wave.reserve(256);
  for (int32_t y = y1; y <= y2; ++y)
    for (int32_t x = x1; x <= x2; ++x) {
      if (uses_area_mask() && room.extents && !covers_tile(x, y)) continue;
      const map_posst p{(int16_t)x, (int16_t)y, (int16_t)z};
      // The building's own tiles form wave zero and carry the base itself, without a test of
      // whether they are passable.
      if (world.get_map_block(p.x, p.y, p.z)) map_set_tile_stamp(world, p.x, p.y, p.z, base);
      if (wave.size() < LEVEL_MAP_WAVE) wave.push_back(p);
    }
  uint32_t stamp = base;
  while (!wave.empty()) {
    // Tiles of one wave share one stamp: the first ring gets base + 1, the next base + 2.
    ++stamp;
    next.clear();
    for (const map_posst &from : wave) {
      if (next.size() >= LEVEL_MAP_WAVE) break;
      const uint16_t type = world.get_tiletype(from.x, from.y, from.z);
      const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dz = -1; dz <= 1; ++dz) {
            if (!dx && !dy && !dz) continue;
            if (next.size() >= LEVEL_MAP_WAVE) continue;
            const map_posst to{(int16_t)(from.x + dx), (int16_t)(from.y + dy), (int16_t)(from.z + dz)};
            if (!world.get_map_block(to.x, to.y, to.z)) continue;
            // A stamp at or above the base was set by this flood. As waves go outwards in order,
            // the first stamp is the smallest and must not be overwritten.
            if (map_get_tile_stamp(world, to.x, to.y, to.z) >= base) continue;
            if (!passable_for_buildings(to.x, to.y, to.z)) continue;
            if (!can_move_between_tiles(world, from, to, LEVEL_MAP_MOVES, false, false, type,
                                        designation & DESIG_MAGMA, (int32_t)(designation & DESIG_LIQUID_DEPTH)))
              continue;
            map_set_tile_stamp(world, to.x, to.y, to.z, stamp);
            next.push_back(to);
          }
      if (next.size() >= LEVEL_MAP_WAVE) {
        // The flood goes on from the 120000 tiles already collected. Tiles left out of this wave
        // can still be reached by a later one, but then with a larger distance.
        errorlog_write("Building Level Map Overflow");
        break;
      }
    }
    wave.swap(next);
  }
}

bool item_match_criteriast::equals(const item_match_criteriast &o) const
{
  // Values count even where their use_ field is the same and off: criteria that differ only in
  // flags2 are unequal whatever use_flags2 says.
  return item_type == o.item_type && item_subtype == o.item_subtype && mat_type == o.mat_type &&
         mat_index == o.mat_index && flags1 == o.flags1 && candidates == o.candidates &&
         use_mat_index == o.use_mat_index && flags2 == o.flags2 && use_flags2 == o.use_flags2 &&
         flags3 == o.flags3 && use_flags3 == o.use_flags3 && flags4 == o.flags4 && flags5 == o.flags5 &&
         use_flags4 == o.use_flags4 && use_flags5 == o.use_flags5 && reaction_class == o.reaction_class &&
         has_material_reaction_product == o.has_material_reaction_product && metal_ore == o.metal_ore &&
         use_metal_ore == o.use_metal_ore && use_reaction_class == o.use_reaction_class &&
         use_reaction_product == o.use_reaction_product && min_dimension == o.min_dimension &&
         reaction_id == o.reaction_id && contains == o.contains && use_contains == o.use_contains &&
         has_tool_use == o.has_tool_use && color == o.color && item_selector == o.item_selector &&
         building.type == o.building.type && building.id == o.building.id && weapon_skill == o.weapon_skill &&
         allow_storage_job_items == o.allow_storage_job_items && job == o.job && burrows == o.burrows &&
         use_burrows == o.use_burrows && take_from == o.take_from && site == o.site;
}
