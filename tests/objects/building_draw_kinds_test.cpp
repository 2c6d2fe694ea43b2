// The looks of machines, chains, closures, bridges, roads and the other
// structures: characters and colours for text mode, and the slots or the
// composed-picture keys for graphics mode.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_draw.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/machine.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "render/sprites/item_sprite_caches.h"
#include "objects/building_draw_cells.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Draws machines, closures, roads, statues and tool furniture, and checks characters, colours,
// texture slots and the keys asked of the sprite caches. The constructor gives each slot the value
// 10000 plus its index and empties building_sprite_caches, and the destructor undoes the changes
// to the shared state. A test sets up what the look depends on, such as a machine, a neighbour, a
// contained item or a construction job, and then calls draw. Neighbours must also be entered by
// hand in the list of their kind and in the map's occupancy, as make fills just the general list.
// Tests that use item_sprite_caches clear it themselves.
struct BuildingKindDrawTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  std::unique_ptr<texture_index_tablest> saved_slots = std::make_unique<texture_index_tablest>(gps.texture_indices);
  building_draw_gridst grid;
  BuildingKindDrawTest()
  {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = 10000 + i;
    building_sprite_caches.clear();
  }
  ~BuildingKindDrawTest() override
  {
    building_sprite_caches.clear();
    // Tests hand their machines over by putting them in this list, so they are deleted here. The
    // list is emptied straight after, which keeps dangling pointers out of the next test.
    for (machinest *m : world.machine_handler.all) delete m;
    world.machine_handler.all.clear();
    next_building_global_id = saved_next_id;
    gps.texture_indices = *saved_slots;
  }
  // Without corners the building takes the single tile 4,4. Stage 0 gives the planned look; the
  // stage that counts as finished depends on the kind, 1 for a door but 3 for a bridge.
  template <class T>
  T *make(int16_t type, int16_t stage, int32_t x1 = 4, int32_t y1 = 4, int32_t x2 = 4, int32_t y2 = 4)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = x1;
    b->x2 = x2;
    b->y1 = y1;
    b->y2 = y2;
    b->centerx = (x1 + x2) / 2;
    b->centery = (y1 + y2) / 2;
    b->z = 1;
    b->construction_stage = stage;
    world.building_handler.all.push_back(b);
    return b;
  }
  void draw(buildingst &b, uint32_t clock = 0)
  {
    grid.clear();
    b.get_drawn_extents(grid);
    b.draw(clock, grid, 1);
  }
  static item_barst *add_item(building_actualst &b)
  {
    auto *item = new item_barst(false);
    item->mat_type = 0;
    b.add_contained_item(item);
    return item;
  }
  static bool cached(const sprite_cachet &cache, int32_t key) { return find_sprite_cache_entry(cache, key) != nullptr; }
  static int32_t slot(int32_t s) { return 10000 + s; }
  // Writes the character codes of one grid row with spaces between them and none at the end, such
  // as "205 79 205", so that a whole row can be compared at once and a mismatch shows it in full.
  std::string row(int32_t j, int32_t columns) const
  {
    std::string out;
    for (int32_t i = 0; i < columns; ++i) out += std::to_string(grid.ch[i][j]) + (i + 1 < columns ? " " : "");
    return out;
  }
};

TEST_F(BuildingKindDrawTest, PoweredAxlesAlternateWithTheirMachinesPhase)
{
  auto *machine = new machinest();
  machine->id = 3;
  world.machine_handler.all.push_back(machine);
  auto *axle = make<building_axle_horizontalst>(BUILDING_TYPE_AXLE_HORIZONTAL, 1, 4, 4, 6, 4);
  axle->machine.machine_id = 3;
  const uint8_t expected[6] = {205, 196, 205, 196, 205, 196};
  for (int8_t phase = 0; phase < 6; ++phase) {
    // The phase belongs to the machine, and the axle finds it through machine_id 3. Just its low
    // bit matters: phases 0, 2 and 4 give 205 with key 0, and 1, 3 and 5 give 196 with key 1.
    machine->anim_frame = phase;
    draw(*axle);
    EXPECT_EQ(grid.ch[0][0], expected[phase]) << "phase " << int(phase);
    EXPECT_EQ(grid.ch[2][0], expected[phase]);
    EXPECT_TRUE(cached(building_sprite_caches.axle_we, phase % 2)) << "frame bit only, no palette";
  }
  // A planned axle no longer follows the machine, which is still at phase 5: it shows 205 and not
  // 196. Its key is the planned bit alone, 1 << 9 = 512.
  axle->construction_stage = 0;
  draw(*axle);
  EXPECT_EQ(grid.ch[1][0], 205);
  EXPECT_EQ(grid.back[1][0], 7);
  EXPECT_TRUE(cached(building_sprite_caches.axle_we, 1 << 9)) << "a planned key carries no palette code";
}

