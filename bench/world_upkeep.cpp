// The keepstead's periodic work with a cost bound: the periodic cleanup over
// 100,000 items (with none or 1,000 of them marked for removal), and the
// strange-mood check of one tick among 200 citizens on the 150-level embark,
// with the sweep of the revealed-ground tally it advances.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "embark.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/strange_mood_start.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "world/world_cleanup.h"
#include "world/world_upkeep.h"

namespace {

constexpr int32_t ITEM_COUNT = 100000;
constexpr int32_t CITIZENS = 200;

itemst *place_boulder(int32_t i)
{
  itemst *item = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, i & 63, -1, false);
  item->add_to_world_lists(true);
  item->move_to_ground((int16_t)(i % 144), (int16_t)((i / 144) % 144), (int16_t)(EMBARK_LAKE_DEPTH + i % 8));
  return item;
}

void fill_items()
{
  static bool filled = false;
  if (filled) return;
  filled = true;
  make_embark();
  // The boulders rest on floors: on open space each would fall, a flight
  // this benchmark does not measure.
  for (map_blockst *b : world.map_blocks)
    if (b->map_pos.z >= EMBARK_LAKE_DEPTH && b->map_pos.z < EMBARK_LAKE_DEPTH + 8)
      for (auto &column : b->tiletype)
        for (uint16_t &t : column) t = TILETYPE_LAYER_FLOOR_1;
  for (int32_t i = 0; i < ITEM_COUNT; ++i) place_boulder(i);
}

void BM_PeriodicCleanup100kItems(benchmark::State &state)
{
  fill_items();
  const int32_t removed = (int32_t)state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    // The removed items are made afresh, so the list stays at 100,000.
    for (int32_t i = 0; i < removed; ++i) remove_item_for_cleanup(*world.items.all_items[size_t(i) * 97]);
    state.ResumeTiming();
    periodic_cleanup(world);
    state.PauseTiming();
    for (int32_t i = 0; i < removed; ++i) place_boulder(i);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PeriodicCleanup100kItems)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

std::vector<std::unique_ptr<unitst>> &citizens()
{
  static std::vector<std::unique_ptr<unitst>> units = [] {
    make_embark();
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 7;
    d_init.play_flags.set_flag(D_INIT_PLAY_ARTIFACTS);
    // Half the map lies under the surface and is revealed.
    for (map_blockst *b : world.map_blocks)
      if (b->map_pos.z < EMBARK_LEVELS / 2)
        for (auto &column : b->designation)
          for (uint32_t &d : column) d |= 1u << 15;
    std::vector<std::unique_ptr<unitst>> made;
    for (int32_t i = 0; i < CITIZENS; ++i) {
      auto u = std::make_unique<unitst>();
      u->id = 100000 + i;
      u->civ_id = 7;
      u->profession = 1;
      u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      u->caste_flags.set_flag(CASTE_RAW_FLAG_STRANGE_MOODS);
      u->pos = {(int16_t)(8 + (i * 7) % 128), (int16_t)(8 + (i * 13) % 128), 0};
      world.units_active.push_back(u.get());
      made.push_back(std::move(u));
    }
    return made;
  }();
  return units;
}

void BM_StrangeMoodCheckPerTick(benchmark::State &state)
{
  citizens();
  for (auto _ : state) {
    plotinfo.strange_mood_cooldown = 0;
    check_strange_mood();
  }
}
BENCHMARK(BM_StrangeMoodCheckPerTick)->Unit(benchmark::kMicrosecond);

// The allowance's answer once a sweep has settled, and one share of the sweep.
void BM_UndergroundTallyStep(benchmark::State &state)
{
  citizens();
  int64_t sum = revealed_underground_areas(world);
  for (auto _ : state) {
    advance_underground_tally(world);
    sum += revealed_underground_areas(world);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_UndergroundTallyStep)->Unit(benchmark::kMicrosecond);

}  // namespace
