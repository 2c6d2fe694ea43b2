// What an entity's law holds against a figure, and the arms its people bear.
#include <algorithm>

#include "history/crime.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

bool names_criminal(const crime_partyst &criminal, int32_t figure_id, int32_t identity_id)
{
  if (figure_id != -1 &&
      (criminal.figure_id == figure_id || criminal.known_figure_id == figure_id || criminal.true_figure_id == figure_id))
    return true;
  return identity_id != -1 &&
         std::find(criminal.identities.begin(), criminal.identities.end(), identity_id) != criminal.identities.end();
}

}  // namespace

bool historical_entityst::figure_is_wanted(int32_t figure_id, int32_t identity_id) const
{
  if (figure_id == -1 && identity_id == -1) return false;
  for (const crimest *crime : world.crimes) {
    // An unreported deed is nobody's business yet.
    if (!crime || !(crime->flags & CRIME_FLAG_REPORTED)) continue;
    if (!names_criminal(crime->criminal, figure_id, identity_id)) continue;
    if (crime->group_id == id) return true;
    if (crime->site_id == -1 || !world.world_data) continue;
    if (const world_sitest *site = world.world_data->find_site(crime->site_id))
      if (get_site_owner_id(*site) == id) return true;
  }
  return false;
}

void historical_entityst::get_weapon_choices(std::vector<int16_t> &weapon_kinds, entity_material_listst &materials) const
{
  // Training weapons are for the drill yard, not for show.
  weapon_kinds = weapon_types;
  // The weapon list of the equipment materials, in the order of the lists.
  constexpr int32_t weapon_list = 1;
  const entity_material_listst &own = resources.equipment_materials[weapon_list];
  const size_t n = std::min(own.mat_type.size(), own.mat_index.size());
  materials.mat_type.assign(own.mat_type.begin(), own.mat_type.begin() + std::ptrdiff_t(n));
  materials.mat_index.assign(own.mat_index.begin(), own.mat_index.begin() + std::ptrdiff_t(n));
}
