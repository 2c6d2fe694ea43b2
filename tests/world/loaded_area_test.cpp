// Moving the load window: what is dropped, shifted, kept and loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "history/world_site.h"
#include "support/local_map.h"
#include "world/block_square_events.h"
#include "world/loaded_area.h"
#include "world/plant.h"
#include "world/support_columns.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Moves the load window over a world of 6 x 4 regions and checks what is dropped, shifted, kept
// and built. A region is 16 mid-level tiles wide, and a mid-level tile is 48 local tiles or 3
// blocks wide. The fixture replaces the loading services with ones that record their calls and
// build plain marked blocks. A test sets a centre or passes a window, calls update_loaded_area,
// and compares the window, the blocks and the recorded calls. The services are shared state, so
// the destructor puts them back.
struct loaded_area_test : local_map_test {
  // The world mid-level tiles built, in order.
  std::vector<std::pair<int32_t, int32_t>> built;
  std::vector<int16_t> realized;  // the types of the sites loaded, in order
  std::vector<int32_t> leave_modes, reset_modes;

  loaded_area_test()
  {
    auto *data = new world_datast();
    world.world_data = data;
    data->allocate(6, 4);
    for (int32_t x = 0; x < 6; ++x)
      for (int32_t y = 0; y < 4; ++y) {
        int16_t *v = data->square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 110;
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
      }
    data->build_regions();
    // A fixed seed gives the same edge seeds on each run, and the pop hands the random numbers
    // back to the generator used before.
    push_random_seed(11);
    data->edge_seeds.make(6, 4);
    pop_random_generator();
    world.region_x = world.region_y = world.region_z = -1;

    loaded_area_servicesst &s = loaded_area_services();
    // A tile's blocks carry its world mid-level x and y in their first tile
    // type and temperature, so that a test can tell where each came from.
    s.materialize_mid_tile = [this](worldst &w, region_detailsst &details, int32_t mx, int32_t my) {
      const int32_t gx = details.pos_x * 16 + mx, gy = details.pos_y * 16 + my;
      built.emplace_back(gx, gy);
      // World position becomes local position by taking off the window's start. Tile 37 in a
      // window starting at 36 begins at local x 48.
      const int32_t x0 = (gx - w.region_x) * 48, y0 = (gy - w.region_y) * 48;
      for (int32_t bx = x0; bx < x0 + 48; bx += 16)
        for (int32_t by = y0; by < y0 + 48; by += 16) {
          // The index runs along y first. With 9 blocks a side, the column at (48, 48) is entry 3
          // * 9 + 3 = 30. The reference is to the slot itself, so the assignment below fills the
          // index.
          map_block_columnst *&column = w.column_index[(size_t)(bx / 16) * w.block_count_y + by / 16];
          column = new map_block_columnst();
          column->map_pos_x = int16_t(bx);
          column->map_pos_y = int16_t(by);
          w.block_columns.push_back(column);
          for (int32_t z = 0; z < w.map_size_z; ++z) {
            map_blockst *block = ensure_map_block(w, int16_t(bx), int16_t(by), int16_t(z));
            block->tiletype[0][0] = uint16_t(gx);
            block->temperature[0][0] = uint16_t(gy);
          }
        }
    };
    s.realize_site = [this](worldst &, world_sitest &site) { realized.push_back(site.type); };
    s.units_leave_play = [this](worldst &, int32_t mode, world_sitest *) { leave_modes.push_back(mode); };
    s.reset_state = [this](worldst &, int32_t mode) { reset_modes.push_back(mode); };
  }

  ~loaded_area_test() override
  {
    // The services hold functions that captured this fixture, so they must be replaced before it
    // is gone.
    reset_loaded_area_services();
    for (world_sitest *site : world.world_data->sites) delete site;
    world.world_data->sites.clear();
    // The three coordinate lists and the events run in parallel, one entry each, and have to be
    // emptied together.
    world.stored_spoor.block_x.clear();
    world.stored_spoor.block_y.clear();
    world.stored_spoor.block_z.clear();
    for (auto *event : world.stored_spoor.events) delete event;
    world.stored_spoor.events.clear();
    // A plant takes itself off the world's lists as it goes.
    while (!world.plants.empty()) delete world.plants.back();
  }

