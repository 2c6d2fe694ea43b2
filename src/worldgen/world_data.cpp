#include "worldgen/world_data.h"

#include <cstddef>

#include "core/id_vector.h"
#include "history/resource_allotment.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "world/midmap_tile_record.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

world_regionst::~world_regionst() { clear_owned_pointer_list(population); }

world_geo_biomest::~world_geo_biomest() { clear_owned_pointer_list(layers); }

world_datast::~world_datast() { free_contents(); }

void world_datast::allocate(int32_t new_width, int32_t new_height)
{
  free_contents();
  width = new_width;
  height = new_height;
  squares.assign(size_t(new_width), std::vector<world_squarest>(size_t(new_height)));
}

void world_datast::free_contents()
{
  clear_owned_pointer_list(midmap_tile_records);
  clear_owned_pointer_list(weather_records);
  next_weather_record_id = 0;
  clear_owned_pointer_list(sites);
  clear_owned_pointer_list(resource_allotments);
  clear_owned_pointer_list(underground_regions);

  for (std::vector<chunk_index_entryst *> &column : chunk_index) clear_owned_pointer_list(column);
  chunk_index.clear();
  clear_owned_pointer_list(region_details);
  clear_owned_pointer_list(geo_biomes);
  clear_owned_pointer_list(landmasses);
  clear_owned_pointer_list(regions);
  squares.clear();
  width = -1;
  height = 0;
}

world_sitest *world_datast::find_site(int32_t id) const
{
  if (id == -1 || sites.empty()) return nullptr;
  int32_t at = id_vector_search(sites, id);
  return at < 0 ? nullptr : sites[size_t(at)];
}

resource_allotment_datast *world_datast::find_record(int32_t id) const
{
  return id == -1 ? nullptr : get_from_global_id_vector(id, resource_allotments);
}

world_weather_recordst *world_datast::add_weather_record()
{
  auto *record = new world_weather_recordst();
  record->id = next_weather_record_id++;
  weather_records.push_back(record);
  return record;
}

feature_initst *world_datast::find_square_feature(int32_t x, int32_t y, int32_t index) const
{
  if (!in_map(x, y) || index < 0) return nullptr;
  const size_t cx = size_t(x / 16), cy = size_t(y / 16);
  if (cx >= chunk_index.size() || cy >= chunk_index[cx].size() || !chunk_index[cx][cy]) return nullptr;
  const chunk_index_entryst &entry = *chunk_index[cx][cy];
  if (!entry.feature_cells) return nullptr;
  const auto &list = (*entry.feature_cells)[size_t(x % 16)][size_t(y % 16)];
  return size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

feature_initst *world_datast::find_layer_feature(int32_t id) const
{
  if (id < 0 || size_t(id) >= underground_regions.size()) return nullptr;
  world_underground_regionst *region = underground_regions[size_t(id)];
  return region ? region->feature_init.get() : nullptr;
}
