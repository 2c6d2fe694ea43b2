// The side and inner corner passes of the terrain edge blending.

#include "worldgen/world_map_edges.h"

#include <algorithm>

// Works out which lower terrain class spills into each cell of a grid, and in what shape. resize
// sets the dimensions and zeroes classes, shapes and spill classes alike, so terrain_class is
// filled after it and before compute_terrain_edges. That function settles the four sides from the
// direct neighbours first, then reads the finished side slots to find the inner corners. Shape and
// spill class lie in parallel arrays under the same slot and cell index.
void terrain_edge_gridst::resize(int32_t new_columns, int32_t new_rows)
{
  columns = new_columns;
  rows = new_rows;
  const size_t n = size_t(columns) * size_t(rows);
  terrain_class.assign(n, 0);
  for (int32_t i = 0; i < EDGE_SLOT_COUNT; ++i) {
    shape[i].assign(n, 0);
    spill_class[i].assign(n, 0);
  }
}

namespace {

// Class 0 neither spills nor receives, and equal classes make no edge, so at most one of two
// adjoining cells gets the overlay: 2 spills into 5, never 5 into 2.
bool spills(int32_t k, int32_t into) { return k >= 1 && k < into && k != TERRAIN_CLASS_DEEP_OCEAN; }

}  // namespace

