// The small life of a new place: webs, vermin colonies and swarms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "support/local_map.h"
#include "world/new_place_life.h"

namespace {

// Seeds the surface of one map square again and again and looks at the swarms, colonies and webs
// that appear. Each test adds made-up creatures to the raws with a population that refers to them
// by index, calls the seeding, and reads the world's lists. Because the results are random, the
// tests repeat the call and check ranges rather than exact outcomes. Two smaller tests cover the
// helpers for picking by frequency and for matching a tile to a place.
constexpr uint16_t GRASS = 344;

struct new_place_life_test : local_map_test {
  std::vector<creature_rawst *> added;

  new_place_life_test() { make_map(3, 3, 1, GRASS); }
  // The added creatures are cut off the end of the raws by number, which is right only while
  // nothing else is appended after them.
  ~new_place_life_test() override
  {
    for (verminst *v : world.vermin) delete v;
    world.vermin.clear();
    world.vermin_colonies.clear();
    auto &list = world.raws.creatures.creatures;
    list.erase(list.end() - std::ptrdiff_t(added.size()), list.end());
    for (creature_rawst *c : added) delete c;
  }

  // A one-caste creature with a population of the given kind on the surface
  // of square (0, 0).
  local_populationst *add_population(uint8_t kind, int16_t frequency)
  {
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    creature->frequency = frequency;
    // The colony test expects counts from 5 to 9 because of these two limits.
    creature->triggerable_group_min = 5, creature->triggerable_group_max = 9;
    added.push_back(creature);
    auto &list = world.raws.creatures.creatures;
    list.push_back(creature);
    auto *p = new local_populationst();
    p->kind = kind;
    // The race is the index of the creature just appended, so this must come after the push_back.
    p->race = int16_t(list.size() - 1);
    p->count = 100;
    p->key.square_x = p->key.square_y = 0;
    world.local_populations.push_back(p);
    return p;
  }

  static void seed_surface() { seed_vermin_and_webs(world, 0, 0, -1, -1, nullptr, 0, 0, 0, 0); }
  // Empties both lists together, so that their sizes can be compared for a single call.
  static void clear_vermin()
  {
    for (verminst *v : world.vermin) delete v;
    world.vermin.clear();
    world.vermin_colonies.clear();
  }
};

}  // namespace

TEST_F(new_place_life_test, SwarmsAreLargeAndKeepTheirDistance)
{
  add_population(4, 100);
  int32_t swarms = 0;
  // The list is not cleared between calls. Older swarms are met again in each round, so the
  // counter counts sightings, and the distance check afterwards also compares swarms from
  // different calls.
  for (int32_t call = 0; call < 40; ++call) {
    seed_surface();
    for (const verminst *v : world.vermin) {
      ++swarms;
      EXPECT_EQ(v->flags, VERMIN_FLAG_SWARM);
      EXPECT_GE(v->count, 10000);
      EXPECT_LE(v->count, 20000);
      EXPECT_EQ(v->population.square_x, 0);
    }
  }
  EXPECT_GT(swarms, 0);
  // Within one call's accumulation no two swarms lie closer than 20 tiles.
  for (size_t i = 0; i < world.vermin.size(); ++i)
    for (size_t j = i + 1; j < world.vermin.size(); ++j) {
      const verminst &a = *world.vermin[i], &b = *world.vermin[j];
      const double d = std::hypot(a.x - b.x, a.y - b.y);
      // Cutting off the fraction does not soften the limit: offsets of 14 and 14 give 19.8 and
      // fail as 19, while 15 and 14 give 20.5 and pass as 20.
      EXPECT_GE(int32_t(d), 20);
    }
}

TEST_F(new_place_life_test, ColoniesComeOneCallInFive)
{
  add_population(1, 100);
  int32_t with_colony = 0;
  for (int32_t call = 0; call < 200; ++call) {
    // Without this, a colony from an earlier call would be counted again in every later one.
    clear_vermin();
    seed_surface();
    if (!world.vermin.empty()) {
      ++with_colony;
      EXPECT_EQ(world.vermin_colonies.size(), world.vermin.size());
      EXPECT_GE(world.vermin[0]->count, 5);
      EXPECT_LE(world.vermin[0]->count, 9);
    }
  }
  // At one in five, 200 calls give about 40 colonies; the bounds leave room for chance, but would
  // catch a rate of one in ten or one in two.
  EXPECT_GT(with_colony, 20);
  EXPECT_LT(with_colony, 65);
}

