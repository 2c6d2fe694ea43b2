// The frame draw: what one cell of each character grid looks like, the order in
// which the screen object's pictures, grids and map layers reach the window, and
// the change test that lets an unchanged map tile be skipped.
#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "core/enabler.h"
#include "core/init.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/textures.h"

namespace {

constexpr uint32_t KEY_LOWER = 4;
constexpr uint32_t KEY_CELL = 6;
constexpr uint32_t KEY_CELL_NO_BACKGROUND = 7;
constexpr uint32_t KEY_LAYERED = 5;
constexpr uint32_t KEY_LAYERED_TINTED = 7;

const init_fontst &main_font()
{
    if (enabler.flags.load(std::memory_order_relaxed) & ENABLER_FLAG_BASIC_FONT)
        return init.basic_font;
    return enabler.fullscreen ? init.full_font : init.font;
}

int32_t glyph_of(const init_fontst &font, uint8_t ch, int32_t flag_word)
{
    if (flag_word & SCREEN_FLAG_UPPER_HALF)
        return font.upper_half_texpos[ch];
    if (flag_word & SCREEN_FLAG_LOWER_HALF)
        return font.lower_half_texpos[ch];
    return font.glyph_texpos[ch];
}

int32_t main_glyph(uint8_t ch, int32_t flag_word)
{
    return glyph_of(main_font(), ch, flag_word);
}

int32_t top_glyph(uint8_t ch, int32_t flag_word)
{
    if (enabler.flags.load(std::memory_order_relaxed) & ENABLER_FLAG_BASIC_FONT)
        return init.basic_font.glyph_texpos[ch];
    return glyph_of(main_font(), ch, flag_word);
}

bool black_background(const screen_cellst &c)
{
    return c.bg[0] == 0 && c.bg[1] == 0 && c.bg[2] == 0;
}

void cell_colours(texture_key &key, const screen_cellst &c)
{
    key.fg_r = c.fg[0] / 255.0f;
    key.fg_g = c.fg[1] / 255.0f;
    key.fg_b = c.fg[2] / 255.0f;
    key.bg_r = c.bg[0] / 255.0f;
    key.bg_g = c.bg[1] / 255.0f;
    key.bg_b = c.bg[2] / 255.0f;
}

bool build_cell_key(const screen_gridst &grid, int32_t i, bool top, texture_key &key)
{
    const screen_cellst &c = grid.cells[i];
    int32_t t = grid.texture[i];
    key = texture_key{};
    if (screenst::graphics_mode() && t != 0) {
        key.index = t;
        if (grid.flags[i] & (SCREEN_FLAG_TINT_FG | SCREEN_FLAG_TINT_BG))
            cell_colours(key, c);
        return true;
    }
    key.index = top ? top_glyph(c.ch, grid.flags[i]) : main_glyph(c.ch, grid.flags[i]);
    cell_colours(key, c);
    return true;
}

// The flags of a cell's key: the top grid never fills a black background (the
// main grid shows through), the main grid only over a lower texture.
uint32_t cell_key_flags(const screen_cellst &c, bool top, bool lower_drawn)
{
    return black_background(c) && (top || lower_drawn) ? KEY_CELL_NO_BACKGROUND : KEY_CELL;
}

} // namespace

bool renderer_2d_base::build_main_cell_key(int32_t x, int32_t y, texture_key &key) const
{
    return build_cell_key(gps.main_grid, x * gps.rows + y, false, key);
}

bool renderer_2d_base::build_top_cell_key(int32_t x, int32_t y, texture_key &key) const
{
    return build_cell_key(gps.top_grid, x * gps.rows + y, true, key);
}

void renderer_2d_base::draw_margin(int32_t x, int32_t y, bool batched)
{
    texture_key key;
    key.index = main_font().glyph_texpos[32];
    key.flags = KEY_LOWER;
    draw_cell_entry(cached_entry(key), x * tile_w + origin_x, y * tile_h + origin_y, tile_w,
                    tile_h, batched);
}

// A plain colour cell waits for the end of the pass. The pass walks each column
// top to bottom, so a cell of the colour of the cell above extends that cell's
// rectangle.
inline void renderer_2d_base::add_fill(const cached_key_texturest &entry, int32_t x, int32_t y)
{
    const uint32_t rgb = uint32_t(entry.red) << 16 | uint32_t(entry.green) << 8 | entry.blue;
    if (merge_fills && !pending_fills.empty()) {
        pending_fillst &last = pending_fills.back();
        if (last.rgb == rgb && last.x == x && last.w == tile_w && last.y + last.h == y) {
            last.h += tile_h;
            return;
        }
    }
    pending_fills.push_back({rgb, x, y, tile_w, tile_h});
}

