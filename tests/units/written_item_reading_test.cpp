// What reading an item teaches its reader's figure, what the adventurer is
// told, and what a second reading of the same work no longer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/announcement_tokens.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/skills.h"
#include "history/art_forms.h"
#include "history/histfig.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/written_item_reading.h"

namespace {

// Serves both as the index of the announcement setting the fixture changes and as the report type
// that told() filters on, so the two must stay the same number.
constexpr int16_t YOU_ITEM_INTERACTION = 234;

// Ties one unit to a historical figure and a soul that the fixture itself holds, so a test can
// read an item and then inspect what changed in each. The world, the settings and the game mode
// are globals, which is why the destructor has to undo whatever the constructor or a test did to
// them.
class reading : public unit_action_map {
protected:
  reading()
  {
    figure.global_id = 40;
    world.history.figures.push_back(&figure);
    reader = &make_unit(1, 3, 3);
    // This id is the link by which reading finds the figure; known() then looks at that same
    // figure.
    reader->hist_figure_id = figure.global_id;
    reader->current_soul = &soul;
    // A creature that learns from what it reads.
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    std::fill(std::begin(creature.caste().skill_rate_improve), std::end(creature.caste().skill_rate_improve), 100);
    soul.race = creature.race;
    soul.caste = 0;
    // Saved here rather than in as_adventurer(), so the destructor can restore them whether or not
    // a test called it.
    saved_flags = d_init.announcement_flags[YOU_ITEM_INTERACTION];
    saved_mode = gamemode;
    saved_allowed = world.announcements_allowed;
  }
  ~reading() override
  {
    d_init.announcement_flags[YOU_ITEM_INTERACTION] = saved_flags;
    gamemode = saved_mode;
    world.announcements_allowed = saved_allowed;
    world.reports.reports.clear();
    world.reports.announcements.clear();
    // The soul is a member of the fixture and is destroyed before the base class is, so the unit
    // must let go of it first.
    reader->current_soul = nullptr;
    // The figure is a member too, so its pointer is only dropped. The events and works below are
    // on the heap and must be deleted before their lists are cleared.
    world.history.figures.clear();
    for (history_eventst *e : world.history.events) delete e;
    world.history.events.clear();
    for (written_contentst *w : world.written_contents) delete w;
    world.written_contents.clear();
  }
  // The adventurer reads, and is shown what the item says.
  void as_adventurer()
  {
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = reader;
    world.announcements_allowed = 1;
    d_init.announcement_flags[YOU_ITEM_INTERACTION] = ANNOUNCEMENT_FLAG_A_DISPLAY;
  }
  // The returned reference stays good after further calls, because the world's list holds pointers
  // and growing it does not move the work. The destructor deletes it.
  written_contentst &work(int32_t id, int16_t type)
  {
    auto *w = new written_contentst();
    w->id = id;
    w->type = type;
    world.written_contents.push_back(w);
    return *w;
  }
  // Adds an improvement even when the list of works is empty. That is what separates a book with
  // blank pages from one with no pages at all.
  static void add_pages(item_bookst &book, std::vector<int32_t> works)
  {
    auto *pages = new itemimprovement_pagesst();
    pages->contents = std::move(works);
    book.improvements.push_back(pages);
  }
  histfig_knowledgest &known() { return figure.ensure_knowledge(); }
  // Gives 0 for a skill the soul does not have, so a test can compare before and after without
  // checking that the entry exists.
  int32_t experience(int16_t skill) const
  {
    for (const unit_skill *s : soul.skills)
      if (s && s->skill == skill) return s->experience;
    return 0;
  }
  // What the subject means depends on the kind: the tests pass a topic category with 191, a work's
  // id with 193 and 200, and a secret's id with 194.
  int32_t memories(int32_t kind, int32_t subject) const
  {
    return int32_t(std::count_if(soul.personality.emotions.begin(), soul.personality.emotions.end(),
                                 [&](const emotion_entryst *e) { return e && e->kind == kind && e->subject == subject; }));
  }
  // Keeps the order of the report list, so a test can compare a whole sequence of readings at
  // once.
  std::vector<std::string> told() const
  {
    std::vector<std::string> texts;
    for (const reportst *r : world.reports.reports)
      if (r && r->type == YOU_ITEM_INTERACTION) texts.push_back(r->text);
    return texts;
  }

