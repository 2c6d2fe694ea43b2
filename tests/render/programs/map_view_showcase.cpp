// Builds a small local map (walls, a ramp, stairs, a pool, open space over a
// lower level, a few stones) and draws it each frame through the map view in
// text mode: a visual check of the map passes under a real or virtual display.
// Arrow keys scroll, "<" and ">" change level, "o" shows or hides the overview
// of the level in the top right corner, Escape ends.
//
//   map_view_showcase INSTALL_FOLDER [SECONDS]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "keepstead/main_view.h"
#include "objects/item_kinds.h"
#include "render/callbacks.h"
#include "render/mapview/overview_map.h"
#include "render/layer_buffers.h"
#include "render/mapview/map_view_frame.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t BLOCKS = 3, LEVELS = 3;

void set_tile(int16_t x, int16_t y, int16_t z, uint16_t t) { map_set_tiletype(world, x, y, z, t); }

// Level 0 is rock with a floor; level 1 a walled room with a pool, a ramp,
// stairs and a hole in the floor looking down; level 2 open sky.
void build_map()
{
    allocate_map_index(world, BLOCKS, BLOCKS, LEVELS);
    for (int32_t x = 0; x < BLOCKS; ++x)
        for (int32_t y = 0; y < BLOCKS; ++y)
            for (int32_t z = 0; z < LEVELS; ++z)
                ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
    for (map_blockst *b : world.map_blocks)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const int16_t z = b->map_pos.z;
                b->tiletype[x][y] = z == 2 ? TILETYPE_OPEN_SPACE : TILETYPE_LAYER_FLOOR_1;
                b->temperature[x][y] = b->ambient_temperature[x][y] = 10000;
            }
    for (int16_t x = 4; x <= 30; ++x) {
        set_tile(x, 4, 1, TILETYPE_LAYER_ROUGH_WALL);
        set_tile(x, 20, 1, TILETYPE_LAYER_ROUGH_WALL);
    }
    for (int16_t y = 4; y <= 20; ++y) {
        set_tile(4, y, 1, TILETYPE_LAYER_ROUGH_WALL);
        set_tile(30, y, 1, TILETYPE_LAYER_ROUGH_WALL);
    }
    for (int16_t x = 8; x <= 12; ++x)
        for (int16_t y = 8; y <= 11; ++y)
            world.get_map_block(x, y, 1)->set_liquid(x & 15, y & 15, 4 + (x + y) % 3, 0);
    for (int16_t x = 20; x <= 23; ++x)
        for (int16_t y = 13; y <= 16; ++y)
            set_tile(x, y, 1, TILETYPE_OPEN_SPACE);
    for (int16_t t = 2; t < TILETYPE_COUNT; ++t)
        if (tiletype_is_up_stair(t) && !tiletype_is_down_stair(t)) {
            set_tile(15, 15, 1, uint16_t(t));
            break;
        }
    for (int16_t t = 2; t < TILETYPE_COUNT; ++t)
        if (is_tiletype_family_e(t)) {
            set_tile(26, 8, 1, uint16_t(t));
            break;
        }
    set_tile(26, 7, 2, TILETYPE_RAMP_TOP);
    for (int16_t k = 0; k < 4; ++k) {
        itemst *stone = new item_boulderst(false);
        stone->move_to_ground(int16_t(14 + 2 * k), 17, 1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_view_showcase INSTALL_FOLDER [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    register_render_callbacks();
    enabler.main_thread_id = current_thread_id();
    set_path_roots(argv[1], std::filesystem::temp_directory_path() / "dv_map_showcase_prefs");
    init.read_settings_files();
    init.load_fonts_and_art();
    enabler.flags.fetch_or(ENABLER_FLAG_BASIC_FONT);
    enabler.renderer = std::make_unique<renderer_2d>();
    auto *r = static_cast<renderer_2d *>(enabler.renderer.get());
    if (!r->init_window(init.windowed_x, init.windowed_y))
        return 1;
    r->resize_window(init.windowed_x, init.windowed_y);

    gamemode = GAMEMODE_KEEPSTEAD;
    build_map();
    map_layer_bufferst buffer;
    buffer.resize_tiles(init.grid_columns, init.grid_rows);
    if (!gps.map_layer_buffer[0])
        gps.map_layer_buffer[0] = &buffer;
    scrollx = scrolly = 0;
    scrollz = 1;
    bool overview_shown = false;
    int32_t overview_level = -1;

    Uint32 end = SDL_GetTicks() + Uint32(seconds) * 1000;
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                end = 0;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED)
                r->resize_window(e.window.data1, e.window.data2);
            if (e.type == SDL_KEYDOWN) {
                switch (e.key.keysym.sym) {
                case SDLK_LEFT: --scrollx; break;
                case SDLK_RIGHT: ++scrollx; break;
                case SDLK_UP: --scrolly; break;
                case SDLK_DOWN: ++scrolly; break;
                case SDLK_ESCAPE: end = 0; break;
                default: break;
                }
            }
            if (e.type == SDL_TEXTINPUT && e.text.text[0] == 'o')
                overview_shown = !overview_shown, overview_level = -1;
            if (e.type == SDL_TEXTINPUT && (e.text.text[0] == '<' || e.text.text[0] == '>'))
                scrollz = std::max(0, std::min(LEVELS - 1, scrollz + (e.text.text[0] == '<' ? 1 : -1)));
        }
        gps.clear();
        render_map_view(SDL_GetTicks());
        if (overview_shown) {
            if (overview_level != scrollz) {
                build_overview_map_texture(overview_map, int16_t(scrollz));
                overview_level = scrollz;
            }
            render_overview_map(overview_map);
        }
        r->draw_frame();
        r->present();
        SDL_Delay(30);
    }
    if (gps.map_layer_buffer[0] == &buffer)
        gps.map_layer_buffer[0] = nullptr;
    enabler.renderer.reset();
    SDL_Quit();
    return 0;
}
