// Body temperature: starting values, the exchange with the surroundings and
// the heat and cold wounds of parts beyond their tissue's limits.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "units/body_temperature.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_contaminants.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Body temperature is tested from the bare rules up to whole bodies. The rules take plain numbers,
// while the fixture builds a two-part body whose single material supplies all the limits. An
// update moves the parts toward their surroundings and then runs the damage pass, which compares
// each part with those limits and records wounds, fire or melting. The settled flag links the two:
// the damage pass sets it when nothing is wrong and skips the body while it stands, and an
// exchange that crosses a limit clears it. Tests that write temperatures directly have to mind
// that flag.
constexpr int16_t TISSUE_MATERIAL = 12;  // a built-in slot no other material of these tests uses
// Between these two nothing is wounded, which is why 10000 serves as the harmless value. The
// limits themselves already do damage.
constexpr uint16_t HEAT_POINT = 10100, COLD_POINT = 9900;

TEST(temperature_rules, DamageLevelGrowsThreePerDegreeUpTo100)
{
  struct row {
    uint16_t t, point;
    bool heat;
    int32_t level;
  };
  // The level is three times the degrees past the point plus one, capped at 100: 5 past gives 18,
  // 33 past would give 102 and is cut to 100, and 0 past still gives 3. A point of 60001 stands
  // for no limit, so even 0 is not too cold for it.
  for (const row &r : {row{10105, 10100, true, 18}, row{10133, 10100, true, 100}, row{10100, 10100, true, 3},
                       row{10099, 10100, true, 0}, row{9895, 9900, false, 18}, row{9901, 9900, false, 0},
                       row{20000, 60001, true, 0}, row{0, 60001, false, 0}}) {
    SCOPED_TRACE(testing::Message() << r.t << " against " << r.point);
    EXPECT_EQ(temperature_damage_level(r.t, r.point, r.heat), r.level);
  }
}

TEST(temperature_rules, DeathCauseFavoursColdThenBurning)
{
  // Ties matter here. The second number wins when it equals the first, the third when it equals
  // the first and the second does not; 5 against 10 is too little and leaves 25. All zeros is a
  // tie too and gives 26.
  EXPECT_EQ(temperature_death_cause(10, 10, 0), 26);
  EXPECT_EQ(temperature_death_cause(10, 0, 10), 13);
  EXPECT_EQ(temperature_death_cause(10, 0, 5), 25);
  EXPECT_EQ(temperature_death_cause(0, 0, 0), 26);
}

// The body is a trunk with a hand, one layer each, so part index and layer index are the same
// number throughout the tests. The temperature setting and one material slot are borrowed from
// global data for the length of a test.
class unit_temperature : public ::testing::Test {
protected:
  unit_temperature()
  {
    saved_on_ = d_init.play_flag(D_INIT_PLAY_TEMPERATURE);
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
    saved_material_ = world.raws.material_registry.builtin_materials[TISSUE_MATERIAL];
    material_.temp_heatdam_point = HEAT_POINT;
    material_.temp_colddam_point = COLD_POINT;
    // The registry now points at a member of the fixture, so the old entry must be put back before
    // the fixture goes.
    world.raws.material_registry.builtin_materials[TISSUE_MATERIAL] = &material_;
    auto *tissue = new tissuest();
    tissue->mat_type = TISSUE_MATERIAL;
    creature.creature().tissue.push_back(tissue);
    // A trunk with a hand on it, one layer each.
    for (int i = 0; i < 2; ++i) {
      auto *part = new caste_body_partst();
      // Part 0 gets parent -1, which makes it the trunk, and part 1 gets parent 0.
      part->parent = (int16_t)(i - 1);
      part->spec_heat_total = 1;
      part->max_temp = HEAT_POINT;
      part->min_temp = COLD_POINT;
      auto *layer = new caste_tissue_layerst();
      layer->tissue = 0;
      // This index is the layer's place in the unit's status and damage lists, which therefore
      // need two entries each.
      layer->global_index = i;
      part->layers.push_back(layer);
      body_.body_parts.push_back(part);
    }
    u.race = creature.race;
    u.caste = 0;
    u.body = &body_;
    u.body_part_status.assign(2, 0);
    u.layer_status.assign(2, 0);
    u.layer_effect_damage.assign(2, 0);
  }
  ~unit_temperature() override
  {
    // The body is a member of the fixture, so the unit lets go of it first.
    u.body = nullptr;
    world.raws.material_registry.builtin_materials[TISSUE_MATERIAL] = saved_material_;
    if (!saved_on_) d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
  }
  void set_parts(uint16_t t)
  {
    // The list is empty until the first use, so it has to be sized before it can be filled.
    u.ensure_body_part_temperatures();
    for (temperature_pairst &p : u.body_part_temperatures) p = {t, 0};
  }
  // Looks for the wound the unit has on record for this kind, then for the entry of the given
  // layer. Kind 0 is heat, 1 cold and 3 melting. Null means the layer has no such wound.
  unit_wound_partst *entry(int32_t kind, int32_t layer)
  {
    for (unit_woundst *w : u.wounds)
      if (w->id == u.temperature_wound_ids[kind])
        for (unit_wound_partst *p : w->parts)
          if (p->global_layer_id == layer) return p;
    return nullptr;
  }

