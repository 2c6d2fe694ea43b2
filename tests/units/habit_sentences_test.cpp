// The sentences a soul's habits make.
#include <gtest/gtest.h>

#include "units/habit_sentences.h"
#include "units/personality.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_soul.h"

namespace {

// Builds a soul of a one-caste creature, gives it habits, and compares the text append_habit_text
// adds for them. The soul supplies the pronoun through its sex and the body words through its race
// and caste, while each habit supplies a type and a situation. Sentences follow the order of the
// habit list, each closed by a full stop and two spaces.
class habit_sentences : public ::testing::Test {
protected:
    habit_sentences()
    {
        creature.caste().mannerism_leg = "leg";
        creature.caste().mannerism_fingers = "fingers";
        soul.race = creature.race;
        soul.caste = 0;
    }
    ~habit_sentences() override
    {
        // The soul holds bare pointers allocated in habit(), so they are freed here and the list
        // emptied to leave no dangling entries.
        for (personality_mannerismst *m : soul.personality.mannerism) delete m;
        soul.personality.mannerism.clear();
    }
    void habit(int16_t type, int16_t situation)
    {
        auto *m = new personality_mannerismst();
        m->type = type;
        m->situation = situation;
        soul.personality.mannerism.push_back(m);
    }
    one_caste_creature creature;
    unit_soulst soul;
};

}  // namespace

TEST_F(habit_sentences, EachHabitIsOneSentenceWithThePronounsAndBodyWordsOfTheSoul)
{
    std::string text;
    append_habit_text(soul, text);
    EXPECT_EQ(text, "");

    // Sex 1 gives "he"; the rows below use 0 for "she" and -1 for "it".
    soul.sex = 1;
    habit(0, 2);   // whispers when nervous
    habit(64, 0);  // bounces a leg, whatever the situation
    append_habit_text(soul, text);
    EXPECT_EQ(text, "He whispers when he's nervous.  He bounces his leg whenever he is sitting down.  ");

    struct row {
        int16_t habit, situation;
        int8_t sex;
        // Stored without the closing ".  ", which the comparison in the loop adds.
        const char *sentence;
    } rows[] = {
        {1, 3, 0, "She speaks very quietly"},  // no wording for excitement: the general one
        {4, 1, -1, "Its voice trails off whenever it tries to remember something"},
        {8, 6, 1, "When he becomes exasperated, he starts to mutter under his breath"},
        {11, 11, 0, "She talks to herself whenever she gets bored"},
        {27, 10, 1, "He always snaps his fingers when he's greeting somebody"},
        {23, 5, -1, "It will without fail turn any conversation to itself"},
    };
    for (const row &r : rows) {
        // Each row must start with no habits, or the sentence of the row before would come out in
        // front of its own.
        for (personality_mannerismst *m : soul.personality.mannerism) delete m;
        soul.personality.mannerism.clear();
        soul.sex = r.sex;
        habit(r.habit, r.situation);
        text.clear();
        append_habit_text(soul, text);
        EXPECT_EQ(text, std::string(r.sentence) + ".  ") << r.habit;
    }

    // The habit of the last row is still on the soul, so the empty text comes from the missing
    // caste and not from an empty list.
    soul.caste = 5;  // no such caste
    text.clear();
    append_habit_text(soul, text);
    EXPECT_EQ(text, "");
}
