/*
 * Saves and restores parts of a world through a compressed file: the local map, a set of world
 * values in two separate groups, stored spoor, and the map blocks under one site. Each writer is
 * matched by a reader that takes the same fields in the same order, so a change to one side needs
 * the same change in the other. Optional items are preceded by a presence marker, and readers put
 * new objects in the world's owning lists as well as in the grids that index them by position. The
 * site reader fills cells of existing grids, so the local map's dimensions, origin and grids must
 * be in place before it runs.
 */
#include "world/world_section_parts.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/pooled_stores.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// The world square of a column or block at block position (i, j).
int16_t world_square_of(int32_t block, int32_t origin) { return int16_t(((16 * block) / 48 + origin) / 16); }

// Levels vary fastest, so the blocks of one column lie next to each other. With 48 blocks in y and
// 10 levels, (1, 2, 3) gives (1 * 48 + 2) * 10 + 3 = 503. The casts to size_t keep the product
// from overflowing 32 bits.
size_t block_index_of(const worldst &world, int32_t i, int32_t j, int32_t k)
{
  return (size_t(i) * size_t(world.block_count_y) + size_t(j)) * size_t(world.block_count_z) + size_t(k);
}

map_block_columnst *read_column(worldst &world, compressed_filest &file, int32_t version, bool full, int32_t i,
                                int32_t j)
{
  auto *column = new map_block_columnst();
  // The world's list takes the column before it is read, so a read that fails partway still leaves
  // it with an owner.
  world.block_columns.push_back(column);
  column->read_file(file, version, full);
  // Position is derived from the grid cell and set after the read, so the cell the caller asked
  // for decides where the column lies.
  column->map_pos_x = int16_t(16 * i);
  column->map_pos_y = int16_t(16 * j);
  // Three blocks make one unit of the region origin, and sixteen units make a world square. Block
  // 50 with origin 35 gives 800 / 48 = 16, then 51 / 16 = 3.
  column->region_x = world_square_of(i, world.region_x);
  column->region_y = world_square_of(j, world.region_y);
  return column;
}

map_blockst *read_block(worldst &world, compressed_filest &file, int32_t version, bool full, int32_t i, int32_t j,
                        int32_t k)
{
  // Blocks come from the pool, not from new, so they must go back through the pool's own release
  // call. The position is filled in before the contents are read, the reverse of read_column.
  map_blockst *block = map_block_new();
  world.map_blocks.push_back(block);
  block->map_pos.x = int16_t(16 * i);
  block->map_pos.y = int16_t(16 * j);
  block->map_pos.z = int16_t(k);
  block->region_pos.x = world_square_of(i, world.region_x);
  block->region_pos.y = world_square_of(j, world.region_y);
  block->read(file, version, full);
  return block;
}

bool column_in_map(const worldst &world, int32_t i, int32_t j)
{
  return i >= 0 && j >= 0 && i < world.block_count_x && j < world.block_count_y;
}
// Must hold before block_index_of is used, because an out-of-range j or k could otherwise yield
// the index of a different, valid cell.
bool in_map(const worldst &world, int32_t i, int32_t j, int32_t k)
{
  return column_in_map(world, i, j) && k >= 0 && k < world.block_count_z;
}

// The column and level ranges of a site, levels clipped to the map.
struct site_rangest {
  int32_t i1, i2, j1, j2, k1, k2;
};
// Both ends of each range are inclusive. With region_x 10, a site from x1 12 to x2 13 gives blocks
// 6 to 11, three for each unit. Columns are not clipped, so callers test each position against the
// map; a site wholly above or below the map gives k1 > k2 and its level loops do nothing.
site_rangest site_range(const worldst &world, const site_map_rectst &site)
{
  site_rangest r{};
  r.i1 = int16_t((site.x1 - world.region_x) * 3);
  r.i2 = int16_t((site.x2 - world.region_x + 1) * 3 - 1);
  r.j1 = int16_t((site.y1 - world.region_y) * 3);
  r.j2 = int16_t((site.y2 - world.region_y + 1) * 3 - 1);
  r.k1 = std::max(site.z1 - world.region_z, 0);
  r.k2 = std::min(site.z2 - world.region_z, world.block_count_z - 1);
  return r;
}

}  // namespace

