// The periodic upkeep of the status tick: timed counters and stale requests.
#include <gtest/gtest.h>

#include <cstring>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature/caste_records.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "core/random.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "units/support/carried_items.h"
#include "units/unit_contaminants.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/personality.h"
#include "units/status/unit_kill.h"
#include "units/unit_soul.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "units/actions/action_fixture.h"
#include "units/status/status_steps.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// Runs the upkeep in keepstead mode on the shared action map, then restores the previous mode,
// which is a global.
class periodic_upkeep : public unit_action_map {
protected:
    periodic_upkeep()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~periodic_upkeep() override { gamemode = saved_mode_; }

private:
    int32_t saved_mode_ = 0;
};

}  // namespace

TEST_F(periodic_upkeep, TimedCountersRunOutButSomeAreKeptElsewhere)
{
    // Covers how different counter kinds behave in one call: some count down, one counts up, and
    // others are left alone because different code looks after them.
    unitst &u = make_unit(1, 2, 2);
    u.set_status_counter(82, 2);   // passed out: counts down
    u.set_status_counter(60, 1);   // a recent breakdown: runs out now
    u.set_status_counter(13, 10);  // since the last drink: counts up
    u.set_status_counter(9, 5);    // kept by its own code
    u.set_status_counter(3, 5);    // outside the kinds kept here
    advance_periodic_upkeep(u);
    ASSERT_NE(u.get_status_counter(82), nullptr);
    EXPECT_EQ(*u.get_status_counter(82), 1);
    // A counter that reaches 0 is removed, so looking it up gives null, not a zero.
    EXPECT_EQ(u.get_status_counter(60), nullptr);
    EXPECT_EQ(*u.get_status_counter(13), 11);
    EXPECT_EQ(*u.get_status_counter(9), 5);
    EXPECT_EQ(*u.get_status_counter(3), 5);
    EXPECT_EQ(u.refresh_flags, 0u);

    // The counter the lists show marks the unit for them when it runs out.
    u.set_status_counter(39, 2);
    // The first call takes the counter from 2 to 1 and marks nothing; the second removes it and
    // sets bit 0 of refresh_flags.
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.refresh_flags, 0u);
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.get_status_counter(39), nullptr);
    EXPECT_EQ(u.refresh_flags & 1u, 1u);
}

TEST_F(periodic_upkeep, AMeetingRequestUnheardForAQuarterYearGoes)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_TAME;  // one of the keepstead's own
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.add_meeting_request(28, true);
    u.add_meeting_request(29, true);
    ASSERT_EQ(u.meeting_requests.size(), 2u);
    // A request goes when its state reaches 100800. The first gets there in this call and is
    // removed; the second moves from 100797 to 100798 and stays.
    u.meeting_requests[0]->state = 100799;
    u.meeting_requests[1]->state = 100797;
    std::vector<int32_t> &waiting = plotinfo.meeting.waiting_ids;
    const std::vector<int32_t> saved_waiting = waiting;
    // The 7 belongs to another unit and has to survive every change to the list.
    waiting = {7, u.id};
    advance_periodic_upkeep(u);
    ASSERT_EQ(u.meeting_requests.size(), 1u);
    EXPECT_EQ(u.meeting_requests[0]->code, 29);
    EXPECT_EQ(u.meeting_requests[0]->state, 100798);
    EXPECT_EQ(waiting, (std::vector<int32_t>{7, u.id})) << "a request is left to be heard";

    // The last request gone, the unit stops waiting its turn, unless it still
    // has something to hand over or a meeting under way.
    u.meeting_requests[0]->state = 100799;
    // A meeting pair naming this unit as requester keeps it in the waiting list even after its
    // last request has expired.
    auto *pair = new meeting_pairst();
    pair->requester_id = u.id;
    plotinfo.meeting.pairs.push_back(pair);
    advance_periodic_upkeep(u);
    EXPECT_TRUE(u.meeting_requests.empty());
    EXPECT_EQ(waiting, (std::vector<int32_t>{7, u.id})) << "in a meeting";
    // Taken off the list before it is deleted, so the upkeep below does not meet a dangling
    // pointer.
    plotinfo.meeting.pairs.pop_back();
    delete pair;
    // Repeats the expiry, now with no meeting under way, so this time the unit's id leaves the
    // list.
    u.add_meeting_request(29, true);
    u.meeting_requests[0]->state = 100799;
    advance_periodic_upkeep(u);
    EXPECT_EQ(waiting, (std::vector<int32_t>{7}));
    waiting = saved_waiting;
}

