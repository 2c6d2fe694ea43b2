// The base game's own creature and item graphics (made by
// tools/gen_vanilla_graphics.py): loaded after the shipped definitions they
// write no error line, every shipped creature and caste is shown by a 32 x 32
// picture of its own instead of MISSING_CREATURE, and the main item kinds and
// the shipped item definitions have their tiles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_driver.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "render/creature_textures.h"
#include "render/item_textures.h"
#include "render/mapview/graphics_map_plants.h"
#include "render/screen.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"
#include "test_paths.h"

namespace {

class ShippedGraphics : public definitions_test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override
    {
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);  // index 0 would mean "no tile"
        use_install_root(DV_SOURCE_DIR);
        const content_set_list sets = shipped_content_sets();
        ASSERT_TRUE(load_world_definitions(sets, [](const std::string &) {}));
        ASSERT_EQ(log.lines(), std::vector<std::string>{}) << "the definitions themselves load cleanly";
        load_graphics_definitions(world.object_load.content_set_folders);
    }
    void TearDown() override
    {
        clear_graphics_definitions(graphics_store);
        gps.texture_release_requested = false;
        gps.texture_reset_requested = false;
    }

    // A texture of the table that holds a picture of one tile.
    static bool is_tile(int32_t texture)
    {
        SDL_Surface *s = texture > 0 ? enabler.textures->get_surface(texture) : nullptr;
        return s && s->w == 32 && s->h == 32;
    }

    render_globals_guard guard;
};

TEST_F(ShippedGraphics, EveryCreatureHasItsOwnPictureAndTheLogStaysEmpty)
{
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    const int32_t missing = gps.texture_indices.slot[TS_MISSING_CREATURE];
    const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
    ASSERT_FALSE(creatures.empty());
    std::set<int32_t> pictures;
    for (const creature_rawst *creature : creatures) {
        if (creature->flags.is_set(CREATURE_RAW_FLAG_GENERATED))
            continue;
        const int32_t shown = get_creature_texture(*creature, -1, "", -1, -1, -1, 0, nullptr);
        EXPECT_TRUE(is_tile(shown)) << creature->token;
        EXPECT_NE(shown, missing) << creature->token;
        pictures.insert(shown);
        for (size_t c = 0; c < creature->caste.size(); ++c) {
            const int32_t caste_shown = get_creature_texture(*creature, int16_t(c), "", -1, -1, -1, 0, nullptr);
            EXPECT_TRUE(is_tile(caste_shown)) << creature->token << " " << creature->caste[c]->token;
            // A unit's map tile is found the same way: its record's DEFAULT block.
            const creature_graphicsst *record =
                creature->caste[c]->graphics ? creature->caste[c]->graphics : creature->graphics;
            ASSERT_NE(record, nullptr) << creature->token;
            EXPECT_NE(record->state_sprites[0][0][0][0], 0) << creature->token;
            EXPECT_NE(record->state_sprites[1][0][0][0], 0) << creature->token << ": its grey copy";
        }
    }
    EXPECT_GE(pictures.size(), 50u) << "each creature is drawn as itself";
}

