#pragma once
// creature_graphicsst: the sprites of a creature, or of one of its castes, as
// the graphics files give them and as the procedural creature graphics tags of
// the creature definitions make them. Declared so far: the layer sets with
// what chooses between them (portrait flag, texture state, profession, entity
// and site link, name) and their layers with the generated layer kind and
// palettes.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint64_t LAYER_SET_PORTRAIT = 1;  // bit of `layer_setst::flags`

// One layer of a layer set. The generated layer kind and the three palette
// fields are set only by the procedural creature graphics tags.
struct creature_layerst {
    int32_t layer_kind = -1;     // procedural layer value
    int32_t body_palette = -1;   // row of the standard body palette, 1 to 11
    int32_t beast_palette = -1;  // row of the standard beast palette, 1 to 11
    std::string palette_name;
};

struct layer_setst {
    int32_t texture_state = 0;     // 0 DEFAULT
    int16_t profession = -1;       // -1 none
    int32_t entity_link_type = -1;
    int32_t site_link_type = -1;
    std::string name;              // a free name: a position title; empty for none
    std::vector<creature_layerst *> layers;  // owned, file order
    uint64_t flags = 0;

    layer_setst() = default;
    ~layer_setst();
    layer_setst(const layer_setst &) = delete;
    layer_setst &operator=(const layer_setst &) = delete;
};

struct creature_graphicsst {
    std::vector<layer_setst *> layer_sets;  // owned, file order

    creature_graphicsst() = default;
    ~creature_graphicsst();
    creature_graphicsst(const creature_graphicsst &) = delete;
    creature_graphicsst &operator=(const creature_graphicsst &) = delete;
};
