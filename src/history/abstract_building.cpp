#include "history/abstract_building.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/world_site.h"

abstract_buildingst::~abstract_buildingst() { clear_owned_pointer_list(activity_records); }

const abstract_buildingst *find_site_building(const world_sitest &site, int32_t structure_id)
{
  if (structure_id < 0) return nullptr;
  for (const abstract_buildingst *building : site.buildings)
    if (building && building->id == structure_id) return building;
  return nullptr;
}

const site_propertyst *find_site_property(const world_sitest &site, int32_t property_id)
{
  auto it = std::lower_bound(site.properties.begin(), site.properties.end(), property_id,
                             [](const site_propertyst &p, int32_t id) { return p.id < id; });
  return it != site.properties.end() && it->id == property_id ? &*it : nullptr;
}
