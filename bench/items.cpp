// Items in bulk: making and placing 100,000 items on the embark, finding one
// by id among them, and filing one item in and out of its world lists.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "embark.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

constexpr int32_t ITEM_COUNT = 100000;

void free_items()
{
  while (!world.items.all_items.empty()) delete world.items.all_items.back();
  for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
  for (map_blockst *b : world.map_blocks) b->items.clear();
}

void BM_CreateAndPlaceItems(benchmark::State &state)
{
  make_embark();
  for (auto _ : state) {
    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
      itemst *item = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, i & 63, -1, false);
      item->add_to_world_lists(true);
      item->move_to_ground((int16_t)(i % 144), (int16_t)((i / 144) % 144), (int16_t)(EMBARK_LAKE_DEPTH + i % 8));
    }
    state.PauseTiming();
    free_items();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
}
BENCHMARK(BM_CreateAndPlaceItems)->Unit(benchmark::kMillisecond);

void BM_FindItemById(benchmark::State &state)
{
  make_embark();
  for (int32_t i = 0; i < ITEM_COUNT; ++i) item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, 0, -1, false);
  const int32_t first = world.items.all_items.front()->id;
  uint32_t seed = 2463534242u;
  int64_t found = 0;
  for (auto _ : state) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    found += find_item_by_id(world.items.all_items, first + (int32_t)(seed % ITEM_COUNT)) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  free_items();
}
BENCHMARK(BM_FindItemById);

// One item in and out of its lists among 100,000 others of its kind: the
// cost per list stays flat as the lists grow.
void BM_ListsInAndOut(benchmark::State &state)
{
  make_embark();
  std::vector<itemst *> others;
  for (int32_t i = 0; i < state.range(0); ++i) {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 19, 0, -1, false);
    item->add_to_world_lists(true);
  }
  itemst *item = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 19, 0, -1, false);
  for (auto _ : state) {
    item->add_to_world_lists(true);
    item->remove_from_world_lists();
  }
  free_items();
}
BENCHMARK(BM_ListsInAndOut)->Arg(1000)->Arg(ITEM_COUNT);

}  // namespace
