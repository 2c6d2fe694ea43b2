// Writing a work: fetching the material, the writer's choice of chair, the
// material laid on the table, the writing time and the artifact it becomes.
#include <gtest/gtest.h>

#include <string>

#include "history/art_forms.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"

namespace {

// Takes a writing event through its stages in a 32 by 32 library that holds a near chair, a far
// chair with a table beside it, and a barrel as the writing material. Successive process_unit()
// calls pick up the material, choose a chair, lay the material on the table, run the timer down
// and turn the barrel into an artifact bearing the work. The event keeps its progress in
// work_flags, work_timer and the tagged item, so a test can preset these and enter at a later
// stage.
class write_event : public unit_action_map {
protected:
  write_event()
  {
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    // The library: the whole map, a room of the site's location.
    zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = 70;
    // The corners are inclusive, so 0 to 31 matches the room's 32 tiles a side and its 32 by 32
    // extents.
    zone->x1 = zone->y1 = 0, zone->x2 = zone->y2 = 31, zone->z = 0;
    zone->site_id = 5, zone->location_id = 2;
    zone->room.x = zone->room.y = 0, zone->room.width = zone->room.height = 32;
    zone->room.extents = new uint8_t[32 * 32];
    std::fill(zone->room.extents, zone->room.extents + 32 * 32, uint8_t(1));
    add(zone, BUILDING_LIST_ACTIVITY_ZONE);
    // Seen from a writer at x 4, this chair is 5 tiles away and the far one 20, but only the far
    // one at x 24 touches the table at x 25.
    near_chair = furniture(BUILDING_TYPE_CHAIR, 71, 9, 5, BUILDING_LIST_CHAIR);
    far_chair = furniture(BUILDING_TYPE_CHAIR, 72, 24, 5, BUILDING_LIST_CHAIR);
    table = furniture(BUILDING_TYPE_TABLE, 73, 25, 5, BUILDING_LIST_TABLE);

    figure.global_id = 40;
    world.history.figures.push_back(&figure);
    material = new item_barrelst(true);
    material->id = 90;
    world.items.all_items.push_back(material);
  }
  // Inventory entries and world lists are emptied before the barrel is deleted, so none of them is
  // left pointing at it. The figure is a member and is merely unlisted, while the events,
  // artifacts and written contents that a finished work creates are deleted here.
  ~write_event() override
  {
    for (const auto &u : units) {
      for (unit_inventory_itemst *e : u->inventory) delete e;
      u->inventory.clear();
    }
    world.history.figures.clear();
    for (history_eventst *e : world.history.events) delete e;
    world.history.events.clear();
    for (artifact_recordst *a : world.artifacts) delete a;
    world.artifacts.clear();
    for (written_contentst *w : world.written_contents) delete w;
    world.written_contents.clear();
    world.items.all_items.clear();
    world.buildings_in_use.clear();
    world.building_handler.clear();
    material->remove_from_world_lists();
    delete material;
  }
  void add(buildingst *b, int32_t list)
  {
    world.building_handler.all.push_back(b);
    world.building_handler.lists[list].push_back(b);
  }
  buildingst *furniture(int16_t type, int32_t id, int16_t x, int16_t y, int32_t list)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->id = id;
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    // The stage is set to the building's own stage count, so this works for chairs and tables
    // alike.
    b->set_stage(b->get_stage_count());
    add(b, list);
    return b;
  }
  // Makes a new entry and event for the unit, tagged with the shared barrel. It may be called
  // again in one test, and each call gives a separate event. The unit's own activity list is left
  // alone, since these tests call the event directly.
  activity_event_writest &open(unitst &u)
  {
    u.hist_figure_id = figure.global_id;
    activity_entryst *entry = new_activity_entry(10);
    auto *event = static_cast<activity_event_writest *>(entry->add_event(int16_t(ACTIVITY_EVENT_WRITE), -1));
    event->zone_id = zone->id, event->site_id = 5, event->location_id = 2;
    // Kind 0, category 3 and flag bit 4 (value 16); the finished work has to carry the same
    // category and flags in its reference.
    event->topic = {0, 3, 1 << 4};
    auto *tag = new activity_tagged_itemst();
    tag->role = 3;
    tag->item_id = material->id;
    // Bit 0 of the state is set while the material still has to be fetched, and picking it up
    // clears it.
    tag->state = 1;
    event->tagged_items.push_back(tag);
    add_activity_participant(event->participants, figure.global_id, u.id);
    return *event;
  }
  void move(unitst &u, int16_t x, int16_t y)
  {
    u.remove_occupancy();
    u.pos = {x, y, 0};
  }

  building_civzonest *zone = nullptr;
  buildingst *near_chair = nullptr, *far_chair = nullptr, *table = nullptr;
  history_figurest figure;
  itemst *material = nullptr;
  unit_situationst situation;
};

