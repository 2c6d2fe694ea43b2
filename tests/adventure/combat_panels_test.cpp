/*
 * Checks which icon a body part gets in combat, and where the trade list sits and how its goods
 * are ordered. The first test builds a body as a flat list whose parts name their parent by index,
 * hangs it on a unit and compares icons part by part, then bends the parent links into a loop and
 * asks again. The trade test changes the shared row count, so it saves the old value and puts it
 * back.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "adventure/combat_panels.h"
#include "defs/caste_body.h"
#include "render/screen.h"
#include "units/unit.h"

namespace {

// A body built part by part: each part's parent and flags.
struct body_builder {
    caste_body_infost body;
    // Returns the new part's index, which later calls pass as the parent, so a part must be added
    // before its children. A parent of -1 marks the root.
    int16_t add(int16_t parent, std::initializer_list<int32_t> flags)
    {
        auto *p = new caste_body_partst();
        p->parent = parent;
        for (int32_t f : flags)
            p->flags.set_flag(f);
        body.body_parts.push_back(p);
        return int16_t(body.body_parts.size() - 1);
    }
};

TEST(CombatBodyPartIcon, FlagsFirstThenLimbsByWhatHangsFromThem)
{
    body_builder b;
    const int16_t torso = b.add(-1, {BODY_PART_FLAG_UPPERBODY});
    const int16_t upper_arm = b.add(torso, {BODY_PART_FLAG_LIMB});
    const int16_t lower_arm = b.add(upper_arm, {BODY_PART_FLAG_LIMB});
    const int16_t hand = b.add(lower_arm, {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LIMB});
    const int16_t leg = b.add(torso, {BODY_PART_FLAG_LIMB});
    const int16_t foot = b.add(leg, {BODY_PART_FLAG_STANCE});
    // Nothing that grasps or stands hangs from the tail, so its limb flag alone leaves it with the
    // internal icon.
    const int16_t tail = b.add(torso, {BODY_PART_FLAG_LIMB});
    const int16_t heart = b.add(torso, {BODY_PART_FLAG_CIRCULATION, BODY_PART_FLAG_INTERNAL});
    const int16_t liver = b.add(torso, {BODY_PART_FLAG_INTERNAL});
    unitst unit;
    unit.body = &b.body;
    using icon = interface_icon;
    const struct {
        int16_t part;
        icon expected;
    } cases[] = {
        {torso, icon::COMBAT_ICON_BP_UPPERBODY},  {hand, icon::COMBAT_ICON_BP_GRASP},
        {lower_arm, icon::COMBAT_ICON_BP_LIMB_GRASP}, {upper_arm, icon::COMBAT_ICON_BP_LIMB_GRASP},
        {leg, icon::COMBAT_ICON_BP_LIMB_STANCE},  {foot, icon::COMBAT_ICON_BP_STANCE},
        {tail, icon::COMBAT_ICON_BP_INTERNAL},    {heart, icon::COMBAT_ICON_BP_CIRCULATION},
        {liver, icon::COMBAT_ICON_BP_INTERNAL},   {-1, icon::COMBAT_ICON_BP_INTERNAL},
        {99, icon::COMBAT_ICON_BP_INTERNAL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(get_body_part_combat_icon(unit, c.part), c.expected) << c.part;
    EXPECT_EQ(int32_t(icon::COMBAT_ICON_BP_GRASP), 584);
    EXPECT_EQ(int32_t(icon::COMBAT_ICON_BP_FLIER), 603);

    // Parents that loop back on themselves end the walk.
    b.body.body_parts[size_t(upper_arm)]->parent = lower_arm;
    // The two arm parts now name each other as parent: climbing from the hand goes 3, 2, 1, 2 and
    // never meets -1, yet the call must return.
    EXPECT_EQ(get_body_part_combat_icon(unit, tail), icon::COMBAT_ICON_BP_INTERNAL);
}

// Stands in for an item: the comparison needs no more than these two getters.
struct good {
    int16_t type, subtype;
    int16_t get_type() const { return type; }
    int16_t get_subtype() const { return subtype; }
};

TEST(TradeList, RectangleAndOrderOfGoods)
{
    const int32_t rows = gps.rows;
    gps.rows = 50;
    int32_t l, r, t, bottom;
    get_trade_list_rect(10, 80, l, r, t, bottom);
    EXPECT_EQ(l, 25);
    EXPECT_EQ(r, 76);
    EXPECT_EQ(t, 4);
    EXPECT_EQ(bottom, 45);
    gps.rows = rows;

    const good a{1, 5}, b{1, 7}, c{2, 0};
    EXPECT_EQ(compare_by_kind_then_subkind(&a, &b), -1);
    // Type 2 against 1 decides before the subtypes, 0 against 7, are looked at.
    EXPECT_EQ(compare_by_kind_then_subkind(&c, &b), 1);
    EXPECT_EQ(compare_by_kind_then_subkind(&a, &a), 0);
}

} // namespace
