// Discoveries made when tiles are revealed: a cavern layer under one block
// and mineral veins in the rock beside it.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/inorganic_raw.h"
#include "keepstead/plotinfo.h"
#include "support/local_map.h"
#include "world/tile_discovery.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Reveals tiles through discover_at and checks what is reported, marked and returned. The map is
// one level of two blocks: the west one is cavern throughout, the east one takes the veins a test
// adds. A find leaves marks on the cavern's feature, on the vein and in plotinfo, and those decide
// whether a later reveal still tells anything. world.reveal_found_feature links the two kinds of
// find: after a new cavern, ordinary strikes stay silent until a test sets it back to 0.
constexpr int16_t CAVE_X = 5, VEIN_X = 20, Y = 5, Z = 0;
constexpr const char *CAVERN = "You have discovered an expansive cavern deep underground.";

struct tile_discovery_test : local_map_test {
  tile_discovery_test()
  {
    make_map(2, 1, 1, 219);
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    auto *layer = new world_underground_regionst();
    layer->id = 0;
    layer->feature_init = std::make_unique<feature_init_subterranean_from_layerst>();
    world.world_data->underground_regions.push_back(layer);
    map_blockst *cave = block_at(CAVE_X, Y, Z);
    // Refers to the underground region with id 0, added just above.
    cave->global_feature = 0;
    // Marks the whole block, so that a second tile can belong to the same cavern.
    for (auto &column : cave->designation)
      for (uint32_t &d : column) d |= DESIG_GLOBAL_FEATURE;
    // The order fixes the indexes the tests use: 0 is tin ore, 1 is the special metal.
    for (bool special : {false, true}) {
      auto *stone = new inorganic_rawst();
      stone->material.state_name[0] = special ? "starmetal" : "tin ore";
      if (special) stone->flags.set_flag(INORGANIC_DEEP_SPECIAL);
      world.raws.inorganics.inorganics.push_back(stone);
    }
    saved_allowed_ = world.announcements_allowed;
    world.announcements_allowed = 1;
    // plotinfo is global and the map fixture does not reset it, so it is emptied both before and
    // after each test.
    plotinfo.known_inorganics.clear();
    plotinfo.discovery_flags = 0;
  }
  ~tile_discovery_test() override
  {
    world.announcements_allowed = saved_allowed_;
    plotinfo.known_inorganics.clear();
    plotinfo.discovery_flags = 0;
    // Without this the counting function of one test would still be called in later ones.
    set_discovery_cue_service(nullptr);
  }

  // A vein of the inorganic over the tile (and the one beside it) of the vein block.
  static block_square_event_mineralst *add_vein(int32_t inorganic, int16_t x)
  {
    auto *vein = new block_square_event_mineralst();
    vein->inorganic = inorganic;
    vein->vein_flags = 4;
    // One word per row, one bit per tile: for x 20 the shift is 20 & 15 = 4, which sets bits 4 and
    // 5 for x 20 and 21. x & 15 must stay below 15, or the second bit falls off the 16-bit row.
    vein->rows[Y & 15] = uint16_t(3u << (x & 15));
    block_at(x, Y, Z)->block_events.push_back(vein);
    set_tile(x, Y, Z, 440);
    set_tile(int16_t(x + 1), Y, Z, 440);
    return vein;
  }
  static size_t report_count() { return world.reports.reports.size(); }

private:
  uint8_t saved_allowed_ = 0;
};

// Lives outside the test so that the cue function can count without capturing anything.
int cue_calls = 0;

}  // namespace

TEST_F(tile_discovery_test, AFeatureIsToldOfOnceAndItsFirstCavernRaisesTheMusic)
{
  cue_calls = 0;
  set_discovery_cue_service([] { ++cue_calls; });
  EXPECT_EQ(discover_at(world, CAVE_X, Y, Z, true), 1);
  EXPECT_EQ(last_report_text(), CAVERN);
  EXPECT_EQ(last_report_type(), 2);
  EXPECT_EQ(cue_calls, 1);
  const size_t reports = report_count();
  EXPECT_EQ(discover_at(world, CAVE_X + 1, Y, Z, true), 0) << "a second tile of the cavern tells nothing";
  EXPECT_EQ(report_count(), reports);
  // Flag 5 marks the feature as found and is what keeps the second tile silent.
  EXPECT_TRUE(world.world_data->underground_regions[0]->feature_init->flags.is_set(5));
}

TEST_F(tile_discovery_test, ANewCavernHidesAnOrdinaryStrikeButNotTheSpecialMetal)
{
  world.reveal_found_feature = 0;
  block_square_event_mineralst *tin = add_vein(0, VEIN_X);
  discover_at(world, CAVE_X, Y, Z, true);
  const size_t reports = report_count();
  discover_at(world, VEIN_X, Y, Z, true);
  EXPECT_EQ(report_count(), reports) << "the cavern's message stands alone";
  // The strike is silent, yet the vein is marked and its metal becomes known.
  EXPECT_TRUE(tin->vein_flags & MINERAL_VEIN_DISCOVERED);
  ASSERT_EQ(plotinfo.known_inorganics.size(), 1u);

  add_vein(1, VEIN_X + 4);
  discover_at(world, VEIN_X + 4, Y, Z, true);
  // The special metal is reported although the cavern found earlier still silences ordinary
  // strikes.
  EXPECT_EQ(last_report_type(), 3);
  EXPECT_NE(last_report_text().find("!  Praise the miners!"), std::string::npos) << last_report_text();
  EXPECT_TRUE(plotinfo.discovery_flags & 1);
  EXPECT_EQ(plotinfo.known_inorganics, (std::vector<int32_t>{0, 1}));

  // A fresh reveal strikes the next vein of tin out loud; its block's other
  // veins of tin were already marked.
  world.reveal_found_feature = 0;
  block_square_event_mineralst *more = add_vein(0, VEIN_X + 8);
  // The new vein starts unmarked although tin is already known.
  EXPECT_TRUE(more->vein_flags == 4);
  discover_at(world, VEIN_X + 8, Y, Z, true);
  EXPECT_EQ(last_report_type(), 4);
  EXPECT_EQ(last_report_text().rfind("You have struck ", 0), 0u) << last_report_text();
}

TEST_F(tile_discovery_test, AdventuresAndQuietRevealsMarkWithoutTelling)
{
  const int32_t saved_mode = gamemode;
  gamemode = GAMEMODE_ADVENTURE;
  block_square_event_mineralst *tin = add_vein(0, VEIN_X);
  discover_at(world, CAVE_X, Y, Z, true);
  discover_at(world, VEIN_X, Y, Z, true);
  // Put back before the checks, so the second half runs in keepstead mode.
  gamemode = saved_mode;
  EXPECT_EQ(report_count(), 0u);
  EXPECT_TRUE(world.world_data->underground_regions[0]->feature_init->flags.is_set(5));
  EXPECT_TRUE(tin->vein_flags & MINERAL_VEIN_DISCOVERED);

  // Makes the cavern undiscovered again; otherwise the silence below would prove nothing.
  world.world_data->underground_regions[0]->feature_init->flags.clear_flag(5);
  // The last argument asks for a quiet reveal, which tells nothing even in keepstead mode.
  discover_at(world, CAVE_X, Y, Z, false);
  EXPECT_EQ(report_count(), 0u);
  EXPECT_EQ(discover_at(world, -1, Y, Z, true), 0) << "off the map nothing is found";
}
