// Errands to shops and artifacts: which shops a unit goes to, browsing and
// buying what it likes, buying one item lying in a shop, and taking a
// claimed artifact into the hand.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/item_keepstead_value.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_shop.h"
#include "support/job_worker.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/walk_groups.h"

namespace {

// Tests three kinds of errand: browsing the nearest shops, buying one named item and fetching a
// claimed artifact. The fixture switches the money economy on and puts the old setting back
// afterwards; shop_at() builds a finished shop and goods_in() stocks it. The step functions are
// called once per stage, with the worker placed by hand where a walk would have ended. The
// purchase tests then compare money, ownership and the sale mark on the item, which have to change
// together or not at all.
class shop_errands : public job_worker_test {
protected:
  uint8_t saved_economy = plotinfo.economy_active;

  shop_errands()
  {
    make_walkable_floor();
    plotinfo.economy_active = 1;
  }
  ~shop_errands() override { plotinfo.economy_active = saved_economy; }

  building_shopst &shop_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *shop = static_cast<building_shopst *>(building_handlerst_create_building(BUILDING_TYPE_SHOP));
    shop->x1 = x1, shop->y1 = y1, shop->x2 = x2, shop->y2 = y2, shop->z = 0;
    shop->centerx = (x1 + x2) / 2, shop->centery = (y1 + y2) / 2;
    // Setting the stage to the full count makes the shop a finished one; the test for unbuilt
    // shops sets it back to 0.
    shop->set_stage(shop->get_stage_count());
    shop->add_to_kind_lists(true);
    return *shop;
  }
  itemst &goods_in(buildingst &shop, int16_t x, int16_t y, bool on_sale = true)
  {
    auto *bar = new item_gemst(false);
    bar->pos.x = x, bar->pos.y = y, bar->pos.z = 0;
    bar->flags |= ITEM_FLAG_ON_GROUND;
    // This flag is the sale mark. Without it the item still lies in the shop, but does not count
    // as something to buy.
    if (on_sale) bar->flags |= ITEM_FLAG_IN_BUILDING;
    shop.contained_items.push_back(new building_itemst{bar, 0});
    return *bar;
  }
};

// At most three shops are kept, and on equal distance the one found earlier stays ahead. Walking
// from the end gives shops 3, 2 and 1, and leaves out shop 0. The shop at (9, 8) is 1 tile away,
// so it goes to the front and shop 1 drops off the end.
TEST_F(shop_errands, OfFourShopsAtEqualDistanceTheFirstThreeFoundFromTheEndAreKept)
{
  set_up_worker(8, 8, 0, JOB_GO_SHOPPING);
  // All four centres 5 tiles away; the list is walked from the last shop.
  buildingst *shops[] = {&shop_at(13, 8, 13, 8), &shop_at(3, 8, 3, 8), &shop_at(8, 13, 8, 13), &shop_at(8, 3, 8, 3)};
  for (buildingst *s : shops) goods_in(*s, int16_t(s->x1), int16_t(s->y1));
  const std::vector<buildingst *> kept = choose_nearest_shops(worker);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], shops[3]);
  EXPECT_EQ(kept[1], shops[2]);
  EXPECT_EQ(kept[2], shops[1]);

  // A nearer one goes first and pushes the last out.
  buildingst &near = shop_at(9, 8, 9, 8);
  goods_in(near, 9, 8);
  EXPECT_EQ(choose_nearest_shops(worker), (std::vector<buildingst *>{&near, shops[3], shops[2]}));
}

// Three shops, each failing one condition: the goods at (2, 2) lack the sale mark, the shop at (4,
// 4) is put back to stage 0, and the tile at (12, 12) is moved to walk group 2.
TEST_F(shop_errands, AShopWithNothingOnSaleUnbuiltOrInAnotherWalkGroupIsNeverChosen)
{
  set_up_worker(8, 8, 0, JOB_GO_SHOPPING);
  goods_in(shop_at(2, 2, 2, 2), 2, 2, false);
  buildingst &unbuilt = shop_at(4, 4, 4, 4);
  goods_in(unbuilt, 4, 4);
  unbuilt.set_stage(0);
  goods_in(shop_at(12, 12, 12, 12), 12, 12);
  get_walk_group(world, 12, 12, 0);  // settles any pending rebuild first
  set_walk_group(world, 12, 12, 0, 2);
  EXPECT_TRUE(choose_nearest_shops(worker).empty());
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no shop qualifies: the errand ends";
}

