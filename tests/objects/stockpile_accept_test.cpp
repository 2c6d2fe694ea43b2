// The stockpile acceptance test: the organic gate, the standing orders, the
// reason answered and a few category rules.

#include <gtest/gtest.h>

#include <memory>

#include "defs/itemdef.h"
#include "objects/item_kinds.h"
#include "objects/stockpile_settings.h"
#include "world/standing_orders.h"

namespace {

// These tests ask stockpile settings whether they accept a given item and check both the answer
// and the reason written back. A test opens categories and lists, builds an item on the stack and
// calls accepts_item, changing one setting or order between calls. The standing orders are
// globals, so the fixture copies them when it is built and its destructor writes them back by
// position, which requires the two sequences to keep the same order.
struct StockpileAcceptTest : ::testing::Test {
  uint8_t saved[9] = {standingorder_gatherwood,     standingorder_gatherstone,    standingorder_gatheranimals,
                      standingorder_gatherfood,     standingorder_gatherfurniture, standingorder_gatherbodies,
                      standingorder_gatherrefuse,   standingorder_gatherrefuse_outside,
                      standingorder_gatherrefuse_outside_vermin};
  ~StockpileAcceptTest() override
  {
    standingorder_gatherwood = saved[0];
    standingorder_gatherstone = saved[1];
    standingorder_gatheranimals = saved[2];
    standingorder_gatherfood = saved[3];
    standingorder_gatherfurniture = saved[4];
    standingorder_gatherbodies = saved[5];
    standingorder_gatherrefuse = saved[6];
    standingorder_gatherrefuse_outside = saved[7];
    standingorder_gatherrefuse_outside_vermin = saved[8];
  }
};

TEST_F(StockpileAcceptTest, ALogNeedsTheWoodOrderAndAnswersItsReason)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_ALL);
  // The wood list is read by material index: entry 1 is open and entry 0 is closed.
  s.wood.mats = {0, 1};
  item_woodst log(true);
  log.mat_type = 420;
  log.mat_index = 1;
  // The value 7 is none of the expected reasons, so a call that left it unwritten would show.
  int32_t reason = 7;

  standingorder_gatherwood = 0;
  EXPECT_FALSE(s.accepts_item(log, reason, false));
  // An item that no category takes leaves -1, whatever the caller had in the variable.
  EXPECT_EQ(reason, -1);

  standingorder_gatherwood = 1;
  EXPECT_TRUE(s.accepts_item(log, reason, false));
  EXPECT_EQ(reason, 0);
  // Already in this pile: accepted, so not to be brought again.
  reason = 7;
  EXPECT_FALSE(s.accepts_item(log, reason, true));
  // The reason tells this refusal from a plain one: false with 0 here, false with -1 when nothing
  // accepts the log.
  EXPECT_EQ(reason, 0);
  // Another tree's wood is not taken.
  log.mat_index = 0;
  EXPECT_FALSE(s.accepts_item(log, reason, false));
  EXPECT_EQ(reason, -1);

  // Plant matter is stopped at the gate, reason 0.
  log.mat_index = 1;
  s.allow_organic = false;
  reason = 7;
  EXPECT_FALSE(s.accepts_item(log, reason, false));
  // Stopping at the gate gives the same pair as an item already in the pile, false with 0.
  EXPECT_EQ(reason, 0);
}

TEST_F(StockpileAcceptTest, EmptyCagesAndTrapsFollowTheirOptions)
{
  standingorder_gatheranimals = 1;
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_ANIMALS);
  item_cagest cage(true);
  cage.mat_type = 0;
  int32_t reason = 0;
  EXPECT_TRUE(s.accepts_item(cage, reason, false));
  // The category and its order stay on, so this option alone turns the empty cage away.
  s.animals.empty_cages = false;
  EXPECT_FALSE(s.accepts_item(cage, reason, false));
  EXPECT_EQ(reason, -1);
  // Without the gathering order the category is not asked.
  s.animals.empty_cages = true;
  standingorder_gatheranimals = 0;
  EXPECT_FALSE(s.accepts_item(cage, reason, false));
}

TEST_F(StockpileAcceptTest, GlassGemsAreLookedUpByTheirMaterialType)
{
  stockpile_settingsst s;
  // The flag is set directly and the lists are filled by hand, so entry 4 is the only rough
  // material open.
  s.flags = STOCKPILE_CATEGORY_GEMS;
  s.gems.rough_other_mats.assign(659, 0);
  s.gems.rough_other_mats[4] = 1;
  item_roughst glass(true);
  glass.mat_type = 4;  // clear glass
  glass.mat_index = 0;
  int32_t reason = 0;
  EXPECT_TRUE(s.accepts_item(glass, reason, false));
  glass.mat_type = 3;
  EXPECT_FALSE(s.accepts_item(glass, reason, false));
  // A cut gem reads the cut list.
  item_smallgemst cut(true);
  // The type is the one accepted for the rough gem, but the list for cut gems was never filled.
  cut.mat_type = 4;
  EXPECT_FALSE(s.accepts_item(cut, reason, false));
}

TEST_F(StockpileAcceptTest, RottenMeatLyingOutdoorsNeedsTheOutsideOrder)
{
  standingorder_gatherrefuse = 1;
  // The general refuse order is on, yet it is not enough for an item outdoors.
  standingorder_gatherrefuse_outside = 0;
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_REFUSE);
  item_meatst meat(true);
  meat.flags |= ITEM_FLAG_ROTTEN;  // nowhere on the map counts as outdoors
  int32_t reason = 0;
  EXPECT_FALSE(s.accepts_item(meat, reason, false));
  standingorder_gatherrefuse_outside = 1;
  EXPECT_TRUE(s.accepts_item(meat, reason, false));
  // The refuse list is indexed by item type, so this closes meat while the category stays open.
  s.refuse.type[ITEM_TYPE_MEAT] = 0;
  EXPECT_FALSE(s.accepts_item(meat, reason, false));
}

TEST_F(StockpileAcceptTest, ArmorWithoutCitizenRacesNeedsTheUnusableOption)
{
  stockpile_settingsst s;
  s.flags = STOCKPILE_CATEGORY_ARMOR;
  // The shield passes by its definition's id, 0, as index into this list, and by material type 3
  // in the ten entries of other_mats.
  s.armor.shield = {1};
  s.armor.mats = {1};
  s.armor.other_mats.assign(10, 1);
  s.armor.quality.set_all(true);
  s.armor.dyed = s.armor.undyed = s.armor.usable = true;
  s.armor.unusable = false;
  itemdefst def;
  def.id = 0;
  item_shieldst shield(true);
  shield.mat_type = 3;  // green glass
  shield.subtype_def = &def;
  int32_t reason = 0;
  // With no citizen races nothing fits anyone, so only "unusable" lets it in.
  EXPECT_FALSE(s.accepts_item(shield, reason, false));
  s.armor.unusable = true;
  EXPECT_TRUE(s.accepts_item(shield, reason, false));
  // The shield has the lowest quality, 0, so closing this one entry refuses it although everything
  // else fits.
  s.armor.quality.quality_core[0] = false;
  EXPECT_FALSE(s.accepts_item(shield, reason, false));
  // The definition belongs to the test and not to the shield, so the pointer is dropped before
  // both go.
  shield.subtype_def = nullptr;
}

}  // namespace
