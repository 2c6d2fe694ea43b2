#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/item_weight_text.h"
#include "world/next_ids.h"

TEST(TannedSkin, NewTannedSkinHasItsDefaultsAndTheNextItemId) {
  const int32_t saved = next_item_global_id;
  next_item_global_id = 40;
  item_skin_tannedst* skin = new_item_skin_tanned();
  EXPECT_EQ(skin->id, 40);
  EXPECT_EQ(next_item_global_id, 41);
  EXPECT_EQ(skin->pos.x, -30000);
  EXPECT_EQ(skin->stack_size, 1);
  EXPECT_EQ(skin->temperature, 10050);
  EXPECT_EQ(skin->inherited_value, -1);
  EXPECT_EQ(skin->temperature_stamp, -1);
  EXPECT_EQ(skin->mat_type, 19);
  EXPECT_EQ(skin->mat_index, 0);
  EXPECT_EQ(skin->dye.dye_mat_type, -1);
  EXPECT_EQ(skin->dye.dye_mat_index, -1);
  EXPECT_EQ(skin->dye.dyer, -1);
  EXPECT_EQ(skin->dye.dye_colors.color, -1);
  EXPECT_EQ(skin->dye_masterpiece_event, -1);
  std::string name;
  skin->get_full_name(name, 0, -1);
  EXPECT_EQ(name, "tanned hide");
  skin->stack_size = 3;
  skin->get_full_name(name, 0, -1);
  EXPECT_EQ(name, "tanned hides [3]");
  delete skin;

  // A record read from a save takes its id from the file, not the counter.
  item_skin_tannedst loaded(true);
  EXPECT_EQ(loaded.id, -1);
  EXPECT_EQ(next_item_global_id, 41);
  next_item_global_id = saved;
}

TEST(ItemWeightText, PrintsTheCachedWeightOrLessThanOneAndRefreshesAStaleCache) {
  item_skin_tannedst skin(true);
  std::string text = "weight ";
  skin.weight = 12;
  skin.flags |= ITEM_FLAG_WEIGHT_VALID;
  append_item_weight_text(skin, text);
  EXPECT_EQ(text, std::string("weight 12") + static_cast<char>(226));

  // A stale cache is recomputed first: without a known material the skin
  // weighs nothing, which prints as "<1".
  skin.flags &= ~ITEM_FLAG_WEIGHT_VALID;
  text.clear();
  append_item_weight_text(skin, text);
  EXPECT_EQ(text, std::string("<1") + static_cast<char>(226));
  EXPECT_TRUE(skin.flags & ITEM_FLAG_WEIGHT_VALID);
}

// Which items count among the keepstead's own goods: in keepstead play the
// marked-off ones never, jewellery always, armour only without an armour
// level, rounds only when no weapon of the keepstead's people shoots them;
// outside keepstead play everything.
TEST(KeepsteadGoods, ItemsCountByKindAndMarks) {
  const int32_t saved_mode = gamemode;
  const int32_t saved_civ = plotinfo.civ_id;
  plotinfo.civ_id = -1;
  gamemode = GAMEMODE_KEEPSTEAD;
  item_ringst ring(true);
  EXPECT_TRUE(ring.is_usable_by_current_civ());
  for (uint32_t mark : {ITEM_FLAG_FORBID, ITEM_FLAG_DUMP, ITEM_FLAG_MELT, ITEM_FLAG_TRADER}) {
    ring.flags = mark;
    EXPECT_FALSE(ring.is_usable_by_current_civ()) << mark;
  }
  item_weaponst sword(true);
  EXPECT_FALSE(sword.is_usable_by_current_civ());
  item_ammost bolts(true);
  EXPECT_FALSE(bolts.is_usable_by_current_civ()) << "no civilisation to answer for them";
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_TRUE(sword.is_usable_by_current_civ());
  EXPECT_TRUE(ring.is_usable_by_current_civ());
  gamemode = saved_mode;
  plotinfo.civ_id = saved_civ;
}
