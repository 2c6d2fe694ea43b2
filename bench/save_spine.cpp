// The space allocation section of a large world of 1,000,000 items and
// 100,000 units, written and read back (the reader creating every item and
// unit empty), with the stream raw (compressed:0) and deflating as saves do
// (compressed:1), every block on the calling thread.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "keepstead/game.h"
#include "objects/item_actual.h"
#include "persist/save/space_allocation.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/world.h"

namespace {

constexpr int32_t ITEMS = 1000000;
constexpr int32_t UNITS = 100000;

std::string bench_path(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

void fill_world(bool with_items)
{
    game.reset_game_state(0);
    for (int32_t i = 0; i < UNITS; ++i) {
        unitst *unit = unit_pool_take_slot();
        unit->id = i;
        world.units_all.push_back(unit);
        if (i % 2) world.units_active.push_back(unit);
    }
    if (!with_items) return;
    for (int32_t i = 0; i < ITEMS; ++i) {
        auto *item = new item_skin_tannedst(true);
        item->id = i;
        world.items.all_items.push_back(item);
    }
}

void write_section(const std::string &name, bool compressed)
{
    compressed_filest f;
    f.use_save_buffers();
    f.set_threads(0);
    f.open(name, false);
    f.compressed = compressed;
    write_space_allocation(f);
    f.close();
}

void BM_WriteSpaceAllocation(benchmark::State &state)
{
    fill_world(true);
    const std::string name = bench_path("space_write.dat");
    for (auto _ : state) write_section(name, state.range(0) != 0);
    std::filesystem::remove(name);
    // Each item takes itself out of the list; the last one goes cheapest.
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    game.reset_game_state(0);
}

void BM_ReadSpaceAllocation(benchmark::State &state)
{
    fill_world(true);
    const std::string name = bench_path("space_read.dat");
    write_section(name, state.range(0) != 0);
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    for (auto _ : state) {
        state.PauseTiming();
        game.reset_game_state(0);
        state.ResumeTiming();
        compressed_filest f;
        f.use_save_buffers();
        f.set_threads(0);
        f.open(name, true);
        f.compressed = state.range(0) != 0;
        read_space_allocation(f, 3547);
        if (f.failed()) state.SkipWithError(f.error_text().c_str());
        f.close();
        state.PauseTiming();
        while (!world.items.all_items.empty()) delete world.items.all_items.back();
        state.ResumeTiming();
    }
    std::filesystem::remove(name);
    game.reset_game_state(0);
}

}  // namespace

BENCHMARK(BM_WriteSpaceAllocation)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadSpaceAllocation)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
