#pragma once
// What a unit carries on and in its body: blood, vomit, water, venom, mud.

#include <cstdint>

// One material on a body part's surface, inside it, or (body part -1) in the
// blood; one entry per material within a (body part, placement).
struct body_contaminantst {
    int16_t mat_type = -1;  // never -1 in a stored entry
    int32_t mat_index = -1;
    int16_t mat_state = 0;
    uint16_t temperature = 10050;
    int32_t amount = 0;  // at least 1 while the entry exists
    uint16_t flags = 0;  // bit 0: the material evaporates
    int16_t body_part = -1;
    int16_t placement = 0;  // bit 0: on the surface
};
