// A hooks library that opens the settings window over the title, waits for a
// few drawn frames of the Video tab, then takes a screenshot of the real window
// and checks that no text lies over a box border: along the top and bottom edge
// of each entry's panel and value field every cell must look like its
// neighbours, which a caption printed over the edge breaks. It writes the
// picture to DVHOOKS_TEST_SHOT_FILE and the verdict ("ok", or one line per
// cell that differs) to DVHOOKS_TEST_RESULT_FILE, then asks the program to end.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/stop_request.h"
#include "core/enabler.h"
#include "keepstead/game.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "screens/settings_interface.h"
#include "screens/world_gen_param.h"
#include "screens/viewscreen_title.h"
#include "ui/viewscreen.h"

namespace {

bool opened = false;
int32_t opened_at = 0;
bool done = false;

void write_file(const char *variable, const std::string &text)
{
    const char *path = std::getenv(variable);
    if (!path)
        return;
    if (std::FILE *f = std::fopen(path, "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

struct shotst {
    SDL_Surface *pixels = nullptr;
    int32_t tile_w = 0, tile_h = 0, origin_x = 0, origin_y = 0;
};

// How many pixels of the two cells differ.
int32_t cell_difference(const shotst &s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t differing = 0;
    for (int32_t py = 0; py < s.tile_h; ++py) {
        const auto *row1 = static_cast<const uint32_t *>(s.pixels->pixels) +
                           (s.origin_y + y1 * s.tile_h + py) * (s.pixels->pitch / 4) + s.origin_x;
        const auto *row2 = static_cast<const uint32_t *>(s.pixels->pixels) +
                           (s.origin_y + y2 * s.tile_h + py) * (s.pixels->pitch / 4) + s.origin_x;
        for (int32_t px = 0; px < s.tile_w; ++px)
            differing += row1[x1 * s.tile_w + px] != row2[x2 * s.tile_w + px] ? 1 : 0;
    }
    return differing;
}

// Every cell of a border run from `first` to `last` on `row` against the first.
void check_run(const shotst &s, int32_t row, int32_t first, int32_t last, std::string &report)
{
    for (int32_t x = first + 1; x <= last; ++x)
        if (cell_difference(s, first, row, x, row) * 10 > s.tile_w * s.tile_h)
            report += "text over a border at column " + std::to_string(x) + " row " + std::to_string(row) + "\n";
}

void take_shot()
{
    SDL_Renderer *r = enabler.renderer ? enabler.renderer->get_sdl_renderer() : nullptr;
    auto *grid = dynamic_cast<renderer_2d_base *>(enabler.renderer.get());
    if (!r || !grid) {
        write_file("DVHOOKS_TEST_RESULT_FILE", "no renderer\n");
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    shotst s;
    s.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    s.tile_w = grid->tile_w, s.tile_h = grid->tile_h, s.origin_x = grid->origin_x, s.origin_y = grid->origin_y;
    if (!s.pixels || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s.pixels->pixels, s.pixels->pitch)) {
        write_file("DVHOOKS_TEST_RESULT_FILE", std::string("no screenshot: ") + SDL_GetError() + "\n");
        return;
    }
    if (const char *shot = std::getenv("DVHOOKS_TEST_SHOT_FILE"))
        SDL_SaveBMP(s.pixels, shot);

    const settings_interfacest &window = game.main_interface.settings;
    const settings_interfacest::framest f = window.frame();
    const settings_interfacest::entry_layoutst e = window.entry_layout();
    std::string report;
    for (int32_t k = 0; k < e.N && k < int32_t(window.entries.size()); ++k) {
        const int32_t y = e.U + 3 * k;
        const int32_t panel_last = (window.entries[size_t(k)]->has_previous_next() ? e.left_arrow : e.value_first) - 1;
        for (int32_t row : {y, y + 2}) {
            check_run(s, row, f.L + 3, panel_last, report);
            check_run(s, row, e.value_first + 1, e.value_last - 1, report);
        }
    }
    SDL_FreeSurface(s.pixels);
    write_file("DVHOOKS_TEST_RESULT_FILE", report.empty() ? "ok\n" : report);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void dvhooks_update()
{
    if (opened)
        return;
    auto *title = dynamic_cast<viewscreen_titlest *>(get_top_screen());
    if (!title || title->state != VIEWSCREEN_RUNNING)
        return;
    game.main_interface.settings.open_window(SETTINGS_CONTEXT_TITLE);
    opened_at = enabler.frames_drawn;
    opened = true;
}

extern "C" __attribute__((visibility("default"))) void dvhooks_sdl_loop()
{
    if (!opened || done || enabler.frames_drawn < opened_at + 10)
        return;
    done = true;
    take_shot();
    request_stop();
}
