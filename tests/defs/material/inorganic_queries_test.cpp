// Random inorganic picks, the cheap list, the uses of an inorganic, the
// plant temperature test and the geology queries, on inorganics made in the
// test.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material/inorganic_queries.h"
#include "defs/material_vocab.h"
#include "defs/plant/geology_queries.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// The tests address inorganics by position, which is the order of their add calls, so inserting an
// add in the middle of a test shifts the numbers expected after it.
class InorganicQueries : public definitions_test {
protected:
  static inorganic_listst &list() { return world.raws.inorganics; }
  // Hands the new record to the world's list, which holds plain pointers. The returned reference
  // therefore stays valid when later calls grow the list, and ends only when the record itself is
  // deleted.
  static inorganic_rawst &add(const std::string &token, int32_t value = 1)
  {
    auto *raw = new inorganic_rawst();
    raw->token = token;
    raw->material.base_value = value;
    // TIN gets a lower-case state name so that the texts of describe_uses show whether they were
    // built from the name or from the token.
    raw->material.state_name[0] = token == "TIN" ? "tin" : token;
    list().inorganics.push_back(raw);
    return *raw;
  }
  // The set of answers of `pick` over many draws.
  template <class F>
  static std::set<int32_t> answers(F &&pick)
  {
    // The fixed seed makes the 60 draws repeatable, and the pop takes the seeded generator off
    // again so that later draws do not depend on it. With two equally likely candidates, 60 draws
    // practically always show both.
    std::set<int32_t> seen;
    push_random_seed(11);
    for (int i = 0; i < 60; ++i) seen.insert(pick());
    pop_random_generator();
    return seen;
  }
};

TEST_F(InorganicQueries, PicksByFlags)
{
  // An empty list gives -1. In the four flag arguments, required inorganic, required material,
  // forbidden inorganic and forbidden material flag, -1 means no condition.
  EXPECT_EQ(pick_random_inorganic(list(), -1, -1, -1, -1), -1);
  add("STONE").flags.set_flag(INORGANIC_SEDIMENTARY);
  add("TIN").material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
  add("GOLD").material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
  list().inorganics[2]->flags.set_flag(INORGANIC_SPECIAL);
  // As a required flag, -2 is not "no condition" like -1: no inorganic can meet it and the answer
  // is -1. The out-of-range 9999 below ends the same way.
  EXPECT_EQ(pick_random_inorganic(list(), -2, -1, -1, -1), -1);
  EXPECT_EQ(pick_random_inorganic(list(), INORGANIC_SEDIMENTARY, -1, -1, -1), 0);
  EXPECT_EQ(answers([] { return pick_random_inorganic(list(), -1, MATERIAL_FLAG_IS_METAL, -1, -1); }),
            (std::set<int32_t>{1, 2}));
  // TIN at 1 and GOLD at 2 are both metal, but GOLD is also special, which leaves 1.
  EXPECT_EQ(pick_random_inorganic(list(), -1, MATERIAL_FLAG_IS_METAL, INORGANIC_SPECIAL, -1), 1);
  // A negative forbidden flag such as -5 excludes nothing. Forbidding metal then leaves STONE at
  // 0.
  EXPECT_EQ(pick_random_inorganic(list(), -1, -1, -5, MATERIAL_FLAG_IS_METAL), 0);
  EXPECT_EQ(pick_random_inorganic(list(), 9999, -1, -1, -1), -1);

  inorganic_filterst filter;
  filter.required_material_flags[0] = MATERIAL_FLAG_IS_METAL;
  filter.forbidden_inorganic_flags[0] = INORGANIC_SPECIAL;
  filter.forbidden_inorganic_flags[1] = -3;
  // Each count says how many entries of one flag array are read: counts[0] for required inorganic
  // flags, counts[1] for required material flags, counts[2] for forbidden inorganic flags. The
  // forbidden -3 is read but excludes nothing.
  filter.counts[1] = 1;
  filter.counts[2] = 2;
  EXPECT_EQ(list().pick_random_filtered(filter), 1);
  // Inside a filter a required -1 that is counted matches no inorganic, unlike the -1 argument of
  // pick_random_inorganic. To leave a condition out, keep its count at 0.
  filter.required_inorganic_flags[0] = -1;
  filter.counts[0] = 1;
  EXPECT_EQ(list().pick_random_filtered(filter), -1);
}

