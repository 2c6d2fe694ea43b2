/*
 * Runs syndromes on a unit step by step and checks what their effects are made to do. The first
 * fixture builds definitions, add_syndrome turns them into active records, and advance_syndrome
 * moves a record on by one step. Recording effects append the strength they are worked at to a
 * shared list that the tests read back. The second fixture builds a small body and asks which
 * parts and layers an effect reaches. Active records are removed before the definitions behind
 * them are deleted, and the global mode is put back afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_mode.h"
#include "defs/material.h"
#include "units/creature_interaction_effect.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// A whole-body effect that records the strengths it is worked at.
struct recording_effectst : creature_interaction_effectst {
  // A clone copies this pointer, so it writes to the same list as its original.
  std::vector<int32_t> *seen = nullptr;
  creature_interaction_effectst *clone() const override { return new recording_effectst(*this); }
  void apply_to_unit(unitst &, unit_syndromest &, const syndromest &, int32_t strength, int16_t, int16_t,
                     unit_woundst *&) override
  {
    if (seen) seen->push_back(strength);
  }
};

class UnitSyndromeSteps : public ::testing::Test {
protected:
  int32_t saved_mode = gamemode;
  unitst unit;
  // Removing a syndrome from the unit does not free its definition, so the fixture keeps each one
  // here and deletes it at the end.
  std::vector<syndromest *> owned;
  std::vector<int32_t> seen;

  // No disease resistance: the adjusted strength is twice the dose.
  UnitSyndromeSteps() { unit.physical_attrs[5].value = 0; }
  ~UnitSyndromeSteps() override
  {
    gamemode = saved_mode;
    while (!unit.syndromes.empty()) unit.remove_syndrome(unit.syndromes.back());
    for (syndromest *s : owned) delete s;  // with its effects
  }
  // The caller must hand the effect to syndrome(), whose definition then owns it.
  recording_effectst *effect(int32_t start, int32_t peak, int32_t end)
  {
    auto *e = new recording_effectst();
    e->seen = &seen;
    e->start = start;
    e->peak = peak;
    e->end = end;
    return e;
  }
  syndromest *syndrome(int32_t id, std::vector<creature_interaction_effectst *> effects)
  {
    auto *s = new syndromest();
    s->id = id;
    s->effects = std::move(effects);
    owned.push_back(s);
    return s;
  }
  // Steps until the syndrome is over (at most `limit` steps); the number taken.
  int run(unit_syndromest *active, int limit = 1000)
  {
    for (int i = 1; i <= limit; ++i)
      if (unit.advance_syndrome(*active)) return i;
    // A syndrome that does not end gives -1 after the last step instead of hanging the test.
    return -1;
  }
};

TEST_F(UnitSyndromeSteps, StrengthRisesAndFallsThenTheSyndromeEnds)
{
  gamemode = 1;
  const struct { uint32_t flags; std::vector<int32_t> expected; } cases[] = {
      // Dose 50 at no resistance acts as 100: timers 0, 5, 10, 19.
      {0, {1, 50, 100, 10}},
      {CIE_ABRUPT_START, {100, 100, 100, 10}},
      {CIE_ABRUPT_END, {1, 50, 100, 100}},
  };
  for (const auto &c : cases) {
    seen.clear();
    recording_effectst *e = effect(0, 10, 20);
    e->flags = c.flags;
    // The size of owned grows with each definition, so every case gets a fresh id. Past exposures
    // are remembered by id even after removal, and a reused id would count them.
    syndromest *s = syndrome(static_cast<int32_t>(owned.size()), {e});
    unit_syndromest *active = unit.add_syndrome(s, -1, -1, 50, false, std::nullopt, std::nullopt);
    ASSERT_NE(active, nullptr);
    // Timers 0 to 19 work the effect. The 21st step finds the timer at the end, 20, and reports
    // the syndrome over.
    EXPECT_EQ(run(active), 21) << "twenty processings, then over";
    ASSERT_EQ(seen.size(), 20u);
    // One strength is recorded per step from timer 0 on, so the index in seen is the timer.
    EXPECT_EQ((std::vector<int32_t>{seen[0], seen[5], seen[10], seen[19]}), c.expected) << c.flags;
    unit.remove_syndrome(active);
  }
  EXPECT_TRUE(unit.syndromes.empty());
}

TEST_F(UnitSyndromeSteps, StartIsStretchedInKeepsteadModeOnly)
{
  for (const auto &[mode, first] : {std::pair{0, 30}, std::pair{1, 10}}) {
    gamemode = mode;
    seen.clear();
    // With start equal to peak and no end, the start is the one moment this test depends on.
    recording_effectst *e = effect(10, 10, -1);
    e->kps_stretch = 3;
    unit_syndromest *active =
        unit.add_syndrome(syndrome(static_cast<int32_t>(owned.size()), {e}), -1, -1, 5, false, std::nullopt,
                          std::nullopt);
    int step = 0;
    while (seen.empty() && step < 100) {
      EXPECT_FALSE(unit.advance_syndrome(*active)) << "pending counts as going";
      ++step;
    }
    // The loop stops right after the step that first works the effect, so elapsed shows when it
    // began: 10 x 3 = 30 in mode 0, and the plain 10 in mode 1.
    EXPECT_EQ(active->elapsed, first) << mode;
    unit.remove_syndrome(active);
  }
}

TEST_F(UnitSyndromeSteps, RenewalByIdentifierAndConcentration)
{
  gamemode = 1;
  syndromest *a = syndrome(3, {effect(0, 0, -1)});
  syndromest *b = syndrome(7, {effect(0, 0, -1)});
  // The ids 3 and 7 differ, so the shared identifier is what lets the second definition renew the
  // record of the first.
  a->identifier = b->identifier = "VAMPIRISM";
  a->concentration_added[0] = b->concentration_added[0] = 50;
  a->concentration_added[1] = b->concentration_added[1] = 200;
  unit_syndromest *first = unit.add_syndrome(a, 4, -1, 1, false, std::nullopt, std::nullopt);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->effect_states[0].strength, 1) << "half of dose 1 rounds up to 1";
  EXPECT_EQ(unit.add_syndrome(b, 4, -1, 1, false, std::nullopt, std::nullopt), first);
  EXPECT_EQ(unit.add_syndrome(a, 6, -1, 1, false, std::nullopt, std::nullopt), first);
  EXPECT_EQ(unit.syndromes.size(), 1u);
  // Three exposures add 1 each. The state keeps this plain sum; the doubling for lack of
  // resistance comes in when the effect is worked.
  EXPECT_EQ(first->effect_states[0].strength, 3);
  // Wound 4 delivered twice but is listed once.
  EXPECT_EQ(first->delivering_wound_ids, (std::vector<int32_t>{4, 6}));
  for (int i = 0; i < 300; ++i) unit.add_syndrome(a, -1, -1, 1, false, std::nullopt, std::nullopt);
  // 3 + 300 x 1 would be 303, so the 200 in concentration_added[1] holds it back.
  EXPECT_EQ(first->effect_states[0].strength, 200) << "capped at the maximum";

  syndromest *plain = syndrome(5, {effect(0, 0, -1)});
  EXPECT_NE(unit.add_syndrome(plain, -1, -1, 1, false, std::nullopt, std::nullopt), first)
      << "an empty identifier matches nothing";
  ASSERT_EQ(unit.syndromes.size(), 2u);
  EXPECT_EQ(unit.syndromes[0]->syndrome_id, 3) << "kept sorted by id";
  EXPECT_EQ(unit.syndromes[1]->syndrome_id, 5);
}

TEST_F(UnitSyndromeSteps, StepNowWithEveryEffectMissedLeavesNoRecord)
{
  recording_effectst *e = effect(0, 0, -1);
  // A chance of 0 makes the effect miss. Since add_syndrome is told to step at once, it finds
  // nothing left to run and returns null, so callers must allow for a null result.
  e->prob = 0;
  EXPECT_EQ(unit.add_syndrome(syndrome(2, {e}), -1, -1, 10, true, std::nullopt, std::nullopt), nullptr);
  EXPECT_TRUE(unit.syndromes.empty());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(unit.exposure_syndrome_ids, std::vector<int32_t>{2}) << "the exposure still counts";
  // This is a new definition with the old id, and the earlier exposure is still found.
  unit_syndromest *again = unit.add_syndrome(syndrome(2, {effect(0, 0, -1)}), -1, -1, 10, false, std::nullopt,
                                             std::nullopt);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->earlier_exposures, 1);
}

TEST_F(UnitSyndromeSteps, ADefinitionWithMoreEffectsThanStatesEndsTheSyndrome)
{
  syndromest *s = syndrome(1, {effect(0, 0, -1), effect(0, 0, -1)});
  unit_syndromest *active = unit.add_syndrome(s, -1, -1, 10, false, std::nullopt, std::nullopt);
  ASSERT_NE(active, nullptr);
  // The record got its two states when the syndrome was added, so a third effect has none. The
  // mismatch must be noticed before any effect is worked, which is why seen stays empty.
  s->effects.push_back(effect(0, 0, -1));
  EXPECT_TRUE(unit.advance_syndrome(*active));
  EXPECT_TRUE(seen.empty()) << "the step stops at the first effect visited";
}

TEST_F(UnitSyndromeSteps, ACounterTheUnitLacksSatisfiesNoTrigger)
{
  recording_effectst *e = effect(0, 0, -1);
  e->flags = CIE_COUNTER_TRIGGERED;
  e->counter_kinds = {13};
  // The range is wide on purpose: an absent counter read as 0 would fall inside it, so the effect
  // stays idle because the counter is missing and not because of its value.
  e->counter_minimums = {-1000000000};
  e->counter_maximums = {1000000000};
  e->counter_required = {1};
  unit_syndromest *active = unit.add_syndrome(syndrome(9, {e}), -1, -1, 10, false, std::nullopt, std::nullopt);
  ASSERT_NE(active, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(unit.advance_syndrome(*active)) << "the clock runs on";
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(active->effect_states[0].flags & UNIT_SYNDROME_EFFECT_IN_FORCE, 0u);
  // The effect's timer moves with every step even while its trigger is not met.
  EXPECT_EQ(active->effect_states[0].timer, 3);
}

TEST_F(UnitSyndromeSteps, RemovalLeavesTheWoundAndReleasesIt)
{
  unit_syndromest *active = unit.add_syndrome(syndrome(8, {effect(0, 0, -1)}), -1, -1, 10, false, std::nullopt,
                                              std::nullopt);
  unit_woundst *w = unit.add_wound();
  w->syndrome_id = 8;
  w->pain = 30;
  // The link runs both ways: the wound names the syndrome by id and the active record names the
  // wound.
  active->wound_id = w->id;
  unit.advance_syndrome(*active);
  EXPECT_EQ(w->pain, 0) << "each step rebuilds the wound's values";
  EXPECT_FALSE(w->is_empty()) << "it still belongs to the syndrome";
  unit.remove_syndrome(active);
  EXPECT_TRUE(unit.syndromes.empty());
  ASSERT_EQ(unit.wounds.size(), 1u);
  EXPECT_EQ(w->syndrome_id, -1);
  // Pain was already 0 before the removal, so the cleared syndrome_id is what makes the wound
  // count as empty.
  EXPECT_TRUE(w->is_empty());
}

}  // namespace

#include "defs/caste_body.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/support/one_caste_creature.h"

namespace {

// A body of two parts: an upper body of skin over muscle, a head of skin.
class SyndromeTargets : public ::testing::Test {
protected:
  one_caste_creature creature;
  unitst unit;
  SyndromeTargets()
  {
    add_part("UB", "BODY", {{"SKIN", 1}, {"MUSCLE", 0}});
    add_part("HEAD", "HEAD", {{"SKIN", 1}});
    unit.race = creature.race;
    unit.caste = 0;
  }
  ~SyndromeTargets() override
  {
    for (auto *p : creature.caste().body_info.body_parts) delete p;
    // The creature is destroyed after this body, so its part list must not keep the deleted
    // pointers.
    creature.caste().body_info.body_parts.clear();
  }
  // Parts and layers are numbered in the order they are added: the upper body is part 0 with skin
  // as layer 0 and muscle as layer 1, and the head is part 1.
  void add_part(const char *token, const char *category, std::vector<std::pair<const char *, int32_t>> layers)
  {
    auto *part = new caste_body_partst();
    part->token = token;
    part->category = category;
    for (const auto &[tissue, vascular] : layers) {
      auto *layer = new caste_tissue_layerst();
      layer->tissue_id = tissue;
      layer->vascular = vascular;
      part->layers.push_back(layer);
    }
    creature.caste().body_info.body_parts.push_back(part);
  }
  std::vector<std::pair<int16_t, int16_t>> targets(const creature_interaction_effect_painst &e, int32_t wound_id,
                                                   int16_t body_part)
  {
    std::vector<int16_t> parts, layers;
    // The two lists are filled in parallel: entry i of each makes one target.
    unit.select_effect_targets(e, parts, layers, wound_id, body_part);
    std::vector<std::pair<int16_t, int16_t>> out;
    for (size_t i = 0; i < parts.size(); ++i) out.emplace_back(parts[i], layers[i]);
    return out;
  }
};

using pairs = std::vector<std::pair<int16_t, int16_t>>;

TEST_F(SyndromeTargets, TargetEntriesLocalizedAndNoRace)
{
  // Named targets come out from the last part to the first and from the last layer to the first,
  // so the head leads and muscle precedes skin. Layer -1 stands for the whole part. The vascular
  // flag drops the muscle, and a part without the named tissue gives no target.
  const struct { int16_t selector; const char *part, *tissue; uint32_t flags; pairs expected; } cases[] = {
      {2, "ALL", "SKIN", 0, {{1, 0}, {0, 0}}},
      {2, "ALL", "ALL", 0, {{1, 0}, {0, 1}, {0, 0}}},
      {2, "ALL", "ALL", CIE_VASCULAR_ONLY, {{1, 0}, {0, 0}}},
      {1, "UB", "RESERVED_WHOLE_PART", 0, {{0, -1}}},
      {2, "HEAD", "MUSCLE", 0, {}},
      {0, "NO_SUCH_FLAG", "ALL", 0, {}},
  };
  for (const auto &c : cases) {
    creature_interaction_effect_painst e;
    e.flags = c.flags;
    e.target_selectors = {c.selector};
    e.target_parts = {c.part};
    e.target_tissues = {c.tissue};
    EXPECT_EQ(targets(e, -1, -1), c.expected) << c.part << " " << c.tissue;
  }

  creature_interaction_effect_painst local;
  local.flags = CIE_LOCALIZED;
  // Here the layers come in rising order, unlike those of the named targets above.
  EXPECT_EQ(targets(local, -1, 0), (pairs{{0, 0}, {0, 1}})) << "every layer of the touched part";
  unit_woundst *w = unit.add_wound();
  auto *entry = new unit_wound_partst();
  entry->body_part = 1;
  entry->layer = 0;
  w->parts.push_back(entry);
  EXPECT_EQ(targets(local, w->id, 0), (pairs{{1, 0}})) << "the delivering wound's layers win over the part";
  // There is no falling back to part 0, although it is passed in as well.
  EXPECT_EQ(targets(local, w->id + 5, 0), pairs{}) << "a wound that is gone gives nothing";

  // Without a race there is no body to look up, so even the touched part gives nothing.
  unit.race = -1;
  EXPECT_EQ(targets(local, -1, 0), pairs{});
}

}  // namespace