TEST_F(shop_errands, AWantedItemIsBoughtOnArrivalWhenTheBuyerCanPayForIt)
{
  building_shopst &shop = shop_at(4, 4, 6, 6);
  unitst owner;
  owner.id = 5;
  shop.owner = &owner;
  itemst &bar = goods_in(shop, 5, 5);
  // Read before the purchase, and required to be above 0, since a free item would let the money
  // checks pass without a payment. The buyer gets exactly this sum, which shows that having just
  // enough is enough.
  const int32_t price = get_keepstead_value(bar, -1, false);
  ASSERT_GT(price, 0);

  set_up_worker(2, 2, 0, JOB_BUY_SHOP_ITEM);
  job->add_item(&bar, 0, -1, -1);
  worker.money = price;
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5);
  EXPECT_EQ(worker.path_goal_kind, 90);

  worker.pos.x = 5, worker.pos.y = 5;
  // The worker was put on its goal by hand, so the path that led there is dropped by hand as well.
  worker.clear_path();
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.money, 0);
  EXPECT_EQ(owner.money, price);
  EXPECT_TRUE(bar.flags & ITEM_FLAG_OWNED);
  EXPECT_FALSE(bar.flags & ITEM_FLAG_IN_BUILDING) << "no longer on sale";
  ASSERT_NE(worker.get_status_counter(11), nullptr);
  EXPECT_EQ(*worker.get_status_counter(11), 10080);
}

TEST_F(shop_errands, ABrowserBuysALikedItemItHasRoomForAndLeavesTheRest)
{
  building_shopst &shop = shop_at(4, 4, 6, 6);
  itemst &plain = goods_in(shop, 4, 4);
  itemst &liked = goods_in(shop, 6, 6);
  set_up_worker(5, 5, 0, JOB_GO_SHOPPING);
  job->completion_timer = 0;
  worker.money = 1000;
  unit_soulst *soul = worker.create_soul();
  auto *like = new unit_preference();
  like->type = UNIT_PREFERENCE_MATERIAL;
  // The preference names a material type and index 7. Both items are made alike, so only the index
  // 7 given to the liked one below tells them apart.
  like->ids[2] = liked.get_mat_type(), like->ids[3] = 7;
  like->flags = UNIT_PREFERENCE_NOTICED;
  soul->preferences.push_back(like);
  liked.set_mat_index(7);
  auto *room = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  room->set_zone_type(CIVZONE_TYPE_BEDROOM);
  room->z = 0;
  room->room.x = 10, room->room.y = 10, room->room.width = 2, room->room.height = 2;
  // One byte for each tile of the 2 by 2 room; the size must follow the width and height set
  // above.
  room->room.extents = new uint8_t[4];
  std::fill_n(room->room.extents, 4, uint8_t(1));
  worker.add_owned_room(room);

  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(liked.flags & ITEM_FLAG_OWNED);
  EXPECT_FALSE(plain.flags & ITEM_FLAG_OWNED) << "not liked";
  EXPECT_TRUE(plain.flags & ITEM_FLAG_IN_BUILDING) << "still on sale";
  EXPECT_EQ(worker.money, 1000 - get_keepstead_value(liked, -1, false));
  worker.owned_buildings.clear();
}

// A legendary skill puts a unit outside the money economy.
void make_exempt(unitst &unit)
{
  // A soul already present is reused, so the skill lands on the current one; the shop owner here
  // starts without any.
  unit_soulst *soul = unit.current_soul ? unit.current_soul : unit.create_soul();
  auto *skill = new unit_skill();
  skill->skill = SKILL_MINING;
  skill->rating = 15;
  soul->skills.push_back(skill);
}

TEST_F(shop_errands, MoneyChangesHandsOnlyForThoseInsideTheEconomy)
{
  struct casest {
    const char *what;
    bool buyer_exempt, owner_exempt;
    bool bought;
    bool owner_paid;
  } cases[] = {
      {"an exempt owner is not paid", false, true, true, false},
      {"an exempt buyer buys nothing, and the errand just ends", true, false, false, false},
  };
  // Each round sets up its own shop, owner, item and worker. With an exempt owner the buyer still
  // pays the full price and ends with 0, but the owner's money stays at 0.
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    building_shopst &shop = shop_at(4, 4, 6, 6);
    unitst owner;
    owner.id = 5;
    if (c.owner_exempt) make_exempt(owner);
    shop.owner = &owner;
    itemst &bar = goods_in(shop, 5, 5);
    const int32_t price = get_keepstead_value(bar, -1, false);
    set_up_worker(5, 5, 0, JOB_BUY_SHOP_ITEM);
    if (c.buyer_exempt) make_exempt(worker);
    job->add_item(&bar, 0, -1, -1);
    worker.money = price;
    job_step_go_shopping(worker, nullptr);
    EXPECT_EQ(worker.current_job, nullptr);
    EXPECT_EQ(bool(bar.flags & ITEM_FLAG_OWNED), c.bought);
    EXPECT_EQ(worker.money, c.bought ? 0 : price);
    EXPECT_EQ(owner.money, c.owner_paid ? price : 0);
    // The owner lives only for this round, so the shop must let go of it first. Jobs and units are
    // then cleared to give the next worker an empty start.
    shop.owner = nullptr;
    world.job_handler.clear();
    world.units_all.clear();
  }
}

