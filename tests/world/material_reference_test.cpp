// Decoding material references against the loaded definitions, with the
// built-in fall-backs for missing inorganics, creatures and plants.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/material_reference.h"

namespace {

// Decodes type and index pairs into material pointers and compares them with the exact objects the
// fixture registered. Inorganics, creatures, historical figures and plants each have a range of
// types, and a pair that misses its definition falls back to a built-in material of that range.
// The table lists hits, misses and types outside the ranges.
struct material_reference_test : local_map_test {
  // Indexed by type from 0 to 658; types without a registered built-in stay null.
  materialst *builtin[659] = {};
  material_reference_test()
  {
    for (int16_t t : {0, 1, 6, 7, 12, 19, 419, 658}) builtin[t] = add_builtin(t, 60001, 60001);
    world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    auto *plant = new plant_rawst();
    plant->materials.push_back(new materialst());
    world.raws.plants.plants.push_back(plant);
    auto *big = new plant_rawst();
    // With 200 materials, type 618 reaches the last one: 618 - 419 = 199.
    for (int i = 0; i < 200; ++i) big->materials.push_back(new materialst());
    world.raws.plants.plants.push_back(big);
    auto *creature = new creature_rawst();
    creature->material.push_back(new materialst());
    creature->material.push_back(new materialst());
    world.raws.creatures.creatures.push_back(creature);
    // Figure 33 has race 0, so type 220 with index 33 gives that creature's material 1.
    history_figurest *figure = add_figure(33, "Zon");
    figure->race = 0;
  }
  ~material_reference_test() override
  {
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.clear();
    // Remembered races refer to the creatures just deleted, so they must not outlive them.
    world.raws.creatures.figure_race_cache.clear();
  }
};

}  // namespace

TEST_F(material_reference_test, EveryRangeDecodesOrFallsBack)
{
  const auto &plants = world.raws.plants.plants;
  const auto &creature = *world.raws.creatures.creatures[0];
  struct row {
    int16_t type;
    int32_t index;
    materialst *expected;
  } rows[] = {
      {-1, 0, nullptr},
      {659, 0, nullptr},
      {-2, 0, nullptr},
      {0, 0, &world.raws.inorganics.inorganics[0]->material},
      {0, -1, builtin[0]},
      {0, 1, builtin[0]},
      {7, 0, builtin[7]},
      {7, 1, builtin[7]},
      {19, 0, creature.material[0]},
      {20, 0, creature.material[1]},
      {21, 0, builtin[19]},
      {19, 5, builtin[19]},
      {219, 33, creature.material[0]},
      {220, 33, creature.material[1]},
      {219, 34, builtin[19]},
      {219, -1, builtin[19]},
      {419, 0, plants[0]->materials[0]},
      {420, 0, builtin[419]},
      {419, -1, builtin[419]},
      {618, 1, plants[1]->materials[199]},
      {658, 0, builtin[658]},
      {630, 0, nullptr},
  };
  for (const row &r : rows)
    EXPECT_EQ(decode_material(world, r.type, r.index), r.expected) << r.type << "/" << r.index;
  // A figure's race is remembered once found.
  EXPECT_EQ(world.raws.creatures.figure_race_cache.at(33), 0);
}