TEST_F(periodic_upkeep, AnInjuryIsThoughtOfOnce)
{
    const int32_t saved_phase = precise_phase;
    // The phase is a global, so it is fixed for this test and put back at the end.
    precise_phase = 2880;
    unitst &u = make_unit(1, 2, 2);
    u.blood_max = 1000;
    u.blood = 100;  // a grave loss of blood
    give_injury_thought(u);
    // Bit 30 of flags3 records that the thought has been given. The unhurt unit below must not get
    // it, or a later injury would count as already thought of.
    EXPECT_TRUE(u.flags3 & (1u << 30));
    unitst &whole = make_unit(2, 3, 3);
    give_injury_thought(whole);
    EXPECT_FALSE(whole.flags3 & (1u << 30));
    precise_phase = saved_phase;
}

TEST_F(periodic_upkeep, ASummonedUnitVanishesInSmokeWhenItsTimeRunsOut)
{
    // The service is a lambda without captures, so the cause it receives has to go through a
    // static, which is reset first in case the test runs again.
    static int16_t cause;
    cause = -1;
    set_unit_death_service([](unitst &, int16_t c) { cause = c; });
    unitst &u = make_unit(1, 2, 2);
    u.vanish_countdown = 2;
    // The return value tells the caller whether the unit is gone. With a countdown of 2 the first
    // call leaves it alive and without smoke; the second ends it.
    EXPECT_FALSE(advance_periodic_upkeep(u));
    EXPECT_EQ(find_flow_at(world, 2, 2, 0, FLOW_SMOKE), nullptr);
    EXPECT_TRUE(advance_periodic_upkeep(u));
    EXPECT_EQ(cause, DEATH_CAUSE_VANISHED);
    const flowst *smoke = find_flow_at(world, 2, 2, 0, FLOW_SMOKE);
    ASSERT_NE(smoke, nullptr);
    EXPECT_GE(smoke->density, 10);
    EXPECT_LE(smoke->density, 19);
    // Removes the replacement service so that later deaths do not reach this test's lambda.
    set_unit_death_service(nullptr);
}

