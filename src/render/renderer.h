#pragma once
// The renderer: turns the screen object's character grids and the map view's
// layer buffers into draws on the one window through SDL's 2-D renderer. It owns
// the window, the grid storage (front and previous frame), the cache of coloured
// and scaled textures, the display tile size and the zoom state, and holds every
// sizing rule: the grid is 114..768 columns by 46..256 rows and the window at
// least 912 by 552 pixels.
//
// `renderer_2d` is the window renderer the engine start creates; `renderer_offscreen`
// draws the same grids without a window for the world-map image export.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/texture_cache.h"

class row_workers;
struct SDL_PixelFormat;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct init_fontst;
struct map_layer_bufferst;
struct screen_cellst;
struct screen_gridst;
struct world_layer_bufferst;

// What the cache holds for one key: the uploaded texture and what drawing it
// amounts to, found once when the key is composed. A filled texture of one opaque
// colour is drawn as a rectangle fill and an unfilled one without a visible pixel
// not at all; both give exactly the pixels the copy would.
enum class cached_draw_kind : uint8_t { copy, solid, invisible };

// How the frame composer puts an entry straight onto the software renderer's
// surface: not at all (the renderer must draw it: it blends, or no surface
// format was known), nothing, a fill, or a copy of pixels kept for that.
enum class cached_direct_kind : uint8_t { none, skip, fill, copy };

struct cached_key_texturest {
    SDL_Texture *texture = nullptr;
    cached_draw_kind kind = cached_draw_kind::copy;
    uint8_t red = 0, green = 0, blue = 0;
    // The pixels a copy of the texture leaves on a surface of the renderer's
    // direct format: one pixel for a fill, direct_w x direct_h for a copy.
    cached_direct_kind direct = cached_direct_kind::none;
    uint32_t direct_fill = 0;
    int32_t direct_w = 0, direct_h = 0;
    std::vector<uint32_t> direct_pixels;
};

// Sizing limits shared by the window and grid layout.
inline constexpr int32_t MIN_GRID_COLS = 114;
inline constexpr int32_t MAX_GRID_COLS = 768;
inline constexpr int32_t MIN_GRID_ROWS = 46;
inline constexpr int32_t MAX_GRID_ROWS = 256;
inline constexpr int32_t MIN_WINDOW_W = 912;
inline constexpr int32_t MIN_WINDOW_H = 552;

// One set of a character grid's per-cell arrays: 8-byte cells and six 32-bit
// arrays, all indexed column by column (x * rows + y).
struct grid_arrayst {
    screen_cellst *cells = nullptr;
    int32_t *texture = nullptr;
    int32_t *lower_texture = nullptr;
    int32_t *layered_texture = nullptr;
    int32_t *layered_x_offset = nullptr;
    int32_t *layered_y_offset = nullptr;
    int32_t *flags = nullptr;

    void allocate(size_t cell_count);
    void release();
};

class renderer {
public:
    renderer() = default;
    renderer(const renderer &) = delete;
    renderer &operator=(const renderer &) = delete;

    virtual void draw_main_cell(int32_t x, int32_t y) = 0;                                   // 0
    virtual void draw_main_layered(int32_t x, int32_t y) = 0;                                // 1
    virtual void draw_top_cell(int32_t x, int32_t y) = 0;                                    // 2
    virtual void draw_top_layered(int32_t x, int32_t y) = 0;                                 // 3
    virtual void draw_map_layer_cell(map_layer_bufferst *buffer, int32_t x, int32_t y) = 0;    // 4
    virtual void draw_world_layer_cell(world_layer_bufferst *buffer, int32_t x, int32_t y) = 0; // 5
    virtual void draw_screen_grids() = 0;                                                    // 6
    virtual void clear_window() = 0;                                                         // 7
    virtual void draw_map_layer(map_layer_bufferst *buffer) = 0;                             // 8
    virtual void draw_world_layer(world_layer_bufferst *buffer) = 0;                         // 9
    virtual void clear_texture_cache() = 0;                                                  // 10
    virtual void release_queued_textures() = 0;                                              // 11
    virtual void queue_texture_release(int32_t index, float fg_r, float fg_g, float fg_b,
                                       float bg_r, float bg_g, float bg_b, uint32_t flags) = 0; // 12
    virtual void present() = 0;                                                              // 13
    virtual void apply_display_mode() {}                                                     // 14
    virtual void zoom(uint32_t kind) {}                                                      // 15
    virtual void resize_window(int32_t w, int32_t h) = 0;                                    // 16
    virtual void resize_grid(int32_t w, int32_t h) = 0;                                      // 17
    virtual void set_map_zoom(int32_t factor) = 0;                                           // 18
    virtual SDL_Renderer *get_sdl_renderer() = 0;                                            // 19
    virtual SDL_Window *get_sdl_window() = 0;                                                // 20
    virtual ~renderer();                                                                     // 21
    virtual bool get_mouse_cell(int32_t &px, int32_t &py, int32_t &cx, int32_t &cy) = 0;      // 22
    virtual void get_tile_size(int32_t &w, int32_t &h) = 0;                                  // 23
    virtual bool always_false() { return false; }                                            // 24