void write_local_map(const worldst &world, compressed_filest &file)
{
  // The reader takes these nine values by index, so their order here fixes the meaning of each
  // entry there.
  for (int32_t v : {world.block_count_x, world.block_count_y, world.block_count_z, world.map_size_x,
                    world.map_size_y, world.map_size_z, world.region_x, world.region_y, world.region_z})
    file.write_int32(v);
  // One byte stands for the whole grid. When it is 0, no markers for single cells follow.
  const bool columns = !world.column_index.empty();
  file.write_byte(columns ? 1 : 0);
  if (columns)
    for (int32_t i = 0; i < world.block_count_x; ++i)
      for (int32_t j = 0; j < world.block_count_y; ++j) {
        const map_block_columnst *column = world.column_index[size_t(i) * world.block_count_y + j];
        // The marker is written for an empty cell too, which keeps the reader's loops in step with
        // the file.
        if (file.write_presence(column)) column->write_file(file, true);
      }
  const bool blocks = !world.map.empty();
  file.write_byte(blocks ? 1 : 0);
  if (blocks)
    for (int32_t i = 0; i < world.block_count_x; ++i)
      for (int32_t j = 0; j < world.block_count_y; ++j)
        for (int32_t k = 0; k < world.block_count_z; ++k) {
          const map_blockst *block = world.map[block_index_of(world, i, j, k)];
          if (file.write_presence(block)) block->write(file, true);
        }
}

bool read_local_map(worldst &world, compressed_filest &file, int32_t version)
{
  // The old map goes first, so a failed read does not bring it back and may leave a partly filled
  // one.
  free_local_map(world);
  int32_t d[9] = {};
  for (int32_t &v : d) file.read_int32(v);
  if (file.failed()) return false;
  // A map of more than 16 x 16 embark tiles or 10,000 levels is damage.
  constexpr int32_t MAX_BLOCKS_XY = 16 * 3 * 16, MAX_LEVELS = 10000;
  // Checked before any grid is sized. The limit of 768 blocks a side also keeps tile positions
  // within int16_t, since 16 * 767 = 12,272.
  if (d[0] < 0 || d[1] < 0 || d[2] < 0 || d[0] > MAX_BLOCKS_XY || d[1] > MAX_BLOCKS_XY || d[2] > MAX_LEVELS)
    return file.fail_damaged("local map of " + std::to_string(d[0]) + " x " + std::to_string(d[1]) + " x " +
                             std::to_string(d[2]) + " blocks out of range");
  world.block_count_x = d[0];
  world.block_count_y = d[1];
  world.block_count_z = d[2];
  world.map_size_x = d[3];
  world.map_size_y = d[4];
  world.map_size_z = d[5];
  world.region_x = d[6];
  world.region_y = d[7];
  world.region_z = d[8];

  if (file.read_presence()) {
    // Cells start as null and stay so where the file marks no column.
    world.column_index.assign(size_t(d[0]) * d[1], nullptr);
    for (int32_t i = 0; i < d[0] && !file.failed(); ++i)
      for (int32_t j = 0; j < d[1] && !file.failed(); ++j)
        if (file.read_presence()) world.column_index[size_t(i) * d[1] + j] = read_column(world, file, version, true, i, j);
  }
  if (file.failed()) return false;
  map_block_pool_reclaim_with(world.map_blocks);
  // Reserves for the fullest case, a block in every cell, before read_block starts taking blocks
  // from the pool. The product is widened first because 768 * 768 * 10,000 is 5,898,240,000,
  // beyond 32 bits.
  map_block_pool_reserve(int64_t(world.map_blocks.size()) + int64_t(d[0]) * d[1] * d[2]);
  if (file.read_presence()) {
    world.map.assign(size_t(d[0]) * d[1] * d[2], nullptr);
    for (int32_t i = 0; i < d[0] && !file.failed(); ++i)
      for (int32_t j = 0; j < d[1] && !file.failed(); ++j)
        for (int32_t k = 0; k < d[2] && !file.failed(); ++k)
          if (file.read_presence()) world.map[block_index_of(world, i, j, k)] = read_block(world, file, version, true, i, j, k);
  }
  // The flags are set here, not read from the file: one per level of map_size_z, each 1. A
  // negative size gives an empty list.
  world.level_flags.assign(size_t(std::max(d[5], 0)), 1);
  return !file.failed();
}

