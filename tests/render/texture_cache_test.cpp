// The texture cache: key identity, composition with colours and background, and
// when a texture is resampled rather than left to the SDL renderer's stretch.
#include <gtest/gtest.h>

#include <cmath>

#include "render/renderer.h"
#include "render/support/render_fixture.h"

TEST(TextureKey, EqualityAndHash)
{
    // The values run picture index, foreground red, green, blue, background red, green, blue, then
    // flags. Flipping bit 2 below turns flags 6 into 4.
    texture_key a{5, 1, 0.5f, 0, 0, 0, 0.25f, 6};
    texture_key b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(texture_key_hash{}(a), texture_key_hash{}(b));
    b.flags ^= 2;  // the "keep apart" bit alone makes a different entry
    EXPECT_FALSE(a == b);
    b = a;
    b.bg_b = 0.5f;
    EXPECT_FALSE(a == b);
    texture_key n = a;
    n.fg_g = std::nanf("");
    // Equality compares the floats by value, so a key holding a NaN does not even match itself and
    // no lookup could find its entry again.
    EXPECT_FALSE(n == n);
    // A release queued with a negative zero must find the entry drawn with +0.
    texture_key z = a;
    z.fg_b = -0.0f;
    z.bg_r = -0.0f;
    ASSERT_TRUE(z == a);
    // Plus and minus zero differ in their bits but compare equal, and equal keys must hash alike,
    // so the hash cannot be taken from the raw float bits.
    EXPECT_EQ(texture_key_hash{}(z), texture_key_hash{}(a));
}

namespace {

// Gives every test a renderer whose tile size equals its natural size, 8 by 12, so glyphs draw
// unscaled until a test changes that. The half-opaque glyph lets one picture show both foreground
// and background.
class TextureCache : public video_test {
protected:
    void SetUp() override
    {
        init.windowed_x = 912;
        init.windowed_y = 552;
        init.texture_filter = INIT_TEXTURE_FILTER_AUTO;
        enabler.fullscreen = false;
        ASSERT_TRUE(r->init_window(912, 552));
        r->natural_tile_w = 8;
        r->natural_tile_h = 12;
        r->tile_w = 8;
        r->tile_h = 12;
        // A glyph: left half opaque white, right half transparent.
        glyph = enabler.textures->add_blank_surface(8, 12);
        SDL_Surface *s = enabler.textures->get_surface(glyph);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 4; ++x)
                set_pixel(s, x, y, 255, 255, 255, 255);
    }

    SDL_Point texture_size(const texture_key &k)
    {
        // A null texture leaves {-1, -1}, which no expected size equals, so a failed lookup shows
        // up as a size mismatch.
        SDL_Texture *t = r->get_texture(k);
        SDL_Point p{-1, -1};
        if (t)
            SDL_QueryTexture(t, nullptr, nullptr, &p.x, &p.y);
        return p;
    }

    // Draws the key at (0, 0) over black and reads back the pixel at x.
    std::vector<uint8_t> drawn_pixel(const texture_key &k, int x)
    {
        r->clear_window();
        r->draw_key(k, 0, 0, 8, 12);
        uint8_t px[4] = {};
        // Row 5 lies inside the 12-row glyph. Columns 0 to 3 sample its opaque half, columns 4 to
        // 7 whatever lies behind the transparent half.
        SDL_Rect one{x, 5, 1, 1};
        SDL_RenderReadPixels(r->get_sdl_renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        return {px[0], px[1], px[2]};
    }

    // Declared before the renderer, so it is constructed first and destroyed after it; the
    // renderer's whole life falls inside the guard's.
    render_globals_guard guard;
    std::unique_ptr<renderer_2d> r = std::make_unique<renderer_2d>();
    int32_t glyph = 0;
};

} // namespace

