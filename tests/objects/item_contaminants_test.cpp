// What sticks to an item: one record per material and place, capped amounts,
// water washing other materials off onto the tile, and a spread that a larger
// record turns away.

#include <gtest/gtest.h>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

// Checks how contaminant records on an item merge, displace each other and pass to tiles, other
// items and bodies. The fixture lays a small map and puts the item on its tile 8, 9, so that what
// is washed off has somewhere to land. Most tests add records with chosen amounts, run one
// transfer and compare what is left on both sides. The expected numbers come from integer
// division, so the order of the two halves of an exchange shows in the results.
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
    // The first record of the material is the answer, whatever its body part or spread flags.
    // Where a material has several records, the tests read the contaminants directly.
    for (const contaminantst *c : item->contaminants)
      if (c->mat_type == mat_type) return c->amount;
    return 0;
  }
};

TEST_F(ItemContaminants, OneRecordPerMaterialAndPlaceCappedAtAThousand)
{
  // The same material and place merge: 700 + 700 = 1400 is cut to 1000, and the record ends with
  // the second call's temperature.
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 700, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10060, 700, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 5, 2, 0);  // another body part slot
  item->add_contaminant(-1, -1, 0, 10050, 5, -1, 0);                 // no material: ignored
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 0, -1, 0);  // nothing: ignored
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[0]->amount, 1000);
  EXPECT_EQ(item->contaminants[0]->temperature, 10060);
  EXPECT_EQ(item->contaminants[1]->body_part_id, 2);

  // Record 1 holds exactly 5, so taking 5 empties it and the record itself goes, which shifts the
  // indexes of any records after it.
  item->remove_contaminant_amount(1, 5);
  EXPECT_EQ(item->contaminants.size(), 1u);
  item->remove_contaminant_amount(7, 5);  // no such record
  EXPECT_EQ(item->contaminants.size(), 1u);
}

TEST_F(ItemContaminants, SpreadWaterWashesOtherMaterialsOntoTheTile)
{
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 300, -1, 1);
  // The last argument marks a spread. Water at 100 is less than the 300 of mud, yet it is not
  // turned away: it washes off its own amount, 300 - 100 = 200, and the mud lands on the tile
  // below.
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
  // The soaking raises the water from 100 to the cap of 1000, more than the 200 of mud that was
  // left.
  EXPECT_EQ(amount_of(MATERIAL_TYPE_WATER), 1000);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 0) << "a full soaking washes the rest away";
}

TEST_F(ItemContaminants, ASpreadSmallerThanWhatIsThereIsTurnedAway)
{
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 300, -1, 1);
  item->add_contaminant(MATERIAL_TYPE_WATER, -1, 2, 10050, 100, 3, 1);  // another slot: no contest
  add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
  // Ash at 200 meets mud at 300 in the same slot and is refused whole, leaving the mud at 300. At
  // 400 it exceeds the mud and replaces it entirely, instead of taking off just its own amount as
  // water does.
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
  // The item gives 9 / 4 + 1 = 3, leaving 6 and 3. The other then returns 3 / 4 + 1 = 1 out of
  // what it just received, which makes 7 and 2.
  item->trade_contaminants_with_item(*clean);
  ASSERT_EQ(item->contaminants.size(), 1u);
  ASSERT_EQ(clean->contaminants.size(), 1u);
  EXPECT_EQ(item->contaminants[0]->amount, 7);
  EXPECT_EQ(clean->contaminants[0]->amount, 2);
  // A spatter of 1 stays where it is.
  item->contaminants[0]->amount = 1;
  // Empties the second item, so anything found on it after the next trade must have come from the
  // spatter of 1. By the formula 1 / 4 + 1 = 1 the whole spatter would move, hence the exception
  // for it.
  clean->remove_contaminant_amount(0, 2);
  item->trade_contaminants_with_item(*clean);
  EXPECT_TRUE(clean->contaminants.empty());

  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 600, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 600, -1, 0);
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[1]->amount, 1000);  // 600 and 600: one record, capped
  // The reduction picks its record by material: mud drops from 1000 to 600, and the coal record at
  // index 0 stays.
  item->reduce_contaminant_of_material(MATERIAL_TYPE_MUD, -1, 400);
  ASSERT_EQ(item->contaminants.size(), 2u);
  EXPECT_EQ(item->contaminants[1]->amount, 600);
}