  one_caste_creature creature;
  caste_body_infost body_;
  unitst u;
  materialst material_;
  materialst *saved_material_ = nullptr;
  bool saved_on_ = false;
};

TEST_F(unit_temperature, WithTheSettingOffNothingChanges)
{
  d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
  u.fill_body_temperatures(20000, true, false, false);
  u.update_body_temperature(20000, true, 1);
  EXPECT_TRUE(u.body_part_temperatures.empty());
  // The step is still unset, so the update stopped before any exchange.
  EXPECT_EQ(u.last_temperature_step, -1);
}

TEST_F(unit_temperature, WithoutFixedTemperatureTheBodyTakesTheGivenOne)
{
  u.fill_body_temperatures(9000, true, false, false);
  EXPECT_EQ(u.body_part_temperatures[1].temperature, 9000);
  // Without a race the body is not pinned at 0 either.
  unitst stray;
  stray.body = &body_;
  stray.fill_body_temperatures(9000, true, false, false);
  EXPECT_EQ(stray.body_part_temperatures[0].temperature, 9000);
  stray.body = nullptr;
}

TEST_F(unit_temperature, AFixedTemperatureHoldsAndNeverWounds)
{
  // This lies 400 above the heat point, so an ordinary body at this temperature would be wounded.
  creature.caste().fixed_temp = 10500;
  u.fill_body_temperatures(9000, true, false, false);
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10500);
  u.update_body_temperature(20000, true, 1);
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10500);
  EXPECT_TRUE(u.wounds.empty());
}

TEST_F(unit_temperature, ColdBloodedBodiesFollowTheirSurroundingsOncePerStep)
{
  set_parts(10000);
  // The body remembers the step of its last exchange, and a second one in the same step is
  // ignored: 10080 leaves the part at 10040.
  world.tick_stamp_counter = 5;
  u.update_body_temperature(10040, true, 1);
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10040);
  EXPECT_EQ(u.last_temperature_step, 5);
  u.update_body_temperature(10080, true, 1);  // the same step: nothing more
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10040);
  u.update_body_temperature(10080, false, 1);  // a blast always reaches the body
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10080);
  world.tick_stamp_counter = 0;
}

