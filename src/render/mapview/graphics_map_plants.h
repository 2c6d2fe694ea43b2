#pragma once
// The graphics map's plants: shrubs and saplings over their ground, and the
// parts of trees (roots, trunks, branches, twigs, mushroom caps) shaped by
// how the tree's body continues around them, with leaves that come, turn to
// autumn shades and fall, and fruit and flowers composed onto the leaves by
// season. Also the seasonal choice of which growth shows on a tile, which
// grass, shrubs and boulders on grass share.

#include <cstdint>

struct graphics_map_tilest;
struct plant_rawst;
struct worldst;

// The growth of the plant whose print shows on the tile now: the growths in
// season and not picked here this year, and among their prints in season the
// one of highest priority (priority 0 never counts; the first of equal ones
// wins). -1 when none shows.
int32_t choose_seasonal_growth(worldst &world, const plant_rawst &plant, int16_t x, int16_t y, int16_t z);

// Fills the tile's fields when its type is a sapling, a shrub or a tree
// part; false for any other type, which is then left untouched.
bool select_plant_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                              graphics_map_tilest &out);

// The slot of the standard tree set holding tree piece n (0-510, the order
// of a plant's own tree set), or -1 outside it.
int32_t default_tree_slot(int32_t piece);