  // Splits a world mid-level position into region and remainder: 37 becomes region 2, tile 5, and
  // 21 becomes region 1, tile 5.
  static void centre_on(int32_t gx, int32_t gy)
  {
    world.world_data->loaded_region_x = gx / 16;
    world.world_data->loaded_region_mid_x = gx % 16;
    world.world_data->loaded_region_y = gy / 16;
    world.world_data->loaded_region_mid_y = gy % 16;
  }

  // Every block stands where its tile lies in the world.
  static void expect_blocks_in_place()
  {
    for (map_blockst *block : world.map_blocks) {
      // The mark made at building must agree with the window's start plus the block's local tile.
      // A block at x 96 in a window from 36 gives 38; after a step east it stands at 48 in a
      // window from 37, again 38. A block shifted without the window, or the reverse, fails.
      ASSERT_EQ(world.region_x + block->map_pos.x / 48, block->tiletype[0][0]);
      ASSERT_EQ(world.region_y + block->map_pos.y / 48, block->temperature[0][0]);
      ASSERT_EQ(world.get_map_block(block->map_pos.x, block->map_pos.y, block->map_pos.z), block);
    }
  }

  world_sitest *add_site(int16_t type, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
  {
    auto *site = new world_sitest();
    site->type = type;
    site->global_x1 = x1, site->global_x2 = x2, site->global_y1 = y1, site->global_y2 = y2;
    // The id is the site's place in the list at the time it is added, counted from 0.
    site->id = int32_t(world.world_data->sites.size());
    world.world_data->sites.push_back(site);
    return site;
  }
};

}  // namespace

TEST_F(loaded_area_test, StepEastDropsOneColumnShiftsAndLoadsOne)
{
  centre_on(37, 21);
  update_loaded_area(world, nullptr, false);
  // The window reaches one tile to each side of the centre, so 36 to 38 and 20 to 22. That is 3 *
  // 48 = 144 local tiles a side and 9 tiles to build.
  EXPECT_EQ(world.region_x, 36);
  EXPECT_EQ(world.region_y, 20);
  EXPECT_EQ(world.map_size_x, 144);
  EXPECT_EQ(world.map_size_y, 144);
  EXPECT_GT(world.map_size_z, 0);
  EXPECT_EQ(built.size(), 9u);
  expect_blocks_in_place();
  // The stay box: the centre tile and 7 tiles around it.
  const int16_t *box = world.world_data->adventure_free_box;
  // The centre tile covers local 48 to 95, so the box runs from 48 - 7 = 41 to 95 + 7 = 102.
  EXPECT_EQ(box[0], 41);
  EXPECT_EQ(box[1], 41);
  EXPECT_EQ(box[2], 102);
  EXPECT_EQ(box[3], 102);
  EXPECT_EQ(leave_modes, std::vector<int32_t>{0});
  EXPECT_EQ(reset_modes, std::vector<int32_t>{1});

  // A plant in the middle column and spoor in the western one.
  auto *plant = new plantst();
  // Local x 60 lies in world tile 37, which stays loaded after the step east. The spoor's block at
  // x 16 lies in tile 36, which is dropped.
  plant->pos.x = 60, plant->pos.y = 70, plant->pos.z = 1;
  world.plants.push_back(plant);
  auto *spoor = new block_square_event_spoorst();
  world.get_map_block(16, 16, 2)->block_events.push_back(spoor);
  const size_t blocks = world.map_blocks.size();

  built.clear();
  centre_on(38, 21);
  update_loaded_area(world, nullptr, false);
  EXPECT_EQ(world.region_x, 37);
  EXPECT_EQ(world.map_size_x, 144);
  const std::vector<std::pair<int32_t, int32_t>> east = {{39, 20}, {39, 21}, {39, 22}};
  std::vector<std::pair<int32_t, int32_t>> got = built;
  // Sorted before comparing, so the order in which the tiles are built is left open.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, east) << "only the new eastern column is built";
  EXPECT_EQ(world.map_blocks.size(), blocks);
  expect_blocks_in_place();
  EXPECT_EQ(plant->pos.x, 12) << "every local x drops by 48";
  EXPECT_EQ(plant->pos.y, 70);
  ASSERT_EQ(world.stored_spoor.events.size(), 1u);
  // The same object is expected, not a copy: the spoor moves from its block to the store before
  // the block goes.
  EXPECT_EQ(world.stored_spoor.events[0], spoor);
  // Stored spoor keeps world block coordinates, 3 blocks to a tile. Local x 16 is block 1 of tile
  // 36, which gives 109; in y it is 20 * 3 + 1 = 61. The old window start has to be used for this,
  // not the new one.
  EXPECT_EQ(world.stored_spoor.block_x[0], 36 * 3 + 1);
  EXPECT_EQ(world.stored_spoor.block_y[0], 20 * 3 + 1);
  EXPECT_EQ(world.stored_spoor.block_z[0], world.region_z + 2);
  EXPECT_EQ(box[0], 41);

  // An unchanged window moves nothing and builds nothing.
  built.clear();
  const int32_t z = world.region_z;
  update_loaded_area(world, nullptr, false);
  EXPECT_TRUE(built.empty());
  EXPECT_EQ(world.region_x, 37);
  EXPECT_EQ(world.region_z, z);
  EXPECT_EQ(plant->pos.x, 12);
  expect_blocks_in_place();
}

