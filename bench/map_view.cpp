// The local map view each frame on the shared 3 x 3 embark: the text and
// graphics tile choices per tile, a whole 96 x 48 text frame and a graphics
// frame with no levels below, the view's tile test, a hit in a sorted sprite
// cache of 10,000 entries (with the allocations it makes, which should be
// none), the building tick over 2,000 buildings whose updates do nothing,
// one rebuild of the overview picture of a level, a graphics frame looking
// eight levels down through open space, the look list of a tile while a
// thousand units are active, and the graphics tile choice of each of the
// 2,000 tree tiles of a grown forest once a frame has filled the caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "count_allocations.h"
#include "embark.h"
#include "screen_grid.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/main_view.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/graphics_map_plants.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/mapview/look_list.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/overview_map.h"
#include "render/mapview/text_map_pass.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/text_map_tile.h"
#include "render/textures.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/plant.h"
#include "world/tree_growth.h"
#include "world/tree_tiles.h"

namespace {

constexpr int32_t VIEW_COLUMNS = 96, VIEW_ROWS = 48;

// The view over the embark's ground floor, level 1, with a first layer buffer.
map_viewportst &prepared_view(bool graphics)
{
  static map_layer_bufferst buffer;
  static map_viewportst view;
  make_embark();
  bench_support::set_up_grid(VIEW_COLUMNS, VIEW_ROWS);
  if (init.display_flags.byte_count == 0) init.display_flags.resize(8);
  if (graphics)
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  else
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  buffer.resize_tiles(VIEW_COLUMNS, VIEW_ROWS);
  gps.map_layer_buffer[0] = &buffer;
  gamemode = GAMEMODE_KEEPSTEAD;
  scrollx = scrolly = 10;
  scrollz = 1;
  view.prepare();
  // The frame's buffers, as the screen lends them: the view level only.
  for (map_layer_bufferst *&b : view.layer_buffers) b = nullptr;
  view.layer_buffers[0] = &buffer;
  return view;
}

void BM_SelectTextMapTile(benchmark::State &state)
{
  make_embark();
  uint64_t seed = 88172645463325252ull;
  uint8_t flags = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    const int16_t x = int16_t(r % 144), y = int16_t((r >> 16) % 144), z = int16_t((r >> 32) % 30);
    uint8_t covered = 1, ch, fore, back, bright;
    select_text_map_tile(world, x, y, z, covered, ch, fore, back, bright, 1000, 500, 0, -1, 0, &flags, 0);
    benchmark::DoNotOptimize(ch);
  }
}
BENCHMARK(BM_SelectTextMapTile);

void BM_SelectGraphicsMapTile(benchmark::State &state)
{
  make_embark();
  uint64_t seed = 88172645463325252ull;
  uint8_t flags = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    const int16_t x = int16_t(r % 144), y = int16_t((r >> 16) % 144), z = int16_t((r >> 32) % 30);
    graphics_map_tilest tile = select_graphics_map_tile(world, x, y, z, 0, 1000, 500, 0, &flags);
    benchmark::DoNotOptimize(tile);
  }
}
BENCHMARK(BM_SelectGraphicsMapTile);

void BM_TileInView(benchmark::State &state)
{
  const map_viewportst &view = prepared_view(false);
  uint64_t seed = 88172645463325252ull;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    benchmark::DoNotOptimize(view.tile_in_view(int16_t(r % 144), int16_t((r >> 16) % 144), 1, 1, true, true));
  }
}
BENCHMARK(BM_TileInView);

void BM_TextFrame96x48(benchmark::State &state)
{
  map_viewportst &view = prepared_view(false);
  uint32_t ms = 0;
  for (auto _ : state) {
    view.prepare();
    draw_text_map(mainview, ms += 16, view);
  }
}
BENCHMARK(BM_TextFrame96x48)->Unit(benchmark::kMicrosecond);

void BM_GraphicsFrame96x48(benchmark::State &state)
{
  map_viewportst &view = prepared_view(true);
  uint32_t ms = 0;
  for (auto _ : state) {
    view.prepare();
    draw_graphics_map(mainview, ms += 16, view);
  }
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}
BENCHMARK(BM_GraphicsFrame96x48)->Unit(benchmark::kMicrosecond);

