// The full pass over the character grids (fills batched by colour, cells
// remembered between frames) must put exactly the pixels in the window that
// drawing every cell on its own puts there.
#include <gtest/gtest.h>

#include <string>

#include "render/renderer.h"
#include "render/support/render_fixture.h"

namespace {

constexpr int WINDOW_W = 912, WINDOW_H = 552;
constexpr int COLS = 24, ROWS = 12;

class GridPass : public video_test {
protected:
    void SetUp() override
    {
        init.windowed_x = WINDOW_W;
        init.windowed_y = WINDOW_H;
        init.texture_filter = INIT_TEXTURE_FILTER_AUTO;
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_BASIC_FONT));
        enabler.fullscreen = false;
        ASSERT_TRUE(r->init_window(WINDOW_W, WINDOW_H));
        make_font();
        lay_out(8, 12);
        fill_grids();
    }

    // 8 x 12 glyphs: the space and code 0 empty, code 1 solid, the others a few
    // opaque pixels and one half-transparent pixel, as an anti-aliased font has.
    void make_font()
    {
        for (int c = 0; c < 256; ++c) {
            int32_t i = enabler.textures->add_blank_surface(8, 12);
            SDL_Surface *s = enabler.textures->get_surface(i);
            if (c == 1)
                SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            else if (c != 0 && c != ' ')
                for (int y = 2; y < 10; ++y) {
                    set_pixel(s, (c + y) % 8, y, 255, 255, 255, 255);
                    set_pixel(s, (c + 3 * y) % 8, y, 255, 255, 255, 96);
                }
            init.font.glyph_texpos[c] = i;
        }
        picture = enabler.textures->add_blank_surface(8, 12);
        SDL_Surface *p = enabler.textures->get_surface(picture);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 8; ++x)
                set_pixel(p, x, y, uint8_t(x * 30), uint8_t(y * 20), 90, y < 6 ? 255 : 0);
        flat = enabler.textures->add_blank_surface(8, 12);
        SDL_FillRect(enabler.textures->get_surface(flat), nullptr,
                     SDL_MapRGBA(enabler.textures->get_surface(flat)->format, 40, 80, 120, 255));
        big = enabler.textures->add_blank_surface(16, 24);
        SDL_Surface *b = enabler.textures->get_surface(big);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 16; ++x)
                set_pixel(b, x, y, 250, uint8_t(x * 15), 10, (x + y) % 3 ? 200 : 0);
    }

    void lay_out(int tile_w, int tile_h)
    {
        r->natural_tile_w = 8;
        r->natural_tile_h = 12;
        r->tile_w = tile_w;
        r->tile_h = tile_h;
        // Off the window's corner, so the margin beyond the last row and column shows.
        r->origin_x = 5;
        r->origin_y = 7;
        r->relayout_grids(COLS, ROWS, WINDOW_W, WINDOW_H, tile_w, tile_h);
        gps.top_in_use = true;
    }

    screen_cellst &cell(screen_gridst &g, int x, int y) { return g.cells[x * gps.rows + y]; }

    // Text in many colours, runs of blank cells of one background (across
    // columns too), black backgrounds over lower pictures, cell pictures with and
    // without tint, layered pictures spilling over their neighbours, and a top
    // grid over part of it all.
    void fill_grids()
    {
        for (int x = 0; x < COLS; ++x)
            for (int y = 0; y < ROWS; ++y) {
                const int i = x * ROWS + y;
                screen_cellst &c = cell(gps.main_grid, x, y);
                c = screen_cellst{};
                if (y < 4) {
                    c.ch = uint8_t(33 + (x * 7 + y * 5) % 90);
                    c.fg[0] = uint8_t(40 * (x % 6));
                    c.fg[1] = uint8_t(200 - 30 * (y % 5));
                    c.fg[2] = 77;
                    c.bg[2] = uint8_t(x % 3 == 0 ? 0 : 60);
                } else if (y < 8) {
                    c.ch = (x + y) % 5 == 0 ? 1 : ' ';
                    c.bg[0] = uint8_t(x < COLS / 2 ? 20 : 0);
                    c.bg[1] = uint8_t(y == 6 ? 0 : 100);
                    c.fg[0] = 200;
                } else {
                    c.ch = uint8_t(x % 4 == 0 ? 0 : 'a' + x % 20);
                    c.fg[1] = 255;
                    if (x % 3 == 0)
                        gps.main_grid.lower_texture[i] = picture;
                    if (x % 5 == 1)
                        gps.main_grid.lower_texture[i] = flat;
                    if (x % 4 == 2) {
                        gps.main_grid.texture[i] = x % 8 == 2 ? picture : flat;
                        gps.main_grid.flags[i] = x % 8 == 2 ? SCREEN_FLAG_TINT_FG : 0;
                        c.bg[0] = 50;
                    }
                    if (x % 6 == 5 && y == 9)
                        gps.main_grid.layered_texture[i] = big;
                }
                if (x >= 6 && x < 12 && y >= 3 && y < 7) {
                    screen_cellst &t = cell(gps.top_grid, x, y);
                    t.ch = x == 6 ? 1 : uint8_t('A' + y);
                    t.fg[0] = 255;
                    t.bg[1] = uint8_t(x % 2 ? 0 : 140);
                    if (x == 7)
                        gps.top_grid.lower_texture[i] = picture;
                }
            }
    }

    std::vector<uint8_t> window_pixels()
    {
        std::vector<uint8_t> px(size_t(WINDOW_W) * WINDOW_H * 4);
        SDL_RenderReadPixels(r->get_sdl_renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                             WINDOW_W * 4);
        return px;
    }

    // Every cell drawn on its own, in the order of the full pass.
    std::vector<uint8_t> drawn_cell_by_cell()
    {
        r->clear_window();
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y)
                r->draw_main_cell(x, y);
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y)
                r->draw_main_layered(x, y);
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y)
                r->draw_top_cell(x, y);
        for (int x = 0; x < gps.columns; ++x)
            for (int y = 0; y < gps.rows; ++y)
                r->draw_top_layered(x, y);
        return window_pixels();
    }

    std::vector<uint8_t> drawn_by_pass()
    {
        r->clear_window();
        r->draw_screen_grids();
        return window_pixels();
    }

    void expect_pass_matches(const std::string &what);

    // Names the first differing pixel, if any.
    static std::string first_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
    {
        for (size_t k = 0; k < a.size(); k += 4)
            if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2] || a[k + 3] != b[k + 3])
                return "pixel (" + std::to_string(k / 4 % WINDOW_W) + ", " +
                       std::to_string(k / 4 / WINDOW_W) + ")";
        return "";
    }

    render_globals_guard guard;
    std::unique_ptr<renderer_2d> r = std::make_unique<renderer_2d>();
    int32_t picture = 0, flat = 0, big = 0;
};

} // namespace

