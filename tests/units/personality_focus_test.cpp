// The focus summary of a creature's needs, its distraction deadline, and a
// value drifting toward what an outside influence argues for.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "world/calendar.h"

namespace {

// Entries are pushed straight into the list because raise_need returns the existing entry for a
// repeated type and id, which would fold these needs into one. Apart from the level they are
// identical, so the level alone makes the difference between cases.
void set_needs(personalityst &p, std::initializer_list<int32_t> levels)
{
    for (int32_t level : levels) p.need.push_back(new need_entryst{0, -1, level, 1});
}

// The year and the tick are globals that other tests share. Restoring them in the destructor also
// covers a test that leaves early on a failed assertion.
struct calendar_guard {
    int32_t saved_year = year, saved_tick = season_count;
    ~calendar_guard()
    {
        year = saved_year;
        season_count = saved_tick;
    }
};

}  // namespace

TEST(PersonalityFocus, NeedLevelsMakeTheFraction)
{
    struct casest {
        const char *what;
        std::initializer_list<int32_t> levels;
        int32_t numerator, denominator;
        bool distracted;
    };
    // The fractions add up as 4 in the denominator for each need, against 6 for a level of 300 or
    // more, 5 from 200, 4 around neutral, 3 from -1000 down and 2 from -10000 down. So 400, 250
    // and -500 give 6 + 5 + 4 = 15 over 12. Without needs, or with a lone one at -999, the
    // fraction is 1 over 1. Distraction depends on a single need at -1000 or below, not on the
    // fraction: 300 with -10000 comes to an even 8 over 8 and is still distracted.
    const casest cases[] = {
        {"no needs", {}, 1, 1, false},
        {"all at 300", {300, 300, 300}, 18, 12, false},
        {"all at -100000", {-100000, -250000}, 4, 8, true},
        {"mixed, all met or mild", {400, 250, -500}, 15, 12, false},
        {"one at -1000", {-1000}, 3, 4, true},
        {"one at -999", {-999}, 1, 1, false},
        {"one at 100 rounds down to neutral", {100}, 4, 4, false},
        {"one at 200", {200}, 5, 4, false},
        {"one at 199", {199}, 4, 4, false},
        {"one at -10000", {-10000}, 2, 4, true},
        {"one at -99999", {-99999}, 2, 4, true},
        {"mixed, distracted yet even", {300, -10000}, 8, 8, true},
        {"mixed, distraction outweighs", {100, -100000}, 6, 8, true},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        personalityst p;
        set_needs(p, c.levels);
        p.update_focus();
        EXPECT_EQ(p.focus_numerator, c.numerator);
        EXPECT_EQ(p.focus_denominator, c.denominator);
        EXPECT_EQ((p.flags & PERSONALITY_FLAG_DISTRACTED) != 0, c.distracted);
        EXPECT_NE(p.flags & PERSONALITY_FLAG_FOCUS_CURRENT, 0u);
    }
}

TEST(PersonalityFocus, TheSummaryIsACacheUntilItsFlagIsCleared)
{
    personalityst p;
    set_needs(p, {-1000});
    // A single need at -1000 makes 3 over 4, hence 75.
    EXPECT_EQ(p.get_focus_percent(), 75);

    p.need[0]->level = 400;  // changed without clearing the flag
    // The summary is still flagged as current, so this call leaves the old fraction and the
    // distraction in place although the need is now met. Code that changes a need has to clear the
    // flag for the change to count.
    p.update_focus();
    EXPECT_EQ(p.focus_numerator, 3);
    EXPECT_EQ(p.focus_denominator, 4);
    EXPECT_NE(p.flags & PERSONALITY_FLAG_DISTRACTED, 0u);

    p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
    // With the flag gone the percentage is worked out anew: level 400 gives 6 over 4, hence 150.
    EXPECT_EQ(p.get_focus_percent(), 150);
    EXPECT_EQ(p.flags & PERSONALITY_FLAG_DISTRACTED, 0u) << "the distraction went with the need";

    personalityst loaded;  // a current summary with no fraction reads as full focus
    loaded.flags = PERSONALITY_FLAG_FOCUS_CURRENT;
    EXPECT_EQ(loaded.get_focus_percent(), 100);
}

TEST(PersonalityFocus, TheDistractionDeadline)
{
    calendar_guard calendar;
    year = 7;
    struct casest {
        const char *what;
        int32_t level;
        personality_datest before;
        int32_t now;
        personality_datest after;
    };
    // A distracted mind has its deadline put 1200 ticks ahead of now, in a year of 403200 ticks.
    // From 100 that is 1300 in the same year; from 402500 it is 403700, which wraps to tick 500 of
    // year 8; landing on 403200 exactly becomes tick 0 of year 8. A deadline of -1 stays unset
    // even under distraction, and a mind no longer distracted has its deadline unset.
    const casest cases[] = {
        {"refreshed within the year", -1000, {6, 5}, 100, {7, 1300}},
        {"refreshed across the year end", -1000, {6, 5}, 403200 - 700, {8, 500}},
        {"refreshed to the year end exactly", -1000, {6, 5}, 403200 - 1200, {8, 0}},
        {"an unset deadline is not armed", -1000, {-1, -1}, 100, {-1, -1}},
        {"unset once the distraction is over", 0, {9, 9}, 100, {-1, -1}},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        season_count = c.now;
        personalityst p;
        set_needs(p, {c.level});
        p.distraction_deadline = c.before;
        p.update_focus();
        EXPECT_EQ(p.distraction_deadline.year, c.after.year);
        EXPECT_EQ(p.distraction_deadline.tick, c.after.tick);
    }
}

