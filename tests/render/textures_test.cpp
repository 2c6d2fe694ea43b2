// The texture table: slot reuse, sheet cutting, magenta keying, grey conversion
// and the report of a missing image.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/paths.h"
#include "core/support/scratch_folder.h"
#include "render/support/render_fixture.h"
#include "render/renderer.h"
#include "render/textures.h"
#include "ui/modals.h"
#include "ui/viewscreen.h"
#include "ui/widget.h"

namespace {

// Images are looked up under the two path roots; point both at a scratch folder.
class scoped_roots {
public:
    explicit scoped_roots(const scratch_folder &dir) { set_path_roots(dir.path(), dir.path()); }
    ~scoped_roots() { set_path_roots({}, {}); }
};

// Removes the warning modal a test opened on the top screen.
struct container_guard {
    ~container_guard() { get_top_screen()->widget_container.remove_child_by_name("Warning Modal"); }
};

void free_slot(textures &t, int32_t index)
{
    SDL_FreeSurface(t.surfaces[index]);
    t.surfaces[index] = nullptr;
    t.free_indices.push_back(index);
}

} // namespace

TEST(TextureTable, FreedSlotsAreReusedMostRecentFirst)
{
    textures t;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(t.add_blank_surface(2, 2), i);
    free_slot(t, 7);
    free_slot(t, 9);
    EXPECT_EQ(t.get_surface(9), nullptr);
    EXPECT_EQ(t.add_blank_surface(1, 1), 9);
    EXPECT_EQ(t.add_blank_surface(1, 1), 7);
    EXPECT_EQ(t.add_blank_surface(1, 1), 10);
    EXPECT_EQ(t.get_surface(11), nullptr);
    EXPECT_EQ(t.get_surface(-1), nullptr);
}

// The loader adds images on the simulation thread while the main thread looks
// surfaces up to draw them; the table grows (and moves its storage) meanwhile.
TEST(TextureTable, LookupsStaySoundWhileAnotherThreadAdds)
{
    textures t;
    const int32_t first = t.add_blank_surface(1, 1);
    SDL_Surface *const expected = t.get_surface(first);
    std::atomic<bool> done{false};
    std::atomic<int32_t> wrong{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (t.get_surface(first) != expected)
                ++wrong;
            if (t.size() < 1)
                ++wrong;
        }
    });
    for (int i = 0; i < 20000; ++i)
        t.add_surface(nullptr);
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(t.size(), 20001);
}

