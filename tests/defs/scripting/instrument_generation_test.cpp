// Generated instruments: the description phrases, the timbre and register
// plan, the material choosers, and whole runs whose text must read back
// cleanly through the item and reaction readers and finish without errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/labors.h"
#include "defs/loading/definition_driver.h"
#include "defs/material_vocab.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/scripting/generation_records.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/instrument_generation.h"
#include "defs/scripting/instrument_sound.h"
#include "defs/scripting/instrument_text.h"
#include "defs/scripting/object_generation.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/art_culture_forms.h"
#include "history/entity.h"
#include "history/language.h"
#include "world/world.h"
#include "test_paths.h"

namespace {

using lines = std::vector<std::string>;

// Covers instrument generation from single phrases up to whole runs. The plain tests call the
// text, sound and chooser functions directly, with fixed inputs or a fixed seed. The fixture tests
// load the shipped definitions, tie a civilisation to one entity definition and compare the
// world's item and reaction lists before and after a run. The random generator and the world are
// shared by all tests, so each pushed seed is popped again and the fixture takes its entries back
// out of the world. The log is emptied before a run, so that an empty log afterwards speaks for
// that run alone.
TEST(InstrumentText, PitchBandsAndRangeSentences)
{
  // Each pair sits on both sides of a band edge, and the edges are not mirrored alike. Going up,
  // the edge belongs to the outer band, so 600 is already mid-high. Going down, it belongs to the
  // inner one, so -600 is still middle and -601 is the first mid-low pitch.
  const struct {
    int32_t pitch;
    const char *word;
  } bands[] = {{600, "a mid-high"}, {599, "a middle"}, {-600, "a middle"}, {-601, "a mid-low"},
               {4200, "an extremely high"}, {4199, "a very high"}, {-4201, "an extremely low"}, {-4200, "a very low"}};
  for (const auto &c : bands) {
    std::string out;
    append_pitch_word(out, pitch_band(c.pitch), true);
    EXPECT_EQ(out, c.word) << c.pitch;
  }
  // Pitches are in cents, 1200 to the octave. -1200 to 3000 spans 4200 cents, which reads as three
  // and a half octaves, while 1799 still counts as one octave and 2200 as nearly two. Where both
  // ends fall in the same band, as with 4300 and 5600, the sentence names that band once. The two
  // closing blanks belong to the sentence, so that sentences can be strung together.
  const struct {
    int32_t low, high;
    const char *sentence;
  } ranges[] = {
      {0, 99, "The instrument has a single middle pitch.  "},
      {0, 100, "The instrument has less than an octave of range, with a middle pitch.  "},
      {-1200, 3000, "The instrument has a three-and-a-half octave range going from a mid-low to a very high pitch.  "},
      {0, 1799, "The instrument has a one octave range going from a middle to a mid-high pitch.  "},
      {0, 2200, "The instrument has a nearly two octave range going from a middle to a high pitch.  "},
      {0, 9600, "The instrument has an eight octave range going from a middle to an extremely high pitch.  "},
      {4300, 5600, "The instrument has a one octave range with an extremely high pitch.  "},
  };
  for (const auto &c : ranges) {
    std::string out;
    append_pitch_range_sentence(out, c.low, c.high);
    EXPECT_EQ(out, c.sentence) << c.low << ".." << c.high;
  }
  // The three calls share one string, which also shows that the function appends and does not
  // clear. Meat stands for a flag without an adjective of its own and gets the fallback word.
  std::string adjectives;
  for (int32_t flag : {int32_t(MATERIAL_FLAG_THREAD_PLANT), int32_t(MATERIAL_FLAG_WOOD), int32_t(MATERIAL_FLAG_MEAT)}) {
    append_material_adjective(adjectives, flag);
    adjectives += '|';
  }
  EXPECT_EQ(adjectives, "cloth|wooden|mysterious|");
}

TEST(InstrumentSound, TheTimbreTableSpeaksOfOneToFiveQualities)
{
  // The slot number is how many of the five axes a timbre sets, so slot 0 must stay empty. The
  // expected counts add up to 63, which makes 62 the last valid timbre index.
  int32_t by_count[6] = {};
  for (int32_t t = 0; t < TIMBRE_COUNT; ++t) {
    int32_t n = 0;
    // Axis values are signed, and a non-zero value of either sign counts as one quality.
    for (int8_t v : get_timbre_axes(t)) n += v != 0;
    ++by_count[n];
  }
  EXPECT_EQ((std::vector<int32_t>(by_count, by_count + 6)), (std::vector<int32_t>{0, 10, 16, 18, 14, 5}));
  // Index 63 is one past the end of the table and must answer with all axes at zero.
  EXPECT_EQ(get_timbre_axes(63), timbre_axes{});
  // The two targets differ only in the second axis. Strong is refused once that axis is missing,
  // so a timbre fits only where the target carries what the timbre speaks of.
  EXPECT_TRUE(timbre_fits(TIMBRE_STRONG, timbre_axes{1, 1, 0, 0, 0}));
  EXPECT_FALSE(timbre_fits(TIMBRE_STRONG, timbre_axes{1, 0, 0, 0, 0}));
}

TEST(InstrumentSound, PlansNeverRepeatOrContradictThemselves)
{
  // True when b fits within the qualities of a, so that naming both would say the same thing
  // twice. The a != b test keeps a timbre from being held against itself in the pair loop below.
  auto implies = [](int32_t a, int32_t b) { return a != b && timbre_fits(b, get_timbre_axes(a)); };
  // The rules for one set of timbres, used for the whole instrument and again for each register.
  // `low` is the bottom pitch of the span the set describes: shrill is barred below 600, and
  // breathy and breezy are barred without air.
  auto check_set = [&](const std::vector<int32_t> &set, int32_t low, bool air, const std::string &where) {
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end())) << where;
    for (int32_t a : set) {
      if (low < 600) {
        EXPECT_NE(a, TIMBRE_SHRILL) << where;
      }
      if (!air) {
        EXPECT_TRUE(a != TIMBRE_BREATHY && a != TIMBRE_BREEZY) << where;
      }
      // The double loop meets each pair in both orders, so the one-way test catches an implication
      // in either direction.
      for (int32_t b : set) EXPECT_FALSE(implies(a, b)) << where << ": " << a << " holds " << b;
    }
  };
  // One seed serves all 400 runs, so each run draws on from where the last one stopped, yet the
  // whole sequence can be repeated.
  push_random_seed(20261220u);
  for (int32_t run = 0; run < 400; ++run) {
    // The lows go from -2400 to 500 in steps of 100 and the widths from 0 to 6000 in steps of 600.
    // As 30 and 11 share no factor, 330 runs meet every pairing once. No low reaches 600, so the
    // set for the whole instrument may never hold shrill here; only a register can start high
    // enough.
    const int32_t low = -2400 + 100 * (run % 30);
    const int32_t high = low + 600 * (run % 11);
    const bool air = run % 3 == 0;
    instrument_sound_planst plan;
    generate_registers_and_timbres(plan, low, high, air);
    const std::string where = std::to_string(low) + ".." + std::to_string(high);
    check_set(plan.timbres, low, air, where);
    // Spans under two octaves get no registers. In this loop these are the widths 0, 600, 1200 and
    // 1800.
    if (high - low < 2400) {
      EXPECT_TRUE(plan.registers.empty()) << where;
      // A full five-quality target: the set covers every quality.
      timbre_axes covered{};
      // Gathers the axes touched by any timbre of the set. The comparison turns each value into 0
      // or 1, so the sign of a quality does not matter when matched against five ones.
      for (int32_t t : plan.timbres)
        for (size_t a = 0; a < 5; ++a) covered[a] = covered[a] || get_timbre_axes(t)[a] != 0;
      EXPECT_EQ(covered, (timbre_axes{1, 1, 1, 1, 1})) << where;
    }
    // A wide span may also come out without registers, and then there is nothing more to check.
    if (plan.registers.empty()) continue;
    EXPECT_GE(plan.registers.size(), 2u);
    // The registers must tile the range: the first starts at the instrument's low, the last ends
    // at its high, and each begins exactly where the one before it ended, without gap or overlap.
    EXPECT_EQ(plan.registers.front().low_pitch, low);
    EXPECT_EQ(plan.registers.back().high_pitch, high);
    for (size_t i = 0; i < plan.registers.size(); ++i) {
      const register_planst &reg = plan.registers[i];
      check_set(reg.timbres, reg.low_pitch, air, where + " register " + std::to_string(i));
      if (i > 0) {
        EXPECT_EQ(reg.low_pitch, plan.registers[i - 1].high_pitch);
      }
      // A register must add something to what is said of the whole instrument, so it may neither
      // repeat a general timbre nor name one that a general timbre already implies. The opposite
      // case, a register timbre that implies a general one, is not tested.
      for (int32_t t : reg.timbres)
        for (int32_t g : plan.timbres) EXPECT_FALSE(t == g || implies(g, t)) << where;
    }
  }
  pop_random_generator();
}

