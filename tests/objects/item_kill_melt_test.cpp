// Whether an animal or a plant died for an item, and the melt yield.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Asks items whether an animal or a plant died for them and how much metal melting them gives. The
// fixture registers three builtin materials, of which number 1 carries the animal-kill flag, and
// the tests then point items, ingredients and decorations at these numbers to see which of them
// count.
class ItemKillMelt : public local_map_test {
protected:
    ItemKillMelt()
    {
        add_builtin(3, 60001, 60001);
        add_builtin(4, 60001, 60001);
        add_builtin(1, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IMPLIES_ANIMAL_KILL);  // a stand-in for bone
    }
};

TEST_F(ItemKillMelt, AnimalKillsByKindMaterialIngredientsAndDecorations)
{
    EXPECT_TRUE(item_kind_implies_animal_kill(ITEM_TYPE_MEAT, -1, -1));
    // Food is not judged by its material: number 1 makes a ring an animal product but not a meal.
    EXPECT_FALSE(item_kind_implies_animal_kill(ITEM_TYPE_FOOD, 1, -1));
    EXPECT_TRUE(item_kind_implies_animal_kill(ITEM_TYPE_RING, 1, -1));
    EXPECT_FALSE(item_kind_implies_animal_kill(ITEM_TYPE_RING, 3, -1));
    // Type 120 is no item type, so even the flagged material gives false.
    EXPECT_FALSE(item_kind_implies_animal_kill(120, 1, -1));

    item_foodst meal(true);
    meal.mat_type = 1;  // its own material is not asked
    auto *plant = new item_food_ingredientst();
    plant->item_type = ITEM_TYPE_PLANT;
    meal.ingredients.push_back(plant);
    EXPECT_FALSE(meal.uses_animal_kill_material());
    auto *meat = new item_food_ingredientst();
    meat->item_type = ITEM_TYPE_MEAT;
    meal.ingredients.push_back(meat);
    EXPECT_TRUE(meal.uses_animal_kill_material());

    item_tablest table(true);
    table.mat_type = 3;
    // The table's own material is harmless, so the true answer below can come only from the studs.
    EXPECT_FALSE(table.uses_animal_kill_material());
    auto *studs = new itemimprovement_bandsst();
    studs->mat_type = 1;
    table.improvements.push_back(studs);
    EXPECT_TRUE(table.uses_animal_kill_material());
}

TEST_F(ItemKillMelt, PlantKillsByFuelAndWood)
{
    item_gobletst goblet(true);
    goblet.mat_type = 3;
    EXPECT_FALSE(goblet.uses_plant_kill_material());
    goblet.mat_type = 4;
    EXPECT_TRUE(goblet.uses_plant_kill_material());
    // The same material 4 stops counting once the item is flagged as grown.
    goblet.flags2 |= ITEM_FLAG2_GROWN;
    EXPECT_FALSE(goblet.uses_plant_kill_material());
    item_barst charcoal(true);
    charcoal.mat_type = 7;
    // Bars of material 7 are told apart by the index alone: 1 counts as a plant kill, 0 does not.
    charcoal.mat_index = 1;
    EXPECT_TRUE(charcoal.uses_plant_kill_material());
    charcoal.mat_index = 0;
    EXPECT_FALSE(charcoal.uses_plant_kill_material());
}

TEST_F(ItemKillMelt, MeltYieldInTenthsOfABar)
{
    item_ammost arrows(true);
    arrows.stack_size = 9;
    // Fractions are dropped: nine arrows still give 1 and the tenth brings 2, just as the fiftieth
    // coin does below.
    EXPECT_EQ(arrows.get_melt_yield(), 1);
    arrows.stack_size = 10;
    EXPECT_EQ(arrows.get_melt_yield(), 2);
    item_coinst coins(true);
    coins.stack_size = 49;
    EXPECT_EQ(coins.get_melt_yield(), 1);
    coins.stack_size = 50;
    EXPECT_EQ(coins.get_melt_yield(), 2);
    item_tablest table(true);
    EXPECT_EQ(table.get_melt_yield(), 10);
    item_ringst ring(true);
    ring.stack_size = 3;
    // Rings count singly, so a stack of three gives 3.
    EXPECT_EQ(ring.get_melt_yield(), 3);
    item_weaponst sword(true);  // no definition: no material size
    EXPECT_EQ(sword.get_melt_yield(), 0);
    item_barst bar(true);
    EXPECT_EQ(bar.get_melt_yield(), 5);
}

}  // namespace
