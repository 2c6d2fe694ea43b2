// What job types ask for and make: stone and metal furniture, bone crafts,
// meals, glass, and the types with no requirements.

#include <gtest/gtest.h>

#include <vector>

#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "world/world.h"

namespace {

constexpr int16_t BAR = 0, BOULDER = 4, CHAIR = 9;

struct job_requirements : ::testing::Test {
  std::vector<job_item_requirementst *> list;

  job_requirements()
  {
    for (const char *name : {"iron", "granite"}) {
      auto *raw = new inorganic_rawst();
      raw->token = name;
      world.raws.inorganics.inorganics.push_back(raw);
    }
    world.raws.inorganics.inorganics[0]->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
    world.raws.inorganics.inorganics[1]->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
  }
  ~job_requirements() override
  {
    for (job_item_requirementst *r : list) delete r;
    world.raws.inorganics.clear();
  }
  void make(int16_t type, int16_t mat_type, int32_t mat_index, uint32_t category = 0)
  {
    job_fieldsst a;
    a.job_type = type;
    a.mat_type = mat_type;
    a.mat_index = mat_index;
    a.material_category = category;
    make_job_item_requirements(list, a);
  }
};

TEST_F(job_requirements, AChairOfAnyStoneAsksOneBoulderAndOfAMetalThreeBarsAndFuel)
{
  make(70, 0, -1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->item_type, BOULDER);
  EXPECT_TRUE(list[0]->flags2 & (1u << 11));  // non-economic
  EXPECT_TRUE(list[0]->flags3 & (1u << 6));   // hard
  make(70, 0, 0);  // iron
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->item_type, BAR);
  EXPECT_EQ(list[0]->quantity, 450);
  EXPECT_EQ(list[0]->min_dimension, 150);
  EXPECT_EQ(list[0]->mat_index, 0);
  EXPECT_EQ(list[1]->item_type, BAR);  // fuel
  EXPECT_EQ(list[1]->mat_type, 7);
  // A stone of its own: a boulder of that stone, no extra bits.
  make(70, 0, 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->mat_index, 1);
  EXPECT_EQ(list[0]->flags2, 0u);
}

TEST_F(job_requirements, BoneCraftsTakeOneAndBoneArmorThree)
{
  make(82, -1, -1, 1u << 5);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->quantity, 1);
  EXPECT_EQ(list[0]->flags2, (1u << 17) | (1u << 25));
  make(100, -1, -1, 1u << 5);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->quantity, 3);
}

TEST_F(job_requirements, MealsAndTypesWithoutRequirements)
{
  make(114, 4, -1);  // lavish: four ingredients, the first solid
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[0]->flags1 & (1u << 20));
  EXPECT_FALSE(list[1]->flags1 & (1u << 20));
  for (int16_t type : {0, 5, 13, 246, 247}) {
    make(type, 0, 0);
    EXPECT_TRUE(list.empty()) << type;
  }
  // A strange mood keeps its list when the job's requirements are remade.
  jobst mood;
  mood.job_type = 57;
  mood.job_items.push_back(new job_item_requirementst);
  make_item_requirements(mood);
  EXPECT_EQ(mood.job_items.size(), 1u);
}

TEST_F(job_requirements, ProductsNameTheMadeItem)
{
  job_fieldsst a;
  a.job_type = 70;
  a.mat_type = 0;
  a.mat_index = 1;
  make_job_products(list, a);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->item_type, CHAIR);
  EXPECT_EQ(list[0]->mat_index, 1);
}

}  // namespace
