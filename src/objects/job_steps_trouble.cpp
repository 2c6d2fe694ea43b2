// The target points are the unit's item route (x, y and z lists, the first
// point the next target); bit 21 of the first flag word keeps the unit in
// target mode, bit 18 allows it.

#include "objects/job_steps_trouble.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS1_TARGET_MODE = 1u << 21, FLAGS1_MAY_TARGET = 1u << 18;
constexpr uint32_t CORPSE_UNUSABLE = (1u << 4) | (1u << 10) | (1u << 11);
constexpr uint32_t ITEM_FLAG_IN_FLIGHT = 1u << 1;
constexpr int32_t ITEM_LIST_CORPSES = 34;
constexpr int16_t GOAL_THIEF_TARGET = 8;

void clear_points(unitst &u)
{
  u.item_route_x.clear();
  u.item_route_y.clear();
  u.item_route_z.clear();
}

// A corpse or piece whose body still holds together.
bool corpse_is_whole(const itemst &item)
{
  const auto *body = dynamic_cast<const item_body_snapshotst *>(&item);
  if (!body) return false;
  const caste_rawst *caste = world.raws.creatures.get_caste(body->race, body->caste);
  if (!caste) return false;
  const std::vector<uint32_t> status(body->part_status.begin(), body->part_status.end());
  return caste->body_info.body_is_intact(status);
}

void seek_corpse(unitst &u)
{
  const std::vector<itemst *> *corpses = world.items.list(ITEM_LIST_CORPSES);
  if (!corpses) return;
  int32_t best = 3120;
  int16_t bx = -30000, by = -30000, bz = -30000;
  for (itemst *item : *corpses) {
    if (!item || (item->flags & CORPSE_UNUSABLE)) continue;
    if ((item->flags & ITEM_FLAG_IN_FLIGHT) && item->has_general_ref_kind(GENERAL_REF_PROJECTILE)) continue;
    if (!corpse_is_whole(*item)) continue;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (x == -30000) continue;
    const int32_t dx = x - u.pos.x, dy = y - u.pos.y;
    const int32_t d = int16_t((int32_t)std::sqrt(float(dx * dx + dy * dy)) + std::abs(z - u.pos.z));
    if (d < best) best = d, bx = x, by = y, bz = z;
  }
  if (bx == -30000) return;
  u.item_route_x.push_back(bx);
  u.item_route_y.push_back(by);
  u.item_route_z.push_back(bz);
}

}  // namespace

void job_step_cause_trouble(unitst &u, unit_situationst *)
{
  if (!(u.flags1 & FLAGS1_TARGET_MODE)) {
    const bool on_edge =
        u.pos.x == 0 || u.pos.y == 0 || u.pos.x == world.map_size_x - 1 || u.pos.y == world.map_size_y - 1;
    if (!on_edge) {
      if (!u.head_for_map_edge()) u.wander_near_target();
    } else if (u.can_leave_map(nullptr)) {
      u.leave_map();
    }
    return;
  }
  if (!(u.flags1 & FLAGS1_MAY_TARGET)) {
    u.flags1 &= ~FLAGS1_TARGET_MODE;
    return;
  }
  if (!u.item_route_x.empty() && !u.can_reach_tile(u.item_route_x[0], u.item_route_y[0], u.item_route_z[0], true))
    clear_points(u);
  if (u.item_route_x.empty()) seek_corpse(u);
  if (u.item_route_x.empty()) {
    u.flags1 &= ~FLAGS1_TARGET_MODE;
    return;
  }
  const int16_t x = u.item_route_x[0], y = u.item_route_y[0], z = u.item_route_z[0];
  u.set_path_goal(x, y, z, GOAL_THIEF_TARGET);
  if (u.pos.x == x && u.pos.y == y && u.pos.z == z && mt_genrand() % 2147483647u < 214748365u) clear_points(u);
}
