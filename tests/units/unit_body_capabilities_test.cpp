// Which parts work and the impairment marks: legs and hands counted, a broken
// limb taking its hand along, a crutch standing in for a leg.
#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Checks how wounds and status words turn into usable parts, impairment marks, breathing, sight,
// choice of parts and grabs. The fixture starts with one thinking part, and each test builds the
// rest of its body with add_part. Statuses must be sized after the parts are added, as they are
// indexed by part. Results are cached behind two flags: refresh() clears both and recomputes,
// while some tests mark the status as current so that words written by hand are kept.
class unit_body_capabilities : public ::testing::Test {
protected:
    unit_body_capabilities()
    {
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
        add_part(-1, {BODY_PART_FLAG_THOUGHT});  // 0: a body that thinks
    }
    ~unit_body_capabilities() override { u.body = nullptr; }
    // Returns the new part's index, which is also its place in the status arrays and the value
    // children pass as their parent.
    int16_t add_part(int16_t parent, std::initializer_list<int16_t> flags)
    {
        auto *part = new caste_body_partst();
        part->flags.resize(48);
        part->parent = parent;
        for (int16_t f : flags) part->flags.set_flag(f);
        body.body_parts.push_back(part);
        return (int16_t)(body.body_parts.size() - 1);
    }
    // The part's wound: flag 9 a torn ligament (structure broken), 5 a
    // strained tendon (cannot move); 0 no wound.
    void set_wound(int16_t part, uint32_t flags)
    {
        // Going backwards keeps the remaining indices right after an erase. Only the first entry
        // of a wound is compared, which suffices because the wounds made here have exactly one.
        for (size_t i = u.wounds.size(); i-- > 0;) {
            if (u.wounds[i]->parts[0]->body_part != part) continue;
            delete u.wounds[i];
            u.wounds.erase(u.wounds.begin() + (std::ptrdiff_t)i);
        }
        // The old wound is gone by now, so passing 0 heals the part.
        if (!flags) return;
        auto *wound = new unit_woundst();
        auto *entry = new unit_wound_partst();
        entry->body_part = part;
        entry->flags1 = flags;
        wound->parts.push_back(entry);
        u.wounds.push_back(wound);
    }
    void refresh()
    {
        u.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
        u.update_body_capability_flags();
    }
    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
};

TEST_F(unit_body_capabilities, StanceMarksWithAndWithoutACrutch)
{
    int16_t legs[4];
    for (int16_t &leg : legs) leg = add_part(0, {BODY_PART_FLAG_STANCE, BODY_PART_FLAG_LIMB});
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_status[(size_t)legs[0]] = BODY_PART_STATUS_MISSING;
    u.body_part_status[(size_t)legs[1]] = BODY_PART_STATUS_MISSING;
    refresh();
    EXPECT_EQ(u.stance_part_count, 4);
    // Missing legs still count among the stance parts but not among the usable ones: 4 and 2.
    EXPECT_EQ(u.usable_stance_count, 2);
    // Both start at -1, a value the method does not give in these tests, so a mark it failed to
    // write would show.
    int32_t severe = -1, light = -1;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 1);
    EXPECT_EQ(light, 0);
    // The crutch stands in for one of the two lost legs, which is enough to lift the severe mark.
    u.flags3 |= UNIT_FLAGS3_CRUTCH;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 0);
    // A plain assignment, so the crutch is gone too and the ghost flag alone must lift the mark.
    u.flags3 = UNIT_FLAGS3_GHOST;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 0);
}

TEST_F(unit_body_capabilities, HandsBehindABrokenArmAndTheGraspMarks)
{
    const int16_t arm_r = add_part(0, {BODY_PART_FLAG_LIMB});
    // Each hand hangs from its arm. The wounds below go on the arms, so a hand can fail only
    // through its parent.
    const int16_t hand_r = add_part(arm_r, {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LIMB});
    const int16_t arm_l = add_part(0, {BODY_PART_FLAG_LIMB});
    const int16_t hand_l = add_part(arm_l, {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LIMB});
    u.body_part_status.assign(body.body_parts.size(), 0);
    refresh();
    EXPECT_EQ(u.usable_grasp_count, 2);

    // The marks exclude each other: one hand lost gives light 1 and severe 0, both lost give
    // severe 1 and light 0. A broken arm (bit 9) and a lame one (bit 5) each cost the hand.
    struct casest {
        const char *what;
        uint32_t right_arm, left_arm;
        int32_t usable, severe, light;
    } cases[] = {
        {"whole", 0, 0, 2, 0, 0},
        {"one arm broken", 1u << 9, 0, 1, 0, 1},
        {"one arm broken, the other lame", 1u << 9, 1u << 5, 0, 1, 0},
    };
    for (const casest &c : cases) {
        // set_wound replaces the part's earlier wound, so the cases do not add up.
        set_wound(arm_r, c.right_arm);
        set_wound(arm_l, c.left_arm);
        refresh();
        EXPECT_EQ(u.usable_grasp_count, c.usable) << c.what;
        int32_t severe = -1, light = -1;
        u.get_body_impairment(severe, light);
        EXPECT_EQ(severe, c.severe) << c.what;
        EXPECT_EQ(light, c.light) << c.what;
    }
    // The last case still applies here: both hands are unusable though neither has a wound of its
    // own.
    EXPECT_EQ(u.body_part_usable[(size_t)hand_r], 0);
    EXPECT_EQ(u.body_part_usable[(size_t)hand_l], 0);
}

