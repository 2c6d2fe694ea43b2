// The stand-ins for the unit, figure and equipment services that putting
// people on a new embark tile calls.
#include "worldgen/local_map/embark_unit_hooks.h"

#include "core/id_vector.h"
#include "history/nemesis.h"
#include "units/unit.h"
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
void unit_copy_army_lists(unitst &, const armyst &) {}
void unit_update_worn_layers(unitst &) {}

void unit_clear_body_part_flag0(unitst &unit)
{
  for (uint32_t &status : unit.body_part_status) status &= ~1u;
}

bool unit_sleeps_at_night(const unitst &) { return true; }

void entity_get_soldier_professions(const historical_entityst &, std::vector<int16_t> &) {}

void unit_take_entity_position(unitst &, int32_t, int32_t) {}

