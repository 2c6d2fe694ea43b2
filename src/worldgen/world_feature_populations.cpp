// The wildlife of a run-time map feature: populations added with their
// rolled counts, the changes play makes kept as alterations on the feature's
// description, and those alterations applied when the feature is made again.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/population_foods.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Fills a map feature with wildlife and keeps count of it. generate_populations works out a
// habitat, then adds plants and creatures to the live feature through add_population, which
// refuses duplicates and sets the starting count. Queued changes are folded into those counts by
// commit_population_changes, and store_population_alterations records the counts that differ from
// their maximum. Alterations name a population by its index, so apply_alterations depends on the
// list standing in the order it had when they were stored.
constexpr int32_t BIOME_RIVER_FIRST = 42;  // temperate fresh, brackish, salt, then the tropical three
constexpr int32_t BIOME_CAVE_WATER = 48, BIOME_CAVE_CHASM = 49, BIOME_CAVE_LAVA = 50;
constexpr uint16_t NO_LIMIT = 60001;

// Where a feature's wildlife comes from: its biomes, the temperatures it
// must stand and which extra passes it gets.
struct feature_habitatst {
  std::vector<int32_t> biomes;
  // Each bound is unset until a feature type gives it; the magma core sets only the upper one.
  uint16_t low = NO_LIMIT, high = NO_LIMIT;
  bool plants = false, grass = false, fish = false;
};

// The river biome of square (x, y): temperate or tropical by the latitude
// (or, without poles, the warmth), fresh, brackish or salt by the salinity.
int32_t river_biome(const world_datast &data, int32_t x, int32_t y)
{
  const world_squarest &sq = data.square(x, y);
  // Stays true for a pole value outside -1 to 2.
  bool temperate = true;
  if (data.pole == -1) {
    temperate = sq.values[WORLD_SQUARE_TEMPERATURE] < 75;
  } else if (data.pole >= 0 && data.pole <= 2) {
    const int32_t h = data.height;
    // Counts rows from the pole. With two poles it rises to the middle and falls again: at height
    // 129, row 10 gives 20, row 64 gives 128 and row 100 gives 128 + 129 - 200 - 1 = 56.
    int32_t lat = data.pole == 0 ? y : data.pole == 1 ? h - 1 - y : (y < h / 2 ? 2 * y : 2 * (h / 2) + h - 2 * y - 1);
    lat = std::clamp(lat, 0, h - 1);
    // Brings smaller maps to the scale of the largest, so that one limit serves them all: at
    // height 129 a latitude of 85 becomes 170 and is still temperate, while 86 is tropical.
    const int32_t scale = h == 17 ? 16 : h == 33 ? 8 : h == 65 ? 4 : h == 129 ? 2 : 1;
    temperate = lat * scale <= 170;
  }
  const int32_t s = sq.values[WORLD_SQUARE_SALINITY];
  // A tropical river of salinity 50 gives 42 + 3 + 1 = 46.
  return BIOME_RIVER_FIRST + (temperate ? 0 : 3) + (s < 33 ? 0 : s < 66 ? 1 : 2);
}

// A population counts as the first of savage, evil and good it carries.
struct alignmentst {
  bool savage = false, evil = false, good = false;
};

// Picking up to k of the candidates: a random one joins when a draw of 0-99
// falls below its frequency, else it stays for the next choice. Candidates
// that can never pass end the picking with the quota unfilled.
void pick_from(feature_initst &init, std::vector<int16_t> &candidates, int32_t k, int16_t kind, int32_t square_count)
{
  const creature_handlerst &creatures = world.raws.creatures;
  while (k > 0 && !candidates.empty()) {
    // A failed roll neither removes the candidate nor uses up the quota, so without this test a
    // list of species with frequency 0 would loop forever.
    bool any_can_pass = false;
    for (int16_t c : candidates) any_can_pass = any_can_pass || creatures.get_frequency(c) > 0;
    if (!any_can_pass) return;
    const size_t i = random_below(uint32_t(candidates.size()));
    const int32_t roll = int32_t(random_draw() / 21474837);
    // A frequency of 30 passes on rolls 0 to 29; 0 fails each time and 100 always passes.
    if (roll >= creatures.get_frequency(candidates[i])) continue;
    const int16_t species = candidates[i];
    // Removed before the next choice, so one call cannot pick the same entry twice.
    candidates.erase(candidates.begin() + std::ptrdiff_t(i));
    init.add_population(kind, species, square_count);
    // The quota shrinks even when add_population refuses the species because an earlier pass
    // already added it.
    --k;
  }
}

