// The item, material and statue tiles of the graphics files: the subtype and
// toy tags, the statue contexts with their DEFAULT and ADJ lines, the tool,
// weapon, trap component and missile contexts with their names, the material
// tags, and what a failed lookup writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "world/material_reference.h"
#include "world/world.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Tile (x, y) of the 8 x 8 page P.
constexpr int32_t tile(int32_t x, int32_t y) { return 100 + y * 8 + x; }

// Each test puts definitions into the global world, reads tags that name them, and checks which
// texture field got which tile. The fixture adds one loaded page P of 8 by 8 tiles, numbered 100
// to 163 plain and 600 to 663 grey, while the message log comes from its base class. Unlike a
// creature file, read() opens no context, so a text must begin with the context its tags need.
class ItemGraphics : public definitions_test {
protected:
    ItemGraphics()
    {
        auto page = std::make_unique<tile_pagest>();
        page->token = "P";
        page->columns = 8;
        page->rows = 8;
        page->loaded = true;
        for (int32_t i = 0; i < 64; ++i) {
            page->tile_textures.push_back(100 + i);
            page->grey_tile_textures.push_back(600 + i);
        }
        store.tile_pages.push_back(std::move(page));
    }

    // Def must be the class that create() makes for this kind. On a mismatch the pointer cast
    // gives null, and the dereference is then undefined.
    template <class Def>
    static Def &make(itemdef_type kind, const std::string &token)
    {
        itemdefst *def = world.raws.itemdefs.create(kind);
        def->token = token;
        return *dynamic_cast<Def *>(def);
    }

    // Shapes are appended, and a shape's place in this list is the number tools store for it, so
    // the order of make_shape calls matters to the checks.
    static descriptor_shape_rawst &make_shape(const std::string &token)
    {
        auto *shape = new descriptor_shape_rawst();
        shape->token = token;
        world.raws.descriptors.shapes.push_back(shape);
        return *shape;
    }

    void read(const std::string &text) { read_graphics_file(store, {"graphics_test", text}, "."); }

    graphics_storest store;
};

TEST_F(ItemGraphics, TwoToyLinesKeepTheFirstItemTileAndFillBothClasses)
{
    auto &toy = make<itemdef_toyst>(ITEMDEF_TYPE_TOY, "T");
    // Slot 0 holds the toy's own tile and slot 1 + class the tile for that material class. The
    // WOOD line sets slot 0 to 101, and neither STONE with 102 nor CLOTH with 103 replaces it.
    read("[TOY_GRAPHICS:P:1:0:T:WOOD][TOY_GRAPHICS:P:2:0:T:STONE][TOY_GRAPHICS:P:3:0:T:CLOTH]");
    EXPECT_EQ(toy.toy_textures[0], tile(1, 0));
    EXPECT_EQ(toy.toy_textures[1 + ITEM_CLASS_WOOD], tile(1, 0));
    EXPECT_EQ(toy.toy_textures[1 + ITEM_CLASS_STONE], tile(2, 0));
    EXPECT_EQ(toy.toy_textures[1 + ITEM_CLASS_METAL], 0) << "an unknown class word stores the item tile alone";
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ItemGraphics, SubtypeTagsStoreTheirTileAndNameWhatTheyMiss)
{
    auto &shoes = make<itemdef_wearablest>(ITEMDEF_TYPE_SHOES, "S");
    auto &shield = make<itemdef_wearablest>(ITEMDEF_TYPE_SHIELD, "H");
    auto &food = make<itemdef_foodst>(ITEMDEF_TYPE_FOOD, "F");
    read("[SHOES_GRAPHICS:P:0:1:S][SHOES_GRAPHICS_METAL:P:1:1:S][SHIELD_GRAPHICS_WOODEN:P:2:1:H]"
         "[FOOD_GRAPHICS:P:3:1:F][ARMOR_GRAPHICS:P:4:1:NOPE][HELM_GRAPHICS:P:0:40:NOPE][PANTS_GRAPHICS:P:0:0]");
    EXPECT_EQ(shoes.texture, tile(0, 1));
    // The metal tag for shoes and the wooden tag for shields both store into variant_texture. The
    // plain texture is a separate field: the shield had no plain line, so its texture stays 0.
    EXPECT_EQ(shoes.variant_texture, tile(1, 1));
    EXPECT_EQ(shield.variant_texture, tile(2, 1));
    EXPECT_EQ(shield.texture, 0);
    EXPECT_EQ(food.texture, tile(3, 1));
    // A tile outside the page names no definition; a missing token is silent.
    EXPECT_THAT(log.lines(), ElementsAre("Unknown armor graphics armor token: NOPE"));
}

