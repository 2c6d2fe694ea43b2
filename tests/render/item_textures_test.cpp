// An item's picture: its key built from its kind and material and handed to
// its kind's sprite cache, coin piles by stack size, and the hook through
// which items ask for it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/item_types.h"
#include "objects/item_kinds.h"
#include "objects/item_texture_hook.h"
#include "render/derived_textures.h"
#include "render/item_textures.h"
#include "render/screen.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace {

class ItemTextures : public ::testing::Test {
protected:
    ItemTextures()
    {
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        std::copy(std::begin(gps.texture_indices.slot), std::end(gps.texture_indices.slot), saved.get());
        item_sprite_caches.clear();
    }
    ~ItemTextures() override
    {
        std::copy(saved.get(), saved.get() + TEXTURE_SLOT_COUNT, gps.texture_indices.slot);
        item_sprite_caches.clear();
    }
    int32_t sprite()
    {
        const int32_t id = enabler.textures->add_blank_surface(2, 2);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        derived::pixel(s, 0, 0)[3] = 255;
        SDL_UnlockSurface(s);
        return id;
    }

    render_globals_guard guard;
    std::unique_ptr<int32_t[]> saved{new int32_t[TEXTURE_SLOT_COUNT]};
};

TEST_F(ItemTextures, CoinPilesFollowTheStackSize)
{
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_4] = 300;
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_1] = 301;
    item_coinst coins(true);
    coins.mat_type = -1;
    coins.stack_size = 1000;
    EXPECT_EQ(get_item_texture(coins, 0), 300) << "no material: the plain pile";
    coins.stack_size = 5;
    EXPECT_EQ(get_item_texture(coins, 0), 301);
    coins.stack_size = 50;
    EXPECT_EQ(get_item_texture(coins, 0), 0) << "an unset pile draws nothing";
    EXPECT_TRUE(item_sprite_caches.coin_textures.empty());
}

TEST_F(ItemTextures, ABarIsComposedOnceAndItemsAskThroughTheHook)
{
    gps.texture_indices.slot[TS_ITEM_BARS] = sprite();
    item_barst bar(true);
    bar.mat_type = -1;
    const int32_t first = get_item_texture(bar, 0);
    ASSERT_NE(first, 0);
    EXPECT_NE(first, gps.texture_indices.slot[TS_ITEM_BARS]) << "a composed copy";
    EXPECT_EQ(get_item_texture(bar, 0), first);
    ASSERT_EQ(item_texture_hook, &get_item_texture) << "registered with the render callbacks";
    EXPECT_EQ(bar.get_texture(0), first);
    item_boxst box(true);
    EXPECT_EQ(get_item_texture(box, 0), 0) << "a kind without a composed picture yet";
    EXPECT_EQ(material_color_byte(-1, -1), 0);
    EXPECT_EQ(material_look_class(-1, -1), 2);
}

TEST_F(ItemTextures, QualityFieldAndTypesWithoutAPicture)
{
    item_chairst chair(true);
    chair.set_quality(5);
    EXPECT_EQ(item_quality_field(chair), 5);
    chair.flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_EQ(item_quality_field(chair), 6) << "an artifact whatever its quality";
    chair.flags &= ~ITEM_FLAG_ARTIFACT;
    chair.set_quality(-1);
    EXPECT_EQ(item_quality_field(chair), 6) << "compared unsigned";
}

TEST_F(ItemTextures, DescriptionsWithoutAnItem)
{
    gps.texture_indices.slot[TS_MISSING_ITEM] = 900;
    EXPECT_EQ(get_item_type_texture(0, 93, -1, -1, -1), 900);
    EXPECT_EQ(get_item_type_texture(0, -1, -1, -1, -1), 900);
    gps.texture_indices.slot[TS_ITEM_REMAINS] = 901;
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_REMAINS, -1, 7000, 0), 901) << "no such creature";
    gps.texture_indices.slot[TS_ITEM_QUERN] = 902;
    item_quernst quern(true);
    EXPECT_EQ(get_item_texture(quern, 0), 902) << "an item kind left to its description";
}

}  // namespace
