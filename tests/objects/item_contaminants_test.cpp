// What sticks to an item: one record per material and place, capped amounts,
// water washing other materials off onto the tile, and a spread that a larger
// record turns away.

#include <gtest/gtest.h>

#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

class ItemContaminants : public local_map_test {
protected:
  actual_item_for_test *item = nullptr;
  ItemContaminants()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    add_builtin(MATERIAL_TYPE_MUD, TEMPERATURE_NONE, TEMPERATURE_NONE);
    add_builtin(MATERIAL_TYPE_WATER, 10000, 10180);
    item = new actual_item_for_test();
    item->move_to_ground(8, 9, 0);
  }
  int32_t amount_of(int16_t mat_type) const
  {
    for (const contaminantst *c : item->contaminants)
      if (c->mat_type == mat_type) return c->amount;
    return 0;
  }
};

TEST_F(ItemContaminants, OneRecordPerMaterialAndPlaceCappedAtAThousand)
{
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 700, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10060, 700, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 5, 2, 0);  // another body part slot
  item->add_contaminant(-1, -1, 0, 10050, 5, -1, 0);                 // no material: ignored
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 0, -1, 0);  // nothing: ignored
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[0]->amount, 1000);
  EXPECT_EQ(item->contaminants[0]->temperature, 10060);
  EXPECT_EQ(item->contaminants[1]->body_part_id, 2);

  item->remove_contaminant_amount(1, 5);
  EXPECT_EQ(item->contaminants.size(), 1u);
  item->remove_contaminant_amount(7, 5);  // no such record
  EXPECT_EQ(item->contaminants.size(), 1u);
}

TEST_F(ItemContaminants, SpreadWaterWashesOtherMaterialsOntoTheTile)
{
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 300, -1, 1);
  item->add_contaminant(MATERIAL_TYPE_WATER, -1, 1, 10050, 100, -1, 1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 200);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_WATER), 100);
  block_square_event_material_spatterst *mud = block_at(8, 9, 0)->find_material_spatter(MATERIAL_TYPE_MUD, -1, 0);
  ASSERT_NE(mud, nullptr);
  EXPECT_GT(mud->amount[8][9], 0);
  EXPECT_TRUE(item->has_water_contaminant());

  // A dousing puts the fire out and soaks the item.
  item->flags |= ITEM_FLAG_BURNING;
  item->douse(MATERIAL_TYPE_WATER, -1, 1, 10050);
  EXPECT_FALSE(item->flags & ITEM_FLAG_BURNING);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_WATER), 1000);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 0) << "a full soaking washes the rest away";
}

TEST_F(ItemContaminants, ASpreadSmallerThanWhatIsThereIsTurnedAway)
{
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 300, -1, 1);
  item->add_contaminant(MATERIAL_TYPE_WATER, -1, 2, 10050, 100, 3, 1);  // another slot: no contest
  add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
  item->add_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 200, -1, 1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_ASH), 0);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 300);
  item->add_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 400, -1, 1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_ASH), 400);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 0) << "the larger spread pushes the mud off";
}

}  // namespace

TEST_F(ItemContaminants, TouchingItemsTradeAQuarterAndOneEachWay)
{
  add_builtin(MATERIAL_TYPE_COAL, TEMPERATURE_NONE, TEMPERATURE_NONE);
  item->add_contaminant(MATERIAL_TYPE_COAL, -1, 1, 10050, 9, -1, 1);
  auto *clean = new actual_item_for_test();
  item->trade_contaminants_with_item(*clean);
  ASSERT_EQ(item->contaminants.size(), 1u);
  ASSERT_EQ(clean->contaminants.size(), 1u);
  EXPECT_EQ(item->contaminants[0]->amount, 7);
  EXPECT_EQ(clean->contaminants[0]->amount, 2);
  // A spatter of 1 stays where it is.
  item->contaminants[0]->amount = 1;
  clean->remove_contaminant_amount(0, 2);
  item->trade_contaminants_with_item(*clean);
  EXPECT_TRUE(clean->contaminants.empty());

  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 600, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 600, -1, 0);
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[1]->amount, 1000);  // 600 and 600: one record, capped
  item->reduce_contaminant_of_material(MATERIAL_TYPE_MUD, -1, 400);
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[1]->amount, 600);
}
