// What a small creature handled as an item yields when butchered: its meat,
// last material first, then one corpse piece per part that comes away whole,
// last part first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Puts one creature with one caste into the world as race 0, caste 0. Each test then fills in the
// butcher materials and body parts it needs before asking for items, and the items made are
// collected in one list for clean-up.
class VerminButcherItems : public definitions_test {
protected:
  std::vector<itemst *> items;
  caste_rawst *caste = nullptr;

  VerminButcherItems()
  {
    auto *creature = new creature_rawst;
    creature->token = "RAT";
    for (int i = 0; i < 2; ++i) creature->material.push_back(new materialst);
    creature->material[1]->flags.set_flag(MATERIAL_FLAG_MEAT);  // 0 is bone, 1 meat
    caste = new caste_rawst;
    caste->token = "FEMALE";
    caste->sex = 0;
    caste->body_size = {10, 1000};
    for (int a = 0; a < 6; ++a)
      for (int v = 0; v < 7; ++v) caste->phys_att_range[a][v] = 100 * v + a;
    creature->caste.push_back(caste);
    world.raws.creatures.creatures.push_back(creature);
  }
  ~VerminButcherItems() override
  {
    for (itemst *item : items) {
      auto &all = world.items.all_items;
      // The world's item list may hold the same pointers. They are taken out before the delete so
      // that the list keeps no dangling ones.
      all.erase(std::remove(all.begin(), all.end(), item), all.end());
      delete item;
    }
  }
  // Appends a part to the caste, so the order of calls sets the part numbers. The whole argument
  // marks the part as one that comes away as a piece of its own.
  caste_body_partst &part(bool whole, int32_t layers, int32_t relsize)
  {
    auto *p = new caste_body_partst;
    if (whole) p->flags.set_flag(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM);
    for (int32_t l = 0; l < layers; ++l) p->layers.push_back(new caste_tissue_layerst);
    p->relsize = relsize;
    caste->body_info.body_parts.push_back(p);
    return *p;
  }
};

TEST_F(VerminButcherItems, MeatThenWholePartsLastFirst)
{
  // Type 19 is the creature's material 0 and 20 its material 1. Of the three entries just the
  // middle one carries the meat flag, so one meat item is expected.
  caste->butcher_mat_type = {19, 20, 19};  // bone, meat, bone
  caste->butcher_mat_index = {0, 0, 0};
  part(true, 2, 300);
  part(false, 1, 500);
  part(true, 1, 200);
  world.raws.creatures.make_vermin_butcher_items(0, 0, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->get_type(), ITEM_TYPE_MEAT);
  EXPECT_EQ(items[0]->get_mat_type(), 20);
  EXPECT_EQ(items[0]->get_stack_size(), 1);

  // The later part comes first; each piece keeps exactly its own part.
  auto *first = dynamic_cast<item_corpsepiecest *>(items[1]);
  auto *second = dynamic_cast<item_corpsepiecest *>(items[2]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A 0 marks what the piece keeps and 2 a part it lacks. Layers are numbered through the whole
  // body, so parts with 2, 1 and 1 layers own layers 0 and 1, 2, and 3. The piece from part 2
  // therefore keeps layer 3 alone, with 1 for the others.
  EXPECT_EQ(first->part_status, (std::vector<int32_t>{2, 2, 0}));
  EXPECT_EQ(second->part_status, (std::vector<int32_t>{0, 2, 2}));
  EXPECT_EQ(first->layer_status, (std::vector<int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(second->layer_status, (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(first->body_vector_5.size(), 4u);
  // Sizes are listed for all three parts, including those this piece lacks.
  EXPECT_EQ(first->part_size, (std::vector<int32_t>{300, 500, 200}));
  EXPECT_EQ(first->race, 0);
  EXPECT_EQ(first->normal_caste, 0);
  EXPECT_EQ(first->sex, 0);
  EXPECT_EQ(first->attribute_value[2], 302);  // the middle of the range
  EXPECT_EQ(first->size_info[0], 1000);
  // The exponent is 0.666 and the fraction is dropped, so this is 99 and not the 100 that an exact
  // two thirds would give. The next one comes to 214 in the same way.
  EXPECT_EQ(first->size_info[2], int32_t(std::pow(1000.0, 0.666)));
  EXPECT_EQ(first->size_info[4], int32_t(std::pow(10000.0, 0.333) * 10.0));
  EXPECT_EQ(first->stored_energy, 50000);
}

TEST_F(VerminButcherItems, NothingForBadIndexesOrABodyWithNothingToGive)
{
  world.raws.creatures.make_vermin_butcher_items(0, 0, items);
  EXPECT_TRUE(items.empty());
  caste->butcher_mat_type = {20};
  caste->butcher_mat_index = {0};
  // The caste now has meat to give, so an empty list here comes from the index checks. The pairs
  // are a negative race, a caste and a race one past the end, and 0x8000, which would turn
  // negative in a signed 16-bit number.
  for (auto [race, c] : {std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{0x8000, 0}})
    world.raws.creatures.make_vermin_butcher_items(race, c, items);
  EXPECT_TRUE(items.empty());
}

}  // namespace
