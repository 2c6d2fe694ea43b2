#pragma once
// Bringing a tree down: the fall itself, whose trunk and branch tiles fly off
// as logs away from the feller while the tree leaves the map, and the
// woodcutter's side of it, which ends the felling job with its rewards and
// lines up the designated trees next door.

#include <cstdint>

struct unitst;

// The tree at (tree_x, tree_y, tree_z) falls. The feller's position only
// gives the direction the logs fly; the feller (or null) is their thrower.
// Without a plant, a tree body or a wood material no logs are made, and the
// tree tile is cleared all the same.
void fell_tree(int16_t feller_x, int16_t feller_y, int16_t tree_x, int16_t tree_y, int16_t tree_z, unitst *feller);

// The unit, whose job is the felling job, fells the tree: the adventurer is
// told and trained, a keepstead woodcutter is paid, ends the job as done,
// posts the jobs of the designated trees around it and seeks the next one.
void choptree(unitst &unit, int16_t tree_x, int16_t tree_y, int16_t tree_z);
