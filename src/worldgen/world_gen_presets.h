#pragma once
// The parameter sets the world creation screen makes without the detailed
// editor: the set of the seven basic-option choices and the medium island
// that an unattended generation uses when no stored set is named.

#include <cstdint>

struct world_gen_param_setst;

inline constexpr int32_t BASIC_CHOICE_COUNT = 7;
// The basic choices in title order: world size, history length,
// civilizations, sites, beasts, savagery, minerals; each 0 to 4.
enum basic_choice : int32_t {
  BASIC_WORLD_SIZE,
  BASIC_HISTORY_LENGTH,
  BASIC_CIV_COUNT,
  BASIC_SITE_COUNT,
  BASIC_BEAST_COUNT,
  BASIC_SAVAGERY,
  BASIC_MINERALS,
};

// Dimensions, their defaults and the size column of world size 0 (pocket)
// to 4 (large).
void apply_world_size_column(world_gen_param_setst &set, int32_t size);
// The whole set of the basic choices, titled "CREATE WORLD NOW = " and the
// choices plus one; out-of-range choices are kept within 0 to 4.
void make_basic_param_set(world_gen_param_setst &set, const int32_t choices[BASIC_CHOICE_COUNT]);
// The side of world size 0 (17) to 4 (257).
int32_t world_size_side(int32_t size);
// The defaults of the size's side with the island overrides of the built-in
// ISLAND sets.
void apply_island_overrides(world_gen_param_setst &set, int32_t size);
// "MEDIUM ISLAND": a 129 x 129 world with the medium size column.
void make_medium_island_set(world_gen_param_setst &set);
