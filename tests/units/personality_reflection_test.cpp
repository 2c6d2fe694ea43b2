// Coming to terms with a memory: facets and values move by bands, never a
// facet into the neutral band, and the milder emotion is felt as protected.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/entity.h"
#include "units/personality.h"
#include "units/personality_reflection.h"
#include "world/world.h"

namespace {

// Makes the random draws in a scope repeatable and takes the generator off again at its end, also
// when an assertion returns early.
struct seeded {
  explicit seeded(uint32_t seed) { push_random_seed(seed); }
  ~seeded() { pop_random_generator(); }
};

// Lays out a memory as the reflection reads it: the emotion in word 0, the magnitude in word 1,
// the strength in word 2 and the kind of circumstance in word 3. An emotion of -1 means none.
personality_bank_list_entryst memory_of(int32_t kind, int32_t emotion, int32_t strength) {
  personality_bank_list_entryst r;
  r.entry.words[0] = emotion;
  r.entry.words[1] = 40;
  r.entry.words[2] = strength;
  r.entry.words[3] = kind;
  return r;
}

// The lookup result is dereferenced without a check, so the token has to be in the table.
int32_t emotion(const char *token) { return *emotion_type_tokens.get_value(token); }

TEST(PersonalityReflection, AFacetAtItsFarBandStaysAndAMovedOneSkipsTheMiddle) {
  seeded s(5);
  personalityst p;
  personality_bank_list_entryst r = memory_of(0, -1, 0);
  // 95 is already in the highest band and 5 in the lowest, so a push further outward changes
  // neither the facet nor the record.
  p.facets[FACET_GREED] = 95;
  shift_facet_band(p, r, FACET_GREED, 1);
  p.facets[FACET_VANITY] = 5;
  shift_facet_band(p, r, FACET_VANITY, -1);
  EXPECT_EQ(p.facets[FACET_GREED], 95);
  EXPECT_EQ(p.facets[FACET_VANITY], 5);
  EXPECT_EQ(r.more[0], -1) << "the record is not touched";
  for (int32_t i = 0; i < 200; ++i) {
    // Put back each round so that every roll starts from the same band. One band up from 30 would
    // be 40 to 60, which is passed over, so the result falls in 61 to 90.
    p.facets[FACET_GREED] = 30;
    shift_facet_band(p, r, FACET_GREED, 1);
    EXPECT_GE(p.facets[FACET_GREED], 61) << "never back into 40 to 60";
    EXPECT_LE(p.facets[FACET_GREED], 90);
    // The first three extra words record which facet moved, its old value and its new one.
    EXPECT_EQ(r.more[0], FACET_GREED);
    EXPECT_EQ(r.more[1], 30);
    EXPECT_EQ(r.more[2], p.facets[FACET_GREED]);
  }
}

TEST(PersonalityReflection, AValueMayLandInTheMiddleAndStartsFromItsCulture) {
  seeded s(9);
  personalityst p;
  personality_bank_list_entryst r = memory_of(0, -1, 0);
  auto *own = new value_entryst();
  own->type = 4;
  own->strength = -15;
  p.value.push_back(own);
  bool middle = false;
  for (int32_t i = 0; i < 200; ++i) {
    own->strength = -15;
    shift_value_band(p, r, 4, 1);
    EXPECT_GE(own->strength, -10);
    middle = middle || own->strength <= 10;
  }
  EXPECT_TRUE(middle) << "one band up from -15 is -10 to 10";

  // The civilization becomes the culture of p through its id, so value 8 starts from 45 although p
  // has no entry of its own.
  historical_entityst civ;
  civ.id = 3;
  civ.values[8] = 45;
  world.entities.push_back(&civ);
  p.ethic_value_default_enid = 3;
  r = memory_of(0, -1, 0);
  shift_value_band(p, r, 8, 1);
  EXPECT_EQ(p.value.size(), 1u) << "a value held at the top by the culture cannot rise: no entry";
  EXPECT_EQ(r.more[3], -1);
  shift_value_band(p, r, 8, -1);
  // Moving down from 45 creates an own entry at 40 or less, and the record keeps the value's type
  // and the 45 it started from.
  ASSERT_EQ(p.value.size(), 2u);
  EXPECT_EQ(r.more[3], 8);
  EXPECT_EQ(r.more[4], 45);
  EXPECT_LE(p.value[1]->strength, 40);
  // civ lives on the stack, so the world must let go of its pointer before the test returns.
  world.entities.clear();
}

TEST(PersonalityReflection, AMemoryOfNoGroupIsOnlySoftenedAndFeltAgain) {
  seeded s(11);
  personalityst p;
  personality_bank_list_entryst r = memory_of(0, emotion("RAGE"), 9);
  emotion_entryst &felt = reflect_on_memory(p, r);
  EXPECT_EQ(felt.emotion, emotion("ANGER"));
  EXPECT_EQ(felt.strength, 2);
  EXPECT_EQ(felt.magnitude, 40);
  EXPECT_EQ(felt.kind, 0);
  // Of the three bits under this mask only 0x40 is set. The other two, 0x80 and 0x100, would
  // report a changed facet or a changed value, and a memory of this kind changes neither.
  EXPECT_EQ(felt.flags & 0x1c0u, 0x40u);
  personality_bank_list_entryst calm = memory_of(0, emotion("JOY"), 0);
  EXPECT_EQ(reflect_on_memory(p, calm).strength, 0) << "no strength stays none";
}

TEST(PersonalityReflection, ALossChangesAValueOrAFacetAndSaysWhich) {
  bool facet = false, value = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    seeded s(seed);
    personalityst p;
    // From the middle band a facet can go either way, so no roll is wasted on one already at its
    // limit.
    for (int16_t &f : p.facets) f = 50;
    personality_bank_list_entryst r = memory_of(1, emotion("GRIEF"), 50);
    emotion_entryst &felt = reflect_on_memory(p, r);
    // The flags on the emotion and the extra words of the record tell the same story: 0x80 goes
    // with a recorded facet and 0x100 with a recorded value.
    EXPECT_EQ((felt.flags & 0x80u) != 0, r.more[0] != -1);
    EXPECT_EQ((felt.flags & 0x100u) != 0, r.more[3] != -1);
    EXPECT_TRUE(r.more[0] != -1 || r.more[3] != -1) << "a loss always moves something from the middle";
    EXPECT_NE(felt.emotion, emotion("GRIEF")) << "never the raw grief again";
    facet = facet || r.more[0] != -1;
    value = value || r.more[3] != -1;
  }
  // The choice between facet and value is random, so both are looked for over all forty seeds
  // rather than in a single run.
  EXPECT_TRUE(facet);
  EXPECT_TRUE(value);
}

}  // namespace
