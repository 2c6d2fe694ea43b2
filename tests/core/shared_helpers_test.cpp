#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/plant_raw.h"
#include "history/history_text_context.h"
#include "history/site_population.h"
#include "objects/item_actual.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/next_ids.h"
#include "world/world.h"

TEST(SharedHelpers, DistancesTruncateAndDoNotOverflowAtTheEdges) {
  struct casest {
    int16_t dx, dy, dz;
    int32_t d2, d3;
  };
  const int16_t lo = std::numeric_limits<int16_t>::min();
  for (casest c : {casest{3, 4, 0, 5, 5}, {1, 1, 0, 1, 1}, {2, 3, 6, 3, 7}, {-3, -4, 0, 5, 5},
                   {lo, lo, lo, 46340, 56755}}) {
    EXPECT_EQ(distance_2d(c.dx, c.dy), c.d2) << c.dx << "," << c.dy;
    EXPECT_EQ(distance_3d(c.dx, c.dy, c.dz), c.d3) << c.dx << "," << c.dy << "," << c.dz;
  }
  EXPECT_EQ(manhattan_2d(-3, 4), 7);
  EXPECT_EQ(manhattan_2d(lo, lo), std::numeric_limits<int16_t>::max());
}

TEST(SharedHelpers, WeightPairSplitsTheExactProduct) {
  struct casest {
    int32_t a, b, whole, millionths;
  };
  const int32_t big = std::numeric_limits<int32_t>::max();
  for (casest c : {casest{5000, 100, 5, 0}, {123456, 789, 974, 67840}, {0, 7, 0, 0}, {7, -1, 0, 0},
                   {3000000, 2000000, 60000000, 0}, {big, big, big, 206090}}) {
    weight_pairst w{9, 9};
    make_weight_pair(w, c.a, c.b);
    EXPECT_EQ(w.whole, c.whole) << c.a << " x " << c.b;
    EXPECT_EQ(w.millionths, c.millionths) << c.a << " x " << c.b;
  }
}

TEST(SharedHelpers, DecayRunsCountersDownToTheFloorAndClearsBitZero) {
  std::vector<timed_counterst> entries = {{3, 5}, {0, 5}, {-199998, 5}, {-5, 2000000000}};
  uint32_t owner_flags = 0x3;
  decay_entry_counters(entries, owner_flags);
  EXPECT_EQ(entries[0].counter, 2);
  EXPECT_EQ(entries[1].counter, -5);
  EXPECT_EQ(entries[2].counter, DECAY_COUNTER_FLOOR);
  EXPECT_EQ(entries[3].counter, DECAY_COUNTER_FLOOR);
  EXPECT_EQ(owner_flags, 0x2u);
}

TEST(SharedHelpers, SolidIceTileTypes) {
  for (int16_t t : {83, 356, 360, 446, 464}) EXPECT_TRUE(tiletype_is_solid_ice(t)) << t;
  for (int16_t t : {82, 84, 355, 361, 445, 465, -1}) EXPECT_FALSE(tiletype_is_solid_ice(t)) << t;
}

TEST(SharedHelpers, SurfaceBiomeFlagsOfAPlant) {
  struct casest {
    int32_t bit;  // -1: no biome flag at all
    bool surface;
  };
  for (casest c : {casest{-1, false}, {22, true}, {52, true}, {53, false}, {55, false}, {58, false},
                   {59, true}, {75, true}, {78, false}}) {
    plant_listst list;
    list.plants.push_back(new plant_rawst());  // twig flags 76 and 80 are on by default
    if (c.bit >= 0) list.plants[0]->flags.set_flag(c.bit);
    EXPECT_EQ(definition_has_flag_in_set(list.plants, 0), c.surface) << c.bit;
  }
  plant_listst list;
  list.plants.push_back(new plant_rawst());
  list.plants[0]->flags.set_flag(30);
  EXPECT_FALSE(definition_has_flag_in_set(list.plants, -1));
  EXPECT_FALSE(definition_has_flag_in_set(list.plants, 1));
}