TEST_F(BuildingKindDrawTest, AGearShowsTheFinishedAxleOnItsWestSide)
{
  auto *gear = make<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 1, 5, 5, 5, 5);
  // The axle covers tiles 3 and 4 in row 5, so its east end touches the west side of the gear at
  // 5,5.
  auto *axle = make<building_axle_horizontalst>(BUILDING_TYPE_AXLE_HORIZONTAL, 1, 3, 5, 4, 5);
  world.building_handler.lists[BUILDING_LIST_AXLE_HORIZONTAL].push_back(axle);
  // The gear looks for its neighbour on the map, so the axle's tile next to it, 4,5, has to be
  // marked as occupied besides the entry in the kind list.
  block_at(4, 5, 1)->occupancy[4][5] |= 1;
  draw(*gear);
  EXPECT_EQ(grid.ch[0][0], 15);
  EXPECT_TRUE(cached(building_sprite_caches.gear_assembly, 0)) << "an axle without items is not shown";
  add_item(*axle);
  // Removes key 0, left by the first draw. The last check looks for key 0 again and would
  // otherwise pass on that old entry.
  building_sprite_caches.clear();
  draw(*gear);
  EXPECT_TRUE(cached(building_sprite_caches.gear_assembly, 1 << 26));
  // Just the direction changes; the axle still lies on the same tiles and keeps its item.
  axle->along_y = true;
  building_sprite_caches.clear();
  draw(*gear);
  EXPECT_TRUE(cached(building_sprite_caches.gear_assembly, 0)) << "a north-south axle does not drive the west side";
}

TEST_F(BuildingKindDrawTest, AWindmillFacingNorthUsesItsFacingCode)
{
  auto *mill = make<building_windmillst>(BUILDING_TYPE_WINDMILL, 1, 4, 4, 6, 6);
  mill->wind_value1 = 0;
  // A step of 0 in x and -1 in y points north, as y grows to the south. The expected key is 4 <<
  // 14 | 1 << 9 | 2 << 11 = 65536 + 512 + 4096 = 70144.
  mill->wind_value2 = -1;
  draw(*mill);
  EXPECT_TRUE(cached(building_sprite_caches.windmill, (4 << 14) | (1 << 9) | (2 << 11)));
  EXPECT_EQ(row(1, 3), "205 79 205");
  EXPECT_EQ(grid.ch[1][0], ' ');
  // The second sail position: the same row changes its characters while the facing stays as it
  // was.
  mill->wind_flag = 1;
  draw(*mill);
  EXPECT_EQ(row(1, 3), "196 205 196");
}