void renderer_2d_base::draw_cell_entry(const cached_key_texturest &entry, int32_t x, int32_t y,
                                       int32_t w, int32_t h, bool batched)
{
    if (!entry.texture)
        return;
    if (batched && entry.kind == cached_draw_kind::invisible)
        return;
    if (batched && entry.kind == cached_draw_kind::solid) {
        add_fill(entry, x, y);
        return;
    }
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(sdl_renderer, entry.texture, nullptr, &dst);
}

// The font's space on black beyond the main grid's last row and column, so that
// map pictures do not show in the centring margin.
void renderer_2d_base::draw_margins(int32_t x, int32_t y, bool batched)
{
    const bool last_row = y == gps.rows - 1, last_col = x == gps.columns - 1;
    if (last_row)
        draw_margin(x, y + 1, batched);
    if (last_col)
        draw_margin(x + 1, y, batched);
    if (last_row && last_col)
        draw_margin(x + 1, y + 1, batched);
}

// One cell of a character grid on its own: in graphics mode its lower texture
// (and the margin beyond the main grid's edge), then its glyph or texture, each
// copied at once.
void renderer_2d_base::draw_grid_cell(bool top, int32_t x, int32_t y)
{
    const screen_gridst &g = top ? gps.top_grid : gps.main_grid;
    const int32_t i = x * gps.rows + y;
    const int32_t px = x * tile_w + origin_x, py = y * tile_h + origin_y;
    bool lower_drawn = false;
    if (screenst::graphics_mode()) {
        const int32_t lower = g.lower_texture[i];
        if (lower != 0) {
            texture_key key;
            key.index = lower;
            key.flags = KEY_LOWER;
            draw_cell_entry(cached_entry(key), px, py, tile_w, tile_h, false);
            lower_drawn = true;
        }
        if (!top)
            draw_margins(x, y, false);
    }
    if (g.cells[i].ch == 0 && g.texture[i] == 0)
        return;
    texture_key key;
    build_cell_key(g, i, top, key);
    key.flags = cell_key_flags(g.cells[i], top, lower_drawn);
    draw_cell_entry(cached_entry(key), px, py, tile_w, tile_h, false);
}

// What a cell's key is made of, as far as the memo must tell: the index (as
// build_cell_key chooses it), the flags, the tint bits that decide whether a
// picture takes the colours, and the cell's colours and character.
renderer_2d_base::cell_memost renderer_2d_base::cell_look(const screen_gridst &g, int32_t i, bool top,
                                                          bool graphics, bool lower_drawn) const
{
    const screen_cellst &c = g.cells[i];
    const int32_t texture = g.texture[i];
    cell_memost look;
    look.key_flags = cell_key_flags(c, top, lower_drawn);
    const bool picture = graphics && texture != 0;
    look.index = picture                 ? texture
                 : top && pass_basic_font ? init.basic_font.glyph_texpos[c.ch]
                                          : glyph_of(*pass_font, c.ch, g.flags[i]);
    look.tint = picture ? g.flags[i] & (SCREEN_FLAG_TINT_FG | SCREEN_FLAG_TINT_BG) : 0;
    std::memcpy(&look.cell_bits, &c, sizeof look.cell_bits);
    return look;
}

bool renderer_2d_base::memo_holds(const cell_memost &memo, const cell_memost &look) const
{
    return memo.generation == cache_generation && memo.entry && memo.entry->texture &&
           memo.cell_bits == look.cell_bits && memo.index == look.index &&
           memo.key_flags == look.key_flags && memo.tint == look.tint;
}

bool renderer_2d_base::lower_memo_holds(const cell_memost &memo, int32_t lower) const
{
    return memo.lower_generation == cache_generation && memo.lower_index == lower && memo.lower_entry &&
           memo.lower_entry->texture;
}

