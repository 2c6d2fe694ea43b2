/*
 * Checks reading a text file into a list of lines and merging values without repeats. The file
 * tests start from a stale list, so they also show that old contents are replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textfile.h"
#include "core/support/services_fixtures.h"

TEST(TextFileLines, TrailingWhiteSpaceGoesAndEmptyLinesAreDropped) {
  scratch_folder dir;
  auto path = dir.path() / "lines.txt";
  // Covers a CR LF ending, lines of only white space, leading spaces that must stay, and a last
  // line without a newline.
  write_text_file(path, "abc  \r\n\n   \n  def\t\n\f\v\nlast");
  std::vector<std::string> lines = {"stale"};
  read_text_file_lines(lines, path);
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "  def", "last"}));
}

TEST(TextFileLines, MissingFileGivesAnEmptyList) {
  scratch_folder dir;
  std::vector<std::string> lines = {"stale"};
  read_text_file_lines(lines, dir.path() / "absent.txt");
  EXPECT_TRUE(lines.empty());
}

TEST(AppendUniqueValues, AppendsOnlyNewValuesInFirstSeenOrder) {
  struct casest {
    std::vector<int16_t> into, other, expected;
  };
  // Repeats within the second list are dropped too, but those already in the first, such as 4, 4,
  // stay.
  for (const casest& c : {casest{{5, 1}, {3, 5, 5, 7}, {5, 1, 3, 7}},
                          casest{{}, {2, 2, -1, 2}, {2, -1}},
                          casest{{4, 4}, {}, {4, 4}}}) {
    std::vector<int16_t> values = c.into;
    append_unique_values(values, c.other);
    EXPECT_EQ(values, c.expected);
  }
}