TEST_F(BuildingKindDrawTest, AChainFollowsItsCreature)
{
  auto *chain = make<building_chainst>(BUILDING_TYPE_CHAIN, 1, 4, 4, 4, 4);
  unitst beast;
  chain->chained_unit = &beast;
  // The animal is two tiles east and two north of the chain at 4,4. Each offset is cut to one
  // step, so the far picture lands on tile 5,3, which is cell 2,0.
  beast.pos.x = 6;
  beast.pos.y = 2;
  draw(*chain);
  // The drawn area reaches one tile past the chain on each side, from 3 to 5, so the chain itself
  // is in cell 1,1 and not in 0,0.
  EXPECT_EQ(grid.x1, 3);
  EXPECT_EQ(grid.y2, 5);
  // Pictures come in pairs for each direction, the first for the chain's tile and the second for
  // the animal's. Direction 6 thus starts at offset 12, and its second picture is at 13.
  EXPECT_EQ(grid.texture[1][1], slot(TS_BLD_CHAIN_METAL + 6 * 2)) << "the north-east picture";
  EXPECT_EQ(grid.texture[2][0], slot(TS_BLD_CHAIN_METAL + 6 * 2 + 1)) << "under the animal, clamped to the corner";
  EXPECT_EQ(grid.ch[1][1], 21);
  EXPECT_EQ(grid.ch[0][0], ' ');
  // With the animal on the chain's own tile there is no direction: the first picture is used and
  // no neighbouring cell is drawn.
  beast.pos.x = 4;
  beast.pos.y = 4;
  draw(*chain);
  EXPECT_EQ(grid.texture[1][1], slot(TS_BLD_CHAIN_METAL));
  EXPECT_EQ(grid.texture[2][0], 0);
  // The animal is a local variable and the building outlives this function, so the pointer is
  // dropped before it can dangle.
  chain->chained_unit = nullptr;
}

TEST_F(BuildingKindDrawTest, DoorsAndFloodgatesTakeCharacterAndFallbackFromTheirMaterial)
{
  materialst *bone = add_builtin(7, 10000, 10000);
  bone->flags.set_flag(MATERIAL_FLAG_BONE);
  auto *door = make<building_doorst>(BUILDING_TYPE_DOOR, 1);
  door->mat_type = 7;
  door->mat_index = -1;
  draw(*door);
  EXPECT_EQ(grid.ch[0][0], 186);
  // Closed pictures come in groups of seven for each material class. Metal starts at 2 * 7 = 14,
  // and the floodgate's stone group below starts at 1 * 7 = 7.
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_DOOR_CLOSED + 2 * 7)) << "the first metal closed variant";
  door->construction_stage = 0;
  draw(*door);
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_DOOR_METAL_TRANSLUCENT));
  EXPECT_EQ(grid.ch[0][0], 216);
  auto *gate = make<building_floodgatest>(BUILDING_TYPE_FLOODGATE, 1);
  gate->mat_type = 2;  // coral
  gate->mat_index = -1;
  draw(*gate);
  EXPECT_EQ(grid.ch[0][0], 215);
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_FLOODGATE_CLOSED + 1 * 7)) << "the stone fallback";
}

TEST_F(BuildingKindDrawTest, LoneVerticalBarsAndGemWindows)
{
  auto *bars = make<building_bars_verticalst>(BUILDING_TYPE_BARS_VERTICAL, 1, 8, 8, 8, 8);
  draw(*bars);
  // The shape is stored from bit 9 upwards, so shape 10 alone gives the key 10 * 0x200 = 0x1400.
  EXPECT_TRUE(cached(building_sprite_caches.bars, 10 * 0x200)) << "shape 10";
  EXPECT_EQ(grid.texture_above[0], 0) << "no overhang";
  EXPECT_EQ(grid.ch[0][0], 19);
  auto *below = make<building_bars_verticalst>(BUILDING_TYPE_BARS_VERTICAL, 1, 8, 9, 8, 9);
  // As with the gear's axle, the neighbour is found only if it is in the list of its kind and its
  // tile is marked, so both are done by hand before the bars are drawn again.
  world.building_handler.lists[BUILDING_LIST_BARS_VERTICAL].push_back(below);
  block_at(8, 9, 1)->occupancy[8][9] |= 1;
  // Drops the entries of the lone bars, so that the two keys checked next must come from the
  // joined look.
  building_sprite_caches.clear();
  draw(*bars);
  EXPECT_TRUE(cached(building_sprite_caches.bars, 9 * 0x200)) << "joined only to the south";
  EXPECT_TRUE(cached(building_sprite_caches.bars, 0)) << "with the overhang";

  materialst *gem = add_builtin(9, 10000, 10000);
  gem->flags.set_flag(MATERIAL_FLAG_IS_GEM);
  auto *window = make<building_window_gemst>(BUILDING_TYPE_WINDOW_GEM, 1);
  window->mat_type = 9;
  window->mat_index = -1;
  add_item(*window);
  draw(*window);
  EXPECT_TRUE(cached(building_sprite_caches.window, 1)) << "a gem window draws from the window cache";
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_WINDOW_GLASS)) << "the stand-in when none can be made";
}

