// The unit's status tick: the counters and their messages, the killing rule,
// the wounds with their bleeding, and the needs.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/combat/wound_record.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit_records.h"
#include "history/army_controller.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "objects/item_kinds.h"
#include "units/support/carried_items.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/vehicle.h"
#include "world/block_square_events.h"
#include "world/calendar.h"

namespace {

// Fixture for tests that mostly drive a unit through status_tick() and read back its counters,
// reports and return value. The tick works on process-wide state, so the constructor puts each
// test in keepstead mode with a fixed random seed, and the destructor restores mode and phase,
// drops the death service and empties the reports. The calendar (year, season_count, season_timer)
// is not covered here, so a test that moves it has to put it back itself.
class status_tick : public unit_action_map {
protected:
    status_tick()
    {
        saved_phase_ = precise_phase;
        saved_gamemode_ = gamemode;
        // The same rolls come up on every run. Tests of random outcomes still check ranges or loop
        // until the event, so they don't hang on one exact roll.
        fast_random_state = 12345;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~status_tick() override
    {
        // This is done in the destructor because a failed ASSERT_ returns from the test body
        // early, and the next test must still start from the old phase and mode.
        precise_phase = saved_phase_;
        gamemode = saved_gamemode_;
        set_unit_death_service(nullptr);
        // The report list is global, so entries left here would be counted by count_reports() in
        // the next test.
        world.reports.reports.clear();
    }
    // A wound of one part; the wound belongs to the unit.
    static unit_wound_partst &add_wounded_part(unitst &u, int32_t syndrome_id = -1)
    {
        unit_woundst &w = *u.add_wound();
        // The default of -1 makes an ordinary wound, which fades by itself. With a syndrome's id
        // the wound keeps its strength until that syndrome ends.
        w.syndrome_id = syndrome_id;
        w.parts.push_back(new unit_wound_partst());
        w.parts.back()->body_part = 0;
        return *w.parts.back();
    }
    static int count_reports(int16_t type)
    {
        int n = 0;
        // The comparison adds 1 for each report of the wanted type and 0 for the others.
        for (const reportst *r : world.reports.reports) n += r->type == type;
        return n;
    }
    static const unit_actionst *regain_footing(const unitst &u)
    {
        for (const unit_actionst *a : u.actions)
            if (a->kind == UNIT_ACTION_REGAIN_FOOTING) return a;
        // Null means the unit has no such action, so a caller must check for it before reading the
        // timer.
        return nullptr;
    }

private:
    int32_t saved_phase_ = 0, saved_gamemode_ = 0;
};

}  // namespace

TEST_F(status_tick, AnInactiveUnitIsLeftAsItIs)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_INACTIVE;
    u.stunned = 5;
    EXPECT_FALSE(u.status_tick());
    EXPECT_EQ(u.stunned, 5);
}

// A ghost's rest grows back in the keepstead, at most a year's worth; in
// adventure mode it stays for the disturbance of the dead to set.
TEST_F(status_tick, AGhostGrowsRestlessAgainOnlyInTheKeepstead)
{
    unitst &u = make_unit(1, 2, 2);
    u.ghost_info = new unit_ghost_infost();
    struct caset {
        int32_t mode, before, after;
    } const cases[] = {
        {GAMEMODE_KEEPSTEAD, 0, 1},
        {GAMEMODE_KEEPSTEAD, GHOST_REST_FULL - 1, GHOST_REST_FULL},
        {GAMEMODE_KEEPSTEAD, GHOST_REST_FULL, GHOST_REST_FULL},
        {GAMEMODE_ADVENTURE, 0, 0},
    };
    for (const caset &c : cases) {
        // The rows show the growth of one per tick and its ceiling: a timer at GHOST_REST_FULL - 1
        // reaches the full value, and one already full stays there.
        gamemode = c.mode;
        u.ghost_info->rest_timer = c.before;
        u.status_tick();
        EXPECT_EQ(u.ghost_info->rest_timer, c.after) << c.mode << " " << c.before;
    }
}

TEST_F(status_tick, AnAsleepUnitIsNotCountedDownBelowTwo)
{
    unitst &u = make_unit(1, 2, 2);
    jobst bed;
    bed.job_type = JOB_SLEEP;
    // The bed job lies on the unit's own tile, so the unit counts as asleep. At 1 the counter is
    // left alone rather than raised, and 3 still drops to 2.
    bed.pos = {2, 2, 0};
    u.current_job = &bed;
    u.unconscious = 1;
    advance_unconsciousness(u);
    EXPECT_EQ(u.unconscious, 1);
    u.unconscious = 3;
    advance_unconsciousness(u);
    EXPECT_EQ(u.unconscious, 2);
    // The job is a local of this test, so the unit must let go of it before it goes out of scope.
    u.current_job = nullptr;
}

