// Sensing creatures by their class: the first matching sense gives the
// symbol, ghosts and unknown castes are never sensed.
#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/creature_senses.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Puts two creatures into the world's raws: race 0, which senses two classes, and race 1, which
// belongs to two classes and senses none. The units find their castes through these positions, so
// the order of the creature list matters.
class creature_senses_test : public ::testing::Test {
protected:
  creature_senses_test() {
    auto *seer = new creature_rawst();
    auto *seer_caste = new caste_rawst();
    seer_caste->sense_creature_class = {"UNDEAD", "WARM_BLOOD"};
    // The symbol lists match the class list by position. The prey is WARM_BLOOD but not UNDEAD, so
    // entry 1 applies: symbol 3, foreground 4, background 1, bright 1.
    seer_caste->sense_creature_class_tile = {'U', 3};
    seer_caste->sense_creature_class_fg = {5, 4};
    seer_caste->sense_creature_class_bg = {0, 1};
    seer_caste->sense_creature_class_bright = {0, 1};
    seer->caste.push_back(seer_caste);
    auto *prey = new creature_rawst();
    auto *prey_caste = new caste_rawst();
    prey_caste->creature_class = {"MAMMAL", "WARM_BLOOD"};
    prey->caste.push_back(prey_caste);
    world.raws.creatures.creatures = {seer, prey};
    observer.race = 0;
    observer.caste = 0;
    target.race = 1;
    target.caste = 0;
  }
  ~creature_senses_test() override {
    // The world outlives the test, so the creatures are deleted and the list is emptied, leaving
    // no dangling pointers for later tests.
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.clear();
  }
  unitst observer, target;
};

}  // namespace

TEST_F(creature_senses_test, AClassTheCasteSensesGivesItsSymbol) {
  creature_sense_symbolst sense;
  ASSERT_TRUE(get_creature_sense_symbol(observer, target, sense));
  EXPECT_EQ(sense.symbol, 3);
  EXPECT_EQ(sense.foreground, 4);
  EXPECT_EQ(sense.background, 1);
  EXPECT_EQ(sense.bright, 1);
  EXPECT_FALSE(get_creature_sense_symbol(target, observer, sense)) << "the prey senses nothing";
  target.flags3 |= 1u << 12;
  EXPECT_FALSE(get_creature_sense_symbol(observer, target, sense)) << "a ghost is beyond every sense";
  // The ghost flag is cleared first, so that the missing caste is the one reason left for the
  // refusal.
  target.flags3 = 0;
  target.caste = 5;
  EXPECT_FALSE(get_creature_sense_symbol(observer, target, sense)) << "no such caste";
}
