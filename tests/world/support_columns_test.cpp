// Support columns: runs and rectangles built from the tiles, links across
// column borders, the flood from the ground and the collapse of what floats,
// the shift of a column, its save records and scatter marks.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "support/local_map.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/support_columns.h"

namespace {

// Builds support columns from walls on an open map of 32 by 16 tiles and eight levels, then checks
// the runs, rectangles and links that come out. Walls go in first and build_support_columns turns
// them into runs and rectangles, one block column at a time, so a test builds after its last wall.
// The results are then read directly, cleared, collapsed or shifted. The remaining tests need no
// build: they send records through a scratch file, look up the support class of single tiles or
// grow the scatter marks.
struct support_columns_test : local_map_test {
  support_columns_test() { make_map(2, 1, 8, TILETYPE_OPEN_SPACE); }
  static map_block_columnst &column(int cx, int cy) { return *get_block_column(cx, cy); }
  // Both ends are included: levels 2 to 2 make one wall tile, levels 0 to 2 make three.
  static void wall(int16_t x, int16_t y, int16_t z_first, int16_t z_last)
  {
    for (int16_t z = z_first; z <= z_last; ++z) set_tile(x, y, z, 303);
  }
  static void build_all()
  {
    for (map_block_columnst *c : world.block_columns) build_support_columns(*c);
  }
};

}  // namespace

TEST_F(support_columns_test, ASingleWallTileMakesOneRunAndARectangleOfMassTwelve)
{
  wall(3, 4, 2, 2);
  build_support_columns(column(0, 0));
  const auto &runs = column(0, 0).cave_columns[3][4];
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]->bottom, 2);
  // A run's top is one above its highest wall, so the wall at level 2 gives bottom 2 and top 3.
  EXPECT_EQ(runs[0]->top, 3);
  ASSERT_EQ(column(0, 0).rectangles.size(), 1u);
  cave_column_rectanglest *r = column(0, 0).rectangles[0];
  // Each wall level counts 10 and the run adds 2: 1 * 10 + 2 = 12.
  EXPECT_EQ(r->mass, 12);
  // Corners are inclusive, so a rectangle of one tile has equal first and last corners.
  EXPECT_EQ(std::make_tuple(r->x0, r->y0, r->x1, r->y1, r->bottom), std::make_tuple(3, 4, 3, 4, 2));
  EXPECT_FALSE(r->flags & CAVE_RECT_NOT_GROUND) << "its bottom is a wall, which is solid ground";
}

TEST_F(support_columns_test, StacksShareARectangleOnlyWithTheSameBottom)
{
  wall(3, 4, 0, 2);
  // Same bottom as the stack beside it but twice as high; the height does not keep them apart.
  wall(3, 5, 0, 5);
  wall(6, 6, 0, 2);
  // Starts one level above its neighbour at (6, 6), which is enough to need a rectangle of its
  // own.
  wall(6, 7, 1, 3);
  build_support_columns(column(0, 0));
  auto &rects = column(0, 0).rectangles;
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(std::make_tuple(rects[0]->x0, rects[0]->y0, rects[0]->x1, rects[0]->y1), std::make_tuple(3, 4, 3, 5));
  // The masses of both stacks add up: 32 + 62 = 94.
  EXPECT_EQ(rects[0]->mass, (3 * 10 + 2) + (6 * 10 + 2));
  // The two stacks with different bottoms are linked to each other.
  EXPECT_EQ(rects[1]->link_index, std::vector<int16_t>{2});
  // The links hold positions in the column's rectangle list and run both ways: 1 names 2 and 2
  // names 1.
  EXPECT_EQ(rects[2]->link_index, std::vector<int16_t>{1});
}

TEST_F(support_columns_test, RectanglesLinkAcrossAColumnBorderOnlyWhenTheColumnExists)
{
  // x 15 is the last tile of block column 0 and x 16 the first of column 1. The two walls share
  // levels 1 and 2.
  wall(15, 3, 0, 2);
  wall(16, 3, 1, 4);
  build_all();
  // Builds the west column again once its neighbour has rectangles. The link must still be there
  // exactly once, and the rectangle is fetched only after this build.
  build_support_columns(column(0, 0));
  cave_column_rectanglest *west = column(0, 0).rectangles[0];
  ASSERT_EQ(west->link_column_x.size(), 1u);
  // Links name the neighbour by its block column, not by a tile: 16 / 16 = 1.
  EXPECT_EQ(west->link_column_x[0], 1);
  EXPECT_EQ(column(1, 0).rectangles[0]->link_column_x, std::vector<int16_t>{0});

  // Clearing the rectangles unlinks them from their neighbours.
  clear_support_rectangles(column(0, 0));
  EXPECT_TRUE(column(1, 0).rectangles[0]->link_index.empty());
  // The map is two columns wide, so column 2 lies off it and the lookup gives null.
  EXPECT_EQ(get_block_column(2, 0), nullptr);
}

TEST_F(support_columns_test, AFloatingSlabCollapsesAndGroundedRockStays)
{
  wall(2, 2, 0, 3);  // stands on the bottom level
  wall(8, 8, 4, 5);  // floats
  build_all();
  // One of the two rectangles floats, so the result is 1.
  EXPECT_EQ(collapse_unsupported_rectangles(), 1);
  EXPECT_EQ(world.get_tiletype(8, 8, 4), TILETYPE_OPEN_SPACE);
  EXPECT_EQ(world.get_tiletype(8, 8, 5), TILETYPE_OPEN_SPACE);
  EXPECT_EQ(world.get_tiletype(2, 2, 3), 303);
  EXPECT_TRUE(world.map_changed);
}

