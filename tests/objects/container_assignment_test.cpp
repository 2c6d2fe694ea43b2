// Bins and barrels handed to stockpiles: limits, one empty container of each
// kind, contents that no longer fit, held-back empties, walk groups, reserved
// tiles and piles that take from their linked piles.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/building_stockpile.h"
#include "objects/container_assignment.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/support/area_buildings.h"
#include "objects/support/item_links.h"
#include "keepstead/plotinfo.h"
#include "units/vehicle.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

struct ContainerAssignment : local_map_test {
  uint8_t saved_gatherwood = standingorder_gatherwood;

  ContainerAssignment()
  {
    make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
    // Two walk groups split at x 20, set after the map's own labelling.
    rebuild_walk_groups(world);
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, x < 20 ? 1 : 2);
    standingorder_gatherwood = 1;
  }
  ~ContainerAssignment() override { standingorder_gatherwood = saved_gatherwood; }

  // A pile over x1..x2 on row y that takes logs when `takes_wood`.
  static building_stockpilest *pile(int16_t x1, int16_t x2, int16_t y, int16_t bins, int16_t barrels,
                                    bool takes_wood = true)
  {
    static int32_t next_id = 1;
    auto *p = make_area_building<building_stockpilest>(BUILDING_TYPE_STOCKPILE, x1, y, x2, y);
    p->id = next_id++;
    world.building_handler.add(p, BUILDING_LIST_STOCKPILE);
    p->max_bins = bins;
    p->max_barrels = barrels;
    if (takes_wood) {
      p->settings.enable_categories(STOCKPILE_CATEGORY_ALL);
      p->settings.wood.mats = {1, 1};
    }
    return p;
  }

  static itemst *container(int16_t type, int16_t x, int16_t y, bool with_log = false)
  {
    itemst *item = item_handlerst_create_item(type, -1, 420, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(x, y, 0);
    if (with_log) {
      itemst *log = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, 420, 1, -1, false);
      log->add_to_world_lists(true);
      put_item_in(*item, *log);
    }
    return item;
  }

  static int32_t pile_of(itemst &item) { return container_stockpile_link(item)->stockpile_id; }

  // Lists the item on the pile as the pass would have.
  static void list_on(building_stockpilest &p, itemst &item, int16_t x)
  {
    p.container_type.push_back(item.get_type());
    p.container_item_id.push_back(item.id);
    p.container_x.push_back(x);
    p.container_y.push_back((int16_t)p.y1);
    *container_stockpile_link(item) = {p.id, x, (int16_t)p.y1};
  }
};

TEST_F(ContainerAssignment, FreeBinsAndBarrelsGoToPilesOnTheirWalkGroupWithinLimits)
{
  building_stockpilest *near = pile(2, 6, 2, 2, 1);
  building_stockpilest *far = pile(24, 28, 2, 5, 5);
  itemst *full1 = container(ITEM_TYPE_BIN, 1, 1, true);
  itemst *full2 = container(ITEM_TYPE_BIN, 1, 3, true);
  itemst *full3 = container(ITEM_TYPE_BIN, 1, 4, true);
  itemst *barrel = container(ITEM_TYPE_BARREL, 1, 5);
  assign_containers_to_stockpiles();

  // Two of the three bins reach the near pile; the far pile on another
  // walk group gets none.
  EXPECT_EQ(near->container_item_id.size(), 3u);
  int32_t on_near = 0;
  for (itemst *bin : {full1, full2, full3}) on_near += pile_of(*bin) == near->id;
  EXPECT_EQ(on_near, 2);
  EXPECT_EQ(pile_of(*barrel), near->id);
  EXPECT_TRUE(far->container_item_id.empty());
  // Each container holds its own tile.
  EXPECT_NE(near->container_x[0], near->container_x[1]);
  EXPECT_EQ(container_stockpile_link(*barrel)->stockpile_y, 2);
}

TEST_F(ContainerAssignment, CurrentContainersAreCheckedAgainstLimitsEmptiesAndContents)
{
  struct casest {
    const char *name;
    int16_t bin_limit;
    bool first_full, second_full;
    bool pile_takes_wood;
    size_t kept;
  };
  const casest cases[] = {
      {"a bin limit of 0 releases every bin", 0, true, true, true, 0},
      {"a second empty bin is released", 5, false, false, true, 1},
      {"bins whose contents no longer fit are released", 5, true, true, false, 0},
      {"full bins within the limit stay", 5, true, true, true, 2},
      {"a limit of 1 keeps one", 1, true, true, true, 1},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.name);
    building_stockpilest *p = pile(2, 6, 8, c.bin_limit, 0, c.pile_takes_wood);
    itemst *a = container(ITEM_TYPE_BIN, 2, 8, c.first_full);
    itemst *b = container(ITEM_TYPE_BIN, 3, 8, c.second_full);
    list_on(*p, *a, 2);
    list_on(*p, *b, 3);
    assign_containers_to_stockpiles();
    EXPECT_EQ(p->container_item_id.size(), c.kept);
    EXPECT_EQ(p->container_item_id.size(), p->container_x.size());
    int32_t linked = (pile_of(*a) == p->id) + (pile_of(*b) == p->id);
    EXPECT_EQ((size_t)linked, c.kept);
    for (itemst *item : {a, b}) {
      if (pile_of(*item) == -1) {
        EXPECT_EQ(container_stockpile_link(*item)->stockpile_x, -30000);
      }
    }
    // Leave this case's bins out of the next.
    for (itemst *item : world.items.all_items) item->flags |= ITEM_FLAG_FORBID;
    world.building_handler.clear();
  }
}

