// The water refinement and the texture pass of the world map's edge
// blending; the side and inner corner passes are compute_terrain_edges'.

#include "worldgen/graphic_world_map_edges.h"

#include <algorithm>

#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_edges.h"

namespace {

// Classes 33 to 36 count as water. Class 36 is among them although edge_group_of_class gives it no
// group, so a spill of that class is never drawn.
bool water(int32_t terrain_class) { return terrain_class >= 33 && terrain_class <= 36; }
bool glacier(int32_t terrain_class) { return terrain_class >= 23 && terrain_class <= 27; }

bool any_of(int32_t v, std::initializer_list<int32_t> list)
{
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Bits of a square's variant word that pick the variant of each slot (N, S,
// W, E, NW, NE, SW, SE).
constexpr int32_t VARIANT_SHIFT[EDGE_SLOT_COUNT] = {3, 6, 9, 12, 3, 12, 9, 6};

// Kept between frames so that drawing allocates only when the clip grows;
// no two map drawings run at once.
terrain_edge_gridst edge_grid;

}  // namespace

int32_t edge_group_of_class(int32_t k)
{
  // Indexed by terrain class. Groups 0 to 32 each appear once, and EDGE_GROUP_BEACH_LINE follows
  // them as 33, a group no class maps to. Classes 0, 28, 29 and 36 have no edges. A new class
  // needs a longer table and a wider range check below.
  static constexpr int32_t GROUP[37] = {-1, 2,  1,  0,  5,  4,  3,  6,  7,  8,  21, 20, 19,
                                        18, 17, 16, 15, 14, 13, 12, 24, 23, 22, 27, 26, 29,
                                        28, 25, -1, -1, 11, 10, 9,  32, 31, 30, -1};
  return k >= 0 && k < 37 ? GROUP[k] : -1;
}

int32_t edge_tile_slot(int32_t group, int32_t shape, int32_t variant)
{
  // Each group holds 37 shapes of 5 variants, and shapes count from 1. Group 2, shape 3, variant 4
  // lies (2 * 37 + 2) * 5 + 4 = 384 slots after the first. Shape 0 would land in the group before,
  // so callers must skip it.
  return TS_WORLD_EDGE_TILE + (group * 37 + shape - 1) * 5 + variant;
}

// Looks for a plain side on a water cell whose shore runs straight on at one end and turns a
// corner at the other. The side takes a thinning shape (30 to 37) and the neighbour's corner a
// matching one, so both must change together. The work is done in place, so a cell sees what
// earlier cells became, which is why the lists of accepted shapes include refined ones.
void refine_water_edges(terrain_edge_gridst &g)
{
  const auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g.columns && y < g.rows; };
  const auto at = [&](int32_t x, int32_t y) { return size_t(y) * size_t(g.columns) + size_t(x); };
  const auto wet = [&](int32_t x, int32_t y) { return water(g.terrain_class[at(x, y)]); };
  auto &S = g.shape;
  auto &K = g.spill_class;
  // Trims a corner from one of its two ends. A north-west corner 9 becomes 18 when the side to its
  // west meets it and 19 when the side above does; the second trim then gives 26 in either order.
  // Other shapes pass unchanged.
  const auto turn = [](int32_t &shape, int32_t from_a, int32_t to_a, int32_t from_b, int32_t to_b) {
    shape = shape == from_a ? to_a : shape == from_b ? to_b : shape;
  };
  for (int32_t x = 0; x < g.columns; ++x)
    for (int32_t y = 0; y < g.rows; ++y) {
      const size_t c = at(x, y);
      if (!water(g.terrain_class[c])) continue;
      // The grid is a rectangle, so when the two side neighbours and the one above or below are
      // inside, the diagonal cells read by the tests are inside as well.
      const bool up = inside(x, y - 1), down = inside(x, y + 1), left = inside(x - 1, y), right = inside(x + 1, y);
      if (S[EDGE_SLOT_N][c] == 1 && left && right && up) {
        const size_t l = at(x - 1, y), r = at(x + 1, y);
        // The shore must continue on the left, and the right cell's corner must carry the same
        // spilling class as this side; otherwise two different terrains would be joined as one
        // shore.
        if (any_of(S[EDGE_SLOT_N][l], {1, 5, 13, 31}) && wet(x + 1, y) && wet(x + 1, y - 1) &&
            K[EDGE_SLOT_NW][r] == K[EDGE_SLOT_N][c] && any_of(S[EDGE_SLOT_NW][r], {9, 19})) {
          S[EDGE_SLOT_N][c] = 30;
          turn(S[EDGE_SLOT_NW][r], 9, 18, 19, 26);
        }
        if (any_of(S[EDGE_SLOT_N][r], {1, 6, 14, 30}) && wet(x - 1, y) && wet(x - 1, y - 1) &&
            K[EDGE_SLOT_NE][l] == K[EDGE_SLOT_N][c] && any_of(S[EDGE_SLOT_NE][l], {10, 21})) {
          S[EDGE_SLOT_N][c] = 31;
          turn(S[EDGE_SLOT_NE][l], 10, 20, 21, 27);
        }
      }
      if (S[EDGE_SLOT_S][c] == 2 && left && right && down) {
        const size_t l = at(x - 1, y), r = at(x + 1, y);
        // Shape 13 is kept in the N slot yet counts here as a southern side too. One shape can
        // cover several sides, so the tests also look in slots other than their own.
        if ((any_of(S[EDGE_SLOT_S][l], {2, 7, 33}) || S[EDGE_SLOT_N][l] == 13) && wet(x + 1, y) &&
            wet(x + 1, y + 1) && K[EDGE_SLOT_SW][r] == K[EDGE_SLOT_S][c] && any_of(S[EDGE_SLOT_SW][r], {11, 23})) {
          S[EDGE_SLOT_S][c] = 32;
          turn(S[EDGE_SLOT_SW][r], 11, 22, 23, 28);
        }
        if ((any_of(S[EDGE_SLOT_S][r], {2, 8, 32}) || S[EDGE_SLOT_N][r] == 14) && wet(x - 1, y) &&
            wet(x - 1, y + 1) && K[EDGE_SLOT_SE][l] == K[EDGE_SLOT_S][c] && any_of(S[EDGE_SLOT_SE][l], {12, 25})) {
          S[EDGE_SLOT_S][c] = 33;
          turn(S[EDGE_SLOT_SE][l], 12, 24, 25, 29);
        }
      }
      if (S[EDGE_SLOT_W][c] == 3 && up && down && left) {
        const size_t u = at(x, y - 1), d = at(x, y + 1);
        if ((any_of(S[EDGE_SLOT_W][u], {3, 35}) || any_of(S[EDGE_SLOT_N][u], {5, 15})) && wet(x, y + 1) &&
            wet(x - 1, y + 1) && K[EDGE_SLOT_NW][d] == K[EDGE_SLOT_W][c] && any_of(S[EDGE_SLOT_NW][d], {9, 18})) {
          S[EDGE_SLOT_W][c] = 34;
          turn(S[EDGE_SLOT_NW][d], 9, 19, 18, 26);
        }
        if ((any_of(S[EDGE_SLOT_W][d], {3, 34}) || any_of(S[EDGE_SLOT_S][d], {7, 16})) && wet(x, y - 1) &&
            wet(x - 1, y - 1) && K[EDGE_SLOT_SW][u] == K[EDGE_SLOT_W][c] && any_of(S[EDGE_SLOT_SW][u], {11, 22})) {
          S[EDGE_SLOT_W][c] = 35;
          turn(S[EDGE_SLOT_SW][u], 11, 23, 22, 28);
        }
      }
      if (S[EDGE_SLOT_E][c] == 4 && up && down && right) {
        const size_t u = at(x, y - 1), d = at(x, y + 1);
        if ((any_of(S[EDGE_SLOT_E][u], {4, 37}) || any_of(S[EDGE_SLOT_N][u], {6, 15})) && wet(x, y + 1) &&
            wet(x + 1, y + 1) && K[EDGE_SLOT_NE][d] == K[EDGE_SLOT_E][c] && any_of(S[EDGE_SLOT_NE][d], {10, 20})) {
          S[EDGE_SLOT_E][c] = 36;
          turn(S[EDGE_SLOT_NE][d], 10, 21, 20, 27);
        }
        if ((any_of(S[EDGE_SLOT_E][d], {4, 36}) || any_of(S[EDGE_SLOT_S][d], {8, 16})) && wet(x, y - 1) &&
            wet(x + 1, y - 1) && K[EDGE_SLOT_SE][u] == K[EDGE_SLOT_E][c] && any_of(S[EDGE_SLOT_SE][u], {12, 24})) {
          S[EDGE_SLOT_E][c] = 37;
          turn(S[EDGE_SLOT_SE][u], 12, 25, 24, 29);
        }
      }
    }
}

