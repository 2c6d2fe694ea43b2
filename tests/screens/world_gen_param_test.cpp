// Parameter entries: text, typing, stepping, toggling and reset of each kind.
#include <gtest/gtest.h>

#include <string>

#include "core/flagarray.h"
#include "screens/world_gen_param.h"

namespace {

// Exercises each kind of parameter entry on local variables: 32-bit and 8-bit numbers, lists of
// choices, mask bits, flag array bits and seeds. An entry holds a pointer to the value it edits,
// so the tests set a variable, call the entry, and check the variable and the text it gives. The
// same entry type behaves as a number or as a list depending on its numeric switch, and an
// optional default adds one more value outside the range or the choices.
std::string text_of(const world_gen_param_basest &entry)
{
    // Starts non-empty so that an entry which appends to the string, or leaves it alone, is
    // noticed.
    std::string out = "stale";
    entry.get_text(out);
    return out;
}

void make_numeric(world_gen_param_memberst &e, int32_t *value, int32_t lo, int32_t hi)
{
    // Leaves numeric at its initial true, so the entry steps through the range rather than through
    // choices.
    e.value = value;
    e.minimum = lo;
    e.maximum = hi;
}

// "Autosave frequency": a list with the default -1 "None".
void make_autosave(world_gen_param_memberst &e, int32_t *value)
{
    e.value = value;
    e.numeric = false;
    e.choice_names = {"Yearly", "Semiannual", "Seasonal"};
    // The values are not in ascending order, which tells stepping by list position from stepping
    // by value.
    e.choice_values = {1, 2, 0};
    e.has_default_value = true;
    e.default_value = -1;
    e.default_text = "None";
}

} // namespace

TEST(WorldGenParam, FreshEntriesAreEmpty)
{
    world_gen_param_memberst m;
    world_gen_param_charst c;
    EXPECT_TRUE(m.label.empty());
    EXPECT_TRUE(m.default_text.empty());
    EXPECT_TRUE(m.choice_names.empty());
    EXPECT_FALSE(m.has_default());
    EXPECT_TRUE(m.numeric);
    EXPECT_FALSE(c.two_state);
    world_gen_param_basest base;
    EXPECT_EQ(text_of(base), "");
    // The plain base counts as a text entry even though it has no range, no steps and no toggle.
    EXPECT_TRUE(base.is_text_entry());
    EXPECT_FALSE(base.has_range() || base.has_previous_next() || base.is_toggle());
}

TEST(WorldGenParam, NumericTypingClampsAndKeepsTheDefaultOutsideTheRange)
{
    int32_t v = 7;
    world_gen_param_memberst e;
    make_numeric(e, &v, 0, 5000);
    e.choice_names = {"Lots"};
    e.choice_values = {9000};
    e.has_default_value = true;
    e.default_value = -1;
    e.default_text = "No Cap";

    struct {
        const char *typed;
        int32_t expected;
    } cases[] = {
        {"abc", 0},          // no digits read as 0
        {"  +42xyz", 42},    // blanks, sign, digits up to the first other character
        {"-9", 0},           // clamped up
        {"99999", 5000},     // clamped down
        {"Lots", 5000},      // a choice's value, clamped
        {"No Cap", -1},      // the default, not clamped
        {"no cap", 0},       // matching is case-sensitive
        {"99999999999999999999", 5000},  // saturates before it is clamped
        {"-99999999999999999999", 0},
    };
    for (const auto &c : cases) {
        // Set back to 7, a value no row expects, so a call that stores nothing cannot pass on the
        // previous result.
        v = 7;
        e.set_from_text(c.typed);
        EXPECT_EQ(v, c.expected) << c.typed;
    }
    EXPECT_TRUE(e.is_text_entry());
    EXPECT_TRUE(e.has_range());
    EXPECT_EQ(e.get_minimum(), 0);
    EXPECT_EQ(e.get_maximum(), 5000);
    v = -1;
    EXPECT_EQ(text_of(e), "No Cap");
    // Text is not clamped: a value below the minimum that is not the default is shown as it
    // stands.
    v = -5;
    EXPECT_EQ(text_of(e), "-5");
}

TEST(WorldGenParam, NumericStepsWrapAroundTheRange)
{
    int32_t v = 10;
    world_gen_param_memberst e;
    make_numeric(e, &v, 1, 10);
    e.next();
    EXPECT_EQ(v, 1);
    e.previous();
    EXPECT_EQ(v, 10);
    // Above the maximum, a step forward goes to the minimum just as it does from the maximum
    // itself; below the minimum, a step back goes to the maximum.
    v = 15;  // set out of range elsewhere
    e.next();
    EXPECT_EQ(v, 1);
    v = 5;
    e.next();
    EXPECT_EQ(v, 6);
    v = 0;
    e.previous();
    EXPECT_EQ(v, 10);
    // Stepping at the ends of the 32-bit range does not overflow.
    int32_t w = INT32_MAX;
    // The end of the range has to be recognised before the step is taken, because adding 1 to
    // INT32_MAX is undefined for signed integers.
    world_gen_param_memberst wide;
    make_numeric(wide, &w, INT32_MIN, INT32_MAX);
    wide.next();
    EXPECT_EQ(w, INT32_MIN);
    wide.previous();
    EXPECT_EQ(w, INT32_MAX);
}

