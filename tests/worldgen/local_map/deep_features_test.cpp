// Deep special tubes, their contents and cavern pillar mounds carved into a
// small local map of stone.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "defs/histfig_vocab.h"
#include "history/world_history.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/local_map/deep_feature_contents.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/support/stone_tile_map.h"

namespace {

constexpr uint16_t STONE = 215;
constexpr int32_t LEVELS = 14;

// One embark tile of stone, 14 levels high, and the definitions a case asks
// for; everything is taken away again afterwards.
class deep_features_test : public ::testing::Test {
protected:
  deep_feature_sitest site;

  void SetUp() override
  {
    make_stone_tile_map(LEVELS, STONE);
    site.box = {0, 47, 0, 47, 0, LEVELS - 1};
    site.local_feature = 3;
  }

  // Tests also call this by hand, followed by SetUp, to get fresh stone between seeds. The figures
  // are deleted here and the list emptied, so a second call finds no stale pointers. All
  // definitions go too, and a test that still needs them must add them again.
  void TearDown() override
  {
    free_stone_tile_map();
    world.raws.inorganics.clear();
    world.raws.creatures.clear_creatures();
    world.raws.itemdefs.clear();
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
  }

  // Appends to the list, so the order of calls fixes the index by which the catalogues name a
  // stone: the first one added is 0.
  static void add_inorganic(bool gem, int32_t value, bool divine, bool weapon, bool armour)
  {
    auto *inorganic = new inorganic_rawst();
    inorganic->material.base_value = value;
    if (gem) inorganic->material.flags.set_flag(MATERIAL_FLAG_IS_GEM);
    if (weapon) inorganic->material.flags.set_flag(MATERIAL_FLAG_ITEMS_WEAPON);
    if (armour) inorganic->material.flags.set_flag(MATERIAL_FLAG_ITEMS_ARMOR);
    if (divine) inorganic->flags.set_flag(INORGANIC_DIVINE);
    world.raws.inorganics.inorganics.push_back(inorganic);
  }

  // figure -1: a demon kind by its flags; otherwise made from that figure.
  static void add_creature(std::vector<int16_t> difficulties, int32_t figure, bool demon = true, bool unique = false)
  {
    auto *creature = new creature_rawst();
    // The flag array gets its size before any flag is set in it.
    creature->flags.resize(160);
    if (demon) creature->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_DEMON);
    if (unique) creature->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON);
    creature->source_hfid = figure;
    // One caste per difficulty, in the given order: {5, 6, 9} makes castes 0, 1 and 2.
    for (int16_t d : difficulties) {
      auto *caste = new caste_rawst();
      caste->difficulty = d;
      creature->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(creature);
  }

  static void add_figure(int32_t id, bool deity)
  {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->flags.resize(64);
    if (deity) figure->flags.set_flag(HISTFIG_FLAG_DEITY);
    world.history.figures.push_back(figure);
  }

  // Describes the tube by two layers: the upper is layer 1, and the lower is layer 2 when
  // adjacent, otherwise 3. Pushing and popping the seed around the carving makes each call
  // repeatable and leaves the caller's generator in place.
  void carve(uint32_t seed, int16_t upper_top, int16_t upper_bottom, int16_t lower_top, bool adjacent = false)
  {
    tube_layersst layers;
    layers.upper = 1;
    layers.lower = adjacent ? 2 : 3;
    layers.z_top[1] = upper_top, layers.z_bottom[1] = upper_bottom;
    layers.z_top[layers.lower] = lower_top;
    push_random_seed(seed);
    carve_deep_special_tube(world, site, layers);
    pop_random_generator();
  }

  static int32_t count_tiles(uint16_t tile, int16_t z)
  {
    int32_t n = 0;
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) n += world.get_tiletype(x, y, z) == tile;
    return n;
  }

  // Touched means that at least one cell of the level is no longer the stone the map was filled
  // with; liquids and designations are not looked at.
  static bool level_touched(int16_t z)
  {
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y)
        if (world.get_tiletype(x, y, z) != STONE) return true;
    return false;
  }
};