    // Frees and reallocates both sets of both grids for a new size and points the
    // screen object at the fresh front sets.
    void relayout_grids(int32_t cols, int32_t rows, int32_t window_w, int32_t window_h,
                        int32_t tile_w, int32_t tile_h);
    // Hands the finished frame over: the screen object gets the arrays of the frame
    // before last to write into, and the layer buffers swap current and previous.
    void swap_buffers();

protected:
    grid_arrayst main_front, main_back, top_front, top_back;
    void release_grids();
};

class renderer_2d_base : public renderer {
public:
    renderer_2d_base();
    ~renderer_2d_base() override;

    void draw_main_cell(int32_t x, int32_t y) override;
    void draw_main_layered(int32_t x, int32_t y) override;
    void draw_top_cell(int32_t x, int32_t y) override;
    void draw_top_layered(int32_t x, int32_t y) override;
    void draw_map_layer_cell(map_layer_bufferst *buffer, int32_t x, int32_t y) override;
    void draw_world_layer_cell(world_layer_bufferst *buffer, int32_t x, int32_t y) override;
    void draw_screen_grids() override;
    void clear_window() override;
    void draw_map_layer(map_layer_bufferst *buffer) override;
    void draw_world_layer(world_layer_bufferst *buffer) override;
    void clear_texture_cache() override;
    void release_queued_textures() override;
    void queue_texture_release(int32_t index, float fg_r, float fg_g, float fg_b, float bg_r,
                               float bg_g, float bg_b, uint32_t flags) override;
    void present() override;
    void apply_display_mode() override;
    void zoom(uint32_t kind) override;
    void resize_window(int32_t w, int32_t h) override;
    void resize_grid(int32_t w, int32_t h) override;
    void set_map_zoom(int32_t factor) override;
    SDL_Renderer *get_sdl_renderer() override { return sdl_renderer; }
    SDL_Window *get_sdl_window() override { return window; }
    bool get_mouse_cell(int32_t &px, int32_t &py, int32_t &cx, int32_t &cy) override;
    void get_tile_size(int32_t &w, int32_t &h) override;
    // 25: window set-up; answers whether the window, renderer and target all exist.
    virtual bool init_window(int32_t w, int32_t h);

    // The coloured (and maybe resampled) texture for a key, composed on first use;
    // null when the key's index names no surface.
    SDL_Texture *get_texture(const texture_key &key);
    // The cache entry behind `get_texture`; it stays valid until an entry is
    // erased, which raises `cache_generation`.
    const cached_key_texturest &cached_entry(const texture_key &key);
    // Key of one cell from its texture or glyph and its colours; the caller sets flags.
    bool build_main_cell_key(int32_t x, int32_t y, texture_key &key) const;
    bool build_top_cell_key(int32_t x, int32_t y, texture_key &key) const;

    // Copies a cached texture for the key into a pixel rectangle (nothing when absent).
    void draw_key(const texture_key &key, int32_t x, int32_t y, int32_t w, int32_t h);

    // Threads that compose the character grids straight into the software
    // renderer's surface: -1 chooses from the grid size and the machine, 0
    // leaves every cell to the renderer (the per-cell path), 1 composes on the
    // calling thread alone. The pixels are the same whichever is chosen.
    int32_t compose_threads = -1;
    // Cells the last grid pass composed itself; the rest went through the renderer.
    int32_t composed_cells = 0;

