// The underground levels under the map: up to three cavern layers, the magma
// sea and the underworld, each grown from seeds about sixteen squares apart
// into regions that record the layer's range of levels on every square.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_features.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// A draw reduced modulo 2147483647 and divided by d.
int32_t underground_draw(uint32_t divisor) { return int32_t(random_draw() / divisor); }

// A square on the growing edge of a region. The speed is a delay: the higher it is, the fewer
// turns the square grows on.
struct growth_entryst {
  int16_t x, y, speed;
};

// Draws one cavern region's water, openness and passage density within the parameter limits. A
// crossed minimum is lowered to its maximum first, and that change stays in the caller's params.
void make_cavern_values(world_underground_regionst &region, world_gen_param_setst &params)
{
  if (params.cavern_layer_open_min > params.cavern_layer_open_max)
    params.cavern_layer_open_min = params.cavern_layer_open_max;
  if (params.cavern_layer_passage_min > params.cavern_layer_passage_max)
    params.cavern_layer_passage_min = params.cavern_layer_passage_max;
  if (params.cavern_layer_water_min > params.cavern_layer_water_max)
    params.cavern_layer_water_min = params.cavern_layer_water_max;
  // The added 1 makes the maximum reachable: limits 0 and 100 draw below 101.
  region.water = int16_t(params.cavern_layer_water_min +
                         int32_t(random_below(uint32_t(params.cavern_layer_water_max - params.cavern_layer_water_min + 1))));
  region.variation = int16_t(underground_draw(21262215));
  const int32_t open_lo = params.cavern_layer_open_min, open_hi = params.cavern_layer_open_max;
  // A quarter of the draws, or all when open_hi is under 60, range over 0 to 100; the rest fall in
  // 60 to 100. With open_hi at 50 the upper range would always clamp to 50. The draw stands left
  // of the ||, so it is used up whatever the limits are, and the random sequence stays in step.
  int32_t v = random_draw() < 536870912u || open_hi < 60 ? underground_draw(21262215) : 60 + underground_draw(52377650);
  region.openness_min = int16_t(std::clamp(v, open_lo, std::max(open_lo, open_hi)));
  // Here about one draw in twenty takes the full range and the others land in 80 to 100.
  v = random_draw() < 107374183u || open_hi < 80 ? underground_draw(21262215) : 80 + underground_draw(102261127);
  region.openness_max = int16_t(std::clamp(v, open_lo, std::max(open_lo, open_hi)));
  // The two values are drawn independently, so they can come out in the wrong order.
  if (region.openness_max < region.openness_min) std::swap(region.openness_max, region.openness_min);
  const int32_t pass_lo = params.cavern_layer_passage_min, pass_hi = params.cavern_layer_passage_max;
  // Leans low instead: nine draws in ten give 0 to 20. A pass_lo of 30 would clamp all of those to
  // 30, so the full 0 to 100 is used then.
  v = random_draw() < 214748365u || pass_lo > 20 ? underground_draw(21262215) : underground_draw(102261127);
  region.passage_density_min = int16_t(std::clamp(v, pass_lo, std::max(pass_lo, pass_hi)));
  v = random_draw() < 536870912u || pass_lo > 40 ? underground_draw(21262215) : underground_draw(52377650);
  region.passage_density_max = int16_t(std::clamp(v, pass_lo, std::max(pass_lo, pass_hi)));
  if (region.passage_density_max < region.passage_density_min)
    std::swap(region.passage_density_max, region.passage_density_min);
}

// The layer's description: every population pass enabled, its depth, its
// region, and its run-time feature made at once; the underworld's material
// drawn among the deep surface inorganics.
std::unique_ptr<feature_initst> make_layer_description(int16_t layer_kind, int32_t depth, int32_t region_id)
{
  const int16_t kind = layer_kind == UNDERGROUND_CAVERN      ? FEATURE_SUBTERRANEAN_FROM_LAYER
                       : layer_kind == UNDERGROUND_MAGMA_SEA ? FEATURE_MAGMA_CORE_FROM_LAYER
                                                             : FEATURE_UNDERWORLD_FROM_LAYER;
  std::unique_ptr<feature_initst> init = make_feature_init(kind);
  for (int32_t bit = 0; bit < 3; ++bit) init->flags.set_flag(bit);
  init->top_layer_depth = init->bottom_layer_depth = int16_t(depth);
  init->layer_id = region_id;
  if (kind == FEATURE_UNDERWORLD_FROM_LAYER) {
    std::vector<int32_t> deep;
    const auto &inorganics = world.raws.inorganics.inorganics;
    for (size_t i = 0; i < inorganics.size(); ++i)
      if (inorganics[i] && inorganics[i]->flags.is_set(INORGANIC_DEEP_SURFACE)) deep.push_back(int32_t(i));
    // Without a deep surface inorganic the material stays as make_feature_init left it, and
    // random_below is not called with zero.
    if (!deep.empty()) {
      init->mat_type = 0;
      init->mat_index = deep[random_below(uint32_t(deep.size()))];
    }
  }
  init->make_feature();
  return init;
}

}  // namespace