bool is_creature_kind(int16_t kind) { return is_creature_population_kind(kind); }

// Creatures whose castes eat only what the feature lacks leave it.
void drop_unfed_creatures(std::vector<std::unique_ptr<population_entryst>> &list)
{
  const creature_handlerst &handler = world.raws.creatures;
  // Runs backwards so that erasing does not shift the entries still to be visited. Each creature
  // is judged against the list as it stands at its turn, without those already dropped, and is not
  // judged again later.
  for (size_t i = list.size(); i-- > 0;) {
    if (!is_creature_kind(list[i]->kind)) continue;
    const creature_rawst *raw = handler.get_creature(list[i]->race);
    // A creature whose raw cannot be found is kept.
    if (!raw) continue;
    const bool fed = castes_find_their_foods(*raw, list);
    if (!fed) list.erase(list.begin() + std::ptrdiff_t(i));
  }
}

// A deep surface portal draws its own demons and beasts.
void populate_portal(feature_initst &init, int32_t square_count)
{
  const creature_handlerst &creatures = world.raws.creatures;
  std::vector<int16_t> list;
  creatures.list_wild_creatures(list, CREATURE_RAW_FLAG_LARGE_ROAMING, -1, false, true, false, NO_LIMIT, NO_LIMIT, 5, 5);
  pick_from(init, list, 7, 0, square_count);
  // A 31-bit draw gives 0, 1 or 2 with nearly equal chance, and this picks the extra flag for the
  // second group; 2 asks for none.
  const uint32_t which = random_draw() / 715827883;
  const int32_t second = which == 0   ? CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS
                         : which == 1 ? CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE
                                      : -1;
  creatures.list_wild_creatures(list, CREATURE_RAW_FLAG_LARGE_ROAMING, second, which == 0, false, false, NO_LIMIT,
                                NO_LIMIT, 0, 4);
  // Only the second group is filtered; the first seven picks are made before this.
  std::erase_if(list, [&](int16_t c) {
    return creatures.creature_has_flag(c, CREATURE_RAW_FLAG_HAS_ANY_NOT_LIVING) ||
           creatures.creature_has_flag(c, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR);
  });
  pick_from(init, list, 5, 0, square_count);
}

}  // namespace

int32_t roll_population_count(int16_t species, int32_t square_count)
{
  const creature_handlerst &creatures = world.raws.creatures;
  int32_t c = square_count * creatures.roll_population_number(species);
  if (c < 1) {
    const creature_rawst *raw = creatures.get_creature(species);
    errorlog_write_string((raw ? raw->name[1] : std::string()) + ": Null Pop Num");
  }
  const int32_t group = square_count * creatures.roll_group_size(species);
  // The total is at least one whole group per square and at least one creature per square: with 4
  // squares, a number of 3 and a group of 5, the result is the largest of 12, 20 and 4. This also
  // lifts a roll below 1, after it has been logged.
  c = std::max(std::max(c, group), square_count);
  // The cap lies one below 10000001, the value that marks an uncounted population.
  return std::min(c, 10000000);
}

void feature_initst::add_population(int16_t kind, int16_t species, int32_t square_count)
{
  featurest *live = feature.get();
  if (species == -1 || !live) return;
  // Kind and species together identify a population, so repeated passes may offer the same one
  // freely.
  for (const auto &population : live->populations)
    if (population->kind == kind && population->race == species) return;
  // Marks a population that is not counted. Plants and everything in the underworld keep it, and
  // change_population_count leaves it alone.
  int32_t count = 10000001;
  if ((kind == 0 || kind == 1) && get_type() != FEATURE_UNDERWORLD_FROM_LAYER)
    count = roll_population_count(species, square_count);
  auto population = std::make_unique<population_entryst>();
  population->kind = kind;
  population->race = species;
  // Both start equal, and store_population_alterations takes a difference between them as the sign
  // of a change.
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
      // An index that no longer fits the list is passed over.
      if (i < 0 || size_t(i) >= live->populations.size()) continue;
      live->populations[size_t(i)]->count_max = pop_max->new_max;
      live->populations[size_t(i)]->count = pop_max->new_max;
    } else if (const auto *lava = dynamic_cast<const feature_alteration_new_lava_fill_zst *>(alteration.get())) {
      // The stored lava level applies only to the two kinds of feature tested here.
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
  // Added in 64 bits so that a large delta cannot overflow, and capped so that a real count cannot
  // become the uncounted mark.
  count = int32_t(std::min<int64_t>(int64_t(count) + delta, 10000000));
}

