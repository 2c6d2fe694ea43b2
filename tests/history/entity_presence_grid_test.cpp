// The presence grids: which square an entity's bit marks, in which cell and
// block, and the squares that fall outside the grid.
#include <gtest/gtest.h>

#include "history/entity.h"
#include "history/entity_presence_grid.h"
#include "history/support/presence_marks.h"
#include "world/world.h"
#include "worldgen/world_data.h"

TEST(EntityPresenceGrid, CellsCoverSixteenSquaresEachWay)
{
  entity_presence_grid grid;
  grid.make_chunk_grid(17, 33);
  EXPECT_EQ(grid.width_cells, 2);
  EXPECT_EQ(grid.height_cells, 3);
  EXPECT_EQ(grid.cell_of(16, 32), &grid.columns[1][2]);
  EXPECT_EQ(grid.cell_of(-1, 0), nullptr) << "x = -1 falls in cell -1";
  EXPECT_EQ(grid.cell_of(32, 0), nullptr);
  EXPECT_NE(grid.cell_of(31, 47), nullptr) << "past the world's edge but inside the last cell";
}

TEST(EntityPresenceGrid, AnEntitysBitIsFoundThroughItsSlot)
{
  entity_presence_grid grid;
  grid.make_chunk_grid(32, 32);
  mark_presence(grid, 5, 17, 3, 8);  // the ninth entity of its cell: slot 8, the second block
  EXPECT_TRUE(grid.is_marked(5, 17, 3));
  EXPECT_FALSE(grid.is_marked(5, 3, 17)) << "the square's column and row are not swapped";
  EXPECT_FALSE(grid.is_marked(5, 18, 3));
  EXPECT_FALSE(grid.is_marked(1000, 17, 3)) << "another entity of the same cell";
  EXPECT_FALSE(grid.is_marked(6, 17, 3)) << "an entity without a slot";
  EXPECT_FALSE(grid.is_marked(5, -1, 3));

  grid.columns[0][0].entity_ids.push_back(7);  // a slot whose block was never made
  EXPECT_FALSE(grid.is_marked(7, 0, 0));
}

TEST(EntityPresenceGrid, TerritoryIsReadFromTheWorldDatasTerritoryGrid)
{
  historical_entityst civ;
  civ.id = 4;
  EXPECT_FALSE(civ.in_territory(0, 0)) << "no world data";
  world.world_data = new world_datast();
  world.world_data->territory_grid.make_chunk_grid(16, 16);
  world.world_data->site_range_grid.make_chunk_grid(16, 16);
  mark_presence(world.world_data->site_range_grid, 4, 2, 2);
  mark_presence(world.world_data->territory_grid, 4, 3, 2);
  EXPECT_TRUE(civ.in_territory(3, 2));
  EXPECT_FALSE(civ.in_territory(2, 2)) << "a site's reach is not held ground";
  delete world.world_data;
  world.world_data = nullptr;
}
