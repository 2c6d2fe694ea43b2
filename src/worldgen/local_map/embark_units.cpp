// The building blocks of putting units on a newly built embark tile.
#include "worldgen/local_map/embark_units.h"

#include "core/random.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/army.h"
#include "history/nemesis.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_naming.h"
#include "units/unit_soul_setup.h"
#include "units/syndromes/ghost_placement.h"
#include "worldgen/world_data.h"
#include "objects/building.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {
constexpr int32_t OPEN_SEARCH_DRAWS = 1000;
constexpr uint32_t UNIT_FLAG1_PRONE = 0x8000;
constexpr uint32_t UNIT_FLAG1_FIGURE = 1u << 31;
constexpr uint32_t UNIT_FLAG2_READYING = 1u << 2;
}  // namespace

// The border is left out by drawing from a width two smaller: x1 = 10 and x2 = 14 draw below 3,
// giving 11 to 13. A negative width is raised to 0 before the cast, as it would otherwise wrap to
// a huge unsigned range.
map_posst zone_interior_point(const buildingst &zone)
{
  const int32_t x = zone.x1 + 1 + int32_t(random_below(uint32_t(zone.x2 - zone.x1 - 1 < 0 ? 0 : zone.x2 - zone.x1 - 1)));
  const int32_t y = zone.y1 + 1 + int32_t(random_below(uint32_t(zone.y2 - zone.y1 - 1 < 0 ? 0 : zone.y2 - zone.y1 - 1)));
  return {int16_t(x), int16_t(y), int16_t(zone.z)};
}

// The border counts here, so x1 = 10 and x2 = 14 draw below 5 and give 10 to 14. The level comes
// from the ground at the drawn point and may differ from the zone's own.
map_posst zone_rectangle_point(const worldst &world, const buildingst &zone)
{
  const int32_t x = zone.x1 + int32_t(random_below(uint32_t(zone.x2 - zone.x1 + 1 < 0 ? 0 : zone.x2 - zone.x1 + 1)));
  const int32_t y = zone.y1 + int32_t(random_below(uint32_t(zone.y2 - zone.y1 + 1 < 0 ? 0 : zone.y2 - zone.y1 + 1)));
  return {int16_t(x), int16_t(y), get_ground_level(world, int16_t(x), int16_t(y))};
}

int32_t least_used_zone(const std::vector<int32_t> &use_counts)
{
  int32_t best = -1;
  for (size_t i = 0; i < use_counts.size(); ++i)
    if (best == -1 || use_counts[i] < use_counts[size_t(best)]) best = int32_t(i);
  return best;
}

bool unit_can_stand(worldst &world, const map_posst &pos, bool strict)
{
  if (!can_stand_at(world, pos.x, pos.y, pos.z, false, 0)) return false;
  // Occupancy matters only in strict mode; otherwise a tile already holding a unit is accepted and
  // settle_unit_occupancy makes the newcomer lie down.
  return !strict || !(world.get_occupancy(pos.x, pos.y, pos.z) & OCC_UNIT);
}

// The result is written on each try, so after a false return it holds the last rejected tile and
// must not be used.
bool find_open_tile_in_embark_tile(worldst &world, int32_t x0, int32_t y0, bool strict, map_posst &out)
{
  // Bounded: a tile without standing room would otherwise hold the build
  // forever.
  for (int32_t n = 0; n < OPEN_SEARCH_DRAWS; ++n) {
    const int16_t x = int16_t(x0 + int32_t(random_below(48)));
    const int16_t y = int16_t(y0 + int32_t(random_below(48)));
    out = {x, y, get_ground_level(world, x, y)};
    if (unit_can_stand(world, out, strict)) return true;
  }
  // The scan checks each column once, so a single standable tile is found even when the random
  // draws all missed it.
  for (int32_t y = y0; y < y0 + 48; ++y)
    for (int32_t x = x0; x < x0 + 48; ++x) {
      out = {int16_t(x), int16_t(y), get_ground_level(world, int16_t(x), int16_t(y))};
      if (unit_can_stand(world, out, strict)) return true;
    }
  return false;
}

void settle_unit(worldst &world, unitst &unit, const map_posst &pos)
{
  unit.pos.x = pos.x, unit.pos.y = pos.y, unit.pos.z = pos.z;
  // The station is the unit's own tile, so it has no way to go once settled.
  unit.set_target_position(pos.x, pos.y, pos.z, 3, -1);
  settle_unit_occupancy(world, unit, pos);
}

// The tile is tested before it is marked. Calling this twice for one unit would make it meet its
// own mark and lie down, so it belongs exactly once in each placement.
void settle_unit_occupancy(worldst &world, unitst &unit, const map_posst &pos)
{
  if (world.get_occupancy(pos.x, pos.y, pos.z) & OCC_UNIT) {
    unit.flags1 |= UNIT_FLAG1_PRONE;
    set_occupancy_flags(world, pos.x, pos.y, pos.z, OCC_UNIT_PRONE);
  } else {
    set_occupancy_flags(world, pos.x, pos.y, pos.z, OCC_UNIT);
  }
}

