#pragma once
// A screen grid of its own for benchmarks that draw a whole screen: the
// storage stays alive for the program, and the graphics state points at it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/init.h"
#include "render/screen.h"

namespace bench_support {

struct grid_storage {
  std::vector<screen_cellst> cells;
  std::vector<int32_t> arrays[6];

  void attach(screen_gridst &g, size_t n)
  {
    cells.assign(n, screen_cellst{});
    for (auto &a : arrays) a.assign(n, 0);
    g.cells = cells.data();
    g.cells_end = cells.data() + n;
    g.texture = arrays[0].data();
    g.lower_texture = arrays[1].data();
    g.layered_texture = arrays[2].data();
    g.layered_x_offset = arrays[3].data();
    g.layered_y_offset = arrays[4].data();
    g.flags = arrays[5].data();
  }
};

// Sizes the main and top grids to columns x rows and clips to the whole.
inline void set_up_grid(int32_t columns, int32_t rows)
{
  static grid_storage main_storage, top_storage;
  main_storage.attach(gps.main_grid, size_t(columns) * size_t(rows));
  top_storage.attach(gps.top_grid, size_t(columns) * size_t(rows));
  gps.columns = init.grid_columns = columns;
  gps.rows = init.grid_rows = rows;
  gps.set_clip(0, columns - 1, 0, rows - 1);
}

}  // namespace bench_support
