// The unnamed groups staying at a loaded site become units with figures.
#include "history/site_group_units.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/id_vector.h"
#include "defs/interaction/interaction_effect.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/name.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "units/unit.h"
#include "units/unit_naming.h"
#include "world/world.h"
#include "worldgen/local_map/embark_units.h"

namespace {

constexpr int16_t SITE_TYPE_CAMP = 9;

// The members the group takes to the map leave its entity population's
// count of their race.
void lower_population_count(entity_populationst &population, int32_t race, int32_t count)
{
  // The two lists run in parallel and may differ in length, hence both bounds. Only the first
  // entry of the race is lowered, and not below 0: a count of 5 less 8 leaves 0.
  for (size_t i = 0; i < population.races.size() && i < population.counts.size(); ++i)
    if (population.races[i] == race) {
      population.counts[i] = std::max(population.counts[i] - count, 0);
      return;
    }
}

}  // namespace

void make_site_group_units(worldst &world, const world_sitest &site, std::vector<population_groupst *> &groups,
                           std::vector<site_placement_entryst> &placing)
{
  for (population_groupst *group : groups) {
    if (!group) continue;
    const population_linkst &link = group->link;
    // Without a race in the link, the low 16 bits of race_caste are read as a signed number, so
    // 0xffff gives -1.
    const int32_t race = link.race != -1 ? link.race : int32_t(int16_t(group->race_caste & 0xffff));
    entity_populationst *population = find_entity_by_id(world.entity_populations, link.population_id);
    // The whole count is taken off here, before a unit exists, and also when no civilisation is
    // found and no unit will be made.
    if (population) lower_population_count(*population, race, group->count);
    historical_entityst *entity = link.civ_id == -1 ? nullptr : find_entity_by_id(world.entities, link.civ_id);
    if (!entity) {
      // The site's owner stands in both when the link names no civilisation and when the one it
      // names cannot be found.
      const int32_t owner = get_site_owner_id(site);
      entity = owner == -1 ? nullptr : find_entity_by_id(world.entities, owner);
    }
    historical_entityst *civilization = entity ? entity->get_civilization() : nullptr;
    const bool camp = site.type == SITE_TYPE_CAMP;
    std::vector<int16_t> professions;
    if (camp) {
      if (entity)
        entity->get_soldier_professions(professions);
      else if (civilization)
        civilization->get_soldier_professions(professions);
    }
    if (group->count > 0 && civilization && population) {
      interaction_effectst *effect = site_group_effect(world, link);
      for (int32_t k = 0; k < group->count; ++k) {
        unitst *unit = begin_anonymous_unit(race);
        // The rest of the group is given up here, since its count is still set to 0 below.
        if (!unit) break;
        unit->civ_id = civilization->id;
        unit->population_id = link.population_id;
        finish_anonymous_readying(*unit, link, [&](unitst &u) {
          u.assign_default_profession(link.entity_id, camp, professions);
        });
        unit->arrival_link_id = -1;
        if (effect) effect->apply_to_unit(unit, nullptr, true, std::nullopt, std::nullopt);
        if (unit_should_get_name(*unit) && !unit->name.has_name) unit_generate_name(*unit);
        unit->apply_wound_effects(false, true);
        unit->update_worn_layers();
        nemesis_recordst *record = unit->get_or_make_nemesis(false, true, false);
        if (!record) continue;
        // entity cannot be null here, because the civilisation was reached through it. When the
        // two are the same no extra membership is added.
        if (entity != civilization)
          if (history_figurest *figure = unit->get_historical_figure())
            figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity->id, 100);
        site_placement_entryst &entry = placing.emplace_back();
        // The army, controller and member stay null, which marks the entry as one that did not
        // come with an army.
        entry.record = record;
        entry.created = true;
      }
    }
    // This also runs for a group that made no units, so a repeated call finds nobody to take.
    group->count = 0;
  }
}