void BM_SpriteCacheHit(benchmark::State &state)
{
  static sprite_cachet cache;
  if (cache.empty())
    for (int32_t k = 0; k < 10000; ++k) {
      auto entry = std::make_unique<sprite_cache_entryst>();
      entry->key = k * 7;
      entry->texture = k + 1;
      insert_sprite_cache_entry(cache, std::move(entry));
    }
  uint64_t seed = 88172645463325252ull;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    const int32_t key = int32_t(xorshift(seed) % 10000) * 7;
    benchmark::DoNotOptimize(find_sprite_cache_entry(cache, key));
  }
  state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_SpriteCacheHit);

// Chairs do nothing in their update: what is left is the loop itself.
void BM_UpdateBuildingStates2000(benchmark::State &state)
{
  make_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  for (int32_t i = 0; i < 2000; ++i) {
    auto *chair = new building_chairst(false);
    chair->x1 = chair->x2 = chair->centerx = int16_t(i % 144);
    chair->y1 = chair->y2 = chair->centery = int16_t(i / 144);
    chair->z = 1;
    chair->construction_stage = 1;
    chair->add_to_kind_lists(true);
  }
  for (auto _ : state) update_building_states();
  world.building_handler.clear();
}
BENCHMARK(BM_UpdateBuildingStates2000)->Unit(benchmark::kMicrosecond);

// The whole 144 x 144 level of the shared embark into the 192 x 192 picture.
void BM_OverviewPicture(benchmark::State &state)
{
  prepared_view(true);
  static textures table;
  ::textures *saved = enabler.textures;
  enabler.textures = &table;
  if (table.size() == 0) table.add_blank_surface(1, 1);
  overview_mapst overview;
  for (auto _ : state) build_overview_map_texture(overview, 1);
  enabler.textures = saved;
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}
BENCHMARK(BM_OverviewPicture)->Unit(benchmark::kMicrosecond);

// Looking down from level 40 through dry open space: every tile descends
// the eight levels the display setting shows, into nine layer buffers.
void BM_GraphicsFrameThroughOpenSpace(benchmark::State &state)
{
  map_viewportst &view = prepared_view(true);
  static map_layer_bufferst below[8];
  const int32_t saved_shown = d_init.lower_elevations_shown;
  d_init.lower_elevations_shown = 8;
  scrollz = 40;
  for (int32_t k = 0; k < 8; ++k) {
    below[k].resize_tiles(VIEW_COLUMNS, VIEW_ROWS);
    view.layer_buffers[k + 1] = &below[k];
  }
  uint32_t ms = 0;
  for (auto _ : state) {
    view.prepare();
    draw_graphics_map(mainview, ms += 16, view);
  }
  for (int32_t k = 1; k <= 8; ++k) view.layer_buffers[k] = nullptr;
  d_init.lower_elevations_shown = saved_shown;
  scrollz = 1;
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}
BENCHMARK(BM_GraphicsFrameThroughOpenSpace)->Unit(benchmark::kMicrosecond);

// The look list of one tile while 1,000 units are active elsewhere on the
// map: every list of the world is walked for what stands there.
void BM_LookListAmongAThousandUnits(benchmark::State &state)
{
  make_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  static std::vector<std::unique_ptr<unitst>> units;
  if (units.empty()) {
    uint64_t seed = 88172645463325252ull;
    for (int32_t i = 0; i < 1000; ++i) {
      auto u = std::make_unique<unitst>();
      u->id = i;
      const uint64_t r = xorshift(seed);
      u->pos.x = int16_t(30 + r % 100);
      u->pos.y = int16_t(30 + (r >> 16) % 100);
      u->pos.z = 1;
      units.push_back(std::move(u));
    }
  }
  world.units_active.clear();
  for (const auto &u : units) world.units_active.push_back(u.get());
  for (auto _ : state) {
    build_look_list(world, 20, 20, 1);
    benchmark::DoNotOptimize(looklist.lines.size());
  }
  world.units_active.clear();
}
BENCHMARK(BM_LookListAmongAThousandUnits)->Unit(benchmark::kMicrosecond);

