// The renderer without a window.
#include "render/renderer_offscreen.h"

#include <SDL.h>

#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"

renderer_offscreen::renderer_offscreen(int32_t cols, int32_t rows)
{
    const init_fontst &f = enabler.fullscreen ? init.full_font : init.font;
    natural_tile_w = tile_w = f.glyph_width;
    natural_tile_h = tile_h = f.glyph_height;
    grid_cols = cols;
    grid_rows = rows;
    window_w = cols * tile_w;
    window_h = rows * tile_h;
    auto borrow = [](grid_arrayst &set, const screen_gridst &grid) {
        set.cells = grid.cells;
        set.texture = grid.texture;
        set.lower_texture = grid.lower_texture;
        set.layered_texture = grid.layered_texture;
        set.layered_x_offset = grid.layered_x_offset;
        set.layered_y_offset = grid.layered_y_offset;
        set.flags = grid.flags;
    };
    borrow(main_front, gps.main_grid);
    borrow(top_front, gps.top_grid);
    // The cells are drawn by a software renderer into the picture, so the
    // cached textures are made exactly as the window renderer makes them.
    if (window_w <= 0 || window_h <= 0)
        return;
    picture = SDL_CreateRGBSurfaceWithFormat(0, window_w, window_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture)
        return;
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 255));
    sdl_renderer = SDL_CreateSoftwareRenderer(picture);
    if (!sdl_renderer) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
}

renderer_offscreen::~renderer_offscreen()
{
    // The grids belong to the screen object.
    main_front = grid_arrayst{};
    top_front = grid_arrayst{};
    // The textures and the software renderer go before the picture they draw into.
    clear_texture_cache();
    if (sdl_renderer)
        SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
    if (picture)
        SDL_FreeSurface(picture);
}

void renderer_offscreen::draw_screen_cell_at(int32_t x, int32_t y, int32_t cell_x, int32_t cell_y)
{
    if (!picture || cell_x < 0 || cell_y < 0 || cell_x >= grid_cols || cell_y >= grid_rows)
        return;
    if (x < 0 || y < 0 || x >= gps.columns || y >= gps.rows || !gps.main_grid.cells)
        return;
    // The cell drawing places cell (x, y) at the origin plus its own offset.
    origin_x = (cell_x - x) * tile_w;
    origin_y = (cell_y - y) * tile_h;
    draw_main_cell(x, y);
    origin_x = origin_y = 0;
}

bool renderer_offscreen::save_picture_bmp(const std::string &path) const
{
    if (!picture)
        return false;
    if (sdl_renderer)
        SDL_RenderPresent(sdl_renderer);
    return SDL_SaveBMP(picture, path.c_str()) == 0;
}

uint32_t renderer_offscreen::pixel_rgb(int32_t x, int32_t y) const
{
    if (!picture || x < 0 || y < 0 || x >= picture->w || y >= picture->h)
        return 0;
    if (sdl_renderer)
        SDL_RenderPresent(sdl_renderer);
    const auto *row = static_cast<const uint8_t *>(picture->pixels) + size_t(y) * size_t(picture->pitch);
    const uint32_t pixel = reinterpret_cast<const uint32_t *>(row)[x];
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, picture->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
