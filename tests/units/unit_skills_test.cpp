// The effective skill rating and the skill roll built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "defs/converters/skill_attributes.h"
#include "defs/item/itemdef_weapon.h"
#include "objects/item_kinds.h"
#include "units/combat/attribute_experience.h"
#include "support/one_caste_creature.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/personality.h"
#include "units/skill_roll_plan.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Drives a unit's skill roll from fixed random seeds and compares the results with worked numbers
// or with a plain roll from the same seed. The fixture joins one unit to one soul with zeroed
// attributes, so that skill records, conditions, items and flags can be added one at a time. A
// derived fixture adds a caste that can learn, for the tests of experience, rust and decay. Other
// tests hold the precomputed roll plan to the same draws and values as the direct roll.
struct unit_skills_test : testing::Test {
  unitst unit;
  unit_soulst soul{true};

  unit_skills_test()
  {
    // The unit borrows the soul. The soul is declared after the unit and so destroyed before it,
    // which is why the destructor must clear this pointer.
    unit.current_soul = &soul;
    // No attribute shares unless a test gives the unit some.
    for (unit_attribute &a : unit.physical_attrs) a.value = 0;
    for (unit_attribute &a : soul.mental_attrs) a.value = 0;
    gamemode = GAMEMODE_KEEPSTEAD;
    // Pushes a generator of its own; the pop in the destructor has to match it.
    push_random_seed(11);
  }
  ~unit_skills_test() override
  {
    pop_random_generator();
    unit.current_soul = nullptr;
  }
  void rate(int16_t skill, int32_t rating, int32_t rust = 0)
  {
    auto *record = new unit_skill();
    record->skill = skill;
    record->rating = rating;
    record->rust = rust;
    unit_soulst::add_skill_record(record, soul.skills);
  }
  // The lowest and highest of many rolls.
  std::pair<int32_t, int32_t> range(int16_t kind, int32_t span, int32_t multiplier, uint32_t flags)
  {
    // The bounds start crossed over, so the first roll sets both of them.
    int32_t low = INT32_MAX, high = INT32_MIN;
    // 400 rolls are plenty to hit both ends of a short span, so small ranges are compared exactly
    // and wide ones by limits.
    for (int i = 0; i < 400; ++i) {
      const int32_t y = unit.compute_skill_roll(kind, span, multiplier, 0, 0, nullptr, nullptr, flags, -1, -1);
      low = std::min(low, y);
      high = std::max(high, y);
    }
    return {low, high};
  }
};

}  // namespace

TEST_F(unit_skills_test, EffectiveSkillUnderWhatAilsTheUnit)
{
  rate(SKILL_SHIELD, 20);
  // 4 - 9 would be negative; the effective skill stops at 0.
  rate(SKILL_ARMOR, 4, 9);  // more rust than rating
  EXPECT_EQ(unit.get_effective_skill(SKILL_ARMOR), 0);
  EXPECT_EQ(unit.get_effective_skill(SKILL_DODGING), 0) << "no record";
  EXPECT_EQ(unit.get_effective_skill(SKILL_NONE), 0);

  // Nausea and fever each halve the skill: 20, 10, 5.
  unit.nausea = 5;
  unit.fever = 5;
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 5);
  unit.exhaustion = 6000;
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 1) << "5, then 3, 2 and 1";
  unit.soldier_mood = 0;  // a martial trance ignores all of it
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 20);
  unit.soldier_mood = -1;
  unit.nausea = unit.fever = unit.exhaustion = 0;

  // Three halvings with whole numbers: 20, 10, 5, 2.
  unit.thirst_timer = 50000;
  unit.hunger_timer = 75000;
  unit.sleepiness_timer = 150000;
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 2) << "each need halves it in keepstead mode";
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 20) << "adventurers go far longer";
  unit.current_soul = nullptr;
  EXPECT_EQ(unit.get_effective_skill(SKILL_SHIELD), 0);
}

TEST_F(unit_skills_test, RollsDrawTheFlatPartAndTheLevelPart)
{
  EXPECT_EQ(range(25, 11, 0, 0), std::make_pair(0, 10)) << "level 0: a plain draw below the span";
  // The highest draw below 31 is 30, and half of it is 15.
  EXPECT_EQ(range(4, 31, 0, 0), std::make_pair(0, 15)) << "wrestling holds draw half the span";
  // A span of 1 can only draw 0, so whatever appears must come from the level part.
  EXPECT_EQ(range(25, 1, 2, 0x1), std::make_pair(0, 0)) << "no level, no trance";
  unit.soldier_mood = 0;
  // Level 5 times multiplier 2 gives the top value of 10.
  EXPECT_EQ(range(25, 1, 2, 0x1), std::make_pair(0, 10)) << "a martial trance rolls level 0 as level 5";
  unit.soldier_mood = -1;
  rate(SKILL_SHIELD, 10);
  // Level 10 times 15 is 150, drawn as two parts of up to 75; a result above 75 needs both of
  // them.
  const auto [low, high] = range(7, 1, 15, 0);  // two halves of level times multiplier
  EXPECT_GE(low, 0);
  EXPECT_LE(high, 150);
  EXPECT_GT(high, 75) << "both halves count";
}

