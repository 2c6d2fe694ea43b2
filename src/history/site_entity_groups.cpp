// The groups an entity keeps at a realized site, moved into its structure.
#include "history/site_entity_groups.h"

#include <utility>

#include "history/abstract_building.h"
#include "history/world_site.h"

namespace {

bool houses_a_group(int32_t kind)
{
  // A flagged structure of another kind is passed over, and its entity's groups stay where they
  // are.
  return kind == ABSTRACT_BUILDING_TEMPLE || kind == ABSTRACT_BUILDING_INN_TAVERN ||
         kind == ABSTRACT_BUILDING_LIBRARY;
}

const site_realization_buildingst *building_housing(const site_realizationst &layout, int32_t structure_id)
{
  // The first building standing for the structure wins; null means the layout has none, and the
  // caller then moves nothing for that link.
  for (const auto &building : layout.buildings)
    if (building && building->abstract_building_id == structure_id) return building.get();
  return nullptr;
}

}  // namespace

int32_t house_entity_groups(world_sitest &site)
{
  if (!site.realization) return 0;
  site_realizationst &layout = *site.realization;
  int32_t moved = 0;
  for (const entity_site_linkst *link : site.entity_links) {
    if (!link || link->entity_id < 0) continue;
    const std::pair<int32_t, int32_t> *entry = link->find_flagged_building();
    if (!entry) continue;
    const abstract_buildingst *structure = find_site_building(site, entry->first);
    if (!structure || !houses_a_group(structure->get_kind())) continue;
    const site_realization_buildingst *home = building_housing(layout, structure->id);
    if (!home) continue;
    for (site_unit_groupst &group : layout.unit_groups) {
      // Empty groups and groups already in a building are left alone, so a second run moves nobody
      // twice.
      if (group.count <= 0 || group.link.entity_id != link->entity_id || group.site_building_id != -1) continue;
      // The group takes the layout building's own id, which is not the id of the structure the
      // link flags.
      group.site_building_id = home->id;
      ++moved;
    }
  }
  return moved;
}
