#pragma once
// The item, material and statue part of the graphics files:
// gem shapes, the material tiles of cheese, boulders, rough gems, bars and
// wood, the item subtype tiles of food, armour, gloves, helms, legwear,
// shoes, shields and toys, the trap component, weapon, ammunition, siege
// ammunition and tool contexts with their tile names, and the statue
// contexts of item types and subtypes, creatures, castes and shapes. The file
// reader offers each tag here at three points of its handler order.

#include <cstdint>
#include <string>

#include "defs/graphics/layer_set_reader.h"

struct caste_rawst;
struct creature_rawst;
struct descriptor_shape_rawst;
struct graphics_storest;
struct itemdef_ammost;
struct itemdef_siegeammost;
struct itemdef_toolst;
struct itemdef_trapcompst;
struct itemdef_weaponst;

// The contexts of this part that are open while one file is read.
struct item_graphics_read_statest {
    // A statue context of an item type or subtype: its two tiles.
    int32_t *statue_item_top = nullptr, *statue_item_bottom = nullptr;
    creature_rawst *statue_creature = nullptr;
    caste_rawst *statue_caste = nullptr;
    descriptor_shape_rawst *statue_shape = nullptr;
    itemdef_trapcompst *trapcomp = nullptr;
    itemdef_weaponst *weapon = nullptr;
    itemdef_ammost *ammo = nullptr;
    itemdef_siegeammost *siegeammo = nullptr;
    itemdef_toolst *tool = nullptr;

    void close() { *this = item_graphics_read_statest{}; }
};

// Where the file reader offers a tag: before the tile page and palette tags
// (shapes, statues, materials), after them (the item subtypes, the item
// contexts and the names that belong to them), and after the custom building
// icons (the tool names, while a tool is open).
enum class item_graphics_step { before_pages, item_subtypes, tool_names };

enum class item_graphics_result {
    not_taken,
    taken,
    // A context tag of this part succeeded (or STATUE_ITEM_GRAPHICS was
    // met): the file reader closes every context of its own; this part has
    // already closed its others.
    opened,
};

item_graphics_result read_item_graphics_tag(item_graphics_read_statest &state, graphics_storest &store,
                                            item_graphics_step step, const std::string &name,
                                            const layer_arg_readert &arg);