TEST_F(loaded_area_test, WindowIsClippedToTheWorld)
{
  centre_on(0, 63);  // the world's west edge and south-west corner
  update_loaded_area(world, nullptr, false);
  // The world has 96 x 64 mid-level tiles. Around (0, 63) the window would be -1 to 1 by 62 to 64,
  // and clipping leaves 0 to 1 by 62 to 63, or 2 x 2 tiles.
  EXPECT_EQ(world.region_x, 0);
  EXPECT_EQ(world.region_y, 62);
  EXPECT_EQ(world.map_size_x, 96);
  EXPECT_EQ(world.map_size_y, 96);
  EXPECT_EQ(built.size(), 4u);
  // The stay box follows the centre, not the window's middle.
  EXPECT_EQ(world.world_data->adventure_free_box[0], -7);
  // In y the centre is the window's second tile, starting at 48, hence 41. In x it is the first,
  // starting at 0, hence -7, which lies off the map.
  EXPECT_EQ(world.world_data->adventure_free_box[1], 41);
}

TEST_F(loaded_area_test, SitesWidenTheWindowAndTheKeepsteadLoadsLast)
{
  world_sitest *keep = add_site(0, 20, 22, 20, 21);
  world_sitest *town = add_site(6, 21, 23, 21, 21);
  world_sitest *cave = add_site(1, 21, 21, 21, 21);  // never loaded with the window
  world_sitest *far = add_site(7, 60, 61, 10, 10);
  std::swap(world.world_data->sites[0], world.world_data->sites[3]);  // the keepstead last in the list
  (void)keep;
  const int32_t window[4] = {21, 21, 21, 21};
  // The window asked for is the single tile (21, 21). The keepstead reaches from 20 to 22 and the
  // town from 21 to 23, so together they stretch it to 20 to 23 in x.
  update_loaded_area(world, window, false);
  EXPECT_EQ(realized, (std::vector<int16_t>{6, 0}));
  EXPECT_EQ(world.region_x, 20);
  EXPECT_EQ(world.map_size_x, 4 * 48) << "widened to both sites";
  EXPECT_TRUE(town->flags & WORLD_SITE_IN_MAP);
  // The cave lies inside the window and is left out because of its type, while the far site is
  // left out because of its place.
  EXPECT_FALSE(cave->flags & WORLD_SITE_IN_WINDOW);
  EXPECT_FALSE(far->flags & WORLD_SITE_IN_WINDOW);

  // A loaded site is not loaded again.
  realized.clear();
  update_loaded_area(world, window, false);
  EXPECT_TRUE(realized.empty());
}

