// What the syndrome effect kinds do to a unit: the symptoms written into the
// syndrome's wound and their care marks, and the healing kinds working on
// every wound with their once-per-update messages.

#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "history/identity.h"
#include "keepstead/report.h"
#include "units/combat/wound_record.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Index into the announcement flags; the fixture sets this entry and restores it afterwards.
constexpr int16_t INTERACTION_TARGET = 149;

// Fixture with a unit on a small body made by hand, an active syndrome and the wound that its
// effects write to. With a sev of 100 the strength an effect works with comes out one above the
// strength passed in, so apply(pain, 200, ...) works with 201. The tests choose their numbers
// around limits with this in mind.
class effect_application : public ::testing::Test {
protected:
    effect_application()
    {
        u.race = creature.race;
        u.caste = 0;
        u.body = &body;
        // Body 0 (root) with skin and muscle; arm 1 on it; hand 2 on the
        // arm; head 3 on the body.
        for (int p = 0; p < 4; ++p) {
            auto *part = new caste_body_partst();
            // Gives the parents -1, 0, 1 and 0 for parts 0 to 3: the hand hangs from the arm,
            // while arm and head both hang from the body.
            part->parent = int16_t(p == 3 ? 0 : p - 1);
            part->name_singular = {p == 1 ? "arm" : p == 2 ? "hand" : p == 3 ? "head" : "body"};
            for (int k = 0; k < 2; ++k) {
                auto *l = new caste_tissue_layerst();
                // The outer layer has neither blood vessels nor pain, the inner one has both;
                // tests that need bleeding therefore aim at layer 1.
                l->vascular = k == 0 ? 0 : 10;
                l->pain_receptors = k == 0 ? 0 : 5;
                // Two layers per part, so the body-wide number is part * 2 + layer: the arm's
                // inner layer is 1 * 2 + 1 = 3.
                l->global_index = p * 2 + k;
                part->layers.push_back(l);
            }
            body.body_parts.push_back(part);
            u.body_part_status.push_back(0);
        }
        // Eight entries, for four parts with two layers each.
        u.layer_status.assign(8, 0);
        u.layer_damage_a.assign(8, 0);
        u.layer_damage_b.assign(8, 0);
        u.layer_effect_damage.assign(8, 0);
        active.syndrome_id = 7;
        saved_flags = d_init.announcement_flags[INTERACTION_TARGET];
        d_init.announcement_flags[INTERACTION_TARGET] = 0x78;
        world.reports.reports.clear();
        seed_random_from_tick(99);
    }
    // Puts the saved globals back and detaches the body, which the unit merely borrows from this
    // fixture.
    ~effect_application() override
    {
        gamemode = saved_mode;
        world.adventurer = saved_adventurer;
        d_init.announcement_flags[INTERACTION_TARGET] = saved_flags;
        world.reports.reports.clear();
        u.body = nullptr;
    }
    // Runs one effect on the unit; part and layer of -1 mean the whole body. The wound member
    // starts as null, is filled in by the first effect that needs a wound, and is passed in again
    // by later calls, so these write to the same wound.
    template <typename E>
    void apply(E &effect, int32_t strength, int16_t part, int16_t layer)
    {
        effect.apply_to_unit(u, active, syndrome, strength, part, layer, wound);
    }
    std::string last_text() const
    {
        return world.reports.reports.empty() ? "" : world.reports.reports.back()->text;
    }

    // These initialisers run before the constructor body and so catch the globals before a test
    // can change them.
    int32_t saved_mode = gamemode;
    unitst *saved_adventurer = world.adventurer;
    uint32_t saved_flags = 0;
    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
    syndromest syndrome;
    unit_syndromest active;
    unit_woundst *wound = nullptr;
};