void write_world_settings(const worldst &world, compressed_filest &file)
{
  const world_valuesst &v = world.world_values;
  file.write_byte(v.section_flag);
  file.write_short_vector(v.first_values);
  file.write_short_vector(v.second_values);
  file.write_int32(int32_t(v.population_links.size()));
  for (const world_population_linkst *link : v.population_links) {
    link->key.write_file(file);
    file.write_int_vector(link->ids);
  }
  file.write_byte(v.value_byte);
  file.write_int16(v.value_a);
  file.write_int16(v.value_b);
  // The tables are written without a count, so writer and reader must agree on their sizes.
  for (int16_t x : v.table_a) file.write_int16(x);
  for (int16_t x : v.table_b) file.write_int16(x);
  file.write_int32(v.value_e);
  file.write_int16(v.value_e_extra);
  file.write_int32(v.value_f);
  file.write_int16(v.value_f_extra);
}

bool read_world_settings(worldst &world, compressed_filest &file)
{
  world_valuesst &v = world.world_values;
  file.read_byte(v.section_flag);
  file.read_short_vector(v.first_values);
  file.read_short_vector(v.second_values);
  // Links from an earlier load are dropped first, so the list ends up with just those in the file.
  clear_owned_pointer_list(v.population_links);
  int32_t count = 0;
  if (!file.read_record_count(count, "population link")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *link = new world_population_linkst();
    // Listed before its fields are read, so the world owns the link even if the file fails inside
    // it.
    v.population_links.push_back(link);
    link->key.read_file(file);
    file.read_int_vector(link->ids);
  }
  file.read_byte(v.value_byte);
  file.read_int16(v.value_a);
  file.read_int16(v.value_b);
  for (int16_t &x : v.table_a) file.read_int16(x);
  for (int16_t &x : v.table_b) file.read_int16(x);
  file.read_int32(v.value_e);
  file.read_int16(v.value_e_extra);
  file.read_int32(v.value_f);
  return file.read_int16(v.value_f_extra);
}

void write_stored_spoor(const worldst &world, compressed_filest &file)
{
  const stored_spoorst &s = world.stored_spoor;
  file.write_int32(int32_t(s.events.size()));
  for (const block_square_event_spoorst *event : s.events) event->write(file);
  // The coordinates follow the events as three whole lists, not as triples.
  file.write_short_vector(s.block_x);
  file.write_short_vector(s.block_y);
  file.write_short_vector(s.block_z);
}

bool read_stored_spoor(worldst &world, compressed_filest &file, int32_t version)
{
  stored_spoorst &s = world.stored_spoor;
  clear_owned_pointer_list(s.events);
  int32_t count = 0;
  if (!file.read_record_count(count, "stored spoor")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *event = new block_square_event_spoorst();
    s.events.push_back(event);
    event->read(file, version);
  }
  file.read_short_vector(s.block_x);
  file.read_short_vector(s.block_y);
  return file.read_short_vector(s.block_z);
}

// Covers members of world_values that write_world_settings leaves out, so both pairs are needed to
// carry the values across.
void write_world_closing_values(const worldst &world, compressed_filest &file)
{
  const world_valuesst &v = world.world_values;
  file.write_int32(v.value_d);
  file.write_string(v.text);
  file.write_int32(v.value_c);
  for (const auto &list : v.lists) file.write_short_vector(list);
  file.write_int_vector(v.id_list);
}