TEST_F(loaded_area_test, ASiteIsReadFromItsFileOnEnteringAndWrittenOnLeaving)
{
  // The default site loading, with a site file standing in for the ground.
  loaded_area_servicesst fixture = loaded_area_services();
  // The fixture's services are copied first, then the reset brings back the default realize_site.
  // Only that one goes into the copy, so the recording services stay in use around it.
  reset_loaded_area_services();
  fixture.realize_site = loaded_area_services().realize_site;
  loaded_area_services() = fixture;
  std::vector<int32_t> read, written;
  size_t blocks_at_export = 0;
  loaded_area_services().load_site_file = [&](worldst &w, world_sitest &site) {
    read.push_back(site.id);
    // Leaves one block on the map, so there is something for the export to find later. Returning
    // true reports that the file was read, and the test then expects no tile to be built.
    ensure_map_block(w, 0, 0, 0);
    return true;
  };
  loaded_area_services().export_site_file = [&](worldst &w, world_sitest &site) {
    written.push_back(site.id);
    // Counted during the export itself, to show that the blocks have not been dropped yet at that
    // point.
    blocks_at_export = w.map_blocks.size();
  };
  world_sitest *town = add_site(6, 21, 21, 21, 21);
  const int32_t window[4] = {21, 21, 21, 21};
  update_loaded_area(world, window, false);
  EXPECT_EQ(read, std::vector<int32_t>{town->id});
  EXPECT_TRUE(built.empty()) << "the file brought the site's ground";
  EXPECT_TRUE(town->flags & WORLD_SITE_MAP_MADE);
  EXPECT_TRUE(town->flags & WORLD_SITE_IN_MAP);

  // Moving away writes the site while the map still holds it, once.
  const size_t blocks_before = world.map_blocks.size();
  ASSERT_GT(blocks_before, 0u);
  // The window is given as x from, x to, y from, y to. Tile 40 is well clear of the town at 21, so
  // the town has to leave.
  const int32_t away[4] = {40, 40, 21, 21};
  update_loaded_area(world, away, false);
  EXPECT_EQ(written, std::vector<int32_t>{town->id});
  EXPECT_EQ(blocks_at_export, blocks_before);
  EXPECT_FALSE(town->flags & WORLD_SITE_IN_MAP);
  update_loaded_area(world, away, false);
  EXPECT_EQ(written.size(), 1u);
}

TEST_F(loaded_area_test, UnloadEmptiesTheGameWithoutMovingTheMap)
{
  centre_on(37, 21);
  update_loaded_area(world, nullptr, false);
  // The load above has recorded its own modes, 0 and 1. Clearing them leaves only those of the
  // unload, which are 2 for both services.
  leave_modes.clear(), reset_modes.clear();
  update_loaded_area(world, nullptr, true);
  EXPECT_EQ(leave_modes, std::vector<int32_t>{2});
  EXPECT_EQ(reset_modes, std::vector<int32_t>{2});
  EXPECT_EQ(world.region_x, 36);
  EXPECT_EQ(world.map_size_x, 144);
  // The window numbers stay as they were, but no mid-level tile may still be marked as loaded or
  // as having its blocks made.
  for (region_detailsst *details : world.world_data->region_details)
    for (auto &column : details->biome_source)
      for (uint8_t status : column) ASSERT_EQ(status & (MID_TILE_IN_LOADED_AREA | MID_TILE_BLOCKS_MADE), 0);
}
