// Choosing a subtype for an item made without one.

#include <gtest/gtest.h>

#include <memory>

#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Checks which subtype item_handlerst_create_item picks when the caller passes -1. The fixture
// flags two built-in materials; each test then adds definitions to the global world.raws.itemdefs,
// creates items and compares get_subtype() with a definition's id. Ids follow the order of
// creation, and some checks name id 0 outright, so the first definition made in a test must stay
// first.
constexpr int16_t STEEL = MATERIAL_TYPE_COAL;
constexpr int16_t CLOTH = MATERIAL_TYPE_ASH;

class SubtypeChoice : public local_map_test {
protected:
    SubtypeChoice()
    {
        add_builtin(STEEL, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_ITEMS_METAL);
        materialst *cloth = add_builtin(CLOTH, 60001, 60001);
        cloth->flags.set_flag(MATERIAL_FLAG_ITEMS_METAL);
        cloth->flags.set_flag(MATERIAL_FLAG_ITEMS_SOFT);
    }
    // The table is global: a leftover definition would join the next test's candidates and shift
    // its ids.
    ~SubtypeChoice() override { world.raws.itemdefs.clear(); }
    static itemdef_armorst *armor_def(int32_t prop)
    {
        auto *def = static_cast<itemdef_armorst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_ARMOR));
        def->props.flags.resize(16);
        if (prop >= 0) def->props.flags.set_flag(prop);
        return def;
    }
};

TEST_F(SubtypeChoice, ArmourPrefersSubtypesThatSuitItsMaterial)
{
    armor_def(ARMOR_PROPERTY_FLAG_MAT_LEATHER);
    itemdef_armorst *mail = armor_def(ARMOR_PROPERTY_FLAG_MAT_METAL);
    itemdef_armorst *robe = armor_def(ARMOR_PROPERTY_FLAG_MAT_SOFT);
    for (int i = 0; i < 8; ++i) {
        std::unique_ptr<itemst> armor(item_handlerst_create_item(ITEM_TYPE_ARMOR, -1, STEEL, 0, 42, false));
        EXPECT_EQ(armor->get_subtype(), mail->id);
    }
    // Metal that is also soft takes soft or hard subtypes as well.
    bool saw_robe = false, saw_mail = false;
    // Both the metal and the soft subtype fit, so the result may vary. If the two are equally
    // likely, forty tries miss one of them with a chance of only 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        std::unique_ptr<itemst> armor(item_handlerst_create_item(ITEM_TYPE_ARMOR, -1, CLOTH, 0, -1, false));
        // Id 0 is the leather definition, which matches neither of this material's flags.
        EXPECT_NE(armor->get_subtype(), 0);
        saw_robe |= armor->get_subtype() == robe->id;
        saw_mail |= armor->get_subtype() == mail->id;
    }
    EXPECT_TRUE(saw_robe && saw_mail);
}

TEST_F(SubtypeChoice, AMaterialWithoutArmourFlagsTakesAnySubtype)
{
    armor_def(ARMOR_PROPERTY_FLAG_MAT_LEATHER);
    std::unique_ptr<itemst> armor(item_handlerst_create_item(ITEM_TYPE_ARMOR, -1, 200, 0, -1, false));
    EXPECT_EQ(armor->get_subtype(), 0);
    // With one candidate no number is drawn.
    push_random_seed(7);
    // This first draw after seed 7 is the reference. The seed is pushed again before the creation
    // below, so a number used up in there would leave the second of the sequence for the final
    // check.
    const uint32_t expected = random_below(1000);
    pop_random_generator();
    push_random_seed(7);
    std::unique_ptr<itemst> again(item_handlerst_create_item(ITEM_TYPE_ARMOR, -1, 200, 0, -1, false));
    EXPECT_EQ(random_below(1000), expected);
    pop_random_generator();
}

TEST_F(SubtypeChoice, AHardToyWantsAHardSubtypeAndFoodAnyDefinition)
{
    materialst *stone = add_builtin(MATERIAL_TYPE_MUD, 60001, 60001);
    stone->flags.set_flag(MATERIAL_FLAG_ITEMS_HARD);
    // Left without the hard flag on purpose: it is the wrong answer that the loop below must not
    // get.
    world.raws.itemdefs.create(ITEMDEF_TYPE_TOY);
    auto *top = static_cast<itemdef_toyst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_TOY));
    top->toy_flags.set_flag(ITEMDEF_TOY_FLAG_HARD_MAT);
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<itemst> toy(item_handlerst_create_item(ITEM_TYPE_TOY, -1, MATERIAL_TYPE_MUD, 0, -1, false));
        EXPECT_EQ(toy->get_subtype(), top->id);
    }
    std::unique_ptr<itemst> meal(item_handlerst_create_item(ITEM_TYPE_FOOD, -1, -1, -1, -1, false));
    EXPECT_EQ(meal->get_subtype(), -1);  // no definitions: none
    itemdefst *roast = world.raws.itemdefs.create(ITEMDEF_TYPE_FOOD);
    std::unique_ptr<itemst> dinner(item_handlerst_create_item(ITEM_TYPE_FOOD, -1, -1, -1, -1, false));
    EXPECT_EQ(dinner->get_subtype(), roast->id);
}

}  // namespace
