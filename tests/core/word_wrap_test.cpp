#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/word_wrap.h"

namespace {

// The output lines of one wrap.
struct wrapped {
  owned_string_list lines;
  std::vector<std::string> text() const {
    std::vector<std::string> t;
    for (const std::string *l : lines) t.push_back(*l);
    return t;
  }
};

using lines = std::vector<std::string>;

TEST(WordWrap, BreaksAtSpacesKeepingTheBreakSpace) {
  const struct { const char *text; int32_t width; lines expected; } cases[] = {
      {"The quick brown fox", 10, {"The quick ", "brown fox"}},
      {"aaaa    bbbb cc", 5, {"aaaa ", "bbbb ", "cc"}},  // spaces at a break are dropped
      {"a  b", 10, {"a  b"}},                            // spaces inside a line kept
      // A word of exactly the width that a space follows stays whole.
      {"hello world", 5, {"hello", "world"}},
      {"ab cdefg hi", 5, {"ab ", "cdefg", "hi"}},
      {"abcde", 5, {"abcde"}},
      {"", 10, {}},
  };
  for (const auto &c : cases) {
    wrapped out;
    word_wrap_text(out.lines, c.text, c.width);
    EXPECT_EQ(out.text(), c.expected) << c.text;
  }
}

TEST(WordWrap, SplitsAWordLongerThanTheWidthIntoTheFragment) {
  std::string fragment = "xx abcdefghijk";
  std::vector<std::string *> in{&fragment};
  wrapped out;
  word_wrap_lines(out.lines, in, 10);
  EXPECT_EQ(out.text(), (lines{"xx ", "abcdefghi ", "jk"}));
  EXPECT_EQ(fragment, "xx abcdefghi jk");

  // The caller's text is not changed by the one-text form.
  const std::string text = "xx abcdefghijk";
  wrapped out2;
  word_wrap_text(out2.lines, text, 10);
  EXPECT_EQ(out2.text(), out.text());
  EXPECT_EQ(text, "xx abcdefghijk");
}

TEST(WordWrap, FragmentsFormOneText) {
  std::string a = "Hello ", b = "world";
  std::vector<std::string *> in{&a, &b};
  wrapped out;
  word_wrap_lines(out.lines, in, 80);
  EXPECT_EQ(out.text(), (lines{"Hello world"}));

  // A word that starts a fragment still breaks at the space carried over
  // from the fragment before it.
  std::string c = "one two", d = "three";
  std::vector<std::string *> in2{&c, &d};
  wrapped out2;
  word_wrap_lines(out2.lines, in2, 9);
  EXPECT_EQ(out2.text(), (lines{"one ", "twothree"}));

  std::string e = "abcdefghijklmno";
  std::vector<std::string *> in3{&e};
  wrapped out3;
  word_wrap_lines(out3.lines, in3, 6);
  EXPECT_EQ(out3.text(), (lines{"abcde ", "fghij ", "klmno"}));
}

TEST(WordWrap, DegenerateWidths) {
  wrapped none;
  word_wrap_text(none.lines, "some text", 0);
  word_wrap_text(none.lines, "some text", -3);
  EXPECT_TRUE(none.lines.empty());

  wrapped one;  // width 1 terminates with one character per line
  word_wrap_text(one.lines, "ab cd", 1);
  for (const std::string &l : one.text()) EXPECT_LE(l.size(), 1u);
  std::string joined;
  for (const std::string &l : one.text()) joined += l;
  EXPECT_EQ(joined, "abcd");  // the space is where the line breaks
}

TEST(WordWrap, EveryLineFitsTheWidth) {
  const std::string text =
      "It is a truth universally acknowledged that a stoutling in possession of a good "
      "pick must be in want of a mountain, incomprehensiblylongwordsnotwithstanding.";
  for (int32_t width = 2; width <= 30; ++width) {
    wrapped out;
    word_wrap_text(out.lines, text, width);
    std::string rebuilt;
    for (const std::string &l : out.text()) {
      EXPECT_LE(l.size(), size_t(width));
      rebuilt += l;
    }
    // Nothing but spaces is lost or added.
    std::string a, b;
    for (char ch : text) if (ch != ' ') a += ch;
    for (char ch : rebuilt) if (ch != ' ') b += ch;
    EXPECT_EQ(a, b) << width;
  }
}

TEST(DisplayLines, SplitsAtSpacesAndHyphens) {
  lines out{"stale"};
  split_display_lines("aaaa bbbb-cccc dddd eeee", 10, out);
  EXPECT_EQ(out, (lines{"aaaa bbbb-", "cccc dddd ", "eeee"}));
  split_display_lines("abcdefghijklm", 10, out);
  EXPECT_EQ(out, (lines{"abcdefghij", "klm"}));
  split_display_lines("fits", 10, out);
  EXPECT_EQ(out, (lines{"fits"}));
  split_display_lines("", 10, out);
  EXPECT_TRUE(out.empty());
  // Each line of a text is split on its own; the last line is kept.
  split_display_lines("one\ntwo three four\n\nend", 10, out);
  EXPECT_EQ(out, (lines{"one", "two three ", "four", "end"}));
}

}  // namespace
