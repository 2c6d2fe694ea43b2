// The unit update of a tick: the countdowns and dormant units, the noise of
// work near sleepers, activity membership, and the small shared measures
// (distance, natural walls, status counters, reasons, professions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/activity_visit_agenda.h"
#include "units/job_cancel_reason_text.h"
#include "units/personality.h"
#include "keepstead/play_state_parts.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Runs the unit update on hand-placed units and checks what it leaves on them: countdowns,
// movement flags, target tiles and the units seen. update_units(false) is the serial form and
// update_units(true) the staged one, which must show each unit the same others. Further tests call
// update_conditions, make_work_noise or the activity methods directly to look at one part alone.
// The fixture owns the units while the world holds plain pointers to them, so its destructor
// empties the active list and unhooks the jobs before clearing jobs and activities. The closing
// tests need no map.
class unit_update : public local_map_test {
protected:
    std::vector<std::unique_ptr<unitst>> units;
    // Two by two blocks of 16 tiles on one level, so x and y run from 0 to 31; tile type 43 is a
    // floor.
    unit_update() { make_map(2, 2, 1, 43); }
    ~unit_update() override
    {
        world.units_active.clear();
        for (auto &u : units) u->current_job = nullptr;
        world.job_handler.clear();
        for (activity_entryst *a : world.activities) delete a;
        world.activities.clear();
    }
    unitst &add_unit(int16_t x, int16_t y)
    {
        // Each unit is allocated by itself, so the returned reference and the pointer in
        // units_active stay valid when the vector grows.
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        // Taken after the push, so ids start at 1 and rise with each unit added.
        u.id = (int32_t)units.size();
        u.pos = {x, y, 0};
        world.units_active.push_back(&u);
        return u;
    }
    // A sleeper on its bed: a started sleep job at its goal.
    unitst &add_sleeper(int16_t x, int16_t y)
    {
        unitst &u = add_unit(x, y);
        jobst *job = new_job();
        job->job_type = JOB_SLEEP;
        job->completion_timer = 100;
        u.current_job = job;
        u.path_goal = {x, y, 0};
        return u;
    }
};

TEST_F(unit_update, AnEmptyListDoesNothing)
{
    // Both forms must cope with an empty list, where the staged one has no work to share out.
    update_units(false);
    update_units(true);
    EXPECT_TRUE(world.units_active.empty());
}

TEST_F(unit_update, ADormantUnitSleepsUntilItsTileIsRevealed)
{
    unitst &u = add_unit(3, 3);
    u.flags3 |= UNIT_FLAGS3_DORMANT;
    // The cooldown serves as a witness: a single full update would take it from 5 to 4.
    u.move_cooldown = 5;
    designation(3, 3, 0) |= DESIG_HIDDEN;
    for (int i = 0; i < 3; ++i) update_units(false);
    EXPECT_EQ(u.move_cooldown, 5) << "no countdowns while the ground is hidden";
    // -30000 is the coordinate of a position that has not been set.
    EXPECT_EQ(u.target_pos.x, -30000) << "and no decision";
    designation(3, 3, 0) &= ~DESIG_HIDDEN;
    update_units(false);
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_DORMANT);
    // Four updates have run by now, but only the last one counted, hence 4 and not 1.
    EXPECT_EQ(u.move_cooldown, 4);
    EXPECT_EQ(u.target_pos.x, 3) << "updated in the tick it woke: an idle creature keeps to its own tile";
}

TEST_F(unit_update, ACagedDormantUnitTakesItsCagesTile)
{
    auto *cage = new actual_item_for_test();
    cage->move_to_ground(6, 6, 0);
    designation(6, 6, 0) |= DESIG_HIDDEN;
    unitst &u = add_unit(1, 1);  // its own tile is revealed
    u.flags1 |= UNIT_FLAGS1_CAGED;
    u.flags3 |= UNIT_FLAGS3_DORMANT;
    auto *in_cage = new general_ref_contained_in_itemst();
    // The cage is known only by its item id; the tile it lies on then decides in place of the
    // unit's own.
    in_cage->item_id = cage->id;
    u.general_refs.push_back(in_cage);
    update_units(false);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_DORMANT) << "the cage stands on hidden ground";
    in_cage->item_id = cage->id + 1000;  // a cage that cannot be found
    // The second update uses the staged form, so waking is covered there as well.
    update_units(true);
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_DORMANT) << "an unresolvable cage counts as not hidden";
    EXPECT_EQ(u.target_pos.x, -30000) << "a unit inside an item gets only its status step";
}