TEST_F(unit_skills_test, RollsThatComeToNothing)
{
  rate(SKILL_SHIELD, 10);
  struct casest {
    const char *what;
    // The lambdas capture nothing, so they convert to plain function pointers and the table stays
    // simple.
    void (*set)(unitst &);
  };
  for (const casest &c : {casest{"unconscious", [](unitst &u) { u.unconscious = 1; }},
                          casest{"stuck in a web", [](unitst &u) { u.webbed = 10; }},
                          casest{"paralysed", [](unitst &u) { u.paralysis = 100; }},
                          casest{"dead", [](unitst &u) { u.flags1 |= UNIT_FLAGS1_INACTIVE; }}}) {
    SCOPED_TRACE(c.what);
    // A new unit for each case keeps the conditions apart. It borrows the fixture's soul and lets
    // go of it before it is destroyed.
    unitst u;
    u.current_soul = &soul;
    c.set(u);
    // Both the span and the level could give points here, so a 0 shows that the condition wipes
    // out the whole roll.
    EXPECT_EQ(u.compute_skill_roll(7, 31, 15, 0, 0, nullptr, nullptr, 3, -1, -1), 0);
    u.current_soul = nullptr;
  }
  EXPECT_EQ(unit.compute_skill_roll(38, 31, 15, 0, 0, nullptr, nullptr, 0, -1, -1), 0) << "music needs an instrument";
  // Span 1 adds nothing, so 0 at both ends means the weapon skill was not used either.
  EXPECT_EQ(range(8, 1, 15, 0), std::make_pair(0, 0)) << "a weapon roll without a weapon has no level";
}

TEST_F(unit_skills_test, RageHalvesARollThatAsksForIt)
{
  rate(SKILL_SHIELD, 10);
  // Seeding both rolls alike gives them the same draws, so the difference comes from the rage
  // alone.
  push_random_seed(3);
  const int32_t calm = unit.compute_skill_roll(7, 31, 15, 0, 0, nullptr, nullptr, 0x2, -1, -1);
  pop_random_generator();
  unit.soldier_mood = 1;
  push_random_seed(3);
  const int32_t enraged = unit.compute_skill_roll(7, 31, 15, 0, 0, nullptr, nullptr, 0x2, -1, -1);
  pop_random_generator();
  // The calm value is halved as a whole number, with the remainder dropped.
  EXPECT_EQ(enraged, calm >> 1);
}

TEST_F(unit_skills_test, FocusScalesTheRoll)
{
  rate(SKILL_SHIELD, 10);
  // Replaces the needs and rolls from the same seed, so that two results differ only through the
  // unit's focus.
  auto roll = [&](std::initializer_list<int32_t> needs) {
    personalityst &p = soul.personality;
    for (need_entryst *n : p.need) delete n;
    p.need.clear();
    for (int32_t level : needs) p.need.push_back(new need_entryst{0, -1, level, 1});
    // Without this the roll would go on using the focus fraction worked out for the previous list
    // of needs.
    p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
    push_random_seed(5);
    const int32_t y = unit.compute_skill_roll(7, 31, 15, 0, 0, nullptr, nullptr, 0, -1, -1);
    pop_random_generator();
    return y;
  };
  const int32_t plain = roll({});
  // A very small roll would round the scaled results together; from 4 up, half, three quarters,
  // the whole and one and a half times differ.
  ASSERT_GT(plain, 3);
  EXPECT_EQ(roll({400, 300}), plain * 3 / 2) << "every need met";
  EXPECT_EQ(roll({-100000}), plain / 2) << "a need at its worst";
  EXPECT_EQ(roll({-1000}), plain * 3 / 4);
  EXPECT_EQ(roll({0, 50}), plain) << "neutral needs leave it alone";
  EXPECT_NE(soul.personality.flags & PERSONALITY_FLAG_FOCUS_CURRENT, 0u) << "the roll brought the summary up to date";

  // A summary marked current with no fraction in it (a damaged record) leaves
  // the roll alone instead of dividing by zero.
  soul.personality.focus_numerator = 5;
  soul.personality.focus_denominator = 0;
  push_random_seed(5);
  EXPECT_EQ(unit.compute_skill_roll(7, 31, 15, 0, 0, nullptr, nullptr, 0, -1, -1), plain);
  pop_random_generator();
}

namespace {

struct roll_itemst final : itemst {
  int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
  void get_display_name(std::string &out, uint8_t) const override { out += "axe"; }
};

}  // namespace

