#pragma once
// The working resource lists an entity derives from its saved ones: the
// powders that cook and that dye, and the materials of its flasks, quivers
// and backpacks. Rebuilt after every load.

#include <cstdint>

struct historical_entityst;

// The organic material list that holds the entity's powders.
inline constexpr int32_t ENTITY_POWDER_MATERIAL_LIST = 20;

// Empties and rebuilds the five derived lists: the cooking and dye powders
// in powder order, then every leather, from the last to the first, into the
// flask, quiver and backpack lists.
void build_derived_resource_lists(historical_entityst &entity);
