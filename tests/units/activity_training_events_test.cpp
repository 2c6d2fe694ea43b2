// The soldiers' turns in their lessons: free fighters pair off into bouts
// (three make one bout of three), a worn-out fighter goes back to the
// combat training, sparring ends when its time is up; a demonstration waits
// for one missing pupil but not for two, and ends when nobody is there to
// watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "defs/item/itemdef_weapon.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/activity_training_events.h"
#include "units/combat/sparring.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"

namespace {

// Runs soldiers through sparring, demonstrations, drills and ranged practice, each lesson a child
// of one combat training in a six-tile zone. A lesson advances by process_unit, one unit's turn at
// a time, and its counters for time, gathering or shots decide when it ends. Soldiers who leave go
// back to the parent's free list, which is why the helper below enrols them in both events. Two
// tests stand apart: one checks which counters survive a save, the other how a single shot is used
// up.
constexpr int32_t ZONE = 80;

class lessons : public unit_action_map {
protected:
    lessons()
    {
        world.walk_groups_dirty = false;
        for (int16_t x = 0; x < 32; ++x)
            for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
        zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->id = ZONE;
        zone->z = 0;
        // The zone covers x 10 to 15 at y 10.
        zone->room.x = 10, zone->room.y = 10, zone->room.width = 6, zone->room.height = 1;
        zone->room.extents = new uint8_t[6]{1, 1, 1, 1, 1, 1};
        world.building_handler.all.push_back(zone);
        entry = new_activity_entry(ACTIVITY_KIND_SQUAD_TRAINING);
        // The combat training has no parent (-1); its own event id becomes the parent of each
        // lesson.
        training = static_cast<activity_event_combat_trainingst *>(
            entry->add_event(int16_t(ACTIVITY_EVENT_COMBAT_TRAINING), -1));
        training->zone_id = ZONE;
    }
    // n soldiers standing in the zone, taking part in the training and in
    // the lesson, free in the lesson.
    std::vector<unitst *> soldiers(activity_eventst &lesson, int n, int32_t first_id = 1)
    {
        std::vector<unitst *> out;
        for (int i = 0; i < n; ++i) {
            // Soldiers stand side by side from x 10, so no more than six fit in the zone. The
            // figure id is 99 above the unit id: unit 1 is figure 100.
            unitst &u = make_unit(first_id + i, int16_t(10 + i), 10);
            u.hist_figure_id = 99 + first_id + i;
            // In the training they are participants but not free. A figure that later shows up in
            // its free list has therefore been sent back by the lesson.
            add_activity_participant(training->participants, u.hist_figure_id, u.id);
            add_activity_participant(*lesson.get_participants(), u.hist_figure_id, u.id);
            add_free_activity_participant(*lesson.get_participants(), u.hist_figure_id, u.id);
            out.push_back(&u);
        }
        return out;
    }
    // The cast is unchecked, so the type passed must be the one that creates an Event.
    template <class Event>
    Event &lesson(int32_t type)
    {
        auto *e = static_cast<Event *>(entry->add_event(int16_t(type), training->event_id));
        e->zone_id = ZONE;
        return *e;
    }