// A planned roll is the plain roll taken in two halves: from the same seed
// it must make the same draws and give the same values, roll after roll, in
// every state that shapes the roll.
TEST_F(unit_skills_test, APlannedRollIsThePlainRollDrawForDraw)
{
  rate(SKILL_SITUATIONAL_AWARENESS, 6);
  rate(SKILL_CONCENTRATION, 3);
  rate(SKILL_LEADERSHIP, 9);
  // Non-zero attributes bring their shares, and the draws behind them, into the comparison.
  for (unit_attribute &a : unit.physical_attrs) a.value = 1200;
  for (unit_attribute &a : soul.mental_attrs) a.value = 900;
  struct statest {
    const char *what;
    void (*apply)(unitst &);
  } states[] = {
      {"plain", [](unitst &) {}},
      {"sick and sleepy", [](unitst &u) { u.nausea = 5, u.sleepiness_timer = 200000; }},
      {"in pain and worn out", [](unitst &u) { u.pain = 150, u.exhaustion = 4500; }},
      {"webbed", [](unitst &u) { u.webbed = 3; }},
      {"charmed", [](unitst &u) { u.effect_skill_roll_percent = 150; }},
  };
  for (const statest &state : states) {
    // States pile up, since nothing resets the unit: the last one is charmed while still webbed,
    // in pain and sick.
    state.apply(unit);
    for (const int16_t kind : {0, 4, 13, 14, 17, 23, 38}) {
      skill_roll_planst plan;
      // The plan is made before seeding, so only the rolls themselves count towards the draws; one
      // plan serves all 30 rolls.
      plan_plain_skill_roll(unit, kind, 10, 1, plan);
      push_random_seed(77);
      std::vector<int32_t> plain, planned;
      for (int i = 0; i < 30; ++i)
        plain.push_back(unit.compute_skill_roll(kind, 10, 1, 0, 0, nullptr, nullptr, 0, -1, -1));
      // The next raw number shows where the generator stands. Equal results alone could hide an
      // extra or missing draw at the end.
      const uint32_t after_plain = mt_genrand();
      pop_random_generator();
      push_random_seed(77);
      for (int i = 0; i < 30; ++i) planned.push_back(roll_planned_skill(unit, plan));
      EXPECT_EQ(mt_genrand(), after_plain) << state.what << ", kind " << kind << ": the same number of draws";
      pop_random_generator();
      EXPECT_EQ(planned, plain) << state.what << ", kind " << kind;
    }
  }
}

// A planned draw multiplies where random_below divides: the same quotient
// for every divisor a roll can meet and at the edges of the draw's range.
TEST(planned_draw, ScalesEveryDrawAsRandomBelowDivides)
{
  EXPECT_EQ(plan_draw_below(1).multiplier, 0u) << "no draw below 2";
  EXPECT_EQ(plan_draw_below(-3).multiplier, 0u);
  // The xorshift below needs a non-zero start, because zero would stay zero.
  uint64_t seed = 0x853c49e6748fea9bull;
  for (const int64_t n : {2ll, 3ll, 5ll, 10ll, 11ll, 101ll, 251ll, 1001ll, 1201ll, 5001ll, 65536ll, 65537ll,
                          1000003ll, 1ll << 30, (1ll << 31) - 2, (1ll << 31) - 1, 1ll << 31}) {
    const planned_drawst d = plan_draw_below(n);
    // The added 1 makes the divisor greater than modulus / n, so even the largest draw gives a
    // quotient below n.
    const uint32_t divisor = MT_RANDOM_MODULUS / uint32_t(n) + 1;
    // Rounding errors show up where the quotient steps: divisor - 1 must give 0 and divisor must
    // give 1, and the last entries probe the top of the range.
    std::vector<uint32_t> draws = {0, 1, divisor - 1, divisor, divisor + 1, MT_RANDOM_MODULUS - 1,
                                   MT_RANDOM_MODULUS - divisor, (MT_RANDOM_MODULUS / divisor) * divisor - 1};
    for (int i = 0; i < 2000; ++i) {
      seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
      draws.push_back(uint32_t(seed % MT_RANDOM_MODULUS));
    }
    // The assert ends the test at the first wrong quotient instead of reporting thousands.
    for (const uint32_t draw : draws) ASSERT_EQ(d.of(draw), draw / divisor) << "n " << n << ", draw " << draw;
  }
}

TEST_F(unit_skills_test, WellKnownItemsAndBulkRaiseTheRoll)
{
  rate(SKILL_SHIELD, 10);
  roll_itemst shield;
  shield.id = 40;
  auto roll = [&](itemst *item, uint32_t flags) {
    push_random_seed(5);
    const int32_t y = unit.compute_skill_roll(7, 31, 15, 0, 0, item, nullptr, flags, -1, -1);
    pop_random_generator();
    return y;
  };
  // Reference value for the same seed without an item; the cases below are multiples of it or add
  // to it.
  const int32_t plain = roll(nullptr, 0);
  ASSERT_GT(plain, 0);
  EXPECT_EQ(roll(&shield, 0), plain) << "an item never used before";
  // Two units of 1209600 held make 2 points, and 3050 uses make 30 with the remainder dropped, so
  // the roll becomes 132 percent.
  unit.item_use_tally.push_back(new unit_item_use_tallyst{40, 1209600 * 2, 0, 3050});
  EXPECT_EQ(roll(&shield, 0), plain * 132 / 100) << "30 points for its uses and 2 for the time held";
  // 50000 uses would be worth 500 points; the cap of 100 doubles the roll at most.
  unit.item_use_tally[0]->count = 50000;
  EXPECT_EQ(roll(&shield, 0), plain * 2) << "at most 100 points";

  unit.size = 700;
  // A size of 700 adds 35 on top of the roll. Flag 0x8 loses this when the unit is dead, while
  // flag 0x4 keeps it.
  EXPECT_EQ(roll(nullptr, 0x8), plain + 35);
  unit.flags1 |= UNIT_FLAGS1_INACTIVE;
  EXPECT_EQ(roll(nullptr, 0x8), 0);
  EXPECT_EQ(roll(nullptr, 0x4), 35) << "bulk counts even for a dead unit";
  unit.flags1 &= ~UNIT_FLAGS1_INACTIVE;
}


