// The keepstead main render on a 200 x 80 grid in text display with every
// panel closed: the map view over a small map of floor, the status lights,
// the alert column and the status bar, with the mouse off the grid (the help
// box's lines come from the button help table, so no frame wraps text). The
// budget is 2 ms a frame. Times are wall-clock.
#include <benchmark/benchmark.h>

#include "core/game_mode.h"
#include "core/init.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_main_render.h"
#include "keepstead/main_view.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/layer_buffers.h"
#include "../screen_grid.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

void BM_KeepsteadRender(benchmark::State &state)
{
  bench_support::set_up_grid(200, 80);
  init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gamemode = GAMEMODE_KEEPSTEAD;
  constexpr int32_t BX = 14, BY = 6, LEVELS = 3;
  allocate_map_index(world, BX, BY, LEVELS);
  for (int32_t x = 0; x < BX; ++x)
    for (int32_t y = 0; y < BY; ++y)
      for (int32_t z = 0; z < LEVELS; ++z) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
  for (map_blockst *block : world.map_blocks)
    for (auto &column : block->tiletype)
      for (uint16_t &tile : column) tile = TILETYPE_LAYER_FLOOR_1;
  // The map view draws only where the renderer made its layer buffer.
  static map_layer_bufferst buffer;
  buffer.resize_tiles(200, 80);
  gps.map_layer_buffer[0] = &buffer;
  scrollx = scrolly = 0;
  scrollz = 1;
  game.main_interface.reset(0);
  game.main_interface.main_mode = MAIN_MODE_NONE;
  game.main_interface.designation_tool = -1;
  {
    viewscreen_stoutlingmodest screen(true);
    uint32_t now = 100000;
    for (auto _ : state) {
      render_keepstead_main(screen, now);
      now += 16;
    }
  }
  gps.map_layer_buffer[0] = nullptr;
  free_local_map(world);
  game.main_interface.reset(0);
}

}  // namespace

BENCHMARK(BM_KeepsteadRender)->Unit(benchmark::kMicrosecond);