TEST_F(TextureCache, ComposesForegroundOverBackground)
{
    // White tinted by the red foreground reads 255, 0, 0 at column 1, while the transparent column
    // 6 lets the blue background through.
    texture_key filled{glyph, 1, 0, 0, 0, 0, 1, 6};
    EXPECT_EQ(drawn_pixel(filled, 1), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(drawn_pixel(filled, 6), (std::vector<uint8_t>{0, 0, 255}));
    // Flags 7 add bit 1 to the 6 above. The blue background is then not painted, so column 6 keeps
    // the black of the cleared window.
    texture_key unfilled{glyph, 0, 1, 0, 0, 0, 1, 7};
    EXPECT_EQ(drawn_pixel(unfilled, 1), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(drawn_pixel(unfilled, 6), (std::vector<uint8_t>{0, 0, 0}));
    // The source surface keeps its own colour modulation afterwards.
    Uint8 cr = 0, cg = 0, cb = 0;
    // The surface is shared by every key that names this glyph, so a tint left on it would carry
    // over into textures composed later.
    SDL_GetSurfaceColorMod(enabler.textures->get_surface(glyph), &cr, &cg, &cb);
    EXPECT_EQ((std::tuple{cr, cg, cb}), (std::tuple{Uint8(255), Uint8(255), Uint8(255)}));
}

TEST_F(TextureCache, KeysDifferingOnlyInTheSpareBitAreSeparateEntries)
{
    SDL_Texture *a = r->get_texture(texture_key{glyph, 1, 1, 1, 0, 0, 0, 4});
    SDL_Texture *b = r->get_texture(texture_key{glyph, 1, 1, 1, 0, 0, 0, 6});
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Asking for the first key again must return the same pointer, and the count of 2 shows that
    // no third entry was made.
    EXPECT_EQ(r->get_texture(texture_key{glyph, 1, 1, 1, 0, 0, 0, 4}), a);
    EXPECT_EQ(r->texture_cache.size(), 2u);
}

TEST_F(TextureCache, MissingSurfaceGivesNullAndKeepsAnEmptyEntry)
{
    texture_key k{enabler.textures->size() + 10, 1, 1, 1, 0, 0, 0, 6};
    EXPECT_EQ(r->get_texture(k), nullptr);
    EXPECT_EQ(r->get_texture(k), nullptr);
    // This must stop the test on failure: the operator[] on the next line would insert an empty
    // entry itself and then pass its check.
    ASSERT_EQ(r->texture_cache.count(k), 1u);
    EXPECT_EQ(r->texture_cache[k].texture, nullptr);
}

TEST_F(TextureCache, QueuedReleaseAndClearRebuildOnNextUse)
{
    texture_key k{glyph, 1, 1, 1, 0, 0, 0, 6};
    r->get_texture(k);
    r->queue_texture_release(glyph, 1, 1, 1, 0, 0, 0, 6);
    r->queue_texture_release(glyph, 0.5f, 1, 1, 0, 0, 0, 6);  // not cached: skipped
    r->release_queued_textures();
    EXPECT_EQ(r->texture_cache.count(k), 0u);
    EXPECT_TRUE(r->release_queue.empty());
    // Puts an entry back first; otherwise the cache would already be empty and the check after
    // init_window would prove nothing.
    r->get_texture(k);
    // Every window set-up empties the cache.
    r->init_window(912, 552);
    EXPECT_TRUE(r->texture_cache.empty());
}

TEST_F(TextureCache, AutoFilterResamplesOnlyAwayFromWholeMultiples)
{
    int32_t tile32 = enabler.textures->add_blank_surface(32, 32);
    struct caset {
        const char *what;
        int32_t filter;
        bool map_scaling;
        int32_t map_zoom, tile_w, tile_h;
        int32_t index_is_tile32;
        SDL_Point size;
    };
    // Zoom is measured against 128: 192 / 128 = 1.5 turns 32 pixels into 48, and 136 / 128 =
    // 1.0625 gives 34. Without map scaling the ratio is tile to font, 10 / 8 = 1.25. A size equal
    // to the source means the stretch is left to the SDL renderer.
    const caset cases[] = {
        {"map zoom 192 is resampled", INIT_TEXTURE_FILTER_AUTO, true, 192, 8, 12, 1, {48, 48}},
        {"map zoom 256 is a whole multiple", INIT_TEXTURE_FILTER_AUTO, true, 256, 8, 12, 1, {32, 32}},
        {"map zoom 136 is near one", INIT_TEXTURE_FILTER_AUTO, true, 136, 8, 12, 1, {32, 32}},
        {"lanczos always resamples", INIT_TEXTURE_FILTER_LANCZOS, true, 136, 8, 12, 1, {34, 34}},
        {"nearest never resamples", INIT_TEXTURE_FILTER_NEAREST, true, 192, 8, 12, 1, {32, 32}},
        {"10-pixel tile over an 8-pixel font", INIT_TEXTURE_FILTER_AUTO, false, 192, 10, 15, 0, {10, 15}},
        {"16-pixel tile over an 8-pixel font", INIT_TEXTURE_FILTER_AUTO, false, 192, 16, 24, 0, {8, 12}},
    };
    for (const caset &c : cases) {
        init.texture_filter = c.filter;
        r->map_scaling = c.map_scaling;
        r->map_zoom = c.map_zoom;
        r->tile_w = c.tile_w;
        r->tile_h = c.tile_h;
        // The key carries neither zoom nor filter, so without this the next case would get the
        // texture made for the previous one.
        r->clear_texture_cache();
        texture_key k{c.index_is_tile32 ? tile32 : glyph, 1, 1, 1, 0, 0, 0, 4};
        SDL_Point p = texture_size(k);
        EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{c.size.x, c.size.y})) << c.what;
    }
    r->map_scaling = false;
}

