#pragma once
// creature_graphicsst: the sprites of a creature, or of one of its castes,
// as the graphics files give them. Declared so far: the layer sets with what
// chooses between them (portrait flag, profession, entity link, name).

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint64_t LAYER_SET_PORTRAIT = 1;  // bit of `layer_setst::flags`

struct layer_setst {
    int32_t texture_state = 0;     // 0 DEFAULT
    int16_t profession = -1;       // -1 none
    int32_t entity_link_type = -1;
    int32_t site_link_type = -1;
    std::string name;              // a free name: a position title; empty for none
    uint64_t flags = 0;
};

struct creature_graphicsst {
    std::vector<layer_setst *> layer_sets;  // owned, file order

    creature_graphicsst() = default;
    ~creature_graphicsst();
    creature_graphicsst(const creature_graphicsst &) = delete;
    creature_graphicsst &operator=(const creature_graphicsst &) = delete;
};