    building_civzonest *zone = nullptr;
    activity_entryst *entry = nullptr;
    activity_event_combat_trainingst *training = nullptr;
    unit_situationst situation;
};

TEST_F(lessons, FreeFightersPairOffAndThreeMakeOneBout)
{
    // The second pass numbers its fighters from 11, so their ids do not clash with those of the
    // first.
    for (int n : {3, 4}) {
        auto &bouts = lesson<activity_event_sparringst>(ACTIVITY_EVENT_SPARRING);
        const std::vector<unitst *> fighters = soldiers(bouts, n, n == 3 ? 1 : 11);
        // A single fighter's turn forms the bout for its partners too. Three free fighters all go
        // into it, as one left over would have nobody to fight; of four, two go in and two stay
        // free.
        bouts.process_unit(situation, *fighters[0]);
        ASSERT_EQ(bouts.bouts.size(), 1u) << n;
        EXPECT_EQ(bouts.bouts[0]->unit_ids.size(), n == 3 ? 3u : 2u) << n;
        // The ids in a bout are kept in ascending order, whoever's turn formed it.
        EXPECT_TRUE(std::is_sorted(bouts.bouts[0]->unit_ids.begin(), bouts.bouts[0]->unit_ids.end()));
        EXPECT_EQ(bouts.bouts[0]->building_id, ZONE);
        EXPECT_EQ(bouts.participants.free_unit_ids.size(), size_t(n == 3 ? 0 : 2)) << n;
        if (n == 4) {
            unitst *waiting = find_unit_by_id(world.units_all, bouts.participants.free_unit_ids[0]);
            ASSERT_NE(waiting, nullptr);
            // The turn has to be taken by one of the two still free, so it is looked up from the
            // free list.
            bouts.process_unit(situation, *waiting);
            EXPECT_EQ(bouts.bouts.size(), 2u) << "the other two pair off on their turn";
            EXPECT_TRUE(bouts.participants.free_unit_ids.empty());
        }
        // This pass's sparring is closed before the next pass opens its own.
        dismiss_activity_event(bouts, false);
    }
}

TEST_F(lessons, AWornOutFighterGoesBackToTheTrainingAndItsPartnersAreFree)
{
    auto &bouts = lesson<activity_event_sparringst>(ACTIVITY_EVENT_SPARRING);
    const std::vector<unitst *> fighters = soldiers(bouts, 3);
    // Starts the training's free list empty, so that the check below finds only the fighter who
    // was sent back.
    training->participants.free_figure_ids.clear();
    training->participants.free_unit_ids.clear();
    bouts.process_unit(situation, *fighters[0]);
    ASSERT_EQ(bouts.bouts.size(), 1u);

    // Fighter 1 is figure 101. Its bout of three is dissolved rather than carried on by two, and
    // figures 100 and 102 become free to pair again.
    fighters[1]->exhaustion = 4000;
    bouts.process_unit(situation, *fighters[1]);
    EXPECT_TRUE(bouts.bouts.empty()) << "its bout breaks up";
    EXPECT_EQ(bouts.participants.figure_ids, (std::vector<int32_t>{100, 102}));
    EXPECT_EQ(bouts.participants.free_figure_ids, (std::vector<int32_t>{100, 102}));
    EXPECT_EQ(training->participants.free_figure_ids, std::vector<int32_t>{101}) << "free for the next hand-over";

    // With one unit of time left, the next turn uses it up and ends the event.
    bouts.time_left = 1;
    bouts.process_unit(situation, *fighters[0]);
    EXPECT_TRUE(bouts.flags & ACTIVITY_EVENT_FINISHED) << "time is up";
}

TEST_F(lessons, ADemonstrationWaitsForOneMissingPupilAndEndsWithNobodyToWatch)
{
    auto &show = lesson<activity_event_skill_demonstrationst>(ACTIVITY_EVENT_SKILL_DEMONSTRATION);
    // The teacher stands at x 10 and the pupils at 11, 12 and 13, all inside the zone.
    const std::vector<unitst *> class_ = soldiers(show, 4);
    unitst &teacher = *class_[0];
    // The demonstrator is named twice, by figure and by unit, and both must point to the same
    // soldier.
    show.demonstrator_hfid = teacher.hist_figure_id;
    show.demonstrator_unit_id = teacher.id;
    show.skill = 38;
    show.organize_timer = -1000;  // a long way into its organising spell: it organises every turn
    show.gather_timer = 11;

    // Tile (1, 1) lies outside the zone, so these two pupils count as missing.
    for (unitst *u : {class_[2], class_[3]}) {
        u->remove_occupancy();
        u->pos = {1, 1, 0};
        u->add_occupancy();
    }
    show.process_unit(situation, teacher);
    // The wait of 11 is dropped at once, and the lesson clock is already running in the same turn.
    EXPECT_EQ(show.gather_timer, 0) << "two missing: the lessons begin";
    EXPECT_EQ(show.lesson_timer, 199);

    // The wait is set again and one pupil brought back to x 12, leaving only the last one away.
    show.gather_timer = 11;
    class_[2]->remove_occupancy();
    class_[2]->pos = {12, 10, 0};
    class_[2]->add_occupancy();
    show.process_unit(situation, teacher);
    EXPECT_EQ(show.gather_timer, 10) << "one missing is worth waiting for";
    // The lesson clock stands still while the class waits; only the gathering count moves, from 11
    // to 10.
    EXPECT_EQ(show.lesson_timer, 199);

    // The pupil in the zone waits for its demonstrator there.
    show.process_unit(situation, *class_[1]);
    // A pupil's own turn while waiting does not take it off the list.
    EXPECT_EQ(show.participants.figure_ids.size(), 4u);

    show.gather_timer = 0;
    show.lesson_timer = 12;
    // The last pupil is still away from before, so moving these two leaves the teacher alone in
    // the zone.
    for (unitst *u : {class_[1], class_[2]}) {
        u->remove_occupancy();
        u->pos = {1, 1, 0};
        u->add_occupancy();
    }
    // The audience is not checked on every turn: from 12 the first turn passes without noticing
    // the empty zone, and only the second ends the lesson.
    show.process_unit(situation, teacher);
    EXPECT_FALSE(show.flags & ACTIVITY_EVENT_FINISHED);
    show.process_unit(situation, teacher);
    EXPECT_TRUE(show.flags & ACTIVITY_EVENT_FINISHED) << "only the demonstrator is there at the check";
}

TEST_F(lessons, ADrillerRestsWhenWornOutAndTheDrillEndsWhenItsTimeIsUp)
{
    auto &drill = lesson<activity_event_individual_skill_drillst>(ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL);
    unitst &u = *soldiers(drill, 1)[0];
    // Of the three cases below only the last counts as drilling, so it takes this from 2 to 1 and
    // leaves one turn for the ending.
    drill.time_left = 2;
    struct casest {
        int32_t exhaustion;
        bool resting_before, counts, resting_after;
    };
    // Starting and stopping have different limits, so between 1000 and 3000 the outcome depends on
    // whether the soldier is already resting. That is why the state before the turn is part of
    // each case.
    const casest cases[] = {
        {3000, false, false, true},  // worn out: starts resting
        {2500, true, false, true},   // rests until it is down to 1000
        {1000, true, true, false},   // back at it
    };
    for (const casest &c : cases) {
        u.exhaustion = c.exhaustion;
        // Bit 5 of flags3 is the resting mark. It is set or cleared for each case, so no case
        // depends on the one before it.
        u.flags3 = c.resting_before ? (u.flags3 | (1u << 5)) : (u.flags3 & ~(1u << 5));
        const int32_t before = drill.time_left;
        drill.process_unit(situation, u);
        // A turn spent resting costs the drill no time.
        EXPECT_EQ(drill.time_left, c.counts ? before - 1 : before) << c.exhaustion;
        EXPECT_EQ(bool(u.flags3 & (1u << 5)), c.resting_after) << c.exhaustion;
    }
    u.exhaustion = 0;
    drill.process_unit(situation, u);
    EXPECT_TRUE(drill.flags & ACTIVITY_EVENT_FINISHED) << "its time is up";
    // Finishing the drill sets both counters to the full 8400; the next test shows a shorter value
    // for a drill that never got started.
    EXPECT_EQ(*u.get_status_counter(42), 8400);
    EXPECT_EQ(*u.get_status_counter(41), 8400);
    EXPECT_EQ(training->participants.free_figure_ids, std::vector<int32_t>{u.hist_figure_id}) << "back to the training";
}

TEST_F(lessons, ADrillerWhoCannotReachTheZoneLeavesAndWaitsBeforeItDrillsAgain)
{
    auto &drill = lesson<activity_event_individual_skill_drillst>(ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL);
    unitst &u = *soldiers(drill, 1)[0];
    u.remove_occupancy();
    u.pos = {1, 1, 0};
    u.add_occupancy();
    // The zone's six tiles go into group 2 while the soldier at (1, 1) stays in group 1.
    for (int16_t x = 10; x < 16; ++x) set_walk_group(world, x, 10, 0, 2);
    drill.process_unit(situation, u);
    EXPECT_TRUE(drill.participants.figure_ids.empty());
    // Only 1200 here, against 8400 after a completed drill, so a soldier cut off from the zone can
    // try again sooner.
    EXPECT_EQ(*u.get_status_counter(42), 1200);
}

TEST_F(lessons, DrillTimeAndShotsLeftAreKeptInTheSaveAndAnOlderDrillStartsAfresh)
{
    auto &drill = lesson<activity_event_individual_skill_drillst>(ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL);
    drill.time_left = 1234;
    // The record is written once and read twice, as version 3559 and as 3558.
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { drill.write(f); });
    for (const int32_t version : {3559, 3558}) {
        activity_event_individual_skill_drillst back;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read(f, version); }, &all));
        EXPECT_TRUE(all);
        EXPECT_EQ(back.zone_id, ZONE);
        // Read as 3558, the stored 1234 is not taken over and the drill has its full 3000 again.
        EXPECT_EQ(back.time_left, version == 3559 ? 1234 : 3000) << version;
    }
    auto &practice = lesson<activity_event_ranged_practicest>(ACTIVITY_EVENT_RANGED_PRACTICE);
    practice.shots_left = 37;
    const std::vector<uint8_t> shots = record_bytes([&](compressed_filest &f) { practice.write(f); });
    activity_event_ranged_practicest back;
    ASSERT_TRUE(read_record_bytes(shots, [&](compressed_filest &f) { return back.read(f, 3559); }));
    EXPECT_EQ(back.shots_left, 37) << "the archer's shots left are kept too";
}