namespace {

// ref names value type 9 and each test sets the level it argues for. shift() runs one attempt
// under a given seed, and step_for_seed() works out beforehand how far that attempt can move, so
// both must be given the same seed.
struct value_drift_test : testing::Test {
    personalityst p;
    general_ref_value_levelst ref;

    value_drift_test()
    {
        p.facets[FACET_CLOSEMINDED] = 0;  // always listens
        ref.value = 9;
    }
    // The step the generator will give after the closed-mindedness test.
    static int32_t step_for_seed(uint32_t seed)
    {
        push_random_seed(seed);
        // This draw is thrown away because the closed-mindedness test uses up the first one, even
        // when the facet is 0. Without it the predicted step would come from the wrong draw.
        random_draw();
        // Dividing a 31-bit draw by 214748365 gives 0 to 9, so the step is 1 to 10. A draw of
        // 1000000000, for example, gives 4 and a step of 5.
        const int32_t step = 1 + int32_t(random_draw() / 214748365u);
        pop_random_generator();
        return step;
    }
    bool shift(uint32_t seed)
    {
        bool changed = false;
        push_random_seed(seed);
        p.shift_value_toward(ref, &changed);
        pop_random_generator();
        return changed;
    }
};

}  // namespace

TEST_F(value_drift_test, AnOwnValueMovesTowardTheLevelAndStopsThere)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const int32_t step = step_for_seed(seed);
        ASSERT_GE(step, 1);
        ASSERT_LE(step, 10);
        // The list holds raw pointers, so the entry from the previous seed is freed before the
        // list is replaced.
        for (auto *v : p.value) delete v;
        p.value = {new value_entryst{9, 20}};
        ref.level = 24;
        EXPECT_TRUE(shift(seed));
        // The target is just 4 away, so larger steps are cut short: a step of 3 ends at 23, a step
        // of 7 at 24.
        EXPECT_EQ(p.value[0]->strength, std::min(20 + step, 24));

        p.value[0]->strength = -30;
        ref.level = -50;
        EXPECT_TRUE(shift(seed));
        // Here the target is 20 away and a step is at most 10, so the whole step is taken and no
        // limit enters the expectation.
        EXPECT_EQ(p.value[0]->strength, -30 - step);
        ASSERT_EQ(p.value.size(), 1u);
    }
}

TEST_F(value_drift_test, ALevelAlreadyHeldChangesNothing)
{
    p.value.push_back(new value_entryst{9, 24});
    ref.level = 24;
    EXPECT_FALSE(shift(8));
    EXPECT_EQ(p.value[0]->strength, 24);

    ref.value = 3;  // no entry and an inherited strength of 0
    ref.level = 0;
    // The inherited strength already equals the level, so nothing moves and no entry is made for
    // value 3.
    EXPECT_FALSE(shift(8));
    EXPECT_EQ(p.value.size(), 1u);
}

TEST_F(value_drift_test, AValueWithoutAnEntryStartsFromTheInheritedStrength)
{
    p.value.push_back(new value_entryst{2, 40});
    ref.level = -3;
    const int32_t step = step_for_seed(21);
    EXPECT_TRUE(shift(21));
    ASSERT_EQ(p.value.size(), 2u);
    EXPECT_EQ(p.value[1]->type, 9);
    // Starting from an inherited 0, a step of 2 ends at -2, while a step of 7 stops at the level,
    // -3. The new entry is added behind the existing one.
    EXPECT_EQ(p.value[1]->strength, std::max(-step, -3));
    EXPECT_EQ(p.value[0]->strength, 40) << "other values are left alone";
}

TEST_F(value_drift_test, TheClosedMindedMayRefuse)
{
    ref.level = 40;
    p.facets[FACET_CLOSEMINDED] = 91;
    // By the measure given below for 89, where the draw may be at most 90 minus the facet, 91
    // leaves no draw from 0 to 90 that passes.
    for (uint32_t seed = 1; seed <= 20; ++seed) EXPECT_FALSE(shift(seed));
    EXPECT_TRUE(p.value.empty());

    // Just below the edge the creature listens only now and then: with a
    // facet of 89 the test passes when the draw over 0..90 is at most 1.
    p.facets[FACET_CLOSEMINDED] = 89;
    int32_t listened = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        push_random_seed(seed);
        // This repeats the first draw that shift() will make under the same seed, so the outcome
        // is known before the call.
        const bool passes = random_below(91) <= 1;
        pop_random_generator();
        // Each seed starts without an entry. A kept one would climb to 40 after enough successes,
        // and from then on a creature that listened would report no change.
        for (auto *v : p.value) delete v;
        p.value.clear();
        EXPECT_EQ(shift(seed), passes) << seed;
        listened += passes;
    }
    EXPECT_GT(listened, 0);
    // Two draws in 91 pass, so about 4 of 200 seeds are expected. The bounds are loose and mainly
    // show that both outcomes occur.
    EXPECT_LT(listened, 40);
}

TEST(GeneralRefValueLevel, MadeByKind)
{
    general_refst *ref = make_general_ref(GENERAL_REF_VALUE_LEVEL);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->get_type(), 62);
    // The kind has just been checked through get_type, which is what the downcast relies on.
    auto *level = static_cast<general_ref_value_levelst *>(ref);
    EXPECT_EQ(level->value, -1);
    EXPECT_EQ(level->level, 0);
    level->value = 5;
    level->level = -20;
    // The clone is a separate object that carries the level over, and the caller deletes it as
    // well as the original.
    general_refst *copy = ref->clone();
    EXPECT_EQ(static_cast<general_ref_value_levelst *>(copy)->level, -20);
    delete copy;
    delete ref;
}
