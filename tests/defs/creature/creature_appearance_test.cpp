// Genes and appearance of new creatures: genes drawn or inherited from the
// parents, and the appearance values and colours that genes, forced ranges
// or draws give at an age, with their growth.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

caste_appearance_modifierst *fill(caste_appearance_modifierst *m, int16_t model, int32_t slot, int32_t gene,
                                  std::vector<int32_t> ranges)
{
  m->genetic_model = model;
  m->gene_slot = slot;
  m->gene_index = gene;
  std::copy(ranges.begin(), ranges.end(), m->ranges);
  return m;
}

caste_color_modifierst *color(int16_t model, int32_t slot, int32_t gene, std::vector<int32_t> weights)
{
  auto *m = new caste_color_modifierst();
  m->genetic_model = model;
  m->gene_slot = slot;
  m->gene_index = gene;
  m->color_weights = weights;
  for (size_t i = 0; i < weights.size(); ++i) m->color_ids.push_back(int32_t(10 + i));
  return m;
}

const std::vector<int32_t> HEIGHT = {90, 95, 98, 100, 102, 105, 110};
const std::vector<int32_t> FLAT = {100, 100, 100, 100, 100, 100, 100};
const std::vector<int32_t> PART = {10, 20, 30, 40, 50, 60, 70};

class CreatureAppearance : public definitions_test {
protected:
  // Caste 0: body modifiers MIX (slot 0, grows yearly from day 336), dominant
  // less (slots 1 and 2) and one without a gene that grows daily; a MIX part
  // modifier (slot 3) with two slots that grows yearly from day 336; colour
  // modifiers without colours, with one colour (dominant less, slots 0 and 1)
  // and with three (MIX, slots 2 and 3). Caste 1 has only the first body
  // modifier, in its slot 0.
  CreatureAppearance()
  {
    creature = new creature_rawst();
    creature->token = "BEAST";
    auto *c = new caste_rawst();
    c->token = "MALE";
    auto *b0 = fill(c->body_appearance_modifiers.push_back(new caste_appearance_modifierst()), 0, 0, 0, HEIGHT);
    b0->rate = 7;
    b0->rate_start = 336;
    fill(c->body_appearance_modifiers.push_back(new caste_appearance_modifierst()), 1, 1, 1, HEIGHT);
    auto *b2 = fill(c->body_appearance_modifiers.push_back(new caste_appearance_modifierst()), -1, -1, 2, FLAT);
    b2->rate = 1;
    b2->rate_scale = APPEARANCE_RATE_DAILY;
    c->body_mods_by_rate_scale[APPEARANCE_RATE_DAILY] = {2};
    c->body_mods_by_rate_scale[APPEARANCE_RATE_YEARLY] = {0};
    auto *p0 = new caste_part_appearance_modifierst();
    fill(p0, 0, 3, 3, PART);
    p0->rate = 5;
    p0->rate_start = 336;
    c->bp_appearance_modifiers.push_back(p0);
    c->bp_mod_slot_modifier = {0, 0};
    c->color_modifiers.push_back(color(-1, -1, 4, {}));
    c->color_modifiers.push_back(color(1, 0, 5, {1}));
    c->color_modifiers.push_back(color(0, 2, 6, {1, 1, 1}));
    c->appearance_slot_count = 4;
    c->color_slot_count = 4;
    creature->caste.push_back(c);
    auto *other = new caste_rawst();
    other->token = "FEMALE";
    fill(other->body_appearance_modifiers.push_back(new caste_appearance_modifierst()), 0, 0, 0, HEIGHT);
    other->appearance_slot_count = 1;
    creature->caste.push_back(other);
    world.raws.creatures.creatures.push_back(creature);
  }
  void select(unit_genesst *genes, int32_t age, const forced_appearancest *forced = nullptr)
  {
    world.raws.creatures.select_appearance(0, 0, body, parts, colors, genes, age, forced);
  }
  creature_rawst *creature;
  std::vector<int32_t> body, parts, colors;
};

TEST_F(CreatureAppearance, ValuesFromGenesWithGrowth)
{
  unit_genesst genes;
  genes.app_mod_selection = {0, 200, 100, 255};
  genes.color_selection = {0, 0, 1, 2};
  push_random_seed(5);
  select(&genes, 200);
  pop_random_generator();
  // Byte 0 is position 0, which gives the second point; dominant less takes
  // the smaller byte, 100, position 4705; the modifier without a gene is
  // drawn and grows on each of 201 days; the body modifier starting at day
  // 336 has not grown yet, the part modifier has grown one year.
  EXPECT_EQ(body, (std::vector<int32_t>{95, (1294 * 100 + 705 * 98) / 1999, 301}));
  EXPECT_EQ(parts, (std::vector<int32_t>{65, 65}));
  push_random_seed(5);
  random_draw();
  const int32_t mixed = random_draw() < 1073741824u ? 2 : 1;
  pop_random_generator();
  EXPECT_EQ(colors, (std::vector<int32_t>{-1, 0, mixed}));

  genes.app_mod_selection[0] = 255;
  select(&genes, 336 * 3);
  EXPECT_EQ(body[0], 105 + 3 * 7);
  EXPECT_EQ(parts[0], 60 + 3 * 5);
  // Genes shorter than the slots read 1 for the missing bytes.
  genes.app_mod_selection = {255};
  select(&genes, 0);
  EXPECT_EQ(body[1], ((1999 - 47) * 95 + 47 * 90) / 1999);
  EXPECT_EQ(parts[0], ((1999 - 47) * 20 + 47 * 10) / 1999);
}

