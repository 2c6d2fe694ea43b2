// The unit accessors: caste flags under the special states and curses, timed
// states, path goals, needs, position and flight tests, and id lookups.
#include <gtest/gtest.h>

#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// A body of `n` parts carrying the given part flag.
void add_parts(caste_body_infost &body, int n, body_part_flag flag)
{
    // Parts are appended, so several calls build one body in order: in the wing test the four
    // flier parts take indices 0 to 3 and the stance part index 4.
    for (int i = 0; i < n; ++i) {
        auto *part = new caste_body_partst();
        part->flags.set_flag(flag);
        body.body_parts.push_back(part);
    }
}

// Marks all but `working` of the parts with the flag as missing.
void break_parts(unitst &u, const caste_body_infost &body, body_part_flag flag, int working)
{
    // Starting from all zeros makes each call independent: a second call with a higher `working`
    // count restores parts that the first one marked.
    u.body_part_status.assign(body.body_parts.size(), 0);
    for (size_t i = 0; i < body.body_parts.size(); ++i) {
        if (!body.body_parts[i]->flags.is_set(flag)) continue;
        if (working > 0) {
            --working;
            continue;
        }
        // Bit 1 of a part's status word marks it as missing.
        u.body_part_status[i] = 1u << 1;
    }
    // The unit keeps its counts of usable parts while this flag is set. Clearing it forces a
    // recount; otherwise the next flight test would answer from the old body status.
    u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
}

// The result is just a non-null pointer made from the unit's own address, with no undead record
// behind it. It serves tests that ask whether a record is present and must not be read through.
unit_undead_infost *any_undead_record(unitst &u) { return reinterpret_cast<unit_undead_infost *>(&u); }

} // namespace

TEST(UnitAccessors, SpecialStatesDecideFlagsBeforeCasteAndCurse)
{
    unitst u;
    // The flag array needs its full size before flags are set. Index -1 is accepted as a query and
    // answers false.
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    EXPECT_FALSE(u.has_caste_flag(-1));
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);

    // The reanimated state denies speech and learning whatever the curse.
    u.curse_added_traits = (1u << 24) | (1u << 25);
    // A non-null undead_info alone puts the unit in the reanimated state. The caste flags and
    // curse bits set above would both allow speech and learning, yet the answers turn false, and
    // NOEMOTION reads true although the caste lacks it.
    u.undead_info = any_undead_record(u);
    EXPECT_FALSE(u.can_speak());
    EXPECT_FALSE(u.can_learn());
    EXPECT_TRUE(u.has_caste_flag(CASTE_RAW_FLAG_NOEMOTION));
    u.undead_info = nullptr;

    // A ghost keeps its caste's speech but has no blood.
    u.curse_added_traits = 0;
    // NOBREATHE comes from the ghost state itself, as the caste flag was never set.
    u.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_TRUE(u.can_speak());
    EXPECT_TRUE(u.has_caste_flag(CASTE_RAW_FLAG_NOBREATHE));
    EXPECT_FALSE(u.has_caste_flag(CASTE_RAW_FLAG_HAS_BLOOD));
    u.flags3 = 0;

    // Blood from a curse, taken again by a second curse word.
    EXPECT_FALSE(u.has_blood());
    u.curse_added_traits = 1u << 6;
    EXPECT_TRUE(u.has_blood());
    // With the same bit in both curse words, removal wins over addition.
    u.curse_removed_traits = 1u << 6;
    EXPECT_FALSE(u.has_blood());
    u.curse_removed_traits = 0;
    // Bit 6 is still set in the added word here, so the curse would give blood; the equipment
    // state overrules it.
    u.flags3 = UNIT_FLAGS3_EQUIPMENT;
    EXPECT_FALSE(u.has_blood());
    EXPECT_FALSE(u.tires_from_exertion());
}