// One cell of the full pass, drawing exactly what draw_grid_cell would: an
// unchanged cell takes last frame's cache entries from its memo, and a plain
// colour cell becomes a pending fill.
void renderer_2d_base::draw_batched_cell(const screen_gridst &g, bool top, bool graphics, int32_t x,
                                         int32_t y, cell_memost &memo)
{
    const int32_t i = x * gps.rows + y;
    const int32_t px = x * tile_w + origin_x, py = y * tile_h + origin_y;
    bool lower_drawn = false;
    if (graphics) {
        if (const int32_t lower = g.lower_texture[i]) {
            if (!lower_memo_holds(memo, lower)) {
                texture_key key;
                key.index = lower;
                key.flags = KEY_LOWER;
                memo.lower_entry = &cached_entry(key);
                memo.lower_index = lower;
                memo.lower_generation = cache_generation;
            }
            // Drawn at once: the cell's own picture goes over it.
            draw_cell_entry(*memo.lower_entry, px, py, tile_w, tile_h, false);
            lower_drawn = true;
        }
    }
    if (g.cells[i].ch == 0 && g.texture[i] == 0)
        return;
    const cell_memost look = cell_look(g, i, top, graphics, lower_drawn);
    if (!memo_holds(memo, look)) {
        texture_key key;
        build_cell_key(g, i, top, key);
        key.flags = look.key_flags;
        memo.entry = &cached_entry(key);
        memo.cell_bits = look.cell_bits;
        memo.index = look.index;
        memo.key_flags = look.key_flags;
        memo.tint = look.tint;
        memo.generation = cache_generation;
    }
    const cached_key_texturest &entry = *memo.entry;
    if (!entry.texture || entry.kind == cached_draw_kind::invisible)
        return;
    if (entry.kind == cached_draw_kind::solid) {
        add_fill(entry, px, py);
        return;
    }
    SDL_Rect dst{px, py, tile_w, tile_h};
    SDL_RenderCopy(sdl_renderer, entry.texture, nullptr, &dst);
}

// The margins beyond the main grid's last row and column, in graphics mode.
void renderer_2d_base::draw_grid_margins()
{
    const int32_t cols = gps.columns, rows = gps.rows;
    for (int32_t y = 0; y < rows; ++y)
        draw_margins(cols - 1, y, true);
    for (int32_t x = 0; x < cols - 1; ++x)
        draw_margins(x, rows - 1, true);
}

// Every cell of a grid through the renderer, one call per cell.
void renderer_2d_base::draw_grid_batched(bool top, bool graphics)
{
    const screen_gridst &g = top ? gps.top_grid : gps.main_grid;
    cell_memost *memos = (top ? top_memo : main_memo).data();
    for (int32_t x = 0; x < gps.columns; ++x)
        for (int32_t y = 0; y < gps.rows; ++y)
            draw_batched_cell(g, top, graphics, x, y, memos[x * gps.rows + y]);
    if (graphics && !top)
        draw_grid_margins();
}

void renderer_2d_base::draw_main_cell(int32_t x, int32_t y)
{
    draw_grid_cell(false, x, y);
}

void renderer_2d_base::draw_top_cell(int32_t x, int32_t y)
{
    draw_grid_cell(true, x, y);
}

void renderer_2d_base::flush_fills()
{
    if (pending_fills.empty())
        return;
    if (!sdl_renderer) {
        pending_fills.clear();
        return;
    }
    // Runs of one colour side by side in neighbouring columns join as well.
    std::sort(pending_fills.begin(), pending_fills.end(),
              [](const pending_fillst &a, const pending_fillst &b) {
                  return std::tie(a.rgb, a.y, a.h, a.x) < std::tie(b.rgb, b.y, b.h, b.x);
              });
    std::vector<SDL_Rect> rects;
    rects.reserve(pending_fills.size());
    Uint8 old_r, old_g, old_b, old_a;
    SDL_BlendMode old_blend;
    SDL_GetRenderDrawColor(sdl_renderer, &old_r, &old_g, &old_b, &old_a);
    SDL_GetRenderDrawBlendMode(sdl_renderer, &old_blend);
    SDL_SetRenderDrawBlendMode(sdl_renderer, SDL_BLENDMODE_NONE);
    size_t k = 0;
    while (k < pending_fills.size()) {
        const uint32_t rgb = pending_fills[k].rgb;
        rects.clear();
        for (; k < pending_fills.size() && pending_fills[k].rgb == rgb; ++k) {
            const pending_fillst &f = pending_fills[k];
            if (merge_fills && !rects.empty()) {
                SDL_Rect &last = rects.back();
                if (last.y == f.y && last.h == f.h && last.x + last.w == f.x) {
                    last.w += f.w;
                    continue;
                }
            }
            rects.push_back(SDL_Rect{f.x, f.y, f.w, f.h});
        }
        SDL_SetRenderDrawColor(sdl_renderer, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255);
        SDL_RenderFillRects(sdl_renderer, rects.data(), int(rects.size()));
    }
    SDL_SetRenderDrawBlendMode(sdl_renderer, old_blend);
    SDL_SetRenderDrawColor(sdl_renderer, old_r, old_g, old_b, old_a);
    pending_fills.clear();
}

