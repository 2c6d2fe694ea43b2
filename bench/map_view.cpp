// The local map view each frame on the shared 3 x 3 embark: the text and
// graphics tile choices per tile, a whole 96 x 48 text frame and a graphics
// frame with no levels below, the view's tile test, a hit in a sorted sprite
// cache of 10,000 entries (with the allocations it makes, which should be
// none), the building tick over 2,000 buildings whose updates do nothing,
// one rebuild of the overview picture of a level, a graphics frame looking
// eight levels down through open space and the look list of a tile while a
// thousand units are active.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "count_allocations.h"
#include "embark.h"
#include "screen_grid.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/d_init.h"
#include "keepstead/main_view.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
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

}  // namespace
