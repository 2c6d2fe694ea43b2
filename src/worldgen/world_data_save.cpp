// The world data section of a save and of the exported world file: the
// markers, the map with its squares and per-chunk, per-square and
// per-corner arrays, then the records built on it in a fixed order. The
// detail flag (set for the world file) leaves the region details and the
// loaded feature blocks out. Record lists this world data keeps no records
// for are written empty, and a file that holds such records is refused as
// damaged rather than read past and lost.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/resource_allotment.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/region_details/region_details_save.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_chunk_grid.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_stock.h"

namespace {

// Six one-byte flags stand for these grids in the file; the writer always puts 0 and the reader
// refuses anything else. Changing this count, or the two below, shifts every later byte, so older
// files would no longer line up.
constexpr int32_t CHUNK_EVENT_GRID_COUNT = 6;
constexpr int32_t WORLD_DATA_COUNTER_COUNT = 6;
constexpr int32_t ALLOTMENT_LIST_COUNT = 100;

// Reads a marker string; its text is not checked.
void skip_marker(compressed_filest &file)
{
  std::string marker;
  file.read_string(marker);
}

// Writes an owned list: the int32 count, then each record.
template <typename T> void write_list(compressed_filest &file, const std::vector<T *> &list)
{
  file.write_int32(int32_t(list.size()));
  // Each pointer is dereferenced unchecked, so a list saved this way must not hold null entries.
  for (const T *record : list) record->write_file(file);
}

// Reads an owned list resized once to its count; every record made new and
// read in place.
template <typename T, typename Read>
bool read_list(compressed_filest &file, std::vector<T *> &list, const char *what, Read read)
{
  int32_t count = 0;
  if (!file.read_record_count(count, what)) return false;
  // The clear comes after the count has been accepted, so a refused count leaves the old list as
  // it was.
  clear_owned_pointer_list(list);
  list.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    // The record joins the list before it is read, so when its read fails the half-read record is
    // still owned by the list and is not leaked.
    list.push_back(new T());
    if (!read(*list.back()) || file.failed()) return false;
  }
  return true;
}

// An empty list this world data does not keep: its count must be 0.
bool read_empty_count(compressed_filest &file, const char *what)
{
  int32_t count = 0;
  if (!file.read_int32(count)) return false;
  if (count != 0) return file.fail_damaged(std::string(what) + " count " + std::to_string(count) + " not kept");
  return true;
}

// The one-byte counterpart of read_empty_count, for parts stored behind a presence flag instead of
// a count: 0 passes, any other value fails the file as damaged.
bool read_absent(compressed_filest &file, const char *what)
{
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  if (!present) return true;
  std::string text = what;
  text += " not kept";
  return file.fail_damaged(text);
}

// Writes a fixed layout of 106 int32 values: the id, 100 empty list counts, x, y, civ_id and -1,
// then one empty sub-record count. read_allotment must take them back in this same order.
void write_allotment(compressed_filest &file, const resource_allotment_datast &record)
{
  file.write_int32(record.id);
  for (int32_t i = 0; i < ALLOTMENT_LIST_COUNT; ++i) file.write_int32(0);
  for (int32_t v : {record.x, record.y, record.civ_id, int32_t(-1)}) file.write_int32(v);
  file.write_int32(0);
}

bool read_allotment(compressed_filest &file, resource_allotment_datast &record)
{
  file.read_int32(record.id);
  for (int32_t i = 0; i < ALLOTMENT_LIST_COUNT; ++i)
    if (!read_empty_count(file, "resource allotment specifier")) return false;
  // The fourth value is read only to keep the position in the file; whatever it holds is dropped,
  // and the writer puts -1 there again.
  int32_t fourth = -1;
  for (int32_t *v : {&record.x, &record.y, &record.civ_id, &fourth}) file.read_int32(*v);
  return read_empty_count(file, "resource allotment sub-record");
}

}  // namespace