TEST_F(ItemGraphics, StatueContextsTakeTheirDefaultLines)
{
    auto &weapon = make<itemdef_weaponst>(ITEMDEF_TYPE_WEAPON, "W");
    auto *creature = new creature_rawst();
    creature->token = "TOAD";
    auto *caste = new caste_rawst();
    caste->token = "FEMALE";
    creature->caste.push_back(caste);
    world.raws.creatures.creatures.push_back(creature);
    // The third number is not used, not even to check the range: 9 lies outside the 8 columns. The
    // top tile is (4, 0) = 104 and the bottom one (4, 1) = 112.
    read("[STATUE_ITEM_GRAPHICS:WEAPON][DEFAULT:P:4:0:9:1]");
    EXPECT_EQ(world.raws.itemdefs.statue_item_top_textures[ITEM_TYPE_WEAPON], tile(4, 0));
    EXPECT_EQ(world.raws.itemdefs.statue_item_bottom_textures[ITEM_TYPE_WEAPON], tile(4, 1))
        << "the second tile is in the first number's column and the fourth number's row";
    // With a subtype the pair goes to that definition, and without one to the table by item type.
    // Each new statue context replaces the one before, so every DEFAULT goes to the nearest
    // context in front of it.
    read("[STATUE_ITEM_GRAPHICS:WEAPON:W][DEFAULT:P:5:2:0:3][STATUE_ITEM_GRAPHICS:BAR][DEFAULT:P:6:0:0:1]");
    EXPECT_EQ(weapon.statue_top_texture, tile(5, 2));
    EXPECT_EQ(weapon.statue_bottom_texture, tile(5, 3));
    EXPECT_EQ(world.raws.itemdefs.statue_item_top_textures[ITEM_TYPE_BAR], tile(6, 0));
    // The caste comes first, so a creature context that also wrote to its castes would turn the
    // caste's 117 into 118.
    read("[STATUE_CREATURE_CASTE_GRAPHICS:TOAD:FEMALE][DEFAULT:P:1:2:0:3]"
         "[STATUE_CREATURE_GRAPHICS:TOAD][DEFAULT:P:2:2:0:3]");
    EXPECT_EQ(caste->statue_top_texture, tile(1, 2));
    EXPECT_EQ(creature->statue_top_texture, tile(2, 2)) << "the caste's line stored into the caste only";
    {
        // Clearing through a second, empty store resets the tiles kept in the world's definitions
        // while the fixture's store still has page P for the reads that follow. The two requests
        // in the global gps are then set back to false so they do not outlast this block.
        graphics_storest other;
        clear_graphics_definitions(other);
        gps.texture_release_requested = gps.texture_reset_requested = false;
    }
    EXPECT_EQ(world.raws.itemdefs.statue_item_top_textures[ITEM_TYPE_BAR], 0)
        << "a reload forgets the item types' statue tiles";
    EXPECT_THAT(log.lines(), IsEmpty());
    // A failed lookup leaves no statue context open, so the DEFAULT after it is reported as an
    // unknown tag. MALE fails because the test's TOAD has only the caste FEMALE.
    read("[STATUE_ITEM_GRAPHICS:WEAPON:NOPE][DEFAULT:P:0:0:0:1][STATUE_CREATURE_GRAPHICS:NOPE]"
         "[STATUE_CREATURE_CASTE_GRAPHICS:TOAD:MALE]");
    EXPECT_THAT(log.lines(), ElementsAre("STATUE_ITEM_GRAPHICS: Unknown item subtype token: WEAPON:NOPE",
                                         "Unrecognized Graphics Token: DEFAULT", "Unknown statue creature token: NOPE",
                                         "Unknown statue creature caste token: TOAD:MALE"));
}

