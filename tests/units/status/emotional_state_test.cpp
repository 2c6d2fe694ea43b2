// The emotional step of a unit's decision: feelings whose cause is gone, the
// fear of a fight, the needs a fight meets, the alarms left for flight, the
// watched dead, and the meetings a stressed unit asks for.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/status/emotional_upkeep.h"
#include "units/support/carried_items.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"

namespace {

// Runs the emotional step on units with hand-made souls and situations, then reads what it changed
// in their emotions, needs, gaits and meeting requests. A test gives the unit a feeling whose
// subject names a fight or another unit, describes what the unit sees or faces in a
// unit_situationst, and calls advance_emotional_state. Results come back both ways: in the unit's
// soul and in the request fields of the situation. Stress meetings are asked for through a
// separate call.
constexpr int32_t THOUGHT_CONFLICT = 0, THOUGHT_JOINED_CONFLICT = 8, THOUGHT_WATCHED_FIGHT = 14;
constexpr int32_t THOUGHT_ALARMED = 22;

// The item type is what lets a unit holding this count as armed in the alarm test.
struct weapon_itemst : carried_test_itemst {
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
};

// The calendar, phase and game mode are globals shared with other tests, so they are saved on
// entry and restored on exit. The fixed seed makes the random choices repeatable.
class emotional_state : public unit_action_map {
protected:
    emotional_state()
    {
        saved_year_ = year;
        saved_tick_ = season_count;
        saved_phase_ = precise_phase;
        saved_mode_ = gamemode;
        year = 120;
        // Never the periodic step: (tick + id) is never a multiple of 100.
        season_count = 5001;
        precise_phase = 1;
        gamemode = GAMEMODE_KEEPSTEAD;
        seed_random_from_tick(7);
    }
    ~emotional_state() override
    {
        year = saved_year_;
        season_count = saved_tick_;
        precise_phase = saved_phase_;
        gamemode = saved_mode_;
    }
    // The id also sets the x position, so units made with different ids stand on different tiles.
    // Facets at 50 keep the character neutral until a test changes one.
    unitst &make_soulful_unit(int32_t id)
    {
        unitst &u = make_unit(id, int16_t(1 + id), 2);
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        for (int16_t &f : u.current_soul->personality.facets) f = 50;
        return u;
    }
    // Returns the stored entry itself, so a test can watch it change through the reference after
    // the step has run.
    static emotion_entryst &feel(unitst &u, int32_t thought, int32_t subject, int32_t emotion, int32_t strength)
    {
        emotion_entryst &e = u.current_soul->personality.add_emotion(thought, subject, 0, false);
        e.emotion = emotion;
        e.strength = e.magnitude = strength;
        return e;
    }
    static void see(unit_situationst &s, unitst &x) { s.seen_units[s.seen_count++] = &x; }
    // The id is what feelings refer to as their subject. The event carries no finished flag, so
    // the fight counts as going on.
    static activity_entryst &make_fight(int32_t id)
    {
        auto *a = new activity_entryst();
        a->id = id;
        a->type = ACTIVITY_KIND_CONFLICT;
        auto *event = new activity_event_conflictst();
        event->activity_id = id;
        a->events.push_back(event);
        id_vector_insert(a, world.activities);
        return *a;
    }
    // The -1 for a need that is absent cannot be mistaken for the levels used here, -1000 and 400.
    static int32_t need_level(const personalityst &p, int32_t type)
    {
        for (const need_entryst *n : p.need)
            if (n->type == type) return n->level;
        return -1;
    }

private:
    int32_t saved_year_ = 0, saved_tick_ = 0, saved_phase_ = 0, saved_mode_ = 0;
};

}  // namespace

