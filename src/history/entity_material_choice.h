#pragma once
// What an item made for an entity is made of: one material drawn from the
// entity's resource lists for the kind of item wanted.
#include <cstdint>

struct historical_entityst;

// The material kinds the arrival's containers and wagons ask for.
inline constexpr int16_t ENTITY_MATERIAL_GLASS_ITEM = 7;
inline constexpr int16_t ENTITY_MATERIAL_BARREL = 8;
inline constexpr int16_t ENTITY_MATERIAL_CLOTH = 9;
inline constexpr int16_t ENTITY_MATERIAL_CAGE = 10;

// Chooses a material of the kind for the entity into the two outputs; a
// kind outside 0..33 leaves them unchanged. The kinds above are chosen from
// their lists (every other kind gives (-1, -1) for now, and cloth offers no
// shrub thread when the entity has no cloth). An empty list falls back to
// what the world provides: green glass for glass items, the wood of a random
// tree for barrels, any ordinary inorganic for cages; (-1, -1) when nothing
// qualifies, which callers must accept. A null entity gets no material.
void pick_entity_material(const historical_entityst *entity, int16_t &out_type, int32_t &out_index, int16_t kind,
                          bool cheapest);
