// Effect tags read into syndromes held by three owners at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/support/services_fixtures.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/syndrome_tokens.h"

namespace {

// The fixture owns what a parse produces: syndromes land in the lists, one list for each owner,
// and stay there between calls of read(), so a test can read a few tags, check, and go on shaping
// the same syndromes.
struct effect_tokens : testing::Test {
  scratch_working_folder cwd;
  std::vector<syndromest *> lists[3];
  syndrome_targetsst targets;

  effect_tokens()
  {
    for (auto &list : lists) targets.add_target(list);
  }
  ~effect_tokens() override
  {
    // Each list holds its own syndrome objects, so deleting through all three frees none of them
    // twice.
    for (auto &list : lists)
      for (syndromest *s : list) delete s;
  }
  // Reads every tag of the text; false when a tag was not a syndrome tag.
  bool read(const std::string &text)
  {
    tag_cursorst tag(text);
    // The parse call stands left of the &&, so later tags are still parsed after one was refused;
    // with the operands swapped, the first false would skip the rest. Text without tags gives
    // true.
    bool all = true;
    while (tag.next_tag()) all = parse_syndrome_token(tag.token(), tag, targets) && all;
    return all;
  }
  // The newest effect of the owner's newest syndrome. The cast is to a reference, so an effect of
  // another kind throws std::bad_cast and fails the test. A syndrome with an effect must have been
  // read first, since back() on an empty vector is undefined.
  template <class T = creature_interaction_effectst>
  T &last(int owner = 0)
  {
    return dynamic_cast<T &>(*lists[owner].back()->effects.back());
  }
  // The log accumulates over a test, so a later expectation repeats the lines of the earlier ones.
  std::string log() { return read_text_file(cwd.file("errorlog.txt")); }
};

TEST_F(effect_tokens, SyndromesAndPartEffectsReachEveryOwner)
{
  // The words of one tag are read in a row, each taking its own number of values: SEV one, BP
  // three (selector, part, tissue), START one. END is left out, so end stays at -1.
  ASSERT_TRUE(read("[SYNDROME][SYN_NAME:x][CE_PAIN:SEV:10:BP:BY_CATEGORY:ALL:SKIN:START:5]"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(lists[i].size(), 1u);
    EXPECT_EQ(lists[i][0]->name, "x");
    auto &pain = last<creature_interaction_effect_painst>(i);
    EXPECT_EQ(pain.sev, 10);
    // One BP adds one entry to each of the three target vectors; BY_CATEGORY is stored as 2.
    EXPECT_EQ(pain.target_selectors, std::vector<int16_t>{2});
    EXPECT_EQ(pain.target_parts, std::vector<std::string>{"ALL"});
    EXPECT_EQ(pain.target_tissues, std::vector<std::string>{"SKIN"});
    EXPECT_EQ(pain.start, 5);
    EXPECT_EQ(pain.end, -1);
  }
  EXPECT_NE(&last(0), &last(1)) << "each owner has its own copy";
  EXPECT_EQ(log(), "");

  ASSERT_TRUE(read("[CE_PAIN:BP:BY_CATEGORY:ALL][CE_PAIN:BP:BY_NOTHING:ALL:SKIN][CE_PAIN:SEVV][CE_FEVER:SEV]"));
  // One effect from the first read plus four from this one, although three of the tags were
  // faulty.
  EXPECT_EQ(lists[0][0]->effects.size(), 5u) << "every tag still makes its effect";
  EXPECT_TRUE(last<creature_interaction_effect_feverst>().affects_whole_body());
  // A SEV with no value after it ends as 1, and the log below has no line for it.
  EXPECT_EQ(last<creature_interaction_effect_feverst>().sev, 1);
  EXPECT_EQ(log(),
            "CE_PAIN:BP missing tissue token\n"
            "Unrecognized Body Part Group Token: BY_NOTHING\n"
            "Unrecognized CE_PAIN token: SEVV\n");
  // Errors inside a known tag were logged and still gave true above; a tag name the parser doesn't
  // take gives false.
  EXPECT_FALSE(read("[NOT_A_SYNDROME_TAG]"));
}

TEST_F(effect_tokens, OwnWordsOfTheKinds)
{
  // One tag and the check of the effect it makes. The lambdas capture nothing, so they convert to
  // the plain function pointer.
  struct casest {
    const char *text;
    void (*check)(creature_interaction_effectst &);
  };
  const casest cases[] = {
      {"[CE_FLASH_TILE:FREQUENCY:1:9]",
       [](creature_interaction_effectst &e) {
         auto &f = dynamic_cast<creature_interaction_effect_flash_symbolst &>(e);
         // The pair 1:9 is brought into range as 2 and 1.
         EXPECT_EQ(f.flash_period, 2);
         EXPECT_EQ(f.flash_time, 1);
       }},
      {"[CE_FLASH_TILE:FREQUENCY:500000:400000]",
       [](creature_interaction_effectst &e) {
         auto &f = dynamic_cast<creature_interaction_effect_flash_symbolst &>(e);
         // At the other end 500000:400000 comes down to 100000 and 50000; in both rows the time
         // ends at half the period.
         EXPECT_EQ(f.flash_period, 100000);
         EXPECT_EQ(f.flash_time, 50000);
       }},
      {"[CE_CHANGE_PERSONALITY:FACET:ANGER_PROPENSITY:40000]",
       [](creature_interaction_effectst &e) {
         auto &p = dynamic_cast<creature_interaction_effect_change_personalityst &>(e);
         // Finds the changed facet without knowing its index. 40000 doesn't fit int16_t, so the
         // limit has to be applied before the value is narrowed; narrowing alone would give
         // -25536.
         int16_t changed = 0;
         for (int16_t v : p.facet_changes) changed = v ? v : changed;
         EXPECT_EQ(changed, 10000);
       }},
      {"[CE_CHANGE_PERSONALITY:FACET:ANGER_PROPENSITY:-40000]",
       [](creature_interaction_effectst &e) {
         auto &p = dynamic_cast<creature_interaction_effect_change_personalityst &>(e);
         int16_t changed = 0;
         for (int16_t v : p.facet_changes) changed = v ? v : changed;
         EXPECT_EQ(changed, -10000);
       }},
      {"[CE_ADD_TAG:NOT_LIVING:OPPOSED_TO_LIFE:NO_AGING]",
       [](creature_interaction_effectst &e) {
         auto &t = dynamic_cast<creature_interaction_effect_add_simple_flagst &>(e);
         // Of the three tags two set a bit in tags1, 0x2 and 0x4, and the third goes to tags2.
         EXPECT_EQ(t.tags1, 0x6u);
         EXPECT_EQ(t.tags2, 0x1u);
         EXPECT_TRUE(e.adds_tags(0x2));
       }},
      {"[CE_NAUSEA:PEAK:100:END:50]",
       [](creature_interaction_effectst &e) {
         // A peak may not lie after the end: the END read second pulls the peak of 100 back to 50.
         EXPECT_EQ(e.peak, 50);
         EXPECT_EQ(e.end, 50);
       }},
      {"[CE_NAUSEA:END:50:PEAK:100]",
       [](creature_interaction_effectst &e) {
         // In the other order the later PEAK pushes the end from 50 out to 100, so the word read
         // last decides.
         EXPECT_EQ(e.peak, 100);
         EXPECT_EQ(e.end, 100);
       }},
      {"[CE_NAUSEA:START:9999999999:KPS_STRETCH:0:ABRUPT:RESISTABLE:PROB:250]",
       [](creature_interaction_effectst &e) {
         EXPECT_EQ(e.start, 1000000) << "saturated, then clamped";
         EXPECT_EQ(e.kps_stretch, 1);
         // An exact comparison, so a flag set by mistake would show as well.
         EXPECT_EQ(e.flags, 0x310u);
         EXPECT_EQ(e.prob, 250);
       }},
      {"[CE_MATERIAL_FORCE_MULTIPLIER:MAT_MULT:INORGANIC:IRON:3:2]",
       [](creature_interaction_effectst &e) {
         auto &f = dynamic_cast<creature_interaction_effect_material_force_adjustst &>(e);
         EXPECT_EQ(f.mat_token, "INORGANIC");
         EXPECT_EQ(f.mat_subtoken1, "IRON");
         // The material takes two words here; the 3 after them is read as the numerator and not as
         // a third material word.
         EXPECT_EQ(f.mat_subtoken2, "");
         EXPECT_EQ(f.force_numerator, 3);
         EXPECT_EQ(f.force_denominator, 2);
       }},
      {"[CE_DISPLAY_TILE:TILE:'x:4:0:1]",
       [](creature_interaction_effectst &e) {
         // A tile may be written as a single quote followed by the character itself.
         EXPECT_EQ(dynamic_cast<creature_interaction_effect_display_symbolst &>(e).tile, 'x');
       }},
      {"[CE_SENSE_CREATURE_CLASS:CLASS:GENERAL_POISON:':6:0:1]",
       [](creature_interaction_effectst &e) {
         auto &s = dynamic_cast<creature_interaction_effect_sense_creature_classst &>(e);
         EXPECT_EQ(s.creature_class, "GENERAL_POISON");
         // A quote with no character behind it gives '*', and the 6 that follows is still read as
         // the foreground colour.
         EXPECT_EQ(s.tile, '*');
         EXPECT_EQ(s.fg, 6);
       }},
  };
  // All rows add to this one syndrome, so last() is the effect of the row just read.
  read("[SYNDROME]");
  for (const casest &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(read(c.text));
    c.check(last());
  }
  // Bringing a value into range is silent; none of the rows may leave a line.
  EXPECT_EQ(log(), "");
}

TEST_F(effect_tokens, CeTagsShapeTheCurrentEffects)
{
  ASSERT_TRUE(read("[SYNDROME][CE:CREATURE:X:Y][CE_NAUSEA]"));
  // The CE tag before the first effect is accepted but makes no effect of its own.
  EXPECT_EQ(lists[0][0]->effects.size(), 1u);
  ASSERT_TRUE(read("[CE:PERIODIC:MOON_PHASE:0:27]"));
  EXPECT_EQ(last().flags, 0u) << "the whole cycle changes nothing";
  ASSERT_TRUE(read("[CE:PERIODIC:MOON_PHASE:25:40]"));
  EXPECT_EQ(last().moon_phase_min, 25);
  // 40 is lowered to 27, the last phase. The window 25 to 27 is less than the whole cycle 0 to 27,
  // so this time the flag is set.
  EXPECT_EQ(last().moon_phase_max, 27);
  EXPECT_EQ(last().flags, CIE_MOON_PHASE_WINDOW);
  ASSERT_TRUE(read("[CE:COUNTER_TRIGGER:ALCOHOLIC:NONE:NONE:REQUIRED][CE:COUNTER_TRIGGER:THIRSTY:1:2:NO]"));
  for (int i = 0; i < 3; ++i) {
    creature_interaction_effectst &e = last(i);
    EXPECT_EQ(e.counter_kinds, std::vector<int32_t>{13});
    // NONE leaves a bound open, stored as minus or plus 1000000000. The unknown THIRSTY adds
    // nothing, so each vector keeps the single entry of ALCOHOLIC.
    EXPECT_EQ(e.counter_minimums, std::vector<int32_t>{-1000000000});
    EXPECT_EQ(e.counter_maximums, std::vector<int32_t>{1000000000});
    EXPECT_EQ(e.counter_required, std::vector<int32_t>{1});
    // Tested with a mask because the same effect already carries the moon window flag.
    EXPECT_NE(e.flags & CIE_COUNTER_TRIGGERED, 0u);
  }
  ASSERT_TRUE(read("[CE:PERIODICAL:1]"));
  // An unknown counter is logged once for each of the three owners, an unknown CE word once for
  // the whole tag.
  EXPECT_EQ(log(),
            "Unrecognized Counter: THIRSTY\nUnrecognized Counter: THIRSTY\nUnrecognized Counter: THIRSTY\n"
            "Unrecognized CE Token: PERIODICAL\n");
}

TEST_F(effect_tokens, CdiTagsNeedAnEffectFirst)
{
  ASSERT_TRUE(read("[SYNDROME][CDI:ADV_NAME:Breathe]"));
  EXPECT_EQ(log(), "CDI token precedes any CAN_DO_INTERACTION tagADV_NAME\n");
  ASSERT_TRUE(read("[CE_PAIN][CDI:ADV_NAME:Breathe]"));
  EXPECT_EQ(log(), "CDI token precedes any CAN_DO_INTERACTION tagADV_NAME\n") << "reaches nothing, says nothing";
  ASSERT_TRUE(read("[CE_CAN_DO_INTERACTION][CDI:ADV_NAME:Breathe]"));
  // Here last() returns the base type, so the interaction is reached through the base class and
  // needs no cast.
  EXPECT_NE(last().get_usable_interaction(), nullptr);
}

}  // namespace