namespace {

// Adds a creature whose single caste can learn, with every improvement rate at 100, the neutral
// value. Race and caste are set on the soul, because that is where skill learning looks up its
// rates; tests of physical attributes must set them on the unit as well.
struct skill_experience_test : unit_skills_test {
  one_caste_creature creature;

  skill_experience_test()
  {
    // The flag array is given its size first, so that the flag set next has a place.
    creature.caste().caste_flags.resize(200);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    std::fill(std::begin(creature.caste().skill_rate_improve), std::end(creature.caste().skill_rate_improve), 100);
    soul.race = creature.race;
    soul.caste = 0;
  }
  // Returns null when the soul has no record, which lets tests tell a skill never learnt from one
  // at rating 0.
  const unit_skill *record(int16_t skill) const
  {
    for (const unit_skill *s : soul.skills)
      if (s->skill == skill) return s;
    return nullptr;
  }
};

}  // namespace

TEST_F(skill_experience_test, ExperienceBuysRatingsAtRisingCostsAndWearsRustAwayFirst)
{
  EXPECT_TRUE(soul.add_skill_experience(SKILL_SHIELD, 1150));  // 500 for 1, 600 for 2, 50 left
  ASSERT_NE(record(SKILL_SHIELD), nullptr);
  EXPECT_EQ(record(SKILL_SHIELD)->rating, 2);
  EXPECT_EQ(record(SKILL_SHIELD)->experience, 50);
  EXPECT_FALSE(soul.add_skill_experience(SKILL_SHIELD, 100)) << "not enough for the next rating";
  // The 50 left over is kept and the new 100 added; an unfinished step is never thrown away.
  EXPECT_EQ(record(SKILL_SHIELD)->experience, 150);

  auto *rusty = const_cast<unit_skill *>(record(SKILL_SHIELD));
  rusty->rust = 3;
  rusty->idle_counter = 40;
  soul.add_skill_experience(SKILL_SHIELD, 100);  // d = 51, e = 6 > rust: d = 20
  EXPECT_EQ(rusty->rust, 0);
  // Working off 3 rust costs 20 of the 100 points, and the other 80 join the 150 already there.
  EXPECT_EQ(rusty->experience, 230);
  // Gaining experience counts as use and restarts the idle count.
  EXPECT_EQ(rusty->idle_counter, 0);

  creature.caste().skill_rate_improve[SKILL_ARMOR] = -1;
  EXPECT_FALSE(soul.add_skill_experience(SKILL_ARMOR, 5000)) << "a skill the caste cannot learn";
  // A skill that cannot be learnt must not leave an empty record behind.
  EXPECT_EQ(record(SKILL_ARMOR), nullptr);
  // A rate of 50 turns 400 points into 200.
  creature.caste().skill_rate_improve[SKILL_ARMOR] = 50;
  soul.add_skill_experience(SKILL_ARMOR, 400);
  EXPECT_EQ(record(SKILL_ARMOR)->experience, 200) << "half the rate, half the experience";
}

TEST_F(skill_experience_test, RollsTrainTheirSkillsUnlessTheUnitIsOut)
{
  // The fifth argument is the experience. Both skills get the full 600, enough for the first
  // rating at 500.
  unit.compute_skill_roll(6, 31, 15, 0, 600, nullptr, nullptr, 0, -1, -1);  // wrestling and melee
  ASSERT_NE(record(SKILL_WRESTLING), nullptr);
  EXPECT_EQ(record(SKILL_WRESTLING)->rating, 1);
  EXPECT_EQ(record(SKILL_MELEE_COMBAT)->rating, 1);
  unit.compute_skill_roll(42, 11, 5, 0, 400, nullptr, nullptr, 0, -1, -1);  // prose, a quarter to writing
  EXPECT_EQ(record(SKILL_PROSE)->experience, 400);
  EXPECT_EQ(record(SKILL_WRITING)->experience, 100);

  unit.unconscious = 1;
  unit.compute_skill_roll(7, 11, 15, 0, 600, nullptr, nullptr, 0, -1, -1);
  EXPECT_EQ(record(SKILL_SHIELD), nullptr);
  // Clears the first obstacle, so that the next check fails to learn because of the mood alone.
  unit.unconscious = 0;
  unit.mood = 8;  // a baby learns nothing
  unit.compute_skill_roll(7, 11, 15, 0, 600, nullptr, nullptr, 0, -1, -1);
  EXPECT_EQ(record(SKILL_SHIELD), nullptr);
}

namespace {

// The roll of the unit with a fixed seed, for comparing one state with another.
int32_t seeded_roll(unitst &unit, int16_t kind, uint32_t flags)
{
  // A generator of its own leaves the fixture's random sequence where it was.
  push_random_seed(5);
  const int32_t y = unit.compute_skill_roll(kind, 101, 15, 0, 0, nullptr, nullptr, flags, -1, -1);
  pop_random_generator();
  return y;
}

}  // namespace