TEST_F(status_tick, AnAdventurersPartySleepsInItsCampAtNightUnlessTheCampIsQuiet)
{
    const int32_t saved_count = season_count, saved_timer = season_timer;
    gamemode = GAMEMODE_ADVENTURE;
    army_controllerst camp;
    army_controller_set_kind(camp, 4);
    ASSERT_NE(camp.payload, nullptr);
    // The loop below writes values[1], so the list needs at least two entries. Taking the larger
    // size keeps a payload that is already longer from being cut.
    camp.payload->values.resize(std::max<size_t>(camp.payload->values.size(), 2));
    unitst &u = make_unit(1, 2, 2);
    u.army_controller = &camp;
    struct casest {
        int32_t timer;  // a tenth of a day per step of ten
        int32_t camp_flags;
        int16_t left;
    };
    // Midnight and late evening sleep; noon and a quiet camp do not.
    for (const casest c : {casest{0, 0, 2}, casest{110, 0, 2}, casest{60, 0, 1}, casest{0, 1, 1}}) {
        season_count = 0;
        season_timer = c.timer;
        // Bit 0 of this value makes the camp quiet. The unit has no sleep job here, so the camp
        // alone holds the counter at 2; at the same hour with the bit set it falls to 1.
        camp.payload->values[1] = c.camp_flags;
        u.unconscious = 2;
        advance_unconsciousness(u);
        EXPECT_EQ(u.unconscious, c.left) << c.timer << " " << c.camp_flags;
    }
    u.army_controller = nullptr;
    season_count = saved_count;
    season_timer = saved_timer;
}

TEST_F(status_tick, ComingToLeavesTheUnitStunnedAndSteadyingItself)
{
    unitst &u = make_unit(1, 2, 2, 0, "Urist");
    u.unconscious = 1;
    EXPECT_FALSE(u.status_tick());
    // Waking leaves -1 here, not 0, whereas a unit that cannot be stunned has its counter cleared
    // straight to 0.
    EXPECT_EQ(u.unconscious, -1);
    EXPECT_GE(u.stunned, 50 - 1);  // the stun step of the same tick counts on
    EXPECT_LE(u.stunned, 99);
    ASSERT_NE(regain_footing(u), nullptr);
    EXPECT_GE(regain_footing(u)->data.regain_footing.timer, 3);
    // Type 119 is the report of coming to, and one tick must give it once.
    EXPECT_EQ(count_reports(119), 1);
}

TEST_F(status_tick, AUnitThatCannotBeStunnedLosesStunAndUnconsciousnessAtOnce)
{
    unitst &u = make_unit(1, 2, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_NOSTUN);
    u.stunned = 40;
    u.unconscious = 30;
    u.status_tick();
    EXPECT_EQ(u.stunned, 0);
    EXPECT_EQ(u.unconscious, 0);
}

TEST_F(status_tick, AWebOfTenLetsASmallUnitPartlyFreeUnlessItIsOut)
{
    unitst &u = make_unit(1, 2, 2, 0, "Urist");
    // At this size the unit counts as small. Its web count goes from 10 to 9 and the message comes
    // in the same tick.
    u.size = 3999;
    u.webbed = 10;
    u.status_tick();
    EXPECT_EQ(u.webbed, 9);
    EXPECT_EQ(last_report_text(), "Urist is partially free of the web.");

    unitst &v = make_unit(2, 3, 3);
    v.size = 3999;
    v.webbed = 10;
    // The second unit differs in being unconscious, and that alone keeps its web count at 10.
    v.unconscious = 50;
    v.status_tick();
    EXPECT_EQ(v.webbed, 10);
}

TEST_F(status_tick, ParalysisMessagesFollowTheChange)
{
    unitst &u = make_unit(1, 2, 2, 0, "Urist");
    unit_woundst &w = *u.add_wound();
    // The syndrome id keeps the wound's paralysis from fading, so the test alone decides how it
    // changes between the two ticks.
    w.syndrome_id = 7;
    w.paralysis = 150;
    u.status_tick();
    // Two report types can carry this message, so their counts are added and exactly one report of
    // either is accepted.
    EXPECT_EQ(count_reports(121) + count_reports(122), 1);
    EXPECT_EQ(last_report_text(), "Urist is completely paralyzed!");
    // The same unit is ticked again because the message depends on the step from the former level
    // to the new one: 150 to 30 reads as a partial recovery. The reports are cleared so that the
    // next count covers this tick alone.
    w.paralysis = 30;
    world.reports.reports.clear();
    u.status_tick();
    EXPECT_EQ(count_reports(121) + count_reports(122), 1);
    EXPECT_EQ(last_report_text(), "Urist has partially overcome the paralysis.");
}

TEST_F(status_tick, PainIsCutToTwoHundred)
{
    unitst &u = make_unit(1, 2, 2);
    add_wounded_part(u).pain = 500;
    u.status_tick();
    EXPECT_EQ(u.pain, 200);
}