TEST_F(periodic_upkeep, ASoldierOnDutyUsesUpItsTimeOffThenTiresOfPatrols)
{
    auto *squad = new squadst();
    squad->id = 4;
    // A squad with an order is what puts the soldier on duty here; squad_id links the unit to it
    // by number.
    squad->orders.push_back(new squad_order_movest());
    world.squads.push_back(squad);
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_TAME;  // one of the keepstead's own
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    u.profession = 75;
    u.squad_id = 4;
    // Time off is used up before patrol time grows: the first two calls bring this to 0 and leave
    // patrol_duty_time at 100798.
    u.off_duty_time = 2;
    u.patrol_duty_time = 100798;
    advance_periodic_upkeep(u);
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.off_duty_time, 0);
    EXPECT_EQ(u.patrol_duty_time, 100798);
    // Collects subject and magnitude of the patrol thoughts, kind 43, so other emotions do not
    // disturb the counts.
    auto patrol_thoughts = [&] {
        std::vector<std::pair<int32_t, int32_t>> seen;
        for (const emotion_entryst *e : u.current_soul->personality.emotions)
            if (e->kind == 43) seen.emplace_back(e->subject, e->magnitude);
        return seen;
    };
    // The third call reaches 100799, one tick short of a thought; the fourth reaches 100800 and
    // brings the first, with subject 1 and magnitude 10.
    advance_periodic_upkeep(u);
    EXPECT_TRUE(patrol_thoughts().empty());
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.patrol_duty_time, 100800);
    ASSERT_EQ(patrol_thoughts().size(), 1u);
    EXPECT_EQ(patrol_thoughts()[0], std::make_pair(1, 10));
    // One more tick makes 413280, which is 403200 + 10080. The time then drops back to 403200,
    // four times 100800, and the thought has subject 4 and magnitude 40. The reset lets the same
    // thought return after another 10080 ticks on duty.
    u.patrol_duty_time = 413279;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.patrol_duty_time, 403200);
    ASSERT_EQ(patrol_thoughts().size(), 2u);
    EXPECT_EQ(patrol_thoughts()[1], std::make_pair(4, 40));
    // Off duty the weariness wears off half a season at a time.
    u.squad_id = -1;
    // The next tick reaches 100800: time off falls back by half to 50400, and patrol time loses
    // 100800, going from 403200 to 302400.
    u.off_duty_time = 100799;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.off_duty_time, 50400);
    EXPECT_EQ(u.patrol_duty_time, 302400);
    // The list is emptied before the squad is deleted, so the world holds no pointer to it.
    world.squads.clear();
    delete squad;
}

TEST_F(periodic_upkeep, ANewMonsterIsAnnouncedOnceWhateverTheModeShows)
{
    // Starts in lower case on purpose: the announcement below is expected to capitalise it.
    creature.caste().description = "a huge beast of the deep.";
    unitst &u = make_unit(1, 2, 2);
    u.flags3 |= 1u << 4;
    announce_arrival(u);
    // The second call must add nothing, which the report count of one confirms.
    announce_arrival(u);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    const reportst &r = *world.reports.reports.front();
    EXPECT_EQ(r.type, 95);
    // The label in front is the naming code's; the rest is this step's.
    const std::string tail = "as come!  A huge beast of the deep.";
    // Stops the test if the text is too short, since the subtraction on the next line would
    // otherwise wrap around.
    ASSERT_GE(r.text.size(), tail.size());
    EXPECT_EQ(r.text.substr(r.text.size() - tail.size()), tail);
    world.reports.reports.clear();
}

TEST_F(periodic_upkeep, ASecretingCreatureCoatsItsPartsOrBreathesACloudOnItsTick)
{
    const int32_t saved_phase = precise_phase;
    // Two secretions on the same parts differ in state: with state 1 the material coats the body,
    // with state 2 it is released as a gas cloud on the unit's tile. Their material indices differ
    // so the cloud can be traced to the second.
    auto *slime = creature.caste().secretions.push_back(new caste_secretionst());
    slime->mat_type = 0;
    slime->mat_index = 0;
    slime->state = 1;
    slime->parts = {0, 1};
    slime->layers = {0, 0};
    auto *fume = creature.caste().secretions.push_back(new caste_secretionst());
    fume->mat_type = 0;
    fume->mat_index = 1;
    fume->state = 2;
    fume->parts = {0, 1};
    fume->layers = {0, 0};
    unitst &u = make_unit(1, 2, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_SECRETION);
    u.body_part_status.assign(2, 0);
    // Part 1 is listed by both secretions but is missing, so only part 0 is coated.
    u.body_part_status[1] |= BODY_PART_STATUS_MISSING;
    // One tick off the period: nothing may be secreted at 1441, while 1440 sets it off.
    precise_phase = 1441;
    secrete(u);
    EXPECT_TRUE(u.body_contaminants.empty()) << "not its tick";
    precise_phase = 1440;
    secrete(u);
    ASSERT_EQ(u.body_contaminants.size(), 1u) << "the lost part makes nothing";
    EXPECT_EQ(u.body_contaminants[0]->body_part, 0);
    EXPECT_EQ(u.body_contaminants[0]->amount, 100);
    const flowst *cloud = find_flow_at(world, 2, 2, 0, FLOW_MATERIAL_GAS);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->mat_index, 1);
    precise_phase = saved_phase;
}

