// The window renderer over SDL's 2-D renderer: window set-up, the layout of the
// grid and the tile size from the window, the font and the interface scaling,
// zoom steps, the display-mode switch and the mouse-to-cell mapping.
#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/enabler.h"
#include "core/init.h"
#include "render/row_workers.h"
#include "render/screen.h"

namespace {

// Turns a window size into a character grid and a tile size in pixels. resize_window opens or
// resizes the window, takes the font's glyph size as the natural tile and lets compute_fit search
// for fit_offset. target_grid turns zoom_offset plus fit_offset into a wanted grid, and
// resize_tile derives from it the tile, the grid laid out and the centring origin. zoom enters
// this chain at its later steps, while apply_display_mode runs it from the start. get_mouse_cell
// reads the tile size and origin that resize_tile left, so the mouse mapping follows the last
// layout.
int32_t clamp_cols(int32_t c)
{
    return std::clamp(c, MIN_GRID_COLS, MAX_GRID_COLS);
}

int32_t clamp_rows(int32_t r)
{
    return std::clamp(r, MIN_GRID_ROWS, MAX_GRID_ROWS);
}

} // namespace

void current_font_tile_size(int32_t &w, int32_t &h)
{
    // The basic-font flag wins over full-screen, so the full-screen font is chosen only while that
    // flag is clear.
    const init_fontst *f = &init.font;
    if (enabler.flags.load() & ENABLER_FLAG_BASIC_FONT)
        f = &init.basic_font;
    else if (enabler.fullscreen)
        f = &init.full_font;
    w = f->glyph_width;
    h = f->glyph_height;
}

renderer_2d_base::renderer_2d_base() : texture_cache(8)
{
    texture_cache.max_load_factor(1.0f);
}

// Textures belong to the SDL renderer, and the renderer to its window, so they are released in
// that order.
renderer_2d_base::~renderer_2d_base()
{
    workers.reset();
    clear_texture_cache();
    if (direct_pixel_format)
        SDL_FreeFormat(direct_pixel_format);
    if (target_texture)
        SDL_DestroyTexture(target_texture);
    // May already be null: the offscreen renderer destroys its SDL renderer and clears the pointer
    // before this destructor runs.
    if (sdl_renderer)
        SDL_DestroyRenderer(sdl_renderer);
    if (window)
        SDL_DestroyWindow(window);
    target_texture = nullptr;
    sdl_renderer = nullptr;
    window = nullptr;
}

