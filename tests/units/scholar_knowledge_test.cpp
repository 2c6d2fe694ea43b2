// A scholar's knowledge: what an item holds that a figure does not know,
// learning one topic, and the choice of a book to read in a library.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/scholar_knowledge.h"
#include "units/unit_soul.h"
#include "world/walk_groups.h"

namespace {

// Checks three parts of what a scholar knows: whether an item holds something new to a figure,
// what learning a topic changes, and which book is picked for reading. The first compares page,
// writing and slab contents with the figure's knowledge record and relationships. The choice
// depends on that same record, joined with zones, walk groups and item flags that the book_choice
// fixture lays out. Figures, books and identities live in the tests while the world holds bare
// pointers to them, so the lists are emptied before they go.
constexpr int32_t ROOM_KIND = 0;  // any kind of zone but a bedroom

// The type parameter decides how the works are carried, as pages or as writing, which the reader
// treats differently on a book and on other items.
template <class Improvement>
void add_works(item_constructedst &item, std::vector<int32_t> works)
{
  auto *improvement = new Improvement();
  improvement->contents = std::move(works);
  item.improvements.push_back(improvement);
}

TEST(scholar_knowledge, AnItemLacksKnowledgeWhileItHoldsSomethingTheFigureDoesNotKnow)
{
  history_figurest reader, named;
  reader.global_id = 40;
  named.global_id = 41;
  world.history.figures = {&reader, &named};

  item_bookst book(true);
  add_works<itemimprovement_pagesst>(book, {5, 6});
  EXPECT_TRUE(reader.lacks_knowledge_in(book)) << "a figure without a knowledge record knows nothing";
  // Knows 5 but not 6: one unknown work is enough for the book to be worth reading.
  reader.ensure_knowledge().known_written_contents = {5};
  EXPECT_TRUE(reader.lacks_knowledge_in(book));
  reader.ensure_knowledge().known_written_contents = {5, 6};
  EXPECT_FALSE(reader.lacks_knowledge_in(book));
  item_bookst blank(true);
  add_works<itemimprovement_pagesst>(blank, {});
  EXPECT_FALSE(reader.lacks_knowledge_in(blank));

  item_toolst scroll(true);
  add_works<itemimprovement_writingst>(scroll, {7});
  EXPECT_TRUE(reader.lacks_knowledge_in(scroll)) << "writing on any made item";
  add_works<itemimprovement_pagesst>(scroll, {8});
  // Leaves out 8, the work on the pages just added, so the false result shows that those pages
  // were passed over.
  reader.ensure_knowledge().known_written_contents = {5, 6, 7};
  EXPECT_FALSE(reader.lacks_knowledge_in(scroll)) << "only a book's pages are read";

  item_slabst secret(true);
  // With this engraving type slab_target is compared with known_secrets; with type 26 further down
  // it is the id of a figure whose names are given.
  secret.engraving_type = 6;
  secret.slab_target = 3;
  EXPECT_TRUE(reader.lacks_knowledge_in(secret));
  reader.ensure_knowledge().known_secrets = {3};
  EXPECT_FALSE(reader.lacks_knowledge_in(secret));

  identityst true_name, other_kind;
  // Both identities are used by figure 41 and differ in kind. Once 90 is known nothing is lacking,
  // although 91 is still unknown.
  true_name.id = 90, true_name.kind = 2, true_name.user_hfid = 41;
  other_kind.id = 91, other_kind.kind = 1, other_kind.user_hfid = 41;
  world.identities = {&true_name, &other_kind};
  item_slabst names(true);
  names.engraving_type = 26;
  names.slab_target = 41;
  EXPECT_TRUE(reader.lacks_knowledge_in(names));
  get_historical_relationship(reader, 41)->known_identity_id = {90};
  EXPECT_FALSE(reader.lacks_knowledge_in(names)) << "only true names count";
  names.slab_target = 77;  // a figure the world does not hold
  EXPECT_FALSE(reader.lacks_knowledge_in(names));

  // The world points at locals of this test, so both lists are emptied before those go out of
  // scope.
  world.identities.clear();
  world.history.figures.clear();
}

TEST(scholar_knowledge, LearningATopicSettlesItsResearchAndIsFeltOnce)
{
  unitst unit;
  unit_soulst soul;
  unit.current_soul = &soul;
  histfig_knowledgest known;
  // The goal is the very topic learned below, so learning it must end the research and reset the
  // category to -1.
  known.research_goal_category = 3;
  known.research_goal_bits = 0x10;
  EXPECT_TRUE(unit.learn_topic(known, 3, 0x10));
  EXPECT_EQ(known.topic_words[3], 0x10);
  EXPECT_EQ(known.research_goal_category, -1);
  ASSERT_EQ(soul.personality.emotions.size(), 1u);
  EXPECT_EQ(soul.personality.emotions[0]->kind, 191);
  EXPECT_EQ(soul.personality.emotions[0]->subject, 3);
  // The emotion stores the position of the bit rather than its mask: 0x10 is 1 shifted left by 4.
  EXPECT_EQ(soul.personality.emotions[0]->subject2, 4) << "the bit's number";

  EXPECT_FALSE(unit.learn_topic(known, 3, 0x10)) << "already known";
  EXPECT_EQ(soul.personality.emotions.size(), 1u);
  EXPECT_TRUE(unit.learn_topic(known, 14, 0x1)) << "a category outside the 14 is learned in name";
  // The soul is declared after the unit and so is destroyed first; the unit must not keep a
  // pointer to it.
  unit.current_soul = nullptr;
}

class book_choice : public unit_action_map {
protected:
  book_choice()
  {
    world.walk_groups_dirty = false;
    // Splits the map into two walk groups at x = 28. The reader at (1, 1) is in group 1, so what
    // lies from 28 on is out of reach.
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, x < 28 ? 1 : 2);
    // Side by side along x: the library covers 0 to 15, the bedroom 16 to 19 and the other
    // location's room 20 to 31, which crosses the walk group border at 28.
    library = zone(70, 0, 0, 16, 32, ROOM_KIND, 2);
    bedroom = zone(71, 16, 0, 4, 32, CIVZONE_TYPE_BEDROOM, 2);
    other = zone(72, 20, 0, 12, 32, ROOM_KIND, 3);
    reader_figure.global_id = 40;
    world.history.figures = {&reader_figure};
    reader = &make_unit(1, 1, 1);
    reader->hist_figure_id = 40;
  }
  // The books are owned by the vector, so they leave the world's lists here, before the vector
  // frees them.
  ~book_choice() override
  {
    for (const auto &b : books) b->remove_from_world_lists();
    world.items.all_items.clear();
    world.building_handler.clear();
    world.history.figures.clear();
  }
  // Corners are inclusive, hence the -1: x 0 and width 16 give x2 = 15. Each tile of the rectangle
  // is marked as part of the room, and site 5 is the one choose asks for.
  building_civzonest *zone(int32_t id, int16_t x, int16_t y, int16_t w, int16_t h, int32_t kind, int32_t location)
  {
    auto *z = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    z->id = id;
    z->type = kind;
    z->x1 = x, z->y1 = y, z->x2 = int16_t(x + w - 1), z->y2 = int16_t(y + h - 1), z->z = 0;
    z->site_id = 5, z->location_id = location;
    z->room.x = x, z->room.y = y, z->room.width = w, z->room.height = h;
    z->room.extents = new uint8_t[size_t(w * h)];
    std::fill(z->room.extents, z->room.extents + w * h, uint8_t(1));
    world.building_handler.all.push_back(z);
    world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(z);
    return z;
  }
  // The reference stays valid as more books are added, because the vector holds pointers and not
  // the books themselves.
  item_bookst &book(int32_t id, int16_t x, int16_t y, int32_t work)
  {
    books.push_back(std::make_unique<item_bookst>(true));
    item_bookst &b = *books.back();
    b.id = id;
    b.pos = {x, y, 0};
    b.flags |= ITEM_FLAG_ON_GROUND;
    add_works<itemimprovement_pagesst>(b, {work});
    world.items.all_items.push_back(&b);
    b.add_to_world_lists(true);
    return b;
  }
  // Gives back the book, or null, and writes the id of its room to zone_id, which becomes -1 when
  // nothing fits.
  itemst *choose(int32_t &zone_id, int32_t location = 2)
  {
    itemst *chosen = nullptr;
    reader->choose_book_to_read(5, location, chosen, zone_id);
    return chosen;
  }

