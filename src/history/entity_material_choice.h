#pragma once
// What an item made for an entity is made of: one material drawn from the
// entity's resource lists for the kind of item wanted.
#include <cstdint>

struct historical_entityst;

// The material kinds, 0 to 33, each naming the resource list it draws from.
inline constexpr int16_t ENTITY_MATERIAL_CLOTH_OR_LEATHER = 0;
inline constexpr int16_t ENTITY_MATERIAL_LEATHER = 1;
inline constexpr int16_t ENTITY_MATERIAL_THREAD_CLOTH = 2;
inline constexpr int16_t ENTITY_MATERIAL_WOOD = 3;
inline constexpr int16_t ENTITY_MATERIAL_IMAGE = 4;
inline constexpr int16_t ENTITY_MATERIAL_STONE = 5;
inline constexpr int16_t ENTITY_MATERIAL_DECORATION = 6;
inline constexpr int16_t ENTITY_MATERIAL_GLASS_ITEM = 7;
inline constexpr int16_t ENTITY_MATERIAL_BARREL = 8;
inline constexpr int16_t ENTITY_MATERIAL_CLOTH = 9;
inline constexpr int16_t ENTITY_MATERIAL_CAGE = 10;
inline constexpr int16_t ENTITY_MATERIAL_WEAPON = 11;
inline constexpr int16_t ENTITY_MATERIAL_RANGED_WEAPON = 12;
inline constexpr int16_t ENTITY_MATERIAL_AMMO = 13;
inline constexpr int16_t ENTITY_MATERIAL_METAL_AMMO = 14;
inline constexpr int16_t ENTITY_MATERIAL_DIGGER = 15;
inline constexpr int16_t ENTITY_MATERIAL_ARMOR = 16;
inline constexpr int16_t ENTITY_MATERIAL_GEM = 17;
inline constexpr int16_t ENTITY_MATERIAL_ANVIL = 24;
inline constexpr int16_t ENTITY_MATERIAL_DRINK = 25;
inline constexpr int16_t ENTITY_MATERIAL_SHEET = 33;

// Chooses a material of the kind for the entity into the two outputs; a
// kind outside 0..33 leaves them unchanged (leather without any leather is
// asked as cloth or leather first). An empty list falls back to what the
// world provides: a shrub's thread for the cloth kinds, a shrub's drink,
// green glass for glass items, the wood of a random tree for barrels, an
// ordinary inorganic (for the equipment kinds one whose material suits that
// equipment); (-1, -1) when nothing qualifies, which callers must accept. A
// null entity always gets a shrub's thread. With `cheapest` the least
// valuable entries of the list are drawn among.
void pick_entity_material(const historical_entityst *entity, int16_t &out_type, int32_t &out_index, int16_t kind,
                          bool cheapest);