TEST_F(status_tick, AnEmptyStomachOnlyRetchesUntilTheTimeoutRunsOut)
{
    for (int32_t timeout : {100, 0}) {
        world.reports.reports.clear();
        // Each pass takes a new unit, with an id and column derived from the number made so far,
        // so the retching unit's state does not leak into the vomiting case.
        unitst &u = make_unit(int32_t(units.size() + 1), int16_t(2 + units.size()), 2, 0, "Urist");
        unit_woundst &w = *u.add_wound();
        w.syndrome_id = 3;
        w.nausea = 50;
        // Being sick is a matter of chance, so up to 400 ticks are tried and the loop stops at the
        // first report of type 117.
        for (int tick = 0; tick < 400 && count_reports(117) == 0; ++tick) {
            // The timeout is set again before each tick. Otherwise the 100 would run down during
            // the wait and the first case could turn into the second.
            u.vomit_timeout = timeout;
            u.status_tick();
        }
        ASSERT_GE(count_reports(117), 1);
        if (timeout > 0) {
            EXPECT_EQ(world.reports.reports.front()->text, "Urist retches.");
            // Retching does not renew the timeout: it is merely counted down, from 100 to 99.
            // Vomiting below sets it anew to 50, which the same tick takes to 49.
            EXPECT_EQ(u.vomit_timeout, timeout - 1);
        } else {
            EXPECT_EQ(world.reports.reports.front()->text, "Urist vomits.");
            EXPECT_EQ(u.vomit_timeout, 50 - 1);  // the needs step of the tick counts it on
        }
    }
}

TEST_F(status_tick, TheKillingRule)
{
    // Statics can be used by the lambda without a capture. They outlive the test body, so they are
    // reset before use in case the test is repeated in one process.
    static int killed = 0;
    static int16_t last_cause = -1;
    killed = 0;
    set_unit_death_service([](unitst &, int16_t cause) {
        ++killed;
        last_cause = cause;
    });
    unitst &flying = make_unit(1, 2, 2);
    flying.flags1 |= UNIT_FLAGS1_PROJECTILE;
    // A unit in flight is not handed to the death service. It is marked inactive with a pending
    // cause, and the call still returns true. The second call shows that the first cause,
    // suffocation, is not overwritten by thirst.
    EXPECT_TRUE(kill_unit_in_tick(flying, DEATH_CAUSE_SUFFOCATION));
    EXPECT_TRUE(kill_unit_in_tick(flying, DEATH_CAUSE_THIRST));
    EXPECT_TRUE(flying.flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_EQ(flying.pending_death_cause, DEATH_CAUSE_SUFFOCATION);
    EXPECT_EQ(killed, 0);

    unitst &walker = make_unit(2, 3, 3);
    EXPECT_TRUE(kill_unit_in_tick(walker, DEATH_CAUSE_BLEEDING));
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(last_cause, DEATH_CAUSE_BLEEDING);

    // Not in play: left alive and reported as such.
    unitst &stray = make_unit(3, 4, 4);
    // This takes the unit just made out of the active list. The kill then returns false, the
    // service is not called and the unit is not marked.
    world.units_active.pop_back();
    EXPECT_FALSE(kill_unit_in_tick(stray, DEATH_CAUSE_STARVATION));
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(stray.flags1 & UNIT_FLAGS1_INACTIVE);
}

TEST_F(status_tick, AChokedFlyingUnitIsMarkedToDieOnLanding)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    unit_hold_entryst choke;
    choke.kind = 3;
    // Bit 7 on a hold of kind 3 makes it a choke that stops the breath.
    choke.flags = 1 << 7;
    u.holds.push_back(choke);
    // One tick short of the limit the unit's toughness and endurance set.
    u.breathless_ticks = int16_t((u.get_physical_attribute(2) + u.get_physical_attribute(3)) / 4 + 200 - 1);
    // The limit is a quarter of the two attributes' sum plus 200. If both were 1000 the unit would
    // start at 699, and this tick would bring it to 700 and end it. The flight then turns the
    // death into a pending one, as in the killing rule.
    EXPECT_TRUE(u.status_tick());
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_EQ(u.pending_death_cause, DEATH_CAUSE_SUFFOCATION);
    EXPECT_FALSE(u.status_tick());  // once marked the tick leaves it be
}

TEST_F(status_tick, BleedingIsHeldToWhatTheBloodAllows)
{
    struct blood_case {
        // A bleeding of 40 is cut to 20 with 2000 blood and to 10 with 500, while 9 is under the
        // limit and stays.
        int32_t blood, bleeding, expected;
    } cases[] = {{2000, 40, 20}, {500, 40, 10}, {2000, 9, 9}};
    for (const blood_case &c : cases) {
        unitst &u = make_unit(int32_t(units.size() + 1), 2, 2);
        u.blood = u.blood_max = c.blood;
        unit_wound_partst &p = add_wounded_part(u);
        p.bleeding = c.bleeding;
        u.status_tick();
        // One less than the limit is accepted too, since the same tick may also let the wound clot
        // by one.
        EXPECT_GE(p.bleeding, c.expected - 1) << c.blood << " " << c.bleeding;
        EXPECT_LE(p.bleeding, c.expected) << c.blood << " " << c.bleeding;
    }
}

TEST_F(status_tick, BloodIsLostOnlyByUnitsWithBlood)
{
    precise_phase = 1;  // off the daily step that makes blood back
    unitst &sutured = make_unit(1, 2, 2);
    sutured.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    sutured.blood = sutured.blood_max = 1000;
    add_wounded_part(sutured).bleeding = 12;
    // Bit 4 marks the wound as sutured, which cuts the loss to a third: a bleeding of 12 takes 4
    // blood.
    sutured.wounds.back()->flags |= 1u << 4;
    sutured.status_tick();
    EXPECT_EQ(sutured.blood, 1000 - 4);

    unitst &bloodless = make_unit(2, 3, 3);
    // Zero blood would look like a unit bled dry. Without the blood flag the bleeding is not
    // charged and the empty count is no cause of death.
    bloodless.blood = 0;
    add_wounded_part(bloodless).bleeding = 50;
    EXPECT_FALSE(bloodless.status_tick());
    EXPECT_EQ(bloodless.blood, 0);
    EXPECT_FALSE(bloodless.flags1 & UNIT_FLAGS1_INACTIVE);
}

