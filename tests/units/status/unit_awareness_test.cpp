// The awareness step of the units the player controls.
#include <gtest/gtest.h>

#include "defs/personality_vocab.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/unit_soul.h"

namespace {

// Fixture that sets bit 0x8 in the designation of every tile before a unit is made, and builds
// watchers whose needs can be read back.
class unit_awareness : public unit_action_map {
protected:
    unit_awareness()
    {
        for (map_blockst *b : world.map_blocks)
            for (auto &column : b->designation)
                for (uint32_t &d : column) d |= 0x8;
    }
    // Gives the unit a soul with two needs, both at -500, so that a test can see one rise while
    // the other stays.
    unitst &make_watcher(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        for (int32_t type : {int32_t(NEED_SEE_ANIMAL), int32_t(NEED_SEE_GREAT_BEAST)}) {
            u.current_soul->personality.need.push_back(new need_entryst());
            u.current_soul->personality.need.back()->type = type;
            u.current_soul->personality.need.back()->level = -500;
        }
        return u;
    }
    // A missing need reads as 0, which matches neither -500 nor 400, so it cannot pass for an
    // expected level.
    static int32_t need_level(const unitst &u, int32_t type)
    {
        for (const need_entryst *n : u.current_soul->personality.need)
            if (n->type == type) return n->level;
        return 0;
    }
};

}  // namespace

// The far and the hidden unit both carry the great beast bit. Had either been noticed, the count
// or the second need would give it away.
TEST_F(unit_awareness, OnlyNearVisibleUnitsCountAndAnAnimalPleasesOnlyItsNeed)
{
    unitst &u = make_watcher(1, 2, 2);
    unitst &far = make_unit(2, 31, 31);
    far.flags4 |= 1u << 2;  // a great beast, too far to see
    unitst &hiding = make_unit(3, 4, 2);
    hiding.flags1 |= UNIT_FLAGS1_HIDDEN;
    hiding.flags4 |= 1u << 2;
    unitst &animal = make_unit(4, 5, 5);
    animal.flags4 |= 1u << 3;
    u.advance_awareness();
    ASSERT_EQ(u.seen_unit_count, 1);
    EXPECT_EQ(u.seen_unit_ids[0], animal.id);
    EXPECT_EQ(need_level(u, NEED_SEE_ANIMAL), 400);
    EXPECT_EQ(need_level(u, NEED_SEE_GREAT_BEAST), -500);
}

// The animal stands one tile off and would be noticed by a waking unit, so the empty count comes
// from being unconscious.
TEST_F(unit_awareness, AnUnconsciousUnitNoticesNothing)
{
    unitst &u = make_watcher(1, 2, 2);
    make_unit(2, 3, 3).flags4 |= 1u << 3;
    u.unconscious = 5;
    u.advance_awareness();
    EXPECT_EQ(u.seen_unit_count, 0);
    EXPECT_EQ(need_level(u, NEED_SEE_ANIMAL), -500);
}
