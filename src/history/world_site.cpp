#include "history/world_site.h"

#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/site_population.h"
#include "world/world.h"

world_sitest::~world_sitest()
{
    clear_owned_pointer_list(wild_populations);
    clear_owned_pointer_list(buildings);
}

historical_entityst *get_site_owner(const world_sitest &site)
{
    for (const entity_site_linkst *link : site.entity_links)
        if (link && (link->flags & 1)) return find_entity_by_id(world.entities, link->entity_id);
    return nullptr;
}

const char *get_site_type_noun(const world_sitest &site)
{
  const bool larger = site.flags & WORLD_SITE_LARGER_FORM;
  switch (site.type) {
  case 0: return "mountain halls";
  case 1: return larger ? "keepstead" : "pits";
  case 2: return "cave";
  case 3: return "hillocks";
  case 4: return "forest retreat";
  case 5: return larger ? "town" : "hamlet";
  case 6: return "important location";
  case 7: return "lair";
  case 8: return "castle";
  case 9: return "camp";
  case 10: return "monument";
  default: return "site";
  }
}

const char *get_site_type_adjective(const world_sitest &site)
{
  return site.type == 1 ? "dark" : "";
}
