// What job types ask for and make: stone and metal furniture, bone crafts,
// meals, glass, and the types with no requirements.

#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/version.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "world/world.h"

namespace {

// Builds requirement and product lists from a few job fields and checks their entries. The fixture
// adds a metal and a stone to the global raws, and its helper fills the fields and rebuilds one
// shared list, which each test reads before the next call replaces it. The remaining tests cover a
// mood job that keeps its list, the products of a job, and a save and load of a list through a
// scratch file.
constexpr int16_t BAR = 0, BOULDER = 4, CHAIR = 9;

struct job_requirements : ::testing::Test {
  std::vector<job_item_requirementst *> list;

  job_requirements()
  {
    // The order matters: the tests use index 0 for iron and index 1 for granite.
    for (const char *name : {"iron", "granite"}) {
      auto *raw = new inorganic_rawst();
      raw->token = name;
      world.raws.inorganics.inorganics.push_back(raw);
    }
    // The material flags, not the tokens, tell the two apart, so the same job type can ask for
    // bars or for a boulder.
    world.raws.inorganics.inorganics[0]->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
    world.raws.inorganics.inorganics[1]->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
  }
  ~job_requirements() override
  {
    // The fixture owns whatever the last call left in the list.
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
    // Replaces the list instead of adding to it: one boulder followed by a metal chair leaves two
    // entries, not three.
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
  // Three bars of 150 each make 450; the minimum dimension is the size of one bar.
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
  // The meal left four entries in the list, so finding it empty also shows that a type without
  // requirements clears what was there.
  for (int16_t type : {0, 5, 13, 246, 247}) {
    make(type, 0, 0);
    EXPECT_TRUE(list.empty()) << type;
  }
  // A strange mood keeps its list when the job's requirements are remade.
  jobst mood;
  mood.job_type = 57;
  // This entry is put in by hand. For other types a rebuild would replace it, so its survival
  // shows that the mood is skipped.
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

TEST_F(job_requirements, RequirementListsRoundTripThroughTheSavedForm)
{
  make(190, -1, -1);  // dye thread: a thread and a dye of colours
  // Sets fields by hand with differing values, such as 420 and 7 for type and index, so that a
  // skipped or swapped field shows after loading.
  list[0]->color = 4;
  list[0]->contains = {1, 2};
  list[0]->reaction_class = "FLUX";
  list[0]->detail_flags = 1;
  list[0]->initial_mat_type = 420;
  list[0]->initial_mat_index = 7;
  list[1]->initial_flags2 = 0x4000;
  scratch_folder dir;
  {
    // The inner scope ends the writing, and the close is checked, before the same file is opened
    // for reading.
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("r.dat"), false));
    ASSERT_TRUE(write_job_item_requirements(list, f));
    ASSERT_TRUE(f.close());
  }
  compressed_filest in;
  ASSERT_TRUE(in.open(dir.file("r.dat"), true));
  std::vector<job_item_requirementst *> loaded;
  ASSERT_TRUE(read_job_item_requirements(loaded, in, CURRENT_SAVE_VERSION));
  // Must stop the test on a mismatch, because the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(loaded.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const job_item_requirementst &a = *list[i], &b = *loaded[i];
    EXPECT_EQ(a.item_type, b.item_type);
    EXPECT_EQ(a.flags1, b.flags1);
    EXPECT_EQ(a.flags2, b.flags2);
    EXPECT_EQ(a.quantity, b.quantity);
    EXPECT_EQ(a.item_list, b.item_list);
    EXPECT_EQ(a.min_dimension, b.min_dimension);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.contains, b.contains);
    EXPECT_EQ(a.reaction_class, b.reaction_class);
    EXPECT_EQ(a.detail_flags, b.detail_flags);
    EXPECT_EQ(a.initial_mat_type, b.initial_mat_type);
    EXPECT_EQ(a.initial_mat_index, b.initial_mat_index);
    EXPECT_EQ(a.initial_flags2, b.initial_flags2);
  }
  // The loaded entries belong to this test; the fixture frees only its own list.
  for (job_item_requirementst *r : loaded) delete r;
}

}  // namespace
