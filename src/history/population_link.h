#pragma once
// population_linkst: what a group of unnamed people is and where it belongs,
// as armies and sites keep it for the units made of it, and as such a unit
// keeps it with its site membership.

#include <cstdint>

struct population_linkst {
    int32_t race = -1, population_id = -1, civ_id = -1, identity = -1, cultural_identity_id = -1;
    int32_t interaction_id = -1, effect_index = -1, entity_id = -1, assignment_id = -1;
    int32_t further = 0, equipment = 0;
    int32_t extra[3] = {-1, -1, -1};
};
