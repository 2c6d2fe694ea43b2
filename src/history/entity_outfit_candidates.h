#pragma once
// The armour and clothing an entity may hand out, sorted for the outfit
// planners: its armour-kind subtypes by protection tier and clothing layer,
// and what those lists read of an armour-kind definition.

#include <cstdint>

struct historical_entityst;
struct armor_properties;

// What the planners read of a body armour, trousers, helm, shoes or gloves
// definition: its armour level, METAL_ARMOR_LEVELS (metal pieces count one
// level higher) and its layering and material flags.
struct armor_definition_infost {
    int16_t armor_level = 0;
    bool metal_armor_levels = false;
    const armor_properties *props = nullptr;
};
// False for another item type or a subtype outside the definitions.
bool get_armor_definition_info(int16_t item_type, int16_t subtype, armor_definition_infost &out);

// The armour kind's item type (ENTITY_ARMOR_KIND_BODY is ARMOR, ...).
int16_t armor_kind_item_type(int32_t armor_kind);

// Rebuilds the entity's weapon skills from its weapon list.
void update_weapon_skills(historical_entityst &entity);

// Empties the entity's uniform candidate lists.
void clear_uniform_candidates(historical_entityst &entity);
// Rebuilds them from its body armour, trousers, helm, shoes and gloves
// lists in list order: each subtype joins every list whose test it passes
// (tier n: level n, or level n - 1 with METAL_ARMOR_LEVELS; under, over and
// cover: level 0 on that layer). A subtype outside its definitions is left
// out with an error-log line naming the entity's definition.
void associate_uniform_items(historical_entityst &entity);
