#pragma once
// historical_entityst: a people or organised group of world history. Only the
// identity fields are declared so far.

#include <cstdint>
#include <vector>

#include "history/name.h"

struct armyst;
struct army_controllerst;
struct entity_rawst;

struct historical_entityst {
    int16_t type = -1; // civilization 0, site government 1, ...
    int32_t id = -1;
    namest name;
    int16_t race = -1;
    uint32_t flags = 0;
    entity_rawst *entity_raw = nullptr; // the definition it was made from

    // Working lists, not saved: the entity's armies and the controllers that
    // steer them, each sorted by id.
    std::vector<armyst *> armies;
    std::vector<army_controllerst *> army_controllers;
};
