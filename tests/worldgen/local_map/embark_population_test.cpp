// The replays of an embark tile's persistent record.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "defs/item_types.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/building_civzone.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "worldgen/world_data.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/local_map/embark_tile.h"
#include "world/support_columns.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "worldgen/local_map/embark_population.h"
#include "worldgen/support/stone_tile_map.h"

namespace {


// Stores things in a tile's record or in the world's pending lists, runs one replay function over
// a small map and checks both what reached the map and what stayed stored. Stored positions are
// absolute, so nearly all expectations come from subtracting the map's origin, which the tests set
// themselves. The fixtures save the global state they change and restore it afterwards, because
// the tests share one world. Replays that draw random numbers run under a pushed seed.
struct campfire_caset {
  const char *name;
  int32_t years, ticks;  // since the record was stored
  bool burning;
  // The timer expected on the map; it is read only for cases that still burn.
  int32_t remaining;
};

TEST(EmbarkPopulation, CampfiresBurnDownWhileTheTileIsAway)
{
  // The fire is stored with 14400 burn units and loses 144 a tick. After 99 ticks 14400 - 14256 =
  // 144 are left, and after 100 ticks none, so the first two cases sit on either side of going
  // out.
  const campfire_caset cases[] = {
      {"99 ticks", 0, 99, true, 144},
      {"100 ticks", 0, 100, false, 0},
      {"40 years (past 32 bits of burn units)", 40, 0, false, 0},
      {"a year and a tick", 1, 1, false, 0},
  };
  const int32_t saved_year = year, saved_ticks = season_count;
  const int32_t saved_origin[3] = {world.region_x, world.region_y, world.region_z};
  for (const campfire_caset &c : cases) {
    SCOPED_TRACE(c.name);
    make_stone_tile_map(4, 332);
    world.region_x = 16, world.region_y = 32, world.region_z = 100;
    midmap_tile_recordst record;
    record.year = 100, record.season_count = 403000;
    // Less the origin of (16 * 48, 32 * 48, 100), this is map tile (5, 7, 2).
    record.campfires.push_back({16 * 48 + 5, 32 * 48 + 7, 102, 144 * 100});
    // Added up as one tick count and then split again, so that ticks running past the end of a
    // year carry into the next one.
    const int64_t now = int64_t(record.year) * TICKS_PER_YEAR + record.season_count +
                        int64_t(c.years) * TICKS_PER_YEAR + c.ticks;
    year = int32_t(now / TICKS_PER_YEAR), season_count = int32_t(now % TICKS_PER_YEAR);
    push_random_seed(5);
    replay_tile_campfires(world, record);
    pop_random_generator();
    // The entry is used up even when the fire has gone out, so a later replay can't light it
    // again.
    EXPECT_TRUE(record.campfires.empty());
    const uint16_t tile = world.get_tiletype(5, 7, 2);
    if (c.burning) {
      EXPECT_EQ(tile, 67);
      ASSERT_EQ(world.campfires.size(), 1u);
      EXPECT_EQ(world.campfires[0]->timer, c.remaining);
      EXPECT_EQ(world.campfires[0]->x, 5);
      EXPECT_EQ(world.campfires[0]->z, 2);
    } else {
      // A fire that burnt out leaves one of three tiles, and any of them will do.
      EXPECT_TRUE(tile >= 238 && tile <= 240) << tile;
      EXPECT_TRUE(world.campfires.empty());
    }
    // Each case gets a new map: the burning case leaves a campfire in the world, and the cases
    // after it expect none.
    free_stone_tile_map();
  }
  year = saved_year, season_count = saved_ticks;
  world.region_x = saved_origin[0], world.region_y = saved_origin[1], world.region_z = saved_origin[2];
}

}  // namespace

