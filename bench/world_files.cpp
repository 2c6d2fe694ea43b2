// The world data section of a 257x257 world (allocated squares, no generated
// detail), written and read back through a raw stream (compressed:0) and a
// deflating one (compressed:1); the whole world file of that world written
// and adopted back; the staged export of that world with 20,000 historical
// figures, stage by stage; the region update's fourteen days; a 3x3 embark-tile
// site with 5,000 items written to its site file and read back; and the load
// fix-ups over 2,000 map blocks.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "persist/records/raw_characterisation.h"
#include "persist/region_update.h"
#include "persist/records/world_file.h"
#include "persist/load/load_fixups.h"
#include "persist/site_files.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "persist/save/world_export.h"
#include "persist/save_headers.h"
#include "ui/viewscreen.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t SIDE = 257;

std::string bench_path(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

void make_world()
{
    game.reset_game_state(0);
    world.world_data = new world_datast();
    world.world_data->allocate(SIDE, SIDE);
    world.world_data->name.has_name = true;
    world.world_data->name.firstname = "Benchmere";
}

void write_section(const std::string &path, bool compressed)
{
    compressed_filest file;
    file.use_save_buffers();
    file.open(path, false);
    file.compressed = compressed;
    world.world_data->write_file(file, true);
    file.close();
}

void BM_WorldDataWrite(benchmark::State &state)
{
    make_world();
    const std::string path = bench_path("world_data.dat");
    for (auto _ : state) write_section(path, state.range(0) != 0);
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    game.reset_game_state(0);
}
BENCHMARK(BM_WorldDataWrite)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WorldDataRead(benchmark::State &state)
{
    make_world();
    const std::string path = bench_path("world_data_read.dat");
    const bool compressed = state.range(0) != 0;
    write_section(path, compressed);
    game.reset_game_state(0);
    for (auto _ : state) {
        compressed_filest file;
        file.use_save_buffers();
        file.open(path, true);
        file.compressed = compressed;
        world_datast data;
        if (!data.read_file(file, CURRENT_SAVE_VERSION, true)) state.SkipWithError("the section did not read");
        file.close();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WorldDataRead)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WorldFileRoundTrip(benchmark::State &state)
{
    const std::string path = bench_path("world.dat");
    for (auto _ : state) {
        state.PauseTiming();
        make_world();
        region_headerst header;
        fill_world_file_header(header, "region1", "");
        state.ResumeTiming();
        std::string error;
        if (!write_world_file(path, header, error)) state.SkipWithError(error.c_str());
        game.reset_game_state(0);
        compressed_filest file;
        int32_t version = 0;
        region_headerst read_header;
        raw_characterisationst raw;
        if (!read_world_file_head(file, path, version, read_header, raw, error) ||
            !read_world_file_body(file, version, error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(path);
    game.reset_game_state(0);
}
BENCHMARK(BM_WorldFileRoundTrip)->Unit(benchmark::kMillisecond);

// The export writes into save/<folder> under a scratch root of its own.
struct scratch_rootst {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dv_bench_export_" + std::to_string(::getpid()));
    scratch_rootst()
    {
        std::filesystem::create_directories(root / "pref");
        set_path_roots(root, root / "pref");
    }
    ~scratch_rootst()
    {
        set_path_roots({}, {});
        std::filesystem::remove_all(root);
    }
};

constexpr int32_t EXPORT_FIGURES = 20000;

// The whole export, one stage per call as the export screen runs it. The
// time is the whole export's; the counters give the slowest stage (other
// than the unit offload, which takes one unit per call) and its time, and
// the offload's calls.
void BM_ExportWorld(benchmark::State &state)
{
    scratch_rootst roots;
    double slowest_ms = 0.0, offload_ms = 0.0;
    int32_t slowest_stage = -1;
    int64_t offload_calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        make_world();
        world.history.figures.reserve(EXPORT_FIGURES);
        for (int32_t i = 0; i < EXPORT_FIGURES; ++i) {
            auto *figure = new history_figurest();
            figure->global_id = i;
            world.history.figures.push_back(figure);
        }
        world_export_stagest progress;
        progress.folder = "region1";
        state.ResumeTiming();
        std::string error;
        while (progress.stage < EXPORT_STAGE_DONE) {
            const int32_t stage = progress.stage;
            const auto start = std::chrono::steady_clock::now();
            if (!run_world_export_stage(progress, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (stage == EXPORT_STAGE_OFFLOAD_UNITS) {
                offload_ms = std::max(offload_ms, ms);
                ++offload_calls;
            } else if (ms > slowest_ms) {
                slowest_ms = ms;
                slowest_stage = stage;
            }
        }
        state.PauseTiming();
        game.reset_game_state(0);
        state.ResumeTiming();
    }
    state.counters["slowest_stage"] = slowest_stage;
    state.counters["slowest_stage_ms"] = slowest_ms;
    state.counters["offload_call_ms"] = offload_ms;
    state.counters["offload_calls"] = state.iterations() ? double(offload_calls) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_ExportWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

// The region update's fourteen days with no world steps of its own: the
// frames it takes (14 to 15 expected) and the time of one frame's 1200 ticks.
void BM_RegionUpdate(benchmark::State &state)
{
    const int32_t saved_mode = gamemode, saved_type = gametype;
    gamemode = GAMEMODE_KEEPSTEAD;
    gametype = GAMETYPE_NONE;  // no follow-up screen
    int64_t frames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        year = 1;
        season = 0;
        season_count = 0;
        season_timer = 0;
        viewscreen_update_regionst *screen = create_update_region_screen();
        state.ResumeTiming();
        while (screen->state == VIEWSCREEN_RUNNING) {
            screen->logic();
            ++frames;
        }
        state.PauseTiming();
        unlink_viewscreen(screen);
        delete screen;
        ++runs;
        state.ResumeTiming();
    }
    state.counters["frames"] = runs ? double(frames) / double(runs) : 0.0;
    gamemode = saved_mode;
    gametype = saved_type;
}
BENCHMARK(BM_RegionUpdate)->Unit(benchmark::kMillisecond);

// A local map of bx x by blocks and `levels` levels at world (20, 20, 100).
void make_local_map(int32_t bx, int32_t by, int32_t levels)
{
    free_local_map(world);
    allocate_map_index(world, bx, by, levels);
    for (int32_t x = 0; x < bx; ++x)
        for (int32_t y = 0; y < by; ++y)
            for (int32_t z = 0; z < levels; ++z) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
    world.region_x = world.region_y = 20;
    world.region_z = 100;
    world.map_size_x = bx * 16;
    world.map_size_y = by * 16;
    world.map_size_z = levels;
}

void drop_items()
{
    world.items.play_items.clear();
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n)
        if (std::vector<itemst *> *list = world.items.list(n)) list->clear();
    for (map_blockst *block : world.map_blocks) block->items.clear();
}

void lay_rocks(int32_t count, int32_t width, int32_t levels)
{
    for (int32_t i = 0; i < count; ++i) {
        itemst *rock = new_item_of_type(ITEM_TYPE_ROCK, false);
        rock->flags |= ITEM_FLAG_ON_GROUND;
        rock->pos = {int16_t(i % width), int16_t((i / width) % width), int16_t(i % levels)};
        insert_item_sorted_by_id(rock, world.items.play_items);
        world.get_map_block(rock->pos.x, rock->pos.y, rock->pos.z)->items.push_back(rock->id);
    }
}

// One export of the site and one load of it into the emptied map.
void BM_SiteFileRoundTrip(benchmark::State &state)
{
    game.reset_game_state(0);
    world.world_data = new world_datast();
    make_local_map(9, 9, 4);
    world_sitest site;
    site.id = 1;
    site.global_x1 = site.global_y1 = 20;
    site.global_x2 = site.global_y2 = 22;
    lay_rocks(5000, 144, 4);
    for (auto _ : state) {
        export_site(world, site);
        state.PauseTiming();
        drop_items();
        state.ResumeTiming();
        if (!load_site(world, site)) state.SkipWithError("the site file did not load");
    }
    state.counters["items"] = double(world.items.all_items.size());
    drop_items();
    free_local_map(world);
}
BENCHMARK(BM_SiteFileRoundTrip)->Unit(benchmark::kMillisecond);

// The two load fix-ups over 20 x 20 blocks x 5 levels with 4,000 items on
// the ground and every item tile flagged: only flagged tiles search.
void BM_LoadFixups(benchmark::State &state)
{
    game.reset_game_state(0);
    make_local_map(20, 20, 5);
    lay_rocks(4000, 320, 5);
    for (const itemst *item : world.items.all_items)
        world.get_map_block(item->pos.x, item->pos.y, item->pos.z)->occupancy[item->pos.x & 15][item->pos.y & 15] |=
            OCC_ITEMS;
    for (auto _ : state) {
        clear_extra_item_occupancy(world);
        drop_null_building_links(world);
    }
    state.counters["blocks"] = double(world.map_blocks.size());
    drop_items();
    free_local_map(world);
}
BENCHMARK(BM_LoadFixups)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
