// Biome words and groups, region types and their words, the latitude band
// value, and the fixed token maps of biomes, site kinds and body requirements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/biome_converters.h"
#include "defs/converters/body_requirement_tokens.h"
#include "defs/geology_vocab.h"
#include "defs/site_world_vocab.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;
using biomes = std::vector<int16_t>;

biomes biomes_of(const char *token)
{
  biomes out;
  biome_list_from_token(out, token, true);
  return out;
}

TEST(BiomeConverters, SingleBiomesAndGroups)
{
  errorlog_capture log;
  EXPECT_EQ(biomes_of("MOUNTAINS"), biomes{0});
  EXPECT_EQ(biomes_of("TAIGA"), biomes{12});
  EXPECT_EQ(biomes_of("FOREST_TAIGA"), biomes{12});
  EXPECT_EQ(biomes_of("SUBTERRANEAN_LAVA"), biomes{50});
  EXPECT_EQ(biomes_of("ANY_FOREST"), (biomes{13, 14, 15, 16, 17}));
  EXPECT_EQ(biomes_of("ANY_TEMPERATE_BROADLEAF"), (biomes{14, 18, 19, 20, 3, 4, 5, 6}));
  EXPECT_EQ(biomes_of("ANY_TROPICAL_SWAMP"), (biomes{7, 8, 9}));
  EXPECT_EQ(biomes_of("ALL_MAIN").size(), 36u);
  EXPECT_EQ(biomes_of("ALL_MAIN").back(), 41);
  EXPECT_EQ(biomes_of("NOT_FREEZING").front(), 3);
  EXPECT_EQ(biomes_of("NOT_FREEZING").size(), 24u);
  EXPECT_EQ(log.lines(), lines{});

  // Repeats stay; an unknown word appends nothing and is always reported.
  biomes both;
  biome_list_from_token(both, "ANY_TEMPERATE_FOREST", true);
  biome_list_from_token(both, "ANY_TEMPERATE_FOREST", false);
  EXPECT_EQ(both, (biomes{13, 14, 13, 14}));
  biome_list_from_token(both, "any_forest", false);
  EXPECT_EQ(both.size(), 4u);
  EXPECT_EQ(log.lines(), lines{"Unrecognized Biome Token: any_forest"});
}

TEST(BiomeConverters, RegionTypesAndTheirWords)
{
  errorlog_capture log;
  EXPECT_EQ(region_type_from_token("SWAMP"), 0);
  EXPECT_EQ(region_type_from_token("HILLS"), 9);
  EXPECT_EQ(region_type_from_token("WETLAND"), -1);
  EXPECT_EQ(log.lines(), lines{"Unrecognized Region Type Token: WETLAND"});
  std::string word = "kept";
  EXPECT_EQ(region_type_word(0, word), "Wetland");
  EXPECT_EQ(region_type_word(8, word), "Grassland");
  EXPECT_EQ(region_type_word(10, word), "Grassland");
}

TEST(BiomeConverters, LatitudeBandValue)
{
  struct casest {
    int16_t height, row, pole, temperature, value;
  };
  const casest cases[] = {
      {65, 100, 0, 0, 100},     // too small a world
      {129, 100, -1, 0, 100},   // no poles
      {129, 100, 0, 0, 0},      // row 200
      {129, 90, 0, 10, 54},     // row 180: 64 - 10
      {129, 90, 0, 80, 0},      // clamped below
      {129, 110, 0, -150, 58},  // row 220: 208 - 150
      {129, 110, 0, 0, 100},    // clamped above
      {257, 195, 0, 0, 0},      // already on the scale
      {257, 150, 0, 0, 100},    // outside the band
      {129, 28, 1, 0, 0},       // from the other edge: row 100
      {129, 50, 2, 0, 0},       // both edges: 100 (200)
      {129, 75, 2, 0, 80},      // both edges: 2 (64 - 75) + 128 = 106, 212 scaled
      {129, 90, 0, -32768, 100},  // no wrap in between
  };
  for (const casest &c : cases)
    EXPECT_EQ(latitude_band_value(c.height, c.row, c.pole, c.temperature), c.value)
        << c.height << " " << c.row << " " << c.pole << " " << c.temperature;
}

TEST(StaticTokenMaps, BiomesSiteKindsAndBodyRequirements)
{
  EXPECT_EQ(biome_type_tokens.get_value("SUBTERRANEAN_LAVA"), 50);
  EXPECT_FALSE(biome_type_tokens.get_value("TAIGA"));
  EXPECT_FALSE(biome_type_tokens.get_value("ANY_FOREST"));
  for (int32_t kind : {6, 7, 9}) EXPECT_FALSE(site_type_table.get_token(kind)) << kind;
  EXPECT_EQ(body_requirement_from_token("MUST_HAVE_ANTENNAE"), 1u);
  EXPECT_EQ(body_requirement_from_token("SLINKY_QUADRUPED"), uint64_t(1) << 32);
  EXPECT_EQ(body_requirement_from_token("MUST_HAVE_ELEPHANT_TRUNK"), uint64_t(1) << 16);
  EXPECT_EQ(body_requirement_from_token("MUST_HAVE_WINGS"), 0u);
}

}  // namespace
