/*
 * Keeps the bitmaps that tell which entity is present on which world square, and answers, saves
 * and loads them. A query goes from the square to its cell, from the entity id to its slot there,
 * and from the slot to one bit of a block. The grid must be made or read first, since an empty one
 * marks nothing.
 */
#include "history/entity_presence_grid.h"

#include <cstddef>
#include <string>

#include "core/compressed_file.h"
#include "history/entity.h"
#include "world/world.h"
#include "worldgen/world_data.h"

void entity_presence_grid::make_chunk_grid(int32_t world_width, int32_t world_height)
{
  columns.clear();
  // Rounds up so that a partial cell at the edge still counts: 33 squares give 48 >> 4 = 3
  // columns, 32 give 47 >> 4 = 2.
  width_cells = int16_t((world_width + 15) >> 4);
  height_cells = int16_t((world_height + 15) >> 4);
  columns.resize(size_t(width_cells));
  for (std::vector<entity_presence_cell> &column : columns) column.resize(size_t(height_cells));
}

const entity_presence_cell *entity_presence_grid::cell_of(int16_t x, int16_t y) const
{
  // The shift keeps -1 at -1, which the test below refuses; a division by 16 would give 0 and
  // accept it.
  const int16_t cx = int16_t(x >> 4), cy = int16_t(y >> 4);
  if (cx < 0 || cy < 0 || size_t(cx) >= columns.size() || size_t(cy) >= columns[size_t(cx)].size()) return nullptr;
  return &columns[size_t(cx)][size_t(cy)];
}

bool entity_presence_grid::is_marked(int32_t entity_id, int16_t x, int16_t y) const
{
  const entity_presence_cell *cell = cell_of(x, y);
  if (!cell) return false;
  for (size_t slot = 0; slot < cell->entity_ids.size(); ++slot) {
    if (cell->entity_ids[slot] != entity_id) continue;
    if (slot / 8 >= cell->blocks.size() || !cell->blocks[slot / 8]) return false;
    // Square (18, 5) lies in cell (1, 0); for slot 10 this is byte 2 * 16 + 5 = 37 of block 1, and
    // bit 2 of it.
    const uint8_t byte = (*cell->blocks[slot / 8])[size_t((x & 15) * 16 + (y & 15))];
    return (byte >> (slot % 8)) & 1;
  }
  return false;
}

bool entity_presence_grid::write(compressed_filest &file) const
{
  if (columns.empty()) return file.write_byte(0);
  bool ok = file.write_byte(1) && file.write_int16(width_cells) && file.write_int16(height_cells);
  // Stands in for a missing block, since the reader expects 256 bytes for each one counted. After
  // a load the block exists and still marks nothing.
  static const std::array<uint8_t, 256> EMPTY_BLOCK{};
  for (const std::vector<entity_presence_cell> &column : columns)
    for (const entity_presence_cell &cell : column) {
      ok = ok && file.write_int_vector(cell.entity_ids) && file.write_int32(int32_t(cell.blocks.size()));
      for (const auto &block : cell.blocks) ok = ok && file.write_data((block ? *block : EMPTY_BLOCK).data(), 256);
    }
  return ok;
}

bool entity_presence_grid::read(compressed_filest &file)
{
  columns.clear();
  width_cells = height_cells = 0;
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  if (!present) return true;
  int16_t width = 0, height = 0;
  if (!file.read_int16(width) || !file.read_int16(height)) return false;
  // A grid with no cells is written as absent, so one marked present must have
  // some: otherwise the next save would lose its size.
  if (width <= 0 || height <= 0)
    return file.fail_damaged("presence grid of " + std::to_string(width) + " x " + std::to_string(height) + " cells");
  // The grid grows cell by cell as the cells are read, so that a damaged size
  // costs no more memory than the cells that really follow it.
  auto give_up = [this] {
    columns.clear();
    return false;
  };
  for (int16_t x = 0; x < width; ++x) {
    std::vector<entity_presence_cell> &column = columns.emplace_back();
    for (int16_t y = 0; y < height; ++y) {
      entity_presence_cell &cell = column.emplace_back();
      int32_t blocks = 0;
      if (!file.read_int_vector(cell.entity_ids) || !file.read_record_count(blocks, "presence block")) return give_up();
      for (int32_t i = 0; i < blocks; ++i) {
        auto block = std::make_unique<std::array<uint8_t, 256>>();
        if (!file.read_data(block->data(), 256)) return give_up();
        cell.blocks.push_back(std::move(block));
      }
    }
  }
  // The size is set only once the last cell is in, so a failed read leaves no columns and a size
  // of 0 x 0.
  width_cells = width;
  height_cells = height;
  return true;
}

bool historical_entityst::in_territory(int16_t x, int16_t y) const
{
  return world.world_data && world.world_data->territory_grid.is_marked(id, x, y);
}
