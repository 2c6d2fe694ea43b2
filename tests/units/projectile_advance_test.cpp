// The per-tick projectile pass and the adventure pause.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "units/projectile.h"
#include "units/projectile_advance.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// A projectile whose step is whatever the test needs.
struct scripted_projst : projst {
    // Left empty, it makes a flight that never ends by itself. A test may also set it after
    // construction, when the script has to refer to a projectile made later.
    std::function<bool(scripted_projst &)> step;
    int steps = 0;
    // Creating one is enough to put it in the world's list; the tests never add it by hand.
    explicit scripted_projst(std::function<bool(scripted_projst &)> s = nullptr) : projst(false), step(std::move(s)) {}
    // Counts before it runs the script, so the last step is counted too. A result of true ends the
    // flight, and the pass then takes the projectile off the list.
    bool flight_step() override
    {
        ++steps;
        return step ? step(*this) : false;
    }
};

class ProjectileAdvance : public ::testing::Test {
protected:
    ProjectileAdvance() : saved_next(next_proj_global_id) {}
    // Deletes the first projectile until none is left, which relies on delete_projectile also
    // unlinking it; otherwise the loop would not end.
    ~ProjectileAdvance() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        next_proj_global_id = saved_next;
    }
    // The list's head carries no projectile, so the walk starts at its next link. The result is in
    // order of creation.
    static std::vector<projst *> listed()
    {
        std::vector<projst *> out;
        for (proj_list_linkst *n = world.proj_list.next; n; n = n->next) out.push_back(n->projectile);
        return out;
    }
    int32_t saved_next;
};

TEST_F(ProjectileAdvance, AnEmptyListDoesNothing)
{
    proj_advance_all();
    proj_advance_pausing();
    EXPECT_EQ(world.proj_list.next, nullptr);
    EXPECT_FALSE(proj_any_pausing());
}

TEST_F(ProjectileAdvance, FinishedAndRemovedProjectilesGoWhileOthersStay)
{
    auto *done = new scripted_projst([](scripted_projst &) { return true; });
    auto *flying = new scripted_projst();
    auto *removed = new scripted_projst();
    // Goes because of this flag alone: its step would return false and keep it flying.
    removed->flags |= PROJ_FLAG_REMOVE_NOW;
    proj_advance_all();
    EXPECT_EQ(listed(), std::vector<projst *>{flying});
    EXPECT_EQ(flying->steps, 1);
    (void)done;
}

TEST_F(ProjectileAdvance, ANonPausingRemovalWaitsForTheFullPass)
{
    auto *quiet = new scripted_projst();
    // Due for removal but not pausing. The pausing pass skips it entirely, so it stays listed with
    // 0 steps until the full pass comes.
    quiet->flags |= PROJ_FLAG_REMOVE_NOW | PROJ_FLAG_NOT_PAUSING;
    auto *loud = new scripted_projst();
    EXPECT_TRUE(proj_any_pausing());
    proj_advance_pausing();
    EXPECT_EQ(listed(), (std::vector<projst *>{quiet, loud}));
    EXPECT_EQ(quiet->steps, 0);
    EXPECT_EQ(loud->steps, 1);
    proj_advance_all();
    EXPECT_EQ(listed(), std::vector<projst *>{loud});
    loud->flags |= PROJ_FLAG_NOT_PAUSING;
    EXPECT_FALSE(proj_any_pausing());
}

TEST_F(ProjectileAdvance, AProjectileMadeDuringThePassStepsInIt)
{
    scripted_projst *debris = nullptr;
    // A boulder that shatters: it ends itself and leaves a rock behind.
    new scripted_projst([&debris](scripted_projst &) {
        // Joins the list while the pass is still walking it, so the walk must also reach links
        // added behind the current one. The rock's single step shows that it does.
        debris = new scripted_projst();
        return true;
    });
    proj_advance_all();
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->steps, 1);
    EXPECT_EQ(listed(), std::vector<projst *>{debris});
}

