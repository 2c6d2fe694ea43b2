// The character and colours items show in text mode.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "defs/misc/descriptors.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "render/texture_indices.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Fills the raws with a few known entries that the tests refer to by index: inorganics 0 to 3 are
// a gem, a metal, one flagged as bone and a plain one, followed by one plant and one tool. Drawing
// leaves its result in the global gps, which expect_color reads.
class ItemColors : public local_map_test {
protected:
    ItemColors()
    {
        // The -1 stands for no flag and gives the plain inorganic at index 3.
        for (int32_t flag : {(int32_t)MATERIAL_FLAG_IS_GEM, (int32_t)MATERIAL_FLAG_IS_METAL, (int32_t)MATERIAL_FLAG_BONE, -1}) {
            auto *raw = new inorganic_rawst();
            if (flag >= 0) raw->material.flags.set_flag(flag);
            // The size is read before the push, so inorganics 0 to 3 get tiles 42 to 45.
            raw->material.tile = 42 + (uint8_t)world.raws.inorganics.inorganics.size();
            world.raws.inorganics.inorganics.push_back(raw);
        }
        auto *plant = new plant_rawst();
        plant->picked_tile = 6;
        plant->dead_picked_tile = 5;
        // Foreground, background and brightness. A background of 0 gives way to the ground that is
        // passed in, while the 1 in the dead colour stands.
        plant->picked_color = {2, 0, 1};
        plant->dead_picked_color = {6, 1, 0};
        world.raws.plants.plants.push_back(plant);
        tool = new itemdef_toolst();
        tool->tile = 99;
        tool->id = 0;
        world.raws.itemdefs.tools.push_back(tool);
    }
    ~ItemColors() override
    {
        // Taken out of the list before it is deleted, so the raws never hold a dangling pointer.
        world.raws.itemdefs.tools.clear();
        delete tool;
    }
    static void expect_color(int8_t fore, int8_t back, bool bright)
    {
        EXPECT_EQ(gps.foreground, fore);
        EXPECT_EQ(gps.background, back);
        EXPECT_EQ(gps.bright, bright);
    }
    itemdef_toolst *tool = nullptr;
};

TEST_F(ItemColors, CharactersThatDependOnTheMaterial)
{
    // One row of the table: an item type, the two numbers that pick its material, and the
    // character expected.
    struct caseT {
        int16_t type, mat_type;
        int32_t mat_index;
        uint8_t ch;
    };
    // Material type 0 uses the index to pick an inorganic, and 419 to pick a plant. Index 99 has
    // no inorganic and gives a door the plain 197; a boulder shows its inorganic's own tile, 45
    // for index 3, but falls back to 7 for index 9. The last row has an item type that does not
    // exist and gets 63.
    const caseT cases[] = {
        {ITEM_TYPE_DOOR, 0, 0, 15},    {ITEM_TYPE_DOOR, 0, 1, 240},   {ITEM_TYPE_DOOR, 0, 2, 186},
        {ITEM_TYPE_DOOR, 0, 3, 197},   {ITEM_TYPE_DOOR, 0, 99, 197},  {ITEM_TYPE_DOOR, 420, 0, 186},
        {ITEM_TYPE_DOOR, 4, 0, 79},    {ITEM_TYPE_DOOR, 2, 0, 186},   {ITEM_TYPE_FLOODGATE, 0, 0, 42},
        {ITEM_TYPE_FLOODGATE, 0, 1, 88}, {ITEM_TYPE_FLOODGATE, 0, 2, 215}, {ITEM_TYPE_BOULDER, 0, 3, 45},
        {ITEM_TYPE_BOULDER, 0, 9, 7},  {ITEM_TYPE_BOULDER, 1, 0, 7},  {ITEM_TYPE_PLANT, 419, 0, 6},
        {ITEM_TYPE_PLANT, 419, 5, 0},  {ITEM_TYPE_PLANT, 0, 0, 169},  {ITEM_TYPE_BAR, 0, 0, 240},
        {ITEM_TYPE_FISH, 3, 0, 63},    {(int16_t)200, 0, 0, 63},
    };
    for (const caseT &c : cases)
        EXPECT_EQ(get_item_display_char(c.type, -1, c.mat_type, c.mat_index, 0), c.ch)
            << c.type << " " << c.mat_type << ":" << c.mat_index;
    // The rotten flag switches the plant from its picked tile, 6, to its dead one, 5.
    EXPECT_EQ(get_item_display_char(ITEM_TYPE_PLANT, -1, 419, 0, ITEM_FLAG_ROTTEN), 5);
    EXPECT_EQ(get_item_display_char(ITEM_TYPE_THREAD, -1, 0, 0, ITEM_FLAG_WEB), 15);
    EXPECT_EQ(get_item_display_char(ITEM_TYPE_TOOL, 0, 0, 0, 0), 99);
    // There is no tool with subtype 1, so a fixed character takes the place of the definition's
    // tile.
    EXPECT_EQ(get_item_display_char(ITEM_TYPE_TOOL, 1, 0, 0, 0), 145);
}

