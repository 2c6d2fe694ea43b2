// The looks rolled into a body record: the grooming a civilisation's customs
// give each styleable tissue, the maintained length of a style, the hand that
// takes weapons, and a deity's portrait body rolled once from its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "render/creature_portraits.h"
#include "units/creature_body.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// The civilisation, its raw and the creature are members of the fixture, while the world's entity
// list gets a plain pointer to `civ`. That pointer has to be gone before the members are
// destroyed, which is why TearDown takes it out first.
class CreatureBody : public ::testing::Test {
 protected:
  // A caste with one styleable hair unit whose length modifier ranges 0 to
  // `longest`, styled by one slot "HAIR" that allows every shaping; and a
  // civilisation whose one preference for "HAIR" favours `shapings`.
  void make_hair(int32_t longest, std::vector<int16_t> shapings, int32_t lo = TISSUE_STYLE_LENGTH_NONE,
                 int32_t hi = TISSUE_STYLE_LENGTH_NONE)
  {
    caste_rawst &c = creature.caste();
    auto *length = new caste_part_appearance_modifierst();
    // Multiplying before dividing spreads the seven bounds evenly and makes the last one exact:
    // for a longest of 80 they are 0, 13, 26, 40, 53, 66, 80.
    for (int32_t i = 0; i < 7; ++i) length->ranges[i] = longest * i / 6;
    c.bp_appearance_modifiers.push_back(length);
    // The four index lists have one entry each, pointing at entry 0, the length modifier just
    // added. A body rolled from this caste therefore needs one value in `part_modifiers`, which
    // the tests set before they roll.
    c.bp_mod_slot_modifier = {0};
    c.styleable_parts = {0};
    c.styleable_layers = {0};
    c.styleable_length_slots = {0};
    auto *slot = c.tissue_style_units.push_back(new caste_tissue_style_unitst());
    slot->id = "HAIR";
    // Shapings outside 0 to 4 are not allowed by this slot, so a preference for, say, 7 gives
    // nothing to choose from.
    slot->styles = {0, 1, 2, 3, 4};
    slot->pair_slots = {0};
    // The preference meets the slot by the shared word "HAIR". It is allocated here and deleted in
    // TearDown.
    raw.tissue_styles.push_back(new entity_tissue_style_rawst{"HAIR", shapings, lo, hi});
    civ.id = 7;
    civ.entity_raw = &raw;
    world.entities.push_back(&civ);
  }
  void TearDown() override
  {
    // Erasing by value does nothing when the pointer is absent, so tests that never register the
    // civilisation can share this TearDown.
    std::erase(world.entities, &civ);
    for (entity_tissue_style_rawst *p : raw.tissue_styles) delete p;
    raw.tissue_styles.clear();
    civ.entity_raw = nullptr;
  }

  one_caste_creature creature;
  entity_rawst raw;
  historical_entityst civ;
};

TEST_F(CreatureBody, ShortHairIsNeverBraidedAndKeepsItsLengthInTheModifierRange)
{
  make_hair(80, {0, 1, 2, 3, 4});
  std::set<int16_t> kinds;
  // Each seed gets its own generator, pushed before the roll and popped after it, so the sixty
  // results are repeatable and the surrounding random sequence is not advanced.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    push_random_seed(seed);
    creature_bodyst body;
    body.part_modifiers = {50};
    body.roll_tissue_styles(creature.caste(), 7);
    pop_random_generator();
    // This has to stop the test on failure, since entry 0 is read right after it.
    ASSERT_EQ(body.tissue_styles.kinds.size(), 1u);
    const int16_t kind = body.tissue_styles.kinds[0];
    kinds.insert(kind);
    EXPECT_EQ(body.tissue_styles.civs[0], 7);
    EXPECT_EQ(body.tissue_styles.slot_ids[0], 0);
    EXPECT_EQ(body.tissue_styles.preference_ids[0], 0);
    EXPECT_LE(body.tissue_styles.lengths[0], 80);
    // A shaved unit keeps length 0; the modifier follows the length.
    if (kind == 4) { EXPECT_EQ(body.tissue_styles.lengths[0], 0); }
    // An unstyled unit is left out because its modifier is not tied to a rolled length; the next
    // test shows it keeping its starting value.
    if (kind != -1) { EXPECT_EQ(body.part_modifiers[0], std::min(80, body.tissue_styles.lengths[0])); }
  }
  // Customs and slot both admit kinds 1 to 3, so it is the shortness of the hair, at most 80, that
  // has to rule them out. Kind 4 must turn up at least once, or the check on shaved length would
  // not have been exercised.
  for (int16_t kind : kinds) EXPECT_TRUE(kind == 0 || kind == 4 || kind == -1) << kind;
  EXPECT_TRUE(kinds.count(4));
}

