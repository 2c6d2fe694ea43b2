// The button help table: which entries have text, the wrap to 24 columns, and
// a refill that must not repeat lines.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "keepstead/button_help.h"
#include "keepstead/game.h"

namespace {

std::vector<std::string> words_of(const std::string &text)
{
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string joined(const owned_string_list &lines)
{
  std::string all;
  for (const std::string *line : lines) all += *line + " ";
  return all;
}

class ButtonHelp : public ::testing::Test {
 protected:
  void SetUp() override
  {
    gi_ = std::make_unique<game_interfacest>();
    fill_button_help(*gi_);
  }
  std::unique_ptr<game_interfacest> gi_;
};

TEST_F(ButtonHelp, EntriesWithoutTextStayEmptyAndTheRestAreFilled)
{
  std::vector<int32_t> empty;
  for (int32_t i = 0; i < BUTTON_HELP_COUNT; ++i)
    if (gi_->button_help[i].empty()) empty.push_back(i);
  EXPECT_EQ(empty, (std::vector<int32_t>{387, 410, 431, 603, 604, 605, 606, 607, 608, 609, 610, 611, 621}));
  EXPECT_EQ(BUTTON_HELP_COUNT - (int32_t)empty.size(), 609);
}

std::string without_spaces(const std::string &text)
{
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Words longer than the box are split, so only the characters, not the word
// boundaries, must survive the wrap.
TEST_F(ButtonHelp, EveryLineFitsTheBoxAndKeepsTheTextsCharacters)
{
  for (int32_t i = 0; i < BUTTON_HELP_COUNT; ++i) {
    for (const std::string *line : gi_->button_help[i]) EXPECT_LE(line->size(), 24u) << i << ": " << *line;
    if (button_help_texts[i]) {
      EXPECT_EQ(without_spaces(joined(gi_->button_help[i])), without_spaces(button_help_texts[i])) << i;
    }
  }
  // Entry 200 holds a 26-letter word.
  EXPECT_EQ(*gi_->button_help[200][2], "non-plant-and-animal-ba ");
}

TEST_F(ButtonHelp, SharedBlocksLandInTheirEntries)
{
  const std::pair<int32_t, const char *> rows[] = {
      {0, "Set digging orders."},
      {16, "Selected tiles are medium priority. [DEFAULT]"},  // fourth of the seven priorities
      {7, "Hold left button to draw."},
      {113, "Left click to choose corners of a rectangle."},  // the drawing pair reversed
      {114, "Hold left button to draw."},
      {82, "Hide advanced options."},
      {278, "Open the announcements screen."},
      {620, "Move down to the southeast."},
  };
  for (const auto &[index, text] : rows) EXPECT_EQ(words_of(joined(gi_->button_help[index])), words_of(text)) << index;
  ASSERT_EQ(gi_->button_help[0].size(), 1u);
  EXPECT_EQ(*gi_->button_help[0][0], "Set digging orders.");
}

TEST_F(ButtonHelp, FillingAgainDoesNotRepeatLines)
{
  const size_t lines = gi_->button_help[2].size();
  ASSERT_GT(lines, 1u);
  fill_button_help(*gi_);
  EXPECT_EQ(gi_->button_help[2].size(), lines);
}

}  // namespace
