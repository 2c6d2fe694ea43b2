// Dance forms invented for a culture: the rules every form keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/dance_form.h"
#include "history/dance_form_text.h"
#include "defs/spheres.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/world_history.h"
#include "history/support/language_fixture.h"
#include "world/world.h"

namespace {

// Generates dances for an entity that knows four musical forms, with ids 0 to 3. The forms and the
// language are in the global world, so the destructor removes them. Tests that add figures or
// written contents must clear those themselves.
class DanceFormGeneration : public ::testing::Test {
protected:
  DanceFormGeneration()
  {
    fill_rich_language(world.language);
    entity.id = 1;
    for (int32_t purpose = 0; purpose < 4; ++purpose) {
      auto *music = new musical_formst();
      music->id = purpose;
      music->purpose = purpose;
      // Form 0 gets one passage and form 3 gets four, so the id also tells the length: ids up to 2
      // have at most three passages.
      for (int32_t p = 0; p < 1 + purpose; ++p) music->passages.push_back(new musical_form_passagest());
      world.musical_forms.push_back(music);
      entity.musical_form_ids.push_back(purpose);
    }
  }
  ~DanceFormGeneration() override
  {
    world.language.clear();
    for (musical_formst *m : world.musical_forms) delete m;
    world.musical_forms.clear();
  }
  // The caller's context is passed by reference and keeps its use counts from one call to the
  // next, so a form depends on the seed and on the forms made before it with that context.
  std::unique_ptr<dance_formst> make(uint32_t seed, art_form_contextst &context,
                                     const history_figurest *author = nullptr)
  {
    auto form = std::make_unique<dance_formst>();
    form->id = 1;
    // Everything up to the pop draws from this seed, the word list included. Each push needs its
    // pop, or later code would go on drawing from the test's generator.
    push_random_seed(seed);
    culture_word_listst words;
    init_culture_word_list(words, world.language, "DWARF");
    generate_dance_form(entity, *form, words, author, context);
    pop_random_generator();
    return form;
  }
  historical_entityst entity;
};

template <class T>
bool uses_quality(const T &record, std::initializer_list<int32_t> qualities)
{
  for (int32_t q : record.feature_qualities)
    if (std::find(qualities.begin(), qualities.end(), q) != qualities.end()) return true;
  return false;
}

// Both ends are included, so 32, 32 asks for one kind. As a template it serves the form and its
// sections, which both carry feature_kinds.
template <class T>
bool uses_kind(const T &record, int32_t from, int32_t to)
{
  return std::any_of(record.feature_kinds.begin(), record.feature_kinds.end(),
                     [&](int32_t k) { return k >= from && k <= to; });
}

TEST_F(DanceFormGeneration, EveryFormKeepsTheRules)
{
  // One context for all 300 forms, so that the use counts can be added up at the end.
  art_form_contextst context;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    auto form = make(seed, context);
    ASSERT_GE(form->context, 0);
    ASSERT_LT(form->context, 6);
    EXPECT_EQ(form->originating_entity_id, 1);
    if (form->context == 2 || form->context == 5) {
      EXPECT_EQ(form->group_kind, 2);
    }
    if (form->context == 3) {
      EXPECT_NE(form->group_kind, 0);
    }
    const bool participatory = form->context == 1 || form->context == 2 || form->context == 5;
    if (participatory) {
      // The mask is 6: a move with flags 1 passes (1 & 6 is 0), one with flags 3 does not (3 & 6
      // is 2).
      for (const dance_form_movest *m : form->moves) EXPECT_FALSE(m->flags & (2 | 4));
      EXPECT_FALSE(uses_quality(*form, {5, 8, 12, 40}));
      for (const dance_form_sectionst *s : form->sections) EXPECT_FALSE(uses_quality(*s, {5, 8, 12, 40}));
    }
    // Participation needs music of at most three passages.
    if (form->context == 2 && form->musical_form_id != -1) {
      // Form 3 is the only one with four passages, so an id of 2 or less keeps to the limit.
      EXPECT_LE(form->musical_form_id, 2);
    }
    std::string text;
    describe_dance_form(*form, text);
    // A text shorter than three characters would make the subtraction wrap and substr throw, so
    // this also catches an empty description.
    EXPECT_EQ(text.substr(text.size() - 3), ".  ");
    EXPECT_TRUE(form->name.has_name);
  }
  int32_t total = 0;
  for (int32_t uses : context.dance_context_uses) total += uses;
  // Each generated form adds exactly one to the count of its context.
  EXPECT_EQ(total, 300);
}