TEST_F(ShippedGraphics, TheMainItemKindsAndEveryItemDefinitionHaveTiles)
{
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    for (int32_t slot : {TS_ITEM_WEAPON, TS_ITEM_ARMOR, TS_ITEM_HELM, TS_ITEM_SHOES, TS_ITEM_SHIELD, TS_ITEM_BARS,
                         TS_ITEM_WOOD, TS_ITEM_BOULDER, TS_ITEM_ROCK, TS_ITEM_MEAT, TS_ITEM_CORPSE,
                         TS_ITEM_BARREL_WOOD, TS_ITEM_BIN, TS_ITEM_COINS_SINGLE, TS_MISSING_ITEM})
        EXPECT_TRUE(is_tile(gps.texture_indices.slot[slot])) << slot;
    const itemdef_handlerst &defs = world.raws.itemdefs;
    for (const itemdefst *def : defs.all) {
        int32_t texture = -1;
        if (const auto *weapon = dynamic_cast<const itemdef_weaponst *>(def))
            texture = weapon->textures[WEAPON_TEXTURE_MATERIAL];
        else if (const auto *trap = dynamic_cast<const itemdef_trapcompst *>(def))
            texture = trap->texture;
        else if (const auto *ammo = dynamic_cast<const itemdef_ammost *>(def))
            texture = ammo->flight_textures[0][MISSILE_NORTH];
        else if (const auto *siege = dynamic_cast<const itemdef_siegeammost *>(def))
            texture = siege->body_textures[0][MISSILE_NORTH];
        else if (const auto *wearable = dynamic_cast<const itemdef_wearablest *>(def))
            texture = wearable->texture;
        else if (const auto *tool = dynamic_cast<const itemdef_toolst *>(def))
            texture = tool->textures.item;
        else if (const auto *toy = dynamic_cast<const itemdef_toyst *>(def))
            texture = toy->toy_textures[0];
        else if (const auto *food = dynamic_cast<const itemdef_foodst *>(def))
            texture = food->texture;
        if (texture != -1) {
            EXPECT_TRUE(is_tile(texture)) << def->token;
        }
    }
}

// The shipped DEFAULT palette gives the key greys and every colour its shades,
// so an item's picture takes its material's colour: copper bars are drawn in
// copper's shades, with no key grey left, and iron bars look otherwise.
TEST_F(ShippedGraphics, ItemPicturesTakeTheirMaterialsColour)
{
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    // Key 9 is the plain grey; the keys run from dark to light.
    EXPECT_EQ(std::vector<uint8_t>(gps.default_recolor_palette[9], gps.default_recolor_palette[9] + 3),
              (std::vector<uint8_t>{128, 128, 128}));
    EXPECT_LT(gps.default_recolor_palette[0][0], gps.default_recolor_palette[17][0]);

    const descriptor_listsst &descriptors = world.raws.descriptors;
    const int32_t copper_colour = descriptors.find_color("COPPER");
    ASSERT_GE(copper_colour, 0);
    const descriptor_color_rawst &copper_shades = *descriptors.colors[size_t(copper_colour)];
    EXPECT_NE(copper_shades.recolor_shades[9][0], copper_shades.recolor_shades[9][2]) << "filled from the palette";

    int32_t copper = -1, iron = -1;
    const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
    for (size_t i = 0; i < inorganics.size(); ++i) {
        if (inorganics[i]->token == "COPPER") copper = int32_t(i);
        if (inorganics[i]->token == "IRON") iron = int32_t(i);
    }
    ASSERT_GE(copper, 0);
    ASSERT_GE(iron, 0);
    EXPECT_EQ(material_color_byte(0, copper), copper_colour + 1) << "the solid state's colour";

    const int32_t copper_bars = get_item_type_texture(0, ITEM_TYPE_BAR, -1, 0, copper);
    const int32_t iron_bars = get_item_type_texture(0, ITEM_TYPE_BAR, -1, 0, iron);
    ASSERT_TRUE(is_tile(copper_bars));
    ASSERT_TRUE(is_tile(iron_bars));
    EXPECT_NE(copper_bars, iron_bars);
    SDL_Surface *s = enabler.textures->get_surface(copper_bars);
    int keyed = 0, copper_pixels = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t *p = static_cast<const uint8_t *>(s->pixels) + y * s->pitch + x * 4;
            if (p[3] == 0) continue;
            for (int k = 0; k < 18; ++k)
                if (std::equal(p, p + 3, gps.default_recolor_palette[k])) ++keyed;
            for (int k = 0; k < 18; ++k)
                if (std::equal(p, p + 3, copper_shades.recolor_shades[k])) ++copper_pixels;
        }
    EXPECT_EQ(keyed, 0);
    EXPECT_GT(copper_pixels, 100);
}

