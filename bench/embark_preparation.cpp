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
#include "screen_grid.h"
#include "screens/viewscreen_setupstoutlinggame.h"

namespace {

// A preparation past its start choice, with the goods and options asked for.
viewscreen_setupstoutlinggamest *make_screen()
{
  bench_support::set_up_grid(160, 60);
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
