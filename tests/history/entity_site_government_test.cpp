// What a new keepstead learns of its civilisation's creatures and plants.
#include <gtest/gtest.h>

#include <memory>

#include "defs/material/material_registry.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_site_government.h"
#include "objects/known_materials.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

// Tests what a group derives from its own resources and offices: the creatures, plants and foods
// its civilisation knows, the training levels of its animals, and the positions that open as its
// population grows. The first two tests work through the world's shared definition lists, where a
// race or plant number is an index and the resulting tables have one entry per definition. The
// last needs only the group itself and calls the update with rising populations.
TEST(CivKnowledge, TheCivilisationsAnimalsPlantsAndMaterialsAreKnown)
{
  one_caste_creature pet, fish, hide, stranger;
  auto &plants = world.raws.plants.plants;
  const size_t plants_before = plants.size();
  auto fruit_tree = std::make_unique<plant_rawst>();
  auto crop = std::make_unique<plant_rawst>();
  plants.push_back(fruit_tree.get());
  plants.push_back(crop.get());

  historical_entityst civ;
  civ.resources.animals[0].race = {pet.race};
  civ.resources.animals[0].caste = {0};
  // The second race matches no creature, so the fill has to skip it rather than index its tables
  // with 100000.
  civ.resources.fish_castes.race = {fish.race, 100000};
  civ.resources.fish_castes.caste = {0, 0};
  civ.resources.tree_fruits.race = {int32_t(plants_before)};
  civ.resources.tree_fruits.caste = {0};
  civ.resources.organic_materials[0].mat_type = {MATERIAL_TYPE_CREATURE_FIRST};
  // The material type says that a creature is meant and the index says which one; this is the only
  // route by which hide becomes known.
  civ.resources.organic_materials[0].mat_index = {hide.race};
  civ.resources.edible_plant_materials.mat_type = {MATERIAL_TYPE_PLANT_FIRST};
  civ.resources.edible_plant_materials.mat_index = {int32_t(plants_before + 1)};

  known_materialsst record;
  // The table starts with a single entry, so the fill must lengthen it to the full creature count
  // without clearing entry 0.
  record.creatures_seen = {1};  // what was known before stays
  fill_civ_knowledge(civ, record);
  const size_t creatures = world.raws.creatures.creatures.size();
  ASSERT_EQ(record.creatures_seen.size(), creatures);
  ASSERT_EQ(record.plants_discovered.size(), plants.size());
  EXPECT_EQ(record.creatures_seen[0], 1);
  EXPECT_EQ(record.creatures_seen[size_t(pet.race)], 1);
  // A kept animal is seen but does not count as food, unlike the fish below.
  EXPECT_EQ(record.creature_food_known[size_t(pet.race)], 0);
  EXPECT_EQ(record.creature_food_known[size_t(fish.race)], 1) << "fish are eaten";
  EXPECT_EQ(record.creatures_seen[size_t(hide.race)], 1) << "known through its material";
  EXPECT_EQ(record.creatures_seen[size_t(stranger.race)], 0);
  EXPECT_EQ(record.plant_food_known[plants_before], 1);
  EXPECT_EQ(record.plants_discovered[plants_before + 1], 1);
  EXPECT_EQ(record.plant_food_known[plants_before + 1], 1);
  // The list holds bare pointers to plants owned by the local unique_ptrs, so both entries must
  // leave it before those are destroyed.
  plants.resize(plants_before);
}

TEST(CreatureTable, AGroupWithoutAParentKnowsItsOwnAnimals)
{
  one_caste_creature horse, wolf;
  historical_entityst group;
  group.resources.animals[1].race = {horse.race};
  group.resources.animals[1].caste = {0};
  ensure_creature_table(group);
  ASSERT_NE(group.animal_training, nullptr);
  ASSERT_EQ(group.animal_training->levels.size(), world.raws.creatures.creatures.size());
  // An animal among the group's own resources starts at level 5; one it does not have stays at 0.
  EXPECT_EQ(group.animal_training->levels[size_t(horse.race)], 5);
  EXPECT_EQ(group.animal_training->levels[size_t(wolf.race)], 0);
  // A table already there is kept.
  group.animal_training->levels[size_t(wolf.race)] = 2;
  ensure_creature_table(group);
  EXPECT_EQ(group.animal_training->levels[size_t(wolf.race)], 2);
}

TEST(PositionsByPopulation, AnOfficeOpensOnceItsPopulationCame)
{
  historical_entityst group;
  for (int16_t requirement : {0, 5, 10}) {
    auto *office = new entity_positionst();
    // The offices get ids in list order, so the one needing a population of 5 is at index 1 and is
    // the only one given a responsibility.
    office->id = group.positions.next_position_id++;
    office->population_requirement = requirement;
    group.positions.own.push_back(office);
  }
  group.positions.own[1]->responsibilities[0] = 1;
  // A population of 6 reaches the requirement of 5 but not 10. The office with requirement 0 gets
  // no seat here either, which is why one assignment is expected and not two.
  update_positions_by_population(group, 6);
  EXPECT_EQ(group.population_total, 6);
  ASSERT_EQ(group.positions.assignments.size(), 1u);
  EXPECT_EQ(group.positions.assignments[0]->position_id, 1);
  EXPECT_EQ(group.positions.assignments[0]->histfig, -1) << "vacant";
  EXPECT_EQ(group.assignments_by_responsibility[0].size(), 1u);
  update_positions_by_population(group, 7);
  EXPECT_EQ(group.positions.assignments.size(), 1u) << "a seated office opens no second seat";
  // The requirement is inclusive: exactly 10 opens the third office.
  update_positions_by_population(group, 10);
  EXPECT_EQ(group.positions.assignments.size(), 2u);
}