void feature_initst::store_population_alterations(bool keep_feature)
{
  featurest *live = feature.get();
  if (!live) return;
  // Old population records go first, so that at most one per index remains after the loop below.
  // Other alterations, such as a lava level, stay.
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
  // Deleting comes last because the loop above reads the populations through the live feature.
  if (!keep_feature) delete_feature();
}

void delete_population_change(population_changest *change)
{
  if (!change) return;
  // A change not marked as being removed is still taken out of the world's list here, so that no
  // dangling pointer stays behind; a caller that sets the mark must do that itself.
  if (!(change->state_flags & POPULATION_CHANGE_BEING_REMOVED)) std::erase(world.population_changes, change);
  delete change;
}

void feature_initst::commit_population_changes(int32_t x, int32_t y, int32_t feature_index, bool keep_feature)
{
  // Without a live feature the matching changes stay queued.
  if (!feature) return;
  std::vector<population_changest *> &changes = world.population_changes;
  for (size_t i = changes.size(); i-- > 0;) {
    population_changest *change = changes[i];
    if (change->world_x != x || change->world_y != y || change->feature_index != feature_index) continue;
    change_population_count(change->population_index, change->delta);
    // The mark keeps delete_population_change from searching and editing the list that this loop
    // is walking by index.
    change->state_flags |= POPULATION_CHANGE_BEING_REMOVED;
    changes.erase(changes.begin() + std::ptrdiff_t(i));
    delete_population_change(change);
  }
  // Stored once all deltas are in, so the records hold the final counts.
  store_population_alterations(keep_feature);
}

void feature_initst::leave_map_tile(int32_t mid_x, int32_t mid_y, bool unload, int32_t feature_index)
{
  featurest *live = feature.get();
  if (!live) return;
  // Four parallel lists, the first two holding the tile's x and y; an entry is erased at the same
  // index in all four to keep them aligned.
  std::vector<int16_t>(&places)[4] = live->scratch_lists;
  for (size_t i = std::min({places[0].size(), places[1].size(), places[2].size(), places[3].size()}); i-- > 0;) {
    if (places[0][i] != mid_x || places[1][i] != mid_y) continue;
    for (std::vector<int16_t> &list : places) list.erase(list.begin() + std::ptrdiff_t(i));
  }
  // Other tiles still hold the feature, so nothing is stored or freed until the last one leaves.
  // Sixteen tiles make a world square, so tile 35 belongs to square 2.
  if (!places[0].empty()) return;
  // Pending changes name a feature of a world square; a layer has none.
  if (feature_index >= 0) commit_population_changes(mid_x / 16, mid_y / 16, feature_index, !unload);
  else store_population_alterations(!unload);
}

