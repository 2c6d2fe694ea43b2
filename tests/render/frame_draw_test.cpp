// What the frame draw asks of the texture cache for each cell, the change test
// over the map layer buffers, and the buffer swap between the threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "render/layer_buffers.h"
#include "render/renderer.h"
#include "render/renderer_offscreen.h"
#include "render/support/render_fixture.h"

namespace {

// Records the map and world layer tiles the frame draw asks for.
class recording_renderer : public renderer_2d {
public:
    // Kept in call order with the buffer pointer, so a test can check which buffer was drawn first
    // as well as which tiles were asked for.
    std::vector<std::tuple<map_layer_bufferst *, int, int>> map_cells;
    std::vector<std::tuple<int, int>> world_cells;
    void draw_map_layer_cell(map_layer_bufferst *b, int32_t x, int32_t y) override
    {
        // The base method is not called, so the request is recorded and no tile is drawn.
        map_cells.emplace_back(b, x, y);
    }
    void draw_world_layer_cell(world_layer_bufferst *, int32_t x, int32_t y) override
    {
        world_cells.emplace_back(x, y);
    }
};

// The bases lie 1000 apart and each table has 256 codes, so the ranges cannot overlap and an index
// names both table and character: 1065 is 'A' in the font, 2120 is the upper half of 'x'.
constexpr int32_t GLYPH_BASE = 1000;      // font glyph of code c: 1000 + c
constexpr int32_t UPPER_BASE = 2000;
constexpr int32_t LOWER_BASE = 3000;
constexpr int32_t BASIC_GLYPH_BASE = 4000;
constexpr int32_t BASIC_UPPER_BASE = 5000;

class FrameDraw : public video_test {
protected:
    void SetUp() override
    {
        for (int c = 0; c < 256; ++c) {
            init.font.glyph_texpos[c] = GLYPH_BASE + c;
            init.font.upper_half_texpos[c] = UPPER_BASE + c;
            init.font.lower_half_texpos[c] = LOWER_BASE + c;
            init.basic_font.glyph_texpos[c] = BASIC_GLYPH_BASE + c;
            init.basic_font.upper_half_texpos[c] = BASIC_UPPER_BASE + c;
        }
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        // Clears this one bit and leaves the other flags as they are.
        enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_BASIC_FONT));
        enabler.fullscreen = false;
        r->natural_tile_w = r->tile_w = 8;
        r->natural_tile_h = r->tile_h = 12;
        // 32 by 36 pixels is exactly 4 columns of 8 and 3 rows of 12.
        r->relayout_grids(4, 3, 32, 36, 8, 12);
    }

    // Cells are stored column by column: with 3 rows, cell (1, 1) is element 1 * 3 + 1 = 4. The
    // int32_t arrays beside the cells use the same order.
    screen_cellst &main_cell(int x, int y) { return gps.main_grid.cells[x * gps.rows + y]; }
    int32_t &main_array(int32_t *a, int x, int y) { return a[x * gps.rows + y]; }

    // The keys the last draw asked for (the cache keeps an entry for each).
    std::vector<texture_key> keys_after(std::function<void()> draw)
    {
        // Without this, keys from the set-up or an earlier draw would be counted too. Equal keys
        // share one entry, so the result shows which textures were asked for, not how often.
        r->clear_texture_cache();
        draw();
        std::vector<texture_key> keys;
        for (auto &e : r->texture_cache)
            keys.push_back(e.first);
        return keys;
    }

    static bool has(const std::vector<texture_key> &keys, int32_t index, uint32_t flags)
    {
        // Compares index and flags only; a key with the right glyph in the wrong colours still
        // matches, so colours need their own checks.
        return std::any_of(keys.begin(), keys.end(), [&](const texture_key &k) {
            return k.index == index && k.flags == flags;
        });
    }

    // Members are destroyed in reverse order, so the renderer declared below goes before this
    // guard does.
    render_globals_guard guard;
    std::unique_ptr<recording_renderer> r = std::make_unique<recording_renderer>();
};

} // namespace

