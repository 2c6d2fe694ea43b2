// The coins an adventurer of a civilisation sets out with.
#include <gtest/gtest.h>

#include <vector>

#include "adventure/adventure_coins.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "objects/coin_batch.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/unit_store.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

class AdventurerCoins : public ::testing::Test {
 protected:
  void SetUp() override
  {
    raw.currencymat = {0, 10, 1, 10};  // silver (1) and gold (3) tie; copper (2) last
    civ.id = 41;
    civ.type = 0;
    civ.race = 5;
    civ.entity_raw = &raw;
    world.entities.push_back(&civ);
    unit = unitst::create();
  }
  void TearDown() override
  {
    std::erase(world.entities, &civ);
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    unit_pool_release_unit(unit);
    for (coin_batchst *batch : world.coin_batches) delete batch;
    world.coin_batches.clear();
  }
  // (metal, stack) of each coin carried, in order.
  std::vector<std::pair<int32_t, int32_t>> coins() const
  {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const unit_inventory_itemst *entry : unit->inventory) {
      const auto *coin = dynamic_cast<const item_coinst *>(entry->item);
      if (!coin) continue;
      EXPECT_EQ(coin->maker_race, 5);
      EXPECT_EQ(entry->mode, INVENTORY_HAULED);
      out.emplace_back(coin->mat_index, coin->get_stack_size());
    }
    return out;
  }

  entity_rawst raw;
  historical_entityst civ;
  unitst *unit = nullptr;
};

TEST_F(AdventurerCoins, UnspentPointsBuyTheMostValuedCoinsFirst)
{
  // 25 + 10 = 35: three silver (30), none of the tied gold (5 left), five copper.
  give_adventurer_coins(*unit, 41, 25);
  EXPECT_EQ(coins(), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 5}}));
}

TEST_F(AdventurerCoins, NoCivilisationNoCoins)
{
  give_adventurer_coins(*unit, -1, 500);
  civ.type = 1;  // a site government mints nothing for its members here
  give_adventurer_coins(*unit, 41, 500);
  EXPECT_TRUE(coins().empty());
  // Nothing left over and only expensive metals: 10 buys one silver coin.
  raw.currencymat = {0, 10, 0, 20};
  civ.type = 0;
  give_adventurer_coins(*unit, 41, 0);
  EXPECT_EQ(coins(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
}

TEST_F(AdventurerCoins, ThePurseHoldsTheMoneyWhenThereIsOne)
{
  itemst *purse = item_handlerst_create_item(ITEM_TYPE_BOX, -1, 0, -1, -1, false);
  ASSERT_NE(purse, nullptr);
  give_adventurer_coins(*unit, 41, 25, purse);
  EXPECT_TRUE(coins().empty());
  int32_t held = 0;
  for (const itemst *item : world.items.all_items)
    if (dynamic_cast<const item_coinst *>(item)) {
      EXPECT_TRUE(item->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, purse->id));
      ++held;
    }
  EXPECT_EQ(held, 2);
}

}  // namespace