// Works downwards from the surface. Each built layer is seeded, grown until it covers the map,
// gathered into regions square by square, and then used to lower the top for the layer below.
void generate_underground_regions(world_datast &data, world_gen_param_setst &params)
{
  data.rebuild_square_index(true);
  const int32_t w = data.width, h = data.height;
  if (w <= 0 || h <= 0) return;
  // Squares are stored column by column: with h at 33, square (2, 5) is at 2 * 33 + 5 = 71.
  auto at = [h](int32_t x, int32_t y) { return size_t(x) * size_t(h) + size_t(y); };

  // The current layer's top per square, and the next layer's top candidate.
  std::vector<int32_t> top(size_t(w) * size_t(h)), next(size_t(w) * size_t(h));
  // The lowest of each square's ground and river water, looked up once; the
  // first layer then lies below the lowest of these within two squares.
  std::vector<int32_t> lowest(size_t(w) * size_t(h));
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int32_t t = data.value(x, y, WORLD_SQUARE_ELEVATION);
      int16_t path_index = -1;
      if (const world_riverst *river = data.find_river_of_square(x, y, path_index))
        if (path_index >= 0 && size_t(path_index) < river->water_level.size())
          t = std::min<int32_t>(t, river->water_level[size_t(path_index)]);
      lowest[at(x, y)] = t;
    }
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      // Taking the lowest value within two squares keeps the first layer under nearby valleys and
      // rivers. If one square has elevation 120 and river water at 117, its neighbours also start
      // from 117 or lower.
      int32_t t = lowest[at(x, y)];
      for (int32_t wx = std::max(x - 2, 0); wx <= std::min(x + 2, w - 1); ++wx)
        for (int32_t wy = std::max(y - 2, 0); wy <= std::min(y + 2, h - 1); ++wy) t = std::min(t, lowest[at(wx, wy)]);
      top[at(x, y)] = t - params.levels_above_layer_1;
    }

  // Entry depth is the gap left beneath layer depth.
  const int32_t layers_below[5] = {params.levels_above_layer_2, params.levels_above_layer_3,
                                   params.levels_above_layer_4, params.levels_above_layer_5, params.levels_at_bottom};
  std::vector<int16_t> kind(size_t(w) * size_t(h));
  std::vector<int32_t> id(size_t(w) * size_t(h));
  std::vector<growth_entryst> current, following;
  // Ids run on from layer to layer, so the lookup below cannot match a region of a layer above.
  int32_t next_id = 0;
  for (int32_t depth = 0; depth < 5; ++depth) {
    // The magma sea is also built when only the second bottom layer is asked for, so the
    // underworld always has one above it. A skipped layer leaves top unchanged, and the next built
    // layer follows the last one directly.
    const bool built = depth < 3   ? params.cavern_layer_count > depth
                       : depth == 3 ? params.have_bottom_layer_1 || params.have_bottom_layer_2
                                    : params.have_bottom_layer_2 != 0;
    if (!built) continue;
    const int16_t layer_kind = depth < 3 ? UNDERGROUND_CAVERN : depth == 3 ? UNDERGROUND_MAGMA_SEA : UNDERGROUND_UNDERWORLD;
    std::fill(kind.begin(), kind.end(), int16_t(-1));
    std::fill(id.begin(), id.end(), -1);
    current.clear();
    for (int32_t x = 0; x < w; x += 16)
      for (int32_t y = 0; y < h; y += 16) {
        int32_t sx = x, sy = y;
        // A seed on a map corner stays there; the others shift by -4 to 4 squares on each axis,
        // held inside the map.
        if (!((x == 0 || x == w - 1) && (y == 0 || y == h - 1))) {
          sx = std::clamp(x + underground_draw(238609295) - 4, 0, w - 1);
          sy = std::clamp(y + underground_draw(238609295) - 4, 0, h - 1);
        }
        const int16_t speed = int16_t(random_draw() >> 29);
        if (kind[at(sx, sy)] != -1) continue;  // two seeds met on one square: the first keeps it
        current.push_back({int16_t(sx), int16_t(sy), speed});
        kind[at(sx, sy)] = layer_kind;
        id[at(sx, sy)] = next_id++;
      }

    static constexpr int32_t DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
    // The cycle counts 0 to 3. An entry of speed 0 grows on all four turns, one of speed 3 only on
    // the last. Growth ends when no entry has a free neighbour, and by then every square has an
    // id.
    for (int32_t cycle = 0; !current.empty(); cycle = (cycle + 1) % 4) {
      following.clear();
      for (const growth_entryst &entry : current) {
        if (cycle < entry.speed) {
          following.push_back(entry);
          continue;
        }
        growth_entryst options[4];
        int32_t n = 0;
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t nx = entry.x + DX[k], ny = entry.y + DY[k];
          if (data.in_map(nx, ny) && kind[at(nx, ny)] == -1) options[n++] = {int16_t(nx), int16_t(ny), entry.speed};
        }
        if (n == 0) continue;
        // A random number is drawn only when there is a real choice.
        const growth_entryst chosen = options[n > 1 ? random_below(uint32_t(n)) : 0];
        kind[at(chosen.x, chosen.y)] = kind[at(entry.x, entry.y)];
        id[at(chosen.x, chosen.y)] = id[at(entry.x, entry.y)];
        following.push_back(chosen);
        // The old square stays only while it has another free neighbour. Dropping it after its
        // last one loses nothing and lets the loop end.
        if (n >= 2) following.push_back(entry);
      }
      current.swap(following);
    }

    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        next[at(x, y)] = top[at(x, y)];
        const int32_t region_id = id[at(x, y)];
        // Needs the list sorted by id; inserting at the found place keeps it so.
        auto found = std::lower_bound(data.underground_regions.begin(), data.underground_regions.end(), region_id,
                                      [](const world_underground_regionst *r, int32_t v) { return r->id < v; });
        world_underground_regionst *region = nullptr;
        if (found != data.underground_regions.end() && (*found)->id == region_id) {
          region = *found;
        } else {
          region = new world_underground_regionst();
          region->type = kind[at(x, y)];
          region->id = region_id;
          region->depth = int16_t(depth);
          region->creature_depth_min = int16_t(depth + 1);
          // The deepest cavern's creature range reaches down to 3. With two cavern layers, depth 0
          // gets 1 to 1 and depth 1 gets 2 to 3.
          const bool deepest_cavern = depth < 3 && depth == std::min(params.cavern_layer_count, 3) - 1;
          region->creature_depth_max = int16_t(deepest_cavern ? 3 : depth + 1);
          region->feature_init = make_layer_description(layer_kind, depth, region_id);
          if (layer_kind == UNDERGROUND_CAVERN) make_cavern_values(*region, params);
          data.underground_regions.insert(found, region);
        }
        region->square_x.push_back(int16_t(x));
        region->square_y.push_back(int16_t(y));
        const int32_t t = top[at(x, y)];
        // The bottom is at least 4 below the top and no higher than any neighbour's top, so the
        // ranges of adjoining squares overlap. A top of 100 beside one of 90 gives a bottom of 90;
        // beside 98 it gives 96.
        int32_t bottom = t - 4;
        for (int32_t wx = std::max(x - 1, 0); wx <= std::min(x + 1, w - 1); ++wx)
          for (int32_t wy = std::max(y - 1, 0); wy <= std::min(y + 1, h - 1); ++wy) bottom = std::min(bottom, top[at(wx, wy)]);
        region->square_min_z.push_back(int16_t(bottom));
        region->square_max_z.push_back(int16_t(t));
        next[at(x, y)] = bottom - layers_below[depth];
      }
    // A separate pass, because the bottoms above read neighbouring tops of the current layer,
    // which must not change until all are done. A bottom of 90 with a gap of 10 offers 80, and
    // squares within two of it start at 80 or lower.
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        int32_t t = top[at(x, y)];
        for (int32_t wx = std::max(x - 2, 0); wx <= std::min(x + 2, w - 1); ++wx)
          for (int32_t wy = std::max(y - 2, 0); wy <= std::min(y + 2, h - 1); ++wy) t = std::min(t, next[at(wx, wy)]);
        top[at(x, y)] = t;
      }
  }
  // Makes each id the region's place in the list and carries it into the description, which stored
  // the id given at seeding.
  for (size_t i = 0; i < data.underground_regions.size(); ++i) {
    data.underground_regions[i]->id = int32_t(i);
    if (data.underground_regions[i]->feature_init) data.underground_regions[i]->feature_init->layer_id = int32_t(i);
  }
  data.rebuild_square_index(false);
}