namespace {

// The unit's entry of the material at the body part and placement; 0 when
// there is none.
int32_t on_body(const unitst &u, int16_t mat_type, int16_t part, int16_t placement)
{
  // Returns the first matching entry, so a second entry with the same three keys would not be
  // added to the result.
  for (const body_contaminantst *c : u.body_contaminants)
    if (c->mat_type == mat_type && c->body_part == part && c->placement == placement) return c->amount;
  return 0;
}

}  // namespace

TEST_F(ItemContaminants, MeetingItemsShareThroughTheOtherSide)
{
  add_builtin(MATERIAL_TYPE_COAL, TEMPERATURE_NONE, TEMPERATURE_NONE);
  item->add_contaminant(MATERIAL_TYPE_COAL, -1, 1, 10050, 9, -1, 1);
  auto *clean = new actual_item_for_test();
  // Called on the item without coal, yet the amounts are again 7 and 2. The other side therefore
  // gives first; if the caller went first it would have nothing to return, and the split would be
  // 6 and 3.
  clean->exchange_contaminants_with_item(*item);
  ASSERT_EQ(clean->contaminants.size(), 1u);
  EXPECT_EQ(item->contaminants[0]->amount, 7);
  EXPECT_EQ(clean->contaminants[0]->amount, 2);
}

TEST_F(ItemContaminants, AGripSharesWithTheBodyPartBothWays)
{
  add_builtin(MATERIAL_TYPE_COAL, TEMPERATURE_NONE, TEMPERATURE_NONE);
  unitst u;
  u.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 9, 2, 1, -1);
  u.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 9, 3, 1, -1);  // another part: left alone
  item->add_contaminant(MATERIAL_TYPE_COAL, -1, 0, 10050, 5, -1, 0);
  // The body gives first: 9 / 4 + 1 = 3 mud leaves part 2. Then the item gives 3 / 4 + 1 = 1 mud
  // and 5 / 4 + 1 = 2 coal. The returned mud does not raise the entry checked below, which stays
  // at 6.
  item->exchange_contaminants_with_body_part(u, 2);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_MUD, 2, 1), 6) << "a quarter and one came off";
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_MUD, 3, 1), 9);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 2) << "3 came on, then 1 went back";
  EXPECT_EQ(amount_of(MATERIAL_TYPE_COAL), 3);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_COAL, 2, 1), 2);
}

TEST_F(ItemContaminants, AStrikeLeavesSpattersOnTheStruckPartsAndInTheBlood)
{
  materialst *venom = add_builtin(MATERIAL_TYPE_COAL, TEMPERATURE_NONE, TEMPERATURE_NONE);
  venom->flags.set_flag(MATERIAL_FLAG_ENTERS_BLOOD);
  unitst u;
  item->add_contaminant(MATERIAL_TYPE_COAL, -1, 1, 10050, 9, -1, 0);
  item->add_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 5, -1, 0);
  // No struck part: nothing moves.
  item->transfer_contaminants_on_strike(u, {{-1, 5}}, 1, -1);
  EXPECT_TRUE(u.body_contaminants.empty());

  // The entry with part -1 is skipped and part 4 is coated. Mud gives 3 of its 5 and coal 5 of its
  // 9. Of those 5 coal, 5 / 2 = 2 reach the part and 2 enter the blood, kept under part -1 and
  // placement 0.
  item->transfer_contaminants_on_strike(u, {{4, 0}, {-1, 3}}, 1, -1);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_MUD, 4, 1), 3);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_COAL, 4, 1), 2);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_COAL, -1, 0), 2) << "a cut lets half of what enters the blood in";
  EXPECT_EQ(amount_of(MATERIAL_TYPE_COAL), 4);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 2);

  // The struck part's coatings come back onto the item.
  item->transfer_contaminants_on_strike(u, {}, 2, 4);
  EXPECT_EQ(on_body(u, MATERIAL_TYPE_MUD, 4, 1), 2);
  // What comes back is spread: the coal that came first is displaced by the
  // mud after it, which keeps a record of its own.
  ASSERT_EQ(item->contaminants.size(), 3u);
  // The earlier records were added with spread flags 0, so the returned mud does not merge into
  // the mud already there and stands last with flag 1.
  EXPECT_EQ(item->contaminants.back()->mat_type, MATERIAL_TYPE_MUD);
  EXPECT_EQ(item->contaminants.back()->amount, 1);
  EXPECT_EQ(item->contaminants.back()->spread_flags, 1);
}
