#pragma once
// What world generation, the map and item texts ask of the finalised plants:
// a plant's name, and random trees, shrubs and grasses, any or suited to an
// environment. Temperature tolerance is plant_rawst::tolerates_temperature;
// the biome's plant flag is biome_plant_flag (both in defs/plant_raw.h).
// The picks draw one random number only when there are two or more
// candidates.

#include <cstdint>
#include <string>

// False, `out` untouched, for an index outside the plants; else the name (or
// plural), its first letter raised when it is a to z and `capitalize` is set.
bool get_plant_name(int32_t plant_index, std::string &out, bool capitalize, bool plural);

struct plant_listst;

// The plant's material of a product slot (0 the plant itself, 1 its wood, 2
// its drink, 3 its seed, 4 its thread, 5 its mill product, 6 to 8 its
// extracts); -1 and -1 for an index outside the plants or a slot outside 0
// to 8.
void get_listed_material(const plant_listst &plants, int32_t plant_index, int32_t kind, int16_t &mat_type,
                         int32_t &mat_index);

// A random tree or shrub index, or -1 when there is none.
int32_t pick_random_tree();
int32_t pick_random_shrub();

// The environment a plant must suit: flag a (WET or DRY) required, flag b
// (the biome's, -1 for none) required too, the moral kind of the place, two
// temperatures to stand and a depth range the plant's must meet.
struct plant_environmentst {
  int32_t flag_a = -1, flag_b = -1;
  bool savage = false, evil = false, good = false;
  uint16_t temperature1 = 60001, temperature2 = 60001;
  int32_t depth_low = 0, depth_high = 0;
};

// A random plant index of that category suiting the environment, or -1.
int32_t pick_tree_for_environment(const plant_environmentst &environment);
int32_t pick_shrub_for_environment(const plant_environmentst &environment);
int32_t pick_grass_for_environment(const plant_environmentst &environment);
