// A building leaving play: its tiles, links, contents and a lost masterwork.

#include <gtest/gtest.h>

#include "history/crime.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "keepstead/report.h"
#include "keepstead/view_sheet.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/machine.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"

namespace {

// Puts buildings on a two-level map, takes them out of play with remove_from_world or
// discard_building, and looks at what stays behind: tiles, items, links, units, reports and
// machine networks. The place helper lists a building and marks its tiles, which gives removal
// something to undo, and held_bar gives it contents. Whatever a test needs from a building, such
// as its id, is read before the removal, and afterwards the test looks at the surroundings. Global
// state such as the standing order is put back by the destructor or at the end of the test that
// changed it.
struct RemovalTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  uint8_t saved_order = standingorder_forbid_toppled_building_items;
  RemovalTest() { make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1); }
  ~RemovalTest() override
  {
    world.machine_handler.clear();
    next_building_global_id = saved_next_id;
    standingorder_forbid_toppled_building_items = saved_order;
  }

  // Covers both corners inclusive on level 1. The type number must belong to T, because the cast
  // is unchecked. The centre uses integer division, so a building from 14 to 15 gets (14 + 15) / 2
  // = 14.
  template <class T>
  static T *place(int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = x1;
    b->y1 = y1;
    b->x2 = x2;
    b->y2 = y2;
    b->centerx = (x1 + x2) / 2;
    b->centery = (y1 + y2) / 2;
    b->z = 1;
    b->add_to_kind_lists(true);
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y) b->set_tile_occupancy(x, y);
    return b;
  }

  // The building's entry and the caller share the returned pointer, which lets a test follow the
  // bar after the building is gone.
  static item_barst *held_bar(building_actualst &b, int16_t use_mode)
  {
    auto *bar = new item_barst(false);
    bar->mat_type = 0;
    b.add_contained_item(bar)->use_mode = use_mode;
    return bar;
  }
};

