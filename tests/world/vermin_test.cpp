// What the vermin update asks about a kind of vermin: how often it moves,
// whether it leaves remains or can be caught, webs, and breaking out of a
// cage by gnawing, burning or slipping through.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/support/local_map.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "world/vermin.h"

namespace {

// Kinds go into the global world raws, and a race is simply an index into that list. The
// destructor empties the list so that the next test again counts its kinds from race 0.
class Vermin : public local_map_test {
protected:
  ~Vermin() override { world.raws.creatures.clear_creatures(); }

  // A creature with one caste; answers the caste.
  static caste_rawst &add_kind()
  {
    // The n-th call in a test makes race n - 1, so the order of the add_kind calls fixes the
    // numbers the expectations use.
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    world.raws.creatures.creatures.push_back(creature);
    return *creature->caste.back();
  }
  // The chosen value is an index into the gaits of that one kind of movement; it is stored
  // unchecked, so a test can point it past the end.
  static void add_gait(caste_rawst &caste, int32_t kind, int32_t speed, int32_t chosen)
  {
    auto *gait = new caste_gaitst();
    gait->speed = speed;
    caste.body_info.gaits[kind].push_back(gait);
    caste.body_info.gait_default[kind] = chosen;
  }
  static verminst vermin_of(int16_t race)
  {
    verminst v;
    v.race = race;
    v.caste = 0;
    return v;
  }
};

// The expected periods fit speed / 100 + 1 in whole numbers: 900 gives 10, 99 gives 1 and 1900
// gives 20. With no usable gait, an unknown race or a bad caste the answer is 30.
TEST_F(Vermin, MovePeriodFromTheFirstChosenGait)
{
  add_gait(add_kind(), CASTE_GAIT_WALK, 900, 0);
  add_gait(add_kind(), CASTE_GAIT_WALK, 99, 0);
  add_kind();  // no gait at all
  // This is race 3. Its walking gait alone would give 10, so the expected 20 shows that swimming
  // is taken before walking and that the flying choice, index 3 in a list of one, is passed over.
  caste_rawst &swimmer = add_kind();
  add_gait(swimmer, CASTE_GAIT_WALK, 900, 0);
  add_gait(swimmer, CASTE_GAIT_SWIM, 1900, 0);
  add_gait(swimmer, CASTE_GAIT_FLY, 100, 3);  // chosen index past the list: none
  EXPECT_EQ(vermin_of(0).get_move_period(), 10);
  EXPECT_EQ(vermin_of(1).get_move_period(), 1);
  EXPECT_EQ(vermin_of(2).get_move_period(), 30);
  EXPECT_EQ(vermin_of(3).get_move_period(), 20);
  EXPECT_EQ(vermin_of(9).get_move_period(), 30);
  verminst bad_caste = vermin_of(0);
  bad_caste.caste = -1;
  EXPECT_EQ(bad_caste.get_move_period(), 30);
}

TEST_F(Vermin, CatchingRemainsAndWebs)
{
  caste_rawst &micro = add_kind();
  micro.caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_MICRO);
  add_kind();
  // The flag sits on the creature and not on its caste, which is why race 1 is refused even with
  // caste -1.
  world.raws.creatures.creatures.back()->flags.set_flag(CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY);
  caste_rawst &meatless = add_kind();
  meatless.caste_flags.set_flag(CASTE_RAW_FLAG_NOMEAT);
  meatless.caste_flags.set_flag(CASTE_RAW_FLAG_WEBBER);
  meatless.caste_flags.set_flag(CASTE_RAW_FLAG_WEBIMMUNE);

  EXPECT_FALSE(vermin_can_be_caught(0, 0));
  EXPECT_FALSE(vermin_can_be_caught(1, 0));
  EXPECT_FALSE(vermin_can_be_caught(1, -1));  // the creature alone says no
  EXPECT_TRUE(vermin_can_be_caught(2, 0));
  // A race outside the list does not forbid catching; race 7 below likewise gets the plain
  // answers: remains, no webs, no immunity.
  EXPECT_TRUE(vermin_can_be_caught(-1, 0));
  EXPECT_FALSE(vermin_of(2).leaves_remains());
  EXPECT_FALSE(vermin_of(0).leaves_remains());
  EXPECT_TRUE(vermin_of(7).leaves_remains());
  EXPECT_TRUE(vermin_of(2).is_webber());
  EXPECT_FALSE(vermin_of(2).is_not_web_immune());
  EXPECT_FALSE(vermin_of(7).is_webber());
  EXPECT_TRUE(vermin_of(7).is_not_web_immune());
}

