/*
 * Walks the geological column under one world square and adds what the ground holds to a marks
 * record that the caller owns. A guarded lookup finds the column, a pass from the bottom up picks
 * the layer to start from, and a pass downward counts soil and notes aquifers, sand, clay, flux
 * and ores. Marks are added to and never cleared here, so each new placement needs a fresh record.
 */
#include "screens/start_site_layers.h"

#include <algorithm>
#include <string>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

const inorganic_rawst *inorganic_of(int32_t index)
{
  const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

bool listed(const std::vector<std::string> &list, const char *name)
{
  return std::find(list.begin(), list.end(), name) != list.end();
}

void add_metals(const inorganic_rawst *ore, embark_ground_marksst &marks, bool shallow)
{
  if (!ore || ore->smelt_inorganic.index.empty()) return;
  // One source is counted per ore however many metals it yields: an ore with two metals adds 1
  // here and up to 2 entries below.
  ++(shallow ? marks.shallow_metal_sources : marks.deep_metal_sources);
  for (int16_t metal : ore->smelt_inorganic.index) {
    if (metal < 0) continue;
    // The binary search relies on the list being sorted, and inserting at the place it finds keeps
    // it so.
    auto at = std::lower_bound(marks.metals.begin(), marks.metals.end(), metal);
    if (at == marks.metals.end() || *at != metal) marks.metals.insert(at, metal);
  }
}

const world_geo_biomest *column_of(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y) || data.squares.empty()) return nullptr;
  const int32_t index = data.square(x, y).geo_biome_index;
  if (index < 0 || size_t(index) >= data.geo_biomes.size()) return nullptr;
  return data.geo_biomes[size_t(index)];
}

}  // namespace

bool square_has_layers(const world_datast &data, int32_t x, int32_t y) { return column_of(data, x, y) != nullptr; }

int32_t walk_embark_layers(const world_datast &data, int32_t x, int32_t y, int32_t elevation, glacier_rule glacier,
                           embark_ground_marksst &marks)
{
  const world_geo_biomest *column = column_of(data, x, y);
  if (!column) return 0;
  const std::vector<world_geo_layerst *> &layers = column->layers;
  const int32_t biome = data.get_biome_type(x, y);
  // Elevation 124 gives (154 - 124) / 5 = 6 levels; from 150 up the max still leaves 1.
  int32_t allowance = biome == 0 ? 0 : std::max(1, (154 - elevation) / 5);
  int32_t soil = 0;
  if (biome == 1) {
    if (glacier == glacier_rule::ice_is_soil) soil = allowance;
    allowance = 0;
  }
  // The soil the surface allows is skipped from the bottom of the column up.
  size_t start = 0;
  // With an allowance of 3, a lowest soil layer from -3 down to -5 uses it all, so the walk starts
  // just below the next soil layer up. If the allowance outlasts the soil, it starts at the top.
  for (size_t i = layers.size(); i-- > 0;) {
    const world_geo_layerst *layer = layers[i];
    if (!layer || (layer->type != 0 && layer->type != 6)) continue;
    if (allowance <= 0) {
      start = i + 1 < layers.size() ? i + 1 : 0;
      break;
    }
    allowance += layer->bottom - layer->top - 1;
  }
  const int32_t drainage = data.value(x, y, WORLD_SQUARE_DRAINAGE);
  int32_t depth = 0;
  for (size_t i = start; i < layers.size(); ++i) {
    const world_geo_layerst *layer = layers[i];
    if (!layer) continue;
    depth += layer->bottom - layer->top - 1;
    const inorganic_rawst *stone = inorganic_of(layer->material);
    // Depth already includes this layer, so its bottom is what must lie three levels down.
    // Drainage belongs to the square: 27 makes its aquifers heavy, 30 light.
    if (depth <= -3 && stone && stone->flags.is_set(INORGANIC_AQUIFER)) {
      (drainage % 20 == 7 ? marks.heavy_aquifer : marks.light_aquifer) = true;
    } else if (!marks.aquifer() && stone) {
      if (stone->flags.is_set(INORGANIC_SOIL_SAND)) marks.sand = true;
      if (listed(stone->material.reaction_product_class, "FIRED_MAT")) marks.clay = true;
    }
    switch (layer->type) {
    case 0: case 5: case 6: ++soil; break;
    case 1: case 2: case 3: case 4: case 7: case 8: {
      if (stone && listed(stone->material.reaction_class, "FLUX")) marks.flux = true;
      // The index counts from the top of the whole column, skipped layers included.
      const bool shallow = i <= 5;
      add_metals(stone, marks, shallow);
      for (size_t v = 0; v < layer->vein_material.size() && v < layer->vein_type.size(); ++v)
        if (layer->vein_type[v] == 1 || layer->vein_type[v] == 2)
          add_metals(inorganic_of(layer->vein_material[v]), marks, shallow);
      break;
    }
    default: break;
    }
  }
  return soil;
}
