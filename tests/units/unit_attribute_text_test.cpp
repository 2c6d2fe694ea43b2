// The sentences naming a unit's notable body and mind attributes: the
// threshold of 25 tenths, the order, the connectives and colours, the
// pronouns and the effect modifiers.
#include <gtest/gtest.h>

#include <string>

#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Compares the complete sentences that describe a unit's attributes, colour codes and closing
// spaces included. The fixture puts this value in the middle of each attribute's range and gives
// it to the unit, so nothing is notable until a test moves an attribute. set() takes the deviation
// in the same tenths the text is chosen by, and physical() returns the finished sentence. The last
// test does the same for the mind, whose values and race come from the soul.
constexpr int32_t MEDIAN = 1000;

class unit_attribute_text : public ::testing::Test {
protected:
    unit_attribute_text()
    {
        // The seven entries run from 400 to 1600, and the fourth, 400 + 200 x 3 = 1000, equals
        // MEDIAN.
        for (auto &range : creature.caste().phys_att_range)
            for (int32_t j = 0; j < 7; ++j) range[j] = 400 + 200 * j;
        for (auto &range : creature.caste().ment_att_range)
            for (int32_t j = 0; j < 7; ++j) range[j] = 400 + 200 * j;
        u.race = creature.race;
        u.caste = 0;
        for (unit_attribute &a : u.physical_attrs) a.value = MEDIAN;
    }
    ~unit_attribute_text() override
    {
        // The unit's modifier block is created by a test and freed here; clearing the pointer
        // keeps the unit's own destruction from meeting freed memory.
        delete u.effect_attribute_change;
        u.effect_attribute_change = nullptr;
    }
    std::string physical()
    {
        std::string out;
        u.describe_physical_attributes(out);
        return out;
    }
    // Deviation d in tenths of the median.
    void set(int32_t attribute, int32_t d) { u.physical_attrs[attribute].value = MEDIAN + 10 * d; }

    one_caste_creature creature;
    unitst u;
};

}  // namespace

TEST_F(unit_attribute_text, ADeviationOfTwentyFiveIsNamedTwentyFourIsNot)
{
    u.sex = 1;
    EXPECT_EQ(physical(), "");
    set(0, 24);
    set(1, -24);
    EXPECT_EQ(physical(), "");
    set(0, 25);
    // Attribute 0 now stands at 1000 + 250 = 1250. Attribute 1 is still at -24 and stays unnamed.
    EXPECT_EQ(physical(), "[C:2:0:0]He is strong.  ");
    set(0, 0);
    set(1, -25);
    EXPECT_EQ(physical(), "[C:4:0:0]He is clumsy.  ");
}

TEST_F(unit_attribute_text, TheBandsChooseTheWord)
{
    u.sex = 0;
    // The rows sit on both sides of the band edges: on the good side 49 and 50, 74 and 75, 99 and
    // 100 each change the word, and on the bad side -49 and -50 do.
    struct row {
        int32_t d;
        const char *word;
    } rows[] = {{100, "unbelievably strong"}, {99, "mighty"},     {75, "mighty"},
                {74, "very strong"},         {50, "very strong"}, {49, "strong"},
                {-49, "weak"},               {-50, "very weak"},  {-75, "unquestionably weak"},
                {-100, "unfathomably weak"}};
    for (const row &r : rows) {
        set(0, r.d);
        EXPECT_EQ(physical(), std::string(r.d > 0 ? "[C:2:0:0]" : "[C:4:0:0]") + "She is " + r.word + ".  ") << r.d;
    }
}

TEST_F(unit_attribute_text, GoodFirstThenButAndTheBad)
{
    u.sex = 1;
    set(0, 60);
    set(1, 30);
    set(2, 26);
    set(3, -30);
    // The good ones run from 60 down to 26. The colour changes at the "but", and the pronoun is
    // repeated there.
    EXPECT_EQ(physical(), "[C:2:0:0]He is very strong, agile and tough, [C:4:0:0]but he is quick to tire.  ");

    // Only bad ones: red from the start, "," then a final " and", no "but".
    for (int32_t i = 0; i < 6; ++i) set(i, 0);
    set(0, -30);
    set(1, -40);
    set(4, -60);
    // The order still runs from the highest deviation down, so the mildest fault, -30, comes first
    // and -60 last.
    EXPECT_EQ(physical(), "[C:4:0:0]He is weak, clumsy and very slow to heal.  ");
}

TEST_F(unit_attribute_text, EqualDeviationsPutTheLaterAttributeFirst)
{
    u.sex = 7;  // neither sex: it
    set(0, 30);
    set(2, 30);
    // Attribute 2 is named before attribute 0, though both stand at 30.
    EXPECT_EQ(physical(), "[C:2:0:0]It is tough and strong.  ");
}

TEST_F(unit_attribute_text, TheRustIsTakenOffAndModifiersBelowZeroCountAsZero)
{
    u.sex = 1;
    set(0, 40);
    // 1400 less 150 of rust is 1250, exactly the threshold of 25.
    u.physical_attrs[0].rust = 150;  // 25 tenths left
    EXPECT_EQ(physical(), "[C:2:0:0]He is strong.  ");

    u.physical_attrs[0].rust = 0;
    u.effect_attribute_change = new attribute_modifier_blockst();
    // 1400 - 5000 would be negative; it is held at 0 before the deviation is taken.
    u.effect_attribute_change->physical_add[0] = -5000;
    EXPECT_EQ(physical(), "[C:4:0:0]He is unfathomably weak.  ");  // (0 - 1000) / 10 = -100
    u.effect_attribute_change->physical_add[0] = 0;
    u.effect_attribute_change->physical_percent[1] = 150;  // 1500: +50
    // Attribute 0 is back at 1400, a deviation of 40, so the raised attribute 1 with 50 goes ahead
    // of it.
    EXPECT_EQ(physical(), "[C:2:0:0]He is very agile and strong.  ");
}

TEST_F(unit_attribute_text, TheMindReadsTheSoulAndBuildsTheKinestheticWords)
{
    std::string out;
    u.describe_mental_attributes(out);
    EXPECT_EQ(out, "");  // no soul
    unit_soulst soul;
    // The ranges are looked up by the soul's race and caste, not the unit's, as the unknown race
    // further down shows.
    soul.race = creature.race;
    soul.caste = 0;
    for (unit_attribute &a : soul.mental_attrs) a.value = MEDIAN;
    // 2000 against 1000 is a deviation of 100, the top band, and 700 for attribute 0 is -30.
    soul.mental_attrs[10].value = MEDIAN + 1000;
    soul.mental_attrs[0].value = MEDIAN - 300;
    u.current_soul = &soul;
    u.sex = 0;
    u.describe_mental_attributes(out);
    EXPECT_EQ(out, "[C:2:0:0]She has an astounding feel for the position of her own body, [C:4:0:0]but she has "
                   "poor analytical abilities.  ");

    soul.race = -1;  // an unknown race says nothing
    out.clear();
    u.describe_mental_attributes(out);
    EXPECT_EQ(out, "");
    // The soul is a local of this test, so the unit must let go of it before the fixture destroys
    // the unit.
    u.current_soul = nullptr;
}
