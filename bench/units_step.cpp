// The unit's step along a 40-tile corridor in both play modes, the same step
// onto a tile with loose items while 10,000 threads lie elsewhere, the
// search for the nearest enemy among 2,000 units, a heard noise and a
// track, with the heap allocations of each loop counted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "objects/item_kinds.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/map_block.h"

namespace {

// Puts one shared unit through hand-made scenes in the global world and reports heap allocations
// per iteration. A benchmark builds its scene first, reads the allocation counter, runs the timed
// loop and then reports the difference. Static guards keep tiles, items and units from being laid
// again when the library calls a function more than once. Because the unit and the world are
// shared, each benchmark sets the position and game mode it needs, and those that fill the active
// list empty it at the end.
constexpr int16_t CORRIDOR_Z = 20;
constexpr int16_t CORRIDOR_Y = 70;
constexpr int16_t CORRIDOR_X0 = 20;
constexpr int32_t CORRIDOR_LENGTH = 40;

// Call it after the loop, when iterations() holds the full count. The result is an average: one
// allocation in 40 calls shows as 0.025.
void report_allocations(benchmark::State &state, int64_t before)
{
  state.counters["allocations_per_call"] =
      benchmark::Counter((double)(allocations.load() - before) / (double)state.iterations());
}

void make_corridor()
{
  static bool made = false;
  make_embark();
  fill_geometry_tables(world.geometry_tables);
  if (made) return;
  made = true;
  // Floor runs from x = 19 to x = 61, one tile past the start at 20 and the last path tile at 60.
  for (int16_t x = CORRIDOR_X0 - 1; x <= CORRIDOR_X0 + CORRIDOR_LENGTH + 1; ++x)
    map_set_tiletype(world, x, CORRIDOR_Y, CORRIDOR_Z, TILETYPE_LAYER_FLOOR_1);
  // New floor changes which tiles connect, so the walk groups are marked out of date.
  world.walk_groups_dirty = true;
}

unitst &walker()
{
  static unitst *u = [] {
    auto *unit = new unitst();
    unit->id = 1;
    unit->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    unit->flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    unit->move_noise = 3000;
    return unit;
  }();
  return *u;
}

// Sets the walker at the corridor's west end with the whole corridor ahead;
// the path vectors keep their capacity, so this allocates nothing once run.
void start_corridor(unitst &u)
{
  // Must come before pos is overwritten, while the unit still has its old tile.
  u.remove_occupancy();
  u.pos = {CORRIDOR_X0, CORRIDOR_Y, CORRIDOR_Z};
  u.path_x.resize(CORRIDOR_LENGTH);
  u.path_y.assign(CORRIDOR_LENGTH, CORRIDOR_Y);
  u.path_z.assign(CORRIDOR_LENGTH, CORRIDOR_Z);
  // The path begins one tile east of the unit: index 0 is x = 21, index 39 is x = 60.
  for (int32_t i = 0; i < CORRIDOR_LENGTH; ++i) u.path_x[(size_t)i] = int16_t(CORRIDOR_X0 + 1 + i);
}

void walk_corridor(benchmark::State &state, int32_t mode)
{
  make_corridor();
  gamemode = mode;
  unitst &u = walker();
  world.adventurer = mode == GAMEMODE_ADVENTURE ? &u : nullptr;
  world.units_active = {&u};
  // Reserving and the first fill happen before the counter is read, so growth of the path vectors
  // stays out of the figure.
  u.path_x.reserve(CORRIDOR_LENGTH);
  u.path_y.reserve(CORRIDOR_LENGTH);
  u.path_z.reserve(CORRIDOR_LENGTH);
  start_corridor(u);
  const int64_t before = allocations.load();
  int64_t moved = 0;
  for (auto _ : state) {
    // The reset runs inside the timed loop, so its cost is spread over the steps.
    if (u.path_x.empty()) start_corridor(u);
    moved += u.take_step(9);
  }
  benchmark::DoNotOptimize(moved);
  report_allocations(state, before);
  world.adventurer = nullptr;
  world.units_active.clear();
}

void BM_TakeStepKeepstead(benchmark::State &state) { walk_corridor(state, GAMEMODE_KEEPSTEAD); }
BENCHMARK(BM_TakeStepKeepstead);

void BM_TakeStepAdventure(benchmark::State &state) { walk_corridor(state, GAMEMODE_ADVENTURE); }
BENCHMARK(BM_TakeStepAdventure);

// The corridor with three loose items on every tile and 10,000 threads
// lying elsewhere on the map: the web check reads the block's own items.
void BM_TakeStepAmongItems(benchmark::State &state)
{
  make_corridor();
  // The items stay for the rest of the process. Benchmarks run in registration order by default,
  // so the two plain corridor runs come before them.
  static bool laid = false;
  if (!laid) {
    laid = true;
    for (int32_t i = 0; i < 10000; ++i) {
      auto *thread = new item_threadst(false);
      // The threads cover 100 x 50 tiles on level 0, two to a tile: i = 0 and i = 5000 both land
      // on (5, 5).
      thread->pos = {int16_t(5 + i % 100), int16_t(5 + (i / 100) % 50), 0};
      thread->flags |= ITEM_FLAG_ON_GROUND;
    }
    for (int16_t x = CORRIDOR_X0; x <= CORRIDOR_X0 + CORRIDOR_LENGTH; ++x) {
      map_blockst *block = world.get_map_block(x, CORRIDOR_Y, CORRIDOR_Z);
      for (int32_t k = 0; k < 3; ++k) {
        auto *rock = new item_threadst(false);
        rock->pos = {x, CORRIDOR_Y, CORRIDOR_Z};
        rock->flags |= ITEM_FLAG_ON_GROUND;
        // Unlike the far threads, these are also entered in their block's item list.
        block->items.push_back(rock->id);
      }
      // Occupancy is indexed within a 16 x 16 block, hence the low four bits: x = 20, y = 70 gives
      // [4][6].
      block->occupancy[x & 15][CORRIDOR_Y & 15] |= OCC_ITEMS;
    }
  }
  walk_corridor(state, GAMEMODE_KEEPSTEAD);
}
BENCHMARK(BM_TakeStepAmongItems);

void BM_AttackNearestEnemy(benchmark::State &state)
{
  make_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  static std::vector<std::unique_ptr<unitst>> others;
  if (others.empty()) {
    for (int32_t i = 0; i < 2000; ++i) {
      others.push_back(std::make_unique<unitst>());
      unitst &o = *others.back();
      o.id = 100 + i;
      o.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      // Rows of 140 fill from y = 0, and the last unit stands at (39, 14), so the walker at (70,
      // 70) is at least 56 rows from all of them.
      o.pos = {int16_t(i % 140), int16_t((i / 140) % 140), 0};
    }
  }
  unitst &u = walker();
  u.mood = UNIT_MOOD_BERSERK;
  u.pos = {70, 70, 0};
  world.units_active.clear();
  for (auto &o : others) world.units_active.push_back(o.get());
  unit_situationst situation;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    // Made anew each time, so an earlier proposal cannot affect the next one.
    unit_behaviour_choicest choice;
    u.propose_attack_nearest_enemy(choice, situation, PRIORITY_MAIN);
    benchmark::DoNotOptimize(choice.x);
  }
  report_allocations(state, before);
  // Undone because later benchmarks use the same walker.
  u.mood = -1;
  world.units_active.clear();
}
BENCHMARK(BM_AttackNearestEnemy);