TEST_F(ItemGraphics, ShapeStatuesByAdjectiveAndGems)
{
    descriptor_shape_rawst &shape = make_shape("STAR");
    shape.adj = {"five-pointed", "six-pointed"};
    // DEFAULT gives the shape's own pair, and ADJ a pair for one adjective, found by its text in
    // adj. "round" is not in that list, so its line is reported and stores nothing.
    read("[STATUE_SHAPE_GRAPHICS:STAR][DEFAULT:P:0:3:0:4][ADJ:six-pointed:P:1:3:0:4][ADJ:round:P:2:3:0:4]"
         "[SHAPE_GRAPHICS_LARGE_GEM:STAR:P:3:3][SHAPE_GRAPHICS_SMALL_GEM:STAR:P:4:3][SHAPE_GRAPHICS_SMALL_GEM:X:P:4:3]");
    EXPECT_THAT(shape.statue_textures, ElementsAre(tile(0, 3), tile(0, 4)));
    // The adjective lists run parallel to adj: six-pointed is entry 1 with 125 on top and 133
    // below, and five-pointed, which had no line, holds 0.
    EXPECT_THAT(shape.statue_adj_top_textures, ElementsAre(0, tile(1, 3)));
    EXPECT_THAT(shape.statue_adj_bottom_textures, ElementsAre(0, tile(1, 4)));
    // The large gem takes the first of five entries and the single small gem line fills the other
    // four.
    EXPECT_THAT(shape.gem_textures, ElementsAre(tile(3, 3), tile(4, 3), tile(4, 3), tile(4, 3), tile(4, 3)));
    EXPECT_THAT(log.lines(), ElementsAre("Statue shape adj not recognized: round in STAR",
                                         "Unknown gem shape token: X"));
}

TEST_F(ItemGraphics, ToolPicturesFillWhatEarlierLinesLeftEmpty)
{
    auto &tool = make<itemdef_toolst>(ITEMDEF_TYPE_TOOL, "T");
    descriptor_shape_rawst &shape = make_shape("CUBE");
    (void)shape;
    // Picture numbers in the file start at 1, so WOOD:3 is stored at index 2. TOOL_GRAPHICS comes
    // last to show that the item tile goes only into pictures that are still 0.
    read("[ADD_TOOL_GRAPHICS:T][TOOL_GRAPHICS_WOOD:3:P:5:5][TOOL_GRAPHICS_WOOD:8:P:0:0][TOOL_GRAPHICS:P:1:1:T]");
    // Held by reference, so the checks after the second read see what that read wrote.
    const tool_texturesst &t = tool.textures;
    EXPECT_EQ(t.item, tile(1, 1));
    int32_t item_tiles = 0;
    for (const auto &pictures : t.pictures)
        for (int32_t picture : pictures)
            item_tiles += picture == tile(1, 1);
    EXPECT_EQ(t.pictures[ITEM_CLASS_WOOD][2], tile(5, 5));
    // The 27 are the pictures that took the item tile 109. The wood picture with 145 is not among
    // them, and a change in the number of classes or pictures changes this figure.
    EXPECT_EQ(item_tiles, 27);
    // The context must be opened again because it does not carry over from one read to the next.
    // BALL was never made as a shape, so it is reported and adds no entry.
    read("[ADD_TOOL_GRAPHICS:T][TOOL_GRAPHICS_GLASS:ALL:P:2:2][TOOL_GRAPHICS_STONE_VARIANT:ALL:P:2:2]"
         "[TOOL_GRAPHICS_METAL_VARIANT:4:P:3:2][TOOL_GRAPHICS_DAMAGE:2:P:4:2][TOOL_GRAPHICS_CONTAINER_TOP_MEAL:P:5:2]"
         "[TOOL_GRAPHICS_CONTAINER_TOP_MEAL:P:6:2][TOOL_GRAPHICS_MUD:P:7:2][TOOL_GRAPHICS_HIVE_BLD:P:0:6]"
         "[TOOL_GRAPHICS_SHAPE:CUBE:P:1:6][TOOL_GRAPHICS_SHAPE:BALL:P:1:6]");
    // ALL overwrites, where the plain item tile did not: the glass pictures held 109 from the
    // first read and now hold tile (2, 2) = 118.
    EXPECT_THAT(t.pictures[ITEM_CLASS_GLASS], ::testing::Each(tile(2, 2)));
    EXPECT_THAT(t.variants[ITEM_CLASS_STONE], ::testing::Each(0)) << "the variants take no ALL";
    // Variants and damage also count from 1 in the file: variant 4 is index 3, and damage 2 is
    // index 1.
    EXPECT_EQ(t.variants[ITEM_CLASS_METAL][3], tile(3, 2));
    EXPECT_EQ(t.damage[1], tile(4, 2));
    // Repeated container top lines add to the list in file order instead of replacing the earlier
    // tile.
    EXPECT_THAT(t.container_tops[TOOL_TOP_MEAL], ElementsAre(tile(5, 2), tile(6, 2)));
    EXPECT_EQ(t.stains[TOOL_STAIN_MUD], tile(7, 2));
    EXPECT_EQ(t.hive, tile(0, 6));
    EXPECT_THAT(t.shape_numbers, ElementsAre(0));
    EXPECT_THAT(t.shape_textures, ElementsAre(tile(1, 6)));
    EXPECT_THAT(log.lines(), ElementsAre("Shape token not recognized: BALL"));
}