TEST_F(write_event, TheWriterTakesTheChairByTheTableWritesAndTheMaterialBecomesAnArtifact)
{
  unitst &u = make_unit(1, 4, 5);
  material->pos = {4, 5, 0};
  material->flags |= ITEM_FLAG_ON_GROUND;
  activity_event_writest &event = open(u);

  std::string name;
  event.get_name(name, u.id);
  EXPECT_EQ(name.rfind("Write about ", 0), 0u) << name;
  EXPECT_GT(name.size(), 12u);
  // A kind of -1 means no topic, so the name is the bare verb. The kind is put back to 0
  // afterwards because the finished work is checked for its topic.
  event.topic.kind = -1;
  event.get_name(name, u.id);
  EXPECT_EQ(name, "Write");
  event.topic.kind = 0;

  // Writer and barrel share the tile (4, 5), so the first turn takes the barrel up without any
  // walking.
  event.process_unit(situation, u);
  ASSERT_EQ(u.get_hauled_item(), material) << "taken up where it lay";
  EXPECT_EQ(event.tagged_items[0]->state & 1, 0);
  EXPECT_TRUE(material->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT));

  event.process_unit(situation, u);
  ASSERT_EQ(event.building_uses.size(), 1u);
  EXPECT_EQ(event.building_uses[0]->building_id, far_chair->id)
      << "20 tiles beside a table (score 0) beats 5 tiles without one";
  EXPECT_EQ(event.building_uses[0]->role, 1);
  EXPECT_EQ(u.path_goal.x, far_chair->centerx);
  EXPECT_EQ(u.path_goal_kind, 196);

  // The event sets a path goal but does not move the unit, so the test puts it on the chosen chair
  // by hand.
  move(u, 24, 5);
  event.process_unit(situation, u);
  EXPECT_EQ(u.get_hauled_item(), nullptr) << "the material lies on the table";
  ASSERT_EQ(table->contained_items.size(), 1u);
  EXPECT_EQ(table->contained_items[0]->item, material);
  EXPECT_EQ(event.work_flags, WORK_SEAT_CHOSEN | WORK_ON_TABLE | WORK_TABLE_DONE);
  // The time is a whole number of hundreds from 1500 to 3000, and this same turn has already used
  // one tick: 1500 reads as 1499 and 3000 as 2999, hence the remainder of 99.
  EXPECT_GE(event.work_timer, 1499);
  EXPECT_LE(event.work_timer, 2999);
  EXPECT_EQ(event.work_timer % 100, 99);

  event.work_timer = 2;
  event.process_unit(situation, u);
  EXPECT_TRUE(world.written_contents.empty()) << "a timer of 2 has one more turn";
  event.process_unit(situation, u);
  ASSERT_EQ(world.written_contents.size(), 1u);
  const written_contentst &work = *world.written_contents[0];
  EXPECT_EQ(work.author_hfid, 40);
  EXPECT_EQ(work.type, 10);
  ASSERT_EQ(work.refs.size(), 1u);
  auto *topic = dynamic_cast<general_ref_knowledge_scholar_flagst *>(work.refs[0]);
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->knowledge_category, 3);
  EXPECT_EQ(topic->knowledge_flags, 1 << 4);
  auto *barrel = static_cast<item_constructedst *>(material);
  ASSERT_EQ(barrel->improvements.size(), 1u);
  auto *writing = dynamic_cast<itemimprovement_writingst *>(barrel->improvements[0]);
  ASSERT_NE(writing, nullptr);
  // The improvement stores the work's id, which links the barrel to the entry in the world's
  // written contents.
  EXPECT_EQ(writing->contents, std::vector<int32_t>{work.id});
  EXPECT_TRUE(material->flags & ITEM_FLAG_ARTIFACT);
  ASSERT_EQ(world.artifacts.size(), 1u);
  EXPECT_EQ(world.artifacts[0]->item, material);
  ASSERT_EQ(world.history.events.size(), 1u);
  EXPECT_NE(u.get_status_counter(63), nullptr) << "a writer waits before its next work";
  EXPECT_TRUE(event.flags & ACTIVITY_EVENT_FINISHED);
}

TEST_F(write_event, MaterialCarriedOffTheTableOrAMissingZoneEndsTheEventWithoutAWork)
{
  unitst &u = make_unit(1, 24, 5);
  activity_event_writest &event = open(u);
  // The flags claim that the seat is taken and the table dealt with, which leads straight to the
  // writing. A timer of 1 would complete the work on this turn, so the absence of any work is due
  // to the barrel lying at x 22, two tiles from the writer at x 24.
  event.work_flags = WORK_SEAT_CHOSEN | WORK_ON_TABLE | WORK_TABLE_DONE;
  material->pos = {22, 5, 0};
  material->flags |= ITEM_FLAG_ON_GROUND;
  event.work_timer = 1;
  event.process_unit(situation, u);
  EXPECT_TRUE(event.flags & ACTIVITY_EVENT_FINISHED) << "two tiles away";
  EXPECT_TRUE(world.written_contents.empty());

  EXPECT_TRUE(event.tagged_items.empty()) << "the material is let go";

  // A zone id that matches no building ends the event when its turn comes, whereas an id of -1
  // makes is_over() true without a turn.
  activity_event_writest &lost = open(u);
  EXPECT_FALSE(lost.is_over());
  lost.zone_id = 99;
  lost.process_unit(situation, u);
  EXPECT_TRUE(lost.flags & ACTIVITY_EVENT_FINISHED);
  activity_event_writest &unplaced = open(u);
  unplaced.zone_id = -1;
  EXPECT_TRUE(unplaced.is_over());
}

}  // namespace
