// Lanczos resampling: window choice, same-size short cut, alpha handling and
// renormalised edge taps.
#include <gtest/gtest.h>

#include "render/resample.h"
#include "render/support/render_fixture.h"

// Checks the resampler from its parts up to whole surfaces: first the window choice and the kernel
// values, then resized images compared pixel by pixel. Flat, transparent and single-pixel inputs
// have results known without arithmetic, while the last test works out its weights by hand.
TEST(Lanczos, WindowFollowsTheShrinkFactor)
{
    struct caset {
        int32_t from, to;
        int window;
    };
    // The pairs close in on the switch points: 100 to 66 shrinks by 1.515 and gets window 2, 100
    // to 67 by 1.493 and gets 3. Enlarging also uses 3.
    const caset cases[] = {{32, 16, 1}, {32, 8, 1}, {32, 20, 2}, {32, 24, 3},
                           {32, 48, 3}, {8, 10, 3}, {100, 66, 2}, {100, 67, 3}};
    for (const caset &c : cases)
        EXPECT_EQ(lanczos_window(c.from, c.to), c.window) << c.from << "->" << c.to;
}

TEST(Lanczos, KernelShape)
{
    EXPECT_DOUBLE_EQ(lanczos_kernel(0.0, 3), 1.0);
    EXPECT_DOUBLE_EQ(lanczos_kernel(3.0, 3), 0.0);
    EXPECT_DOUBLE_EQ(lanczos_kernel(-2.0, 2), 0.0);
    // The sine of pi is not exactly zero in floating point, hence a tolerance here but not at the
    // window's edge.
    EXPECT_NEAR(lanczos_kernel(1.0, 3), 0.0, 1e-12);  // zero at the integers
    EXPECT_NEAR(lanczos_kernel(0.5, 3), 0.6079, 1e-4);
    EXPECT_DOUBLE_EQ(lanczos_kernel(0.5, 3), lanczos_kernel(-0.5, 3));
}

TEST(Lanczos, SameSizeReturnsTheSameSurfaceUntouched)
{
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(resample_surface(s, 4, 4), s);
    EXPECT_EQ(s->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
    SDL_FreeSurface(s);
}

TEST(Lanczos, SinglePixelEnlargesToUniformBlock)
{
    SDL_Surface *s = make_rgba_surface(1, 1, 200, 100, 50, 255);
    SDL_Surface *big = resample_surface(s, 4, 4);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->format->format, Uint32(SDL_PIXELFORMAT_ABGR8888));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel_of(big, x, y), (std::vector<uint8_t>{200, 100, 50, 255}));
    SDL_FreeSurface(big);
}

TEST(Lanczos, TransparentStaysTransparentAndFlatStaysFlat)
{
    // Widths 16, 20 and 48 from 32 use windows 1, 2 and 3 in turn.
    for (auto [w, h] : {std::pair{16, 16}, std::pair{20, 13}, std::pair{48, 40}}) {
        SDL_Surface *clear = resample_surface(make_rgba_surface(32, 24, 9, 9, 9, 0), w, h);
        SDL_Surface *flat = resample_surface(make_rgba_surface(32, 24, 10, 120, 240, 255), w, h);
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                // Only alpha is compared, since colour does not show at alpha 0.
                EXPECT_EQ(pixel_of(clear, x, y)[3], 0);
                EXPECT_EQ(pixel_of(flat, x, y), (std::vector<uint8_t>{10, 120, 240, 255}));
            }
        SDL_FreeSurface(clear);
        SDL_FreeSurface(flat);
    }
}

TEST(Lanczos, HalvingRenormalisesClippedTaps)
{
    // a = 1, support 2: target 0 takes sources 0-2, target 1 sources 1-3, with
    // weights 0.8106, 0.8106, 0.0901 (mirrored) divided by their sum.
    SDL_Surface *s = make_rgba_surface(4, 1, 0, 0, 0, 255);
    const uint8_t values[4] = {0, 100, 200, 200};
    for (int x = 0; x < 4; ++x)
        set_pixel(s, x, 0, values[x], 0, 0, 255);
    SDL_Surface *half = resample_surface(s, 2, 1);
    // (100 * 0.8106 + 200 * 0.0901) / 1.7113 = 57.89; dividing by the unclipped sum 1.8014 would
    // give 55.
    EXPECT_EQ(pixel_of(half, 0, 0)[0], 58);   // 57.89
    EXPECT_EQ(pixel_of(half, 1, 0)[0], 195);  // 194.74
    SDL_FreeSurface(half);
}
