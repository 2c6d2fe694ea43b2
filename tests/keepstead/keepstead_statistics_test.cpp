/*
 * Checks the counting passes that fill the keepstead's statistics from the items, engravings, map
 * features and government members in the global world. The tests put objects into the world, run
 * one pass and read the totals from plotinfo.activity_statistics or keepstead_counts. Several set
 * a total to a wrong value first, to show whether the pass replaces it or leaves it alone. Items
 * come from the real factory and are destroyed in TearDown, while other objects are locals whose
 * pointers must be taken out of the globals before the test returns.
 */
#include "keepstead/keepstead_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_mode.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "world/map_event_lists.h"
#include "worldgen/world_features.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "world/world.h"

namespace {

class KeepsteadStatistics : public ::testing::Test {
 protected:
  void TearDown() override
  {
    // Loops over a copy, because destroying an item takes it out of the very list being walked.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    plotinfo.activity_statistics.clear();
    gametype = saved_gametype_;
  }

  itemst *make(int16_t type, int32_t stack, uint32_t flags = 0)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, -1, -1, false);
    item->set_stack_size(stack);
    // The flags are added to those the factory set, not put in their place.
    item->flags |= flags;
    item->add_to_world_lists(true);
    return item;
  }

  int32_t saved_gametype_ = gametype;
};

}  // namespace

TEST_F(KeepsteadStatistics, GoodsCountStacksByKindAndSkipWhatIsNotStock)
{
  // The stale 99s must vanish: a pass that added to the old totals would give 106 drinks instead
  // of 5 + 2 = 7.
  plotinfo.activity_statistics.drinks = 99;
  plotinfo.activity_statistics.seeds = 99;
  make(ITEM_TYPE_DRINK, 5);
  make(ITEM_TYPE_DRINK, 2);
  make(ITEM_TYPE_SEEDS, 3);
  make(ITEM_TYPE_MEAT, 4);
  // Out of play and traders' goods are not the keepstead's stock.
  make(ITEM_TYPE_DRINK, 50, ITEM_FLAG_REMOVED);
  make(ITEM_TYPE_SEEDS, 50, ITEM_FLAG_TRADER);
  // Flags as such do not rule an item out. This one counts, so the seeds come to 3 + 1 = 4, while
  // the trader's 50 stay out.
  make(ITEM_TYPE_SEEDS, 1, ITEM_FLAG_ON_GROUND | ITEM_FLAG_CLAIMED);
  count_goods(plotinfo);
  const entity_activity_statisticsst &s = plotinfo.activity_statistics;
  EXPECT_EQ(s.drinks, 7);
  EXPECT_EQ(s.seeds, 4) << "a claimed item on the ground still is";
  EXPECT_EQ(s.meat, 4);
  EXPECT_EQ(s.fish, 0);
  EXPECT_EQ(s.plants, 0);
}

TEST_F(KeepsteadStatistics, WealthIsTheSumOfItsPartsAndNotCountedInTheArena)
{
  entity_activity_statisticsst &s = plotinfo.activity_statistics;
  gametype = GAMETYPE_ARENA;
  // The 77 has to survive even with an item in the world, which shows that the pass leaves the old
  // value untouched in the arena and does not write a zero.
  s.created_wealth = 77;
  make(ITEM_TYPE_BAR, 1);
  count_wealth(plotinfo);
  EXPECT_EQ(s.created_wealth, 77) << "the arena keeps no wealth";
  gametype = 0;
  make(ITEM_TYPE_WEAPON, 1);
  make(ITEM_TYPE_DOOR, 1);
  count_wealth(plotinfo);
  EXPECT_EQ(s.created_wealth, s.wealth_other + s.wealth_furniture + s.wealth_armour + s.wealth_weapons +
                                  s.wealth_carried + s.wealth_structures + s.wealth_marked);
  EXPECT_EQ(s.wealth_carried, 0);
}

TEST_F(KeepsteadStatistics, NoCitizensCountNoPopulation)
{
  plotinfo.activity_statistics.population = 5;
  plotinfo.activity_statistics.position_holders = 2;
  count_population(plotinfo);
  EXPECT_EQ(plotinfo.activity_statistics.population, 0);
  EXPECT_EQ(plotinfo.activity_statistics.position_holders, 0);
}

TEST_F(KeepsteadStatistics, DiscoveredFeaturesAreCountedByEveryQuestionTheyAnswer)
{
  feature_init_outdoor_riverst river;
  feature_init_cavest cave;
  feature_init_magma_poolst pool;
  feature_init_kindst<FEATURE_UNDERWORLD_FROM_LAYER> underworld;
  feature_init_volcanost volcano;  // not found yet
  // Flag 3 marks a feature as discovered. The volcano goes without it and so must not raise the
  // magma count.
  for (feature_initst *f : std::vector<feature_initst *>{&river, &cave, &pool, &underworld}) f->flags.set_flag(3);
  world.map_features.features = {&river, &cave, &pool, &underworld, &volcano};
  count_discovered_features(plotinfo);
  // The features are locals, so the world must let go of them before they are destroyed.
  world.map_features.features.clear();
  // Kept as rivers, underground, other, magma, layers.
  const int16_t expected[5] = {1, 3, 0, 1, 1};
  // Four found features give counts that add up to 6, because one can answer several questions:
  // the pool is both underground and magma, and the three that are not the river make up the
  // underground 3.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(keepstead_counts.discovered_features[i], expected[i]) << i;
}

TEST_F(KeepsteadStatistics, EngravingsAndStacksAddToTheirCounts)
{
  gametype = 0;
  engravingst plain, masterwork, fine;
  plain.quality = 0;
  masterwork.quality = 5;
  fine.quality = 3;
  world.engravings = {&plain, &masterwork, &fine};
  make(ITEM_TYPE_BAR, 4);
  make(ITEM_TYPE_BAR, 2);
  count_wealth(plotinfo);
  world.engravings.clear();
  // Quality 0 is worth 10, quality 5 is worth 120 and quality 3 is worth 40, which makes 170 for
  // the three engravings.
  EXPECT_EQ(plotinfo.activity_statistics.wealth_structures, 10 + 120 + 40);
  // Stacks count by their size, so the two items give 4 + 2 = 6.
  EXPECT_EQ(keepstead_counts.item_counts[ITEM_TYPE_BAR], 6);
}

TEST_F(KeepsteadStatistics, MembersAwayFromTheMapCountInThePopulation)
{
  historical_entityst group;
  history_figurest alive, dead, ghost;
  dead.died_year = 3;
  ghost.died_year = 3;
  ghost.flags.resize(8);
  ghost.flags.set_flag(HISTFIG_FLAG_GHOST);
  nemesis_recordst away, gone, haunting;
  away.figure = &alive;
  gone.figure = &dead;
  haunting.figure = &ghost;
  // The list may hold null entries, and the count must step over them. Of the three real members,
  // the ghost counts although it has a year of death.
  group.nemesis = {&away, &gone, &haunting, nullptr};
  plotinfo.site_government = &group;
  count_population(plotinfo);
  // The group is a local, so the global pointer to it is taken back before it goes out of scope.
  plotinfo.site_government = nullptr;
  EXPECT_EQ(plotinfo.activity_statistics.population, 2) << "the living and the ghost, not the dead";
}
