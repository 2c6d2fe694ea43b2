// What moving water carries: light items and small creatures go one tile
// along the current, a third of them sideways.

#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/world.h"

namespace {

// How big a creature the current carries, by depth.
constexpr int32_t CURRENT_FORCE[8] = {1500, 1500, 35000, 55000, 75000, 125000, 250000, 500000};
// Weight per level of depth that the current still carries.
constexpr int32_t CARRIED_WEIGHT_PER_DEPTH = 50;
// Unit bits a forced move clears.
constexpr uint32_t UNIT_FLAGS1_CURRENT_CLEARS = (1u << 0) | (1u << 14);

// One chance in three.
bool one_in_three() { return random_draw() < 715827883u; }

// Turns a step sideways: a straight step gains the other axis (either sign),
// a diagonal one loses one of its axes.
void turn_sideways(int16_t &dx, int16_t &dy)
{
  const bool half = random_draw() < 1073741823u;
  if (dx == 0) dx = half ? -1 : 1;
  else if (dy == 0) dy = half ? -1 : 1;
  else if (half) dy = 0;
  else dx = 0;
}

bool open_to_creatures(int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b && is_tiletype_class_at(world, x, y, z) && b->building_lets_through(x & 15, y & 15);
}

}  // namespace

void map_blockst::apply_current(int16_t x, int16_t y)
{
  uint16_t &current = liquid_current[x][y];
  uint16_t countdown = current & 7;
  if (countdown == 0) return;
  --countdown;
  current = (uint16_t)((current & ~7) | countdown);
  if (countdown == 0) return;

  const int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  int16_t dx = 0, dy = 0, dz = 0;
  if (!get_current_direction(world, wx, wy, wz, dx, dy, dz)) return;
  const int32_t depth = (int32_t)(designation[x][y] & DESIG_LIQUID_DEPTH);

  if ((occupancy[x][y] & OCC_ITEMS) && tile_is_passable(world, wx + dx, wy + dy, wz, 0, true)) {
    std::vector<itemst *> carried;
    for (size_t i = items.size(); i-- > 0;) {
      const int32_t at = id_vector_search(world.items.all_items, items[i]);
      if (at < 0) continue;
      itemst *item = world.items.all_items[(size_t)at];
      if (!(item->flags & ITEM_FLAG_ON_GROUND) || item->pos.x != wx || item->pos.y != wy || item->pos.z != wz)
        continue;
      if (item->get_total_weight() <= CARRIED_WEIGHT_PER_DEPTH * depth) carried.push_back(item);
    }
    for (itemst *item : carried) {
      int16_t sx = dx, sy = dy;
      if (!one_in_three()) {
        item->place_on_ground(false, wx + sx, wy + sy, wz, false);
        continue;
      }
      turn_sideways(sx, sy);
      if (tile_is_passable(world, wx + sx, wy + sy, wz, 0, true)) item->place_on_ground(false, wx + sx, wy + sy, wz, false);
    }
  }

  if (!(occupancy[x][y] & (OCC_UNIT | OCC_UNIT_PRONE)) || !open_to_creatures(wx + dx, wy + dy, wz)) return;
  const int32_t force = CURRENT_FORCE[depth & 7];
  for (size_t i = world.units_active.size(); i-- > 0;) {
    if (i >= world.units_active.size()) continue;
    unitst *unit = world.units_active[i];
    if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) || unit->pos.x != wx || unit->pos.y != wy || unit->pos.z != wz) continue;
    if (unit->size > force) continue;
    int16_t sx = dx, sy = dy;
    if (one_in_three()) {
      turn_sideways(sx, sy);
      if (!open_to_creatures(wx + sx, wy + sy, wz)) continue;
    }
    const int16_t tx = wx + sx, ty = wy + sy;
    map_blockst *target = world.get_map_block(tx, ty, wz);
    if ((target->occupancy[tx & 15][ty & 15] & OCC_UNIT) && !(unit->flags1 & UNIT_FLAGS1_PRONE)) continue;
    unit->move_to_tile(tx, ty, wz, true);
    unit->clear_path();
    // The movement timers restart with the unit's movement once they are kept.
    unit->flags1 &= ~UNIT_FLAGS1_CURRENT_CLEARS;
    unit->cancel_all_actions();
    unit->ensure_regain_footing(3);
  }
}