TEST_F(InorganicQueries, CheapListByValue)
{
  for (int32_t value : {0, 5, 7, 20, 16}) add("V" + std::to_string(value), value);
  list().rebuild_cheap_list();
  // The values 0, 5 and 7 are kept while 20 and 16 are left out, and the list holds positions in
  // ascending order, not values.
  EXPECT_EQ(list().cheap_inorganics, (std::vector<int32_t>{0, 1, 2}));
  // Without the reset the five earlier inorganics would stay in the list and take part in the
  // second rebuild.
  reset_loaded_definitions();
  for (int32_t value : {0, -4}) add("N" + std::to_string(value), value);
  list().rebuild_cheap_list();
  // Zero and negative values still give a filled list; both inorganics count as cheap.
  EXPECT_EQ(list().cheap_inorganics, (std::vector<int32_t>{0, 1}));
}

// The cheap list keeps positions: inorganics taken away afterwards leave
// positions that are skipped, never freed records that are read.
TEST_F(InorganicQueries, CheapPicksSurviveInorganicsTakenAway)
{
  add("CHEAP", 1);
  add("CHEAP", 2);
  add("GENERATED_A", 1);
  add("GENERATED_B", 1);
  list().rebuild_cheap_list();
  for (int i = 0; i < 2; ++i) {
    // The list holds plain pointers, so the record is deleted before its pointer is dropped. The
    // cheap list is left as it was, and a position 2 or 3 in it now lies past the end.
    delete list().inorganics.back();
    list().inorganics.pop_back();
  }
  // Positions 0 and 1 share the token CHEAP, and 60 draws give only the later one, although the
  // rebuilt list below holds both.
  EXPECT_EQ(answers([] { return pick_cheap_random_inorganic(list(), -1, -1, -1, -1); }), (std::set<int32_t>{1}));
  // An empty list is rebuilt before the pick.
  list().cheap_inorganics.clear();
  EXPECT_EQ(pick_cheap_random_inorganic(list(), -1, -1, -1, -1), 1);
  EXPECT_EQ(list().cheap_inorganics, (std::vector<int32_t>{0, 1}));
}

TEST_F(InorganicQueries, UsesOfAnInorganic)
{
  inorganic_rawst &ore = add("ORE");
  add("TIN");
  ore.material.max_edge = 10000;
  // Two strands of the same metal, one certain and one at 40 percent. A chance of 100 is written
  // without a percentage, and the 40 percent strand is listed first.
  ore.thread_inorganic.index = {1, 1};
  ore.thread_inorganic.chance = {100, 40};
  ore.smelt_inorganic.index = {1};
  ore.smelt_inorganic.chance = {100};
  for (const char *name : {"smelt ore", "generated work", "crush ore"}) {
    auto *reaction = new reactionst();
    reaction->name = name;
    world.raws.reactions.reactions.push_back(reaction);
  }
  world.raws.reactions.reactions[1]->flags.set_flag(REACTION_GENERATED);
  // Position 7 names no reaction and is skipped without a text.
  ore.involved_reaction = {0, 1, 2, 7};
  lines texts;
  std::vector<int32_t> values;
  list().describe_uses(0, texts, values);
  EXPECT_EQ(texts, (lines{"Sharp blades", "Extract tin strands (40%)", "Extract tin strands", "Ore of tin",
                          "Crush ore", "Smelt ore", "Generated work"}));
  // The values run parallel to the texts: a reaction's line carries its position in the reaction
  // list, every other line -1. The generated reaction comes after the ordinary ones.
  EXPECT_EQ(values, (std::vector<int32_t>{-1, -1, -1, -1, 2, 0, 1}));
  // One below 10000 the "Sharp blades" line disappears, so 10000 is the lowest edge that earns it.
  ore.material.max_edge = 9999;
  texts.clear();
  list().describe_uses(0, texts, values);
  EXPECT_EQ(texts.front(), "Extract tin strands (40%)");
  // Positions 5 and -1 name no inorganic, and both calls leave the texts alone. The six are the
  // earlier seven less "Sharp blades".
  list().describe_uses(5, texts, values);
  list().describe_uses(-1, texts, values);
  EXPECT_EQ(texts.size(), 6u);
}

