// Reading a book: fetching it, the reader's choice of chair, the reading
// time, what the reader takes in, and the chair and the book freed again.
#include <gtest/gtest.h>

#include <string>

#include "history/art_forms.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "history/figure_knowledge_profile.h"
#include "units/activity_turns.h"
#include "units/activity_visit_agenda.h"
#include "units/unit_meetings.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"

namespace {

// Takes one reader through a reading event turn by turn, each turn being a call of process_unit().
// The fixture lays out a 32 by 32 zone with two chairs, a table, a figure and a book, and open()
// starts an event that has this book tagged. The first turn fetches the book, the next chooses a
// seat, and once the reader has settled a timer runs down until the event finishes and frees what
// it held. The tests change the starting state or shorten the timer to reach each step, so the
// order of their turns matters.
constexpr int32_t WORK_ID = 300;

// Fills lists of the global world and empties them again at the end. The figure is a plain member
// that the world only points to, so its list is cleared but not deleted, unlike the written works.
class read_event : public unit_action_map {
protected:
  read_event()
  {
    // Marks the walk groups as up to date, so the ones set next are used as they are. With all
    // cells in group 1, the reader can reach the book and both chairs.
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = 70;
    zone->x1 = zone->y1 = 0, zone->x2 = zone->y2 = 31, zone->z = 0;
    // The same site and location that open() gives the event; one test changes the location here
    // to take the event's place away.
    zone->site_id = 5, zone->location_id = 2;
    zone->room.x = zone->room.y = 0, zone->room.width = zone->room.height = 32;
    zone->room.extents = new uint8_t[32 * 32];
    // One byte per cell, all set, so the zone covers its whole rectangle.
    std::fill(zone->room.extents, zone->room.extents + 32 * 32, uint8_t(1));
    add(zone, BUILDING_LIST_ACTIVITY_ZONE);
    // A reader starting at x 4 is 5 tiles from this chair and 20 from the other. The table stands
    // beside the far one, so a choice by table and a choice by distance would differ.
    near_chair = furniture(BUILDING_TYPE_CHAIR, 71, 9, 5, BUILDING_LIST_CHAIR);
    far_chair = furniture(BUILDING_TYPE_CHAIR, 72, 24, 5, BUILDING_LIST_CHAIR);
    table = furniture(BUILDING_TYPE_TABLE, 73, 25, 5, BUILDING_LIST_TABLE);

    figure.global_id = 40;
    world.history.figures.push_back(&figure);
    auto *work = new written_contentst();
    work->id = WORK_ID;
    work->type = 17;  // an encyclopedia
    world.written_contents.push_back(work);
    auto *codex = new item_bookst(true);
    codex->id = 90;
    auto *pages = new itemimprovement_pagesst();
    // The book leads to its text by id: an improvement with pages lists the written content.
    pages->contents = {WORK_ID};
    codex->improvements.push_back(pages);
    book = codex;
    world.items.all_items.push_back(book);
  }
  ~read_event() override
  {
    for (const auto &u : units) {
      // Only the inventory entries are deleted here; the book one of them may point to is deleted
      // once, below.
      for (unit_inventory_itemst *e : u->inventory) delete e;
      u->inventory.clear();
    }
    world.history.figures.clear();
    for (written_contentst *w : world.written_contents) delete w;
    world.written_contents.clear();
    world.items.all_items.clear();
    world.buildings_in_use.clear();
    world.building_handler.clear();
    // Taken out of the world's lists before it is deleted, so that none of them keeps a pointer to
    // it.
    book->remove_from_world_lists();
    delete book;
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
    b->set_stage(b->get_stage_count());
    add(b, list);
    return b;
  }
  // Starts a new entry on each call, with the unit tied to the fixture's figure and added as a
  // participant under both ids. The entry owns the event, and the caller gets a reference.
  activity_event_readst &open(unitst &u)
  {
    u.hist_figure_id = figure.global_id;
    activity_entryst *entry = new_activity_entry(11);
    auto *event = static_cast<activity_event_readst *>(entry->add_event(int16_t(ACTIVITY_EVENT_READ), -1));
    event->zone_id = zone->id, event->site_id = 5, event->location_id = 2;
    // Role 2 marks the tagged item as the book to be read.
    event->tag_item(2, book->id);
    add_activity_participant(event->participants, figure.global_id, u.id);
    u.activities.push_back(entry->id);
    return *event;
  }
  static void move(unitst &u, int16_t x, int16_t y)
  {
    // Must come before the position changes, since it clears the tile the unit is leaving.
    u.remove_occupancy();
    u.pos = {x, y, 0};
  }
  static bool has_users(buildingst &b)
  {
    const building_use_listsst *lists = b.get_use_lists();
    return lists && !lists->ids.empty();
  }