TEST_F(unit_update, ACarriedUnitNeverMayMove)
{
    unitst &carried = add_unit(2, 2);
    // The units here have ids 1 and 2, so no unit 9 exists: the id alone is enough to bar
    // movement.
    carried.carried_by_id = 9;
    unitst &free = add_unit(4, 4);
    update_units(false);
    EXPECT_FALSE(carried.flags1 & UNIT_FLAGS1_MAY_MOVE);
    EXPECT_TRUE(free.flags1 & UNIT_FLAGS1_MAY_MOVE);
    EXPECT_TRUE(free.flags1 & UNIT_FLAGS1_ACTION_DUE);
}

// The staged form runs the sight part of the scans on the worker pool, over
// more units than one band holds: each unit must see just what the serial
// form shows it. Clusters of four side by side, too far apart to see each
// other in the dark, so that no hiding roll decides.
TEST_F(unit_update, TheStagedFormSeesWhatTheSerialFormSees)
{
    fill_geometry_tables(world.geometry_tables);
    // Clusters start at 2, 9, 16 and 23 on both axes, which makes 16 clusters of four, or 64
    // units, well above the 32 asserted below. Each covers two by two tiles.
    for (int16_t cx = 2; cx < 30; cx += 7)
        for (int16_t cy = 2; cy < 30; cy += 7)
            for (int16_t d = 0; d < 4; ++d) add_unit(int16_t(cx + d % 2), int16_t(cy + d / 2));
    ASSERT_GT(units.size(), 32u);
    auto seen_of = [](const unitst &u) {
        // Only the first seen_unit_count entries are valid. They are sorted because the test
        // compares who was seen and not in which order.
        std::vector<int32_t> ids(u.seen_unit_ids, u.seen_unit_ids + u.seen_unit_count);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    update_units(false);
    std::vector<std::vector<int32_t>> serial;
    for (auto &u : units) {
        serial.push_back(seen_of(*u));
        EXPECT_EQ(u->seen_unit_count, 3) << "unit " << u->id << " sees its cluster";
        // Cleared so that the staged run has to find the units itself, instead of passing on what
        // the serial run left.
        u->seen_unit_count = 0;
    }
    update_units(true);
    for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(seen_of(*units[i]), serial[i]) << "unit " << units[i]->id;
}

TEST_F(unit_update, WorkNoiseDisturbsSleepersByDistance)
{
    // From the noise at (10, 10) the sleepers lie 4, 7 and 15 tiles off. Loud work marks the first
    // with both flags, the second with the heavy one alone and the third with the light one alone.
    unitst &near = add_sleeper(14, 10);
    unitst &middle = add_sleeper(17, 10);
    unitst &far = add_sleeper(25, 10);
    const uint32_t light = JOB_FLAG_SLEEP_DISTURBED_LIGHT, heavy = JOB_FLAG_SLEEP_DISTURBED_HEAVY;
    make_work_noise(10, 10, 0, JOB_GATHER_PLANTS);
    // Quiet work leaves even the sleeper 4 tiles off undisturbed, which also shows that the flags
    // were clear before the loud work.
    for (unitst *u : {&near, &middle, &far}) EXPECT_EQ(u->current_job->flags & (light | heavy), 0u);
    make_work_noise(10, 10, 0, JOB_CONSTRUCT_BUILDING);
    EXPECT_EQ(near.current_job->flags & (light | heavy), light | heavy);
    EXPECT_EQ(middle.current_job->flags & (light | heavy), heavy);
    EXPECT_EQ(far.current_job->flags & (light | heavy), light);
    EXPECT_EQ(work_noise_radius(5), 8);
    EXPECT_EQ(work_noise_radius(49), 2);
    EXPECT_EQ(work_noise_radius(12), 0);
}

// The noise of work reaches down to the wildlife of the map feature at a
// spot within its radius: it grows restless by the radius.
TEST_F(unit_update, WorkNoiseStirsTheFeatureBelowByItsRadius)
{
    world.world_data = new world_datast();
    world.world_data->allocate(20, 20);
    auto *region = new world_underground_regionst();
    region->id = 0;
    region->feature_init = std::make_unique<feature_init_subterranean_from_layerst>();
    feature_initst &layer = *region->feature_init;
    world.world_data->underground_regions.push_back(region);
    // Steps of 16 land once on each of the four blocks. Every tile is then marked as lying over
    // feature 0, the region added above, so the noise meets it wherever it reaches.
    for (int16_t x = 0; x < 32; x += 16)
        for (int16_t y = 0; y < 32; y += 16) {
            map_blockst *b = block_at(x, y, 0);
            b->global_feature = 0;
            for (auto &column : b->designation)
                for (uint32_t &d : column) d |= DESIG_GLOBAL_FEATURE;
        }
    // Job type 5 has a radius of 8, so from (16, 16) the noise spans 8 to 24 on each axis, inside
    // the map's 0 to 31.
    const int32_t r = work_noise_radius(5);
    ASSERT_LE(r, 15) << "every spot the noise can reach lies on the map";
    make_work_noise(16, 16, 0, 5);
    EXPECT_EQ(layer.get_feature(), nullptr) << "a feature not made keeps no count";
    layer.make_feature();
    // The noise made before make_feature is not caught up on. Only these two count, each adding
    // the radius once however many marked tiles it covers: 8 + 8 = 16.
    make_work_noise(16, 16, 0, 5);
    make_work_noise(16, 16, 0, 5);
    EXPECT_EQ(layer.get_feature()->saved_value_a, 2 * r);
    make_work_noise(16, 16, 0, JOB_GATHER_PLANTS);
    EXPECT_EQ(layer.get_feature()->saved_value_a, 2 * r) << "quiet work makes no noise";
}

TEST_F(unit_update, AnActivityHoldsAUnitOnlyForABadlyUnmetNeed)
{
    // The activities are entered in the world's list, and the fixture's destructor deletes them
    // from there.
    auto add_activity = [](int32_t id, int16_t type) {
        auto *a = new activity_entryst();
        a->id = id;
        a->type = type;
        world.activities.push_back(a);
    };
    add_activity(5, 7);  // worship
    add_activity(6, 8);  // socialize
    unitst &u = add_unit(1, 1);
    EXPECT_FALSE(u.has_committed_activity()) << "no soul";
    u.create_soul();
    auto *pray = new need_entryst();
    pray->type = 2;
    pray->level = -10000;
    u.current_soul->personality.need.push_back(pray);
    u.activities = {5};
    EXPECT_TRUE(u.has_committed_activity());
    // One point above -10000 already releases the unit, so -10000 itself is the last level that
    // holds it.
    pray->level = -9999;
    EXPECT_FALSE(u.has_committed_activity());

    auto *company = new need_entryst();
    // Socializing goes by need type 0, where worship went by type 2. The prayer need, now at
    // -9999, plays no part any more.
    company->type = 0;
    company->level = -20000;
    u.current_soul->personality.need.push_back(company);
    u.activities = {6};
    EXPECT_TRUE(u.has_committed_activity());
    // The need is still at -20000, so the profession alone releases the unit.
    u.profession = 103;  // a child
    EXPECT_FALSE(u.has_committed_activity());

    // One id that can be found and one that cannot: both must go, so leaving does not hinge on the
    // activity still existing.
    u.activities = {6, 77};  // 77 no longer exists
    u.activity_ids_b = {77};
    u.activity_ids_c = {5};
    u.leave_all_activities();
    EXPECT_TRUE(u.activities.empty());
    EXPECT_TRUE(u.activity_ids_b.empty());
    EXPECT_EQ(u.activity_ids_c, std::vector<int32_t>{5}) << "the third list is not touched";
}

TEST_F(unit_update, ResearchHoldsAVisitorWhileItsPlanAsksForStudyAndACitizenWithALibraryAim)
{
    auto *a = new activity_entryst();
    a->id = 9;
    a->type = 9;  // research
    world.activities.push_back(a);
    unitst &u = add_unit(1, 1);
    u.create_soul();
    auto *learn = new need_entryst();
    learn->type = 6;
    learn->level = -20000;
    u.current_soul->personality.need.push_back(learn);
    u.activities = {9};
    EXPECT_TRUE(u.has_committed_activity()) << "without a plan the badly unmet need holds it";
    auto *plan = new unit_visit_recordst();
    plan->goals.push_back({VISIT_STEP_STUDY});
    set_visit_record(u, plan);
    EXPECT_TRUE(u.has_committed_activity());
    // The need stays at -20000, so only the finished plan can explain the release that follows.
    plan->goals[0].flags |= VISIT_GOAL_DONE;
    EXPECT_FALSE(u.has_committed_activity()) << "with its study done the plan, not the need, decides";
    set_visit_record(u, nullptr);
    // With the plan gone and the need met nothing holds the unit, so the library aim added next is
    // tested alone.
    learn->level = 0;
    EXPECT_FALSE(u.has_committed_activity());
    u.research_goals = {{2, 1, 2, 3}};
    EXPECT_TRUE(u.has_committed_activity()) << "an aim at a library holds a citizen at its research";
}

TEST_F(unit_update, BrokenDownUnitsGiveUpTheirWork)
{
    world.walk_groups_dirty = true;
    unitst &raving = add_unit(16, 16);
    raving.mood = 6;
    raving.target_pos = {16, 16, 0};
    raving.current_job = new_job();
    raving.current_job->job_type = JOB_SMOOTH_FLOOR;
    raving.update_conditions();
    EXPECT_EQ(raving.current_job, nullptr);
    // Written so that one differing coordinate is enough, since a new target may share its x or y
    // with the old one.
    EXPECT_NE(raving.target_pos.x == 16 && raving.target_pos.y == 16, true) << "standing on its target it draws anew";
    EXPECT_LE(std::abs(raving.target_pos.x - 16), 20);
    EXPECT_EQ(raving.target_kind, 3);
    EXPECT_EQ(raving.target_param, 2);

    unitst &depressed = add_unit(3, 3);
    depressed.soldier_mood = 3;
    // A goal is set first so that its loss can be seen; -30000 and -1 are what a unit without a
    // path goal holds.
    depressed.set_path_goal(9, 9, 0, 1);
    depressed.update_conditions();
    EXPECT_EQ(depressed.path_goal.x, -30000);
    EXPECT_EQ(depressed.path_goal_kind, -1);
}

// A raving unit with nowhere to wander to gives up after a few draws and
// keeps its own tile, instead of drawing for ever.
TEST_F(unit_update, ARavingUnitOnALedgeKeepsItsOwnTile)
{
    for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32; ++y)
            if (x != 16 || y != 16) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
    world.walk_groups_dirty = true;
    unitst &raving = add_unit(16, 16);
    raving.mood = 6;
    raving.target_pos = {16, 16, 0};
    raving.update_conditions();
    EXPECT_EQ(raving.target_pos.x, 16);
    EXPECT_EQ(raving.target_pos.y, 16);
    // The kind is the same as after a successful draw, so the unit's own tile is entered as a
    // regular target.
    EXPECT_EQ(raving.target_kind, 3);
}

