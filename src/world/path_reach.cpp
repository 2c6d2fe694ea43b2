/*
 * Answers whether, and where, a creature could stand around a rectangle or inside a building's
 * area while sharing a target's walk group, without running a route search. The rectangle queries
 * scan the border ring or the expanded box and ask for both standing room and an equal group. The
 * area queries go over the mask, or the plain rectangle without one, and compare groups with no
 * standing test. Nothing is kept between calls.
 */
#include "world/map_block.h"
#include "world/path_reach.h"

#include <cmath>

#include "core/random.h"
#include "objects/building.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Starting score for the nearest-tile searches. The comparison is strict, so a tile scoring 3120
// or more is never chosen.
constexpr int32_t REACH_FAR = 3120;
// Enough draws to find a tile that any area can hold many times over.
constexpr int32_t REACH_DRAW_LIMIT = 1000000;

bool reach_standable(worldst &world, int32_t x, int32_t y, int16_t z)
{
  return can_stand_at(world, (int16_t)x, (int16_t)y, z, false, 0);
}

bool same_group(worldst &world, int32_t x, int32_t y, int16_t z, const map_posst &target)
{
  return get_walk_group(world, (int16_t)x, (int16_t)y, z) == get_walk_group(world, target.x, target.y, target.z);
}

int32_t kind_at(const worldst &world, int32_t x, int32_t y, int16_t z)
{
  return world.get_building_occupancy((int16_t)x, (int16_t)y, z);
}

int32_t plane_distance(int32_t x, int32_t y, const map_posst &target)
{
  const int32_t dx = target.x - x, dy = target.y - y;
  // Truncation makes near distances tie: offsets (3, 3) and (4, 0) both give 4.
  return (int32_t)std::sqrt((float)(dx * dx + dy * dy));
}

// Calls `visit` for the ring tiles in scan order; false from it stops.
template <class Visit>
void walk_ring(const tile_rectst &r, Visit visit)
{
  // Columns first, the top and bottom tile of each, then the left and right tile of each row. For
  // the single tile (5, 5) the order is (5, 4), (5, 6), (4, 5), (6, 5). Callers that keep the
  // first of equal tiles depend on this order.
  for (int32_t x = r.x1; x <= r.x2; ++x) {
    if (!visit(x, r.y1 - 1)) return;
    if (!visit(x, r.y2 + 1)) return;
  }
  for (int32_t y = r.y1; y <= r.y2; ++y) {
    if (!visit(r.x1 - 1, y)) return;
    if (!visit(r.x2 + 1, y)) return;
  }
}

bool mask_marked(const building_extentsst &mask, int32_t x, int32_t y)
{
  const int32_t i = x - mask.x, j = y - mask.y;
  // The bounds are checked before the read, so callers may ask about tiles outside the mask. Rows
  // are stored one after another: with origin (10, 20) and width 4, tile (12, 21) is entry 1 * 4 +
  // 2 = 6.
  return mask.extents && i >= 0 && j >= 0 && i < mask.width && j < mask.height &&
         mask.extents[j * mask.width + i] != 0;
}

bool area_tile_fits(worldst &world, int32_t x, int32_t y, int16_t z, const map_posst &target, bool only_empty)
{
  if (only_empty && kind_at(world, x, y, z) != 0) return false;
  return same_group(world, x, y, z, target);
}

}  // namespace

bool rect_border_has_standable_tile(worldst &world, const tile_rectst &rect)
{
  bool found = false;
  walk_ring(rect, [&](int32_t x, int32_t y) { return !(found = reach_standable(world, x, y, rect.z)); });
  return found;
}

bool rect_border_has_reachable_tile(worldst &world, const tile_rectst &rect, const map_posst &target, bool skip_kind_1)
{
  bool found = false;
  walk_ring(rect, [&](int32_t x, int32_t y) {
    // Overwritten for each tile, but the walk stops at the first true, so the last value is the
    // answer.
    found = reach_standable(world, x, y, rect.z) && same_group(world, x, y, rect.z, target) &&
            !(skip_kind_1 && kind_at(world, x, y, rect.z) == 1);
    return !found;
  });
  return found;
}

bool rect_area_has_reachable_tile(worldst &world, const tile_rectst &rect, const map_posst &target)
{
  for (int32_t x = rect.x1 - 1; x <= rect.x2 + 1; ++x)
    for (int32_t y = rect.y1 - 1; y <= rect.y2 + 1; ++y)
      if (reach_standable(world, x, y, rect.z) && same_group(world, x, y, rect.z, target)) return true;
  return false;
}

