#pragma once
// Tile material and material words: natural tiles do not store their
// material, so it is worked out from the tile type, the block's square
// events, the geology of the world square and the map features. Beside it,
// the words a material is named by: its class word in a matter state, its
// stone and gem names, the name of a cut gem of a shape, and the craft item
// kinds a material can make.
//
// These queries only read: where the geology has no layer to give, the
// stand-in stone comes from the tile's position, never from the game's random
// sequence, so the same tile always answers the same.

#include <cstdint>
#include <string>

struct block_square_event_frozen_liquidst;
struct block_square_event_grassst;
struct block_square_event_mineralst;
struct worldst;

// The tile's item kind (BOULDER, ROUGH for a gem stone, or the construction's
// item), subtype, material and matter state (0 solid, 1 liquid, 3 powder).
void get_tile_material(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &item_type, int16_t &item_subtype,
                       int16_t &mat_type, int32_t &mat_index, int16_t &mat_state);
// The material reference alone.
void get_tile_material(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &mat_type, int32_t &mat_index);

block_square_event_frozen_liquidst *find_frozen_liquid_at(const worldst &world, int16_t x, int16_t y, int16_t z);
block_square_event_mineralst *find_mineral_vein_at(const worldst &world, int16_t x, int16_t y, int16_t z);
// The first grass event with grass on the tile.
block_square_event_grassst *find_grass_at(const worldst &world, int16_t x, int16_t y, int16_t z);
// The lava stone of the region details of the tile's square, -1 when none.
int32_t get_region_lava_stone(const worldst &world, int16_t x, int16_t y, int16_t z);
// Whether the inorganic (an index of the world's list) has the SOIL flag.
bool inorganic_is_soil(const worldst &world, int32_t index);

// Writes the class word of the material (output emptied first); false, with
// "unknown material", when it does not decode. Class flags name the generic
// materials of index -1: 1 plant, 2 or 0x80 wood, 4 cloth, 8 silk, 0x10
// leather, 0x20 bone, 0x40 shell, 0x100 soap, 0x200 ivory/tooth, 0x400 horn,
// 0x800 pearl, 0x1000 yarn.
bool get_material_class_word(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index,
                             uint32_t class_flags, bool adjective, int16_t mat_state);
bool get_material_stone_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index);
bool get_material_gem_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index, bool plural);
// The name of a cut gem: count 1 singular, above 1 plural, 0 or less the
// collective form; false for a shape outside the shape list.
bool get_gem_shape_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index, int32_t shape,
                        int32_t count, uint32_t class_flags);
// A craft item kind the material can make (GEM for most gems and glass).
void choose_random_item_kind_for_material(worldst &world, int16_t &item_type, int16_t &item_subtype,
                                          int16_t mat_type, int32_t mat_index, bool no_large_items);
// How much vermin like the material: 10, 5 or 0.
int32_t get_material_vermin_rating(worldst &world, int16_t mat_type, int32_t mat_index);
