#include "history/entity.h"

#include <algorithm>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/world_site.h"
#include "world/world.h"

historical_entityst::~historical_entityst()
{
    clear_diplomacy_states();
    clear_owned_pointer_list(positions.own);
    clear_owned_pointer_list(positions.assignments);
    clear_owned_pointer_list(entity_links);
    clear_owned_pointer_list(site_links);
    clear_owned_pointer_list(knowledge);
}

void historical_entityst::add_entity_link(int32_t type, int32_t target)
{
    entity_links.push_back(new entity_entity_linkst{type, target, 100});
    if (type == 1)
        add_unique_to_binary_vector(target, children);
}

void historical_entityst::clear_diplomacy_states()
{
    while (!diplomacy_states.empty()) {
        delete diplomacy_states.back();
        diplomacy_states.pop_back();
    }
}

historical_entityst *historical_entityst::get_parent_civilization() const
{
    for (historical_entityst *entity : world.entities)
        if (entity && entity != this && entity->type == 0 &&
            std::find(entity->children.begin(), entity->children.end(), id) != entity->children.end())
            return entity;
    return nullptr;
}
