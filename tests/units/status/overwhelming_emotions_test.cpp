// Emotions at full strength that take a unit's behaviour out of its hands.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Supplies units with a soul and, on request, one emotion, plus an empty situation to pass to
// propose_brawl. The fixed seed makes the chance-based outcomes repeatable, and the reports raised
// by a test are dropped at its end.
class overwhelming_emotions : public unit_action_map {
protected:
    overwhelming_emotions() { seed_random_from_tick(11); }
    ~overwhelming_emotions() override { world.reports.reports.clear(); }
    // The position comes from the id, so nearby ids do not share a tile: id 31 stands at 2, 4. The
    // name is needed for the report text checked later. With a null emotion the soul starts
    // without feelings; otherwise the token must exist, since the looked-up pointer is
    // dereferenced.
    unitst &make_feeling_unit(int32_t id, const char *emotion, int32_t strength)
    {
        unitst &u = make_unit(id, int16_t(1 + id % 10), int16_t(1 + id / 10), 0, "Urist");
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        if (emotion) {
            emotion_entryst &e = u.current_soul->personality.add_emotion(30, -1, 0, false);
            e.emotion = *emotion_type_tokens.get_value(emotion);
            e.strength = e.magnitude = strength;
        }
        return u;
    }
    // Starts with nobody in sight; tests that need other units fill seen_units and set seen_count
    // themselves.
    unit_situationst situation{};
};

}  // namespace

// Strength 99 must never lead to a proposal in 30 units. At 100 it happens by chance, so units
// without one are skipped and at least one success is required.
TEST_F(overwhelming_emotions, OnlyFullStrengthOverwhelms)
{
    int overwhelmed = 0;
    for (int32_t id = 1; id <= 30; ++id) {
        unitst &weak = make_feeling_unit(id, "SADNESS", 99);
        // A fresh choice starts with kind -1, which stands for no proposal.
        unit_behaviour_choicest choice;
        weak.propose_brawl(choice, situation);
        EXPECT_EQ(choice.kind, -1);
    }
    for (int32_t id = 31; id <= 60; ++id) {
        unitst &full = make_feeling_unit(id, "SADNESS", 100);
        unit_behaviour_choicest choice;
        full.propose_brawl(choice, situation);
        if (choice.kind == -1) continue;
        ++overwhelmed;
        EXPECT_EQ(choice.kind, 101);
        EXPECT_EQ(choice.priority, 100);
    }
    EXPECT_GT(overwhelmed, 0);
}

TEST_F(overwhelming_emotions, BreakdownsTakeOverTheBehaviour)
{
    // The units have no emotions, so the proposal can come only from the mood set here. Soldier
    // moods 3 and 4 and mood 9 each lead to a behaviour of their own, while soldier mood 2
    // proposes nothing.
    struct state_case {
        int16_t mood, soldier_mood;
        int32_t kind;
    } cases[] = {{-1, 3, 99}, {-1, 4, 47}, {9, -1, 100}, {-1, 2, -1}};
    int32_t id = 1;
    for (const state_case &c : cases) {
        unitst &u = make_feeling_unit(id++, nullptr, 0);
        u.mood = c.mood;
        u.soldier_mood = c.soldier_mood;
        unit_behaviour_choicest choice;
        u.propose_brawl(choice, situation);
        EXPECT_EQ(choice.kind, c.kind) << c.mood << " " << c.soldier_mood;
    }
}

TEST_F(overwhelming_emotions, RageEnragesOnlyAUnitWithoutABreakdown)
{
    bool enraged = false;
    // Rage takes hold by chance, so new units are tried until one is enraged, which shows as
    // soldier mood 1 with a timer of 300 to 600.
    for (int32_t id = 1; id <= 30 && !enraged; ++id) {
        unitst &calm = make_feeling_unit(id, "RAGE", 100);
        unit_behaviour_choicest choice;
        calm.propose_brawl(choice, situation);
        enraged = calm.soldier_mood == 1;
        if (enraged) {
            EXPECT_GE(calm.soldier_mood_timer, 300);
            EXPECT_LE(calm.soldier_mood_timer, 600);
            EXPECT_EQ(last_report_text(), "Urist has become enraged!");
        }
    }
    EXPECT_TRUE(enraged);
    for (int32_t id = 31; id <= 60; ++id) {
        unitst &sulking = make_feeling_unit(id, "RAGE", 100);
        // A breakdown is already running, and full rage must not replace it in any of the 30
        // units.
        sulking.soldier_mood = 2;
        unit_behaviour_choicest choice;
        sulking.propose_brawl(choice, situation);
        EXPECT_EQ(sulking.soldier_mood, 2);
    }
}