TEST_F(unit_skills_test, CharacterAndRidingShapeTheRoll)
{
  rate(SKILL_CONCENTRATION, 10);
  rate(SKILL_THROW, 10);
  personalityst &p = soul.personality;
  p.facets[FACET_SINGLEMINDED] = 100;
  const int32_t focused = seeded_roll(unit, 17, 0);
  p.facets[FACET_SINGLEMINDED] = 0;
  // Same seed and same skill, so the facet alone halves the value.
  EXPECT_EQ(seeded_roll(unit, 17, 0), focused >> 1) << "a scattered mind halves a concentration roll";

  const int32_t afoot = seeded_roll(unit, 10, 0);
  unit.flags1 |= UNIT_FLAGS1_RIDING;
  // Role 0 marks the rider, to whom the penalty applies; without a riding record the throw falls
  // to a quarter.
  unit.mount_link_role = 0;
  EXPECT_EQ(seeded_roll(unit, 10, 0), afoot / 4) << "an unskilled rider throws at a quarter";
  rate(SKILL_RIDING, 15);
  EXPECT_EQ(seeded_roll(unit, 10, 0), afoot) << "a master rider throws as well as afoot";
  unit.mount_link_role = 1;  // the mount carries no penalty of its own
  const int32_t as_mount = seeded_roll(unit, 10, 0);
  EXPECT_EQ(as_mount, afoot);
}

namespace {

// Lets a test set the quality directly, so that one pair of items covers ordinary, masterwork and
// artifact cases.
struct quality_itemst final : itemst {
  int16_t quality = 0;
  int16_t get_type() const override { return ITEM_TYPE_SHIELD; }
  int16_t get_quality() const override { return quality; }
  void get_display_name(std::string &out, uint8_t) const override { out += "buckler"; }
};

}  // namespace

// One unit, one seed: each case changes one thing and compares the roll with
// the plain one.
TEST_F(unit_skills_test, StateItemsAndClimbingScaleTheSeededRoll)
{
  // No skill: the level would feel the unit's state as well.
  quality_itemst a, b;
  a.id = 1, b.id = 2;
  auto roll = [&](itemst *item, itemst *launcher, uint32_t flags) {
    push_random_seed(9);
    const int32_t y = unit.compute_skill_roll(7, 101, 15, 0, 0, item, launcher, flags, -1, -1);
    pop_random_generator();
    return y;
  };
  const int32_t plain = roll(nullptr, nullptr, 0);
  ASSERT_GT(plain, 10);
  EXPECT_EQ(roll(&a, &b, 0), plain) << "quality 0 leaves it";
  a.quality = b.quality = 5;
  // Qualities add up rather than multiply: 5 and 5 make 10 points and triple the roll, where
  // doubling twice would give four times.
  EXPECT_EQ(roll(&a, &b, 0), plain * 3) << "two masterworks triple it";
  a.quality = 0;
  b.flags |= ITEM_FLAG_ARTIFACT;
  // Quality 0 on one item and 5 plus 5 on the artifact give the same 10 points, so it does not
  // matter how they are split.
  EXPECT_EQ(roll(&a, &b, 0), plain * 3) << "an artifact counts five more";
  b.flags = 0, b.quality = 0;

  struct casest {
    const char *what;
    void (*set)(unitst &);
    // The expected factor is kept as a fraction and multiplied before dividing, so that it rounds
    // as a whole-number roll does.
    int32_t expected_num, expected_den;
  };
  // Several cases sit at a limit: a web of 9 halves where 10 stops the roll altogether, and thirst
  // starts to count at 50000 and not at 49999. The climb counter does nothing without flag 0x80.
  for (const casest &c : {casest{"webbed 9", [](unitst &u) { u.webbed = 9; }, 1, 2},
                          casest{"thirst 49999", [](unitst &u) { u.thirst_timer = 49999; }, 1, 1},
                          casest{"thirst 50000", [](unitst &u) { u.thirst_timer = 50000; }, 1, 2},
                          casest{"effects at 50 percent", [](unitst &u) { u.effect_skill_roll_percent = 50; }, 1, 2},
                          casest{"just climbed", [](unitst &u) { u.climb_counter = 10; }, 1, 1}}) {
    SCOPED_TRACE(c.what);
    c.set(unit);
    EXPECT_EQ(roll(nullptr, nullptr, 0), plain * c.expected_num / c.expected_den);
    // All cases share one unit, so the changed fields go back to neutral, which is 100 for the
    // percentage and 0 for the others.
    unit.webbed = 0, unit.thirst_timer = 0, unit.effect_skill_roll_percent = 100, unit.climb_counter = 0;
  }
  gamemode = GAMEMODE_ADVENTURE;
  unit.thirst_timer = 115199;
  EXPECT_EQ(roll(nullptr, nullptr, 0), plain) << "adventurers go longer without drink";
  unit.thirst_timer = 0;

  // Flag 0x80: a fresh climb spoils the roll, fading as the counter falls.
  for (const auto &[counter, expected] : {std::pair{10, 0}, {12, 0}, {3, 7 * plain / 10}, {0, plain}}) {
    // Ten minus the counter gives the tenths that remain: 3 leaves 7 tenths, 10 leaves nothing,
    // and 12 must not go below zero.
    unit.climb_counter = counter;
    EXPECT_EQ(roll(nullptr, nullptr, 0x80), expected) << "climb counter " << counter;
  }
}