TEST_F(effect_application, SymptomsGoIntoTheSyndromesWoundWithTheirCareMarks)
{
    creature_interaction_effect_painst pain;
    pain.sev = 100;
    apply(pain, 200, -1, -1);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(active.wound_id, wound->id);
    EXPECT_EQ(wound->syndrome_id, 7);
    EXPECT_EQ(wound->pain, 3) << "a = 201";
    EXPECT_EQ(active.care_flags, 0u) << "3 is below the mild mark";

    creature_interaction_effect_swellingst swelling;
    swelling.sev = 100;
    // Part 0, layer 1 is body-wide layer 1, the number by which the entry is looked up next.
    apply(swelling, 249, 0, 1);
    const unit_wound_partst *entry = find_wound_part(*wound, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->swelling, 100);
    EXPECT_EQ(entry->contact_area, 1);
    EXPECT_TRUE(active.care_flags & UNIT_SYNDROME_CARE_SEVERE);
}

TEST_F(effect_application, PartKindsCalledOnTheWholeBodyMakeNoWound)
{
    creature_interaction_effect_swellingst swelling;
    creature_interaction_effect_bleedingst bleeding;
    // The strength of 1000 rules out that the effects were just too weak; it is the missing part
    // that keeps the wound from being made.
    apply(swelling, 1000, -1, -1);
    apply(bleeding, 1000, -1, -1);
    EXPECT_EQ(wound, nullptr);
    EXPECT_TRUE(u.wounds.empty());
}

TEST_F(effect_application, BleedingClimbsByTheVascularValueToThreeTimesIt)
{
    creature_interaction_effect_bleedingst bleeding;
    bleeding.sev = 100;
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        apply(bleeding, 5000, 0, 1);  // a far above 1000: the chance always passes
        seen.push_back(find_wound_part(*wound, 1)->bleeding);
    }
    // The inner layer's vascular value is 10: each call adds 10 until 3 * 10 = 30 is reached, and
    // the fourth changes nothing.
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 30, 30}));
}

TEST_F(effect_application, BruisingRisesByOnePerCallAndFeedsTheBruiseTotal)
{
    creature_interaction_effect_bruisingst bruising;
    bruising.sev = 100;
    // 120 calls go beyond the limit on purpose: the percent must stop at 100, and the last 20
    // calls must not add to the total either.
    for (int i = 0; i < 120; ++i) apply(bruising, 5000, 1, 1);
    const unit_wound_partst *entry = find_wound_part(*wound, 3);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->effect_percents.size(), 1u);
    EXPECT_EQ(entry->effect_percents[0], 100);
    EXPECT_EQ(u.layer_effect_damage[3], 100 * 100) << "each rise adds the contact percent 100";
}

TEST_F(effect_application, DrowsinessStopsAtTheModesCeiling)
{
    creature_interaction_effect_drowsinessst drowsy;
    drowsy.sev = 100;
    // The keepstead stops at 150000: one below still rises and marks care, at the limit neither
    // happens. In adventure mode 345600 no longer rises but still marks care, and one more ends
    // that too.
    const struct { int32_t mode, before, after; bool care; } cases[] = {
        {GAMEMODE_KEEPSTEAD, 149999, 150000, true},
        {GAMEMODE_KEEPSTEAD, 150000, 150000, false},
        {GAMEMODE_ADVENTURE, 345600, 345600, true},
        {GAMEMODE_ADVENTURE, 345601, 345601, false},
    };
    for (const auto &c : cases) {
        gamemode = c.mode;
        u.sleepiness_timer = c.before;
        // Care marks stay once set, so they are cleared to let each case show its own.
        active.care_flags = 0;
        apply(drowsy, 1000, -1, -1);
        EXPECT_EQ(u.sleepiness_timer, c.after) << c.before;
        EXPECT_EQ(active.care_flags != 0, c.care) << c.before;
    }
}