TEST_F(unit_body_capabilities, ALostVitalFunctionIsTheSevereMark)
{
    const int16_t throat = add_part(0, {BODY_PART_FLAG_THROAT});
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_status[(size_t)throat] = BODY_PART_STATUS_MISSING;
    refresh();
    // A throat that is missing does not count as this loss, while one with the spilled status
    // does.
    EXPECT_FALSE(u.has_vital_function_loss());
    u.body_part_status[(size_t)throat] = BODY_PART_STATUS_SPILLED;
    refresh();
    EXPECT_TRUE(u.has_vital_function_loss());  // spilled contents count too
    int32_t severe = -1, light = -1;
    u.get_body_impairment(severe, light);
    // Severe reaches 2 for a vital function, above the 1 that lost legs or hands give.
    EXPECT_EQ(severe, 2);
}

TEST_F(unit_body_capabilities, BreathingAndSight)
{
    u.body_part_status.assign(body.body_parts.size(), 0);
    refresh();
    EXPECT_EQ(u.get_breathing_state(), 2) << "no breathing parts: breathing freely";
    EXPECT_EQ(u.get_sight_level(), 0);
    EXPECT_EQ(u.get_sight_kind(), 2);
    const int16_t lung = add_part(0, {BODY_PART_FLAG_BREATHE});
    const int16_t eye = add_part(0, {BODY_PART_FLAG_SIGHT});
    // Two parts were added since the first assignment, so both arrays have to grow with the body
    // before they are read.
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_motor.assign(body.body_parts.size(), 1);
    refresh();
    EXPECT_EQ(u.get_breathing_state(), 2);
    // The level is 3 for a whole eye, 2 for an impaired one and 0 without any. The kind is a
    // separate scale: 2 without eyes, 1 with ordinary sight, 0 with magma vision.
    EXPECT_EQ(u.get_sight_level(), 3);
    EXPECT_EQ(u.get_sight_kind(), 1);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_MAGMA_VISION);
    EXPECT_EQ(u.get_sight_kind(), 0);
    u.body_part_status[(size_t)eye] = BODY_PART_STATUS_FUNCTION_IMPAIRED;
    u.body_part_status[(size_t)lung] = BODY_PART_STATUS_MISSING;
    // Only the capability flag is cleared, so the status words written above stay as they are. The
    // getters bring the capabilities up to date themselves, without refresh().
    u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    EXPECT_EQ(u.get_sight_level(), 2);
    EXPECT_EQ(u.get_breathing_state(), 0);
    u.holds.push_back({});
    // This hold stands for choking. The lung is still missing as well, yet a creature that needs
    // no breath gets the full 2.
    u.holds.back().kind = 3;
    u.holds.back().flags = 1 << 7;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_NOBREATHE);
    EXPECT_EQ(u.get_breathing_state(), 2) << "a creature that needs no air cannot be choked";
}

TEST_F(unit_body_capabilities, WhenTheBodyCanNoLongerHoldLife)
{
    const int16_t upper = add_part(-1, {BODY_PART_FLAG_UPPERBODY});
    const int16_t head = add_part(upper, {BODY_PART_FLAG_HEAD});
    // Part 0 was made first, so its parent now has the higher index 2; parents need not come
    // before their children in the list.
    body.body_parts[0]->parent = head;  // the brain sits in the head
    const int16_t hand = add_part(upper, {BODY_PART_FLAG_GRASP});
    struct casest {
        const char *what;
        int16_t part;
        uint32_t status;
        bool destroyed;
    } cases[] = {
        {"whole", -1, 0, false},
        {"head severed", head, BODY_PART_STATUS_SEVERED, true},
        {"upper body missing", upper, BODY_PART_STATUS_MISSING, true},
        {"brain out of function", 0, BODY_PART_STATUS_FUNCTION_LOST, true},
        {"a hand lost", hand, BODY_PART_STATUS_MISSING, false},
    };
    for (const casest &c : cases) {
        // Starts each case from a whole body. The -1 of the first case damages nothing.
        u.body_part_status.assign(body.body_parts.size(), 0);
        if (c.part >= 0) u.body_part_status[(size_t)c.part] = c.status;
        // Marked as current, so the words are read as written and not worked out again from the
        // unit's wounds, of which there are none.
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT;  // the status words as set
        EXPECT_EQ(u.is_body_destroyed(), c.destroyed) << c.what;
    }
    u.body_part_status.assign(body.body_parts.size(), 0);
    // A missing head would destroy the body, as a severed one did above, but a ghost is exempt.
    u.flags3 = UNIT_FLAGS3_GHOST;
    u.body_part_status[(size_t)head] = BODY_PART_STATUS_MISSING;
    EXPECT_FALSE(u.is_body_destroyed());
}