void blend_world_map_edges(const world_datast &data, world_layer_bufferst &b, int32_t x0, int32_t y0)
{
  if (!b.base) return;
  const int32_t left = std::max(b.clip_left, 0), top = std::max(b.clip_top, 0);
  const int32_t right = std::min(b.clip_right, b.columns - 1), bottom = std::min(b.clip_bottom, b.rows - 1);
  if (right < left || bottom < top) return;
  terrain_edge_gridst &g = edge_grid;
  const int32_t w = right - left + 1, h = bottom - top + 1;
  // The grid stays at its size while the clip does, so the class of each cell must be copied
  // afresh below before the passes run.
  if (g.columns != w || g.rows != h) g.resize(w, h);
  // Cells over no square of the world hold class 0, which never spills.
  for (int32_t gy = 0; gy < h; ++gy)
    for (int32_t gx = 0; gx < w; ++gx)
      g.terrain_class[size_t(gy) * size_t(w) + size_t(gx)] = b.scratch[0][(top + gy) * b.columns + left + gx];
  // The order matters: the refinement only alters shapes that this pass has already put in the
  // grid.
  compute_terrain_edges(g);
  refine_water_edges(g);

  const size_t variant_count = data.square_variants.size();
  for (int32_t gx = 0; gx < w; ++gx) {
    const int32_t x = x0 + left + gx;
    if (x < 0 || x >= data.width) continue;
    for (int32_t gy = 0; gy < h; ++gy) {
      const int32_t y = y0 + top + gy;
      if (y < 0 || y >= data.height) continue;
      const size_t c = size_t(gy) * size_t(w) + size_t(gx);
      const int32_t cell = (top + gy) * b.columns + left + gx;
      const int32_t own = g.terrain_class[c];
      // Square variants are stored column by column, unlike the grid and the buffer, which go row
      // by row. A square past the end of the list uses word 0, which is variant 0 in every slot.
      const size_t vi = size_t(x) * size_t(data.height) + size_t(y);
      const int32_t word = vi < variant_count ? data.square_variants[vi] : 0;
      struct overlayst {
        int32_t k, texture, shore;
      } list[EDGE_SLOT_COUNT];
      int32_t n = 0;
      for (int32_t slot = 0; slot < EDGE_SLOT_COUNT; ++slot) {
        const int32_t shape = g.shape[slot][c];
        // Written ahead of the skips below, so the scratch layers hold every slot's shape, zero
        // included, even where no texture is drawn.
        b.scratch[1 + slot][cell] = shape;
        b.scratch[9 + slot][cell] = g.spill_class[slot][c];
        if (shape == 0) continue;
        // Three bits can hold 0 to 7 but a shape has five variants, so 5 to 7 leave the slot
        // without an edge. Word 80 gives the north slot (80 >> 3) & 7 = 2 and the south slot 80 >>
        // 6 = 1.
        const int32_t v = (word >> VARIANT_SHIFT[slot]) & 7;
        if (v > 4) continue;
        const int32_t k = g.spill_class[slot][c];
        const int32_t group = edge_group_of_class(k);
        if (group < 0) continue;
        const int32_t texture = gps.texture_indices.slot[edge_tile_slot(group, shape, v)];
        if (texture == 0) continue;
        // Only land other than glacier spilling onto water gets a shore line. It uses the same
        // shape and variant as the edge, so the two lie over each other.
        const int32_t shore = water(own) && !water(k) && !glacier(k)
                                  ? gps.texture_indices.slot[edge_tile_slot(EDGE_GROUP_BEACH_LINE, shape, v)]
                                  : 0;
        // Insertion sort by spilling class: 30, 12, 20 end as 12, 20, 30. Equal classes stay in
        // slot order because the comparison is strict.
        int32_t at = n;
        while (at > 0 && list[at - 1].k > k) {
          list[at] = list[at - 1];
          --at;
        }
        list[at] = {k, texture, shore};
        ++n;
      }
      b.set_cursor(top + gy, left + gx);
      // j is the place in the sorted list, not the side or corner slot. A shore of 0 is written as
      // well, so each edge is paired with its own beach entry.
      for (int32_t j = 0; j < n && j < EDGE_SLOT_COUNT; ++j) {
        b.set_edge(j, list[j].texture);
        b.set_edge_beach(j, list[j].shore);
      }
    }
  }
}
