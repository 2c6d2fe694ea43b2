// Pixel operations: alpha masks, quarter-turn rotation and translucent copies.
#include <gtest/gtest.h>

#include "render/support/render_fixture.h"
#include "render/surface_ops.h"

// Checks pixel operations on tiny surfaces whose results can be worked out by hand: scaling alpha
// by a mask, turning by quarter turns and making a half-transparent copy. Destinations start with
// values the right result does not contain, so pixels that were skipped or wrongly written can be
// told apart. The first two operations write into a surface the caller supplies, while the last
// adds a new entry to the texture table and therefore runs under the globals guard.
TEST(SurfaceOps, MaskScalesAlphaAndKeepsColour)
{
    SDL_Surface *src = make_rgba_surface(3, 1, 10, 20, 30, 255);
    set_pixel(src, 2, 0, 10, 20, 30, 200);
    // The mask is larger than the source and has a colour of its own, and neither may affect the
    // result. Only its alpha counts: 255 * 128 / 255 = 128, 255 * 0 = 0 and 200 * 255 / 255 = 200.
    SDL_Surface *mask = make_rgba_surface(4, 2, 99, 99, 99, 128);
    set_pixel(mask, 1, 0, 0, 0, 0, 0);
    set_pixel(mask, 2, 0, 0, 0, 0, 255);
    SDL_Surface *dst = make_rgba_surface(3, 1, 1, 2, 3, 4);
    mask_alpha_into(src, mask, dst);
    EXPECT_EQ(pixel_of(dst, 0, 0), (std::vector<uint8_t>{10, 20, 30, 128}));
    EXPECT_EQ(pixel_of(dst, 1, 0), (std::vector<uint8_t>{10, 20, 30, 0}));
    EXPECT_EQ(pixel_of(dst, 2, 0), (std::vector<uint8_t>{10, 20, 30, 200}));
    // Where a smaller mask does not reach it counts as transparent; nothing is
    // read past its end.
    SDL_Surface *small = make_rgba_surface(1, 1, 0, 0, 0, 255);
    // This mask covers only x = 0, so pixel 2 drops from alpha 200 to 0.
    mask_alpha_into(src, small, dst);
    EXPECT_EQ(pixel_of(dst, 0, 0)[3], 255);
    EXPECT_EQ(pixel_of(dst, 2, 0)[3], 0);
    for (SDL_Surface *s : {src, mask, dst, small})
        SDL_FreeSurface(s);
}

TEST(SurfaceOps, RotationByQuarterTurns)
{
    // 3 x 2 source, pixel value = 10 * row + column in the red byte.
    SDL_Surface *src = make_rgba_surface(3, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            set_pixel(src, j, i, uint8_t(10 * i + j), 0, 0, 255);
    struct caset {
        int angle, w, h;
        std::vector<std::vector<int>> rows;  // expected red bytes, row by row
    };
    // Turns are clockwise: at 90 the left column, read from bottom to top, becomes the top row
    // {10, 0}. Quarter turns of 90 and 270 swap width and height.
    const caset cases[] = {
        {0, 3, 2, {{0, 1, 2}, {10, 11, 12}}},
        {90, 2, 3, {{10, 0}, {11, 1}, {12, 2}}},
        {180, 3, 2, {{12, 11, 10}, {2, 1, 0}}},
        {270, 2, 3, {{2, 12}, {1, 11}, {0, 10}}},
    };
    for (const caset &c : cases) {
        SDL_Surface *dst = make_rgba_surface(c.w, c.h, 99, 0, 0, 0);
        rotate_copy_into(src, dst, c.angle);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(pixel_of(dst, x, y)[0], c.rows[y][x]) << c.angle << " at " << x << "," << y;
        SDL_FreeSurface(dst);
    }
    SDL_Surface *untouched = make_rgba_surface(3, 3, 99, 0, 0, 0);
    // An angle that is not a quarter turn writes nothing, so the 99 stays.
    rotate_copy_into(src, untouched, 45);
    EXPECT_EQ(pixel_of(untouched, 0, 0)[0], 99);
    // A destination of the wrong shape for a quarter turn is left alone.
    SDL_Surface *wrong = make_rgba_surface(3, 2, 99, 0, 0, 0);
    rotate_copy_into(src, wrong, 90);
    EXPECT_EQ(pixel_of(wrong, 0, 0)[0], 99);
    for (SDL_Surface *s : {src, untouched, wrong})
        SDL_FreeSurface(s);
}

TEST(SurfaceOps, TranslucentCopyHalvesAlpha)
{
    render_globals_guard guard;
    auto &t = *enabler.textures;
    int32_t before = t.size();
    // An index past the end gives 0 and adds no texture, which is why a real copy is checked
    // against 0 below.
    EXPECT_EQ(make_translucent_copy(before + 3), 0);
    EXPECT_EQ(t.size(), before);

    int32_t src = t.add_blank_surface(2, 1);
    set_pixel(t.get_surface(src), 0, 0, 40, 50, 60, 255);
    set_pixel(t.get_surface(src), 1, 0, 40, 50, 60, 0);
    // If this setting leaked into the copy, its alpha would be near 100 instead of 128.
    SDL_SetSurfaceAlphaMod(t.get_surface(src), 200);
    int32_t copy = make_translucent_copy(src);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(pixel_of(t.get_surface(copy), 0, 0), (std::vector<uint8_t>{40, 50, 60, 128}));
    EXPECT_EQ(pixel_of(t.get_surface(copy), 1, 0)[3], 0);
    // Starting from 0 ensures that the 200 was really read from the surface.
    Uint8 mod = 0;
    SDL_GetSurfaceAlphaMod(t.get_surface(src), &mod);
    EXPECT_EQ(mod, 200);  // the source's settings are restored
}
