#include <gtest/gtest.h>

#include <climits>
#include <cstring>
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

// One call from `pos`: what it read, what it answered and where it left `pos`.
TEST(TextHelpers, TokenFieldStepsOverTheTerminatorAndStopsOnTheNext) {
  struct casest {
    const char* text;
    int32_t pos;
    bool ok;
    const char* out;
    int32_t pos_after;
  };
  for (casest c : {casest{"[KEY:VALUE]", 4, true, "VALUE", 10},
                   {"[KEY:VALUE]", 0, true, "KEY", 4},
                   {"[KEY:VALUE]", 10, false, "", 11},  // nothing after the closing bracket
                   {"[KEY:VALUE]", 11, false, "", 12},  // already past the end: one further
                   {"", 3, false, "", 3},               // an empty text leaves pos alone
                   {"[A:]", 2, false, "", 3},           // an empty field: pos on the bracket
                   {"[A::B]", 2, false, "", 3},
                   {"[A:B", 2, true, "B", 4},           // unclosed: read to the end
                   {"[A:[B]", 2, true, "[B", 5},        // '[' is an ordinary character
                   {"[A:B C]", 2, true, "B C", 6},
                   {"[T][U:V]", 2, true, "[U", 5},      // no check that pos is on a ':'
                   {"[A:B]", -2, false, "", -2}}) {
    std::string out = "previous";
    int32_t pos = c.pos;
    EXPECT_EQ(read_token_field(out, c.text, pos, ':'), c.ok) << c.text << " from " << c.pos;
    EXPECT_EQ(out, c.out) << c.text << " from " << c.pos;
    EXPECT_EQ(pos, c.pos_after) << c.text << " from " << c.pos;
  }
}

// The carriage return that a CR LF file leaves at a line's end is never part
// of a field, and every walk over the line ends where the LF line's does.
TEST(TextHelpers, TokenFieldsOfACrLfLineAreThoseOfTheLfLine) {
  for (const char* lf : {"[KEY:VALUE]", "[KEY:VALUE", "[KEY:", "[KEY]", "[KEY", "[A::B]", "[", "x"}) {
    const std::string crlf = std::string(lf) + "\r";
    int32_t pos_lf = 0, pos_crlf = 0;
    for (int field = 0; field < 4; ++field) {
      std::string out_lf, out_crlf;
      const bool ok_lf = read_token_field(out_lf, lf, pos_lf, ':');
      EXPECT_EQ(read_token_field(out_crlf, crlf, pos_crlf, ':'), ok_lf) << lf << " field " << field;
      EXPECT_EQ(out_crlf, out_lf) << lf << " field " << field;
      // Where the LF walk stands on a character, the CR LF walk stands on the
      // same one; at or past the end it is at or past its own end.
      if (size_t(pos_lf) < std::strlen(lf))
        EXPECT_EQ(pos_crlf, pos_lf) << lf << " field " << field;
      else
        EXPECT_GE(size_t(pos_crlf), crlf.size()) << lf << " field " << field;
    }
  }
}

// The settings files' form: the first character is skipped whatever it is,
// the key runs to the first ':' or ']', the value from there to the next one.
TEST(TextHelpers, SettingsLineKeyAndValue) {
  struct casest {
    const char* line;
    const char* key;
    const char* value;
  };
  for (casest c : {casest{"[WINDOWEDX:640]", "WINDOWEDX", "640"},
                   casest{"[FONT:a.png:ignored]", "FONT", "a.png"},
                   casest{"[SOUND]", "SOUND", ""},
                   casest{"[SOUND", "SOUND", ""},
                   casest{"[TITLE_MUSIC:]", "TITLE_MUSIC", ""},
                   casest{"xFPS:YES", "FPS", "YES"},
                   casest{"Window size in pixels.", "indow size in pixels.", ""},
                   casest{"[", "", ""}, casest{"", "", ""}}) {
    std::string key, value;
    int32_t pos = 0;
    read_token_field(key, c.line, pos, ':');
    read_token_field(value, c.line, pos, ':');
    EXPECT_EQ(key, c.key) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST(TextHelpers, Replacement) {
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