// A unit whose followed unit is gone follows that unit's owner, else the
// unit the lost one followed.
TEST_F(unit_update, AFollowerOfAGoneUnitFollowsItsOwnerOrItsLeader)
{
    unitst &follower = add_unit(3, 3);
    unitst &pet = add_unit(4, 4);
    unitst &owner = add_unit(5, 5);
    unitst &leader = add_unit(6, 6);
    // add_unit enters units only in units_active, so units_all is filled here for the followed ids
    // to be found.
    for (auto &u : units) world.units_all.push_back(u.get());
    follower.follow_unit = pet.id;
    // Slot 0 of relationship_ids names the owner, the first unit tried once the pet is gone.
    pet.relationship_ids[0] = owner.id;
    follower.update_conditions();
    EXPECT_EQ(follower.follow_unit, pet.id) << "the pet is still about";

    pet.flags1 |= UNIT_FLAGS1_INACTIVE;
    follower.update_conditions();
    EXPECT_EQ(follower.follow_unit, owner.id);

    owner.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The follower is now behind the owner, who has no owner in slot 0, so the second rule applies
    // and its follow_unit is handed on.
    owner.follow_unit = leader.id;
    follower.update_conditions();
    EXPECT_EQ(follower.follow_unit, leader.id) << "an ownerless lost unit hands on whom it followed";
    // The destructor of unit_update does not empty this list, so the test takes its pointers out
    // itself.
    world.units_all.clear();
}

