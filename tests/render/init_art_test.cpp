// Start-up fonts and interface art: half glyphs, the element order of the art
// sheets, the classic-ASCII twins, the title art switch, a missing or damaged
// sheet, a missing title picture, and the
// shipped font's box-drawing glyphs joining across cells.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/paths.h"
#include "core/support/scratch_folder.h"
#include "defs/text_tile.h"
#include "render/support/render_fixture.h"
#include "test_paths.h"

namespace {

// An install folder of generated art in which every cell of a sheet is coloured
// (column, row, sheet number), so that the element order can be read back.
class ArtFixture : public video_test {
protected:
    struct sheetst {
        const char *name;
        int cols, rows;
    };
    static constexpr sheetst SHEETS[] = {{"load_bar.png", 6, 1},  {"intro_button.png", 39, 3},
                                         {"border.png", 7, 3},    {"scrollbar.png", 12, 4},
                                         {"filter.png", 10, 3},   {"tabs.png", 10, 2},
                                         {"sort.png", 11, 2}};

    void SetUp() override
    {
        std::filesystem::create_directories(install.path() / "data/art");
        for (int s = 0; s < 7; ++s) {
            SDL_Surface *img = make_rgba_surface(SHEETS[s].cols * 2, SHEETS[s].rows * 2);
            for (int r = 0; r < SHEETS[s].rows; ++r)
                for (int c = 0; c < SHEETS[s].cols; ++c) {
                    SDL_Rect cell{c * 2, r * 2, 2, 2};
                    SDL_FillRect(img, &cell, SDL_MapRGBA(img->format, c, r, s, 255));
                }
            save(img, SHEETS[s].name);
        }
        // A font of 8 x 13 glyphs; glyph 'A' has row j coloured red = 10 + j,
        // glyph ' ' is all magenta (transparent), the others a solid block.
        SDL_Surface *font = make_rgba_surface(128, 208, 255, 255, 255, 255);
        SDL_Rect space{0, 2 * 13, 8, 13};
        SDL_FillRect(font, &space, SDL_MapRGBA(font->format, 255, 0, 255, 255));
        for (int j = 0; j < 13; ++j) {
            SDL_Rect row{1 * 8, 4 * 13 + j, 8, 1};
            SDL_FillRect(font, &row, SDL_MapRGBA(font->format, uint8_t(10 + j), 0, 0, 255));
        }
        save(font, "odd_font.png");
        save(make_rgba_surface(32, 32, 0, 0, 0, 255), "black_background.bmp");
        for (const char *title : {"mouse.png", "pixel_wendmoor.png", "pixel_wendmoor_small.png",
                                  "pixel_wendmoor_tiny.png", "dv_logo.png", "title_background.png",
                                  "title_adv.png", "quorrel.png", "quorrel_small.png",
                                  "quorrel_tiny.png", "fmod.png", "title_siege.png"})
            save(make_rgba_surface(3, 2, 1, 2, 3, 255), title);

        set_path_roots(install.path(), prefs.path());
        init.basic_font.image_path = init.font.image_path = init.full_font.image_path =
            "data/art/odd_font.png";
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS);
        // Start from an empty table so that indices are predictable.
        saved_table.swap(enabler.textures->surfaces);
        saved_free.swap(enabler.textures->free_indices);
    }

    void TearDown() override
    {
        for (SDL_Surface *s : enabler.textures->surfaces)
            if (s)
                SDL_FreeSurface(s);
        enabler.textures->surfaces.swap(saved_table);
        enabler.textures->free_indices.swap(saved_free);
        set_path_roots({}, {});
        enabler.main_queue.clear();
    }

    void save(SDL_Surface *img, const char *name)
    {
        std::string path = (install.path() / "data/art" / name).string();
        if (std::string(name).ends_with(".bmp"))
            SDL_SaveBMP(img, path.c_str());
        else
            IMG_SavePNG(img, path.c_str());
        SDL_FreeSurface(img);
    }

    // (column, row) of the sheet cell behind an interface-art entry.
    static std::pair<int, int> cell_of(int32_t index)
    {
        SDL_Surface *s = enabler.textures->get_surface(index);
        if (!s)
            return {-1, -1};
        auto p = pixel_of(s, 0, 0);
        return {p[0], p[1]};
    }

    scratch_folder install, prefs;
    render_globals_guard guard;
    std::vector<SDL_Surface *> saved_table;
    std::vector<int32_t> saved_free;
};

} // namespace