  building_civzonest *zone = nullptr;
  buildingst *near_chair = nullptr, *far_chair = nullptr, *table = nullptr;
  history_figurest figure;
  itemst *book = nullptr;
  unit_situationst situation;
};

TEST_F(read_event, TheReaderTakesTheNearestChairReadsItsTimeAndLearnsWhatTheBookHolds)
{
  unitst &u = make_unit(1, 4, 5);
  // The book lies on the reader's own tile, so the first turn can take it up without walking.
  book->pos = {4, 5, 0};
  book->flags |= ITEM_FLAG_ON_GROUND;
  activity_event_readst &event = open(u);
  std::string name;
  event.get_name(name, u.id);
  EXPECT_EQ(name.rfind("Read ", 0), 0u) << name;

  unit_behaviour_choicest choice;
  ASSERT_TRUE(propose_current_activity_turn(u, choice, situation)) << "the reader's turn";
  EXPECT_EQ(choice.event, &event);

  event.process_unit(situation, u);
  ASSERT_EQ(u.get_hauled_item(), book) << "taken up where it lay";
  EXPECT_TRUE(book->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT));

  event.process_unit(situation, u);
  ASSERT_EQ(event.building_uses.size(), 1u);
  EXPECT_EQ(event.building_uses[0]->building_id, near_chair->id) << "a table beside a chair is no matter to a reader";
  EXPECT_EQ(event.building_uses[0]->role, 0);
  EXPECT_TRUE(has_users(*near_chair));
  EXPECT_EQ(u.path_goal.x, near_chair->centerx);
  EXPECT_EQ(u.path_goal_kind, 194);

  move(u, 9, 5);
  event.process_unit(situation, u);
  // The time starts as a multiple of 100 from 1500 to 3000, and this turn has already used one
  // tick: 1500 gives 1499 and 3000 gives 2999, which is why the remainder is 99.
  EXPECT_GE(event.work_timer, 1499);
  EXPECT_LE(event.work_timer, 2999);
  EXPECT_EQ(event.work_timer % 100, 99);

  // Shortened to skip the long wait: the first turn leaves 1 and the second reaches 0, which
  // finishes the reading.
  event.work_timer = 2;
  event.process_unit(situation, u);
  EXPECT_FALSE(event.flags & ACTIVITY_EVENT_FINISHED) << "a timer of 2 has one more turn";
  event.process_unit(situation, u);
  EXPECT_TRUE(event.flags & ACTIVITY_EVENT_FINISHED);
  ASSERT_NE(figure.info, nullptr);
  ASSERT_NE(figure.info->knowledge, nullptr);
  EXPECT_EQ(figure.info->knowledge->known_written_contents, std::vector<int32_t>{WORK_ID});
  // This comes from the work's type, 17, while the list checked above comes from its id.
  EXPECT_TRUE(figure.info->knowledge->topic_words[4] & 0x2000) << "an encyclopedia teaches its topic";

  // The event lets go of what it held: the chair and the book are free.
  EXPECT_FALSE(has_users(*near_chair));
  EXPECT_TRUE(event.building_uses.empty());
  EXPECT_FALSE(book->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT));
  EXPECT_FALSE(book->flags & ITEM_FLAG_CLAIMED);
  EXPECT_EQ(event.get_unit_status(&u), 1);
}

TEST_F(read_event, AReaderWithoutAFreeChairReadsWhereItStands)
{
  unitst &u = make_unit(1, 4, 5);
  // Both chairs are given another user before the reader looks for a seat.
  add_building_user(world.buildings_in_use, near_chair, 9, 7);
  add_building_user(world.buildings_in_use, far_chair, 9, 7);
  activity_event_readst &event = open(u);
  book->pos = {4, 5, 0};
  book->flags |= ITEM_FLAG_ON_GROUND;
  event.process_unit(situation, u);
  event.process_unit(situation, u);
  EXPECT_TRUE(event.building_uses.empty()) << "a chair in use is never chosen";
  // The flag records that the choice has been made, not that a chair was found.
  EXPECT_EQ(event.work_flags & WORK_SEAT_CHOSEN, WORK_SEAT_CHOSEN);
  EXPECT_GT(event.work_timer, 0) << "reading began on the spot";
}