TEST_F(FrameDraw, MainCellKeysFollowLowerTextureAndBackground)
{
    struct caset {
        const char *what;
        uint8_t ch;
        int32_t lower;
        uint8_t bg_b;
        uint32_t glyph_flags;  // 0: no glyph drawn
    };
    // For glyphs, flags 7 and 6 differ in the lowest bit, which is set when the background is left
    // unfilled. That happens only in the second case, with black over a lower texture; a blue of 1
    // already counts as coloured.
    const caset cases[] = {
        {"empty cell draws only its lower texture", 0, 77, 0, 0},
        {"black background over a lower texture is not filled", 'A', 77, 0, 7},
        {"a coloured background paints the lower texture over", 'A', 77, 1, 6},
        {"without a lower texture a black background is filled", 'A', 0, 0, 6},
    };
    for (const caset &c : cases) {
        // A fresh cell drops the character and colours of the previous case.
        main_cell(1, 1) = screen_cellst{};
        main_cell(1, 1).ch = c.ch;
        main_cell(1, 1).bg[2] = c.bg_b;
        main_array(gps.main_grid.lower_texture, 1, 1) = c.lower;
        // Cell (1, 1) is in neither the last column nor the last row of the 4 by 3 grid, so no
        // margin spaces are added to the keys counted below.
        auto keys = keys_after([&] { r->draw_main_cell(1, 1); });
        EXPECT_EQ(has(keys, 77, 4), c.lower != 0) << c.what;
        if (c.glyph_flags) {
            EXPECT_TRUE(has(keys, GLYPH_BASE + c.ch, c.glyph_flags)) << c.what;
        }
        // The count rules out extra requests: the first case must leave one key, the second two.
        EXPECT_EQ(keys.size(), size_t(c.lower != 0) + size_t(c.glyph_flags != 0)) << c.what;
    }
}

TEST_F(FrameDraw, LastRowAndColumnPaintTheMarginWithSpaces)
{
    // Corner cell of the 4 x 3 grid: the space glyph below, right and diagonally.
    auto keys = keys_after([&] { r->draw_main_cell(3, 2); });
    // The corner cell itself is empty, so this key can come only from the margin. Its three draws
    // share one key.
    EXPECT_TRUE(has(keys, GLYPH_BASE + ' ', 4));
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    keys = keys_after([&] { r->draw_main_cell(3, 2); });
    EXPECT_TRUE(keys.empty());
}

TEST_F(FrameDraw, TopCellWithBlackBackgroundIsAlwaysUnfilled)
{
    // The background is left black and no lower texture is set. A main cell in this state is
    // filled and gets flags 6, while the top cell gets 7.
    gps.top_grid.cells[1 * gps.rows + 1].ch = 'B';
    auto keys = keys_after([&] { r->draw_top_cell(1, 1); });
    EXPECT_TRUE(has(keys, GLYPH_BASE + 'B', 7));
}

TEST_F(FrameDraw, CellTextureTakesColoursOnlyWhenTinted)
{
    // Red is 255 and green 0, so green is the telling channel: it reads 1 while the texture is
    // drawn in plain white and 0 once the cell's own colour is used.
    main_cell(2, 0).fg[0] = 255;
    main_cell(2, 0).bg[1] = 51;
    main_array(gps.main_grid.texture, 2, 0) = 600;
    texture_key k;
    r->build_main_cell_key(2, 0, k);
    EXPECT_EQ(k.index, 600);
    EXPECT_EQ((std::tuple{k.fg_r, k.fg_g, k.bg_g}), (std::tuple{1.0f, 1.0f, 0.0f}));
    main_array(gps.main_grid.flags, 2, 0) = SCREEN_FLAG_TINT_BG;
    r->build_main_cell_key(2, 0, k);
    // The flag brings in the foreground as well as the background; the background green is 51 /
    // 255 = 0.2.
    EXPECT_EQ((std::tuple{k.fg_r, k.fg_g, k.bg_g}), (std::tuple{1.0f, 0.0f, 0.2f}));
    // In classic ASCII mode the texture is ignored and the glyph drawn.
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    r->build_main_cell_key(2, 0, k);
    // The cell's character was never set, so the glyph is that of code 0.
    EXPECT_EQ(k.index, GLYPH_BASE + 0);
}