TEST(InstrumentSound, LinesAndSentencesOfAPlan)
{
  // The plan is filled in by hand, so the wording checked here does not depend on any draw.
  instrument_sound_planst plan;
  plan.timbres = {TIMBRE_CLEAR, TIMBRE_FULL};
  plan.registers = {{-1200, 0, {TIMBRE_ROUND}}, {0, 2400, {TIMBRE_SHARP, TIMBRE_STEADY}}};
  lines text;
  append_timbre_and_register_lines(text, plan);
  EXPECT_EQ(text, (lines{"[TIMBRE:CLEAR:FULL]", "[REGISTER:-1200:0:ROUND]", "[REGISTER:0:2400:SHARP:STEADY]"}));
  std::string out;
  append_timbre_and_register_sentences(out, plan);
  EXPECT_EQ(out, "At all pitches, the instrument has a clear full timbre.  It has two registers.  "
                 "The low register has a round timbre.  The high register begins at middle pitch and has a sharp "
                 "steady timbre.  ");
  // Without general timbres the "At all pitches" sentence drops out, and the text must open with
  // the register count. Four registers are named low, middle, high and top, and each after the
  // first tells the pitch it begins at: the third starts at 2400, which reads as high.
  plan.timbres.clear();
  plan.registers.push_back({2400, 4800, {TIMBRE_THIN}});
  plan.registers.push_back({4800, 6000, {TIMBRE_NOISY}});
  out.clear();
  append_timbre_and_register_sentences(out, plan);
  EXPECT_EQ(out.rfind("It has four registers.  The low register has a round timbre.  The middle register begins", 0), 0u)
      << out;
  EXPECT_NE(out.find("The high register begins at high pitch and has a thin timbre.  The top register"), std::string::npos)
      << out;
}

