/*
 * Builds a squad with its vacant positions and files it twice: the object in the world's list, its
 * id in the entity's.
 */
#include "keepstead/squad_making.h"

#include "core/id_vector.h"
#include "history/entity.h"
#include "keepstead/squad.h"
#include "world/next_ids.h"
#include "world/world.h"

uint32_t squad_change_flags = 0;

squadst *make_entity_squad(historical_entityst &entity, int32_t size, int32_t leader_position,
                           int32_t leader_assignment, int16_t name_kind)
{
    auto *squad = new squadst();
    squad->id = next_squad_global_id++;
    squad->entity_id = entity.id;
    squad->leader_position = leader_position;
    squad->leader_assignment = leader_assignment;
    entity.make_name(squad->name, name_kind);
    for (int32_t i = 0; i < size; ++i) squad->positions.push_back(new squad_positionst());
    // The id must be set by now, because the world's list is sorted by it.
    id_vector_insert(squad, world.squads);
    add_unique_to_binary_vector(squad->id, entity.squads);
    return squad;
}
