// Full redraw of a 240 x 90 character grid (1920 x 1080 with 8 x 12 glyphs)
// through the software renderer on SDL's headless video driver: the cost the
// main thread pays for every drawn frame. At 60 Hz a frame has 16.7 ms. A dense
// grid of coloured text is the worst case; a menu screen of mostly blank cells
// is the common one. Each is run three ways, side by side: compose:0 is the
// per-cell path (one renderer call per cell, the baseline), compose:1 the frame
// composer on the calling thread, compose:-1 the composer as the game runs it,
// with rows split over threads. Times are wall-clock.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/enabler.h"
#include "core/init.h"
#include "render/callbacks.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/textures.h"

namespace {

struct benchmark_screen {
    std::unique_ptr<renderer_2d> r;

    benchmark_screen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        register_render_callbacks();
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_SOFTWARE);
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        init.display_flags.clear_flag(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID);
        init.interface_scaling_percentage = 100;
        init.windowed_x = 1920;
        init.windowed_y = 1080;
        init.font.glyph_width = 8;
        init.font.glyph_height = 12;
        // A glyph per code: a few opaque pixels on transparency, like a real font,
        // whose space is empty.
        for (int c = 0; c < 256; ++c) {
            int32_t i = enabler.textures->add_blank_surface(8, 12);
            SDL_Surface *s = enabler.textures->get_surface(i);
            auto *px = static_cast<uint32_t *>(s->pixels);
            for (int y = 2; y < 10 && c != ' '; ++y)
                px[y * (s->pitch / 4) + (c + y) % 8] = 0xffffffffu;
            init.font.glyph_texpos[c] = i;
        }
        r = std::make_unique<renderer_2d>();
        r->init_window(1920, 1080);
        // The layout logs its sizes; keep them out of the benchmark's report.
        std::fflush(stdout);
        int saved = dup(1);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        r->resize_window(1920, 1080);
        std::fflush(stdout);
        dup2(saved, 1);
        close(null_fd);
        close(saved);
        fill_dense();
    }

    // Every cell a printable character in the sixteen palette colours.
    static void fill_dense()
    {
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y) {
                screen_cellst &cell = gps.main_grid.cells[x * gps.rows + y];
                int colour = (x / 7 + y) % 16;
                cell = screen_cellst{};
                cell.ch = uint8_t(32 + (x * 7 + y * 13) % 95);
                cell.fg[0] = uint8_t(colour * 16);
                cell.fg[1] = uint8_t(255 - colour * 16);
                cell.fg[2] = 128;
            }
    }

    // A menu-like screen: lines of text on a quarter of the cells, blank black
    // cells elsewhere and a highlighted bar of one background colour.
    static void fill_menu()
    {
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y) {
                screen_cellst &cell = gps.main_grid.cells[x * gps.rows + y];
                cell = screen_cellst{};
                cell.ch = ' ';
                const bool text = y % 4 == 1 && x >= 10 && x < 10 + 60 + (y * 17) % 100;
                if (text) {
                    cell.ch = uint8_t(33 + (x * 7 + y * 13) % 94);
                    cell.fg[0] = cell.fg[1] = cell.fg[2] = 192;
                }
                if (y == 21) {
                    cell.bg[2] = 128;
                    cell.fg[0] = cell.fg[1] = cell.fg[2] = 255;
                }
            }
    }
};

benchmark_screen &screen()
{
    static benchmark_screen s;
    return s;
}

// The first frame composes and uploads every new key; the steady state is what counts.
void warm_up(renderer_2d &r)
{
    gps.redraw_level = 1;
    r.draw_frame();
    SDL_RenderFlush(r.get_sdl_renderer());
}

void BM_FullGridDraw(benchmark::State &state)
{
    renderer_2d &r = *screen().r;
    if (gps.columns != 240 || gps.rows != 90) {
        state.SkipWithError("grid is not 240 x 90");
        return;
    }
    benchmark_screen::fill_dense();
    r.compose_threads = int32_t(state.range(0));
    warm_up(r);
    for (auto _ : state) {
        gps.redraw_level = 1;
        r.draw_frame();
        SDL_RenderFlush(r.get_sdl_renderer());
    }
    state.counters["composed"] = double(r.composed_cells);
}
BENCHMARK(BM_FullGridDraw)->ArgName("compose")->Arg(0)->Arg(1)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MenuScreenDraw(benchmark::State &state)
{
    renderer_2d &r = *screen().r;
    benchmark_screen::fill_menu();
    r.compose_threads = int32_t(state.range(0));
    warm_up(r);
    for (auto _ : state) {
        gps.redraw_level = 1;
        r.draw_frame();
        SDL_RenderFlush(r.get_sdl_renderer());
    }
    benchmark_screen::fill_dense();
}
BENCHMARK(BM_MenuScreenDraw)->ArgName("compose")->Arg(0)->Arg(1)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FullGridDrawAndPresent(benchmark::State &state)
{
    renderer_2d &r = *screen().r;
    benchmark_screen::fill_dense();
    r.compose_threads = int32_t(state.range(0));
    warm_up(r);
    for (auto _ : state) {
        gps.redraw_level = 1;
        r.draw_frame();
        r.present();
    }
}
BENCHMARK(BM_FullGridDrawAndPresent)->ArgName("compose")->Arg(0)->Arg(1)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The renderer's own share: key building and cache lookups, no SDL copies.
void BM_CellKeysAndLookups(benchmark::State &state)
{
    renderer_2d &r = *screen().r;
    for (auto _ : state) {
        for (int32_t x = 0; x < gps.columns; ++x)
            for (int32_t y = 0; y < gps.rows; ++y) {
                texture_key key;
                r.build_main_cell_key(x, y, key);
                key.flags = 6;
                benchmark::DoNotOptimize(r.get_texture(key));
            }
    }
}
BENCHMARK(BM_CellKeysAndLookups)->Unit(benchmark::kMillisecond);

} // namespace
