// The frame composer of the software renderer: the character grids' cells put
// straight into the window's surface from pixels kept beside each cache entry,
// in bands of rows over a few threads, instead of one renderer copy per cell.
// Only entries whose copy is exact are composed (opaque copies without
// blending, and fills); cells that blend, stretch or are new this frame are
// drawn through the renderer after the bands, so the pixels are the same as
// the per-cell path's.
#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "render/row_workers.h"
#include "render/screen.h"

namespace {

// Below this many cells one thread composes faster than several wake up.
constexpr int32_t THREADED_CELLS = 4096;
constexpr int32_t MAX_COMPOSE_THREADS = 8;

enum : uint8_t { PUT_NOTHING, PUT_FILL, PUT_COPY };

struct cell_putst {
    const uint32_t *pixels;
    uint32_t fill;
    uint8_t kind;
};

// One pixel row of a grid row; W is the tile width when known at compile time.
template <int32_t W>
void put_pixel_row(uint32_t *row, const cell_putst *puts, int32_t cols, int32_t r, int32_t tile_w)
{
    const int32_t w = W ? W : tile_w;
    for (int32_t x = 0; x < cols; ++x, row += w) {
        const cell_putst &p = puts[x];
        if (p.kind == PUT_COPY)
            std::memcpy(row, p.pixels + size_t(r) * size_t(w), sizeof(uint32_t) * size_t(w));
        else if (p.kind == PUT_FILL)
            std::fill_n(row, w, p.fill);
    }
}

} // namespace

struct renderer_2d_base::compose_passst {
    const screen_gridst *grid;
    bool top, graphics, clear_first;
    cell_memost *memos;
    uint32_t *pixels;
    size_t pitch;  // in pixels
    int32_t surface_w;
    uint32_t clear_pixel;
};

void renderer_2d_base::prepare_direct(cached_key_texturest &entry, SDL_Surface *upload, bool filled,
                                      bool opaque)
{
    entry.direct = cached_direct_kind::none;
    if (!entry.texture || !direct_pixel_format || !upload)
        return;
    if (entry.kind == cached_draw_kind::invisible) {
        entry.direct = cached_direct_kind::skip;
        return;
    }
    // A blended copy depends on what lies beneath; the renderer draws those.
    if (!filled || !opaque)
        return;
    entry.direct_w = upload->w;
    entry.direct_h = upload->h;
    if (entry.kind == cached_draw_kind::solid) {
        // As the renderer's own fill maps the colour.
        entry.direct_fill =
            SDL_MapRGBA(direct_pixel_format, entry.red, entry.green, entry.blue, SDL_ALPHA_OPAQUE);
        entry.direct = cached_direct_kind::fill;
        return;
    }
    // An unblended copy converts each pixel into the surface's format, as this
    // conversion does.
    SDL_Surface *converted = upload->format->format == direct_format
                                 ? upload
                                 : SDL_ConvertSurfaceFormat(upload, direct_format, 0);
    if (!converted)
        return;
    if (converted->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(converted)) {
        entry.direct_pixels.resize(size_t(upload->w) * size_t(upload->h));
        for (int32_t y = 0; y < upload->h; ++y)
            std::memcpy(entry.direct_pixels.data() + size_t(y) * size_t(upload->w),
                        static_cast<const uint8_t *>(converted->pixels) + size_t(y) * size_t(converted->pitch),
                        sizeof(uint32_t) * size_t(upload->w));
        entry.direct = cached_direct_kind::copy;
    }
    if (converted != upload)
        SDL_FreeSurface(converted);
}

// The surface the software renderer draws into, when it may be written
// directly: no target texture, no scale, no clip, and the format the cache
// entries were prepared for.
SDL_Surface *renderer_2d_base::direct_surface()
{
    if (!window || !sdl_renderer || !direct_pixel_format || SDL_GetRenderTarget(sdl_renderer))
        return nullptr;
    float scale_x = 0.0f, scale_y = 0.0f;
    SDL_RenderGetScale(sdl_renderer, &scale_x, &scale_y);
    if (scale_x != 1.0f || scale_y != 1.0f || SDL_RenderIsClipEnabled(sdl_renderer))
        return nullptr;
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->format != direct_format ||
        surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0)
        return nullptr;
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl_renderer, &viewport);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w || viewport.h != surface->h)
        return nullptr;
    return surface;
}