namespace {

void draw_layered(renderer_2d_base &r, const screen_gridst &g, int32_t x, int32_t y)
{
    const int32_t i = x * gps.rows + y;
    const int32_t t = g.layered_texture[i];
    if (t == 0 || (g.flags[i] & SCREEN_FLAG_COVERED))
        return;
    SDL_Surface *s = enabler.textures->get_surface(t);
    if (!s || r.natural_tile_w <= 0 || r.natural_tile_h <= 0)
        return;
    texture_key key;
    key.index = t;
    key.flags = KEY_LAYERED;
    if (g.flags[i] & SCREEN_FLAG_LAYERED_TINT) {
        const float k = 1.0f / 255.0f;
        const screen_cellst &c = g.cells[i];
        key.fg_r = c.fg[0] * k;
        key.fg_g = c.fg[1] * k;
        key.fg_b = c.fg[2] * k;
        key.bg_r = c.bg[0] * k;
        key.bg_g = c.bg[1] * k;
        key.bg_b = c.bg[2] * k;
        key.flags = KEY_LAYERED_TINTED;
    }
    r.draw_key(key, x * r.tile_w + r.origin_x + g.layered_x_offset[i],
               y * r.tile_h + r.origin_y + g.layered_y_offset[i],
               r.tile_w * s->w / r.natural_tile_w, r.tile_h * s->h / r.natural_tile_h);
}

void draw_image_slot(SDL_Renderer *sdl, int32_t slot, const SDL_Rect *dst)
{
    if (!sdl || slot < 0 || slot >= SCREEN_IMAGE_SLOTS)
        return;
    SDL_Texture *t = gps.image_slots[slot].get_texture();
    if (t)
        SDL_RenderCopy(sdl, t, nullptr, dst);
}

} // namespace

void renderer_2d_base::draw_main_layered(int32_t x, int32_t y)
{
    if (screenst::graphics_mode())
        draw_layered(*this, gps.main_grid, x, y);
}

void renderer_2d_base::draw_top_layered(int32_t x, int32_t y)
{
    if (screenst::graphics_mode())
        draw_layered(*this, gps.top_grid, x, y);
}

void renderer_2d_base::draw_screen_grids()
{
    bool clear_first = clear_pending;
    clear_pending = false;
    if (!gps.main_grid.cells) {
        if (clear_first)
            clear_window();
        return;
    }
    // Pictures under the grid need the cleared window beneath them.
    if (clear_first &&
        (gps.background_image != -1 || gps.show_logo || !gps.overlay_marks.empty())) {
        clear_window();
        clear_first = false;
    }
    if (gps.background_image != -1) {
        // Stretched over the window: in windowed mode the display's bounds are
        // larger than the window and would crop the picture.
        SDL_Rect bounds{0, 0, window_w, window_h};
        draw_image_slot(sdl_renderer, gps.background_image, &bounds);
    }
    if (gps.show_logo) {
        const cached_texturest &logo = gps.image_slots[4];
        int32_t top = origin_y;
        if (window_h >= 800)
            top += (window_h - 800) / 3;
        SDL_Rect dst{window_w / 2 + origin_x - 453, top, logo.width, logo.height};
        draw_image_slot(sdl_renderer, 4, &dst);
    }
    for (const overlay_markst &mark : gps.overlay_marks) {
        if (mark.image >= SCREEN_IMAGE_SLOTS)
            continue;
        const cached_texturest &img = gps.image_slots[mark.image];
        SDL_Rect dst{mark.column * tile_w + origin_x, mark.row * tile_h + origin_y, img.width,
                     img.height};
        draw_image_slot(sdl_renderer, mark.image, &dst);
    }

    const int32_t cols = gps.columns, rows = gps.rows;
    const bool graphics = screenst::graphics_mode();
    pass_font = &main_font();
    pass_basic_font = (enabler.flags.load(std::memory_order_relaxed) & ENABLER_FLAG_BASIC_FONT) != 0;
    const size_t cell_count = size_t(cols) * size_t(rows);
    if (main_memo.size() != cell_count) {
        main_memo.assign(cell_count, cell_memost{});
        top_memo.assign(cell_count, cell_memost{});
    }
    // Neighbouring fills may only be joined while one logical pixel is one
    // output pixel; at other scales SDL rounds each rectangle on its own.
    float scale_x = 1.0f, scale_y = 1.0f;
    if (sdl_renderer)
        SDL_RenderGetScale(sdl_renderer, &scale_x, &scale_y);
    merge_fills = scale_x == 1.0f && scale_y == 1.0f;
    // Cells of one grid never overlap, so the fills may wait until the grid is done;
    // the layered pictures drawn over the grid come after them.
    if (!compose_grid(false, graphics, clear_first)) {
        if (clear_first)
            clear_window();
        draw_grid_batched(false, graphics);
    }
    flush_fills();
    // Only anchors of layered pictures have anything to draw.
    if (graphics)
        for (int32_t x = 0; x < cols; ++x)
            for (int32_t y = 0; y < rows; ++y)
                if (gps.main_grid.layered_texture[x * rows + y] != 0)
                    draw_main_layered(x, y);
    if (gps.top_in_use && gps.top_grid.cells) {
        if (!compose_grid(true, graphics, false))
            draw_grid_batched(true, graphics);
        flush_fills();
        if (graphics)
            for (int32_t x = 0; x < cols; ++x)
                for (int32_t y = 0; y < rows; ++y)
                    if (gps.top_grid.layered_texture[x * rows + y] != 0)
                        draw_top_layered(x, y);
    }
}