TEST_F(emotional_state, TheFeelingOfAFightLastsOnlyWhileTheFightGoesOn)
{
    unitst &u = make_soulful_unit(1);
    activity_entryst &fight = make_fight(500);
    emotion_entryst &joined = feel(u, THOUGHT_JOINED_CONFLICT, 500, EMOTION_ANGER, 40);
    emotion_entryst &watched = feel(u, THOUGHT_WATCHED_FIGHT, 501, EMOTION_ALARM, 40);  // no such activity
    unit_situationst situation{};
    u.advance_emotional_state(situation);
    EXPECT_EQ(joined.kind, THOUGHT_JOINED_CONFLICT);
    // A feeling that has lost its cause is blanked with -1 and its entry stays, which is why the
    // reference can still be read.
    EXPECT_EQ(watched.kind, -1);
    EXPECT_EQ(watched.emotion, -1);

    // The activity is still in the world; its finished event alone ends the feeling.
    fight.events.front()->flags |= ACTIVITY_EVENT_FINISHED;
    u.advance_emotional_state(situation);
    EXPECT_EQ(joined.kind, -1);
}

TEST_F(emotional_state, AlarmAtAnArmedUnitLastsWhileItIsSeenArmed)
{
    unitst &u = make_soulful_unit(1);
    unitst &armed = make_unit(2, 5, 5);
    auto *sword = new weapon_itemst();
    sword->id = 60;
    auto *entry = new unit_inventory_itemst();
    entry->item = sword;
    // The sword has to be held as a weapon, not merely carried, to set up an armed unit.
    entry->mode = INVENTORY_WEAPON;
    armed.inventory.push_back(entry);
    emotion_entryst &alarm = feel(u, THOUGHT_ALARMED, armed.id, EMOTION_ALARM, 50);

    unit_situationst seen{};
    see(seen, armed);
    u.advance_emotional_state(seen);
    EXPECT_EQ(alarm.kind, THOUGHT_ALARMED);

    // The other unit is still armed, so the alarm goes only because it is no longer among the seen
    // units.
    unit_situationst unseen{};
    u.advance_emotional_state(unseen);
    EXPECT_EQ(alarm.kind, -1);
    // Entry and sword belong to this test, so they are taken off the unit before being deleted.
    armed.inventory.clear();
    delete entry;
    delete sword;
}

TEST_F(emotional_state, AFullAlarmLeavesItsSubjectForTheFlight)
{
    unitst &u = make_soulful_unit(1);
    make_fight(700);
    // At full strength the feeling's subject, activity 700, is handed on as the first request. The
    // second unit below has the same feeling at 99 and hands on nothing.
    feel(u, THOUGHT_WATCHED_FIGHT, 700, EMOTION_ALARM, 100);
    emotion_entryst &conflict = feel(u, THOUGHT_CONFLICT, -1, EMOTION_ANGER, 60);
    unit_situationst situation{};
    u.advance_emotional_state(situation);
    EXPECT_TRUE(situation.flags & SITUATION_FIRST_REQUEST);
    EXPECT_EQ(situation.first_request, 700);
    EXPECT_FALSE(situation.flags & SITUATION_SECOND_REQUEST);
    EXPECT_EQ(conflict.emotion, -1) << "no threat: the feelings of the fight go";

    unitst &v = make_soulful_unit(2);
    feel(v, THOUGHT_WATCHED_FIGHT, 700, EMOTION_ALARM, 99);
    unit_situationst weaker{};
    v.advance_emotional_state(weaker);
    EXPECT_FALSE(weaker.flags & SITUATION_FIRST_REQUEST);
}

