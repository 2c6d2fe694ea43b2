#pragma once
// history_figurest: a person, creature, deity or force that world history
// remembers. Only the identity fields are declared so far.

#include <cstdint>
#include <vector>

#include "history/name.h"

struct history_figurest {
    int16_t u_type = -1; // profession
    int16_t race = -1;
    int16_t caste = -1;
    int8_t gender = -1;
    namest name;
    int32_t quick_entity_id = -1;
    int32_t unit_id = -1;
    int32_t nemesis_id = -1;
    int32_t global_id = -1; // the figure's id
    // The making events of the figure's masterworks that were destroyed.
    std::vector<int32_t> lost_masterpieces;

    // Adds the event id to the lost masterpieces unless it is there already.
    void note_lost_masterpiece(int32_t event_id);
};