TEST_F(CreatureBody, CustomsWithoutAWeightForAnAllowedShapingLeaveTheHairUnstyled)
{
  // Shaping 7 is favoured by the customs but missing from the slot's 0 to 4, so no allowed shaping
  // has a weight.
  make_hair(1000, {7});
  creature_bodyst body;
  body.part_modifiers = {50};
  body.roll_tissue_styles(creature.caste(), 7);
  // An unstyled unit still gets its entry in the record, with kind -1 and no length, and the
  // modifier stays at the 50 it had.
  EXPECT_EQ(body.tissue_styles.kinds, std::vector<int16_t>{-1});
  EXPECT_EQ(body.tissue_styles.lengths, std::vector<int32_t>{TISSUE_STYLE_LENGTH_NONE});
  EXPECT_EQ(body.part_modifiers[0], 50);
  // No civilisation at all: every unit is sized and unstyled.
  body.roll_tissue_styles(creature.caste(), -1);
  // This is the second roll on the same body. One entry, not two, shows that a roll replaces the
  // earlier styles instead of adding to them.
  EXPECT_EQ(body.tissue_styles.civs, std::vector<int32_t>{-1});
}

TEST_F(CreatureBody, AMaintainedMinimumForbidsShaving)
{
  // The customs favour shaving (4) as well as kind 0, but a shaved unit has length 0, which is
  // below the minimum of 20. Kind 0 is what remains, for each of the twenty seeds.
  make_hair(1000, {4, 0}, 20);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    push_random_seed(seed);
    creature_bodyst body;
    body.part_modifiers = {0};
    body.roll_tissue_styles(creature.caste(), 7);
    pop_random_generator();
    EXPECT_EQ(body.tissue_styles.kinds[0], 0);
    EXPECT_GE(body.tissue_styles.lengths[0], 20);
  }
}

TEST(TissueStyleLength, EachPairOfBoundsGivesItsRange)
{
  // Each row gives the two bounds passed in, then the inclusive range the result must fall in.
  // With no maximum, a minimum of 100 may roll up to 300 and one of 6000 up to 10000. Crossed
  // bounds such as 50 and 40 settle on the minimum, 50.
  constexpr int32_t N = TISSUE_STYLE_LENGTH_NONE;
  const struct {
    int32_t lo, hi, low, high;
  } cases[] = {
      {N, N, 0, 300},           {N, 50, 0, 50},       {N, 0, 0, 0},
      {10000, N, 10000, 10000}, {10001, N, 10001, 10001},
      {20000, N, 20000, 20000},  // past every kept length: the minimum itself
      {6000, N, 6000, 10000},   {100, N, 100, 300},   {0, N, 0, 0},
      {10, 20, 10, 20},         {50, 40, 50, 50},
  };
  for (const auto &c : cases)
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      push_random_seed(seed);
      const int32_t length = roll_tissue_style_length(c.lo, c.hi);
      pop_random_generator();
      EXPECT_GE(length, c.low) << c.lo << " " << c.hi;
      EXPECT_LE(length, c.high) << c.lo << " " << c.hi;
    }
}

TEST_F(CreatureBody, TheWeaponHandIsAGraspingPart)
{
  auto &parts = creature.caste().body_info.body_parts;
  for (int32_t i = 0; i < 4; ++i) parts.push_back(new caste_body_partst());
  creature_bodyst body;
  // None of the four parts can grasp yet, so the choice must come out as -1.
  body.choose_weapon_grasp_part(creature.caste());
  EXPECT_EQ(body.weapon_grasp_part, -1);
  parts[1]->flags.set_flag(BODY_PART_FLAG_GRASP);
  parts[3]->flags.set_flag(BODY_PART_FLAG_GRASP);
  std::set<int16_t> chosen;
  // The same body is used throughout, so a new call must replace the previous choice. Comparing
  // whole sets demands that both 1 and 3 turn up and that 0 and 2 do not.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    push_random_seed(seed);
    body.choose_weapon_grasp_part(creature.caste());
    pop_random_generator();
    chosen.insert(body.weapon_grasp_part);
  }
  EXPECT_EQ(chosen, (std::set<int16_t>{1, 3}));
}

