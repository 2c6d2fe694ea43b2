// A tame animal's training lapsing toward the wild, and a resident turned
// against life letting go of what the keepstead gave it.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/support/carried_items.h"
#include "units/actions/action_fixture.h"
#include "units/status/status_steps.h"

namespace {

// Covers revert_training, by which an animal drops one training grade or goes wild, and
// turn_undead_like, which strips a unit of its ties to the keepstead. A lapse depends on a random
// draw, so the tests set the generator's state right before the call to make it certain. The
// units, jobs, items, shops and invasions are registered in global lists, and the tests check
// those lists as well as the unit. Objects that live on the stack have to be taken out of the
// lists before a test ends.
class unit_reversion : public unit_action_map {
protected:
    ~unit_reversion() override { world.reports.reports.clear(); }
    // A state whose next draw below 1000 is 0: the lapse happens this tick.
    static void next_draw_lapses()
    {
        // Searches states upward from 1 and tries the draw on a copy, so that s is still the state
        // from before the draw when it is stored. Any other draw between this call and the one
        // under test would use up the 0.
        uint64_t s = 1;
        for (;; ++s) {
            uint64_t probe = s;
            if (fast_random_below(probe, 1000) == 0) break;
        }
        fast_random_state = s;
    }
};

}  // namespace

// Grades count down to 0, and the lapse after that jumps to 9, which is the wild state. Grade 7
// does not lapse at all, even with a draw of 0. The report depends on the profession: of the rows
// that lapse from 1 or 0, only those with 102 are announced.
TEST_F(unit_reversion, TrainingLapsesAGradeAtATimeUntilTheAnimalGoesWild)
{
    struct lapse_case {
        int32_t before, after;
        int16_t profession;
        const char *report;
    } cases[] = {
        {4, 3, 102, nullptr},
        {1, 0, 102, "Bessie has forgotten her training!"},
        {1, 0, 104, nullptr},
        {0, 9, 102, "Bessie has reverted to a wild state!"},
        {0, 0, 103, nullptr},
        {7, 7, 102, nullptr},
    };
    int32_t id = 1;
    for (const lapse_case &c : cases) {
        world.reports.reports.clear();
        // Units of earlier rows stay on the map, so each row takes a new id and, with it, a new
        // column.
        unitst &u = make_unit(id, int16_t(id), 1, 0, "Bessie");
        ++id;
        u.sex = 0;
        u.civ_id = 3;
        u.flags1 |= UNIT_FLAGS1_TAME;
        u.training_level = c.before;
        u.profession = c.profession;
        u.relationship_ids[0] = 99;  // its owner
        next_draw_lapses();
        revert_training(u);
        EXPECT_EQ(u.training_level, c.after) << c.before << " " << c.profession;
        // A null report in the table stands for silence, which last_report_text() gives as an
        // empty string because the list was cleared for this row.
        EXPECT_EQ(last_report_text(), c.report ? c.report : "") << c.before << " " << c.profession;
        if (c.after == 9) {
            EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_TAME);
            EXPECT_EQ(u.civ_id, -1);
            EXPECT_EQ(u.relationship_ids[0], -1) << "no owner any more";
            EXPECT_EQ(u.get_status_counter(50), nullptr);
        } else if (c.before != 7) {
            // A lapse that stops short of the wild starts counter 50, the delay that holds the
            // next lapse. A unit gone wild has no such counter, and grade 7 is left out of the
            // check.
            ASSERT_NE(u.get_status_counter(50), nullptr);
            EXPECT_EQ(*u.get_status_counter(50), 100800);
        }
    }
}

TEST_F(unit_reversion, TheTrainingDelayHoldsTheNextLapse)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.training_level = 3;
    // The draw set up next would lapse the training, so the grade can stay at 3 only because the
    // counter is still running.
    u.set_status_counter(50, 10);
    next_draw_lapses();
    revert_training(u);
    EXPECT_EQ(u.training_level, 3);
}