// With the software renderer, a grid drawn again unchanged takes every cell's
// texture from the cache: a frame composes nothing new and draws the same
// pixels; a cell whose colour changes gets its new texture on the next frame.
TEST_F(TextureCache, AnUnchangedGridReusesItsTexturesOnTheNextFrame)
{
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_SOFTWARE);
    r = std::make_unique<renderer_2d>();
    ASSERT_TRUE(r->init_window(912, 552));
    // SetUp gave these sizes to the renderer that has just been replaced, so the new one needs
    // them again.
    r->natural_tile_w = r->tile_w = 8;
    r->natural_tile_h = r->tile_h = 12;
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(r->get_sdl_renderer(), &info), 0);
    ASSERT_STREQ(info.name, "software");
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    // Any character in any of these fonts now draws the test glyph, whichever font the grid picks.
    for (init_fontst *font : {&init.font, &init.basic_font, &init.full_font})
        std::fill(std::begin(font->glyph_texpos), std::end(font->glyph_texpos), glyph);
    // Four columns of 8 pixels make 32 and three rows of 12 make 36.
    r->relayout_grids(4, 3, 32, 36, 8, 12);

    using cache_view = std::vector<std::pair<texture_key, SDL_Texture *>>;
    auto cache_now = [&] {
        cache_view out;
        for (const auto &[key, entry] : r->texture_cache)
            out.emplace_back(key, entry.texture);
        return out;
    };
    // Compares position by position, which works because a map that has not been modified iterates
    // in the same order. Comparing pointers as well catches an entry replaced under the same key.
    auto same = [](const cache_view &a, const cache_view &b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].first == b[i].first) || a[i].second != b[i].second)
                return false;
        return true;
    };
    struct frame_case {
        uint8_t red, green;  // the cell's foreground for this frame
        bool composes;       // the frame adds a cache entry
    };
    const frame_case frames[] = {{200, 0, true}, {200, 0, false}, {0, 200, true}, {0, 200, false}};
    cache_view before;
    for (const frame_case &f : frames) {
        SCOPED_TRACE(testing::Message() << int(f.red) << "," << int(f.green));
        // Cells are stored column by column, so this is column 1, row 1, with its top left corner
        // at pixel 8, 12.
        screen_cellst &cell = gps.main_grid.cells[1 * gps.rows + 1];
        cell.ch = 'A';
        cell.fg[0] = f.red;
        cell.fg[1] = f.green;
        // The blue background makes the pixel check stricter: the expected blue of 0 holds only if
        // the glyph covers the sampled point.
        cell.bg[2] = 100;
        r->clear_window();
        r->draw_screen_grids();
        uint8_t px[4] = {};
        SDL_Rect one{8 + 1, 12 + 5, 1, 1};  // inside the glyph's opaque half
        SDL_RenderReadPixels(r->get_sdl_renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        EXPECT_EQ((std::vector<uint8_t>{px[0], px[1], px[2]}), (std::vector<uint8_t>{f.red, f.green, 0}));
        const cache_view now = cache_now();
        if (f.composes)
            EXPECT_GT(now.size(), before.size());
        else
            EXPECT_TRUE(same(now, before)) << "the unchanged frame rebuilt a texture";
        before = now;
    }
}