TEST_F(read_event, AReaderWalksToTheBookAndLosesTheEventWithItsPlaceOrItsBook)
{
  unitst &u = make_unit(1, 4, 5);
  // The book is 16 tiles away along x, so the first turn can only set a path to it. Goal kind 193
  // stands for the walk to the book, where 194 above was the walk to the chair.
  book->pos = {20, 7, 0};
  book->flags |= ITEM_FLAG_ON_GROUND;
  activity_event_readst &event = open(u);
  EXPECT_EQ(event.get_unit_status(&u), 0);
  EXPECT_EQ(event.get_unit_status(nullptr), 6);
  event.process_unit(situation, u);
  EXPECT_EQ(u.path_goal.x, 20);
  EXPECT_EQ(u.path_goal.y, 7);
  EXPECT_EQ(u.path_goal_kind, 193);

  zone->location_id = 3;  // the zone was given to another location
  // Asking for the status is more than a query: when the place is gone, this call also finishes
  // the event and releases the book.
  EXPECT_EQ(event.get_unit_status(&u), 18);
  EXPECT_TRUE(event.flags & ACTIVITY_EVENT_FINISHED);
  EXPECT_FALSE(book->flags & ITEM_FLAG_CLAIMED) << "the book is free again";
  // Put back, so that the second event can fail only for want of its book.
  zone->location_id = 2;

  activity_event_readst &bookless = open(u);
  // The event holds its tags by raw pointer, so they are deleted before the list is cleared.
  for (activity_tagged_itemst *t : bookless.tagged_items) delete t;
  bookless.tagged_items.clear();
  EXPECT_EQ(bookless.get_unit_status(&u), 19);
  EXPECT_TRUE(bookless.is_over());
}

// A visitor come to study counts each finished reading as a sitting of its
// study, and its figure remembers the library.
TEST_F(read_event, AVisitorsReadingCountsTowardItsStudyAndItsMemoryOfThePlace)
{
  unitst &u = make_unit(1, 9, 5);
  auto *agenda = new unit_visit_recordst();
  agenda->goals = {{VISIT_STEP_PRAY}, {VISIT_STEP_STUDY}};
  set_visit_record(u, agenda);
  activity_event_readst &event = open(u);
  book->pos = {9, 5, 0};
  book->flags |= ITEM_FLAG_ON_GROUND;
  event.process_unit(situation, u);  // takes the book
  event.process_unit(situation, u);  // sits down where it stands, on the chair
  // One tick left, so the next turn finishes the reading.
  event.work_timer = 1;
  event.process_unit(situation, u);
  ASSERT_TRUE(event.flags & ACTIVITY_EVENT_FINISHED);
  // A goal's countdown stays at -1 until something sets it, so only the study goal was touched.
  EXPECT_EQ(agenda->goals[0].countdown, -1) << "a prayer is no study";
  EXPECT_GE(agenda->goals[1].countdown, 10);
  EXPECT_LE(agenda->goals[1].countdown, 20);
  located_fact_entryst *record = get_location_record(u, 5, 2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->words[LOCATION_RECORD_TALLY], 10);
  set_visit_record(u, nullptr);
}

TEST_F(read_event, AnItemFlyingAsAProjectileStaysInUseWhenTheEventLetsItGo)
{
  unitst &u = make_unit(1, 4, 5);
  activity_event_readst &event = open(u);
  // Gives the book a second reason to be in use besides the event.
  book->general_refs.push_back(make_general_ref(GENERAL_REF_PROJECTILE));
  dismiss_activity_event(event, true);
  EXPECT_FALSE(book->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT));
  // The claim outlasts the event because the projectile still needs the item; only the event's own
  // reference and tag are removed.
  EXPECT_TRUE(book->flags & ITEM_FLAG_CLAIMED);
  EXPECT_TRUE(event.tagged_items.empty());
}

}  // namespace