TEST_F(effect_application, NumbnessBelowAHundredOnlyMakesTheWound)
{
    creature_interaction_effect_numbnessst numb;
    numb.sev = 100;
    // Both bits are set so that the test can see whether the call clears them and thereby has the
    // body state worked out anew.
    u.flags2 = 0x30;
    // 98 works as 99, one below the limit: a wound is made, but numbness and the flags do not
    // change. With 150 it works as 151 and both do.
    apply(numb, 98, -1, -1);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->numbness, 0);
    EXPECT_EQ(u.flags2, 0x30u);
    apply(numb, 150, -1, -1);
    EXPECT_EQ(wound->numbness, 151);
    EXPECT_EQ(u.flags2, 0u) << "the body capabilities are worked out again";
}

TEST_F(effect_application, GrantsKeepTheirIdsAscendingAndAreMarkedWithTheStep)
{
    creature_interaction_effect_can_do_interactionst a, b;
    a.id = 9;
    b.id = 4;
    apply(a, 1, -1, -1);
    // The step is moved on after the first grant of id 9, so the mark from that call is out of
    // date.
    wound->effects->step_count = 3;
    apply(b, 1, -1, -1);
    // Applying the same grant again adds no second entry but brings its mark up to step 3. Id 4
    // was put in front of 9 although it came later.
    apply(a, 1, -1, -1);
    EXPECT_EQ(wound->effects->interaction_effect_ids, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(wound->effects->interaction_marks, (std::vector<int32_t>{3, 3}));
}

TEST_F(effect_application, CoughingBloodCostsBloodOnlyWhileThereIsSome)
{
    creature_interaction_effect_cough_bloodst cough;
    cough.sev = 100;
    u.blood = 0;
    // Many calls are made because the loss depends on chance; with no blood left none of them may
    // take any or mark care.
    for (int i = 0; i < 200; ++i) apply(cough, 5000, -1, -1);
    EXPECT_EQ(u.blood, 0);
    EXPECT_EQ(active.care_flags, 0u);
    u.blood = 1000;
    for (int i = 0; i < 200; ++i) apply(cough, 5000, -1, -1);
    EXPECT_LT(u.blood, 1000) << "a unit without a blood material still loses blood";
    EXPECT_GT(u.blood, 1000 - 100) << "about one call in ten";
    EXPECT_TRUE(active.care_flags & UNIT_SYNDROME_CARE_SEVERE);
    EXPECT_EQ(wound, nullptr) << "no wound is made";
}

TEST_F(effect_application, UnconsciousnessByMode)
{
    creature_interaction_effect_unconsciousnessst faint;
    faint.sev = 100;
    gamemode = GAMEMODE_ADVENTURE;
    for (int i = 0; i < 20; ++i) {
        // The old value of 50 is set each time, so a result from 5 to 9 shows that adventure mode
        // replaces the time and does not add to it.
        u.unconscious = 50;
        apply(faint, 500, -1, -1);
        EXPECT_GE(u.unconscious, 5);
        EXPECT_LE(u.unconscious, 9);
    }
    gamemode = GAMEMODE_KEEPSTEAD;
    u.unconscious = 20;
    // In the keepstead a strong effect lifts the time from 20 to 100, while the weaker call below
    // leaves it at 0.
    apply(faint, 5000, -1, -1);
    EXPECT_EQ(u.unconscious, 100);
    u.unconscious = 0;
    apply(faint, 97, -1, -1);
    EXPECT_EQ(u.unconscious, 0) << "a = 98 is below 100";
}

TEST_F(effect_application, TransformationByFlagsIsChosenOnceOrSoughtAgain)
{
    creature_interaction_effect_body_transformationst change;
    change.creature_flags = {3};
    // The effect is listed in the syndrome, and the active syndrome gets one state slot for it, as
    // the choice of race is kept there per effect.
    syndrome.effects = {&change};
    active.effect_states.resize(1);
    apply(change, 1, -1, -1);
    EXPECT_EQ(active.effect_states[0].transform_race, -1) << "no creature has the flag";
    EXPECT_EQ(wound, nullptr);
    // The flag array needs room before flag 3 can be set. From here on the test creature is one
    // that the effect can choose.
    creature.creature().flags.resize(8);
    creature.creature().flags.set_flag(3);
    // The state still holds -1 from the failed search, so this call looks again, now finds the
    // race and makes the wound.
    apply(change, 1, -1, -1);
    EXPECT_EQ(active.effect_states[0].transform_race, creature.race);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->effects->transform_race, creature.race);
    syndrome.effects.clear();  // not owned here
}