// ---- a forest ----------------------------------------------------------------
// Grown well above the levels the other benchmarks look at: soil under a
// grass floor over the part of the embark a frame at the usual scroll shows.
constexpr int16_t FOREST_GROUND = 80;
constexpr size_t FOREST_TILES = 2000;

struct tree_tile_at {
  int16_t x, y, z;
};

// A broadleaf tree as the shipped brindleoak is written (leaves on its
// branches and twigs all year, fruit in autumn), with twigs beside and over
// its light branches; and a cap-bearing tree as the shipped gilltower, its
// spores on the cap. The growths carry the drawing styles the standard
// graphics give them.
void add_forest_definitions(int32_t &broadleaf, int32_t &capped)
{
  auto &list = world.raws.plants.plants;
  auto growth = [](plant_rawst &def, uint32_t host, uint32_t style, int32_t start, int32_t end, int16_t fore,
                   int16_t bright) {
    auto *g = new plant_growthst();
    g->host_tiles = host;
    g->behavior = style << 3;
    g->density = 1000;
    g->timing_start = start, g->timing_end = end;
    auto *print = new plant_growth_printst();
    print->priority = 2;
    print->color_f = fore, print->color_br = bright;
    print->timing_start = start, print->timing_end = end;
    g->prints.push_back(print);
    def.growths.push_back(g);
  };
  auto *oak = new plant_rawst();
  oak->flags.resize(PLANT_FLAG_COUNT);
  oak->flags.set_flag(PLANT_TREE);
  oak->flags.set_flag(PLANT_TWIGS_SIDE_BRANCHES);
  oak->flags.set_flag(PLANT_TWIGS_ABOVE_BRANCHES);
  oak->max_trunk_height = 8;
  oak->max_trunk_diameter = 2;
  constexpr uint32_t STANDARD_LEAVES = 1, STANDARD_FRUIT_2 = 4;
  growth(*oak, GROWTH_HOST_TWIGS | GROWTH_HOST_LIGHT_BRANCHES, STANDARD_LEAVES, 0, 403199, 2, 0);
  growth(*oak, GROWTH_HOST_TWIGS | GROWTH_HOST_LIGHT_BRANCHES, STANDARD_FRUIT_2, 201600, 302399, 6, 0);
  broadleaf = int32_t(list.size());
  list.push_back(oak);

  auto *cap = new plant_rawst();
  cap->flags.resize(PLANT_FLAG_COUNT);
  cap->flags.set_flag(PLANT_TREE);
  cap->flags.set_flag(PLANT_TREE_HAS_MUSHROOM_CAP);
  cap->max_trunk_height = 8;
  cap->max_trunk_diameter = 2;
  cap->cap_period = 28;
  cap->cap_radius = 4;
  growth(*cap, GROWTH_HOST_CAP, STANDARD_FRUIT_2, 0, 403199, 5, 1);
  capped = int32_t(list.size());
  list.push_back(cap);
}