TEST(WorldGenParam, ListModeCyclesThroughTheDefaultAndTheChoices)
{
    int32_t v = -1;
    world_gen_param_memberst e;
    make_autosave(e, &v);
    EXPECT_FALSE(e.is_text_entry());
    EXPECT_FALSE(e.has_range());
    EXPECT_EQ(e.get_maximum(), 0);
    EXPECT_EQ(text_of(e), "None");
    // The default takes one place in the cycle, after the last choice: the stored values run -1,
    // 1, 2, 0, -1, 1.
    const char *forward[] = {"Yearly", "Semiannual", "Seasonal", "None", "Yearly"};
    for (const char *want : forward) {
        e.next();
        EXPECT_EQ(text_of(e), want);
    }
    v = -1;
    const char *backward[] = {"Seasonal", "Semiannual", "Yearly", "None"};
    for (const char *want : backward) {
        e.previous();
        EXPECT_EQ(text_of(e), want);
    }
    // A value that matches nothing moves to the default both ways.
    v = 77;
    EXPECT_EQ(text_of(e), "77");
    e.next();
    EXPECT_EQ(v, -1);
    v = 77;
    e.previous();
    EXPECT_EQ(v, -1);
    // A number that is no choice name changes nothing; a name or the default does.
    v = 2;
    // "1" is the value of "Yearly" but not its name, and list entries are matched by name only.
    e.set_from_text("1");
    EXPECT_EQ(v, 2);
    e.set_from_text("Seasonal");
    EXPECT_EQ(v, 0);
    e.set_from_text("None");
    EXPECT_EQ(v, -1);
}

TEST(WorldGenParam, ListModeWithoutDefault)
{
    int32_t v = 5;
    world_gen_param_memberst none;
    none.value = &v;
    none.numeric = false;
    // With neither choices nor a default there is nowhere to step to, so the value stays.
    none.next();
    EXPECT_EQ(v, 5);
    none.previous();
    EXPECT_EQ(v, 5);
    EXPECT_EQ(text_of(none), "5");

    world_gen_param_memberst e;
    e.value = &v;
    e.numeric = false;
    e.choice_names = {"Replace first", "Centralize", "Replace all"};
    e.choice_values = {0, 1, 2};
    // 9 matches no choice. Without a default to fall back on, a step forward takes the first
    // choice and a step back the last.
    v = 9;
    e.next();
    EXPECT_EQ(v, 0);
    v = 9;
    e.previous();
    EXPECT_EQ(v, 2);
    v = 2;
    e.next();
    EXPECT_EQ(v, 0);
    // reset stores the default even without a reset control.
    v = 2;
    e.reset();
    // default_value was never assigned here, so its initial 0 is what reset stores.
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(e.has_default());
}

TEST(WorldGenParam, EightBitEntries)
{
    int8_t v = 0;
    world_gen_param_charst e;
    e.value = &v;
    e.minimum = 0;
    e.maximum = 1;
    e.set_from_text("257");  // the low 8 bits of 257
    EXPECT_EQ(v, 1);
    e.set_from_text("-3");
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(e.has_range());
    EXPECT_TRUE(e.has_previous_next());
    // From 0 to 1, then past the maximum back to 0.
    e.next();
    e.next();
    EXPECT_EQ(v, 0);
    e.previous();
    EXPECT_EQ(v, 1);

    // "Show frames-per-second": two states, "No" the default, "Yes" = 1.
    world_gen_param_charst fps;
    fps.value = &v;
    // The two-state switch replaces range and stepping with toggling, even though a maximum is
    // set.
    fps.two_state = true;
    fps.maximum = 1;
    fps.has_default_value = true;
    fps.default_text = "No";
    fps.choice_names = {"Yes"};
    fps.choice_values = {1};
    // No default_value is assigned, so 0 is the default and shows as "No"; toggling moves between
    // it and the single choice.
    v = 0;
    EXPECT_TRUE(fps.is_toggle());
    EXPECT_FALSE(fps.has_range() || fps.has_previous_next());
    EXPECT_EQ(text_of(fps), "No");
    fps.toggle();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(text_of(fps), "Yes");
    fps.toggle();
    EXPECT_EQ(v, 0);
    fps.set_from_text("No");
    EXPECT_EQ(v, 0);

    // Without a default the toggle needs two choices.
    world_gen_param_charst pair;
    pair.value = &v;
    pair.two_state = true;
    pair.choice_names = {"Off"};
    pair.choice_values = {0};
    v = 0;
    // One choice and no default leave nothing to switch to, so the value stays. With "On" added it
    // alternates between 0 and 5.
    pair.toggle();
    EXPECT_EQ(v, 0);
    pair.choice_names.push_back("On");
    pair.choice_values.push_back(5);
    pair.toggle();
    EXPECT_EQ(v, 5);
    pair.toggle();
    EXPECT_EQ(v, 0);
    v = -7;
    EXPECT_EQ(text_of(pair), "-7");
}

