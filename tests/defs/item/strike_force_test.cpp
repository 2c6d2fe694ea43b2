// The wear of a creature's blow on a building: the weapon or the natural
// attack that strikes, the strike record the resolution gets, how its results
// and the fracture test make the strength level, and the scaling of the base.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/random.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item/strike_force.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/support/itemdef_fixture.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/unit.h"

namespace {

struct test_item : itemst {
  int16_t type = ITEM_TYPE_WEAPON, subtype = 0, mat_type = -1;
  int32_t mat_index = -1;
  int16_t get_type() const override { return type; }
  int16_t get_subtype() const override { return subtype; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  void get_display_name(std::string &, uint8_t) const override {}
};

// What the fakes answer and what the resolution was handed.
test_item *weapon = nullptr;
int32_t body_size = 0;
bool weakened = false;
material_strike_resultst results;
material_strikest last_strike;
int32_t strikes = 0;
std::vector<strike_layerst> layers_of_part[2];

building_strike_servicesst fake_services()
{
  building_strike_servicesst s;
  s.weapon_item = [](unitst &) -> itemst * { return weapon; };
  s.skill_roll = [](unitst &, int32_t kind, itemst *) { return kind == 8 ? 77 : 0; };
  s.strike_velocity = [](unitst &, itemst *, int32_t skill, int32_t multiplier) { return skill * multiplier / 100; };
  s.item_size = [](itemst &) { return 100; };
  s.item_weight = [](itemst &, int32_t &units, int32_t &fraction) {
    units = 2;
    fraction = 500000;
  };
  s.item_edge = [](itemst &) { return 9000; };
  s.body_size = [](unitst &) { return body_size; };
  s.part_size = [](unitst &, int32_t part) { return part == 0 ? 40 : 60; };
  s.part_layers = [](unitst &, int32_t part, std::vector<strike_layerst> &out) { out = layers_of_part[part]; };
  s.weakened = [](const unitst &) { return weakened; };
  s.resolve = [](const material_strikest &strike) {
    last_strike = strike;
    ++strikes;
    return results;
  };
  return s;
}

class StrikeForce : public itemdef_test {
protected:
  StrikeForce()
  {
    weapon = nullptr;
    body_size = 0;
    weakened = false;
    results = {};
    last_strike = {};
    strikes = 0;
    layers_of_part[0].clear();
    layers_of_part[1].clear();
    register_building_strike_services(fake_services());
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    world.raws.creatures.creatures.push_back(creature);
    unit.race = 0;
    unit.caste = 0;
    stone = material(12, 900000, 1000000, 2600);
    for (int32_t &strain : stone->elasticity) strain = 1000;
    push_random_seed(5);
  }
  ~StrikeForce() override
  {
    pop_random_generator();
    register_building_strike_services({});
    world.raws.creatures.clear_creatures();
  }
  // A built-in material with one yield and fracture for every mode.
  static materialst *material(int16_t type, int32_t yield, int32_t fracture, int32_t density)
  {
    auto *m = new materialst();
    for (int32_t mode = 0; mode < STRAIN_TYPE_COUNT; ++mode) {
      m->yield[mode] = yield;
      m->fracture[mode] = fracture;
      m->elasticity[mode] = 10;
    }
    m->solid_density = density;
    m->max_edge = 5000;
    delete world.raws.material_registry.builtin_materials[type];
    world.raws.material_registry.builtin_materials[type] = m;
    return m;
  }
  caste_rawst &caste() { return *world.raws.creatures.creatures[0]->caste[0]; }

  unitst unit;
  materialst *stone = nullptr;
};

TEST_F(StrikeForce, TheBaseScaledByTheStrengthLevel)
{
  // A target that does not decode: level 1000.
  EXPECT_EQ(building_strike_force(unit, nullptr, -1, -1, 10), 100);
  EXPECT_EQ(building_strike_force(unit, nullptr, -1, -1, 0), 1);
  weakened = true;
  EXPECT_EQ(building_strike_force(unit, nullptr, -1, -1, 10), 10);
  EXPECT_EQ(building_strike_force(unit, nullptr, -1, -1, 1), 1);
  weakened = false;
  // No weapon and no natural attack: level 1000, and the resolution is not
  // asked; the fracture test finds nothing at body size 0.
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 100);
  EXPECT_EQ(strikes, 0);
  // A body past every fracture point breaks through: 806400, counted as 100000.
  body_size = 10001;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 10000);
  // Past the yield only: the strain at the blow, times 40 (1055 between the
  // yield's 1000 and the fracture's 1111).
  body_size = 9500;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 100), 1055 * 40);
}