namespace {

// Makes an event with a single marked tile at block-local (x, y), whose maker goes into the first
// slot. The caller must hand it to a block or to the pending list, which then owns it.
block_square_event_spoorst *spoor_at(int32_t year_of, int32_t tick, int32_t x, int32_t y, int32_t age, int32_t maker)
{
  auto *event = new block_square_event_spoorst();
  event->year = year_of, event->year_tick = tick;
  event->flag_word[x][y] = 1;
  event->age[x][y] = age;
  event->maker[0][x][y] = maker;
  return event;
}

// One pending entry is spread over four parallel vectors, so they must grow together. Block x and
// y are absolute travel units and z is an absolute level.
void add_pending(block_square_event_spoorst *event, int16_t bx, int16_t by, int16_t bz)
{
  world.stored_spoor.events.push_back(event);
  world.stored_spoor.block_x.push_back(bx);
  world.stored_spoor.block_y.push_back(by);
  world.stored_spoor.block_z.push_back(bz);
}

// The map's origin is mid-level tile (1, 2), so its first block is travel
// unit (3, 6) and level 0 is absolute 100.
class pending_spoor_test : public ::testing::Test {
protected:
  int32_t saved[3] = {};
  void SetUp() override
  {
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z;
    make_stone_tile_map(3, 332);
    world.region_x = 1, world.region_y = 2, world.region_z = 100;
  }
  void TearDown() override
  {
    free_stone_tile_map();
    // Whatever the merge left pending still belongs to this list, so it is deleted here before the
    // list is reset.
    for (block_square_event_spoorst *e : world.stored_spoor.events) delete e;
    world.stored_spoor = {};
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2];
  }
  // Takes map tile coordinates, not block numbers: x = 16 means the second block. Returns null
  // when the block has no spoor.
  static block_square_event_spoorst *block_spoor(int16_t x, int16_t y, int16_t z)
  {
    for (block_square_eventst *e : world.get_map_block(x, y, z)->block_events)
      if (e->get_type() == BLOCK_EVENT_SPOOR) return static_cast<block_square_event_spoorst *>(e);
    return nullptr;
  }
};

TEST_F(pending_spoor_test, PendingSpoorJoinsReplacesOrIsDropped)
{
  // Block (0, 0) already has spoor from year 10; block (1, 0) has none.
  world.get_map_block(0, 0, 1)->block_events.push_back(spoor_at(10, 0, 2, 2, 100, 7));
  // The block at x = 16 is travel unit 4, the one the older pending event aims at.
  world.get_map_block(16, 0, 1)->block_events.push_back(spoor_at(10, 0, 2, 2, 500, 7));
  add_pending(spoor_at(10, 1, 2, 2, 10, 8), 3, 6, 101);   // newer: replaces, shifted by 144
  add_pending(spoor_at(9, 0, 5, 5, 10, 9), 4, 6, 101);    // older than the block's: dropped
  add_pending(spoor_at(11, 0, 3, 4, 20, 6), 5, 6, 101);   // a block without spoor: taken as it is
  // Absolute level 140 is map level 40, which this map doesn't have.
  add_pending(spoor_at(11, 0, 3, 4, 20, 6), 3, 6, 140);   // a level off the map: dropped
  add_pending(spoor_at(11, 0, 3, 4, 20, 6), 9, 6, 101);   // another tile: stays pending
  // One call handles the tile's 3 by 3 blocks, here travel units 3 to 5 across. That is why units
  // 4 and 5 are dealt with while 9 isn't.
  merge_pending_spoor(world, 3, 6);

  // Four of the five entries leave the list, whether they were merged, taken over or dropped.
  ASSERT_EQ(world.stored_spoor.events.size(), 1u);
  EXPECT_EQ(world.stored_spoor.block_x[0], 9);
  const block_square_event_spoorst *first = block_spoor(0, 0, 1);
  EXPECT_EQ(first->maker[0][2][2], 8);
  // The pending event is one tick later than the block's own, and its age of 10 comes out as 154.
  EXPECT_EQ(first->age[2][2], 10 + 144);
  // The tile's occupancy flag must be set along with the event.
  EXPECT_TRUE(world.get_occupancy(2, 2, 1) & OCC_SPOOR);
  const block_square_event_spoorst *second = block_spoor(16, 0, 1);
  // The block keeps its own maker, and the next check shows that no trace of the dropped event
  // appeared at (5, 5).
  EXPECT_EQ(second->maker[0][2][2], 7);
  EXPECT_EQ(second->flag_word[5][5], 0);
  const block_square_event_spoorst *third = block_spoor(32, 0, 1);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->year, 11);
  EXPECT_EQ(third->maker[0][3][4], 6);
  // The event's tile (3, 4) is local to its block, so on the map it is (35, 4).
  EXPECT_TRUE(world.get_occupancy(32 + 3, 4, 1) & OCC_SPOOR);
}

}  // namespace