TEST_F(support_columns_test, ShiftingMovesOriginsAndLinksButNotTheRectangles)
{
  wall(15, 3, 0, 2);
  wall(16, 3, 0, 2);
  build_all();
  map_block_columnst &c = column(0, 0);
  cave_column_rectanglest *r = c.rectangles[0];
  int16_t x0 = r->x0;
  shift_block_column(c, 48, 0, 2);
  EXPECT_EQ(c.map_pos_x, 48);
  EXPECT_EQ(r->x0, x0);
  EXPECT_EQ(r->bottom, 2);
  // Moving by 48 tiles is 48 / 16 = 3 block columns, so the link to column 1 now names column 4.
  EXPECT_EQ(r->link_column_x[0], 1 + 3);
  // The walls on levels 0 to 2 gave top 3, and the shift raises it by two levels to 5.
  EXPECT_EQ(c.cave_columns[15][3][0]->top, 3 + 2);
}

TEST_F(support_columns_test, RecordsRoundTrip)
{
  scratch_folder folder;
  cave_column_rectanglest r;
  // The corners and the bottom all differ, so two fields swapped between write and read would show
  // up.
  r.mass = 52;
  r.x0 = 1;
  r.x1 = 4;
  r.y0 = 2;
  r.y1 = 3;
  r.bottom = 7;
  r.link_column_x = {0, 1};
  r.link_column_y = {0, 0};
  r.link_index = {3, 9};
  r.flags = 7;  // not saved
  cave_columnst run;
  run.bottom = 2;
  run.top = 6;
  run.rectangle = 4;
  run.flags = 3;
  {
    compressed_filest out;
    ASSERT_TRUE(out.open(folder.file("c.dat"), false));
    ASSERT_TRUE(r.write(out) && run.write(out));
    ASSERT_TRUE(out.close());
  }
  compressed_filest in;
  ASSERT_TRUE(in.open(folder.file("c.dat"), true));
  cave_column_rectanglest back;
  cave_columnst run_back;
  // Records are read in the order they were written, the rectangle before the run.
  ASSERT_TRUE(back.read(in) && run_back.read(in));
  EXPECT_EQ(back.mass, 52);
  EXPECT_EQ(std::make_tuple(back.x0, back.y0, back.x1, back.y1, back.bottom), std::make_tuple(1, 2, 4, 3, 7));
  EXPECT_EQ(back.link_index, (std::vector<int16_t>{3, 9}));
  // The flags were 7 when written; a freshly read rectangle has none. The run's flags below do
  // survive.
  EXPECT_EQ(back.flags, 0u);
  EXPECT_EQ(std::make_tuple(run_back.bottom, run_back.top, run_back.rectangle, run_back.flags),
            std::make_tuple(2, 6, 4, 3));
}

// The three link lists are read as one list: a record whose lengths differ is
// refused, or the link walks would read past the shorter ones.
TEST_F(support_columns_test, LinkListsOfDifferentLengthsAreADamagedRecord)
{
  struct casest {
    const char *name;
    std::vector<int16_t> x, y, index;
  };
  const casest cases[] = {
      {"short y", {0, 1}, {0}, {3, 9}},
      {"short index", {0, 1}, {0, 0}, {}},
      {"long index", {0}, {0}, {3, 9, 4}},
  };
  scratch_folder folder;
  for (const casest &c : cases) {
    SCOPED_TRACE(c.name);
    {
      compressed_filest out;
      ASSERT_TRUE(out.open(folder.file("c.dat"), false));
      // The record is laid out by hand: one 32-bit number, five 16-bit ones, then the three link
      // lists. Only the list lengths differ between the cases.
      out.write_int32(12);
      for (int i = 0; i < 5; ++i) out.write_int16(0);
      out.write_short_vector(c.x);
      out.write_short_vector(c.y);
      out.write_short_vector(c.index);
      ASSERT_TRUE(out.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(folder.file("c.dat"), true));
    cave_column_rectanglest back;
    EXPECT_FALSE(back.read(in));
    EXPECT_TRUE(in.failed());
  }
}

TEST_F(support_columns_test, ATileCodeNoTypeHasIsNoFloor)
{
  set_tile(5, 5, 1, 303);
  EXPECT_EQ(get_support_class(world, 5, 5, 1), 0);
  for (uint16_t code : {uint16_t(695), uint16_t(1000), uint16_t(65535)}) {
    // Writes the code straight into the block, without going through set_tile.
    block_at(5, 5, 1)->tiletype[5][5] = code;
    EXPECT_EQ(get_support_class(world, 5, 5, 1), -1) << code;
  }
}

TEST_F(support_columns_test, ScatterMarksCoverTheAskedLevels)
{
  map_block_columnst &c = column(0, 0);
  // The first level lies above the last, so the range is empty and no marks are made.
  c.ensure_levels(5, 3);
  EXPECT_TRUE(c.scatter_marks.empty());
  c.ensure_levels(4, 6);
  EXPECT_EQ(c.scatter_first_level, 4);
  EXPECT_EQ(c.scatter_marks.size(), 3u);
  // The range grows at both ends, from 4 to 6 into 2 to 8, which is seven levels.
  c.ensure_levels(2, 8);
  EXPECT_EQ(c.scatter_first_level, 2);
  EXPECT_EQ(c.scatter_marks.size(), 7u);
  for (const scatter_markst *m : c.scatter_marks)
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(m->x[i], 16);
      EXPECT_LT(m->y[i], 16);
      EXPECT_NE(std::string("'`,.%").find((char)m->glyph[i]), std::string::npos);
    }
}
