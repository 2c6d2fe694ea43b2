/*
 * Frees what squads, positions and schedules own, moves an order's tile, and answers lookups on
 * rooms and monthly orders. Ownership runs downwards: a squad's schedule blocks hold twelve months
 * each, whose lines in turn delete their orders, so an order must have a single owner.
 */
#include "keepstead/squad.h"

#include "core/id_vector.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad_order.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "world/world.h"

void squad_order_tilest::shift(int16_t dx, int16_t dy, int16_t dz)
{
  // The x alone marks an unset tile; shifting it by 10 would give -29990, which other code would
  // take for a place.
  if (x == -30000) return;
  x = (int16_t)(x + dx);
  y = (int16_t)(y + dy);
  z = (int16_t)(z + dz);
}

squad_positionst::~squad_positionst()
{
  clear_owned_pointer_list(orders);
  for (auto &category : uniform) clear_owned_pointer_list(category);
}

squad_schedule_orderst::~squad_schedule_orderst() { delete order; }

squad_schedule_entryst::~squad_schedule_entryst()
{
  clear_owned_pointer_list(orders);
  clear_owned_pointer_list(assignments);
}

squadst::~squadst()
{
  clear_owned_pointer_list(positions);
  clear_owned_pointer_list(orders);
  clear_owned_pointer_list(schedules);
  clear_owned_pointer_list(ammunition);
}

void list_squad_rooms(int32_t squad_id, std::vector<squad_roomst> &out)
{
  out.clear();
  if (squad_id == -1) return;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    const auto *zone = dynamic_cast<const building_civzonest *>(b);
    if (!zone) continue;
    for (const civzone_squad_usest *use : zone->squad_uses)
      if (use && use->squad_id == squad_id) {
        out.push_back({zone->id, use->flags});
        // Stops at the first matching grant, so a zone is listed once even if it names the squad
        // twice.
        break;
      }
  }
}

bool squad_has_orders_this_month(const squadst &squad, int32_t month)
{
  // A routine or month out of range counts as having no orders.
  if (squad.cur_routine < 0 || size_t(squad.cur_routine) >= squad.schedules.size() || month < 0 || month >= 12)
    return false;
  const squad_schedule_blockst *block = squad.schedules[size_t(squad.cur_routine)];
  if (!block) return false;
  for (const squad_schedule_orderst *line : (*block)[size_t(month)].orders)
    if (line && line->order) return true;
  return false;
}
