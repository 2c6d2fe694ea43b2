// The start-up loading of the three glyph fonts (with their half-glyph twins),
// the title art and the interface art sheets into the texture table, and the
// classic-ASCII twin of every interface-art element. Part of `initst`.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "defs/text_tile.h"
#include "render/screen.h"
#include "render/textures.h"

namespace {

// Holds the texture numbers of one loaded art sheet, row by row: on a sheet 7 columns wide, at(3,
// 1) reads index[1 * 7 + 3], which is index[10]. The caller sets cols and rows before loading,
// since both the loader and at() work from them. The array has room for 156 cells and the largest
// grid used here, 39 by 3, takes 117. at() checks no bounds, so a larger grid needs a larger
// array.
struct sheet_cellsst {
    int32_t cols;
    int32_t rows;
    int32_t index[39 * 4];
    int32_t at(int32_t c, int32_t r) const { return index[r * cols + c]; }
};

bool load_sheet(const char *path, sheet_cellsst &sheet)
{
    // One struct is reused for sheet after sheet, so it is cleared first. A cell the loader leaves
    // unwritten then reads 0 and not a number left over from the previous sheet.
    std::memset(sheet.index, 0, sizeof sheet.index);
    int32_t tw = 0, th = 0;
    return enabler.textures->load_multi_pdim(path, sheet.index, sheet.cols, sheet.rows, true, &tw,
                                             &th);
}

// Cuts the font's picture into 16 by 16 = 256 glyphs, one per character code. The glyph size is
// stored only when the load succeeds, so after a failure the font keeps the size it had.
void load_font(init_fontst &font)
{
    int32_t tw = 0, th = 0;
    if (enabler.textures->load_multi_pdim(font.image_path, font.glyph_texpos, 16, 16, true, &tw,
                                          &th)) {
        font.glyph_width = tw;
        font.glyph_height = th;
    }
}

// Copies the non-transparent pixel rows [from, to) of the glyph to `dest_row`
// onwards in the target surface.
void copy_rows(SDL_Surface *glyph, SDL_Surface *target, int32_t from, int32_t to,
               int32_t dest_row)
{
    for (int32_t j = from; j < to; ++j) {
        int32_t d = dest_row + (j - from);
        // The font has one glyph height but a surface may be shorter, so source rows past its end
        // are skipped, as are rows that would land outside the target.
        if (j >= glyph->h || d < 0 || d >= target->h)
            continue;
        // The pitch is a row's length in bytes and can include padding, so the row address is
        // worked out in bytes before the cast to 32-bit pixels.
        const auto *src = reinterpret_cast<const uint32_t *>(static_cast<uint8_t *>(glyph->pixels) +
                                                             j * glyph->pitch);
        auto *dst = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(target->pixels) +
                                                 d * target->pitch);
        int32_t w = std::min(glyph->w, target->w);
        for (int32_t x = 0; x < w; ++x)
            if (reinterpret_cast<const uint8_t *>(&src[x])[3] != 0)
                dst[x] = src[x];
    }
}

// Gives every usable glyph two full-size cells, one with its top half moved to the bottom and one
// with its bottom half moved to the top. Drawn one above the other they show the glyph half a cell
// lower. load_font must have run first, since the glyph numbers and the height come from it.
void make_font_half_glyphs(init_fontst &font)
{
    const int32_t h = font.glyph_height;
    for (int code = 0; code < 256; ++code) {
        // Zero remains for a code that has no glyph or whose surface is not 32 bits per pixel.
        // Clearing here also drops the numbers of an earlier call.
        font.upper_half_texpos[code] = 0;
        font.lower_half_texpos[code] = 0;
        if (font.glyph_texpos[code] == 0)
            continue;
        SDL_Surface *glyph = enabler.textures->get_surface(font.glyph_texpos[code]);
        if (!glyph || glyph->format->BytesPerPixel != 4)
            continue;
        int32_t upper = enabler.textures->add_blank_surface(font.glyph_width, h);
        int32_t lower = enabler.textures->add_blank_surface(font.glyph_width, h);
        SDL_Surface *us = enabler.textures->get_surface(upper);
        SDL_Surface *ls = enabler.textures->get_surface(lower);
        if (us && ls) {
            SDL_LockSurface(glyph);
            SDL_LockSurface(us);
            SDL_LockSurface(ls);
            // Both cells must start out transparent: copy_rows skips transparent pixels and fills
            // only half of the rows, so anything already there would show through.
            SDL_memset(us->pixels, 0, static_cast<size_t>(us->pitch) * us->h);
            SDL_memset(ls->pixels, 0, static_cast<size_t>(ls->pitch) * ls->h);
            // With h = 16, rows 0-7 go to 8-15 and rows 8-15 go to 0-7. With h = 15 the upper cell
            // gets rows 0-6 at 8-14 and the lower one rows 7-14 at 0-7. Rounding the target row up
            // keeps the top half flush with the bottom edge.
            copy_rows(glyph, us, 0, h / 2, (h + 1) / 2);
            copy_rows(glyph, ls, h / 2, h, 0);
            SDL_UnlockSurface(ls);
            SDL_UnlockSurface(us);
            SDL_UnlockSurface(glyph);
        }
        font.upper_half_texpos[code] = upper;
        font.lower_half_texpos[code] = lower;
    }
}