// A unit that still counts meeting steps with nothing left to meet about ends
// the pair it requested and starts again from 0; a diplomat keeps its meeting.
TEST_F(unit_update, AStaleMeetingCountEndsTheRequestedPair)
{
    unitst &petitioner = add_unit(3, 3);
    unitst &official = add_unit(4, 4);
    meeting_pairst *pair = add_meeting_pair(petitioner, official, 0);
    ASSERT_NE(pair, nullptr);
    petitioner.meeting_counter = 2;
    petitioner.flags1 |= UNIT_FLAGS1_VISITING_GROUP_C;
    petitioner.update_conditions();
    EXPECT_EQ(plotinfo.meeting.pairs.size(), 1u) << "bit 11 keeps the meeting";
    // Nothing but the flag changes: the same count of 2 is now stale, the pair is removed and the
    // count goes back to 0.
    petitioner.flags1 &= ~UNIT_FLAGS1_VISITING_GROUP_C;
    petitioner.update_conditions();
    EXPECT_TRUE(plotinfo.meeting.pairs.empty());
    EXPECT_EQ(petitioner.meeting_counter, 0);
}

TEST(unit_measures, DistanceNaturalWallsAndProfessions)
{
    // Levels are added to the flat distance: 3 and 4 across make 5, so one level gives 6 and two
    // give 7. A diagonal step counts as 1, and signs do not matter.
    EXPECT_EQ(compute_distance_3d(1, 1, 0), 1);
    EXPECT_EQ(compute_distance_3d(-3, -4, -1), 6);
    EXPECT_EQ(compute_distance_3d(3, 4, 2), 7);
    EXPECT_FALSE(tiletype_is_natural_wall_or_pillar(500)) << "a constructed wall";
    EXPECT_TRUE(tiletype_is_natural_wall_or_pillar(261));
    EXPECT_TRUE(tiletype_is_natural_wall_or_pillar(215));
    EXPECT_FALSE(tiletype_is_natural_wall_or_pillar(43)) << "a floor";
    // The pairs 74 and 75, and 97 and 98, pin down both ends of the range, each of which still
    // belongs to it.
    EXPECT_FALSE(is_special_profession(74));
    EXPECT_TRUE(is_special_profession(75));
    EXPECT_TRUE(is_special_profession(97));
    EXPECT_FALSE(is_special_profession(98));
}

