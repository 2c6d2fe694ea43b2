// Emotions becoming memories and stress, and the stress breakdowns.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/status/emotional_upkeep.h"
#include "units/unit_soul.h"
#include "world/calendar.h"

namespace {

// Pins the global calendar to year 120, tick 5000, and seeds the random generator, so emotion ages
// and chance draws come out the same on each run. The destructor puts the old year and tick back,
// because both are globals that outlive the test.
class emotional_upkeep : public unit_action_map {
protected:
    emotional_upkeep()
    {
        saved_year_ = year;
        saved_tick_ = season_count;
        year = 120;
        season_count = 5000;
        seed_random_from_tick(3);
    }
    ~emotional_upkeep() override
    {
        year = saved_year_;
        season_count = saved_tick_;
    }
    // Adds an emotion through add_emotion, then overwrites its type, both strength values and its
    // tick. The personality keeps pointers to its emotions, so the returned reference stays usable
    // after a later feel() call on the same personality.
    static emotion_entryst &feel(personalityst &p, int32_t emotion, int32_t strength, int32_t thought, int32_t age)
    {
        emotion_entryst &e = p.add_emotion(thought, -1, 0, false);
        e.emotion = emotion;
        e.magnitude = e.strength = strength;
        // Age is expressed by moving the tick back: with season_count at 5000, an age of 600 gives
        // tick 4400. Ages above 5000 would make the tick negative.
        e.tick = season_count - age;
        return e;
    }
    // check_stress_breakdown works on a unit, not a bare personality, so its tests need a soul.
    // current_soul points at the same object that souls holds; it is not a copy.
    unitst &make_soulful_unit(int32_t id)
    {
        unitst &u = make_unit(id, int16_t(1 + id), 2);
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        for (int16_t &f : u.current_soul->personality.facets) f = 50;
        return u;
    }

private:
    int32_t saved_year_ = 0, saved_tick_ = 0;
};

}  // namespace

// Checks both sides of the limit. At 599 ticks the emotion is untouched and still gives distress;
// at 600 its strength drops to 0, it gives no distress, and its thought and former strength turn
// up in the first short-term slot.
TEST_F(emotional_upkeep, AnEmotionSixHundredTicksOldBecomesAMemory)
{
    for (int32_t age : {599, 600}) {
        personalityst p;
        emotion_entryst &e = feel(p, EMOTION_ANGER, 50, 10, age);
        int32_t distress = 0, relief = 0;
        age_emotions(p, true, true, distress, relief);
        if (age == 599) {
            EXPECT_EQ(e.strength, 50);
            // Anger of strength 50 gives 20 * 25 = 500 distress. The halving is an integer
            // division, so its place in the expression matters for odd strengths.
            EXPECT_EQ(distress, 20 * (50 / 2));
            // No bank exists until a memory is stored, so code that reads p.bank has to allow for
            // null.
            EXPECT_FALSE(p.bank);
        } else {
            EXPECT_EQ(e.strength, 0);
            EXPECT_EQ(distress, 0);
            ASSERT_TRUE(p.bank);
            EXPECT_EQ(p.bank->banks[0][0].words[3], 10);  // the thought
            EXPECT_EQ(p.bank->banks[0][0].words[2], 50);  // the strength it had
        }
    }
}

TEST_F(emotional_upkeep, VulnerabilityScalesDistressAndRelief)
{
    // With facet 91, 100 relief takes stress from 1000 to 800, but from -1000 only to -1100, since
    // doubling stops once stress is no longer positive. The last two rows run past the limits:
    // 99990 + 1000 would be 100990 and is held at 100000, and likewise on the negative side.
    struct vulnerability_case {
        int32_t facet, stress_before, distress, relief, stress_after;
    } cases[] = {
        {9, 0, 100, 0, 0},          // immune to distress ...
        {9, 0, 0, 100, -100},       // ... but not to relief
        {91, 0, 100, 0, 200},       // distress doubled
        {91, 1000, 0, 100, 800},    // relief doubled while stressed
        {91, -1000, 0, 100, -1100}, // but not otherwise
        {50, 99990, 1000, 0, 100000},
        {50, -99990, 0, 1000, -100000},
    };
    for (const vulnerability_case &c : cases) {
        personalityst p;
        p.facets[FACET_STRESS_VULNERABILITY] = int16_t(c.facet);
        p.stress = c.stress_before;
        update_stress(p, c.distress, c.relief);
        EXPECT_EQ(p.stress, c.stress_after) << c.facet << " " << c.stress_before;
    }
}

