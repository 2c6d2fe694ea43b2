// The item sheet's description: the opening sentence, a meal's ingredients,
// wear and what covers the item.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

class ItemDescription : public local_map_test {
protected:
    ItemDescription()
    {
        materialst *glass = add_builtin(3, 60001, 60001);
        glass->state_name[0] = glass->state_adj[0] = "green glass";
        materialst *mud = add_builtin(12, 60001, 60001);
        mud->state_name[0] = "mud";
    }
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
    EXPECT_EQ(describe(*table), "This is an exceptional \xf0green glass table\xf0.  ");
    table->quality = 0;
    EXPECT_EQ(describe(*table, false), "[P]This is a green glass table.  ");
    auto *bars = new item_barst(false);
    bars->mat_type = 3;
    bars->stack_size = 5;
    EXPECT_EQ(describe(*bars).substr(0, 21), "This is a stack of 5 ");
    bars->stack_size = 1;
    EXPECT_EQ(describe(*bars).substr(0, 10), "These are ");
}

TEST_F(ItemDescription, WearAndCoverings)
{
    auto *table = new item_tablest(false);
    table->mat_type = 3;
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
        i->mat_type = -1;
        i->mat_index = -1;
        meal->ingredients.push_back(i);
    }
    meal->ingredients[0]->quality = 1;
    const std::string text = describe(*meal);
    EXPECT_NE(text.find("The ingredients are minced plants and well-minced meat.  "), std::string::npos) << text;
}

}  // namespace
