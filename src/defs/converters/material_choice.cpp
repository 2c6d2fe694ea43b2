/*
 * Chooses among parallel candidate lists for callers that need one material or a set of creatures.
 * The material pickers share one backward scan that collects the positions of the smallest value
 * and draws a random number only on a tie, so the values decide whether the random stream moves.
 * The creature filter gathers the biomes around a map square, drops castes that fail a
 * temperature, then narrows the rest to biome dwellers once one turns up. Results go into the
 * caller's variables and nothing is kept between calls.
 */
#include "defs/converters/material_choice.h"

#include <algorithm>
#include <functional>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

int32_t material_value(int16_t type, int32_t index)
{
  const materialst *material = decode_material(world, type, index);
  return material ? material->base_value : 1;
}

void pick_lowest(int32_t &position, size_t count, const std::function<int32_t(size_t)> &value_at)
{
  // An empty tied list doubles as the mark that no value has been seen yet, so the starting lowest
  // of 0 is never compared. Values 3, 1, 2, 1 leave tied as 3, 1: a draw of 0 gives position 3, a
  // draw of 1 position 1. With a count of 0 the position keeps what the caller put there.
  std::vector<int32_t> tied;
  int32_t lowest = 0;
  for (size_t i = count; i-- > 0;) {
    int32_t value = value_at(i);
    if (tied.empty() || value < lowest) {
      tied.clear();
      lowest = value;
    } else if (value > lowest) {
      continue;
    }
    tied.push_back(int32_t(i));
  }
  if (tied.empty()) return;
  position = tied.size() == 1 ? tied[0] : tied[random_below(uint32_t(tied.size()))];
}

std::vector<int32_t> biomes_around(int16_t world_x, int16_t world_y)
{
  std::vector<int32_t> biomes;
  const world_datast *data = world.world_data;
  // With no biomes no candidate can count as fitting, so the filter then goes by temperature
  // alone.
  if (world_x == -1 || !data) return biomes;
  for (int32_t x = world_x - 1; x <= world_x + 1; ++x) {
    for (int32_t y = world_y - 1; y <= world_y + 1; ++y) {
      if (!data->in_map(x, y)) continue;
      int32_t biome = data->get_biome_type(x, y);
      if (std::find(biomes.begin(), biomes.end(), biome) == biomes.end()) biomes.push_back(biome);
    }
  }
  return biomes;
}

constexpr uint16_t NO_TEMPERATURE = TEMPERATURE_NONE;

bool stands(const caste_rawst &caste, uint16_t temperature)
{
  if (temperature == NO_TEMPERATURE) return true;
  // Both bounds are inclusive: with a low bound of 9900, 9900 passes and 9899 fails.
  if (caste.safe_low_temp != NO_TEMPERATURE && temperature < caste.safe_low_temp) return false;
  if (caste.safe_high_temp != NO_TEMPERATURE && temperature > caste.safe_high_temp) return false;
  return true;
}

const caste_rawst *find_caste(int16_t race, int16_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return nullptr;
  const auto &castes = creatures[size_t(race)]->caste;
  if (caste < 0 || size_t(caste) >= castes.size()) return nullptr;
  return castes[size_t(caste)];
}

}  // namespace

void pick_lowest_value_material(int32_t &position, const std::vector<int16_t> &types,
                                const std::vector<int32_t> &indexes)
{
  pick_lowest(position, std::min(types.size(), indexes.size()),
              [&](size_t i) { return material_value(types[i], indexes[i]); });
}

void pick_lowest_value_material_of_type(int32_t &position, int16_t type, const std::vector<int32_t> &indexes)
{
  pick_lowest(position, indexes.size(), [&](size_t i) { return material_value(type, indexes[i]); });
}

void filter_climate_fit_creatures(std::vector<int32_t> &creatures, std::vector<int16_t> &castes,
                                  const std::vector<int32_t> &candidate_creatures,
                                  const std::vector<int16_t> &candidate_castes, uint16_t temperature1,
                                  uint16_t temperature2, int16_t world_x, int16_t world_y)
{
  // Clearing comes before the candidates are read, so the output vectors must not be the candidate
  // vectors themselves.
  creatures.clear();
  castes.clear();
  const std::vector<int32_t> biomes = biomes_around(world_x, world_y);
  bool found_fitting = false;
  for (size_t i = std::min(candidate_creatures.size(), candidate_castes.size()); i-- > 0;) {
    const int16_t race = int16_t(candidate_creatures[i]);
    const caste_rawst *caste = find_caste(race, candidate_castes[i]);
    if (caste && (!stands(*caste, temperature1) || !stands(*caste, temperature2))) continue;

    bool fits = false;
    for (auto b = biomes.rbegin(); b != biomes.rend() && !fits; ++b)
      fits = world.raws.creatures.creature_has_flag(race, biome_to_creature_flag(*b));
    // The first fitting candidate throws out those gathered on temperature alone, and later
    // misfits are refused. If only the second of three candidates fits, the third is stored, the
    // second replaces it and the first is passed over.
    if (fits && !found_fitting) {
      found_fitting = true;
      creatures.clear();
      castes.clear();
    }
    if (fits || !found_fitting) {
      creatures.push_back(candidate_creatures[i]);
      castes.push_back(candidate_castes[i]);
    }
  }
}