TEST_F(FrameDraw, HalfGlyphTablesAndTheBasicFont)
{
    main_cell(0, 0).ch = 'x';
    gps.top_grid.cells[0].ch = 'x';
    struct caset {
        int32_t cell_flags;
        bool basic;
        int32_t main_index, top_index;
    };
    // With both half flags set the upper half wins. In the basic font the main grid still uses its
    // upper-half table, but the top grid takes the whole glyph.
    const caset cases[] = {
        {SCREEN_FLAG_UPPER_HALF, false, UPPER_BASE + 'x', UPPER_BASE + 'x'},
        {SCREEN_FLAG_LOWER_HALF, false, LOWER_BASE + 'x', LOWER_BASE + 'x'},
        {SCREEN_FLAG_UPPER_HALF | SCREEN_FLAG_LOWER_HALF, false, UPPER_BASE + 'x', UPPER_BASE + 'x'},
        {SCREEN_FLAG_UPPER_HALF, true, BASIC_UPPER_BASE + 'x', BASIC_GLYPH_BASE + 'x'},
        {0, true, BASIC_GLYPH_BASE + 'x', BASIC_GLYPH_BASE + 'x'},
    };
    for (const caset &c : cases) {
        // The same flags go to both grids, so a difference between the two indices comes from the
        // key builders and not from the input.
        main_array(gps.main_grid.flags, 0, 0) = c.cell_flags;
        gps.top_grid.flags[0] = c.cell_flags;
        // The font flag is global and outlasts a case, so each case sets or clears it explicitly.
        if (c.basic)
            enabler.flags.fetch_or(ENABLER_FLAG_BASIC_FONT);
        else
            enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_BASIC_FONT));
        texture_key main_key, top_key;
        r->build_main_cell_key(0, 0, main_key);
        r->build_top_cell_key(0, 0, top_key);
        EXPECT_EQ(main_key.index, c.main_index) << c.cell_flags << " basic " << c.basic;
        EXPECT_EQ(top_key.index, c.top_index) << c.cell_flags << " basic " << c.basic;
    }
}

TEST_F(FrameDraw, LayeredTextureDrawsFromItsAnchorOnly)
{
    enabler.textures->add_blank_surface(1, 1);  // index 0 would mean "none"
    // 16 by 24 pixels covers two by two tiles of 8 by 12.
    int32_t t = enabler.textures->add_blank_surface(16, 24);
    main_array(gps.main_grid.layered_texture, 1, 1) = t;
    main_array(gps.main_grid.layered_texture, 2, 1) = t;
    // Marks this cell as covered by a picture that starts one column to the left: column offset 1
    // from x = 2 leads back to the anchor at x = 1.
    main_array(gps.main_grid.flags, 2, 1) = SCREEN_FLAG_COVERED | (1 << SCREEN_FLAG_COLUMN_SHIFT);
    auto keys = keys_after([&] {
        r->draw_main_layered(1, 1);
        r->draw_main_layered(2, 1);
    });
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(has(keys, t, 5));
    // The tint flag on the anchor changes the key's flags from 5 to 7, so tinted and plain copies
    // are cached apart.
    main_array(gps.main_grid.flags, 1, 1) = SCREEN_FLAG_LAYERED_TINT;
    keys = keys_after([&] { r->draw_main_layered(1, 1); });
    EXPECT_TRUE(has(keys, t, 7));
}

