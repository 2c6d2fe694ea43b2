// The world data section of a 257x257 world (allocated squares, no generated
// detail), written and read back through a raw stream (compressed:0) and a
// deflating one (compressed:1); the whole world file of that world written
// and adopted back; and the region update's fourteen days.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "persist/records/raw_characterisation.h"
#include "persist/region_update.h"
#include "persist/records/world_file.h"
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

} // namespace

BENCHMARK_MAIN();
