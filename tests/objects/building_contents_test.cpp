// Items entering and leaving a building.

#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/building_civzone.h"
#include "objects/building_job_types.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

// Checks how a building holds items and what that means for its storage, its upkeep and its own
// survival. add_contained_item returns an entry whose use_mode tells a stored item, 0, from a
// structural one, 2, and much of the behaviour here turns on that difference. Free room comes from
// the structural item, less what is stored and, on request, what store jobs are bringing. The
// helpers differ in one respect: made_at lists a building without completing it, while storage
// completes one around a structural item without listing it.
class BuildingContents : public local_map_test {
protected:
  int32_t saved_next_id = next_building_global_id;
  BuildingContents() { make_map(1, 1, 1); }
  ~BuildingContents() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }

  static buildingst *made_at(int16_t type, int32_t x, int32_t y)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    b->add_to_kind_lists(true);
    return b;
  }
};

TEST_F(BuildingContents, AnItemOnTheGroundMovesToTheCentreTile)
{
  buildingst *box = made_at(BUILDING_TYPE_BOX, 6, 7);
  item_barst bar(true);
  bar.id = 501;
  // The bar is only flagged as lying on the ground, so the call has to clear the flag as well as
  // move the position from (2, 3) to (6, 7).
  bar.flags |= ITEM_FLAG_ON_GROUND;
  bar.pos.x = 2;
  bar.pos.y = 3;
  bar.pos.z = 0;
  building_itemst *entry = box->add_contained_item(&bar);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->use_mode, 0);
  EXPECT_FALSE(bar.flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(bar.pos.x, 6);
  EXPECT_EQ(bar.pos.y, 7);
  EXPECT_TRUE(bar.has_general_ref(GENERAL_REF_BUILDING_HOLDER, box->id));
  // Stripping a stored item leaves the box standing.
  bar.remove_all_refs(2);
  EXPECT_TRUE(box->contained_items.empty());
  EXPECT_EQ(find_building(box->id), box);
}

TEST_F(BuildingContents, StrippingAStructuralItemTakesDownADoorButNotAFarmPlot)
{
  struct row {
    int16_t type;
    bool stays;
  };
  for (const row &r : {row{BUILDING_TYPE_DOOR, false}, row{BUILDING_TYPE_FARMPLOT, true}}) {
    buildingst *b = made_at(r.type, 4, 4);
    // The id is copied because b may be gone after the strip; the check then looks the building up
    // instead of using the pointer.
    const int32_t id = b->id;
    item_barst part(true);
    part.id = 600 + r.type;
    // The entry starts as stored, so it is changed to structural here. That alone makes the strip
    // below dangerous to the building.
    b->add_contained_item(&part)->use_mode = 2;
    part.remove_all_refs(2);
    EXPECT_EQ(find_building(id) != nullptr, r.stays) << r.type;
    EXPECT_FALSE(part.has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
  }
}

// A complete piece of storage furniture built from one item of its kind.
template <class T, class Item>
T *storage(int16_t type, int32_t x)
{
  auto *b = static_cast<T *>(building_handlerst_create_building(type));
  b->x1 = b->x2 = b->centerx = x;
  b->y1 = b->y2 = b->centery = 2;
  b->z = 0;
  b->construction_stage = b->get_stage_count();
  // The structural item goes in first, so it is contained_items[0], and the tests reach it by that
  // index.
  b->add_contained_item(new Item(false))->use_mode = 2;
  return b;
}

template <class Item>
Item *stored(building_actualst &b)
{
  auto *item = new Item(false);
  b.add_contained_item(item);
  return item;
}

TEST_F(BuildingContents, BoxesHoldWhatFitsTheirStructuralItem)
{
  // No structural item: no room at all.
  auto *empty = static_cast<building_boxst *>(made_at(BUILDING_TYPE_BOX, 1, 1));
  // The box counts as complete, so the missing structural item is what leaves it no room.
  empty->construction_stage = 1;
  EXPECT_EQ(empty->get_free_volume(false), 0);

  auto *box = storage<building_boxst, item_boxst>(BUILDING_TYPE_BOX, 3);
  EXPECT_EQ(box->get_free_volume(false), 6000);
  item_barst *bar = stored<item_barst>(*box);
  // The structural item sets the 6000 and takes nothing from it; only the stored bar's stack
  // volume is subtracted.
  EXPECT_EQ(box->get_free_volume(false), 6000 - get_item_stack_volume(*bar));
  item_weaponst sword(true);
  item_bagst bag(true);
  // Room is not enough by itself: the sword is turned down for its kind while the bag is accepted.
  EXPECT_FALSE(box->can_store_item(sword, false));
  EXPECT_TRUE(box->can_store_item(bag, false));
  // A forbidden first item makes it take nothing.
  box->contained_items[0]->item->flags |= ITEM_FLAG_FORBID;
  EXPECT_EQ(box->get_free_volume(false), 0);
  EXPECT_FALSE(box->can_store_item(bag, false));
}

TEST_F(BuildingContents, RacksCountUnitsAndStandsCountSlots)
{
  auto *rack = storage<building_weaponrackst, item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 5);
  item_weaponst sword(true);
  EXPECT_TRUE(rack->can_store_item(sword, false));
  // A rack has 5 units and a weapon takes one, so five weapons leave 0.
  for (int i = 0; i < 5; ++i) stored<item_weaponst>(*rack);
  EXPECT_EQ(weapon_rack_free_units(*rack, 0, false), 0);
  EXPECT_FALSE(rack->can_store_item(sword, false));

  auto *ammo_rack = storage<building_weaponrackst, item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 7);
  // One piece of siege ammunition uses up the whole rack, as much as five weapons do.
  stored<item_siegeammost>(*ammo_rack);
  EXPECT_EQ(weapon_rack_free_units(*ammo_rack, 0, false), 0);

  auto *stand = storage<building_armorstandst, item_armorstandst>(BUILDING_TYPE_ARMORSTAND, 9);
  stored<item_helmst>(*stand);
  item_helmst helm(true);
  item_shieldst shield(true);
  // Each kind of armour has a slot of its own, so the stored helm blocks a second helm but not a
  // shield.
  EXPECT_FALSE(stand->can_store_item(helm, false));
  EXPECT_TRUE(stand->can_store_item(shield, false));
  EXPECT_FALSE(armor_stand_slot_free(*stand, 6, false));
  // A slot number of -1 reads as not free, so an item without a slot is not taken for one that
  // fits.
  EXPECT_FALSE(armor_stand_slot_free(*stand, -1, false));
}