  building_civzonest *library = nullptr, *bedroom = nullptr, *other = nullptr;
  history_figurest reader_figure;
  unitst *reader = nullptr;
  std::vector<std::unique_ptr<item_bookst>> books;
};

TEST_F(book_choice, OnlyABookToLearnFromInARoomOfTheLocationIsChosen)
{
  // Starts at 0 so that the -1 below must have been written by the call.
  int32_t zone_id = 0;
  EXPECT_EQ(choose(zone_id), nullptr);
  EXPECT_EQ(zone_id, -1);
  // Each of these four books breaks a single condition for this reader, so a lost check would show
  // as a book chosen.
  book(1, 17, 3, 100);                                  // in the bedroom
  book(2, 22, 3, 101);                                  // in another location's room
  book(3, 5, 5, 102).flags |= ITEM_FLAG_CLAIMED;        // in use
  book(4, 6, 5, 103);                                   // read already
  reader_figure.ensure_knowledge().known_written_contents = {103};
  EXPECT_EQ(choose(zone_id), nullptr);
  EXPECT_EQ(zone_id, -1);

  item_bookst &wanted = book(5, 7, 9, 104);
  EXPECT_EQ(choose(zone_id), &wanted);
  EXPECT_EQ(zone_id, 70);
  EXPECT_EQ(choose(zone_id, 3), books[1].get()) << "the other location's book for a reader there";
  EXPECT_EQ(zone_id, 72);
  // Still inside room 72, which ends at 31, but now in walk group 2.
  books[1]->pos.x = 29;  // beyond the reader's reach
  EXPECT_EQ(choose(zone_id, 3), nullptr);
}

TEST_F(book_choice, TheDrawIsAmongTheFirstHundredBooksFound)
{
  // Ids run from 10 to 139 on x 0 to 15 and y 0 to 8, inside the library. The first hundred are
  // therefore 10 to 109, the range asserted below.
  for (int32_t i = 0; i < 130; ++i) book(10 + i, int16_t(i % 16), int16_t(i / 16), 200 + i);
  push_random_seed(7);
  bool past_first = false;
  // With 30 of 130 books outside the limit, 200 even draws over the whole lot would almost surely
  // hit one of them.
  for (int n = 0; n < 200; ++n) {
    int32_t zone_id = -1;
    const itemst *chosen = choose(zone_id);
    ASSERT_NE(chosen, nullptr);
    EXPECT_LT(chosen->id, 110) << "the 101st book is never considered";
    past_first = past_first || chosen->id != 10;
  }
  pop_random_generator();
  EXPECT_TRUE(past_first) << "drawn, not the first found";
}

}  // namespace