namespace {

// Sets up one artifact remembered at absolute (816, 96), the corner of mid-level tile (17, 2), on
// a map of solid rock. The fixture owns the record, while its item is released together with all
// other items.
class lost_artifact_test : public ::testing::Test {
protected:
  int32_t saved_z = 0;
  artifact_recordst *artifact = nullptr;
  void SetUp() override
  {
    saved_z = world.region_z;
    world.region_z = 100;
    make_stone_tile_map(3, 215, 101);
    artifact = new artifact_recordst(true);
    artifact->item = item_handlerst_create_item(ITEM_TYPE_STATUE, -1, 0, 0, -1, false);
    artifact->abs_tile_x = 768 + 48, artifact->abs_tile_y = 2 * 48;
    artifact->subregion_id = 5;
    // Something other than -1, so that the test can see the value being cleared.
    artifact->position_value = 9;
    world.artifacts.push_back(artifact);
  }
  void TearDown() override
  {
    world.artifacts.clear();
    delete artifact;
    free_all_items();
    free_stone_tile_map();
    world.region_z = saved_z;
  }
};

// Calls place_lost_artifacts three times: with no open tile, for the wrong mid-level tile, and for
// the right one with a floor. Only the last may change the record.
TEST_F(lost_artifact_test, ALostArtifactLiesOnAPassableTileOrKeepsItsRecord)
{
  push_random_seed(2);
  // Solid rock everywhere: no place to lie, and the record stays.
  place_lost_artifacts(world, 0, 0, 768 + 48, 2 * 48);
  EXPECT_EQ(artifact->abs_tile_x, 768 + 48);
  EXPECT_EQ(artifact->position_value, 9);
  // Another tile's artifact is left alone.
  map_set_tiletype(world, 11, 12, 1, 332);
  // A floor exists by now, but x 768 is the neighbouring tile to the west, so the position in the
  // record doesn't match.
  place_lost_artifacts(world, 0, 0, 768, 2 * 48);
  EXPECT_EQ(artifact->abs_tile_x, 768 + 48);
  // One floor: the artifact lies there and forgets where it was.
  place_lost_artifacts(world, 0, 0, 768 + 48, 2 * 48);
  pop_random_generator();
  // This value stands for no remembered position.
  EXPECT_EQ(artifact->abs_tile_x, -1000000);
  EXPECT_EQ(artifact->abs_tile_z, -1000000);
  EXPECT_EQ(artifact->position_value, -1);
  // Only one tile of the map was opened, so the random choice has a single possible result.
  EXPECT_EQ(artifact->item->pos.x, 11);
  EXPECT_EQ(artifact->item->pos.y, 12);
  EXPECT_EQ(artifact->item->pos.z, 1);
}

}  // namespace

