// The part summaries that wound descriptions gather: entries kept in part
// order, the heaviest observation kept, every observation counted.
#include <gtest/gtest.h>

#include "units/part_summary.h"

TEST(PartSummary, KeepsTheHeaviestObservationAndCountsEveryOne)
{
  struct casest {
    int32_t part, value, weight, extra;
    int32_t want_value, want_weight, want_extra, want_count;
  };
  part_summaryst summary;
  // One part observed in turn; each row shows the entry after the call.
  for (const casest &c : {casest{5, 10, 3, 1, 10, 3, 1, 1}, casest{5, 20, 2, 2, 10, 3, 1, 2},
                          casest{5, 30, 3, 3, 10, 3, 1, 3}, casest{5, 40, 9, 4, 40, 9, 4, 4}}) {
    summary.add_entry(c.part, c.value, c.weight, c.extra);
    const part_summary_entryst *e = summary.find(c.part);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, c.want_value);
    EXPECT_EQ(e->weight, c.want_weight);
    EXPECT_EQ(e->extra, c.want_extra);
    EXPECT_EQ(e->count, c.want_count);
  }
}

TEST(PartSummary, IgnoresWeightlessObservationsAndNoPart)
{
  part_summaryst summary;
  summary.add_entry(3, 1, 0, 0);
  summary.add_entry(3, 1, -4, 0);
  summary.add_entry(-1, 1, 5, 0);
  EXPECT_TRUE(summary.entries.empty());
}

TEST(PartSummary, EntriesStayInPartOrderPastTheScanWindow)
{
  part_summaryst summary;
  // Enough parts that the search halves before it scans, added out of order.
  for (int32_t i = 0; i < 200; ++i) summary.add_entry((i * 37) % 200, i, 1, 0);
  ASSERT_EQ(summary.entries.size(), 200u);
  for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(summary.entries[(size_t)i]->part, i);
  summary.add_entry(150, 7, 2, 0);
  EXPECT_EQ(summary.find(150)->value, 7);
  EXPECT_EQ(summary.find(150)->count, 2);
  EXPECT_EQ(summary.find(200), nullptr);
}