bool renderer_2d_base::compose_grid(bool top, bool graphics, bool clear_first)
{
    composed_cells = 0;
    if (compose_threads == 0)
        return false;
    SDL_Surface *surface = direct_surface();
    if (!surface)
        return false;
    const int32_t cols = gps.columns, rows = gps.rows;
    if (cols <= 0 || rows <= 0 || origin_x < 0 || origin_y < 0 ||
        origin_x + cols * tile_w > surface->w || origin_y + rows * tile_h > surface->h)
        return false;
    // What the renderer still holds lands first; the bands write over it.
    SDL_RenderFlush(sdl_renderer);

    compose_passst pass{};
    pass.grid = top ? &gps.top_grid : &gps.main_grid;
    pass.top = top;
    pass.graphics = graphics;
    pass.clear_first = clear_first;
    pass.memos = (top ? top_memo : main_memo).data();
    pass.pixels = static_cast<uint32_t *>(surface->pixels);
    pass.pitch = size_t(surface->pitch) / 4;
    pass.surface_w = surface->w;
    pass.clear_pixel = SDL_MapRGBA(direct_pixel_format, 0, 0, 0, SDL_ALPHA_OPAQUE);
    if (clear_first) {
        // The strips above and below the grid; the bands clear beside it.
        const int32_t grid_bottom = origin_y + rows * tile_h;
        for (int32_t y = 0; y < surface->h; ++y)
            if (y < origin_y || y >= grid_bottom)
                std::fill_n(pass.pixels + size_t(y) * pass.pitch, surface->w, pass.clear_pixel);
    }

    int32_t threads = compose_threads;
    if (threads < 0)
        threads = cols * rows < THREADED_CELLS
                      ? 1
                      : std::clamp(int32_t(std::thread::hardware_concurrency()), 1, MAX_COMPOSE_THREADS);
    threads = std::min(threads, rows);
    const int32_t bands = threads == 1 ? 1 : std::min(rows, threads * 3);
    if (band_deferred.size() < size_t(bands))
        band_deferred.resize(size_t(bands));
    auto band = [&](int32_t k) {
        compose_band(pass, k * rows / bands, (k + 1) * rows / bands, band_deferred[size_t(k)]);
    };
    if (threads == 1) {
        band(0);
    } else {
        if (!workers || workers_asked != threads - 1) {
            workers.reset();
            workers = std::make_unique<row_workers>(threads - 1);
            workers_asked = threads - 1;
        }
        workers->run(bands, band);
    }

    // Cells the bands left: new this frame, blended or stretched. The renderer
    // draws them over what the bands put down (or cleared) there.
    const screen_gridst &g = *pass.grid;
    composed_cells = cols * rows;
    for (int32_t k = 0; k < bands; ++k) {
        composed_cells -= int32_t(band_deferred[size_t(k)].size());
        for (int32_t i : band_deferred[size_t(k)])
            draw_batched_cell(g, top, graphics, i / rows, i % rows, pass.memos[i]);
    }
    if (graphics && !top)
        draw_grid_margins();
    return true;
}

// Grid rows y0..y1 of a pass: for each cell the one picture that ends up on
// top (its own, or its lower texture where it shows none), then the band's
// pixel rows from left to right.
void renderer_2d_base::compose_band(const compose_passst &pass, int32_t y0, int32_t y1,
                                    std::vector<int32_t> &deferred)
{
    deferred.clear();
    const screen_gridst &g = *pass.grid;
    const int32_t cols = gps.columns, rows = gps.rows;
    thread_local std::vector<cell_putst> puts;
    puts.resize(size_t(cols));
    const cell_putst nothing{nullptr, pass.clear_pixel, pass.clear_first ? PUT_FILL : PUT_NOTHING};
    const int32_t grid_right = origin_x + cols * tile_w;

    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = 0; x < cols; ++x) {
            const int32_t i = x * rows + y;
            const cell_memost &memo = pass.memos[i];
            cell_putst &put = puts[size_t(x)];
            put = nothing;
            const cached_key_texturest *lower = nullptr;
            const int32_t lower_index = pass.graphics ? g.lower_texture[i] : 0;
            if (lower_index != 0) {
                if (!lower_memo_holds(memo, lower_index)) {
                    deferred.push_back(i);
                    continue;
                }
                lower = memo.lower_entry;
            }
            const cached_key_texturest *own = nullptr;
            if (g.cells[i].ch != 0 || g.texture[i] != 0) {
                if (!memo_holds(memo, cell_look(g, i, pass.top, pass.graphics, lower_index != 0))) {
                    deferred.push_back(i);
                    continue;
                }
                own = memo.entry;
            }
            // An opaque picture of the cell covers its lower texture whole.
            const cached_key_texturest *shown =
                own && own->kind != cached_draw_kind::invisible ? own : lower;
            if (!shown || shown->direct == cached_direct_kind::skip)
                continue;
            if (shown->direct_w != tile_w || shown->direct_h != tile_h ||
                (shown->direct != cached_direct_kind::fill && shown->direct != cached_direct_kind::copy)) {
                deferred.push_back(i);
                continue;
            }
            if (shown->direct == cached_direct_kind::fill)
                put = cell_putst{nullptr, shown->direct_fill, PUT_FILL};
            else
                put = cell_putst{shown->direct_pixels.data(), 0, PUT_COPY};
        }

        const int32_t py = origin_y + y * tile_h;
        for (int32_t r = 0; r < tile_h; ++r) {
            uint32_t *line = pass.pixels + size_t(py + r) * pass.pitch;
            if (pass.clear_first) {
                std::fill_n(line, origin_x, pass.clear_pixel);
                std::fill_n(line + grid_right, pass.surface_w - grid_right, pass.clear_pixel);
            }
            if (tile_w == 8)
                put_pixel_row<8>(line + origin_x, puts.data(), cols, r, tile_w);
            else
                put_pixel_row<0>(line + origin_x, puts.data(), cols, r, tile_w);
        }
    }
}
