// Writing and reading the region details section. Arrays go x-major (all y
// of x = 0 first), every value little-endian; the counts are 16-bit, so a
// list longer than 32767 fails the save instead of wrapping.
#include "worldgen/region_details/region_details_save.h"

#include <string>

#include "core/compressed_file.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The largest count an int16_t can hold. Sizes are compared with it before being narrowed, since
// 32768 would be stored as -32768 and the readers reject negative counts.
constexpr size_t MAX_SECTION_COUNT = 32767;

// Takes the extents from the array type and writes no length, so the grid's dimensions and element
// size are part of the save layout. Changing either in the record shifts everything after it, and
// read_grid must follow the same x-then-y order.
template <class T, size_t X, size_t Y>
void write_grid(compressed_filest &file, const T (&grid)[X][Y])
{
  for (size_t x = 0; x < X; ++x)
    for (size_t y = 0; y < Y; ++y) {
      // The width is chosen at compile time from the element size. Whatever is neither one nor two
      // bytes goes out as 32 bits.
      if constexpr (sizeof(T) == 1)
        file.write_byte(uint8_t(grid[x][y]));
      else if constexpr (sizeof(T) == 2)
        file.write_int16(int16_t(grid[x][y]));
      else
        file.write_int32(int32_t(grid[x][y]));
    }
}

// Counterpart of write_grid. It reports nothing itself: a short stream shows up only when the
// caller asks file.failed() afterwards.
template <class T, size_t X, size_t Y>
void read_grid(compressed_filest &file, T (&grid)[X][Y])
{
  for (size_t x = 0; x < X; ++x)
    for (size_t y = 0; y < Y; ++y) {
      if constexpr (sizeof(T) == 1) {
        uint8_t v = 0;
        file.read_byte(v);
        // The cast restores the element type, undoing the one made on writing.
        grid[x][y] = T(v);
      } else if constexpr (sizeof(T) == 2) {
        int16_t v = 0;
        file.read_int16(v);
        grid[x][y] = T(v);
      } else {
        int32_t v = 0;
        file.read_int32(v);
        grid[x][y] = T(v);
      }
    }
}

}  // namespace

// The order of the writes is the format: there are no tags or padding, so read_feature_layer_entry
// must take the fields in the same sequence. Single writes go unchecked because failed() is asked
// once at the end.
bool write_feature_layer_entry(compressed_filest &file, const feature_layer_entryst &entry)
{
  file.write_int16(entry.local_feature);
  file.write_int32(entry.global_feature);
  file.write_int32(entry.global_square);
  // Gathered in stream order: the two z bounds, four reserved values, then from/to pairs for west,
  // east, north and south. The array is matched element by element by the pointer array in the
  // reader.
  const int16_t shorts[14] = {entry.z_bottom,    entry.z_top,       entry.reserved_z[0], entry.reserved_z[1],
                              entry.reserved_z[2], entry.reserved_z[3], entry.open_w_from, entry.open_w_to,
                              entry.open_e_from, entry.open_e_to,   entry.open_n_from, entry.open_n_to,
                              entry.open_s_from, entry.open_s_to};
  for (int16_t v : shorts) file.write_int16(v);
  for (uint8_t v : entry.reserved_bytes) file.write_byte(v);
  file.write_int32(entry.seed);
  // The only part of an entry whose length varies. The depths and the tail come after it, so a
  // wrong size here would misplace them all.
  file.write_byte_array(entry.links.bytes, entry.links.byte_count);
  const int16_t depths[8] = {entry.depth_w_from, entry.depth_w_to, entry.depth_e_from, entry.depth_e_to,
                             entry.depth_n_from, entry.depth_n_to, entry.depth_s_from, entry.depth_s_to};
  for (int16_t v : depths) file.write_int16(v);
  file.write_int32(entry.liquid_kind);
  const int16_t tail[6] = {entry.liquid_z,   entry.range_a,    entry.range_b,
                           entry.slot_upper, entry.slot_lower, entry.layer_ref};
  for (int16_t v : tail) file.write_int16(v);
  return !file.failed();
}

