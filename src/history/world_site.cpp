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
