// What organic items stand for: creatures of creature materials, plants and
// their yields, powders as dyes, and food in containers.

#include <gtest/gtest.h>

#include <memory>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/world_history.h"
#include "units/unit_records.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Checks what an organic item says about the creature, plant, dye or food behind it. The tests add
// figures, plants or creatures to the world's lists, point an item at them by material or race,
// and then read the item's answers. The fixture adds nothing to the local map base. Many items
// here are stack objects built with true, while those that others must find by id are made with
// new and false.
class ItemOrganic : public local_map_test {};

TEST_F(ItemOrganic, RaceAndCasteFromTheMaterial)
{
    add_figure(40, "Urist")->race = 7;
    world.history.figures.back()->caste = 2;
    item_barst bar(true);
    // With material 219 the index is read as a historical figure's id, so 40 leads to Urist and to
    // race 7 and caste 2.
    bar.mat_type = 219;
    bar.mat_index = 40;
    EXPECT_EQ(bar.get_race(), 7);
    EXPECT_EQ(bar.get_caste(), 2);
    // With material 25 the index is the race itself, 11. No figure is involved, so the caste stays
    // unknown at -1.
    bar.mat_type = 25;
    bar.mat_index = 11;
    EXPECT_EQ(bar.get_race(), 11);
    EXPECT_EQ(bar.get_caste(), -1);
    item_woodst wood(true);
    EXPECT_EQ(wood.get_race(), -1);
}

TEST_F(ItemOrganic, PlantsYieldByTheirDefinition)
{
    auto *plant = new plant_rawst();
    // The flag array gets its size before any flag is set in it.
    plant->flags.resize(88);
    plant->flags.set_flag(PLANT_MILL);
    plant->flags.set_flag(PLANT_HAS_SHRUB_GROWTH_PRODUCT);
    world.raws.plants.plants.push_back(plant);
    item_plantst item(true);
    item.mat_index = 0;
    EXPECT_TRUE(item.is_millable());
    EXPECT_TRUE(item.yields_thread());
    EXPECT_FALSE(item.has_vial_extract());
    // An index of -1 names no plant, and the item then answers no instead of looking one up.
    item.mat_index = -1;
    EXPECT_FALSE(item.is_millable());
    EXPECT_FALSE(item.yields_thread());
}

TEST_F(ItemOrganic, PowderDyesUnlessForbidden)
{
    item_powder_miscst powder(true);
    powder.dye_colors.color = 5;
    powder.stack_size = 12;
    EXPECT_TRUE(powder.is_powder_dye());
    // The dye amount is the whole stack, 12, when the colour matches, and 0 for any other colour.
    EXPECT_EQ(powder.get_powder_dye_amount(5), 12);
    EXPECT_EQ(powder.get_powder_dye_amount(6), 0);
    EXPECT_EQ(powder.get_powder_dye_color(), 5);
    powder.flags |= ITEM_FLAG_FORBID;
    EXPECT_FALSE(powder.is_powder_dye());
    EXPECT_EQ(powder.get_powder_dye_amount(5), 0);
    EXPECT_EQ(powder.get_powder_dye_color(), 0);
}

TEST_F(ItemOrganic, ABarrelIsFoodWhenItHoldsFreshFood)
{
    auto *barrel = new item_barrelst(false);
    auto *fish = new item_fishst(false);
    // The barrel reaches the fish through this reference; the flag below tells that it has
    // contents at all. Its answer is yes only when the argument is true, and it ends once the fish
    // rots.
    barrel->add_general_ref(GENERAL_REF_CONTAINS_ITEM, fish->id);
    barrel->flags |= ITEM_FLAG_HAS_CONTENTS;
    EXPECT_TRUE(barrel->is_food_item(true));
    EXPECT_FALSE(barrel->is_food_item(false));
    fish->flags |= ITEM_FLAG_ROTTEN;
    EXPECT_FALSE(barrel->is_food_item(true));
    item_powder_miscst flour(true);
    flour.mat_type = 420;
    EXPECT_TRUE(flour.is_food_item(false));
    flour.mat_type = 0;
    EXPECT_FALSE(flour.is_food_item(false));
}

}  // namespace

