#pragma once
// entity_presence_grid: where the historical entities are present on the world
// map, one bit per entity and world square, kept in cells of 16 x 16 squares.
// The world data holds two of them: the squares within reach of an entity's
// sites and the squares it holds. An entity finds its cells through its own
// cell lists, which are rebuilt from the grids after a load.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;

// One cell: the entities that have a slot in it, in the order they got one
// (an id never leaves), and the bitmaps of the slots, eight to a block; bit
// (slot mod 8) of byte (x mod 16) * 16 + (y mod 16) of block slot / 8 marks
// square (x, y). A slot whose block is missing marks nothing.
struct entity_presence_cell {
  std::vector<int32_t> entity_ids;
  std::vector<std::unique_ptr<std::array<uint8_t, 256>>> blocks;
};

struct entity_presence_grid {
  // columns[cx][cy]; empty when the grid is absent.
  std::vector<std::vector<entity_presence_cell>> columns;
  int16_t width_cells = 0;
  int16_t height_cells = 0;

  // Frees the old cells and makes empty ones for a world of that many
  // squares: (width + 15) >> 4 columns of (height + 15) >> 4 cells.
  void make_chunk_grid(int32_t world_width, int32_t world_height);
  // The cell of square (x, y), or null when it lies outside the grid (x = -1
  // falls in cell -1). The square is not compared with the world's size.
  const entity_presence_cell *cell_of(int16_t x, int16_t y) const;
  // Whether the entity's bit is set for square (x, y).
  bool is_marked(int32_t entity_id, int16_t x, int16_t y) const;

  // The grid's save record: a presence byte, then the cell counts and every
  // cell (column by column) with its entity ids and blocks. Reading replaces
  // the grid; a damaged record fails the stream and leaves the cells read so
  // far.
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};
