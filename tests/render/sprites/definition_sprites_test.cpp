// Definition-held sprites: the pictures of items with subtypes
// chosen from their definitions' tiles by the key, one composition per key
// and definition, and 0 where the definition has no picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/creature_raw.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

// Gives each test its own caches and a way to make flat sprites whose grey level identifies them
// after composition, so a test can tell which picture was chosen although the composed texture has
// a new id.
class DefinitionSprites : public ::testing::Test {
protected:
    DefinitionSprites()
    {
        // Id 0 reads as "no picture" in these tests, so a blank surface takes that place first and
        // sprite() cannot hand out 0.
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
    }
    ~DefinitionSprites() override
    {
        // Runs before the members are destroyed, so `saved` is still valid here; the slots the
        // tests overwrote go back to their values from before the test.
        caches.clear();
        std::copy(saved.get(), saved.get() + TEXTURE_SLOT_COUNT, gps.texture_indices.slot);
    }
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
    // One pixel stands for the whole picture, since the sprites here are uniform.
    uint8_t alpha(int32_t id)
    {
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        const uint8_t v = derived::pixel(s, 1, 1)[3];
        SDL_UnlockSurface(s);
        return v;
    }
    uint8_t level(int32_t id)
    {
        SDL_Surface *s = enabler.textures->get_surface(id);
        // A missing picture reads as level 0, so a comparison fails with a message instead of the
        // test crashing on a null surface.
        if (!s)
            return 0;
        SDL_LockSurface(s);
        const uint8_t v = derived::pixel(s, 1, 1)[0];
        SDL_UnlockSurface(s);
        return v;
    }

    // Packs the kind into bits 0 to 3, `a` from bit 4, `b` from bit 17 and `high` from bit 32. `a`
    // may reach 8191 and `b` 16383 without overlap; a larger `b` would touch the sign bit of the
    // 32-bit part and spoil the high half when widened.
    static int64_t statue_key(int32_t kind, int32_t a, int32_t b, int64_t high)
    {
        return int64_t(kind | a << 4 | b << 17) | high << 32;
    }

    render_globals_guard guard;
    // Filled by a member initializer, which runs before the constructor body and before any test
    // sets a slot.
    std::unique_ptr<int32_t[]> saved = [] {
        std::unique_ptr<int32_t[]> copy(new int32_t[TEXTURE_SLOT_COUNT]);
        std::copy(std::begin(gps.texture_indices.slot), std::end(gps.texture_indices.slot), copy.get());
        return copy;
    }();
    item_sprite_cachesst caches;
};

TEST_F(DefinitionSprites, ShoesTakeTheirMetalPictureAndKeepIt)
{
    itemdef_shoesst shoes;
    shoes.texture = sprite(10);
    shoes.variant_texture = sprite(20);
    // Bit 8 asks for the metal picture, level 20; the same low bits without it give the ordinary
    // one, level 10.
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
    // The key used next also sets bit 0. That selects wood once the artifact picture is gone, and
    // it makes the key a new one; the earlier key would still answer the texture already composed
    // for it.
    weapon.textures[WEAPON_TEXTURE_ARTIFACT] = 0;
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 1 << 13 | 1 << 16 | 1)), 2);
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 17 << 8)), 4) << "position 17 is the bottom of level 6";
    EXPECT_EQ(level(caches.get_itemdef_texture(weapon, 1 << 8)), 1) << "an unset position keeps the material picture";

    itemdef_trapcompst trap;
    trap.texture = sprite(5);
    trap.trap_textures.weapon_trap = sprite(6);
    trap.trap_textures.upright[5][1] = sprite(7);
    // The trap position sits from bit 8 on, as for weapons: a set upright picture replaces the
    // main one, and position 0 keeps the main one.
    EXPECT_EQ(level(caches.get_itemdef_texture(trap, 17 << 8)), 7);
    EXPECT_EQ(level(caches.get_itemdef_texture(trap, 0)), 5);
}

TEST_F(DefinitionSprites, MissilesByDirectionAndSet)
{
    itemdef_ammost ammo;
    // The first index is the set, taken from bit 11 of the key, and the second the direction,
    // taken from bit 8. Set 0 is left empty, and asking for it gives 0, not the picture of the
    // other set.
    ammo.flight_textures[1][6] = sprite(8);
    EXPECT_EQ(level(caches.get_itemdef_texture(ammo, 6 << 8 | 1 << 11)), 8) << "the wooden south picture";
    EXPECT_EQ(caches.get_itemdef_texture(ammo, 6 << 8), 0);

    itemdef_siegeammost siege;
    siege.body_textures[0][MISSILE_NORTH] = sprite(9);
    siege.head_textures[MISSILE_NORTH] = sprite(11);
    // Both sprites are opaque, so the upper one hides the lower completely: 11 and not a blend
    // with 9.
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
    // The shape sits from bit 26 on as a 1-based position: 3 takes the third texture, level 42. It
    // is not looked up among `shape_numbers`, which hold 4, 5 and 6. The stone picture set for the
    // same key bits is passed over.
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_STONE | 2 << 2 | int64_t(3) << 26)), 42);
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_STONE | 2 << 2)), 31);
    EXPECT_EQ(level(caches.get_itemdef_texture(tool, ITEM_CLASS_WOOD)), 30) << "the main picture";
    // Shape positions 1 and 33 differ only above bit 31.
    tool.textures.shape_textures.resize(33, sprite(50));
    const int32_t low = caches.get_itemdef_texture(tool, int64_t(1) << 26);
    // 33 << 26 is 2214592512, above the 32-bit signed maximum of 2147483647, so the position is
    // widened before the shift and the cache has to keep the full 64-bit key.
    const int32_t high = caches.get_itemdef_texture(tool, int64_t(33) << 26);
    EXPECT_EQ(level(low), 40);
    EXPECT_EQ(level(high), 50);
}