TEST(unit_measures, StatusCountersStayWithinTheirBounds)
{
    unitst u;
    // With the last argument true a missing counter is not created; the call returns null and the
    // unit stays without one.
    EXPECT_EQ(u.adjust_status_counter(4, 10, 100, true), nullptr);
    EXPECT_EQ(u.get_status_counter(4), nullptr);
    EXPECT_EQ(*u.adjust_status_counter(4, -7, 100, false), 0) << "a new counter starts at 0 at least";
    EXPECT_EQ(*u.adjust_status_counter(4, -5, 100, false), 0) << "0 less 5 stays 0";
    EXPECT_EQ(*u.adjust_status_counter(5, 500, 100, false), 100) << "and at the maximum at most";
    // Counter 5 stands at 100, so a plain 32-bit sum with INT32_MAX would overflow; the result has
    // to stop at the maximum instead.
    EXPECT_EQ(*u.adjust_status_counter(5, INT32_MAX, INT32_MAX, false), INT32_MAX) << "no overflow near the limit";
    // The test deletes the counters itself and then empties the list, so that the unit keeps no
    // pointers to them.
    for (unit_status_counterst *c : u.status_counters) delete c;
    u.status_counters.clear();
}

TEST(unit_measures, ReasonRecordsAndTheirTexts)
{
    job_cancel_reasonst reason;
    // Filled in beforehand to show that init_job_cancel_reason clears what an earlier use left
    // behind.
    reason.contains = {1, 2};
    reason.reaction_class = "x";
    init_job_cancel_reason(reason);
    EXPECT_TRUE(reason.contains.empty());
    EXPECT_EQ(reason.pos.x, -30000);
    EXPECT_EQ(reason.tool_use, -1);
    destroy_job_cancel_reason(reason);
    reason.kind = 1;
    reason.interrupter_id = 12345;
    EXPECT_EQ(job_cancel_reason_text(reason, 5), "Interrupted by combat") << "an interrupter that names no unit";
    // The second argument can change the wording: reason 52 reads as misplaced with 38 and as lost
    // or destroyed with 66.
    EXPECT_EQ(job_cancel_reason_text(52, 38), "Job item misplaced");
    EXPECT_EQ(job_cancel_reason_text(52, 66), "Job item lost or destroyed");
    EXPECT_EQ(job_cancel_reason_text(135, 1, "rope"), "Needs rope in linked stockpile");
    EXPECT_EQ(job_cancel_reason_text(66, 1), "\"Farewell!\"  Leaving");
    EXPECT_EQ(job_cancel_reason_text(121, 1), "Too depressed");
    EXPECT_EQ(job_cancel_reason_text(134, 1), "In existential crisis");
    // A reason without a text of its own yields an empty string.
    EXPECT_EQ(job_cancel_reason_text(136, 1), "");
}

}  // namespace
