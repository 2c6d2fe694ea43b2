// The reaction to a defaced masterwork: the character picks the emotion, the
// facet that governs it bends its strength, a weak one steps down to a milder
// one, and the memory of the same circumstance is kept once.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "units/personality.h"

namespace {

struct reactiont {
    const char *name;
    std::initializer_list<std::pair<int32_t, int16_t>> facets;  // others 50
    int32_t strength;
    int32_t emotion;
    int32_t felt;
};

constexpr int32_t HOPEFUL = 29, VULNERABILITY = 8, DEPRESSION = 4, PRIDE = 26, ANGER = 5, VENGEFUL = 25;

TEST(PersonalityEmotions, TheCharacterChoosesTheEmotionAndItsStrength)
{
    const reactiont cases[] = {
        {"even-tempered", {}, 100, EMOTION_SHOCK, 100},
        {"hopeless and fragile", {{HOPEFUL, 20}, {VULNERABILITY, 70}}, 100, EMOTION_AGONY, 100},
        {"proud, angry, vengeful", {{PRIDE, 70}, {ANGER, 70}, {VENGEFUL, 70}}, 40, EMOTION_WRATH, 80},
        {"proud and angry", {{PRIDE, 70}, {ANGER, 70}}, 100, EMOTION_OUTRAGE, 100},
        {"gloomy", {{DEPRESSION, 70}}, 100, EMOTION_EMPTINESS, 100},
        {"sturdy", {{VULNERABILITY, 30}}, 100, EMOTION_HOPELESSNESS, 100},
        {"sturdy, hopeful, cheerful", {{VULNERABILITY, 30}, {HOPEFUL, 70}, {DEPRESSION, 30}}, 100, EMOTION_GRIEF, 50},
        // A weak shock becomes distress at twice the strength.
        {"mildly struck", {}, 40, EMOTION_DISTRESS, 80},
        // Low anxiety shrinks a shock to a tenth, which steps down to unease.
        {"calm", {{6, 20}}, 100, EMOTION_UNEASINESS, 80},
    };
    for (const reactiont &c : cases) {
        SCOPED_TRACE(c.name);
        personalityst p;
        for (int16_t &f : p.facets) f = 50;
        for (const auto &[facet, value] : c.facets) p.facets[facet] = value;
        thought_circumstancest loss;
        loss.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
        loss.strength = c.strength;
        p.add_thought(loss, true);
        ASSERT_EQ(p.emotions.size(), 1u);
        EXPECT_EQ(p.emotions[0]->emotion, c.emotion);
        EXPECT_EQ(p.emotions[0]->strength, c.felt);
    }
}

TEST(PersonalityEmotions, OneMemoryPerCircumstanceAndNoFeelingWithoutTheCapacity)
{
    personalityst p;
    for (int16_t &f : p.facets) f = 50;
    thought_circumstancest loss;
    loss.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
    loss.subject = 4;
    loss.strength = 70;
    p.add_thought(loss, false);
    ASSERT_EQ(p.emotions.size(), 1u);
    EXPECT_EQ(p.emotions[0]->emotion, EMOTION_NONE);
    EXPECT_EQ(p.emotions[0]->magnitude, 70);
    p.add_thought(loss, true);
    ASSERT_EQ(p.emotions.size(), 1u) << "the same circumstance is remembered once";
    EXPECT_EQ(p.emotions[0]->magnitude, 100);
    EXPECT_EQ(p.emotions[0]->emotion, EMOTION_SHOCK);

    loss.subject = 5;
    p.add_thought(loss, true);
    EXPECT_EQ(p.emotions.size(), 2u);
    // A freed entry is reused before the list grows.
    p.emotions[0]->kind = -1;
    loss.subject = 6;
    p.add_thought(loss, true);
    EXPECT_EQ(p.emotions.size(), 2u);
    EXPECT_EQ(p.emotions[0]->subject, 6);
}

}  // namespace

TEST(PersonalityEmotions, ShockStaysWithinItsRangeAndPainWeighsByVulnerability)
{
    personalityst p;
    for (int16_t &f : p.facets) f = 50;
    p.add_injury_shock(70);
    p.add_injury_shock(70);
    EXPECT_EQ(p.injury_shock, 100);
    p.add_injury_shock(-250);
    EXPECT_EQ(p.injury_shock, 0);

    p.add_pain_feeling(60);
    EXPECT_EQ(p.pain_feeling, 60);
    EXPECT_EQ(p.pain_feeling_strength, 60) << "an average mind feels it as it is";
    p.facets[VULNERABILITY] = 80;
    p.add_pain_feeling(60);
    EXPECT_EQ(p.pain_feeling, 100);
    EXPECT_EQ(p.pain_feeling_strength, 100) << "a fragile one the more";
    p.facets[VULNERABILITY] = 5;
    p.add_pain_feeling(1);
    EXPECT_EQ(p.pain_feeling_strength, 0) << "a hardy one hardly at all";
    p.clear();
    EXPECT_EQ(p.injury_shock, 0);
    EXPECT_EQ(p.pain_feeling, 0);
}