// Writes the graphical entries of one sheet in the element order of its widgets.
struct element_writerst {
    // The start of one widget's run in the art table. put() appends without a bounds check, so
    // each place_ function must write exactly as many entries as its widget has elements.
    int32_t *out;
    int32_t n = 0;
    void put(int32_t v) { out[n++] = v; }
};

void place_load_bar(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    for (int c = 0; c < 6; ++c)
        w.put(s.at(c, 0));
}

// The 39 columns are 13 frames of 3 by 3 cells side by side. Frame f starts at column 3 * f and
// fills nine entries row by row: cell (6, 1) belongs to frame 2 and becomes entry 2 * 9 + 3 = 21.
void place_buttons(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    for (int f = 0; f < 13; ++f)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                w.put(s.at(3 * f + c, r));
}

// Writes 20 entries: the 3 by 3 frame first, then the joining pieces from columns 3 to 6. The
// order is that of the widget's elements and not of the sheet, so cell (3, 0) comes fourteenth,
// between two runs of four.
void place_border(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            w.put(s.at(c, r));
    for (int c = 3; c <= 6; ++c)
        w.put(s.at(c, 1));
    w.put(s.at(3, 0));
    for (int c = 3; c <= 6; ++c)
        w.put(s.at(c, 2));
    w.put(s.at(4, 0));
    w.put(s.at(5, 0));
}

// Writes 46 entries in runs of 6, 8, 8, 16, 4 and 4. The loops change between walking columns and
// walking rows, and the third run pairs rows 2 and 3 of each column, so none of them can be merged
// without changing which element gets which cell.
void place_scrollbar(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    for (int c = 0; c <= 1; ++c)
        for (int r = 0; r <= 2; ++r)
            w.put(s.at(c, r));
    for (int r = 0; r <= 1; ++r)
        for (int c = 2; c <= 5; ++c)
            w.put(s.at(c, r));
    for (int c = 2; c <= 5; ++c) {
        w.put(s.at(c, 2));
        w.put(s.at(c, 3));
    }
    // The rows are taken in the order 0, 3, 2, 1 because the elements are numbered that way, which
    // differs from the layout of the sheet.
    for (int r : {0, 3, 2, 1})
        for (int c = 6; c <= 9; ++c)
            w.put(s.at(c, r));
    for (int c = 10; c <= 11; ++c) {
        w.put(s.at(c, 0));
        w.put(s.at(c, 1));
    }
    for (int c = 10; c <= 11; ++c) {
        w.put(s.at(c, 2));
        w.put(s.at(c, 3));
    }
}

// For sheets whose elements run down each column: with 3 rows, cell (2, 1) becomes entry 2 * 3 + 1
// = 7.
void place_column_major(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    for (int c = 0; c < s.cols; ++c)
        for (int r = 0; r < s.rows; ++r)
            w.put(s.at(c, r));
}