TEST_F(BuildingKindDrawTest, BridgesOutlineTheirSpanAndStandUpAsOneEdge)
{
  auto *bridge = make<building_bridgest>(BUILDING_TYPE_BRIDGE, 3, 4, 4, 7, 7);
  bridge->direction = 0;
  draw(*bridge);
  EXPECT_EQ(row(0, 4), "201 205 205 187");
  EXPECT_EQ(row(1, 4), "186 43 43 186");
  EXPECT_EQ(row(2, 4), "186 43 43 186");
  EXPECT_EQ(row(3, 4), "200 205 205 188");
  // The material class starts at bit 16 and the picture index at bit 8. The shift binds tighter
  // than the OR, so in the keys below the index is moved first and then joined to the class.
  const int32_t glass = 3 << 16;
  EXPECT_TRUE(cached(building_sprite_caches.bridge, glass | bridge_picture_index("RAISE_W_N") << 8));
  EXPECT_TRUE(cached(building_sprite_caches.bridge, glass | bridge_picture_index("RAISE_W_END_S") << 8));
  EXPECT_TRUE(cached(building_sprite_caches.bridge, glass | bridge_picture_index("WE_CENTER") << 8));
  // A raised bridge shrinks to the edge it is hinged on. With direction 0 that is the west column,
  // so the drawn area goes from x 4 to 7 down to x 4 alone, with end pieces 210 and 208 around the
  // plain 186.
  bridge->bridge_flags |= BRIDGE_FLAG_RAISED;
  draw(*bridge);
  EXPECT_EQ(grid.x1, 4);
  EXPECT_EQ(grid.x2, 4);
  EXPECT_EQ(grid.ch[0][0], 210);
  EXPECT_EQ(grid.ch[0][1], 186);
  EXPECT_EQ(grid.ch[0][2], 186);
  EXPECT_EQ(grid.ch[0][3], 208);
  EXPECT_TRUE(cached(building_sprite_caches.bridge, glass | bridge_picture_index("RAISED_W_S") << 8));
  // One stage short of finished. The raised flag is cleared as well, so that the whole span is
  // drawn again and cell 0,0 shows the corner 201 when the blink lets it.
  bridge->construction_stage = 2;
  bridge->bridge_flags = 0;
  draw(*bridge, 700);
  EXPECT_EQ(grid.ch[0][0], ' ') << "an unfinished bridge blinks";
  draw(*bridge, 200);
  EXPECT_EQ(grid.ch[0][0], 201);
}

TEST_F(BuildingKindDrawTest, APavedRoadIsLaidEveryFourthThenSecondTile)
{
  auto *road = make<building_road_pavedst>(BUILDING_TYPE_ROAD_PAVED, 1, 2, 2, 6, 6);
  road->mat_type = 0;
  const auto count = [this](uint8_t ch) {
    int32_t n = 0;
    for (int32_t i = 0; i < 5; ++i)
      for (int32_t j = 0; j < 5; ++j) n += grid.ch[i][j] == ch;
    return n;
  };
  draw(*road);
  // Every fourth tile from the road's corner means cells 0 and 4 each way, so 2 * 2 = 4. Stage 2
  // takes every second, 0, 2 and 4, for 3 * 3 = 9, and stage 3 fills all 5 * 5 = 25.
  EXPECT_EQ(count(241), 4);
  EXPECT_EQ(grid.ch[4][4], 241);
  // Cells not laid yet get no texture of their own at this stage.
  EXPECT_EQ(grid.texture[1][0], 0);
  road->construction_stage = 2;
  draw(*road);
  EXPECT_EQ(count(241), 9);
  road->construction_stage = 3;
  draw(*road);
  EXPECT_EQ(count('+'), 25);
  EXPECT_EQ(grid.texture[3][2], slot(TS_BLD_PAVED_ROAD));
}

