// Musical forms invented for a culture: the rules every form keeps.
#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/language.h"
#include "history/musical_form.h"
#include "history/musical_form_text.h"
#include "history/scale_rhythm.h"
#include "history/support/language_fixture.h"
#include "world/world.h"

namespace {

// Generates musical forms from fixed seeds in a small made-up world and checks the rules that must
// hold whatever was drawn. The constructor fills the global world with two creatures, three
// instruments, a scale and a rhythm, and the destructor empties it again, because the entity
// refers to them only by number. Each test adjusts the entity (its race, poems or deities), then
// calls make, which runs the generator under its own seed. The tests loop over many seeds so that
// the rarer choices turn up as well.
class MusicalFormGeneration : public ::testing::Test {
protected:
  MusicalFormGeneration()
  {
    fill_rich_language(world.language);
    auto *speakers = new creature_rawst();
    speakers->name[0] = "dwarf";
    speakers->flags.resize(CREATURE_RAW_FLAG_COUNT);
    speakers->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS);
    auto *mute = new creature_rawst();
    mute->flags.resize(CREATURE_RAW_FLAG_COUNT);
    // The position here is the race number: 0 speaks and 1 is mute, and a test switches between
    // them through entity.race.
    world.raws.creatures.creatures = {speakers, mute};
    // The order of these calls sets the instrument numbers: 0 is the lute, 1 the drum of
    // indefinite pitch and 2 the organ placed as a building. The checks on v->instrument depend on
    // it.
    add_instrument("lute", 0, 2400, 3, false, false);
    add_instrument("drum", 0, 0, 0, true, false);
    add_instrument("organ", 0, 3600, 4, false, true);
    entity.id = 1;
    entity.race = 0;
    entity.instrument_types = {0, 1, 2};
    culture_word_listst words;
    auto *scale = new scalest();
    scale->id = 5;
    // A fixed seed gives each test the same scale and rhythm. The pop below must match this push,
    // or later draws would go on coming from this generator.
    push_random_seed(9);
    generate_scale(nullptr, *scale, words);
    auto *rhythm = new rhythmst();
    rhythm->id = 6;
    generate_rhythm(nullptr, *rhythm, words);
    pop_random_generator();
    world.scales.push_back(scale);
    world.rhythms.push_back(rhythm);
    // These are ids, not positions: the single scale at index 0 has id 5 and the single rhythm has
    // id 6.
    entity.scale_ids = {5};
    entity.rhythm_ids = {6};
  }
  ~MusicalFormGeneration() override
  {
    world.language.clear();
    world.raws.creatures.clear_creatures();
    world.raws.itemdefs.clear();
    // The world holds raw pointers here, so emptying the vector alone would free nothing.
    for (scalest *s : world.scales) delete s;
    world.scales.clear();
    for (rhythmst *r : world.rhythms) delete r;
    world.rhythms.clear();
  }
  static void add_instrument(const char *name, int32_t low, int32_t high, int registers, bool indefinite,
                             bool building)
  {
    auto *i = new itemdef_instrumentst();
    i->name = name;
    i->name_plural = std::string(name) + "s";
    i->minimum_pitch = low;
    i->maximum_pitch = high;
    for (int r = 0; r < registers; ++r) {
      auto reg = std::make_unique<instrument_registerst>();
      // Registers start 1200 apart and span 1100. The lute's three are 0 to 1100, 1200 to 2300 and
      // 2400 to 3500, so its last one starts at the instrument's maximum pitch. The drum asks for
      // none and keeps an empty list.
      reg->minimum_pitch = low + r * 1200;
      reg->maximum_pitch = low + r * 1200 + 1100;
      i->timbre_info.instrument_register.push_back(std::move(reg));
    }
    if (indefinite) i->flags.set_flag(ITEMDEF_INSTRUMENT_FLAG_INDEFINITE_PITCH);
    if (building) i->flags.set_flag(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING);
    world.raws.itemdefs.all.push_back(i);
    world.raws.itemdefs.instruments.push_back(i);
  }
  // Pushing the seed just before generating and popping it afterwards keeps one form's draws apart
  // from those of the next. The context and the creator may be null, and the caller owns the
  // returned form.
  std::unique_ptr<musical_formst> make(uint32_t seed, art_form_contextst *context,
                                       const history_figurest *creator = nullptr)
  {
    auto form = std::make_unique<musical_formst>();
    form->id = 1;
    push_random_seed(seed);
    generate_musical_form(entity, *form, creator, context);
    pop_random_generator();
    return form;
  }
  historical_entityst entity;
};