// The record's unit is read only after load_unit has run, and a null result leaves nothing to
// undo. A caller that then finds no tile for the unit passes it to unready_figure_unit.
unitst *ready_figure_unit(worldst &world, nemesis_recordst &nemesis, bool file_squad_equipment)
{
  nemesis.load_unit();
  unitst *unit = nemesis.unit;
  if (!unit) return nullptr;
  unit->refresh_squad_equipment(file_squad_equipment);
  unit->mark_item_claims_done();
  unit->flags1 |= UNIT_FLAG1_FIGURE;
  unit->add_to_active_list();
  place_ghosts_on_new_map(*unit);
  (void)world;
  return unit;
}

// Takes back the active list entry and the figure bit only; the equipment steps of
// ready_figure_unit are not reversed.
void unready_figure_unit(unitst &unit)
{
  unit.remove_from_active_list();
  unit.flags1 &= ~UNIT_FLAG1_FIGURE;
}

// Can return null, which the caller must check before filling in the identity. The race is set
// before the soul is created.
unitst *begin_anonymous_unit(int32_t race)
{
  unitst *unit = unitst::create();
  if (!unit) return nullptr;
  unit->set_race_and_caste(race, -1, false);
  unit->create_soul();
  return unit;
}

void finish_anonymous_readying(unitst &unit, const population_linkst &link,
                               const std::function<void(unitst &)> &profession_step)
{
  // This bit stays set through appearance, profession and soul contents and is dropped before the
  // unit joins the active list, so a new preparation step belongs between the two flag lines.
  unit.flags2 |= UNIT_FLAG2_READYING;
  unit_set_up_appearance(unit);
  // The profession comes before the soul contents, so that step sees the profession already
  // chosen; an empty function skips it.
  if (profession_step) profession_step(unit);
  unit_set_up_soul_contents(unit, true, false, false);
  unit.flags2 &= ~UNIT_FLAG2_READYING;
  unit.add_to_active_list();
  unit.take_entity_position(link.entity_id, link.assignment_id);
  unit.flags2 |= EMBARK_UNIT_FLAG2_PLACED_BY_BUILD;
}

int32_t min_temperature_at(const worldst &world, const map_posst &pos)
{
  const world_datast *data = world.world_data;
  if (!data) return TEMPERATURE_NONE;
  // A world square is 16 * 48 = 768 local tiles wide and region_x counts steps of 48 tiles:
  // region_x = 32 and pos.x = 100 give 1636 / 768, square 2.
  const int32_t sx = (world.region_x * 48 + pos.x) / (16 * 48), sy = (world.region_y * 48 + pos.y) / (16 * 48);
  if (!data->in_map(sx, sy)) return TEMPERATURE_NONE;
  return data->get_min_temperature(sx, sy);
}

void clear_body_part_status_bit0(unitst &unit)
{
  for (uint32_t &status : unit.body_part_status) status &= ~1u;
}

void finish_new_unit(worldst &world, unitst &unit, int32_t interaction_id, int32_t effect_index,
                     const std::function<void(unitst &, int32_t)> &equipment_step)
{
  // Read from the unit's position, so the unit must be settled on its tile before this is called.
  const int32_t temperature = min_temperature_at(world, {unit.pos.x, unit.pos.y, unit.pos.z});
  const auto &interactions = world.raws.interactions.definitions;
  // An id or index of -1, one past the end or an empty slot means no effect, and the remaining
  // steps still run.
  if (interaction_id >= 0 && size_t(interaction_id) < interactions.size() && interactions[size_t(interaction_id)]) {
    const auto &effects = interactions[size_t(interaction_id)]->effects;
    if (effect_index >= 0 && size_t(effect_index) < effects.size() && effects[size_t(effect_index)])
      effects[size_t(effect_index)]->apply_to_unit(&unit, nullptr, true, std::nullopt, std::nullopt);
  }
  // The equipment step is also called without a climate and then receives TEMPERATURE_NONE, which
  // it has to handle.
  if (equipment_step) equipment_step(unit, temperature);
  // Without a climate to take it from the body keeps the temperatures it has.
  if (temperature != TEMPERATURE_NONE) unit.fill_body_temperatures(uint16_t(temperature), true, true, true);
  clear_body_part_status_bit0(unit);
  // Tested after the interaction effect, so a unit that is undead by this point gets no generated
  // name.
  if (unit_should_get_name(unit) && !unit.undead_info) unit_generate_name(unit);
  unit.apply_wound_effects(false, true);
  // Comes after the equipment step, so the layers are worked out from what the unit now wears.
  unit.update_worn_layers();
}
