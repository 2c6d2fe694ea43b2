// Items in bulk: making and placing 100,000 items on the embark, finding one
// by id among them, filing one item in and out of its world lists, and the
// storage decision over 5,000 loose items and 200 bins, and an item's name.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "embark.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "world/map_access.h"
#include "world/standing_orders.h"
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

// The same for an item from the middle of the id range: it is found by
// halving and the entries after it move up and back.
void BM_ListsInAndOutMiddle(benchmark::State &state)
{
  make_embark();
  itemst *middle = nullptr;
  for (int32_t i = 0; i < state.range(0); ++i) {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 19, 0, -1, false);
    item->add_to_world_lists(true);
    if (i == state.range(0) / 2) middle = item;
  }
  for (auto _ : state) {
    middle->remove_from_world_lists();
    middle->add_to_world_lists(true);
  }
  free_items();
}
BENCHMARK(BM_ListsInAndOutMiddle)->Arg(1000)->Arg(ITEM_COUNT);

// A stockpile over the rectangle on level z, its tiles marked as a pile's.
building_stockpilest *bench_pile(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z)
{
  auto *p = static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
  static int32_t next_id = 1;
  p->id = next_id++;
  p->x1 = p->room.x = x1;
  p->y1 = p->room.y = y1;
  p->x2 = x2;
  p->y2 = y2;
  p->z = z;
  p->room.width = x2 - x1 + 1;
  p->room.height = y2 - y1 + 1;
  p->room.extents = new uint8_t[size_t(p->room.width * p->room.height)];
  std::fill(p->room.extents, p->room.extents + p->room.width * p->room.height, uint8_t(1));
  for (int16_t x = x1; x <= x2; ++x)
    for (int16_t y = y1; y <= y2; ++y) world.get_map_block(x, y, z)->designation[x & 15][y & 15] |= DESIG_SEEN;
  world.building_handler.add(p, BUILDING_LIST_STOCKPILE);
  return p;
}

// One pass of the storage decision over every loose item: 2,500 rings bound
// for 200 bins on a goods pile, 2,500 logs for a wood pile, thirty haulers
// of every kind. The jobs a pass makes are cleared before the next.
void BM_StorageDispatchPass(benchmark::State &state)
{
  make_embark();
  constexpr int16_t Z = 40;
  for (int16_t x = 0; x < 144; ++x)
    for (int16_t y = 0; y < 144; ++y) {
      map_set_tiletype(world, x, y, Z, TILETYPE_LAYER_FLOOR_1);
      world.get_map_block(x, y, Z)->designation[x & 15][y & 15] = 0;
    }
  standingorder_gatherwood = 1;
  building_stockpilest *goods = bench_pile(0, 0, 99, 1, Z);
  goods->settings.enable_categories(STOCKPILE_CATEGORY_FINISHED_GOODS);
  goods->settings.finished_goods.type.assign(ITEM_TYPE_COUNT, 1);
  goods->settings.finished_goods.other_mats.assign(16, 1);
  goods->settings.finished_goods.undyed = true;
  goods->settings.finished_goods.quality.set_all(true);
  building_stockpilest *wood = bench_pile(0, 140, 19, 143, Z);
  wood->settings.enable_categories(STOCKPILE_CATEGORY_ALL);
  wood->settings.wood.mats = {1, 1};
  for (int16_t i = 0; i < 200; ++i) {
    auto *bin = new item_binst(false);
    bin->add_to_world_lists(true);
    const int16_t x = int16_t(i % 100), y = int16_t(i / 100);
    bin->move_to_ground(x, y, Z);
    bin->stockpile = {goods->id, x, y};
    goods->container_type.push_back(ITEM_TYPE_BIN);
    goods->container_item_id.push_back(bin->id);
    goods->container_x.push_back(x);
    goods->container_y.push_back(y);
  }
  std::vector<itemst *> loose;
  for (int32_t i = 0; i < 5000; ++i) {
    itemst *item = (i & 1) ? static_cast<itemst *>(new item_ringst(false)) : new item_woodst(false);
    item->set_mat_type(i & 1 ? 1 : 420);
    item->set_mat_index(i & 1 ? -1 : 1);
    item->add_to_world_lists(true);
    item->move_to_ground(int16_t(i % 144), int16_t(10 + (i / 144) % 120), Z);
    loose.push_back(item);
  }
  int32_t *counts = world.stock_tracking.hauling_counts;
  std::fill(counts, counts + HAULING_SLOT_COUNT, 0);
  std::fill(counts + HAULING_SLOT_COUNT, counts + 2 * HAULING_SLOT_COUNT, 30);
  int64_t made = 0;
  for (auto _ : state) {
    for (itemst *item : loose) {
      storage_job_resultst result;
      item->assign_storage_job(result, false, nullptr);
      made += result.kind == 2;
    }
    state.PauseTiming();
    world.job_handler.clear();
    goods->jobs.clear();
    wood->jobs.clear();
    for (itemst *item : loose) item->flags &= ~ITEM_FLAG_CLAIMED;
    std::fill(counts, counts + HAULING_SLOT_COUNT, 0);
    std::fill(counts + HAULING_SLOT_COUNT, counts + 2 * HAULING_SLOT_COUNT, 30);
    state.ResumeTiming();
  }
  state.counters["jobs_per_pass"] = benchmark::Counter(double(made) / double(state.iterations()));
  world.job_handler.clear();
  world.building_handler.clear();
  free_items();
}
BENCHMARK(BM_StorageDispatchPass)->Unit(benchmark::kMillisecond);

// The name every screen shows: a worn masterwork ring and a stack of bars,
// with the quality and wear marks and the count.
void BM_ItemFullName(benchmark::State &state)
{
  auto *ring = new item_ringst(false);
  ring->quality = 5;
  ring->wear = 1;
  auto *bars = new item_barst(false);
  bars->stack_size = 5;
  std::string out;
  for (auto _ : state) {
    ring->get_full_name(out, 0, 0);
    benchmark::DoNotOptimize(out.data());
    bars->get_full_name(out, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 2);
  free_items();
}
BENCHMARK(BM_ItemFullName)->Unit(benchmark::kMicrosecond);

}  // namespace