// Each population fails for a single reason: another square, an excluding flag, or a layer below
// the surface. All have the kind and frequency that bring swarms in the test above.
TEST_F(new_place_life_test, PopulationsOfOtherPlacesOrExcludedTakeNoPart)
{
  local_populationst *elsewhere = add_population(4, 100);
  elsewhere->key.square_x = 1;
  local_populationst *excluded = add_population(4, 100);
  excluded->flags = 0x8;
  local_populationst *cavern = add_population(4, 100);
  cavern->key.layer_id = 2;
  for (int32_t call = 0; call < 20; ++call) seed_surface();
  EXPECT_TRUE(world.vermin.empty());
}

// The suite has a name of its own because gtest does not allow TEST and TEST_F in the same suite.
TEST(new_place_life, FrequencyPickEndsWhenNothingCanPass)
{
  // A generator with a fixed seed is pushed and later popped, so the draws repeat and the outer
  // generator is left as it was.
  push_random_seed(3);
  const int32_t none[] = {0, 0, 0};
  // With no weight above zero there is nothing to draw, and the answer must be -1 rather than an
  // endless search.
  EXPECT_EQ(pick_by_frequency(none, 3), -1);
  EXPECT_EQ(pick_by_frequency(none, 0), -1);
  const int32_t one[] = {0, 100, 0};
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(pick_by_frequency(one, 3), 1);
  pop_random_generator();
}

TEST_F(new_place_life_test, PlaceMatchByFeatureAndLayer)
{
  map_blockst *b = block_at(0, 0, 0);
  b->local_feature = 4;
  b->global_feature = 2;
  designation(1, 1, 0) |= DESIG_LOCAL_FEATURE;
  designation(2, 2, 0) |= DESIG_GLOBAL_FEATURE;
  designation(3, 3, 0) |= DESIG_SUBTERRANEAN;
  struct casest {
    int16_t x;
    int16_t feature;
    int32_t layer;
    // Feature and layer both -1 mean the surface, which only the unmarked tile (0, 0) matches. The
    // local-feature tile matches by its block's feature 4 and only without a layer; the
    // global-feature tile matches by its block's number 2, given as the layer.
    bool matches;
  } cases[] = {
      {0, -1, -1, true},  {1, -1, -1, false}, {2, -1, -1, false}, {3, -1, -1, false},
      {1, 4, -1, true},   {1, 4, 2, false},   {2, -1, 2, true},   {0, -1, 2, false},
  };
  for (const casest &c : cases)
    EXPECT_EQ(tile_matches_place(world, c.x, c.x, 0, c.feature, c.layer), c.matches) << c.x << " " << c.feature;
}

TEST_F(new_place_life_test, OldWebsGoAndSpinnersLayFreshOnes)
{
  // A reference to the world's own list, so the sizes read below follow each seeding.
  std::vector<itemst *> &webs = *world.items.list(WORLD_ITEM_LIST_WEBS);
  auto lay_web = [&](int16_t x, int16_t y) {
    itemst *web = item_handlerst_create_item(ITEM_TYPE_THREAD, -1, 7, -1, -1, false);
    // The flag is set before the item joins the world lists, so that it is already a web when it
    // is entered there.
    web->flags |= ITEM_FLAG_WEB;
    web->add_to_world_lists(true);
    web->place_on_ground(false, x, y, 0, false);
    return web;
  };
  // A subterranean tile does not belong to the surface, so seeding the surface must leave the web
  // on it alone.
  designation(40, 40, 0) |= DESIG_SUBTERRANEAN;
  itemst *underground = lay_web(40, 40);  // not of the surface place
  lay_web(10, 10);
  ASSERT_EQ(webs.size(), 2u);
  seed_surface();
  ASSERT_EQ(webs.size(), 1u) << "no spinners: the old surface web went, none came";
  EXPECT_EQ(webs[0], underground);

  local_populationst *spiders = add_population(0, 100);
  caste_rawst &caste = *world.raws.creatures.creatures[size_t(spiders->race)]->caste[0];
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_WEBBER);
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_THICKWEB);
  caste.webber_mat_type = 7;
  seed_surface();
  ASSERT_GT(webs.size(), 1u);
  for (itemst *web : webs) {
    // The old web was laid without the thick mark, so only the fresh ones are checked.
    if (web == underground) continue;
    EXPECT_TRUE(web->flags & ITEM_FLAG_WEB);
    EXPECT_TRUE(static_cast<item_threadst *>(web)->thick_web);
    EXPECT_EQ(web->get_mat_type(), 7);
  }
}