TEST_F(ProjectileAdvance, CollectedPushesChangeSpeedOnlyAfterEveryStep)
{
    std::vector<int32_t> seen;
    auto *a = new scripted_projst();
    auto *b = new scripted_projst([&seen](scripted_projst &self) {
        seen.push_back(self.speed[0]);
        return false;
    });
    a->flags |= PROJ_FLAG_FREE_FLIGHT;
    b->flags |= PROJ_FLAG_FREE_FLIGHT;
    // a was made first and steps first, adding 700 to b's accel. When b steps it still sees speed
    // 100; only after all steps does its speed become 100 + 700 = 800 and its accel return to 0.
    a->step = [b](scripted_projst &) {
        b->accel[0] += 700;
        return false;
    };
    b->speed[0] = 100;
    auto *line = new scripted_projst();
    line->accel[2] = 5;
    proj_advance_all();
    EXPECT_EQ(seen, std::vector<int32_t>{100});
    EXPECT_EQ(b->speed[0], 800);
    EXPECT_EQ(b->accel[0], 0);
    // Only free flight takes up its collected change.
    EXPECT_EQ(line->speed[2], 0);
    EXPECT_EQ(line->accel[2], 5);
}

TEST_F(ProjectileAdvance, TheAdventurePauseWaitsOnlyWhileAProjectileIsShown)
{
    proj_pause_statest state;
    uint32_t display = 0, view = 0;
    // Falling things never hold the world: they step with the tick.
    auto *fall = new scripted_projst();
    fall->flags |= PROJ_FLAG_NOT_PAUSING;
    // Nothing pausing is in the air, so there is no pause to begin: the falling one is stepped at
    // once and the result is false.
    EXPECT_FALSE(proj_begin_adventure_pause(state, 1000));
    EXPECT_EQ(fall->steps, 1);

    int left = 3;
    // Ends on its third step, as left goes 3, 2, 1, 0.
    auto *thrown = new scripted_projst([&left](scripted_projst &) { return --left == 0; });
    // Once a pausing projectile is in the air, this call only starts the pause and steps nothing:
    // thrown is still at 0, and fall stays at 1 to the end of the test.
    EXPECT_TRUE(proj_begin_adventure_pause(state, 1000));
    EXPECT_EQ(state.proj_phase, PROJ_PHASE_FLYING);
    EXPECT_EQ(thrown->steps, 0);
    // Shown on screen: one step per 80 ms.
    EXPECT_FALSE(proj_pause_frame(state, 1079, display, view));
    // Exactly 80 after the stored 1000, so the limit itself counts; 1079 was one short. This step
    // leaves left at 2.
    EXPECT_TRUE(proj_pause_frame(state, 1080, display, view));
    EXPECT_EQ(view, 1u);
    EXPECT_EQ(display, 0u);
    // A clock that wrapped below the stored value counts as elapsed.
    EXPECT_TRUE(proj_pause_frame(state, 5, display, view));
    // Time 5 is below the stored 1080 and still gave a step, which brought left to 1, so the
    // flight goes on.
    EXPECT_EQ(state.proj_phase, PROJ_PHASE_FLYING);
    // Off screen the frames step without waiting and ask for a display.
    state.proj_shown_flag = 0;
    // Only 1 ms after the last step, yet it does not wait. Left reaches 0, the throw ends and the
    // phase is done.
    EXPECT_TRUE(proj_pause_frame(state, 6, display, view));
    EXPECT_EQ(display, 2u);
    EXPECT_EQ(state.proj_phase, PROJ_PHASE_DONE);
    EXPECT_EQ(fall->steps, 1);
    // After the end a frame does nothing, however much time has passed.
    EXPECT_FALSE(proj_pause_frame(state, 500, display, view));
}

TEST_F(ProjectileAdvance, AClockNearItsEndStillPaces)
{
    proj_pause_statest state;
    uint32_t display = 0, view = 0;
    // No pointer is kept: the list holds it and the fixture's destructor deletes it.
    new scripted_projst();
    ASSERT_TRUE(proj_begin_adventure_pause(state, 0xFFFFFFF0u));
    // Only 15 ms have passed. Adding 80 to the start in 32 bits would wrap to 0x40, and a plain
    // comparison with that sum would step too early here.
    EXPECT_FALSE(proj_pause_frame(state, 0xFFFFFFFFu, display, view));
    // 16 ms up to the wrap and 64 after it make exactly 80.
    EXPECT_TRUE(proj_pause_frame(state, 0x40u, display, view));
}

}  // namespace
