// Buildings in bulk: finding one by id among 10,000 buildings made for play,
// and the stockpile acceptance test over a mix of items.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/stockpile_settings.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr int32_t BUILDING_COUNT = 10000;

void BM_FindBuilding(benchmark::State &state)
{
  for (int32_t i = 0; i < BUILDING_COUNT; ++i) building_handlerst_create_building((int16_t)(i % BUILDING_TYPE_COUNT));
  const int32_t first = world.building_handler.all.front()->id;
  int32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_building(first + (n * 7919) % BUILDING_COUNT));
    ++n;
  }
  world.building_handler.clear();
}
BENCHMARK(BM_FindBuilding);

// Every category on and every order to gather on, as a general stockpile
// is; the items reach different categories (or none) of the test.
void BM_StockpileAcceptsItem(benchmark::State &state)
{
  for (uint8_t *order : {&standingorder_gatherwood, &standingorder_gatherstone, &standingorder_gatherfood,
                         &standingorder_gatherfurniture, &standingorder_gatheranimals, &standingorder_gatherrefuse,
                         &standingorder_gatherbodies})
    *order = 1;
  stockpile_settingsst settings;
  settings.enable_categories(STOCKPILE_CATEGORY_ALL);
  std::vector<std::unique_ptr<itemst>> items;
  items.emplace_back(new item_barst(true));
  items.emplace_back(new item_woodst(true));
  items.emplace_back(new item_meatst(true));
  items.emplace_back(new item_cagest(true));
  items.emplace_back(new item_roughst(true));
  items.emplace_back(new item_chairst(true));
  items.emplace_back(new item_shieldst(true));
  items.emplace_back(new item_threadst(true));
  size_t n = 0;
  int32_t reason = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(settings.accepts_item(*items[n % items.size()], reason, false));
    ++n;
  }
}
BENCHMARK(BM_StockpileAcceptsItem);

}  // namespace
