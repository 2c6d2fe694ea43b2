/*
 * Checks how an entity's material is picked for a given kind: from the entity's own lists, from a
 * fallback, or not at all. The outputs carry over from call to call, so each check depends on what
 * the one before it left there. The random seed is pushed first and popped last because some kinds
 * draw among several lists.
 */
#include <gtest/gtest.h>

#include "core/random.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"

TEST(EntityMaterialChoice, ListsFallbacksAndKindsOutOfRange)
{
  push_random_seed(41);
  historical_entityst entity;
  int16_t type = 5;
  int32_t index = 6;
  pick_entity_material(&entity, type, index, 34, false);
  EXPECT_EQ(type, 5) << "a kind above 33 leaves the outputs alone";
  pick_entity_material(&entity, type, index, -1, false);
  EXPECT_EQ(index, 6);

  pick_entity_material(&entity, type, index, ENTITY_MATERIAL_GLASS_ITEM, false);
  EXPECT_EQ(type, 3) << "green glass when the culture lists no glass";
  EXPECT_EQ(index, -1);
  pick_entity_material(&entity, type, index, ENTITY_MATERIAL_CLOTH, false);
  EXPECT_EQ(type, -1) << "no cloth and no shrub thread offered";

  // Type and index are parallel lists; this single entry makes the cage's result certain.
  entity.resources.organic_materials[15].mat_type = {7};
  entity.resources.organic_materials[15].mat_index = {12};
  pick_entity_material(&entity, type, index, ENTITY_MATERIAL_CAGE, false);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(index, 12);
  // Of the four cloth lists only yarn has an entry: every draw ends there.
  entity.resources.equipment_materials[11].mat_type = {4};
  entity.resources.equipment_materials[11].mat_index = {9};
  for (int32_t i = 0; i < 5; ++i) {
    pick_entity_material(&entity, type, index, ENTITY_MATERIAL_CLOTH, false);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(index, 9);
  }

  // Without an entity both outputs are reset, unlike a kind out of range.
  pick_entity_material(nullptr, type, index, ENTITY_MATERIAL_CAGE, false);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(index, -1);
  pop_random_generator();
}