void compute_terrain_edges(terrain_edge_gridst &g)
{
  const auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g.columns && y < g.rows; };
  const auto idx = [&](int32_t x, int32_t y) { return size_t(y) * size_t(g.columns) + size_t(x); };
  // Past the grid the cell's own class comes back, which spills() rejects as equal, so the border
  // gets no edge.
  const auto cls = [&](int32_t x, int32_t y, int32_t own) { return inside(x, y) ? g.terrain_class[idx(x, y)] : own; };
  for (int32_t i = 0; i < EDGE_SLOT_COUNT; ++i) {
    // Slots without a spill are not written below, so results of an earlier run have to be cleared
    // here.
    std::fill(g.shape[i].begin(), g.shape[i].end(), 0);
    std::fill(g.spill_class[i].begin(), g.spill_class[i].end(), 0);
  }
  auto &S = g.shape;
  auto &K = g.spill_class;

  for (int32_t x = 0; x < g.columns; ++x)
    for (int32_t y = 0; y < g.rows; ++y) {
      const size_t c = idx(x, y);
      const int32_t q = g.terrain_class[c];
      const int32_t n = cls(x, y - 1, q), s = cls(x, y + 1, q), w = cls(x - 1, y, q), e = cls(x + 1, y, q);
      // The north slot also carries the sides that share the north class. With q 5, n and w 2, s
      // and e 5, it gets EDGE_THICK_CORNER_NW with class 2 and the west slot stays empty.
      if (spills(n, q)) {
        const bool nw = n == w, ne = n == e, ns = n == s;
        S[EDGE_SLOT_N][c] = nw && ne && ns ? EDGE_SURROUND
                            : nw && ne     ? EDGE_INLET_NWE
                            : nw && ns     ? EDGE_INLET_NSW
                            : nw           ? EDGE_THICK_CORNER_NW
                            : ne && ns     ? EDGE_INLET_NSE
                            : ne           ? EDGE_THICK_CORNER_NE
                                           : EDGE_STRAIGHT_N;
        K[EDGE_SLOT_N][c] = n;
      }
      if (spills(s, q)) {
        K[EDGE_SLOT_S][c] = s;
        const bool sw = s == w, se = s == e;
        // When s equals n and a side matches too, the north slot already holds the joined shape,
        // so only the spill class is set here. A shape of 0 can therefore go with a nonzero class.
        if (sw && se && s != n) S[EDGE_SLOT_S][c] = EDGE_INLET_SWE;
        else if (sw && !se && s != n) S[EDGE_SLOT_S][c] = EDGE_THICK_CORNER_SW;
        else if (se && !sw && s != n) S[EDGE_SLOT_S][c] = EDGE_THICK_CORNER_SE;
        else if (!sw && !se) S[EDGE_SLOT_S][c] = EDGE_STRAIGHT_S;
      }
      // A west class equal to n or s is already part of that slot's joined shape; drawing it again
      // would double the edge.
      if (spills(w, q) && w != n && w != s) {
        S[EDGE_SLOT_W][c] = EDGE_STRAIGHT_W;
        K[EDGE_SLOT_W][c] = w;
      }
      if (spills(e, q) && e != n && e != s) {
        S[EDGE_SLOT_E][c] = EDGE_STRAIGHT_E;
        K[EDGE_SLOT_E][c] = e;
      }
    }

  // Needs the neighbours' side slots complete, hence a second loop. It writes corner slots only
  // and reads side slots only, so the visiting order does not matter.
  for (int32_t x = 0; x < g.columns; ++x)
    for (int32_t y = 0; y < g.rows; ++y) {
      const size_t c = idx(x, y);
      const int32_t q = g.terrain_class[c];
      const int32_t north = S[EDGE_SLOT_N][c];
      if (north != EDGE_INLET_NSW && north != EDGE_INLET_NSE && north != EDGE_INLET_NWE && north != EDGE_SURROUND &&
          inside(x, y - 1)) {
        const size_t up = idx(x, y - 1);
        // The upper cell's west side and the left cell's north side both face the same diagonal
        // cell. If that is 2 and the cells around are 5, both have straight edges and this cell
        // gets a thin corner of class 2.
        if ((S[EDGE_SLOT_W][up] == EDGE_STRAIGHT_W || S[EDGE_SLOT_N][up] == EDGE_THICK_CORNER_NW ||
             S[EDGE_SLOT_N][up] == EDGE_INLET_NWE) &&
            inside(x - 1, y)) {
          const size_t left = idx(x - 1, y);
          const int32_t ln = S[EDGE_SLOT_N][left];
          // The left cell may have a higher class than this one: a diagonal 6 spills into an 8 but
          // must not reach a 5.
          if ((ln == EDGE_STRAIGHT_N || ln == EDGE_THICK_CORNER_NW || ln == EDGE_INLET_NSW) &&
              K[EDGE_SLOT_N][left] < q) {
            S[EDGE_SLOT_NW][c] = EDGE_THIN_CORNER_NW;
            K[EDGE_SLOT_NW][c] = K[EDGE_SLOT_N][left];
          }
        }
        if ((S[EDGE_SLOT_E][up] == EDGE_STRAIGHT_E || S[EDGE_SLOT_N][up] == EDGE_THICK_CORNER_NE ||
             S[EDGE_SLOT_N][up] == EDGE_INLET_NWE) &&
            inside(x + 1, y)) {
          const size_t right = idx(x + 1, y);
          const int32_t rn = S[EDGE_SLOT_N][right];
          if ((rn == EDGE_STRAIGHT_N || rn == EDGE_THICK_CORNER_NE || rn == EDGE_INLET_NSE) &&
              K[EDGE_SLOT_N][right] < q) {
            S[EDGE_SLOT_NE][c] = EDGE_THIN_CORNER_NE;
            K[EDGE_SLOT_NE][c] = K[EDGE_SLOT_N][right];
          }
        }
      }
      // EDGE_INLET_NWE is let through here, unlike above, because it leaves the south side open.
      if (north != EDGE_INLET_NSW && north != EDGE_INLET_NSE && north != EDGE_SURROUND &&
          S[EDGE_SLOT_S][c] != EDGE_INLET_SWE && inside(x, y + 1)) {
        const size_t down = idx(x, y + 1);
        if ((S[EDGE_SLOT_W][down] == EDGE_STRAIGHT_W || S[EDGE_SLOT_S][down] == EDGE_THICK_CORNER_SW ||
             S[EDGE_SLOT_S][down] == EDGE_INLET_SWE) &&
            inside(x - 1, y)) {
          const size_t left = idx(x - 1, y);
          const int32_t ls = S[EDGE_SLOT_S][left];
          if ((ls == EDGE_STRAIGHT_S || ls == EDGE_THICK_CORNER_SW) && K[EDGE_SLOT_S][left] < q) {
            S[EDGE_SLOT_SW][c] = EDGE_THIN_CORNER_SW;
            K[EDGE_SLOT_SW][c] = K[EDGE_SLOT_S][left];
          }
          // An inlet open to the east keeps its south edge in the north slot, with no south shape,
          // so it has to be looked up there.
          if (S[EDGE_SLOT_N][left] == EDGE_INLET_NSW && K[EDGE_SLOT_N][left] < q) {
            S[EDGE_SLOT_SW][c] = EDGE_THIN_CORNER_SW;
            K[EDGE_SLOT_SW][c] = K[EDGE_SLOT_N][left];
          }
        }
        if ((S[EDGE_SLOT_E][down] == EDGE_STRAIGHT_E || S[EDGE_SLOT_S][down] == EDGE_THICK_CORNER_SE ||
             S[EDGE_SLOT_S][down] == EDGE_INLET_SWE) &&
            inside(x + 1, y)) {
          const size_t right = idx(x + 1, y);
          const int32_t rs = S[EDGE_SLOT_S][right];
          if ((rs == EDGE_STRAIGHT_S || rs == EDGE_THICK_CORNER_SE) && K[EDGE_SLOT_S][right] < q) {
            S[EDGE_SLOT_SE][c] = EDGE_THIN_CORNER_SE;
            K[EDGE_SLOT_SE][c] = K[EDGE_SLOT_S][right];
          }
          if (S[EDGE_SLOT_N][right] == EDGE_INLET_NSE && K[EDGE_SLOT_N][right] < q) {
            S[EDGE_SLOT_SE][c] = EDGE_THIN_CORNER_SE;
            K[EDGE_SLOT_SE][c] = K[EDGE_SLOT_N][right];
          }
        }
      }
    }
}
