#pragma once
// Writing a tree's body onto the local map: trunk pieces by how each trunk
// cell joins its neighbours, heavy and light branches, twigs, the sloping
// trunk that tops a trunk column, mushroom caps and their tops, and roots in
// the soil under the base; the dead variant of each piece for a dead tree.

struct plantst;
struct worldst;

// Nothing without a body or a definition. Tiles off the map, in missing
// blocks or held by something other than open space or light growth keep
// their type.
void place_tree_tiles(worldst &world, plantst &plant);