TEST_F(BuildingKindDrawTest, SlabsConstructionsAndNests)
{
  auto *slab = make<building_slabst>(BUILDING_TYPE_SLAB, 1);
  auto *engraved = new item_slabst(false);
  engraved->engraving_type = 16;
  slab->add_contained_item(engraved);
  draw(*slab);
  // Fills current_building_color for the comparison below. The slab turns its colour round: the
  // material's foreground becomes the background, and the engraving is written on it in 0 without
  // bright.
  slab->set_display_color();
  EXPECT_EQ(grid.ch[0][0], '/');
  EXPECT_EQ(grid.fore[0][0], 0);
  EXPECT_EQ(grid.back[0][0], current_building_color.fore);
  EXPECT_EQ(grid.bright[0][0], 0);

  auto *track = make<building_constructionst>(BUILDING_TYPE_CONSTRUCTION, 0);
  track->construction_type = 26;
  draw(*track);
  EXPECT_EQ(grid.texture[0][0], slot(TS_PLANNED_CONSTRUCTION_TRACK_RNS));
  EXPECT_EQ(grid.ch[0][0], 186);
  EXPECT_EQ(grid.fore[0][0], 4);
  EXPECT_EQ(grid.back[0][0], 4);
  EXPECT_EQ(grid.bright[0][0], 1);
  track->construction_type = 38;
  // Cleared by hand and drawn without asking for the extents, so cell 0,0 keeps the blank from
  // clear unless draw writes to it.
  grid.clear();
  track->draw(0, grid, 1);
  EXPECT_EQ(grid.ch[0][0], ' ') << "an unknown kind writes nothing";

  auto *nest = make<building_nestst>(BUILDING_TYPE_NEST, 1, 4, 4, 6, 6);
  // The nest covers three by three tiles, and with two eggs its middle cell, 1,1, takes the egg's
  // character while the corners keep the nest's own.
  for (int k = 0; k < 2; ++k) nest->add_contained_item(new item_eggst(false));
  draw(*nest);
  EXPECT_EQ(grid.ch[1][1], 236) << "the second egg in the middle";
  EXPECT_EQ(grid.ch[0][0], 172);
  EXPECT_EQ(grid.texture[2][2], slot(TS_NATURAL_NEST));
}