TEST_F(unit_body_capabilities, HitsAndFootingFallOnPartsByWeight)
{
    const int16_t leg = add_part(0, {BODY_PART_FLAG_STANCE});
    const int16_t gut = add_part(0, {BODY_PART_FLAG_INTERNAL});
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_motor.assign(body.body_parts.size(), 1);
    refresh();
    // The choice is random, so it is repeated. The leg is the one part with the stance flag, which
    // makes it the only possible footing on each draw.
    for (int i = 0; i < 20; ++i) {
        const int16_t hit = u.choose_random_body_part();
        EXPECT_NE(hit, gut) << "an internal part is hit only when spilled";
        EXPECT_EQ(u.choose_ground_contact_part(), leg);
    }
    u.body_part_status[(size_t)leg] = BODY_PART_STATUS_MISSING;
    // Now the leg is missing, part 0 is excluded and the gut is internal, so no part can be
    // chosen. The fallback is index 0, even though that part is itself excluded.
    u.body_part_status[0] = BODY_PART_STATUS_EXCLUDED_TARGET;
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT;
    EXPECT_EQ(u.choose_random_body_part(), 0) << "nothing qualifies";
    u.body_part_status[(size_t)gut] = BODY_PART_STATUS_SPILLED;
    EXPECT_EQ(u.choose_random_body_part(), gut);
}

TEST_F(unit_body_capabilities, GrabOptionsAndHoldsOfLostParts)
{
    const int16_t arm = add_part(0, {BODY_PART_FLAG_LIMB});
    const int16_t hand = add_part(arm, {BODY_PART_FLAG_GRASP});
    const int16_t leg = add_part(0, {BODY_PART_FLAG_LIMB});
    add_part(leg, {BODY_PART_FLAG_STANCE});
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_motor.assign(body.body_parts.size(), 1);
    refresh();
    std::vector<itemst *> items;
    std::vector<int16_t> parts;
    u.list_grab_options(items, parts, true);
    // Part 0 is neither limb nor grasp, and the foot has only the stance flag, so neither is
    // offered. The leg drops out because the unit is standing.
    EXPECT_EQ(parts, (std::vector<int16_t>{arm, hand})) << "not the leg a foot stands on";
    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.list_grab_options(items, parts, true);
    EXPECT_EQ(parts, (std::vector<int16_t>{arm, hand, leg}));
    // Without the restriction each of the five parts is listed. The vectors are passed again
    // uncleared, so the method must empty them first.
    u.list_grab_options(items, parts, false);
    EXPECT_EQ(parts.size(), body.body_parts.size());

    unitst other;
    other.id = 77;
    u.id = 76;
    // Each hold names the other unit by id, so both have to be in the world's list for the partner
    // to be found.
    world.units_all.push_back(&u);
    world.units_all.push_back(&other);
    unit_hold_entryst mine, theirs;
    // The shared hold id ties the two ends of one grip together, one entry on each unit.
    mine.hold_id = theirs.hold_id = 5;
    mine.target_id = 77;
    theirs.target_id = 76;
    mine.body_part = hand;
    theirs.counterpart_part = hand;  // the mirror of the grip
    u.holds = {mine};
    other.holds = {theirs};
    u.list_grab_options(items, parts, true);
    EXPECT_EQ(parts, (std::vector<int16_t>{arm, leg})) << "the hand is busy holding";
    u.body_part_status[(size_t)hand] = BODY_PART_STATUS_MISSING;
    // Letting go must clear both ends: this unit's entry because its hand is lost, and the
    // mirrored entry on the other unit.
    u.release_holds_of_lost_parts();
    EXPECT_TRUE(u.holds.empty());
    EXPECT_TRUE(other.holds.empty());
    // Takes out the two pointers pushed above, since both units end with this test and the world's
    // list outlives them.
    world.units_all.pop_back();
    world.units_all.pop_back();
}

} // namespace
