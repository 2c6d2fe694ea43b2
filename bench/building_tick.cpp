// Buildings of every kind at scale: the building tick over 2,000 of them for
// a week of ticks (the mean and the slowest single tick are the counters
// that matter, since the per-kind phases are meant to spread the work; each
// is given by the wall clock and by the thread's own processor time, which a
// loaded machine's waits do not inflate), the
// drawing of 300 of them in a 96 x 48 view in either mode once their looks
// are cached, and a hit in the composed-picture caches with 5,000 looks in
// each of the twenty.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include <time.h>

#include "core/game_mode.h"
#include "core/init.h"
#include "keepstead/main_view.h"
#include "objects/building.h"
#include "objects/building_draw.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "objects/machine.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/sprites/map_sprite_caches.h"
#include "screen_grid.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t BLOCKS = 9;  // 144 x 144 tiles
constexpr int32_t SIDE = BLOCKS * 16;
constexpr int32_t VIEW_COLUMNS = 96, VIEW_ROWS = 48;
constexpr int32_t TICKS_PER_WEEK = 10080;

// Rock at level 0, a floor at level 1 for the buildings, open sky above.
void make_level()
{
  static bool made = false;
  if (made) return;
  made = true;
  allocate_map_index(world, BLOCKS, BLOCKS, 3);
  for (int32_t x = 0; x < BLOCKS; ++x)
    for (int32_t y = 0; y < BLOCKS; ++y)
      for (int32_t z = 0; z < 3; ++z) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
  for (map_blockst *b : world.map_blocks) {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        const int16_t z = b->map_pos.z;
        b->tiletype[x][y] = z == 0 ? TILETYPE_LAYER_ROUGH_WALL : z == 1 ? TILETYPE_LAYER_FLOOR_1 : TILETYPE_OPEN_SPACE;
        b->temperature[x][y] = b->ambient_temperature[x][y] = 10010;
      }
    b->flags &= ~BLOCK_TEMPERATURES_PENDING;
  }
}

// `count` finished buildings, the kinds in turn, each on its own 1 x 1 tile
// of level 1, `spacing` tiles apart in rows of `per_row`.
void place_every_kind(int32_t count, int32_t per_row, int32_t spacing)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  for (int32_t i = 0; i < count; ++i) {
    buildingst *b = building_handlerst_create_building(int16_t(i % BUILDING_TYPE_COUNT));
    if (!b) continue;
    b->x1 = b->x2 = b->centerx = 1 + (i % per_row) * spacing;
    b->y1 = b->y2 = b->centery = 1 + (i / per_row) * spacing;
    b->z = 1;
    b->set_stage(b->get_stage_count());
    b->add_to_kind_lists(true);
    b->set_tile_occupancy(b->x1, b->y1);
    link_building(b);
  }
  world.building_handler.check_bridges = world.building_handler.check_machines = false;
}

// The thread's own processor time in microseconds: on a loaded machine the
// wall clock of a tick also counts the time the thread waited to be run.
double thread_cpu_us()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void clear_buildings()
{
  world.building_handler.clear();
  world.machine_handler.clear();
  for (map_blockst *b : world.map_blocks)
    for (auto &column : b->occupancy)
      for (uint32_t &o : column) o = 0;
}