TEST_F(status_tick, ASyndromeHoldsItsWoundUntilItEnds)
{
    // Wounds fade on phases that are multiples of 144, and 1440 is one, so the ordinary wound
    // drops from 30 to 29 in this tick.
    precise_phase = 144 * 10;
    unitst &u = make_unit(1, 2, 2);
    unit_woundst &held = *u.add_wound();
    held.syndrome_id = 4;
    held.paralysis = held.numbness = held.fever = 30;
    unit_woundst &ordinary = *u.add_wound();
    ordinary.paralysis = ordinary.numbness = ordinary.fever = 30;
    u.status_tick();
    EXPECT_EQ(held.paralysis, 30);
    EXPECT_EQ(held.numbness, 30);
    EXPECT_EQ(held.fever, 30);
    EXPECT_EQ(ordinary.paralysis, 29);
    EXPECT_EQ(ordinary.fever, 29);
    // The unit's paralysis follows the strongest wound. Adding the two would give 59 or 60.
    EXPECT_EQ(u.paralysis, 30);
}

TEST_F(status_tick, ATranceStopsEveryNeedAndAdventureSleepIsCapped)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
    u.status_tick();
    EXPECT_EQ(u.hunger_timer, 1);  // a grazing pet hungers ...
    EXPECT_EQ(u.thirst_timer, 0);  // ... but neither thirsts nor tires
    EXPECT_EQ(u.sleepiness_timer, 0);

    // Any mood from 0 up, as opposed to -1, counts as the trance here: hunger stays at 1 through
    // this tick.
    u.soldier_mood = 0;
    u.status_tick();
    EXPECT_EQ(u.hunger_timer, 1);

    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &u;
    u.soldier_mood = -1;
    // This is the ceiling for an adventurer's sleepiness. Hunger still moves from 1 to 2 in the
    // same tick, which shows that the needs step did run.
    u.sleepiness_timer = 5184000;
    u.status_tick();
    EXPECT_EQ(u.sleepiness_timer, 5184000);
    EXPECT_EQ(u.hunger_timer, 2);
}

TEST_F(status_tick, ThirstKillsAndEndsTheTick)
{
    static int killed = 0;
    killed = 0;
    set_unit_death_service([](unitst &, int16_t cause) { killed += cause == DEATH_CAUSE_THIRST; });
    unitst &u = make_unit(1, 2, 2);
    u.thirst_timer = 75000;
    // The true result tells the caller that the unit died in this tick, so the remaining steps
    // must not touch it.
    EXPECT_TRUE(u.status_tick());
    EXPECT_EQ(killed, 1);
}

TEST_F(status_tick, AnObliviousSpellEndsWithAReportAndACoolDown)
{
    unitst &u = make_unit(1, 2, 2, 0, "Urist");
    // The sex picks the pronoun, so 0 is needed for the "her" expected in the report.
    u.sex = 0;
    u.soldier_mood = 4;
    u.soldier_mood_timer = 1;
    u.status_tick();
    EXPECT_EQ(u.soldier_mood, -1);
    // The one timer serves twice: it counts the spell down while the mood is set, and once the
    // mood is -1 it holds the wait, drawn from 3000 to 5999.
    EXPECT_GE(u.soldier_mood_timer, 3000);
    EXPECT_LE(u.soldier_mood_timer, 5999);
    EXPECT_EQ(last_report_text(), "Urist is aware of her surroundings again.");
}

TEST_F(status_tick, OldAgeComesOnItsTickAndNeverWithoutAYear)
{
    static int killed;
    static int16_t cause;
    killed = 0;
    set_unit_death_service([](unitst &, int16_t c) {
        ++killed;
        cause = c;
    });
    const int32_t saved_year = year, saved_tick = season_count;
    year = 120;
    season_count = 5000;
    unitst &ageless = make_unit(1, 2, 2);
    // No old-age year was set for this unit, and the date must not be compared with an unset one.
    EXPECT_FALSE(ageless.status_tick());
    unitst &old = make_unit(2, 3, 3);
    old.old_year = 120;
    old.old_time = 5001;
    EXPECT_FALSE(old.status_tick()) << "a tick early";
    season_count = 5001;
    // Both the year and the tick within it must be reached: at 5000 the unit lives, and at 5001 it
    // dies.
    EXPECT_TRUE(old.status_tick());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(cause, DEATH_CAUSE_OLD_AGE);
    // One that stopped ageing outlives its year.
    unitst &cursed = make_unit(3, 4, 4);
    cursed.old_year = 100;
    // The added life switches the check off altogether. The unit's year is 100 and the present one
    // 120, so its date passed long ago.
    cursed.curse_added_life = 1;
    EXPECT_FALSE(cursed.status_tick());
    EXPECT_EQ(killed, 1);
    year = saved_year;
    season_count = saved_tick;
}

