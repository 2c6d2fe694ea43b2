// The stand-ins for the unit, figure and equipment services that putting
// people on a new embark tile calls.
#include "worldgen/local_map/embark_unit_hooks.h"

#include <memory>

#include "core/id_vector.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/nemesis.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "world/world.h"

nemesis_recordst *find_nemesis_record(const worldst &world, int32_t nemesis_id)
{
  const int32_t at = id_vector_search(world.nemesis.all, nemesis_id);
  return at < 0 ? nullptr : world.nemesis.all[size_t(at)];
}

void nemesis_equip_for_climate(nemesis_recordst &nemesis, int16_t x, int16_t y, int16_t z)
{
  nemesis.equip_for_climate(x, y, z);
}
void nemesis_settle_unit_at_site(nemesis_recordst &, world_sitest &) {}

void unit_flag_unlinked_entries(unitst &) {}
// A unit placed with an army keeps the army's routes and the order of the
// controller steering it, which it hands back when it breaks off to flee.
void unit_copy_army_lists(unitst &unit, const armyst &army)
{
  if (!unit.army_travel) unit.army_travel = std::make_unique<unit_army_travelst>();
  unit_army_travelst &travel = *unit.army_travel;
  travel.lists[0] = army.route_x;
  travel.lists[1] = army.route_y;
  travel.lists[2] = army.square_route_x;
  travel.lists[3] = army.square_route_y;
  if (const army_controllerst *controller = unit.army_controller) {
    travel.target_values[0] = controller->values[ARMY_CONTROLLER_ORDER_VALUE];
    travel.target_values[1] = controller->values[ARMY_CONTROLLER_ORDER_VALUE + 1];
  }
}
void unit_update_worn_layers(unitst &) {}

void unit_clear_body_part_flag0(unitst &unit)
{
  for (uint32_t &status : unit.body_part_status) status &= ~1u;
}

bool unit_sleeps_at_night(const unitst &) { return true; }

void entity_get_soldier_professions(const historical_entityst &, std::vector<int16_t> &) {}

void unit_take_entity_position(unitst &, int32_t, int32_t) {}

