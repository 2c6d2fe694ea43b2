// Which site a unit stands on, and whether it belongs to a site.
#include <algorithm>
#include <initializer_list>

#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "world/environment.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The professions that travel from site to site by trade or calling: the
// engineer, doctor, merchant and thief, the monster slayers to mercenaries,
// the performers to scribes and the tavern keepers to messengers.
bool is_travelling_profession(int16_t p)
{
  return p == 61 || p == 69 || p == 74 || p == 101 || (p >= 106 && p <= 110) || (p >= 112 && p <= 125) ||
         (p >= 128 && p <= 134);
}

}  // namespace

world_sitest *unitst::get_current_site() const
{
  int16_t x = pos.x, y = pos.y, z = pos.z;
  if (flags1 & UNIT_FLAGS1_CAGED) {
    const itemst *cage = get_container_item();
    if (!cage) return nullptr;
    cage->get_map_position(x, y, z);
  }
  if (x == -30000 || !world.world_data) return nullptr;
  const int32_t id = find_site_at(world, x, y, z);
  return id == -1 ? nullptr : world.world_data->find_site(id);
}

bool unitst::has_site_link(int32_t site_id) const
{
  if (const history_figurest *figure = get_historical_figure()) {
    // Every kind but the two prison kinds.
    return std::any_of(figure->site_links.begin(), figure->site_links.end(), [&](const histfig_site_linkst *link) {
      return link && link->site_id == site_id && link->get_type() >= HISTFIG_SITE_LINK_OCCUPATION &&
             link->get_type() <= HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE;
    });
  }
  return site_membership && site_membership->site_id == site_id;
}

bool unitst::is_linked_to_current_site() const
{
  const world_sitest *site = get_current_site();
  return site && has_site_link(site->id);
}

bool unitst::is_traveller_or_linked_to(int32_t site_id) const
{
  const history_figurest *figure = get_historical_figure();
  if (!figure) return false;
  if (figure->info && figure->info->skills) {
    const std::vector<int16_t> &professions = figure->info->skills->job_history;
    if (std::any_of(professions.begin(), professions.end(), is_travelling_profession)) return true;
  }
  return std::any_of(figure->site_links.begin(), figure->site_links.end(),
                     [&](const histfig_site_linkst *link) { return link && link->site_id == site_id; });
}
