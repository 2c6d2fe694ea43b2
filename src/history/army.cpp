#include "history/army.h"

#include "history/army_controller.h"
#include "history/entity.h"
#include "objects/item.h"

#include "core/id_vector.h"
#include "world/world.h"

army_memberst::~army_memberst()
{
    clear_string_vector(member_texts);
}

int32_t armyst::get_size() const
{
    int32_t size = (int32_t)members.size();
    for (const population_groupst *group : population_groups) size += group->count;
    return size;
}

record_poolst<armyst> &army_pool()
{
    static record_poolst<armyst> pool(ARMY_POOL_SMALLEST_BLOCK);
    static const bool linked = (pool.live_list = &world.armies, true);
    (void)linked;
    return pool;
}

void army_destroy(armyst &army)
{
    clear_owned_pointer_list(army.members);
    clear_owned_pointer_list(army.population_groups);
    clear_string_vector(army.sensed_creature_classes);
    clear_string_vector(army.creature_classes);
    army.route_x.clear();
    army.route_y.clear();
    army.square_route_x.clear();
    army.square_route_y.clear();
    army.items.clear();
}

armyst *army_pool_take_slot(record_poolst<armyst> &pool)
{
    uint64_t slot;
    bool reused;
    armyst *army = pool_take_slot(pool, slot, reused);
    if (reused) army_destroy(*army);
    *army = armyst();
    army->flags.resize(32);
    army->pool_slot = (int64_t)slot;
    return army;
}

void remove_army(armyst &army)
{
    army.items.clear();
    clear_owned_pointer_list(army.members);
    clear_owned_pointer_list(army.population_groups);
    // A controller may outlive its entity; the army still leaves the world.
    if (army.controller && !world.entities.empty() && army.controller->entity_id != -1)
        if (historical_entityst *entity = get_from_global_id_vector(army.controller->entity_id, world.entities))
            remove_from_id_vector(army.id, entity->armies);
    remove_from_id_vector(army.id, world.armies);
}

void army_remove_wrapper(armyst &army) { remove_army(army); }

void army_discard_goods(armyst &army)
{
    // An item leaves the world's item lists as it is freed.
    for (itemst *item : army.items)
        delete item;
    army.items.clear();
}

bool armyst::is_military() const
{
    if (!controller) return false;
    const int32_t kind = controller->kind;
    if (kind == 4) {
        // A camp's data record keeps its flags after the camp id.
        const army_controller_payloadst *data = controller->payload;
        return data && data->values.size() > 1 && (data->values[1] & 2);
    }
    return (kind >= 0 && kind <= 3) || (kind >= 5 && kind <= 10) || kind == 15;
}