TEST_F(CreatureBody, ADeityPortraitBodyIsRolledOnceAndTheSameSeedGivesTheSameBody)
{
  caste_rawst &c = creature.caste();
  // Each of the six attributes gets the same rising bounds, 500, 600 and so on to 1100, which
  // leaves the roll room to differ between seeds.
  for (int32_t a = 0; a < 6; ++a)
    for (int32_t p = 0; p < 7; ++p) c.phys_att_range[a][p] = 500 + 100 * p;
  c.maxage_min = 60;
  history_figure_mppst first, second;
  first.portrait_seed = second.portrait_seed = 1234;
  first.roll_portrait_body(creature.race, 0);
  second.roll_portrait_body(creature.race, 0);
  ASSERT_NE(first.portrait_body, nullptr);
  EXPECT_EQ(first.portrait_strength, second.portrait_strength);
  EXPECT_EQ(first.portrait_recuperation, second.portrait_recuperation);
  EXPECT_EQ(first.portrait_age_days, second.portrait_age_days);
  // The reserve falls as recuperation rises: 800 gives (2000 - 800) * 500 = 600000, and 1100 gives
  // 450000.
  EXPECT_EQ(first.portrait_body->body_reserve, (2000 - first.portrait_recuperation) * 500);
  // The limit is 60 years of 336 days plus 335 days of a year begun, 20495 days in total.
  EXPECT_LE(first.portrait_age_days, 335 + 60 * 336);

  // The address is kept so that the second call can be shown to leave the same object in place.
  // Even a changed seed has no effect once a body exists.
  const creature_bodyst *body = first.portrait_body.get();
  const int32_t age = first.portrait_age_days;
  first.portrait_seed = 99;
  first.roll_portrait_body(creature.race, 0);
  EXPECT_EQ(first.portrait_body.get(), body);
  EXPECT_EQ(first.portrait_age_days, age);
}

TEST_F(CreatureBody, ADirtyDeityPortraitRollsItsBodyAndFindsTheCastesPortraitSet)
{
  history_figure_mppst sphere;
  sphere.portrait_seed = 5;
  sphere.update_portrait(creature.race, 0, nullptr);
  EXPECT_EQ(sphere.portrait_dirty, 0);
  ASSERT_NE(sphere.portrait_body, nullptr);
  EXPECT_EQ(sphere.portrait_texture, 0);  // no portrait layer set: nothing composed
  EXPECT_EQ(find_portrait_layer_set(creature.race, 0), nullptr);

  // The caste's own set wins over the creature's; a set with a profession is
  // not a plain portrait set.
  auto *caste_graphics = new creature_graphicsst();
  auto *creature_graphics = new creature_graphicsst();
  auto *named = new layer_setst();
  named->flags = LAYER_SET_PORTRAIT;
  named->profession = 3;
  auto *plain = new layer_setst();
  plain->flags = LAYER_SET_PORTRAIT;
  auto *fallback = new layer_setst();
  fallback->flags = LAYER_SET_PORTRAIT;
  // The set with a profession stands first, so a search that simply took the first portrait set
  // would return the wrong one.
  caste_graphics->layer_sets = {named, plain};
  creature_graphics->layer_sets = {fallback};
  creature.caste().graphics = caste_graphics;
  creature.creature().graphics = creature_graphics;
  EXPECT_EQ(find_portrait_layer_set(creature.race, 0), plain);
  caste_graphics->layer_sets = {named};
  EXPECT_EQ(find_portrait_layer_set(creature.race, 0), fallback);
  // `plain` goes back on the list so that the caste's graphics hold both of their sets again when
  // the test ends.
  caste_graphics->layer_sets = {named, plain};
}

TEST_F(CreatureBody, ADeitysBorrowedArmourIsOfItsPeoplesFirstMetal)
{
  // The hair helper is not used here, so the test registers the civilisation itself; TearDown
  // takes it out again.
  civ.id = 7;
  world.entities.push_back(&civ);
  EXPECT_EQ(history_figure_mppst::portrait_armour_material(-1), -1);
  EXPECT_EQ(history_figure_mppst::portrait_armour_material(7), -1);  // a people without metals
  EXPECT_EQ(history_figure_mppst::portrait_armour_material(8), -1);  // no such people
  // 12 comes first and 3 is smaller, so the expected 12 shows that position in the list decides,
  // not the number.
  civ.resources.metals = {12, 3};
  EXPECT_EQ(history_figure_mppst::portrait_armour_material(7), 12);
}

}  // namespace