TEST_F(RemovalTest, ContentsScatterAroundAndTheTilesAreFreed)
{
  auto *table = place<building_tablest>(BUILDING_TYPE_TABLE, 10, 10, 10, 10);
  table->construction_stage = 1;
  item_barst *bar = held_bar(*table, 2);
  EXPECT_NE(world.get_building_occupancy(10, 10, 1), 0);
  standingorder_forbid_toppled_building_items = 1;
  // Copied out first, because the lookup below happens after the table has left play.
  const int32_t id = table->id;
  table->remove_from_world(false, false, true);
  EXPECT_EQ(find_building(id), nullptr);
  EXPECT_EQ(world.get_building_occupancy(10, 10, 1), 0);
  // On the ground within a tile of the table, forbidden by the order.
  EXPECT_TRUE(bar->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_LE(std::abs(bar->pos.x - 10), 1);
  EXPECT_LE(std::abs(bar->pos.y - 10), 1);
  EXPECT_EQ(bar->pos.z, 1);
  EXPECT_TRUE(bar->flags & ITEM_FLAG_FORBID);
  EXPECT_FALSE(bar->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
}

TEST_F(RemovalTest, DestroyedContentsAndFarmPlotsLeavePlay)
{
  auto *chair = place<building_chairst>(BUILDING_TYPE_CHAIR, 12, 12, 12, 12);
  item_barst *bar = held_bar(*chair, 0);
  chair->remove_from_world(true, false, false);
  EXPECT_TRUE(bar->flags & ITEM_FLAG_REMOVED);

  auto *farm = place<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 14, 14, 15, 15);
  item_barst *seed = held_bar(*farm, 0);
  // The first argument, which had the chair's contents destroyed, is false here, and the seed is
  // removed all the same: a farm plot does not drop what it holds.
  farm->remove_from_world(false, false, false);
  EXPECT_TRUE(seed->flags & ITEM_FLAG_REMOVED);
}

TEST_F(RemovalTest, WithNowhereToFallTheContentsAreDestroyed)
{
  // Walls all round and under a one-tile building on the top level.
  for (int16_t x = 19; x <= 21; ++x)
    for (int16_t y = 19; y <= 21; ++y) set_tile(x, y, 1, TILETYPE_VEIN_WALL);
  // The walls fill the whole square from (19, 19) to (21, 21), the statue's own tile included, so
  // nothing within one tile of it can take the bar.
  auto *statue = place<building_statuest>(BUILDING_TYPE_STATUE, 20, 20, 20, 20);
  item_barst *bar = held_bar(*statue, 0);
  // All three arguments are false, so the bar is lost for want of room and not by request.
  statue->remove_from_world(false, false, false);
  EXPECT_TRUE(bar->flags & ITEM_FLAG_REMOVED);
}

TEST_F(RemovalTest, ALostMasterworkIsAnnouncedWhenItsMakerIsKnown)
{
  add_figure(70, "Urist");
  auto *door = place<building_doorst>(BUILDING_TYPE_DOOR, 5, 5, 5, 5);
  door->design = new building_designst();
  // Quality 5 and an id1 that finds a figure together bring the report. The hatch below has the
  // same quality but an id1 of 71, which finds nobody.
  door->design->quality = 5;
  door->design->id1 = 70;
  door->design->id4 = -1;
  const size_t events = world.history.events.size();
  // The second argument asks for the loss to be announced; the tests on other subjects pass false.
  door->remove_from_world(false, true, false);
  EXPECT_NE(last_report_text().find("A masterwork of "), std::string::npos);
  EXPECT_NE(last_report_text().find("has been lost!"), std::string::npos);
  EXPECT_EQ(world.history.events.size(), events);  // no creation event to name

  auto *hatch = place<building_hatchst>(BUILDING_TYPE_HATCH, 6, 6, 6, 6);
  hatch->design = new building_designst();
  hatch->design->quality = 5;
  hatch->design->id1 = 71;  // no such figure
  // An id4 other than -1 does not help: without a figure for id1, neither a report nor an event is
  // added.
  hatch->design->id4 = 3;
  const size_t reports = world.reports.reports.size();
  hatch->remove_from_world(false, true, false);
  EXPECT_EQ(world.reports.reports.size(), reports);
  EXPECT_EQ(world.history.events.size(), events);
}

TEST_F(RemovalTest, APartLeavesItsNetworkAndLinksAreCut)
{
  auto *west = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 2, 2, 2, 2);
  west->construction_stage = 1;
  link_building(west);
  auto *east = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 3, 2, 3, 2);
  // The gears stand side by side at x = 2 and x = 3, so the second joins the machine of the first
  // instead of founding its own.
  link_building(east);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  EXPECT_EQ(world.machine_handler.all[0]->components.size(), 2u);
  east->remove_from_world(false, false, false);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  EXPECT_EQ(world.machine_handler.all[0]->components.size(), 1u);
  // The machine outlives the lost part, and its demand now fits the single gear that remains.
  EXPECT_EQ(world.machine_handler.all[0]->consumed_power, 5);

  auto *pile = place<building_stockpilest>(BUILDING_TYPE_STOCKPILE, 8, 8, 9, 9);
  auto *shop = place<building_workshopst>(BUILDING_TYPE_WORKSHOP, 20, 8, 22, 10);
  // The link is recorded at both ends. Removing the pile has to clear the shop's end as well, or
  // the shop would keep pointing at a building out of play.
  link_pile_gives_to(pile->links, pile, shop);
  ASSERT_EQ(shop->profile.links.take_from_pile.size(), 1u);
  pile->remove_from_world(false, false, false);
  EXPECT_TRUE(shop->profile.links.take_from_pile.empty());
}