TEST_F(ItemGraphics, ToolNamesWithoutTheirContextAreUnrecognized)
{
    // Of the three names used without a context only the tool's is reported; the weapon and ammo
    // names write nothing. The two failing lookups use the same message, so the log does not tell
    // TOOL_GRAPHICS from ADD_TOOL_GRAPHICS.
    read("[TOOL_GRAPHICS_MUD:P:0:0][WEAPON_GRAPHICS_WOOD:P:0:0][AMMO_GRAPHICS_STRAIGHT_WOOD:P:0:0]"
         "[TOOL_GRAPHICS:P:0:0:NOPE][ADD_TOOL_GRAPHICS:NOPE]");
    EXPECT_THAT(log.lines(), ElementsAre("Unrecognized Graphics Token: TOOL_GRAPHICS_MUD",
                                         "Unknown tool graphics tool token: NOPE",
                                         "Unknown tool graphics tool token: NOPE"));
}

TEST_F(ItemGraphics, WeaponTrapAndMissileContexts)
{
    auto &weapon = make<itemdef_weaponst>(ITEMDEF_TYPE_WEAPON, "W");
    auto &trap = make<itemdef_trapcompst>(ITEMDEF_TYPE_TRAPCOMP, "C");
    auto &ammo = make<itemdef_ammost>(ITEMDEF_TYPE_AMMO, "A");
    auto &siege = make<itemdef_siegeammost>(ITEMDEF_TYPE_SIEGEAMMO, "S");
    // The order is part of the test. TRAPCOMP_GRAPHICS both stores its tile and opens its own
    // context, so the WEAPON_GRAPHICS_STONE after it reaches no weapon and is dropped without a
    // message. The bad level 0T does not close the weapon, since WEAPON_TRAP after it is still
    // stored.
    read("[WEAPON_GRAPHICS:W][WEAPON_GRAPHICS_ARTIFACT:P:0:0][WEAPON_GRAPHICS_WOOD_GROWN:P:1:0]"
         "[WEAPON_GRAPHICS_UPRIGHT_10B:P:2:0][WEAPON_GRAPHICS_UPRIGHT_0T:P:3:0][WEAPON_GRAPHICS_WEAPON_TRAP:P:4:0]"
         "[TRAPCOMP_GRAPHICS:P:5:0:C][TRAPCOMP_GRAPHICS_UPRIGHT_6B:P:6:0][WEAPON_GRAPHICS_STONE:P:7:0]"
         "[AMMO_GRAPHICS:A][AMMO_GRAPHICS_STRAIGHT_WOOD:P:0:1][AMMO_GRAPHICS_DIAGONAL_DEFAULT:P:1:1]"
         "[SIEGEAMMO_GRAPHICS:S][SIEGEAMMO_GRAPHICS_DIAGONAL_HEAD:P:2:1][SIEGEAMMO_GRAPHICS_STRAIGHT_WOOD:P:3:1]"
         "[WEAPON_GRAPHICS:NOPE][AMMO_GRAPHICS:NOPE][WEAPON_GRAPHICS:ITEM_WEAPON_PICK_GREAT]");
    EXPECT_EQ(weapon.textures[WEAPON_TEXTURE_ARTIFACT], tile(0, 0));
    EXPECT_EQ(weapon.textures[WEAPON_TEXTURE_WOOD_GROWN], tile(1, 0));
    EXPECT_EQ(weapon.textures[WEAPON_TEXTURE_STONE], 0) << "the trap component context had closed the weapon's";
    // Level 10 is index 9 and B is index 1. The flat number used by at() reaches the same picture
    // as 21; 6B on the trap component is 17, four lower for four levels less.
    EXPECT_EQ(weapon.trap_textures.upright[9][1], tile(2, 0));
    EXPECT_EQ(weapon.trap_textures.at(21), tile(2, 0));
    EXPECT_EQ(weapon.trap_textures.weapon_trap, tile(4, 0));
    EXPECT_EQ(trap.texture, tile(5, 0));
    EXPECT_EQ(trap.trap_textures.at(17), tile(6, 0));
    // STRAIGHT is stored under north and DIAGONAL under north-west. The first index is 0 for
    // DEFAULT and 1 for WOOD, while the siege ammunition's head has no material index.
    EXPECT_EQ(ammo.flight_textures[1][MISSILE_NORTH], tile(0, 1));
    EXPECT_EQ(ammo.flight_textures[0][MISSILE_NORTH_WEST], tile(1, 1));
    EXPECT_EQ(siege.head_textures[MISSILE_NORTH_WEST], tile(2, 1));
    EXPECT_EQ(siege.body_textures[1][MISSILE_NORTH], tile(3, 1));
    // Level 0 is no upright name; this run's definitions are new, so the
    // great pick is reported too.
    EXPECT_THAT(log.lines(), ElementsAre("Unrecognized Graphics Token: WEAPON_GRAPHICS_UPRIGHT_0T",
                                         "Unknown weapon graphics weapon token: NOPE",
                                         "Unknown ammo graphics weapon token: NOPE",
                                         "Unknown weapon graphics weapon token: ITEM_WEAPON_PICK_GREAT"));
    // The version belongs to the global world, so it is put back right after the read. The log
    // still holds the four earlier lines, and a reported pick would make five.
    const int32_t saved = world.definitions_version;
    world.definitions_version = 3509;
    read("[WEAPON_GRAPHICS:ITEM_WEAPON_PICK_GREAT]");
    world.definitions_version = saved;
    EXPECT_EQ(log.lines().size(), 4u) << "older definitions drop the great pick silently";
}

