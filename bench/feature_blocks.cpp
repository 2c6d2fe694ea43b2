// Walking the active area along a group boundary of a 65 x 65 world: each
// step loads the blocks the area needs and sends the far ones to their
// feature files, as the loaded-area update does. Thanks to the two-square
// margin a block on either side of the boundary is loaded once and stays.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/world_data.h"

namespace {

void BM_FeatureBlockWalk(benchmark::State &state)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dv_bench_features_" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    set_path_roots(root, root);
    world_datast data;
    data.allocate(65, 65);
    data.rebuild_square_index(true);
    int64_t loads = 0;
    for (auto _ : state) {
        // Along the boundary between groups 0 and 1 (x squares 15 and 16),
        // one square at a time down the map.
        for (int32_t y = 0; y < 65; ++y) {
            const int32_t x = y % 2 == 0 ? 15 : 16;
            std::vector<chunk_index_entryst *> far;
            std::vector<const chunk_index_entryst *> had;
            for (auto &column : data.chunk_index)
                for (chunk_index_entryst *entry : column)
                    if (entry->block) had.push_back(entry);
            update_feature_blocks_for_area(data, x * 16, x * 16 + 15, y * 16, y * 16 + 15, false, far);
            for (auto &column : data.chunk_index)
                for (chunk_index_entryst *entry : column)
                    if (entry->block && std::find(had.begin(), had.end(), entry) == had.end()) ++loads;
            for (chunk_index_entryst *entry : far) save_feature_file(*entry);
        }
    }
    state.counters["blocks_loaded_per_walk"] =
        benchmark::Counter(double(loads), benchmark::Counter::kAvgIterations);
    set_path_roots({}, {});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FeatureBlockWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
