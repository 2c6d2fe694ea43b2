// The biome groups, checked over every biome number and beyond.

#include <gtest/gtest.h>

#include <set>

#include "defs/converters/biome_predicates.h"

namespace {

// Builds the expected members of each group as a set and compares it with the predicate for every
// number from -2 to 52, so accepting one number too many fails just as missing one does. Sets are
// made from runs with both ends included, joined where a group has gaps.
std::set<int32_t> range(int32_t first, int32_t last)
{
  std::set<int32_t> s;
  for (int32_t b = first; b <= last; ++b) s.insert(b);
  return s;
}

// The first set is a copy that can grow, so oceans and lakes stay intact for the later rows.
std::set<int32_t> join(std::set<int32_t> a, const std::set<int32_t> &b)
{
  a.insert(b.begin(), b.end());
  return a;
}

TEST(BiomePredicates, EachGroupIsExactlyItsBiomes)
{
  // Water is wider than the other two together: 30 to 35 and 42 to 47 are water but neither ocean
  // nor lake.
  const std::set<int32_t> oceans = range(27, 29), lakes = range(36, 41), water = range(27, 47);
  const struct {
    const char *name;
    bool (*predicate)(int32_t);
    std::set<int32_t> members;
  } groups[] = {
      {"ocean", biome_is_ocean, oceans},
      {"lake", biome_is_lake, lakes},
      {"water", biome_is_water, water},
      {"glacier tundra ocean lake", biome_is_glacier_tundra_ocean_or_lake, join(join({1, 2}, oceans), lakes)},
      {"mountain glacier ocean lake", biome_is_mountain_glacier_ocean_or_lake, join(join({0, 1}, oceans), lakes)},
      {"mountain or water", biome_is_mountain_or_water, join({0}, water)},
  };
  for (const auto &g : groups)
    for (int32_t biome = -2; biome <= 52; ++biome)
      EXPECT_EQ(g.predicate(biome), g.members.count(biome) == 1) << g.name << " " << biome;
}

}  // namespace
