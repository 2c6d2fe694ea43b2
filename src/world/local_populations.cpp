/*
 * Takes creature populations off the local map when their places leave it. The features of the
 * leaving tiles are told first, then the far feature groups go to the registered save, and last
 * the population list is walked, where unowned entries drawn from the world add their count back
 * to its source before they are deleted. The source is looked up from the entry's key at that
 * moment, so the world's sites, squares and regions must still be in place.
 */
#include "world/local_populations.h"

#include <algorithm>

#include "history/site_population.h"
#include "history/world_site.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t LOCAL_POPULATION_OUT_OF_LIST = 0x4;
constexpr uint32_t LOCAL_POPULATION_FROM_WORLD = 0x8;

// The count of the world population the local one was drawn from, or null:
// a site keeps its own wild population record, a region the species record.
int32_t *source_count_of(worldst &world, const population_keyst &key)
{
  world_datast *data = world.world_data;
  if (!data || key.population_index < 0) return nullptr;
  const size_t index = size_t(key.population_index);
  // The same index counts in two different lists: the site's wild populations when the key names a
  // site, otherwise the populations of the region under the square. The pointer returned leads
  // into the record itself, so writing through it changes the world's count.
  if (key.site_id != -1) {
    world_sitest *site = data->find_site(key.site_id);
    if (!site || index >= site->wild_populations.size()) return nullptr;
    return &site->wild_populations[index]->count;
  }
  if (!data->in_map(key.square_x, key.square_y)) return nullptr;
  const int32_t region = data->squares[size_t(key.square_x)][size_t(key.square_y)].region_index;
  if (region < 0 || size_t(region) >= data->regions.size()) return nullptr;
  const std::vector<population_entryst *> &list = data->regions[size_t(region)]->populations;
  return index < list.size() ? &list[index]->count : nullptr;
}

feature_group_savef feature_group_save = nullptr;

// The feature a reference of a mid-level tile names: an underground layer's,
// or one of its world square's own.
feature_initst *referenced_feature(const world_datast &data, const feature_layer_entryst &ref, int32_t square_x,
                                   int32_t square_y)
{
  if (ref.local_feature < 0) return data.find_layer_feature(ref.global_feature);
  return data.find_square_feature(square_x, square_y, ref.local_feature);
}

void features_leave_map(worldst &world, const std::vector<chunk_index_entryst *> &far_groups,
                        const std::vector<int16_t> &mid_xs, const std::vector<int16_t> &mid_ys, bool unload)
{
  const world_datast *data = world.world_data;
  if (!data) return;
  for (size_t i = std::min(mid_xs.size(), mid_ys.size()); i-- > 0;) {
    const int32_t x = mid_xs[i], y = mid_ys[i];
    // Negative values must go before the division, which rounds towards zero: -1 / 16 would name
    // square 0, and -1 % 16 would be a negative index.
    if (x < 0 || y < 0) continue;
    region_detailsst *details = find_region_details(*data, x / 16, y / 16);
    if (!details) continue;
    // Mid-level x 35 is tile 3 of world square 2, since 35 / 16 = 2 and 35 % 16 = 3.
    for (const feature_layer_entryst *ref : details->feature_layers[x % 16][y % 16])
      if (feature_initst *feature = ref ? referenced_feature(*data, *ref, x / 16, y / 16) : nullptr)
        feature->leave_map_tile(x, y, unload, ref->local_feature < 0 ? -1 : ref->local_feature);
  }
  if (unload || !feature_group_save) return;
  // The save frees the group, so the pointers in far_groups must not be used after this loop.
  for (size_t i = far_groups.size(); i-- > 0;)
    if (far_groups[i]) feature_group_save(*far_groups[i]);
}

}  // namespace

void register_feature_group_save(feature_group_savef save) { feature_group_save = save; }

void return_populations_to_world(worldst &world, const std::vector<chunk_index_entryst *> &far_groups,
                                 const std::vector<int16_t> &mid_xs, const std::vector<int16_t> &mid_ys, bool unload)
{
  features_leave_map(world, far_groups, mid_xs, mid_ys, unload);
  std::vector<local_populationst *> &list = world.local_populations;
  // Walked backwards, so that erasing an entry shifts only entries already visited.
  for (size_t i = list.size(); i-- > 0;) {
    local_populationst *local = list[i];
    if (!(local->flags & LOCAL_POPULATION_FROM_WORLD)) continue;
    if (local->owner_entity_id == -1 && local->owner_population_id == -1) {
      int32_t *count = source_count_of(world, local->key);
      // Added in 64 bits, so that two large counts cannot overflow before the cap. With no source
      // found, the count is dropped with the entry.
      if (count && *count != POPULATION_UNLIMITED)
        *count = int32_t(std::min<int64_t>(int64_t(*count) + local->count, POPULATION_MAX));
    }
    local->flags |= LOCAL_POPULATION_OUT_OF_LIST;
    list.erase(list.begin() + std::ptrdiff_t(i));
    delete local;
  }
}

local_populationst *find_keyed_record(const std::vector<local_populationst *> &list, const population_keyst &key)
{
  if (key.square_x == -1) return nullptr;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] && list[i]->key.names_same_population(key)) return list[i];
  return nullptr;
}