TEST_F(MusicalFormGeneration, EveryFormKeepsTheRules)
{
  art_form_contextst context;
  std::set<int32_t> purposes;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Odd seeds share one context for the whole loop and even seeds pass none, so both ways of
    // calling are held to the same rules.
    auto form = make(seed, seed % 2 ? &context : nullptr);
    purposes.insert(form->purpose);
    ASSERT_GE(form->voices.size(), 1u);
    ASSERT_LE(form->voices.size(), 4u);
    std::set<int32_t> instruments;
    for (const musical_form_voicest *v : form->voices) {
      // An instrument of -1 marks a human voice, which may occur more than once. A real instrument
      // may be listed only once, and insert reports false for a repeat.
      if (v->instrument != -1) {
        EXPECT_TRUE(instruments.insert(v->instrument).second);
      }
      // The organ stands as a building, so its voice never calls for more than one.
      if (v->instrument == 2) {
        EXPECT_EQ(v->max_count, 1);
      }
      EXPECT_LE(v->min_count, v->max_count);
      // Bits 32 and 64 exclude each other, in a voice as well as in the whole form and in a
      // passage below.
      EXPECT_FALSE((v->techniques & 32) && (v->techniques & 64));
    }
    EXPECT_FALSE((form->techniques & 32) && (form->techniques & 64));
    ASSERT_GE(form->passages.size(), 1u);
    ASSERT_LE(form->passages.size(), 11u);
    bool synthesis = false, recapitulation = false;
    for (size_t i = 0; i < form->passages.size(); ++i) {
      const musical_form_passagest &p = *form->passages[i];
      synthesis = synthesis || p.type == MUSICAL_PASSAGE_SYNTHESIS;
      recapitulation = recapitulation || p.type == MUSICAL_PASSAGE_RECAPITULATION;
      EXPECT_FALSE((p.techniques & 32) && (p.techniques & 64));
      if (i == 0) {
        EXPECT_FALSE(p.tempo >= 9 && p.tempo <= 12);
      }
      // After a tempo of 9 to 12 the next passage may have -1, 0 to 8, 13 to 19 or 31 to 33. A 10
      // followed by 14 passes, while a 10 followed by 11 or 20 fails.
      if (i > 0 && form->passages[i - 1]->tempo >= 9 && form->passages[i - 1]->tempo <= 12 && p.tempo != -1 &&
          !(p.tempo >= 31 && p.tempo <= 33) && !(p.tempo >= 0 && p.tempo <= 8) && !(p.tempo >= 15 && p.tempo <= 19)) {
        EXPECT_TRUE(p.tempo == 13 || p.tempo == 14);
      }
      int32_t sounding = 0;
      for (size_t k = 0; k < p.voice_indices.size(); ++k) {
        // A passage names its voices by index into form->voices. The roles and registers are
        // parallel lists read with the same k.
        const musical_form_voicest &v = *form->voices[size_t(p.voice_indices[k])];
        ++sounding;
        // A voice of this kind has a fixed role and no register, which is written as -1.
        if (v.instrument == -1 && v.vocal_kind == 2) {
          EXPECT_EQ(p.voice_roles[k], 4);
          EXPECT_EQ(p.low_registers[k], -1);
        }
        // The drum has no definite pitch, so it may only take role 3, which the prose calls
        // rhythm.
        if (v.instrument == 1) {
          EXPECT_EQ(p.voice_roles[k], 3);
        }
        EXPECT_LE(p.low_registers[k], p.high_registers[k]);
      }
      EXPECT_GE(sounding, 1);
    }
    EXPECT_FALSE(synthesis && recapitulation);
    std::string text;
    describe_musical_form(*form, text);
    // Each description ends with a full stop and two spaces. A text under three characters would
    // make the subtraction wrap and substr throw.
    EXPECT_EQ(text.substr(text.size() - 3), ".  ");
  }
  // Over 300 seeds all four purposes must have been drawn at least once.
  EXPECT_EQ(purposes.size(), 4u);
}

