// The region details record, its cache in the world data and the gathering
// of the generation inputs.
#include "worldgen/region_details/region_details.h"

#include <cstring>

#include "worldgen/world_data.h"

region_detailsst::region_detailsst()
{
  // The array has no initializer in the class; 0xFF in every byte means no mark.
  std::memset(site_block_marks, 0xFF, sizeof(site_block_marks));
}

region_detailsst::~region_detailsst() { clear_feature_layers(); }

void region_detailsst::clear_feature_layers()
{
  for (auto &column : feature_layers)
    for (std::vector<feature_layer_entryst *> &entries : column) {
      for (size_t i = entries.size(); i-- > 0;) delete entries[i];
      // Emptying the list keeps the destructor from deleting the same entries again after an
      // explicit call.
      entries.clear();
    }
}

region_detailsst *find_region_details(const world_datast &data, int32_t x, int32_t y)
{
  for (region_detailsst *details : data.region_details)
    if (details->pos_x == x && details->pos_y == y) return details;
  return nullptr;
}

// Tries the lookup map, then the list, and generates only when both miss, so the flags matter only
// for a new record.
region_detailsst *get_region_details(world_datast &data, int32_t x, int32_t y, bool with_layers,
                                     bool with_all_layers)
{
  // Must come before the key, which narrows the coordinates to 16 bits.
  if (!data.in_map(x, y)) return nullptr;
  const std::pair<int16_t, int16_t> key{int16_t(x), int16_t(y)};
  auto found = data.region_details_map.find(key);
  // The map is only a hint: an index that no longer names the square (the
  // vector was changed behind the map's back) falls through to the scan.
  if (found != data.region_details_map.end() && found->second >= 0 &&
      size_t(found->second) < data.region_details.size()) {
    region_detailsst *details = data.region_details[size_t(found->second)];
    if (details && details->pos_x == x && details->pos_y == y) return details;
  }
  for (size_t i = data.region_details.size(); i-- > 0;) {
    region_detailsst *details = data.region_details[i];
    if (details && details->pos_x == x && details->pos_y == y) {
      // Repairs the hint so that the next request for this square skips the scan.
      data.region_details_map[key] = int32_t(i);
      return details;
    }
  }
  const region_details_paramsst params = gather_region_details_params(data, x, y, with_layers, with_all_layers);
  auto *details = new region_detailsst();
  details->pos_x = int16_t(x);
  details->pos_y = int16_t(y);
  generate_region_details(data, *details, params);
  // The record joins the list only once generated, so a lookup of this square during generation
  // does not find it. The map gets its index on the next request, through the scan.
  data.region_details.push_back(details);
  return details;
}

void delete_region_details(world_datast *data, region_detailsst *record)
{
  if (!record) return;
  record->clear_feature_layers();
  // The map holds list indices, and these shift once the caller erases the pointer, so all of them
  // are dropped and not just this square's.
  if (data) data->region_details_map.clear();
  delete record;
}

void delete_all_region_details(world_datast &data)
{
  // The list holds dangling pointers until it is cleared below, so nothing may search it in
  // between.
  for (size_t i = data.region_details.size(); i-- > 0;) delete_region_details(&data, data.region_details[i]);
  data.region_details.clear();
  data.region_details_map.clear();
}

region_details_paramsst gather_region_details_params(const world_datast &data, int32_t x, int32_t y,
                                                     bool with_layers, bool with_all_layers)
{
  region_details_paramsst params;
  params.with_layers = with_layers;
  params.with_all_layers = with_all_layers;
  const edge_seed_gridst &grid = data.edge_seeds;
  // Every edge and corner value comes from the grid entry the squares that
  // meet there share, so that neighbours agree along their border. An
  // absent array (a loaded world may lack one) reads as zeros.
  const int32_t row = data.width + 1;
  auto corner_index = [&](int32_t cx, int32_t cy) { return size_t(cy) * size_t(row) + size_t(cx); };
  auto seed_at = [&](const std::vector<int32_t> &array, int32_t cx, int32_t cy) {
    const size_t i = corner_index(cx, cy);
    return i < array.size() ? array[i] : 0;
  };
  auto bits_at = [&](int32_t cx, int32_t cy) -> uint8_t {
    const size_t i = corner_index(cx, cy);
    return i < grid.corner_bits.size() ? grid.corner_bits[i] : 0;
  };
  // Squares use the plain width as their stride: with width 4, square (2, 1) has index 6.
  const size_t square = size_t(y) * size_t(data.width) + size_t(x);
  params.square_seed = square < grid.square_seed.size() ? grid.square_seed[square] : 0;
  // The south seed of (x, y) is the same entry as the north seed of (x, y + 1), and east and west
  // pair up likewise.
  params.north_seed = seed_at(grid.corner_seed_a, x, y);
  params.south_seed = seed_at(grid.corner_seed_a, x, y + 1);
  params.west_seed = seed_at(grid.corner_seed_b, x, y);
  params.east_seed = seed_at(grid.corner_seed_b, x + 1, y);
  params.corner_pick[0] = bits_at(x, y) & 3;
  params.corner_pick[1] = bits_at(x + 1, y) & 3;
  params.corner_pick[2] = bits_at(x, y + 1) & 3;
  params.corner_pick[3] = bits_at(x + 1, y + 1) & 3;
  // Bit 2 serves the north and south edges, bit 3 the west and east ones, each read at the edge's
  // west or north end. A corner byte of 6 gives corner pick 2, north pick 1 and west pick 0.
  params.edge_pick[0] = (bits_at(x, y) >> 2) & 1;
  params.edge_pick[1] = (bits_at(x, y + 1) >> 2) & 1;
  params.edge_pick[2] = (bits_at(x, y) >> 3) & 1;
  params.edge_pick[3] = (bits_at(x + 1, y) >> 3) & 1;
  return params;
}
