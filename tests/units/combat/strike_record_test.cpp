// The strike record's specials, the combat event list and the unit tests the
// strike code relies on, with the wound code's seam.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_records.h"

// Fills the list with one kind, offers one event too many, clears it and adds kinds on both sides
// of the counted range. At each stage the entries are checked against the tally, first index and
// last index kept for each kind.
TEST(CombatEvents, AFullListTakesNoMoreAndClearingForgetsEveryKind)
{
    combat_event_listst list;
    combat_eventst event;
    event.kind = COMBAT_EVENT_BLOW;
    for (int i = 0; i < COMBAT_EVENT_CAPACITY; ++i) list.add(event);
    // The bare numbers also pin the constants: the capacity must be 100 and COMBAT_EVENT_BLOW must
    // be kind 18, or these lines fail.
    EXPECT_EQ(list.count, 100);
    EXPECT_EQ(list.kind_count[18], 100);
    EXPECT_EQ(list.first_index[18], 0);
    EXPECT_EQ(list.last_index[18], 99);
    event.kind = 37;
    // The 101st event must be dropped whole: the count stays at 100, kind 37 gets no tally and
    // slot 99 still holds the last blow.
    list.add(event);
    EXPECT_EQ(list.count, 100);
    EXPECT_EQ(list.kind_count[37], 0);
    EXPECT_EQ(list.entries[99].kind, 18);

    list.clear();
    EXPECT_EQ(list.count, 0);
    for (int k = 0; k < COMBAT_EVENT_KIND_COUNT; ++k) {
        EXPECT_EQ(list.kind_count[k], 0);
        // -1 stands for no entry of that kind, because 0 is a real index.
        EXPECT_EQ(list.first_index[k], -1) << k;
        EXPECT_EQ(list.last_index[k], -1) << k;
    }
    // Kinds past the counted ones are kept but not counted.
    event.kind = 40;
    event.values[0] = 7;
    event.custom_text = "x";
    list.add(event);
    event.kind = COMBAT_EVENT_LODGED;
    // The same event object goes in again with a new kind, yet entries[0] still reads 40 below, so
    // the list has to hold copies.
    list.add(event);
    list.add(event);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.entries[0].kind, 40);
    EXPECT_EQ(list.entries[0].custom_text, "x");
    // Kind 40 took index 0 without being counted, so the two lodged events stand at 1 and 2.
    EXPECT_EQ(list.first_index[21], 1);
    EXPECT_EQ(list.last_index[21], 2);
    EXPECT_EQ(list.kind_count[21], 2);
}