TEST(ItemRollFactors, QualityAndAimDifficulty)
{
  itemdef_weaponst bow_def;
  bow_def.aim_difficulty = 30;
  item_weaponst bow{true};
  bow.subtype_def = &bow_def;
  struct casest {
    int32_t roll, expected;
  };
  // Aim difficulty 30 is subtracted: 100 becomes 70. A positive roll stops at 0, so 20 does not
  // become -10, but one already negative sinks further, from -5 to -35.
  for (const casest &c : {casest{20, 0}, {100, 70}, {-5, -35}}) {
    int32_t roll = c.roll;
    apply_item_roll_factors(roll, nullptr, &bow);
    EXPECT_EQ(roll, c.expected) << "from " << c.roll;
  }
  int32_t untouched = 40;
  apply_item_roll_factors(untouched, nullptr, nullptr);
  EXPECT_EQ(untouched, 40);
}

TEST_F(skill_experience_test, WeaponsTrainTheirOwnSkill)
{
  itemdef_weaponst axe_def;
  axe_def.melee_skill = SKILL_AXE;
  axe_def.twohandsize = 0;
  item_weaponst axe{true};
  axe.subtype_def = &axe_def;
  axe.id = 7;
  rate(SKILL_AXE, 10);
  const auto [low, high] = [&] {
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < 300; ++i) {
      // Span 1 adds nothing, so the roll is the level part alone: at most rating 10 times 2, or
      // 20.
      const int32_t y = unit.compute_skill_roll(8, 1, 2, 0, 0, &axe, nullptr, 0, -1, -1);
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    return std::pair{lo, hi};
  }();
  EXPECT_EQ(low, 0);
  EXPECT_GT(high, 5) << "the axe's own skill gives the level, not a quarter of the broad one";
  EXPECT_LE(high, 20);
  unit.compute_skill_roll(8, 1, 2, 0, 600, &axe, nullptr, 0, -1, -1);
  // The axe is already at rating 10, so the gain is looked for in its experience, while the new
  // melee record shows it as a first rating.
  EXPECT_GT(record(SKILL_AXE)->experience, 0);
  ASSERT_NE(record(SKILL_MELEE_COMBAT), nullptr);
  EXPECT_EQ(record(SKILL_MELEE_COMBAT)->rating, 1);
}

TEST_F(skill_experience_test, AttributesJoinTheRollAndLearnFromIt)
{
  // Attribute learning finds the caste through the unit's race, which the fixture leaves unset.
  unit.race = creature.race;
  unit.caste = 0;
  // Entry 0 is the price of one attribute point, here 100 experience.
  for (auto &rates : creature.caste().phys_att_rates) rates[0] = 100;
  for (auto &rates : creature.caste().ment_att_rates) rates[0] = 100;
  int32_t p[3], m[3];
  // Fills up to three physical and three mental attributes; -1 marks an empty place.
  get_skill_attributes(SKILL_WRESTLING, p[0], p[1], p[2], m[0], m[1], m[2]);
  ASSERT_NE(p[0], -1);
  int32_t expected = 0;
  for (int i = 0; i < 3; ++i) {
    // A value of 1000 is worth 10 in the first place and 4 in the second or third.
    if (p[i] != -1) unit.physical_attrs[p[i]].value = 1000, expected += 1000 / (i == 0 ? 100 : 250);
    if (m[i] != -1) soul.mental_attrs[m[i]].value = 1000, expected += 1000 / (i == 0 ? 100 : 250);
  }
  // Full shares with no span and no level: the attributes alone.
  EXPECT_EQ(unit.compute_skill_roll(3, 1, 0, 0, 0, nullptr, nullptr, 0x100, -1, -1), expected);
  // Without flag 0x100 the shares are drawn at random, so the full sum is just an upper limit.
  const auto [low, high] = range(3, 1, 0, 0);
  EXPECT_GE(low, 0);
  EXPECT_LE(high, expected) << "random shares never pass the full ones";

  unit.physical_attrs[p[0]].rust = 300;
  unit.unconscious = 1;
  // The roll is 0 and the skill learns nothing, but the 250 attribute experience in the fourth
  // argument still counts.
  EXPECT_EQ(unit.compute_skill_roll(3, 1, 0, 250, 600, nullptr, nullptr, 0x100, -1, -1), 0);
  EXPECT_EQ(record(SKILL_WRESTLING), nullptr) << "no skill learnt while out";
  // 250 works off (125 + 1) / 10 + 1 = 13 points of rust for 126 of it.
  EXPECT_EQ(unit.physical_attrs[p[0]].rust, 287) << "attribute experience works off rust first";
  unit.unconscious = 0;
  unit.compute_skill_roll(3, 1, 0, 250, 0, nullptr, nullptr, 0x100, -1, -1);
  EXPECT_EQ(unit.physical_attrs[p[0]].rust, 274);
  // Each call leaves 250 - 126 = 124 after the rust, so 248 buys 2 points.
  EXPECT_EQ(unit.physical_attrs[p[0]].value, 1002) << "124 left over twice at 100 a point";
  // The mental attribute had no rust to pay for: 500 points buy 5.
  EXPECT_EQ(soul.mental_attrs[m[0]].value, 1005);

  unit.caste_flags.resize(200);
  unit.caste_flags.set_flag(CASTE_RAW_FLAG_NO_PHYS_ATT_GAIN);
  // 1000 points would otherwise be worth 10, so an unchanged value shows that the caste flag
  // blocked them.
  unit.gain_physical_attribute_exp(p[0], 1000);
  EXPECT_EQ(unit.physical_attrs[p[0]].value, 1002) << "a caste that never grows stronger";
  unit.race = -1;
  unit.gain_mental_attribute_exp(m[0], 1000);
  EXPECT_EQ(soul.mental_attrs[m[0]].value, 1005) << "no caste, no gain";
}

