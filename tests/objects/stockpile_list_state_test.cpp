// The all/some/none states of the stockpile settings lists and the
// whole-record questions.

#include <gtest/gtest.h>

#include <vector>

#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/stockpile_settings.h"
#include "world/world.h"

namespace {

// Two inorganics: a metal ore stone and a plain stone.
struct ListStateTest : ::testing::Test {
  std::vector<inorganic_rawst *> added;
  ListStateTest()
  {
    auto *ore = new inorganic_rawst();
    ore->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
    ore->smelt_inorganic.index = {0};
    ore->smelt_inorganic.chance = {100};
    auto *plain = new inorganic_rawst();
    plain->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
    for (auto *i : {ore, plain}) {
      added.push_back(i);
      world.raws.inorganics.inorganics.push_back(i);
    }
  }
  ~ListStateTest() override
  {
    for (size_t i = 0; i < added.size(); ++i) world.raws.inorganics.inorganics.pop_back();
    for (auto *i : added) delete i;
  }
};

TEST_F(ListStateTest, EmptyListsAndIdsWithoutAListAnswerNone)
{
  stockpile_settingsst s;
  for (int32_t id : {0, 1, 21, 22, 30, 106, 108, 109, -1}) EXPECT_EQ(s.get_list_state(id), 0) << id;
}

TEST_F(ListStateTest, TheRawHideOptionsCountWithTheRefuseTypes)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_REFUSE);
  EXPECT_EQ(s.get_list_state(30), 2);
  s.refuse.rotten_raw_hide = false;
  EXPECT_EQ(s.get_list_state(30), 1);
  // Types the list does not show do not count.
  s.refuse.rotten_raw_hide = true;
  s.refuse.type[ITEM_TYPE_CORPSE] = 0;
  EXPECT_EQ(s.get_list_state(30), 2);
}

TEST_F(ListStateTest, StoneHeadingsSplitTheStones)
{
  stockpile_settingsst s;
  s.stone.mats = {1, 0};
  EXPECT_EQ(s.get_list_state(40), 2);  // every ore on
  EXPECT_EQ(s.get_list_state(41), 0);
  EXPECT_EQ(s.get_list_state(42), 0);
  s.stone.mats = {1, 1};
  EXPECT_EQ(s.get_list_state(42), 2);
  EXPECT_EQ(s.get_list_state(50), 0);
  s.coins.mats = {1, 0, 1};  // the third names no inorganic
  EXPECT_EQ(s.get_list_state(50), 1);
}

TEST_F(ListStateTest, OneCategoryIsNeverCustom)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_STONE);
  s.stone.mats = {1, 0};
  EXPECT_FALSE(s.is_custom());
  s.enable_categories(STOCKPILE_CATEGORY_WOOD);
  EXPECT_TRUE(s.is_custom());
  // Without the definitions most lists are empty, so nothing accepts
  // everything.
  s.enable_category(19);
  EXPECT_FALSE(s.accepts_everything());
}

}  // namespace