// Adds the site to the list of the square it stands on, keeping that list sorted by id. A site off
// the map, or a world without squares, is passed over without an error.
void world_datast::list_site_in_square(world_sitest &site)
{
  if (!in_map(site.pos_x, site.pos_y) || squares.empty()) return;
  std::vector<world_sitest *> &list = square(site.pos_x, site.pos_y).sites;
  // Finds the first entry whose id is not below the new one, which needs the list to be sorted
  // already. With ids 3 and 8 listed, site 5 lands before 8.
  auto at = std::lower_bound(list.begin(), list.end(), site.id,
                             [](const world_sitest *s, int32_t id) { return s->id < id; });
  // The pointer comparison makes a second call for a site found at that spot do nothing.
  if (at == list.end() || *at != &site) list.insert(at, &site);
}

// Changes the live world: items held in site buildings are destroyed, not just left out of a file.
// write_file is const and does not call this, so a caller who wants it must do so first.
void world_datast::drop_site_items_for_export()
{
  for (world_sitest *site : sites)
    for (abstract_buildingst *building : site->buildings) {
      // Ids that match no item are skipped. The list is emptied only after the loop, so no id of a
      // destroyed item stays behind.
      for (int32_t id : building->held_item_ids)
        if (itemst *item = find_item_by_id(world.items.all_items, id)) item_list_remove_and_destroy(item, false);
      building->held_item_ids.clear();
    }
}

// Must mirror read_file step for step, since sections carry no lengths to skip by. The detail flag
// itself is not written, so the reader has to be given the same value.
void world_datast::write_file(compressed_filest &file, bool detail_flag) const
{
  file.write_string("*START REGION SAVE*");
  file.write_data(world_flags, WORLD_FLAG_BYTE_COUNT);
  name.write_file(file);
  file.write_string("*START REGION DIM SAVE*");
  file.write_int32(width);
  file.write_int32(height);
  file.write_string("*START REGION MAP SAVE*");
  const bool has_grid = !squares.empty();
  file.write_byte(has_grid ? 1 : 0);
  if (has_grid) {
    // Squares go out column by column, y running fastest, and the reader fills them in the same
    // order.
    for (int32_t x = 0; x < width; ++x)
      for (int32_t y = 0; y < height; ++y) square(x, y).write_file(file);
    // No count follows the flag. The reader works the length out as chunk columns times chunk
    // rows, so a non-empty array must have exactly that size.
    file.write_byte(chunk_seeds.empty() ? 0 : 1);
    for (int32_t v : chunk_seeds) file.write_int32(v);
    // No region block events are kept: every grid is absent.
    for (int32_t g = 0; g < CHUNK_EVENT_GRID_COUNT; ++g) file.write_byte(0);
  }
  // These two arrays are flagged even without a grid, but the reader refuses them in that case, so
  // they must be empty whenever squares is empty.
  file.write_byte(square_variants.empty() ? 0 : 1);
  // The cast keeps the 16 bits: 40000 is passed as -25536 and comes back as 40000 when read into
  // an unsigned value.
  for (uint16_t v : square_variants) file.write_int16(int16_t(v));
  file.write_byte(corner_variants.empty() ? 0 : 1);
  if (!corner_variants.empty()) file.write_data(corner_variants.data(), int32_t(corner_variants.size()));
  for (int32_t i = 0; i < WORLD_DATA_COUNTER_COUNT; ++i) file.write_int32(0);
  write_list(file, landmasses);
  file.write_string("*START REGION GEOLOGY SAVE*");
  write_list(file, geo_biomes);
  file.write_string("*START REGION SUBREGION SAVE*");
  write_list(file, regions);
  write_list(file, underground_regions);
  write_list(file, mountain_peaks);
  write_list(file, rivers);
  write_list(file, stock_records);
  // Same layout as write_list, count then records, but each record goes through write_allotment;
  // the reader can therefore use read_list.
  file.write_int32(int32_t(resource_allotments.size()));
  for (const resource_allotment_datast *record : resource_allotments) write_allotment(file, *record);
  for (int i = 0; i < 3; ++i) file.write_int32(0);  // id-pair, linked and located records
  write_list(file, midmap_tile_records);
  write_list(file, sites);
  file.write_int32(moon_origin);
  file.write_int32(moon_phase);
  file.write_int16(pole);
  file.write_int16(east_west_flip);
  for (int16_t v : weather_band_strength) file.write_int16(v);
  for (int16_t v : weather_band_countdown) file.write_int16(v);
  if (!detail_flag) write_region_details_section(file, *this);
  edge_seeds.write(file);
  if (constructions) {
    constructions->write_file(file);
  } else {
    // The reader always expects this section, so a world without constructions writes an empty one
    // in its place.
    const world_constructionsst none;
    none.write_file(file);
  }
  if (!detail_flag) {
    const int32_t cw = chunk_columns(), ch = chunk_rows();
    for (int32_t cx = 0; cx < cw; ++cx)
      for (int32_t cy = 0; cy < ch; ++cy) {
        // The index may be empty or smaller than the chunk grid. A missing column, a null entry
        // and an entry without a block all come out as flag 0, so there is exactly one flag per
        // chunk.
        const chunk_index_entryst *entry =
            size_t(cx) < chunk_index.size() && size_t(cy) < chunk_index[size_t(cx)].size()
                ? chunk_index[size_t(cx)][size_t(cy)]
                : nullptr;
        const bool present = entry && entry->block;
        file.write_byte(present ? 1 : 0);
        if (present) entry->block->write_file(file, true);
      }
  }
  write_chunk_grid(file, chunk_grids[0].get());
  write_chunk_grid(file, chunk_grids[1].get());
  file.write_int32(0);  // named points
}

