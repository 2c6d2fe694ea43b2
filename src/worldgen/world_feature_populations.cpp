// The wildlife of a run-time map feature: populations added with their
// rolled counts, the changes play makes kept as alterations on the feature's
// description, and those alterations applied when the feature is made again.

#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_features.h"

int32_t roll_population_count(int16_t species, int32_t square_count)
{
  const creature_handlerst &creatures = world.raws.creatures;
  int32_t c = square_count * creatures.roll_population_number(species);
  if (c < 1) {
    const creature_rawst *raw = creatures.get_creature(species);
    errorlog_write_string((raw ? raw->name[1] : std::string()) + ": Null Pop Num");
  }
  const int32_t group = square_count * creatures.roll_group_size(species);
  c = std::max(std::max(c, group), square_count);
  return std::min(c, 10000000);
}

void feature_initst::add_population(int16_t kind, int16_t species, int32_t square_count)
{
  featurest *live = feature.get();
  if (species == -1 || !live) return;
  for (const auto &population : live->populations)
    if (population->kind == kind && population->race == species) return;
  int32_t count = 10000001;
  if ((kind == 0 || kind == 1) && get_type() != FEATURE_UNDERWORLD_FROM_LAYER)
    count = roll_population_count(species, square_count);
  auto population = std::make_unique<population_entryst>();
  population->kind = kind;
  population->race = species;
  population->count = population->count_max = count;
  live->populations.push_back(std::move(population));
}

void feature_initst::apply_alterations()
{
  featurest *live = feature.get();
  if (!live) return;
  for (const auto &alteration : alterations) {
    if (const auto *pop_max = dynamic_cast<const feature_alteration_new_pop_maxst *>(alteration.get())) {
      const int32_t i = pop_max->population_index;
      if (i < 0 || size_t(i) >= live->populations.size()) continue;
      live->populations[size_t(i)]->count_max = pop_max->new_max;
      live->populations[size_t(i)]->count = pop_max->new_max;
    } else if (const auto *lava = dynamic_cast<const feature_alteration_new_lava_fill_zst *>(alteration.get())) {
      if (live->kind == FEATURE_MAGMA_POOL || live->kind == FEATURE_VOLCANO) live->lava_fill_z = lava->lava_fill_z;
    }
  }
}

void feature_initst::change_population_count(int32_t population_index, int32_t delta)
{
  featurest *live = feature.get();
  if (!live || population_index < 0 || size_t(population_index) >= live->populations.size()) return;
  int32_t &count = live->populations[size_t(population_index)]->count;
  if (count == 10000001) return;
  count = int32_t(std::min<int64_t>(int64_t(count) + delta, 10000000));
}

void feature_initst::store_population_alterations(bool keep_feature)
{
  featurest *live = feature.get();
  if (!live) return;
  for (size_t i = alterations.size(); i-- > 0;)
    if (alterations[i]->get_type() == FEATURE_ALTERATION_NEW_POP_MAX) alterations.erase(alterations.begin() + std::ptrdiff_t(i));
  for (size_t i = live->populations.size(); i-- > 0;) {
    const population_entryst &population = *live->populations[i];
    if (population.count == population.count_max) continue;
    auto alteration = std::make_unique<feature_alteration_new_pop_maxst>();
    alteration->population_index = int32_t(i);
    alteration->new_max = population.count;
    alterations.push_back(std::move(alteration));
  }
  if (!keep_feature) delete_feature();
}

void feature_initst::leave_map_tile(int32_t mid_x, int32_t mid_y, bool unload)
{
  featurest *live = feature.get();
  if (!live) return;
  std::vector<int16_t>(&places)[4] = live->scratch_lists;
  for (size_t i = std::min({places[0].size(), places[1].size(), places[2].size(), places[3].size()}); i-- > 0;) {
    if (places[0][i] != mid_x || places[1][i] != mid_y) continue;
    for (std::vector<int16_t> &list : places) list.erase(list.begin() + std::ptrdiff_t(i));
  }
  if (!places[0].empty()) return;
  store_population_alterations(!unload);
}
