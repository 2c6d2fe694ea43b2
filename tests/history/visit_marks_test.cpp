// The visit generations of searches over the figures and the world squares.
#include <gtest/gtest.h>

#include "history/histfig.h"
#include "history/world_history.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

// Checks how visit marks are numbered so that one search can tell its marks from those of an
// earlier one without wiping them first. A counter hands out a new generation per search, and old
// marks are wiped and the counting restarted at 1 once VISIT_MARK_LIMIT has been reached. The
// figure counter and the square counter are driven by hand to the limit to show the wrap. A last
// test checks that the region details list and its look-up map are emptied together.
TEST(VisitMarks, FigureCounterClearsOnlyPastTheLimit)
{
  world_historyst history;
  for (int i = 0; i < 3; ++i) {
    history.figures.push_back(new history_figurest());
    history.figures.back()->visit_mark = 77;
  }
  history.reset_figure_marks();
  for (int32_t expected : {1, 2, 3}) {
    history.next_figure_mark();
    EXPECT_EQ(history.figure_mark_generation, expected);
  }
  for (history_figurest *f : history.figures) EXPECT_EQ(f->visit_mark, 0);

  history.figure_mark_generation = VISIT_MARK_LIMIT - 1;
  history.figure_mark_step = 1;
  for (history_figurest *f : history.figures) f->visit_mark = 5;
  history.next_figure_mark();
  EXPECT_EQ(history.figure_mark_generation, VISIT_MARK_LIMIT);
  // The limit itself is still handed out as a generation, so the marks of 5 must survive this call
  // and go only with the next one.
  EXPECT_EQ(history.figures[0]->visit_mark, 5);  // not yet cleared
  history.next_figure_mark();
  EXPECT_EQ(history.figure_mark_generation, 1);
  for (history_figurest *f : history.figures) EXPECT_EQ(f->visit_mark, 0);
  history.next_figure_mark();
  EXPECT_EQ(history.figure_mark_generation, 2);
}

TEST(VisitMarks, SquareCounterRecordsTheSpanAndClearsEverySquareAtTheLimit)
{
  world_datast data;
  data.allocate(17, 17);
  data.square_mark_reset_pending = false;
  data.square_mark_generation = 10;
  data.square_mark_step = 3;
  // The call adds the step left by the search before it, 10 + 3 = 13, and keeps its own span of
  // 5000 for the call after it.
  data.next_square_mark(5000);
  EXPECT_EQ(data.square_mark_generation, 13);
  EXPECT_EQ(data.square_mark_step, 5000);

  for (auto &column : data.squares)
    for (world_squarest &s : column) s.spread_mark = 9;
  data.square_mark_generation = VISIT_MARK_LIMIT;
  data.next_square_mark(80);
  EXPECT_EQ(data.square_mark_generation, 1);
  EXPECT_EQ(data.square_mark_step, 0);  // the span is not recorded on a reset
  int32_t cleared = 0;
  for (auto &column : data.squares)
    for (world_squarest &s : column) cleared += s.spread_mark == 0;
  // All of the 17 by 17 squares, 289 in number, must be wiped.
  EXPECT_EQ(cleared, 289);
  data.next_square_mark(80);
  // The reset left a step of 0, so 1 + 0 stays at 1, and the span of 80 counts only from the
  // following call.
  EXPECT_EQ(data.square_mark_generation, 1);
  EXPECT_EQ(data.square_mark_step, 80);
}

TEST(WorldDataLists, ClearingRegionDetailsEmptiesTheListAndItsLookUp)
{
  world_datast data;
  data.region_details.push_back(new region_detailsst());
  data.region_details_map[{3, 4}] = 0;
  data.clear_region_details();
  EXPECT_TRUE(data.region_details.empty());
  EXPECT_TRUE(data.region_details_map.empty());
}
