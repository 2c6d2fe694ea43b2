// A hooks library that opens the world creation screen over the title, makes
// a pocket world from the basic page, waits for a few drawn frames of the
// finished world, then takes a screenshot of the real window and checks that
// the world map is drawn: the part of the window right of the progress box
// and above the recentring hint, where the map lies, must hold many colours,
// not the blank background. It writes the picture to DVHOOKS_TEST_SHOT_FILE
// and the verdict ("ok", or what failed) to DVHOOKS_TEST_RESULT_FILE, then
// asks the program to end.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/stop_request.h"
#include "core/enabler.h"
#include "core/init.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "screens/viewscreen_title.h"
#include "ui/viewscreen.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_state.h"

namespace {

bool opened = false;
int32_t finished_at = -1;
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
    SDL_Surface *pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch)) {
        write_file("DVHOOKS_TEST_RESULT_FILE", std::string("no screenshot: ") + SDL_GetError() + "\n");
        return;
    }
    if (const char *shot = std::getenv("DVHOOKS_TEST_SHOT_FILE"))
        SDL_SaveBMP(pixels, shot);
    int32_t L = 0, R = 0;
    get_content_column_range(L, R);
    // Right of the progress box (grid columns L to L + 79) and above the
    // recentring hint at the foot of the window.
    const int32_t first_x = grid->origin_x + (L + 80) * grid->tile_w;
    const int32_t last_y = std::min(h, grid->origin_y + (gps.rows - 8) * grid->tile_h);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < last_y; ++y) {
        const auto *row = static_cast<const uint32_t *>(pixels->pixels) + y * (pixels->pitch / 4);
        for (int32_t x = std::max(first_x, 0); x < w; ++x)
            colours.insert(row[x]);
    }
    SDL_FreeSurface(pixels);
    std::string report;
    if (!dynamic_cast<viewscreen_new_regionst *>(get_top_screen()))
        report += "the world creation screen is not on top\n";
    if (colours.size() < 4)
        report += "no map right of the progress box: " + std::to_string(colours.size()) + " colours\n";
    write_file("DVHOOKS_TEST_RESULT_FILE", report.empty() ? "ok\n" : report);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void dvhooks_update()
{
    if (!opened) {
        auto *title = dynamic_cast<viewscreen_titlest *>(get_top_screen());
        if (!title || title->state != VIEWSCREEN_RUNNING)
            return;
        viewscreen_new_regionst *screen = new_region_screen();
        screen->basic_world_size = 0;
        screen->basic_history_length = 0;
        screen->start_world_creation();
        opened = true;
        return;
    }
    if (finished_at < 0 && world.worldgen.step == WORLD_GEN_STEP_DONE)
        finished_at = enabler.frames_drawn;
}

extern "C" __attribute__((visibility("default"))) void dvhooks_sdl_loop()
{
    if (done || finished_at < 0 || enabler.frames_drawn < finished_at + 10)
        return;
    done = true;
    take_shot();
    request_stop();
}