TEST_F(RemovalTest, UnitsHeadingForTheBuildingTheRoomListAndSentencesForgetIt)
{
  auto *bed = place<building_bedst>(BUILDING_TYPE_BED, 4, 4, 4, 4);
  auto *table = place<building_tablest>(BUILDING_TYPE_TABLE, 6, 4, 6, 4);
  unitst walker, other;
  walker.target_building = bed;
  other.target_building = table;
  world.units_active = {&walker, &other};
  // The bed's id stands on both sides of the table's, so removal must take out each copy and not
  // stop at the first.
  plotinfo.room_building_ids = {bed->id, table->id, bed->id};
  for (int32_t prison : {bed->id, table->id}) {
    plotinfo.punishments.push_back(new punishmentst());
    plotinfo.punishments.back()->prison_building_id = prison;
  }
  bed->remove_from_world(false, false, false);
  EXPECT_EQ(walker.target_building, nullptr);
  EXPECT_EQ(other.target_building, table);
  EXPECT_EQ(plotinfo.room_building_ids, std::vector<int32_t>{table->id});
  // The sentence itself stays on the list; only its prison is reset to -1.
  EXPECT_EQ(plotinfo.punishments[0]->prison_building_id, -1);
  EXPECT_EQ(plotinfo.punishments[1]->prison_building_id, table->id);
  // Both units are local variables, so the world must drop its pointers to them before the test
  // returns.
  world.units_active.clear();
  plotinfo.room_building_ids.clear();
  for (punishmentst *p : plotinfo.punishments) delete p;
  plotinfo.punishments.clear();
}

TEST_F(RemovalTest, WhatTheBuildingHeldUpOverOpenSpaceDrops)
{
  // With the floor opened, the table is all that holds up a bar lying on its tile.
  map_set_tiletype(world, 10, 10, 1, TILETYPE_OPEN_SPACE);
  auto *table = place<building_tablest>(BUILDING_TYPE_TABLE, 10, 10, 10, 10);
  auto *resting = new item_barst(false);
  resting->move_to_ground(10, 10, 1);
  auto *beside = new item_barst(false);
  beside->move_to_ground(11, 10, 1);
  // Neither bar is among the table's contents, so the fall comes from the lost support and not
  // from the scattering of contents.
  table->remove_from_world(false, false, false);
  EXPECT_FALSE(resting->flags & ITEM_FLAG_ON_GROUND);
  ASSERT_TRUE(resting->has_general_ref_kind(GENERAL_REF_PROJECTILE));
  EXPECT_TRUE(beside->flags & ITEM_FLAG_ON_GROUND) << "outside the footprint, on a floor";
  // The bar's last reference leads to its projectile, which is deleted here so that it does not
  // carry over into another test.
  delete_projectile(find_projectile(resting->general_refs.back()->get_id()));
}

TEST_F(RemovalTest, InAdventureModeTheViewIsLitAnew)
{
  const int32_t saved_mode = gamemode;
  updatelightstate = 0;
  place<building_tablest>(BUILDING_TYPE_TABLE, 4, 4, 4, 4)->remove_from_world(false, false, false);
  EXPECT_EQ(updatelightstate, 0);
  // The second removal differs from the first in nothing that matters but the mode, so the raised
  // flag is owed to the mode.
  gamemode = GAMEMODE_ADVENTURE;
  place<building_tablest>(BUILDING_TYPE_TABLE, 6, 4, 6, 4)->remove_from_world(false, false, false);
  EXPECT_EQ(updatelightstate, 1);
  gamemode = saved_mode;
  updatelightstate = 0;
}

TEST_F(RemovalTest, DiscardingAsksForJobsAndARedrawAndDeletesOnlyListedBuildings)
{
  const uint8_t saved_des = assigndesjobs, saved_bld = assignbuildingjobs, saved_view = game.view_refresh_request;
  // Starting from 0 makes each request show up as a change to 1.
  assigndesjobs = assignbuildingjobs = game.view_refresh_request = 0;
  auto *unlisted = new building_tablest(true);  // made as a loader makes it
  // The building is in no list, so discarding it raises the three requests but leaves the object
  // allocated, and the test deletes it itself.
  discard_building(unlisted);
  EXPECT_EQ(unlisted->flags & BUILDING_FLAG_REMOVED, 0u);  // still whole
  EXPECT_EQ(assigndesjobs, 1);
  EXPECT_EQ(assignbuildingjobs, 1);
  EXPECT_EQ(game.view_refresh_request, 1);
  delete unlisted;
  // A sheet showing the discarded building no longer names it; one showing
  // another building keeps it.
  view_sheetst &sheet = game.main_interface.view_sheet;
  auto *shown = place<building_tablest>(BUILDING_TYPE_TABLE, 4, 4, 4, 4);
  auto *other = place<building_tablest>(BUILDING_TYPE_TABLE, 6, 4, 6, 4);
  sheet.kind = VIEW_SHEET_BUILDING;
  sheet.id = shown->id;
  discard_building(shown);
  // The sheet refers to its building by id, so an id left in place would name something that no
  // longer exists.
  EXPECT_EQ(sheet.id, -1);
  sheet.id = other->id;
  discard_building(place<building_tablest>(BUILDING_TYPE_TABLE, 8, 4, 8, 4));
  EXPECT_EQ(sheet.id, other->id);
  reset_view_sheet_state(sheet);
  assigndesjobs = saved_des;
  assignbuildingjobs = saved_bld;
  game.view_refresh_request = saved_view;
}

