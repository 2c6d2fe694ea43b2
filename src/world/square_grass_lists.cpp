// The grass lists of world squares and grass on a tile.

#include "world/square_grass_lists.h"

#include <algorithm>
#include <memory>

#include "history/site_population.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

constexpr int16_t POPULATION_KIND_GRASS = 6;

// The race number serves as the plant's number here. The search keeps each plant once, in the
// order first met.
void add_grass(std::vector<int32_t> &plants, const population_entryst &population)
{
  if (population.kind != POPULATION_KIND_GRASS || population.race < 0) return;
  if (std::find(plants.begin(), plants.end(), population.race) == plants.end()) plants.push_back(population.race);
}

}  // namespace

// Only lists with both markers at -1 match, and feature -1 asks for the surface list. The world
// keeps the list; the caller gets a pointer to look through.
const square_grass_listst *find_square_grass_list(const worldst &world, int16_t square_x, int16_t square_y,
                                                  int32_t global_feature)
{
  for (const square_grass_listst *list : world.square_grass_lists)
    if (list->square_x == square_x && list->square_y == square_y && list->marker == -1 &&
        list->global_feature == global_feature && list->second_marker == -1)
      return list;
  return nullptr;
}

void ensure_square_grass_lists(worldst &world, int16_t square_x, int16_t square_y,
                               const std::vector<int32_t> &global_features)
{
  // The surface list is the sign that a square is done, so a later call with other features for
  // the same square adds nothing.
  if (find_square_grass_list(world, square_x, square_y, -1)) return;
  const world_datast *data = world.world_data;
  auto surface = std::make_unique<square_grass_listst>();
  surface->square_x = square_x, surface->square_y = square_y;
  // Without world data or a region the list stays empty but is still stored, which keeps the
  // square from being worked out again.
  if (const world_regionst *region = data ? world_get_region_at(data, square_x, square_y) : nullptr)
    for (const population_entryst *p : region->populations)
      if (p) add_grass(surface->plants, *p);
  world.square_grass_lists.push_back(surface.release());
  for (int32_t feature : global_features) {
    // Each list is stored before the next feature is tested, so a feature given twice gets a
    // single list.
    if (feature < 0 || find_square_grass_list(world, square_x, square_y, feature)) continue;
    auto layer = std::make_unique<square_grass_listst>();
    layer->square_x = square_x, layer->square_y = square_y, layer->global_feature = feature;
    // A feature beyond the table, or one without a run-time feature, still gets an empty list.
    if (data && size_t(feature) < data->underground_regions.size()) {
      const world_underground_regionst *region = data->underground_regions[size_t(feature)];
      const featurest *run_time = region && region->feature_init ? region->feature_init->get_feature() : nullptr;
      if (run_time)
        for (const auto &p : run_time->populations)
          if (p) add_grass(layer->plants, *p);
    }
    world.square_grass_lists.push_back(layer.release());
  }
}

void set_tile_grass(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant, uint8_t amount)
{
  // Positions off the map are ignored, as is a tile without a block.
  if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z) return;
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  // The low four bits are the place within the 16-tile block: x 37 gives 5.
  const int16_t lx = int16_t(x & 15), ly = int16_t(y & 15);
  // The block's own setter stops at the plant's record; the others go to 0
  // first so no second grass stays on the tile.
  block->set_grass_amount(lx, ly, -1, 0);
  block->set_grass_amount(lx, ly, plant, amount);
}
