#pragma once
// Growing a tree's body: years of trunk, thickening, heavy and light
// branches, roots and twigs (or a mushroom cap in rings), shaped by the plant
// definition's tree settings and by what stands around the tree. Only the
// body grid changes; place_tree_tiles (world/tree_tiles.h) writes the map.

#include <cstdint>

struct plantst;
struct worldst;

// A fresh body for a tree reaching its first growth: 7 x 7 cells on 10
// levels and one root level, all empty but the trunk at the centre of the
// base level; replaces any body the plant had.
void make_sapling_tree_body(plantst &plant);

// Adds `years` (at least 1) of growth to the plant's body, the years being
// the last `years` of its age (from year 0 when it is younger). Nothing
// without a body or a definition.
void grow_tree_body(worldst &world, plantst &plant, int32_t years);