TEST_F(RemovalTest, ToppledItemsAreForbiddenDuringASiegeOnlyWhenTheOrderSaysSo)
{
  // Order 2 depends on a siege, whereas order 1 in the first test forbids the item with no
  // invasion at all.
  standingorder_forbid_toppled_building_items = 2;
  // Topples a new table in column x and tells whether its bar came out forbidden. The calls use 4,
  // 8 and 12, far enough apart that bars scattered by one tile never meet the next table.
  auto topple = [&](int32_t x) {
    auto *table = place<building_tablest>(BUILDING_TYPE_TABLE, x, 10, x, 10);
    item_barst *bar = held_bar(*table, 0);
    table->remove_from_world(false, false, true);
    return (bar->flags & ITEM_FLAG_FORBID) != 0;
  };
  EXPECT_FALSE(topple(4));
  auto *invasion = new invasionst();
  invasion->flags = 1;  // not yet under way
  plotinfo.invasions.list.push_back(invasion);
  EXPECT_FALSE(topple(8));
  // Going from 1 to 3 adds only the bit of value 2, so that bit decides whether the invasion
  // counts as a siege.
  invasion->flags = 3;  // under way, its civilisation unknown
  EXPECT_TRUE(topple(12));
  plotinfo_clear_invasions(plotinfo.invasions);
}

TEST_F(RemovalTest, AChainLetsItsCreatureGoWithTheChainOn)
{
  auto *chain = place<building_chainst>(BUILDING_TYPE_CHAIN, 7, 7, 7, 7);
  auto *links = new item_chainst(false);
  chain->add_contained_item(links)->use_mode = 2;
  unitst dog;
  dog.id = 5;
  dog.pos.x = dog.pos.y = 7;
  dog.pos.z = 1;
  // The tie is built from three pieces: this flag, the dog's reference carrying the chain's id,
  // and the chain's chained_unit pointer. Removal has to undo the dog's side too.
  dog.flags1 |= UNIT_FLAGS1_CHAINED;
  dog.general_refs.push_back(make_general_ref(GENERAL_REF_BUILDING_CHAIN));
  dog.general_refs.back()->set_id(chain->id);
  world.units_all = {&dog};
  chain->chained_unit = &dog;
  chain->remove_from_world(false, false, false);
  EXPECT_FALSE(dog.flags1 & UNIT_FLAGS1_CHAINED);
  EXPECT_TRUE(dog.general_refs.empty());
  // The chain item passes from the building's contents to the dog and is worn, instead of falling
  // to the ground as other contents do.
  ASSERT_EQ(dog.inventory.size(), 1u);
  EXPECT_EQ(dog.inventory[0]->item, links);
  EXPECT_EQ(dog.inventory[0]->mode, INVENTORY_WORN);
  EXPECT_FALSE(links->flags & ITEM_FLAG_ON_GROUND);
  // The dog is a local variable, so the item's references are cut and the inventory entries freed
  // before it goes out of scope.
  links->remove_all_refs(2);
  for (unit_inventory_itemst *entry : dog.inventory) delete entry;
  dog.inventory.clear();
  world.units_all.clear();
}

}  // namespace
