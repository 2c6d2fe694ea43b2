// The path finder's figures: unit path searches between random reachable
// tiles (median and 95th percentile) on the shared 3 x 3 embark of 150 levels
// and on a 16 x 16 embark with caverns (with the landmark distances made and
// without), the making of those distances, the walk-group update after one
// wall change, the walk-group lookup, and the job assignment pass with 500
// units and 2,000 jobs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/labors.h"
#include "embark.h"
#include "objects/job.h"
#include "objects/job_assignment.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/open_list.h"
#include "world/path_astar.h"
#include "world/path_landmarks.h"
#include "world/standing.h"
#include "world/walk_groups.h"

namespace {

// Swims, so the lake of the shared embark is open to it.
constexpr uint32_t SWIMMER = 0x101000 | 0x2000 | 0x4000 | 0x800000;
constexpr uint32_t WALKER = 0x101000;
constexpr uint16_t ROCK = 265;
constexpr uint16_t FLOOR = 43;
constexpr uint16_t UP_DOWN_STAIR = 6;

// A 16 x 16 embark (256 x 256 tiles) of rock with caverns: on each of its
// levels a cavern floor of open rooms joined by passages, pillars of rock
// scattered over it, and shafts of stairs joining the levels.
constexpr int32_t CAVERN_BLOCKS = 16;
constexpr int32_t CAVERN_LEVELS = 6;

void make_cavern_embark()
{
  static bool made = false;
  if (made) return;
  made = true;
  free_local_map(world);
  allocate_map_index(world, CAVERN_BLOCKS, CAVERN_BLOCKS, CAVERN_LEVELS);
  for (int32_t x = 0; x < CAVERN_BLOCKS; ++x)
    for (int32_t y = 0; y < CAVERN_BLOCKS; ++y)
      for (int32_t z = 0; z < CAVERN_LEVELS; ++z)
        ensure_map_block(world, (int16_t)(x * 16), (int16_t)(y * 16), (int16_t)z);
  uint64_t seed = 12345;
  for (map_blockst *b : world.map_blocks) {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        const int wx = b->map_pos.x + x, wy = b->map_pos.y + y;
        // Rooms of 12 x 12 on a 16 grid, joined by three-wide passages.
        const bool room = (wx % 16) >= 2 && (wx % 16) < 14 && (wy % 16) >= 2 && (wy % 16) < 14;
        const bool passage = ((wx % 16) >= 6 && (wx % 16) < 9) || ((wy % 16) >= 6 && (wy % 16) < 9);
        const bool pillar = room && xorshift(seed) % 9 == 0;
        b->tiletype[x][y] = ((room || passage) && !pillar) ? FLOOR : ROCK;
        b->designation[x][y] = 0;
        b->temperature[x][y] = b->ambient_temperature[x][y] = 10010;
      }
    b->flags &= ~BLOCK_TEMPERATURES_PENDING;
  }
  for (int32_t z = 0; z < CAVERN_LEVELS; ++z)
    for (int32_t s = 0; s < 16; ++s) {
      const int16_t x = (int16_t)(s * 16 + 7), y = (int16_t)(((s * 5) % 16) * 16 + 7);
      map_set_tiletype(world, x, y, (int16_t)z, UP_DOWN_STAIR);
    }
  world.walk_groups_dirty = true;
}

std::vector<map_posst> standable_tiles(uint32_t flags, int16_t max_z)
{
  std::vector<map_posst> out;
  for (map_blockst *b : world.map_blocks) {
    if (b->map_pos.z > max_z) continue;
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) {
        const map_posst p{(int16_t)(b->map_pos.x + x), (int16_t)(b->map_pos.y + y), b->map_pos.z};
        if (can_stand_at(world, p.x, p.y, p.z, true, flags | MOVE_SKIP_WALK_GROUP)) out.push_back(p);
      }
  }
  return out;
}

// The tiles grouped by walk group, groups of one tile left out.
std::vector<std::vector<map_posst>> by_group(const std::vector<map_posst> &tiles)
{
  std::vector<std::vector<map_posst>> groups;
  std::vector<int32_t> slot;
  for (const map_posst &p : tiles) {
    const uint32_t g = get_walk_group(world, p.x, p.y, p.z);
    if (g >= slot.size()) slot.resize(g + 1, -1);
    if (slot[g] < 0) {
      slot[g] = (int32_t)groups.size();
      groups.emplace_back();
    }
    groups[(size_t)slot[g]].push_back(p);
  }
  std::erase_if(groups, [](const std::vector<map_posst> &g) { return g.size() < 2; });
  return groups;
}