// Runs again on each resize. Window and SDL renderer are made once and kept, while the target
// texture is remade at w x h. Returns false when one of the three is missing at the end.
bool renderer_2d_base::init_window(int32_t w, int32_t h)
{
    // Used only when the window is created; a later call does not change whether an existing
    // window can be resized.
    Uint32 window_flags = init.display_flags.is_set(INIT_DISPLAY_FLAG_NOT_RESIZABLE)
                              ? 0
                              : SDL_WINDOW_RESIZABLE;
    Uint32 renderer_flags = SDL_RENDERER_TARGETTEXTURE;
    if (init.display_flags.is_set(INIT_DISPLAY_FLAG_SOFTWARE))
        renderer_flags |= SDL_RENDERER_SOFTWARE;

    if (!window) {
        // The first window opens at the configured windowed size; the requested
        // size is applied below. A size never read from the settings must not
        // open a window of no size.
        int32_t ww = std::max(init.windowed_x, MIN_WINDOW_W);
        int32_t wh = std::max(init.windowed_y, MIN_WINDOW_H);
        window = SDL_CreateWindow("Delvenhall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ww, wh, window_flags);
        if (window)
            sdl_renderer = SDL_CreateRenderer(window, -1, renderer_flags);
        // The software renderer draws into the window's surface, which the
        // frame composer may then write itself, in the window's format.
        SDL_RendererInfo info;
        // The driver is recognised by its name, not by the requested flag, because SDL may also
        // choose the software driver by itself.
        if (sdl_renderer && SDL_GetRendererInfo(sdl_renderer, &info) == 0 && info.name &&
            std::strcmp(info.name, "software") == 0) {
            const Uint32 format = SDL_GetWindowPixelFormat(window);
            // A pixel must be one packed 32-bit value with its own channels, so palette and FOURCC
            // formats are ruled out.
            if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
                !SDL_ISPIXELFORMAT_INDEXED(format)) {
                direct_format = format;
                direct_pixel_format = SDL_AllocFormat(format);
            }
        }
    }
    // The desktop variant of full-screen keeps the display's current mode instead of switching it;
    // 0 returns to a normal window.
    if (window)
        SDL_SetWindowFullscreen(window, enabler.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);

    if (window)
        SDL_SetWindowSize(window, w, h);
    clear_texture_cache();
    // An SDL texture cannot change its size, so the old target is destroyed and a new one made
    // below.
    if (target_texture) {
        SDL_DestroyTexture(target_texture);
        target_texture = nullptr;
    }
    if (sdl_renderer) {
        target_texture = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "1");
        // Drawing is addressed in w x h units even if the real output has another size;
        // get_mouse_cell converts the mouse position to the same units.
        SDL_RenderSetLogicalSize(sdl_renderer, w, h);
        // Stays 0 unless the window uses one of the two 32-bit formats without alpha tested below
        // and the SDL renderer lists that same format for textures.
        opaque_texture_format = 0;
        const Uint32 window_format = window ? SDL_GetWindowPixelFormat(window) : 0;
        SDL_RendererInfo info;
        if ((window_format == SDL_PIXELFORMAT_RGB888 || window_format == SDL_PIXELFORMAT_BGR888) &&
            SDL_GetRendererInfo(sdl_renderer, &info) == 0)
            for (Uint32 k = 0; k < info.num_texture_formats; ++k)
                if (info.texture_formats[k] == window_format)
                    opaque_texture_format = window_format;
    }
    if (!window || !sdl_renderer || !target_texture) {
        std::printf("INIT FAILED!\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

void renderer_2d_base::resize_window(int32_t w, int32_t h)
{
    w = std::max(w, MIN_WINDOW_W);
    h = std::max(h, MIN_WINDOW_H);
    std::printf("New window size: %dx%d\n", w, h);
    init_window(w, h);

    current_font_tile_size(natural_tile_w, natural_tile_h);
    std::printf("Font size: %dx%d\n", natural_tile_w, natural_tile_h);
    // Without a loaded font every size below would divide by zero; a 1-pixel
    // tile keeps the layout defined until the font exists.
    natural_tile_w = std::max(natural_tile_w, 1);
    natural_tile_h = std::max(natural_tile_h, 1);
    window_w = w;
    window_h = h;

    // Skipped while saved grid sizes exist. The grids are still laid out in that case, by
    // resize_tile at the end.
    if (enabler.saved_grid_sizes.empty()) {
        grid_cols = clamp_cols(w / natural_tile_w);
        grid_rows = clamp_rows(h / natural_tile_h);
        std::printf("Resizing grid to %dx%d\n", grid_cols, grid_rows);
        resize_grid(w, h);
    }
    // The grid at the font's own size, before any limit: 1280x720 with an 8x12 font gives 160x60.
    // At least 1, because target_grid divides by both values.
    natural_cols = std::max(1, w / natural_tile_w);
    natural_rows = std::max(1, h / natural_tile_h);

    compute_fit();
    int32_t cols = 0, rows = 0;
    target_grid(cols, rows, true);
    resize_tile(cols, rows);
    std::printf("\n");
    std::fflush(stdout);
}

// Steps the axis on which the tile is shorter, rows if it is square, and scales the other to keep
// the natural proportions. With a natural grid of 160x60, 8x12 tiles and offsets adding up to -40,
// cols is 120 and rows is 120 / 160 * 60 = 45. Negative offsets mean fewer and so larger cells.
void renderer_2d_base::target_grid(int32_t &cols, int32_t &rows, bool clamped) const
{
    int32_t n = zoom_offset + fit_offset;
    if (natural_tile_w < natural_tile_h) {
        cols = natural_cols + n;
        rows = static_cast<int32_t>(static_cast<double>(cols) / natural_cols * natural_rows);
    } else {
        rows = natural_rows + n;
        cols = static_cast<int32_t>(static_cast<double>(rows) / natural_rows * natural_cols);
    }
    if (clamped) {
        cols = clamp_cols(cols);
        rows = clamp_rows(rows);
    }
}

// Searches for the offset one step at a time, starting from 0. target_grid adds zoom_offset to
// every trial, so the fit found depends on the zoom in force.
void renderer_2d_base::compute_fit()
{
    fit_offset = 0;
    clear_texture_cache();
    int32_t cols = 0, rows = 0;
    // The loops need unclamped sizes: clamped ones would never break the grid limits tested at the
    // end, and a count held at the minimum could keep a shrinking loop from ending.
    auto unclamped = [&] { target_grid(cols, rows, false); };

    if (init.display_flags.is_set(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID)) {
        // Stops as soon as one axis is down to the desired size. From 160x60 with 8x12 tiles and
        // no zoom, a desired 80x25 ends at offset -80 with a grid of 80x30.
        for (unclamped(); cols > init.desired_grid_width && rows > init.desired_grid_height;
             unclamped())
            --fit_offset;
        // If the last step went below the desired size on either axis, it is taken back. A grid
        // that was too small from the start took no step and is not enlarged here.
        if ((cols < init.desired_grid_width || rows < init.desired_grid_height) && fit_offset < 0)
            ++fit_offset;
    } else {
        int32_t percentage = std::max(1, init.interface_scaling_percentage);
        if (natural_tile_w < natural_tile_h) {
            // A percentage of 200 halves the natural count, 160 * 100 / 200 = 80 columns, which
            // makes the tiles about twice as large.
            int32_t limit = natural_cols * 100 / percentage;
            for (unclamped(); cols > limit; unclamped())
                --fit_offset;
            if (cols < limit && fit_offset < 0)
                ++fit_offset;
        } else {
            int32_t limit = natural_rows * 100 / percentage;
            for (unclamped(); rows > limit; unclamped())
                --fit_offset;
            if (rows < limit && fit_offset < 0)
                ++fit_offset;
        }
    }

    // The grid limits come last and so override the setting. If a window's shape cannot meet both
    // limits, the maximum, applied second, decides.
    for (unclamped(); cols < MIN_GRID_COLS || rows < MIN_GRID_ROWS; unclamped())
        ++fit_offset;
    for (unclamped(); cols > MAX_GRID_COLS || rows > MAX_GRID_ROWS; unclamped())
        --fit_offset;
}

// Finds the largest tile of the font's shape that fits the room for one cell. For 1280x720, an
// 8x12 font and a wanted 120x45, the room is 10x16; height becomes min(16, 10 / 8 * 12) = 15 and
// width 10.
void renderer_2d_base::resize_tile(int32_t cols, int32_t rows)
{
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    int32_t a = window_w / cols;
    int32_t b = window_h / rows;
    double height = std::min(static_cast<double>(b),
                             static_cast<double>(a) / natural_tile_w * natural_tile_h);
    double width = std::min(static_cast<double>(a), height / natural_tile_h * natural_tile_w);
    tile_w = std::max(1, static_cast<int32_t>(width));
    tile_h = std::max(1, static_cast<int32_t>(height));
    std::printf("Resizing font to %dx%d\n", tile_w, tile_h);

    // Counted again from the whole-pixel tile, so the grid can differ from the wanted one: 10x15
    // tiles in 1280x720 give 128x48 before clamping, not 120x45.
    int32_t laid_cols = clamp_cols(window_w / tile_w);
    int32_t laid_rows = clamp_rows(window_h / tile_h);
    // Replaces the grid arrays with zeroed ones, so pointers into the old arrays are dead after
    // this and the screen has to be drawn again.
    relayout_grids(laid_cols, laid_rows, window_w, window_h, tile_w, tile_h);
    gps.request_redraw(1);
    // Splits the leftover pixels between both sides: 1285 pixels with 128 columns of 10 leave 5,
    // so the grid starts at 2.
    origin_x = (window_w - laid_cols * tile_w) / 2;
    origin_y = (window_h - laid_rows * tile_h) / 2;
}

void renderer_2d_base::zoom(uint32_t kind)
{
    int32_t old_cols = 0, old_rows = 0;
    target_grid(old_cols, old_rows, true);
    int32_t old_offset = zoom_offset;
    switch (kind) {
    case ZOOM_COMMAND_IN:
        // Zooming in means fewer cells, hence the subtraction.
        zoom_offset -= init.zoom_step;
        break;
    case ZOOM_COMMAND_OUT:
        zoom_offset += init.zoom_step;
        break;
    case ZOOM_COMMAND_RESET:
        // Cleared before the fit, since compute_fit counts zoom_offset in its trials.
        zoom_offset = 0;
        compute_fit();
        break;
    case ZOOM_COMMAND_REFIT:
        compute_fit();
        break;
    // An unknown kind changes no offset but still lays the grid out again below.
    default:
        break;
    }
    int32_t cols = 0, rows = 0;
    target_grid(cols, rows, true);
    if (cols == old_cols && rows == old_rows && (kind == ZOOM_COMMAND_IN || kind == ZOOM_COMMAND_OUT)) {
        // A step that cannot change the grid is not kept, so no offset builds
        // up that later steps would first have to unwind.
        zoom_offset = old_offset;
        return;
    }
    resize_tile(cols, rows);
}

void renderer_2d_base::apply_display_mode()
{
    if (!enabler.fullscreen) {
        resize_window(init.working_windowed_x, init.working_windowed_y);
        return;
    }
    if (init.fullscreen_x != 0 && init.fullscreen_y != 0) {
        init.working_fullscreen_x = init.fullscreen_x;
        init.working_fullscreen_y = init.fullscreen_y;
    } else {
        // Used when either configured size is 0. If the query for display 0 fails, the working
        // size keeps its previous value.
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            init.working_fullscreen_x = mode.w;
            init.working_fullscreen_y = mode.h;
        }
    }
    resize_window(init.working_fullscreen_x, init.working_fullscreen_y);
}

void renderer_2d_base::resize_grid(int32_t w, int32_t h)
{
    // init holds the size last laid out, written by relayout_grids; an equal size keeps the arrays
    // and their contents.
    if (grid_cols != init.grid_columns || grid_rows != init.grid_rows)
        relayout_grids(grid_cols, grid_rows, w, h, tile_w, tile_h);
    enabler.flags.fetch_or(ENABLER_FLAG_RENDER);
    gps.request_redraw(1);
}

void renderer_2d_base::set_map_zoom(int32_t factor)
{
    map_zoom = factor;
}

// Gives the pixel position inside the grid in px, py and the cell in cx, cy. With origin 2 and
// 10-pixel tiles, logical x 47 gives px 45 and cx 4. On false the outputs are left untouched.
bool renderer_2d_base::get_mouse_cell(int32_t &px, int32_t &py, int32_t &cx, int32_t &cy)
{
    if (!sdl_renderer || tile_w <= 0 || tile_h <= 0)
        return false;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float lx = 0.0f, ly = 0.0f;
    SDL_RenderWindowToLogical(sdl_renderer, mx, my, &lx, &ly);
    int32_t x = static_cast<int32_t>(lx) - origin_x;
    int32_t y = static_cast<int32_t>(ly) - origin_y;
    // Bounded by the grid actually laid out: the size chosen before the tile
    // computation can be larger and would give cells beyond the grid.
    if (x < 0 || x > gps.columns * tile_w - 1 || y < 0 || y > gps.rows * tile_h - 1)
        return false;
    px = x;
    py = y;
    cx = x / tile_w;
    cy = y / tile_h;
    return true;
}

void renderer_2d_base::get_tile_size(int32_t &w, int32_t &h)
{
    w = tile_w;
    h = tile_h;
}

void renderer_2d_base::clear_window()
{
    if (!sdl_renderer)
        return;
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
}

void renderer_2d_base::present()
{
    if (sdl_renderer)
        SDL_RenderPresent(sdl_renderer);
}
