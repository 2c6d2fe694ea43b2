// Putting an object away: the spot chosen in the zone, the unit's turns from
// taking the item up to setting it down, the clock that ends a forgotten
// event, and the event's saved record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/compressed_file.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity_store_object.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"

namespace {

// Puts an item away in a zone, one step for each turn of the unit: take it up, choose a spot and
// walk, set it down. Opening the activity creates the event, the proposal offers it to the unit as
// long as it is unfinished, and a separate clock ends it when no turn comes. The spot is picked by
// a score over the zone's tiles. The fixture supplies a three-tile zone on a map of one walk
// group, and on the way out frees the inventory entries still held, though not the items in them.
// The last test sends the event through a file and back.
class store_object : public unit_action_map {
protected:
  store_object()
  {
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = 70;
    zone->z = 0;
    zone->room.x = 10, zone->room.y = 10, zone->room.width = 3, zone->room.height = 1;
    zone->room.extents = new uint8_t[3]{1, 1, 1};
    // The event knows its zone by id alone, so the zone must be listed here to be found.
    world.building_handler.all.push_back(zone);
  }
  ~store_object() override
  {
    for (const auto &u : units) {
      for (unit_inventory_itemst *e : u->inventory) delete e;
      u->inventory.clear();
    }
  }
  // A gem the unit holds in a hand, listed among the world's items.
  itemst &held_gem(unitst &u)
  {
    auto *gem = new item_gemst(true);
    // The id is fixed, so a test can hold only one such gem.
    gem->id = 90;
    world.items.all_items.push_back(gem);
    gem->flags |= ITEM_FLAG_IN_CONTAINER;
    // Holding is recorded on both sides: a reference on the gem names the unit, and an inventory
    // entry on the unit points to the gem.
    general_refst *holder = make_general_ref(GENERAL_REF_UNIT_HOLDER);
    holder->set_id(u.id);
    gem->general_refs.push_back(holder);
    auto *entry = new unit_inventory_itemst();
    entry->item = gem;
    entry->mode = INVENTORY_WEAPON;
    u.inventory.push_back(entry);
    return *gem;
  }
  // The low four bits give the tile within its 16 by 16 block. Bits are added, so earlier marks on
  // a tile stay.
  static void mark(int16_t x, int16_t y, uint32_t bits) { block_at(x, y, 0)->occupancy[x & 15][y & 15] |= bits; }