TEST_F(unit_temperature, WarmBloodedBodiesRegulateTowardTheirHeat)
{
  creature.caste().homeotherm = 10067;
  // The part is 67 below its target but gains only 30 in one step, so regulation closes the gap
  // gradually.
  set_parts(10000);
  u.flags2 |= UNIT_FLAGS2_INSULATION_CURRENT;
  u.body_part_insulation.assign(2, 400);  // the surroundings barely reach it
  u.body_part_clothing_insulation.assign(2, 0);
  u.last_temperature_step = -1;
  u.update_body_temperature(10000, true, 1);
  EXPECT_EQ(u.body_part_temperatures[0].temperature, 10030);
}

TEST_F(unit_temperature, HeatAndColdWoundTheLayersAndNeverHealByCooling)
{
  set_parts(HEAT_POINT + 5);
  u.update_body_temperature(HEAT_POINT + 5, true, 1);
  ASSERT_NE(entry(0, 1), nullptr);
  EXPECT_EQ(entry(0, 1)->effect_percents[0], 18);
  EXPECT_EQ(entry(0, 1)->effect_kinds[0], 1);
  // Damage is a hundred times the percentage, so 18 percent adds 1800.
  EXPECT_EQ(u.layer_effect_damage[1], 1800);
  EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_TEMPERATURE_SETTLED);
  // A cooler body keeps the level it reached.
  set_parts(HEAT_POINT + 1);
  // One degree past the point would be level 6, below the 18 already reached. The pass really runs
  // here, since the body was not settled.
  u.apply_temperature_damage();
  EXPECT_EQ(entry(0, 1)->effect_percents[0], 18);
  EXPECT_EQ(u.layer_effect_damage[1], 1800);
  // Raising 40 to 60 adds 2000.
  raise_temperature_wound(u, 0, 0, 0, 0, 40);
  const int32_t at_40 = u.layer_effect_damage[0];
  EXPECT_TRUE(raise_temperature_wound(u, 0, 0, 0, 0, 60));
  EXPECT_EQ(u.layer_effect_damage[0] - at_40, 2000);
  // A level below the one reached is refused, and the false return says that nothing changed.
  EXPECT_FALSE(raise_temperature_wound(u, 0, 0, 0, 0, 50));
  EXPECT_EQ(entry(0, 0)->effect_max_percents[0], 60);
  // Cold is a wound of its own.
  set_parts(COLD_POINT);
  u.apply_temperature_damage();
  ASSERT_NE(entry(1, 0), nullptr);
  EXPECT_EQ(entry(1, 0)->effect_percents[0], 3);
  EXPECT_EQ(entry(1, 0)->effect_kinds[0], 2);
}

TEST_F(unit_temperature, ASettledBodyIsNotLookedOverAgain)
{
  set_parts(10000);
  u.apply_temperature_damage();
  EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_TEMPERATURE_SETTLED);
  // Writing the temperatures directly does not clear the flag, so the pass skips the body and no
  // wound appears even at 10 past the limit.
  set_parts(HEAT_POINT + 10);
  u.apply_temperature_damage();
  EXPECT_TRUE(u.wounds.empty());
  // An exchange across a limit unsettles it.
  u.exchange_part_temperature(HEAT_POINT + 50, 0, 1, true);
  EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_TEMPERATURE_SETTLED);
}

}  // namespace

TEST_F(unit_temperature, PartsCatchFireAtTheirIgnitePointUnlessWet)
{
  material_.temp_ignite_point = HEAT_POINT + 10;
  set_parts(HEAT_POINT + 9);
  // The temperature passed in is one degree short of the ignite point; at the point itself the
  // part catches fire.
  u.try_ignite_body_part(HEAT_POINT + 9, 1);
  EXPECT_FALSE(u.body_part_status[1] & BODY_PART_STATUS_BURNING);
  u.try_ignite_body_part(HEAT_POINT + 10, 1);
  EXPECT_TRUE(u.body_part_status[1] & BODY_PART_STATUS_BURNING);
  EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_TEMPERATURE_SETTLED);

  // Water lying on a part keeps it from catching fire, in the damage pass too.
  auto *water = new body_contaminantst();
  water->mat_type = 6;
  water->body_part = 0;
  water->flags = 1;
  water->amount = 100;
  u.body_contaminants.push_back(water);
  // Only the trunk is wet. Neither this direct attempt, 40 past the ignite point, nor the damage
  // pass after it sets the trunk on fire.
  u.try_ignite_body_part(HEAT_POINT + 50, 0);
  set_parts(HEAT_POINT + 20);
  u.apply_temperature_damage();
  EXPECT_FALSE(u.body_part_status[0] & BODY_PART_STATUS_BURNING);
  EXPECT_TRUE(u.body_part_status[1] & BODY_PART_STATUS_BURNING);  // what burns keeps burning
  for (body_contaminantst *c : u.body_contaminants) delete c;
  u.body_contaminants.clear();
  material_.temp_ignite_point = TEMPERATURE_NONE;
}