TEST_F(emotional_state, TheFearOfAFightFollowsItsOddsAndTheUnitsCourage)
{
    const int32_t terror = *emotion_type_tokens.get_value("TERROR");
    // The odds alone set the base, kept as magnitude: 100 at 10 against 10, and 10 at 30 against
    // 10. Bravery then turns it into strength: 65 halves 100 to 50, 80 leaves a tenth, 95 nothing,
    // while 30 doubles 10 to 20 and 15 raises it to 100.
    struct fear_case {
        int16_t bravery;
        int32_t own, enemy;
        int32_t base, strength;
    } cases[] = {
        {50, 10, 10, 100, 100},  // even odds: the full fear
        {50, 30, 10, 10, 10},    // twice the enemy: little
        {95, 10, 10, 100, 0},    // the brave feel nothing
        {80, 10, 10, 100, 10},
        {65, 10, 10, 100, 50},
        {30, 30, 10, 10, 20},
        {15, 30, 10, 10, 100},
        {5, 30, 10, 10, 100},
    };
    int32_t id = 1;
    for (const fear_case &c : cases) {
        // Each case gets a new pair of units, so no fear carries over from the row before.
        unitst &u = make_soulful_unit(id++);
        unitst &foe = make_unit(id++, 9, 9);
        u.current_soul->personality.facets[FACET_BRAVERY] = c.bravery;
        unit_situationst situation{};
        situation.flags = SITUATION_HAS_OPPONENT | SITUATION_TARGET_SEEN;
        situation.target = &foe;
        situation.own_strength = c.own;
        situation.enemy_strength = c.enemy;
        u.advance_emotional_state(situation);
        // Asking for the same thought and subject again gives back the entry the step made, so
        // this reads the fear and does not add a second one.
        const emotion_entryst &f = u.current_soul->personality.add_emotion(THOUGHT_CONFLICT, -1, 0, false);
        EXPECT_EQ(f.emotion, terror) << c.bravery;
        EXPECT_EQ(f.magnitude, c.base) << c.bravery;
        EXPECT_EQ(f.strength, c.strength) << c.bravery << " " << c.own;
    }
}

TEST_F(emotional_state, AFightMeetsTheNeedsForExcitementAndFighting)
{
    unitst &u = make_soulful_unit(1);
    unitst &foe = make_unit(2, 9, 9);
    personalityst &p = u.current_soul->personality;
    // The three needs start equally unmet; wandering is there as a control that a fight must leave
    // alone.
    for (int32_t type : {int32_t(NEED_FIGHT), int32_t(NEED_DO_SOMETHING_EXCITING), int32_t(NEED_WANDER)})
        p.raise_need(type, -1, 1)->level = -1000;
    unit_situationst situation{};
    situation.flags = SITUATION_HAS_OPPONENT;
    situation.target = &foe;  // not seen, but an enemy in mind makes the threat
    u.enemy_memory.x = 3;
    u.advance_emotional_state(situation);
    EXPECT_EQ(need_level(p, NEED_FIGHT), 400);
    EXPECT_EQ(need_level(p, NEED_DO_SOMETHING_EXCITING), 400);
    EXPECT_EQ(need_level(p, NEED_WANDER), -1000);
}

TEST_F(emotional_state, TheLivingKeepTheReanimatedTheySeeActive)
{
    unitst &u = make_soulful_unit(1);
    unitst &body = make_unit(2, 5, 5);
    // This record is what makes the body a reanimated one; its counter starts afresh and is set to
    // 100 by being seen.
    body.undead_info = new unit_undead_infost();
    unit_situationst situation{};
    see(situation, body);
    u.advance_emotional_state(situation);
    EXPECT_EQ(body.undead_info->watch_counter, 100);
}