// The per-cell path through the renderer, the composer on the calling thread,
// and the composer over three threads: the same pixels as drawing each cell
// on its own, on the first frame and again from the memo.
void GridPass::expect_pass_matches(const std::string &what)
{
    const auto reference = drawn_cell_by_cell();
    for (int32_t threads : {0, 1, 3}) {
        r->compose_threads = threads;
        EXPECT_EQ(first_difference(drawn_by_pass(), reference), "")
            << what << ", threads " << threads << ", first frame";
        EXPECT_EQ(first_difference(drawn_by_pass(), reference), "")
            << what << ", threads " << threads << ", from the memo";
    }
    r->compose_threads = -1;
}

TEST_F(GridPass, MatchesCellByCellDrawingPixelForPixel)
{
    const auto reference = drawn_cell_by_cell();
    // Something of every kind reached the window.
    EXPECT_NE(first_difference(reference, std::vector<uint8_t>(reference.size(), 0)), "");
    expect_pass_matches("every kind of cell");
    // Most cells went straight to the surface; those that blend did not. Only
    // the software renderer (the dummy video driver's) lets the pass write it.
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r->get_sdl_renderer(), &info);
    if (std::string(info.name) != "software")
        return;
    r->compose_threads = 3;
    drawn_by_pass();
    gps.top_in_use = false;
    drawn_by_pass();
    EXPECT_GT(r->composed_cells, COLS * ROWS / 2);
    EXPECT_LT(r->composed_cells, COLS * ROWS);
}

