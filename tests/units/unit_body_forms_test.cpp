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

// Checks that keep_current_body_form saves a unit's body in body_forms under the combined_id of
// the caste it wears, that unit_set_up_appearance puts such a form back on the unit, and that a
// corpse carries a body from one unit to another. Within one unit, data goes from the live fields
// into the saved form and back. Between units it goes through copy_from_unit and then
// take_body_from_corpse. The unit's race and caste have to be set before a save, since together
// they lead to the id the form is kept under.
TEST(unit_body_forms, OneFormPerCasteSavedAgainWhenWornAgain)
{
    one_caste_creature creature;
    // The ids 61 and 62 differ from the caste indexes 0 and 1, so the name_a checks show that a
    // form carries the combined_id and not the index.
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
    // Caste 0 already has a form with the value 1200. Saving again must overwrite it with 1300 in
    // place, so the list stays at two forms and keeps its order.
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
    // The creature has two castes, so index 5 leads to no combined_id. No third form may appear,
    // and a record handed to save_body_form must come back unwritten, with name_a still 7.
    unit.keep_current_body_form();
    physical_form_recordst untouched;
    untouched.name_a = 7;
    unit.save_body_form(untouched);
    EXPECT_EQ(unit.body_forms.size(), 2u);
    EXPECT_EQ(untouched.name_a, 7);
    // The creature's list would otherwise still hold the deleted pointer when the creature itself
    // is destroyed.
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
    // This save happens before styles, genes and colours are set. The second save has to refresh
    // the same form with them, or the checks at the end would find them empty.
    unit.keep_current_body_form();
    unit.tissue_styles.kinds = {2};
    unit.tissue_styles.civs = {7};
    unit.tissue_styles.preference_ids = {0};
    unit.tissue_styles.slot_ids = {1};
    unit.tissue_styles.lengths = {150};
    unit.genes.app_mod_selection = {40, 200};
    unit.genes.color_selection = {1, -1};
    unit.appearance_colors = {5, 9};
    unit.stored_fat = 4000;
    unit.keep_current_body_form();
    EXPECT_EQ(unit.body_forms[0]->value, 4000) << "the stored energy goes with the form";

    // The live looks are overwritten or emptied while the caste stays 0, so the values checked
    // below can only have come from the saved form. body_modifiers keeps one wrong entry to show
    // that restoring replaces the list and does not append to it.
    unit.body_modifiers = {1};
    unit.part_modifiers.clear();
    unit.tissue_styles = tissue_stylesst{};
    unit.genes = unit_genesst{};
    unit.appearance_colors.clear();
    unit_set_up_appearance(unit);
    EXPECT_EQ(unit.body_modifiers, (std::vector<int32_t>{90, 110}));
    EXPECT_EQ(unit.part_modifiers, (std::vector<int32_t>{3}));
    EXPECT_EQ(unit.tissue_styles.kinds, (std::vector<int16_t>{2}));
    EXPECT_EQ(unit.tissue_styles.lengths, (std::vector<int32_t>{150}));
    EXPECT_EQ(unit.tissue_styles.slot_ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(unit.genes.app_mod_selection, (std::vector<uint8_t>{40, 200}));
    EXPECT_EQ(unit.genes.color_selection, (std::vector<int16_t>{1, -1}));
    EXPECT_EQ(unit.appearance_colors, (std::vector<int32_t>{5, 9}));
}

// Looks travel unit -> corpse -> risen unit; the groomed lengths are gone
// (the hair grows back from nothing) and the risen unit keeps its own genes.
TEST(unit_body_forms, ACorpseKeepsTheLooksAndEnergyForTheUnitItRaises)
{
    one_caste_creature creature;
    unitst dead;
    dead.race = creature.race;
    dead.caste = 0;
    dead.body = &creature.caste().body_info;
    dead.part_modifiers = {12, 13};
    dead.appearance_colors = {4};
    // The style lists run in parallel: index 0 is a chosen style, index 1 an entry with none,
    // marked by -1 and by the length -30000.
    dead.tissue_styles.kinds = {1, -1};
    dead.tissue_styles.civs = {3, -1};
    dead.tissue_styles.preference_ids = {0, -1};
    dead.tissue_styles.slot_ids = {2, -1};
    dead.tissue_styles.lengths = {120, -30000};
    dead.stored_fat = 7777;
    item_corpsest corpse(true);
    corpse.copy_from_unit(dead, false);

    unitst risen;
    // Set before the body is taken, so that finding 9 afterwards shows the genes were left alone.
    risen.genes.app_mod_selection = {9};
    risen.take_body_from_corpse(corpse);
    EXPECT_EQ(risen.part_modifiers, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(risen.appearance_colors, (std::vector<int32_t>{4}));
    EXPECT_EQ(risen.tissue_styles.kinds, (std::vector<int16_t>{1, -1}));
    EXPECT_EQ(risen.tissue_styles.civs, (std::vector<int32_t>{3, -1}));
    EXPECT_EQ(risen.tissue_styles.slot_ids, (std::vector<int32_t>{2, -1}));
    // Index 0 went in with 120 and comes out as -30000, the value index 1 had from the start.
    EXPECT_EQ(risen.tissue_styles.lengths, (std::vector<int32_t>{-30000, -30000}));
    EXPECT_EQ(risen.stored_fat, 7777);
    EXPECT_EQ(risen.genes.app_mod_selection, (std::vector<uint8_t>{9}));
}

// Fills the corpse by hand instead of through copy_from_unit, so each value checked on the unit
// can be traced to one corpse field.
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
    // The pointer is kept to show that the very same wound object moves over. It must then be gone
    // from the corpse, so that it has one owner.
    unit_woundst *wound = corpse.add_wound();
    corpse.next_wound_id = 9;

    unitst unit;
    // Starts above zero so that the 0 checked below proves a reset.
    unit.physical_attrs[1].improve_counter = 50;
    unit.take_body_from_corpse(corpse);
    EXPECT_EQ(unit.race, creature.race);
    EXPECT_EQ(unit.caste, 0);
    EXPECT_EQ(unit.sex, 1);
    EXPECT_EQ(unit.secondary_hist_figure_id, 44);
    // The corpse was given only race and caste here, so the body pointer is the one those two lead
    // to.
    EXPECT_EQ(unit.body, &creature.caste().body_info);
    ASSERT_EQ(unit.wounds.size(), 1u);
    EXPECT_EQ(unit.wounds[0], wound);
    EXPECT_TRUE(corpse.wounds.empty()) << "the wounds leave the corpse";
    EXPECT_EQ(unit.next_wound_id, 9);
    EXPECT_EQ(unit.physical_attrs[1].value, 1700);
    // The corpse's 1700 becomes both the value and its maximum, and the loss of 30 is carried as
    // rust without being subtracted.
    EXPECT_EQ(unit.physical_attrs[1].max_value, 1700);
    EXPECT_EQ(unit.physical_attrs[1].rust, 30);
    EXPECT_EQ(unit.physical_attrs[1].improve_counter, 0);
    EXPECT_EQ(unit.size, 6000);
    EXPECT_EQ(unit.body_modifiers, (std::vector<int32_t>{80}));
}

}  // namespace
