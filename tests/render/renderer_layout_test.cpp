// Window and grid layout: the logged sizes, the fit to the desired grid or the
// interface scaling, zoom steps and the display-mode switch.
#include <gtest/gtest.h>

#include <string>

#include "render/renderer.h"
#include "render/support/render_fixture.h"

namespace {

class RendererLayout : public video_test {
protected:
    void SetUp() override
    {
        init.font.glyph_width = 8;
        init.font.glyph_height = 12;
        init.windowed_x = 1920;
        init.windowed_y = 1080;
        init.desired_grid_width = 170;
        init.desired_grid_height = 64;
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID);
        enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_BASIC_FONT));
        enabler.fullscreen = false;
        ASSERT_TRUE(enabler.saved_grid_sizes.empty());
    }

    std::string resize(int w, int h)
    {
        testing::internal::CaptureStdout();
        r->resize_window(w, h);
        return testing::internal::GetCapturedStdout();
    }

    render_globals_guard guard;  // outlives the renderer
    std::unique_ptr<renderer_2d> r = std::make_unique<renderer_2d>();
};

} // namespace

TEST_F(RendererLayout, FullHdWithEightByTwelveFontFitsTheDesiredGrid)
{
    EXPECT_EQ(resize(1920, 1080),
              "New window size: 1920x1080\n"
              "Font size: 8x12\n"
              "Resizing grid to 240x90\n"
              "Resizing font to 10x16\n"
              "\n");
    // 173 x 64 asked for; 10 x 16 tiles keep the font's shape and give 192 x 67.
    EXPECT_EQ(gps.columns, 192);
    EXPECT_EQ(gps.rows, 67);
    EXPECT_EQ(init.grid_columns, 192);
    EXPECT_EQ(gps.tile_width, 10);
    EXPECT_EQ(gps.tile_height, 16);
    EXPECT_EQ(r->origin_x, 0);
    EXPECT_EQ(r->origin_y, 4);
    EXPECT_EQ(r->fit_offset, -67);
    EXPECT_NE(r->get_sdl_window(), nullptr);
    EXPECT_NE(gps.main_grid.cells, nullptr);
    EXPECT_EQ(gps.main_grid.cells_end, gps.main_grid.cells + 192 * 67);
    EXPECT_EQ(gps.clip_right, 191);
    EXPECT_EQ(gps.clip_bottom, 66);
}

TEST_F(RendererLayout, SmallWindowIsRaisedToTheMinimum)
{
    std::string out = resize(640, 400);
    EXPECT_EQ(out.rfind("New window size: 912x552\n", 0), 0u) << out;
    EXPECT_NE(out.find("Resizing grid to 114x46\n"), std::string::npos);
    EXPECT_NE(out.find("Resizing font to 8x12\n"), std::string::npos);
    EXPECT_EQ(gps.columns, 114);
    EXPECT_EQ(gps.rows, 46);
}

TEST_F(RendererLayout, InterfaceScalingPercentageRespectsTheMinimumGrid)
{
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID);
    init.interface_scaling_percentage = 200;
    std::string out = resize(1920, 1080);
    // 120 x 45 would be too few rows; the fit grows to 123 x 46, 15 x 22 tiles.
    EXPECT_NE(out.find("Resizing font to 15x22\n"), std::string::npos) << out;
    EXPECT_EQ(gps.columns, 128);
    EXPECT_EQ(gps.rows, 49);
}

