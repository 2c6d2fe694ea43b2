// The walks of a full build over the tile's feature list: the layer loops,
// which file each underground layer's z range and columns in the build's
// frame and raise a plain cavern's pillar mound, and the local feature loop,
// which hands caves, pits, magma pools, volcanoes, deep special tubes and
// deep surface portals to their carvers in list order (a later feature's
// writes win where two meet).
// Every entry draws from a generator seeded with its own seed, pushed before
// it and popped after it on every path.
#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "core/random.h"
#include "world/loaded_feature_list.h"
#include "world/world.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/local_features.h"
#include "worldgen/local_map/underground_layers.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Purposes of the generators pushed for one entry.
constexpr int32_t SEED_TYPE_LAYER_ENTRY = 13;
constexpr int32_t SEED_TYPE_FEATURE_ENTRY = 14;
constexpr int16_t NONE = -30000;

deep_feature_sitest feature_site(const embark_buildst &build, const feature_layer_entryst &entry)
{
  deep_feature_sitest site;
  site.x0 = build.survey.origin_x;
  site.y0 = build.survey.origin_y;
  site.z_origin = build.world.region_z;
  site.box = {site.x0, site.x0 + 47, site.y0, site.y0 + 47, build.extent.z_low - site.z_origin,
              build.extent.z_high - site.z_origin};
  site.local_feature = entry.local_feature;
  site.global_feature = entry.global_feature;
  site.global_square = entry.global_square;
  site.layer_ref = entry.layer_ref;
  return site;
}

bool layer_number(int32_t n) { return n >= 0 && n <= 4; }

// Halved toward minus infinity, as the row's middle level is.
int32_t floor_half(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

loaded_feature_listst::rowst loaded_row(const embark_buildst &build, feature_initst *feature,
                                        const feature_layer_entryst *entry)
{
  loaded_feature_listst::rowst row;
  row.feature = feature;
  row.square_x = build.request.square_x, row.square_y = build.request.square_y;
  row.mid_x = build.request.mid_x, row.mid_y = build.request.mid_y;
  if (entry) {
    row.local_feature = entry->local_feature;
    row.global_feature = entry->global_feature;
    row.global_square = entry->global_square;
    row.layer_ref = entry->layer_ref;
  }
  row.origin_x = int16_t(build.survey.origin_x), row.origin_y = int16_t(build.survey.origin_y);
  return row;
}

// One underground layer entry (kinds 7 to 9): its range and columns under
// its layer number, the openings toward its neighbours, its outline, and,
// when it meets any neighbour, its interior and tiles.
void handle_layer_entry(embark_buildst &build, const feature_layer_entryst &entry, int16_t kind)
{
  const world_datast &data = build.data;
  if (entry.global_feature < 0 || size_t(entry.global_feature) >= data.underground_regions.size()) return;
  const world_underground_regionst *region = data.underground_regions[size_t(entry.global_feature)];
  if (!region) return;
  // The layer number picks one of the frame's five grids; damaged feature
  // data naming another has none to fill.
  if (!layer_number(region->depth)) {
    errorlog_write_string("underground layer " + std::to_string(region->id) + " has layer number " +
                          std::to_string(region->depth) + "; left out of the tile");
    return;
  }
  const int32_t n = region->depth;
  const int32_t zo = build.world.region_z;
  loaded_feature_listst::rowst row = loaded_row(build, region->feature_init.get(), &entry);
  row.z_low = int16_t(entry.z_bottom - zo);
  int32_t high = entry.z_top - zo;
  if (build.layers.lowest_surface != -1) high = std::min(high, build.layers.lowest_surface - zo);
  row.z_high = int16_t(high);
  row.z_middle = int16_t(floor_half(row.z_low + row.z_high));
  build.world.loaded_feature_list.append(row);
  embark_layer_gridsst &g = build.layer_grids;
  g.layer_z_bottom[n] = entry.z_bottom;
  g.layer_z_top[n] = entry.z_top;
  std::fill(&g.layer_floor_grid[n][0][0], &g.layer_floor_grid[n][0][0] + 48 * 48, NONE);
  std::fill(&g.layer_ceiling_grid[n][0][0], &g.layer_ceiling_grid[n][0][0] + 48 * 48, NONE);
  layer_openingsst openings;
  find_layer_neighbours(data, build.request, entry, openings);
  compute_layer_openings(entry, kind, n, g.portal_layer, openings);
  uint8_t dry_mask[48][48] = {};
  draw_layer_outline(build.world, g, n, dry_mask, entry, openings);
  if (!openings.any_neighbour()) return;
  fill_layer_interior(build.world, g, n, entry);
  if (kind != FEATURE_UNDERWORLD_FROM_LAYER) raise_layer_ceilings(g, n);
  write_underground_layer(build, entry, n, kind, dry_mask, region->variation);
}

}  // namespace

