// The world reset in its three modes.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/army.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/language.h"
#include "keepstead/squad.h"
#include "keepstead/work_order.h"
#include "objects/machine.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "support/local_map.h"
#include "units/unit.h"
#include "units/projectile.h"
#include "units/unit_store.h"
#include "world/world_records.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world_lists.h"

namespace {

// Each test starts on a map of 2 by 2 blocks on two levels, which is 32 by 32 tiles with z 0 and
// 1, and with an empty unit pool.
struct world_reset_test : local_map_test {
  world_reset_test()
  {
    make_map(2, 2, 2);
    unit_pool_clear();
  }
  // The lists hold pointers to units that the pool owns, so they are emptied before the pool is
  // cleared and no list is left with dangling entries.
  ~world_reset_test() override
  {
    world.units_all.clear();
    world.units_active.clear();
    unit_pool_clear();
  }
  // The unit ends up in both units_all and units_active. It belongs to the pool, so tests do not
  // delete it.
  static unitst *active_unit(int16_t x, int16_t y, int16_t z)
  {
    unitst *u = unitst::create();
    u->pos = {x, y, z};
    u->add_to_active_list();
    return u;
  }
};

}  // namespace

TEST_F(world_reset_test, MovingTheAreaDropsOnlyWhatLiesOutside)
{
  // Moving the area must not restart the ids: three units are made below, so the counter has to
  // stand three higher at the end.
  const int32_t counter = next_unit_global_id;
  unitst *inside = active_unit(3, 3, 0);
  unitst *outside = active_unit(40, 3, 0);
  // A caged unit whose own position is off the map but whose cage is on it.
  itemst_for_test cage;
  cage.id = 7;
  cage.pos = {5, 5, 1};
  // The cage is a local object, listed so that its id can be found. It has to be unlisted again
  // before the test ends, or a later clearing would try to free it.
  world.items.all_items.push_back(&cage);
  unitst *caged = active_unit(-5, -5, 0);
  // Both the flag and the reference are needed: the flag says that the unit is caged, and the
  // reference leads through id 7 to the cage, whose position (5, 5, 1) then decides that the unit
  // stays.
  caged->flags1 |= UNIT_FLAGS1_CAGED;
  general_refst *holder = make_general_ref(GENERAL_REF_CONTAINED_IN_ITEM);
  holder->set_id(7);
  caged->general_refs.push_back(holder);
  auto *population = new entity_populationst();
  world.entity_populations.push_back(population);

  world.reset(1);
  EXPECT_EQ(world.units_active, (std::vector<unitst *>{inside, caged}));
  // The unit off the map left play; the pool takes it back once it is unlisted.
  EXPECT_EQ(world.units_all.size(), 3u);
  EXPECT_TRUE(outside->flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
  // The leaving mark is only used during the reset, so it must be off again afterwards, for the
  // unit that went as for the one that stayed.
  EXPECT_FALSE(outside->flags2 & UNIT_FLAGS2_LEAVING);
  EXPECT_FALSE(caged->flags2 & UNIT_FLAGS2_LEAVING);
  EXPECT_EQ(world.map_blocks.size(), 8u) << "the map stays";
  EXPECT_EQ(world.entity_populations.size(), 1u) << "world-level lists stay";
  EXPECT_EQ(next_unit_global_id, counter + 3);
  world.items.all_items.clear();
  // Mode 1 keeps this record, so the test has to free it.
  clear_owned_pointer_list(world.entity_populations);
}

TEST_F(world_reset_test, MovingTheAreaCullsMachinesProjectilesAndEffectsOutside)
{
  // The map is 32 x 32 tiles on two levels.
  auto machine_at = [](int32_t x, int32_t y, int32_t z) {
    // The constructor enters the machine in the handler's list, so the results ignored below are
    // still known to the world.
    auto *m = new machinest(false);
    m->x = x, m->y = y, m->z = z;
    return m;
  };
  machinest *kept_machine = machine_at(10, 10, 1);
  // This machine and the next are just one step off the map: x 32 where the last column is 31,
  // then z 2 where the last level is 1.
  machine_at(32, 10, 1);
  machine_at(10, 10, 2);
  auto *kept_shot = new proj_magicst(false);
  // The last tile on the map still counts as inside.
  kept_shot->cur_pos = {31, 31, 0};
  auto *lost_shot = new proj_magicst(false);
  lost_shot->cur_pos = {-1, 4, 0};
  lost_shot->origin_pos = {4, 4, 0};  // where it came from does not count
  auto effect_at = [](int16_t x, int16_t y, int16_t z) {
    auto *e = new effect_recordst();
    e->x = x, e->y = y, e->z = z;
    world.effects.push_back(e);
    return e;
  };
  effect_recordst *kept_effect = effect_at(0, 0, 0);
  effect_at(0, 40, 0);
  // Positions far below zero count as outside too, so an effect without a place on the map goes as
  // well.
  effect_at(-30000, -30000, -30000);

  world.reset(1);
  EXPECT_EQ(world.machine_handler.all, (std::vector<machinest *>{kept_machine}));
  ASSERT_NE(world.proj_list.next, nullptr);
  EXPECT_EQ(world.proj_list.next->projectile, kept_shot);
  EXPECT_EQ(world.proj_list.next->next, nullptr);
  EXPECT_EQ(world.effects, (std::vector<effect_recordst *>{kept_effect}));

  // Leaving the map takes the rest.
  world.reset(2);
  EXPECT_TRUE(world.machine_handler.all.empty());
  EXPECT_EQ(world.proj_list.next, nullptr);
  EXPECT_TRUE(world.effects.empty());
}

TEST_F(world_reset_test, AFullResetSetsTheEntitiesIndexHintsBack)
{
  // Both entities are locals, so the reset has to let go of them without deleting them.
  historical_entityst civ, other;
  int32_t hint_a = 3, hint_b = 0;
  // A hint points to a number kept elsewhere, and the full reset writes -1 through it. The null
  // entry must be skipped, and a hint of 0 is a valid index that has to be reset like any other.
  civ.index_hints = {&hint_a, nullptr};
  other.index_hints = {&hint_b};
  world.entities = {&civ, &other};
  world.reset(2);
  EXPECT_EQ(hint_a, 3) << "leaving the local map keeps the world's records";
  world.reset(0);
  EXPECT_EQ(hint_a, -1);
  EXPECT_EQ(hint_b, -1);
  EXPECT_TRUE(world.entities.empty());
}

TEST_F(world_reset_test, LeavingTheLocalMapKeepsTheWorldLevelRecords)
{
  active_unit(3, 3, 0);
  auto *population = new entity_populationst();
  world.entity_populations.push_back(population);
  world.work_orders.push_back(new work_orderst());
  world.squads.push_back(new squadst());
  world.cultural_identities.push_back(new cultural_identityst());
  // Mode 2 takes what belongs to the local map, such as its blocks, the active units and the work
  // orders. The list of all units and the records of the world around it stay.
  world.reset(2);
  EXPECT_TRUE(world.units_active.empty());
  EXPECT_EQ(world.units_all.size(), 1u);
  EXPECT_TRUE(world.map_blocks.empty());
  EXPECT_TRUE(world.map.empty());
  EXPECT_EQ(world.map_size_x, 0);
  EXPECT_TRUE(world.work_orders.empty());
  EXPECT_EQ(world.entity_populations.size(), 1u);
  EXPECT_EQ(world.squads.size(), 1u);
  EXPECT_EQ(world.cultural_identities.size(), 1u);
  // The generation starts again at 1, not at 0.
  EXPECT_EQ(world.tile_stamp_generation, 1);
  // Mode 2 left these records alone and the fixture only clears units, so they are freed here.
  clear_owned_pointer_list(world.entity_populations);
  clear_owned_pointer_list(world.squads);
  clear_owned_pointer_list(world.cultural_identities);
}

TEST_F(world_reset_test, AFullResetEmptiesEverythingAndZeroesEveryCounter)
{
  active_unit(3, 3, 0);
  // The table holds pointers to the counters, hence the double dereference. Each of the 41 gets a
  // value other than 0, so one that the reset misses is found by the loop after it.
  for (int32_t *const *counter = next_global_id_counters(); counter != next_global_id_counters() + 41; ++counter)
    **counter = 17;
  // A figure link made in its store and one made outside it.
  uint64_t slot = 0;
  bool reused = false;
  nemesis_recordst *pooled = pool_take_slot(nemesis_pool(), slot, reused);
  // The slot number marks this record as one that lives in the pool, while the other keeps its
  // default. The reset meets both kinds in one list and must hand the first back to the pool and
  // delete the second.
  pooled->pool_slot = (int64_t)slot;
  pooled->id = 1;
  auto *heap = new nemesis_recordst();
  heap->id = 2;
  world.nemesis.all = {pooled, heap};
  world.entity_populations.push_back(new entity_populationst());
  world.world_lists.int_lists[2][100] = {4};
  world.world_lists.named_records.push_back(new world_named_recordst());
  world.squads.push_back(new squadst());
  world.cultural_identities.push_back(new cultural_identityst());

  world.reset(0);
  for (int32_t *const *counter = next_global_id_counters(); counter != next_global_id_counters() + 41; ++counter)
    EXPECT_EQ(**counter, 0);
  EXPECT_TRUE(world.units_all.empty());
  EXPECT_TRUE(world.nemesis.all.empty());
  // It is not enough to return the slots: the pool's own blocks have to be freed too.
  EXPECT_TRUE(nemesis_pool().blocks.empty());
  EXPECT_TRUE(world.entity_populations.empty());
  EXPECT_TRUE(world.world_lists.int_lists[2][100].empty());
  EXPECT_TRUE(world.world_lists.named_records.empty());
  EXPECT_TRUE(world.squads.empty());
  EXPECT_TRUE(world.cultural_identities.empty());
  EXPECT_EQ(world.world_data, nullptr);
  EXPECT_TRUE(world.map_blocks.empty());
}

TEST_F(world_reset_test, GeneratedWordsSymbolsAndTranslationsGo)
{
  language_tablesst &tables = world.language;
  // The words get the indexes 0, 1 and 2. Symbols refer to words by index, and translations hold
  // one spelling per word in the same order, so dropping a word has to repair both.
  for (const char *token : {"OAK", "MADE", "RIVER"}) tables.new_language_word()->token = token;
  tables.words[1]->flags |= LANGUAGE_WORD_GENERATED;
  language_symbolst *nature = tables.new_language_symbol();
  nature->words = {0, 1, 2};
  tables.new_language_symbol()->flags = LANGUAGE_OBJECT_GENERATED;
  language_translationst *tongue = tables.new_language_translation();
  // Dropping word 1 must drop the spelling at position 1 as well, which leaves "ak" and "riv"
  // beside OAK and RIVER.
  tongue->spellings = {"ak", "mad", "riv"};
  tables.new_language_translation()->flags = LANGUAGE_OBJECT_GENERATED;

  world.reset(0);
  ASSERT_EQ(tables.words.size(), 2u);
  EXPECT_EQ(tables.words[1]->token, "RIVER");
  EXPECT_EQ(tables.symbols, (std::vector<language_symbolst *>{nature}));
  EXPECT_EQ(nature->words, (std::vector<int32_t>{0, 1})) << "the river moved down a place";
  EXPECT_EQ(tables.translations, (std::vector<language_translationst *>{tongue}));
  EXPECT_EQ(tongue->spellings, (std::vector<std::string>{"ak", "riv"}));
  // The reset keeps words, symbols and translations that are not generated, so the tables are
  // cleared by hand for the next test.
  tables.clear();
}

TEST_F(world_reset_test, GeneratedPlantsLeaveTheirCategoryAndTheUseLists)
{
  // Two tree plants are made that differ in their id and the generated flag: the read one at index
  // 0 and the made one at index 1.
  for (bool made : {false, true}) {
    auto *plant = new plant_rawst;
    plant->id = made ? "MADE" : "READ";
    plant->flags.set_flag(PLANT_TREE);
    if (made) plant->flags.set_flag(PLANT_GENERATED);
    plant->materials.push_back(new materialst);
    plant->materials[0]->flags.set_flag(MATERIAL_FLAG_WOOD);
    world.raws.plants.plants.push_back(plant);
  }
  // This covers both plants and enters them in the tree lists. It comes before the registry is
  // rebuilt, which collects their wood materials into the use lists.
  finalize_plants(0, 2);
  material_registryst &registry = world.raws.material_registry;
  registry.rebuild();
  ASSERT_EQ(registry.use_lists[22].size(), 2);

  world.reset(0);
  ASSERT_EQ(world.raws.plants.plants.size(), 1u);
  // The pointer list, the index list and the registry's use list all refer to plants in their own
  // way, so each must lose its entry for the generated one. An index of 1 left behind would point
  // past the end.
  EXPECT_EQ(world.raws.plants.trees, std::vector<plant_rawst *>{world.raws.plants.plants[0]});
  EXPECT_EQ(world.raws.plants.tree_indexes, std::vector<int32_t>{0});
  EXPECT_EQ(registry.use_lists[22].mat_index, std::vector<int32_t>{0});

  // Plants that were read in outlast a reset, as do the registry's entries and its built-in
  // materials, so all three are removed here.
  world.raws.plants.clear();
  registry.clear_registrations();
  registry.delete_builtin_materials();
}