// Planned tool furniture: a half-transparent copy of the hive picture, else
// of the tool's own, made once per picture; nothing without either.
TEST_F(DefinitionSprites, PlannedToolPicturesAreHalfTransparentCopies)
{
    itemdef_toolst tool;
    EXPECT_EQ(caches.get_planned_tool_texture(tool), 0);
    tool.textures.item = sprite(40);
    const int32_t own = caches.get_planned_tool_texture(tool);
    ASSERT_NE(own, 0);
    EXPECT_NE(own, tool.textures.item);
    EXPECT_EQ(level(own), 40);
    // An alpha of 255 becomes 128 here but 127 for the half-alpha statue; the two are rounded
    // differently and their expected values can't be swapped.
    EXPECT_EQ(alpha(own), 128);
    tool.textures.hive = sprite(90);
    // The same tool now answers another texture: the copy is kept per source picture, so the one
    // made from level 40 does not stand in the way.
    const int32_t hive = caches.get_planned_tool_texture(tool);
    EXPECT_EQ(level(hive), 90) << "the hive picture comes first";
    EXPECT_EQ(caches.get_planned_tool_texture(tool), hive) << "made once";
}

TEST_F(DefinitionSprites, StatuesByKindWithTheirFallbacks)
{
    gps.texture_indices.slot[TS_ITEM_STATUE_ITEM] = sprite(60);
    // Starting at -1 tells an output set to 0 from one that was never written.
    int32_t top = -1, bottom = -1;
    // Kind, `a` and `b` are at their largest values here, which also checks that the packed fields
    // do not run into each other.
    caches.get_statue_textures(statue_key(15, 8191, 16383, 1 << 11 | 1 << 10), top, bottom);
    EXPECT_EQ(top, 0) << "a one-tile statue has nothing above";
    EXPECT_EQ(level(bottom), 60);
    EXPECT_EQ(alpha(bottom), 127) << "half alpha";

    // A token's pictures lie in consecutive slots, so variant 6 is the first slot plus 6. The key
    // asks for variant 7 in bits 20 and up of its high half, and bit 0 there picks stone.
    gps.texture_indices.slot[find_texture_token("ITEM_STATUE_STONE")->first + 6] = sprite(70);
    gps.texture_indices.slot[TS_ITEM_STATUE_GENERIC_EVENT_TOP] = sprite(71);
    gps.texture_indices.slot[TS_ITEM_DEFAULT_STATUE_TOP] = sprite(72);
    caches.get_statue_textures(statue_key(5, 12, 0, 1 | 7 << 20), top, bottom);
    EXPECT_EQ(level(top), 71) << "an unknown event is the generic event";
    EXPECT_EQ(level(bottom), 70) << "variant 7 is drawn as 6, the body alone below";
    // Reset to 0 so that a cache hit has to fill in both halves of the pair, not just one.
    int32_t again_top = 0, again_bottom = 0;
    caches.get_statue_textures(statue_key(5, 12, 0, 1 | 7 << 20), again_top, again_bottom);
    EXPECT_EQ(again_top, top);
    EXPECT_EQ(again_bottom, bottom);

    auto *creature = new creature_rawst();
    creature->statue_top_texture = sprite(80);
    auto *caste = new caste_rawst();
    creature->caste.push_back(caste);
    world.raws.creatures.creatures.push_back(creature);
    // The race is the index of the creature just appended, so it holds until the list changes.
    const int32_t race = int32_t(world.raws.creatures.creatures.size() - 1);
    caches.get_statue_textures(statue_key(2, race, 0, 1 | 6 << 20), top, bottom);
    EXPECT_EQ(level(top), 80) << "a caste without a pair takes the creature's";
    creature->statue_top_texture = 0;
    // The caste field changes from 0 to 16383 to get a new key; the previous key would still
    // answer the pair composed with level 80.
    caches.get_statue_textures(statue_key(2, race, 16383, 1 | 6 << 20), top, bottom);
    EXPECT_EQ(level(top), 72) << "neither pair: the default statue";
    world.raws.creatures.creatures.pop_back();
    delete creature;
    // The default top, level 72, is still set, yet it is not drawn: without a body the top is
    // dropped as well.
    caches.get_statue_textures(statue_key(0, 0, 0, 0), top, bottom);
    EXPECT_EQ(top, 0) << "no wooden body: nothing at all";
    EXPECT_EQ(bottom, 0);
}

}  // namespace