feature_initst *find_entry_feature(const world_datast &data, int32_t square_x, int32_t square_y,
                                   const feature_layer_entryst &entry)
{
  if (entry.local_feature != -1) return data.find_square_feature(square_x, square_y, entry.local_feature);
  if (entry.global_feature != -1) return data.find_layer_feature(entry.global_feature);
  return nullptr;
}

bool pick_pillar_mound_cell(const embark_layer_gridsst &grids, int32_t layer, int32_t &x, int32_t &y)
{
  if (!layer_number(layer)) return false;
  for (int32_t i = 0; i < 50; ++i) {
    x = 2 + int32_t(random_below(44));
    y = 2 + int32_t(random_below(44));
    const int16_t ceiling = grids.layer_ceiling_grid[layer][x][y];
    if (ceiling != NONE && ceiling >= grids.layer_z_bottom[layer]) return true;
  }
  return false;
}

void raise_layer_pillar_mound(embark_buildst &build, const feature_layer_entryst &entry, int32_t layer, int32_t x,
                              int32_t y)
{
  const embark_layer_gridsst &g = build.layer_grids;
  if (!layer_number(layer) || x < 2 || x > 45 || y < 2 || y > 45) return;
  // The column walk from the ceiling down writes the floor only when it lies
  // within the entry's range.
  const int16_t floor = g.layer_floor_grid[layer][x][y], ceiling = g.layer_ceiling_grid[layer][x][y];
  if (floor == NONE || ceiling == NONE || ceiling < floor || floor < entry.z_bottom || floor > entry.z_top) return;
  raise_cavern_pillar_mound(build.world, feature_site(build, entry), x, y,
                            int16_t(floor - build.world.region_z));
}

const std::vector<feature_layer_entryst *> *embark_tile_feature_entries(const embark_buildst &build)
{
  const region_detailsst *own = build.survey.own_details;
  if (!build.request.full || !own) return nullptr;
  const int32_t mx = build.request.mid_x, my = build.request.mid_y;
  if (mx < 0 || mx > 15 || my < 0 || my > 15) return nullptr;
  return &own->feature_layers[mx][my];
}