TEST(SharedHelpers, PlantSubEntryFindsAGrowthPrintOnlyWithinRange) {
  plant_listst list;
  for (int p = 0; p < 2; ++p) {
    auto* plant = new plant_rawst();
    for (int g = 0; g < 2; ++g) {
      auto* growth = new plant_growthst();
      for (int i = 0; i < 2; ++i) {
        auto* print = new plant_growth_printst();
        print->priority = 100 * p + 10 * g + i;
        growth->prints.push_back(print);
      }
      plant->growths.push_back(growth);
    }
    list.plants.push_back(plant);
  }
  plant_growth_printst* found = plant_sub_entry(list.plants, 1, 420, 1, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->priority, 111);
  EXPECT_EQ(plant_sub_entry(list.plants, 0, 618, 0, 0), list.plants[0]->growths[0]->prints[0]);

  struct casest {
    int16_t growth, mat_type;
    int32_t plant, entry;
  };
  for (casest c : {casest{0, 418, 0, 0}, {0, 619, 0, 0}, {0, 0, 0, 0}, {0, 419, -1, 0}, {0, 419, 2, 0},
                   {-1, 419, 0, 0}, {2, 419, 0, 0}, {0, 419, 0, -1}, {0, 419, 0, 2}})
    EXPECT_EQ(plant_sub_entry(list.plants, c.growth, c.mat_type, c.plant, c.entry), nullptr)
        << c.growth << " " << c.mat_type << " " << c.plant << " " << c.entry;
}

TEST(UnitActions, NewActionReusesTheFirstFreeRecordWithAFreshId) {
  unitst unit;
  for (int32_t kind : {UNIT_ACTION_MOVE, UNIT_ACTION_ATTACK, UNIT_ACTION_JOB}) unit.new_action()->kind = kind;
  unit_actionst* b = unit.actions[1];
  b->kind = UNIT_ACTION_NONE;  // the attack has ended
  EXPECT_EQ(unit.new_action(), b);
  EXPECT_EQ(b->id, 3);
  EXPECT_EQ(unit.actions.size(), 3u);
  // Every hand-out takes a new id, even of the same record.
  EXPECT_EQ(unit.new_action(), b);
  EXPECT_EQ(b->id, 4);
  b->kind = UNIT_ACTION_TALK;
  unit_actionst* d = unit.new_action();
  EXPECT_EQ(unit.actions.size(), 4u);
  EXPECT_EQ(d->id, 5);
  EXPECT_EQ(unit.next_action_id, 6);
}

TEST(UnitActions, RegainFootingTimerIsRaisedNeverLowered) {
  unitst unit;
  unit.new_action()->kind = UNIT_ACTION_MOVE;
  unit_actionst* free_slot = unit.new_action();  // left free
  unit.ensure_action_kind_8(7);
  ASSERT_EQ(unit.actions.size(), 2u);
  EXPECT_EQ(free_slot->kind, UNIT_ACTION_REGAIN_FOOTING);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  EXPECT_EQ(free_slot->id, 2);

  unit.ensure_action_kind_8(3);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  unit.ensure_action_kind_8(12);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 12);
  EXPECT_EQ(unit.actions.size(), 2u);
  EXPECT_EQ(unit.next_action_id, 3);
}

