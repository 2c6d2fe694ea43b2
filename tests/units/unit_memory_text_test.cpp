// The memory categories and the Memories page: what has come back is told
// oldest first under season headings, with the change coming to terms made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "units/personality.h"
#include "units/unit_memory_text.h"

namespace {

using lines_t = std::vector<std::string>;

TEST(MemoryCategories, KindsOutsideTheTableAreNeverKept) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},     {6, 2},    {25, -1},  {122, 31}, {159, 37},
                                               {264, 6},   {280, 10}, {281, -1}, {-1, -1},  {257, -1}};
  for (const auto &[kind, category] : cases) EXPECT_EQ(get_memory_category(kind), category) << kind;
}

class MemoriesPage : public ::testing::Test {
protected:
  MemoriesPage() { p.bank = std::make_unique<personality_bank_recordst>(); }
  // Emotion, kind, flags, year and tick of a slot.
  static void fill(personality_bank_entryst &slot, int32_t emotion, int32_t kind, int32_t flags, int32_t year,
                   int32_t tick) {
    slot.words[0] = emotion;
    slot.words[3] = kind;
    slot.words[6] = flags;
    slot.words[9] = year;
    slot.words[10] = tick;
  }
  lines_t page() {
    lines_t lines;
    write_memories_text(p, lines);
    return lines;
  }
  personalityst p;
};

constexpr int32_t GRUMPINESS = 81;

TEST_F(MemoriesPage, NothingBroughtBackWritesNothing) {
  fill(p.bank->banks[0][0], GRUMPINESS, 5, 0, 250, 10);  // never brought up again, however strong
  EXPECT_TRUE(page().empty());
  p.bank.reset();
  EXPECT_TRUE(page().empty());
}

// The verb keeps its own trailing blank before the white circumstance words.
TEST_F(MemoriesPage, SeasonsHeadTheirMemoriesOldestFirst) {
  fill(p.bank->banks[0][0], GRUMPINESS, 5, 1, 250, 150000);  // short-term, Summer
  fill(p.bank->banks[1][3], GRUMPINESS, 5, 1, 250, 1000);    // long-term, Spring
  EXPECT_EQ(page(), (lines_t{"[C:2:0:1]Spring 250", "", "[C:6:0:0]Grumpy [C:5:0:1]dwelling upon  [C:7:0:1].", "", "",
                             "[C:6:0:1]Summer 250", "", "[C:6:0:0]Grumpy [C:5:0:1]dwelling upon  [C:7:0:1]."}));
}

TEST_F(MemoriesPage, TheTimeBeforeTimeHasOneHeading) {
  fill(p.bank->banks[1][0], GRUMPINESS, 5, 1, 0, 1000);
  fill(p.bank->banks[1][1], GRUMPINESS, 5, 1, 0, 350000);
  const lines_t lines = page();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[C:7:0:1]Time before time");
}

TEST_F(MemoriesPage, ARelivedMemoryEndsWithWhatItChanged) {
  auto relive = [&](int32_t facet, int32_t fb, int32_t fa, int32_t value, int32_t vb, int32_t va) {
    personality_bank_list_entryst r;
    fill(r.entry, -1, 5, 1, 10, 0);
    const int32_t more[6] = {facet, fb, fa, value, vb, va};
    std::copy(more, more + 6, r.more);
    p.bank->list.push_back(r);
  };
  relive(9, 60, 30, 28, 0, 20);    // lowered greed, learned to value commerce
  relive(-1, 0, 0, 28, 20, -10);   // only a value
  relive(-1, 0, 0, -1, 0, 0);      // nothing changed
  const lines_t lines = page();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "[C:7:0:0]Anything [C:5:0:1]remembering  [C:7:0:1].  [C:5:0:1]Became less greedy and learned to "
                      "value commerce.");
  EXPECT_EQ(lines[3], "[C:7:0:0]Anything [C:5:0:1]remembering  [C:7:0:1].  [C:5:0:1]Learned to disdain commerce.");
  EXPECT_EQ(lines[4], "[C:7:0:0]Anything [C:5:0:1]remembering  [C:7:0:1].");
}

TEST_F(MemoriesPage, TheCircumstanceWordsFollowTheVerb) {
  fill(p.bank->banks[1][0], 102, 5, 1, 3, 0);  // joy
  lines_t lines;
  write_memories_text(p, lines, [](int32_t kind, int32_t, int32_t) { return std::string("kind ") + std::to_string(kind); });
  EXPECT_EQ(lines.back(), "[C:2:0:1]Joy [C:5:0:1]remembering  [C:7:0:1]kind 5.");
}

}  // namespace
