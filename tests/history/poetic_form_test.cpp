// Poetic forms: the prose of hand-made forms, and the rules every generated
// form keeps, with and without a language that rhymes.
#include <gtest/gtest.h>

#include <map>

#include "core/random.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/poetic_form.h"
#include "history/support/language_fixture.h"
#include "world/world.h"

namespace {

// Builds poetic forms by hand or from a random seed, turns them into prose and checks the result.
// The description tests set fields on a form made from these parts and compare the sentences,
// mostly word for word, so wording, order and double spaces all matter. The generation tests fill
// the shared world language, generate forms under a pushed seed and check rules that must hold
// whatever was drawn. They run with a prosody and with null, which stands for a language without
// rhyme.
poetic_form_partst part(int32_t lines, int32_t min_count = 1, int32_t max_count = 1, int32_t flags = 0)
{
  poetic_form_partst p;
  p.stanza_lines = lines;
  p.min_count = min_count;
  p.max_count = max_count;
  p.flags = flags;
  return p;
}

// The form stores pointers to its parts, so each one is copied to the heap and the caller's vector
// can go away.
std::unique_ptr<poetic_formst> form_of(std::vector<poetic_form_partst> parts)
{
  auto form = std::make_unique<poetic_formst>();
  form->name.has_name = true;
  form->name.firstname = "ode";
  form->flags = POETIC_FORM_PRODUCES_POEMS;
  for (const poetic_form_partst &p : parts) form->parts.push_back(new poetic_form_partst(p));
  return form;
}

std::string describe(const poetic_formst &form)
{
  std::string out;
  describe_poetic_form(form, out);
  return out;
}

const std::string OPENING =
    "Ode is a poetic form.  The rules of the form are applied by poets to produce individual poems which can be "
    "recited.  ";

TEST(PoeticFormDescription, TheShapeOfThePoem)
{
  struct {
    // A part's own count gives its number: 1 to 1 is "a single" when alone, 3 to 4 is "three to
    // four", and 12 becomes "a series of". Two parts of the same kind are merged as "two distinct"
    // if neither repeats, otherwise the second is introduced by "another".
    std::vector<poetic_form_partst> parts;
    const char *shape;
  } cases[] = {
      {{part(4)}, "is a single quatrain"},
      {{part(1)}, "is a single line"},
      {{part(4, 3, 4)}, "is three to four quatrains"},
      {{part(9)}, "is a single nine-line stanza"},
      {{part(2), part(2)}, "is divided into two distinct couplets"},
      {{part(4, 2, 2), part(4)}, "is divided into two quatrains and another one quatrain"},
      {{part(4, 2, 2), part(4, 2, 2)}, "is divided into two quatrains and another two quatrains"},
      {{part(8), part(4)}, "is divided into an octet and a quatrain"},
      {{part(8, 2, 2), part(3)}, "is divided into two octets and a tercet"},
      {{part(4), part(4), part(2)}, "is divided into three distinct parts: a quatrain, another quatrain and a couplet"},
      {{part(3, 12, 12), part(30, 1, 1, POETIC_PART_VERSE_PARAGRAPH), part(5)},
       "is divided into three distinct parts: a series of tercets, a lengthy verse paragraph and a quintain"},
  };
  for (const auto &c : cases) {
    auto form = form_of(c.parts);
    EXPECT_EQ(describe(*form), OPENING + "The poem " + c.shape + ".  ");
  }
}

TEST(PoeticFormDescription, KindPurposeAndSubject)
{
  struct {
    // A value of -1 leaves that aspect out. The detail narrows the subject: 20 alone reads "an
    // abstract concept", while 20 with detail 21 reads "the concept of death".
    int32_t mood, purpose, subject, detail;
    const char *opening;
  } cases[] = {
      {3, -1, -1, -1, "Ode is a poetic riddle."},
      {0, -1, -1, -1, "Ode is a poetic narrative."},
      {1, -1, -1, -1, "Ode is a dramatic poetic form."},
      {-1, 0, -1, -1, "Ode is a poetic form intended to describe a chosen subject."},
      {-1, 2, 13, -1, "Ode is a poetic form intended to amuse the audience concerning war."},
      {-1, 8, 20, 21, "Ode is a poetic form intended to praise the concept of death."},
      {-1, 4, -1, -1, "Ode is a poetic form intended to renounce."},
      {-1, -1, 8, -1, "Ode is a poetic form concerning nature."},
      {-1, -1, 19, -1, "Ode is a poetic form concerning a historical figure."},
      {-1, -1, 20, -1, "Ode is a poetic form concerning an abstract concept."},
  };
  for (const auto &c : cases) {
    auto form = form_of({part(4)});
    form->mood = c.mood;
    form->purpose = c.purpose;
    form->subject = c.subject;
    form->subject_detail = c.detail;
    // Searching backwards from position 0 can only match at the very start, so this compares the
    // opening and ignores the sentences about the shape that follow.
    EXPECT_EQ(describe(*form).rfind(c.opening, 0), 0u) << describe(*form);
  }
}

TEST(PoeticFormDescription, RhymeRefrainsAndPartBlocks)
{
  // One sound throughout: only the shared sentence.
  auto shared = form_of({part(4)});
  // Equal numbers mean equal end sounds. With one sound on all four lines no letter scheme is
  // printed.
  shared->parts[0]->rhyme_scheme = {0, 0, 0, 0};
  EXPECT_EQ(describe(*shared),
            OPENING + "The poem is a single quatrain.  The ending of each line of the poem shares the same rhyme.  ");

  // Two parts with refrains: every block opens with [B]; the refrain note once.
  auto refrains = form_of({part(4), part(4)});
  // Both parts repeat refrain 0 as their fourth line. The scheme 0, 1, 0, refrain is printed as
  // "aba1": letters for sounds, and the refrain's id plus one as its number.
  for (poetic_form_partst *p : refrains->parts) {
    p->refrain_line1 = 4;
    p->refrain_id1 = 0;
    p->rhyme_scheme = {0, 1, 0, POETIC_RHYME_REFRAIN};
  }
  // Only the second part has a mood, so its block opens with that sentence and the rhyme sentence
  // then says "this stanza" instead of naming the part again.
  refrains->parts[1]->mood = 6;
  refrains->features = POETIC_FEATURE_IMPERFECT_RHYME;
  EXPECT_EQ(describe(*refrains),
            OPENING +
                "The poem is divided into two distinct quatrains.  "
                "[B]The rhyme scheme within the first part is aba1, where numbers indicate a refrain.  "
                "As a rule throughout the poem, the end rhymes don't generally match perfectly.  "
                "[B]The second part is solemn.  The rhyme scheme within this stanza is aba1.  ");

  // A refrain without rhyme, the only one of its poem.
  auto plain = form_of({part(5), part(5)});
  // Refrain lines count from 1, so 2 is "line two". Without a rhyme scheme to carry the number,
  // the refrain is described by its place.
  plain->parts[0]->refrain_line1 = 2;
  plain->parts[0]->refrain_id1 = 0;
  plain->parts[1]->refrain_line1 = 5;
  plain->parts[1]->refrain_id1 = 0;
  EXPECT_EQ(describe(*plain), OPENING +
                                  "The poem is divided into two distinct quintains.  "
                                  "[B]The refrain occurs as line two of the first part.  "
                                  "[B]The refrain occurs as line five of the second part.  ");
}

TEST(PoeticFormDescription, MetreDevicesAndVoice)
{
  auto form = form_of({part(4)});
  form->foot_pattern = 1;
  form->line_length = 5;
  form->caesura = 1;
  // The four bits come out in two places: two as devices joined in one sentence, two as the visual
  // features of the lines.
  form->features = 4 | 262144 | 64 | 256;
  form->perspectives.push_back(new poetic_form_perspectivest{2, -1, -1});
  // An index into the perspectives, so it needs the entry pushed just before.
  form->perspective = 0;
  form->parallelisms = {0, 5};
  EXPECT_EQ(describe(*form),
            OPENING +
                "The poem is a single quatrain.  "
                "Ode is always written from the perspective of a traveler.  "
                "Use of alliteration and metaphor is characteristic of the form.  "
                "Forms of parallelism are common throughout the poem, in that certain lines often share an underlying "
                "meaning and they sometimes have reversed word orders.  "
                "Linguistic skill is required in the visual presentation as well, as Ode must feature lines which can "
                "be read backwards as well as forwards and even lines which emerge when reading along certain "
                "prescribed paths across the body of the poem.  "
                "Each line has five feet with an accent pattern of unstressed-stressed (qualitative iambic "
                "pentameter).  "
                "Every line of the poem has a medial caesura.  ");
  // The same foot pattern is now read as tones: unstressed-stressed becomes even-uneven.
  form->flags |= POETIC_FORM_TONE_METRE;
  EXPECT_NE(describe(*form).find("a tone pattern of even-uneven.  "), std::string::npos);
}

class PoeticFormGeneration : public ::testing::Test {
protected:
  // The language is global, so it is filled for each test and cleared again in the destructor. The
  // entity's id 3 is what generated forms must name as their origin.
  PoeticFormGeneration()
  {
    fill_rich_language(world.language);
    entity.id = 3;
    entity.type = 0;
  }
  ~PoeticFormGeneration() override { world.language.clear(); }

