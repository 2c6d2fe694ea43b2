/*
 * Copies item words out of the plant definitions; both lookups go through one checked access that
 * gives null for a bad index or an empty slot.
 */
#include "world/plant_item_names.h"

#include "defs/plant_raw.h"

namespace {

const plant_rawst *plant_at(const plant_listst &plants, int32_t plant)
{
  if (plant < 0 || size_t(plant) >= plants.plants.size()) return nullptr;
  return plants.plants[size_t(plant)];
}

}  // namespace

void get_plant_seed_name(const plant_listst &plants, std::string &out, int32_t plant)
{
  if (const plant_rawst *raw = plant_at(plants, plant)) out = raw->seed_plural;
}

void get_plant_growth_name(const plant_listst &plants, std::string &out, int32_t plant, int32_t growth, bool plural)
{
  const plant_rawst *raw = plant_at(plants, plant);
  // The growth's slot may be null too, so it is tested before being read.
  if (!raw || growth < 0 || size_t(growth) >= raw->growths.size() || !raw->growths[size_t(growth)]) return;
  const plant_growthst &g = *raw->growths[size_t(growth)];
  out = plural ? g.name_plural : g.name;
}