TEST_F(overwhelming_emotions, DrinkStartsABrawlOneTickInTenAtFullIntoxication)
{
    unitst &victim = make_feeling_unit(2, nullptr, 0);
    // Makes the victim a thinking creature.
    victim.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    situation.seen_units[0] = &victim;
    situation.seen_count = 1;
    unitst &drunk = make_feeling_unit(1, nullptr, 0);
    drunk.current_soul->personality.facets[FACET_VIOLENT] = 100;
    int brawls = 0;
    constexpr int TICKS = 4000;
    for (int i = 0; i < TICKS; ++i) {
        // Clears the mood and refills the intoxication on each pass, so every tick is an
        // independent trial and a brawl begun earlier cannot hide a new one.
        drunk.soldier_mood = -1;
        drunk.intoxication = 100;
        unit_behaviour_choicest choice;
        drunk.propose_brawl(choice, situation);
        if (drunk.soldier_mood == -1) continue;
        ++brawls;
        EXPECT_EQ(drunk.soldier_mood, 2);
        EXPECT_GE(drunk.soldier_mood_timer, 1500);
        EXPECT_LE(drunk.soldier_mood_timer, 3000);
    }
    // One in ten of 4000 ticks is 400, and a margin of 100 either way allows for chance.
    EXPECT_GT(brawls, TICKS / 10 - TICKS / 40);
    EXPECT_LT(brawls, TICKS / 10 + TICKS / 40);

    // Sober, or with a child as the only one in sight, nobody brawls.
    drunk.intoxication = 0;
    for (int i = 0; i < 200; ++i) {
        unit_behaviour_choicest choice;
        drunk.propose_brawl(choice, situation);
    }
    EXPECT_EQ(drunk.soldier_mood, -1);
    drunk.intoxication = 100;
    // The same victim in the same place, now a child, so the drinker is left with nobody to fight.
    victim.profession = PROFESSION_CHILD;
    for (int i = 0; i < 200; ++i) {
        unit_behaviour_choicest choice;
        drunk.propose_brawl(choice, situation);
    }
    EXPECT_EQ(drunk.soldier_mood, -1);
}

TEST_F(overwhelming_emotions, AKillingUrgeStartsDeadlyFightsWithThoseItFits)
{
    unitst &u = make_feeling_unit(1, nullptr, 0);
    emotion_entryst &urge = u.current_soul->personality.add_emotion(30, -1, 0, false);
    urge.emotion = 166;  // kill people: those that think and can be afraid
    // Well below 100: unlike sadness or rage in the tests above, this urge does not need full
    // strength.
    urge.strength = 40;
    unitst &person = make_unit(2, 5, 5);
    person.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // Lacks the learning flag, so the urge passes it over.
    unitst &beast = make_unit(3, 6, 5);
    unitst &dead = make_unit(4, 7, 5);
    dead.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // This one can learn like the first, but being undead takes it out of the urge's reach.
    dead.undead_info = new unit_undead_infost();
    situation.seen_units[0] = &person;
    situation.seen_units[1] = &beast;
    situation.seen_units[2] = &dead;
    situation.seen_count = 3;
    unit_behaviour_choicest choice;
    u.propose_brawl(choice, situation);
    // The urge acts directly on the conflict between the two units, raising it to 6 for the one
    // that fits and leaving -1, no conflict, for the others.
    EXPECT_EQ(get_conflict_level(u, person), 6);
    EXPECT_EQ(get_conflict_level(u, beast), -1);
    EXPECT_EQ(get_conflict_level(u, dead), -1);
    EXPECT_EQ(choice.kind, -1) << "no proposal of its own";
    situation.seen_count = 0;
}
