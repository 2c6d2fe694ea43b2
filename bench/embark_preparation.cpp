// The embark preparation screen's drawing, which runs every drawn frame, on
// a 160 x 60 grid: the items page with 100 goods in 20 categories and 300
// offered options, and the citizens page of seven settlers on the Labor tab.
// The budget is 1 ms a frame. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/init.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "render/screen.h"
#include "screens/viewscreen_setupstoutlinggame.h"

namespace {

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
  constexpr int32_t columns = 160, rows = 60;
  main_storage.attach(gps.main_grid, size_t(columns) * rows);
  top_storage.attach(gps.top_grid, size_t(columns) * rows);
  gps.columns = init.grid_columns = columns;
  gps.rows = init.grid_rows = rows;
  gps.set_clip(0, columns - 1, 0, rows - 1);
}

// A preparation past its start choice, with the goods and options asked for.
viewscreen_setupstoutlinggamest *make_screen()
{
  set_up_grid();
  auto *screen = new viewscreen_setupstoutlinggamest(embark_locationst{});
  screen->start_choice_open = 0;
  for (int16_t category = 0; category < 20; ++category) {
    for (int32_t k = 0; k < 5; ++k) {
      itemst *item = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, k, -1, false);
      screen->kit_items[category].push_back(item);
    }
    for (int32_t k = 0; k < 15; ++k) {
      auto *option = new kit_optionst();
      option->item_type = ITEM_TYPE_BAR;
      option->mat_type = 0;
      option->mat_index = k;
      screen->available_items.categories[category].push_back(option);
    }
  }
  return screen;
}

void BM_ItemsPageDraw(benchmark::State &state)
{
  viewscreen_setupstoutlinggamest *screen = make_screen();
  screen->page = 1;
  for (auto _ : state) {
    screen->render(0);
    benchmark::ClobberMemory();
  }
  delete screen;
}
BENCHMARK(BM_ItemsPageDraw)->Unit(benchmark::kMicrosecond);

void BM_CitizensPageDraw(benchmark::State &state)
{
  viewscreen_setupstoutlinggamest *screen = make_screen();
  screen->page = 0;
  screen->skill_tab = 1;
  for (auto _ : state) {
    screen->render(0);
    benchmark::ClobberMemory();
  }
  delete screen;
}
BENCHMARK(BM_CitizensPageDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