// Leaves the entry partly filled when it returns false. The entry stays the caller's to free.
bool read_feature_layer_entry(compressed_filest &file, feature_layer_entryst &entry)
{
  file.read_int16(entry.local_feature);
  file.read_int32(entry.global_feature);
  file.read_int32(entry.global_square);
  // Pointers in the same order as the writer's values, so one loop can fill fields that are not
  // adjacent. Reordering one array without the other would swap fields silently.
  int16_t *shorts[14] = {&entry.z_bottom,      &entry.z_top,         &entry.reserved_z[0], &entry.reserved_z[1],
                         &entry.reserved_z[2], &entry.reserved_z[3], &entry.open_w_from,   &entry.open_w_to,
                         &entry.open_e_from,   &entry.open_e_to,     &entry.open_n_from,   &entry.open_n_to,
                         &entry.open_s_from,   &entry.open_s_to};
  for (int16_t *v : shorts) file.read_int16(*v);
  for (uint8_t &v : entry.reserved_bytes) file.read_byte(v);
  file.read_int32(entry.seed);
  // Starts as null so that the delete[] after a failed read does nothing if no buffer was handed
  // over. This function frees the buffer on each way out.
  uint8_t *bytes = nullptr;
  int32_t size = 0;
  if (!file.read_byte_array(bytes, size)) {
    delete[] bytes;
    return false;
  }
  // A negative size can only come from a damaged stream and must be stopped before assign_bytes
  // uses it as a length.
  if (size < 0) {
    delete[] bytes;
    return file.fail_damaged("feature layer bit array count " + std::to_string(size) + " out of range");
  }
  entry.links.assign_bytes(bytes, size);
  delete[] bytes;
  int16_t *depths[8] = {&entry.depth_w_from, &entry.depth_w_to, &entry.depth_e_from, &entry.depth_e_to,
                        &entry.depth_n_from, &entry.depth_n_to, &entry.depth_s_from, &entry.depth_s_to};
  for (int16_t *v : depths) file.read_int16(*v);
  file.read_int32(entry.liquid_kind);
  int16_t *tail[6] = {&entry.liquid_z, &entry.range_a, &entry.range_b, &entry.slot_upper, &entry.slot_lower,
                      &entry.layer_ref};
  for (int16_t *v : tail) file.read_int16(*v);
  return !file.failed();
}

// Writes the fixed grids around one mixed block, in which edge splits and the variable-length
// feature lists alternate tile by tile.
bool write_region_details_record(compressed_filest &file, const region_detailsst &r)
{
  write_grid(file, r.biome_source);
  write_grid(file, r.elevation);
  write_grid(file, r.tile_seed);
  // The walk is 17 by 17 because edges outnumber tiles by one in one direction. At x = 16, y = 3
  // only edge_split_x is written, at x = 3, y = 16 only edge_split_y, and at 16, 16 nothing.
  // Splitting this into separate loops would change the layout.
  for (int32_t x = 0; x <= 16; ++x)
    for (int32_t y = 0; y <= 16; ++y) {
      if (x < 16) {
        file.write_int16(r.edge_split_y[x][y][0]);
        file.write_int16(r.edge_split_y[x][y][1]);
      }
      if (y < 16) {
        file.write_int16(r.edge_split_x[x][y][0]);
        file.write_int16(r.edge_split_x[x][y][1]);
      }
      if (x < 16 && y < 16) {
        const std::vector<feature_layer_entryst *> &entries = r.feature_layers[x][y];
        // By now earlier parts of the record are already in the stream, so this failure has to end
        // the whole save.
        if (entries.size() > MAX_SECTION_COUNT)
          return file.fail_damaged("feature layer count " + std::to_string(entries.size()) + " too large to save");
        file.write_int16(int16_t(entries.size()));
        for (const feature_layer_entryst *entry : entries) write_feature_layer_entry(file, *entry);
      }
    }
  write_grid(file, r.tile_random_a);
  write_grid(file, r.tile_random_b);
  write_grid(file, r.tile_random_c);
  file.write_int16(r.pos_x);
  file.write_int16(r.pos_y);
  for (int16_t share : r.ocean_share) file.write_int16(share);
  file.write_int16(r.ocean_shore_vegetation);
  write_grid(file, r.river_y_start);
  write_grid(file, r.river_y_end);
  write_grid(file, r.river_y_dir);
  write_grid(file, r.river_y_level);
  write_grid(file, r.river_x_start);
  write_grid(file, r.river_x_end);
  write_grid(file, r.river_x_dir);
  write_grid(file, r.river_x_level);
  file.write_int16(r.lava_stone);
  write_grid(file, r.tile_flags);
  write_grid(file, r.site_block_marks);
  return !file.failed();
}