TEST_F(CreatureAppearance, DrawnAndForcedValues)
{
  for (uint32_t seed = 1; seed < 6; ++seed) {
    push_random_seed(seed);
    select(nullptr, 0);
    pop_random_generator();
    push_random_seed(seed);
    std::vector<int32_t> expected(3);
    for (size_t i = 3; i-- > 0;) {
      const std::vector<int32_t> &r = i == 2 ? FLAT : HEIGHT;
      const int32_t f = int32_t(random_draw() / 178957), k = f / 2000, g = f - 2000 * k;
      expected[i] = ((1999 - g) * r[size_t(k) + 1] + g * r[size_t(k)]) / 1999;
    }
    pop_random_generator();
    expected[2] += 1;
    EXPECT_EQ(body, expected) << seed;
    // Every colour modifier gets a choice, the one with one colour 0.
    EXPECT_EQ(colors[0], -1);
    EXPECT_EQ(colors[1], 0);
    EXPECT_GE(colors[2], 0);
    EXPECT_LE(colors[2], 2);
  }
  forced_appearancest forced;
  forced.body_ranges = {{0, 255, 255}, {1, 0, 0}};
  forced.part_ranges = {{3, 0, 0}};
  forced.color_picks = {{6, 1}};
  select(nullptr, 0, &forced);
  EXPECT_EQ(body[0], 105);
  EXPECT_EQ(body[1], 95);
  EXPECT_EQ(parts, (std::vector<int32_t>{20, 20}));
  // The fixed value walks the weights from the last: 1 passes the last
  // weight and falls in the middle one.
  EXPECT_EQ(colors[2], 1);
  // A reversed range is drawn in order; bytes stay within 0 to 255.
  forced.body_ranges = {{0, 300, 255}, {1, 40, 10}};
  select(nullptr, 0, &forced);
  EXPECT_EQ(body[0], 105);
  EXPECT_GE(body[1], 90);
  EXPECT_LE(body[1], 93);
}

TEST_F(CreatureAppearance, MissingAppearanceGenes)
{
  unit_genesst genes;
  genes.color_selection = {0, 0, 1, 1};
  log.take();
  select(&genes, 0);
  EXPECT_EQ(log.take(), std::vector<std::string>(3, "null app_mod_selection"));
  EXPECT_EQ(body[0], 95);
  EXPECT_EQ(body[1], 95);
  EXPECT_EQ(parts[0], 20);
  // Empty genes are filled first.
  genes.color_selection.clear();
  select(&genes, 0);
  EXPECT_EQ(genes.app_mod_selection.size(), 4u);
  EXPECT_EQ(genes.color_selection.size(), 4u);
  EXPECT_TRUE(log.take().empty());
  // An invalid caste changes nothing.
  body = {7};
  world.raws.creatures.select_appearance(0, 2, body, parts, colors, nullptr, 0, nullptr);
  EXPECT_EQ(body, std::vector<int32_t>{7});
}

TEST_F(CreatureAppearance, GenesWithoutParents)
{
  unit_genesst genes;
  genes.app_mod_selection = {9};
  push_random_seed(3);
  creature->inherit_genes(genes, 0, nullptr, -1, nullptr, -1, nullptr);
  pop_random_generator();
  push_random_seed(3);
  std::vector<uint8_t> bytes(4);
  bytes[0] = uint8_t(random_draw() >> 23);
  bytes[1] = uint8_t(random_draw() >> 23);
  bytes[2] = uint8_t(random_draw() >> 23);
  bytes[3] = uint8_t(random_draw() >> 23);
  // One colour: no draw; three: a weighted pick for each slot.
  const int16_t c2 = int16_t(random_below(3)), c3 = int16_t(random_below(3));
  pop_random_generator();
  EXPECT_EQ(genes.app_mod_selection, bytes);
  EXPECT_EQ(genes.color_selection, (std::vector<int16_t>{0, 0, c2, c3}));

  // The forced ranges; min equal to max draws nothing.
  forced_appearancest forced;
  forced.body_ranges = {{0, 17, 17}, {1, 30, 30}};
  forced.part_ranges = {{3, 250, 250}};
  forced.color_picks = {{6, 0}};
  push_random_seed(3);
  creature->inherit_genes(genes, 0, nullptr, -1, nullptr, -1, &forced);
  const uint32_t next = mt_genrand();
  pop_random_generator();
  push_random_seed(3);
  EXPECT_EQ(mt_genrand(), next);  // no draw at all
  pop_random_generator();
  EXPECT_EQ(genes.app_mod_selection, (std::vector<uint8_t>{17, 30, 30, 250}));
  EXPECT_EQ(genes.color_selection, (std::vector<int16_t>{0, 0, 2, 2}));

  // A caste without genetic modifiers gets empty genes.
  creature->inherit_genes(genes, 1, nullptr, -1, nullptr, -1, nullptr);
  EXPECT_EQ(genes.app_mod_selection.size(), 1u);
  creature->caste[1]->appearance_slot_count = 0;
  creature->inherit_genes(genes, 1, nullptr, -1, nullptr, -1, nullptr);
  EXPECT_TRUE(genes.app_mod_selection.empty());
  EXPECT_TRUE(genes.color_selection.empty());
}