    SDL_Window *window = nullptr;
    SDL_Renderer *sdl_renderer = nullptr;
    SDL_Texture *target_texture = nullptr;
    std::unordered_map<texture_key, cached_key_texturest, texture_key_hash> texture_cache;
    std::vector<texture_key> release_queue;
    uint32_t cache_generation = 1;
    // The window's pixel format when opaque textures may be uploaded in it (an
    // 8-bit-per-channel RGB format the renderer takes as a texture format), else 0.
    uint32_t opaque_texture_format = 0;
    int32_t natural_tile_w = 0, natural_tile_h = 0;
    int32_t grid_cols = 0, grid_rows = 0;
    int32_t tile_w = 0, tile_h = 0;
    int32_t origin_x = 0, origin_y = 0;
    int32_t window_w = 0, window_h = 0;
    bool map_scaling = false;
    int32_t map_zoom = 192;
    int32_t zoom_offset = 0;
    int32_t fit_offset = 0;
    int32_t natural_cols = 1, natural_rows = 1;
    // The pixel format the composer writes (the window's, when the renderer
    // is the software one; else 0) and its layout.
    uint32_t direct_format = 0;
    SDL_PixelFormat *direct_pixel_format = nullptr;

protected:
    // Set by a full redraw that left the window's clear to the grid pass.
    bool clear_pending = false;
    // The grid the zoom and fit offsets ask for, optionally clamped to the limits.
    void target_grid(int32_t &cols, int32_t &rows, bool clamped) const;
    void compute_fit();
    // Tile size for a grid of c x r in the current window; re-lays out the grids.
    void resize_tile(int32_t cols, int32_t rows);

private:
    // The full pass over the character grids keeps, per cell, the key it drew
    // last frame and that key's cache entry, so an unchanged cell costs no hash
    // lookup; and it collects the cells that are plain colour fills and sends
    // them at the end of the pass, merged into runs and grouped by colour.
    struct cell_memost {
        uint64_t cell_bits = 0;
        int32_t index = 0;
        uint32_t key_flags = 0;
        int32_t tint = 0;  // the tint bits of the cell's flag word
        const cached_key_texturest *entry = nullptr;
        uint32_t generation = 0;
        int32_t lower_index = 0;
        const cached_key_texturest *lower_entry = nullptr;
        uint32_t lower_generation = 0;
    };
    struct pending_fillst {
        uint32_t rgb;
        int32_t x, y, w, h;
    };
    std::vector<cell_memost> main_memo, top_memo;
    std::vector<pending_fillst> pending_fills;
    bool merge_fills = false;
    const init_fontst *pass_font = nullptr;  // the main font for this pass
    bool pass_basic_font = false;

    // The frame composer: cells whose memo holds entries it can put down itself
    // go straight into the surface, in bands of rows over the worker threads;
    // the rest are drawn through the renderer after. With `clear_first` the
    // window is taken as cleared to black, which the composer does itself
    // wherever no opaque cell covers it. False when the surface cannot be
    // written directly (another renderer, a scale, a target texture).
    struct compose_passst;
    bool compose_grid(bool top, bool graphics, bool clear_first);
    void compose_band(const compose_passst &pass, int32_t y0, int32_t y1, std::vector<int32_t> &deferred);
    SDL_Surface *direct_surface();
    void prepare_direct(cached_key_texturest &entry, SDL_Surface *upload, bool filled, bool opaque);
    std::unique_ptr<row_workers> workers;
    int32_t workers_asked = 0;
    std::vector<std::vector<int32_t>> band_deferred;

    cell_memost cell_look(const screen_gridst &g, int32_t i, bool top, bool graphics, bool lower_drawn) const;
    bool memo_holds(const cell_memost &memo, const cell_memost &look) const;
    bool lower_memo_holds(const cell_memost &memo, int32_t lower) const;
    void draw_grid_cell(bool top, int32_t x, int32_t y);
    void draw_grid_batched(bool top, bool graphics);
    void draw_grid_margins();
    // One cell of the batched pass; margins are the caller's.
    void draw_batched_cell(const screen_gridst &g, bool top, bool graphics, int32_t x, int32_t y,
                           cell_memost &memo);
    // The font's space on black at a cell beyond the grid's last row or column.
    void draw_margin(int32_t x, int32_t y, bool batched);
    void draw_margins(int32_t x, int32_t y, bool batched);
    // Copies the entry's texture, or with `batched` makes a pending fill of a
    // plain colour entry and skips an invisible one.
    void draw_cell_entry(const cached_key_texturest &entry, int32_t x, int32_t y, int32_t w,
                         int32_t h, bool batched);
    void add_fill(const cached_key_texturest &entry, int32_t x, int32_t y);
    void flush_fills();
};

class renderer_2d : public renderer_2d_base {
public:
    // Everything when a redraw is due, else only the changed map tiles; then the
    // character grids in full.
    void draw_frame();
};

// The font tile size the renderer lays out with: the basic font while the engine's
// basic-font flag is set, else the full-screen font while full-screen, else the font.
void current_font_tile_size(int32_t &w, int32_t &h);

// Opens the warning modal with "message: detail"; nothing is shown until the
// interface next draws.
void show_error_modal(const std::string &message, const std::string &detail);
// Opens the warning modal with the text; closing it ends the program with status 1.
void show_fatal_warning_modal(const std::string &text);