// Swaps a creature definition into the world for one test and takes it out again.
class ModifierRanges : public ::testing::Test {
protected:
  void SetUp() override {
    auto* creature = new creature_rawst();
    creature->appearance_gene_kinds = {0, 1, 2, 3, 1, 2, 0, 7};
    saved_.swap(world.raws.creatures.creatures);
    world.raws.creatures.creatures.push_back(creature);
    push_random_seed(2026);
  }
  void TearDown() override {
    pop_random_generator();
    for (creature_rawst* c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.swap(saved_);
  }
  std::vector<creature_rawst*> saved_;
};

TEST_F(ModifierRanges, EachBodyAndPartGeneGetsTwoOrderedDrawsAndEachColourGeneAnOpenPick) {
  push_random_seed(2026);
  std::vector<int32_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(int32_t((mt_genrand() % 2147483647u) >> 23));
  pop_random_generator();

  appearance_specst appearance;
  fill_modifier_ranges(appearance, 0);
  auto range = [&](int32_t id, int draw) {
    int32_t a = bytes[draw], b = bytes[draw + 1];
    return std::vector<int32_t>{id, std::min(a, b), std::max(a, b)};
  };
  auto as_rows = [](const std::vector<appearance_spec_rangest>& list) {
    std::vector<std::vector<int32_t>> rows;
    for (const appearance_spec_rangest& r : list) rows.push_back({r.id, r.min, r.max});
    return rows;
  };
  // Draws go to the genes in gene order: 0 body, 1 part, 4 part, 6 body.
  EXPECT_EQ(as_rows(appearance.body_ranges), (std::vector<std::vector<int32_t>>{range(0, 0), range(6, 6)}));
  EXPECT_EQ(as_rows(appearance.part_ranges), (std::vector<std::vector<int32_t>>{range(1, 2), range(4, 4)}));
  ASSERT_EQ(appearance.color_picks.size(), 2u);
  EXPECT_EQ(appearance.color_picks[0].id, 2);
  EXPECT_EQ(appearance.color_picks[1].id, 5);
  EXPECT_EQ(appearance.color_picks[0].value, -1);
  for (int32_t b : bytes) EXPECT_TRUE(b >= 0 && b <= 255) << b;
  EXPECT_EQ(mt_genrand(), [] {
    push_random_seed(2026);
    for (int i = 0; i < 8; ++i) mt_genrand();
    uint32_t next = mt_genrand();
    pop_random_generator();
    return next;
  }()) << "exactly two draws per ranged gene";
}

TEST_F(ModifierRanges, AnIdThatNamesNoCreatureChangesNothingAndDrawsNothing) {
  push_random_seed(2026);
  uint32_t first = mt_genrand();
  pop_random_generator();
  appearance_specst appearance;
  appearance.color_picks.push_back({9, 3});
  for (int16_t id : {int16_t(-1), int16_t(1), int16_t(300)}) fill_modifier_ranges(appearance, id);
  EXPECT_TRUE(appearance.body_ranges.empty());
  EXPECT_TRUE(appearance.part_ranges.empty());
  EXPECT_EQ(appearance.color_picks.size(), 1u);
  EXPECT_EQ(mt_genrand(), first);
}

TEST(SharedHelpers, NewTannedSkinHasItsDefaultsAndTheNextItemId) {
  const int32_t saved = next_item_global_id;
  next_item_global_id = 40;
  item_skin_tannedst* skin = new_item_skin_tanned();
  EXPECT_EQ(skin->id, 40);
  EXPECT_EQ(next_item_global_id, 41);
  EXPECT_EQ(skin->pos.x, -30000);
  EXPECT_EQ(skin->stack_size, 1);
  EXPECT_EQ(skin->temperature, 10050);
  EXPECT_EQ(skin->inherited_value, -1);
  EXPECT_EQ(skin->temperature_stamp, -1);
  EXPECT_EQ(skin->mat_type, 19);
  EXPECT_EQ(skin->mat_index, 0);
  EXPECT_EQ(skin->dye.dye_mat_type, -1);
  EXPECT_EQ(skin->dye.dye_mat_index, -1);
  EXPECT_EQ(skin->dye.dyer, -1);
  EXPECT_EQ(skin->dye.dye_colors.color, -1);
  EXPECT_EQ(skin->dye_masterpiece_event, -1);
  std::string name;
  skin->get_full_name(name, 0, 0);
  EXPECT_EQ(name, "tanned hide");
  skin->stack_size = 3;
  skin->get_full_name(name, 0, 0);
  EXPECT_EQ(name, "tanned hides [3]");
  delete skin;

  // A record read from a save takes its id from the file, not the counter.
  item_skin_tannedst loaded(true);
  EXPECT_EQ(loaded.id, -1);
  EXPECT_EQ(next_item_global_id, 41);
  next_item_global_id = saved;
}

TEST(SharedHelpers, SmallRecordsStartAtTheirDefaults) {
  history_text_contextst context;
  context.flags = HISTORY_TEXT_LINK_MARKUP;
  context.figure_id = 5;
  context.speaker_figure_id = 6;
  context.number = 9;
  context.sphere = 3;
  context.creature_flags = 2;
  init_history_text_context(context);
  EXPECT_EQ(context.flags, 0);
  EXPECT_EQ(context.known_figures, nullptr);
  EXPECT_EQ(context.interrogation, nullptr);
  for (int32_t id : {context.artifact_id, context.entity_id, context.figure_id, context.speaker_figure_id,
                     context.familiar_histfig_id, context.site_id, context.region_id, context.layer_id,
                     context.population_id, context.structure_id, context.other_subject_id,
                     context.image_set_id, context.divination_set_id, int32_t(context.sphere),
                     int32_t(context.arch_element), int32_t(context.justification),
                     int32_t(context.family_relationship), int32_t(context.profession),
                     int32_t(context.race), int32_t(context.caste)})
    EXPECT_EQ(id, -1);
  EXPECT_EQ(context.number, 1);
  EXPECT_EQ(context.creature_flags, 0);

  specific_refst ref;
  EXPECT_EQ(ref.kind, -1);
  EXPECT_EQ(ref.object, nullptr);
  EXPECT_EQ(ref.object2, nullptr);

  site_wild_populationst population;
  EXPECT_EQ(population.kind, 0);
  EXPECT_EQ(population.race, -1);
  EXPECT_EQ(population.count, 10000001);
  EXPECT_EQ(population.count_max, 10000001);
  EXPECT_EQ(population.away_tally, 0u);
  for (int32_t v : {population.owner_entity_id, population.origin, population.origin_extra,
                    population.interaction_id, population.interaction_instance_id, population.effect_index})
    EXPECT_EQ(v, -1);
}
