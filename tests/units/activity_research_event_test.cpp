// The research of a location's scholars: who stays in it, and the writing
// down of a topic that no work of the world covers yet.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item/itemdef_tool.h"
#include "defs/tool_instrument_vocab.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity_research_event.h"
#include "units/proposers/location_outings.h"
#include "units/scholar_knowledge.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/walk_groups.h"

namespace {

constexpr int32_t SITE = 5, LOCATION = 2;

// Tests drive the research turn by turn: open() puts a unit into a new research event, and each
// process_unit call is one turn of that unit with no game loop in between. Figure, post, zone and
// blank carry matching ids, so the scholar qualifies unless a test changes one of them.
class research_event : public unit_action_map {
protected:
  research_event()
  {
    // The walk groups are filled in by hand: tiles 0 to 31 both ways share group 1, so a scholar
    // standing at x 20 counts as connected to the zone.
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    // The library's reading room: the west half of the map.
    zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = 70;
    zone->x1 = zone->y1 = 0, zone->x2 = 15, zone->y2 = 31, zone->z = 0;
    zone->site_id = SITE, zone->location_id = LOCATION;
    zone->room.x = zone->room.y = 0, zone->room.width = 16, zone->room.height = 32;
    // One byte for each tile of the room, 16 * 32 = 512, all set to 1 so that no tile of the
    // rectangle is left out.
    zone->room.extents = new uint8_t[16 * 32];
    std::fill(zone->room.extents, zone->room.extents + 16 * 32, uint8_t(1));
    world.building_handler.all.push_back(zone);
    world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(zone);

    // What a scholar knows hangs on this figure and not on the unit; scholar() copies the id 40
    // into the unit to join the two.
    figure.global_id = 40;
    world.history.figures.push_back(&figure);
    post.type = OCCUPATION_SCHOLAR;
    post.site_id = SITE, post.location_id = LOCATION;

    scroll_def.tool_use = {TOOL_USE_CONTAIN_WRITING};
    blank = new item_toolst(true);
    blank->id = 90;
    blank->subtype_def = &scroll_def;
    blank->pos = {10, 10, 0};
    blank->flags |= ITEM_FLAG_ON_GROUND;
    world.items.all_items.push_back(blank);
    // The blank is entered both in the list of all items and in that of the tools. Neither entry
    // may outlive it, so the destructor empties both lists before it deletes the blank.
    tools().push_back(blank);
    saved_gamemode = gamemode;
    saved_year = year;
    year = 250;
    push_random_seed(23);
  }
  ~research_event() override
  {
    pop_random_generator();
    gamemode = saved_gamemode;
    year = saved_year;
    // post is a member of this fixture and the units only point at it, so they have to let go of
    // it before it is destroyed.
    for (const auto &u : units) {
      u->occupations.clear();
      set_visit_record(*u, nullptr);
    }
    world.history.figures.clear();
    for (written_contentst *w : world.written_contents) delete w;
    world.written_contents.clear();
    world.items.all_items.clear();
    tools().clear();
    books().clear();
    world.building_handler.clear();
    delete blank;
    delete book;
  }
  static std::vector<itemst *> &tools() { return *world.items.list(item_type_list_number(ITEM_TYPE_TOOL)); }
  static std::vector<itemst *> &books() { return *world.items.list(item_type_list_number(ITEM_TYPE_BOOK)); }

  unitst &scholar(int16_t x, int16_t y)
  {
    // The id is always 1, and the figure and post are shared, so a test that needs another scholar
    // has to clear the first one away before.
    unitst &u = make_unit(1, x, y);
    u.hist_figure_id = figure.global_id;
    u.occupations.push_back(&post);
    return u;
  }
  activity_event_researchst &open(unitst &u)
  {
    activity_entryst *entry = new_activity_entry(ACTIVITY_KIND_RESEARCH);
    auto *event = dynamic_cast<activity_event_researchst *>(entry->add_event(int16_t(ACTIVITY_EVENT_RESEARCH), -1));
    event->site_id = SITE, event->location_id = LOCATION, event->zone_id = zone->id;
    // Membership is kept on both sides: the event lists the unit, and the unit lists the activity.
    // A scholar who leaves must be gone from both.
    add_activity_participant(event->participants, u.hist_figure_id, u.id);
    add_unique_to_binary_vector(entry->id, u.activities);
    return *event;
  }
  // A book in the world whose one work teaches the topic.
  void write_down(int32_t category, int32_t flag)
  {
    // The topic is reached from the book in steps: the pages improvement lists the id of the work,
    // and the work carries a reference with category and flag. The book is kept in a single field,
    // so a second call needs the first book deleted before.
    written_contentst *work = written_content_new();
    auto *topic = new general_ref_knowledge_scholar_flagst();
    topic->knowledge_category = category;
    topic->knowledge_flags = flag;
    work->refs.push_back(topic);
    work->ref_styles.push_back(0);
    book = new item_bookst(true);
    book->id = 91;
    auto *pages = new itemimprovement_pagesst();
    pages->contents.push_back(work->id);
    book->improvements.push_back(pages);
    books().push_back(book);
  }
  // Turns until the unit has tried to write (its pause begins), at most 200.
  void turns_until_writing_tried(activity_event_researchst &event, unitst &u)
  {
    // Counter 62 is the writing pause. Its appearance ends the loop at once, so a test sees the
    // state right after the try; if 200 turns pass without it, the caller's null check fails the
    // test.
    for (int i = 0; i < 200 && !u.get_status_counter(62); ++i) event.process_unit(situation, u);
  }
  activity_event_writest *writing_of(activity_event_researchst &event)
  {
    // The writing is a further event of the same activity as the research, so its entry is where
    // to look. The activity must still be in world.activities.
    activity_entryst *entry = find_in_id_vector_or_null(world.activities, event.activity_id);
    for (activity_eventst *e : entry->events)
      if (auto *w = dynamic_cast<activity_event_writest *>(e)) return w;
    return nullptr;
  }

