#include "worldgen/world_data.h"

#include <cstddef>

#include "core/id_vector.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "world/midmap_tile_record.h"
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

world_weather_recordst *world_datast::add_weather_record()
{
  auto *record = new world_weather_recordst();
  record->id = next_weather_record_id++;
  weather_records.push_back(record);
  return record;
}