TEST_F(InorganicQueries, PlantTemperatureTolerance)
{
  auto *plant = new plant_rawst();
  world.raws.plants.plants.push_back(plant);
  EXPECT_TRUE(plant_tolerates_temperature(0, 0));  // no materials
  auto *material = new materialst();
  plant->materials.push_back(material);
  material->temp_colddam_point = 9900;
  // The damage point itself already counts as damage: with 9900 set, 9901 is tolerated and 9900 is
  // not. The ignite point below is inclusive in the same way.
  EXPECT_TRUE(plant_tolerates_temperature(0, 9901));
  EXPECT_FALSE(plant_tolerates_temperature(0, 9900));
  EXPECT_TRUE(plant_tolerates_temperature(0, TEMPERATURE_NONE));
  material->temp_ignite_point = 10500;
  EXPECT_FALSE(plant_tolerates_temperature(0, 10500));
  // With a fixed temperature the material no longer fails at 10500. The fixed 10000 itself lies
  // between the cold point 9900 and the ignite point 10500.
  material->temp_fixed = 10000;
  EXPECT_TRUE(plant_tolerates_temperature(0, 10500));
  // Position 3 names no plant, and that counts as tolerant.
  EXPECT_TRUE(plant_tolerates_temperature(3, 0));
}

TEST_F(InorganicQueries, LayerStonesAreHandedOutEvenly)
{
  for (const char *token : {"A", "B", "C"}) add(token).flags.set_flag(INORGANIC_SEDIMENTARY);
  add("SOIL").flags.set_flag(INORGANIC_SOIL_NORMAL);
  std::multiset<int32_t> picks;
  // Three picks among three matching stones give each exactly once, because a pick prefers stones
  // handed out less often. After that the counts are level and the fourth may be any of them.
  for (int i = 0; i < 3; ++i) picks.insert(pick_layer_stone(1, 0));
  EXPECT_EQ(picks, (std::multiset<int32_t>{0, 1, 2}));
  const int32_t fourth = pick_layer_stone(1, 0);
  EXPECT_TRUE(fourth >= 0 && fourth <= 2);
  // Regions of categories 2 to 5 keep a count of their own.
  std::multiset<int32_t> other;
  // With a shared count, the stone picked a fourth time above would be passed over at first, and a
  // full set of three would come only by luck.
  for (int i = 0; i < 3; ++i) other.insert(pick_layer_stone(1, 2));
  EXPECT_EQ(other, (std::multiset<int32_t>{0, 1, 2}));
  // Layer kind 0 finds the soil at position 3. Kind 2 has no matching inorganic and kind 9 is out
  // of range, and both give -1.
  EXPECT_EQ(pick_layer_stone(0, 0), 3);
  EXPECT_EQ(pick_layer_stone(2, 0), -1);
  EXPECT_EQ(pick_layer_stone(9, 0), -1);
}

TEST_F(InorganicQueries, InclusionsAndOccurrence)
{
  inorganic_rawst &mineral = add("MINERAL");
  mineral.environment.location = {LAYER_TYPE_ALLUVIAL};
  mineral.environment.type = {INCLUSION_TYPE_VEIN};
  mineral.environment.probability = {40};
  inorganic_rawst &gem = add("GEM");
  // The location is the position of the host inorganic, here MINERAL at 0, written directly
  // because no finalisation runs in this test.
  gem.environment_spec.location = {0};
  gem.environment_spec.type = {INCLUSION_TYPE_CLUSTER};
  gem.environment_spec.probability = {15};
  // Layer kinds 1, 7 and 8 all accept the alluvial location when the third argument is 0. Kind 2,
  // or a third argument of 4, gives 0.
  for (int32_t kind : {1, 7, 8}) EXPECT_EQ(mineral.inclusion_frequency(kind, -1, 0, INCLUSION_TYPE_VEIN), 40) << kind;
  EXPECT_EQ(mineral.inclusion_frequency(2, -1, 0, INCLUSION_TYPE_VEIN), 0);
  EXPECT_EQ(mineral.inclusion_frequency(1, -1, 4, INCLUSION_TYPE_VEIN), 0);
  EXPECT_EQ(mineral.inclusion_frequency(1, 0, 0, INCLUSION_TYPE_VEIN), 0);  // itself as host
  EXPECT_EQ(gem.inclusion_frequency(1, 0, 2, INCLUSION_TYPE_CLUSTER), 15);
  EXPECT_EQ(gem.inclusion_frequency(1, 0, 2, INCLUSION_TYPE_VEIN), 0);
  EXPECT_TRUE(mineral.occurs_in_geology());
  // GEM has no environment of its own; it occurs because its host MINERAL does.
  EXPECT_TRUE(gem.occurs_in_geology());
  // Two inorganics that only name each other as hosts occur nowhere.
  inorganic_rawst &a = add("A"), &b = add("B");
  // A is at position 2 and B at 3, so following hosts runs from A to B and back to A. The search
  // has to notice the repeat, or it would never end.
  a.environment_spec.location = {3};
  b.environment_spec.location = {2};
  EXPECT_FALSE(a.occurs_in_geology());
  EXPECT_TRUE(add("LAYER").is_layer_stone(-1) == false);
}

}  // namespace
