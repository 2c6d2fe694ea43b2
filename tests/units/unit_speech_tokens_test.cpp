// The speech-template tokens a unit answers (pronouns by sex, names, race)
// and setting its name.
#include <gtest/gtest.h>

#include <string>

#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

std::string substituted(const unitst &u, const std::string &token)
{
    std::string text = "Said [" + token + "] once, [" + token + "] twice.";
    u.substitute_text_token(text, 6);
    return text;
}

}  // namespace

TEST(UnitSpeechTokens, PronounsFollowTheSex)
{
    struct row {
        int8_t sex;
        const char *pos, *obj, *sub, *ref;
    } rows[] = {{0, "her", "her", "she", "herself"},
                {1, "his", "him", "he", "himself"},
                {-1, "its", "it", "it", "itself"}};
    unitst u;
    for (const row &r : rows) {
        u.sex = r.sex;
        EXPECT_EQ(substituted(u, "PRO_POS"), std::string("Said [") + r.pos + " once, [PRO_POS] twice.");
        EXPECT_EQ(substituted(u, "PRO_OBJ"), std::string("Said [") + r.obj + " once, [PRO_OBJ] twice.");
        EXPECT_EQ(substituted(u, "PRO_SUB"), std::string("Said [") + r.sub + " once, [PRO_SUB] twice.");
        EXPECT_EQ(substituted(u, "PRO_REF"), std::string("Said [") + r.ref + " once, [PRO_REF] twice.");
    }
}

TEST(UnitSpeechTokens, NamesAndRace)
{
    one_caste_creature creature;
    creature.creature().name[0] = "stoutling";
    unitst u;
    EXPECT_EQ(substituted(u, "FIRST_NAME"), "Said [nameless once, [FIRST_NAME] twice.");
    EXPECT_EQ(substituted(u, "TRANS_NAME"), "Said [nameless once, [TRANS_NAME] twice.");
    EXPECT_EQ(substituted(u, "RACE"), "Said [ once, [RACE] twice.");  // no race
    u.race = creature.race;
    EXPECT_EQ(substituted(u, "RACE"), "Said [stoutling once, [RACE] twice.");

    namest name;
    name.has_name = true;
    name.firstname = "Urist";
    unit_soulst soul;
    u.current_soul = &soul;
    u.set_name(name);
    EXPECT_EQ(soul.name.firstname, "Urist");
    EXPECT_EQ(substituted(u, "FIRST_NAME"), "Said [Urist once, [FIRST_NAME] twice.");
    u.current_soul = nullptr;
}

TEST(UnitSpeechTokens, UnknownOrEmptyTokensLeaveTheTextAndHfLinkLosesItsWord)
{
    unitst u;
    EXPECT_EQ(substituted(u, "WHATEVER"), "Said [WHATEVER] once, [WHATEVER] twice.");
    std::string text = "[]";
    u.substitute_text_token(text, 1);
    EXPECT_EQ(text, "[]");
    u.substitute_text_token(text, 9);
    EXPECT_EQ(text, "[]");
    text = "[HF_LINK:MOTHER]";
    u.substitute_text_token(text, 1);
    EXPECT_EQ(text, "[MOTHER]");
}