TEST_F(periodic_upkeep, ASecretionPassesToWhatThePartGrips)
{
    const int32_t saved_phase = precise_phase;
    auto *slime = creature.caste().secretions.push_back(new caste_secretionst());
    slime->mat_type = 0;
    slime->mat_index = 0;
    slime->state = 1;
    slime->parts = {0};
    slime->layers = {0};
    unitst &u = make_unit(1, 2, 2);
    unitst &held = make_unit(2, 3, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_SECRETION);
    u.body_part_status.assign(2, 0);
    // Part 0, which secretes, grips part 1 of the other unit. The numbers differ so that the test
    // can tell the gripping part from the gripped one.
    unit_hold_entryst on_unit;
    on_unit.body_part = 0;
    on_unit.target_id = held.id;
    on_unit.counterpart_part = 1;
    u.holds.push_back(on_unit);
    // A second grip on the same unit from part 1, which secretes nothing; if it passed anything
    // on, the held unit would have a second contaminant, on part 0.
    unit_hold_entryst other_part = on_unit;
    other_part.body_part = 1;  // a part that secretes nothing
    other_part.counterpart_part = 0;
    u.holds.push_back(other_part);
    precise_phase = 1440;
    secrete(u);
    precise_phase = saved_phase;
    ASSERT_EQ(held.body_contaminants.size(), 1u);
    EXPECT_EQ(held.body_contaminants[0]->body_part, 1);
    EXPECT_EQ(held.body_contaminants[0]->amount, 100);
}

TEST_F(periodic_upkeep, ACaveCreatureLongInTheDarkIsSickenedByTheSunButNotUnderRain)
{
    uint8_t saved_weather[5][5];
    std::memcpy(saved_weather, cur_weather, sizeof saved_weather);
    // Marks all tiles alike, so the result does not depend on the exact tile the unit occupies.
    for (map_blockst *b : world.map_blocks)
        for (auto &column : b->designation)
            for (uint32_t &d : column) d |= (1u << 14) | (1u << 16);
    // Long darkness under weather 0 sickens the unit. Changing just the weather to 1, or cutting
    // the dark time to 100000, prevents it.
    struct casest {
        uint8_t weather;
        int32_t dark;
        bool sick;
    } const cases[] = {{0, 500000, true}, {1, 500000, false}, {0, 100000, false}};
    for (const casest &c : cases) {
        // Fills the whole weather grid, so it does not matter which cell the upkeep reads.
        for (auto &row : cur_weather)
            for (uint8_t &w : row) w = c.weather;
        unitst &u = make_unit(int32_t(units.size() + 1), 2, 2);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_CAVE_ADAPT);
        u.set_status_counter(16, c.dark);
        // Sickness comes by chance, so the upkeep runs until counter 16, the time in the dark, is
        // removed or 20000 ticks have passed. The cases that must stay well go through all of
        // them.
        for (int i = 0; i < 20000 && u.get_status_counter(16); ++i) advance_periodic_upkeep(u);
        EXPECT_EQ(u.get_status_counter(16) == nullptr, c.sick) << int(c.weather) << " " << c.dark;
        // The wound depends on the creature as well: one that can neither get dizzy nor feel pain
        // is sickened without getting any.
        EXPECT_EQ(!u.wounds.empty(), c.sick && (u.can_get_dizzy() || u.feels_pain()));
    }
    std::memcpy(cur_weather, saved_weather, sizeof saved_weather);
}

