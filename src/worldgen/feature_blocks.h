#pragma once
// Feature blocks in and out of memory: each group of 16 x 16 world squares
// keeps its feature descriptions and layer boundary tables in a block that
// lives in save/current/feature-X-Y.dat while no part of the program needs
// it. Also the making of a new block's boundary tables and of one square's
// feature descriptions, and the bookkeeping that keeps the blocks around the
// active area loaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "worldgen/world_features.h"

struct world_datast;

// Layer slot references of a block are chosen with this reason on the random
// stack, a square's descriptions with the next.
inline constexpr int32_t FEATURE_BLOCK_SEED_REASON = 18;
inline constexpr int32_t SQUARE_FEATURE_SEED_REASON = 17;

// "feature-" + (group x + 1) + "-" + (group y + 1) + ".dat".
std::string feature_file_name(int32_t group_x, int32_t group_y);

// Makes sure the entry's block is in memory: read from save/current, else
// from the current save's own folder, else made new. A file whose layer
// references fall outside the world's underground regions, or that cannot be
// read, is logged and its block made new.
void load_feature_file(world_datast &data, chunk_index_entryst &entry);
// Writes a loaded block to its feature file and, once written, lets it go;
// nothing for an entry without a block. A failed write is logged and shown,
// and the block stays.
void save_feature_file(chunk_index_entryst &entry);

// A new block of the group: empty square lists and boundary tables drawn
// from the layer tables around it.
std::unique_ptr<feature_blockst> generate_feature_block(const world_datast &data, int32_t group_x, int32_t group_y);
// Appends the feature descriptions of square (x, y) to its list in `block`.
void generate_square_features(const world_datast &data, feature_blockst &block, int32_t x, int32_t y);

// Loads every block that overlaps the area (in mid-level tiles, 16 per world
// square, bounds inclusive) and lists in `far_groups` every entry outside the
// kept rectangle: the area's groups, widened by one group where the area
// comes within two squares of a group's side. With `unload_all` nothing is
// done.
void update_feature_blocks_for_area(world_datast &data, int32_t first_x, int32_t last_x, int32_t first_y,
                                    int32_t last_y, bool unload_all, std::vector<chunk_index_entryst *> &far_groups);
