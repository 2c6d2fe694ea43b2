// Battering-ram tiles composed in the colours of their materials.
#include <gtest/gtest.h>

#include <memory>

#include "defs/world_raws.h"
#include "render/map_viewport.h"
#include "render/recoloured_tiles.h"
#include "render/support/render_fixture.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

// Fills single texture slots with tiny surfaces and asks for composed tiles by key, checking
// pixels, texture count and the caller-held cache. The fixture empties the shared texture table,
// writes its own palette and adds one colour record, then puts table and palette back and clears
// the descriptors. Each test calls put for the layers its key needs before asking for the tile,
// because a failed result is cached too.
class RecolouredTiles : public ::testing::Test {
protected:
    render_globals_guard guard;
    std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
    uint8_t saved_palette[18][3];
    std::vector<std::unique_ptr<recoloured_tile_entryst>> cache;

    RecolouredTiles()
    {
        std::memcpy(saved_palette, gps.default_recolor_palette, sizeof saved_palette);
        // With the slots reset, a layer exists only if a test puts it there.
        gps.texture_indices.reset();
        // The tests read texture 0 as no tile, so a filler surface goes in first when the store is
        // empty.
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        // Palette entry n is (n, n, n); the one colour record paints entry 1 red.
        for (int n = 0; n < 18; ++n)
            std::fill_n(gps.default_recolor_palette[n], 3, uint8_t(n));
        auto *rec = new descriptor_color_rawst();
        rec->recolor_shades[1][0] = 255;
        rec->recolor_shades[1][1] = rec->recolor_shades[1][2] = 0;
        world.raws.descriptors.colors.push_back(rec);
    }
    ~RecolouredTiles() override
    {
        world.raws.descriptors.clear();
        gps.texture_indices = *saved;
        std::memcpy(gps.default_recolor_palette, saved_palette, sizeof saved_palette);
    }
    SDL_Surface *put(int32_t slot, uint8_t grey, uint8_t a)
    {
        // The returned surface is the stored one, so later set_pixel calls change what gets
        // composed.
        gps.texture_indices.slot[slot] = enabler.textures->add_surface(make_rgba_surface(2, 1, grey, grey, grey, a));
        return enabler.textures->get_surface(gps.texture_indices.slot[slot]);
    }
};

TEST_F(RecolouredTiles, LayersComposeInTheirRecordsColours)
{
    const int32_t east = 1;
    SDL_Surface *wood = put(TS_RAM_WOOD + east * 3 + 0, 1, 255);
    set_pixel(wood, 1, 0, 50, 60, 70, 255);  // not a palette colour: kept
    // Four directions per head design: design 1 facing east is 1 * 4 + 1, offset 5. Alpha 0 lets
    // the wood show through at pixel 0.
    SDL_Surface *head = put(TS_RAM_HEAD + 1 * 4 + east, 1, 0);  // bull, east
    set_pixel(head, 1, 0, 1, 1, 1, 200);
    const int64_t key = make_ram_tile_key(1, 0, 1, false, east, 1, 0);
    const int32_t before = enabler.textures->size();
    const int32_t tile = get_recoloured_tile(cache, key);
    ASSERT_NE(tile, 0);
    SDL_Surface *out = enabler.textures->get_surface(tile);
    EXPECT_EQ(pixel_of(out, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));  // wood, record 1
    EXPECT_EQ(pixel_of(out, 1, 0), (std::vector<uint8_t>{255, 0, 0, 200}));  // the head wins
    EXPECT_EQ(get_recoloured_tile(cache, key), tile);
    EXPECT_EQ(enabler.textures->size(), before + 1);  // composed once

    // Segment 2 has no head whatever the design bits say; record 9 is beyond the list.
    put(TS_RAM_WOOD + east * 3 + 2, 1, 255);
    const int32_t seg2 = get_recoloured_tile(cache, make_ram_tile_key(9, 0, 1, false, east, 31, 2));
    ASSERT_NE(seg2, 0);
    // No record applies, so palette entry 1 keeps its own grey.
    EXPECT_EQ(pixel_of(enabler.textures->get_surface(seg2), 0, 0), (std::vector<uint8_t>{1, 1, 1, 255}));
}

TEST_F(RecolouredTiles, AFailedKeyIsRememberedAndNotTriedAgain)
{
    const int64_t key = make_ram_tile_key(1, 1, 0, true, 0, 0, 1);  // banded, no tiles loaded
    EXPECT_EQ(get_recoloured_tile(cache, key), 0);
    // Both layers of the banded tile now exist, yet the key must still give 0 from its cached
    // entry.
    put(TS_RAM_BANDED + 0 * 3 + 1, 1, 255);
    put(TS_RAM_BANDS + 0 * 3 + 1, 1, 255);
    const int32_t before = enabler.textures->size();
    EXPECT_EQ(get_recoloured_tile(cache, key), 0);
    EXPECT_EQ(enabler.textures->size(), before);
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache[0]->texture, 0);
}

TEST_F(RecolouredTiles, TheCacheStaysSortedForLargeNumbersOfKeys)
{
    // Descending keys make each new entry belong in front of the earlier ones. The shift leaves
    // the low 32 bits zero, so a comparison cut to 32 bits would take all keys for equal.
    for (int64_t k = 200; k > 0; --k)
        get_recoloured_tile(cache, k << 40);  // no tiles: every entry 0
    ASSERT_EQ(cache.size(), 200u);
    // The strict comparison rules out duplicates as well as disorder.
    for (size_t i = 1; i < cache.size(); ++i)
        EXPECT_LT(cache[i - 1]->key, cache[i]->key);
    EXPECT_EQ(get_recoloured_tile(cache, int64_t(137) << 40), 0);
    EXPECT_EQ(cache.size(), 200u);
}

} // namespace