TEST_F(Vermin, EscapingACage)
{
  caste_rawst &burner = add_kind();
  burner.caste_flags.set_flag(CASTE_RAW_FLAG_IMMOLATE);
  // Race 0 can both burn and gnaw, so its results show which of the two wins.
  burner.caste_flags.set_flag(CASTE_RAW_FLAG_GNAWER);
  burner.gnaw = "gnawed";
  caste_rawst &micro = add_kind();
  micro.caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_MICRO);
  micro.caste_flags.set_flag(CASTE_RAW_FLAG_FLIER);
  caste_rawst &gnawer = add_kind();
  gnawer.caste_flags.set_flag(CASTE_RAW_FLAG_GNAWER);
  gnawer.gnaw = "chewed";
  add_builtin(4, 11000, 12000);  // clear glass
  materialst *leather = add_builtin(12, 11000, 12000);
  leather->flags.set_flag(MATERIAL_FLAG_LEATHER);
  leather->temp_ignite_point = 11500;

  // Each count is out of 400 tries with caste 0 and no material index. The bounds are loose
  // because the outcome is random: over 40 means more than one try in ten, under 20 less than one
  // in twenty.
  auto escapes = [](int32_t race, int16_t mat_type) {
    int32_t n = 0;
    for (int32_t i = 0; i < 400; ++i) n += vermin_escape_chance_test(race, 0, mat_type, -1) ? 1 : 0;
    return n;
  };
  // A container of no known material never burns; leather does, and the
  // burning overrides the gnawing.
  EXPECT_EQ(escapes(0, -1), 0);
  EXPECT_GT(escapes(0, 12), 40);
  // Micro vermin slip through anything but glass.
  EXPECT_EQ(escapes(1, 4), 0);
  EXPECT_GT(escapes(1, 12), 40);
  // Gnawers get through leather a little.
  EXPECT_GT(escapes(2, 12), 0);
  EXPECT_LT(escapes(2, 12), 20);
  EXPECT_EQ(escapes(2, 4), 0);
  // The gnaw value explains the counts above: leather's 10 lets a gnawer out now and then, while
  // glass has 0 and holds it every time.
  EXPECT_EQ(get_material_gnaw_value(world, 12, -1), 10);
  EXPECT_EQ(get_material_gnaw_value(world, 4, -1), 0);

  // An unknown race must leave the caller's string alone, so it starts with a text that no kind
  // would supply.
  std::string verb = "unchanged";
  get_vermin_escape_verb(9, 0, verb);
  EXPECT_EQ(verb, "unchanged");
  get_vermin_escape_verb(0, 0, verb);
  EXPECT_EQ(verb, "burned");
  get_vermin_escape_verb(1, 0, verb);
  EXPECT_EQ(verb, "flown");
  get_vermin_escape_verb(2, 0, verb);
  EXPECT_EQ(verb, "chewed");
}

}  // namespace

namespace {

// Answers the food questions from preset fields. The constructor enters the item in the world's
// list, because a container refers to its contents by id alone.
struct food_item : itemst_for_test {
  bool food = false, storage = false;
  int16_t type = -1;
  food_item(int32_t item_id, bool is_food, bool is_storage, int16_t item_type = -1)
      : food(is_food), storage(is_storage), type(item_type)
  {
    id = item_id;
    world.items.all_items.push_back(this);
  }
  int16_t get_type() const override { return type; }
  bool is_edible_by_vermin() const override { return food; }
  bool is_food_storage() const override { return storage; }
  // Only the container's side is recorded; the held item gets neither a reference back nor a
  // container flag.
  void put_in(food_item &inside)
  {
    auto *ref = new general_ref_contains_itemst();
    ref->item_id = inside.id;
    general_refs.push_back(ref);
    flags |= ITEM_FLAG_HAS_CONTENTS;
  }
};

class VerminFood : public Vermin {};

TEST_F(VerminFood, WhatAVerminReachesFromAnItem)
{
  caste_rawst &rat = add_kind();
  rat.penetratepower = 100;
  add_kind();  // cannot get into anything
  auto *barrel = new food_item(1, false, true);
  auto *cheese = new food_item(2, true, false);
  auto *bound = new food_item(3, true, false);
  bound->flags |= ITEM_FLAG_IN_BUILDING;
  auto *stone = new food_item(4, false, false);
  // The bag is no food storage, yet the seeds in it are reached through the barrel, two levels
  // down.
  auto *bag = new food_item(5, false, false, ITEM_TYPE_BAG);
  auto *seeds = new food_item(6, true, false);
  auto *empty_bag = new food_item(7, false, false, ITEM_TYPE_BAG);
  barrel->put_in(*cheese);
  barrel->put_in(*bound);
  barrel->put_in(*stone);
  barrel->put_in(*bag);
  bag->put_in(*seeds);

  std::vector<itemst *> found;
  vermin_of(0).collect_food_items(found, *barrel);
  // Walking back from the bag yields the seeds, then passes over the stone and the item bound in a
  // building, and ends at the cheese.
  EXPECT_EQ(found, (std::vector<itemst *>{seeds, cheese}));  // from the last held item back
  found.clear();
  // Three calls that must add nothing: a caste without penetrating power at the barrel, a bag with
  // no contents, and food that is part of a building.
  vermin_of(1).collect_food_items(found, *barrel);
  vermin_of(0).collect_food_items(found, *empty_bag);
  vermin_of(0).collect_food_items(found, *bound);
  EXPECT_TRUE(found.empty());
  // Loose food needs no penetrating power, so the caste that failed at the barrel still gets the
  // cheese.
  vermin_of(1).collect_food_items(found, *cheese);
  EXPECT_EQ(found, std::vector<itemst *>{cheese});
}

}  // namespace
