/*
 * Sets up and frees the world map's storage, draws and saves the seed grids for the region
 * details, and looks up sites, records and features. Every allocation first passes through
 * free_contents, which leaves the width at -1 so that in_map rejects each square until new sizes
 * are set. The lookups hand out plain pointers to objects the world data still owns, so these must
 * not be kept across a free. The random picks and seeds draw from shared generators, so the order
 * and number of draws affect what is generated later.
 */
#include "worldgen/world_data.h"

#include <cstddef>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/resource_allotment.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "world/midmap_tile_record.h"
#include "worldgen/world_chunk_grid.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_river_network.h"
#include "worldgen/world_stock.h"

world_regionst::~world_regionst() { clear_owned_pointer_list(populations); }

world_geo_biomest::~world_geo_biomest() { clear_owned_pointer_list(layers); }

// Defined here and not in the header, where the types behind several unique_ptr members are only
// declared; creating and destroying those members needs the full types.
world_datast::world_datast() = default;

world_datast::~world_datast() { free_contents(); }

void world_datast::allocate(int32_t new_width, int32_t new_height)
{
  // Has to precede the new sizes, because it resets width and height.
  free_contents();
  width = new_width;
  height = new_height;
  squares.assign(size_t(new_width), std::vector<world_squarest>(size_t(new_height)));
  square_variants.assign(size_t(new_width) * size_t(new_height), 0);
  // Corners number one more than squares along each axis: a 4 x 3 map has 12 squares and 5 * 4 =
  // 20 corners.
  corner_variants.assign(size_t(new_width + 1) * size_t(new_height + 1), 0);
  // chunk_columns and chunk_rows are computed from width and height, so those must already be set.
  chunk_seeds.assign(size_t(chunk_columns()) * size_t(chunk_rows()), 0);
}

void world_datast::free_generated_records()
{
  clear_owned_pointer_list(landmasses);
  clear_owned_pointer_list(geo_biomes);
  clear_owned_pointer_list(regions);
  clear_owned_pointer_list(underground_regions);
  clear_owned_pointer_list(mountain_peaks);
  clear_owned_pointer_list(rivers);
}

void edge_seed_gridst::clear()
{
  grid_width = grid_height = 0;
  corner_seed_a.clear();
  corner_seed_b.clear();
  square_seed.clear();
  corner_bits.clear();
}

// The draws run corner by corner (two seeds, then two bits), then over the squares. Reordering
// them would give a different grid from the same generator state.
void edge_seed_gridst::make(int32_t width, int32_t height)
{
  clear();
  grid_width = width;
  grid_height = height;
  const size_t corners = size_t(width + 1) * size_t(height + 1);
  corner_seed_a.resize(corners);
  corner_seed_b.resize(corners);
  corner_bits.assign(corners, 0);
  square_seed.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < corners; ++i) {
    corner_seed_a[i] = int32_t(mt_genrand());
    corner_seed_b[i] = int32_t(mt_genrand());
    // The remainder runs from 0 to 0x7ffffffe, so the upper half sets the bit. The draw is made
    // whether or not the bit is set, which keeps the number of draws fixed.
    if (mt_genrand() % 0x7fffffffu > 0x3fffffffu) corner_bits[i] |= 4;
    if (mt_genrand() % 0x7fffffffu > 0x3fffffffu) corner_bits[i] |= 8;
  }
  for (int32_t &seed : square_seed) seed = int32_t(mt_genrand());
}

// A byte before each array tells whether its values follow. No lengths are stored, since the
// reader works them out from the grid size.
void edge_seed_gridst::write(compressed_filest &file) const
{
  file.write_int32(grid_width);
  file.write_int32(grid_height);
  for (const std::vector<int32_t> *array : {&corner_seed_a, &corner_seed_b, &square_seed}) {
    file.write_byte(array->empty() ? 0 : 1);
    for (int32_t v : *array) file.write_int32(v);
  }
  file.write_byte(corner_bits.empty() ? 0 : 1);
  for (uint8_t v : corner_bits) file.write_byte(v);
}

bool edge_seed_gridst::read(compressed_filest &file)
{
  clear();
  int32_t w = 0, h = 0;
  if (!file.read_int32(w) || !file.read_int32(h)) return false;
  // Checked before the sizes are multiplied into array lengths.
  if (w < 0 || h < 0 || w > 4096 || h > 4096) {
    file.fail_damaged("edge seed grid size");
    return false;
  }
  grid_width = w;
  grid_height = h;
  const size_t corners = size_t(w + 1) * size_t(h + 1), squares_n = size_t(w) * size_t(h);
  std::vector<int32_t> *arrays[3] = {&corner_seed_a, &corner_seed_b, &square_seed};
  // In the order the arrays were written; a 2 x 3 grid has 12 corners and 6 squares.
  const size_t sizes[3] = {corners, corners, squares_n};
  for (int i = 0; i < 3; ++i) {
    uint8_t present = 0;
    if (!file.read_byte(present)) return false;
    // An absent array stays empty, as clear left it.
    if (!present) continue;
    arrays[i]->resize(sizes[i]);
    for (int32_t &v : *arrays[i])
      if (!file.read_int32(v)) return false;
  }
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  if (present) {
    corner_bits.resize(corners);
    for (uint8_t &v : corner_bits)
      if (!file.read_byte(v)) return false;
  }
  return true;
}