namespace {

// An empty map whose origin is mid-level tile (2, 3) at level 100, so absolute (96, 144, 100) is
// map tile (0, 0, 0). The tests below add items, buildings and artifact records freely, and
// TearDown clears them all.
class stored_items_test : public ::testing::Test {
protected:
  int32_t saved[3] = {};
  void SetUp() override
  {
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z;
    world.region_x = 2, world.region_y = 3, world.region_z = 100;
    make_stone_tile_map(3, 332, 101);
  }
  void TearDown() override
  {
    for (artifact_recordst *a : world.artifacts) delete a;
    world.artifacts.clear();
    // Buildings go first, while the items they contain still exist.
    world.building_handler.clear();
    free_all_items();
    free_stone_tile_map();
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2];
  }
  // The new item lies nowhere yet: its x stays at -30000 until something places it.
  static itemst *new_item() { return item_handlerst_create_item(ITEM_TYPE_STATUE, -1, 0, 0, -1, false); }
};

TEST_F(stored_items_test, StoredItemsGoBackIntoWhatHeldThemOrOntoTheGround)
{
  // A table centred on (20, 21, 1) stands where a building of the record is
  // gone.
  buildingst *table = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  table->x1 = table->x2 = table->centerx = 20;
  table->y1 = table->y2 = table->centery = 21;
  table->z = 1;
  // Registers the table with the building handler; a building that is merely created is in none of
  // its lists.
  table->add_to_kind_lists(true);
  ASSERT_TRUE(table->is_actual());

  itemst *in_gone_container = new_item();
  itemst *in_gone_building = new_item();
  itemst *moved_artifact = new_item();
  moved_artifact->flags |= ITEM_FLAG_ARTIFACT;
  auto *artifact = new artifact_recordst(true);
  artifact->item = moved_artifact;
  // A position that is set means the artifact is remembered in another place, and that outranks
  // the stored entry.
  artifact->abs_tile_x = 5;  // remembered elsewhere now
  world.artifacts.push_back(artifact);

  midmap_tile_recordst record;
  const int32_t ox = 2 * 48, oy = 3 * 48;
  // After the absolute position come the ids of the container and the building that held the item,
  // with -1 for none. No item has id 999999, so this one falls to the ground at (7, 8, 1).
  record.stored_items.push_back({in_gone_container, ox + 7, oy + 8, 101, 999999, -1, 0});
  // No building has id 888888, but the table stands on the stored tile (20, 21) and takes the item
  // in.
  record.stored_items.push_back({in_gone_building, ox + 20, oy + 21, 101, -1, 888888, 0});
  record.stored_items.push_back({moved_artifact, ox + 9, oy + 9, 101, -1, -1, 0});
  EXPECT_TRUE(replay_stored_items(world, record));
  // The artifact's entry goes as well, although the artifact was not placed.
  EXPECT_TRUE(record.stored_items.empty());

  EXPECT_EQ(in_gone_container->pos.x, 7);
  EXPECT_EQ(in_gone_container->pos.y, 8);
  EXPECT_EQ(in_gone_container->pos.z, 1);
  ASSERT_EQ(table->contained_items.size(), 1u);
  EXPECT_EQ(in_gone_building->pos.x, 20);
  EXPECT_EQ(moved_artifact->pos.x, -30000) << "an artifact remembered elsewhere is not placed";
  EXPECT_EQ(artifact->abs_tile_x, 5);
}

}  // namespace

namespace {

// An item is taken away only if both its record id and its number match.
TEST_F(stored_items_test, ItemsCarriedOffBeforeAreTakenAwayAgain)
{
  itemst *made[3];
  for (int32_t i = 0; i < 3; ++i) {
    made[i] = new_item();
    made[i]->tile_record_id = 77;
    // Numbers start at 1, so the listed number 2 is made[1].
    made[i]->tile_record_number = i + 1;
  }
  // Has the same number under another record id, so it has to stay.
  itemst *other_tile = new_item();
  other_tile->tile_record_id = 78;
  other_tile->tile_record_number = 2;
  midmap_tile_recordst record;
  // No item carries number 40, and such a leftover number must do no harm.
  record.gone_item_numbers = {2, 40};
  remove_taken_items(world, record, 77);
  std::vector<itemst *> &all = world.items.all_items;
  // made[1] has been destroyed by now, so the pointer is only compared and must not be followed.
  EXPECT_EQ(std::count(all.begin(), all.end(), made[1]), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), made[0]), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), made[2]), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), other_tile), 1);
  EXPECT_EQ(record.gone_item_numbers.size(), 2u) << "the numbers stay for the next build";
}

}  // namespace

