// Posture behaviours: lying down when able, emotional collapse, terror and
// climbing onto a mount.

#include <gtest/gtest.h>

#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"

namespace {

// Checks how posture behaviours change a unit's prone flag, its unconscious counter, its job and
// its queue of actions. carry_out runs one kind with a fresh situation, and count_of tells how
// many queued actions have a given kind, so a test can show that a repeated call adds no second
// one.
class behaviour_posture : public unit_action_map {
protected:
    ~behaviour_posture() override
    {
        // The units drop their jobs before the handler is cleared, so none is left pointing at a
        // job the handler no longer holds.
        for (unitst *u : world.units_all) u->current_job = nullptr;
        world.job_handler.clear();
    }
    static void carry_out(unitst &u, int32_t kind, unit_behaviour_choicest choice = {})
    {
        choice.kind = kind;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    static int count_of(const unitst &u, int32_t kind)
    {
        int n = 0;
        for (const unit_actionst *a : u.actions) n += a->kind == kind;
        return n;
    }
};

TEST_F(behaviour_posture, LyingDownWhenAbleKeepsAProneUnitDown)
{
    unitst &u = make_unit(1, 3, 3);
    u.knock_down();
    // The counter is raised to at least 2 and never lowered: 0 and 1 become 2, while 2 and 5 stay.
    for (int16_t before : {0, 1, 2, 5}) {
        u.unconscious = before;
        carry_out(u, BEHAVIOUR_LIE_DOWN_IF_ABLE);
        EXPECT_EQ(u.unconscious, before < 2 ? 2 : before);
    }
    EXPECT_TRUE(u.actions.empty());

    unitst &v = make_unit(2, 5, 5);
    carry_out(v, BEHAVIOUR_LIE_DOWN_IF_ABLE);
    // The second call finds the action already queued, so there is still one, with timer 2.
    carry_out(v, BEHAVIOUR_LIE_DOWN_IF_ABLE);
    ASSERT_EQ(count_of(v, UNIT_ACTION_LIE_DOWN), 1);
    EXPECT_EQ(v.actions[0]->data.lie_down.timer, 2);
    carry_out(v, BEHAVIOUR_STAND_UP);
    EXPECT_EQ(count_of(v, UNIT_ACTION_STAND_UP), 1);
}

TEST_F(behaviour_posture, ACollapseDropsTheUnitAndItsJobWhileTerrorOnlyDropsTheJob)
{
    unitst &u = make_unit(1, 3, 3);
    u.assign_job(new_job());
    carry_out(u, BEHAVIOUR_OVERCOME_CATATONIC);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(u.current_job, nullptr);

    unitst &v = make_unit(2, 5, 5);
    v.assign_job(new_job());
    carry_out(v, BEHAVIOUR_TERRIFIED);
    EXPECT_FALSE(v.flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(v.current_job, nullptr);

    // Kinds of other families are left to their own code.
    unitst &w = make_unit(3, 7, 7);
    // Staying nearby is no posture kind, so it must not knock the unit down.
    carry_out(w, BEHAVIOUR_STAY_NEARBY);
    EXPECT_FALSE(w.flags1 & UNIT_FLAGS1_PRONE);
}

TEST_F(behaviour_posture, MountingReplacesWhatTheUnitWasDoing)
{
    unitst &rider = make_unit(1, 3, 3);
    unitst &horse = make_unit(2, 4, 4);
    // An unfinished pause is queued first, to show that mounting removes it instead of waiting
    // behind it.
    queue(rider, UNIT_ACTION_WORK_PAUSE).data.work_pause.timer = 9;
    unit_behaviour_choicest choice;
    choice.target_unit = &horse;
    carry_out(rider, BEHAVIOUR_MOUNT, choice);
    ASSERT_EQ(count_of(rider, UNIT_ACTION_MOUNT), 1);
    EXPECT_EQ(count_of(rider, UNIT_ACTION_WORK_PAUSE), 0);
    for (const unit_actionst *a : rider.actions) {
        if (a->kind != UNIT_ACTION_MOUNT) continue;
        EXPECT_EQ(a->data.mount.mount_id, 2);
        // The action records the horse's id and both tiles, from the rider's x of 3 to the horse's
        // x of 4.
        EXPECT_EQ(a->data.mount.seat, 0);
        EXPECT_EQ(a->data.mount.dest.x, 4);
        EXPECT_EQ(a->data.mount.start.x, 3);
        EXPECT_GE(a->data.mount.timer, 0);
    }
}

}  // namespace
