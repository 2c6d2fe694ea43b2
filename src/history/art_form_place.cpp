/*
 * Gathers the races living wild at one place, so that an art form can borrow a creature from its
 * surroundings. The surface search filters the populations of the square's region, while the
 * underground search picks one layer at random and takes the populations of the region found
 * there. Both give an empty list when the place leads nowhere. The two helpers at the end narrow a
 * list by alignment, which the surface search alone ever marks.
 */
#include "history/art_form_place.h"

#include <algorithm>

#include "defs/creature/creature_temperature.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "core/random.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

std::vector<wild_candidatest> surface_wild_creatures(const art_form_contextst &context)
{
  std::vector<wild_candidatest> found;
  const world_datast *data = world.world_data;
  const int32_t x = context.x, y = context.y;
  // The nested lists are checked as well as the map size, because both are indexed below. A
  // context without a place, with x at -1, ends here.
  if (!data || x < 0 || y < 0 || x >= data->width || y >= data->height || size_t(x) >= data->squares.size() ||
      size_t(y) >= data->squares[size_t(x)].size())
    return found;
  const int32_t index = data->squares[size_t(x)][size_t(y)].region_index;
  if (index < 0 || size_t(index) >= data->regions.size() || !data->regions[size_t(index)]) return found;
  const world_regionst &region = *data->regions[size_t(index)];
  if (region.type == 4 || region.type == 5) return found;
  uint16_t low = 0, high = 0;
  data->get_temperature_range(x, y, low, high);
  const int32_t biome = data->get_biome_type(x, y);
  const int32_t savagery = data->value(x, y, WORLD_SQUARE_SAVAGERY);
  const int32_t evil = data->value(x, y, WORLD_SQUARE_EVILNESS);
  const creature_handlerst &creatures = world.raws.creatures;
  for (const population_entryst *population : region.populations) {
    // Races are not merged: one with two matching populations appears twice and weighs double in
    // an even draw.
    if (!population || population->count == 0) continue;
    if (population->kind != 0 && population->kind != 1 && population->kind != 3 && population->kind != 4) continue;
    const int16_t race = population->race;
    if (race < 0 || size_t(race) >= creatures.creatures.size() || !creatures.creatures[size_t(race)]) continue;
    if (!creatures.creature_lives_in_biome(race, biome)) continue;
    const creature_rawst &creature = *creatures.creatures[size_t(race)];
    // Standing both ends of the range is required, so a creature fit for the cold season but not
    // the hot one is dropped.
    if (!creature_stands_temperature(creature, low) || !creature_stands_temperature(creature, high)) continue;
    const bool savage = creatures.creature_has_flag(race, CREATURE_RAW_FLAG_SAVAGE);
    const bool wicked = creatures.creature_has_flag(race, CREATURE_RAW_FLAG_EVIL);
    const bool good = creatures.creature_has_flag(race, CREATURE_RAW_FLAG_GOOD);
    // Savage and evil creatures need a value of 66 or more, good ones an evil value of 32 or less.
    // At savagery 70 and evil 50 a savage creature passes, while an evil or good one fails. A
    // creature flagged both evil and good never passes.
    if ((savage && savagery <= 65) || (wicked && evil <= 65) || (good && evil >= 33)) continue;
    found.push_back({race, savage || wicked || good});
  }
  return found;
}

std::vector<wild_candidatest> underground_wild_creatures(const art_form_contextst &context)
{
  std::vector<wild_candidatest> found;
  const world_datast *data = world.world_data;
  const int32_t x = context.x, y = context.y;
  if (!data || !data->in_map(x, y)) return found;
  const size_t cx = size_t(x >> 4), cy = size_t(y >> 4);
  if (cx >= data->chunk_index.size() || cy >= data->chunk_index[cx].size()) return found;
  const chunk_index_entryst *entry = data->chunk_index[cx][cy];
  if (!entry || !entry->underground_cells) return found;
  const int32_t slot = random_below_int(FEATURE_LAYER_SLOTS);
  // The table covers 16 by 16 squares with five slots each, so one step in x skips 80 entries. For
  // x 37, y 18 and slot 3 the chunk is (2, 1) and the entry is 80 * 5 + 5 * 2 + 3 = 413. A slot of
  // 5 or more would land in the next square's entries.
  const int32_t index = entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + slot)].region;
  if (index < 0 || size_t(index) >= data->underground_regions.size()) return found;
  const world_underground_regionst *region = data->underground_regions[size_t(index)];
  const featurest *feature = region && region->feature_init ? region->feature_init->get_feature() : nullptr;
  if (!feature) return found;
  const creature_handlerst &creatures = world.raws.creatures;
  for (const auto &population : feature->populations) {
    if (!population || population->count == 0) continue;
    if (population->kind != 0 && population->kind != 1 && population->kind != 3 && population->kind != 4) continue;
    if (population->owner_entity_id != -1 || population->origin != -1 || population->origin_extra != -1) continue;
    const int16_t race = population->race;
    if (race < 0 || size_t(race) >= creatures.creatures.size() || !creatures.creatures[size_t(race)]) continue;
    // Biome, temperature and alignment are not tested here, so keep_only_aligned would empty this
    // list.
    found.push_back({race, false});
  }
  return found;
}

bool any_aligned(const std::vector<wild_candidatest> &candidates)
{
  return std::any_of(candidates.begin(), candidates.end(), [](const wild_candidatest &c) { return c.aligned; });
}

void keep_only_aligned(std::vector<wild_candidatest> &candidates)
{
  // The order of those kept is unchanged. Nothing remains if none is aligned, so ask any_aligned
  // first when an empty list is unwelcome.
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [](const wild_candidatest &c) { return !c.aligned; }),
                   candidates.end());
}
