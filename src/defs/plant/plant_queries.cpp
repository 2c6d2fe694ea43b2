/*
 * Answers questions about plants by filtering one category list against an environment and drawing
 * one of the plants that remain. The category lists are filled by plant_rawst::finalize, so until
 * it has run the picks find nothing and return -1. The results are indexes into the full plant
 * list, not positions within a category. Apart from the random draw, nothing here changes shared
 * state.
 */
#include "defs/plant/plant_queries.h"

#include <vector>

#include "core/random.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// A number outside the flag range counts as not set. An environment whose flag_a is left at -1
// therefore suits no plant.
bool plant_flag_set(const plant_rawst &plant, int32_t flag)
{
  return flag >= 0 && flag < PLANT_FLAG_COUNT && plant.flags.is_set(flag);
}

int32_t pick_from(const std::vector<int32_t> &indexes)
{
  if (indexes.empty()) return -1;
  return indexes[random_below(uint32_t(indexes.size()))];
}

// The first mark found decides: a plant both savage and evil is judged by e.savage alone. A plant
// with no mark suits only a place that is none of the three.
bool suits_moral_kind(const plant_rawst &plant, const plant_environmentst &e)
{
  if (plant.flags.is_set(PLANT_SAVAGE)) return e.savage;
  if (plant.flags.is_set(PLANT_EVIL)) return e.evil;
  if (plant.flags.is_set(PLANT_GOOD)) return e.good;
  return !e.savage && !e.evil && !e.good;
}

bool suits_environment(const plant_rawst &plant, const plant_environmentst &e)
{
  // The two depth ranges must share at least one level, ends included. A plant of 1 to 3 fails a
  // place of 0 to 0, because 1 is above 0, but meets a place of 0 to 1.
  if (plant.underground_depth_max < e.depth_low || plant.underground_depth_min > e.depth_high) return false;
  if (!plant_flag_set(plant, e.flag_a)) return false;
  if (e.flag_b != -1 && !plant_flag_set(plant, e.flag_b)) return false;
  if (!plant.tolerates_temperature(e.temperature2) || !plant.tolerates_temperature(e.temperature1)) return false;
  return suits_moral_kind(plant, e);
}

int32_t pick_for_environment(const std::vector<plant_rawst *> &category, const std::vector<int32_t> &indexes,
                             const plant_environmentst &environment)
{
  std::vector<int32_t> kept;
  // The two vectors are matched by position, and the shorter one ends the loop. The plant's index
  // is kept rather than i.
  for (size_t i = 0; i < category.size() && i < indexes.size(); ++i)
    if (category[i] && suits_environment(*category[i], environment)) kept.push_back(indexes[i]);
  return pick_from(kept);
}

}  // namespace

// Only the plant's first material is judged, and a fixed temperature makes it stand any. Reaching
// a heat point already fails, and so does being at the cold point: with heat damage at 10080 as
// the lowest heat point and cold damage at 9900, the plant stands 9901 to 10079.
bool plant_rawst::tolerates_temperature(uint16_t t) const
{
  if (t == TEMPERATURE_NONE || materials.empty() || !materials[0]) return true;
  const materialst &m = *materials[0];
  if (m.temp_fixed != TEMPERATURE_NONE) return true;
  for (uint16_t point : {m.temp_ignite_point, m.temp_boiling_point, m.temp_melting_point, m.temp_heatdam_point})
    if (point != TEMPERATURE_NONE && t >= point) return false;
  if (m.temp_colddam_point != TEMPERATURE_NONE) return t > m.temp_colddam_point;
  return true;
}

bool get_plant_name(int32_t plant_index, std::string &out, bool capitalize, bool plural)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  if (plant_index < 0 || size_t(plant_index) >= plants.size() || !plants[size_t(plant_index)]) return false;
  const plant_rawst &plant = *plants[size_t(plant_index)];
  out = plural ? plant.name_plural : plant.name;
  if (capitalize && !out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
  return true;
}

int32_t pick_random_tree() { return pick_from(world.raws.plants.tree_indexes); }
int32_t pick_random_shrub() { return pick_from(world.raws.plants.shrub_indexes); }

int32_t pick_tree_for_environment(const plant_environmentst &environment)
{
  const plant_listst &list = world.raws.plants;
  return pick_for_environment(list.trees, list.tree_indexes, environment);
}

int32_t pick_shrub_for_environment(const plant_environmentst &environment)
{
  const plant_listst &list = world.raws.plants;
  return pick_for_environment(list.shrubs, list.shrub_indexes, environment);
}

int32_t pick_grass_for_environment(const plant_environmentst &environment)
{
  const plant_listst &list = world.raws.plants;
  return pick_for_environment(list.grasses, list.grass_indexes, environment);
}

void get_listed_material(const plant_listst &plants, int32_t plant_index, int32_t kind, int16_t &mat_type,
                         int32_t &mat_index)
{
  // Both outputs are set before the checks, so every early return leaves -1 and -1.
  mat_type = -1;
  mat_index = -1;
  if (plant_index < 0 || size_t(plant_index) >= plants.plants.size() || !plants.plants[size_t(plant_index)]) return;
  if (kind < 0 || kind >= PLANT_MAT_SLOT_COUNT) return;
  const plant_rawst &plant = *plants.plants[size_t(plant_index)];
  mat_type = plant.material_types[kind];
  mat_index = plant.material_indexes[kind];
}