// Searches between random pairs of tiles of one group (a pair's first tile
// drawn over all tiles, so big groups weigh more); reports the median and the
// 95th percentile of the single searches in microseconds.
void run_searches(benchmark::State &state, uint32_t flags, const std::vector<std::vector<map_posst>> &groups,
                  bool plain = false)
{
  uint64_t seed = 99;
  std::vector<int16_t> xs, ys, zs;
  std::vector<double> times;
  int64_t found = 0, nodes = 0;
  size_t total = 0;
  for (const auto &g : groups) total += g.size();
  for (auto _ : state) {
    size_t pick = xorshift(seed) % total, gi = 0;
    while (pick >= groups[gi].size()) pick -= groups[gi++].size();
    const std::vector<map_posst> &group = groups[gi];
    const map_posst a = group[pick];
    map_posst b = group[xorshift(seed) % group.size()];
    while (b == a) b = group[xorshift(seed) % group.size()];
    if (plain) path_landmarks_invalidate();
    const auto start = std::chrono::steady_clock::now();
    find_unit_path(world, a, b, xs, ys, zs, flags, false, 0, false, false);
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    found += !xs.empty();
    nodes += world.path_state.node_count;
  }
  state.counters["nodes_per_search"] = (double)nodes / (double)times.size();
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["p95_us"] = times[times.size() * 95 / 100];
  state.counters["found_share"] = (double)found / (double)times.size();
}

void BM_UnitPathSharedEmbark(benchmark::State &state)
{
  make_embark();
  // The lake is one body of water for a swimmer, whatever the walkers' groups.
  static const std::vector<std::vector<map_posst>> lake{standable_tiles(SWIMMER, 3)};
  run_searches(state, SWIMMER, lake);
}
BENCHMARK(BM_UnitPathSharedEmbark)->Iterations(400);

// Arg 1: the landmark distances are made before the searches, as they are
// once the map has stood unchanged a while (their making is measured
// below); arg 0: every search runs with the plain estimate.
void BM_UnitPathCaverns(benchmark::State &state)
{
  make_cavern_embark();
  static const std::vector<std::vector<map_posst>> groups = by_group(standable_tiles(WALKER, CAVERN_LEVELS));
  if (state.range(0)) prepare_path_landmarks(world);
  else path_landmarks_invalidate();
  run_searches(state, WALKER, groups, state.range(0) == 0);
  state.counters["landmarks"] = path_landmark_count();
}
BENCHMARK(BM_UnitPathCaverns)->Arg(1)->Arg(0)->Iterations(400);

// Making the landmark distances of the cavern embark.
void BM_PathLandmarksCaverns(benchmark::State &state)
{
  make_cavern_embark();
  get_walk_group(world, 0, 0, 0);
  for (auto _ : state) prepare_path_landmarks(world);
  state.counters["tiles"] = (double)path_landmark_tiles();
}
BENCHMARK(BM_PathLandmarksCaverns)->Unit(benchmark::kMillisecond)->Iterations(3);

// One wall placed in a passage and taken away again: two local updates.
void BM_WalkGroupsAfterOneWallChange(benchmark::State &state)
{
  make_cavern_embark();
  get_walk_group(world, 0, 0, 0);
  const int16_t x = 7 * 16 + 7, y = 3 * 16 + 10, z = 2;
  for (auto _ : state) {
    map_set_tiletype(world, x, y, z, ROCK);
    walk_groups_on_tile_blocked(world, x, y, z);
    map_set_tiletype(world, x, y, z, FLOOR);
    walk_groups_on_tile_opened(world, x, y, z);
  }
  state.counters["dirty"] = world.walk_groups_dirty;
}
BENCHMARK(BM_WalkGroupsAfterOneWallChange)->Unit(benchmark::kMicrosecond);

void BM_WalkGroupLookup(benchmark::State &state)
{
  make_cavern_embark();
  uint64_t seed = 7;
  uint32_t sum = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    sum += get_walk_group(world, (int16_t)(r % 256), (int16_t)((r >> 8) % 256), (int16_t)((r >> 16) % CAVERN_LEVELS));
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WalkGroupLookup);

// Arg 0 the pass as the game runs it, 1 with every worker scored for every
// posting (the plain form, for comparison).
void BM_AssignmentPass(benchmark::State &state)
{
  const job_scan scan = state.range(0) ? job_scan::every_worker : job_scan::indexed;
  make_cavern_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  get_walk_group(world, 0, 0, 0);  // the labelling is not part of a pass
  const std::vector<map_posst> tiles = standable_tiles(WALKER, 0);
  std::vector<std::unique_ptr<unitst>> units;
  uint64_t seed = 5;
  for (int i = 0; i < JOB_ASSIGNMENT_MAX_WORKERS; ++i) {
    auto u = std::make_unique<unitst>();
    u->id = i;
    const map_posst p = tiles[xorshift(seed) % tiles.size()];
    u->pos = {p.x, p.y, p.z};
    u->flags1 |= UNIT_FLAGS1_TAME;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u->labors[LABOR_HERBALIST] = 1;
    world.units_active.push_back(u.get());
    units.push_back(std::move(u));
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (auto &u : units) u->current_job = nullptr;
    world.job_handler.clear();
    world.job_handler.postings.clear();
    for (int j = 0; j < 2000; ++j) {
      jobst *job = new_job();
      job->job_type = 12;
      const map_posst p = tiles[xorshift(seed) % tiles.size()];
      job->pos = {p.x, p.y, p.z};
      assign_job_slot(world.job_handler, job);
    }
    state.ResumeTiming();
    handle_job_applications(world, scan);
  }
  for (auto &u : units) u->current_job = nullptr;
  world.units_active.clear();
  world.job_handler.clear();
}
BENCHMARK(BM_AssignmentPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
