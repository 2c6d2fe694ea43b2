/*
 * Checks fill_modifier_ranges against a replay of the same random numbers. The fixture makes one
 * creature the whole creature list, at index 0, and pushes a fixed seed. Each test pushes that
 * seed again, notes the draws it expects and pops it, which returns to the fixture's untouched
 * generator before the function runs. Each push therefore needs its pop, or the later comparisons
 * would read the wrong sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/appearance_ranges.h"
#include "world/world.h"

// Swaps a creature definition into the world for one test and takes it out again.
class ModifierRanges : public ::testing::Test {
protected:
  void SetUp() override {
    auto* creature = new creature_rawst();
    // Kind 0 is a body gene, 1 a part gene and 2 a colour gene; the genes of kinds 3 and 7 must
    // yield nothing.
    creature->appearance_gene_kinds = {0, 1, 2, 3, 1, 2, 0, 7};
    saved_.swap(world.raws.creatures.creatures);
    world.raws.creatures.creatures.push_back(creature);
    push_random_seed(2026);
  }
  void TearDown() override {
    pop_random_generator();
    // The test's creature must be deleted before the swap, since afterwards this list holds the
    // real definitions again.
    for (creature_rawst* c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.swap(saved_);
  }
  std::vector<creature_rawst*> saved_;
};

TEST_F(ModifierRanges, EachBodyAndPartGeneGetsTwoOrderedDrawsAndEachColourGeneAnOpenPick) {
  push_random_seed(2026);
  std::vector<int32_t> bytes;
  // The remainder is at most 2147483646, and shifting that right by 23 gives 255, so each value
  // fits 0 to 255.
  for (int i = 0; i < 8; ++i) bytes.push_back(int32_t((mt_genrand() % 2147483647u) >> 23));
  pop_random_generator();

  forced_appearancest appearance;
  fill_modifier_ranges(appearance, 0);
  // The two draws may come in either order, so the smaller becomes the minimum; range(6, 6) uses
  // draws 6 and 7.
  auto range = [&](int32_t id, int draw) {
    int32_t a = bytes[draw], b = bytes[draw + 1];
    return std::vector<int32_t>{id, std::min(a, b), std::max(a, b)};
  };
  auto as_rows = [](const std::vector<appearance_rangest>& list) {
    std::vector<std::vector<int32_t>> rows;
    for (const appearance_rangest& r : list) rows.push_back({r.id, r.min, r.max});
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
  forced_appearancest appearance;
  appearance.color_picks.push_back({9, 3});
  // The list holds one creature, so 1 is the first index past its end, with -1 below it and 300
  // far beyond.
  for (int16_t id : {int16_t(-1), int16_t(1), int16_t(300)}) fill_modifier_ranges(appearance, id);
  EXPECT_TRUE(appearance.body_ranges.empty());
  EXPECT_TRUE(appearance.part_ranges.empty());
  EXPECT_EQ(appearance.color_picks.size(), 1u);
  EXPECT_EQ(mt_genrand(), first);
}
