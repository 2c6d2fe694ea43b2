// The history events of a figure devising a poetic, musical or dance form:
// dated now and filed, with the motive each kind draws; the dance generator
// records its author's.
#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/dance_form.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_art_form_created.h"
#include "history/language.h"
#include "history/support/language_fixture.h"
#include "history/world_history.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Records form-creation events under many fixed seeds and gathers the motives they draw, then runs
// the dance generator and looks at what it files in the world's history. The fixture supplies a
// creature that sleeps, one that does not, a poet of the first kind and a fixed date. All of that
// sits in globals, so the destructor clears the history and the creatures and puts the clock back.
class ArtFormCreatedEvents : public ::testing::Test {
protected:
  ArtFormCreatedEvents()
  {
    auto *sleeper = new creature_rawst();
    sleeper->caste.push_back(new caste_rawst());
    auto *wakeful = new creature_rawst();
    wakeful->caste.push_back(new caste_rawst());
    wakeful->caste[0]->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    wakeful->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_NO_SLEEP);
    // The poet's race is an index into this list: 0 is the creature that sleeps, 1 the one flagged
    // never to. Changing the order would swap the meaning of the dream checks.
    world.raws.creatures.creatures = {sleeper, wakeful};
    poet.global_id = 4;
    poet.race = 0;
    poet.caste = 0;
    saved_year = year;
    saved_tick = season_count;
    year = 120;
    season_count = 600;
  }
  ~ArtFormCreatedEvents() override
  {
    // Recording files each event in the world's history, and a later test expects to find exactly
    // one there, so nothing may carry over.
    world.history.clear();
    world.raws.creatures.clear_creatures();
    year = saved_year;
    season_count = saved_tick;
  }
  // The motives the seeds 1 to 200 give.
  template <class F>
  std::set<std::pair<int32_t, int32_t>> motives(F record)
  {
    std::set<std::pair<int32_t, int32_t>> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      // Each draw runs on its own seeded generator, which is popped straight afterwards. The
      // results repeat from run to run and the generator in use before is back in place.
      push_random_seed(seed);
      const history_event_art_form_createdst *e = record();
      pop_random_generator();
      seen.insert({e->circumstance, e->reason});
      // A motive that concerns a figure must carry that figure's id, which is 9 in the calls that
      // pass one. Plain dreams and nightmares name nobody, so the reason check below leaves them
      // out.
      if (e->circumstance == ART_FORM_MOTIVE_PRAY_TO_HF || e->circumstance == ART_FORM_MOTIVE_DREAM_ABOUT_HF ||
          e->circumstance == ART_FORM_MOTIVE_GLORIFY_HF) {
        EXPECT_EQ(e->circumstance_id, 9);
      }
      if (e->reason != -1 && e->reason != ART_FORM_MOTIVE_DREAM && e->reason != ART_FORM_MOTIVE_NIGHTMARE) {
        EXPECT_EQ(e->reason_id, 9);
      }
    }
    return seen;
  }
  history_figurest poet;
  int32_t saved_year = 0, saved_tick = 0;
};

TEST_F(ArtFormCreatedEvents, EachKindDrawsItsMotive)
{
  const history_event_poetic_form_createdst *poem = record_poetic_form_created(poet, 7);
  EXPECT_EQ(poem->get_type(), HISTORY_EVENT_POETIC_FORM_CREATED);
  EXPECT_EQ(poem->hist_figure_id, 4);
  EXPECT_EQ(poem->form_id, 7);
  EXPECT_EQ(poem->year, 120);
  EXPECT_EQ(poem->seconds, 600);
  EXPECT_EQ(world.history.find_event(poem->id), poem);

  using P = std::set<std::pair<int32_t, int32_t>>;
  // Whole sets are compared, so a motive that never turns up fails the test as surely as one that
  // should not. Pairs are circumstance first, then reason, with -1 for none.
  EXPECT_EQ(motives([&] { return record_poetic_form_created(poet, 7); }),
            (P{{-1, -1}, {ART_FORM_MOTIVE_DREAM, -1}, {ART_FORM_MOTIVE_NIGHTMARE, -1}}));
  // Tied to a figure, music always means to glorify it.
  EXPECT_EQ(motives([&] { return record_musical_form_created(poet, 7, 9); }),
            (P{{-1, ART_FORM_MOTIVE_GLORIFY_HF},
               {ART_FORM_MOTIVE_PRAY_TO_HF, ART_FORM_MOTIVE_GLORIFY_HF},
               {ART_FORM_MOTIVE_DREAM_ABOUT_HF, ART_FORM_MOTIVE_GLORIFY_HF}}));
  // A dance keeps the prayer or dream as its reason and glorifies only then.
  EXPECT_EQ(motives([&] { return record_dance_form_created(poet, 7, 9); }),
            (P{{-1, -1},
               {ART_FORM_MOTIVE_GLORIFY_HF, ART_FORM_MOTIVE_PRAY_TO_HF},
               {ART_FORM_MOTIVE_GLORIFY_HF, ART_FORM_MOTIVE_DREAM_ABOUT_HF}}));
  // A creature that never sleeps never dreams.
  poet.race = 1;
  // Race 1 is the sleepless creature. Its poems lose both dream and nightmare and are left with no
  // motive, while its dances lose only the dream and can still come from prayer.
  EXPECT_EQ(motives([&] { return record_poetic_form_created(poet, 7); }), (P{{-1, -1}}));
  EXPECT_EQ(motives([&] { return record_dance_form_created(poet, 7, 9); }),
            (P{{-1, -1}, {ART_FORM_MOTIVE_GLORIFY_HF, ART_FORM_MOTIVE_PRAY_TO_HF}}));
}