TEST(AttributeExperience, RustIsWorkedOffFirstAndAFullAttributeStillSpends)
{
  // With 40 points, rust takes 40 / 2 + 1 = 21 and works off 21 / 10 + 1 = 3. When that is more
  // than the rust present, the price is (rust - 1) * 10 instead, so a single point of rust costs
  // nothing.
  struct casest {
    const char *name;
    int32_t rust, value, amount, cost;
    int32_t rust_after, value_after, progress_after;
  } const cases[] = {
      {"rust 3 takes 21 of 40", 3, 1000, 40, 100, 0, 1000, 19},
      {"rust 1 is paid for nothing", 1, 1000, 40, 100, 0, 1000, 40},
      {"no rust: whole costs buy points", 0, 1000, 250, 100, 0, 1002, 50},
      {"at its maximum the cost is still spent", 0, 2000, 250, 100, 0, 2000, 50},
      {"a cost of -1 learns nothing", 0, 1000, 250, -1, 0, 1000, 0},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.name);
    unit_attribute a;
    a.rust = c.rust;
    a.value = c.value;
    a.unused_counter = 7;
    apply_attribute_experience(a, c.amount, c.cost);
    EXPECT_EQ(a.rust, c.rust_after);
    EXPECT_EQ(a.value, c.value_after);
    EXPECT_EQ(a.improve_counter, c.progress_after);
    // A cost of -1 leaves the attribute wholly alone, the unused count included; any other gain
    // resets that count.
    EXPECT_EQ(a.unused_counter, c.cost == -1 ? 7 : 0);
  }
}

TEST(Personality, FacetTestsAboveAThreshold)
{
  personalityst p;
  p.facets[3] = 100;
  p.facets[4] = 99;
  push_random_seed(1);
  EXPECT_TRUE(p.roll_facet_above(3, 100));
  EXPECT_FALSE(p.roll_facet_above(4, 100));
  EXPECT_TRUE(p.roll_facet_above(3, 0)) << "certain at 100";
  int passes = 0;
  p.facets[4] = 50;
  // 1010 tries at 51 in 101 should pass about 510 times, and the limits leave 110 on either side.
  for (int i = 0; i < 1010; ++i) passes += p.roll_facet_above(4, 0);
  pop_random_generator();
  EXPECT_GT(passes, 400);
  EXPECT_LT(passes, 620) << "about 51 in 101";
}

TEST_F(skill_experience_test, StartingRatingsAreSetOrAddedAndNeverPassTheCap)
{
  // The rating setter checks the unit's own flags, so the caste's flags are copied over for it.
  unit.caste_flags = creature.caste().caste_flags;
  unit.set_skill_rating(SKILL_AXE, 5000, false, false);
  ASSERT_NE(record(SKILL_AXE), nullptr);
  EXPECT_EQ(record(SKILL_AXE)->rating, 3000);
  // The last argument adds to the rating instead of replacing it; 3000 + 2000 is still held at
  // 3000.
  unit.set_skill_rating(SKILL_AXE, 2000, false, true);
  EXPECT_EQ(record(SKILL_AXE)->rating, 3000) << "an added rating is held to the cap too";
  unit.set_skill_rating(SKILL_SWORD, 0, false, true);
  EXPECT_EQ(record(SKILL_SWORD), nullptr) << "nothing to add, no record";
  unit.set_skill_rating(SKILL_SWORD, -3, false, false);
  EXPECT_EQ(record(SKILL_SWORD), nullptr);
  unit.set_skill_rating(SKILL_SWORD, 4, false, true);
  unit.set_skill_rating(SKILL_SWORD, 3, false, true);
  EXPECT_EQ(record(SKILL_SWORD)->rating, 7);
  const_cast<unit_skill *>(record(SKILL_SWORD))->experience = 90;
  // Setting a rating also drops the progress towards the next one, here 90 points.
  unit.set_skill_rating(SKILL_SWORD, 2, false, false);
  EXPECT_EQ(record(SKILL_SWORD)->rating, 2);
  EXPECT_EQ(record(SKILL_SWORD)->experience, 0);

  // Cleared on the unit's copy alone; the third argument then overrides the missing ability to
  // learn.
  unit.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  unit.set_skill_rating(SKILL_BOW, 5, false, true);
  EXPECT_EQ(record(SKILL_BOW), nullptr) << "a unit that cannot learn";
  unit.set_skill_rating(SKILL_BOW, 5, true, true);
  EXPECT_EQ(record(SKILL_BOW)->rating, 5) << "unless learning is ignored";
}

