/*
 * Saves and loads an optional grid of cells. A presence byte comes first, then the two sizes and
 * the cells one after another, each with its values and its byte maps. No cell count is written:
 * the reader takes it as width times height, so a grid must hold exactly that many cells. Loading
 * stops at the first read that fails.
 */
#include "worldgen/world_chunk_grid.h"

#include <string>

#include "core/compressed_file.h"

void world_chunk_grid_cellst::write_file(compressed_filest &file) const
{
    file.write_int_vector(values);
    file.write_int32(int32_t(maps.size()));
    for (const auto &map : maps)
        for (uint8_t b : map) file.write_byte(b);
}

bool world_chunk_grid_cellst::read_cell(compressed_filest &file)
{
    int32_t count = 0;
    if (!file.read_int_vector(values) || !file.read_record_count(count, "chunk grid map")) return false;
    // A cell read twice must not keep the maps of its first reading.
    maps.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto &map = maps.emplace_back();
        map.fill(0);
        for (uint8_t &b : map)
            if (!file.read_byte(b)) return false;
    }
    return true;
}

void write_chunk_grid(compressed_filest &file, const world_chunk_gridst *grid)
{
    file.write_byte(grid ? 1 : 0);
    if (!grid) return;
    file.write_int16(grid->width);
    file.write_int16(grid->height);
    for (const world_chunk_grid_cellst &cell : grid->cells) cell.write_file(file);
}

bool read_chunk_grid(compressed_filest &file, std::unique_ptr<world_chunk_gridst> &grid)
{
    // Cleared first and filled only by the move at the end, so any failure leaves grid null.
    grid.reset();
    uint8_t present = 0;
    if (!file.read_byte(present)) return false;
    if (!present) return true;
    auto read = std::make_unique<world_chunk_gridst>();
    if (!file.read_int16(read->width) || !file.read_int16(read->height)) return false;
    if (read->width < 0 || read->height < 0) {
        std::string what = "chunk grid of ";
        what += std::to_string(read->width);
        what += " x ";
        what += std::to_string(read->height);
        return file.fail_damaged(what);
    }
    // Cells are added as they are read, so a damaged size ends at the file's end.
    const int64_t total = int64_t(read->width) * read->height;
    for (int64_t k = 0; k < total; ++k)
        if (!read->cells.emplace_back().read_cell(file)) return false;
    grid = std::move(read);
    return true;
}