// The 11 columns form groups of 4, 4 and 3. Within a group the lower row is written before the
// upper one, which gives 8, 8 and 6 entries, 22 in all.
void place_sort(const sheet_cellsst &s, int32_t *out)
{
    element_writerst w{out};
    const int groups[3][2] = {{0, 3}, {4, 7}, {8, 10}};
    for (const auto &g : groups)
        for (int r : {1, 0})
            for (int c = g[0]; c <= g[1]; ++c)
                w.put(s.at(c, r));
}

// The classic-ASCII twins, in element order.
struct twin_writerst {
    int32_t *out;
    int32_t n = 0;
    void put(uint8_t ch, uint8_t fg, uint8_t bg, bool bright)
    {
        out[n++] = pack_text_tile(ch, fg, bg, bright ? 1 : 0);
    }
    void run(std::initializer_list<uint8_t> chars, uint8_t fg, uint8_t bg, bool bright)
    {
        for (uint8_t ch : chars)
            put(ch, fg, bg, bright);
    }
};

// Entry i here must stand for the same element as entry i of interface_art, because
// swap_interface_art exchanges them one for one. Each widget therefore needs as many characters as
// its place_ function writes cells, for example 20 for the border and 46 for the scrollbar.
void fill_twins(int32_t *twins)
{
    twin_writerst w{twins + INTERFACE_ART_LOAD_BAR};
    w.run({91, 254, 93}, 7, 0, true);
    w.run({91, 250, 93}, 7, 0, false);

    struct framest {
        uint8_t fg;
        bool bright;
        uint8_t centre;
    };
    const framest frames[13] = {{7, false, 32}, {2, true, 32}, {4, true, 32}, {3, true, 32},
                                {3, false, 32}, {7, true, 86}, {7, true, 43}, {7, true, 45},
                                {4, true, 88},  {7, true, 27}, {7, true, 26}, {7, true, 24},
                                {7, true, 25}};
    // A new writer starts again at entry 0 of its own widget, so a wrong count in one block does
    // not shift the blocks after it.
    w = twin_writerst{twins + INTERFACE_ART_BUTTONS};
    for (const framest &f : frames)
        w.run({218, 196, 191, 179, f.centre, 179, 192, 196, 217}, f.fg, 0, f.bright);

    w = twin_writerst{twins + INTERFACE_ART_BORDER};
    w.run({218, 196, 191, 179, 32, 179, 192, 196, 217, 194, 193, 195, 180, 197, 180, 195, 193, 194,
           179, 196},
          6, 0, true);

    w = twin_writerst{twins + INTERFACE_ART_SCROLLBAR};
    w.put(47, 3, 0, false);
    w.put(176, 0, 0, true);
    w.run({92, 92}, 3, 0, false);
    w.put(176, 0, 0, true);
    w.put(47, 3, 0, false);
    w.run({47, 92, 47, 92, 92, 47, 92, 47}, 3, 0, true);
    w.run({219, 219, 219, 219}, 3, 0, false);
    w.run({219, 219, 219, 219}, 3, 0, true);
    for (int i = 0; i < 4; ++i) {
        w.run({219, 219}, 3, 0, false);
        w.run({219, 219}, 3, 0, true);
    }
    w.run({219, 219, 219, 219}, 3, 0, false);
    w.run({219, 219, 219, 219}, 3, 0, true);

    w = twin_writerst{twins + INTERFACE_ART_FILTER};
    w.run({218, 179, 192, 196, 32, 196, 194, 179, 193, 196}, 7, 0, false);
    w.put(45, 7, 0, true);
    w.run({196, 196}, 7, 0, false);
    w.put(79, 7, 0, true);
    w.run({196, 191, 179, 217, 218, 179, 192, 196}, 7, 0, false);
    w.put(95, 0, 0, true);
    w.run({196, 196}, 7, 0, false);
    w.put(13, 7, 0, true);
    w.run({196, 191, 179, 217}, 7, 0, false);

    w = twin_writerst{twins + INTERFACE_ART_TABS};
    w.run({32, 47, 47, 45, 45, 45, 92, 45, 32, 92}, 6, 0, false);
    w.run({32, 47, 47, 45, 45, 45, 92, 45, 32, 92}, 6, 0, true);

    w = twin_writerst{twins + INTERFACE_ART_SORT};
    w.put(32, 0, 7, false);
    w.run({31, 31}, 0, 7, true);
    w.run({32, 32, 31, 31, 32, 32}, 0, 7, false);
    w.run({30, 30}, 0, 7, true);
    w.run({32, 32, 30, 30, 32}, 0, 7, false);
    w.run({32, 32, 32, 32, 32, 32}, 0, 0, false);
}

