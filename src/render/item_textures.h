#pragma once
// The picture of an item in graphics mode: everything that changes its look
// (its material's colour, the class of its material, its quality, its pile
// size) packed into the key of its kind's sprite cache, which composes the
// picture once per key. Kinds without a composed picture yet answer 0 and
// draw as their character.

#include <cstdint>

struct itemst;

// The colour byte of a material, which tints every picture drawn in it: 1 +
// the first colour its solid-state colour pattern lists; 0 when the material
// does not resolve, has no pattern, or the colour is past 254.
int32_t material_color_byte(int16_t mat_type, int32_t mat_index);

// The colour byte an item shows: the first thread or coloration decoration
// that gives a colour (its own colour, else its dye's material colour), else
// its own material's colour byte.
int32_t item_colour_byte(const itemst &item);

// A small-creature picture of the caste's graphics, else of the creature's
// (entry: VERMIN 0, VERMIN_ALT 1, SWARM_LARGE 2, SWARM_MEDIUM 3, SWARM_SMALL
// 4, LIGHT_VERMIN 5 .. LIGHT_SWARM_SMALL 9, REMAINS 10, HIVE 11); 0 for an
// invalid race or an undefined picture.
int32_t creature_small_sprite(int16_t race, int32_t caste, int32_t entry);

// A plant's own pictures of its picked plant and of its seeds (the plant
// graphics' PICKED and SEED), and of its growth number `growth` as an item
// (GROWTH_PICKED); 0 for an index outside the plant list or a picture the
// graphics never set.
int32_t get_plant_item_texture(int32_t plant);
int32_t get_plant_seed_texture(int32_t plant);
int32_t get_plant_growth_texture(int32_t plant, int32_t growth);

// The look of a material: 0 wood, 1 stone, 2 metal, 3 glass (and gems).
int32_t material_look_class(int16_t mat_type, int32_t mat_index);

// The quality field of a key: the quality level, 6 for an artifact or a
// level past 6.
int32_t item_quality_field(const itemst &item);

// The picture of an item described by type, subtype and material alone
// (menus and lists without an item, and the kinds an item leaves to its
// description): the key from the material's colour and look class; fixed
// graphics for kinds drawn as they are; MISSING_ITEM for a type outside the
// item types. Subtype kinds draw their kind's graphic.
int32_t get_item_type_texture(uint32_t frame_ms, int32_t item_type, int16_t subtype, int16_t mat_type,
                              int32_t mat_index);

// The item's texture at the frame's clock; 0 for nothing to draw.
int32_t get_item_texture(const itemst &item, uint32_t frame_ms);