void renderer_2d_base::draw_map_layer(map_layer_bufferst *buffer)
{
    for (int32_t y = 0; y < buffer->rows; ++y)
        for (int32_t x = 0; x < buffer->columns; ++x)
            draw_map_layer_cell(buffer, x, y);
}

void renderer_2d_base::draw_world_layer(world_layer_bufferst *buffer)
{
    for (int32_t y = 0; y < buffer->rows; ++y)
        for (int32_t x = 0; x < buffer->columns; ++x)
            draw_world_layer_cell(buffer, x, y);
}

namespace {

bool active(const map_layer_bufferst *b)
{
    return b && (b->flags & 1);
}

// A map tile is unchanged when every active buffer of the slots holds the same
// layers as last frame; an empty slot ends the walk.
bool map_tile_unchanged(int32_t index)
{
    if (!gps.map_layer_buffer[0]->tile_unchanged(index))
        return false;
    for (int slot = 1; slot < MAP_LAYER_BUFFER_SLOTS; ++slot) {
        const map_layer_bufferst *b = gps.map_layer_buffer[slot];
        if (!b)
            break;
        if (!(b->flags & 1))
            continue;
        if (index < b->columns * b->rows && !b->tile_unchanged(index))
            return false;
    }
    return true;
}

} // namespace

void renderer_2d::draw_frame()
{
    if (!gps.main_grid.cells)
        return;
    world_layer_bufferst *world = gps.world_layer_buffer;
    if (gps.redraw_level != 0) {
        bool layers = world && (world->flags & 1);
        for (int slot = 0; slot < MAP_LAYER_BUFFER_SLOTS; ++slot)
            layers = layers || active(gps.map_layer_buffer[slot]);
        // With nothing drawn under the grids, the grid pass clears only what
        // its cells leave uncovered.
        if (layers)
            clear_window();
        else
            clear_pending = true;
        for (int slot = MAP_LAYER_BUFFER_SLOTS - 1; slot >= 1; --slot)
            if (active(gps.map_layer_buffer[slot]))
                draw_map_layer(gps.map_layer_buffer[slot]);
        if (active(gps.map_layer_buffer[0]))
            draw_map_layer(gps.map_layer_buffer[0]);
        if (world && (world->flags & 1))
            draw_world_layer(world);
        draw_screen_grids();
        return;
    }

    map_layer_bufferst *first = gps.map_layer_buffer[0];
    if (active(first)) {
        for (int32_t x = 0; x < first->columns; ++x) {
            for (int32_t y = 0; y < first->rows; ++y) {
                const int32_t index = x * first->rows + y;
                if (map_tile_unchanged(index))
                    continue;
                for (int slot = MAP_LAYER_BUFFER_SLOTS - 1; slot >= 1; --slot) {
                    map_layer_bufferst *b = gps.map_layer_buffer[slot];
                    if (b && x < b->columns && y < b->rows)
                        draw_map_layer_cell(b, x, y);
                }
                draw_map_layer_cell(first, x, y);
            }
        }
    }
    if (world && (world->flags & 1)) {
        for (int32_t y = 0; y < world->rows; ++y)
            for (int32_t x = 0; x < world->columns; ++x)
                if (!world->tile_unchanged(y * world->columns + x))
                    draw_world_layer_cell(world, x, y);
    }
    draw_screen_grids();
}