TEST_F(status_tick, APeacefulCreatureIsHeardNowAndThenButNotInAFight)
{
    gamemode = GAMEMODE_ADVENTURE;
    auto *chirp = creature.caste().sounds.push_back(new caste_soundst());
    chirp->kind = 1;
    chirp->interval = 40;
    chirp->text_3 = "a chirp";
    // Sounds are looked up by type, and this entry for type 1 lists index 0 of the sounds, the
    // chirp added above.
    creature.caste().sound_index_by_type[1] = {0};
    unitst &bird = make_unit(1, 2, 2);
    bird.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_SOUND_PEACEFUL_INTERMITTENT);
    unitst &listener = make_unit(2, 5, 2);
    // The sound is reported through the adventurer, so someone other than the bird has to stand
    // near enough to hear it.
    world.adventurer = &listener;
    unitst &foe = make_unit(3, 6, 6);
    bird.opponent = &foe;
    for (int i = 0; i < 200; ++i) bird.status_tick();
    EXPECT_EQ(count_reports(144), 0) << "no song in a fight";
    bird.opponent = nullptr;
    for (int i = 0; i < 400; ++i) bird.status_tick();
    const int heard = count_reports(144);
    // The bounds follow from gaps of 20 to 60 ticks around the interval of 40, with one report of
    // slack. For 400 ticks that is at least 6 - 1 = 5 and at most 20 + 1 = 21.
    EXPECT_GE(heard, 400 / 60 - 1);
    EXPECT_LE(heard, 400 / 20 + 1);
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_EQ(world.reports.reports.back()->text, "You hear a chirp.");
}

TEST_F(status_tick, ARiderLetsGoOfACartThatStandsStill)
{
    item_toolst cart(true);
    cart.id = 70;
    cart.pos = {2, 2, 0};
    // The tick finds the speed through two links: the rider names the cart by item id, and the
    // cart names its vehicle by this id. The ids here and on the vehicle must therefore agree.
    cart.vehicle_id = 5;
    world.items.all_items.push_back(&cart);
    vehiclest vehicle;
    vehicle.id = 5;
    vehicle.item_id = cart.id;
    world.vehicles.push_back(&vehicle);
    for (int32_t speed : {100, 0}) {
        unitst &rider = make_unit(int32_t(units.size() + 1), 2, 2);
        rider.vehicle_item_id = cart.id;
        // Bit 19 is the mark of riding. It survives a speed of 100 and is cleared at 0.
        rider.flags3 |= 1u << 19;
        vehicle.speed_x = speed;
        rider.status_tick();
        EXPECT_EQ((rider.flags3 & (1u << 19)) != 0, speed != 0) << "speed " << speed;
    }
    // The cart and the vehicle are locals of this test, so the world's lists must drop their
    // pointers before the test returns.
    world.vehicles.clear();
    std::erase(world.items.all_items, &cart);
}

TEST_F(status_tick, OnItsBirthdayABabyOfAgeGrowsUp)
{
    const int32_t saved_year = year, saved_tick = season_count;
    year = 30;
    season_count = 700;
    // The age is the difference of the years, tested on the tick of birth alone. Born in 29 at
    // tick 700 the baby is 30 - 29 = 1 and of age; born in 30 it is 0.
    creature.caste().babyleaveage = 1;
    struct casest {
        bool child_state;
        int32_t birth_year, birth_tick;
        int16_t profession;
    } const cases[] = {
        {true, 29, 700, PROFESSION_CHILD},      // a year old today: a child
        {false, 29, 700, PROFESSION_STANDARD},  // a kind without childhood grows up at once
        {true, 29, 701, PROFESSION_BABY},       // not its birthday
        {true, 30, 700, PROFESSION_BABY},       // born today: not of age
    };
    for (const casest &c : cases) {
        world.reports.reports.clear();
        unitst &baby = make_unit(int32_t(units.size() + 1), 2, 2);
        baby.profession = PROFESSION_BABY;
        // This mood belongs to infancy. Growing up resets it to -1, and a baby that stays one
        // keeps it.
        baby.mood = 8;
        if (c.child_state) baby.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE);
        baby.birth_year = c.birth_year;
        baby.birth_time = c.birth_tick;
        world.units_babies.push_back(&baby);
        baby.status_tick();
        EXPECT_EQ(baby.profession, c.profession) << c.birth_year << " " << c.birth_tick;
        const bool grew = c.profession != PROFESSION_BABY;
        EXPECT_EQ(baby.mood, grew ? -1 : 8);
        EXPECT_EQ(std::find(world.units_babies.begin(), world.units_babies.end(), &baby) == world.units_babies.end(), grew);
        EXPECT_EQ(count_reports(278), grew ? 1 : 0);
    }
    // The babies that did not grow up are still listed, and their pointers must not stay behind in
    // the world.
    world.units_babies.clear();
    year = saved_year;
    season_count = saved_tick;
}