  history_figurest figure;
  unit_soulst soul;
  unitst *reader = nullptr;
  uint32_t saved_flags = 0;
  int32_t saved_mode = 0;
  uint8_t saved_allowed = 0;
};

TEST_F(reading, TheAdventurerIsToldWhatTheItemSays)
{
  as_adventurer();
  item_slabst bare(true);
  read_written_item(*reader, bare);
  item_slabst carved(true);
  carved.engraving_type = 3;
  carved.slab_text = "Here rests the smith";
  read_written_item(*reader, carved);
  item_bookst blank(true);
  add_pages(blank, {});
  read_written_item(*reader, blank);
  item_bookst coverless(true);
  read_written_item(*reader, coverless);
  EXPECT_EQ(told(), (std::vector<std::string>{"It has no writing.", "\"Here rests the smith\"", "The pages are blank.",
                                              "It has no pages."}));
  // Counts reports of every type, so it also shows that nothing but the four texts was reported,
  // and it guards the indexing below.
  ASSERT_EQ(world.reports.reports.size(), 4u);
  EXPECT_EQ(world.reports.reports[1]->color, 3) << "quoted text";
  EXPECT_EQ(world.reports.reports[0]->color, 7);

  // Any other creature reads without a word.
  world.adventurer = nullptr;
  // The game mode and announcement setting are still those of the adventurer; only the missing
  // adventurer silences this reading.
  read_written_item(*reader, bare);
  EXPECT_EQ(told().size(), 4u);
}

TEST_F(reading, AWorkTeachesWhatItsKindCoversAndCountsAsReadOnce)
{
  work(7, 14);  // a comparative biography: category 4, bits 0x100 and 0x200
  // One of the work's two bits is known beforehand. Reading adds just 0x200, giving 0x100 | 0x200
  // = 0x300, and so leaves one topic memory rather than two.
  known().topic_words[4] = 0x100;
  item_bookst book(true);
  add_pages(book, {7});

  read_written_item(*reader, book);
  EXPECT_EQ(known().topic_words[4], 0x300) << "the bit still unknown is learned";
  EXPECT_EQ(known().known_written_contents, std::vector<int32_t>{7});
  EXPECT_EQ(memories(191, 4), 1) << "one topic learned";
  EXPECT_EQ(memories(193, 7), 1);
  EXPECT_EQ(memories(200, 7), 1);
  // Taken after the first reading as the baseline for the second, which must leave both numbers
  // exactly as they are.
  const int32_t reading_practice = experience(SKILL_READING), studying = experience(SKILL_KNOWLEDGE_ACQUISITION);
  EXPECT_GT(reading_practice, 0);
  EXPECT_GT(studying, 0);

  read_written_item(*reader, book);
  EXPECT_EQ(memories(193, 7), 1) << "not read for the first time again";
  EXPECT_EQ(experience(SKILL_READING), reading_practice) << "nothing new to read";
  EXPECT_EQ(experience(SKILL_KNOWLEDGE_ACQUISITION), studying) << "nothing new learned";
  EXPECT_EQ(known().known_written_contents, std::vector<int32_t>{7});
}

TEST_F(reading, AScholarFindingItsResearchInAWorkStopsResearchingIt)
{
  work(8, 17);  // an encyclopedia: category 4, 0x2000
  written_contentst &treatise = work(9, 10);
  // The factory returns the general type, so the cast is needed to reach the topic fields; it is
  // valid only for the kind asked for here.
  auto *topic = static_cast<general_ref_knowledge_scholar_flagst *>(make_general_ref(GENERAL_REF_KNOWLEDGE_SCHOLAR_FLAG));
  topic->knowledge_category = 2;
  topic->knowledge_flags = 0x8;
  treatise.refs.push_back(topic);
  // One style goes in for the one reference, keeping the two lists the same length.
  treatise.ref_styles.push_back(5);
  // The goal matches what work 8 teaches, so reading that work must end the research and set the
  // category to -1.
  known().research_goal_category = 4;
  known().research_goal_bits = 0x2000;
  item_bookst book(true);
  // The works are bound as 9 then 8, yet the known list is expected as 8 then 9: it is kept in
  // order of id, not of reading.
  add_pages(book, {9, 8});
  read_written_item(*reader, book);
  EXPECT_EQ(known().research_goal_category, -1);
  EXPECT_TRUE(known().topic_words[4] & 0x2000);
  EXPECT_TRUE(known().topic_words[2] & 0x8) << "a topic the work teaches";
  EXPECT_EQ(known().known_written_contents, (std::vector<int32_t>{8, 9}));
}

TEST_F(reading, ASlabsSecretIsLearnedOnceWithItsHistoryEvent)
{
  // Without this the reader would be told nothing anyway, and the check for silence would prove
  // nothing.
  as_adventurer();
  item_slabst slab(true);
  slab.engraving_type = 6;
  slab.slab_target = 12;
  read_written_item(*reader, slab);
  EXPECT_TRUE(told().empty()) << "an empty secret slab teaches in silence";
  EXPECT_EQ(known().known_secrets, std::vector<int32_t>{12});
  EXPECT_EQ(memories(194, 12), 1);
  ASSERT_EQ(world.history.events.size(), 1u);
  // The event list holds the base type, so the cast both checks which kind of event was recorded
  // and gives access to its fields.
  const auto *event = dynamic_cast<const history_event_hf_learns_secretst *>(world.history.events[0]);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->student_hfid, 40);
  EXPECT_EQ(event->interaction, 12);
  EXPECT_EQ(event->artifact_id, -1);

  // The secret is already in known_secrets, so this reading must add neither a second entry nor a
  // second event.
  read_written_item(*reader, slab);
  EXPECT_EQ(world.history.events.size(), 1u) << "a known secret is skipped";
  EXPECT_EQ(known().known_secrets, std::vector<int32_t>{12});
}

}  // namespace
