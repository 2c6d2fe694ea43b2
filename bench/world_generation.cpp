// World generation steps 1 to 8 of a 129 x 129 and a 257 x 257 world with
// their default parameter sets and fixed seeds (rejected maps are generated
// again, as the world creation screen does), the longest single call of the
// geology and river steps, and the resident memory after a 257 x 257 world.
// The timed run of each size is printed with its slowest calls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"

namespace {

struct generation_runst {
  double seconds = 0;
  double slowest_slice_ms[10] = {};  // per step
  int32_t rejections = 0;
};

// Runs steps 1 to 8; the slowest call of each step is kept.
generation_runst generate_to_history(int32_t side)
{
  world_gen_param_setst params;
  params.dim_x = params.dim_y = side;
  params.set_defaults();
  params.seed = "benchmark seed";
  params.history_seed = params.name_seed = params.creature_seed = "benchmark";
  params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
  generation_runst run;
  const auto began = std::chrono::steady_clock::now();
  world.worldgen.start_generation(params);
  while (world.worldgen.step >= 1 && world.worldgen.step <= 8) {
    const int16_t step = world.worldgen.step;
    const auto call = std::chrono::steady_clock::now();
    const int8_t result = run_world_generation_step(*world.world_data);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - call).count();
    run.slowest_slice_ms[step] = std::max(run.slowest_slice_ms[step], ms);
    if (result != WORLD_GEN_CONTINUE) ++run.rejections;
    handle_world_generation_result(result);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("rejections by code:");
  for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code)
    if (world.worldgen.rejection_counts[code]) std::printf(" %d x%u", code, world.worldgen.rejection_counts[code]);
  std::printf("\n");
  return run;
}

long resident_kilobytes()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_GenerateWorld(benchmark::State &state)
{
  const int32_t side = int32_t(state.range(0));
  generation_runst run;
  for (auto _ : state) run = generate_to_history(side);
  // The one timed run, printed.
  std::printf("steps 1-8 of %d x %d: %.2f s, %d rejections; slowest call: erosion %.1f ms, rivers %.1f ms, "
              "geology %.1f ms; peak resident memory %ld kB\n",
              side, side, run.seconds, run.rejections, run.slowest_slice_ms[4], run.slowest_slice_ms[5],
              run.slowest_slice_ms[6], resident_kilobytes());
  state.counters["rejections"] = run.rejections;
  state.counters["erosion_call_ms"] = run.slowest_slice_ms[4];
  state.counters["river_call_ms"] = run.slowest_slice_ms[5];
  state.counters["geology_call_ms"] = run.slowest_slice_ms[6];
}
BENCHMARK(BM_GenerateWorld)->Arg(129)->Arg(257)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
