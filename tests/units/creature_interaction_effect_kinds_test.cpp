/*
 * Exercises the effects a creature interaction can carry, through the interface they share. A
 * factory turns a kind number into an effect with common default values, and each effect reports
 * its number and can clone itself. Operations that belong to one kind can be called on another,
 * which answers with -1, false or null and changes nothing. The clone tests alter the copy or
 * delete the source afterwards, because a clone must own its lists. Factory results and clones
 * belong to the caller, so the tests hold them in unique pointers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "units/creature_interaction_effect_kinds.h"

namespace {

// Overrides nothing but the clone it has to supply, so its answers to the other calls are those of
// the base class: -1 for the type and for each flag word.
struct plain_effectst : creature_interaction_effectst {
  creature_interaction_effectst *clone() const override { return new plain_effectst(*this); }
};

TEST(BodyTransformationEffect, FlagWordsFillTheirOwnListsAndUnknownWordsAddNothing)
{
  creature_interaction_effect_body_transformationst effect;
  EXPECT_EQ(effect.get_type(), 24);
  // Two spellings lead to the same flag 96, and each call appends it. The list checked below is
  // therefore {96, 96}: duplicates are kept.
  EXPECT_EQ(effect.add_creature_flag("HAS_ANY_MISCHIEVOUS"), 96);
  EXPECT_EQ(effect.add_creature_flag("HAS_ANY_MISCHIEVIOUS"), 96);
  EXPECT_EQ(effect.add_forbidden_creature_flag("EVIL"), 64);
  EXPECT_EQ(effect.add_caste_flag("CAN_LEARN"), 58);
  EXPECT_EQ(effect.add_forbidden_caste_flag("MISCHIEVIOUS"), 3);
  // Unknown words, and a word of the other vocabulary, leave every list as it is.
  EXPECT_EQ(effect.add_creature_flag("FLYING"), -1);
  // "EVIL" was accepted as a creature flag above, yet is unknown here, because creatures and
  // castes have separate vocabularies.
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
  // This is a view into the clone that `copy` owns, and must not be deleted. The cast also proves
  // that the clone has the full derived type.
  auto *body = dynamic_cast<creature_interaction_effect_body_transformationst *>(copy.get());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->id, 7);
  EXPECT_EQ(body->creature_token, "DOG");
  EXPECT_EQ(body->caste_token, "FEMALE");
  // Added after cloning, so a list shared by both objects would show two entries in the source as
  // well.
  body->add_caste_flag("PET");
  EXPECT_EQ(effect.caste_flags.size(), 1u);
  EXPECT_EQ(body->caste_flags.size(), 2u);

  plain_effectst plain;
  EXPECT_EQ(plain.get_type(), -1);
  EXPECT_EQ(plain.add_creature_flag("EVIL"), -1);
  EXPECT_EQ(plain.add_caste_flag("FLIER"), -1);
}

}  // namespace

TEST(EffectKinds, EveryKindStartsAtTheSharedDefaults)
{
  for (int32_t kind = 0; kind < CREATURE_INTERACTION_EFFECT_KIND_COUNT; ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<creature_interaction_effectst> e(make_creature_interaction_effect(kind));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_type(), kind);
    EXPECT_EQ(e->prob, 100);
    EXPECT_EQ(e->start, 0);
    EXPECT_EQ(e->peak, 0);
    EXPECT_EQ(e->end, -1);
    EXPECT_EQ(e->kps_stretch, 1);
    EXPECT_EQ(e->syndrome_id, -1);
    EXPECT_EQ(e->id, -1);
    EXPECT_EQ(e->syndrome_index, -1);
    EXPECT_EQ(e->flags, 0u);
    EXPECT_TRUE(e->counter_kinds.empty());
    // Comparing two truth values covers both sides in one line: the kind that can do an
    // interaction must offer one, and the other kinds must return null.
    EXPECT_EQ(e->get_usable_interaction() != nullptr, kind == CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION);
    std::unique_ptr<creature_interaction_effectst> copy(e->clone());
    EXPECT_EQ(copy->get_type(), kind);
  }
  // A number without a kind gives null instead of a default effect, so a caller with an unchecked
  // number has to test the result.
  EXPECT_EQ(make_creature_interaction_effect(-1), nullptr);
  EXPECT_EQ(make_creature_interaction_effect(49), nullptr);
}

TEST(EffectKinds, PartTargetsAndLocalizedEffects)
{
  creature_interaction_effect_painst pain;
  EXPECT_TRUE(pain.affects_whole_body()) << "no targets";
  pain.flags |= CIE_LOCALIZED;
  EXPECT_FALSE(pain.affects_whole_body()) << "localized, even without targets";
  pain.flags = 0;
  // The three lists run side by side: entry 0 of each together describes one target, and a new
  // target needs an entry in all three.
  pain.target_selectors.push_back(2);
  pain.target_parts.push_back("ALL");
  pain.target_tissues.push_back("SKIN");
  EXPECT_FALSE(pain.affects_whole_body());
  EXPECT_EQ(pain.get_target_tissues()->at(0), "SKIN");
  creature_interaction_effect_feverst fever;
  EXPECT_TRUE(fever.affects_whole_body());
  // Fever keeps no target lists, so the getter returns null, not an empty list; callers must check
  // before they read.
  EXPECT_EQ(fever.get_target_parts(), nullptr);

  creature_interaction_effect_display_symbolst tile;
  std::unique_ptr<creature_interaction_effectst> tile_copy(tile.clone());
  const auto &shown = static_cast<const creature_interaction_effect_display_symbolst &>(*tile_copy);
  EXPECT_EQ(shown.tile, 0);
  EXPECT_EQ(shown.fg, 7);
  EXPECT_EQ(shown.bg, 0);
  EXPECT_EQ(shown.bright, 1);

  creature_interaction_effect_add_simple_flagst tags;
  // 0x6 consists of the bits 0x2 and 0x4. The query 0x2 meets one of them, while 0x9, made of 0x8
  // and 0x1, meets neither.
  tags.tags1 = 0x6;
  EXPECT_TRUE(tags.adds_tags(0x2));
  EXPECT_FALSE(tags.adds_tags(0x9));
  EXPECT_FALSE(pain.adds_tags(0));
}

TEST(EffectKinds, ACloneKeepsItsCounterTriggersAfterTheSourceIsGone)
{
  auto *source = new creature_interaction_effect_nauseast();
  // One trigger is spread over four lists with matching positions: counter 13, its lower and upper
  // bound, and whether it is required.
  source->counter_kinds = {13};
  source->counter_minimums = {-1000000000};
  source->counter_maximums = {1000000000};
  source->counter_required = {1};
  source->flags = CIE_COUNTER_TRIGGERED;
  std::unique_ptr<creature_interaction_effectst> clone(source->clone());
  // The source goes before anything is read from the clone, so the checks rely on storage that the
  // clone owns itself.
  delete source;
  EXPECT_EQ(clone->counter_kinds, std::vector<int32_t>{13});
  EXPECT_EQ(clone->counter_required, std::vector<int32_t>{1});
  EXPECT_EQ(clone->flags, CIE_COUNTER_TRIGGERED);

  creature_interaction_effect_body_mat_interactionst mat;
  mat.set_syndrome_tag("SYN_INGESTED");
  mat.set_syndrome_tag("SYN_CONTACT");
  mat.set_syndrome_tag("SYN_SOMETHING");
  // Two bits are set, 0x10 and 0x2, after three words: the unknown third word adds no bit, and the
  // second word keeps the bit of the first.
  EXPECT_EQ(mat.syndrome_tags, 0x12u);
}
