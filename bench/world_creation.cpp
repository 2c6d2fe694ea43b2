// The world creation screen while it generates a medium (129 x 129) world:
// drawing the progress page with the whole visible map (the budget is 4 ms a
// frame), and the longest single logic call (one generator step) over a whole
// generation, reported as the counter longest_step_ms (the budget is 100 ms,
// so that the screen stays responsive). Times are wall-clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/init.h"
#include "core/paths.h"
#include "keepstead/game.h"
#include "render/screen.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_state.h"

namespace {

// A 240 x 90 grid (1920 x 1080 with 8 x 12 glyphs) that the screen draws into.
struct grid_storage {
  std::vector<screen_cellst> cells;
  std::vector<int32_t> arrays[6];

  void attach(screen_gridst &g, size_t n)
  {
    cells.assign(n, screen_cellst{});
    for (auto &a : arrays) a.assign(n, 0);
    g.cells = cells.data();
    g.cells_end = cells.data() + n;
    g.texture = arrays[0].data();
    g.lower_texture = arrays[1].data();
    g.layered_texture = arrays[2].data();
    g.layered_x_offset = arrays[3].data();
    g.layered_y_offset = arrays[4].data();
    g.flags = arrays[5].data();
  }
};

grid_storage main_storage, top_storage;

void set_up_grid()
{
  constexpr int32_t columns = 240, rows = 90;
  main_storage.attach(gps.main_grid, size_t(columns) * rows);
  top_storage.attach(gps.top_grid, size_t(columns) * rows);
  gps.columns = init.grid_columns = columns;
  gps.rows = init.grid_rows = rows;
  gps.set_clip(0, columns - 1, 0, rows - 1);
}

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

void BM_ProgressPageDraw(benchmark::State &state)
{
  set_up_grid();
  viewscreen_new_regionst screen;
  const double longest = generate_medium_world(screen);
  for (auto _ : state) {
    screen.render(0);
    benchmark::ClobberMemory();
  }
  state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_ProgressPageDraw)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