// One run is a whole week of ticks; the counters give the mean and the
// slowest tick in microseconds.
void BM_BuildingTickWeek2000(benchmark::State &state)
{
  make_level();
  place_every_kind(2000, 47, 3);
  // The first tick meets every building fresh from the fixture; it is
  // shown apart from the slowest of the others.
  double first = 0, slowest = 0, total = 0, slowest_cpu = 0, total_cpu = 0;
  int64_t over_1ms = 0, over_1ms_cpu = 0;
  int64_t ticks = 0;
  for (auto _ : state) {
    for (int32_t t = 0; t < TICKS_PER_WEEK; ++t) {
      ++season_count;
      const double cpu_start = thread_cpu_us();
      const auto start = std::chrono::steady_clock::now();
      update_building_states();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      const double cpu = thread_cpu_us() - cpu_start;
      if (ticks > 0) {
        slowest_cpu = std::max(slowest_cpu, cpu);
        if (cpu > 1000) ++over_1ms_cpu;
      }
      total_cpu += cpu;
      if (ticks == 0)
        first = us;
      else
        slowest = std::max(slowest, us);
      if (ticks > 0 && us > 1000) ++over_1ms;
      total += us;
      ++ticks;
    }
  }
  state.counters["mean_tick_us"] = ticks ? total / double(ticks) : 0;
  state.counters["first_tick_us"] = first;
  state.counters["slowest_later_tick_us"] = slowest;
  state.counters["later_ticks_over_1ms"] = double(over_1ms);
  state.counters["mean_tick_cpu_us"] = ticks ? total_cpu / double(ticks) : 0;
  state.counters["slowest_later_tick_cpu_us"] = slowest_cpu;
  state.counters["later_ticks_over_1ms_cpu"] = double(over_1ms_cpu);
  state.counters["buildings_left"] = double(world.building_handler.lists[BUILDING_LIST_IN_PLAY].size());
  clear_buildings();
}
BENCHMARK(BM_BuildingTickWeek2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 96 x 48 view over level 1 with 300 buildings of every kind in it; the
// first frame composes, the steady state is measured. Argument 1: graphics.
void BM_BuildingsInView300(benchmark::State &state)
{
  static map_layer_bufferst buffer;
  static map_viewportst view;
  make_level();
  place_every_kind(300, 30, 3);
  bench_support::set_up_grid(VIEW_COLUMNS, VIEW_ROWS);
  if (init.display_flags.byte_count == 0) init.display_flags.resize(8);
  const bool graphics = state.range(0) != 0;
  if (graphics)
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  else
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  buffer.resize_tiles(VIEW_COLUMNS, VIEW_ROWS);
  gps.map_layer_buffer[0] = &buffer;
  scrollx = scrolly = 0;
  scrollz = 1;
  view.prepare();
  for (map_layer_bufferst *&b : view.layer_buffers) b = nullptr;
  view.layer_buffers[0] = &buffer;
  uint32_t ms = 0;
  draw_buildings_in_view(ms, view);
  for (auto _ : state) draw_buildings_in_view(ms += 16, view);
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gps.map_layer_buffer[0] = nullptr;
  building_sprite_caches.clear();
  clear_buildings();
}
BENCHMARK(BM_BuildingsInView300)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every one of the twenty composer caches holds 5,000 looks; the keys asked
// for are spread over a cache, so each answer is a hit.
void BM_ComposerCacheHit(benchmark::State &state)
{
  building_sprite_cachesst &c = building_sprite_caches;
  c.clear();
  sprite_cachet *caches[] = {&c.axle_ns,   &c.axle_we,     &c.axle_vertical, &c.gear_assembly, &c.rollers,
                             &c.screw_pump, &c.water_wheel, &c.windmill,      &c.support,       &c.bridge,
                             &c.bars,      &c.weapon_rack, &c.armor_stand,   &c.trap,          &c.track_stop,
                             &c.wagon,     &c.ballista,    &c.catapult,      &c.bolt_thrower,  &c.window};
  for (sprite_cachet *cache : caches)
    for (int32_t k = 0; k < 5000; ++k) {
      auto entry = std::make_unique<sprite_cache_entryst>();
      entry->key = k * 3;
      entry->texture = k + 1;
      insert_sprite_cache_entry(*cache, std::move(entry));
    }
  uint64_t seed = 88172645463325252ull;
  for (auto _ : state) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    benchmark::DoNotOptimize(c.get_composed_windmill_texture(int32_t(seed % 5000) * 3));
  }
  c.clear();
}
BENCHMARK(BM_ComposerCacheHit);

}  // namespace