// Checks the defaults of a fresh strike, the packing of its flags, and that its parallel lists of
// specials stay in step when some are removed.
TEST(StrikeRecord, StartsBluntWithWrestlingAndDropsOnlyMaterialSpecials)
{
    strike_infost strike;
    EXPECT_EQ(strike.contact_area, 2000);
    EXPECT_EQ(strike.penetration, 2000);
    EXPECT_EQ(strike.skill, 99);
    EXPECT_EQ(strike.target_part, -1);
    strike.set_flag(STRIKE_FLAG_LIGHT_TAP);
    EXPECT_TRUE(strike.has_flag(9));
    // Flags are packed eight to an element: 9 = 8 * 1 + 1, so flag 9 is bit 1 of element 1, which
    // reads 0x2.
    EXPECT_EQ(strike.strike_flags[1], 0x2);
    EXPECT_FALSE(strike.has_flag(STRIKE_FLAG_GRAB));

    strike.add_special(STRIKE_SPECIAL_MATERIAL, 1, 2, 3, 4, -1);
    strike.add_special(STRIKE_SPECIAL_SUCK_BLOOD, 5, 6, 7, 8, -1);
    strike.add_special(STRIKE_SPECIAL_MATERIAL, 1, 2, 3, 4, -1);
    strike.add_special(STRIKE_SPECIAL_INTERACTION, -1, -1, -1, 9, 12);
    // The material entries stand first and third, so the removal has to cope with indexes that
    // shift, and has to take the same index from all six lists. What is left keeps its order: the
    // blood special, then the interaction.
    strike.remove_empty_specials();
    EXPECT_EQ(strike.special_kinds, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(strike.special_mat_types, (std::vector<int16_t>{5, -1}));
    EXPECT_EQ(strike.special_amounts, (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(strike.special_interactions, (std::vector<int32_t>{-1, 12}));
    EXPECT_EQ(strike.special_mat_states.size(), 2u);
    EXPECT_EQ(strike.special_mat_indexes.size(), 2u);
}

// Walks one unit through the sources of stun immunity in turn, leaving earlier settings in place
// where the next one must override them.
TEST(StrikeUnit, StunningFollowsTheCasteAsCursesChangeIt)
{
    unitst unit;
    unit.caste_flags.resize(200);
    EXPECT_TRUE(unit.can_be_stunned());
    // NOSTUN given by an effect alone.
    unit.curse_added_traits |= 1u << 7;
    EXPECT_FALSE(unit.can_be_stunned());
    unit.curse_added_traits = 0;
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_NOSTUN);
    EXPECT_FALSE(unit.can_be_stunned());
    // The caste flag is still set here, so a trait taken away by a curse has to win over the
    // caste.
    unit.curse_removed_traits |= 1u << 7;
    EXPECT_TRUE(unit.can_be_stunned());
    // The removed trait still stands, so the ghost flag alone must be enough to prevent stunning.
    unit.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(unit.can_be_stunned());

    unitst other;
    other.caste_flags.resize(200);
    EXPECT_TRUE(other.can_hold_lodged_item());
    EXPECT_TRUE(other.lacks_special_state_bit10());
    other.caste_flags.set_flag(CASTE_RAW_FLAG_NOSTUCKINS);
    EXPECT_FALSE(other.can_hold_lodged_item());
    // A separate unit, because `other` now carries NOSTUCKINS and could not show that the
    // equipment flag refuses lodged items by itself.
    unitst equipment;
    equipment.caste_flags.resize(200);
    equipment.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    EXPECT_FALSE(equipment.can_hold_lodged_item());
    EXPECT_FALSE(equipment.lacks_special_state_bit10());
}

TEST(StrikeUnit, WoundsAreFoundById)
{
    unitst unit;
    unit_woundst *a = unit.add_wound();
    unit_woundst *b = unit.add_wound();
    EXPECT_EQ(unit.find_wound(a->id), a);
    EXPECT_EQ(unit.find_wound(b->id), b);
    // An id that belongs to no wound gives null, whether it is -1 or merely unused.
    EXPECT_EQ(unit.find_wound(-1), nullptr);
    EXPECT_EQ(unit.find_wound(99), nullptr);
    for (unit_woundst *w : unit.wounds) delete w;
    unit.wounds.clear();
}

namespace {
int fake_calls = 0;
// Copies its inputs into its outputs (part to lodge, threshold to momentum, contact to severity),
// so the caller can see that each argument arrived in its own place.
unit_woundst *fake_wound(unitst &, int16_t part, strike_infost &, unitst *, uint32_t &outcome, int32_t &lodge,
                         int32_t &momentum, int32_t threshold, int32_t &severity, int32_t contact)
{
    ++fake_calls;
    outcome = STRIKE_OUTCOME_STRUCK_THROUGH;
    lodge = part;
    momentum = threshold;
    severity = contact;
    return nullptr;
}
}  // namespace

TEST(StrikeUnit, TheWoundSeamGoesToTheRegisteredService)
{
    unitst unit;
    strike_infost strike;
    uint32_t outcome = 99;
    int32_t lodge = 9, momentum = 9, severity = 9;
    // With no service registered the call must still overwrite the odd starting values: outcome
    // goes from 99 to NO_FORCE and lodge from 9 to 0.
    EXPECT_EQ(unit.take_strike(3, strike, nullptr, outcome, lodge, momentum, 50, severity, 2), nullptr);
    EXPECT_EQ(outcome, STRIKE_OUTCOME_NO_FORCE);
    EXPECT_EQ(lodge, 0);
    set_strike_wound_service(fake_wound);
    unit.take_strike(3, strike, nullptr, outcome, lodge, momentum, 50, severity, 2);
    // The service is shared by the whole program, so it is taken out again before other tests
    // strike anything.
    set_strike_wound_service(nullptr);
    // One call, not two: the strike made before the registration never reached the fake.
    EXPECT_EQ(fake_calls, 1);
    EXPECT_EQ(outcome, STRIKE_OUTCOME_STRUCK_THROUGH);
    EXPECT_EQ(lodge, 3);
    EXPECT_EQ(momentum, 50);
    EXPECT_EQ(severity, 2);
}

// ---- moves noticed by those nearby ------------------------------------------

#include "units/unit.h"

// Distance is the straight line with its fraction dropped, and height counts like the other axes.
// The level table sits on the edges of the steps: at sight 2 a roll of 99 gives 7 and 100 gives
// 15, while at sight 1 that step lies between 249 and 250. Sight 0 gives -1, not noticed, even at
// 500.
TEST(NoticedMoves, OnlyUnitsWithinTwoTilesNoticeAndTheLevelGrowsWithTheRoll)
{
    EXPECT_TRUE(within_notice_distance(2, 0, 0));
    EXPECT_TRUE(within_notice_distance(2, 2, 0)) << "2.8 counts as 2";
    EXPECT_FALSE(within_notice_distance(3, 0, 0));
    EXPECT_FALSE(within_notice_distance(0, 0, 3));
    struct casest {
        int32_t sight, roll, level;
    } cases[] = {{2, 19, -1}, {2, 20, 0}, {2, 59, 1}, {2, 79, 3}, {2, 99, 7}, {2, 100, 15},
                 {1, 49, -1}, {1, 50, 0}, {1, 149, 1}, {1, 199, 3}, {1, 249, 7}, {1, 250, 15}, {0, 500, -1}};
    for (const casest &c : cases) EXPECT_EQ(noticed_move_level(c.sight, c.roll), c.level) << c.sight << " " << c.roll;
}

TEST(NoticedMoves, ANewNoticeTakesAFreeOrStaleSlotAndNeverOneOfThisPhase)
{
    unitst u;
    EXPECT_EQ(choose_noticed_slot(u, 5, 100), 0);
    // The third value runs from 90 to 99. Measured against 100, slot 0 lags by 10, the most of the
    // ten, and is the one to be replaced.
    for (int i = 0; i < 10; ++i) u.noticed_moves[i] = {i + 1, 0, 90 + i, 5, 0};
    EXPECT_EQ(choose_noticed_slot(u, 5, 100), 0) << "the one furthest behind";
    // Slot 0 is still the furthest behind, so this shows that a stale time key is preferred to a
    // lagging slot.
    u.noticed_moves[4].time_key = 4;
    EXPECT_EQ(choose_noticed_slot(u, 5, 100), 4) << "an older time key is free again";
    for (int i = 0; i < 10; ++i) u.noticed_moves[i] = {i + 1, 0, 100, 5, 0};
    EXPECT_EQ(choose_noticed_slot(u, 5, 100), -1) << "all of this very phase";
}