TEST_F(DanceFormGeneration, TheRaceLimitsTheMovement)
{
  art_form_contextst context;
  // A race without stance parts, sight, speech, grasp or light touch. Kinds 13 and 32, described
  // elsewhere as a kick and footwork, must then never appear.
  context.race.stance_parts = 0;
  context.race.see = context.race.speak = false;
  context.race.grasp = context.race.light_touch = false;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    auto form = make(seed, context);
    EXPECT_EQ(form->basic_move, -1);
    EXPECT_FALSE(uses_kind(*form, 13, 18));
    EXPECT_FALSE(uses_kind(*form, 32, 32));
    for (const dance_form_sectionst *s : form->sections) EXPECT_FALSE(uses_kind(*s, 13, 18));
    // -1 means the form sets no partner distance, so there is nothing to check. The cue limit
    // rules out 3, which is described as a light touch.
    if (form->partner_distance != -1) {
      EXPECT_NE(form->partner_distance, 2);
      EXPECT_LE(form->partner_cue, 1);
    }
  }
}

TEST_F(DanceFormGeneration, AStoryFiguresSpheresSteerTheQualities)
{
  auto *deity = new history_figurest();
  deity->global_id = 9;
  deity->spheres = {int16_t(SPHERE_PEACE)};
  world.history.figures.push_back(deity);
  // The link being tested: musical form 2 names figure 9, whose one sphere is peace, and a dance
  // set to that music takes its story from there.
  world.musical_forms[2]->deity_hfid = 9;
  art_form_contextst context;
  int sacred = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    auto form = make(seed, context);
    // Only sacred dances (context 0) to form 2 are bound by the sphere. The count makes sure that
    // some seeds reached the check.
    if (form->context != 0 || form->musical_form_id != 2) continue;
    ++sacred;
    EXPECT_FALSE(uses_quality(*form, {16, 17, 21, 23, 25, 26, 27, 31, 32, 33, 34, 35, 36}));
  }
  EXPECT_GT(sacred, 0);
  world.history.clear();
}

TEST_F(DanceFormGeneration, TheSameSeedGivesTheSameForm)
{
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // A fresh context on each side, since use counts left by the first form could sway the second.
    art_form_contextst a, b;
    std::string ta, tb;
    describe_dance_form(*make(seed, a), ta);
    describe_dance_form(*make(seed, b), tb);
    EXPECT_EQ(ta, tb);
  }
}

// The author's composition of musical form 2 (30) may be the music; one
// whose form is gone (31) and its poem (32) never are.
TEST_F(DanceFormGeneration, AnAuthorsOwnCompositionMayBeTheMusic)
{
  auto *author = new history_figurest();
  author->global_id = 4;
  author->info = new histfig_infost();
  world.history.figures.push_back(author);
  // 99 matches none of the fixture's forms 0 to 3. The poem's 3 does match a musical form id, so
  // only its type keeps it out.
  const std::pair<int16_t, int32_t> works[] = {
      {WRITTEN_CONTENT_MUSICAL_COMPOSITION, 2}, {WRITTEN_CONTENT_MUSICAL_COMPOSITION, 99}, {WRITTEN_CONTENT_POEM, 3}};
  for (const auto &[type, form_id] : works) {
    auto *work = new written_contentst();
    // The size is taken before the push, which gives ids 30, 31 and 32.
    work->id = 30 + int32_t(world.written_contents.size());
    work->type = type;
    work->form_id = form_id;
    work->author_hfid = 4;
    world.written_contents.push_back(work);
  }
  art_form_contextst context;
  int composed = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    auto form = make(seed, context, author);
    ASSERT_TRUE(form->musical_composition_id == -1 || form->musical_composition_id == 30);
    if (form->musical_composition_id == -1) continue;
    ++composed;
    // The music is either a composition or a form, not both.
    EXPECT_EQ(form->musical_form_id, -1);
    std::string text;
    describe_dance_form(*form, text);
    EXPECT_FALSE(text.empty());
  }
  EXPECT_GT(composed, 0);
  // The fixture's destructor frees only the musical forms, so the works and the author are cleared
  // here.
  for (written_contentst *w : world.written_contents) delete w;
  world.written_contents.clear();
  world.history.clear();
}

}  // namespace
