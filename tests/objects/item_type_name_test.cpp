// Item type nouns: the fixed words of each kind, the material rules, counts
// and the words taken from a real item (handedness, contaminants).

#include <gtest/gtest.h>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "world/support/local_map.h"

namespace {

// Builds the words for an item kind through get_item_type_name and compares them with fixed texts.
// The fixture fills the global raws with a few named materials, and noun() supplies the arguments
// that the tests do not vary. These enumerators are positions in the inorganic list, so their
// order has to match the order of names in the constructor. Tests that need words from a real item
// create one and pass only its id.
enum : int32_t { IRON, GRANITE, REMNANT };
// The first plant's own material: its wood.
constexpr int16_t PLANT_MATERIAL = 419;
// Position in the plant list; it holds because the constructor's plant is the first one added.
constexpr int32_t OAK = 0;

class ItemTypeName : public local_map_test {
protected:
    ItemTypeName()
    {
        for (const char *name : {"iron", "granite", ""}) {
            auto *raw = new inorganic_rawst();
            raw->token = name;
            raw->material.state_name[0] = raw->material.state_adj[0] = name;
            raw->flags.resize(64);
            world.raws.inorganics.inorganics.push_back(raw);
        }
        world.raws.inorganics.inorganics[IRON]->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        // This raw has an empty name as well as the flag, and its rock is expected to read "small
        // rock" with no material word and no doubled space.
        world.raws.inorganics.inorganics[REMNANT]->flags.set_flag(INORGANIC_MYTHICAL_REMNANT);
        for (int16_t type : {3, 4}) {
            materialst *glass = add_builtin(type, 60001, 60001);
            glass->state_name[0] = glass->state_adj[0] = type == 3 ? "green glass" : "clear glass";
            glass->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
        }
        // Each name goes in the slot that the expected text draws on: slot 1 for water and vomit,
        // slot 0 for mud and slot 3 for the powder. A name in another slot would not be found.
        materialst *vomit = add_builtin(13, 60001, 60001);
        vomit->state_name[1] = "vomit";
        materialst *water = add_builtin(6, 60001, 60001);
        water->state_name[1] = "water";
        materialst *mud = add_builtin(12, 60001, 60001);
        mud->state_name[0] = "mud";
        // Blood gets no name at all, so the word "bloody" below cannot come from one; this field
        // is what marks the material.
        materialst *blood = add_builtin(10, 60001, 60001);
        blood->temp_diet_info = TEMP_DIET_INFO_BLOOD;
        materialst *ash = add_builtin(9, 60001, 60001);
        ash->state_name[3] = "ash";
        auto *oak = new plant_rawst;
        auto *wood = new materialst;
        wood->state_name[0] = wood->state_adj[0] = "oak";
        oak->materials.push_back(wood);
        world.raws.plants.plants.push_back(oak);
    }
    static std::string noun(int16_t type, int16_t mat_type, int32_t mat_index, int32_t count, uint32_t flags = 0,
                            int32_t item_id = -1, uint32_t flags2 = 0)
    {
        // The old text must be gone from the result, which shows that the false passed after flags
        // replaces the string. FlagsAddTheirWords passes true there and keeps its "two ".
        std::string out = "old";
        get_item_type_name(out, type, -1, mat_type, mat_index, count, flags, false, nullptr, -1, item_id, false, 0,
                           flags2);
        return out;
    }
};

TEST_F(ItemTypeName, NounsByKindMaterialAndCount)
{
    struct casest {
        int16_t type, mat_type;
        int32_t mat_index, count;
        const char *expected;
    };
    // A count of 1 gives the singular, and from 2 up the plural is followed by the number in
    // brackets. Counts of 0 and -1 give the plural without a number, as in "doors". Some nouns
    // ignore this: one bar is still "iron bars". A material of -1 adds no material word, and the
    // unknown kind 120 falls back to "item".
    const casest cases[] = {
        {ITEM_TYPE_BAR, 0, IRON, 1, "iron bars"},
        {ITEM_TYPE_BAR, 0, IRON, 5, "iron bars [5]"},
        {ITEM_TYPE_COFFIN, 0, IRON, 1, "iron sarcophagus"},
        {ITEM_TYPE_COFFIN, 0, IRON, 3, "iron sarcophagi [3]"},
        {ITEM_TYPE_COFFIN, 0, GRANITE, 2, "granite coffins [2]"},
        {ITEM_TYPE_COFFIN, PLANT_MATERIAL, OAK, 1, "oak casket"},
        {ITEM_TYPE_COFFIN, PLANT_MATERIAL, OAK, 2, "oak caskets [2]"},
        {ITEM_TYPE_BOX, 3, -1, 1, "green glass box"},
        {ITEM_TYPE_BOX, 3, -1, 2, "green glass boxes [2]"},
        {ITEM_TYPE_BOX, 0, GRANITE, 1, "granite coffer"},
        {ITEM_TYPE_BOX, 0, IRON, 2, "iron chests [2]"},
        {ITEM_TYPE_GOBLET, 0, GRANITE, 1, "granite mug"},
        {ITEM_TYPE_GOBLET, 0, IRON, 1, "iron goblet"},
        {ITEM_TYPE_FLASK, 4, -1, 1, "clear glass vial"},
        {ITEM_TYPE_DOOR, 4, -1, -1, "clear glass portals"},
        {ITEM_TYPE_DOOR, -1, -1, 0, "doors"},
        {ITEM_TYPE_SHIELD, -1, -1, 2, "shields/bucklers [2]"},
        {ITEM_TYPE_SHIELD, -1, -1, 1, "shield/buckler"},
        {ITEM_TYPE_ARMOR, 0, IRON, 2, "iron suits of armor [2]"},
        {ITEM_TYPE_ROCK, 0, GRANITE, 1, "small granite rock"},
        {ITEM_TYPE_ROCK, 0, REMNANT, 1, "small rock"},
        {ITEM_TYPE_MEAT, -1, -1, 2, "meat [2]"},
        {ITEM_TYPE_FISH, -1, -1, 1, "fish"},
        {ITEM_TYPE_FISH_RAW, -1, -1, 1, "raw fish"},
        {ITEM_TYPE_VERMIN, -1, -1, 2, "small live animals [2]"},
        {ITEM_TYPE_CORPSEPIECE, -1, -1, 2, "body parts [2]"},
        {ITEM_TYPE_BOOK, -1, -1, 2, "codices [2]"},
        {ITEM_TYPE_PLANT_GROWTH, -1, -1, 1, "leaf or fruit"},
        {ITEM_TYPE_PLANT_GROWTH, -1, -1, 2, "leaves and fruit [2]"},
        {ITEM_TYPE_POWDER_MISC, 9, -1, 1, "ash"},
        {ITEM_TYPE_CRUTCH, -1, -1, 2, "crutches [2]"},
        {ITEM_TYPE_TRAPPARTS, -1, -1, 3, "mechanisms [3]"},
        {ITEM_TYPE_SLAB, -1, -1, 1, "slab"},
        {120, -1, -1, 1, "item"},
    };
    for (const casest &c : cases)
        EXPECT_EQ(noun(c.type, c.mat_type, c.mat_index, c.count), c.expected) << c.type << " " << c.count;
}

// The count rule differs from that of doors: 0 and -1 give the singular here.
TEST_F(ItemTypeName, MeatWithoutAMeatNameIsAChopOfItsMaterial)
{
    // Granite stands in for a tissue without its own meat name.
    for (int32_t count : {1, 0, -1}) EXPECT_EQ(noun(ITEM_TYPE_MEAT, 0, GRANITE, count), "granite chop") << count;
    EXPECT_EQ(noun(ITEM_TYPE_MEAT, 0, GRANITE, 2), "granite chops [2]");
}

// The word for rot depends on the kind: a plant is "withered", and remains get a capital letter.
// When several words apply their order is fixed, with "rotten" before "preserved" and "grown"
// before the material.
TEST_F(ItemTypeName, FlagsAddTheirWords)
{
    EXPECT_EQ(noun(ITEM_TYPE_CORPSE, -1, -1, 1, ITEM_FLAG_ROTTEN), "rotten corpse");
    EXPECT_EQ(noun(ITEM_TYPE_MEAT, -1, -1, 1, ITEM_FLAG_ROTTEN | ITEM_FLAG_PRESERVED), "rotten preserved meat");
    EXPECT_EQ(noun(ITEM_TYPE_REMAINS, -1, -1, 1, ITEM_FLAG_ROTTEN), "Rotten remains");
    EXPECT_EQ(noun(ITEM_TYPE_PLANT, -1, -1, 1, ITEM_FLAG_ROTTEN), "withered plant");
    EXPECT_EQ(noun(ITEM_TYPE_BAR, 0, IRON, 1, 0, -1, 1u << 2), "grown iron bars");
    std::string out = "two ";
    get_item_type_name(out, ITEM_TYPE_BED, -1, -1, -1, 2, 0, true);
    EXPECT_EQ(out, "two beds [2]");
}

TEST_F(ItemTypeName, WordsFromTheItemItself)
{
    auto *gloves = new item_glovesst(false);
    // The value 3 has the two lowest bits set, and both hand words appear, right before left.
    gloves->handedness = 3;
    EXPECT_EQ(noun(ITEM_TYPE_GLOVES, 0, IRON, 1, 0, gloves->id), "iron right left handwear");

    auto *water = new item_liquid_miscst(false);
    water->mat_type = 6;
    // Blood comes first in this list but "vomitous" comes first in the text, so the order of words
    // is not that of the list. Vomit and blood turn into adjectives in front of the noun, while
    // mud and glass follow it after "laced with".
    for (int16_t mat : {10, 13, 12, 4}) {
        auto *c = new contaminantst();
        c->mat_type = mat;
        c->mat_index = -1;
        // The state has to agree with the slot the constructor filled: 0 for glass and mud, 1 for
        // vomit.
        c->mat_state = mat == 4 || mat == 12 ? 0 : 1;
        water->contaminants.push_back(c);
    }
    EXPECT_EQ(noun(ITEM_TYPE_LIQUID_MISC, 6, -1, 1, 0, water->id),
              "vomitous bloody water laced with mud and clear glass");
    // An id that finds no item leaves out the item's words.
    EXPECT_EQ(noun(ITEM_TYPE_ORTHOPEDIC_CAST, -1, -1, 1, 0, 999999), "limb/body cast");
    // Passing no id gives the same words as passing an id that finds nothing.
    EXPECT_EQ(noun(ITEM_TYPE_ORTHOPEDIC_CAST, -1, -1, 1), "limb/body cast");
}

// Two equal sizes give 0, meaning that neither word applies.
TEST(RelativeSize, LargeSmallOrNothing)
{
    // Both races unknown: 7000 each.
    EXPECT_EQ(relative_size_word(-1, -1), 0);
}

}  // namespace