TEST_F(BuildingContents, PendingStoreJobsCountOnlyWhenAsked)
{
  auto *box = storage<building_boxst, item_boxst>(BUILDING_TYPE_BOX, 3);
  auto *bar = new item_barst(false);
  jobst *to_box = new_job();
  to_box->job_type = JOB_TYPE_STORE_ITEM_IN_LOCATION;
  // The job is tied to the box only by its destination reference and is not in the box's own job
  // list. The count has to find it from there.
  to_box->add_general_ref(GENERAL_REF_BUILDING_DESTINATION, box->id);
  to_box->add_item(bar, 0, -1, -1);
  jobst *elsewhere = new_job();  // bound for another building
  elsewhere->job_type = JOB_TYPE_STORE_SQUAD_EQUIPMENT;
  elsewhere->add_general_ref(GENERAL_REF_BUILDING_DESTINATION, box->id + 100);
  elsewhere->add_item(new item_barst(false), 0, -1, -1);
  EXPECT_EQ(box->get_free_volume(false), 6000);
  EXPECT_EQ(box->get_free_volume(true), 6000 - get_item_stack_volume(*bar));

  // A rack with four weapons and one on the way.
  auto *rack = storage<building_weaponrackst, item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 5);
  for (int i = 0; i < 4; ++i) stored<item_weaponst>(*rack);
  jobst *to_rack = new_job();
  to_rack->job_type = JOB_TYPE_STORE_WEAPON;
  to_rack->add_item(new item_weaponst(false), 0, -1, -1);
  // For the rack the job is found in the building's own list instead. Four weapons leave 5 - 4 = 1
  // unit, and the one on its way brings that to 0.
  rack->add_job(to_rack, false);
  EXPECT_EQ(weapon_rack_free_units(*rack, 0, false), 1);
  EXPECT_EQ(weapon_rack_free_units(*rack, 0, true), 0);

  auto *stand = storage<building_armorstandst, item_armorstandst>(BUILDING_TYPE_ARMORSTAND, 9);
  jobst *to_stand = new_job();
  to_stand->job_type = JOB_TYPE_STORE_ARMOR;
  to_stand->add_item(new item_helmst(false), 0, -1, -1);
  stand->add_job(to_stand, false);
  EXPECT_TRUE(armor_stand_slot_free(*stand, 1, false));
  // The helm on its way takes slot 1 when pending jobs count, while slot 5 stays free.
  EXPECT_FALSE(armor_stand_slot_free(*stand, 1, true));
  EXPECT_TRUE(armor_stand_slot_free(*stand, 5, true));
  for (jobst *job : {to_box, elsewhere, to_rack, to_stand}) delete_job(job);
}