TEST_F(lessons, TakingATurnUsesAShotOnlyWhileAnyAreLeft)
{
    activity_event_ranged_practicest practice;
    // With no shots left the call reports false and the count stays at 0 instead of going
    // negative.
    EXPECT_FALSE(practice.take_turn(nullptr));
    EXPECT_EQ(practice.shots_left, 0);
    practice.shots_left = 2;
    EXPECT_TRUE(practice.take_turn(nullptr));
    EXPECT_EQ(practice.shots_left, 1);
}

TEST_F(lessons, AnArcherTakesItsSpotShootsItsRoundsAndEndsWithTheLast)
{
    zone->kind_data = 1;  // the range shoots east
    auto &practice = lesson<activity_event_ranged_practicest>(ACTIVITY_EVENT_RANGED_PRACTICE);
    // The lane is the tile the archer shoots from, here the zone's first.
    practice.lane_x = 10, practice.lane_y = 10;
    unitst &u = *soldiers(practice, 1)[0];
    u.remove_occupancy();
    u.pos = {4, 10, 0};
    u.add_occupancy();

    itemdef_weaponst bow_def;
    // The bow's ammo token and the arrow's class are the same word; this match is what makes the
    // rounds fit the bow.
    bow_def.ammo_token = "ARROW";
    itemdef_ammost arrow_def;
    arrow_def.iclass = "ARROW";
    // The items are declared after the definitions they point to, so they are destroyed before
    // them.
    item_weaponst bow(true);
    bow.id = 40;
    bow.subtype_def = &bow_def;
    item_quiverst quiver(true);
    quiver.id = 41;
    item_ammost rounds[2] = {item_ammost(true), item_ammost(true)};
    rounds[0].id = 42, rounds[1].id = 43;
    for (item_ammost &r : rounds) r.subtype_def = &arrow_def;
    // The world's list receives pointers to local objects and must be emptied before the test
    // returns. The rounds are in it because the quiver names its contents by id.
    world.items.all_items = {&bow, &quiver, &rounds[0], &rounds[1]};
    unit_inventory_itemst held, worn;
    held.item = &bow;
    held.mode = INVENTORY_WEAPON;
    worn.item = &quiver;
    worn.mode = INVENTORY_WORN;

    practice.shots_left = 5;
    practice.process_unit(situation, u);
    EXPECT_EQ(practice.shots_left, 0) << "no weapon in hand";
    u.inventory = {&held, &worn};
    // The first case used up the planted count, so it is set again to show that an empty quiver
    // clears it too.
    practice.shots_left = 5;
    practice.process_unit(situation, u);
    EXPECT_EQ(practice.shots_left, 0) << "no round at hand: the shots it had go";
    EXPECT_FALSE(practice.flags & ACTIVITY_EVENT_FINISHED) << "a round may still come";

    // The rounds existed in the world all along but were in no quiver. The contents flag and one
    // reference for each round put them there.
    quiver.flags |= ITEM_FLAG_HAS_CONTENTS;
    for (int32_t id : {42, 43}) {
        auto *ref = new general_ref_contains_itemst();
        ref->set_id(id);
        quiver.general_refs.push_back(ref);
    }
    // With a bow and rounds the archer may start, but it stands at x 4, six tiles from its lane,
    // so this turn goes to walking.
    practice.process_unit(situation, u);
    EXPECT_EQ(u.path_goal_kind, 94) << "off to the shooting spot";
    EXPECT_EQ(u.path_goal.x, 10);

    u.remove_occupancy();
    u.pos = {10, 10, 0};
    u.add_occupancy();
    practice.process_unit(situation, u);
    ASSERT_EQ(u.actions.size(), 1u);
    const unit_actionst &shot = *u.actions[0];
    EXPECT_EQ(shot.kind, UNIT_ACTION_READY_AMMO);
    // The references were added as 42, then 43, and the quiver is used from its end.
    EXPECT_EQ(shot.data.ready_ammo.ammo_id, 43) << "the last round of the quiver first";
    EXPECT_EQ(shot.data.ready_ammo.flags, 3);
    // The aim is one tile east of the lane, 10 + 1, following the zone's direction.
    EXPECT_EQ(shot.data.ready_ammo.target.x, 11);
    // Readying a shot has also refilled the count, which was 0 until this turn.
    EXPECT_EQ(practice.shots_left, 100);
    EXPECT_FALSE(practice.flags & ACTIVITY_EVENT_FINISHED) << "another round is left";

    // The queued action is removed by hand and the quiver is cut down to round 42, as if 43 had
    // been shot.
    for (unit_actionst *a : u.actions) delete a;
    u.actions.clear();
    for (general_refst *r : quiver.general_refs) delete r;
    quiver.general_refs.clear();
    auto *ref = new general_ref_contains_itemst();
    ref->set_id(42);
    quiver.general_refs.push_back(ref);
    practice.process_unit(situation, u);
    // The practice ends in the turn that readies the last round, without waiting for it to fly.
    EXPECT_TRUE(practice.flags & ACTIVITY_EVENT_FINISHED) << "the last round is on its way";
    EXPECT_EQ(*u.get_status_counter(41), 8400);

    for (unit_actionst *a : u.actions) delete a;
    u.actions.clear();
    // The entries are locals, so they are taken out of the inventory without being deleted; the
    // unit outlives them and must not keep their addresses.
    u.inventory.clear();
    for (general_refst *r : quiver.general_refs) delete r;
    quiver.general_refs.clear();
    world.items.all_items.clear();
}

}  // namespace
