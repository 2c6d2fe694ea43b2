// The map drawings' variant hash and the marker each kind of site shows.
#include <gtest/gtest.h>

#include <string>

#include "worldgen/world_map_marks.h"

namespace {

TEST(MapHash, StableAndSpread)
{
  EXPECT_EQ(map_hash(12345), map_hash(12345));
  // Squares differ by the hash: among many seeds all three variants occur.
  int seen[3] = {};
  // The remainder indexes seen directly, so the hash must never come out negative. An even spread
  // of 300 seeds would give each variant about 100, and the floor of 50 leaves room for chance.
  for (int64_t seed = 0; seed < 300; ++seed) ++seen[map_hash(seed) % 3];
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST(SiteMarker, KindsPopulationsAndRuins)
{
  // Rows leave has_kind at its default, so type, population and large decide the marker. For a
  // large type 5 the picture changes at exact counts: 999 gives SITE_CITY_1, 1000 SITE_CITY_2,
  // 2000 SITE_CITY_3, and 0 the ruin.
  struct casest {
    int16_t type;
    int32_t population;
    bool large;
    const char *token;
    int32_t drawn;
  } const cases[] = {
      {5, 999, true, "SITE_CITY_1", 66},       {5, 1000, true, "SITE_CITY_2", 65},
      {5, 1999, true, "SITE_CITY_2", 65},      {5, 2000, true, "SITE_CITY_3", 65},
      {5, 10000, true, "SITE_CITY_4", 65},     {5, 0, true, "SITE_RUIN_CITY", 67},
      {5, 5, false, "SITE_VILLAGE", 68},       {5, 0, false, "SITE_RUIN_VILLAGE", 69},
      {1, 3, true, "SITE_DARK_KEEPSTEAD_1", 52}, {1, 3, false, "SITE_DARK_KEEPSTEAD_2", 53},
      {1, 0, true, "SITE_RUIN_GOBLIN", 54},    {2, 0, false, "SITE_CAVE", 46},
      {7, 0, false, "SITE_LAIR_BURROW", 45},   {9, 0, false, "SITE_CAMP", 47},
      {8, 0, false, "SITE_RUIN_CASTLE", 58},   {8, 4, false, "SITE_CASTLE", 62},
      {10, 0, false, "SITE_TOMB", 64},         {6, 100, false, "ELEVATION_INDICATOR", 9},
      {3, 0, false, "SITE_RUIN_STOUTLING", 51},
  };
  for (const casest &c : cases) {
    // Built anew for each row, so no field carries over from the row before.
    site_marker_factsst site;
    site.type = c.type;
    site.population = c.population;
    site.large = c.large;
    const site_markerst marker = site_marker_for(site);
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.population));
    EXPECT_STREQ(marker.texture_token, c.token);
    EXPECT_EQ(marker.drawn_kind, c.drawn);
  }
}

TEST(SiteMarker, KindRecordsAndLayers)
{
  // The same site is reused from check to check, so fields set earlier still count until site = {}
  // puts the defaults back.
  site_marker_factsst site;
  site.has_kind = true;
  site.type = 8;
  site.castle_kind = 2;  // a monastery shows even when empty
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_MONASTERY");
  site.castle_kind = 1;
  site.kept = true;  // kept by its owner: not a ruin
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_NECROTOWER");
  site = {};
  site.has_kind = true;
  site.type = 10;
  site.monument_kind = 2;
  // 14 is the last value checked for the first picture and 15 already gives the second, which pins
  // that limit exactly.
  site.mythic_value = 14;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_MYTHICAL_1");
  site.mythic_value = 15;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_MYTHICAL_2");
  site.mythic_value = 100;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_MYTHICAL_3");
  site = {};
  site.type = 0;
  site.population = 7;
  // With type and population unchanged, the two layer fields alone move the marker through three
  // pictures.
  site.last_layer = 2;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_VUDIZURODODU");
  site.last_layer = 0;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_HILLOCKS");
  site.first_layer = 1;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_KEEPSTEAD");
  site = {};
  // Without a kind record, type 2 shows SITE_CAVE in the table above; here the lair kind takes
  // precedence over it.
  site.type = 2;
  site.has_kind = true;
  site.lair_kind = 3;
  EXPECT_STREQ(site_marker_for(site).texture_token, "SITE_SHRINE_TITAN");
}

}  // namespace