namespace {

// An inn location of site 4 owned by entity 9, and one zone over it at
// (10..14, 10..14, 1).
class tavern_test : public stored_items_test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  std::vector<historical_entityst *> saved_entities;
  historical_entityst *owner = nullptr;
  building_civzonest *zone = nullptr;

  // Extends the base set-up, which must run first because it makes the map. Everything is then
  // linked by id: the zone names site 4 and its location 2, and the site's entity link leads to
  // entity 9.
  void SetUp() override
  {
    stored_items_test::SetUp();
    saved_data = world.world_data;
    world.world_data = &data;
    auto *site = new world_sitest();
    site->id = 4;
    site->buildings.push_back(new abstract_buildingst(8));
    site->buildings.back()->id = 2;
    auto *link = new entity_site_linkst();
    link->site_id = 4, link->entity_id = 9, link->flags = 1;
    site->entity_links.push_back(link);
    data.sites.push_back(site);
    // The owner is found by id in a list kept sorted: entities other tests
    // left behind would hide it.
    saved_entities.swap(world.entities);
    owner = new historical_entityst();
    owner->id = 9;
    world.entities.push_back(owner);
    zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->x1 = zone->y1 = 10, zone->x2 = zone->y2 = 14, zone->z = 1;
    zone->site_id = 4, zone->location_id = 2;
    zone->add_to_kind_lists(true);
  }
  void TearDown() override
  {
    // Drops the test's own entity, so that the swap brings back exactly the list that was there
    // before.
    world.entities.clear();
    saved_entities.swap(world.entities);
    delete owner;
    for (entity_site_linkst *link : data.sites[0]->entity_links) delete link;
    data.sites[0]->entity_links.clear();
    world.world_data = saved_data;
    // The base part comes last, in the reverse order of SetUp, so the zone and barrels go together
    // with the map.
    stored_items_test::TearDown();
  }
  // Puts an empty barrel on level 1, the zone's level, and registers it so that it can be found
  // among the world's items.
  static itemst *barrel_at(int16_t x, int16_t y)
  {
    itemst *barrel = item_handlerst_create_item(ITEM_TYPE_BARREL, -1, 0, 0, -1, false);
    barrel->place_on_ground(false, x, y, 1, false);
    barrel->add_to_world_lists(true);
    return barrel;
  }
  // Searches all items, since a drink knows its holder. Comparing the outermost holder works
  // because the barrels stand on the ground and nothing holds them in turn.
  static std::vector<itemst *> drinks_in(const itemst &barrel)
  {
    std::vector<itemst *> out;
    for (itemst *item : world.items.all_items)
      if (item->get_type() == ITEM_TYPE_DRINK) {
        item_holderst holder;
        item->get_outermost_holder(holder, false);
        if (holder.kind == ITEM_HOLDER_ITEM && holder.holder == &barrel) out.push_back(item);
      }
    return out;
  }
};