TEST_F(shop_errands, AnItemPricedAboveTheBuyersMoneyStaysOnSale)
{
  building_shopst &shop = shop_at(4, 4, 6, 6);
  itemst &bar = goods_in(shop, 5, 5);
  set_up_worker(5, 5, 0, JOB_BUY_SHOP_ITEM);
  job->add_item(&bar, 0, -1, -1);
  // One short of the price, the closest case that must still be refused.
  worker.money = get_keepstead_value(bar, -1, false) - 1;
  const int32_t money = worker.money;
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "the errand ends after the attempt";
  EXPECT_EQ(worker.money, money);
  EXPECT_FALSE(bar.flags & ITEM_FLAG_OWNED);
  EXPECT_TRUE(bar.flags & ITEM_FLAG_IN_BUILDING) << "its mark is put back";
}

TEST_F(shop_errands, ABrowserWaitsOutTheWorkTimeInTheShopBeforeTryingToBuy)
{
  building_shopst &shop = shop_at(4, 4, 6, 6);
  goods_in(shop, 5, 5);
  set_up_worker(5, 5, 0, JOB_GO_SHOPPING);
  // A timer of -1 means that the wait has not begun. The first call in the shop sets it to some
  // time above 0, the next takes 1 off, and at 0 the attempt to buy is made and the errand ends.
  job->completion_timer = -1;
  job_step_go_shopping(worker, nullptr);
  ASSERT_EQ(worker.current_job, job);
  const int32_t time = job->completion_timer;
  ASSERT_GT(time, 0);
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(job->completion_timer, time - 1);
  job->completion_timer = 0;
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "bought or not, the errand ends";
}

TEST_F(shop_errands, ABuyerWithoutAnItemGivesUp)
{
  set_up_worker(2, 2, 0, JOB_BUY_SHOP_ITEM);
  job_step_go_shopping(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no item";
}

// Three calls: walk from (2, 2) to the artifact at (6, 6), pick it up, then end the job. Taking it
// and ending are separate, so the worker still has the job right after the pickup.
TEST_F(shop_errands, AnArtifactWithinReachIsTakenInHandAndTheErrandThenGivenUp)
{
  auto *artifact = new item_barst(false);
  artifact->pos.x = 6, artifact->pos.y = 6, artifact->pos.z = 0;
  artifact->flags |= ITEM_FLAG_ON_GROUND;
  set_up_worker(2, 2, 0, JOB_SEEK_ARTIFACT);
  job->add_item(artifact, 0, -1, -1);
  job_step_seek_artifact(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 6);
  EXPECT_EQ(worker.path_goal_kind, 97);

  worker.pos.x = 6, worker.pos.y = 6;
  worker.clear_path();
  job_step_seek_artifact(worker, nullptr);
  ASSERT_EQ(worker.inventory.size(), 1u);
  EXPECT_EQ(worker.inventory[0]->item, artifact);
  ASSERT_EQ(worker.current_job, job) << "the job ends on the next tick";
  job_step_seek_artifact(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.inventory.size(), 1u) << "the artifact stays in hand";
}


TEST_F(shop_errands, AnArtifactOutOfReachDrivesTheSeekerInsaneInsteadOfEndingTheErrand)
{
  auto *artifact = new item_barst(false);
  artifact->pos.x = 12, artifact->pos.y = 12, artifact->pos.z = 0;
  artifact->flags |= ITEM_FLAG_ON_GROUND;
  // The group is read first because a rebuild still pending would overwrite the 2 set next, and
  // the artifact would then count as reachable.
  get_walk_group(world, 12, 12, 0);
  set_walk_group(world, 12, 12, 0, 2);
  set_up_worker(2, 2, 0, JOB_SEEK_ARTIFACT);
  job->add_item(artifact, 0, -1, -1);
  job_step_seek_artifact(worker, nullptr);
  EXPECT_EQ(worker.mood, UNIT_MOOD_INSANE) << "no soul: stark raving mad";
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.path_goal.x, -30000);
}

}  // namespace
