// The world creation screen while it generates a medium (129 x 129) world:
// drawing the progress page with the whole visible map (the budget is 4 ms a
// frame), and the longest single logic call (one generator step) over a whole
// generation, reported as the counter longest_step_ms (the budget is 100 ms,
// so that the screen stays responsive), also with the map drawn in tiles as
// graphics mode shows it. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/init.h"
#include "core/paths.h"
#include "keepstead/game.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "screen_grid.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_state.h"

namespace {

// A medium world from the basic page, generated to the end; the longest
// logic call on the way, in milliseconds.
double generate_medium_world(viewscreen_new_regionst &screen)
{
  set_path_roots(std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path());
  screen.basic_world_size = 3;
  screen.basic_history_length = 0;
  screen.start_world_creation();
  double longest = 0;
  for (int32_t call = 0; call < 1000000 && (screen.loading || world.worldgen.step < WORLD_GEN_STEP_DONE); ++call) {
    if (screen.rejection_prompt) screen.rejection_prompt = false;
    const auto start = std::chrono::steady_clock::now();
    screen.logic();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    longest = std::max(longest, took.count());
  }
  return longest;
}

// One medium world for every benchmark of the program.
viewscreen_new_regionst &medium_world_screen(double &longest)
{
  static viewscreen_new_regionst *screen = nullptr;
  static double longest_step = 0;
  if (!screen) {
    screen = new viewscreen_new_regionst();
    longest_step = generate_medium_world(*screen);
  }
  longest = longest_step;
  return *screen;
}

void BM_ProgressPageDraw(benchmark::State &state)
{
  bench_support::set_up_grid(240, 90);  // 1920 x 1080 with 8 x 12 glyphs
  double longest = 0;
  viewscreen_new_regionst &screen = medium_world_screen(longest);
  for (auto _ : state) {
    screen.render(0);
    benchmark::ClobberMemory();
  }
  state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_ProgressPageDraw)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same page in graphics mode: the world map as 16-pixel tiles over the
// whole 1920 x 1080 window.
void BM_ProgressPageDrawTiles(benchmark::State &state)
{
  bench_support::set_up_grid(240, 90);
  double longest = 0;
  viewscreen_new_regionst &screen = medium_world_screen(longest);
  world_layer_bufferst tiles;
  tiles.resize_pixels(1920, 1080);
  world_layer_bufferst *const saved_buffer = gps.world_layer_buffer;
  const bool saved_graphics = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gps.world_layer_buffer = &tiles;
  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  // Stand-in pictures, so that every layer is written as with real graphics.
  for (int32_t slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) gps.texture_indices.slot[slot] = slot + 1;
  for (auto _ : state) {
    screen.render(0);
    benchmark::ClobberMemory();
  }
  gps.world_layer_buffer = saved_buffer;
  if (!saved_graphics) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  state.counters["tiles"] = double(tiles.columns) * tiles.rows;
}
BENCHMARK(BM_ProgressPageDrawTiles)->Unit(benchmark::kMillisecond)->Iterations(200);

// A whole medium generation in graphics mode, each logic call followed by a
// drawn frame of the tile map: the longest frame (logic and drawing) as the
// counter longest_frame_ms (the budget is 100 ms).
void BM_GenerationFramesTiles(benchmark::State &state)
{
  bench_support::set_up_grid(240, 90);
  world_layer_bufferst tiles;
  tiles.resize_pixels(1920, 1080);
  world_layer_bufferst *const saved_buffer = gps.world_layer_buffer;
  const bool saved_graphics = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gps.world_layer_buffer = &tiles;
  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  for (int32_t slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) gps.texture_indices.slot[slot] = slot + 1;
  double longest = 0, longest_draw = 0;
  for (auto _ : state) {
    set_path_roots(std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path());
    viewscreen_new_regionst screen;
    screen.basic_world_size = 3;
    screen.basic_history_length = 0;
    screen.start_world_creation();
    for (int32_t call = 0; call < 1000000 && (screen.loading || world.worldgen.step < WORLD_GEN_STEP_DONE); ++call) {
      if (screen.rejection_prompt) screen.rejection_prompt = false;
      const auto start = std::chrono::steady_clock::now();
      screen.logic();
      const auto drawn = std::chrono::steady_clock::now();
      screen.render(0);
      const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
      const std::chrono::duration<double, std::milli> draw = std::chrono::steady_clock::now() - drawn;
      longest = std::max(longest, frame.count());
      longest_draw = std::max(longest_draw, draw.count());
    }
  }
  gps.world_layer_buffer = saved_buffer;
  if (!saved_graphics) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_draw_ms"] = longest_draw;
}
BENCHMARK(BM_GenerationFramesTiles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