TEST_F(tavern_test, EmptyBarrelsOfAnInnGetOneOfTheOwnersDrinksEach)
{
  itemst *inside[3] = {barrel_at(11, 11), barrel_at(12, 12), barrel_at(13, 13)};
  itemst *outside = barrel_at(20, 20);
  // The zone's bounds are inclusive, so (10, 10) is inside it. This barrel is passed over because
  // of the stone in it, not because of its place.
  itemst *holding = barrel_at(10, 10);
  itemst *stone = item_handlerst_create_item(ITEM_TYPE_STATUE, -1, 0, 0, -1, false);
  move_item_into_container(*stone, *holding);
  push_random_seed(8);
  stock_tavern_drinks(world);  // the owner brews nothing: barrels stay empty
  for (itemst *b : inside) EXPECT_TRUE(drinks_in(*b).empty());

  owner->drink_mat_types = {420, 421, 422};
  // The two lists are parallel: type 420 goes with index 1, 421 with 2 and 422 with 3.
  owner->drink_mat_indices = {1, 2, 3};
  stock_tavern_drinks(world);
  pop_random_generator();
  for (itemst *b : inside) {
    const std::vector<itemst *> drinks = drinks_in(*b);
    ASSERT_EQ(drinks.size(), 1u);
    // A full barrel is one stack of 40.
    EXPECT_EQ(drinks[0]->get_stack_size(), 6000 / 150);
    EXPECT_GE(drinks[0]->get_mat_type(), 420);
    EXPECT_LE(drinks[0]->get_mat_type(), 422);
    // Type and index must come from the same entry: 421 - 419 gives 2. Two separate random picks
    // would soon break this.
    EXPECT_EQ(drinks[0]->get_mat_index(), drinks[0]->get_mat_type() - 419);
    EXPECT_TRUE(drinks[0]->flags & (1u << 14));
  }
  EXPECT_TRUE(drinks_in(*outside).empty());
  EXPECT_TRUE(drinks_in(*holding).empty()) << "a barrel holding anything is never filled";
  // A second zone over the same barrels finds them full.
  stock_tavern_drinks(world);
  for (itemst *b : inside) EXPECT_EQ(drinks_in(*b).size(), 1u);
}

TEST(EmbarkPopulation, ABodyOfFiveYearsCountsAsOldAndOneWithoutItsUnitOnlyStopsWaiting)
{
  const int32_t saved_year = year;
  year = 210;
  // In year 210 a death in 205 is five years back and counts as aged; one in 206 is only four
  // years back.
  EXPECT_TRUE(corpse_is_aged(205));
  EXPECT_FALSE(corpse_is_aged(206));
  year = saved_year;

  itemst *item = item_handlerst_create_item(ITEM_TYPE_CORPSE, -1, 0, 0, -1, false);
  item->add_to_world_lists(true);
  // The corpse's unit and flags live in a component class, which is reached by a cast from the
  // plain item.
  auto *body = dynamic_cast<item_body_componentst *>(item);
  ASSERT_NE(body, nullptr);
  body->unit_id = 123456;  // no such unit
  // Two flags are set, so the check below can tell clearing the pending one from clearing the
  // whole word.
  body->corpse_flags = CORPSE_PENDING_BODY_UPDATE | CORPSE_BONE;
  update_pending_corpses(world);
  EXPECT_EQ(body->corpse_flags, uint32_t(CORPSE_BONE));
  // This test has no fixture to free the items, so it removes its own.
  item_list_remove_and_destroy(item, true);
}

}  // namespace

