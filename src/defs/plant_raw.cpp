/*
 * Answers lookups on finished plant definitions: the flag bit of a biome, whether a plant grows in
 * any surface biome, and one print of a growth, with -1, false or null for input out of range.
 */
#include "defs/plant_raw.h"

int32_t biome_plant_flag(int32_t biome)
{
  // The bits lie in three runs: biome 0 gives 22, biome 31 gives 59 and biome 48 gives 53.
  if (biome >= 0 && biome <= 30) return biome + 22;
  if (biome >= 31 && biome <= 47) return biome + 28;
  if (biome >= 48 && biome <= 50) return biome + 5;
  return -1;
}

bool definition_has_flag_in_set(const std::vector<plant_rawst *>& plants, int32_t index) {
  if (index < 0 || index >= (int32_t)plants.size()) return false;
  const flagarrayst& flags = plants[index]->flags;
  // Bits 53 to 58 are left out: biomes 48 to 50, good, evil and savage.
  for (int32_t bit = 22; bit <= 52; ++bit)
    if (flags.is_set(bit)) return true;
  for (int32_t bit = 59; bit <= 75; ++bit)
    if (flags.is_set(bit)) return true;
  return false;
}

plant_growth_printst* plant_sub_entry(const std::vector<plant_rawst *>& plants, int16_t growth_index,
                                      int16_t mat_type, int32_t plant_index, int32_t entry_index) {
  if (mat_type < 419 || mat_type > 618) return nullptr;
  if (plant_index < 0 || plant_index >= (int32_t)plants.size()) return nullptr;
  const plant_rawst* plant = plants[plant_index];
  if (growth_index < 0 || growth_index >= (int32_t)plant->growths.size()) return nullptr;
  const plant_growthst* growth = plant->growths[growth_index];
  if (entry_index < 0 || entry_index >= (int32_t)growth->prints.size()) return nullptr;
  return growth->prints[entry_index];
}