  building_civzonest *zone = nullptr;
};

TEST_F(store_object, TheSpotIsAFreeTileBeforeOneWithAUnitBeforeOneWithItems)
{
  unitst &u = make_unit(1, 5, 5);
  // Each tile of the zone gets its own state: items at x 10, a unit at 11, nothing at 12.
  mark(10, 10, OCC_ITEMS);
  mark(11, 10, OCC_UNIT);
  int16_t x = -1, y = -1, z = -1;
  ASSERT_TRUE(choose_store_spot(u, *zone, x, y, z));
  EXPECT_EQ(x, 12) << "the empty tile scores 10000";
  EXPECT_EQ(y, 10);
  EXPECT_EQ(z, 0);
  // With the last empty tile gone, x 10 and 12 both score 9000 and lose to the 9999 of x 11.
  mark(12, 10, OCC_ITEMS);
  ASSERT_TRUE(choose_store_spot(u, *zone, x, y, z));
  EXPECT_EQ(x, 11) << "a standing unit (9999) beats items (9000)";

  // The zone's tiles move to group 2 while the unit still stands in group 1.
  for (int16_t tx = 10; tx <= 12; ++tx) set_walk_group(world, tx, 10, 0, 2);
  EXPECT_FALSE(choose_store_spot(u, *zone, x, y, z)) << "nothing it can reach";
}

TEST_F(store_object, TheUnitTakesTheItemUpCarriesItThereAndSetsItDown)
{
  unitst &u = make_unit(1, 5, 5);
  itemst &gem = held_gem(u);
  activity_event_store_objectst *event = open_store_object_activity(u, gem.id, zone->id, -1);
  ASSERT_EQ(u.activity_ids_b.size(), 1u);
  EXPECT_EQ(world.activities.size(), 1u);
  EXPECT_EQ(world.activities[0]->type, ACTIVITY_KIND_STORE_OBJECT);

  unit_behaviour_choicest choice;
  ASSERT_TRUE(propose_store_object_turn(u, choice));
  EXPECT_EQ(choice.event, event);

  unit_situationst situation;
  // A count is planted so that the reset by the unit's turn can be seen.
  event->ticks_unattended = 500;
  // The first turn changes only how the gem is held; no walking goal is checked until the next
  // one.
  event->process_unit(situation, u);
  EXPECT_EQ(event->ticks_unattended, 0);
  ASSERT_EQ(u.inventory.size(), 1u);
  EXPECT_EQ(u.inventory[0]->mode, INVENTORY_HAULED) << "taken up into the hauled mode";

  event->process_unit(situation, u);
  // -30000 marks a spot not yet chosen.
  EXPECT_NE(event->x, -30000) << "a spot is chosen";
  EXPECT_EQ(u.path_goal.x, event->x) << "and walked to";
  EXPECT_FALSE(event->flags & ACTIVITY_EVENT_FINISHED);

  u.remove_occupancy();
  // One tile west of the spot is close enough to set the gem down; the unit need not stand on it.
  u.pos = {int16_t(event->x - 1), event->y, event->z};
  event->process_unit(situation, u);
  EXPECT_TRUE(u.inventory.empty());
  EXPECT_EQ(gem.pos.x, event->x) << "set down on the spot";
  EXPECT_TRUE(gem.flags & ITEM_FLAG_ON_GROUND);
  EXPECT_TRUE(event->flags & ACTIVITY_EVENT_FINISHED);
  // The choice still holds the earlier proposal, so it is cleared before asking again.
  choice = unit_behaviour_choicest();
  EXPECT_FALSE(propose_store_object_turn(u, choice)) << "a finished event asks for no turn";
  delete &gem;  // while its block still stands
}

TEST_F(store_object, AMissingZoneOrItemElsewhereEndsTheEvent)
{
  unitst &u = make_unit(1, 5, 5);
  itemst &gem = held_gem(u);
  unit_situationst situation;
  // The fixture's zone is 70, so 71 finds nothing.
  activity_event_store_objectst *gone = open_store_object_activity(u, gem.id, 71, -1);
  gone->process_unit(situation, u);
  EXPECT_TRUE(gone->flags & ACTIVITY_EVENT_FINISHED) << "no such zone";

  // The gem is still in the first unit's hand, and this second unit holds nothing.
  unitst &other = make_unit(2, 8, 8);
  activity_event_store_objectst *far = open_store_object_activity(other, gem.id, zone->id, -1);
  far->process_unit(situation, other);
  EXPECT_TRUE(far->flags & ACTIVITY_EVENT_FINISHED) << "the event never walks its unit to the item";
}

TEST_F(store_object, AnUnattendedEventEndsAfterAThousandTicks)
{
  unitst &u = make_unit(1, 5, 5);
  activity_event_store_objectst *event = open_store_object_activity(u, 90, zone->id, -1);
  // One tick short of the limit leaves the event running; the next call ends it. No gem is needed,
  // since only the clock is tested.
  for (int i = 0; i < STORE_OBJECT_UNATTENDED_LIMIT - 1; ++i) advance_store_object_events();
  EXPECT_FALSE(event->flags & ACTIVITY_EVENT_FINISHED);
  advance_store_object_events();
  EXPECT_TRUE(event->flags & ACTIVITY_EVENT_FINISHED);
}

TEST(store_object_file, TheEventComesBackFieldForField)
{
  scratch_working_folder cwd;
  activity_event_store_objectst event;
  event.event_id = 3;
  event.item_id = 90;
  event.x = 11, event.y = 10, event.z = 0;
  event.furniture_id = 44;
  event.zone_id = 70;
  event.ticks_unattended = 12;
  {
    compressed_filest file;
    // Compression is turned off before opening, and the reader below must match the writer.
    file.compressed = false;
    ASSERT_TRUE(file.open("store.dat", false));
    // The type goes first because the reader needs it to build the right class before that object
    // can read its own fields.
    file.write_int16(int16_t(event.get_type()));
    event.write(file);
    // The file is closed before the same name is opened for reading.
    ASSERT_TRUE(file.close());
  }
  compressed_filest file;
  file.compressed = false;
  ASSERT_TRUE(file.open("store.dat", true));
  std::unique_ptr<activity_eventst> back(read_activity_event_type(file));
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->read(file, 3557));
  auto &e = dynamic_cast<activity_event_store_objectst &>(*back);
  EXPECT_EQ(e.event_id, 3);
  EXPECT_EQ(e.item_id, 90);
  EXPECT_EQ(e.x, 11);
  EXPECT_EQ(e.y, 10);
  EXPECT_EQ(e.z, 0);
  EXPECT_EQ(e.furniture_id, 44);
  EXPECT_EQ(e.zone_id, 70);
  EXPECT_EQ(e.ticks_unattended, 12);
  EXPECT_FALSE(e.is_over());
  // Losing its zone is enough to make the event count as over.
  e.zone_id = -1;
  EXPECT_TRUE(e.is_over());
}

}  // namespace