TEST_F(CreatureAppearance, GenesFromParents)
{
  unit_genesst mother, father, child;
  mother.app_mod_selection = {200, 3, 4, 50};
  mother.color_selection = {0, 0, 1, 2};
  // Only the mother: each pair copies one of her alleles twice.
  for (uint32_t seed = 1; seed < 8; ++seed) {
    push_random_seed(seed);
    creature->inherit_genes(child, 0, &mother, 0, nullptr, -1, nullptr);
    pop_random_generator();
    EXPECT_EQ(child.app_mod_selection[0], 200);
    EXPECT_EQ(child.app_mod_selection[1], child.app_mod_selection[2]);
    EXPECT_TRUE(child.app_mod_selection[1] == 3 || child.app_mod_selection[1] == 4);
    EXPECT_EQ(child.app_mod_selection[3], 50);
    EXPECT_EQ(child.color_selection[0], 0);
    EXPECT_EQ(child.color_selection[2], child.color_selection[3]);
  }
  // Both with 200: a blend of 200 with a noise byte.
  father.app_mod_selection = {200, 5, 6, 60};
  father.color_selection = {0, 0, 2, 2};
  for (uint32_t seed = 1; seed < 8; ++seed) {
    push_random_seed(seed);
    creature->inherit_genes(child, 0, &mother, 0, &father, 0, nullptr);
    pop_random_generator();
    push_random_seed(seed);
    const int32_t noise = int32_t(random_draw() >> 23);
    pop_random_generator();
    EXPECT_GE(child.app_mod_selection[0], std::min(200, noise));
    EXPECT_LE(child.app_mod_selection[0], std::max(200, noise));
    EXPECT_TRUE(child.app_mod_selection[1] == 3 || child.app_mod_selection[1] == 4);
    EXPECT_TRUE(child.app_mod_selection[2] == 5 || child.app_mod_selection[2] == 6);
    EXPECT_EQ(child.color_selection[3], 2);
  }
  // Whenever the blend's noise share L is 0 the gene is exactly 200.
  int32_t blends_without_noise = 0;
  for (uint32_t seed = 1; seed < 3000 && blends_without_noise < 3; ++seed) {
    push_random_seed(seed);
    random_draw();
    const bool no_noise = random_draw() / 21262215 == 0;
    pop_random_generator();
    if (!no_noise) continue;
    ++blends_without_noise;
    push_random_seed(seed);
    creature->inherit_genes(child, 0, &mother, 0, &father, 0, nullptr);
    pop_random_generator();
    EXPECT_EQ(child.app_mod_selection[0], 200) << seed;
  }
  EXPECT_EQ(blends_without_noise, 3);
  // A mother of another caste that lacks the dominant modifier: the
  // father's allele fills both of its bytes; her MIX byte still counts.
  unit_genesst other;
  other.app_mod_selection = {77};
  creature->inherit_genes(child, 0, &other, 1, nullptr, -1, nullptr);
  EXPECT_EQ(child.app_mod_selection[0], 77);
  creature->inherit_genes(child, 0, &other, 1, &father, 0, nullptr);
  EXPECT_EQ(child.app_mod_selection[1], child.app_mod_selection[2]);
  EXPECT_TRUE(child.app_mod_selection[1] == 5 || child.app_mod_selection[1] == 6);
  // A parent without colour genes is reported for each colour gene and
  // counts as absent there; the genes are still complete.
  log.take();
  creature->inherit_genes(child, 0, &other, 1, nullptr, -1, nullptr);
  EXPECT_EQ(log.take(), std::vector<std::string>(2, "Null color selection at pregnancy start, creature BEAST:FEMALE"));
  EXPECT_EQ(child.color_selection.size(), 4u);
  EXPECT_EQ(child.color_selection[0], 0);
}

}  // namespace