namespace {

// Runs the whole replay once with something in nearly every list of the record. Lists of things
// put back are emptied, while lists that correct a newly built tile stay, since the next build
// makes the same buildings and items again.
TEST_F(stored_items_test, TheRecordReplaysOnceAndKeepsWhatEveryBuildReplays)
{
  // A table this build made anew that was carried off before, and one that
  // was not.
  buildingst *taken = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  // Key and id together identify a building the tile build makes; id 5 is in the record's
  // building_ids and id 6 isn't.
  taken->tile_record_key = 77, taken->site_building_id = 5;
  taken->x1 = taken->x2 = taken->centerx = 3, taken->y1 = taken->y2 = taken->centery = 3, taken->z = 1;
  taken->add_to_kind_lists(true);
  buildingst *kept = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  kept->tile_record_key = 77, kept->site_building_id = 6;
  kept->add_to_kind_lists(true);
  // A stored chair whose centre was at absolute (ox + 30, oy + 31, 101).
  buildingst *stored = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
  // The stored chair is in no list and its position is zero, so where it ends up can only come
  // from the record.
  stored->x1 = stored->x2 = stored->centerx = 0, stored->y1 = stored->y2 = stored->centery = 0, stored->z = 0;

  midmap_tile_recordst record;
  record.key = 77;
  record.building_ids = {5};
  record.gone_item_numbers = {9};
  record.alterations.push_back(new creation_zone_pwg_alteration_campst());
  const int32_t ox = 2 * 48, oy = 3 * 48;
  record.campfires.push_back({ox + 1, oy + 1, 101, 1});
  record.stored_items.push_back({new_item(), ox + 4, oy + 4, 101, -1, -1, 0});
  // Absolute (126, 175, 101) less the origin (96, 144, 100) gives the expected centre (30, 31) on
  // level 1.
  record.stored_buildings.push_back({stored, ox + 30, oy + 31, 101});
  embark_tile_requestst request;
  request.tile_index = 77;
  // The depth of the generator stack; the replay must pop each generator it pushes, or later draws
  // would come from the wrong one.
  const int16_t depth = mt_cur_buffer;
  push_random_seed(3);
  replay_tile_record(world, record, request);
  pop_random_generator();
  EXPECT_EQ(mt_cur_buffer, depth);

  const auto &in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
  // Only the address is looked up, as the building itself may be gone.
  EXPECT_EQ(std::count(in_play.begin(), in_play.end(), taken), 0) << "made again and taken away";
  EXPECT_EQ(std::count(in_play.begin(), in_play.end(), kept), 1);
  EXPECT_EQ(std::count(in_play.begin(), in_play.end(), stored), 1);
  EXPECT_EQ(stored->centerx, 30);
  EXPECT_EQ(stored->centery, 31);
  EXPECT_EQ(stored->z, 1);
  EXPECT_TRUE(record.campfires.empty());
  EXPECT_TRUE(record.stored_items.empty());
  EXPECT_TRUE(record.stored_buildings.empty());
  EXPECT_EQ(record.building_ids, std::vector<int32_t>{5});
  EXPECT_EQ(record.gone_item_numbers, std::vector<int32_t>{9});
  EXPECT_EQ(record.alterations.size(), 1u);
}

}  // namespace

namespace {

// Lists four figure ids in a death alteration: two without a nemesis record, one unknown and one
// that has its record already. Only the first two may get a new one.
TEST(EmbarkPopulation, DeadFiguresWithoutARecordGetOneUnderOneGenerator)
{
  std::vector<history_figurest *> made;
  for (int32_t id : {10, 11, 13}) {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->flags.resize(64);
    world.history.figures.push_back(figure);
    made.push_back(figure);
  }
  // Figure 13 already has its record.
  nemesis_requestst existing;
  existing.figure = made[2];
  const nemesis_recordst *kept = make_nemesis_from_spec(existing);
  // Taken after figure 13 got its record, so the expected growth of 2 stands for figures 10 and 11
  // alone.
  const size_t before = world.nemesis.all.size();

  midmap_tile_recordst record;
  record.key = 500;
  auto *deaths = new creation_zone_pwg_alteration_location_deathst();
  deaths->remains.figure_ids = {10, 11, 12, 13};  // 12 names no figure
  // An alteration of another kind comes first, to show that the search passes over it and goes on
  // to the deaths.
  record.alterations.push_back(new creation_zone_pwg_alteration_campst());
  record.alterations.push_back(deaths);
  const int16_t depth = mt_cur_buffer;
  raise_dead_figures(world, record);
  // However many figures are raised, the generator stack must be back at its old depth.
  EXPECT_EQ(mt_cur_buffer, depth);
  EXPECT_EQ(world.nemesis.all.size(), before + 2);
  EXPECT_NE(made[0]->nemesis_id, -1);
  EXPECT_NE(made[1]->nemesis_id, -1);
  EXPECT_EQ(made[2]->nemesis_id, kept->id);

  // The records are dropped before the figures they were made for are deleted.
  world.nemesis.all.clear();
  for (history_figurest *figure : made) delete figure;
  world.history.figures.clear();
}

}  // namespace
