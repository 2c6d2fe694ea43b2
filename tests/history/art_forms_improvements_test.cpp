// The maker of item improvements: the culture's taste, an item's own parts,
// shapes and the quality a roll gives.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "history/art_forms_improvements.h"
#include "history/entity.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"

namespace {

// Runs each test on a fixed seed, with an entity whose taste is the definition held here. The
// definition is declared first, so it outlives the entity pointing at it.
class ItemImprovementMaker : public ::testing::Test {
protected:
  void SetUp() override
  {
    push_random_seed(4512);
    entity.entity_raw = &definition;
    entity.id = 31;
  }
  void TearDown() override { pop_random_generator(); }
  // Gives all kinds the same weight. Tests set zero first and then raise the kinds they want, so
  // that nothing else can be drawn by taste.
  void weigh_every_kind(int32_t weight)
  {
    std::fill(std::begin(definition.item_improvement_modifier), std::end(definition.item_improvement_modifier),
              weight);
  }
  entity_rawst definition;
  historical_entityst entity;
};

TEST_F(ItemImprovementMaker, ABucketTakesItsHandleOnceAndACultureWithoutTasteStillEndsOnAnImage)
{
  // The handle is still made with all weights at zero, so the taste does not decide over an item's
  // own parts.
  weigh_every_kind(0);
  item_bucketst bucket(true);
  item_improvement_requestst request;
  request.entity = &entity;
  request.mat_type = 0;
  request.mat_index = 2;
  request.quality = 2;

  // The cast gives null both for no improvement and for one of another kind, so the single
  // assertion below covers both.
  auto *handle = dynamic_cast<itemimprovement_itemspecificst *>(make_item_improvement(bucket, request));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->specific_kind, 0);
  EXPECT_EQ(handle->mat_index, 2);

  // With the handle on, only the image is left, after the thousand draws
  // the taste refuses.
  itemimprovementst *second = make_item_improvement(bucket, request);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->get_type(), IMPROVEMENT_ART_IMAGE);
  EXPECT_EQ(static_cast<itemimprovement_art_imagest *>(second)->image.entity, 31);
  ASSERT_EQ(bucket.improvements.size(), 2u);
  // The returned pointer is the one in the item's own list, not a separate copy.
  EXPECT_EQ(bucket.improvements[1], second);
}

TEST_F(ItemImprovementMaker, AKindAlreadyInTheSameMaterialIsNotDrawnAgain)
{
  weigh_every_kind(0);
  // The loop relies on the kinds from covered to spikes being consecutive numbers, the 1 to 4
  // checked below.
  for (int32_t kind = IMPROVEMENT_COVERED; kind <= IMPROVEMENT_SPIKES; ++kind)
    definition.item_improvement_modifier[kind] = 256;
  item_barrelst barrel(true);
  item_improvement_requestst request;
  request.mat_type = 0;
  request.mat_index = 7;
  request.quality = 1;
  request.entity = &entity;
  // Four calls for four allowed kinds: as none repeats in material 7, each must turn up exactly
  // once.
  for (int32_t i = 0; i < 4; ++i) ASSERT_NE(make_item_improvement(barrel, request), nullptr);
  bool seen[5] = {};
  for (const itemimprovementst *i : barrel.improvements) seen[i->get_type()] = true;
  EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
  // Every kind the taste allows is there in this material: the image.
  EXPECT_EQ(make_item_improvement(barrel, request)->get_type(), IMPROVEMENT_ART_IMAGE);
  // Another material may have bands again.
  request.mat_index = 8;
  // With kind -1 the weights choose, and bands are now the only kind above zero. The barrel
  // already has bands in material 7, so getting them in 8 shows that a repeat is judged by kind
  // and material together.
  request.kind = -1;
  weigh_every_kind(0);
  definition.item_improvement_modifier[IMPROVEMENT_BANDS] = 256;
  EXPECT_EQ(make_item_improvement(barrel, request)->get_type(), IMPROVEMENT_BANDS);
}

TEST_F(ItemImprovementMaker, AGivenQualityIsKeptAndGemTypesTakeTheCulturesCuts)
{
  // With a single cut in the list, the shape drawn can only be 12.
  definition.gem_shapes = {12};
  item_barrelst barrel(true);
  item_improvement_requestst request;
  // The kind is named outright, so this test sets no weights.
  request.kind = IMPROVEMENT_COVERED;
  request.mat_type = 4;  // a built-in glass: cut like a gem
  request.quality = 5;
  request.entity = &entity;
  auto *covered = dynamic_cast<itemimprovement_coveredst *>(make_item_improvement(barrel, request));
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(covered->quality, 5);
  EXPECT_EQ(covered->skill_rating, 15);
  EXPECT_EQ(covered->shape, 12);
  EXPECT_EQ(covered->maker, -1);

  // Turns the culture's cuts off, leaving shape -1 although the list still holds 12. A named kind
  // is also made again in the same material, unlike a drawn one.
  request.no_entity_shape = true;
  covered = dynamic_cast<itemimprovement_coveredst *>(make_item_improvement(barrel, request));
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(covered->shape, -1);

  // Raw materials keep no decorations.
  item_woodst wood(true);
  EXPECT_EQ(make_item_improvement(wood, request), nullptr);
}

TEST(ImprovementQualityFromRoll, TheRollsBandsGiveTheQualities)
{
  // The rolls sit on both edges of each band: 22 still gives 0 and 23 gives 1, 44 gives 3 and 45
  // gives 4. A roll below zero counts as the lowest band.
  const struct {
    int32_t roll;
    int16_t quality;
  } cases[] = {{-5, 0}, {22, 0}, {23, 1}, {29, 1}, {30, 2}, {34, 2}, {35, 3}, {44, 3}, {45, 4}, {54, 4}};
  for (const auto &c : cases) EXPECT_EQ(improvement_quality_from_roll(c.roll), c.quality) << c.roll;
  push_random_seed(77);
  bool four = false, five = false;
  // Rolls 55 to 114 may each give 4 or 5, so the loop accepts either and then requires that both
  // were seen. The seed keeps that outcome the same on each run.
  for (int32_t i = 0; i < 60; ++i) {
    const int16_t q = improvement_quality_from_roll(55 + i);
    EXPECT_TRUE(q == 4 || q == 5);
    four |= q == 4, five |= q == 5;
  }
  pop_random_generator();
  EXPECT_TRUE(four && five);
}

}  // namespace