TEST_F(ContainerAssignment, HeldBackEmptyBinsAreNeverHandedOut)
{
  building_stockpilest *first = pile(2, 6, 2, 3, 0);
  building_stockpilest *second = pile(2, 6, 4, 3, 0);
  for (int16_t y = 10; y < 13; ++y) container(ITEM_TYPE_BIN, 1, y);
  itemst *full = container(ITEM_TYPE_BIN, 1, 14, true);

  assign_containers_to_stockpiles({2, 0});
  // One empty bin is left after holding two back; the full one is handed
  // out as well.
  EXPECT_EQ(first->container_item_id.size() + second->container_item_id.size(), 2u);
  EXPECT_NE(pile_of(*full), -1);

  // Nothing held back: each pile takes one empty bin, the third stays free.
  world.building_handler.clear();
  for (itemst *item : world.items.all_items)
    if (item->get_type() == ITEM_TYPE_BIN) release_container_from_stockpile(*item);
  first = pile(2, 6, 2, 3, 0);
  second = pile(2, 6, 4, 3, 0);
  assign_containers_to_stockpiles();
  EXPECT_EQ(first->container_item_id.size(), 2u);
  EXPECT_EQ(second->container_item_id.size(), 1u);
}

TEST_F(ContainerAssignment, APileWithoutAFreeTileReceivesNothing)
{
  building_stockpilest *p = pile(2, 3, 2, 5, 0);
  itemst *a = container(ITEM_TYPE_BIN, 2, 2, true);
  itemst *b = container(ITEM_TYPE_BIN, 3, 2, true);
  list_on(*p, *a, 2);
  list_on(*p, *b, 3);
  itemst *free_bin = container(ITEM_TYPE_BIN, 1, 1, true);
  assign_containers_to_stockpiles();
  EXPECT_EQ(pile_of(*free_bin), -1);
  EXPECT_EQ(p->container_item_id.size(), 2u);
}

TEST_F(ContainerAssignment, APileTakesFullBinsFromThePilesItTakesFrom)
{
  building_stockpilest *source = pile(2, 6, 2, 2, 0, true);
  building_stockpilest *target = pile(2, 6, 6, 2, 0, true);
  target->links.take_from_pile.push_back(source);
  itemst *full = container(ITEM_TYPE_BIN, 2, 2, true);
  itemst *empty = container(ITEM_TYPE_BIN, 3, 2);
  list_on(*source, *full, 2);
  list_on(*source, *empty, 3);
  // Only the full bin moves; the empty one stays with the source.
  assign_containers_to_stockpiles();
  EXPECT_EQ(pile_of(*full), target->id);
  ASSERT_EQ(target->container_item_id.size(), 1u);
  EXPECT_EQ(target->container_item_id[0], full->id);
  ASSERT_EQ(source->container_item_id.size(), 1u);
  EXPECT_EQ(source->container_item_id[0], empty->id);
  EXPECT_EQ(pile_of(*empty), source->id);
}

TEST_F(ContainerAssignment, ABinRidingInACartStaysWithTheCart)
{
  building_stockpilest *p = pile(2, 6, 2, 3, 0);
  itemst *cart = container(ITEM_TYPE_TOOL, 1, 1);
  static_cast<item_toolst *>(cart)->vehicle_id = 7;
  itemst *bin = container(ITEM_TYPE_BIN, 1, 1, true);
  put_item_in(*cart, *bin);
  assign_containers_to_stockpiles();
  EXPECT_EQ(pile_of(*bin), -1);
  EXPECT_TRUE(p->container_item_id.empty());
}

// A cart resting at its route's stop hands its bin on, but only to a pile
// the stop takes from; rolling, it keeps the bin.
TEST_F(ContainerAssignment, ABinInACartAtAStopGoesOnlyWhereTheStopTakesFrom)
{
  building_stockpilest *given = pile(2, 6, 2, 3, 0);
  building_stockpilest *taken = pile(2, 6, 4, 3, 0);
  itemst *cart = container(ITEM_TYPE_TOOL, 1, 1);
  auto *vehicle = new vehiclest();
  vehicle->id = 7;
  vehicle->route_id = 9;
  vehicle->idle_ticks = 6;
  world.vehicles.push_back(vehicle);
  static_cast<item_toolst *>(cart)->vehicle_id = 7;
  itemst *bin = container(ITEM_TYPE_BIN, 1, 1, true);
  put_item_in(*cart, *bin);
  auto *route = new hauling_routest();
  route->id = 9;
  auto *stop = new hauling_stopst();
  stop->pairs = {{given->id, 1}, {taken->id, 2}};  // gives to the first, takes from the second
  route->stops.push_back(stop);
  route->first_ids = {7};
  route->second_ids = {0};
  plotinfo.hauling_routes.list.push_back(route);

  vehicle->speed_x = 100;  // still rolling
  assign_containers_to_stockpiles();
  EXPECT_EQ(pile_of(*bin), -1);
  vehicle->speed_x = 0;
  assign_containers_to_stockpiles();
  EXPECT_EQ(pile_of(*bin), taken->id);
  EXPECT_TRUE(given->container_item_id.empty());

  std::erase(plotinfo.hauling_routes.list, route);
  delete route;
  std::erase(world.vehicles, vehicle);
  delete vehicle;
}

TEST_F(ContainerAssignment, ItemsThatAreNoContainersHaveNoPileLink)
{
  itemst *log = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, 420, 1, -1, false);
  EXPECT_EQ(container_stockpile_link(*log), nullptr);
  release_container_from_stockpile(*log);
  delete log;
}

}  // namespace
