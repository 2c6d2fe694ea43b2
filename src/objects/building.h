#pragma once
// buildingst: the shared base of every placed structure. Only the position,
// material, identity and name fields are declared so far.

#include <cstdint>
#include <string>

struct buildingst {
    int32_t x1 = -30000, y1 = -30000;
    int32_t centerx = -30000;
    int32_t x2 = -30000, y2 = -30000;
    int32_t centery = -30000;
    int32_t z = -30000;
    uint32_t flags = 0;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t age = 0;
    int16_t race = -1;
    int32_t id = -1;
    std::string name; // the given name; empty unless the player or the world named it

    virtual ~buildingst() = default;

    // The displayed name: the given name when there is one; the kinds build one
    // from their kind, material and contents otherwise.
    virtual void get_name(std::string &out) const;
};