TEST(WorldGenParam, MaskEntries)
{
    uint32_t flags = 0;
    world_gen_param_flagst e;
    e.value = &flags;
    e.mask = 1;
    e.choice_names = {"Yes", "No"};
    // The choice values stand for the masked bit's state: 0 when clear, 1 when set. "Yes" is
    // therefore shown while the bit is clear.
    e.choice_values = {0, 1};
    EXPECT_EQ(text_of(e), "Yes");
    e.toggle();
    EXPECT_EQ(flags, 1u);
    EXPECT_EQ(text_of(e), "No");
    // Flags go from 1 to 7; flipping mask 1 then leaves 6, with the neighbouring bits as they
    // were.
    flags |= 6;
    e.toggle();
    EXPECT_EQ(flags, 6u);  // only the mask bits flip
    e.reset();
    EXPECT_EQ(flags, 6u);

    world_gen_param_flagst unlisted;
    unlisted.value = &flags;
    unlisted.mask = 6;
    // Without choice names the text falls back to a sign: "+" for set bits, and "-" for clear ones
    // as in the flag array entries.
    EXPECT_EQ(text_of(unlisted), "+");
    unlisted.has_default_value = true;
    unlisted.default_text = "Off";
    // Clears both bits of the mask at once, 6 to 0, and the default text then takes the place of
    // the sign.
    unlisted.reset();
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(text_of(unlisted), "Off");
    EXPECT_TRUE(unlisted.is_toggle());
}

TEST(WorldGenParam, FlagArrayEntriesNeverGrowTheArray)
{
    flagarrayst flags;
    flags.resize(8);  // one byte
    world_gen_param_flagarrayst e;
    e.flags = &flags;
    e.bit = 3;
    e.choice_names = {"Yes", "No"};  // inverted: set means no
    // Here the clear state is listed as -1 and the set state as the bit's own number, 3.
    e.choice_values = {-1, 3};
    EXPECT_EQ(text_of(e), "Yes");
    e.toggle();
    EXPECT_TRUE(flags.is_set(3));
    EXPECT_EQ(text_of(e), "No");
    e.reset();
    EXPECT_FALSE(flags.is_set(3));

    world_gen_param_flagarrayst beyond;
    beyond.flags = &flags;
    // The array holds bits 0 to 7, so bit 20 reads as clear and toggling it must neither set
    // anything nor add a byte.
    beyond.bit = 20;
    EXPECT_EQ(text_of(beyond), "-");
    beyond.toggle();
    EXPECT_EQ(flags.byte_count, 1);
    EXPECT_EQ(text_of(beyond), "-");
    beyond.bit = 2;
    beyond.toggle();
    EXPECT_EQ(text_of(beyond), "+");
    // A negative bit number is handled like one past the end: it reads as clear and toggling does
    // nothing.
    beyond.bit = -1;
    beyond.toggle();
    EXPECT_EQ(text_of(beyond), "-");
}

TEST(WorldGenParam, SeedEntries)
{
    std::string seed;
    world_gen_param_seedst e;
    e.text = &seed;
    // "None" is only how an empty seed is displayed; the string itself stays empty.
    EXPECT_EQ(text_of(e), "None");
    // 25 letters typed, of which the first 20 are kept.
    e.set_from_text("abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(seed, "abcdefghijklmnopqrst");
    EXPECT_EQ(text_of(e), seed);
    EXPECT_FALSE(e.has_default());
    EXPECT_FALSE(e.is_toggle());
}

TEST(WorldGenParam, EntriesDestroyThroughTheBase)
{
    int32_t v = 0;
    auto *owned = new world_gen_param_memberst;
    owned->value = &v;
    owned->choice_names = {"a", "b"};
    // Deleting through this pointer relies on a virtual destructor in the base; without one the
    // behaviour is undefined.
    world_gen_param_basest *base = owned;
    delete base;  // frees the choice names; the edited variable stays
    EXPECT_EQ(v, 0);
}
