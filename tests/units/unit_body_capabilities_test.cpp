// Which parts work and the impairment marks: legs and hands counted, a broken
// limb taking its hand along, a crutch standing in for a leg.
#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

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
        for (size_t i = u.wounds.size(); i-- > 0;) {
            if (u.wounds[i]->parts[0]->body_part_id != part) continue;
            delete u.wounds[i];
            u.wounds.erase(u.wounds.begin() + (std::ptrdiff_t)i);
        }
        if (!flags) return;
        auto *wound = new unit_woundst();
        auto *entry = new unit_wound_partst();
        entry->body_part_id = part;
        entry->entry_flags = flags;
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
    EXPECT_EQ(u.usable_stance_count, 2);
    int32_t severe = -1, light = -1;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 1);
    EXPECT_EQ(light, 0);
    u.flags3 |= UNIT_FLAGS3_CRUTCH;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 0);
    u.flags3 = UNIT_FLAGS3_GHOST;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 0);
}

TEST_F(unit_body_capabilities, HandsBehindABrokenArmAndTheGraspMarks)
{
    const int16_t arm_r = add_part(0, {BODY_PART_FLAG_LIMB});
    const int16_t hand_r = add_part(arm_r, {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LIMB});
    const int16_t arm_l = add_part(0, {BODY_PART_FLAG_LIMB});
    const int16_t hand_l = add_part(arm_l, {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LIMB});
    u.body_part_status.assign(body.body_parts.size(), 0);
    refresh();
    EXPECT_EQ(u.usable_grasp_count, 2);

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
        set_wound(arm_r, c.right_arm);
        set_wound(arm_l, c.left_arm);
        refresh();
        EXPECT_EQ(u.usable_grasp_count, c.usable) << c.what;
        int32_t severe = -1, light = -1;
        u.get_body_impairment(severe, light);
        EXPECT_EQ(severe, c.severe) << c.what;
        EXPECT_EQ(light, c.light) << c.what;
    }
    EXPECT_EQ(u.body_part_usable[(size_t)hand_r], 0);
    EXPECT_EQ(u.body_part_usable[(size_t)hand_l], 0);
}

TEST_F(unit_body_capabilities, ALostVitalFunctionIsTheSevereMark)
{
    const int16_t throat = add_part(0, {BODY_PART_FLAG_THROAT});
    u.body_part_status.assign(body.body_parts.size(), 0);
    u.body_part_status[(size_t)throat] = BODY_PART_STATUS_MISSING;
    refresh();
    EXPECT_FALSE(u.has_vital_function_loss());
    u.body_part_status[(size_t)throat] = BODY_PART_STATUS_SPILLED;
    refresh();
    EXPECT_TRUE(u.has_vital_function_loss());  // spilled contents count too
    int32_t severe = -1, light = -1;
    u.get_body_impairment(severe, light);
    EXPECT_EQ(severe, 2);
}

} // namespace