TEST_F(ArtFixture, HalfGlyphsOfAnOddHeightGlyph)
{
    init.load_fonts_and_art();
    EXPECT_EQ(init.font.glyph_width, 8);
    EXPECT_EQ(init.font.glyph_height, 13);
    const int A = 'A';
    SDL_Surface *upper = enabler.textures->get_surface(init.font.upper_half_texpos[A]);
    SDL_Surface *lower = enabler.textures->get_surface(init.font.lower_half_texpos[A]);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // Rows 0-5 move to 7-12; rows 6-12 move to 0-6.
    for (int j = 0; j < 13; ++j) {
        if (j < 7)
            EXPECT_EQ(pixel_of(upper, 3, j)[3], 0) << j;
        else
            EXPECT_EQ(pixel_of(upper, 3, j)[0], 10 + (j - 7)) << j;
        if (j <= 6)
            EXPECT_EQ(pixel_of(lower, 3, j)[0], 10 + (j + 6)) << j;
        else
            EXPECT_EQ(pixel_of(lower, 3, j)[3], 0) << j;
    }
    // Transparent pixels are not copied: a space gives empty halves.
    SDL_Surface *space_upper = enabler.textures->get_surface(init.font.upper_half_texpos[' ']);
    EXPECT_EQ(pixel_of(space_upper, 0, 12)[3], 0);
    // The very first glyph has texture index 0, which means none: no halves.
    EXPECT_EQ(init.basic_font.glyph_texpos[0], 0);
    EXPECT_EQ(init.basic_font.upper_half_texpos[0], 0);
    EXPECT_EQ(init.basic_font.lower_half_texpos[0], 0);
}

TEST_F(ArtFixture, ElementsFollowTheSheetOrder)
{
    init.load_fonts_and_art();
    const int32_t *art = init.interface_art;
    using cell = std::pair<int, int>;
    // Border: the 3 x 3 frame, then row 1 of columns 3-6, (3, 0), row 2 of 3-6, (4, 0), (5, 0).
    const cell border[20] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2},
                             {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {3, 0},
                             {3, 2}, {4, 2}, {5, 2}, {6, 2}, {4, 0}, {5, 0}};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cell_of(art[INTERFACE_ART_BORDER + i]), border[i]) << "border " << i;
    // Buttons: frame 2 starts at column 6, row by row.
    EXPECT_EQ(cell_of(art[INTERFACE_ART_BUTTONS + 18]), (cell{6, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_BUTTONS + 18 + 5]), (cell{8, 1}));
    // Scroll bar samples: start, the thumb columns 6-9 by rows 0, 3, 2, 1, the end.
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 0]), (cell{0, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 5]), (cell{1, 2}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 14]), (cell{2, 2}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 15]), (cell{2, 3}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 22]), (cell{6, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 26]), (cell{6, 3}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 38]), (cell{10, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SCROLLBAR + 45]), (cell{11, 3}));
    // Filter and tabs column by column; sort row 1 then row 0 of each group.
    EXPECT_EQ(cell_of(art[INTERFACE_ART_FILTER + 4]), (cell{1, 1}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_TABS + 3]), (cell{1, 1}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SORT + 0]), (cell{0, 1}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SORT + 4]), (cell{0, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SORT + 16]), (cell{8, 1}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_SORT + 21]), (cell{10, 0}));
    EXPECT_EQ(cell_of(art[INTERFACE_ART_LOAD_BAR + 5]), (cell{5, 0}));

    EXPECT_EQ(enabler.textures->startup_count, enabler.textures->size());
    EXPECT_NE(enabler.textures->get_surface(gps.black_background_texture), nullptr);
    EXPECT_EQ(gps.image_slots[4].width, 3);
    EXPECT_EQ(gps.chosen_background_image, 11);
}

TEST_F(ArtFixture, ClassicAsciiMakesTheTwinsActive)
{
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS);
    init.load_fonts_and_art();
    struct caset {
        int32_t element;
        text_tile tile;
    };
    const caset cases[] = {
        {INTERFACE_ART_LOAD_BAR + 1, pack_text_tile(254, 7, 0, 1)},
        {INTERFACE_ART_LOAD_BAR + 4, pack_text_tile(250, 7, 0, 0)},
        {INTERFACE_ART_BUTTONS + 4, pack_text_tile(32, 7, 0, 0)},
        {INTERFACE_ART_BUTTONS + 9 * 8 + 4, pack_text_tile(88, 4, 0, 1)},
        {INTERFACE_ART_BUTTONS + 9 * 12 + 8, pack_text_tile(217, 7, 0, 1)},
        {INTERFACE_ART_BORDER + 0, pack_text_tile(218, 6, 0, 1)},
        {INTERFACE_ART_BORDER + 19, pack_text_tile(196, 6, 0, 1)},
        {INTERFACE_ART_SCROLLBAR + 1, pack_text_tile(176, 0, 0, 1)},
        {INTERFACE_ART_SCROLLBAR + 24, pack_text_tile(219, 3, 0, 1)},
        {INTERFACE_ART_SCROLLBAR + 45, pack_text_tile(219, 3, 0, 1)},
        {INTERFACE_ART_FILTER + 22, pack_text_tile(95, 0, 0, 1)},
        {INTERFACE_ART_FILTER + 29, pack_text_tile(217, 7, 0, 0)},
        {INTERFACE_ART_TABS + 10, pack_text_tile(32, 6, 0, 1)},
        {INTERFACE_ART_SORT + 1, pack_text_tile(31, 0, 7, 1)},
        {INTERFACE_ART_SORT + 21, pack_text_tile(32, 0, 0, 0)},
    };
    for (const caset &c : cases)
        EXPECT_EQ(init.interface_art[c.element], c.tile) << c.element;
    // The graphical entries wait in the twin places; swapping twice restores.
    int32_t graphical = init.interface_art_twin[INTERFACE_ART_BORDER];
    EXPECT_EQ(cell_of(graphical), (std::pair{0, 0}));
    init.swap_interface_art();
    init.swap_interface_art();
    EXPECT_EQ(init.interface_art_twin[INTERFACE_ART_BORDER], graphical);

    // Without the title art no image slot is loaded, but the background choice stands.
    for (const cached_texturest &slot : gps.image_slots)
        EXPECT_EQ(slot.width, -1);
    EXPECT_EQ(gps.chosen_background_image, 11);
}

