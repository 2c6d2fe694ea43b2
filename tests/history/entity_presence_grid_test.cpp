// The presence grids: which square an entity's bit marks, in which cell and
// block, the squares that fall outside the grid, and the grid's save record.
#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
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

TEST(EntityPresenceGrid, SavedAndReadBack)
{
  scratch_folder dir;
  entity_presence_grid marked, empty_cells, absent;
  marked.make_chunk_grid(20, 17);
  mark_presence(marked, 5, 17, 16, 8);
  mark_presence(marked, 6, 0, 0);
  empty_cells.make_chunk_grid(32, 32);
  for (const entity_presence_grid *grid : {&absent, &empty_cells, &marked}) {
    {
      compressed_filest f;
      ASSERT_TRUE(f.open(dir.file("g.dat"), false));
      ASSERT_TRUE(grid->write(f));
      ASSERT_TRUE(f.close());
    }
    entity_presence_grid back;
    back.make_chunk_grid(64, 64);  // replaced by what was saved
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("g.dat"), true));
    ASSERT_TRUE(back.read(f));
    EXPECT_EQ(back.width_cells, grid->width_cells);
    EXPECT_EQ(back.height_cells, grid->height_cells);
    ASSERT_EQ(back.columns.size(), grid->columns.size());
    for (size_t x = 0; x < back.columns.size(); ++x)
      for (size_t y = 0; y < back.columns[x].size(); ++y) {
        EXPECT_EQ(back.columns[x][y].entity_ids, grid->columns[x][y].entity_ids);
        EXPECT_EQ(back.columns[x][y].blocks.size(), grid->columns[x][y].blocks.size());
      }
    EXPECT_EQ(back.is_marked(5, 17, 16), grid->is_marked(5, 17, 16));
    EXPECT_EQ(back.is_marked(6, 0, 0), grid->is_marked(6, 0, 0));
  }
}

TEST(EntityPresenceGrid, AnEmptyGridsRecordIsItsCountsAndEmptyCells)
{
  scratch_folder dir;
  entity_presence_grid grid;
  grid.make_chunk_grid(32, 32);  // 2 x 2 empty cells
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("g.dat"), false));
    ASSERT_TRUE(grid.write(f));
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(dir.file("g.dat"), true));
  uint8_t present = 0;
  int16_t width = 0, height = 0;
  ASSERT_TRUE(f.read_byte(present) && f.read_int16(width) && f.read_int16(height));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  for (int32_t i = 0; i < 8; ++i) {  // an id count and a block count per cell
    int32_t count = -1;
    ASSERT_TRUE(f.read_int32(count));
    EXPECT_EQ(count, 0);
  }
  uint8_t extra = 0;
  EXPECT_FALSE(f.read_byte(extra)) << "nothing follows";
}

// A grid marked present needs cells: a size of none would be written as an
// absent grid and lose the other side; a size the stream does not back fails
// at the first missing cell with nothing kept.
TEST(EntityPresenceGrid, ASizeWithoutCellsIsADamagedRecord)
{
  struct casest {
    int16_t width, height;
  };
  for (const casest &c : {casest{-1, 2}, casest{0, 2}, casest{2, 0}, casest{32767, 32767}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    scratch_folder dir;
    {
      compressed_filest f;
      ASSERT_TRUE(f.open(dir.file("g.dat"), false));
      ASSERT_TRUE(f.write_byte(1) && f.write_int16(c.width) && f.write_int16(c.height));
      ASSERT_TRUE(f.close());
    }
    entity_presence_grid grid;
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("g.dat"), true));
    EXPECT_FALSE(grid.read(f));
    EXPECT_TRUE(f.failed());
    EXPECT_TRUE(grid.columns.empty());
    EXPECT_EQ(grid.width_cells, 0);
    EXPECT_EQ(grid.height_cells, 0);
  }
}