TEST_F(periodic_upkeep, WhatAThinkingUnitHoldsCountsAsUsedOnceATick)
{
    carried_items items;
    unitst &u = make_unit(1, 2, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    itemst *sword = items.carry(u, 30, INVENTORY_WEAPON);
    // Carried in the same inventory but hauled, so it must not appear in the tally.
    items.carry(u, 31, INVENTORY_HAULED);
    advance_periodic_upkeep(u);
    advance_periodic_upkeep(u);
    ASSERT_EQ(u.item_use_tally.size(), 1u) << "a hauled item is not used";
    EXPECT_EQ(u.item_use_tally[0]->item_id, 30);
    // Each upkeep call credits 144 to the held weapon, so two calls give 288.
    EXPECT_EQ(u.item_use_tally[0]->time_held, 2 * 144);
    EXPECT_FALSE(sword->flags & (1u << 26));
}

TEST_F(periodic_upkeep, CarryingAWellUsedItemLeadsToTheAttachmentCheck)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    carried_items items;
    unitst &u = make_unit(1, 2, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    itemst *sword = items.carry(u, 30, INVENTORY_WEAPON);
    u.create_soul();
    // Gives the unit a liking for the sword's kind of item, so the attachment check has something
    // to mark; its flags show whether the check ran.
    auto *liking = new unit_preference();
    liking->type = 4;  // an item kind
    liking->ids[0] = sword->get_type();
    liking->ids[1] = -1;
    u.current_soul->preferences.push_back(liking);
    for (int i = 0; i < 50; ++i) u.count_item_use(sword);
    advance_periodic_upkeep(u);
    ASSERT_EQ(u.item_use_tally.size(), 1u);
    EXPECT_EQ(liking->flags, 0) << "not yet at a check point";
    // Set one step of 144 below 34 * 144000, so the next call lands exactly on the check point.
    // The earlier call, far from it, left the liking unmarked.
    u.item_use_tally[0]->time_held = 34 * 144000 - 144;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.item_use_tally[0]->time_held, 34 * 144000);
    EXPECT_EQ(liking->flags & UNIT_PREFERENCE_NOTICED, UNIT_PREFERENCE_NOTICED)
        << "the tick's carrying reaches the check, which weighs the liking";
    gamemode = saved_mode;
}

TEST_F(periodic_upkeep, AResidentCreatureIsNamedAfterAWhile)
{
    const int32_t saved_civ = plotinfo.civ_id;
    // A local entity of the unit's own race stands in as the player's civilisation. The world list
    // gets its address, so the list is cleared before the test returns.
    historical_entityst people;
    people.id = 6;
    people.race = creature.race;
    world.entities.push_back(&people);
    plotinfo.civ_id = 6;
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= 1u << 22;
    advance_periodic_upkeep(u);
    // The first upkeep does not name the unit but starts a random wait in counter 9, between 5040
    // and 15120 ticks.
    ASSERT_NE(u.get_status_counter(9), nullptr);
    const int32_t delay = *u.get_status_counter(9);
    EXPECT_GE(delay, 5040);
    EXPECT_LE(delay, 15120);
    *u.get_status_counter(9) = 1;
    // With one tick left, this call ends the wait and removes the counter.
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.get_status_counter(9), nullptr);
    world.entities.clear();
    plotinfo.civ_id = saved_civ;
}

TEST_F(periodic_upkeep, IgnoredUnitsComeBackAndAnAgelessUnitKeepsItsDate)
{
    const int32_t saved_year = year;
    year = 77;
    unitst &u = make_unit(1, 2, 2);
    // The two vectors run in parallel, one countdown for each id. Unit 5 runs out and must leave
    // both; unit 6 keeps its place with 2 left.
    u.ignored_unit_ids = {5, 6};
    u.ignored_unit_countdowns = {1, 3};
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.ignored_unit_ids, (std::vector<int32_t>{6}));
    EXPECT_EQ(u.ignored_unit_countdowns, (std::vector<int16_t>{2}));
    EXPECT_EQ(u.frozen_age_year, -1);
    // The change from ageing to not ageing stamps the current year, 77; until then -1 means no
    // date is held.
    u.curse_added_life = 1;  // no longer ages
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.frozen_age_year, 77);
    // The year moves on to show that the stamp is not renewed while the unit remains ageless.
    year = 78;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.frozen_age_year, 77) << "stamped once";
    // Ageing again clears the stamp to -1, so a later ageless spell can take a new year.
    u.curse_added_life = 0;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.frozen_age_year, -1);
    year = saved_year;
}