TEST_F(BuildingContents, AnOwnedRoomStoresOnlyItsUsersThings)
{
  unitst owner, stranger;
  owner.id = 1;
  stranger.id = 2;
  world.units_all = {&owner, &stranger};
  auto *box = storage<building_boxst, item_boxst>(BUILDING_TYPE_BOX, 3);
  auto *room = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  room->set_zone_type(CIVZONE_TYPE_BEDROOM);
  // The link is made by hand in both directions. The box learns who may use it from the rooms in
  // its relations.
  box->relations.push_back(room);
  room->contained_buildings.push_back(box);
  room->remove_owner(&owner);
  item_bagst mine(true), theirs(true), nobodys(true);
  mine.add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, owner.id);
  theirs.add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, stranger.id);
  EXPECT_TRUE(box->can_store_item(mine, false));
  EXPECT_FALSE(box->can_store_item(theirs, false));
  // An item that belongs to nobody is refused too, so the rule is not merely against other
  // people's things.
  EXPECT_FALSE(box->can_store_item(nobodys, false));
  // With a null unit the same call clears the owner, and the stranger's bag is accepted again.
  room->remove_owner(nullptr);
  EXPECT_TRUE(box->can_store_item(theirs, false));
  // The units are local variables, so the world must drop its pointers to them before the test
  // returns.
  world.units_all.clear();
}

TEST_F(BuildingContents, ADestroyedBuildingLetsGoOfItsItems)
{
  auto *box = storage<building_boxst, item_boxst>(BUILDING_TYPE_BOX, 3);
  itemst *frame = box->contained_items[0]->item;
  item_barst *bar = stored<item_barst>(*box);
  // The items outlive the building, and its destructor has to remove their holder references or
  // they would name a building that no longer exists.
  delete box;
  EXPECT_FALSE(frame->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
  EXPECT_FALSE(bar->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
}

TEST_F(BuildingContents, RainWashesAwayOnlyStructuralLiquids)
{
  auto *table = static_cast<building_actualst *>(made_at(BUILDING_TYPE_TABLE, 4, 4));
  auto *part = new item_drinkst(false);
  table->add_contained_item(part)->use_mode = 2;
  auto *kept = new item_drinkst(false);
  table->add_contained_item(kept);
  // Rain reaches only tiles marked as outside, so without this the part would stay in either
  // weather.
  designation(4, 4, 0) |= DESIG_OUTSIDE;
  cur_weather[1][1] = 2;  // snow: no rain
  table->rain_on_items();
  EXPECT_FALSE(part->flags & ITEM_FLAG_REMOVED);
  cur_weather[1][1] = 1;
  table->rain_on_items();
  EXPECT_TRUE(part->flags & ITEM_FLAG_REMOVED);
  // Stored drink on the same tile survives, because only entries with use_mode 2 are washed away.
  EXPECT_FALSE(kept->flags & ITEM_FLAG_REMOVED);
  // The weather is global, so it is set back to 0 for the tests that follow.
  cur_weather[1][1] = 0;
}

TEST_F(BuildingContents, SuppliesAndHiddenParts)
{
  auto *box = static_cast<building_actualst *>(made_at(BUILDING_TYPE_BOX, 8, 8));
  auto *frame = new item_boxst(false);
  box->add_contained_item(frame)->use_mode = 2;
  auto *empty = new item_bucketst(false);
  box->add_contained_item(empty);
  auto *goblet = new item_gobletst(false);
  box->add_contained_item(goblet);
  building_supply_tallyst tally;
  box->tally_supplies(tally);
  EXPECT_EQ(tally.buckets, 1);
  EXPECT_EQ(tally.goblets, 1);
  // Tallying is not just a count: it also sets this bit on the supplies it finds.
  EXPECT_TRUE(goblet->flags2 & (1u << 3));
  EXPECT_FALSE(frame->flags2 & (1u << 3));  // structural items are not supplies

  EXPECT_FALSE(box->has_only_hidden_parts());
  EXPECT_TRUE(box->is_shown());
  frame->flags |= ITEM_FLAG_HIDDEN;
  // The bucket and goblet are still visible, yet the answer is true, so only structural items are
  // asked.
  EXPECT_TRUE(box->has_only_hidden_parts());
  EXPECT_FALSE(box->is_shown());  // keepstead mode
}

}  // namespace