TEST_F(emotional_upkeep, LongTermStressStaysWithinItsBounds)
{
    // Long-term stress is held between -50000 and 120000: 119998 rises to 120000 and stays there,
    // and -49998 falls to -50000. Under a stress of 30000 it climbs from 59999 to 60000 but drops
    // by one from 70000. At zero stress a positive value wears off by one, while -100 stays as it
    // is.
    struct bound_case {
        int32_t stress, before, after;
    } cases[] = {
        {60000, 119998, 120000}, {60000, 120000, 120000}, {-60000, -50000, -50000},
        {-60000, -49998, -50000}, {30000, 59999, 60000},   {30000, 70000, 69999},
        {0, 100, 99},             {0, -100, -100},
    };
    for (const bound_case &c : cases) {
        personalityst p;
        p.facets[FACET_STRESS_VULNERABILITY] = 50;
        p.stress = c.stress;
        p.longterm_stress = c.before;
        // No new distress or relief is passed, so the change in the long-term value comes from the
        // stress already there.
        update_stress(p, 0, 0);
        EXPECT_EQ(p.longterm_stress, c.after) << c.stress << " " << c.before;
    }
}

TEST_F(emotional_upkeep, AFullMemoryGivesUpItsWeakestSlot)
{
    personalityst p;
    // Circumstance kinds of eight different memory categories.
    const int32_t kinds[8] = {0, 6, 7, 9, 11, 12, 13, 15};
    // The fourth argument falls from 90 to 83, which makes the last kind, 15, the weakest memory
    // held.
    for (int32_t i = 0; i < 8; ++i)
        store_short_term_memory(p, EMOTION_RAGE, 90, 90 - i, kinds[i], -1, 0, year, season_count);
    // Weaker than every slot held, and of a category none holds.
    store_short_term_memory(p, EMOTION_SADNESS, 8, 8, 16, -1, 0, year, season_count);
    int held[8] = {};
    bool stored = false;
    for (const personality_bank_entryst &slot : p.bank->banks[0]) {
        const int32_t thought = slot.words[3];
        if (thought == 16) stored = true;
        // Adds one for each slot holding that kind, so the checks below catch a duplicated memory
        // as well as a lost one.
        for (int32_t i = 0; i < 8; ++i) held[i] += thought == kinds[i];
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(held[7], 0);  // the weakest went
    for (int i = 0; i < 7; ++i) EXPECT_EQ(held[i], 1) << i;
}

TEST_F(emotional_upkeep, BreakdownsNeedLastingStressAndNoRecentOne)
{
    // Both limits are inclusive: 25000 stress with 50000 long-term may start a breakdown, and one
    // point less in either stops it. The last row is far above both, yet a recent breakdown still
    // blocks it.
    struct breakdown_case {
        int32_t stress, longterm;
        bool recent, may_start;
    } cases[] = {
        {25000, 50000, false, true},
        {24999, 50000, false, false},
        {25000, 49999, false, false},
        {90000, 110000, true, false},
    };
    // The id runs on across the cases, so each try gets a new unit with no mood or counter left
    // from an earlier one.
    int32_t id = 1;
    for (const breakdown_case &c : cases) {
        bool started = false;
        // A breakdown starts by chance. One success in 60 tries is enough for the first case,
        // while the other cases must fail all 60.
        for (int tries = 0; tries < 60 && !started; ++tries) {
            unitst &u = make_soulful_unit(id++);
            u.current_soul->personality.stress = c.stress;
            u.current_soul->personality.longterm_stress = c.longterm;
            if (c.recent) u.set_status_counter(60, 100);
            started = check_stress_breakdown(u);
            if (started) {
                EXPECT_GE(u.soldier_mood, 2);
                EXPECT_LE(u.soldier_mood, 4);
                EXPECT_GT(u.soldier_mood_timer, 0);
                ASSERT_NE(u.get_status_counter(60), nullptr);
                // Starting a breakdown sets the same counter that blocks the next one, here to at
                // least 16800 ticks.
                EXPECT_GE(*u.get_status_counter(60), 16800);
            }
        }
        EXPECT_EQ(started, c.may_start) << c.stress << " " << c.longterm;
    }
}

TEST_F(emotional_upkeep, AtTheFarEndOfStressTheMindGoesNowAndThen)
{
    int mad = 0, broke_down = 0;
    for (int32_t id = 1; id <= 200; ++id) {
        unitst &u = make_soulful_unit(id);
        u.current_soul->personality.stress = 50000;
        u.current_soul->personality.longterm_stress = 100000;
        // Even at these stress levels a unit may get through the check unharmed; such units count
        // for neither side.
        if (!check_stress_breakdown(u)) continue;
        if (u.mood != -1) {
            ++mad;
            EXPECT_EQ(u.soldier_mood, -1) << "madness instead of a breakdown";
        } else {
            ++broke_down;
            EXPECT_GE(u.soldier_mood, 2);
        }
    }
    EXPECT_GT(mad, 0);
    EXPECT_GT(broke_down, mad) << "one chance in five";

    // Stress one point short of 50000 rules madness out, however high the long-term value. The
    // result of the call is ignored because an ordinary breakdown may still start here.
    for (int32_t id = 300; id <= 400; ++id) {
        unitst &u = make_soulful_unit(id);
        u.current_soul->personality.stress = 49999;
        u.current_soul->personality.longterm_stress = 120000;
        check_stress_breakdown(u);
        EXPECT_EQ(u.mood, -1);
    }
}

TEST_F(emotional_upkeep, TheStrongestDrawChoosesTheBreakdown)
{
    // The first draw stands for breakdown 2, the second for 4 and the third for 3. Ties go to the
    // second draw, then the third, so the first wins only when it is strictly highest: 6, 5, 5
    // gives 2, but 5, 3, 5 gives 3.
    EXPECT_EQ(choose_stress_breakdown(5, 5, 5), 4);
    EXPECT_EQ(choose_stress_breakdown(6, 5, 5), 2);
    EXPECT_EQ(choose_stress_breakdown(5, 3, 5), 3);
    EXPECT_EQ(choose_stress_breakdown(5, 5, 3), 4);
    EXPECT_EQ(choose_stress_breakdown(1, 3, 5), 3);
}

TEST_F(emotional_upkeep, OldFeelingsComeBackOrBecomePartOfTheUnit)
{
    personalityst p;
    // The slots are filled by hand below, so the bank that storing a memory would create has to
    // exist first.
    p.bank = std::make_unique<personality_bank_recordst>();
    const int32_t awe = *emotion_type_tokens.get_value("AWE");
    const int32_t hatred = *emotion_type_tokens.get_value("HATRED");
    // Writes a memory straight into a slot by word index. The tick equals the current one, so the
    // memory's age is a whole number of years.
    auto remember = [&](personality_bank_entryst &slot, int32_t emotion, int32_t thought, int32_t felt_year) {
        slot.words[0] = emotion;   // type
        slot.words[1] = 40;        // base strength
        slot.words[2] = 30;        // strength
        slot.words[3] = thought;   // thought
        slot.words[7] = felt_year;
        slot.words[8] = season_count;
    };
    // Awe always comes back; hatred only to a hateful mind, and this one has none.
    for (int16_t &f : p.facets) f = 50;
    p.facets[FACET_HATE_PROPENSITY] = 0;
    // Circumstances whose memories change nothing when the unit comes to terms with them.
    remember(p.bank->banks[1][0], awe, 0, year - 3);
    remember(p.bank->banks[1][1], hatred, 6, year - 3);
    remember(p.bank->banks[0][0], awe, 7, year - 2);  // more than a year old: goes to the long-term slots
    // Promotion happens by chance, so the step repeats until the first core memory appears; the
    // cap turns a failure into a failed assertion instead of an endless loop.
    for (int i = 0; i < 3000 && p.bank->list.empty(); ++i) recall_and_promote_memories(p);
    ASSERT_FALSE(p.bank->list.empty()) << "a long-term memory became a core memory";
    EXPECT_EQ(p.bank->list.front().entry.words[0], awe);
    // A type of -1 marks a slot as free.
    EXPECT_EQ(p.bank->banks[0][0].words[0], -1) << "the old short-term memory moved on";
    bool hatred_kept = false;
    for (const personality_bank_entryst &slot : p.bank->banks[1]) hatred_kept |= slot.words[0] == hatred;
    EXPECT_TRUE(hatred_kept);
    // Goes on after the promotion so that memories are also relived in their later, weakened
    // stages.
    for (int i = 0; i < 3000; ++i) recall_and_promote_memories(p);
    int relived_awe = 0, relived_hatred = 0;
    for (const emotion_entryst *e : p.emotions) {
        // Bits 4 to 6 mark an emotion as relived from memory; others are skipped.
        if (!(e->flags & 0x70)) continue;
        // The values fit integer division plus one: 30 / 2 + 1 = 16, 30 / 5 + 1 = 7 and 16 / 5 + 1
        // = 4. The base strength of 40 is not reduced along with them.
        EXPECT_TRUE(e->strength == 30 || e->strength == 16 || e->strength == 7 || e->strength == 4)
            << "as remembered, halved when it moved on, a fifth once the unit came to terms with it";
        EXPECT_EQ(e->magnitude, 40);
        relived_awe += e->emotion == awe;
        relived_hatred += e->emotion == hatred;
    }
    EXPECT_GT(relived_awe, 0);
    EXPECT_EQ(relived_hatred, 0);
}

TEST_F(emotional_upkeep, ASoulThatKeepsStatisticsNotesWhatEachCircumstanceDid)
{
    personalityst p;
    for (int16_t &f : p.facets) f = 50;
    feel(p, EMOTION_ANGER, 50, 10, 0);
    emotion_entryst &relived = feel(p, EMOTION_ANGER, 30, 11, 0);
    // Marks the second feeling as relived, which decides the table its effect is counted in.
    relived.flags |= 1u << 4;
    int32_t distress = 0, relief = 0;
    age_emotions(p, true, true, distress, relief);
    EXPECT_EQ(p.circumstance_values_a[10], 0) << "only while the statistics are kept";

    p.circumstance_flags |= PERSONALITY_CIRCUMSTANCES_VALID;
    age_emotions(p, true, true, distress, relief);
    // The same two variables went through the earlier call as well, yet the total is 500 + 300 =
    // 800 and not 1600: age_emotions sets its results and does not add to them.
    EXPECT_EQ(distress, 20 * 25 + 20 * 15);
    EXPECT_EQ(p.circumstance_values_a[10], 20 * 25);
    EXPECT_EQ(p.circumstance_values_b[11], 20 * 15) << "relived feelings apart";
    EXPECT_EQ(p.circumstance_values_a[11], 0);
    update_stress(p, distress, relief);
    // update_stress records the distress total it was given, so it has to run after age_emotions.
    EXPECT_EQ(p.circumstance_words[1], distress);
    EXPECT_EQ(p.circumstance_words[0], 0);
}
