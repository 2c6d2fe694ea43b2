/*
 * Looks for the entity's link that ties one office's seat to a site and adds that site's
 * translated name to the text.
 */
#include "history/position_site_suffix.h"

#include "history/entity.h"
#include "history/name.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

bool append_position_site_suffix(const historical_entityst &entity, const entity_position_assignmentst &assignment,
                                 std::string &text)
{
  for (const entity_site_linkst *link : entity.site_links) {
    if (!link || !(link->flags & ENTITY_SITE_LINK_RULED_BY_SEAT) || link->first_value != assignment.id) continue;
    const world_sitest *site = world.world_data ? world.world_data->find_site(link->site_id) : nullptr;
    // Missing world data or an unknown site ends the search here; later links are not tried.
    if (!site) return false;
    std::string name;
    site->name.get_translated_name(name, true, false);
    text += " of " + name;
    return true;
  }
  return false;
}
