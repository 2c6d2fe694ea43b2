// The tile type sets of the map view's rules, spread into flags at compile
// time, answer exactly as the walk over their runs.
#include <gtest/gtest.h>

#include "render/tiletype_sets.h"

namespace {

template <size_t N>
void expect_set_agrees_with_runs(const int16_t (&runs)[N][2], const char *name)
{
  const tiletype_setst set = tiletype_set_of_runs(runs);
  for (int32_t t = -70000; t < 70000; t += (t < -2 || t > 1100) ? 997 : 1)
    ASSERT_EQ(set.contains(t), tiletype_in_runs(t, runs)) << name << ", tile type " << t;
}

}  // namespace

TEST(tiletype_sets, TheSpreadSetAgreesWithTheWalkOverItsRuns)
{
  // Single types, overlapping and touching runs, unsorted runs, the first
  // and last type of the table and runs across a word of the flags.
  static constexpr int16_t SINGLES[][2] = {{0, 0}, {3, 3}, {694, 694}, {1023, 1023}};
  static constexpr int16_t OVERLAPS[][2] = {{10, 20}, {15, 30}, {31, 31}, {5, 9}};
  static constexpr int16_t WORDS[][2] = {{60, 70}, {127, 128}, {511, 694}};
  static constexpr int16_t LIQUID_ONLY_DEEP[][2] = {{7, 18},   {20, 23},   {31, 31},   {33, 34},   {48, 48},
                                                    {64, 64},  {66, 66},   {68, 69},   {77, 78},   {84, 88},
                                                    {91, 171}, {175, 214}, {216, 227}, {388, 389}};
  expect_set_agrees_with_runs(SINGLES, "single types");
  expect_set_agrees_with_runs(OVERLAPS, "overlapping runs");
  expect_set_agrees_with_runs(WORDS, "runs across flag words");
  expect_set_agrees_with_runs(LIQUID_ONLY_DEEP, "the shallow-liquid plants");
  static constexpr tiletype_setst AT_COMPILE_TIME = tiletype_set_of_runs(WORDS);
  static_assert(AT_COMPILE_TIME.contains(128) && !AT_COMPILE_TIME.contains(129) && !AT_COMPILE_TIME.contains(-1));
}
