// Joining a creature's tile block into one image.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "render/callbacks.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/support/render_fixture.h"
#include "render/support/surface_levels.h"
#include "render/textures.h"

namespace {

class TileBlock : public ::testing::Test {
protected:
    TileBlock()
    {
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
    }
    // A 32 x 32 tile filled with one opaque grey level.
    int32_t tile(uint8_t level)
    {
        const int32_t id = enabler.textures->add_blank_surface(32, 32);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t *p = derived::pixel(s, x, y);
                p[0] = p[1] = p[2] = level;
                p[3] = 255;
            }
        SDL_UnlockSurface(s);
        return id;
    }
    // The grey level at (x, y) of the texture, 0 where transparent.
    int level(int32_t id, int x, int y) { return surface_level(id, x, y, 0); }
    render_globals_guard guard;
};

TEST_F(TileBlock, OneTileSitsBottomCentreAndTwoAreCentred)
{
    const int32_t a = tile(50), b = tile(90);
    const int32_t one = compose_tile_block_texture({a, 0, 0, 0, 0, 0}, 0);
    ASSERT_NE(one, 0);
    EXPECT_EQ(level(one, 32, 32), 50);
    EXPECT_EQ(level(one, 63, 63), 50);
    EXPECT_EQ(level(one, 31, 32), 0);
    EXPECT_EQ(level(one, 64, 63), 0);
    EXPECT_EQ(level(one, 40, 31), 0);
    // Redrawn into the same texture: the old picture is cleared first.
    EXPECT_EQ(compose_tile_block_texture({a, b, 0, 0, 0, 0}, one), one);
    EXPECT_EQ(level(one, 15, 40), 0);
    EXPECT_EQ(level(one, 16, 40), 50);
    EXPECT_EQ(level(one, 47, 40), 50);
    EXPECT_EQ(level(one, 48, 40), 90);
    EXPECT_EQ(level(one, 79, 63), 90);
    EXPECT_EQ(level(one, 80, 63), 0);
    // A full block keeps every tile in its cell.
    const int32_t full = compose_tile_block_texture({a, b, a, b, a, b}, 0);
    EXPECT_NE(full, one);
    EXPECT_EQ(level(full, 0, 0), 50);
    EXPECT_EQ(level(full, 95, 63), 90);
}

}  // namespace