TEST_F(status_tick, AnItemStuckInAWoundSlowsItsBleedingAndStitchesFallOutWhenItHeals)
{
    precise_phase = 1;
    carried_items items;
    unitst &u = make_unit(1, 2, 2);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    u.blood = u.blood_max = 1000;
    add_wounded_part(u).bleeding = 12;
    items.carry(u, 40, INVENTORY_STUCK_IN);
    // The item slows the bleeding of the wound it names, so the link by id is needed. As with
    // sutures, a bleeding of 12 then costs 4 blood.
    u.inventory.back()->wound_id = u.wounds.back()->id;
    u.status_tick();
    EXPECT_EQ(u.blood, 1000 - 4);

    unitst &stitched = make_unit(2, 3, 3);
    unit_woundst &w = *stitched.add_wound();
    w.flags |= 1u << 4;  // sutured, and nothing left to heal
    items.carry(stitched, 41, INVENTORY_SEWN_INTO);
    stitched.inventory.back()->wound_id = w.id;
    stitched.status_tick();
    // With nothing left to heal the wound is removed, and the sewn-in item that named it has to
    // leave the inventory in the same tick.
    EXPECT_TRUE(stitched.wounds.empty());
    EXPECT_TRUE(stitched.inventory.empty()) << "the thread came out";
}

TEST_F(status_tick, ADeepSleeperKeepsItsDreamsFreshAndStaysAsleepWhileTired)
{
    const int32_t saved_year = year, saved_tick = season_count;
    year = 12;
    season_count = 3000;
    unitst &u = make_unit(1, 2, 2);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    personalityst &p = u.current_soul->personality;
    for (int32_t kind : {150, 150, 157}) {
        p.emotions.push_back(new emotion_entryst());
        p.emotions.back()->kind = kind;
        // The size is read after the push, so 2 means the second entry: it is a dream like the
        // first, but has no strength.
        p.emotions.back()->magnitude = p.emotions.size() == 2 ? 0 : 5;
        p.emotions.back()->year = 3;
    }
    jobst bed;
    bed.job_type = JOB_SLEEP;
    bed.pos = {2, 2, 0};
    bed.completion_timer = 1;
    u.current_job = &bed;
    // The order matters. At 400, above the 300 that still counts as tired, the timer stays at 1,
    // and the pass at 100 then has that 1 to count down to 0.
    for (const int32_t tired : {400, 100}) {
        u.unconscious = 5;
        u.sleepiness_timer = tired;
        advance_sleep_job(u);
        EXPECT_EQ(bed.completion_timer, tired > 300 ? 1 : 0) << tired;
    }
    EXPECT_EQ(p.emotions[0]->year, 12) << "a dream is felt anew";
    EXPECT_EQ(p.emotions[0]->tick, 3000);
    EXPECT_EQ(p.emotions[1]->year, 3) << "one without strength is left";
    EXPECT_EQ(p.emotions[2]->year, 3) << "not a dream";
    u.current_job = nullptr;
    year = saved_year;
    season_count = saved_tick;
}

TEST_F(status_tick, ARestLastsWhileTheUnitLiesInTractionAndEndsOnceItIsTakenOut)
{
    unitst &u = make_unit(1, 2, 2);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    auto *bench = new building_traction_benchst();
    bench->id = 31;
    bench->x1 = bench->x2 = 2;
    bench->y1 = bench->y2 = 2;
    bench->z = 0;
    // The two lists run side by side: the id says who uses the bench and the value at the same
    // index says as what.
    bench->use_lists.ids.push_back(u.id);
    bench->use_lists.values.push_back(BUILDING_USER_PATIENT);  // in traction
    world.building_handler.add(bench, BUILDING_LIST_BED_OR_TRACTION_BENCH);
    auto *rest = new jobst();
    rest->job_type = JOB_REST;
    rest->pos = {2, 2, 0};
    // The job reaches its bench through this reference, by the building's id. The bench must also
    // be known to the handler, where the id can be looked up.
    general_refst *target = make_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1);
    target->set_id(bench->id);
    rest->general_refs.push_back(target);
    u.current_job = rest;
    u.health_record = new unit_health_recordst();  // its care: lying in traction

    u.unconscious = 1;
    advance_sleep_job(u);
    ASSERT_EQ(u.current_job, rest) << "in traction the rest goes on";
    EXPECT_EQ(rest->completion_timer, 1);
    // Unlike a sleep job, which leaves a counter of 1 as it is, the rest in traction lifts it to
    // 2, so the patient stays under.
    EXPECT_EQ(u.unconscious, 2);
    bool comforted = false;
    for (const emotion_entryst *e : u.current_soul->personality.emotions) comforted |= e->kind == 55;
    EXPECT_TRUE(comforted) << "it lies on the bench";

    // Only the role changes, and the unit is still on the bench's tile. That is enough to end the
    // job and wake the unit, with the same -1 as on coming to.
    bench->use_lists.values[0] = 1;  // taken out of traction, and no hospital
    advance_sleep_job(u);
    EXPECT_EQ(u.current_job, nullptr) << "a rest outside care ends";
    EXPECT_EQ(u.unconscious, -1);
    world.building_handler.clear();
}