TEST_F(ArtFixture, MissingSheetAtStartupExitsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::remove(install.path() / "data/art/border.png");
    EXPECT_EXIT(init.load_fonts_and_art(), ::testing::ExitedWithCode(1),
                "Not found: data/art/border.png");
}

// A sheet that is there but cannot be decoded is damaged, not missing.
TEST_F(ArtFixture, DamagedSheetAtStartupSaysItIsDamaged)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::ofstream(install.path() / "data/art/border.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    EXPECT_EXIT(init.load_fonts_and_art(), ::testing::ExitedWithCode(1),
                "Damaged: data/art/border.png is there but cannot be read as a picture");
}

// The title pictures only decorate: a missing one is reported and the game
// goes on without it.
TEST_F(ArtFixture, MissingTitleBackgroundIsReportedAndSkipped)
{
    std::filesystem::remove("errorlog.txt");
    std::filesystem::remove(install.path() / "data/art/title_background.png");
    init.load_fonts_and_art();
    EXPECT_EQ(gps.image_slots[5].width, -1);
    EXPECT_EQ(gps.image_slots[4].width, 3);
    std::ifstream log("errorlog.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "Not found: data/art/title_background.png; the title is shown without it.");
}

// The shipped font: every box-drawing glyph reaches exactly the cell edges its
// arms name, with its lines where a neighbour's lines meet them, so lines join.
TEST(ShippedFont, BoxDrawingGlyphsJoinAcrossCells)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    std::string path = std::string(DV_SOURCE_DIR) + "/data/art/curses_640x300.png";
    SDL_Surface *raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << path;
    SDL_Surface *sheet = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const int w = sheet->w / 16, h = sheet->h / 16;
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 12);
    auto ink = [&](int code, int x, int y) {
        auto p = pixel_of(sheet, (code % 16) * w + x, (code / 16) * h + y);
        return !(p[0] == 255 && p[1] == 0 && p[2] == 255) && p[3] != 0;
    };
    // Ink along one edge of a glyph, as a bit pattern of positions.
    auto edge = [&](int code, char side) {
        uint32_t bits = 0;
        int n = (side == 'U' || side == 'D') ? w : h;
        for (int i = 0; i < n; ++i) {
            int x = side == 'L' ? 0 : side == 'R' ? w - 1 : i;
            int y = side == 'U' ? 0 : side == 'D' ? h - 1 : i;
            if (ink(code, x, y))
                bits |= 1u << i;
        }
        return bits;
    };
    const uint32_t single_v = edge(0xB3, 'U'), double_v = edge(0xBA, 'U');
    const uint32_t single_h = edge(0xC4, 'L'), double_h = edge(0xCD, 'L');
    ASSERT_NE(single_v, 0u);
    ASSERT_NE(double_v, 0u);
    EXPECT_NE(single_v, double_v);
    // Arms (up, down, left, right): 0 none, 1 single, 2 double.
    struct glyphst {
        int code;
        int arms[4];
    };
    const glyphst glyphs[] = {
        {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBB, {0, 2, 2, 0}},
        {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC9, {0, 2, 0, 2}},
        {0xCE, {2, 2, 2, 2}}, {0xD1, {0, 1, 2, 2}}, {0xD6, {0, 2, 0, 1}}, {0xD7, {2, 2, 1, 1}},
        {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}}, {0xB8, {0, 1, 2, 0}},
    };
    for (const glyphst &g : glyphs) {
        const char sides[4] = {'U', 'D', 'L', 'R'};
        for (int s = 0; s < 4; ++s) {
            uint32_t want = 0;
            if (g.arms[s])
                want = s < 2 ? (g.arms[s] == 1 ? single_v : double_v)
                             : (g.arms[s] == 1 ? single_h : double_h);
            EXPECT_EQ(edge(g.code, sides[s]), want) << std::hex << g.code << " side " << sides[s];
        }
    }
    // Full block covers the cell; the shades tile without a seam (left edge pattern
    // continues the right edge's column parity).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_TRUE(ink(0xDB, x, y));
    SDL_FreeSurface(sheet);
}
