#pragma once
// The tiles that the graphics files give to item definitions beside their
// named slots, in the groups more than one definition kind
// keeps: the trap positions of weapons and trap components, and the many
// pictures of a tool. Every field is a texture index, 0 for no tile.

#include <cstdint>
#include <vector>

// Weapon and trap component pictures as parts of a trap: the weapon-trap
// picture and the upright spikes of levels 1 to 10, top piece then bottom.
struct trap_position_texturesst {
    int32_t weapon_trap = 0;
    int32_t upright[10][2] = {};

    // Position p of a weapon or trap component key: 1 the weapon trap, 2 to
    // 11 the upright tops of levels 1 to 10, 12 to 21 their bottoms; null for
    // any other position (0, the item itself, among them).
    int32_t *field(int32_t position);
    int32_t at(int32_t position) const;
};

// The weapon tiles in the order of their tags' names.
enum weapon_texture : int32_t {
    WEAPON_TEXTURE_MATERIAL,
    WEAPON_TEXTURE_WOOD_GROWN,
    WEAPON_TEXTURE_WOOD,
    WEAPON_TEXTURE_STONE,
    WEAPON_TEXTURE_ARTIFACT,
    WEAPON_TEXTURE_SPECIAL_MAT,
    WEAPON_TEXTURE_DEFAULT,
    WEAPON_TEXTURE_COUNT
};

// Missile directions (bits 8-10 of a missile key): the graphics files give
// the north and north-west pictures of each set.
inline constexpr int32_t MISSILE_DIRECTIONS = 8;
inline constexpr int32_t MISSILE_NORTH_WEST = 0, MISSILE_NORTH = 1;

// The material classes of the tool and toy pictures.
enum item_material_class : int32_t {
    ITEM_CLASS_WOOD,
    ITEM_CLASS_STONE,
    ITEM_CLASS_METAL,
    ITEM_CLASS_GLASS,
    ITEM_CLASS_COUNT
};

// Where a tool container shows what it holds.
enum tool_container_texture : int32_t {
    TOOL_CONTAINER_WOOD_LIQUID,
    TOOL_CONTAINER_STONE_LIQUID,
    TOOL_CONTAINER_METAL_LIQUID,
    TOOL_CONTAINER_LIQUID,
    TOOL_CONTAINER_WOOD_ITEM,
    TOOL_CONTAINER_STONE_ITEM,
    TOOL_CONTAINER_METAL_ITEM,
    TOOL_CONTAINER_COUNT
};

enum tool_container_top : int32_t {
    TOOL_TOP_PLANT,
    TOOL_TOP_PLANT_SUBTERRANEAN,
    TOOL_TOP_MEAL,
    TOOL_TOP_CHEESE,
    TOOL_TOP_MEAT,
    TOOL_TOP_FISH,
    TOOL_TOP_BAG,
    TOOL_TOP_COUNT
};

enum tool_decoration_texture : int32_t {
    TOOL_DECORATION_SPIKES,
    TOOL_DECORATION_RINGS,
    TOOL_DECORATION_STUDS,
    TOOL_DECORATION_ENGRAVING,
    TOOL_DECORATION_COUNT
};

enum tool_stain_texture : int32_t {
    TOOL_STAIN_BANDS,
    TOOL_STAIN_BLOOD,
    TOOL_STAIN_VOMIT,
    TOOL_STAIN_WATER,
    TOOL_STAIN_MUD,
    TOOL_STAIN_COUNT
};

inline constexpr int32_t TOOL_PICTURES = 7, TOOL_VARIANTS = 4, TOOL_DAMAGE_LEVELS = 3;

struct tool_texturesst {
    int32_t item = 0;
    int32_t container[TOOL_CONTAINER_COUNT] = {};
    std::vector<int32_t> container_tops[TOOL_TOP_COUNT];  // one tile a line, in reading order
    int32_t hive = 0, hive_in_use = 0, hive_products = 0;
    int32_t pictures[ITEM_CLASS_COUNT][TOOL_PICTURES] = {};
    int32_t variants[ITEM_CLASS_COUNT][TOOL_VARIANTS] = {};
    int32_t decorations[TOOL_DECORATION_COUNT] = {};
    int32_t damage[TOOL_DAMAGE_LEVELS] = {};
    int32_t stains[TOOL_STAIN_COUNT] = {};
    // Parallel: the shape descriptor's number and its tile, a pair per line.
    std::vector<int32_t> shape_numbers, shape_textures;
    // The half-transparent picture shown while the tool is being placed,
    // made after every load from the hive picture or else the item's.
    int32_t placement_ghost = 0;
};
