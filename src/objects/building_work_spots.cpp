// Where a unit goes to work at a building, whether a building keeps a unit's
// owned item, and a shop's owner letting it go.

#include <cmath>
#include <cstdint>

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_reach.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Item flags of an owned item no room keeps: busy, held, gone, built in,
// encased, forbidden, dumped, burning or melted.
constexpr uint32_t NOT_KEPT = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 19) |
                              (1u << 21) | (1u << 22) | (1u << 23);
constexpr int16_t BRING_ITEM_TO_SHOP_JOB = 16;
constexpr int16_t GOAL_WORK = 0;
constexpr int32_t NO_RING_TILE_COST = 3120, PLANNED_BUILDING_COST = 1000;

bool ring_tile_ok(int16_t x, int16_t y, int16_t z, uint32_t group)
{
  return can_stand_at(world, x, y, z, false, 0) && get_walk_group(world, x, y, z) == group;
}

// The ring tile around the building (corners left out) the unit reaches
// most cheaply: its plane distance, 1000 more on a planned building; the
// first of equal costs wins. False when none costs less than 3120.
bool nearest_ring_tile(const buildingst &b, const unitst &unit, uint32_t group, map_posst &out)
{
  int32_t best = NO_RING_TILE_COST;
  const auto z = int16_t(b.z);
  const auto consider = [&](int32_t x, int32_t y) {
    const auto tx = int16_t(x), ty = int16_t(y);
    if (!ring_tile_ok(tx, ty, z, group)) return;
    const double dx = double(x - unit.pos.x), dy = double(y - unit.pos.y);
    int32_t cost = int32_t(std::sqrt(dx * dx + dy * dy));
    if ((world.get_occupancy(tx, ty, z) & 7) == 1) cost += PLANNED_BUILDING_COST;
    if (cost < best) {
      best = cost;
      out = map_posst{tx, ty, z};
    }
  };
  for (int32_t x = b.x1; x <= b.x2; ++x) {
    consider(x, b.y1 - 1);
    consider(x, b.y2 + 1);
  }
  for (int32_t y = b.y1; y <= b.y2; ++y) {
    consider(b.x1 - 1, y);
    consider(b.x2 + 1, y);
  }
  return best < NO_RING_TILE_COST;
}

bool cannot_reach_site(unitst &unit)
{
  cancel_job_with_reason(unit, 0, false);  // "Cannot reach site"
  return true;
}

}  // namespace

int32_t buildingst::holds_item_for_unit(const itemst &item, unitst &unit)
{
  if ((item.flags & NOT_KEPT) || (item.flags2 & (1u << 3))) return 0;
  int32_t zone_kind = -1;
  for (const general_refst *ref : item.general_refs)
    if (ref != nullptr && ref->get_type() == GENERAL_REF_BUILDING_HOLDER && ref->get_id() == id &&
        get_unit_access(&unit, zone_kind) != 0)
      return 2;
  if ((item.flags & ITEM_FLAG_ON_GROUND) && get_unit_access(&unit, zone_kind) == 2 &&
      get_map_tile_byte(*this, item.pos.x, item.pos.y, item.pos.z) != 0)
    return 1;
  return 0;
}

bool buildingst::send_unit_to_work_spot(unitst &unit)
{
  const uint32_t group = get_walk_group(world, unit.pos.x, unit.pos.y, unit.pos.z);
  if (is_worked_from_outside()) {
    map_posst goal;
    if (!nearest_ring_tile(*this, unit, group, goal)) return cannot_reach_site(unit);
    unit.set_path_goal(goal.x, goal.y, goal.z, GOAL_WORK);
    return false;
  }
  if (uses_area_mask()) {
    const map_posst at{unit.pos.x, unit.pos.y, unit.pos.z};
    if (unit.pos.x == -30000 || !area_has_reachable_tile(world, *this, at, false)) return cannot_reach_site(unit);
    const map_posst goal = pick_random_reachable_tile(world, *this, at, false);
    if (goal.x == -30000) return cannot_reach_site(unit);
    unit.set_path_goal(goal.x, goal.y, goal.z, GOAL_WORK);
    return false;
  }
  if (get_walk_group(world, int16_t(centerx), int16_t(centery), int16_t(z)) != group) return cannot_reach_site(unit);
  unit.set_path_goal(int16_t(centerx), int16_t(centery), int16_t(z), GOAL_WORK);
  return false;
}

void building_shopst::release_owner()
{
  shop_flags |= 1;
  owner = nullptr;
  for (size_t i = contained_items.size(); i-- > 0;)
    if (contained_items[i] != nullptr && contained_items[i]->use_mode == 0 && contained_items[i]->item != nullptr)
      contained_items[i]->item->flags &= ~ITEM_FLAG_IN_BUILDING;
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && jobs[i]->job_type == BRING_ITEM_TO_SHOP_JOB) delete_job(jobs[i]);
}