// Calls turn_undead_like three times. The first finds no opposed-to-life flag, the second finds
// the flag but is told it was there before, and only the third sees the change from false to true
// and acts. Everything checked after it belongs to that single call.
TEST_F(unit_reversion, AResidentTurnedAgainstLifeLeavesThePlayersSide)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    unitst &u = make_unit(1, 2, 2, 0, "Bessie");
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.training_level = 4;
    u.relationship_ids[0] = 99;
    jobst *milking = new_job();
    milking->job_type = 108;
    milking->add_general_ref(14, u.id);
    jobst *slaughter = new_job();
    slaughter->job_type = 183;
    slaughter->add_general_ref(26, u.id);
    // The ids are kept because the slaughter job should be gone afterwards; looking it up by id
    // avoids touching a pointer that may no longer be valid.
    const int32_t slaughter_id = slaughter->id, milking_id = milking->id;
    carried_test_itemst cup;
    cup.id = 70;
    cup.flags |= ITEM_FLAG_OWNED;
    general_refst *owner = make_general_ref(GENERAL_REF_UNIT_ITEMOWNER);
    owner->set_id(u.id);
    cup.general_refs.push_back(owner);
    // The cup is a local, and the world's list holds its address until it is erased near the end
    // of the test.
    world.items.all_items.push_back(&cup);
    u.owned_item_ids.push_back(cup.id);
    building_shopst shop, other_shop;
    shop.owner = &u;
    shop.shop_count = 30;
    shop.shop_flags = 0;
    other_shop.shop_flags = 0;
    std::vector<buildingst *> &shops = world.building_handler.lists[BUILDING_LIST_SHOP];
    shops.push_back(&shop);
    shops.push_back(&other_shop);
    buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
    buildingst *shared = building_handlerst_create_building(BUILDING_TYPE_BED);
    add_building_user(world.buildings_in_use, bed, u.id, 1);
    add_building_user(world.buildings_in_use, shared, u.id, 1);
    // A second user of the same bed, to show that only the unit's own use is removed and that the
    // bed stays in use for unit 5.
    add_building_user(world.buildings_in_use, shared, 5, 1);
    plotinfo.excluded_citizen_ids = {5, u.id};
    turn_undead_like(u, false);
    EXPECT_EQ(u.training_level, 4) << "still alive at heart";
    u.caste_flags.set_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
    turn_undead_like(u, true);
    EXPECT_EQ(u.training_level, 4) << "it was so already";
    turn_undead_like(u, false);
    EXPECT_EQ(u.training_level, 9);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_TAME);
    EXPECT_EQ(u.relationship_ids[0], -1);
    EXPECT_EQ(world.job_handler.find_job(slaughter_id), nullptr);
    jobst *kept = world.job_handler.find_job(milking_id);
    ASSERT_NE(kept, nullptr) << "a milking job stays";
    // The job survives but no longer names the unit, so it is not tied to an animal that has left.
    EXPECT_FALSE(kept->has_general_ref(14, u.id));
    EXPECT_TRUE(u.owned_item_ids.empty()) << "what it owned is nobody's";
    EXPECT_FALSE(cup.flags & ITEM_FLAG_OWNED);
    EXPECT_TRUE(cup.general_refs.empty());
    EXPECT_EQ(shop.owner, nullptr) << "its shop is open again";
    EXPECT_EQ(shop.shop_count, 0);
    EXPECT_EQ(shop.shop_flags & 1, 1);
    EXPECT_EQ(other_shop.shop_flags, 0) << "another's shop is left alone";
    EXPECT_EQ(plotinfo.excluded_citizen_ids, std::vector<int32_t>{5});
    EXPECT_TRUE(bed->get_use_lists()->ids.empty()) << "its bed is free";
    EXPECT_EQ(shared->get_use_lists()->ids, std::vector<int32_t>{5});
    // A building leaves this list with its last user: the unit's own bed is gone from it, the
    // shared one remains.
    EXPECT_EQ(world.buildings_in_use, std::vector<int32_t>{shared->id});
    world.buildings_in_use.clear();
    plotinfo.excluded_citizen_ids.clear();
    delete bed;
    delete shared;
    // Both shops are locals too, so their addresses have to leave the global list before they go
    // out of scope.
    std::erase(shops, &shop);
    std::erase(shops, &other_shop);
    std::erase(world.items.all_items, &cup);
    world.job_handler.clear();
    gamemode = saved_mode;
}

TEST_F(unit_reversion, AnAnimalGoingWildLeavesItsInvasionAloneAndItsFollowersStay)
{
    invasionst invasion;
    invasion.id = 5;
    // The count matches the two units given invasion_id 5 below. It goes from 2 to 1 when the
    // beast turns wild and to 0 when the follower leaves, and only then is the bit for being under
    // way cleared.
    invasion.value3 = 2;  // two active members
    invasion.flags = 1;   // under way
    plotinfo.invasions.list.push_back(&invasion);
    unitst &beast = make_unit(1, 1, 1, 0, "Bessie");
    unitst &follower = make_unit(2, 2, 1);
    unitst &foe = make_unit(3, 3, 1);
    for (unitst *u : {&beast, &follower}) {
        u->flags1 |= UNIT_FLAGS1_INVADER_A;
        u->invasion_id = 5;
    }
    // Makes the beast the follower's leader, the tie by which it might have been pulled out of the
    // invasion as well.
    follower.group_leader_id = beast.id;
    beast.flags1 |= UNIT_FLAGS1_TAME;
    beast.training_level = 0;
    beast.profession = 102;
    beast.opponent = &foe;
    next_draw_lapses();
    revert_training(beast);
    EXPECT_EQ(beast.training_level, 9);
    EXPECT_FALSE(beast.flags1 & UNIT_FLAGS1_INVADER_A);
    EXPECT_EQ(beast.opponent, nullptr);
    EXPECT_EQ(invasion.value3, 1);
    EXPECT_TRUE(invasion.flags & 1) << "the other member keeps the invasion going";
    EXPECT_TRUE(follower.flags1 & UNIT_FLAGS1_INVADER_A) << "a follower does not leave with it";
    // The last member to leave ends the invasion.
    follower.leave_group();
    EXPECT_EQ(invasion.value3, 0);
    EXPECT_FALSE(invasion.flags & 1);
    // Takes the address of the local invasion out of the global list.
    plotinfo.invasions.list.clear();
}