  building_civzonest *zone = nullptr;
  history_figurest figure;
  occupationst post;
  itemdef_toolst scroll_def;
  item_toolst *blank = nullptr;
  item_bookst *book = nullptr;
  unit_situationst situation;
  int32_t saved_gamemode = 0, saved_year = 0;
};

TEST_F(research_event, AScholarWritesDownAKnownTopicThatNoBookCovers)
{
  unitst &u = scholar(4, 5);
  // The index is the topic's category and the bits are its flags: 16 + 64 = 80 means two known
  // topics of category 3. The book covers 64, which leaves 16 as the one topic to expect below.
  figure.ensure_knowledge().topic_words[3] = (1 << 4) | (1 << 6);
  write_down(3, 1 << 6);
  activity_event_researchst &research = open(u);
  std::string name;
  research.get_name(name, u.id);
  EXPECT_EQ(name, "Research");

  turns_until_writing_tried(research, u);
  ASSERT_NE(u.get_status_counter(62), nullptr);
  EXPECT_EQ(*u.get_status_counter(62), 8400);
  activity_event_writest *writing = writing_of(research);
  ASSERT_NE(writing, nullptr);
  EXPECT_EQ(writing->parent_event_id, research.event_id);
  EXPECT_EQ(writing->content_type, 0);
  EXPECT_EQ(writing->content_detail, -1);
  EXPECT_EQ(writing->topic.kind, 0);
  EXPECT_EQ(writing->topic.category, 3);
  EXPECT_EQ(writing->topic.flag, 1 << 4) << "the topic the book covers is not written again";
  EXPECT_EQ(writing->zone_id, zone->id);
  EXPECT_EQ(writing->site_id, SITE);
  EXPECT_EQ(writing->location_id, LOCATION);
  ASSERT_EQ(writing->tagged_items.size(), 1u);
  EXPECT_EQ(writing->tagged_items[0]->role, 3);
  EXPECT_EQ(writing->tagged_items[0]->item_id, blank->id);
  EXPECT_TRUE(blank->flags & ITEM_FLAG_CLAIMED);
  EXPECT_TRUE(blank->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT));
  EXPECT_EQ(writing->participants.unit_ids, std::vector<int32_t>{u.id});
  // unit_ids holds the members and free_unit_ids those of them who wait, so the scholar leaves the
  // second list and stays in the first.
  EXPECT_TRUE(research.participants.free_unit_ids.empty()) << "taken out of the waiting scholars";
  EXPECT_EQ(research.participants.unit_ids, std::vector<int32_t>{u.id});
  EXPECT_EQ(get_current_activity_event(u), writing) << "the writing is the scholar's turn from now on";

  // The writing over, the scholar waits in the research again.
  dismiss_activity_event(*writing, true);
  EXPECT_EQ(research.participants.free_unit_ids, std::vector<int32_t>{u.id});
}