TEST_F(deep_features_test, TubeLevelsFollowTheLayers)
{
  // The lower layer right under the upper one: the tube starts at the upper
  // layer's top whatever the seed.
  for (uint32_t seed : {1u, 2u, 3u}) {
    carve(seed, 9, 6, 4, true);
    EXPECT_TRUE(level_touched(9));
    EXPECT_FALSE(level_touched(11)) << "nothing carved two levels over the top";
    // Carving runs from the upper layer's top down to the level above the lower layer's top: tops
    // 9 and 4 give levels 5 to 9. Levels 10 and 4 are deliberately not asserted.
    for (int16_t z = 5; z <= 9; ++z) EXPECT_TRUE(level_touched(z)) << z;
    EXPECT_FALSE(level_touched(3));
    // The next seed needs untouched stone, or level_touched would report what this seed carved.
    TearDown();
    SetUp();
  }
  // One level between top and floor: the core stays and no shaft opens; the
  // hollow record holds only the floor under the level.
  carve(5, 6, 6, 5, true);
  EXPECT_GT(count_tiles(331, 6), 0);
  EXPECT_EQ(count_tiles(32, 6), 0);
  ASSERT_EQ(world.feature_hollows.size(), 1u);
  for (int16_t z : world.feature_hollows[0]->z) EXPECT_EQ(z, 5);
  TearDown();
  SetUp();
  // Top on the floor: nothing is carved and no record is made.
  carve(5, 6, 6, 6, true);
  for (int16_t z = 0; z < LEVELS; ++z) EXPECT_FALSE(level_touched(z));
  EXPECT_TRUE(world.feature_hollows.empty());
  EXPECT_TRUE(world.creature_placements.empty());
}

TEST_F(deep_features_test, TubeShapeKeepsItsRules)
{
  // A divine stone fit for both weapons and armour fills both item catalogues. It is added again
  // at the end of each round because TearDown empties the definitions.
  add_inorganic(false, 1, true, true, true);
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const size_t before = size_t(mt_cur_buffer);
    // Tops 12 and 1 make level 2 the lowest carved level, which is why the checks below run from 2
    // to 12.
    carve(seed, 12, 12, 1, true);
    EXPECT_EQ(size_t(mt_cur_buffer), before) << "the generator stack is left as found";
    ASSERT_EQ(world.feature_hollows.size(), 1u);
    const feature_hollowst &hollow = *world.feature_hollows[0];
    // The lowest carved level has nothing carved under it to roof its shaft
    // over: its four shaft cells (if the hollow reaches it) are open space.
    int32_t shaft = 0;
    for (size_t i = 0; i < hollow.x.size(); ++i)
      if (hollow.z[i] == 2) {
        ++shaft;
        EXPECT_EQ(world.get_tiletype(hollow.x[i], hollow.y[i], hollow.z[i]), 32);
      }
    // The shaft is taken whole or not at all: a hollow that reaches level 2 records all four of
    // its cells there.
    EXPECT_TRUE(shaft == 0 || shaft == 4) << shaft;
    for (int16_t z = 2; z <= 12; ++z)
      for (int16_t x = 0; x < 48; ++x)
        for (int16_t y = 0; y < 48; ++y) {
          const uint16_t tile = world.get_tiletype(x, y, z);
          if (tile == 331) {
            // The core keeps one cell clear of the map's edge, so cells 0 and 47 never hold it.
            EXPECT_TRUE(x >= 1 && x <= 46 && y >= 1 && y <= 46) << x << "," << y;
          }
          // A pocket sits inside the tube: nothing untouched beside it.
          if (map_get_liquid_depth(world, x, y, z) == 7) {
            for (int16_t i = -1; i <= 1; ++i)
              for (int16_t j = -1; j <= 1; ++j) {
                EXPECT_NE(world.get_tiletype(int16_t(x + i), int16_t(y + j), z), STONE);
              }
          }
        }
    // No spot has water or magma beside it.
    auto dry_around = [](int16_t x, int16_t y, int16_t z) {
      for (int16_t i = -1; i <= 1; ++i)
        for (int16_t j = -1; j <= 1; ++j)
          if (map_get_liquid_depth(world, int16_t(x + i), int16_t(y + j), z) != 0) return false;
      return true;
    };
    for (const creature_placementst *p : world.creature_placements) EXPECT_TRUE(dry_around(p->x[0], p->y[0], p->z[0]));
    for (const item_placementst *p : world.item_placements) EXPECT_TRUE(dry_around(p->x[0], p->y[0], p->z[0]));
    TearDown();
    SetUp();
    add_inorganic(false, 1, true, true, true);
  }
}