TEST_F(FrameDraw, ChangeTestStopsAtTheFirstEmptySlot)
{
    map_layer_bufferst first, third;
    for (map_layer_bufferst *b : {&first, &third}) {
        b->resize_tiles(2, 2);
        b->flags = 1;
    }
    // The slots will point at locals of this test, so the old pointers are kept and put back at
    // the end.
    map_layer_bufferst *saved[MAP_LAYER_BUFFER_SLOTS];
    std::copy(std::begin(gps.map_layer_buffer), std::end(gps.map_layer_buffer), saved);
    std::fill(std::begin(gps.map_layer_buffer), std::end(gps.map_layer_buffer), nullptr);
    gps.map_layer_buffer[0] = &first;
    gps.map_layer_buffer[2] = &third;  // slot 1 empty
    // Level 0 leaves the choice of tiles to the change test; level 1 further down draws them all.
    gps.redraw_level = 0;

    third.layer[MAP_LAYER_WALL][1 * 2 + 0] = 5;  // changed only behind the gap: unseen
    first.layer[MAP_LAYER_WALL][0 * 2 + 1] = 9;  // changed in the first buffer
    r->draw_frame();
    // Only tile (0, 1) is redrawn, as the change at (1, 0) lies behind the empty slot. The gap
    // ends the search for changes but not the drawing: both buffers draw the tile, slot 2 before
    // slot 0.
    std::vector<std::tuple<map_layer_bufferst *, int, int>> expected = {{&third, 0, 1},
                                                                        {&first, 0, 1}};
    EXPECT_EQ(r->map_cells, expected);

    // A full redraw draws every active buffer, the higher slots first.
    r->map_cells.clear();
    gps.redraw_level = 1;
    r->draw_frame();
    // Two buffers of 2 by 2 tiles make 8 requests.
    ASSERT_EQ(r->map_cells.size(), 8u);
    EXPECT_EQ(std::get<0>(r->map_cells.front()), &third);
    EXPECT_EQ(std::get<0>(r->map_cells.back()), &first);

    // The local buffers end with this function, so the table must not keep pointing at them.
    std::copy(std::begin(saved), std::end(saved), gps.map_layer_buffer);
}

TEST_F(FrameDraw, SwapHandsTheScreenTheFrameBeforeLast)
{
    screen_cellst *a = gps.main_grid.cells;
    int32_t *a_flags = gps.main_grid.flags;
    // Marks the first set of arrays, so its contents can be recognised when it comes back.
    a[0].ch = 'X';
    gps.overlay_marks.push_back({1, 1, 0});
    r->swap_buffers();
    EXPECT_NE(gps.main_grid.cells, a);
    EXPECT_NE(gps.main_grid.flags, a_flags);
    // The end pointer has to move along with the cells: 4 * 3 = 12 cells in the newly current
    // array.
    EXPECT_EQ(gps.main_grid.cells_end, gps.main_grid.cells + 12);
    EXPECT_TRUE(gps.overlay_marks.empty());
    EXPECT_EQ(gps.main_grid.cells[0].ch, 0);
    r->swap_buffers();
    // There are two sets, so a second swap brings the first one back, with the 'X' still in it:
    // swapping does not clear the cells.
    EXPECT_EQ(gps.main_grid.cells, a);
    EXPECT_EQ(gps.main_grid.flags, a_flags);
    EXPECT_EQ(gps.main_grid.cells[0].ch, 'X');
}

TEST_F(FrameDraw, OffscreenRendererBorrowsTheScreenGrids)
{
    init.font.glyph_width = 6;
    init.font.glyph_height = 10;
    screen_cellst *cells = gps.main_grid.cells;
    main_cell(3, 2).ch = 'Q';
    {
        // The inner scope destroys the offscreen renderer before the checks below, which show that
        // its end leaves the screen's arrays and their contents in place.
        renderer_offscreen off(4, 3);
        EXPECT_TRUE(off.init_window(0, 0));
        // The size comes from the grid and the font, 4 * 6 = 24 by 3 * 10 = 30, and not from the
        // zeros passed to init_window.
        EXPECT_EQ(off.window_w, 24);
        EXPECT_EQ(off.window_h, 30);
        texture_key k;
        // The 'Q' was written through the main grid before this renderer existed, so finding it
        // shows that both read the same cells.
        off.build_main_cell_key(3, 2, k);
        EXPECT_EQ(k.index, GLYPH_BASE + 'Q');
        EXPECT_EQ(off.get_texture(k), nullptr);  // no such glyph loaded: nothing uploaded
    }
    EXPECT_EQ(gps.main_grid.cells, cells);
    EXPECT_EQ(main_cell(3, 2).ch, 'Q');
}

