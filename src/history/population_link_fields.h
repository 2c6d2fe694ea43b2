#pragma once
// The values of a population link in their order on disk, for the records
// that save a group of unnamed creatures (armies, sites).

#include <array>

#include "history/population_link.h"

template <class Link>
auto population_link_fields(Link &l)
{
    return std::array{&l.race, &l.population_id, &l.civ_id, &l.identity, &l.cultural_identity_id,
                      &l.interaction_id, &l.effect_index, &l.entity_id, &l.assignment_id, &l.further,
                      &l.equipment, &l.extra[0], &l.extra[1], &l.extra[2]};
}
