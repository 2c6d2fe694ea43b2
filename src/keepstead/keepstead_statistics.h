#pragma once
// The figures the keepstead is judged by, counted again from the world:
// its food and drink stocks, its created wealth and its population. Each
// count overwrites its own fields of the play state's statistics record and
// depends on no earlier count; callers run one just before they need it.

#include <cstdint>
#include <vector>

struct historical_entityst;
struct map_blockst;
struct plotinfost;
struct unitst;

// What one smoothed or constructed tile adds to the structures' wealth.
inline constexpr int32_t WORKED_TILE_VALUE = 5;
inline constexpr int32_t COUNTED_ITEM_TYPES = 93;
inline constexpr int32_t COUNTED_PROFESSIONS = 135;

// The finer counts kept beside the play state's statistics record. Every
// reader recounts before it looks, so they are not saved.
struct keepstead_countsst {
  // With the wealth: stack sizes by item type, weapons by subtype (sized to
  // the weapon definitions) and the map blocks' worked tiles.
  int32_t item_counts[COUNTED_ITEM_TYPES] = {};
  std::vector<int32_t> weapon_counts;
  int32_t worked_tiles = 0;
  // With the population: citizens by profession (office holders apart), by
  // stress (below 20000, 50000, 100000, and above), the eaters (carnivores,
  // the rest), the tame (hunting and war animals, the rest) and the fighters
  // with their summed fighting value.
  int16_t profession_counts[COUNTED_PROFESSIONS] = {};
  int32_t stress_levels[4] = {};
  int16_t food_consumers[2] = {};
  int16_t trained_animals = 0, other_tame = 0;
  int16_t fighters = 0;
  int32_t fighting_value = 0;
  // Discovered map features in the order kept: rivers, underground, other,
  // magma, layers.
  int16_t discovered_features[5] = {};
};
extern keepstead_countsst keepstead_counts;

// Food and drink stocks: the stack sizes of edible goods by kind.
void count_goods(plotinfost &p);
// Created wealth by category, the value of what citizens carry and of the
// goods brought from outside (not part of created wealth). Nothing in the
// arena.
void count_wealth(plotinfost &p);
// Citizens who can learn (with the group's living members away from the
// map), those of them who hold an office of the keepstead's group, the rest
// by profession, every citizen's stress band, the eaters, the tame animals
// and the fighters with their fighting value.
void count_population(plotinfost &p);
// The discovered features of the local map: rivers, underground features,
// other features, magma and layers.
void count_discovered_features(plotinfost &p);

// The block's smoothed and constructed tiles: their value added to the
// wealth and their number to the count.
void add_worked_tile_wealth(const map_blockst &block, int32_t &wealth, int32_t &count);
// Whether the unit eats: not while it rides its carrier in mood 8, not as an
// animated body or a ghost, and otherwise unless NO_EAT applies to it (a
// curse can add or remove it).
bool needs_food(const unitst &unit);
// A citizen who can learn and works or fights: the professions 0 to 73, 75
// to 97, 102 and 111 to 134.
bool is_worker(const unitst &unit);
// The unit's worth in a fight: its best weapon or unarmed skill with its
// shield and armour skills, times five, then a hundredth of its strength,
// agility, toughness, endurance and willpower.
int32_t get_fighting_value(const unitst &unit);

// The keepstead as the entity knows it: the entity's copy of the play
// state's statistics (made when it has none) taken again from the counts
// just made, dated the current season and year.
void refresh_entity_report(historical_entityst &entity, const plotinfost &p);