map_posst find_nearest_reachable_tile_in_box(worldst &world, const tile_rectst &rect, const map_posst &target)
{
  map_posst best;
  int32_t best_distance = REACH_FAR;
  for (int32_t x = rect.x1 - 1; x <= rect.x2 + 1; ++x)
    for (int32_t y = rect.y1 - 1; y <= rect.y2 + 1; ++y) {
      if (!reach_standable(world, x, y, rect.z) || !same_group(world, x, y, rect.z, target)) continue;
      const int32_t d = plane_distance(x, y, target);
      // Strictly less, so the first of equally distant tiles stays.
      if (d < best_distance) {
        best_distance = d;
        best = {(int16_t)x, (int16_t)y, rect.z};
      }
    }
  return best;
}

map_posst find_nearest_reachable_border_tile(worldst &world, const tile_rectst &rect, const map_posst &target,
                                             bool skip_kind_1)
{
  map_posst best;
  int32_t best_score = REACH_FAR;
  walk_ring(rect, [&](int32_t x, int32_t y) {
    if (!reach_standable(world, x, y, rect.z) || !same_group(world, x, y, rect.z, target)) return true;
    const bool kind_1 = kind_at(world, x, y, rect.z) == 1;
    if (kind_1 && skip_kind_1) return true;
    // A kind-1 tile 3 away scores 1003 and loses to a plain one 40 away. With the penalty, a
    // kind-1 tile must be nearer than 2120 to be taken at all.
    const int32_t score = plane_distance(x, y, target) + (kind_1 ? 1000 : 0);
    if (score < best_score) {
      best_score = score;
      best = {(int16_t)x, (int16_t)y, rect.z};
    }
    // Goes on even after a hit, since a later ring tile may be nearer.
    return true;
  });
  return best;
}

bool area_has_reachable_tile(worldst &world, const buildingst &area, const map_posst &target, bool only_empty)
{
  if (target.x == -30000) return false;
  const int16_t z = (int16_t)area.z;
  const building_extentsst &mask = area.room;
  if (!mask.extents) {
    for (int32_t x = area.x1; x <= area.x2; ++x)
      for (int32_t y = area.y1; y <= area.y2; ++y)
        if (area_tile_fits(world, x, y, z, target, only_empty)) return true;
    return false;
  }
  // The mask has its own origin and size, with an exclusive end, unlike the inclusive rectangle
  // above.
  for (int32_t x = mask.x; x < mask.x + mask.width; ++x)
    for (int32_t y = mask.y; y < mask.y + mask.height; ++y)
      if (mask_marked(mask, x, y) && area_tile_fits(world, x, y, z, target, only_empty)) return true;
  return false;
}

map_posst pick_random_reachable_tile(worldst &world, const buildingst &area, const map_posst &target, bool only_empty)
{
  const int16_t z = (int16_t)area.z;
  const building_extentsst &mask = area.room;
  // Draws again until a tile fits, so no list of candidates is built; the limit ends the loop when
  // none does.
  for (int32_t draw = 0; draw < REACH_DRAW_LIMIT; ++draw) {
    int32_t x, y;
    if (mask.extents) {
      x = mask.x + (int32_t)random_below((uint32_t)mask.width);
      y = mask.y + (int32_t)random_below((uint32_t)mask.height);
      if (!mask_marked(mask, x, y)) continue;
    } else {
      // The 1 makes the far edge drawable: x1 = 4 and x2 = 6 draw from 3 values, giving 4 to 6.
      x = area.x1 + (int32_t)random_below((uint32_t)(area.x2 - area.x1 + 1));
      y = area.y1 + (int32_t)random_below((uint32_t)(area.y2 - area.y1 + 1));
    }
    if (area_tile_fits(world, x, y, z, target, only_empty)) return {(int16_t)x, (int16_t)y, z};
  }
  return {};
}

bool area_mask_touches_walk_group(worldst &world, const buildingst &area, const map_posst &target)
{
  const building_extentsst &mask = area.room;
  const uint32_t group = get_walk_group(world, target.x, target.y, target.z);
  // Group 0 is refused here because the equality test below would otherwise accept other tiles of
  // group 0.
  if (group == 0 || !mask.extents) return false;
  const int16_t z = (int16_t)area.z;
  // Starts one tile before the mask and ends one past it, so tiles bordering its edge are tested
  // too.
  for (int32_t i = mask.x - 1; i <= mask.x + mask.width; ++i)
    for (int32_t j = mask.y - 1; j <= mask.y + mask.height; ++j) {
      if (get_walk_group(world, (int16_t)i, (int16_t)j, z) != group) continue;
      for (int32_t di = -1; di <= 1; ++di)
        for (int32_t dj = -1; dj <= 1; ++dj)
          if ((di || dj) && mask_marked(mask, i + di, j + dj)) return true;
    }
  return false;
}
