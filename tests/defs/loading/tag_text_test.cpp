// The tag primitives every definition reader uses, and the cursor over them;
// the one-field reader itself is tested with the text helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/loading/tag_text.h"

namespace {

// A tag short of arguments must not take the text of the tag after it: the
// argument reader stays on the ']' it reached.
TEST(TagText, ArgumentsNeverRunPastTheClosingBracket)
{
  const std::string line = "[BP:X:arm][UPPERBODY]";
  std::string out;
  int32_t pos = 3;
  EXPECT_TRUE(read_token_field(out, line, pos, ':'));
  EXPECT_TRUE(read_token_field(out, line, pos, ':'));
  EXPECT_EQ(out, "arm");
  EXPECT_EQ(line[size_t(pos)], ']');
  EXPECT_FALSE(read_token_field(out, line, pos, ':'));
  EXPECT_FALSE(read_token_field(out, line, pos, ':'));
  EXPECT_EQ(line[size_t(pos)], ']');
  EXPECT_TRUE(out.empty());

  pos = 2;  // on the first ']' of [T][U:V]
  EXPECT_FALSE(read_token_args(out, "[T][U:V]", pos));
  EXPECT_EQ(pos, 2);

  tag_cursorst tag(line);
  ASSERT_TRUE(tag.next_tag());
  std::string a, b, c;
  EXPECT_TRUE(tag.arg(a) && tag.arg(b));
  EXPECT_FALSE(tag.arg(c));
  ASSERT_TRUE(tag.next_tag());
  EXPECT_EQ(tag.token(), "UPPERBODY");
}

TEST(TagText, ArgumentsAndRebuiltTags)
{
  std::string out;
  int32_t pos = 2;
  EXPECT_TRUE(read_token_args(out, "[T:X:Y]", pos));
  EXPECT_EQ(out, "X:Y");
  EXPECT_EQ(pos, 6);
  pos = 2;
  EXPECT_FALSE(read_token_args(out, "[T]", pos));

  struct casest {
    const char *line;
    const char *rebuilt;
    bool has_token;
  };
  const casest cases[] = {
      {"[T:X::Y]", "[T:X]", true}, {"[]", "[]", false},      {"[T:X", "[T:X]", true},
      {"[X:Y:]", "[X:Y]", true},   {"[A:[B]", "[A:[B]", true}, {"[GO_TO_TAG:BODY:QUADRUPED]", "[GO_TO_TAG:BODY:QUADRUPED]", true},
  };
  for (const casest &c : cases) {
    pos = 0;
    EXPECT_EQ(make_token_text(out, c.line, pos), c.has_token) << c.line;
    EXPECT_EQ(out, c.rebuilt) << c.line;
  }
}

TEST(TagText, CursorFindsEveryTagOfALine)
{
  const std::string line = "plain words [NAME:a:b] more words [TILE:7] [] [:x] ] [LAST";
  tag_cursorst tag(line);
  std::vector<std::string> tokens;
  while (tag.next_tag()) tokens.push_back(tag.token());
  EXPECT_EQ(tokens, (std::vector<std::string>{"NAME", "TILE", "LAST"}));

  int32_t value = 0;
  EXPECT_TRUE(parse_character_argument("'*'", value));
  EXPECT_EQ(value, '*');
  EXPECT_TRUE(parse_character_argument("42", value));
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(parse_character_argument("'", value));
  EXPECT_FALSE(parse_character_argument("", value));
}

}  // namespace