TEST_F(MusicalFormGeneration, AMuteRaceHasNoHumanVoiceAndTheSameSeedGivesTheSameForm)
{
  entity.race = 1;
  // A poetic form is on offer, so the -1 expected below comes from the mute race and not from a
  // lack of poems.
  entity.poetic_form_ids = {3};
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    auto form = make(seed, nullptr);
    EXPECT_EQ(form->poetic_form_id, -1);
    for (const musical_form_voicest *v : form->voices) EXPECT_NE(v->instrument, -1);
    for (const musical_form_passagest *p : form->passages) EXPECT_EQ(p->poetic_form_id, -1);
  }
  entity.race = 0;
  std::string a, b;
  // Both calls push seed 11 afresh, so two separately built forms must read the same.
  describe_musical_form(*make(11, nullptr), a);
  describe_musical_form(*make(11, nullptr), b);
  EXPECT_EQ(a, b);
}


TEST_F(MusicalFormGeneration, ACultureHymnPraisesAFigureItWorships)
{
  entity.deity_ids = {7, 8};
  // Strengths run parallel to the ids: figure 7 has 0 and may be praised, figure 8 has -5 and may
  // not.
  entity.deity_strengths = {0, -5};
  int hymns = 0, praising = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    auto form = make(seed, nullptr);
    if (form->purpose != 2) {
      EXPECT_EQ(form->deity_hfid, -1);
      continue;
    }
    ++hymns;
    EXPECT_TRUE(form->deity_hfid == -1 || form->deity_hfid == 7) << form->deity_hfid;
    praising += form->deity_hfid == 7;
  }
  EXPECT_GT(praising, 0);
  // Some hymns must praise figure 7 and some must praise nobody, so neither outcome may take every
  // hymn.
  EXPECT_LT(praising, hymns);
}

// The creator's own poem (20) may give the words of the whole form or of a
// passage; its composition (21) and another figure's poem (22) never do, nor
// does anything for a creator without a profile.
TEST_F(MusicalFormGeneration, ACreatorsOwnPoemGivesTheWords)
{
  auto *poet = new history_figurest();
  poet->global_id = 4;
  // Only the poet gets a profile. The stranger has none, so even his own poem, 22, must go unused.
  poet->info = new histfig_infost();
  auto *stranger = new history_figurest();
  stranger->global_id = 5;
  world.history.figures = {poet, stranger};
  const std::pair<int16_t, int32_t> works[] = {{WRITTEN_CONTENT_POEM, 4}, {WRITTEN_CONTENT_MUSICAL_COMPOSITION, 4},
                                               {WRITTEN_CONTENT_POEM, 5}};
  for (const auto &[type, author] : works) {
    auto *work = new written_contentst();
    // Ids follow the list's length, giving 20, 21 and 22 when it starts empty.
    work->id = 20 + int32_t(world.written_contents.size());
    work->type = type;
    work->author_hfid = author;
    world.written_contents.push_back(work);
  }
  entity.poetic_form_ids = {3};
  int whole = 0, passage = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    auto form = make(seed, nullptr, poet);
    ASSERT_TRUE(form->written_content_id == -1 || form->written_content_id == 20) << form->written_content_id;
    if (form->written_content_id == 20) {
      ++whole;
      // The poem replaces the culture's poetic form: the whole form never has both, though form 3
      // is available.
      EXPECT_EQ(form->poetic_form_id, -1);
    }
    for (const musical_form_passagest *p : form->passages) {
      ASSERT_TRUE(p->written_content_id == -1 || p->written_content_id == 20);
      passage += p->written_content_id == 20;
    }
    auto plain = make(seed, nullptr, stranger);
    EXPECT_EQ(plain->written_content_id, -1);
    for (const musical_form_passagest *p : plain->passages) EXPECT_EQ(p->written_content_id, -1);
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(passage, 0);
  // The fixture's destructor does not touch the written works or the history, so this test clears
  // them itself.
  for (written_contentst *w : world.written_contents) delete w;
  world.written_contents.clear();
  world.history.clear();
}

}  // namespace
