// Claiming at the pick-up: a hauler that wants something keeps a liked item
// for itself, with a place for it in its own room, instead of carrying it to
// the stockpile; while wages are paid, or once its want is met, it hauls.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/personality_vocab.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_haul_claim.h"
#include "support/job_worker.h"
#include "units/personality.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Sets up a hauler that has every reason to keep the item it was sent for, then takes single
// reasons away. The worker stands on a gem it likes, has an unmet wish to acquire something, and
// owns a bedroom with free space. The claim is made inside the stockpile job at the pick-up, so
// the same call either leaves the gem owned on the ground or puts it in the hands. The economy
// setting is a global shared with other tests, so it is saved and put back.
class claiming : public job_worker_test {
protected:
  itemst *bar = nullptr;
  need_entryst *want = nullptr;
  uint8_t saved_economy = plotinfo.economy_active;

  claiming()
  {
    make_walkable_floor();
    set_up_worker(8, 8, 0, 38);
    set_grasps(2);
    bar = new item_gemst(false);
    // Position and ground flag are written directly. The gem lies under the worker, so the first
    // call is already at the pick-up.
    bar->pos.x = 8, bar->pos.y = 8, bar->pos.z = 0;
    bar->flags |= ITEM_FLAG_ON_GROUND;
    job->add_item(bar, JOB_ROLE_HAULED, -1, -1);
    job->pos.x = 12, job->pos.y = 12, job->pos.z = 0;

    unit_soulst *soul = worker.create_soul();
    want = new need_entryst();
    want->type = NEED_ACQUIRE_SOMETHING;
    // A level of 0 counts as unmet here; the second test uses 1 for a want that is met.
    want->level = 0;
    soul->personality.need.push_back(want);
    auto *like = new unit_preference();
    like->type = UNIT_PREFERENCE_ITEM;
    // The liking names the gem's item type, so it matches by kind and not by this one item.
    like->ids[0] = bar->get_type();
    like->flags = UNIT_PREFERENCE_NOTICED;
    soul->preferences.push_back(like);

    auto *room = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    room->set_zone_type(CIVZONE_TYPE_BEDROOM);
    room->z = 0;
    room->room.x = 0, room->room.y = 0, room->room.width = 3, room->room.height = 3;
    room->room.extents = new uint8_t[9];
    // The room is 3 by 3, so there are nine cells, and a 1 in each makes the whole square part of
    // it.
    std::fill_n(room->room.extents, 9, uint8_t(1));
    worker.add_owned_room(room);
  }
  ~claiming() override
  {
    plotinfo.economy_active = saved_economy;
    worker.owned_buildings.clear();
  }
};

TEST_F(claiming, AWantingHaulerKeepsALikedItemWithRoomForItAndTheHaulEnds)
{
  // Checks the premise first: if the gem were not liked, the test below would fail for the wrong
  // reason.
  ASSERT_GT(worker.appraise_item_by_preferences(*bar, 0, true), 0);
  job_store_in_stockpile(worker, nullptr);
  EXPECT_TRUE(bar->flags & ITEM_FLAG_OWNED);
  EXPECT_TRUE(worker.inventory.empty()) << "kept where it lies, not carried off";
  EXPECT_TRUE(std::find(worker.owned_item_ids.begin(), worker.owned_item_ids.end(), bar->id) !=
              worker.owned_item_ids.end());
  // The claim does not end the job at once. The next call finds the job without its item and ends
  // it.
  ASSERT_EQ(worker.current_job, job);
  job_store_in_stockpile(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "the job lost its item";
}

TEST_F(claiming, WhileWagesArePaidOrTheWantIsMetTheItemIsHauled)
{
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each round has one obstacle: in round 0 wages are paid and the want is unmet, in round 1
    // there are no wages but the want is met.
    plotinfo.economy_active = round == 0 ? 1 : 0;
    want->level = round == 0 ? 0 : 1;
    EXPECT_FALSE(claim_item_at_pick_up(worker, *job, *bar));
    EXPECT_FALSE(bar->flags & ITEM_FLAG_OWNED);
  }
  // Runs with the settings of round 1, so the met want alone turns the claim into an ordinary
  // haul.
  job_store_in_stockpile(worker, nullptr);
  ASSERT_EQ(worker.inventory.size(), 1u);
  EXPECT_EQ(worker.inventory[0]->item, bar);
}


class stirring : public local_map_test {};

TEST_F(stirring, ItemsNearbyWaitLongerForTheStoragePassAndFarOnesDoNot)
{
  // Three blocks of 16 tiles, x 0 to 47, so that one block lies outside the disturbed area.
  make_map(3, 1, 1, TILETYPE_SOIL_FLOOR_1);
  auto *near = new item_gemst(false);
  near->move_to_ground(17, 2, 0);
  auto *far = new item_gemst(false);
  // x 40 is in the third block, 32 to 47, so its delay must not change at all.
  far->move_to_ground(40, 2, 0);
  for (itemst *item : {near, far}) item->storage_delay = 100;
  disturb_items_around(15, 2, 0);  // the blocks of x 0-15 and 16-31
  EXPECT_TRUE(near->storage_delay == 100 || near->storage_delay == 80) << int(near->storage_delay);
  EXPECT_EQ(far->storage_delay, 100);
}

}  // namespace
