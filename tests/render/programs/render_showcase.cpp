// Opens the game window with the shipped fonts and art, draws the standard
// keepstead frame, a title, text in the palette colours and boxes of the
// box-drawing glyphs, and keeps presenting it for a while: a visual check of the
// renderer and the art under a real or virtual display (screenshots under Xvfb).
//
//   render_showcase INSTALL_FOLDER [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/enabler.h"
#include "core/init.h"
#include "core/paths.h"
#include "render/callbacks.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "ui/interface.h"

namespace {

void print_at(int row, int col, const std::string &s, int fg, int bg, bool bright)
{
    gps.set_color(int8_t(fg), int8_t(bg), bright);
    gps.set_cursor(row, col);
    gps.print_string(s);
}

void draw_box(int top, int left, int w, int h, bool twin, int fg)
{
    const uint8_t single[6] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    const uint8_t dbl[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    const uint8_t *g = twin ? dbl : single;
    gps.set_color(int8_t(fg), 0, true);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            bool l = x == 0, r = x == w - 1, t = y == 0, b = y == h - 1;
            uint8_t ch = 0;
            if (t && l) ch = g[0];
            else if (t && r) ch = g[1];
            else if (b && l) ch = g[2];
            else if (b && r) ch = g[3];
            else if (t || b) ch = g[4];
            else if (l || r) ch = g[5];
            else continue;
            gps.set_cursor(top + y, left + x);
            gps.put_char(ch, 0);
        }
}

void draw_screen()
{
    gamemode = 0;  // the keepstead mode draws the standard frame
    clear_screen_with_border("  Delvenhall: renderer showcase  ", 0);
    print_at(3, 4, "The quick brown fox jumps over the lazy stoutling. 0123456789", 7, 0, true);
    for (int c = 0; c < 8; ++c) {
        print_at(5, 4 + c * 10, "colour " + std::to_string(c), c, 0, false);
        print_at(6, 4 + c * 10, "bright " + std::to_string(c), c, 0, true);
    }
    draw_box(9, 4, 30, 8, false, 6);
    draw_box(9, 38, 30, 8, true, 3);
    print_at(12, 8, "single-line box", 7, 0, true);
    print_at(12, 42, "double-line box", 7, 0, true);
    std::string shades;
    for (int ch : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF})
        shades += std::string(4, char(ch));
    print_at(19, 4, shades, 2, 0, true);
    std::string symbols;
    for (int ch = 1; ch < 32; ++ch)
        symbols += char(ch);
    print_at(21, 4, symbols, 5, 0, true);
    std::string high;
    for (int ch = 128; ch < 176; ++ch)
        high += char(ch);
    print_at(23, 4, high, 7, 0, false);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_showcase INSTALL_FOLDER [SECONDS]\n");
        return 2;
    }
    int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The screen's part of the settings and the texture table, as at start-up.
    register_render_callbacks();
    // The settings reader sets the frame caps, which must happen on the main thread.
    enabler.main_thread_id = current_thread_id();
    std::filesystem::path prefs = std::filesystem::temp_directory_path() / "dv_showcase_prefs";
    set_path_roots(argv[1], prefs);
    init.read_settings_files();
    init.load_fonts_and_art();
    enabler.flags.fetch_or(ENABLER_FLAG_BASIC_FONT);

    enabler.renderer = std::make_unique<renderer_2d>();
    auto *r = static_cast<renderer_2d *>(enabler.renderer.get());
    if (!r->init_window(init.windowed_x, init.windowed_y))
        return 1;
    r->resize_window(init.windowed_x, init.windowed_y);

    Uint32 end = SDL_GetTicks() + Uint32(seconds) * 1000;
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                end = 0;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED)
                r->resize_window(e.window.data1, e.window.data2);
        }
        draw_screen();
        r->draw_frame();
        r->present();
        SDL_Delay(50);
    }
    enabler.renderer.reset();
    SDL_Quit();
    return 0;
}
