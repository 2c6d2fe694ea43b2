/*
 * Two minimal creatures are built and their personalities compared, and the tests check the score
 * that compare_personalities gives for shared or clashing facets, skills, preferences and values.
 * The creature struct supplies the raw-pointer lists the comparison takes, and score() wraps one
 * comparison for tests that need just the number. Two plain creatures score 240, so most
 * expectations are that baseline plus or minus one change. The last test goes through
 * personality_compatibility with whole units, which answers 0 until both have a soul.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/personality_compare.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

// The comparison takes lists of raw pointers, so the unique_ptr stores own the entries and the
// plain vectors beside them point at the same objects.
struct creature {
    personalityst personality;
    std::vector<unit_skill *> skills;
    std::vector<unit_preference *> preferences;
    std::vector<std::unique_ptr<unit_skill>> skill_store;
    std::vector<std::unique_ptr<unit_preference>> preference_store;
    std::vector<std::unique_ptr<value_entryst>> value_store;

    void add_skill(int16_t skill)
    {
        skill_store.push_back(std::make_unique<unit_skill>());
        skill_store.back()->skill = skill;
        skills.push_back(skill_store.back().get());
    }
    void add_preference(int16_t type, int32_t id)
    {
        preference_store.push_back(std::make_unique<unit_preference>());
        preference_store.back()->type = type;
        preference_store.back()->ids[0] = id;
        preferences.push_back(preference_store.back().get());
    }
    void add_value(int32_t type, int32_t strength)
    {
        value_store.push_back(std::make_unique<value_entryst>(value_entryst{type, strength}));
        personality.value.push_back(value_store.back().get());
    }
    // value_store owns the entries that personality.value points at, so the list is emptied before
    // the members are destroyed. Otherwise the personality would be left with pointers to entries
    // that value_store, declared later and so destroyed first, had already freed.
    ~creature() { personality.value.clear(); }
};

int32_t score(const creature &a, const creature &b)
{
    personality_comparisonst result;
    compare_personalities(result, a.personality, a.skills, a.preferences, b.personality, b.skills, b.preferences);
    return result.score;
}

}  // namespace

TEST(personality_compare, plain_creatures_agree_on_every_weighed_facet)
{
    creature a, b;
    personality_comparisonst result;
    compare_personalities(result, a.personality, a.skills, a.preferences, b.personality, b.skills, b.preferences);
    // 24 shared facets at 10 points each make 240.
    EXPECT_EQ(result.score, 240);
    EXPECT_EQ(result.shared_facets.size(), 24u);
    EXPECT_TRUE(result.clashing_facets.empty());

    // A reused record starts afresh.
    compare_personalities(result, a.personality, a.skills, a.preferences, b.personality, b.skills, b.preferences);
    EXPECT_EQ(result.score, 240);
    EXPECT_EQ(result.shared_facets.size(), 24u);
}

TEST(personality_compare, talking_skills_count_for_nothing_but_clerical_ones_do)
{
    creature a, b;
    a.add_skill(SKILL_LYING);
    b.add_skill(SKILL_LYING);
    a.add_skill(SKILL_PERSUASION);
    b.add_skill(SKILL_PERSUASION);
    EXPECT_EQ(score(a, b), 240);
    a.add_skill(SKILL_APPRAISAL);
    b.add_skill(SKILL_APPRAISAL);
    // One clerical skill held by both adds 100 to the baseline.
    EXPECT_EQ(score(a, b), 340);
}

TEST(personality_compare, likes_values_and_facets_move_the_score)
{
    struct row {
        int32_t a_value, b_value, change;
    };
    // Values past 10 on the same side of zero add 100, on opposite sides they cost 100, two values
    // within -10 to 10 add 50, and a strong value against a neutral one changes nothing.
    for (const row r : {row{20, -20, -100}, row{20, 5, 0}, row{20, 30, 100}, row{-11, -40, 100}, row{10, -10, 50}}) {
        creature a, b;
        a.add_value(3, r.a_value);
        b.add_value(3, r.b_value);
        EXPECT_EQ(score(a, b), 240 + r.change) << r.a_value << " against " << r.b_value;
    }

    creature a, b;
    a.add_preference(UNIT_PREFERENCE_CREATURE, 7);
    b.add_preference(UNIT_PREFERENCE_CREATURE, 7);
    b.add_preference(UNIT_PREFERENCE_CREATURE, 7);
    EXPECT_EQ(score(a, b), 340);  // one like counts once

    a.personality.facets[FACET_HUMOR] = 61;
    b.personality.facets[FACET_HUMOR] = 39;
    // 61 and 39 lie just outside the middle band on opposite sides: the pair loses the 10 it had
    // for agreeing and pays 50 for clashing, 340 to 280. At 60 and 40 both are back in the band
    // and agree again.
    EXPECT_EQ(score(a, b), 340 - 10 - 50);
    a.personality.facets[FACET_HUMOR] = 60;
    b.personality.facets[FACET_HUMOR] = 40;
    EXPECT_EQ(score(a, b), 340);
    // A facet outside the weighed ones is never compared.
    a.personality.facets[FACET_GREED] = 90;
    b.personality.facets[FACET_GREED] = 10;
    EXPECT_EQ(score(a, b), 340);
}

TEST(personality_compare, units_without_two_souls_are_neither_drawn_together_nor_apart)
{
    unitst a, b;
    EXPECT_EQ(personality_compatibility(a, b), 0);
    // The soul goes both into current_soul and into the souls list, as one object with two
    // pointers to it.
    a.current_soul = new unit_soulst(true);
    a.souls.push_back(a.current_soul);
    EXPECT_EQ(personality_compatibility(a, b), 0);
    b.current_soul = new unit_soulst(true);
    b.souls.push_back(b.current_soul);
    EXPECT_EQ(personality_compatibility(a, b), 240);
}