TEST_F(skill_experience_test, ExperienceAtTheNormalRate)
{
  // One point short of the 500 for the first rating: the record is created all the same, at rating
  // 0.
  EXPECT_FALSE(soul.add_skill_experience(SKILL_AXE, 499));
  EXPECT_EQ(record(SKILL_AXE)->rating, 0);
  EXPECT_EQ(record(SKILL_AXE)->experience, 499);
  EXPECT_TRUE(soul.add_skill_experience(SKILL_BOW, 500));
  EXPECT_EQ(record(SKILL_BOW)->rating, 1);
  // Exactly 500 buys the rating with nothing left over.
  EXPECT_EQ(record(SKILL_BOW)->experience, 0);
  auto *rusty = const_cast<unit_skill *>(record(SKILL_BOW));
  rusty->rust = 3;
  soul.add_skill_experience(SKILL_BOW, 40);  // d = 21, e = 3
  EXPECT_EQ(rusty->rust, 0);
  // Clearing the rust costs 21 of the 40 points, and 19 remain as progress.
  EXPECT_EQ(rusty->experience, 19);

  unit.mood = 8;
  unit.add_skill_experience(SKILL_WHIP, 5000);
  EXPECT_EQ(record(SKILL_WHIP), nullptr) << "a baby learns nothing";
}

TEST_F(skill_experience_test, CombatValueSumsTheBestWeaponArmourShieldAndBody)
{
  for (unit_attribute &a : unit.physical_attrs) a.value = 0;
  for (unit_attribute &a : soul.mental_attrs) a.value = 0;
  // Far higher than the other weapon skills, so the sum would be plainly wrong if it were counted.
  rate(SKILL_DAGGER, 50);  // not counted
  rate(SKILL_AXE, 3);
  rate(SKILL_SWORD, 7);
  rate(SKILL_SHIELD, 2);
  rate(SKILL_ARMOR, 1);
  // The best weapon counts alone: the sword's 7 and not 7 + 3 with the axe.
  EXPECT_EQ(unit.get_combat_value(), 5 * (7 + 1 + 2));
  unit.physical_attrs[PHYSICAL_ATTRIBUTE_STRENGTH].value = 1299;
  unit.physical_attrs[PHYSICAL_ATTRIBUTE_ENDURANCE].value = 250;
  soul.mental_attrs[MENTAL_ATTRIBUTE_KINESTHETIC_SENSE].value = 199;
  unit.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 5000;  // not counted
  // Each attribute is divided by 100 on its own: 12, 2 and 1 make 15, where dividing their total
  // of 1748 would give 17.
  EXPECT_EQ(unit.get_combat_value(), 50 + 12 + 2 + 1);
  unit.current_soul = nullptr;
  // Without a soul the skills and the mental attribute drop out, leaving 12 + 2.
  EXPECT_EQ(unit.get_combat_value(), 14);
  unit.current_soul = &soul;
}

TEST_F(skill_experience_test, IdleSkillsAndAttributesRustAndDrop)
{
  auto &c = creature.caste();
  // Two calls make an idle step and two idle steps a point of rust, so rust grows by one every
  // four calls; the demotion rate of 3 takes a rating at the third point.
  std::fill(std::begin(c.skill_rate_last_used), std::end(c.skill_rate_last_used), 2);
  std::fill(std::begin(c.skill_rate_rust), std::end(c.skill_rate_rust), 2);
  std::fill(std::begin(c.skill_rate_demotion), std::end(c.skill_rate_demotion), 3);
  for (auto &r : c.ment_att_rates) {
    r[1] = 1;
    r[2] = 1;
    // -1 switches demotion off, so mental rust may build up without lowering the value.
    r[3] = -1;
  }
  rate(SKILL_AXE, 10);
  rate(SKILL_BOW, 4);
  // Rating and natural rating are equal, so this skill has nothing acquired to lose.
  const_cast<unit_skill *>(record(SKILL_BOW))->natural_rating = 4;
  for (int i = 0; i < 4; ++i) soul.decay_skills_and_attributes();  // two idle steps per rust step
  EXPECT_EQ(record(SKILL_AXE)->rust, 1);
  EXPECT_EQ(record(SKILL_BOW)->rust, 0) << "at its natural rating";
  for (int i = 0; i < 8; ++i) soul.decay_skills_and_attributes();
  EXPECT_EQ(record(SKILL_AXE)->rust, 3);
  EXPECT_EQ(record(SKILL_AXE)->rating, 9) << "third rust step demotes";
  for (int i = 0; i < 40; ++i) soul.decay_skills_and_attributes();
  // 52 calls would make 13 points at this pace, so the limit is what holds it at 6.
  EXPECT_EQ(record(SKILL_AXE)->rust, 6) << "skill rust stops at 6";

  soul.mental_attrs[0].rust = 99;
  const int32_t value = soul.mental_attrs[0].value;
  for (int i = 0; i < 5; ++i) soul.decay_skills_and_attributes();
  // Five calls from 99 would go past 100 without a limit; attributes have a higher one than
  // skills.
  EXPECT_EQ(soul.mental_attrs[0].rust, 100);
  EXPECT_EQ(soul.mental_attrs[0].value, value) << "no demotion threshold";
}
