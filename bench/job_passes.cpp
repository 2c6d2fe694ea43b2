// The periodic passes of the play modes over a settled embark: the rot pass
// over 20,000 perishable items of which 5,000 can rot (none rotting away), with
// the heap allocations of a pass counted; the hauling recount over 5,000
// store jobs (each with its worker) and 2,000 citizens; an item amount
// condition over a list of 20,000 items, walked whole and settled early; the
// container pass over 200 stockpiles and 2,000 empty bins and barrels, both
// once the piles hold what they may (one empty bin and one empty barrel each,
// the rest staying candidates) and when that is handed out afresh.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "count_allocations.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "embark.h"
#include "objects/item.h"
#include "objects/general_ref.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/container_assignment.h"
#include "objects/hauling_counts.h"
#include "objects/item_amount_condition.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/item_world_lists.h"
#include "objects/rot_pass.h"
#include "units/unit.h"
#include "world/walk_groups.h"

namespace {

constexpr int32_t PERISHABLE_ITEMS = 20000;
constexpr int32_t ROTTING_ITEMS = 5000;
constexpr int16_t ROTTING_MAT = 15, LASTING_MAT = 16;

std::vector<itemst *> &perishables()
{
  static std::vector<itemst *> items;
  if (!items.empty()) return items;
  make_embark();
  auto *rots = new materialst();
  rots->flags.set_flag(MATERIAL_FLAG_ROTS);
  world.raws.material_registry.builtin_materials[ROTTING_MAT] = rots;
  world.raws.material_registry.builtin_materials[LASTING_MAT] = new materialst();
  for (int32_t i = 0; i < PERISHABLE_ITEMS; ++i) {
    // Every fourth item is of the rotting material.
    const int16_t mat = i % 4 == 0 ? ROTTING_MAT : LASTING_MAT;
    itemst *item = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, mat, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground((int16_t)(i % 144), (int16_t)(i / 144 % 144), 0);
    items.push_back(item);
  }
  return items;
}

void BM_UpdateRottingItems(benchmark::State &state)
{
  std::vector<itemst *> &items = perishables();
  int32_t passes = 0;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    // Rot clocks start over before anything could rot away.
    if (++passes % 150 == 0) {
      state.PauseTiming();
      for (itemst *item : items) item->set_rot_timer(0);
      state.ResumeTiming();
    }
    update_rotting_items();
  }
  state.counters["allocations_per_pass"] =
      benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
  state.counters["rotting_items"] = ROTTING_ITEMS;
}
BENCHMARK(BM_UpdateRottingItems)->Unit(benchmark::kMillisecond);

constexpr int32_t HAULING_JOBS = 5000;
constexpr int32_t CITIZENS = 2000;

void set_up_haulers()
{
  static bool made = false;
  if (made) return;
  made = true;
  make_embark();
  plotinfo.civ_id = 1;
  gamemode = GAMEMODE_KEEPSTEAD;
  for (int32_t i = 0; i < CITIZENS; ++i) {
    auto *u = new unitst();
    u->id = i;
    u->civ_id = 1;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u->labors[1 + i % 8] = 1;
    world.units_all.push_back(u);
    world.units_active.push_back(u);
  }
  for (int32_t i = 0; i < HAULING_JOBS; ++i) {
    jobst *job = new_job();
    job->job_type = i % 3 == 0 ? 38 : i % 3 == 1 ? 44 : 52;
    job->haul_labor = (int16_t)(1 + i % 8);
    job->add_general_ref(GENERAL_REF_UNIT_WORKER, i % CITIZENS);
  }
}

void BM_CountHaulingJobsAndHaulers(benchmark::State &state)
{
  set_up_haulers();
  for (auto _ : state) count_hauling_jobs_and_haulers();
  benchmark::DoNotOptimize(world.stock_tracking.hauling_counts[0]);
  state.counters["jobs"] = HAULING_JOBS;
  state.counters["units"] = CITIZENS;
}
BENCHMARK(BM_CountHaulingJobsAndHaulers)->Unit(benchmark::kMillisecond);

// The perishables list stands for the requirement's item list: 20,000 items,
// every one matching.
void BM_CheckItemAmountCondition(benchmark::State &state)
{
  perishables();
  item_match_criteriast wanted;
  wanted.item_type = ITEM_TYPE_CHEESE;
  wanted.candidates = WORLD_ITEM_LIST_PERISHABLES;
  const int32_t value = (int32_t)state.range(0);
  bool answer = false;
  for (auto _ : state) answer = check_item_amount_condition(wanted, AMOUNT_AT_LEAST, value);
  benchmark::DoNotOptimize(answer);
  state.counters["value"] = value;
}
BENCHMARK(BM_CheckItemAmountCondition)->Arg(PERISHABLE_ITEMS + 1)->Arg(100)->Unit(benchmark::kMillisecond);

constexpr int32_t STOCKPILES = 200;
constexpr int32_t CONTAINERS = 2000;

std::vector<building_stockpilest *> &container_piles()
{
  static std::vector<building_stockpilest *> piles;
  if (!piles.empty()) return piles;
  // The perishables stand for the rest of the keepstead's items.
  perishables();
  rebuild_walk_groups(world);
  world.walk_groups_dirty = false;
  for (int16_t x = 0; x < 144; ++x)
    for (int16_t y = 0; y < 144; ++y) set_walk_group(world, x, y, 0, 1);
  // Piles of 4 x 3 tiles, each for five bins and five barrels: room for
  // every container.
  for (int32_t i = 0; i < STOCKPILES; ++i) {
    auto *pile = static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
    pile->id = 100000 + i;
    pile->x1 = i % 20 * 6;
    pile->y1 = i / 20 * 5;
    pile->x2 = pile->x1 + 3;
    pile->y2 = pile->y1 + 2;
    pile->z = 0;
    pile->max_bins = pile->max_barrels = 5;
    world.building_handler.add(pile, BUILDING_LIST_STOCKPILE);
    piles.push_back(pile);
  }
  for (int32_t i = 0; i < CONTAINERS; ++i) {
    itemst *item = item_handlerst_create_item(i % 2 ? ITEM_TYPE_BIN : ITEM_TYPE_BARREL, -1, LASTING_MAT, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground((int16_t)(i % 144), (int16_t)(60 + i / 144), 0);
  }
  return piles;
}

void release_all_containers(std::vector<building_stockpilest *> &piles)
{
  for (building_stockpilest *pile : piles) {
    for (int32_t id : pile->container_item_id)
      if (itemst *item = get_from_global_id_vector(id, world.items.all_items)) release_container_from_stockpile(*item);
    pile->container_type.clear();
    pile->container_item_id.clear();
    pile->container_x.clear();
    pile->container_y.clear();
  }
}

// Argument 0: the piles already hold their containers, so the pass checks
// them and walks the remaining candidates; 1: all of them released before
// each pass and handed out again.
void BM_AssignContainersToStockpiles(benchmark::State &state)
{
  std::vector<building_stockpilest *> &piles = container_piles();
  const bool afresh = state.range(0) == 1;
  assign_containers_to_stockpiles();
  for (auto _ : state) {
    if (afresh) {
      state.PauseTiming();
      release_all_containers(piles);
      state.ResumeTiming();
    }
    assign_containers_to_stockpiles();
  }
  size_t placed = 0;
  for (building_stockpilest *pile : piles) placed += pile->container_item_id.size();
  state.counters["stockpiles"] = STOCKPILES;
  state.counters["containers_placed"] = (double)placed;
}
BENCHMARK(BM_AssignContainersToStockpiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