void world_datast::free_contents()
{
  clear_owned_pointer_list(midmap_tile_records);
  clear_owned_pointer_list(weather_records);
  pool_areas.clear();
  next_weather_record_id = 0;
  clear_owned_pointer_list(sites);
  clear_owned_pointer_list(resource_allotments);
  clear_owned_pointer_list(stock_records);
  for (auto &grid : chunk_grids) grid.reset();
  clear_owned_pointer_list(underground_regions);

  for (std::vector<chunk_index_entryst *> &column : chunk_index) clear_owned_pointer_list(column);
  chunk_index.clear();
  clear_region_details();
  river_network.reset();
  free_generated_records();
  squares.clear();
  square_variants.clear();
  corner_variants.clear();
  chunk_seeds.clear();
  edge_seeds.clear();
  // With -1 no x passes in_map, so the square lookups return null instead of indexing the emptied
  // grid.
  width = -1;
  height = 0;
}

world_sitest *world_datast::find_site(int32_t id) const
{
  if (id == -1 || sites.empty()) return nullptr;
  int32_t at = id_vector_search(sites, id);
  return at < 0 ? nullptr : sites[size_t(at)];
}

world_sitest *world_datast::get_square_display_site(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return nullptr;
  // Sites are kept in id order, so the lowest id wins when several qualify.
  for (world_sitest *site : sites)
    if (site && site->pos_x == x && site->pos_y == y && !(site->flags & 1u) && !(site->flags & (1u << 7)) &&
        site->type != 6)
      return site;
  return nullptr;
}

resource_allotment_datast *world_datast::find_record(int32_t id) const
{
  return id == -1 ? nullptr : get_from_global_id_vector(id, resource_allotments);
}

// Ids only rise between resets, so appending keeps the list in id order. The world data owns the
// record.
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
  // Splits the position into a chunk and a place within it: square (37, 20) is place (5, 4) of
  // chunk (2, 1).
  const size_t cx = size_t(x / 16), cy = size_t(y / 16);
  if (cx >= chunk_index.size() || cy >= chunk_index[cx].size() || !chunk_index[cx][cy]) return nullptr;
  const chunk_index_entryst &entry = *chunk_index[cx][cy];
  if (!entry.block) return nullptr;
  const auto &list = entry.block->squares[size_t(x % 16)][size_t(y % 16)];
  return size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// The id serves directly as the position in the list, so no search is needed.
feature_initst *world_datast::find_layer_feature(int32_t id) const
{
  if (id < 0 || size_t(id) >= underground_regions.size()) return nullptr;
  world_underground_regionst *region = underground_regions[size_t(id)];
  return region ? region->feature_init.get() : nullptr;
}

namespace {

bool standable_square(const world_datast &data, int32_t x, int32_t y)
{
  // Tested first, so a site makes its square count even on a mountain or in water.
  if (data.flag(x, y, WORLD_SQUARE_HAS_SITE)) return true;
  const int16_t elevation = data.value(x, y, WORLD_SQUARE_ELEVATION);
  return elevation >= 100 && elevation < 150 && !data.flag(x, y, WORLD_SQUARE_IS_LAKE);
}

}  // namespace

void world_datast::pick_random_land_square(int32_t &x, int32_t &y) const
{
  x = y = -1;
  if (width <= 0 || height <= 0) return;
  // The limit keeps a world with little or no land from looping forever.
  for (int32_t tries = 0; tries < 100000; ++tries) {
    const int32_t cx = random_below_int(width), cy = random_below_int(height);
    if (standable_square(*this, cx, cy)) {
      x = cx;
      y = cy;
      return;
    }
  }
  // Reached only when every random try missed; the scan finds a fitting square if one exists.
  for (int32_t cx = 0; cx < width; ++cx)
    for (int32_t cy = 0; cy < height; ++cy)
      if (standable_square(*this, cx, cy)) {
        x = cx;
        y = cy;
        return;
      }
}

// The map holds positions in region_details, so it must be emptied along with the list or it would
// point to records that are gone.
void world_datast::clear_region_details()
{
  clear_owned_pointer_list(region_details);
  region_details_map.clear();
}