// Needs a live feature. A layer passes -1 for x and y and finds its region by layer id instead;
// square_count multiplies the rolled numbers, and the depths limit which plants and creatures
// qualify.
void feature_initst::generate_populations(int32_t x, int32_t y, int32_t square_count, int32_t depth_min,
                                          int32_t depth_max)
{
  if (!feature) return;
  const world_datast *data = world.world_data;
  const world_underground_regionst *region = nullptr;
  if (const int32_t id = get_layer_id(); id != -1 && data)
    for (const world_underground_regionst *r : data->underground_regions)
      if (r && r->id == id) region = r;

  feature_habitatst habitat;
  switch (get_type()) {
  case FEATURE_OUTDOOR_RIVER:
    habitat.fish = true;
    if (data && x >= 0 && y >= 0 && x < data->width && y < data->height) {
      habitat.biomes.push_back(river_biome(*data, x, y));
      data->get_temperature_range(x, y, habitat.low, habitat.high);
      // Keeps the lower bound handed to the pickers above 10000.
      if (habitat.low <= 10000) habitat.low = 10001;
    } else {
      habitat.biomes.push_back(BIOME_RIVER_FIRST);
    }
    break;
  case FEATURE_SUBTERRANEAN_FROM_LAYER: {
    // Water of 5 gives only the chasm biome, 50 gives both and 95 only the water one. Without a
    // region the water counts as 0.
    const int32_t water = region ? region->water : 0;
    if (water >= 10) habitat.biomes.push_back(BIOME_CAVE_WATER);
    if (water <= 90) habitat.biomes.push_back(BIOME_CAVE_CHASM);
    habitat.low = habitat.high = 10015;
    habitat.plants = true;
    habitat.grass = habitat.fish = water >= 10;
    break;
  }
  case FEATURE_MAGMA_CORE_FROM_LAYER:
    habitat.biomes.push_back(BIOME_CAVE_LAVA);
    habitat.high = 12000;
    break;
  case FEATURE_UNDERWORLD_FROM_LAYER:
    habitat.biomes.push_back(BIOME_CAVE_CHASM);
    // Replaces whatever depths the caller gave.
    depth_min = depth_max = 5;
    break;
  // Returns at once, so a portal gets no alignment passes and no check for food.
  case FEATURE_DEEP_SURFACE_PORTAL: populate_portal(*this, square_count); return;
  default: return;
  }

  // The plain pass always runs, and each of the three flags adds one more: a feature with flags 0
  // and 1 set goes through three passes.
  std::vector<alignmentst> passes{{}};
  if (flags.is_set(0)) passes.push_back({true, false, false});
  if (flags.is_set(1)) passes.push_back({false, true, false});
  if (flags.is_set(2)) passes.push_back({false, false, true});

  const creature_handlerst &creatures = world.raws.creatures;
  std::vector<int16_t> list;
  for (const alignmentst &pass : passes) {
    for (int32_t biome : habitat.biomes) {
      plant_environmentst env;
      env.flag_b = biome_plant_flag(biome);
      env.savage = pass.savage, env.evil = pass.evil, env.good = pass.good;
      env.temperature1 = habitat.low, env.temperature2 = habitat.high;
      env.depth_low = depth_min, env.depth_high = depth_max;
      // Five rounds of wet and dry give up to ten additions of one kind, fewer when a pick returns
      // a negative number or repeats a species.
      auto plant_pass = [&](int32_t (*pick)(const plant_environmentst &), int16_t kind) {
        for (int32_t i = 0; i < 5; ++i)
          for (int32_t wet_dry : {int32_t(PLANT_WET), int32_t(PLANT_DRY)}) {
            env.flag_a = wet_dry;
            const int32_t plant = pick(env);
            if (plant >= 0) add_population(kind, int16_t(plant), square_count);
          }
      };
      if (habitat.plants) {
        plant_pass(pick_tree_for_environment, 5);
        plant_pass(pick_shrub_for_environment, 7);
      }
      if (habitat.grass) plant_pass(pick_grass_for_environment, 6);

      const int32_t biome_flag = biome_to_creature_flag(biome);
      // Lists the species that fit this biome, alignment, temperature and depth, then picks up to
      // k of them. Kind 0 is used for the large roaming ones and 1 for the vermin.
      auto creature_pass = [&](int32_t flag, int32_t k, int16_t kind) {
        creatures.list_wild_creatures(list, flag, biome_flag, pass.savage, pass.evil, pass.good, habitat.low,
                                      habitat.high, depth_min, depth_max);
        pick_from(*this, list, k, kind, square_count);
      };
      creature_pass(CREATURE_RAW_FLAG_LARGE_ROAMING, 7, 0);
      if (habitat.fish) creature_pass(CREATURE_RAW_FLAG_VERMIN_FISH, 3, 1);
      creature_pass(CREATURE_RAW_FLAG_VERMIN_EATER, 3, 1);
      creature_pass(CREATURE_RAW_FLAG_VERMIN_GROUNDER, 3, 1);
      creature_pass(CREATURE_RAW_FLAG_VERMIN_ROTTER, 1, 1);
    }
  }
  // Waits until all passes are done, because a creature's food may be added by a later biome or
  // alignment.
  drop_unfed_creatures(feature->populations);
}

void populate_underground_layers(world_datast &data)
{
  for (size_t i = data.underground_regions.size(); i-- > 0;) {
    world_underground_regionst *region = data.underground_regions[i];
    if (!region || !region->feature_init) continue;
    feature_initst &init = *region->feature_init;
    // generate_populations does nothing without a live feature, so it is made first.
    if (!init.get_feature()) init.make_feature();
    // The region's number of squares scales its counts: 40 squares multiply each rolled number by
    // 40.
    init.generate_populations(-1, -1, int32_t(region->square_x.size()), region->creature_depth_min,
                              region->creature_depth_max);
  }
}
