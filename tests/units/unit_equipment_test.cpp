// Where a held item goes, making room that has nothing to drop, and the
// tidy-up of what a unit carries with its announcement.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_equipment.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Checks, on a unit with two grasping parts built by hand, which part an item is given, what
// making room reports when there is nothing to drop, and what reorganizing leaves in the inventory
// and announces. The fixture puts known values in the game mode and announcement flags and
// restores the old ones after each test. Tests call the unit directly, or first fill its hands
// through hold and then read the inventory and the newest announcement. The fixture owns the stub
// items; the unit and the world lists hold plain pointers to them, so those must go before the
// items do.
struct gear_itemst : itemst {
  int16_t type = ITEM_TYPE_WEAPON;
  int16_t quality = 0;
  int16_t get_type() const override { return type; }
  int16_t get_quality() const override { return quality; }
  void get_display_name(std::string &out, uint8_t) const override { out += "thing"; }
};

// Two hands: part 0 the right (preferred for weapons), part 1 the left.
class unit_equipment : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_mode_ = gamemode;
    std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
    gamemode = GAMEMODE_KEEPSTEAD;
    // Both display flags go on every entry, so the announcement test does not depend on the
    // settings loaded before it.
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
    // The order of this list numbers the parts: right is pushed first and becomes part 0, left
    // becomes part 1. The status and usable vectors below hold one entry per part in the same
    // order.
    for (body_part_flag side : {BODY_PART_FLAG_RIGHT, BODY_PART_FLAG_LEFT}) {
      auto *part = new caste_body_partst();
      part->flags.set_flag(BODY_PART_FLAG_GRASP);
      part->flags.set_flag(side);
      body.body_parts.push_back(part);
    }
    u.id = 70;
    u.name.firstname = "urist";
    u.name.has_name = true;
    u.sex = 1;
    u.body = &body;
    u.body_part_status.assign(2, 0);
    u.body_part_usable.assign(2, 1);
    u.usable_grasp_count = u.grasp_part_count = 2;
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.preferred_grasp_part = 0;
    u.pos = {3, 4, 5};
  }
  // Inventory entries go first, then the item pointers in the world lists, and only then the
  // items. Clearing items earlier would leave both world lists pointing at freed memory.
  void TearDown() override
  {
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
    std::vector<itemst *> &ground = *world.items.list(WORLD_ITEM_LIST_NEW_GROUND);
    for (const auto &item : items) std::erase(ground, item.get());
    for (const auto &item : items) std::erase(world.items.all_items, item.get());
    items.clear();
    world.reports.reports.clear();
    world.reports.announcements.clear();
    if (world.adventurer == &u) world.adventurer = nullptr;
    gamemode = saved_mode_;
    std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
  }
  // The item is registered with the world and handed to the unit while the local pointer still
  // owns it; after the move only items does. The returned pointer stays good until TearDown, even
  // when the vector grows.
  gear_itemst *hold(int16_t type, int16_t part, int32_t id)
  {
    auto item = std::make_unique<gear_itemst>();
    item->type = type;
    item->id = id;
    world.items.all_items.push_back(item.get());
    u.add_inventory_item(item.get(), INVENTORY_WEAPON, part, -1, false);
    items.push_back(std::move(item));
    return items.back().get();
  }
  std::string last_announcement() const
  {
    return world.reports.announcements.empty() ? "" : world.reports.announcements.back()->text;
  }

  // Declared before u, so it is destroyed after the unit that points to it.
  caste_body_infost body;
  unitst u;
  std::vector<std::unique_ptr<gear_itemst>> items;

private:
  int32_t saved_mode_ = 0;
  uint32_t saved_flags_[sizeof d_init.announcement_flags / sizeof d_init.announcement_flags[0]] = {};
};

TEST_F(unit_equipment, WeaponsTakeThePreferredHandAndOtherThingsTheOther)
{
  int16_t mode = -1, part = -1;
  // Starts at 0 so that the -1 expected below must have been written by the call.
  int32_t insert_at = 0;
  ASSERT_TRUE(u.choose_equip_slot(ITEM_TYPE_WEAPON, -1, 0, 0, 0, mode, part, insert_at, false));
  EXPECT_EQ(mode, INVENTORY_WEAPON);
  EXPECT_EQ(part, 0);
  EXPECT_EQ(insert_at, -1);
  ASSERT_TRUE(u.choose_equip_slot(ITEM_TYPE_SHIELD, -1, 0, 0, 0, mode, part, insert_at, false));
  EXPECT_EQ(part, 1);
  // Gloves without a hand of their own fit no hand marked right or left.
  EXPECT_TRUE(u.list_body_parts_for_item(ITEM_TYPE_GLOVES, 0).empty());
  EXPECT_EQ(u.list_body_parts_for_item(ITEM_TYPE_GLOVES, 2), std::vector<int16_t>{1});
}

TEST_F(unit_equipment, MakingRoomWithNothingInTheWayFailsCleanly)
{
  // Both hands useless: every candidate scores 0 and none names a piece to
  // drop, so making room has no blocker to pick from.
  u.body_part_usable.assign(2, 0);
  int16_t mode = 0, part = 0;
  int32_t insert_at = 0;
  EXPECT_FALSE(u.choose_equip_slot(ITEM_TYPE_WEAPON, -1, 0, 0, 0, mode, part, insert_at, true));
  EXPECT_EQ(part, -1);
  EXPECT_EQ(insert_at, -1);
  EXPECT_TRUE(u.inventory.empty());
}

TEST_F(unit_equipment, ReorganizingKeepsOneShieldAndSaysSoOnlyWhenSomethingChanged)
{
  hold(ITEM_TYPE_WEAPON, 0, 9001);
  u.reorganize_possessions();
  EXPECT_EQ(u.inventory.size(), 1u);
  EXPECT_EQ(last_announcement(), "");  // nothing changed, nothing said

  hold(ITEM_TYPE_SHIELD, 1, 9002);
  // A second shield on the same part gives the tidy-up something to remove: two shields go in and
  // one stays.
  hold(ITEM_TYPE_SHIELD, 1, 9003);
  u.reorganize_possessions();
  int shields = 0;
  for (const unit_inventory_itemst *e : u.inventory) shields += e->item->get_type() == ITEM_TYPE_SHIELD;
  EXPECT_EQ(shields, 1);
  EXPECT_EQ(last_announcement(), "Urist reorganizes his possessions.");

  gamemode = GAMEMODE_ADVENTURE;
  world.adventurer = &u;
  // The shield kept above plus this one makes two again.
  hold(ITEM_TYPE_SHIELD, 1, 9004);
  u.reorganize_possessions();
  shields = 0;
  for (const unit_inventory_itemst *e : u.inventory) shields += e->item->get_type() == ITEM_TYPE_SHIELD;
  EXPECT_EQ(shields, 1);
  EXPECT_EQ(reorganize_possessions_text(u), "You reorganize your possessions.");
  u.sex = 0;
  // The adventurer pointer still names this unit, so the return from "You" to the name comes from
  // the mode alone.
  gamemode = GAMEMODE_KEEPSTEAD;
  EXPECT_EQ(reorganize_possessions_text(u), "Urist reorganizes her possessions.");
}

}  // namespace
