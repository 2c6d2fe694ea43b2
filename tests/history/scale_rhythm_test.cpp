// A culture's word list, scales and rhythms: the invariants every seed must
// keep, and the names drawn from the culture's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/random.h"
#include "history/culture_word_list.h"
#include "history/language.h"
#include "history/scale_rhythm.h"

namespace {

// A language of `count` words spelled w0, w1, ...
void make_language(language_tablesst &tables, int32_t count)
{
  // The token is what init_culture_word_list looks up, so a test must ask for "CULTURE" to get
  // these words. Each spelling ends in its own index, which lets a test read back which word it
  // was given.
  language_translationst *t = tables.new_language_translation();
  t->token = "CULTURE";
  for (int32_t i = 0; i < count; ++i) t->spellings.push_back("w" + std::to_string(i));
}

// The language has more words than a list can hold, so this covers the cap, a full pass through
// the shuffle and the wrap at its end.
TEST(CultureWordList, WalksOneShuffledOrderAndStartsAgain)
{
  language_tablesst tables;
  make_language(tables, 7000);
  push_random_seed(3);
  culture_word_listst list;
  init_culture_word_list(list, tables, "CULTURE");
  EXPECT_EQ(list.count, CULTURE_WORD_LIST_MAX);
  std::set<std::string> seen;
  std::string first;
  for (int32_t i = 0; i < list.count; ++i) {
    std::string word = take_culture_word(list);
    if (i == 0) first = word;
    // Spellings run up to w6999, so an index under 6000 shows that the cap keeps the front of the
    // language rather than a random 6000 of its 7000 words.
    EXPECT_LT(std::stoi(word.substr(1)), 6000);
    seen.insert(word);
  }
  // 6000 draws gave 6000 different words, so none repeats within a pass. The next draw must equal
  // the first one, which shows that the wrap returns to the same order without shuffling again.
  EXPECT_EQ(seen.size(), 6000u);
  EXPECT_EQ(take_culture_word(list), first);
  pop_random_generator();

  // A token that matches no language leaves the count at zero, and drawing from such a list must
  // still return, with an empty string.
  culture_word_listst none;
  init_culture_word_list(none, tables, "OTHER");
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(take_culture_word(none), "");

  // With one word every draw wraps, and there is only one possible order, so this part needs no
  // seed of its own.
  language_tablesst single;
  make_language(single, 1);
  culture_word_listst one;
  init_culture_word_list(one, single, "CULTURE");
  EXPECT_EQ(take_culture_word(one), "w0");
  EXPECT_EQ(take_culture_word(one), "w0");
}

// The cases bear out two cuts. A word starting with a consonant keeps everything through its first
// run of vowels (strong gives stro, bee stays whole). A word starting with a vowel keeps
// everything through the first consonant (ukal gives uk), or all of itself when it has none (aei).
TEST(CultureWordList, SpokenFormsKeepTheFirstSyllable)
{
  struct {
    const char *word, *spoken;
  } cases[] = {{"ukal", "uk"}, {"tosid", "to"}, {"ber", "be"}, {"bee", "bee"}, {"ab", "ab"}, {"strong", "stro"},
               {"aei", "aei"}};
  for (const auto &c : cases) {
    std::string word = c.word;
    shorten_to_syllable(word);
    EXPECT_EQ(word, c.spoken) << c.word;
  }
}

class ScalesAndRhythms : public ::testing::Test {
protected:
  ScalesAndRhythms() { make_language(tables, 300); }
  language_tablesst tables;
};

TEST_F(ScalesAndRhythms, ScalesKeepTheirDivisionAndChordSpans)
{
  // Collects the scale types that turned up. The checks below sit behind tests of the type, so a
  // type no seed produced would pass unchecked; the count of three at the end rules that out.
  std::set<int32_t> types;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    push_random_seed(seed);
    culture_word_listst words;
    init_culture_word_list(words, tables, "CULTURE");
    scalest scale;
    generate_scale(nullptr, scale, words);
    // The generator is popped before the first ASSERT, because a failing ASSERT leaves the
    // function at once and would otherwise leave the seeded generator pushed for later tests.
    pop_random_generator();
    types.insert(scale.type);
    ASSERT_GE(scale.subscales.size(), 4u);
    ASSERT_LE(scale.subscales.size(), 10u);
    for (const auto &sub : scale.subscales) EXPECT_FALSE(sub->name.empty());
    if (scale.type == SCALE_TYPE_QUARTERTONES) {
      // The number of notes lying in positions 0 to 13, in integer arithmetic; the rest lie in 14
      // to 23. Twelve notes give 7 + 0 = 7 below the split, and 24 notes give 7 + 84 / 12 = 14,
      // which fills all fourteen positions.
      const int32_t f = 7 + (7 * (scale.note_count - 12)) / 12;
      EXPECT_EQ(scale.note_positions[0], 0);
      EXPECT_EQ(scale.note_positions[f - 1], 13);
      EXPECT_EQ(scale.note_positions[f], 14);
      EXPECT_EQ(scale.note_positions[scale.note_count - 1], 23);
      for (int32_t i = 1; i < scale.note_count; ++i) EXPECT_LT(scale.note_positions[i - 1], scale.note_positions[i]);
      if (scale.note_count == 24) {
        for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(scale.note_positions[i], i);
      }
      for (const auto &sub : scale.subscales) EXPECT_EQ(sub->kind, 0);
    }
    if (scale.type == SCALE_TYPE_FOURTH) {
      for (const auto &sub : scale.subscales) EXPECT_EQ(sub->kind, 4);
      for (const auto &chord : scale.chords) {
        // Chords of this type span the whole scale, from its first note to its last, whatever lies
        // between.
        EXPECT_EQ(chord->degrees[0], 0);
        EXPECT_EQ(chord->degrees[chord->degree_count - 1], scale.note_count - 1);
      }
    }
    if (scale.type == SCALE_TYPE_EVEN_OCTAVE && scale.note_count == 12)
      for (const auto &sub : scale.subscales) {
        // For these kinds chord2 is the upper chord, running from degree 7 to degree 12. Degrees
        // count from 0, so with twelve notes 11 is the last note and 12 is the octave above the
        // tonic.
        if (sub->kind == 1 || sub->kind == 3 || sub->kind == 4) {
          const scale_chordst &upper = *scale.chords[size_t(sub->chord2)];
          EXPECT_EQ(upper.degrees[0], 7);
          EXPECT_EQ(upper.degrees[upper.degree_count - 1], 12);
        }
        if (sub->kind == 2) {
          const scale_chordst &third = *scale.chords[size_t(sub->chord2)];
          EXPECT_EQ(third.degrees[0], 8);
          EXPECT_EQ(third.degrees[third.degree_count - 1], 12);
        }
      }
    for (const auto &sub : scale.subscales)
      for (int32_t i = 1; i < sub->degree_count; ++i) EXPECT_LT(sub->degrees[i - 1], sub->degrees[i]);
  }
  EXPECT_EQ(types.size(), 3u);
}

