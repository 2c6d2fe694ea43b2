// World generation steps 1 to 8 of a 129 x 129 and a 257 x 257 world with
// their default parameter sets and fixed seeds (rejected maps are generated
// again, as the world creation screen does), the shipped base content loaded
// so that the names and the region populations are made as in play, the longest single call of the
// geology and river steps, and the resident memory after a 257 x 257 world.
// The timed run of each size is printed with its slowest calls.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "base_content.h"
#include "core/paths.h"
#include "defs/loading/definition_driver.h"
#include "persist/content_sets.h"

#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "test_paths.h"

namespace {

struct generation_runst {
  uint64_t checksum = 0;
  double seconds = 0;
  double slowest_slice_ms[10] = {};  // per step
  int32_t rejections = 0;
};

// A fingerprint of the generated map (every square field, region, river and
// underground region), so that a faster generator can be shown to make the
// same world from the same seeds.
struct fingerprintst {
  uint64_t h = 1469598103934665603ull;
  void add(int64_t v)
  {
    for (int32_t i = 0; i < 8; ++i) h = (h ^ uint64_t((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
  template <typename T> void add_all(const std::vector<T> &list)
  {
    add(int64_t(list.size()));
    for (const T &v : list) add(int64_t(v));
  }
};

uint64_t world_fingerprint(const world_datast &data)
{
  fingerprintst f;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      const world_squarest &sq = data.square(x, y);
      for (int16_t v : sq.values) f.add(v);
      for (int32_t b = 0; b < sq.flags.byte_count; ++b) f.add(sq.flags.bytes[b]);
      f.add(sq.region_index);
      f.add(sq.landmass_index);
      f.add(sq.geo_biome_index);
      f.add(sq.sky);
    }
  f.add(int64_t(data.regions.size()));
  for (const world_regionst *r : data.regions) {
    f.add(r->type);
    f.add_all(r->square_x);
    f.add_all(r->square_y);
    for (int32_t c : r->biome_count) f.add(c);
  }
  f.add(int64_t(data.rivers.size()));
  for (const world_riverst *r : data.rivers) {
    f.add_all(r->path_x);
    f.add_all(r->path_y);
    f.add_all(r->flow);
    f.add_all(r->crossing);
    f.add_all(r->water_level);
    f.add(r->end_x);
    f.add(r->end_y);
  }
  f.add(int64_t(data.underground_regions.size()));
  for (const world_underground_regionst *u : data.underground_regions) {
    f.add(u->type);
    f.add(u->depth);
    f.add_all(u->square_x);
    f.add_all(u->square_y);
    f.add_all(u->square_min_z);
    f.add_all(u->square_max_z);
  }
  return f.h;
}

// The shipped base content, every set under data/vanilla, loaded once.
void load_base_content()
{
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  namespace fs = std::filesystem;
  const fs::path source = DV_SOURCE_DIR;
  const fs::path pref = fs::temp_directory_path() / ("dv_bench_worldgen_" + std::to_string(::getpid()));
  set_path_roots(source, pref);
  const content_set_list sets = base_content_sets(source);
  if (!load_world_definitions(sets)) std::printf("the base content did not load\n");
  set_path_roots({}, {});
  fs::remove_all(pref);
}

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
  run.checksum = world_fingerprint(*world.world_data);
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
  load_base_content();
  generation_runst run;
  for (auto _ : state) run = generate_to_history(side);
  // The one timed run, printed.
  std::printf("steps 1-8 of %d x %d: %.2f s, %d rejections; slowest call: erosion %.1f ms, rivers %.1f ms, "
              "geology %.1f ms; peak resident memory %ld kB; map fingerprint %016llx\n",
              side, side, run.seconds, run.rejections, run.slowest_slice_ms[4], run.slowest_slice_ms[5],
              run.slowest_slice_ms[6], resident_kilobytes(), (unsigned long long)run.checksum);
  state.counters["rejections"] = run.rejections;
  state.counters["erosion_call_ms"] = run.slowest_slice_ms[4];
  state.counters["river_call_ms"] = run.slowest_slice_ms[5];
  state.counters["geology_call_ms"] = run.slowest_slice_ms[6];
}
BENCHMARK(BM_GenerateWorld)->Arg(129)->Arg(257)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
