// The item sheet's description: the opening sentence, a meal's ingredients,
// wear and what covers the item.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/item/itemdef_tool.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Checks the full description of an item, from the opening sentence to the text of its definition.
// The fixture sets up glass as builtin 3 and mud as builtin 12, and describe() returns the text
// either plain or with layout tags. Each test sets a few fields on a new item and compares the
// whole text or a telling part of it. Where only an end is compared, the substring length equals
// that of the expected text.
class ItemDescription : public local_map_test {
protected:
    ItemDescription()
    {
        materialst *glass = add_builtin(3, 60001, 60001);
        glass->state_name[0] = glass->state_adj[0] = "green glass";
        materialst *mud = add_builtin(12, 60001, 60001);
        mud->state_name[0] = "mud";
    }
    // Starts from an empty string on each call, so one item can be described again after a change.
    // Plain is the default; passing false brings in tags such as [P], [R] and [B].
    static std::string describe(const itemst &item, bool plain = true)
    {
        std::string out;
        make_item_description(item, out, true, plain);
        return out;
    }
};

TEST_F(ItemDescription, TheOpeningSentence)
{
    auto *table = new item_tablest(false);
    table->mat_type = 3;
    table->quality = 4;
    // Quality 4 puts the \xf0 mark on both sides of the name and turns the article to "an". The
    // escape ends before "green" because g is no hex digit.
    EXPECT_EQ(describe(*table), "This is an exceptional \xf0green glass table\xf0.  ");
    table->quality = 0;
    EXPECT_EQ(describe(*table, false), "[P]This is a green glass table.  ");
    auto *bars = new item_barst(false);
    bars->mat_type = 3;
    bars->stack_size = 5;
    EXPECT_EQ(describe(*bars).substr(0, 21), "This is a stack of 5 ");
    // A single item of bars is worded in the plural, while a stack above takes "This is a stack
    // of".
    bars->stack_size = 1;
    EXPECT_EQ(describe(*bars).substr(0, 10), "These are ");
}

TEST_F(ItemDescription, WearAndCoverings)
{
    auto *table = new item_tablest(false);
    table->mat_type = 3;
    // Wear 2 shows twice: as an X on each side of the name and as a sentence of its own.
    table->wear = 2;
    auto *mud = new contaminantst();
    mud->mat_type = 12;
    mud->amount = 150;
    table->contaminants.push_back(mud);
    EXPECT_EQ(describe(*table), "This is a Xgreen glass tableX.  This object is heavily worn.  "
                                "It is coated with mud.  ");
}

TEST_F(ItemDescription, AMealListsItsIngredientsLastFirst)
{
    auto *meal = new item_foodst(false);
    for (int16_t type : {ITEM_TYPE_MEAT, ITEM_TYPE_PLANT}) {
        auto *i = new item_food_ingredientst();
        i->item_type = type;
        // With no material set, the text names the ingredients by item type alone.
        i->mat_type = -1;
        i->mat_index = -1;
        meal->ingredients.push_back(i);
    }
    // Ingredient 0 is the meat. It is listed last, so "well-minced" there shows that quality stays
    // with its ingredient when the order is reversed.
    meal->ingredients[0]->quality = 1;
    const std::string text = describe(*meal);
    EXPECT_NE(text.find("The ingredients are minced plants and well-minced meat.  "), std::string::npos) << text;
}

TEST_F(ItemDescription, APowdersDyeAndAToolsOwnText)
{
    auto *color = new descriptor_color_rawst();
    color->name = "amber";
    world.raws.descriptors.colors.push_back(color);
    materialst *ash = add_builtin(9, 60001, 60001);
    ash->state_name[3] = "ash";
    // This is an index into the colours, where amber, the first one pushed, is 0.
    ash->powder_dye_color = 0;
    auto *powder = new item_powder_miscst(false);
    powder->mat_type = 9;
    const std::string text = describe(*powder);
    EXPECT_NE(text.find(".  When used as a dye, it produces amber.  "), std::string::npos) << text;
    EXPECT_NE(describe(*powder, false).find("it produces amber.[R]"), std::string::npos);

    itemdef_toolst def;
    def.description = "A thing for things.";
    auto *tool = new item_toolst(false);
    tool->mat_type = 3;
    tool->subtype_def = &def;
    const std::string marked = describe(*tool, false);
    EXPECT_EQ(marked.substr(marked.size() - 25), "[B]A thing for things.[B]");
    const std::string plain = describe(*tool);
    EXPECT_EQ(plain.substr(plain.size() - 23), "  A thing for things.  ");
    // The definition is local to this test, so the tool must not keep pointing to it.
    tool->subtype_def = nullptr;
}

}  // namespace
