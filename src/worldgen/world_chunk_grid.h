#pragma once
// A grid of cells over the world's 16 x 16-square chunks, each cell a list
// of values and a list of 16 x 16 byte maps. The world data keeps two such
// grids; either may be absent.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;

struct world_chunk_grid_cellst {
    std::vector<int32_t> values;
    std::vector<std::array<uint8_t, 256>> maps;  // row by row, 16 bytes a row

    void write_file(compressed_filest &file) const;
    // The int32 vector, the map count, then each map's 16 rows of 16 bytes.
    bool read_cell(compressed_filest &file);
};

struct world_chunk_gridst {
    int16_t width = 0, height = 0;
    std::vector<world_chunk_grid_cellst> cells;  // [i * height + j]

    world_chunk_grid_cellst &cell(int32_t i, int32_t j) { return cells[size_t(i) * size_t(height) + size_t(j)]; }
};

// The present byte, then the grid's int16 width and height and its cells, i
// outer and j inner. An absent grid is the single byte 0.
void write_chunk_grid(compressed_filest &file, const world_chunk_gridst *grid);
// Makes the grid when the file holds one, else leaves it null. A negative
// size or map count fails the read as damaged.
bool read_chunk_grid(compressed_filest &file, std::unique_ptr<world_chunk_gridst> &grid);
