#pragma once
// unitst: one creature in play on the local map. Only the identity fields are
// declared so far.

#include <cstdint>
#include <string>

#include "history/name.h"

struct army_controllerst;
struct caste_body_infost;

struct unitst {
    namest name;
    std::string custom_profession;
    int16_t profession = 102;  // STANDARD
    int16_t profession2 = 102;
    int32_t race = -1;         // creature definition index
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    const caste_body_infost *body = nullptr; // the body plan in use, inside the caste
    // The army controller that steers the unit, -1 / null for none.
    int32_t army_controller_id = -1;
    army_controllerst *army_controller = nullptr;

    // The label form of the unit's name for lists and sheets: words capitalised,
    // no article.
    void get_name_for_label(std::string &out, bool use_custom_profession) const;
};
