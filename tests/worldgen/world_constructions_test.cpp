// World constructions: found by id in their sorted list, the tiles they
// mark, and the holder saved and read back with or without its grid.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/compressed_file.h"
#include "worldgen/world_constructions.h"

namespace {

// Links one new square both ways: the holder's grid cell and the construction's own list get the
// same pointer, and square_x and square_y gain an entry at the same index as that list. The holder
// needs its grid first, with x and y inside it, because the result of cell_of is used unchecked.
world_construction_squarest *add_square(world_constructionsst &holder, world_constructionst &construction, int16_t x,
                                        int16_t y, std::initializer_list<std::pair<int16_t, int16_t>> tiles)
{
  world_construction_squarest *square = make_world_construction_square(construction.get_type()).release();
  square->x = x;
  square->y = y;
  square->construction_id = construction.id;
  // The three tile vectors run in parallel, so each tile adds one entry to every one of them.
  for (auto [tx, ty] : tiles) {
    square->tile_x.push_back(tx);
    square->tile_y.push_back(ty);
    square->tile_value.push_back(24);
  }
  holder.cell_of(x, y)->push_back(square);
  construction.construction_squares.push_back(square);
  construction.square_x.push_back(x);
  construction.square_y.push_back(y);
  return square;
}

// The id has to be new to the holder, since inserting one already present returns false. The raw
// pointer comes back so that a test can go on filling in the construction after the insert.
world_constructionst *add_construction(world_constructionsst &holder, int16_t kind, int32_t id)
{
  world_constructionst *construction = make_world_construction(kind).release();
  construction->id = id;
  EXPECT_TRUE(holder.insert_world_construction(construction));
  return construction;
}

TEST(WorldConstructions, FoundByIdAndInsertedInOrder)
{
  world_constructionsst holder;
  holder.make_construction_grid(17, 17);
  EXPECT_EQ(holder.chunk_columns, 2);
  // Inserted out of order on purpose: the list becomes 3, 5, 9, and the later 4 has to land at
  // index 1.
  for (int32_t id : {3, 9, 5}) add_construction(holder, WORLD_CONSTRUCTION_ROAD, id);
  EXPECT_EQ(holder.find_world_construction(5)->id, 5);
  EXPECT_EQ(holder.find_world_construction(4), nullptr);
  EXPECT_EQ(holder.find_world_construction(-1), nullptr);
  // Stays in its unique_ptr and is passed with get(), because a refused insert leaves the object
  // with the caller, which frees it at the end of the test.
  std::unique_ptr<world_constructionst> again = make_world_construction(WORLD_CONSTRUCTION_ROAD);
  again->id = 5;
  EXPECT_FALSE(holder.insert_world_construction(again.get())) << "an id already there";
  add_construction(holder, WORLD_CONSTRUCTION_WALL, 4);
  ASSERT_EQ(holder.construction_list.size(), 4u);
  EXPECT_EQ(holder.construction_list[1]->id, 4);
  EXPECT_EQ(make_world_construction(7), nullptr);
  holder.clear();
  EXPECT_EQ(holder.next_construction_id, 1);
  EXPECT_TRUE(holder.construction_list.empty());
}

// All four constructions share world square (20, 5) but use different tiles, so each mark can be
// traced to one kind. Roads and tunnels both mark 1 and the flag picks between them; bridges mark
// 2 either way.
TEST(WorldConstructions, BridgesAndRoadsMarkTheirTiles)
{
  world_constructionsst holder;
  holder.make_construction_grid(33, 33);
  world_constructionst *road = add_construction(holder, WORLD_CONSTRUCTION_ROAD, 1);
  world_constructionst *bridge = add_construction(holder, WORLD_CONSTRUCTION_BRIDGE, 2);
  world_constructionst *tunnel = add_construction(holder, WORLD_CONSTRUCTION_TUNNEL, 3);
  world_constructionst *wall = add_construction(holder, WORLD_CONSTRUCTION_WALL, 4);
  add_square(holder, *road, 20, 5, {{1, 1}, {2, 1}});
  add_square(holder, *bridge, 20, 5, {{3, 1}});
  add_square(holder, *tunnel, 20, 5, {{4, 4}});
  add_square(holder, *wall, 20, 5, {{5, 5}});
  int16_t tiles[16][16] = {};
  holder.mark_construction_tiles(20, 5, false, tiles);
  EXPECT_EQ(tiles[1][1], 1);
  EXPECT_EQ(tiles[2][1], 1);
  EXPECT_EQ(tiles[3][1], 2);
  EXPECT_EQ(tiles[4][4], 0) << "no tunnels asked for";
  EXPECT_EQ(tiles[5][5], 0) << "walls are never marked";
  // A fresh array, because marks left by the first call would hide whether the road is skipped
  // this time.
  int16_t under[16][16] = {};
  holder.mark_construction_tiles(20, 5, true, under);
  EXPECT_EQ(under[1][1], 0);
  EXPECT_EQ(under[4][4], 1);
  EXPECT_EQ(under[3][1], 2);
}

TEST(WorldConstructions, HolderReadsBackWithAndWithoutItsGrid)
{
  for (bool with_grid : {true, false}) {
    world_constructionsst holder;
    holder.make_construction_grid(17, 17);
    world_constructionst *bridge = add_construction(holder, WORLD_CONSTRUCTION_BRIDGE, 7);
    bridge->name.firstname = "Old Span";
    bridge->name.has_name = true;
    world_construction_squarest *square = add_square(holder, *bridge, 3, 4, {{0, 15}});
    square->carried_construction_id = 6;
    square->mat_index = 12;
    // One above the only id in use, and different from the 1 that clear() leaves, so the check
    // after reading shows the number came from the file.
    holder.next_construction_id = 8;
    // Drops the grid while the bridge's own list still points at the square. With no cells left to
    // hold it, the bridge is flagged as the owner, and the square has to be written and read
    // through the bridge.
    if (!with_grid) {
      for (auto &cell : holder.square_grid) cell.clear();
      holder.square_grid.clear();
      bridge->owns_squares = true;
    }
    compressed_filest out;
    ASSERT_TRUE(out.open("constructions.dat", false));
    holder.write_file(out);
    // Closed before the same path is opened for reading, so that everything written is in the file
    // by then.
    out.close();
    world_constructionsst back;
    compressed_filest in;
    ASSERT_TRUE(in.open("constructions.dat", true));
    ASSERT_TRUE(back.read_file(in)) << in.error_text();
    EXPECT_EQ(back.has_grid(), with_grid);
    EXPECT_EQ(back.next_construction_id, 8);
    const world_constructionst *read = back.find_world_construction(7);
    // ASSERT here and on the size below, since the lines that follow dereference the pointer and
    // index element 0.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_type(), WORLD_CONSTRUCTION_BRIDGE);
    EXPECT_EQ(read->get_name()->firstname, "Old Span");
    ASSERT_EQ(read->construction_squares.size(), 1u);
    EXPECT_EQ(read->construction_squares[0]->carried_construction_id, 6);
    EXPECT_EQ(read->construction_squares[0]->mat_index, 12);
    EXPECT_EQ(read->construction_squares[0]->tile_y, std::vector<int16_t>{15});
    // Only a holder with a grid has a cell to look in; there the square must be back in its cell
    // as well as in the bridge's list.
    if (with_grid) {
      EXPECT_EQ(back.cell_of(3, 4)->size(), 1u);
    }
  }
}

}  // namespace