TEST_F(ItemColors, BuildColoursBrightRuleAndInversion)
{
    world.raws.inorganics.inorganics[3]->material.build_color_f = 7;
    world.raws.inorganics.inorganics[3]->material.build_color_b = 7;
    world.raws.inorganics.inorganics[3]->material.build_color_br = 0;
    // A bin uses the build colours, while the bar below uses the ordinary ones of the same
    // material.
    item_binst bin(true);
    bin.mat_type = 0;
    bin.mat_index = 3;
    bin.set_display_color(7);
    expect_color(7, 7, false);  // build colours are used as they stand

    world.raws.inorganics.inorganics[3]->material.color_f = 7;
    world.raws.inorganics.inorganics[3]->material.color_br = 0;
    item_barst bar(true);
    bar.mat_type = 0;
    bar.mat_index = 3;
    // The material's colour 7 falls on ground 7, so brightness is forced on although color_br is
    // 0. On ground 0 the two differ and the material's own value stands.
    bar.set_display_color(7);
    expect_color(7, 7, true);  // kept visible on its own colour
    bar.set_display_color(0);
    expect_color(7, 0, false);

    world.raws.inorganics.inorganics[3]->material.color_f = 0;
    tool->flags.set_flag(ITEMDEF_TOOL_FLAG_INVERTED_TILE);
    item_toolst inverted(true);
    inverted.subtype_def = tool;
    inverted.mat_type = 0;
    inverted.mat_index = 3;
    // Foreground and ground are both 0, so a mere exchange would change nothing; the inverted tool
    // still comes out as 0 on 7.
    inverted.set_display_color(0);
    expect_color(0, 7, false);
}

TEST_F(ItemColors, FixedAndPlantColours)
{
    item_liquid_miscst liquid(true);
    liquid.mat_type = 3;
    // The ground passed is 2 but the result has 0: this liquid brings its whole colour with it.
    liquid.set_display_color(2);
    expect_color(4, 0, true);
    item_foodst food(true);
    // Food has a fixed foreground, but it does take the ground.
    food.set_display_color(2);
    expect_color(6, 2, false);
    item_plantst plant(true);
    plant.mat_type = 419;
    plant.mat_index = 0;
    plant.set_display_color(3);
    // The plant's background is 0, so ground 3 shows through. Once rotten, its dead background of
    // 1 replaces the ground.
    expect_color(2, 3, true);
    plant.flags |= ITEM_FLAG_ROTTEN;
    plant.set_display_color(3);
    expect_color(6, 1, false);
}

TEST_F(ItemColors, FirstDecidingDecorationColoursAMadeItem)
{
    auto *blue = new descriptor_color_rawst();
    blue->col_f = 1;
    blue->col_br = 1;
    // Dyes refer to colours by their place in this list, so the color of 0 used below means this
    // one.
    world.raws.descriptors.colors.push_back(blue);
    world.raws.inorganics.inorganics[3]->material.color_f = 7;
    world.raws.inorganics.inorganics[2]->material.color_f = 3;
    item_gobletst goblet(true);
    goblet.mat_type = 0;
    goblet.mat_index = 3;
    auto *undyed = new itemimprovement_colorationst();  // no colour: passed over
    auto *dyed = new itemimprovement_colorationst();
    dyed->dye.dye_colors.color = 0;
    // The order matters, as decorations are tried from the front and the first that yields a
    // colour wins.
    goblet.improvements = {undyed, dyed};
    goblet.set_display_color(0);
    expect_color(1, 0, true);
    auto *glaze = new itemimprovement_coveredst();
    glaze->mat_type = 0;
    glaze->mat_index = 2;
    glaze->cover_flags = 1;
    // Placed in front of the dye, the glaze now decides, and the goblet takes colour 3 from
    // inorganic 2.
    goblet.improvements.insert(goblet.improvements.begin(), glaze);
    goblet.set_display_color(3);
    expect_color(3, 3, true);

    item_threadst thread(true);
    thread.dye.dye_colors.color = 0;
    thread.set_display_color(1);
    expect_color(7, 1, false);  // undyed: its material's colour, the explicit colour unread
    // A dye colour counts only once the thread also has a dye material. Until then the same color
    // value has no effect.
    thread.dye.dye_mat_type = 0;
    thread.set_display_color(2);
    expect_color(1, 2, true);
    item_powder_miscst powder(true);
    powder.dye_colors.color = 0;
    powder.set_display_color(5);
    expect_color(1, 0, true);  // a dye powder ignores the ground
}