TEST(InstrumentText, ChoosersFollowTheCivilisationsTastes)
{
  entity_rawst plain;
  historical_entityst entity;
  entity.entity_raw = &plain;
  push_random_seed(7u);
  lines text;
  // No taste at all: stone without a draw, and silk or plant thread.
  const uint32_t before = mt_genrand();
  pop_random_generator();
  // Pushing seed 7 again replays the same stream, so the next draw equals `before` only if the
  // chooser in between took none.
  push_random_seed(7u);
  EXPECT_EQ(choose_hard_piece_material(text, &entity), MATERIAL_FLAG_IS_STONE);
  EXPECT_EQ(mt_genrand(), before) << "nothing was drawn";
  const int32_t strings = choose_string_material(text, &entity);
  EXPECT_TRUE(strings == MATERIAL_FLAG_SILK || strings == MATERIAL_FLAG_THREAD_PLANT);
  plain.flags.set_flag(ENTITY_RAW_FLAG_USE_ANIMAL_PRODUCTS);
  // With animal products allowed and no other taste set, leather is the one outcome expected,
  // whatever the seed.
  EXPECT_EQ(choose_flexible_piece_material(text, &entity), MATERIAL_FLAG_LEATHER);
  // Each chooser appends one line. The string material was drawn at random, so its line, text[1],
  // is left unchecked.
  EXPECT_EQ(text[0], "[STONE_MAT]");
  EXPECT_EQ(text[2], "[LEATHER_MAT]");
  // A people of one craft always uses it.
  plain.permitted_profession[LABOR_GLASSMAKER] = 1;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(choose_hard_piece_material(text, &entity), MATERIAL_FLAG_IS_GLASS);
  pop_random_generator();
}

class InstrumentGeneration : public definitions_test {
protected:
  // The install root must be set before the definitions are loaded from it. The log is drained
  // here, so later checks see only what the generator wrote. Id 12 is the number the requests give
  // as `source_enid`.
  void SetUp() override
  {
    use_install_root(DV_SOURCE_DIR);
    const content_set_list sets = shipped_content_sets();
    ASSERT_TRUE(load_world_definitions(sets, [](const std::string &) {}));
    ASSERT_EQ(log.take(), lines{});
    for (entity_rawst *raw : world.raws.entity_definitions)
      if (raw->token == "DEEP_HOLD") entity_.entity_raw = raw;
    ASSERT_NE(entity_.entity_raw, nullptr);
    entity_.id = 12;
    world.entities.push_back(&entity_);
  }
  // The world outlives the test and holds the address of a member of this fixture, so the list has
  // to be emptied before that member is destroyed.
  ~InstrumentGeneration() override
  {
    world.entities.clear();
    world.object_load.generated_batches.clear();
  }
  // Returns the instruments from index `first` to the end of the list. Callers note the list size
  // before a run, so the result is what that run added, in order.
  static std::vector<const itemdef_instrumentst *> instruments_from(size_t first)
  {
    std::vector<const itemdef_instrumentst *> out;
    const auto &list = world.raws.itemdefs.instruments;
    for (size_t i = first; i < list.size(); ++i) out.push_back(dynamic_cast<const itemdef_instrumentst *>(list[i]));
    return out;
  }
  // Finds a reaction by its exact code and gives null when there is none, so callers must check
  // before they use the result.
  static const reactionst *reaction(const std::string &code)
  {
    for (const reactionst *r : world.raws.reactions.reactions)
      if (r->code == code) return r;
    return nullptr;
  }
  historical_entityst entity_;
};