TEST(TextureTable, BlankSurfaceIsZeroedRgba)
{
    textures t;
    SDL_Surface *s = t.get_surface(t.add_blank_surface(3, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->Rmask, 0x000000ffu);
    EXPECT_EQ(s->format->Amask, 0xff000000u);
    EXPECT_EQ(pixel_of(s, 2, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(TextureTable, ReleaseKeepsStartupSetAndOffersHighestFreedFirst)
{
    textures t;
    for (int i = 0; i < 6; ++i)
        t.add_blank_surface(1, 1);
    t.startup_count = 3;
    free_slot(t, 4);  // already free before the release: offered again once
    t.release_runtime_surfaces();
    EXPECT_NE(t.get_surface(2), nullptr);
    EXPECT_EQ(t.get_surface(3), nullptr);
    EXPECT_EQ(t.get_surface(5), nullptr);
    EXPECT_EQ(t.free_indices, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(t.add_blank_surface(1, 1), 5);
}

TEST(TextureTable, GraphicsReloadsDoNotGrowTheTable)
{
    textures t;
    for (int i = 0; i < 3; ++i)
        t.add_blank_surface(1, 1);
    t.record_startup_count();
    // Each load adds pictures and leaves a position unused (a page that was
    // declared but never referenced); the release before the next load must
    // offer every position again, the unused one included.
    for (int load = 0; load < 4; ++load) {
        for (int i = 0; i < 4; ++i)
            t.add_blank_surface(1, 1);
        t.add_surface(nullptr);
        t.release_runtime_surfaces();
        EXPECT_EQ(t.size(), 8) << "load " << load;
    }
}

TEST(MagentaKey, MagentaBecomesTransparentBlackAndNearMagentaStays)
{
    SDL_Surface *s = make_rgba_surface(3, 1);
    set_pixel(s, 0, 0, 255, 0, 255, 255);
    set_pixel(s, 1, 0, 255, 0, 254, 255);
    set_pixel(s, 2, 0, 10, 20, 30, 0);  // already transparent: colour cleared
    SDL_Surface *keyed = key_magenta_to_alpha(s, true);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(pixel_of(keyed, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(pixel_of(keyed, 1, 0), (std::vector<uint8_t>{255, 0, 254, 255}));
    EXPECT_EQ(pixel_of(keyed, 2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    SDL_FreeSurface(keyed);

    // Without the key (and from a format without alpha) magenta stays opaque.
    SDL_Surface *rgb = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 255, 0, 255));
    SDL_Surface *plain = key_magenta_to_alpha(rgb, false);
    EXPECT_EQ(pixel_of(plain, 0, 0), (std::vector<uint8_t>{255, 0, 255, 255}));
    SDL_FreeSurface(plain);
    EXPECT_EQ(key_magenta_to_alpha(nullptr, true), nullptr);
}

TEST(SheetLoading, CutsRowByRowAndIgnoresTheRemainder)
{
    scratch_folder dir;
    // 256 x 100: each 16 x 16 cell gets a colour naming its column and row.
    SDL_Surface *sheet = make_rgba_surface(256, 100, 255, 0, 255, 255);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 16; ++c) {
            SDL_Rect cell{c * 16, r * 16, 16, 16};
            SDL_FillRect(sheet, &cell, SDL_MapRGBA(sheet->format, uint8_t(c), uint8_t(r), 7, 255));
        }
    ASSERT_EQ(IMG_SavePNG(sheet, dir.file("sheet.png").c_str()), 0);
    SDL_FreeSurface(sheet);
    scoped_roots roots(dir);
    const std::string path = "sheet.png";

    render_globals_guard guard;
    textures t;
    std::vector<int32_t> indices;
    int32_t tw = 0, th = 0;
    ASSERT_TRUE(t.load_multi_pdim(path, indices, 16, 6, false, &tw, &th));
    EXPECT_EQ(tw, 16);
    EXPECT_EQ(th, 16);
    ASSERT_EQ(indices.size(), 96u);
    EXPECT_EQ(t.size(), 96);
    for (int r : {0, 5})
        for (int c : {0, 9, 15}) {
            SDL_Surface *tile = t.get_surface(indices[r * 16 + c]);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->w, 16);
            EXPECT_EQ(pixel_of(tile, 15, 15), (std::vector<uint8_t>{uint8_t(c), uint8_t(r), 7, 255}));
        }

    // Cutting 100 rows into 16-pixel tiles leaves 6 rows: 100 / 16 = 6.
    int32_t cut[16 * 7] = {};
    ASSERT_TRUE(t.load_multi_pdim(path, cut, 16, 7, true, &tw, &th));
    EXPECT_EQ(th, 14);
    enabler.main_queue.clear();
}

TEST(SheetLoading, WholeImageStaysASurfaceWithoutARenderer)
{
    scratch_folder dir;
    SDL_Surface *img = make_rgba_surface(5, 3, 255, 0, 255, 255);
    ASSERT_EQ(IMG_SavePNG(img, dir.file("img.png").c_str()), 0);
    SDL_FreeSurface(img);
    scoped_roots roots(dir);
    const std::string path = "img.png";
    render_globals_guard guard;
    cached_texturest out;
    ASSERT_FALSE(enabler.renderer);
    ASSERT_TRUE(enabler.textures->load(path, false, out));
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 3);
    ASSERT_NE(out.surface, nullptr);
    EXPECT_EQ(pixel_of(out.surface, 0, 0)[3], 0);  // keyed even though the flag is false
    SDL_FreeSurface(out.surface);
    out.surface = nullptr;
}

TEST(Grayscale, WeightsAndClamping)
{
    render_globals_guard guard;
    struct caset {
        uint8_t r, g, b;
        uint8_t grey;
    };
    const caset cases[] = {
        {255, 255, 255, 255}, // the weights sum to 1 within float: clamped to 255
        {255, 0, 0, 76},      // 76.5 truncated
        {0, 255, 0, 150},     // 150.45
        {0, 0, 255, 28},      // 28.05
        {0, 0, 0, 0},
    };
    for (const caset &c : cases) {
        int32_t i = enabler.textures->add_blank_surface(1, 1);
        SDL_Surface *s = enabler.textures->get_surface(i);
        set_pixel(s, 0, 0, c.r, c.g, c.b, 77);
        grayscale_texture(i);
        EXPECT_EQ(pixel_of(s, 0, 0), (std::vector<uint8_t>{c.grey, c.grey, c.grey, 77}))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // An index beyond the table or a freed slot is ignored.
    grayscale_texture(enabler.textures->size() + 5);
    enabler.main_queue.clear();
}

// Tile counts come from definition files: the index list is sized only once
// the image is known to hold that many tiles, never before it is read.
TEST(SheetLoading, TileCountsBeyondTheImageAllocateNothing)
{
    scratch_folder dir;
    SDL_Surface *sheet = make_rgba_surface(8, 4, 1, 2, 3, 255);
    ASSERT_EQ(IMG_SavePNG(sheet, dir.file("sheet.png").c_str()), 0);
    SDL_FreeSurface(sheet);
    scoped_roots roots(dir);
    render_globals_guard guard;
    std::vector<std::string> missing;
    set_missing_image_handler([&](const std::string &path) { missing.push_back(path); });
    textures t;
    int32_t tw = -1, th = -1;
    struct caset {
        const char *path;
        int32_t cols, rows;
    };
    for (const caset &c : {caset{"nowhere.png", 4096, 4096}, caset{"sheet.png", 4096, 4096},
                           caset{"sheet.png", 9, 1}, caset{"sheet.png", 1, 5}}) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        std::vector<int32_t> indices;
        EXPECT_FALSE(t.load_multi_pdim(c.path, indices, c.cols, c.rows, true, &tw, &th));
        EXPECT_EQ(indices.capacity(), 0u);
        EXPECT_EQ(t.size(), 0);
    }
    set_missing_image_handler({});
    EXPECT_EQ(missing, std::vector<std::string>{"nowhere.png"});
    EXPECT_EQ((std::pair{tw, th}), (std::pair{-1, -1}));
}

TEST(MissingImageDeathTest, BeforeAWindowExistsReportsAndExitsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(enabler.renderer);
    auto load_missing = [] {
        textures t;
        int32_t idx[4] = {};
        int32_t tw = 0;
        t.load_multi_pdim("data/art/no_such_sheet.png", idx, 2, 2, true, &tw, &tw);
    };
    EXPECT_EXIT(load_missing(), ::testing::ExitedWithCode(1),
                "Not found: data/art/no_such_sheet.png");
}

namespace {

class WithWindow : public video_test {
protected:
    void SetUp() override
    {
        init.windowed_x = 912;
        init.windowed_y = 552;
        auto window = std::make_unique<renderer_2d>();
        ASSERT_TRUE(window->init_window(912, 552));
        enabler.renderer = std::move(window);
    }
    void TearDown() override { enabler.renderer.reset(); }
    render_globals_guard guard;
};

} // namespace

TEST_F(WithWindow, WholeImageBecomesATexture)
{
    scratch_folder dir;
    SDL_Surface *img = make_rgba_surface(5, 3, 1, 2, 3, 255);
    ASSERT_EQ(IMG_SavePNG(img, dir.file("img.png").c_str()), 0);
    SDL_FreeSurface(img);
    scoped_roots roots(dir);
    cached_texturest out;
    ASSERT_TRUE(enabler.textures->load("img.png", true, out));
    EXPECT_EQ(out.surface, nullptr);
    ASSERT_NE(out.texture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(out.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ((std::pair{w, h}), (std::pair{5, 3}));
}

TEST_F(WithWindow, MissingImageOpensTheWarningAndGoesOn)
{
    container_guard modal_cleanup;
    textures t;
    int32_t idx[4] = {3, 3, 3, 3};
    int32_t tw = 0, th = 0;
    EXPECT_FALSE(t.load_multi_pdim("data/art/absent.png", idx, 2, 2, true, &tw, &th));
    EXPECT_EQ(idx[0], 3);  // nothing stored
    EXPECT_EQ(t.size(), 0);
    // The warning is handed to the interface thread, which shows it at its
    // next frame.
    take_handed_modals();
    EXPECT_NE(get_top_screen()->widget_container.get_child("Warning Modal"), nullptr);
}