TEST_F(status_tick, ANeedLongUnmetWeighsOnTheUnitAtTheSeasonsSteps)
{
    const int32_t saved_tick = season_count, saved_timer = season_timer;
    precise_phase = 144;
    season_count = 10;
    // 840 is a step at which unmet needs are felt and also a multiple of 7, at which they worsen,
    // so this first tick shows both effects.
    season_timer = 840;
    unitst &u = make_unit(1, 2, 2);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    personalityst &p = u.current_soul->personality;
    for (int32_t level : {-5000, -20000, -200000}) {
        p.need.push_back(new need_entryst());
        p.need.back()->type = 3;
        // The level is stored as the id too, so that an emotion, which carries it as subject2,
        // tells which need it came from.
        p.need.back()->spec_id = level;
        p.need.back()->level = level;
    }
    u.status_tick();
    int unmet = 0;
    for (const emotion_entryst *e : p.emotions) {
        if (e->kind != 180) continue;
        ++unmet;
        EXPECT_NE(e->subject2, -5000) << "a need still borne is no weight";
    }
    // The needs at -20000 and -200000 each give one emotion, while -5000 is still bearable.
    EXPECT_EQ(unmet, 2);
    EXPECT_EQ(p.need[0]->level, -5001) << "each step leaves the needs a little more unmet";

    // Every seventh step of the season the needs go further unmet, by how
    // much the creature cares; only the season's steps weigh on it.
    p.need[0]->severity = 5;
    season_timer = 847;
    u.status_tick();
    // 847 is 7 * 121, so the severity of 5 is taken off: -5001 becomes -5006. 848 is no multiple
    // of 7 and leaves the level alone.
    EXPECT_EQ(p.need[0]->level, -5006);
    season_timer = 848;
    u.status_tick();
    EXPECT_EQ(p.need[0]->level, -5006);
    season_count = saved_tick;
    season_timer = saved_timer;
}

TEST_F(status_tick, ASyndromeThatEndedLetsItsWoundFadeAsAnOrdinaryOne)
{
    unitst &u = make_unit(1, 2, 2);
    auto *over = new unit_syndromest();
    over->syndrome_id = 4;  // no definition left: it is over at its next step
    u.syndromes.push_back(over);
    unit_woundst &held = *u.add_wound();
    held.syndrome_id = 4;
    held.paralysis = 30;
    precise_phase = 145;
    u.status_tick();
    EXPECT_EQ(u.syndromes.size(), 1u) << "only on the 144-tick step";
    // 288 is 2 * 144. Within this tick the syndromes are stepped before the wounds fade: the
    // syndrome goes, its wound's id becomes -1, and the wound then loses its first point, from 30
    // to 29.
    precise_phase = 288;
    u.status_tick();
    EXPECT_TRUE(u.syndromes.empty());
    ASSERT_EQ(u.wounds.size(), 1u);
    EXPECT_EQ(u.wounds[0]->syndrome_id, -1);
    EXPECT_EQ(u.wounds[0]->paralysis, 29) << "it now fades";
}

TEST_F(status_tick, TheBodyDriftsTowardTheHeatOfItsTile)
{
    const bool saved_on = d_init.play_flag(D_INIT_PLAY_TEMPERATURE);
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
    caste_body_infost body;
    auto *part = new caste_body_partst();
    // So small a heat capacity lets the part cover the whole gap of 40 in one tick, which gives an
    // exact value to check.
    part->spec_heat_total = 1;
    body.body_parts.push_back(part);
    unitst &u = make_unit(1, 1, 1);
    u.body = &body;
    u.body_part_status.assign(1, 0);
    // The temperature list must have an entry for the body's one part before index 0 is written.
    u.ensure_body_part_temperatures();
    u.body_part_temperatures[0] = {10000, 0};
    world.get_map_block(1, 1, 0)->temperature[1][1] = 10040;
    world.tick_stamp_counter = 3;
    EXPECT_FALSE(u.status_tick());
    EXPECT_EQ(u.body_part_temperatures[0].temperature, 10040);
    EXPECT_EQ(u.last_temperature_step, 3);
    world.tick_stamp_counter = 0;
    // The body is a local of this test, so the unit must not keep its pointer.
    u.body = nullptr;
    if (!saved_on) d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
}

TEST_F(status_tick, NowAndThenAUnitTakesNoteOfTheCreaturesItCarries)
{
    unitst &u = make_unit(1, 2, 2);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();
    // Hauled goods never count; carried pets do, one chance in a hundred each.
    for (int16_t mode : {INVENTORY_HAULED, INVENTORY_PET}) {
        u.inventory.push_back(new unit_inventory_itemst());
        u.inventory.back()->mode = mode;
    }
    auto noted = [&] {
        int n = 0;
        for (const emotion_entryst *e : u.current_soul->personality.emotions) n += e->kind == 173;
        return n;
    };
    for (int i = 0; i < 400; ++i) u.status_tick();
    EXPECT_EQ(noted(), 0) << "without the reaction bit nothing is noted";
    u.flags4 |= 1u << 8;
    // The loop ends at the first note, so a later lucky roll cannot make it two. With one chance
    // in a hundred, 400 ticks would miss about one time in fifty, and the fixed seed keeps the
    // outcome the same on each run.
    for (int i = 0; i < 400 && noted() == 0; ++i) u.status_tick();
    EXPECT_EQ(noted(), 1);
    // The entries were made by this test, so they are deleted here, and the list is emptied so
    // that the unit holds no freed pointers.
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
}

