// The speech-template tokens a unit answers (pronouns by sex, names, race),
// setting its name and the belief system it speaks for.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Puts the token into the text twice and passes 6, the index of its first letter: "Said [" is six
// characters long, so the opening bracket sits at 5. The second copy is never pointed at, so it
// shows that a call changes only the token at the given position. A replaced token loses its
// closing bracket but keeps the opening one, which is why the expected texts read "Said [her
// once".
std::string substituted(const unitst &u, const std::string &token)
{
    std::string text = "Said [" + token + "] once, [" + token + "] twice.";
    u.substitute_text_token(text, 6);
    return text;
}

}  // namespace

TEST(UnitSpeechTokens, PronounsFollowTheSex)
{
    // Sex 0 takes the female words, 1 the male ones and -1 the neuter ones. For sex 0 the
    // possessive and the object are both "her", so only the other rows tell those two tokens
    // apart.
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
    // Without a race the token is replaced by nothing, unlike the name tokens above, which fall
    // back to "nameless".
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
    // The soul is declared after the unit and so is destroyed first; the pointer is dropped while
    // the soul still exists.
    u.current_soul = nullptr;
}

TEST(UnitSpeechTokens, UnknownOrEmptyTokensLeaveTheTextAndHfLinkLosesItsWord)
{
    unitst u;
    EXPECT_EQ(substituted(u, "WHATEVER"), "Said [WHATEVER] once, [WHATEVER] twice.");
    // In "[]" position 1 is already the closing bracket, so the token is empty, and position 9
    // lies past the end of the text. Neither call may change anything.
    std::string text = "[]";
    u.substitute_text_token(text, 1);
    EXPECT_EQ(text, "[]");
    u.substitute_text_token(text, 9);
    EXPECT_EQ(text, "[]");
    // Here only the word HF_LINK and its colon go. The rest stays between both brackets, so the
    // text still holds a token, now [MOTHER].
    text = "[HF_LINK:MOTHER]";
    u.substitute_text_token(text, 1);
    EXPECT_EQ(text, "[MOTHER]");
}

TEST(UnitSpeechTokens, TheBeliefSpokenForIsTheIdentitysElseOneOfTheFirstTenTheFigureKnows)
{
    history_figurest figure;
    figure.global_id = 8;
    // The world lists only borrow the local figure and identity, so both are emptied at the end of
    // the test.
    world.history.figures = {&figure};
    unitst u;
    EXPECT_EQ(u.pick_belief_system(), -1);  // no figure
    u.hist_figure_id = 8;
    EXPECT_EQ(u.pick_belief_system(), -1);  // a figure that knows of none
    figure.info = new histfig_infost();
    figure.info->knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    auto &known = figure.info->knowledge_profile->belief_system_ids;
    known = std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{40});
    EXPECT_EQ(u.pick_belief_system(), 40);
    *known = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
    // The twelve ids run from 40 to 51, so the first ten are 40 to 49. The fixed seed makes the
    // 300 draws repeatable, and more than one distinct id shows that the choice varies.
    std::set<int32_t> picked;
    push_random_seed(17);
    for (int i = 0; i < 300; ++i) picked.insert(u.pick_belief_system());
    pop_random_generator();
    EXPECT_GT(picked.size(), 1u);
    EXPECT_GE(*picked.begin(), 40);
    EXPECT_LE(*picked.rbegin(), 49);  // never the eleventh or twelfth

    // The identity the unit goes by speaks for its own belief.
    identityst identity;
    identity.id = 3;
    identity.belief_system_id = 77;
    world.identities = {&identity};
    u.identity_id = 3;
    EXPECT_EQ(u.pick_belief_system(), 77);
    // An identity with belief -1 does not silence the unit: the choice falls back to the figure's
    // own list, whose pickable ids end at 49.
    identity.belief_system_id = -1;
    EXPECT_LE(u.pick_belief_system(), 49);
    world.identities.clear();
    world.history.figures.clear();
}