TEST_F(emotional_state, AStressedCitizenAsksForSomebodyInCharge)
{
    int asked = 0;
    for (int32_t id = 1; id <= 60; ++id) {
        unitst &u = make_soulful_unit(id);
        u.flags1 |= UNIT_FLAGS1_TAME;  // one of the keepstead's own
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        personalityst &p = u.current_soul->personality;
        // These two facets and a stress of exactly 10000 leave chance as the one thing that
        // decides between the units.
        p.facets[FACET_STRESS_VULNERABILITY] = 100;
        p.facets[FACET_PRIVACY] = 0;
        p.stress = 10000;
        if (!ask_for_stress_meeting(u)) {
            EXPECT_TRUE(u.meeting_requests.empty());
            continue;
        }
        ++asked;
        ASSERT_EQ(u.meeting_requests.size(), 1u);
        const int32_t code = u.meeting_requests[0]->code;
        EXPECT_TRUE(code == 28 || code == 29) << code;
    }
    // About 6 of 60 are expected; the wide bounds rule out never asking and asking far too often.
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 30) << "one chance in ten";

    for (int32_t id = 100; id <= 160; ++id) {
        unitst &calm = make_soulful_unit(id);
        calm.flags1 |= UNIT_FLAGS1_TAME;
        calm.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        calm.current_soul->personality.facets[FACET_STRESS_VULNERABILITY] = 100;
        calm.current_soul->personality.facets[FACET_PRIVACY] = 0;
        // One below the stress at which the units above ask. With a chance of one in ten, 61 tries
        // would hardly hide a limit set too low.
        calm.current_soul->personality.stress = 9999;
        EXPECT_FALSE(ask_for_stress_meeting(calm));
        // Ids 200 to 260 stay clear of the calm units' 100 to 160.
        unitst &soldier = make_soulful_unit(id + 100);
        soldier.flags1 |= UNIT_FLAGS1_TAME;
        soldier.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        soldier.profession = PROFESSION_RECRUIT;
        soldier.current_soul->personality.facets[FACET_STRESS_VULNERABILITY] = 100;
        soldier.current_soul->personality.facets[FACET_PRIVACY] = 0;
        // Far above the stress needed, so only the profession can hold this unit back.
        soldier.current_soul->personality.stress = 50000;
        EXPECT_FALSE(ask_for_stress_meeting(soldier));
    }
}

TEST_F(emotional_state, AUnitMovesByThePlayersChosenGaitsElseByItsBodysOwn)
{
    caste_body_infost body;
    // Order matters: speed 900 is walking gait 0 and speed 400 is gait 1, and the checks below
    // tell them apart by speed.
    for (int32_t speed : {900, 400}) {
        auto *gait = new caste_gaitst();
        gait->speed = speed;
        body.gaits[CASTE_GAIT_WALK].push_back(gait);
    }
    // Walking defaults to its first gait and the other kinds to -1, meaning none, as the flying
    // check shows.
    for (int32_t kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind) body.gait_default[kind] = kind == 0 ? 0 : -1;
    unitst &u = make_soulful_unit(1);
    // The replacement body is a local, so the unit's own one is put back before the test ends.
    const caste_body_infost *own_body = u.body;
    u.body = &body;
    unit_situationst s;
    int32_t type = -1;

    // A choice left standing without the player's mark counts for nothing.
    u.gait_chosen[CASTE_GAIT_WALK] = 1;
    u.advance_emotional_state(s);
    EXPECT_EQ(u.gait_in_use[CASTE_GAIT_WALK], 0);
    EXPECT_EQ(u.gait_in_use[CASTE_GAIT_FLY], -1);
    ASSERT_NE(u.get_current_gait(type), nullptr);
    EXPECT_EQ(u.get_current_gait(type)->speed, 900);

    // The same choice of gait 1 now counts, and the speed falls from 900 to 400.
    u.gait_control |= unitst::GAIT_CHOSEN_BY_PLAYER;
    u.advance_emotional_state(s);
    EXPECT_EQ(u.gait_in_use[CASTE_GAIT_WALK], 1);
    EXPECT_EQ(type, CASTE_GAIT_WALK);
    EXPECT_EQ(u.get_current_gait(type)->speed, 400);

    // Unconscious, the unit decides nothing and keeps the gaits it had.
    u.gait_control = 0;
    u.unconscious = 5;
    u.advance_emotional_state(s);
    EXPECT_EQ(u.gait_in_use[CASTE_GAIT_WALK], 1);
    u.body = own_body;
}