TEST_F(ItemColors, FlasksGrowthsAndEggsByWhatTheyHoldOrShow)
{
    // A glass flask shows what it holds.
    world.raws.inorganics.inorganics[1]->material.color_f = 3;
    world.raws.inorganics.inorganics[1]->material.color_br = 1;
    auto *flask = new item_flaskst(false);
    flask->mat_type = 4;
    auto *water = new item_liquid_miscst(false);
    water->mat_type = 3;
    put_item_in(*flask, *water);
    // The background is 0 although ground 2 was passed, so the flask takes over the whole result
    // of the liquid inside it.
    flask->set_display_color(2);
    expect_color(4, 0, true);  // the liquid's fixed colour
    // The water is still inside; only the flask's material changes, and that alone ends the look
    // at its contents.
    flask->mat_type = 0;
    flask->mat_index = 1;
    flask->set_display_color(2);
    expect_color(3, 2, true);  // a metal flask keeps its own

    // A growth shows its print's colours.
    auto *growth = new plant_growthst();
    auto *print = new plant_growth_printst();
    print->color_f = 5;
    print->color_b = 1;
    print->color_br = 1;
    growth->prints.push_back(print);
    // The fruit finds its print step by step: material type 419 and index 0 give the plant,
    // subtype 0 the growth, and growth_print 0 the print.
    world.raws.plants.plants[0]->growths.push_back(growth);
    item_plant_growthst fruit(true);
    fruit.mat_type = 419;
    fruit.mat_index = 0;
    fruit.subtype = 0;
    fruit.growth_print = 0;
    fruit.set_display_color(3);
    expect_color(5, 1, true);
    fruit.growth_print = 4;  // no such print: the material's colour
    fruit.set_display_color(3);
    // The ground shows here, where the print would have set a background of 1.
    EXPECT_EQ(gps.background, 3);

    // An egg with listed materials shows the first.
    item_eggst egg(true);
    // The two lists go together by position: type 0 with index 1 is the metal, whose colour is 3
    // and bright.
    egg.egg_mat_types = {0};
    egg.egg_mat_indices = {1};
    egg.set_display_color(0);
    expect_color(3, 0, true);
}

TEST_F(ItemColors, ContentsKeysByCategoryLiquidColourAndAFixedVariant)
{
    auto *pattern = new descriptor_pattern_rawst();
    // The materials' state colours are indices into the patterns, so 0 leads to this one, and its
    // first colour is 3.
    pattern->color = {3};
    world.raws.descriptors.color_patterns.push_back(pattern);
    world.raws.inorganics.inorganics[1]->material.state_color[MATERIAL_STATE_LIQUID] = 0;
    world.raws.inorganics.inorganics[1]->material.state_color[MATERIAL_STATE_SOLID] = 0;

    auto *barrel = new item_barrelst(false);
    // This barrel is not inorganic, so bit 40 stays clear in its keys.
    barrel->mat_type = 420;
    EXPECT_EQ(barrel->get_contents_graphic_key(), 0u);
    auto *bag = new item_bagst(false);
    put_item_in(*barrel, *bag);
    // The category starts at bit 36, and a bag is category 2.
    EXPECT_EQ(barrel->get_contents_graphic_key(), uint64_t(2) << 36);

    auto *stones = new item_barrelst(false);
    put_item_in(*stones, *new item_rockst(false));
    // Rocks belong to no category, so the barrel answers as if it were empty.
    EXPECT_EQ(stones->get_contents_graphic_key(), 0u);

    // Wine: category 1 with its liquid colour; an inorganic barrel marks bit 40.
    auto *wine_barrel = new item_barrelst(false);
    wine_barrel->mat_type = 0;
    wine_barrel->mat_index = 2;
    auto *wine = new item_drinkst(false);
    wine->mat_type = 0;
    wine->mat_index = 1;
    put_item_in(*wine_barrel, *wine);
    // The colour starts at bit 24 and is stored one higher than its number, so pattern colour 3
    // appears as 4.
    EXPECT_EQ(wine_barrel->get_contents_graphic_key(), (uint64_t(1) << 40) | (uint64_t(4) << 24) | (uint64_t(1) << 36));

    // With pictures registered for bags, the variant follows the bag alone.
    std::vector<int32_t> &tops = gps.texture_indices.list[TL_ITEM_BARREL_TOP_BAG];
    // The list belongs to the global gps and tops refers straight to it, so a copy is kept to put
    // back at the end.
    const std::vector<int32_t> saved = tops;
    tops.assign(40, 1);
    const uint64_t first = barrel->get_contents_graphic_key();
    // Asking twice must give the same key; a variant chosen anew at each call would make the
    // picture change from one drawing to the next.
    EXPECT_EQ(barrel->get_contents_graphic_key(), first);
    EXPECT_LT(first >> 32 & 0xf, 16u);
    // Bits 32 to 35 carry the variant. With them masked out, the key is the same as before any
    // pictures were registered.
    EXPECT_EQ(first & ~(uint64_t(0xf) << 32), uint64_t(2) << 36);
    tops = saved;
    // The pattern is taken off the list before it is deleted.
    world.raws.descriptors.color_patterns.pop_back();
    delete pattern;
}

}  // namespace