bool read_world_closing_values(worldst &world, compressed_filest &file)
{
  world_valuesst &v = world.world_values;
  file.read_int32(v.value_d);
  file.read_string(v.text);
  file.read_int32(v.value_c);
  for (auto &list : v.lists) file.read_short_vector(list);
  return file.read_int_vector(v.id_list);
}

void write_site_map_columns(const worldst &world, compressed_filest &file, const site_map_rectst &site)
{
  // Both grids are needed, because each column is followed directly by its own levels in the file.
  const bool present = !world.map.empty() && !world.column_index.empty();
  file.write_byte(present ? 1 : 0);
  if (!present) return;
  const site_rangest r = site_range(world, site);
  for (int32_t i = r.i1; i <= r.i2; ++i)
    for (int32_t j = r.j1; j <= r.j2; ++j) {
      // A position beyond the map edge counts as empty and still gets its marker, so the number of
      // markers depends on the site's range alone.
      const map_block_columnst *column =
          column_in_map(world, i, j) ? world.column_index[size_t(i) * world.block_count_y + j] : nullptr;
      if (file.write_presence(column)) column->write_file(file, false);
      for (int32_t k = r.k1; k <= r.k2; ++k) {
        const map_blockst *block = in_map(world, i, j, k) ? world.map[block_index_of(world, i, j, k)] : nullptr;
        if (file.write_presence(block)) block->write(file, false);
      }
    }
}

bool read_site_map_columns(worldst &world, compressed_filest &file, int32_t version, const site_map_rectst &site)
{
  // An absent section is a success unless the read of the marker itself failed.
  if (!file.read_presence()) return !file.failed();
  // The range is not stored in the file but worked out again, so the region origin, level count
  // and site rectangle must match those used when writing.
  const site_rangest r = site_range(world, site);
  // Empty ranges are clamped to 0, so two negative extents cannot multiply into a positive count.
  const int64_t levels = std::max(r.k2 - r.k1 + 1, 0);
  const int64_t span = int64_t(std::max(r.i2 - r.i1 + 1, 0)) * std::max(r.j2 - r.j1 + 1, 0);
  map_block_pool_reclaim_with(world.map_blocks);
  map_block_pool_reserve(int64_t(world.map_blocks.size()) + levels * span);
  for (int32_t i = r.i1; i <= r.i2 && !file.failed(); ++i)
    for (int32_t j = r.j1; j <= r.j2 && !file.failed(); ++j) {
      // A position outside the local map cannot have been written present.
      const bool column_inside = column_in_map(world, i, j);
      if (file.read_presence()) {
        if (!column_inside) return file.fail_damaged("site map column outside the local map");
        map_block_columnst *&slot = world.column_index[size_t(i) * world.block_count_y + j];
        if (slot) {
          // The old column leaves the owning list before it is deleted, so no stale pointer
          // remains there. The slot itself is overwritten just below.
          world.block_columns.erase(std::remove(world.block_columns.begin(), world.block_columns.end(), slot),
                                    world.block_columns.end());
          delete slot;
        }
        slot = read_column(world, file, version, false, i, j);
      }
      for (int32_t k = r.k1; k <= r.k2 && !file.failed(); ++k) {
        // A cell marked absent keeps the block it already holds.
        if (!file.read_presence()) continue;
        if (!in_map(world, i, j, k)) return file.fail_damaged("site map block outside the local map");
        map_blockst *&slot = world.map[block_index_of(world, i, j, k)];
        if (slot) {
          world.map_blocks.erase(std::remove(world.map_blocks.begin(), world.map_blocks.end(), slot),
                                 world.map_blocks.end());
          // A replaced block has its contents released first, then its pool slot is handed back
          // for reuse.
          slot->release_contents();
          map_block_pool_release_slot(uint64_t(slot->pool_slot));
        }
        slot = read_block(world, file, version, false, i, j, k);
      }
    }
  return !file.failed();
}