// The position in this list is the slot in gps.image_slots that receives the picture, so
// reordering it changes which picture a slot holds.
const char *const TITLE_ART[SCREEN_IMAGE_SLOTS] = {
    "data/art/mouse.png",          "data/art/pixel_wendmoor.png",
    "data/art/pixel_wendmoor_small.png", "data/art/pixel_wendmoor_tiny.png",
    "data/art/dv_logo.png",        "data/art/title_background.png",
    "data/art/title_adv.png",      "data/art/quorrel.png",
    "data/art/quorrel_small.png",  "data/art/quorrel_tiny.png",
    "data/art/fmod.png",           "data/art/title_siege.png",
};

} // namespace

void initst::make_half_glyphs()
{
    make_font_half_glyphs(font);
    make_font_half_glyphs(full_font);
    make_font_half_glyphs(basic_font);
}

// Exchanges the two tables, so a second call puts the first state back. Both must be filled before
// it runs.
void initst::swap_interface_art()
{
    for (int32_t i = 0; i < INTERFACE_ART_COUNT; ++i)
        std::swap(interface_art[i], interface_art_twin[i]);
}

void initst::load_fonts_and_art()
{
    load_font(basic_font);
    load_font(font);
    load_font(full_font);
    make_half_glyphs();

    if (display_flags.is_set(INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS)) {
        // The title pictures only decorate: one that is missing or damaged is
        // reported and the title is drawn without it.
        auto previous = set_missing_image_handler([](const std::string &path) {
            errorlog_write_string(unreadable_image_text(path) + "; the title is shown without it.");
        });
        for (int slot = 0; slot < SCREEN_IMAGE_SLOTS; ++slot)
            enabler.textures->load(TITLE_ART[slot], true, gps.image_slots[slot]);
        // The earlier handler is put back before the interface sheets load, so that the note about
        // the title is not written for one of those.
        set_missing_image_handler(std::move(previous));
    }
    gps.chosen_background_image = 11;

    sheet_cellsst sheet{};
    // The grid is set before each load because load_sheet and at() both read it. When a sheet
    // fails to load, its part of interface_art keeps the values it had.
    sheet.cols = 6, sheet.rows = 1;
    if (load_sheet("data/art/load_bar.png", sheet))
        place_load_bar(sheet, interface_art + INTERFACE_ART_LOAD_BAR);
    sheet.cols = 39, sheet.rows = 3;
    if (load_sheet("data/art/intro_button.png", sheet))
        place_buttons(sheet, interface_art + INTERFACE_ART_BUTTONS);
    sheet.cols = 7, sheet.rows = 3;
    if (load_sheet("data/art/border.png", sheet))
        place_border(sheet, interface_art + INTERFACE_ART_BORDER);
    sheet.cols = 12, sheet.rows = 4;
    if (load_sheet("data/art/scrollbar.png", sheet))
        place_scrollbar(sheet, interface_art + INTERFACE_ART_SCROLLBAR);
    sheet.cols = 10, sheet.rows = 3;
    if (load_sheet("data/art/filter.png", sheet))
        place_column_major(sheet, interface_art + INTERFACE_ART_FILTER);
    sheet.cols = 10, sheet.rows = 2;
    if (load_sheet("data/art/tabs.png", sheet))
        place_column_major(sheet, interface_art + INTERFACE_ART_TABS);
    sheet.cols = 11, sheet.rows = 2;
    if (load_sheet("data/art/sort.png", sheet))
        place_sort(sheet, interface_art + INTERFACE_ART_SORT);
    fill_twins(interface_art_twin);

    int32_t tw = 0, th = 0;
    enabler.textures->load_multi_pdim("data/art/black_background.bmp",
                                      &gps.black_background_texture, 1, 1, false, &tw, &th);

    enabler.textures->record_startup_count();
    if (!display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS))
        swap_interface_art();
}