TEST(UnitAccessors, FlyingNeedsMoreThanHalfTheWings)
{
    caste_body_infost body;
    add_parts(body, 4, BODY_PART_FLAG_FLIER);
    add_parts(body, 1, BODY_PART_FLAG_STANCE);
    unitst u;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_FLIER);
    u.body = &body;

    // Two of four wings is exactly half and not enough; three of four passes. The stance part is
    // left out of both counts, so the total is 4 rather than 5.
    break_parts(u, body, BODY_PART_FLAG_FLIER, 2);
    EXPECT_FALSE(u.can_fly_now());
    EXPECT_EQ(u.flight_part_count, 4);
    EXPECT_EQ(u.usable_flight_count, 2);
    break_parts(u, body, BODY_PART_FLAG_FLIER, 3);
    EXPECT_TRUE(u.can_fly_now());
    // Three good wings would carry the unit, so the web alone stops it.
    u.webbed = 10;
    EXPECT_FALSE(u.can_fly_now());
    u.webbed = 0;

    // A flier without flight parts flies; the curse words do not count.
    caste_body_infost no_wings;
    add_parts(no_wings, 2, BODY_PART_FLAG_STANCE);
    u.body = &no_wings;
    // The body was swapped without break_parts, so the flag has to be cleared by hand; otherwise
    // the counts taken from the winged body would be used again.
    u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    EXPECT_TRUE(u.can_fly_now());
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_FLIER);
    EXPECT_FALSE(u.can_fly_now());
    // no_wings is declared after the unit and so destroyed before it; the pointer must not outlive
    // the body.
    u.body = nullptr;
}

TEST(UnitAccessors, TimedStatesOnePerKind)
{
    unitst u;
    EXPECT_EQ(u.get_status_counter(41), nullptr);
    u.set_status_counter(41, 1200);
    u.set_status_counter(63, 8400);
    // Setting a kind that is already present overwrites its value instead of adding a second
    // entry, which is why the size stays 2.
    u.set_status_counter(41, 100800);
    ASSERT_EQ(u.status_counters.size(), 2u);
    EXPECT_EQ(*u.get_status_counter(41), 100800);
    // Removing a kind the unit doesn't have changes nothing.
    u.remove_status_entry(50);
    EXPECT_EQ(u.status_counters.size(), 2u);
    u.remove_status_entry(41);
    EXPECT_EQ(u.get_status_counter(41), nullptr);
    EXPECT_EQ(*u.get_status_counter(63), 8400);
}

TEST(UnitAccessors, NeedsChildhoodAndBleeding)
{
    unitst u;
    EXPECT_TRUE(u.urgent_needs_met());
    u.hunger_timer = 50000;
    EXPECT_FALSE(u.urgent_needs_met());
    u.set_status_counter(5, 1);  // food on the way
    EXPECT_TRUE(u.urgent_needs_met());
    // Timed state 5 excuses hunger but not sleep, so this timer makes the needs unmet again while
    // the hunger is still covered.
    u.sleepiness_timer = 57600;
    EXPECT_FALSE(u.urgent_needs_met());

    EXPECT_TRUE(u.not_child_or_baby());
    u.profession = PROFESSION_BABY;
    EXPECT_FALSE(u.not_child_or_baby());

    EXPECT_EQ(u.sum_wound_values(), 0);
    // The wounds hold 3 and 4, then 4 and 5, so the sum has to run over every part of every wound:
    // 16 in all.
    for (int w = 0; w < 2; ++w) {
        auto *wound = new unit_woundst();
        for (int b : {3, 4}) {
            auto *entry = new unit_wound_partst();
            entry->bleeding = b + w;
            wound->parts.push_back(entry);
        }
        u.wounds.push_back(wound);
    }
    EXPECT_EQ(u.sum_wound_values(), 3 + 4 + 4 + 5);
}

TEST(UnitAccessors, PathGoalsAndTheMountThatFollows)
{
    // The world list will point at two local units, so the original content is kept and put back
    // before they go out of scope.
    std::vector<unitst *> saved = world.units_all;
    unitst rider, mount;
    rider.id = 1;
    mount.id = 2;
    world.units_all = {&rider, &mount};
    rider.set_path_goal(5, 6, 7, 3);
    // A one-step path serves as a marker: if setting the goal rebuilt or dropped the path, the
    // size check would notice.
    rider.path_x = {5};
    rider.set_path_goal(5, 6, 7, 3);  // the same goal keeps the path
    EXPECT_EQ(rider.path_x.size(), 1u);
    EXPECT_EQ(mount.path_goal_kind, -1) << "not riding yet";

    rider.flags1 |= UNIT_FLAGS1_RIDING;
    // The mount follows only once the riding flag is set and the link id names a unit found in the
    // world's list. It then gets the same goal, and its own old path is dropped because that led
    // elsewhere.
    rider.mount_link_id = 2;
    rider.mount_link_role = 0;
    mount.path_x = {1, 2};
    rider.set_path_goal(8, 6, 7, 4);
    EXPECT_TRUE(rider.path_x.empty());
    EXPECT_EQ(mount.path_goal.x, 8);
    EXPECT_EQ(mount.path_goal_kind, 4);
    EXPECT_TRUE(mount.path_x.empty());

    rider.clear_path();
    // A cleared goal has x at -30000 and kind -1, the same kind a unit starts with.
    EXPECT_EQ(rider.path_goal.x, -30000);
    EXPECT_EQ(rider.path_goal_kind, -1);
    world.units_all = saved;
}