TEST_F(periodic_upkeep, TheWaitsBeforeTheNextTreatmentRunDown)
{
    unitst &u = make_unit(1, 2, 2);
    u.health_record = new unit_health_recordst();
    unit_health_recordst &h = *u.health_record;
    // Different starting values show that each wait runs down on its own by one; the one already
    // at 0 must not go negative.
    h.supply_wait = 2;
    h.immobilize_wait = 1;
    h.dress_wait = 3;
    h.suture_wait = 4;
    h.crutch_wait = 5;
    h.traction_review = 0;
    advance_periodic_upkeep(u);
    EXPECT_EQ(h.supply_wait, 1);
    EXPECT_EQ(h.immobilize_wait, 0);
    EXPECT_EQ(h.dress_wait, 2);
    EXPECT_EQ(h.suture_wait, 3);
    EXPECT_EQ(h.crutch_wait, 4);
    EXPECT_EQ(h.traction_review, 0) << "a wait at 0 stays there";
}

TEST_F(periodic_upkeep, AVisitorsTimeOnTheMapRunsDown)
{
    unitst &u = make_unit(1, 2, 2);
    u.wild_timer = 2;
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.wild_timer, 1);
    advance_periodic_upkeep(u);
    // One call more than the timer has left, to show that it stops at 0.
    advance_periodic_upkeep(u);
    EXPECT_EQ(u.wild_timer, 0);
}

TEST_F(periodic_upkeep, WornClothesGrowOldAndTheWearerMindsIt)
{
    unitst &u = make_unit(1, 2, 2);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    auto *cloth = new item_clothst(false);
    cloth->id = 40;
    cloth->wear = 1;
    // Leaves the cloth 200 short of the next wear level, so a single addition of 200 takes it from
    // 1 to 2.
    cloth->wear_timer = ITEM_WEAR_LEVEL_TICKS - 200;
    auto *entry = new unit_inventory_itemst();
    entry->item = cloth;
    entry->mode = INVENTORY_WORN;
    u.inventory.push_back(entry);
    // A hauled cloth never wears.
    auto *hauled = new item_clothst(false);
    hauled->id = 41;
    // The same margin as the worn cloth: if hauled items wore too, one addition would raise this
    // one from 0 to 1.
    hauled->wear_timer = ITEM_WEAR_LEVEL_TICKS - 200;
    auto *hauled_entry = new unit_inventory_itemst();
    hauled_entry->item = hauled;
    hauled_entry->mode = INVENTORY_HAULED;
    u.inventory.push_back(hauled_entry);

    // Uses a random generator of its own for the loop and drops it afterwards, so the number of
    // draws made here does not shift the one in use before.
    push_random_seed(5);
    int ticks = 0;
    // Wear comes about once in 1000 ticks, so 20000 leaves ample room while still ending the loop
    // if it never comes.
    while (cloth->get_wear() == 1 && ticks < 20000) {
        advance_periodic_upkeep(u);
        ++ticks;
    }
    pop_random_generator();
    EXPECT_EQ(cloth->get_wear(), 2) << "one tick in a thousand on average adds 200 wear";
    // Rules out wear being added on the very first tick, as it would be if the chance were
    // ignored.
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(hauled->get_wear(), 0);
    bool old_clothing = false;
    // Kind 36 is the thought about old clothing, expected once the worn cloth has changed level.
    for (const emotion_entryst *e : u.current_soul->personality.emotions) old_clothing |= e->kind == 36;
    EXPECT_TRUE(old_clothing);
    // Leaves the world's lists before being deleted, so none of them keeps a pointer to freed
    // memory. The inventory entries are deleted and cleared for the same reason, as the unit
    // outlives this block.
    cloth->remove_from_world_lists();
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
    delete cloth;
    delete hauled;
}