TEST_F(GridPass, FollowsChangedCellsAndAnEmptiedCache)
{
    r->compose_threads = 3;
    drawn_by_pass();
    // Change a glyph, a colour and a picture after the memo has seen them.
    cell(gps.main_grid, 2, 1).ch = 'Z';
    cell(gps.main_grid, 3, 5).bg[0] = 222;
    gps.main_grid.texture[10 * ROWS + 9] = picture;
    auto reference = drawn_cell_by_cell();
    EXPECT_EQ(first_difference(drawn_by_pass(), reference), "") << "changed cells";

    // A picture that changes only between tinted and untinted, and back.
    for (int32_t tint : {0, int32_t(SCREEN_FLAG_TINT_FG)}) {
        gps.main_grid.flags[2 * ROWS + 9] = tint;
        reference = drawn_cell_by_cell();
        EXPECT_EQ(first_difference(drawn_by_pass(), reference), "") << "tint " << tint;
    }

    // A lower texture changed under an unchanged cell.
    gps.main_grid.lower_texture[3 * ROWS + 9] = flat;
    reference = drawn_cell_by_cell();
    EXPECT_EQ(first_difference(drawn_by_pass(), reference), "") << "changed lower texture";

    // Textures rebuilt for the same keys after the cache is emptied, or after a
    // queued release of one key, must not be taken from stale memo entries.
    r->clear_texture_cache();
    EXPECT_EQ(first_difference(drawn_by_pass(), reference), "") << "after clearing";
    r->queue_texture_release(init.font.glyph_texpos['Z'], cell(gps.main_grid, 2, 1).fg[0] / 255.0f,
                             cell(gps.main_grid, 2, 1).fg[1] / 255.0f,
                             cell(gps.main_grid, 2, 1).fg[2] / 255.0f, 0, 0,
                             cell(gps.main_grid, 2, 1).bg[2] / 255.0f, 6);
    r->release_queued_textures();
    EXPECT_EQ(first_difference(drawn_by_pass(), reference), "") << "after a release";
}

TEST_F(GridPass, MatchesWhenScaledAndInTextMode)
{
    struct caset {
        const char *what;
        int tile_w, tile_h;
        float render_scale;
        bool graphics;
        int32_t filter;
    };
    const caset cases[] = {
        {"resampled 12 x 18 tiles", 12, 18, 1.0f, true, INIT_TEXTURE_FILTER_AUTO},
        {"12 x 18 tiles stretched by the renderer", 12, 18, 1.0f, true, INIT_TEXTURE_FILTER_NEAREST},
        {"renderer scale 1.5: fills are not joined", 8, 12, 1.5f, true, INIT_TEXTURE_FILTER_AUTO},
        {"renderer scale 1.3", 8, 12, 1.3f, true, INIT_TEXTURE_FILTER_AUTO},
        {"text mode", 8, 12, 1.0f, false, INIT_TEXTURE_FILTER_AUTO},
        {"text mode, 16 x 24 tiles", 16, 24, 1.0f, false, INIT_TEXTURE_FILTER_AUTO},
    };
    for (const caset &c : cases) {
        if (c.graphics)
            init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        else
            init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        init.texture_filter = c.filter;
        r->clear_texture_cache();
        lay_out(c.tile_w, c.tile_h);
        fill_grids();
        SDL_RenderSetScale(r->get_sdl_renderer(), c.render_scale, c.render_scale);
        expect_pass_matches(c.what);
    }
    SDL_RenderSetScale(r->get_sdl_renderer(), 1.0f, 1.0f);
}

// A full redraw leaves the window's clear to the grid pass, which clears only
// what no opaque cell covers: the window must still look cleared beneath.
TEST_F(GridPass, FullRedrawClearsWhatTheCellsLeaveUncovered)
{
    for (bool graphics : {true, false}) {
        if (graphics)
            init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        else
            init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        const auto reference = drawn_cell_by_cell();
        for (int32_t threads : {0, 1, 3}) {
            r->compose_threads = threads;
            for (int frame = 0; frame < 2; ++frame) {
                SDL_SetRenderDrawColor(r->get_sdl_renderer(), 200, 10, 30, 255);
                SDL_RenderClear(r->get_sdl_renderer());
                gps.redraw_level = 1;
                r->draw_frame();
                EXPECT_EQ(first_difference(window_pixels(), reference), "")
                    << (graphics ? "graphics" : "text") << ", threads " << threads << ", frame " << frame;
            }
        }
    }
}
