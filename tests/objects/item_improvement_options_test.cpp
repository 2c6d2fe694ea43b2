// Item-specific improvement options and caste mobility.

#include <gtest/gtest.h>

#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_improvement.h"
#include "objects/item_improvement_options.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Checks two lookups: which item-specific improvements an item can still take, and whether a
// creature's caste can move about. The options call fills parallel lists of kinds and weights, and
// a kind the item already bears is no longer offered.
TEST(ItemImprovementOptions, ABucketTakesOneHandle)
{
  item_bucketst bucket(true);
  std::vector<int16_t> kinds, weights;
  int16_t weight = 0;
  bucket.get_specific_improvement_options(kinds, weights, weight);
  EXPECT_EQ(weight, 256);
  EXPECT_EQ(kinds, std::vector<int16_t>{0});
  EXPECT_EQ(weights, std::vector<int16_t>{100});

  auto *handle = new itemimprovement_itemspecificst();
  // The same kind the bare bucket was offered above, so the second call has nothing left to
  // propose.
  handle->specific_kind = 0;
  bucket.improvements.push_back(handle);
  kinds.clear();
  weights.clear();
  bucket.get_specific_improvement_options(kinds, weights, weight);
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(weights.empty());

  item_barrelst barrel(true);
  kinds.clear();
  barrel.get_specific_improvement_options(kinds, weights, weight);
  EXPECT_TRUE(kinds.empty());
}

TEST(ItemImprovementOptions, ImmobileCastesStayPut)
{
  auto *creature = new creature_rawst();
  for (int i = 0; i < 3; ++i) creature->caste.push_back(new caste_rawst());
  creature->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE);
  creature->caste[2]->caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE_LAND);
  world.raws.creatures.creatures.push_back(creature);
  // The creature was pushed last, so its index is size minus one and the pop_back at the end
  // removes exactly this one.
  const int16_t race = (int16_t)(world.raws.creatures.creatures.size() - 1);
  EXPECT_TRUE(caste_is_mobile(race, 0));
  EXPECT_FALSE(caste_is_mobile(race, 1));
  EXPECT_FALSE(caste_is_mobile(race, 2));
  // Castes run from 0 to 2, so 3 names none, and race -1 names no creature; both lookups answer
  // mobile.
  EXPECT_TRUE(caste_is_mobile(race, 3));
  EXPECT_TRUE(caste_is_mobile(-1, 0));
  world.raws.creatures.creatures.pop_back();
  delete creature;
}

}  // namespace
