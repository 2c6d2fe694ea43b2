#pragma once
// creature_graphicsst: the sprites of a creature, or of one of its castes, as
// the graphics files give them and as the procedural creature graphics tags of
// the creature definitions make them: the layer sets with what chooses
// between them (portrait flag, texture state, profession, entity and site
// link, name), their palettes and groups, and their layers with tiles and the
// conditions that switch each layer on or off for a unit.

#include <cstdint>
#include <string>
#include <vector>

struct palettest;

inline constexpr uint64_t LAYER_SET_PORTRAIT = 1;  // bit of `layer_setst::flags`

// Bits of `creature_layerst::flags`.
enum : uint32_t {
    LAYER_CHILD = 1,
    LAYER_NOT_CHILD = 2,
    LAYER_GHOST = 4,
    LAYER_ITEM_PALETTE = 8,  // colour from the worn item's dye or material
    LAYER_NEVER_DRAWN = 16,  // a worn-item condition named no item
};

// Bits of `layer_bp_conditionst::flags`.
enum : uint32_t { LAYER_BP_PRESENT = 1, LAYER_BP_MISSING = 2, LAYER_BP_SCARRED = 4 };

// Bits of `layer_item_conditionst::flags`.
enum : uint32_t { LAYER_ITEM_WIELD = 1, LAYER_ITEM_ANY_HELD = 2, LAYER_ITEM_ANY_HAULED = 4 };

// A body-part condition: the (caste, body part) pairs it names; a pair applies
// to a unit of its caste.
struct layer_bp_conditionst {
    int32_t group = -1;  // the layer group of a group condition; -1 for a layer's own
    std::vector<int32_t> castes;
    std::vector<int16_t> body_parts;
    std::vector<int16_t> modifier_types;
    std::vector<int32_t> modifier_min, modifier_max;
    uint32_t flags = 0;
};

struct tissue_swapst {
    int32_t kind = 0;  // 0 IF_MIN_CURLY
    int32_t threshold = 0;
    int32_t tile[3][2] = {};
};

struct layer_tissue_conditionst {
    std::vector<int32_t> castes;
    std::vector<int16_t> body_parts, tissue_layers;
    std::vector<int16_t> shapings;
    uint32_t flags = 0;  // bit 0 not shaped
    int32_t min_length = -1, max_length = -1, min_density = -1, max_density = -1;
    std::vector<int32_t> colors;  // ascending
    std::vector<tissue_swapst *> swaps;  // owned

    layer_tissue_conditionst() = default;
    ~layer_tissue_conditionst();
    layer_tissue_conditionst(const layer_tissue_conditionst &) = delete;
    layer_tissue_conditionst &operator=(const layer_tissue_conditionst &) = delete;
};

struct layer_item_conditionst {
    std::vector<int32_t> castes;       // -1 any caste
    std::vector<int16_t> body_parts;   // -1 any part
    int16_t item_type = -1;
    std::vector<int32_t> subtypes;     // ascending; empty for any
    uint32_t flags = 0;
    int32_t min_quality = 0, max_quality = 6;
    int32_t min_wear = 0, max_wear = 4;
};

struct layer_material_conditionst {
    std::vector<int32_t> mat_types, mat_indexes;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0;
};

// One layer of a layer set. The generated layer kind and the three palette
// fields are set only by the procedural creature graphics tags.
struct creature_layerst {
    std::string name;
    int32_t tile[3][2] = {};     // texture indexes, 0 for none
    int32_t layer_kind = -1;     // procedural layer value
    int32_t group = -1;          // layer group, -1 outside any
    std::vector<layer_tissue_conditionst *> tissue_conditions;  // owned
    std::vector<layer_bp_conditionst *> bp_conditions;          // owned
    std::vector<std::string> syndrome_classes;
    std::vector<std::string> random_part_names;
    std::vector<int32_t> random_part_indexes, random_part_counts;
    std::vector<int32_t> castes;                  // ascending
    std::vector<int32_t> profession_categories;   // ascending
    int32_t min_haul_count = -1, max_haul_count = -1;
    int32_t min_body_size = -1;
    std::vector<layer_item_conditionst *> worn_items;     // owned
    std::vector<layer_item_conditionst *> shut_off_items; // owned
    std::vector<int32_t> dyes;                    // ascending, -1 for undyed
    layer_material_conditionst *material = nullptr;  // owned
    uint32_t flags = 0;
    std::vector<int32_t> palette_positions, palette_rows;
    int32_t body_palette = -1;   // row of the standard body palette, 1 to 11
    int32_t beast_palette = -1;  // row of the standard beast palette, 1 to 11
    std::string palette_name;

    creature_layerst() = default;
    ~creature_layerst();
    creature_layerst(const creature_layerst &) = delete;
    creature_layerst &operator=(const creature_layerst &) = delete;
};