TEST_F(StrikeForce, AWeaponStrikesWithOneOfItsAttacks)
{
  read("[ITEM_WEAPON:W][ATTACK:BLUNT:30:40:bash:bashes:NO_SUB:1000][ATTACK:EDGE:20:1000:cut:cuts:NO_SUB:1500]"
       "[ITEM_WEAPON:BARE]");
  parse();
  material(0, 90000, 95000, 7800);  // the weapon's metal, inorganic 0's fallback
  test_item blade;
  blade.mat_type = 3;
  material(3, 90000, 95000, 7800);
  weapon = &blade;
  results.first_passed = 5;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 10 * 50000 / 100);
  ASSERT_EQ(strikes, 1);
  // The edged attack weighs 100 against 1: at this seed it is the one.
  EXPECT_EQ(last_strike.contact_area, 20);
  EXPECT_EQ(last_strike.penetration, 1000);
  EXPECT_EQ(last_strike.edge, 9000);
  EXPECT_EQ(last_strike.striker_size, 100);
  EXPECT_EQ(last_strike.striker_mass, 2500);
  EXPECT_EQ(last_strike.momentum, 77 * 1500 / 100 * 2500 / 1000 + 1);
  EXPECT_EQ(last_strike.target_material, stone);
  EXPECT_EQ(last_strike.target_size, 600);
  EXPECT_EQ(last_strike.target_mass, 2600 * 600 / 1000);
  EXPECT_EQ(last_strike.target_term, 5);

  // A weapon without attacks strikes blunt, with areas from its size.
  blade.subtype = 1;
  results = {};
  results.second_strain = 30;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 10 * 1200 / 100);
  EXPECT_EQ(last_strike.edge, 0);
  EXPECT_EQ(last_strike.penetration, int32_t(std::pow(1000.0, 0.333) * 10.0));
  EXPECT_EQ(last_strike.contact_area, int32_t(std::pow(100.0, 0.666)));

  // A weapon whose material does not decode strikes at 1000.
  blade.mat_type = -1;
  strikes = 0;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 100);
  EXPECT_EQ(strikes, 0);
}

TEST_F(StrikeForce, ANaturalAttackStrikesWithItsBestLayer)
{
  auto *kick = new caste_attackst();
  kick->flags = CASTE_ATTACK_FLAG_EDGE;
  kick->body_parts = {0, 1};
  kick->layers = {-1, -1};
  kick->contact_perc = 50;
  kick->penetration_perc = 200;
  caste().body_info.attacks.push_back(kick);
  caste().body_info.body_parts.push_back(new caste_body_partst());
  caste().body_info.body_parts.push_back(new caste_body_partst());
  materialst *bone = material(13, 40000, 50000, 2000);
  material(14, 70000, 80000, 1500);  // horn
  material(15, 1000, 2000, 1000);    // skin
  layers_of_part[0] = {{13, -1, 0, true}, {15, -1, 0, true}};
  layers_of_part[1] = {{14, -1, 0, false}, {15, -1, 0, true}};
  unit.added_mass = 7;
  results.first_strain = 100;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 10 * 4000 / 100);
  // Body part 1 (struck first) gives skin, body part 0 the harder bone; the horn is not
  // intact. The sizes add up.
  EXPECT_EQ(last_strike.striker_material, bone);
  EXPECT_EQ(last_strike.striker_size, 100);
  EXPECT_EQ(last_strike.edge, bone->max_edge);
  EXPECT_EQ(last_strike.contact_area, int32_t(std::pow(100.0, 0.666)) * 50 / 100);
  EXPECT_EQ(last_strike.penetration, 200);
  EXPECT_EQ(last_strike.striker_mass, 100 * 2000 / 100 + 7);
  EXPECT_EQ(last_strike.momentum, 100 * 1000 / 100 * last_strike.striker_mass / 1000 + 1);

  // The first usable part without any layer to strike with: level 1000.
  layers_of_part[1].clear();
  strikes = 0;
  EXPECT_EQ(building_strike_force(unit, nullptr, 12, -1, 10), 100);
  EXPECT_EQ(strikes, 0);
}

}  // namespace
