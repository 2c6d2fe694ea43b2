// Terrain edge shapes: a lone low cell spilling into its neighbours, a cell
// surrounded by lower terrain, a thick corner, deep ocean and the grid edge.
#include <gtest/gtest.h>

#include <utility>

#include "worldgen/world_map_edges.h"

namespace {

constexpr int32_t GRASS = 3, TUNDRA = 22, WATER = 35;

terrain_edge_gridst filled(int32_t side, int32_t cls)
{
  terrain_edge_gridst g;
  g.resize(side, side);
  for (int32_t x = 0; x < side; ++x)
    for (int32_t y = 0; y < side; ++y) g.at_class(x, y) = cls;
  return g;
}

int32_t overlays(const terrain_edge_gridst &g, int32_t x, int32_t y)
{
  int32_t n = 0;
  for (int32_t slot = 0; slot < EDGE_SLOT_COUNT; ++slot) n += g.shape_at(x, y, slot) != 0;
  return n;
}

TEST(TerrainEdges, LoneGrasslandInTundra)
{
  terrain_edge_gridst g = filled(5, TUNDRA);
  g.at_class(2, 2) = GRASS;
  compute_terrain_edges(g);
  EXPECT_EQ(overlays(g, 2, 2), 0);
  EXPECT_EQ(g.shape_at(2, 1, EDGE_SLOT_S), EDGE_STRAIGHT_S);  // the cell above
  EXPECT_EQ(g.shape_at(2, 3, EDGE_SLOT_N), EDGE_STRAIGHT_N);  // below
  EXPECT_EQ(g.shape_at(1, 2, EDGE_SLOT_E), EDGE_STRAIGHT_E);  // left
  EXPECT_EQ(g.shape_at(3, 2, EDGE_SLOT_W), EDGE_STRAIGHT_W);  // right
  EXPECT_EQ(g.class_at(2, 1, EDGE_SLOT_S), GRASS);
  for (auto [x, y] : {std::pair{2, 1}, std::pair{2, 3}, std::pair{1, 2}, std::pair{3, 2}}) EXPECT_EQ(overlays(g, x, y), 1);
  EXPECT_EQ(g.shape_at(1, 1, EDGE_SLOT_SE), EDGE_THIN_CORNER_SE);
  EXPECT_EQ(g.shape_at(3, 1, EDGE_SLOT_SW), EDGE_THIN_CORNER_SW);
  EXPECT_EQ(g.shape_at(1, 3, EDGE_SLOT_NE), EDGE_THIN_CORNER_NE);
  EXPECT_EQ(g.shape_at(3, 3, EDGE_SLOT_NW), EDGE_THIN_CORNER_NW);
  EXPECT_EQ(g.class_at(3, 3, EDGE_SLOT_NW), GRASS);
}

TEST(TerrainEdges, SurroundAndThickCorner)
{
  terrain_edge_gridst g = filled(5, GRASS);
  g.at_class(2, 2) = TUNDRA;
  compute_terrain_edges(g);
  EXPECT_EQ(g.shape_at(2, 2, EDGE_SLOT_N), EDGE_SURROUND);
  EXPECT_EQ(overlays(g, 2, 2), 1);

  terrain_edge_gridst h = filled(3, TUNDRA);
  h.at_class(1, 0) = GRASS;  // north
  h.at_class(0, 1) = GRASS;  // west
  compute_terrain_edges(h);
  EXPECT_EQ(h.shape_at(1, 1, EDGE_SLOT_N), EDGE_THICK_CORNER_NW);
  EXPECT_EQ(h.shape_at(1, 1, EDGE_SLOT_W), 0);
}

TEST(TerrainEdges, DeepOceanNeverSpillsAndTheGridEdgeIsOwnClass)
{
  terrain_edge_gridst g = filled(3, WATER);
  g.at_class(1, 1) = TERRAIN_CLASS_DEEP_OCEAN;
  compute_terrain_edges(g);
  EXPECT_EQ(g.shape_at(1, 1, EDGE_SLOT_N), EDGE_SURROUND);  // the lake spills into the deep ocean
  EXPECT_EQ(overlays(g, 1, 0), 0);                          // and the deep ocean into nothing
  terrain_edge_gridst edge = filled(2, TUNDRA);
  compute_terrain_edges(edge);
  for (int32_t x = 0; x < 2; ++x)
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(overlays(edge, x, y), 0);
  terrain_edge_gridst none = filled(3, TUNDRA);
  none.at_class(1, 0) = 0;  // no terrain never spills
  compute_terrain_edges(none);
  EXPECT_EQ(overlays(none, 1, 1), 0);
}

}  // namespace
