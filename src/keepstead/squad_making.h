#pragma once
// Making a new squad for an entity: the next squad id, a name, empty places
// and the office that leads it, filed in the world's squad list.

#include <cstdint>

struct historical_entityst;
struct squadst;

// The eleven order switches a squad (and the keepstead's squad screens) may
// carry; a new squad of a government set up outside the keepstead has them
// all set.
inline constexpr uint32_t SQUAD_ORDER_FLAGS_ALL = (1u << 11) - 1;

// The entity name kind squads are named with.
inline constexpr int16_t NAME_KIND_SQUAD = 3;

// Changes to squads the military screens pick up on their next look.
extern uint32_t squad_change_flags;

// A squad of the entity with `size` empty places, led by the position and
// seat given (-1 none), named with the entity's names of the name kind, under
// the next squad id and listed in the world's squads (and the entity's).
squadst *make_entity_squad(historical_entityst &entity, int32_t size, int32_t leader_position,
                           int32_t leader_assignment, int16_t name_kind);
