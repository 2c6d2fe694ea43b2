#include <gtest/gtest.h>

#include <memory>

#include "units/creature_interaction_effect_kinds.h"

namespace {

struct plain_effectst : creature_interaction_effectst {
  creature_interaction_effectst *clone() const override { return new plain_effectst(*this); }
};

TEST(BodyTransformationEffect, FlagWordsFillTheirOwnListsAndUnknownWordsAddNothing)
{
  creature_interaction_effect_body_transformationst effect;
  EXPECT_EQ(effect.get_type(), 24);
  EXPECT_EQ(effect.add_creature_flag("HAS_ANY_MISCHIEVOUS"), 96);
  EXPECT_EQ(effect.add_creature_flag("HAS_ANY_MISCHIEVIOUS"), 96);
  EXPECT_EQ(effect.add_forbidden_creature_flag("EVIL"), 64);
  EXPECT_EQ(effect.add_caste_flag("CAN_LEARN"), 58);
  EXPECT_EQ(effect.add_forbidden_caste_flag("MISCHIEVIOUS"), 3);
  // Unknown words, and a word of the other vocabulary, leave every list as it is.
  EXPECT_EQ(effect.add_creature_flag("FLYING"), -1);
  EXPECT_EQ(effect.add_caste_flag("EVIL"), -1);
  EXPECT_EQ(effect.add_forbidden_caste_flag(""), -1);
  EXPECT_EQ(effect.creature_flags, (std::vector<int32_t>{96, 96}));
  EXPECT_EQ(effect.forbidden_creature_flags, (std::vector<int32_t>{64}));
  EXPECT_EQ(effect.caste_flags, (std::vector<int32_t>{58}));
  EXPECT_EQ(effect.forbidden_caste_flags, (std::vector<int32_t>{3}));
  effect.set_fast_gait_speed(10000);
  effect.set_slow_gait_speed(0);
  EXPECT_EQ(effect.fast_gait_speed, 10000);
  EXPECT_EQ(effect.slow_gait_speed, 0);
}

TEST(BodyTransformationEffect, CloneIsIndependentAndOtherKindsIgnoreTheOperations)
{
  creature_interaction_effect_body_transformationst effect;
  effect.id = 7;
  effect.set_transform_creature("DOG", "FEMALE");
  effect.add_caste_flag("FLIER");
  std::unique_ptr<creature_interaction_effectst> copy(effect.clone());
  auto *body = dynamic_cast<creature_interaction_effect_body_transformationst *>(copy.get());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->id, 7);
  EXPECT_EQ(body->creature_token, "DOG");
  EXPECT_EQ(body->caste_token, "FEMALE");
  body->add_caste_flag("PET");
  EXPECT_EQ(effect.caste_flags.size(), 1u);
  EXPECT_EQ(body->caste_flags.size(), 2u);

  plain_effectst plain;
  EXPECT_EQ(plain.get_type(), -1);
  EXPECT_EQ(plain.add_creature_flag("EVIL"), -1);
  EXPECT_EQ(plain.add_caste_flag("FLIER"), -1);
}

}  // namespace
