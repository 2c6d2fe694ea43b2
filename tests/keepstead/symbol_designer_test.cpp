// The symbol designer: what the player's symbol shows, chosen from the
// people's creatures or every creature, within its room.
#include <gtest/gtest.h>

#include "history/art_image.h"
#include "history/entity.h"
#include "keepstead/play_screens/symbol_designer.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

TEST(SymbolDesigner, ThePeoplesAnimalsComeFirstAndTheSymbolHoldsFour)
{
  one_caste_creature people, horse, wolf;
  historical_entityst civ;
  civ.race = int16_t(people.race);
  civ.resources.animals[1].race = {horse.race, horse.race};
  civ.resources.animals[1].caste = {0, 0};
  art_imagest image;
  symbol_designerst designer;
  open_symbol_designer(designer, image, &civ);
  EXPECT_EQ(designer.open, 1);
  EXPECT_EQ(designer.creatures, (std::vector<int32_t>{people.race, horse.race})) << "each once";

  // A people keeping no animals draws on every creature.
  historical_entityst bare;
  symbol_designerst wide;
  open_symbol_designer(wide, image, &bare);
  EXPECT_EQ(wide.creatures.size(), world.raws.creatures.creatures.size());

  for (int32_t k = 0; k < SYMBOL_DESIGN_MAX_ELEMENTS; ++k) EXPECT_TRUE(designer.add(0, wolf.race));
  EXPECT_FALSE(designer.add(1, 0)) << "no room for a fifth";
  ASSERT_EQ(image.elements.size(), size_t(SYMBOL_DESIGN_MAX_ELEMENTS));
  EXPECT_EQ(image.elements[0]->get_kind(), ART_IMAGE_ELEMENT_CREATURE);
  designer.remove_last();
  EXPECT_TRUE(designer.add(1, 0));
  EXPECT_EQ(image.elements.back()->get_kind(), ART_IMAGE_ELEMENT_SHAPE);
}
