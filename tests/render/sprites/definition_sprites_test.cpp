// Definition-held sprites: the pictures of items with subtypes
// chosen from their definitions' tiles by the key, one composition per key
// and definition, and 0 where the definition has no picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "render/derived_textures.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/textures.h"

namespace {

class DefinitionSprites : public ::testing::Test {
protected:
    DefinitionSprites()
    {
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
    }
    ~DefinitionSprites() override { caches.clear(); }
    // A 4 x 4 sprite of one grey level.
    int32_t sprite(uint8_t level)
    {
        const int32_t id = enabler.textures->add_blank_surface(4, 4);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t *p = derived::pixel(s, x, y);
                p[0] = p[1] = p[2] = level;
                p[3] = 255;
            }
        SDL_UnlockSurface(s);
        return id;
    }
    uint8_t level(int32_t id)
    {
        SDL_Surface *s = enabler.textures->get_surface(id);
        if (!s)
            return 0;
        SDL_LockSurface(s);
        const uint8_t v = derived::pixel(s, 1, 1)[0];
        SDL_UnlockSurface(s);
        return v;
    }

    render_globals_guard guard;
    item_sprite_cachesst caches;
};

TEST_F(DefinitionSprites, ShoesTakeTheirMetalPictureAndKeepIt)
{
    itemdef_shoesst shoes;
    shoes.texture = sprite(10);
    shoes.variant_texture = sprite(20);
    const int32_t metal = caches.get_itemdef_texture(shoes, 0x100 | 3);
    EXPECT_EQ(level(metal), 20);
    EXPECT_EQ(caches.get_itemdef_texture(shoes, 0x100 | 3), metal) << "the same new texture every time";
    EXPECT_EQ(level(caches.get_itemdef_texture(shoes, 3)), 10);
    itemdef_helmst bare;
    EXPECT_EQ(caches.get_itemdef_texture(bare, 3), 0) << "no picture answers 0";
}

TEST_F(DefinitionSprites, WeaponLooksAndTrapPositions)
{
    itemdef_weaponst weapon;
    weapon.textures[WEAPON_TEXTURE_MATERIAL] = sprite(1);
    weapon.textures[WEAPON_TEXTURE_WOOD] = sprite(2);
    weapon.textures[WEAPON_TEXTURE_ARTIFACT] = sprite(3);
    weapon.trap_textures.upright[5][1] = sprite(4);
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 1 << 13 | 1 << 16)), 3);
    weapon.textures[WEAPON_TEXTURE_ARTIFACT] = 0;
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 1 << 13 | 1 << 16 | 1)), 2);
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 17 << 8)), 4) << "position 17 is the bottom of level 6";
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 1 << 8)), 1) << "an unset position keeps the material picture";

    itemdef_trapcompst trap;
    trap.texture = sprite(5);
    trap.trap_textures.weapon_trap = sprite(6);
    trap.trap_textures.upright[5][1] = sprite(7);
    EXPECT_EQ(level(caches.get_itemdef_texture(trap, 17 << 8)), 7);
    EXPECT_EQ(level(caches.get_itemdef_texture(trap, 0)), 5);
}

TEST_F(DefinitionSprites, MissilesByDirectionAndSet)
{
    itemdef_ammost ammo;
    ammo.flight_textures[1][6] = sprite(8);
    EXPECT_EQ(level(caches.get_itemdef_texture(ammo, 6 << 8 | 1 << 11)), 8) << "the wooden south picture";
    EXPECT_EQ(caches.get_itemdef_texture(ammo, 6 << 8), 0);

    itemdef_siegeammost siege;
    siege.body_textures[0][MISSILE_NORTH] = sprite(9);
    siege.head_textures[MISSILE_NORTH] = sprite(11);
    const int32_t both = caches.get_itemdef_texture(siege, MISSILE_NORTH << 8);
    EXPECT_EQ(level(both), 11) << "the head lies over the shaft";
}

TEST_F(DefinitionSprites, ToolShapesBeforeMaterialsAndWideKeys)
{
    itemdef_toolst tool;
    tool.textures.item = sprite(30);
    tool.textures.pictures[ITEM_CLASS_STONE][2] = sprite(31);
    tool.textures.shape_numbers = {4, 5, 6};
    tool.textures.shape_textures = {sprite(40), sprite(41), sprite(42)};
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_STONE | 2 << 2 | int64_t(3) << 26)), 42);
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_STONE | 2 << 2)), 31);
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_WOOD)), 30) << "the main picture";
    // Shape positions 1 and 33 differ only above bit 31.
    tool.textures.shape_textures.resize(33, sprite(50));
    const int32_t low = caches.get_itemdef_texture(tool, int64_t(1) << 26);
    const int32_t high = caches.get_itemdef_texture(tool, int64_t(33) << 26);
    EXPECT_EQ(level(low), 40);
    EXPECT_EQ(level(high), 50);
}

}  // namespace