TEST_F(ItemGraphics, MaterialTagsDecodeTheirMaterial)
{
    // AMBER is a built-in material and can be resolved only once these have been made.
    world.raws.material_registry.build_builtin_materials();
    read("[BOULDER_GRAPHICS:P:1:4:AMBER][CHEESE_GRAPHICS_ALT:P:2:4:AMBER][WOOD_GRAPHICS:P:3:40:AMBER]"
         "[BARS_GRAPHICS:P:3:4:INORGANIC:NOPE]");
    int16_t type = -1;
    int32_t index = -1;
    // The test resolves AMBER through the same kind of reference as the tags, to reach the record
    // the reader should have written to.
    parse_material_reference(type, index, -1, "AMBER", "", "", "test");
    const materialst *amber = decode_material(world, type, index);
    ASSERT_NE(amber, nullptr);
    EXPECT_EQ(amber->boulder_texture, tile(1, 4));
    EXPECT_EQ(amber->cheese_alt_texture, tile(2, 4));
    EXPECT_EQ(amber->wood_texture, 0) << "a tile outside the page stores nothing";
    // Calling back() on an empty list is undefined, so this has to stop the test first. Only the
    // last message is checked, by a part of its text.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_THAT(log.lines().back(), HasSubstr("Unknown bar graphics material: INORGANIC NOPE "));
}

}  // namespace