// The catalogues by their definitions, one fixture per row.
TEST_F(deep_features_test, CataloguesTakeTheirDefinitions)
{
  // Figures 10 and 11 exist and 12 does not, which gives the creatures below a deity, a plain
  // figure and a missing one to refer to.
  add_figure(10, true);
  add_figure(11, false);
  add_inorganic(true, 40, false, false, false);   // 0: a gem
  add_inorganic(true, 39, false, false, false);   // 1: too cheap
  add_inorganic(false, 1, true, true, false);     // 2: divine weapon stone
  add_inorganic(false, 1, true, false, true);     // 3: divine armour stone
  add_inorganic(false, 1, false, true, true);     // 4: not divine
  add_creature({5, 6, 9}, -1);                    // 0: three castes, lesser
  add_creature({12}, -1);                         // 1: greater
  add_creature({12}, -1, true, true);             // 2: a unique demon kind
  add_creature({7}, 10, false);                   // 3: a deity's creature
  add_creature({7}, 11);                          // 4: a figure that is no deity
  add_creature({7}, 12);                          // 5: a figure that is gone
  add_creature({4}, -1);                          // 6: too weak
  add_creature({8}, -1);                          // 7: too strong for a mound

  const deep_feature_cataloguesst tube = build_deep_feature_catalogues(world, catalogue_kindt::tube);
  // A base value of 40 is enough for a gem and 39 is not.
  EXPECT_EQ(tube.gems, (std::vector<int32_t>{0}));
  EXPECT_EQ(tube.divine_weapon, (std::vector<int32_t>{2}));
  EXPECT_EQ(tube.divine_armor, (std::vector<int32_t>{3}));
  EXPECT_TRUE(tube.divine_ranged.empty());
  // The lists run in parallel with one entry per caste. Creature 0 fills entries 0 to 2 with its
  // three castes, so creature 3 lands at entry 3, where its figure 10 is checked. It gets in
  // through its deity although it has no demon flag.
  EXPECT_EQ(tube.lesser.race, (std::vector<int32_t>{0, 0, 0, 3, 7}));
  EXPECT_EQ(tube.lesser.caste, (std::vector<int32_t>{0, 1, 2, 0, 0}));
  EXPECT_EQ(tube.lesser.figure[3], 10);
  // Of the two creatures of difficulty 12, only the one without the unique flag is listed.
  EXPECT_EQ(tube.greater.race, (std::vector<int32_t>{1}));

  const deep_feature_cataloguesst mound = build_deep_feature_catalogues(world, catalogue_kindt::pillar_mound);
  // The mound's choice is narrower: from the tube's five lesser entries only the deity's creature
  // of difficulty 7 stays, while those of 5, 6, 8 and 9 drop out.
  EXPECT_EQ(mound.lesser.race, (std::vector<int32_t>{3}));
  EXPECT_TRUE(mound.greater.empty());
}

// Each flag decides whether the matching definition is added before carving; the name labels the
// failures of that row.
struct tube_content_caset {
  const char *name;
  bool gems, divine_weapon, lesser, greater;
};

TEST_F(deep_features_test, TubeContentsFollowTheCatalogues)
{
  const tube_content_caset cases[] = {
      {"everything", true, true, true, true},
      {"no divine weapon stone", true, false, true, true},
      {"no gems", false, true, true, true},
      {"only great guardians", true, true, false, true},
  };
  for (const tube_content_caset &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gems) add_inorganic(true, 50, false, false, false);
    // The divine stone always suits armour, so the row without weapon stone shows that armour
    // stone alone places no items.
    add_inorganic(false, 1, true, c.divine_weapon, true);
    if (c.lesser) add_creature({6}, -1);
    if (c.greater) add_creature({11, 11}, -1);
    // Sums over the eight seeds of a row, since a single seed need not produce any given content.
    // The rules on each placement are checked seed by seed.
    int32_t mineral_events = 0, spots = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      carve(seed, 12, 12, 1, true);
      for (int16_t z = 0; z < LEVELS; ++z) {
        if (!c.gems) {
          EXPECT_EQ(count_tiles(436, z), 0);
        }
        // Steps of 16 visit each of the level's nine blocks once, so the events are not counted
        // twice.
        for (int16_t bx = 0; bx < 48; bx += 16)
          for (int16_t by = 0; by < 48; by += 16) mineral_events += int32_t(world.get_map_block(bx, by, z)->block_events.size());
      }
      spots += int32_t(world.creature_placements.size() + world.item_placements.size());
      if (!c.divine_weapon) {
        EXPECT_TRUE(world.item_placements.empty());
      }
      for (const creature_placementst *p : world.creature_placements) {
        // With no lesser creature to pick, each creature placement must be the kind 1, code 7
        // form, which names no race.
        if (!c.lesser) {
          EXPECT_EQ(p->kind, 1);
          EXPECT_EQ(p->code, 7);
          EXPECT_EQ(p->race, -1);
        } else if (p->kind == 1) {
          EXPECT_EQ(p->race, -1);
          EXPECT_EQ(p->spare_a, -1);
        } else {
          // A placement of another kind names its creature by race and leaves the code at -1.
          EXPECT_EQ(p->code, -1);
        }
      }
      for (const item_placementst *p : world.item_placements) {
        EXPECT_EQ(p->mat_type, 0);
        EXPECT_EQ(p->value, -1);
      }
      // Drops the placements and the map but keeps the definitions, which the row's remaining
      // seeds still need. The full TearDown comes only after the last seed.
      destroy_map_event_lists(world);
      free_local_map(world);
      SetUp();
    }
    EXPECT_GT(spots, 0);
    // Mineral events must appear when gems are defined and must be absent otherwise, so this
    // checks both directions.
    EXPECT_EQ(mineral_events > 0, c.gems);
    TearDown();
    SetUp();
  }
}

