// The world's start-up lookup tables: truncation and the quarter-tile push of
// the distance table.

#include <gtest/gtest.h>

#include <memory>

#include "world/world.h"

namespace {

TEST(GeometryTables, ValuesAreTruncated)
{
  auto t = std::make_unique<geometry_tablesst>();
  fill_geometry_tables(*t);
  EXPECT_EQ(t->distance[26][26], 0);
  EXPECT_EQ(t->distance[27][26], 1);   // 1.25
  EXPECT_EQ(t->distance[0][26], 26);   // 26.25
  EXPECT_EQ(t->distance[52][52], 37);  // 26.25 * sqrt(2) = 37.12
  EXPECT_EQ(t->distance[29][30], 5);   // 3.25, 4.25: 5.35
  EXPECT_EQ(t->distance[22][23], 5);   // the same pushed outwards on the other side
  EXPECT_EQ(t->direction[0][0], 10);
  EXPECT_EQ(t->direction[0][1], 0);
  EXPECT_EQ(t->direction[10][0], 0);  // 1.57 rad: cos 0.0008
  EXPECT_EQ(t->direction[10][1], 9);  // sin 0.9999... truncated
  EXPECT_EQ(t->direction[20][0], -9);
  EXPECT_DOUBLE_EQ(t->cosine[0], 100.0);
  EXPECT_NEAR(t->cosine[180], -100.0, 1e-6);
  EXPECT_DOUBLE_EQ(t->root[3][4], 5.0);
  EXPECT_DOUBLE_EQ(t->root[10][0], 10.0);
}

}  // namespace