TEST_F(InstrumentGeneration, ACivilisationsRunMakesItsInstrumentsPiecesAndReactions)
{
  generation_request request;
  request.seed = "Deep hold 12";
  request.token_prefix = "ENT12 ";
  request.source_enid = 12;
  // Two keyboards and one percussion instrument make the three expected below. The tokens join the
  // prefix, a family mark and a number that starts again for each family: INK1, INK2, then INP1.
  request.instrument_def_number_keyboard = 2;
  request.instrument_def_number_percussion = 1;
  const size_t instruments = world.raws.itemdefs.instruments.size();
  const size_t tools = world.raws.itemdefs.tools.size();
  int32_t creature_start = -1;
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(log.take(), lines{}) << "the text reads and finishes cleanly";

  const auto made = instruments_from(instruments);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0]->token, "ENT12 INK1");
  EXPECT_EQ(made[1]->token, "ENT12 INK2");
  EXPECT_EQ(made[2]->token, "ENT12 INP1");
  // The names are words of the people's own language.
  const language_translationst *stoutling = nullptr;
  for (const language_translationst *t : world.language.translations)
    if (t->token == "STOUTLING") stoutling = t;
  ASSERT_NE(stoutling, nullptr);
  for (const itemdef_instrumentst *instrument : made) {
    // The name has to equal one entry of the spelling list as a whole.
    EXPECT_NE(std::find(stoutling->spellings.begin(), stoutling->spellings.end(), instrument->name),
              stoutling->spellings.end())
        << instrument->name;
    EXPECT_FALSE(instrument->description.empty());
    // Sentences are built with two closing blanks, so a final full stop shows that they were
    // trimmed.
    EXPECT_EQ(instrument->description.back(), '.');
    const reactionst *make = reaction("MAKE_" + instrument->token);
    ASSERT_NE(make, nullptr) << instrument->token;
    EXPECT_EQ(make->category, "INSTRUMENT");
    for (const auto &piece : instrument->piece_def) {
      // A piece's token begins with its instrument's token, which ties it to that instrument and
      // keeps the pieces of different instruments apart.
      EXPECT_EQ(piece->tool_token.rfind(instrument->token, 0), 0u) << piece->tool_token;
      EXPECT_NE(reaction("MAKE_" + piece->tool_token), nullptr) << piece->tool_token;
    }
  }
  // Keyboards always have pieces and are tuned up to 4800 cents unless free
  // reed; the record counts what the instrument generator added.
  EXPECT_EQ(made[0]->piece_def.front()->token, "KEYBOARD");
  // The pieces are stored as tools, so the tool list has to grow along with the instruments.
  EXPECT_GT(world.raws.itemdefs.tools.size(), tools);
  ASSERT_EQ(world.object_load.generated_batches.size(), 1u);
  const raw_generation_runst &record = world.object_load.generated_batches[0];
  // Each kind has a pair of counts, the start at 2 * kind and the end one after it. The item
  // difference covers the new tools as well as the three instruments.
  EXPECT_EQ(record.counts[2 * RAW_GENERATED_ITEM + 1] - record.counts[2 * RAW_GENERATED_ITEM],
            int32_t(world.raws.itemdefs.tools.size() - tools + 3));
  EXPECT_GT(record.counts[2 * RAW_GENERATED_REACTION + 1], record.counts[2 * RAW_GENERATED_REACTION]);
  bool category_named = false;
  for (const reaction_categoryst *category : world.raws.reactions.categories)
    category_named = category_named || (category->id == "INSTRUMENT_PIECE" && category->name == "Make instrument piece");
  EXPECT_TRUE(category_named);
}

