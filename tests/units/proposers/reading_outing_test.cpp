// A citizen who wants to read goes to a library it stands in: it takes a
// book there it can learn from, or waits a week when the library has none.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/proposers/location_outings.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"
#include "world/walk_groups.h"
#include "worldgen/world_data.h"

namespace {

// Sends one reader with a single wish through propose_location_outing and checks the activity that
// comes of it. The fixture builds what the search passes through: a site with a library, a zone
// tied to it by site and location id, and a unit standing in that zone with a figure and a soul.
// With an unread book there, the call creates a reading activity, claims the book and returns the
// reader's turn; with none, it starts a waiting counter that blocks further tries. The world lists
// point into the fixture, so they are emptied before it goes.
constexpr int32_t SITE = 5, LIBRARY = 2, ZONE = 70, FIGURE = 40, CIV = 9;

class reading_outing : public unit_action_map {
protected:
  reading_outing()
  {
    // The groups are set by hand here, one group for the whole 32 by 32 floor, and the mark is
    // cleared so that they count as up to date.
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    saved_mode = gamemode;
    saved_civ = plotinfo.civ_id;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = CIV;

    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = SITE;
    auto library = std::make_unique<abstract_building_libraryst>();
    library->id = LIBRARY;
    library->flags = ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS;
    // The site's list takes over the raw pointer, and the unique_ptr gives up its ownership.
    site->buildings.push_back(library.release());
    world.world_data->sites.push_back(site);

    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = ZONE;
    zone->type = 0;
    zone->x1 = zone->y1 = 0, zone->x2 = zone->y2 = 15, zone->z = 0;
    // The two ids together lead from the zone on the map to the library of the site.
    zone->site_id = SITE, zone->location_id = LIBRARY;
    // The room has one extent byte for each of its 256 tiles, all set, and matches the bounds 0 to
    // 15. The reader at 4, 4 and the book at 10, 10 are therefore both inside.
    zone->room.x = zone->room.y = 0, zone->room.width = zone->room.height = 16;
    zone->room.extents = new uint8_t[16 * 16];
    std::fill(zone->room.extents, zone->room.extents + 16 * 16, uint8_t(1));
    world.building_handler.all.push_back(zone);
    world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(zone);
    world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE].push_back(zone);

    figure.global_id = FIGURE;
    world.history.figures = {&figure};
    reader = &make_unit(1, 4, 4);
    reader->hist_figure_id = FIGURE;
    reader->civ_id = CIV;
    reader->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    reader->target_pos = {4, 4, 0};
    reader->current_soul = &soul;
    auto *need = new need_entryst();
    need->type = NEED_THINK_ABSTRACTLY;  // the reading wish alone
    soul.personality.need.push_back(need);
  }
  ~reading_outing() override
  {
    // The book leaves the world's lists while it still exists; its memory is freed later, with the
    // members of the fixture.
    if (book) book->remove_from_world_lists();
    world.items.all_items.clear();
    world.building_handler.clear();
    world.history.figures.clear();
    // The soul is a member of this class and dies before the reader, which the base class keeps,
    // so the pointer must not stay behind.
    reader->current_soul = nullptr;
    gamemode = saved_mode;
    plotinfo.civ_id = saved_civ;
  }
  // Puts a book on the library's floor whose pages hold written content 300, and enters it in the
  // world's item lists so that a search can find it. Tests call it when they want something to
  // read.
  void shelve_book()
  {
    book = std::make_unique<item_bookst>(true);
    book->id = 90;
    book->pos = {10, 10, 0};
    book->flags |= ITEM_FLAG_ON_GROUND;
    auto *pages = new itemimprovement_pagesst();
    pages->contents = {300};
    book->improvements.push_back(pages);
    world.items.all_items.push_back(book.get());
    book->add_to_world_lists(true);
  }

  history_figurest figure;
  unit_soulst soul;
  unitst *reader = nullptr;
  // Stays empty until shelve_book() is called, which is why the destructor tests it.
  std::unique_ptr<item_bookst> book;
  unit_situationst situation;
  int32_t saved_mode = 0, saved_civ = -1;
};

TEST_F(reading_outing, AReaderTakesABookOfTheLibraryAndItsTurnThere)
{
  shelve_book();
  unit_behaviour_choicest choice;
  ASSERT_TRUE(propose_location_outing(*reader, choice, situation));
  EXPECT_EQ(choice.kind, BEHAVIOUR_ACTIVITY_TURN);
  EXPECT_EQ(choice.priority, 75);
  // The choice carries a general event, so the cast also proves that it is a reading event.
  auto *event = dynamic_cast<activity_event_readst *>(choice.event);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->zone_id, ZONE);
  EXPECT_EQ(event->site_id, SITE);
  EXPECT_EQ(event->location_id, LIBRARY);
  ASSERT_EQ(event->tagged_items.size(), 1u);
  EXPECT_EQ(event->tagged_items[0]->role, 2);
  EXPECT_EQ(event->tagged_items[0]->item_id, book->id);
  EXPECT_TRUE(book->flags & ITEM_FLAG_CLAIMED) << "nobody else takes it up";
  EXPECT_EQ(event->participants.figure_ids, std::vector<int32_t>{FIGURE});
  ASSERT_EQ(world.activities.size(), 1u);
  EXPECT_EQ(world.activities[0]->type, ACTIVITY_KIND_READ);
  EXPECT_EQ(reader->activities, std::vector<int32_t>{world.activities[0]->id});
  // The waiting counter is for a fruitless search; a reader who found a book must not get one.
  EXPECT_EQ(reader->get_status_counter(61), nullptr);

  // The book lies at 10, 10 and the reader stands at 4, 4, so its first turn sets a path and does
  // not begin to read.
  event->process_unit(situation, *reader);
  EXPECT_EQ(reader->path_goal_kind, 193) << "off to fetch the book";
}

TEST_F(reading_outing, WithNothingToReadTheWishWaitsAWeek)
{
  unit_behaviour_choicest choice;
  EXPECT_FALSE(propose_location_outing(*reader, choice, situation));
  EXPECT_TRUE(world.activities.empty());
  ASSERT_NE(reader->get_status_counter(61), nullptr);
  // A week of 8400 ticks is seven days of 1200.
  EXPECT_EQ(*reader->get_status_counter(61), 8400);
  EXPECT_FALSE(propose_location_outing(*reader, choice, situation)) << "the library is not wanted while it waits";

  // A book already read is nothing to go for either.
  shelve_book();
  // The id matches the content of the book's pages, so the book is present but has nothing new for
  // this reader.
  figure.ensure_knowledge().known_written_contents = {300};
  // The counter from the first try would be enough to make the call fail, so it is removed to let
  // the search reach the book.
  reader->remove_status_entry(61);
  EXPECT_FALSE(propose_location_outing(*reader, choice, situation));
  EXPECT_TRUE(world.activities.empty());
}

}  // namespace