TEST(UnitAccessors, PositionCheckWidensInTheEquipmentState)
{
    unitst u;
    u.pos = {10, 10, 5};
    EXPECT_TRUE(u.item_position_check(10, 10, 5));
    EXPECT_FALSE(u.item_position_check(11, 9, 5));
    // In this state one tile of difference is allowed in x and in y, so 11, 9 passes for a unit at
    // 10, 10, while 12, 10 is two away. The level must still match exactly.
    u.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    EXPECT_TRUE(u.item_position_check(11, 9, 5));
    EXPECT_FALSE(u.item_position_check(12, 10, 5));
    EXPECT_FALSE(u.item_position_check(10, 10, 4));
}

TEST(UnitAccessors, IdLookupsWithAndWithoutHint)
{
    // The storage gets its full size at once, so the pointers collected from it stay valid. Ids
    // rise by 3 and keep the list sorted: id 42 is at index 14, and 43 falls in a gap.
    std::vector<unitst> storage(100);
    std::vector<unitst *> units;
    for (int i = 0; i < 100; ++i) {
        storage[(size_t)i].id = 3 * i;
        units.push_back(&storage[(size_t)i]);
    }
    EXPECT_EQ(find_unit_by_id(units, 42), &storage[14]);
    EXPECT_EQ(find_unit_by_id(units, 43), nullptr);
    EXPECT_EQ(find_unit_by_id(units, -1), nullptr);
    EXPECT_EQ(find_unit_by_id({}, 3), nullptr);
    // Index 70 holds id 210, so the hint misses, the search runs and the hint is corrected to 14.
    // A failed lookup leaves -1 in the hint.
    int32_t hint = 70;  // stale
    EXPECT_EQ(find_unit_by_id_hint(units, 42, hint), &storage[14]);
    EXPECT_EQ(hint, 14);
    EXPECT_EQ(find_unit_by_id_hint(units, 43, hint), nullptr);
    EXPECT_EQ(hint, -1);

    // Ids far from evenly spread are found all the same.
    for (int i = 0; i < 100; ++i) storage[(size_t)i].id = i * i + (i > 50 ? 100000 : 0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(find_unit_by_id(units, storage[(size_t)i].id), &storage[(size_t)i]) << i;
        // Neighbouring ids are 2i + 1 apart, or more at the jump after index 50, so id + 1 exists
        // only for i = 0, where 0 + 1 is the id of the second unit.
        EXPECT_EQ(find_unit_by_id(units, storage[(size_t)i].id + 1), i == 0 ? &storage[1] : nullptr) << i;
    }
    EXPECT_EQ(find_unit_by_id(units, 100000000), nullptr);
}

TEST(UnitAccessors, PartModifierValuesScaleByTheirPercentages)
{
  unitst u;
  // Slot 0 gives 120 * 150 / 100 = 180. Slot 1 gives 80 * -33 / 100 = -26.4, cut towards zero to
  // -26. Slot 2 has no percentage and keeps its -50. A slot past the values gives 0, and slot -1
  // gives the neutral 100.
  u.part_modifiers = {120, 80, -50};
  u.part_modifier_percents = {150, -33};  // fewer than the values
  struct casest {
    int32_t slot, value;
  };
  for (casest c : {casest{-1, 100}, casest{0, 180}, casest{1, -26}, casest{2, -50}, casest{3, 0}}) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(u.get_part_modifier_value(c.slot), c.value);
  }
}
