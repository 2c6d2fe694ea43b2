// River channel decisions: the crossings read from the region details, the
// rim of an outline, the spring tiles of a one-edge channel and the block
// columns a row touches.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/river_channel.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

namespace {

std::unique_ptr<region_detailsst> no_rivers()
{
  auto details = std::make_unique<region_detailsst>();
  for (auto &column : details->river_y_start)
    for (int16_t &v : column) v = -30000;
  for (auto &column : details->river_x_start)
    for (int16_t &v : column) v = -30000;
  return details;
}

TEST(RiverChannel, CrossingsOfTheFourEdges)
{
  auto details = no_rivers();
  EXPECT_FALSE(read_river_crossings(*details, 3, 4).any);
  EXPECT_EQ(read_river_crossings(*details, 3, 4).water_level, 30000);
  // North edge of (3, 4), 19 across; its east edge (column 4), 20 across.
  details->river_y_start[3][4] = 10, details->river_y_end[3][4] = 29;
  details->river_y_dir[3][4] = 1, details->river_y_level[3][4] = 130;
  auto c = read_river_crossings(*details, 3, 4);
  EXPECT_TRUE(c.any);
  EXPECT_FALSE(c.wide) << "19 across is not wide";
  EXPECT_EQ(c.flow[0], 1);
  EXPECT_EQ(c.flow_count, 1);
  EXPECT_EQ(c.water_level, 130);
  details->river_x_start[4][4] = 5, details->river_x_end[4][4] = 25;
  details->river_x_dir[4][4] = 1, details->river_x_level[4][4] = 128;
  c = read_river_crossings(*details, 3, 4);
  EXPECT_TRUE(c.wide) << "20 across is wide";
  EXPECT_EQ(c.start[3], 5);
  EXPECT_EQ(c.flow[3], 1);
  EXPECT_EQ(c.flow_count, 2);
  EXPECT_EQ(c.water_level, 128) << "the lowest level over the crossed edges";
  // The same crossings seen from the neighbours: the south edge of (3, 3)
  // and the west edge of (4, 4).
  EXPECT_EQ(read_river_crossings(*details, 3, 3).start[1], 10);
  EXPECT_EQ(read_river_crossings(*details, 4, 4).start[2], 5);
}

TEST(RiverChannel, TheTilesOutdoorRiverFeature)
{
  world_datast data;
  data.allocate(4, 4);
  data.chunk_index.assign(1, std::vector<chunk_index_entryst *>(1, nullptr));
  auto *chunk = new chunk_index_entryst();
  chunk->block = std::make_unique<feature_blockst>();
  auto &list = chunk->block->squares[2][1];
  list.push_back(make_feature_init(FEATURE_OUTDOOR_RIVER));
  list.push_back(make_feature_init(FEATURE_CAVE));
  list.push_back(make_feature_init(FEATURE_OUTDOOR_RIVER));
  data.chunk_index[0][0] = chunk;
  auto details = no_rivers();
  details->pos_x = 2, details->pos_y = 1;
  EXPECT_EQ(find_tile_river_feature(data, *details, 5, 6), -1) << "no entries";
  auto add = [&](int16_t local) {
    auto *entry = new feature_layer_entryst();
    entry->local_feature = local;
    details->feature_layers[5][6].push_back(entry);
  };
  add(1);
  add(-1);
  EXPECT_EQ(find_tile_river_feature(data, *details, 5, 6), -1) << "a cave and an entry without a local feature";
  add(0);
  add(2);
  add(1);
  EXPECT_EQ(find_tile_river_feature(data, *details, 5, 6), 2) << "the last river entry";
  add(7);
  EXPECT_EQ(find_tile_river_feature(data, *details, 5, 6), 2) << "an index past the list";
  details->clear_feature_layers();
}

struct outline {
  int32_t first[48], last[48];
  outline()
  {
    for (int32_t y = 0; y < 48; ++y) first[y] = last[y] = -1;
  }
};

TEST(RiverChannel, RimOfAnOutline)
{
  // A straight channel from x 10 to 20 down every row.
  outline straight;
  for (int32_t y = 0; y < 48; ++y) straight.first[y] = 10, straight.last[y] = 20;
  EXPECT_TRUE(river_tile_on_rim(straight.first, straight.last, 10, 5));
  EXPECT_TRUE(river_tile_on_rim(straight.first, straight.last, 20, 5));
  EXPECT_FALSE(river_tile_on_rim(straight.first, straight.last, 15, 5));
  EXPECT_FALSE(river_tile_on_rim(straight.first, straight.last, 15, 0)) << "no rim beyond the tile";
  EXPECT_FALSE(river_tile_on_rim(straight.first, straight.last, 15, 47));
  // A row across the whole tile has no rim unless a neighbouring row ends
  // short of it.
  outline across;
  for (int32_t y = 0; y < 48; ++y) across.first[y] = 0, across.last[y] = 47;
  EXPECT_FALSE(river_tile_on_rim(across.first, across.last, 0, 10));
  EXPECT_FALSE(river_tile_on_rim(across.first, across.last, 47, 10));
  across.first[11] = 5;
  EXPECT_TRUE(river_tile_on_rim(across.first, across.last, 5, 10));
  EXPECT_TRUE(river_tile_on_rim(across.first, across.last, 4, 10));
  EXPECT_FALSE(river_tile_on_rim(across.first, across.last, 6, 10));
  // A row beside a row without channel is all rim.
  across.first[12] = across.last[12] = -1;
  EXPECT_TRUE(river_tile_on_rim(across.first, across.last, 30, 13));
}

TEST(RiverChannel, SpringTilesOfAOneEdgeChannel)
{
  outline o;
  for (int32_t y = 3; y <= 40; ++y) o.first[y] = 10 + y / 10, o.last[y] = 20 + y / 10;
  struct spring_case {
    int32_t edge;
    bool away;
    int32_t x, y;
    bool source;
  };
  const spring_case cases[] = {
      {0, false, 12, 3, true},  {0, false, 12, 4, false}, {0, true, 12, 40, true},
      {1, false, 12, 40, true}, {1, true, 12, 3, true},   {2, false, 10, 20, true},
      {2, true, 24, 20, true},  {3, false, 24, 20, true}, {3, true, 10, 20, true},
      {3, true, 11, 20, false},
  };
  for (const spring_case &c : cases)
    EXPECT_EQ(river_source_tile(o.first, o.last, c.edge, c.x, c.y, c.away), c.source)
        << c.edge << " " << c.away << " " << c.x << "," << c.y;
  outline empty;
  EXPECT_FALSE(river_source_tile(empty.first, empty.last, 0, 0, 0, false));
}

TEST(RiverChannel, BlockColumnsOfARow)
{
  EXPECT_EQ(river_row_block_columns(-1, -1), 0u);
  EXPECT_EQ(river_row_block_columns(3, 15), 1u);
  EXPECT_EQ(river_row_block_columns(15, 16), 3u);
  EXPECT_EQ(river_row_block_columns(20, 31), 2u);
  EXPECT_EQ(river_row_block_columns(31, 32), 6u);
  EXPECT_EQ(river_row_block_columns(0, 47), 7u);
  EXPECT_EQ(river_row_block_columns(40, 47), 4u);
}

river_crossingsst crossings(std::initializer_list<std::array<int32_t, 4>> edges)
{
  // {edge, start, end, flow}
  river_crossingsst c;
  for (const auto &edge : edges) {
    c.any = true;
    c.start[edge[0]] = int16_t(edge[1]);
    c.end[edge[0]] = int16_t(edge[2]);
    c.flow[edge[0]] = edge[3];
    c.water_level = 120;
  }
  return c;
}

river_outline_recordst outline_of(const river_crossingsst &c)
{
  river_outline_recordst record;
  init_river_outline_record(record);
  outline_river_between_crossings(world, c, false, 3, record);
  return record;
}

TEST(RiverChannel, StraightBanksUnderAConstruction)
{
  // No crossing: the record stays empty.
  river_outline_recordst record = outline_of(river_crossingsst{});
  for (int32_t y = 0; y < 48; ++y) EXPECT_EQ(record.row_first_x[y], -1);
  EXPECT_EQ(record.water_level, -30000);
  // Only the north edge: rows 0..46 hold its stretch, row 47 nothing.
  record = outline_of(crossings({{0, 20, 26, 1}}));
  EXPECT_EQ(record.row_first_x[0], 20);
  EXPECT_EQ(record.row_last_x[46], 26);
  EXPECT_EQ(record.row_first_x[47], -1);
  EXPECT_EQ(record.flow_direction[0], 1);
  EXPECT_EQ(record.local_feature, 3);
  EXPECT_EQ(record.water_level, 120);
  // Only the south edge: rows 1..47.
  record = outline_of(crossings({{1, 5, 9, 1}}));
  EXPECT_EQ(record.row_first_x[0], -1);
  EXPECT_EQ(record.row_first_x[1], 5);
  EXPECT_EQ(record.row_last_x[47], 9);
  // Only the west edge: x 0 to 46; only the east edge: x 1 to 47.
  record = outline_of(crossings({{2, 12, 18, -1}}));
  EXPECT_EQ(record.row_first_x[12], 0);
  EXPECT_EQ(record.row_last_x[18], 46);
  EXPECT_EQ(record.row_first_x[11], -1);
  EXPECT_EQ(record.row_first_x[19], -1);
  record = outline_of(crossings({{3, 12, 18, -1}}));
  EXPECT_EQ(record.row_first_x[15], 1);
  EXPECT_EQ(record.row_last_x[15], 47);
}

TEST(RiverChannel, NorthToSouthBanksFollowTheRasterisedLines)
{
  const river_outline_recordst record = outline_of(crossings({{0, 10, 14, 1}, {1, 30, 34, 1}}));
  int32_t west[48], east[48];
  compute_line_2d(world, 10, 0, 30, 47);
  for (int32_t k = 0; k < 48; ++k) west[k] = world.path_state.points().entries[0][k].x;
  compute_line_2d(world, 14, 0, 34, 47);
  for (int32_t k = 0; k < 48; ++k) east[k] = world.path_state.points().entries[0][k].x;
  for (int32_t y = 0; y < 48; ++y) {
    EXPECT_EQ(record.row_first_x[y], west[y]) << y;
    EXPECT_EQ(record.row_last_x[y], east[y]) << y;
    EXPECT_NEAR(record.row_first_x[y], 10 + 20.0 * y / 47, 1.0) << y;
  }
}

TEST(RiverChannel, CornerBanksRunToTheBorderWhereTheFirstLineEnds)
{
  // North and west crossed, west stretch 20..30: the rows below the first
  // bank's end (at row 20) reach the west border.
  const river_outline_recordst record = outline_of(crossings({{0, 10, 16, 1}, {2, 20, 30, -1}}));
  EXPECT_EQ(record.row_first_x[0], 10);
  EXPECT_EQ(record.row_last_x[0], 16);
  for (int32_t y = 21; y <= 30; ++y) EXPECT_EQ(record.row_first_x[y], 0) << y;
  EXPECT_EQ(record.row_first_x[31], -1) << "rows below the stretch stay empty";
  // South and east crossed: rows above the first bank's end reach the east
  // border.
  const river_outline_recordst south_east = outline_of(crossings({{1, 30, 36, 1}, {3, 20, 28, 1}}));
  EXPECT_EQ(south_east.row_first_x[47], 30);
  EXPECT_EQ(south_east.row_last_x[47], 36);
  for (int32_t y = 20; y < 28; ++y) EXPECT_EQ(south_east.row_last_x[y], 47) << y;
  EXPECT_EQ(south_east.row_first_x[19], -1);
  // West and east crossed: the border rows of each crossing reach its edge.
  const river_outline_recordst across = outline_of(crossings({{2, 10, 14, 1}, {3, 30, 34, 1}}));
  for (int32_t y = 10; y <= 14; ++y) EXPECT_EQ(across.row_first_x[y], 0) << y;
  for (int32_t y = 30; y <= 34; ++y) EXPECT_EQ(across.row_last_x[y], 47) << y;
}

}  // namespace