// The standard shrub, sapling and every tree piece the map draws without
// leaves are shipped, and a tree's wood tints its pieces.
TEST_F(ShippedGraphics, ShrubsSaplingsAndTheTreePiecesHaveTiles)
{
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_TRUE(is_tile(gps.texture_indices.slot[TS_SHRUB]));
    EXPECT_TRUE(is_tile(gps.texture_indices.slot[TS_SAPLING]));
    for (int32_t piece = 0; piece < 216; ++piece)
        EXPECT_TRUE(is_tile(gps.texture_indices.slot[default_tree_slot(piece)])) << piece;
    for (int32_t piece = 274; piece < 319; ++piece)
        EXPECT_TRUE(is_tile(gps.texture_indices.slot[default_tree_slot(piece)])) << piece;
    const int32_t oak = world.raws.plants.get_tree_tile_texture(1 | 0 << 8);
    const int32_t birch = world.raws.plants.get_tree_tile_texture(2 | 0 << 8);
    EXPECT_TRUE(is_tile(oak));
    EXPECT_TRUE(is_tile(birch));
    EXPECT_NE(oak, birch);
    EXPECT_NE(oak, gps.texture_indices.slot[default_tree_slot(0)]) << "a tinted copy";
    world.raws.plants.tree_tile_texture_cache.clear();
}

// The standard tree's leaves come in summer green, three autumn shades and
// every fruit and flower print; the shipped trees name their leaves and
// prints, a fruit print composes over the leaves, crops and wild plants have
// their own pictures, and brooks and rivers their beds, banks and running
// water.
TEST_F(ShippedGraphics, LeavesPrintsBrooksAndRiversHaveTiles)
{
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    // The default set's leafy pieces, then their autumn, fruit and flower
    // variants; the third flower slot of each base has no name.
    for (int32_t slot = 216; slot < 796; ++slot) {
        if (slot >= 622 && (slot - 622) % 3 == 2)
            continue;
        EXPECT_TRUE(is_tile(gps.texture_indices.slot[TS_DEFAULT_TREE + slot])) << slot;
    }
    int32_t trees = 0;
    for (const plant_rawst *plant : world.raws.plants.plants) {
        if (!plant->flags.is_set(PLANT_TREE))
            continue;
        ++trees;
        for (const plant_growthst *growth : plant->growths) {
            const uint32_t style = (growth->behavior >> 3) & 0xf;
            if (growth->id == "LEAVES") {
                EXPECT_EQ(style, 1u) << plant->id;
            } else if (growth->id == "FRUIT") {
                EXPECT_TRUE(style == 2 || style == 4 || style == 8) << plant->id;
            } else if (growth->id == "FLOWERS") {
                EXPECT_TRUE(style == 3 || style == 5) << plant->id;
            }
        }
    }
    EXPECT_GT(trees, 0);
    int32_t small_plants = 0;
    for (const plant_rawst *plant : world.raws.plants.plants) {
        if (plant->flags.is_set(PLANT_TREE) || plant->flags.is_set(PLANT_GRASS))
            continue;
        ++small_plants;
        for (int32_t texture : {plant->shrub_texture, plant->shrub_picked_texture, plant->picked_texture,
                                plant->crop_texture, plant->crop_sprout_texture, plant->seed_texture})
            EXPECT_TRUE(is_tile(texture)) << plant->id;
    }
    EXPECT_GT(small_plants, 0);
    // Round fruit of colour 1 over the summer leaves of the lone twig piece.
    const int32_t fruit = world.raws.plants.get_leaf_texture(1 | 0 << 8 | 1 << 16);
    EXPECT_TRUE(is_tile(fruit));
    EXPECT_EQ(world.raws.plants.get_leaf_texture(1 | 0 << 8 | 1 << 16), fruit) << "composed once";
    world.raws.plants.leaf_texture_cache.clear();
    for (int32_t slot = TS_BROOK; slot <= TS_BROOK_LAST_; ++slot)
        EXPECT_TRUE(is_tile(gps.texture_indices.slot[slot])) << slot - TS_BROOK;
    for (int32_t array = 0; array < 24; ++array)
        for (int32_t frame = 0; frame < 16; ++frame)
            EXPECT_TRUE(is_tile(gps.texture_indices.slot[TS_RIVER + array * 64 + frame])) << array;
}

}  // namespace