// Returns false on the first failure it detects and leaves the world partly filled, so the caller
// must not use it then. Many single reads go unchecked and are settled by a later file.failed()
// test.
bool world_datast::read_file(compressed_filest &file, int32_t version, bool detail_flag)
{
  free_contents();
  name = namest();
  // Made anew up front because the constructions section is read through this pointer without a
  // null check.
  constructions = std::make_unique<world_constructionsst>();
  skip_marker(file);
  file.read_data(world_flags, WORLD_FLAG_BYTE_COUNT);
  name.read_file(file);
  skip_marker(file);
  int32_t w = 0, h = 0;
  file.read_int32(w);
  file.read_int32(h);
  skip_marker(file);
  if (file.failed()) return false;
  uint8_t has_grid = 0;
  file.read_byte(has_grid);
  // A world without a grid keeps its size as it was written (-1 before the
  // first allocation); a grid must fit in memory.
  if (has_grid && (w <= 0 || h <= 0 || int64_t(w) * int64_t(h) > (int64_t(1) << 24)))
    return file.fail_damaged("world size " + std::to_string(w) + " x " + std::to_string(h));
  if (has_grid) {
    // By here the size is positive and at most 16777216 squares: 4096 x 4096 passes, 4097 x 4096
    // does not. Allocation must come before square() and the chunk dimensions are used.
    allocate(w, h);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y)
        if (!square(x, y).read_file(file)) return false;
    uint8_t present = 0;
    file.read_byte(present);
    // With flag 0 the array is emptied and the loop below reads nothing.
    chunk_seeds.assign(present ? size_t(chunk_columns()) * size_t(chunk_rows()) : 0, 0);
    for (int32_t &v : chunk_seeds) file.read_int32(v);
    for (int32_t g = 0; g < CHUNK_EVENT_GRID_COUNT; ++g)
      if (!read_absent(file, "region block event grid")) return false;
  } else {
    width = w;
    height = h;
  }
  uint8_t present = 0;
  file.read_byte(present);
  if (present && !has_grid) return file.fail_damaged("per-square values without a square grid");
  // The check above ensures that a size of -1 is never turned into an element count here.
  square_variants.assign(present ? size_t(w) * size_t(h) : 0, 0);
  for (uint16_t &v : square_variants) file.read_int16(v);
  // Cleared so that the flag of the previous array cannot carry over.
  present = 0;
  file.read_byte(present);
  if (present && !has_grid) return file.fail_damaged("per-corner values without a square grid");
  // Corners outnumber squares by one each way: a 4 x 3 map has 5 x 4 = 20 of them.
  corner_variants.assign(present ? size_t(w + 1) * size_t(h + 1) : 0, 0);
  if (!corner_variants.empty()) file.read_data(corner_variants.data(), int32_t(corner_variants.size()));
  for (int32_t i = 0; i < WORLD_DATA_COUNTER_COUNT; ++i) {
    int32_t counter = 0;
    file.read_int32(counter);
  }
  // Stops here if an unchecked read above failed, before any record list is built from the file.
  if (file.failed()) return false;
  if (!read_list(file, landmasses, "landmass", [&](landmassst &r) { return r.read_file(file); })) return false;
  skip_marker(file);
  if (!read_list(file, geo_biomes, "geology", [&](world_geo_biomest &r) { return r.read_file(file); })) return false;
  skip_marker(file);
  if (!read_list(file, regions, "region", [&](world_regionst &r) { return r.read_file(file); })) return false;
  if (!read_list(file, underground_regions, "underground region",
                 [&](world_underground_regionst &r) { return r.read_file(file); }))
    return false;
  if (!read_list(file, mountain_peaks, "peak", [&](mountain_peakst &r) { return r.read_file(file); })) return false;
  if (!read_list(file, rivers, "river", [&](world_riverst &r) { return r.read_file(file); })) return false;
  if (!read_list(file, stock_records, "stock record", [&](world_stock_recordst &r) { return r.read_file(file); }))
    return false;
  if (!read_list(file, resource_allotments, "resource allotment",
                 [&](resource_allotment_datast &r) { return read_allotment(file, r); }))
    return false;
  if (!read_empty_count(file, "id-pair record") || !read_empty_count(file, "linked record") ||
      !read_empty_count(file, "located record"))
    return false;
  if (!read_list(file, midmap_tile_records, "embark tile record",
                 [&](midmap_tile_recordst &r) { return r.read_file(file, version); }))
    return false;
  if (!read_list(file, sites, "site", [&](world_sitest &r) { return r.read_file(file, version); })) return false;
  // Runs once all sites are loaded and needs the grid allocated earlier. A site off the map stays
  // in sites but is in no square's list.
  for (world_sitest *site : sites) list_site_in_square(*site);
  file.read_int32(moon_origin);
  file.read_int32(moon_phase);
  file.read_int16(pole);
  file.read_int16(east_west_flip);
  for (int16_t &v : weather_band_strength) file.read_int16(v);
  for (int16_t &v : weather_band_countdown) file.read_int16(v);
  if (file.failed()) return false;
  if (!detail_flag && !read_region_details_section(file, *this)) return false;
  if (!edge_seeds.read(file)) return false;
  if (!constructions->read_file(file)) return false;
  if (!detail_flag) {
    const int32_t cw = chunk_columns(), ch = chunk_rows();
    // Unlike the writer, which tolerates gaps, the reader makes an entry for every chunk, with or
    // without a block.
    chunk_index.assign(size_t(cw), std::vector<chunk_index_entryst *>(size_t(ch), nullptr));
    for (int32_t cx = 0; cx < cw; ++cx)
      for (int32_t cy = 0; cy < ch; ++cy) {
        auto *entry = new chunk_index_entryst();
        entry->chunk_x = int16_t(cx);
        entry->chunk_y = int16_t(cy);
        // Stored before its block is read, so an early return leaves the entry reachable from the
        // index.
        chunk_index[size_t(cx)][size_t(cy)] = entry;
        uint8_t has_block = 0;
        if (!file.read_byte(has_block)) return false;
        if (has_block) {
          entry->block = std::make_unique<feature_blockst>();
          if (!entry->block->read_file(file, version, true)) return false;
        }
      }
    // The river and underground cells of the index are not stored: they
    // come from the lists just read.
    rebuild_square_index(false);
  }
  if (!read_chunk_grid(file, chunk_grids[0]) || !read_chunk_grid(file, chunk_grids[1])) return false;
  return read_empty_count(file, "named point record");
}