TEST_F(effect_application, FeltEmotionCarriesTheEffectsEmotionAndStrength)
{
    unit_soulst soul;
    u.current_soul = &soul;
    creature_interaction_effect_feel_emotionst feel;
    feel.emotion = 12;
    feel.sev = 100;
    apply(feel, 500, -1, -1);
    // The soul is a local of this test, so the unit lets go of it before the checks, which may
    // leave the test early.
    u.current_soul = nullptr;
    ASSERT_FALSE(soul.personality.emotions.empty());
    const emotion_entryst &e = *soul.personality.emotions.back();
    EXPECT_EQ(e.kind, 187);
    // The subject is the id of the active syndrome, set to 7 by the fixture.
    EXPECT_EQ(e.subject, 7);
    EXPECT_EQ(e.emotion, 12);
}

TEST_F(effect_application, AHideableTileShowsOnADisguisedUnitOnlyWhileItDrinksBlood)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    identityst identity;
    identity.id = 5;
    // The unit counts as disguised through an identity with the id it carries; the list gets a
    // pointer to a local, to be taken out again below.
    world.identities.push_back(&identity);
    u.identity_id = 5;
    creature_interaction_effect_display_symbolst tile;
    tile.tile = 'V';
    tile.display_flags = 0x1;
    apply(tile, 1, -1, -1);
    EXPECT_EQ(wound, nullptr) << "hidden: not even the wound is made";
    // Status counter 47 is the one change between the two calls, so it alone makes the tile show.
    u.set_status_counter(47, 3);
    apply(tile, 1, -1, -1);
    // Removed before the ASSERT, which could end the test and leave the world with a pointer to a
    // dead local.
    world.identities.pop_back();
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->effects->display_tile[0], 'V');
}

// Adds ready-made wounds to the fixture, since the healing effects work on the wounds the unit
// already has and not on the syndrome's own.
class healing : public effect_application {
protected:
    // Builds an entry with the fixture's layer numbering and hands it to the wound, then looks it
    // up again so that the caller changes the entry the wound really holds.
    unit_wound_partst &entry(unit_woundst &w, int16_t part, int16_t layer)
    {
        auto *e = new unit_wound_partst();
        e->global_layer_id = part * 2 + layer;
        e->body_part = part;
        e->layer = layer;
        e->contact_area = 10;
        e->contact_percent = 50;
        insert_wound_part(w, e);
        return *find_wound_part(w, e->global_layer_id);
    }
};

TEST_F(healing, HealTissuesRemovesOnlyTheEffectsItOvercomes)
{
    unit_wound_partst &e = entry(*u.add_wound(), 0, 1);
    // The three lists run in parallel, one place per effect; healing must take the same place out
    // of each.
    e.effect_kinds = {0, 9};
    e.effect_percents = {40, 60};
    e.effect_max_percents = {40, 60};
    e.bleeding = 5;
    e.flags1 = WOUND_PART_CUT_THROUGH;
    creature_interaction_effect_heal_tissuesst heal;
    heal.sev = 100;
    // The strength of 50 overcomes the effect at 40 percent but not the one at 60, so one effect
    // is left and the cut stays too.
    apply(heal, 49, 0, 1);  // a = 50
    EXPECT_EQ(e.effect_percents, (std::vector<int16_t>{60}));
    EXPECT_EQ(e.effect_kinds, (std::vector<int16_t>{9}));
    EXPECT_EQ(e.bleeding, 5) << "an effect remains, so the layer still bleeds";
    EXPECT_EQ(e.flags1, uint32_t{WOUND_PART_CUT_THROUGH});
    // The helper sets the contact to 50 percent, so the remaining effect gives 50 * 60 = 3000.
    EXPECT_EQ(u.layer_effect_damage[1], 50 * 60) << "the totals are rebuilt from the wounds";
    EXPECT_EQ(last_text().substr(last_text().size() - 23), " fewer damaged tissues.");
}