TEST_F(ArtFormCreatedEvents, AnAuthoredDanceIsRecordedAndACultureDanceIsNot)
{
  // The word list is built from the world's language, so the language has to be filled first.
  fill_rich_language(world.language);
  historical_entityst entity;
  entity.id = 1;
  culture_word_listst words;
  init_culture_word_list(words, world.language, "DWARF");
  art_form_contextst context;
  // Both rounds use the same seed and form id and differ only in the author. The casts give the
  // braced list a single element type, which a bare nullptr beside an address would not.
  for (const history_figurest *author : {static_cast<const history_figurest *>(nullptr),
                                         static_cast<const history_figurest *>(&poet)}) {
    dance_formst form;
    form.id = 3;
    push_random_seed(5);
    generate_dance_form(entity, form, words, author, context);
    pop_random_generator();
  }
  world.language.clear();
  // Two dances were generated but only one event is filed, and the poet's id in it shows that it
  // came from the authored round.
  ASSERT_EQ(world.history.events.size(), 1u);
  const auto *event = dynamic_cast<const history_event_dance_form_createdst *>(world.history.events[0]);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->hist_figure_id, 4);
  EXPECT_EQ(event->form_id, 3);
}

TEST_F(ArtFormCreatedEvents, APerformedDanceMayActOutItsAuthorsHistory)
{
  fill_rich_language(world.language);
  // Gives the author three events before the first dance, each tied to figure 9, so even the first
  // seed has a history to draw on.
  for (int32_t form = 0; form < 3; ++form) record_musical_form_created(poet, form, 9);
  historical_entityst entity;
  entity.id = 1;
  auto *music = new musical_formst();  // no words
  music->id = 0;
  music->passages.push_back(new musical_form_passagest());
  world.musical_forms.push_back(music);
  // The form goes into the world's list and its id into the entity's, so that the id the entity
  // knows leads to a real form.
  entity.musical_form_ids.push_back(0);
  culture_word_listst words;
  init_culture_word_list(words, world.language, "DWARF");
  int32_t events = 0, figures = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    art_form_contextst context;
    dance_formst form;
    form.id = 3;
    push_random_seed(seed);
    generate_dance_form(entity, form, words, &poet, context);
    pop_random_generator();
    // Whether a dance tells a story is left to chance, and -1 means it does not. The counters make
    // sure that the checks in these branches really ran for some seeds.
    if (form.story_event_id != -1) {
      ++events;
      // One of the author's: the music it made, or a dance made for an earlier seed.
      const history_eventst *event = world.history.find_event(form.story_event_id);
      ASSERT_NE(event, nullptr);
      EXPECT_TRUE(event->involves_figure(4));
    }
    if (form.story_hfid != -1) {
      ++figures;
      // The author's events involve just two figures, the poet (4) and the one its music glorifies
      // (9), so no other id may appear.
      EXPECT_TRUE(form.story_hfid == 4 || form.story_hfid == 9) << form.story_hfid;
    }
  }
  EXPECT_GT(events, 0);
  EXPECT_GT(figures, 0);
  // The fixture's destructor does not touch the musical forms or the language, so this test
  // deletes and clears what it added.
  for (musical_formst *m : world.musical_forms) delete m;
  world.musical_forms.clear();
  world.language.clear();
}

}  // namespace
