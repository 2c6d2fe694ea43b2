// The phrases of creature and population references.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "world/world.h"

namespace {

struct RefDescription : ::testing::Test {
  creature_rawst *creature = new creature_rawst();
  int32_t race = -1;
  RefDescription()
  {
    creature->name[0] = "wolf";
    creature->name[1] = "wolves";
    creature->name[2] = "wolf";
    creature->caste.push_back(new caste_rawst());
    creature->caste[0]->caste_name = "wolf";
    world.raws.creatures.creatures.push_back(creature);
    race = (int32_t)world.raws.creatures.creatures.size() - 1;
  }
  ~RefDescription() override
  {
    world.raws.creatures.creatures.pop_back();
    delete creature;
  }
};

TEST_F(RefDescription, CreaturesWithTheirUndeadState)
{
  general_ref_creaturest ref;
  ref.race = race;
  ref.caste = 0;
  std::string out = "junk";
  ref.undead_flags = 3;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a ghostly animated wolf corpse");
  ref.undead_flags = 0;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a wolf");
}

TEST_F(RefDescription, PopulationsLinkedWhenAsked)
{
  general_ref_entity_popst ref;
  ref.race = race;
  ref.population_id = 12;
  ref.undead_flags = 1;
  std::string out;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "[LPAGE:EPOP:12]a population of animated wolf corpses[/LPAGE]");
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a population of animated wolf corpses");
  ref.population_id = -1;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "a population of animated wolf corpses");
}

}  // namespace