TEST_F(healing, ClosingWeakerThanTheCutMendsTendonAndLigamentOnly)
{
    unit_woundst &w = *u.add_wound();
    unit_wound_partst &e = entry(w, 0, 1);
    e.penetration_percent = 50;
    e.bleeding = 4;
    e.flags1 = WOUND_PART_TENDON_TORN | WOUND_PART_LIGAMENT_TORN;
    creature_interaction_effect_close_open_woundsst close;
    close.sev = 100;
    // 30 is less than the penetration of 50, so the cut stays open and goes on bleeding, while the
    // torn tendon and ligament are mended all the same.
    apply(close, 29, 0, 1);  // a = 30
    EXPECT_EQ(e.penetration_percent, 50);
    EXPECT_EQ(e.flags1, 0u);
    EXPECT_EQ(e.bleeding, 4);
    EXPECT_NE(last_text().find(" has fewer wounds."), std::string::npos) << last_text();

    world.reports.reports.clear();
    u.remove_status_entry(74);
    // Now 101 is more than the cut of 50, so the wound closes fully.
    apply(close, 100, 0, 1);
    EXPECT_EQ(e.penetration_percent, 0);
    EXPECT_EQ(e.bleeding, 0) << "a closed layer stops bleeding";
    w.flags |= WOUND_STUMP;
    e.penetration_percent = 40;
    apply(close, 100, 0, 1);
    EXPECT_EQ(e.penetration_percent, 40) << "stumps are left alone";
}

TEST_F(healing, TwoStopBleedingsInOneUpdateGiveOneMessage)
{
    entry(*u.add_wound(), 0, 1).bleeding = 30;
    creature_interaction_effect_stop_bleedingst stop;
    stop.sev = 100;
    // Each call works with 5 and takes twice that from the bleeding neither way: 30 falls to 20
    // over the two calls, with just one message.
    apply(stop, 4, 0, 1);
    apply(stop, 4, 0, 1);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_NE(last_text().find(" has less bleeding."), std::string::npos);
    EXPECT_EQ(find_wound_part(*u.wounds[0], 1)->bleeding, 20);
    apply(stop, 4, -1, -1);
    EXPECT_EQ(find_wound_part(*u.wounds[0], 1)->bleeding, 20) << "a whole-body call stops nothing";
}

TEST_F(healing, RegrowthRefillsAFluidLayerWithoutAWordAndALayerGrownBackIsFull)
{
    // The arm's inner layer holds a fluid.
    body.body_parts[1]->layers[1]->nonsolid_slot = 0;
    // Three records must agree on the fluid: the layer's own slot, the table from layer 3 to slot
    // 0, and the list from slot 0 back to layer 3.
    body.layer_nonsolid_slot = {-1, -1, -1, 0, -1, -1, -1, -1};
    body.nonsolid_layers = {3};
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &u;
    u.set_layer_fluid_amount(0, 60);
    creature_interaction_effect_regrow_partsst regrow;
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(u.get_layer_fluid_amount(0), 100);
    EXPECT_TRUE(world.reports.reports.empty()) << "fluids filled up again are nothing to tell";

    // This time the layer itself is lost as well as its fluid; one call must bring back both, and
    // a regrown layer is worth a message.
    u.layer_status[3] = 1;
    u.set_layer_fluid_amount(0, 0);
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(u.layer_status[3], 0);
    EXPECT_EQ(u.get_layer_fluid_amount(0), 100) << "a layer grown back is full";
    EXPECT_FALSE(world.reports.reports.empty());
}