TEST_F(unit_temperature, ABlastOffersEveryPartItsHeat)
{
  material_.temp_ignite_point = 20000;
  // The parts are far below the ignite point of 20000, so only the heat of the blast itself can
  // set them alight.
  set_parts(10050);
  u.expose_to_extreme_heat();
  EXPECT_TRUE(u.body_part_status[0] & BODY_PART_STATUS_BURNING);
  EXPECT_TRUE(u.body_part_status[1] & BODY_PART_STATUS_BURNING);
  material_.temp_ignite_point = TEMPERATURE_NONE;
}

TEST(temperature_rules, TheFirstChangeOfStateThatApplies)
{
  // The first argument is the present state: 0 can melt, 1 can freeze or boil, and 2 can condense.
  // Melting and boiling start at their point, freezing and condensing one degree below it. Without
  // a melting or boiling point nothing changes.
  const uint16_t melt = 10500, boil = 12000;
  EXPECT_EQ(state_change_wound_kind(0, melt, boil, 10500), TEMPERATURE_WOUND_MELTING);
  EXPECT_EQ(state_change_wound_kind(0, melt, boil, 12500), TEMPERATURE_WOUND_MELTING);  // melting comes first
  EXPECT_EQ(state_change_wound_kind(0, melt, boil, 10499), -1);
  EXPECT_EQ(state_change_wound_kind(2, melt, boil, 11999), TEMPERATURE_WOUND_CONDENSATION);
  EXPECT_EQ(state_change_wound_kind(1, melt, boil, 10499), TEMPERATURE_WOUND_FREEZING);
  EXPECT_EQ(state_change_wound_kind(1, melt, boil, 12000), TEMPERATURE_WOUND_BOILING);
  EXPECT_EQ(state_change_wound_kind(1, TEMPERATURE_NONE, TEMPERATURE_NONE, 30000), -1);
}

TEST_F(unit_temperature, AMeltingTissueIsGoneAfterAHundredStepsAndItsPartWithIt)
{
  material_.temp_melting_point = HEAT_POINT;
  set_parts(HEAT_POINT + 1);
  // The melting steps are drawn: a seed of its own keeps the trunk from
  // melting away first, whatever ran before.
  push_random_seed(3);
  // Melting advances by chance, so the loop runs until the hand's layer is gone. The cap makes the
  // test fail instead of running forever if that never happens.
  for (int i = 0; i < 5000 && !(u.layer_status[1] & 1); ++i) {
    // The flag is cleared each time so that no pass is skipped.
    u.flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
    u.apply_temperature_damage();
  }
  // The pushed generator is taken off again, so later draws go on from where they were.
  pop_random_generator();
  EXPECT_TRUE(u.layer_status[1] & 1);
  // The hand has just one layer, so losing it takes the whole part.
  EXPECT_TRUE(u.body_part_status[1] & BODY_PART_STATUS_MISSING);
  ASSERT_NE(entry(3, 1), nullptr);
  EXPECT_EQ(entry(3, 1)->effect_percents[0], 100);
  material_.temp_melting_point = TEMPERATURE_NONE;
}