// Appends to the feature lists without clearing them, so it expects a newly made record. On false
// the record holds whatever was read so far, and its owner must free it.
bool read_region_details_record(compressed_filest &file, region_detailsst &r)
{
  read_grid(file, r.biome_source);
  read_grid(file, r.elevation);
  read_grid(file, r.tile_seed);
  // Both loops also stop on failure, so that a short stream is not walked to the end of the block.
  for (int32_t x = 0; x <= 16 && !file.failed(); ++x)
    for (int32_t y = 0; y <= 16 && !file.failed(); ++y) {
      if (x < 16) {
        file.read_int16(r.edge_split_y[x][y][0]);
        file.read_int16(r.edge_split_y[x][y][1]);
      }
      if (y < 16) {
        file.read_int16(r.edge_split_x[x][y][0]);
        file.read_int16(r.edge_split_x[x][y][1]);
      }
      if (x < 16 && y < 16) {
        int16_t count = 0;
        if (!file.read_int16(count)) return false;
        if (count < 0) return file.fail_damaged("feature layer count " + std::to_string(count) + " out of range");
        std::vector<feature_layer_entryst *> &entries = r.feature_layers[x][y];
        for (int16_t i = 0; i < count; ++i) {
          auto *entry = new feature_layer_entryst();
          // Added to the list before it is read, so that an entry that fails halfway already
          // belongs to the record and is freed with it.
          entries.push_back(entry);
          if (!read_feature_layer_entry(file, *entry)) return false;
        }
      }
    }
  read_grid(file, r.tile_random_a);
  read_grid(file, r.tile_random_b);
  read_grid(file, r.tile_random_c);
  file.read_int16(r.pos_x);
  file.read_int16(r.pos_y);
  for (int16_t &share : r.ocean_share) file.read_int16(share);
  file.read_int16(r.ocean_shore_vegetation);
  read_grid(file, r.river_y_start);
  read_grid(file, r.river_y_end);
  read_grid(file, r.river_y_dir);
  read_grid(file, r.river_y_level);
  read_grid(file, r.river_x_start);
  read_grid(file, r.river_x_end);
  read_grid(file, r.river_x_dir);
  read_grid(file, r.river_x_level);
  file.read_int16(r.lava_stone);
  read_grid(file, r.tile_flags);
  read_grid(file, r.site_block_marks);
  return !file.failed();
}

bool write_region_details_section(compressed_filest &file, const world_datast &data)
{
  if (data.region_details.size() > MAX_SECTION_COUNT)
    return file.fail_damaged("region details count " + std::to_string(data.region_details.size()) +
                             " too large to save");
  file.write_int16(int16_t(data.region_details.size()));
  // Stops at the first record that fails, leaving the remaining ones and the trailing position
  // unwritten.
  for (const region_detailsst *record : data.region_details)
    if (!write_region_details_record(file, *record)) return false;
  file.write_int32(data.loaded_region_x);
  file.write_int32(data.loaded_region_y);
  file.write_int32(data.loaded_region_mid_x);
  file.write_int32(data.loaded_region_mid_y);
  for (int16_t v : data.adventure_free_box) file.write_int16(v);
  return !file.failed();
}

bool read_region_details_section(compressed_filest &file, world_datast &data)
{
  // Comes before the first read, so the old records are gone even if the count turns out
  // unreadable, and new records never mix with old ones.
  delete_all_region_details(data);
  int16_t count = 0;
  if (!file.read_int16(count)) return false;
  if (count < 0) return file.fail_damaged("region details count " + std::to_string(count) + " out of range");
  for (int16_t i = 0; i < count; ++i) {
    auto *record = new region_detailsst();
    // The cache owns the record before its contents are read, which lets delete_all_region_details
    // free a half-read one along with the rest.
    data.region_details.push_back(record);
    if (!read_region_details_record(file, *record)) {
      delete_all_region_details(data);
      return false;
    }
  }
  file.read_int32(data.loaded_region_x);
  file.read_int32(data.loaded_region_y);
  file.read_int32(data.loaded_region_mid_x);
  file.read_int32(data.loaded_region_mid_y);
  for (int16_t &v : data.adventure_free_box) file.read_int16(v);
  // A stream that ends within these last fields also discards the records, although each was read
  // whole. The section is accepted completely or not at all.
  if (file.failed()) {
    delete_all_region_details(data);
    return false;
  }
  return true;
}