TEST_F(deep_features_test, PillarMoundStaysInItsCellsAndRoofsOnlyOpenSpace)
{
  add_inorganic(true, 50, false, false, false);
  site.x0 = 0, site.y0 = 0;
  // Open space over half of the mound.
  for (int16_t x = 0; x < 6; ++x)
    for (int16_t y = 0; y < 6; ++y) map_set_tiletype(world, x, y, 6, x <= 2 ? 32 : STONE);
  push_random_seed(3);
  raise_cavern_pillar_mound(world, site, 2, 2, 5);
  pop_random_generator();
  for (int16_t x = 0; x < 6; ++x)
    for (int16_t y = 0; y < 6; ++y) {
      // A mound at 2,2 covers the nine cells from 1 to 3 on each axis. Level 5 must change in all
      // nine and in no other cell of the 6 by 6 window.
      const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      EXPECT_EQ(world.get_tiletype(x, y, 5) != STONE, inside) << x << "," << y;
      const uint16_t above = world.get_tiletype(x, y, 6);
      // Six of the nine cells, those with x 1 or 2, had open space above and must now have a roof
      // tile from 336 to 339. The three at x 3 had stone above, which must stay, as must open
      // space outside the mound.
      if (inside && x <= 2) {
        EXPECT_TRUE(above >= 336 && above <= 339) << x << "," << y;
      } else if (x <= 2) {
        EXPECT_EQ(above, 32);
      } else {
        EXPECT_EQ(above, STONE);
      }
    }
}

TEST_F(deep_features_test, PillarMoundRepeatsFromItsSeedAndNamesNoDemonWithoutOne)
{
  add_inorganic(true, 50, false, false, false);
  add_inorganic(false, 1, true, true, true);
  add_creature({9}, -1);  // too strong for a mound: the demon list is empty
  int32_t creatures = 0;
  // The mounds are raised on the same spot without rebuilding the map. Many seeds are used so that
  // some creature appears; the count after the loop makes sure the checks inside it ran at all.
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    push_random_seed(seed);
    raise_cavern_pillar_mound(world, site, 20, 20, 5);
    pop_random_generator();
    for (const creature_placementst *p : world.creature_placements) {
      EXPECT_EQ(p->kind, 1);
      EXPECT_EQ(p->code, 7);
      EXPECT_EQ(p->spare_b, -1);
    }
    creatures += int32_t(world.creature_placements.size());
    // Emptying the lists keeps one seed's placements from being checked and counted again with the
    // next.
    destroy_map_event_lists(world);
  }
  EXPECT_GT(creatures, 0);

  // Reduces the result to numbers: 5 by 5 columns on two levels give 50 entries, each the tile
  // type shifted up by 8 bits with the low three designation bits below. The last entry joins the
  // placement counts, so 2 creatures and 1 item give 33.
  auto snapshot = [] {
    std::vector<uint32_t> out;
    for (int16_t x = 18; x <= 22; ++x)
      for (int16_t y = 18; y <= 22; ++y)
        for (int16_t z = 5; z <= 6; ++z)
          out.push_back(uint32_t(world.get_tiletype(x, y, z)) << 8 | (get_tile_designation(world, x, y, z) & 7));
    out.push_back(uint32_t(world.creature_placements.size() * 16 + world.item_placements.size()));
    return out;
  };
  push_random_seed(77);
  raise_cavern_pillar_mound(world, site, 20, 20, 5);
  pop_random_generator();
  const std::vector<uint32_t> first = snapshot();
  destroy_map_event_lists(world);
  // The second run starts on fresh stone, while the first was raised over the 400 earlier mounds.
  // Equal snapshots therefore also need these cells to show nothing of what stood there before.
  // The definitions are kept, as both runs must choose from the same catalogues.
  free_local_map(world);
  SetUp();
  push_random_seed(77);
  raise_cavern_pillar_mound(world, site, 20, 20, 5);
  pop_random_generator();
  EXPECT_EQ(snapshot(), first);
}

}  // namespace