// A statue shows its pictures from the statue cache, keyed by the statue
// item's picture, material class, the first contained item's quality (or an
// artifact's picture choice) and the planned bit; it gets its art image the
// first time it is drawn.
TEST_F(BuildingKindDrawTest, StatuesAreKeyedForTheStatueCacheAndGetTheirImageWhenSeen)
{
  item_sprite_caches.clear();
  auto *built = make<building_actualst>(BUILDING_TYPE_STATUE, 1);
  auto *statue = new item_statuest(false);
  statue->mat_type = 0;  // an unresolved stone: class 1
  statue->quality = 4;
  // Set on purpose, so that the check after the draw can see it being taken off together with the
  // making of the image.
  statue->flags |= ITEM_FLAG_IN_TILE_RECORD;
  built->add_contained_item(statue);
  draw(*built);
  // An image id of -1 means that no image has been made yet. The test stops here if that is still
  // so, since the key checks below assume a statue with its image.
  ASSERT_NE(statue->image.image_id, -1) << "the image is made on first sight";
  EXPECT_FALSE(statue->flags & ITEM_FLAG_IN_TILE_RECORD);
  // The checks below read the key apart: subject_a in the low 32 bits, the material class in bits
  // 32 and 33, the planned bit at 42, the artifact choice from 44 and the quality from 52.
  const int64_t key = statue_texture_key(*built, *statue, false);
  EXPECT_EQ(key & 0xffffffffll, int64_t(uint32_t(statue->subject_a)));
  EXPECT_EQ((key >> 32) & 3, 1);
  EXPECT_EQ(key >> 52, 4) << "the quality";
  EXPECT_EQ((key >> 42) & 1, 0);
  EXPECT_EQ(item_sprite_caches.statue_textures.count(key), 1u) << "the cache was asked";
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_STATUE)) << "no composed picture: the plain one stays";
  EXPECT_EQ(grid.ch[0][0], 234);

  // An artifact: 6 without artifact pictures, else a choice by its id alone.
  statue->flags |= ITEM_FLAG_MOOD_ARTIFACT;
  statue->id = 77;
  EXPECT_EQ(statue_texture_key(*built, *statue, false) >> 52, 6);
  // A reference into the shared table, so the assignment below changes what statue_texture_key
  // sees. The fixture's destructor puts the whole table back.
  std::vector<int32_t> &artifacts = gps.texture_indices.list[TL_ITEM_STATUE_ARTIFACT];
  artifacts = {1, 2, 3};
  // Repeats the SplitMix64 mixing step on id 77 to work out the expected choice. The upper half of
  // the result modulo 3, plus 1, gives 1 to 3, which leaves 0 to mean that no artifact picture was
  // chosen.
  uint64_t v = 77 + 0x9e3779b97f4a7c15ull;
  v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
  v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
  v ^= v >> 31;
  const int64_t artifact_key = statue_texture_key(*built, *statue, false);
  EXPECT_EQ((artifact_key >> 44) & 0xff, int64_t(uint32_t(v >> 32) % 3 + 1));
  // With a picture chosen, the quality field is 0 instead of the 6 seen above.
  EXPECT_EQ(artifact_key >> 52, 0);
  EXPECT_EQ(statue_texture_key(*built, *statue, false), artifact_key) << "the same from frame to frame";

  // A planned statue keys the statue its construction job brings.
  auto *planned = make<building_actualst>(BUILDING_TYPE_STATUE, 0);
  auto *brought = new item_statuest(false);
  brought->mat_type = 420;  // a plant material: class 0
  jobst *job = new_job();
  job->job_type = JOB_CONSTRUCT_BUILDING;
  job->add_item(brought, 0, -1, -1);
  planned->jobs.push_back(job);
  draw(*planned);
  EXPECT_NE(brought->image.image_id, -1);
  const int64_t planned_key = statue_texture_key(*planned, *brought, true);
  EXPECT_EQ((planned_key >> 42) & 1, 1);
  EXPECT_EQ((planned_key >> 32) & 3, 0);
  EXPECT_EQ(item_sprite_caches.statue_textures.count(planned_key), 1u);
  EXPECT_EQ(grid.texture[0][0], slot(TS_ITEM_STATUE_TRANSLUCENT));
  // The building drops its job pointers before the jobs are cleared. The statue was never added to
  // a building, so the test deletes it itself, after the job that refers to it is gone.
  planned->jobs.clear();
  world.job_handler.clear();
  delete brought;
  item_sprite_caches.clear();
}