TEST_F(healing, RegrowthBringsBackAPartBeforeItsChildren)
{
    // Arm and hand are both lost, and so are the arm's two layers, 2 and 3.
    u.body_part_status[1] = u.body_part_status[2] = 0x2;
    u.layer_status[2] = u.layer_status[3] = 1;
    entry(*u.add_wound(), 1, 0);
    // A second wound on the body shows that the regrown arm takes away its own wound alone.
    entry(*u.add_wound(), 0, 1);
    creature_interaction_effect_regrow_partsst regrow;
    // A part returns only if its parent is there when the call begins: the arm comes back now, the
    // hand with the next call.
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(u.body_part_status[1], 0u);
    EXPECT_EQ(u.body_part_status[2], 0x2u) << "the hand waits for its arm";
    EXPECT_EQ(u.layer_status[2], 0);
    ASSERT_EQ(u.wounds.size(), 1u) << "the wound on the arm goes";
    EXPECT_EQ(u.wounds[0]->parts[0]->body_part, 0);
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(u.body_part_status[2], 0u);

    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &u;
    u.body_part_status[2] = 0x2;
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(last_text(), "Your hand regrows!");
    // Arm and head both hang from the intact body, so they return in the same call, and the
    // message speaks of parts instead of naming one.
    u.body_part_status[1] = u.body_part_status[3] = 0x2;
    apply(regrow, 1, -1, -1);
    EXPECT_EQ(last_text(), "Your body parts regrow!");
    EXPECT_EQ(u.body_part_status[3], 0u);
}

}  // namespace

namespace {

TEST_F(healing, ReducePainWithoutTargetsLowersEverythingAndStaysSilentInTheKeepstead)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    unit_woundst &w = *u.add_wound();
    w.pain = 30;
    entry(w, 0, 1).pain = 8;
    entry(w, 1, 1).pain = 2;
    creature_interaction_effect_reduce_painst relief;
    relief.sev = 100;
    // Pain falls by 5 on the wound and on its entries: 30 to 25 and 8 to 3. The entry at 2 stops
    // at 0 and does not go negative.
    apply(relief, 4, -1, -1);  // a = 5
    EXPECT_EQ(w.pain, 25);
    EXPECT_EQ(find_wound_part(w, 1)->pain, 3);
    EXPECT_EQ(find_wound_part(w, 3)->pain, 0);
    EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(healing, CuringAnInfectionNeedsATargetAndTalksToTheAdventurer)
{
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &u;
    unit_woundst &w = *u.add_wound();
    // Bit 0x20 of the wound's flags is the infection that the effect must clear.
    w.flags = 0x20;
    entry(w, 0, 1);
    creature_interaction_effect_cure_infectionst cure;
    apply(cure, 1, -1, -1);
    EXPECT_EQ(w.flags, 0x20u) << "a whole-body call cures nothing";
    // The same effect works once part and layer name an entry of the infected wound.
    apply(cure, 1, 0, 1);
    EXPECT_EQ(w.flags, 0u);
    EXPECT_NE(last_text().find(" are no longer infected."), std::string::npos) << last_text();
}

TEST_F(healing, NervesMendAndTheBodyIsWorkedOutAgain)
{
    unit_wound_partst &e = entry(*u.add_wound(), 0, 1);
    e.flags1 = WOUND_PART_MOTOR_NERVE_SEVERED | WOUND_PART_SENSORY_NERVE_SEVERED | WOUND_PART_CUT_THROUGH;
    u.flags2 = 0x30;
    creature_interaction_effect_heal_nervesst heal;
    // Only the two nerve marks may go; the cut is set beside them to show that other damage is
    // kept.
    apply(heal, 1, 0, 1);
    EXPECT_EQ(e.flags1, uint32_t{WOUND_PART_CUT_THROUGH});
    // Mended nerves can change what the body is able to do, so both state bits must be cleared.
    EXPECT_EQ(u.flags2 & 0x30u, 0u);
    EXPECT_NE(last_text().find(" from nerve damage."), std::string::npos);
}

}  // namespace
