// The items section of a large world (200,000 items of mixed kinds) written
// and read back into the empty items a load makes, deflating as saves do;
// and the designation scan of a 192 x 192 x 50 local map with no designated
// block, per tick.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "defs/item_types.h"
#include "keepstead/game.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "persist/records/object_sections.h"
#include "world/designation_jobs.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int32_t ITEMS = 200000;
// Kinds with no definitions to look up, so that every record reads back
// whole: plain materials, made goods, food and containers.
constexpr int16_t MIXED_KINDS[] = {ITEM_TYPE_BAR,    ITEM_TYPE_BOULDER, ITEM_TYPE_ROCK,  ITEM_TYPE_CHAIR,
                                   ITEM_TYPE_BARREL, ITEM_TYPE_MEAT,    ITEM_TYPE_SEEDS, ITEM_TYPE_WOOD};

std::string bench_path(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

void fill_items(bool loading)
{
    world.items_saved.clear();
    for (int32_t i = 0; i < ITEMS; ++i) {
        itemst *item = new_item_of_type(MIXED_KINDS[i % std::size(MIXED_KINDS)], loading);
        item->id = i;
        if (loading) world.items.all_items.push_back(item);
        world.items_saved.push_back(item);
    }
}

void free_items()
{
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    world.items_saved.clear();
}

void write_items(const std::string &name)
{
    compressed_filest f;
    f.use_save_buffers();
    f.open(name, false);
    write_items_section(f);
    f.close();
}

void BM_ItemSectionWrite(benchmark::State &state)
{
    game.reset_game_state(0);
    fill_items(false);
    const std::string name = bench_path("items_write.dat");
    for (auto _ : state) write_items(name);
    std::filesystem::remove(name);
    free_items();
}
BENCHMARK(BM_ItemSectionWrite)->Unit(benchmark::kMillisecond);

void BM_ItemSectionRead(benchmark::State &state)
{
    game.reset_game_state(0);
    fill_items(false);
    const std::string name = bench_path("items_read.dat");
    write_items(name);
    free_items();
    for (auto _ : state) {
        state.PauseTiming();
        fill_items(true);
        state.ResumeTiming();
        compressed_filest f;
        f.use_save_buffers();
        f.open(name, true);
        benchmark::DoNotOptimize(read_items_section(f, 3547));
        state.PauseTiming();
        free_items();
        state.ResumeTiming();
    }
    std::filesystem::remove(name);
}
BENCHMARK(BM_ItemSectionRead)->Unit(benchmark::kMillisecond);

void BM_DesignationScan(benchmark::State &state)
{
    game.reset_game_state(0);
    constexpr int32_t BLOCKS = 12, LEVELS = 50;
    allocate_map_index(world, BLOCKS, BLOCKS, LEVELS);
    for (int32_t x = 0; x < BLOCKS; ++x)
        for (int32_t y = 0; y < BLOCKS; ++y)
            for (int32_t z = 0; z < LEVELS; ++z) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
    for (auto _ : state) scan_designations_for_jobs(world);
    free_local_map(world);
}
BENCHMARK(BM_DesignationScan)->Unit(benchmark::kMicrosecond);

}  // namespace
