// The space allocation section of a large world of 1,000,000 items and
// 100,000 units, written and read back (the reader creating every item and
// unit empty), with the stream raw (compressed:0) and deflating as saves do
// (compressed:1), every block on the calling thread. BM_SpineCallsSave and
// BM_SpineCallsLoad run a whole staged save and load of a keepstead-sized
// world one call at a time and report the slowest call of the save spine's
// own stages (opening, header, space allocation, general variables, closing;
// the record sections of the collections are left out).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/version.h"
#include "persist/current_save.h"
#include "persist/save/folder_sync.h"
#include "persist/save/save_sections.h"
#include "persist/save/save_stage.h"
#include "persist/save_folders.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "world/next_ids.h"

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

// A keepstead-sized world: 20,000 items and 500 units.
constexpr int32_t KEEPSTEAD_ITEMS = 20000;
constexpr int32_t KEEPSTEAD_UNITS = 500;

void fill_keepstead()
{
    game.reset_game_state(0);
    for (int32_t i = 0; i < KEEPSTEAD_UNITS; ++i) {
        unitst *unit = unit_pool_take_slot();
        unit->id = i;
        world.units_all.push_back(unit);
        world.units_active.push_back(unit);
    }
    for (int32_t i = 0; i < KEEPSTEAD_ITEMS; ++i) {
        auto *item = new item_skin_tannedst(true);
        item->id = i;
        world.items.all_items.push_back(item);
    }
    next_unit_global_id = KEEPSTEAD_UNITS;
    next_item_global_id = KEEPSTEAD_ITEMS;
}

void empty_world()
{
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    game.reset_game_state(0);
}

struct scratch_rootst {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dv_bench_spine_" + std::to_string(::getpid()));
    scratch_rootst()
    {
        // What start-up sets: the version this program writes and the oldest it reads.
        version = CURRENT_SAVE_VERSION;
        min_load_version = OLDEST_LOADABLE_VERSION;
        std::filesystem::create_directories(root / "pref");
        set_path_roots(root, root / "pref");
    }
    ~scratch_rootst()
    {
        set_path_roots({}, {});
        std::filesystem::remove_all(root);
    }
};

double elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

bool spine_save_stage(int32_t stage)
{
    // Up to the space allocation, the general variables and the closing.
    return stage <= SAVE_SECTION_SPACE_ALLOCATION || stage == SAVE_SECTION_GENERAL_VARIABLES ||
           stage >= SAVE_STAGE_CLOSE_FILE;
}

void save_keepstead(double &longest)
{
    compressed_filest file;
    save_stage_recordst progress;
    while (progress.stage < SAVE_STAGE_DONE) {
        const int32_t stage = progress.stage;
        const auto start = std::chrono::steady_clock::now();
        run_save_stage(file, "save/current/world.sav", progress, "region1", "timeline", "region1", 0);
        if (spine_save_stage(stage)) longest = std::max(longest, elapsed_ms(start));
    }
    sync_save_folder("region1", true);
    clear_working_folder("save/current");
}

void BM_SpineCallsSave(benchmark::State &state)
{
    scratch_rootst roots;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill_keepstead();
        state.ResumeTiming();
        save_keepstead(longest);
        state.PauseTiming();
        empty_world();
        state.ResumeTiming();
    }
    state.counters["longest_spine_call_ms"] = longest;
}

void BM_SpineCallsLoad(benchmark::State &state)
{
    scratch_rootst roots;
    double ignored = 0;
    fill_keepstead();
    save_keepstead(ignored);
    empty_world();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.current_save.save_folder_name = "region1";
        auto *load = new viewscreen_loadgamest();
        state.ResumeTiming();
        // Up to the closing of the file; the hand-over needs a play screen.
        while (load->stage <= LOAD_STAGE_CLOSE && load->stage != LOAD_STAGE_FAILED) {
            const int32_t stage = load->stage;
            const auto start = std::chrono::steady_clock::now();
            load->logic();
            gps.texture_release_requested = gps.texture_reset_requested = false;
            if (stage <= LOAD_STAGE_SPACE_ALLOCATION || stage >= LOAD_STAGE_GENERAL_VARIABLES)
                longest = std::max(longest, elapsed_ms(start));
        }
        state.PauseTiming();
        const bool failed = load->stage == LOAD_STAGE_FAILED;
        if (failed) state.SkipWithError(load->failure.c_str());
        delete load;
        empty_world();
        if (failed) break;
        state.ResumeTiming();
    }
    state.counters["longest_spine_call_ms"] = longest;
}

}  // namespace

BENCHMARK(BM_SpineCallsSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpineCallsLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSpaceAllocation)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadSpaceAllocation)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
