// The next-job search of a worker among 5,000 posted floor-smoothing jobs on
// a dry floor over the 3 x 3 embark's lake, each iteration one search that takes the
// best job and a give-back that posts it again, with the heap allocations of
// the search and take, and of the whole round, counted (taking a job gives
// it a worker reference).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "keepstead/plotinfo.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

constexpr int32_t POSTING_COUNT = 5000;
constexpr int16_t FLOOR_Z = 20;

unitst &worker()
{
  static unitst *u = [] {
    auto *unit = new unitst();
    unit->id = 1;
    unit->pos = {72, 72, FLOOR_Z};
    unit->flags1 |= UNIT_FLAGS1_TAME;
    unit->profession = 102;  // a plain worker
    unit->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    unit->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unit->flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    unit->usable_grasp_count = 2;
    unit->create_soul();
    return unit;
  }();
  return *u;
}

void post_jobs()
{
  static bool made = false;
  make_embark();
  fill_geometry_tables(world.geometry_tables);
  if (made) return;
  made = true;
  for (int16_t x = 0; x < 144; ++x)
    for (int16_t y = 0; y < 144; ++y) map_set_tiletype(world, x, y, FLOOR_Z, TILETYPE_LAYER_FLOOR_1);
  world.walk_groups_dirty = true;
  uint64_t seed = 88172645463325252ull;
  for (int32_t i = 0; i < POSTING_COUNT; ++i) {
    jobst *job = new_job();
    job->job_type = JOB_SMOOTH_FLOOR;
    const uint64_t r = xorshift(seed);
    job->pos = {int16_t(r % 144), int16_t((r >> 8) % 144), FLOOR_Z};
    assign_job_slot(world.job_handler, job);
  }
}

void BM_SeekJobAmongPostings(benchmark::State &state)
{
  post_jobs();
  gamemode = GAMEMODE_KEEPSTEAD;
  unitst &u = worker();
  int64_t taken = 0, in_search = 0;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    const int64_t at_start = allocations.load();
    u.seek_job(true, true, false);
    in_search += allocations.load() - at_start;
    jobst *job = u.current_job;
    if (!job) continue;
    ++taken;
    state.PauseTiming();
    u.cancel_job(false, 0, true, nullptr);
    assign_job_slot(world.job_handler, job);
    state.ResumeTiming();
  }
  // The search and the take, apart from the whole round with the give-back.
  state.counters["allocations_per_search"] = benchmark::Counter((double)in_search / (double)state.iterations());
  state.counters["allocations_per_round"] =
      benchmark::Counter((double)(allocations.load() - before) / (double)state.iterations());
  state.counters["taken"] = benchmark::Counter((double)taken / (double)state.iterations());
}
BENCHMARK(BM_SeekJobAmongPostings);

}  // namespace