TEST_F(research_event, NoWritingStartsWithoutSomethingToWriteOnOrSomethingUnwritten)
{
  struct casest {
    const char *name;
    bool paused, everything_written, blank_forbidden, blank_written_on, blank_outside;
  };
  const casest cases[] = {
      {"writing pause running", true, false, false, false, false},
      {"every known topic in a book", false, true, false, false, false},
      {"the blank is forbidden", false, false, true, false, false},
      {"the blank already holds a work", false, false, false, true, false},
      {"the blank lies outside the rooms", false, false, false, false, true},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.name);
    unitst &u = scholar(4, 5);
    // With one known topic, a book on it leaves nothing unwritten. The word is assigned afresh,
    // since the figure lives on from case to case.
    figure.ensure_knowledge().topic_words[3] = 1 << 4;
    if (c.paused) u.set_status_counter(62, 5);
    if (c.everything_written) write_down(3, 1 << 4);
    blank->flags = ITEM_FLAG_ON_GROUND | (c.blank_forbidden ? uint32_t(ITEM_FLAG_FORBID) : 0u);
    blank->pos = {int16_t(c.blank_outside ? 20 : 10), 10, 0};
    if (c.blank_written_on) blank->improvements.push_back(new itemimprovement_writingst());
    activity_event_researchst &research = open(u);

    for (int i = 0; i < 60; ++i) research.process_unit(situation, u);
    EXPECT_EQ(writing_of(research), nullptr);
    ASSERT_NE(u.get_status_counter(62), nullptr);
    // A pause of 5 is still 5 after 60 turns, so process_unit neither counts it down nor starts it
    // again.
    EXPECT_EQ(*u.get_status_counter(62), c.paused ? 5 : 8400) << "a try starts the pause even without a result";
    EXPECT_EQ(research.participants.free_unit_ids, std::vector<int32_t>{u.id});

    // The blank, the post and the unit id 1 are used again by the next case, so the blank loses
    // its writing and the unit drops the post before it is cleared away.
    for (itemimprovementst *i : blank->improvements) delete i;
    blank->improvements.clear();
    books().clear();
    delete book;
    book = nullptr;
    for (activity_entryst *a : world.activities) delete a;
    world.activities.clear();
    u.occupations.clear();
    units.clear();
    world.units_active.clear();
    world.units_all.clear();
  }
}

TEST_F(research_event, OnlyScholarsOfTheLocationAndVisitorsComeToStudyStay)
{
  // A scholar of another library leaves, unless in keepstead play the post
  // is one of the player's government's.
  historical_entityst government;
  government.id = 12;
  // The global is pointed at a local object, so it has to be put back before the test returns.
  historical_entityst *saved_government = plotinfo.site_government;
  plotinfo.site_government = &government;
  // The post now belongs to location 3 while the research is in location 2, so only its group, the
  // government's id 12, can still speak for the scholar.
  post.location_id = LOCATION + 1;
  post.group_id = government.id;
  for (int32_t mode : {GAMEMODE_ADVENTURE, GAMEMODE_KEEPSTEAD}) {
    gamemode = mode;
    unitst &u = scholar(4, 5);
    activity_event_researchst &research = open(u);
    research.process_unit(situation, u);
    const bool stays = mode == GAMEMODE_KEEPSTEAD;
    EXPECT_EQ(!research.participants.unit_ids.empty(), stays) << "mode " << mode;
    EXPECT_EQ(!u.activities.empty(), stays) << "mode " << mode;
    units.clear();
    world.units_active.clear();
    world.units_all.clear();
  }
  plotinfo.site_government = saved_government;

  // A visitor stays while its study is to be done, and leaves once its stay
  // has run out, whatever it still meant to do.
  unitst &visitor = make_unit(2, 4, 5);
  visitor.hist_figure_id = 41;
  auto *stay = new unit_visit_recordst();
  // The year is 250: a departure in 251 is still ahead, and the 249 set later is past.
  stay->departure_year = year + 1;
  stay->departure_tick = 0;
  unit_visit_goalst study;
  study.kind = 1;
  stay->goals.push_back(study);
  set_visit_record(visitor, stay);
  activity_event_researchst &research = open(visitor);
  research.process_unit(situation, visitor);
  EXPECT_EQ(research.participants.unit_ids, std::vector<int32_t>{visitor.id});
  // The record is changed in place through the pointer kept here. The study goal is still in it,
  // so the date alone sends the visitor off.
  stay->departure_year = year - 1;
  research.process_unit(situation, visitor);
  EXPECT_TRUE(research.participants.unit_ids.empty());
  EXPECT_TRUE(research.is_over());
}

TEST_F(research_event, AScholarOutsideTheZoneWalksInAndAMissingZoneEndsTheResearch)
{
  unitst &u = scholar(20, 5);
  activity_event_researchst &research = open(u);
  research.process_unit(situation, u);
  EXPECT_EQ(u.path_goal_kind, 190);
  EXPECT_LT(u.path_goal.x, 16) << "a tile of the zone";
  EXPECT_EQ(u.get_status_counter(62), nullptr) << "no writing on the way";

  research.zone_id = 99;
  research.process_unit(situation, u);
  EXPECT_TRUE(research.flags & ACTIVITY_EVENT_FINISHED);
}

TEST(scholar_knowledge, RandomSetBitDrawsOnlyWhenThereIsAChoice)
{
  push_random_seed(7);
  EXPECT_EQ(random_set_bit(0), 0u);
  EXPECT_EQ(random_set_bit(0x80000000u), 0x80000000u);
  bool low = false, high = false;
  for (int i = 0; i < 64; ++i) {
    // 5 is binary 101, so the two candidates are 1 and 4. The 64 draws check that both come up,
    // and the fixed seed repeats the outcome on each run.
    const uint32_t bit = random_set_bit(5);
    ASSERT_TRUE(bit == 1 || bit == 4);
    (bit == 1 ? low : high) = true;
  }
  EXPECT_TRUE(low && high);
  pop_random_generator();
}

}  // namespace