void BM_AddHeardNoise(benchmark::State &state)
{
  make_corridor();
  gamemode = GAMEMODE_ADVENTURE;
  unitst &u = walker();
  u.pos = {70, 70, CORRIDOR_Z};
  world.adventurer = &u;
  world.units_active = {&u};
  int16_t dx = 0;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    // The source sweeps x = 60 to 79, passing the walker at x = 70 on both sides.
    add_heard_noise(adventure, 0, int16_t(60 + dx), 72, CORRIDOR_Z, 8);
    dx = int16_t((dx + 1) % 20);
  }
  report_allocations(state, before);
  world.adventurer = nullptr;
  world.units_active.clear();
}
BENCHMARK(BM_AddHeardNoise);

void BM_LeaveTracks(benchmark::State &state)
{
  make_corridor();
  gamemode = GAMEMODE_ADVENTURE;
  unitst &u = walker();
  u.pos = {30, CORRIDOR_Y, CORRIDOR_Z};
  // Set before the counter is read; make_corridor lays its floor once and will not restore this
  // tile.
  map_set_tiletype(world, 29, CORRIDOR_Y, CORRIDOR_Z, 49);  // soft ground takes marks
  const int64_t before = allocations.load();
  for (auto _ : state) u.leave_tracks(29, CORRIDOR_Y, CORRIDOR_Z, false, -1);
  report_allocations(state, before);
}
BENCHMARK(BM_LeaveTracks);

} // namespace