TEST_F(RendererLayout, ZoomStepsAndTheirLimit)
{
    resize(1920, 1080);
    testing::internal::CaptureStdout();
    // Zooming out shows more of the map in smaller tiles; zooming in goes back.
    r->zoom(ZOOM_COMMAND_OUT);
    EXPECT_EQ(r->tile_h, 15);
    r->zoom(ZOOM_COMMAND_IN);
    EXPECT_EQ(r->tile_w, 10);
    EXPECT_EQ(r->tile_h, 16);
    EXPECT_EQ(r->zoom_offset, 0);
    // The screens post the raw kinds: 0 zooms in, to bigger tiles.
    static_assert(ZOOM_COMMAND_IN == 0 && ZOOM_COMMAND_OUT == 1);
    r->zoom(0);
    EXPECT_GT(r->tile_w * r->tile_h, 10 * 16);
    r->zoom(ZOOM_COMMAND_OUT);

    // Steps past the largest grid are not kept.
    for (int i = 0; i < 100; ++i)
        r->zoom(ZOOM_COMMAND_OUT);
    EXPECT_EQ(r->zoom_offset, 600);
    EXPECT_EQ(gps.columns, 768);
    r->zoom(ZOOM_COMMAND_IN);
    EXPECT_EQ(r->zoom_offset, 590);

    r->zoom(ZOOM_COMMAND_RESET);
    EXPECT_EQ(r->zoom_offset, 0);
    EXPECT_EQ(r->fit_offset, -67);
    std::string log = testing::internal::GetCapturedStdout();

    // Kind 3 changes no offset but still lays the grid out again.
    testing::internal::CaptureStdout();
    r->zoom(ZOOM_COMMAND_DISPLAY_MODE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Resizing font to 10x16\n");
    EXPECT_EQ(r->zoom_offset, 0);
}

TEST_F(RendererLayout, DisplayModeUsesWindowedOrConfiguredFullscreenSize)
{
    init.working_windowed_x = 1000;
    init.working_windowed_y = 700;
    std::string out = resize(1920, 1080);
    testing::internal::CaptureStdout();
    r->apply_display_mode();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("New window size: 1000x700\n", 0), 0u) << out;

    enabler.fullscreen = true;
    init.full_font.glyph_width = 16;
    init.full_font.glyph_height = 16;
    init.fullscreen_x = 1280;
    init.fullscreen_y = 800;
    testing::internal::CaptureStdout();
    r->apply_display_mode();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("New window size: 1280x800\nFont size: 16x16\n", 0), 0u) << out;
    EXPECT_EQ(init.working_fullscreen_x, 1280);
    EXPECT_EQ(init.working_fullscreen_y, 800);
}

TEST_F(RendererLayout, GridResizeReallocatesOnlyForANewSize)
{
    resize(1920, 1080);
    enabler.flags.fetch_and(~uint32_t(ENABLER_FLAG_RENDER));
    screen_cellst *cells = gps.main_grid.cells;
    r->grid_cols = gps.columns;
    r->grid_rows = gps.rows;
    r->resize_grid(1920, 1080);
    EXPECT_EQ(gps.main_grid.cells, cells);
    EXPECT_TRUE(enabler.flags.load() & ENABLER_FLAG_RENDER);
    EXPECT_GE(gps.redraw_level, 1);
    r->grid_cols = 150;
    r->resize_grid(1920, 1080);
    EXPECT_EQ(gps.columns, 150);
    EXPECT_EQ(init.grid_columns, 150);
}

TEST_F(RendererLayout, OverriddenGridSizeSkipsTheGridStep)
{
    enabler.saved_grid_sizes.emplace_back(100, 50);
    std::string out = resize(1920, 1080);
    enabler.saved_grid_sizes.clear();
    EXPECT_EQ(out.find("Resizing grid"), std::string::npos) << out;
    EXPECT_NE(out.find("Resizing font to 10x16"), std::string::npos);
}

TEST_F(RendererLayout, MouseInTheCentringMarginIsOutsideTheGrid)
{
    resize(1925, 1080);  // 192 columns of 10 pixels: margins of 2 and 3 pixels
    ASSERT_EQ(r->origin_x, 2);
    ASSERT_EQ(gps.columns, 192);
    struct caset {
        int x, y;
        bool inside;
        int32_t cx, cy;
    };
    // The last case lies right of the laid-out grid but inside the larger grid
    // chosen before the tile computation: it must not give column 192.
    const caset cases[] = {{1, 100, false, 0, 0},
                           {2, 100, true, 0, 6},
                           {1921, 1075, true, 191, 66},
                           {1922, 100, false, 0, 0}};
    for (const caset &c : cases) {
        SDL_WarpMouseInWindow(r->get_sdl_window(), c.x, c.y);
        SDL_PumpEvents();
        int32_t px = -7, py = -7, cx = -7, cy = -7;
        EXPECT_EQ(r->get_mouse_cell(px, py, cx, cy), c.inside) << c.x;
        if (c.inside) {
            EXPECT_EQ((std::pair{cx, cy}), (std::pair{c.cx, c.cy})) << c.x;
            EXPECT_EQ(px, c.x - 2);
        } else {
            EXPECT_EQ(cx, -7);  // outputs left alone
        }
    }
}