namespace {

// A real window renderer installed as the engine's, so that image slots upload.
class ScreenPictures : public video_test {
protected:
    void SetUp() override
    {
        init.windowed_x = 912;
        init.windowed_y = 552;
        init.font.glyph_width = 8;
        init.font.glyph_height = 12;
        init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_BASIC_FONT));
        auto window = std::make_unique<renderer_2d>();
        // The engine takes ownership in the next line; this plain pointer stays usable until
        // TearDown resets enabler.renderer.
        r = window.get();
        enabler.renderer = std::move(window);
        // Keeps anything printed during the resize out of the test output.
        testing::internal::CaptureStdout();
        r->resize_window(912, 552);
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        // The slots go first because an SDL texture cannot outlive the renderer that made it.
        for (cached_texturest &slot : gps.image_slots)
            slot.release();
        enabler.renderer.reset();
    }

    void give_slot(int slot, int w, int h, uint8_t red, uint8_t green, uint8_t blue)
    {
        cached_texturest &s = gps.image_slots[slot];
        s.release();
        // The slot takes over this surface, so the test does not free it. Any earlier picture was
        // released just above.
        s.surface = make_rgba_surface(w, h, red, green, blue, 255);
        s.width = w;
        s.height = h;
    }

    std::vector<uint8_t> pixel(int x, int y)
    {
        uint8_t px[4] = {};
        SDL_Rect one{x, y, 1, 1};
        // The RGBA32 format puts the bytes in the order red, green, blue, alpha on every platform.
        // The pitch of 4 is one pixel, and the alpha is dropped from the result.
        SDL_RenderReadPixels(r->get_sdl_renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        return {px[0], px[1], px[2]};
    }

    render_globals_guard guard;
    renderer_2d *r = nullptr;
};

} // namespace

TEST_F(ScreenPictures, BackgroundLogoAndOverlayMarksUnderTheGrid)
{
    give_slot(5, 2, 2, 0, 0, 200);  // background, stretched over the window
    // With the origin at 0 the logo starts at 912 / 2 - 453 = 3 and covers x 3 to 6 and y 0 to 3.
    // The checks below take two opposite corners and the pixel just left of it.
    give_slot(4, 4, 4, 200, 0, 0);  // logo at window_w / 2 + origin_x - 453
    give_slot(7, 3, 3, 0, 200, 0);  // overlay mark image
    gps.background_image = 5;
    gps.show_logo = true;
    // Column 2, row 1, slot 7. With 8 by 12 cells the mark starts at (16, 12) and, being 3 pixels
    // wide, leaves x = 19 to the background.
    gps.overlay_marks.push_back({2, 1, 7});
    gps.overlay_marks.push_back({0, 0, 200});  // no such slot: skipped
    r->clear_window();
    r->draw_screen_grids();
    const std::vector<uint8_t> blue{0, 0, 200}, red{200, 0, 0}, green{0, 200, 0};
    EXPECT_EQ(pixel(900, 540), blue);
    EXPECT_EQ(pixel(3, 0), red);
    EXPECT_EQ(pixel(6, 3), red);
    EXPECT_EQ(pixel(2, 0), blue);
    EXPECT_EQ(pixel(2 * 8, 1 * 12), green);
    EXPECT_EQ(pixel(2 * 8 + 3, 12), blue);
    gps.show_logo = false;
    gps.background_image = -1;
}

// An image slot is uploaded on the first frame that draws it and the same
// texture serves every later frame; the surface it came from is then gone.
TEST_F(ScreenPictures, AnUploadedImageIsReusedOnTheNextFrames)
{
    give_slot(5, 2, 2, 0, 0, 200);
    gps.background_image = 5;
    const std::vector<uint8_t> blue{0, 0, 200};
    SDL_Texture *first = nullptr;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        r->clear_window();
        r->draw_screen_grids();
        EXPECT_EQ(pixel(450, 270), blue);
        // The texture exists only after the first draw, so it is noted here and compared on the
        // later frames.
        if (frame == 0)
            first = gps.image_slots[5].texture;
        // Without this check a texture that was never made would pass, as null equals null on each
        // frame.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(gps.image_slots[5].texture, first);
        EXPECT_EQ(gps.image_slots[5].surface, nullptr);
    }
    gps.background_image = -1;
}