namespace {

// A corpse shows its unit while the unit is known, else its creature; a
// growth shows its print only while fresh and soundly referenced.
TEST_F(ItemColors, CorpseAndGrowthCharacters)
{
    for (uint8_t tile : {'g', 'w'}) {
        auto *creature = new creature_rawst();
        creature->tile = tile;
        creature->caste.push_back(new caste_rawst());
        world.raws.creatures.creatures.push_back(creature);
    }
    // The two creatures were added last, so the first of them is at size - 2 and the second right
    // after it.
    const int16_t first = int16_t(world.raws.creatures.creatures.size() - 2);
    item_corpsest corpse(true);
    corpse.race = first;
    corpse.caste = 0;
    EXPECT_EQ(corpse.get_display_char(), 'g');
    unitst unit;
    unit.id = 77;
    // The unit is of the other creature, so 'w' can only come from the unit and 'g' only from the
    // corpse's own race.
    unit.race = first + 1;
    unit.caste = 0;
    world.units_all.push_back(&unit);
    corpse.unit_id = unit.id;
    EXPECT_EQ(corpse.get_display_char(), 'w');
    // The unit lives on the stack, so the world's list must let go of it before the test ends.
    world.units_all.clear();
    corpse.unit_id = 999;  // gone: the creature again
    EXPECT_EQ(corpse.get_display_char(), 'g');
    // Removes the two creatures added above, which are still the last in the list.
    for (int i = 0; i < 2; ++i) {
        delete world.raws.creatures.creatures.back();
        world.raws.creatures.creatures.pop_back();
    }

    auto *growth = new plant_growthst();
    auto *print = new plant_growth_printst();
    print->tile = 37;
    growth->prints.push_back(print);
    world.raws.plants.plants[0]->growths.push_back(growth);
    item_plant_growthst fruit(true);
    fruit.mat_type = 419;
    fruit.mat_index = 0;
    fruit.subtype = 0;
    fruit.growth_print = 0;
    EXPECT_EQ(fruit.get_display_char(), 37);
    // The first seven rows each break one link on the way to the print: the print number, the
    // growth, the plant index or the material type, with -1 as well as too high a number for the
    // first three. The last row has sound references and fails only because the fruit is rotten.
    const struct {
        int16_t mat_type;
        int32_t mat_index;
        int16_t subtype;
        int32_t print;
        bool rotten;
    } unknown[] = {
        {419, 0, 0, -1, false}, {419, 0, 0, 1, false}, {419, 0, 1, 0, false}, {419, 0, -1, 0, false},
        {419, 5, 0, 0, false},  {419, -1, 0, 0, false}, {0, 0, 0, 0, false},  {419, 0, 0, 0, true},
    };
    for (const auto &u : unknown) {
        fruit.mat_type = u.mat_type;
        fruit.mat_index = u.mat_index;
        fruit.subtype = u.subtype;
        fruit.growth_print = u.print;
        // The flag is never cleared again, so a rotten row must come after all the fresh ones.
        if (u.rotten)
            fruit.flags |= ITEM_FLAG_ROTTEN;
        EXPECT_EQ(fruit.get_display_char(), 169) << u.mat_type << " " << u.mat_index << " " << u.subtype << " "
                                                 << u.print << " " << u.rotten;
    }
}

}  // namespace