// A built hive shows its tool's products picture when something beyond the
// first item is kept in it, its in-use picture when vermin live in it, else
// its hive picture or the tool's own; only items kept in the building count.
TEST_F(BuildingKindDrawTest, AHiveShowsItsProductsItsSwarmOrItsTool)
{
  itemdef_toolst def;
  def.textures.item = 50;
  auto *hive = make<building_actualst>(BUILDING_TYPE_HIVE, 1);
  draw(*hive);
  EXPECT_EQ(grid.texture[0][0], slot(TS_MISSING_BUILDING)) << "no tool";
  auto *tool = new item_toolst(false);
  tool->subtype_def = &def;
  tool->flags |= ITEM_FLAG_IN_BUILDING;
  hive->add_contained_item(tool);
  auto *swarm = new item_verminst(false);
  hive->add_contained_item(swarm);
  auto *honey = new item_barst(false);
  hive->add_contained_item(honey);
  // A picture number of 0 counts as none and lets the next choice in. With 51, 52 and 53 set, kept
  // honey gives 53; without it a kept swarm gives 52; with neither it is 51. In the last row honey
  // is kept but has no picture, and the swarm is not kept, so 51 is shown again.
  struct caset {
    int32_t hive, in_use, products;
    bool swarm_kept, honey_kept;
    int32_t shown;
  } cases[] = {
      {0, 0, 0, true, true, 50},   // the tool's own picture
      {51, 0, 0, true, true, 51},  // no products or in-use picture: the hive
      {51, 52, 53, true, true, 53},
      {51, 52, 53, true, false, 52},
      {51, 52, 53, false, false, 51},  // items not kept in the building do not count
      {51, 52, 0, false, true, 51},
  };
  for (const caset &c : cases) {
    def.textures.hive = c.hive;
    def.textures.hive_in_use = c.in_use;
    def.textures.hive_products = c.products;
    // The flags are overwritten as a whole, so being kept in the building is the one thing that
    // differs between the cases. The items stay in the hive's item list throughout.
    swarm->flags = c.swarm_kept ? uint32_t(ITEM_FLAG_IN_BUILDING) : 0u;
    honey->flags = c.honey_kept ? uint32_t(ITEM_FLAG_IN_BUILDING) : 0u;
    draw(*hive);
    // These numbers come straight from the tool's definition and not from a texture slot, so no
    // 10000 is added.
    EXPECT_EQ(grid.texture[0][0], c.shown) << c.hive << " " << c.in_use << " " << c.products;
    EXPECT_EQ(grid.ch[0][0], 22);
  }
}

// Placed tool furniture shows the planned look of the tool the last of its
// construction jobs brings; without such a job its plain planned picture.
TEST_F(BuildingKindDrawTest, PlacedToolFurnitureShowsTheToolItsJobBrings)
{
  item_sprite_caches.clear();
  itemdef_toolst first_def, last_def;
  first_def.textures.item = 60;
  last_def.textures.item = 61;
  // Links a tool's normal picture with its planned one, so a building that shows 161 must have
  // read the picture 61 from last_def.
  item_sprite_caches.planned_tool_textures = {{60, 160}, {61, 161}};
  auto *box = make<building_actualst>(BUILDING_TYPE_NEST_BOX, 0);
  draw(*box);
  EXPECT_EQ(grid.texture[0][0], slot(TS_MISSING_BUILDING));
  std::vector<itemst *> brought;
  for (itemdef_toolst *def : {&first_def, &last_def}) {
    auto *tool = new item_toolst(false);
    tool->subtype_def = def;
    jobst *job = new_job();
    job->job_type = JOB_CONSTRUCT_BUILDING;
    job->add_item(tool, 0, -1, -1);
    box->jobs.push_back(job);
    brought.push_back(tool);
  }
  // Placed after the two jobs with tools, so simply taking the last job in the list would find
  // nothing. The search has to go on to the last one that brings a tool.
  jobst *other = new_job();  // brings no tool
  other->job_type = JOB_CONSTRUCT_BUILDING;
  box->jobs.push_back(other);
  draw(*box);
  EXPECT_EQ(grid.texture[0][0], 161) << "the last job's tool";
  for (int16_t type : {BUILDING_TYPE_OFFERING_PLACE, BUILDING_TYPE_DISPLAY_FURNITURE, BUILDING_TYPE_BOOKCASE,
                       BUILDING_TYPE_HIVE}) {
    auto *b = make<building_actualst>(type, 0);
    draw(*b);
    // With no job these kinds leave the cell without a texture, unlike the nest box above, which
    // shows the missing-building picture.
    EXPECT_EQ(grid.texture[0][0], 0) << type;
    // Copies the pointers, so both buildings refer to the same jobs. The list is emptied again at
    // the end of the round, before the jobs themselves are cleared.
    b->jobs = box->jobs;
    draw(*b);
    EXPECT_EQ(grid.texture[0][0], 161) << type;
    b->jobs.clear();
  }
  box->jobs.clear();
  world.job_handler.clear();
  // The tools were handed to jobs and never to a building, so they are deleted here, once no job
  // refers to them.
  for (itemst *tool : brought) delete tool;
  item_sprite_caches.clear();
}

}  // namespace