namespace {

TEST_F(ItemOrganic, ABodyKeepsItsWoundsAndWhoItWas)
{
    add_figure(12, "Domas");
    auto *corpse = new item_corpsest(false);
    corpse->race = 3;
    corpse->caste = 1;
    corpse->hist_figure_id = 12;
    corpse->unit_id = 77;  // the unit is gone
    corpse->stack_size = 2;
    // Three wounds move the counter from 1 to 4, so the next wound gets an id not yet used on this
    // body.
    for (int i = 0; i < 3; ++i) corpse->add_wound()->flags = (uint32_t)i;
    EXPECT_EQ(corpse->next_wound_id, 4);
    // The split part must own wounds of its own with the same ids. Shared pointers would be freed
    // twice, once with each body.
    std::unique_ptr<itemst> part(corpse->split_off(1, false));
    auto *copy = static_cast<item_corpsest *>(part.get());
    ASSERT_EQ(copy->wounds.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->wounds[i], corpse->wounds[i]);
        EXPECT_EQ(copy->wounds[i]->id, corpse->wounds[i]->id);
    }
    EXPECT_EQ(copy->next_wound_id, 4);

    int16_t race, caste;
    history_figurest *figure = nullptr;
    unitst *unit = nullptr;
    // Race and caste come from the corpse's own fields. The figure is found by id 12, and the unit
    // comes back null because no unit 77 exists.
    corpse->get_creature_identity(race, caste, figure, unit);
    EXPECT_EQ(race, 3);
    EXPECT_EQ(caste, 1);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->name.firstname, "Domas");
    EXPECT_EQ(unit, nullptr);

    // The volume is rounded down: a size of 39 gives 1 and a size of 19 gives 0.
    corpse->size_info[0] = 39;
    EXPECT_EQ(corpse->get_base_volume(), 1);
    corpse->size_info[0] = 19;
    EXPECT_EQ(corpse->get_base_volume(), 0);
}

}  // namespace

namespace {

TEST_F(ItemOrganic, SmallCreaturesAndEggsTakeTheirItemFormMaterial)
{
    auto *creature = new creature_rawst();
    for (int16_t mat : {25, 26}) {
        auto *c = new caste_rawst();
        c->itemcorpse_material = mat;
        c->itemcorpse_matgloss = 3;
        creature->caste.push_back(c);
    }
    // The race is the list's size before the push, which is the index the new creature then gets.
    const auto race = (int16_t)world.raws.creatures.creatures.size();
    world.raws.creatures.creatures.push_back(creature);
    item_verminst vermin(true);
    vermin.race = race;
    // A caste of -1 falls back to the first caste, whose material is 25.
    vermin.caste = -1;
    EXPECT_EQ(vermin.get_actual_mat_type(), 25);
    EXPECT_EQ(vermin.get_actual_mat_index(), 3);
    item_fish_rawst fish(true);
    fish.race = race;
    fish.caste = 1;
    EXPECT_EQ(fish.get_actual_mat_type(), 26);
    // This race lies one past the end of the list and gives material 0 rather than a read out of
    // range.
    fish.race = (int16_t)(race + 1);
    EXPECT_EQ(fish.get_actual_mat_type(), 0);
    item_eggst egg(true);
    egg.race = race;
    egg.caste = 1;
    EXPECT_EQ(egg.get_actual_mat_type(), 26);
    // Once the egg has material lists of its own, their first entries, 40 and 7, win over the
    // caste's 26 and 3.
    egg.egg_mat_types = {40, 41};
    egg.egg_mat_indices = {7, 8};
    EXPECT_EQ(egg.get_actual_mat_type(), 40);
    EXPECT_EQ(egg.get_actual_mat_index(), 7);
    // The creature leaves the list before it is deleted, so the list holds no dead pointer.
    world.raws.creatures.creatures.pop_back();
    delete creature;
}

}  // namespace