TEST_F(status_tick, AReanimatedBodysWatchCountRunsDown)
{
    unitst &u = make_unit(1, 2, 2);
    u.undead_info = new unit_undead_infost();
    u.undead_info->watch_counter = 2;
    u.status_tick();
    EXPECT_EQ(u.undead_info->watch_counter, 1);
    u.status_tick();
    // The third tick finds the count at 0 and must not take it below.
    u.status_tick();
    EXPECT_EQ(u.undead_info->watch_counter, 0);
}

TEST_F(status_tick, ALivingWatcherRenewsAReanimatedBodyAndTheDeadDoNot)
{
    unitst &body = make_unit(1, 2, 2);
    unitst &living = make_unit(2, 3, 3);
    unitst &other_dead = make_unit(3, 4, 4);
    body.undead_info = new unit_undead_infost();
    other_dead.undead_info = new unit_undead_infost();
    // The first argument is the body seen and the second the watcher. A watcher that is itself
    // reanimated leaves the count at 0, and a living one sets it to 100.
    refresh_seen_reanimated(body, other_dead);
    EXPECT_EQ(body.undead_info->watch_counter, 0);
    refresh_seen_reanimated(body, living);
    EXPECT_EQ(body.undead_info->watch_counter, 100);
    refresh_seen_reanimated(living, body);  // the living have no count to renew
    EXPECT_EQ(living.undead_info, nullptr);
}

TEST_F(status_tick, TheWaitsOfInteractionPowersRunDown)
{
    unitst &u = make_unit(1, 2, 2);
    u.caste_interactions.add(7);
    u.caste_interactions.add(9);
    // The two kinds of wait run down separately, by one per tick. A wait that is already 0 stays
    // there rather than going negative.
    u.caste_interactions.values = {3, 0};
    u.caste_interactions.innate_indices = {0, 1};
    u.caste_interactions.innate_waits = {1, 5};
    u.status_tick();
    EXPECT_EQ(u.caste_interactions.values, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(u.caste_interactions.innate_waits, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(u.caste_interactions.innate_indices, (std::vector<int32_t>{0, 1}));  // the indexes stay
}

TEST_F(status_tick, TheBodyGrowsWithItsAgeAFewTimesADay)
{
    creature.caste().body_size = {1000, 5000};
    // The sizes pair with these days: 1000 at birth and 5000 at day 672. The unit is between the
    // two ages, so its size must fall strictly between the two sizes.
    creature.caste().body_size_day = {0, 672};
    const int32_t saved_year = year, saved_tick = season_count;
    year = 10;
    season_count = 6000;
    precise_phase = 0;
    unitst &u = make_unit(1, 2, 2);
    u.birth_year = 9;
    // A day has 1200 ticks, so an age of a year and 1220 ticks lies 20 into the day, and 1205
    // below lies 5 into it.
    u.birth_time = 6000 - 1220;  // 20 ticks into its day: not a growing time
    u.status_tick();
    EXPECT_EQ(u.size, 0);
    u.birth_time = 6000 - 1205;  // 5 ticks into its day: it grows
    u.status_tick();
    EXPECT_GT(u.size, 1000);
    EXPECT_LT(u.size, 5000);
    year = saved_year;
    season_count = saved_tick;
}

TEST_F(status_tick, AUnitThatFallsOverInAdventurePlayMarksTheGround)
{
    constexpr uint16_t SOFT_GROUND = 49;
    for (const int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
        gamemode = mode;
        // Each mode gets its own column, so a mark made in one pass cannot be taken for one of the
        // other.
        const int16_t x = mode == GAMEMODE_ADVENTURE ? 3 : 2;
        set_tile(x, 2, 0, SOFT_GROUND);
        unitst &u = make_unit(mode == GAMEMODE_ADVENTURE ? 2 : 1, x, 2);
        u.unconscious = 20;
        u.status_tick();
        EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE);
        block_square_event_spoorst *s = block_at(x, 2, 0)->find_spoor_at(x, 2);
        // The spoor is null where none was made, so it is tested before its flags are read.
        EXPECT_EQ(s && (s->flag_word[x][2] & SPOOR_PRESENT), mode == GAMEMODE_ADVENTURE) << mode;
    }
}

TEST_F(status_tick, AChildOfTheKeepsteadThatGrowsUpTakesUpTheWorkOfTheDetails)
{
    const int32_t saved_year = year, saved_tick = season_count;
    year = 30;
    season_count = 700;
    creature.caste().childleaveage = 12;
    unitst &child = make_unit(1, 2, 2);
    child.profession = PROFESSION_CHILD;
    child.flags1 |= UNIT_FLAGS1_TAME;  // one of the keepstead's own
    // 30 - 18 gives the leaving age of 12, and the birth tick equals the present one, so both
    // conditions for growing up hold.
    child.birth_year = 18;
    child.birth_time = 700;
    child.status_tick();
    EXPECT_NE(child.profession, PROFESSION_CHILD);
    int32_t labors = 0;
    // Adding up the labor entries shows that some work was given, without tying the test to
    // particular labors.
    for (uint8_t l : child.labors) labors += l;
    EXPECT_GT(labors, 0) << "the details give a grown-up its work";
    year = saved_year;
    season_count = saved_tick;
}