  // The seed is pushed and popped around the one generating call, so the draws depend on the seed
  // alone and the outer generator carries on undisturbed.
  std::unique_ptr<poetic_formst> make(uint32_t seed, const language_prosodyst *prosody)
  {
    auto form = std::make_unique<poetic_formst>();
    form->id = 1;
    push_random_seed(seed);
    generate_poetic_form(entity, *form, nullptr, nullptr, prosody);
    pop_random_generator();
    return form;
  }

  historical_entityst entity;
};

TEST_F(PoeticFormGeneration, EveryFormKeepsTheRules)
{
  language_prosodyst rhyming{"DWARF", PROSODY_STRESS_METRE, 2};
  std::map<std::string, int> seen;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    // Each seed is used with and without rhyme, which makes 800 forms.
    const std::vector<const language_prosodyst *> prosodies = {&rhyming, nullptr};
    for (const language_prosodyst *prosody : prosodies) {
      auto form = make(seed, prosody);
      ASSERT_FALSE(form->parts.empty());
      EXPECT_EQ(form->originating_entity_id, 3);
      EXPECT_EQ(form->author_hfid, -1);
      EXPECT_TRUE(form->name.has_name);
      bool verse = false;
      std::map<int32_t, int> refrain_counts;
      for (const poetic_form_partst *p : form->parts) {
        EXPECT_GE(p->stanza_lines, 1);
        // A part that can repeat at least twice must have two lines or more; single lines are not
        // repeated.
        if (p->min_count > 1) {
          EXPECT_GE(p->stanza_lines, 2);
        }
        EXPECT_LE(p->min_count, p->max_count);
        // A verse paragraph has no fixed lines, so whatever is tied to a line must be unset:
        // rhyme, metre, caesura, refrain and parallels.
        if (p->flags & POETIC_PART_VERSE_PARAGRAPH) {
          verse = true;
          EXPECT_TRUE(p->rhyme_scheme.empty());
          EXPECT_EQ(p->line_length, 0);
          EXPECT_EQ(p->caesura, -1);
          EXPECT_EQ(p->refrain_line1, -1);
          EXPECT_TRUE(p->line_parallel_kinds.empty());
        }
        // Counted over the whole form, and a part may add two. A refrain that turned up only once
        // would repeat nothing, so the check after the loop asks for at least two.
        if (p->refrain_id1 != -1) ++refrain_counts[p->refrain_id1];
        if (p->refrain_id2 != -1) ++refrain_counts[p->refrain_id2];
        // Line and id are set together or not at all.
        EXPECT_EQ(p->refrain_line1 == -1, p->refrain_id1 == -1);
        if (!prosody) {
          EXPECT_TRUE(p->rhyme_scheme.empty());
        }
        if (!p->rhyme_scheme.empty()) {
          EXPECT_EQ(int32_t(p->rhyme_scheme.size()), p->stanza_lines);
        }
      }
      for (const auto &[id, count] : refrain_counts) EXPECT_GE(count, 2) << "refrain " << id;
      // One verse paragraph anywhere rules out a metre for the form as a whole.
      if (verse) {
        EXPECT_EQ(form->foot_pattern, -1);
        EXPECT_EQ(form->line_length, 0);
      }
      if (!prosody) {
        EXPECT_EQ(form->features & (1 | 2 | 4), 0u);
      }
      // A poem of one line has no other line to differ from or run parallel to.
      if (form->parts.size() == 1 && form->parts[0]->stanza_lines == 1 && form->parts[0]->max_count == 1) {
        EXPECT_TRUE(form->parts[0]->per_line_features.empty());
        EXPECT_TRUE(form->parallelisms.empty());
      }
      std::string text = describe(*form);
      EXPECT_EQ(text.substr(text.size() - 3), ".  ");
      // Collects the first ten characters of each text, so that forms which all began alike would
      // fail the final check.
      ++seen[text.substr(0, 10)];
    }
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(PoeticFormGeneration, TheSameSeedGivesTheSameForm)
{
  language_prosodyst rhyming{"DWARF", PROSODY_STRESS_METRE | PROSODY_SYLLABLE_WEIGHT, 1};
  for (uint32_t seed = 1; seed <= 30; ++seed) EXPECT_EQ(describe(*make(seed, &rhyming)), describe(*make(seed, &rhyming)));
}


TEST_F(PoeticFormGeneration, AFormWithoutAuthorMayBeDevotedToAFigureTheCultureWorships)
{
  // Figure 5's value is negative: it is never drawn.
  entity.deity_ids = {5, 6};
  // Strengths match the ids by position: figure 5 has -1 and figure 6 has 10.
  entity.deity_strengths = {-1, 10};
  int devoted = 0;
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    auto form = make(seed, nullptr);
    EXPECT_NE(form->subject_hfid, 5);
    devoted += form->subject_hfid == 6;
  }
  // Devotion is left to chance, so the count over 80 seeds is held between wide bounds: more than
  // a tenth, less than half.
  EXPECT_GT(devoted, 8);
  EXPECT_LT(devoted, 40);
  // With no figure left that can be drawn, both the form and the entity's own pick give -1.
  entity.deity_strengths = {-1, -1};
  for (uint32_t seed = 1; seed <= 20; ++seed) EXPECT_EQ(make(seed, nullptr)->subject_hfid, -1);
  EXPECT_EQ(entity.pick_random_listed_id(), -1);
}

}  // namespace
