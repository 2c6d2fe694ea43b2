#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/text_helpers.h"

namespace {

struct abbreviate_case {
  std::string text;
  int32_t max;
  std::string expected;
};

TEST(TextHelpers, AbbreviateDropsArticleThenVowelsThenCuts) {
  const abbreviate_case cases[] = {
      {"The Great Hall", 10, "Great Hall"},
      {"The Great Hall", 8, "Gret Hll"},
      {"Old Oak Tree", 9, "Old Ok Tr"},
      {"An apple", 5, "apple"},
      {"A An The Xyz", 3, "Xyz"},  // each article test runs on what the last one left
      {"Brrr Thng", 4, "Brrr"},
      {"a", 0, ""},
  };
  for (const abbreviate_case &c : cases) {
    std::string s = c.text;
    abbreviate_string(s, c.max);
    EXPECT_EQ(s, c.expected) << c.text << " / " << c.max;
  }
  std::string fits = "The Hall";
  abbreviate_if_longer(fits, 8);
  EXPECT_EQ(fits, "The Hall");
}

TEST(TextHelpers, NumberWords) {
  const std::pair<int32_t, const char *> cases[] = {
      {-5, "negative five"},
      {0, "zero"},
      {19, "nineteen"},
      {21, "twenty-one"},
      {100, "one hundred"},
      {101, "one hundred one"},
      {1234, "one thousand two hundred thirty-four"},
      {2000005, "two million five"},
      {INT32_MIN,
       "negative two billion one hundred forty-seven million four hundred eighty-three "
       "thousand six hundred forty-eight"},
  };
  for (const auto &[n, words] : cases) {
    std::string out = "stale";
    number_to_words(n, out);
    EXPECT_EQ(out, words) << n;
  }
}

TEST(TextHelpers, Ordinals) {
  struct ocase { int32_t n; bool numeric; const char *expected; };
  const ocase cases[] = {
      {13, true, "13th"},     {13, false, "Thirteenth"}, {112, false, "112th"},
      {1, true, "1st"},       {22, true, "22nd"},        {111, true, "111th"},
      {103, true, "103rd"},   {0, false, "Zeroth"},      {-2, false, "Negative Second"},
      {-21, true, "-21st"},   {INT32_MIN, true, "-2147483648th"},
  };
  for (const ocase &c : cases) {
    std::string out;
    number_to_ordinal(c.n, out, c.numeric);
    EXPECT_EQ(out, c.expected) << c.n;
  }
}

TEST(TextHelpers, CapitalisationRespectsMarkupAndWordStarts) {
  std::string s = "the [C:7:0:1]king's 'old' hall";
  capitalize_string_words(s);
  EXPECT_EQ(s, "The [C:7:0:1]king's 'Old' Hall");

  std::string lead = "  \"hello there";
  capitalize_string_first_word(lead);
  EXPECT_EQ(lead, "  \"Hello there");
  std::string digit = "1st place";
  capitalize_string_first_word(digit);
  EXPECT_EQ(digit, "1st place");

  std::string accented = "\x84ngel";  // a with diaeresis
  capitalize_string_words(accented);
  EXPECT_EQ(accented, "\x8Engel");
}

TEST(TextHelpers, CaseConversionOfAccentedLetters) {
  std::string s = "AbC\x8E\xA5\x9C";
  string_to_lower(s);
  EXPECT_EQ(s, "abcan\x9C");

  std::string keep = "\x8E\x99Z";
  string_to_lower_keep_accents(keep);
  EXPECT_EQ(keep, "\x84\x94z");
  string_to_upper_keep_accents(keep);
  EXPECT_EQ(keep, "\x8E\x99Z");
}

TEST(TextHelpers, TokenFieldsAndReplacement) {
  std::string out;
  EXPECT_TRUE(copy_token_field(out, "[KEY:VALUE]", 5, ':'));
  EXPECT_EQ(out, "VALUE");
  EXPECT_FALSE(copy_token_field(out, "[KEY:VALUE]", 11, ':'));
  EXPECT_FALSE(copy_token_field(out, "[KEY:VALUE]", 40, ':'));
  EXPECT_TRUE(copy_token_field(out, "[KEY:VALUE]", 1, ':'));
  EXPECT_EQ(out, "KEY");

  std::string t = "Hail [NAME], son of [NAME]";
  replace_first_token("NAME", t, ']', "Urist", '[');
  EXPECT_EQ(t, "Hail Urist, son of [NAME]");
  replace_first_token("MISSING", t, 0, "x", 0);
  EXPECT_EQ(t, "Hail Urist, son of [NAME]");
}

TEST(TextHelpers, NumberConversions) {
  EXPECT_EQ(string_to_int("  -42abc"), -42);
  EXPECT_EQ(string_to_int("abc"), 0);
  EXPECT_EQ(string_to_int("99999999999"), INT32_MAX);
  EXPECT_EQ(string_to_int("-2147483648"), INT32_MIN);
  EXPECT_EQ(string_to_uint64("0x1F"), 31u);
  EXPECT_EQ(string_to_uint64("017"), 15u);
  std::string s;
  int_to_string(-7, s);
  append_int(12, s);
  EXPECT_EQ(s, "-712");
}

}  // namespace
