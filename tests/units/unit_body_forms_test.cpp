// The bodies a unit keeps: one saved form per caste it wore, and the body a
// corpse kept taken over whole.
#include <gtest/gtest.h>

#include <vector>

#include "objects/item_kinds.h"
#include "units/physical_form.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_records.h"

namespace {

TEST(unit_body_forms, OneFormPerCasteSavedAgainWhenWornAgain)
{
    one_caste_creature creature;
    creature.caste().combined_id = 61;
    auto *second = new caste_rawst();
    second->combined_id = 62;
    creature.creature().caste.push_back(second);

    unitst unit;
    unit.race = creature.race;
    unit.caste = 0;
    unit.physical_attrs[0].value = 1200;
    unit.body_modifiers = {90, 110};
    unit.keep_current_body_form();
    unit.caste = 1;
    unit.keep_current_body_form();
    unit.caste = 0;
    unit.physical_attrs[0].value = 1300;
    unit.keep_current_body_form();

    ASSERT_EQ(unit.body_forms.size(), 2u);
    EXPECT_EQ(unit.body_forms[0]->name_a, 61);
    EXPECT_EQ(unit.body_forms[0]->physical_attrs[0].value, 1300) << "the form of the caste is saved again";
    EXPECT_EQ(unit.body_forms[0]->list_a, (std::vector<int32_t>{90, 110}));
    EXPECT_EQ(unit.body_forms[1]->name_a, 62);

    // Without a caste the body has no form to keep.
    unit.caste = 5;
    unit.keep_current_body_form();
    physical_form_recordst untouched;
    untouched.name_a = 7;
    unit.save_body_form(untouched);
    EXPECT_EQ(unit.body_forms.size(), 2u);
    EXPECT_EQ(untouched.name_a, 7);
    delete second;
    creature.creature().caste.pop_back();
}

TEST(unit_body_forms, ACasteWornBeforeGivesItsLooksBack)
{
    one_caste_creature creature;
    creature.caste().combined_id = 61;
    unitst unit;
    unit.race = creature.race;
    unit.caste = 0;
    unit.birth_year = 0;
    unit.body_modifiers = {90, 110};
    unit.part_modifiers = {3};
    unit.keep_current_body_form();
    unit.body_modifiers = {1};
    unit.part_modifiers.clear();
    unit_set_up_appearance(unit);
    EXPECT_EQ(unit.body_modifiers, (std::vector<int32_t>{90, 110}));
    EXPECT_EQ(unit.part_modifiers, (std::vector<int32_t>{3}));
}

TEST(unit_body_forms, TheUnitTakesTheCorpsesBodyAndItsWounds)
{
    one_caste_creature creature;
    item_corpsest corpse(true);
    corpse.race = int16_t(creature.race);
    corpse.caste = 0;
    corpse.sex = 1;
    corpse.hist_figure_id = 44;
    corpse.attribute_value[1] = 1700;
    corpse.attribute_loss[1] = 30;
    corpse.size_info[0] = 6000;
    corpse.appearance_values = {80};
    unit_woundst *wound = corpse.add_wound();
    corpse.next_wound_id = 9;

    unitst unit;
    unit.physical_attrs[1].improve_counter = 50;
    unit.take_body_from_corpse(corpse);
    EXPECT_EQ(unit.race, creature.race);
    EXPECT_EQ(unit.caste, 0);
    EXPECT_EQ(unit.sex, 1);
    EXPECT_EQ(unit.secondary_hist_figure_id, 44);
    EXPECT_EQ(unit.body, &creature.caste().body_info);
    ASSERT_EQ(unit.wounds.size(), 1u);
    EXPECT_EQ(unit.wounds[0], wound);
    EXPECT_TRUE(corpse.wounds.empty()) << "the wounds leave the corpse";
    EXPECT_EQ(unit.next_wound_id, 9);
    EXPECT_EQ(unit.physical_attrs[1].value, 1700);
    EXPECT_EQ(unit.physical_attrs[1].max_value, 1700);
    EXPECT_EQ(unit.physical_attrs[1].rust, 30);
    EXPECT_EQ(unit.physical_attrs[1].improve_counter, 0);
    EXPECT_EQ(unit.size, 6000);
    EXPECT_EQ(unit.body_modifiers, (std::vector<int32_t>{80}));
}

}  // namespace