void run_feature_layer_loops(embark_buildst &build)
{
  const std::vector<feature_layer_entryst *> *entries = embark_tile_feature_entries(build);
  if (!entries || entries->empty()) return;
  const int32_t sx = build.request.square_x, sy = build.request.square_y;
  embark_layer_gridsst &g = build.layer_grids;
  for (const feature_layer_entryst *entry : *entries) {
    const feature_initst *feature = find_entry_feature(build.data, sx, sy, *entry);
    if (!feature) continue;
    const int16_t kind = feature->get_type();
    if (kind >= FEATURE_CAVE && kind <= FEATURE_VOLCANO) g.has_local_features = true;
    if (kind == FEATURE_DEEP_SURFACE_PORTAL) g.portal_layer = feature->top_layer_depth;
  }
  std::fill(std::begin(g.layer_z_bottom), std::end(g.layer_z_bottom), int16_t(-1));
  std::fill(std::begin(g.layer_z_top), std::end(g.layer_z_top), int16_t(-1));
  for (size_t i = 0; i < entries->size(); ++i) {
    const feature_layer_entryst &entry = *(*entries)[i];
    push_typed_random_seed(uint32_t(entry.seed), SEED_TYPE_LAYER_ENTRY);
    if (feature_initst *feature = find_entry_feature(build.data, sx, sy, entry)) {
      const int16_t kind = feature->get_type();
      if (kind >= FEATURE_SUBTERRANEAN_FROM_LAYER && kind <= FEATURE_UNDERWORLD_FROM_LAYER) {
        handle_layer_entry(build, entry, kind);
      } else if (kind == FEATURE_OUTDOOR_RIVER && build.extent.river_z_level != -30000) {
        loaded_feature_listst::rowst row = loaded_row(build, feature, &entry);
        row.global_feature = row.global_square = -1;
        row.z_low = row.z_middle = row.z_high = build.extent.river_z_level;
        build.world.loaded_feature_list.append(row);
      }
    }
    pop_random_generator();
  }
}

void run_local_features(embark_buildst &build)
{
  const std::vector<feature_layer_entryst *> *entries = embark_tile_feature_entries(build);
  if (!entries) return;
  const int32_t sx = build.request.square_x, sy = build.request.square_y;
  const embark_layer_gridsst &g = build.layer_grids;
  // The list is read afresh at each step: a handler never adds entries, but
  // the size is what bounds the walk.
  for (size_t i = 0; i < entries->size(); ++i) {
    const feature_layer_entryst &entry = *(*entries)[i];
    push_typed_random_seed(uint32_t(entry.seed), SEED_TYPE_FEATURE_ENTRY);
    feature_initst *feature = find_entry_feature(build.data, sx, sy, entry);
    const int16_t kind = feature ? feature->get_type() : int16_t(FEATURE_NONE);
    // The layer numbers index the frame's five layers; a feature naming the
    // surface or no layer has nothing to run between.
    const int32_t upper = feature ? feature->top_layer_depth : -1;
    const int32_t lower = feature ? feature->bottom_layer_depth : -1;
    if (kind == FEATURE_CAVE) {
      carve_cave_passage(build.world, feature_site(build, entry), g, build.grids.surface, upper, lower);
    } else if (kind == FEATURE_PIT) {
      carve_pit_shaft(build.world, feature_site(build, entry), g, upper, lower);
    } else if (kind == FEATURE_MAGMA_POOL || kind == FEATURE_VOLCANO) {
      carve_magma_shaft(build.world, feature_site(build, entry), g, build.grids.surface, *feature, upper, lower);
    } else if (kind == FEATURE_DEEP_SPECIAL_TUBE && layer_number(upper) && layer_number(lower)) {
      tube_layersst layers;
      layers.upper = upper;
      layers.lower = lower;
      std::copy(std::begin(g.layer_z_top), std::end(g.layer_z_top), layers.z_top);
      std::copy(std::begin(g.layer_z_bottom), std::end(g.layer_z_bottom), layers.z_bottom);
      carve_deep_special_tube(build.world, feature_site(build, entry), layers);
    } else if (kind == FEATURE_DEEP_SURFACE_PORTAL && layer_number(upper) && layer_number(lower)) {
      portal_layersst layers;
      layers.upper_top = g.layer_z_top[upper];
      layers.upper_bottom = g.layer_z_bottom[upper];
      layers.lower_top = g.layer_z_top[lower];
      layers.lower_bottom = g.layer_z_bottom[lower];
      carve_deep_surface_portal(build.world, feature_site(build, entry), layers);
    }
    pop_random_generator();
  }
}

void append_loaded_feature_row(embark_buildst &build)
{
  build.world.loaded_feature_list.append(loaded_row(build, nullptr, nullptr));
}