TEST_F(ScalesAndRhythms, AnEmptyWordListNamesNothing)
{
  // The list is never initialised, so each name drawn from it is empty. The generators must still
  // build their records, with no note names counted and no beat names stored, rather than a row of
  // empty ones.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    push_random_seed(seed);
    culture_word_listst words;
    scalest scale;
    generate_scale(nullptr, scale, words);
    rhythmst rhythm;
    generate_rhythm(nullptr, rhythm, words);
    pop_random_generator();
    EXPECT_EQ(scale.note_name_count, 0);
    for (const auto &chord : scale.chords) EXPECT_EQ(chord->name, "");
    for (const auto &pattern : rhythm.patterns) {
      EXPECT_EQ(pattern->name, "");
      EXPECT_TRUE(pattern->beat_names.empty());
    }
    for (const auto &composite : rhythm.composites) EXPECT_EQ(composite->name, "");
  }
}

TEST_F(ScalesAndRhythms, RhythmsKeepTheirFamiliesBarsAndAccents)
{
  int several_seen = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    push_random_seed(seed);
    culture_word_listst words;
    init_culture_word_list(words, tables, "CULTURE");
    rhythmst rhythm;
    generate_rhythm(nullptr, rhythm, words);
    pop_random_generator();
    ASSERT_GE(rhythm.patterns.size(), 5u);
    ASSERT_LE(rhythm.patterns.size(), 10u);
    EXPECT_EQ(rhythm.composites.size(), rhythm.patterns.size());
    // Nonzero flags mark a rhythm whose patterns alternate between odd and even beat counts; this
    // is checked between neighbours here and within composites below.
    const bool several = rhythm.flags != 0;
    several_seen += several;
    auto odd_family = [](int32_t beats) { return beats % 2 == 1; };
    for (size_t k = 0; k < rhythm.patterns.size(); ++k) {
      const rhythm_patternst &p = *rhythm.patterns[k];
      if (several && k > 0) {
        EXPECT_NE(odd_family(p.beat_count()), odd_family(rhythm.patterns[k - 1]->beat_count()));
      }
      // Bars of equal length: an even division, whose bar length divides the total.
      const int32_t total = p.beat_count();
      if (total == 16 && p.bars.size() > 1) {
        bool even = std::all_of(p.bars.begin(), p.bars.end(),
                                [&](const auto &bar) { return bar->beats.size() == p.bars[0]->beats.size(); });
        if (even) {
          // Equal bars of 16 beats could also be sixteen bars of one beat; that is the division
          // refused here.
          EXPECT_TRUE(p.bars.size() == 8 || p.bars.size() == 4 || p.bars.size() == 2) << p.bars.size();
        }
      }
      int primaries = 0, accents = 0;
      for (const auto &bar : p.bars) {
        int sounded = 0, bar_accents = 0;
        for (int32_t beat : bar->beats) {
          // The low two bits of a beat hold its stress. Timing flags such as early and late are
          // combined into the same value, so they must be masked off before comparing.
          sounded += (beat & 3) != BEAT_SILENT;
          bar_accents += (beat & 3) == BEAT_ACCENTED || (beat & 3) == BEAT_PRIMARY_ACCENT;
          primaries += (beat & 3) == BEAT_PRIMARY_ACCENT;
        }
        // A bar needs at least three sounded beats before any of them may be accented, and no bar
        // may be wholly silent.
        if (sounded < 3) {
          EXPECT_EQ(bar_accents, 0);
        }
        EXPECT_GE(sounded, 1);
        accents += bar_accents;
      }
      EXPECT_LE(primaries, 1);
      // A primary accent stands out among other accents, so a pattern whose only accent is a
      // single beat must keep it as an ordinary one.
      if (accents == 1) {
        EXPECT_EQ(primaries, 0);
      }
      std::set<std::string> spoken(p.beat_names_spoken.begin(), p.beat_names_spoken.end());
      EXPECT_LE(spoken.size(), p.beat_names_spoken.size());
    }
    for (const auto &c : rhythm.composites) {
      ASSERT_GE(c->pattern_ids.size(), 2u);
      EXPECT_NE(c->pattern_ids[0], c->pattern_ids[1]);
      if (several) {
        EXPECT_NE(odd_family(rhythm.patterns[size_t(c->pattern_ids[0])]->beat_count()),
                  odd_family(rhythm.patterns[size_t(c->pattern_ids[1])]->beat_count()));
        for (int32_t mark : c->pattern_marks) EXPECT_EQ(mark, 0);
      }
    }
  }
  // Without a rhythm of the alternating sort among the seeds, the parity checks above would never
  // have run.
  EXPECT_GT(several_seen, 0);
}

TEST_F(ScalesAndRhythms, TheSameSeedGivesTheSameRecords)
{
  auto make = [this](uint32_t seed) {
    // The seed goes in before the word list is built, because the shuffle draws from the generator
    // too and decides the names.
    push_random_seed(seed);
    culture_word_listst words;
    init_culture_word_list(words, tables, "CULTURE");
    auto scale = std::make_unique<scalest>();
    generate_scale(nullptr, *scale, words);
    auto rhythm = std::make_unique<rhythmst>();
    generate_rhythm(nullptr, *rhythm, words);
    pop_random_generator();
    std::string text;
    for (const auto &chord : scale->chords) text += chord->name + std::to_string(chord->degrees[1]);
    for (const auto &p : rhythm->patterns)
      for (const auto &bar : p->bars)
        for (int32_t beat : bar->beats) text += std::to_string(beat);
    return text;
  };
  EXPECT_EQ(make(77), make(77));
  // Guards against a generator that ignores its seed, which would pass the comparison above.
  EXPECT_NE(make(77), make(78));
}

}  // namespace
