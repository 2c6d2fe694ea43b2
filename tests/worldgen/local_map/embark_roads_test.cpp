// Roads and tunnels crossing an embark tile: the sides they enter and leave
// by and the arms and exits written for them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "worldgen/local_map/embark_roads.h"
#include "worldgen/world_constructions.h"

namespace {

using tilest = std::initializer_list<std::pair<int16_t, int16_t>>;

// Constructions over a 4 x 4 world; each is given its squares in path order
// with the mid-level tiles it crosses in each.
struct constructions_fixturest {
  world_constructionsst holder;
  constructions_fixturest() { holder.make_construction_grid(4, 4); }

  void add(int16_t kind, std::initializer_list<std::pair<std::pair<int16_t, int16_t>, tilest>> squares,
           int16_t paving = -1)
  {
    world_constructionst *c = make_world_construction(kind).release();
    c->id = holder.next_construction_id++;
    for (const auto &[square, tiles] : squares) {
      world_construction_squarest *s = make_world_construction_square(kind).release();
      s->x = square.first, s->y = square.second;
      s->construction_id = c->id;
      s->item_type = paving;
      for (const auto &[tx, ty] : tiles) s->tile_x.push_back(tx), s->tile_y.push_back(ty);
      holder.cell_of(s->x, s->y)->push_back(s);
      c->construction_squares.push_back(s);
      c->square_x.push_back(s->x);
      c->square_y.push_back(s->y);
    }
    holder.insert_world_construction(c);
  }

  struct resultst {
    road_layout_recordst road;
    construction_layout_recordst tunnel;
    bool road_laid = false, tunnel_exits = false;
  };
  resultst lay_out(int32_t sx, int32_t sy, int32_t mx, int32_t my, bool filled = false)
  {
    resultst r;
    init_road_layout_record(r.road);
    init_construction_layout_record(r.tunnel);
    lay_out_tile_constructions(holder, sx, sy, mx, my, filled, r.road, r.tunnel, r.road_laid, r.tunnel_exits);
    return r;
  }
};

TEST(EmbarkRoads, FreshRecordsCoverNothing)
{
  road_layout_recordst road;
  road.area_x = 7;
  init_road_layout_record(road);
  for (int32_t i = 0; i < 48; ++i) {
    EXPECT_EQ(road.column_low_y[i], -1);
    EXPECT_EQ(road.row_high_x[i], -1);
  }
  EXPECT_EQ(road.area_x, 7);
  EXPECT_EQ(road.area_width, 48);
  EXPECT_EQ(road.area_height, 48);
  construction_layout_recordst tunnel;
  init_construction_layout_record(tunnel);
  EXPECT_EQ(tunnel.tunnel_exit_w, -1);
  EXPECT_EQ(tunnel.tunnel_exit_s, -1);
}

TEST(EmbarkRoads, ATurnFromWestToNorthIsADiagonalUnlessTheSiteLayoutIsFilled)
{
  constructions_fixturest f;
  // Through square (1, 1): from tile (4, 5) east to (5, 5), then north to (5, 4).
  f.add(WORLD_CONSTRUCTION_ROAD, {{{1, 1}, {{4, 5}, {5, 5}, {5, 4}}}}, 3);
  auto r = f.lay_out(1, 1, 5, 5);
  EXPECT_TRUE(r.road_laid);
  EXPECT_EQ(r.road.paving[1], 1);
  EXPECT_EQ(r.road.row_low_x[0], 21);
  EXPECT_EQ(r.road.row_high_x[0], 27);
  EXPECT_EQ(r.road.row_low_x[21], 0);
  EXPECT_EQ(r.road.row_high_x[21], 6);
  EXPECT_EQ(r.road.row_low_x[27], 0);
  EXPECT_EQ(r.road.row_high_x[27], 0);
  EXPECT_EQ(r.road.row_low_x[28], -1);
  EXPECT_EQ(r.road.column_low_y[0], -1);

  auto straight = f.lay_out(1, 1, 5, 5, true);
  for (int32_t x = 0; x <= 27; ++x) {
    EXPECT_EQ(straight.road.column_low_y[x], 21);
    EXPECT_EQ(straight.road.column_high_y[x], 27);
  }
  EXPECT_EQ(straight.road.column_low_y[28], -1);
  for (int32_t y = 0; y <= 27; ++y) {
    EXPECT_EQ(straight.road.row_low_x[y], 21);
    EXPECT_EQ(straight.road.row_high_x[y], 27);
  }
  EXPECT_EQ(straight.road.row_low_x[28], -1);
}

TEST(EmbarkRoads, SidesFromNeighboursAndSquares)
{
  constructions_fixturest f;
  // Road 1 starts at (2, 2) of square (0, 0) and runs east; its last tile in
  // square (0, 0) is (15, 2), and it goes on south into square (0, 1).
  f.add(WORLD_CONSTRUCTION_ROAD, {{{0, 0}, {{2, 2}, {3, 2}, {15, 2}}}, {{0, 1}, {{9, 0}}}});
  // A tunnel straight east-west through (7, 7) of square (2, 2).
  f.add(WORLD_CONSTRUCTION_TUNNEL, {{{2, 2}, {{6, 7}, {7, 7}, {8, 7}}}});
  // A bridge listed over (3, 3) of square (3, 3).
  f.add(WORLD_CONSTRUCTION_BRIDGE, {{{3, 3}, {{2, 3}, {3, 3}, {4, 3}}}});

  auto first = f.lay_out(0, 0, 2, 2);  // only a successor: one arm east
  EXPECT_EQ(first.road.column_low_y[47], 21);
  EXPECT_EQ(first.road.column_low_y[20], -1);
  EXPECT_EQ(first.road.row_low_x[0], -1);

  // From the west, on south into the next square: the south-west turn.
  auto last = f.lay_out(0, 0, 15, 2);
  EXPECT_EQ(last.road.row_low_x[47], 20);
  EXPECT_EQ(last.road.row_high_x[21], 0);

  // The only tile of its square with the next square south: S alone, however
  // the road goes on inside that square.
  f.add(WORLD_CONSTRUCTION_ROAD, {{{1, 0}, {{9, 9}}}, {{1, 1}, {{2, 0}, {2, 1}}}});
  auto south = f.lay_out(1, 0, 9, 9);
  EXPECT_EQ(south.road.row_low_x[21], 21);
  EXPECT_EQ(south.road.row_high_x[47], 27);
  EXPECT_EQ(south.road.row_low_x[20], -1);
  for (int32_t x = 0; x < 48; ++x) EXPECT_EQ(south.road.column_low_y[x], -1);

  auto tunnel = f.lay_out(2, 2, 7, 7);
  EXPECT_TRUE(tunnel.tunnel_exits);
  EXPECT_FALSE(tunnel.road_laid);
  EXPECT_EQ(tunnel.tunnel.tunnel_exit_w, 24);
  EXPECT_EQ(tunnel.tunnel.tunnel_exit_e, 24);
  EXPECT_EQ(tunnel.tunnel.tunnel_exit_n, -1);
  EXPECT_EQ(tunnel.tunnel.tunnel_exit_s, -1);

  auto bridge = f.lay_out(3, 3, 3, 3);
  EXPECT_FALSE(bridge.road_laid);
  EXPECT_FALSE(bridge.tunnel_exits);
}

}  // namespace
