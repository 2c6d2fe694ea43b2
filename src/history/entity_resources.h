#pragma once
// The working resource lists an entity derives from its saved ones: the
// powders that cook and that dye, and the materials of its flasks, quivers
// and backpacks. Rebuilt after every load.

struct historical_entityst;

// Empties and rebuilds the five derived lists: the cooking and dye powders
// in powder order, then every leather, from the last to the first, into the
// flask, quiver and backpack lists.
void build_derived_resource_lists(historical_entityst &entity);