struct layer_setst {
    int32_t texture_state = 0;     // 0 DEFAULT
    int16_t profession = -1;       // -1 none
    int32_t entity_link_type = -1;
    int32_t site_link_type = -1;
    std::string name;              // a free name: a position title; empty for none
    std::vector<creature_layerst *> layers;  // owned, file order
    std::vector<palettest *> palettes;       // owned, file order
    int32_t open_group = -1;
    int32_t group_count = 0;
    uint64_t flags = 0;
    std::vector<layer_bp_conditionst *> group_conditions;  // owned

    layer_setst() = default;
    ~layer_setst();
    layer_setst(const layer_setst &) = delete;
    layer_setst &operator=(const layer_setst &) = delete;
};

// Sizes of the plain sprite tables.
inline constexpr int32_t CREATURE_TEXTURE_STATES = 7;   // DEFAULT .. CORPSE
inline constexpr int32_t CREATURE_ENTITY_LINKS = 18;
inline constexpr int32_t CREATURE_SITE_LINKS = 10;
inline constexpr int32_t CREATURE_PROFESSIONS = 135;
inline constexpr int32_t CREATURE_SMALL_TEXTURES = 12;  // VERMIN .. HIVE
inline constexpr int32_t CREATURE_SPRITE_COLUMNS = 3, CREATURE_SPRITE_ROWS = 2;

// One sprite: up to 3 columns by 2 rows of texture indexes, [column][row].
using creature_sprite_cellst = int32_t[CREATURE_SPRITE_COLUMNS][CREATURE_SPRITE_ROWS];

// A sprite set under a free name (a position title, for one), per texture state;
// variant 1 is the grey copy of each tile.
struct creature_named_graphicsst {
    std::string name;
    creature_sprite_cellst sprites[2][CREATURE_TEXTURE_STATES] = {};
    uint8_t add_color[CREATURE_TEXTURE_STATES] = {};
    int32_t composites[2][CREATURE_TEXTURE_STATES] = {};  // built and cached by the sprite composition
};

struct creature_graphicsst {
    // Plain sprites per texture state, and per state with an entity link, a
    // site link or a profession; variant 1 is the grey copy. A flag asks the
    // drawing to tint the sprite; a composite is the whole multi-tile sprite,
    // built once by the sprite composition.
    creature_sprite_cellst state_sprites[2][CREATURE_TEXTURE_STATES] = {};
    uint8_t state_add_color[CREATURE_TEXTURE_STATES] = {};
    int32_t state_composites[2][CREATURE_TEXTURE_STATES] = {};
    creature_sprite_cellst entity_link_sprites[2][CREATURE_TEXTURE_STATES][CREATURE_ENTITY_LINKS] = {};
    uint8_t entity_link_add_color[CREATURE_TEXTURE_STATES][CREATURE_ENTITY_LINKS] = {};
    int32_t entity_link_composites[2][CREATURE_TEXTURE_STATES][CREATURE_ENTITY_LINKS] = {};
    creature_sprite_cellst site_link_sprites[2][CREATURE_TEXTURE_STATES][CREATURE_SITE_LINKS] = {};
    uint8_t site_link_add_color[CREATURE_TEXTURE_STATES][CREATURE_SITE_LINKS] = {};
    int32_t site_link_composites[2][CREATURE_TEXTURE_STATES][CREATURE_SITE_LINKS] = {};
    creature_sprite_cellst profession_sprites[2][CREATURE_TEXTURE_STATES][CREATURE_PROFESSIONS] = {};
    uint8_t profession_add_color[CREATURE_TEXTURE_STATES][CREATURE_PROFESSIONS] = {};
    int32_t profession_composites[2][CREATURE_TEXTURE_STATES][CREATURE_PROFESSIONS] = {};
    std::vector<creature_named_graphicsst *> named;  // owned, order of first mention
    std::vector<layer_setst *> layer_sets;  // owned, file order
    int32_t small_sprites[CREATURE_SMALL_TEXTURES] = {};  // vermin, swarms, remains, hive
    int32_t egg = 0, list_icon = 0, skeleton_with_skull = 0, skeleton = 0;
    // Filled by the sprite composition when a creature of a profession is
    // drawn from its layer sets without a unit.
    std::vector<int32_t> generic_cells[CREATURE_PROFESSIONS][6];
    std::vector<int32_t> generic_composites[CREATURE_PROFESSIONS];
    int32_t glow = 0, glow_left_gone = 0, glow_right_gone = 0, glow_child = 0;

    // The named entry of that name (the last one made), or null.
    creature_named_graphicsst *find_named(const std::string &name) const;

    // The map layer set for a texture state: the first non-portrait set of
    // that state whose name (when one is asked), entity link (0 to 17) and
    // site link (0 to 9) agree and whose profession is the one asked (any,
    // with -1). For DEFAULT and CORPSE, failing that, the state's plain set.
    const layer_setst *find_layer_set(int32_t state, const std::string &name, int32_t entity_link,
                                      int32_t site_link, int32_t profession) const;

    creature_graphicsst() = default;
    ~creature_graphicsst();
    creature_graphicsst(const creature_graphicsst &) = delete;
    creature_graphicsst &operator=(const creature_graphicsst &) = delete;
};