// Trees of 50 to 300 years, one in four cap-bearing, grown and written onto
// the map by the game's own tree code until their tiles (roots, trunks,
// branches, twigs, caps) number 2,000; the last tree counts only the tiles
// it needs to reach that. In the order a frame draws them: by level, row and
// column. Made once per program.
const std::vector<tree_tile_at> &forest()
{
  static std::vector<tree_tile_at> tiles;
  if (!tiles.empty()) return tiles;
  make_embark();
  for (int32_t bx = 0; bx < EMBARK_BLOCKS; ++bx)
    for (int32_t by = 0; by < EMBARK_BLOCKS; ++by) ensure_block_column(world, bx, by);
  constexpr int16_t X0 = 10, Y0 = 10, X1 = 10 + VIEW_COLUMNS, Y1 = 10 + VIEW_ROWS;
  for (int16_t x = X0; x < X1; ++x)
    for (int16_t y = Y0; y < Y1; ++y) {
      map_set_tiletype(world, x, y, FOREST_GROUND - 1, 261);  // soil
      map_set_tiletype(world, x, y, FOREST_GROUND, 344);      // grass floor
    }
  int32_t broadleaf = 0, capped = 0;
  add_forest_definitions(broadleaf, capped);

  push_random_seed(7);
  std::vector<bool> counted(size_t(X1 - X0) * size_t(Y1 - Y0) * 14, false);
  int32_t planted = 0;
  // Trees stand 5 apart, each clear of its 48-tile area's edges as the embark
  // builder keeps them.
  for (int16_t y = Y0 + 3; y < Y1 - 3 && tiles.size() < FOREST_TILES; y += 5)
    for (int16_t x = X0 + 3; x < X1 - 3 && tiles.size() < FOREST_TILES; x += 5) {
      if (x % 48 < 3 || x % 48 > 44 || y % 48 < 3 || y % 48 > 44) continue;
      plantst &tree = *new_plant(world);
      tree.kind = 0;
      tree.material = int16_t(planted++ % 4 == 3 ? capped : broadleaf);
      tree.pos.x = x, tree.pos.y = y, tree.pos.z = FOREST_GROUND;
      tree.age = int32_t(50 + random_below(251)) * 40320;
      init_new_plant(tree);
      add_plant_to_map(world, tree);
      make_sapling_tree_body(tree);
      grow_tree_body(world, tree, tree.age / 40320);
      place_tree_tiles(world, tree);
      for (int16_t z = FOREST_GROUND - 1; z < FOREST_GROUND + 13; ++z)
        for (int16_t ty = int16_t(y - 3); ty <= y + 3; ++ty)
          for (int16_t tx = int16_t(x - 3); tx <= x + 3; ++tx) {
            const size_t at = (size_t(z - FOREST_GROUND + 1) * size_t(Y1 - Y0) + size_t(ty - Y0)) * size_t(X1 - X0) +
                              size_t(tx - X0);
            if (counted[at] || !tiletype_is_tree_class(world.get_tiletype(tx, ty, z))) continue;
            counted[at] = true;
            if (tiles.size() < FOREST_TILES) tiles.push_back({tx, ty, z});
          }
    }
  pop_random_generator();
  std::sort(tiles.begin(), tiles.end(), [](const tree_tile_at &a, const tree_tile_at &b) {
    return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
  });
  return tiles;
}

// The choice for each tree tile of the forest in autumn, with leaves and fruit
// showing, after one frame over its crowns and one untimed pass over all its
// tiles have filled the composed-picture caches: the steady cost a frame pays
// per tree tile. "ns_per_tree_tile" is the time of one pass over the 2,000
// tiles divided by 2,000.
void BM_TreeTilesOfAForest(benchmark::State &state)
{
  const std::vector<tree_tile_at> &tiles = forest();
  if (tiles.size() != FOREST_TILES) {
    state.SkipWithError("the forest holds too few tree tiles");
    return;
  }
  map_viewportst &view = prepared_view(true);
  const int32_t saved_season = season_count;
  season_count = 250000;
  scrollz = FOREST_GROUND + 2;
  view.prepare();
  draw_graphics_map(mainview, 16, view);
  // Every tile must take the tree family's path, not some other family's.
  size_t family = 0;
  for (const tree_tile_at &p : tiles) {
    graphics_map_tilest out;
    family += select_plant_family_tile(world, p.x, p.y, p.z, world.get_tiletype(p.x, p.y, p.z), out) ? 1 : 0;
  }
  if (family != tiles.size()) {
    state.SkipWithError("a forest tile did not take the tree family's path");
  } else {
    uint8_t flags = 0;
    for (auto _ : state)
      for (const tree_tile_at &p : tiles) {
        graphics_map_tilest tile = select_graphics_map_tile(world, p.x, p.y, p.z, 0, 1000, 500, 0, &flags);
        benchmark::DoNotOptimize(tile);
      }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tiles.size()));
    state.counters["ns_per_tree_tile"] = benchmark::Counter(
        double(tiles.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  season_count = saved_season;
  scrollz = 1;
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}
BENCHMARK(BM_TreeTilesOfAForest)->Unit(benchmark::kMicrosecond);

}  // namespace