// The civilisation's own set-up asks for its instruments and keeps the
// crafts that make them beside the tools and instruments.
TEST_F(InstrumentGeneration, ACivilisationKeepsTheReactionsMadeForItsInstruments)
{
  // This is a reference to the loaded definition, so the flags are changed in place. Only
  // keyboards are left on, which keeps other art forms and families out of the result.
  entity_rawst &raw = *entity_.entity_raw;
  for (int32_t flag : {ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS, ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS,
                       ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS, ENTITY_RAW_FLAG_GENERATE_STRINGED_INSTRUMENTS,
                       ENTITY_RAW_FLAG_GENERATE_WIND_INSTRUMENTS, ENTITY_RAW_FLAG_GENERATE_PERCUSSION_INSTRUMENTS})
    raw.flags.clear_flag(flag);
  raw.flags.set_flag(ENTITY_RAW_FLAG_GENERATE_KEYBOARD_INSTRUMENTS);
  const size_t reactions = world.raws.reactions.reactions.size();
  push_random_seed(5);
  generate_culture_art_forms(entity_, -1, -1, 0, 0);
  pop_random_generator();
  EXPECT_EQ(log.take(), lines{});

  const auto &list = world.raws.reactions.reactions;
  ASSERT_GT(list.size(), reactions);
  std::vector<int32_t> expected;
  // Every reaction added by the call is expected, in list order. With 40 reactions before and 43
  // after, the civilisation would have to hold 40, 41 and 42.
  for (size_t i = reactions; i < list.size(); ++i) expected.push_back(int32_t(i));
  EXPECT_EQ(entity_.reaction_indices, expected);
  for (int32_t index : entity_.reaction_indices)
    EXPECT_EQ(list[size_t(index)]->code.rfind("MAKE_ENT12 ", 0), 0u) << list[size_t(index)]->code;
  EXPECT_FALSE(entity_.instrument_types.empty());
  EXPECT_FALSE(entity_.tool_types.empty());
}

TEST_F(InstrumentGeneration, EveryFamilyReadsBackCleanlyAcrossManyDesigns)
{
  generation_request request;
  request.token_prefix = "T";
  request.source_hfid = 4;
  request.source_enid = 12;
  // Six of each of the four families give the 24 instruments expected for every seed.
  request.instrument_def_number_keyboard = request.instrument_def_number_stringed =
      request.instrument_def_number_wind = request.instrument_def_number_percussion = 6;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const size_t first = world.raws.itemdefs.instruments.size();
    // The prefix carries the seed, since all five rounds add to the same world and their tokens
    // must not clash.
    request.token_prefix = "T" + std::to_string(seed) + "_";
    push_random_seed(seed);
    generate_instruments(request, &entity_, -1);
    pop_random_generator();
    EXPECT_EQ(log.take(), lines{}) << "seed " << seed;
    const auto made = instruments_from(first);
    ASSERT_EQ(made.size(), 24u);
    for (const itemdef_instrumentst *instrument : made) {
      EXPECT_GE(instrument->maximum_pitch, instrument->minimum_pitch) << instrument->token;
      EXPECT_FALSE(instrument->name.empty());
      EXPECT_NE(reaction("MAKE_" + instrument->token), nullptr) << instrument->token;
      // The search starts two characters before the end, so it can only match two closing blanks
      // and not a gap between sentences.
      EXPECT_EQ(instrument->description.find("  ", instrument->description.size() - 2), std::string::npos);
    }
  }
}

TEST_F(InstrumentGeneration, NoEntityOrNoCountsMakesAndDrawsNothing)
{
  generation_request request;
  request.instrument_def_number_wind = 3;
  const size_t items = world.raws.itemdefs.all.size(), reactions = world.raws.reactions.reactions.size();
  push_random_seed(9u);
  // Notes the first draw of seed 9, which is then replayed. Both calls below must leave the stream
  // untouched for the next draw to match it.
  const uint32_t first = mt_genrand();
  pop_random_generator();
  push_random_seed(9u);
  // The request asks for three wind instruments but has no civilisation; the second call has the
  // civilisation but asks for none. Either lack alone must be enough to stop the work.
  generate_instruments(request, nullptr, -1);
  request.instrument_def_number_wind = 0;
  generate_instruments(request, &entity_, -1);
  EXPECT_EQ(mt_genrand(), first);
  pop_random_generator();
  EXPECT_EQ(world.raws.itemdefs.all.size(), items);
  EXPECT_EQ(world.raws.reactions.reactions.size(), reactions);
}

}  // namespace
