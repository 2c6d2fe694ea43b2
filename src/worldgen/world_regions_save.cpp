// The save records of the world map's own records: the world squares, the
// biome regions, the landmasses, the mountain peaks and the geology biomes
// with their layers. Every reader gives false, with the stream's failure
// set, for a damaged record; what it read so far stays in the record.

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/compressed_file.h"
#include "core/flagarray.h"
#include "core/id_vector.h"
#include "history/site_population.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

void write_flags(compressed_filest &file, const flagarrayst &flags)
{
  file.write_byte_array(flags.bytes, flags.byte_count);
}

// A flag array read back as it was stored, its byte count included.
void read_flags(compressed_filest &file, flagarrayst &flags)
{
  // The buffer is released here after assign_bytes has used it. If the read fails, flags keep
  // their previous contents.
  uint8_t *bytes = nullptr;
  int32_t byte_count = 0;
  if (file.read_byte_array(bytes, byte_count)) {
    flags.assign_bytes(bytes, byte_count);
    free_owned_array(bytes, byte_count);
  }
}

}  // namespace

// The order of these calls is the record layout; read_file must make the same reads in the same
// order and widths.
void world_squarest::write_file(compressed_filest &file) const
{
  write_flags(file, flags);
  for (int16_t v : values) file.write_int16(v);
  file.write_int32(region_index);
  file.write_int32(landmass_index);
  file.write_int16(geo_biome_index);
}

// Single reads are not checked; the stream remembers a failure, so one test at the end covers
// them.
bool world_squarest::read_file(compressed_filest &file)
{
  read_flags(file, flags);
  for (int16_t &v : values) file.read_int16(v);
  file.read_int32(region_index);
  file.read_int32(landmass_index);
  file.read_int16(geo_biome_index);
  return !file.failed();
}

// Centre and bounds are not stored, because read_file derives them again from the square lists.
void world_regionst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  name.write_file(file);
  file.write_int16(type);
  file.write_short_vector(square_x);
  file.write_short_vector(square_y);
  // The order in this list is part of the record and has to match the pointer list in read_file.
  for (int32_t v : {totalnum, savageboundnum, totalboundnum, origsavagenum, orig_savage_total_only_high})
    file.write_int32(v);
  for (int32_t v : biome_count) file.write_int32(v);
  for (const std::vector<int16_t> *list : {&tree_biome, &tree_a, &tree_b, &tree_good, &tree_evil, &tree_savage})
    file.write_short_vector(*list);
  // The four region bytes: the dead vegetation share, the evil or good look
  // and two the generator keeps clear.
  file.write_byte(uint8_t(dead_veg_chance));
  file.write_byte(evilgood_pic);
  for (int i = 0; i < 2; ++i) file.write_byte(0);
  file.write_int32(last_temp_evil_year);
  file.write_int32(int32_t(populations.size()));
  for (const population_entryst *population : populations) population->write_file(file);
  file.write_int16(surface_level);
  // Only zero or non-zero survives: a value of 3 would be read back as 1.
  file.write_bool(is_evil != 0);
  file.write_bool(is_good != 0);
  file.write_int_vector(forces);
}

bool world_regionst::read_file(compressed_filest &file)
{
  file.read_int32(id);
  name.read_file(file);
  file.read_int16(type);
  file.read_short_vector(square_x);
  file.read_short_vector(square_y);
  for (int32_t *v : {&totalnum, &savageboundnum, &totalboundnum, &origsavagenum, &orig_savage_total_only_high})
    file.read_int32(*v);
  for (int32_t &v : biome_count) file.read_int32(v);
  for (std::vector<int16_t> *list : {&tree_biome, &tree_a, &tree_b, &tree_good, &tree_evil, &tree_savage})
    file.read_short_vector(*list);
  // All four bytes must be consumed although only the first two are used, or the following year
  // would be read from the wrong place.
  uint8_t bytes[4] = {};
  for (uint8_t &b : bytes) file.read_byte(b);
  dead_veg_chance = int8_t(bytes[0]);
  evilgood_pic = bytes[1];
  file.read_int32(last_temp_evil_year);
  int32_t count = 0;
  // The count is checked before the old populations are deleted, so a bad count leaves them in
  // place.
  if (!file.read_record_count(count, "region population")) return false;
  clear_owned_pointer_list(populations);
  populations.reserve(size_t(count));
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // The entry joins the list before it is read, so a record that fails halfway is still owned by
    // the region and freed with the list.
    populations.push_back(new population_entryst());
    populations.back()->read_file(file);
  }
  file.read_int16(surface_level);
  bool evil = false, good = false;
  file.read_bool(evil);
  file.read_bool(good);
  is_evil = evil ? 1 : 0;
  is_good = good ? 1 : 0;
  file.read_int_vector(forces);
  if (file.failed()) return false;
  // The two lists form coordinate pairs. compute_extent takes its length from square_x and indexes
  // square_y with it, so unequal lists must be refused before that call.
  if (square_y.size() != square_x.size()) return file.fail_damaged("region square lists of different lengths");
  compute_extent();
  return true;
}

// Derives centre and bounds from the square lists as build_regions does, but also accepts an empty
// region, for which everything is 0 and the division below is avoided.
void world_regionst::compute_extent()
{
  if (square_x.empty()) {
    center_x = center_y = min_x = max_x = min_y = max_y = 0;
    return;
  }
  int64_t sum_x = 0, sum_y = 0;
  min_x = min_y = 1 << 30;
  max_x = max_y = -1;
  for (size_t k = 0; k < square_x.size(); ++k) {
    const int32_t x = square_x[k], y = square_y[k];
    sum_x += x;
    sum_y += y;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
  // Divides by the list length rather than by totalnum, which comes from the record and is not
  // compared with the list.
  center_x = int32_t(sum_x / int64_t(square_x.size()));
  center_y = int32_t(sum_y / int64_t(square_x.size()));
}

// Bounds are stored here, unlike for regions, because build_regions clears the square lists they
// came from.
void landmassst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  name.write_file(file);
  for (int32_t v : {area, min_x, max_x, min_y, max_y}) file.write_int32(v);
}

bool landmassst::read_file(compressed_filest &file)
{
  file.read_int32(id);
  name.read_file(file);
  for (int32_t *v : {&area, &min_x, &max_x, &min_y, &max_y}) file.read_int32(*v);
  return !file.failed();
}

void mountain_peakst::write_file(compressed_filest &file) const
{
  name.write_file(file);
  file.write_int16(x);
  file.write_int16(y);
  write_flags(file, flags);
  file.write_int16(height);
}

bool mountain_peakst::read_file(compressed_filest &file)
{
  name.read_file(file);
  file.read_int16(x);
  file.read_int16(y);
  read_flags(file, flags);
  file.read_int16(height);
  return !file.failed();
}

// The four vein lists are parallel: entry k of each describes the same vein, so they must be
// changed together.
void world_geo_layerst::write_file(compressed_filest &file) const
{
  file.write_int16(type);
  file.write_int32(material);
  file.write_int_vector(vein_material);
  file.write_short_vector(vein_host);
  file.write_byte_vector(vein_type);
  file.write_byte_vector(vein_depth_factor);
  file.write_int16(top);
  file.write_int16(bottom);
}

bool world_geo_layerst::read_file(compressed_filest &file)
{
  file.read_int16(type);
  file.read_int32(material);
  file.read_int_vector(vein_material);
  file.read_short_vector(vein_host);
  file.read_byte_vector(vein_type);
  file.read_byte_vector(vein_depth_factor);
  file.read_int16(top);
  file.read_int16(bottom);
  if (file.failed()) return false;
  // Checked only after the stream test, since a failed read could leave the lists at different
  // lengths for another reason.
  const size_t n = vein_material.size();
  if (vein_host.size() != n || vein_type.size() != n || vein_depth_factor.size() != n)
    return file.fail_damaged("geology layer vein lists of different lengths");
  return true;
}

void world_geo_biomest::write_file(compressed_filest &file) const
{
  file.write_int16(kind);
  file.write_int16(id);
  // The count is stored in 16 bits with a sign, so a biome can hold at most 32767 layers.
  file.write_int16(int16_t(layers.size()));
  for (const world_geo_layerst *layer : layers) layer->write_file(file);
}

bool world_geo_biomest::read_file(compressed_filest &file)
{
  file.read_int16(kind);
  file.read_int16(id);
  int16_t count = 0;
  // Tested at once, because the count steers the loop and the reserve below; a negative one would
  // turn into a huge size.
  if (!file.read_int16(count)) return false;
  if (count < 0) return file.fail_damaged("geology layer count " + std::to_string(count));
  clear_owned_pointer_list(layers);
  layers.reserve(size_t(count));
  for (int16_t i = 0; i < count; ++i) {
    // Added to the list before reading, so a layer that fails is still owned by the biome. The
    // first failure ends the read and keeps the layers read so far.
    layers.push_back(new world_geo_layerst());
    if (!layers.back()->read_file(file)) return false;
  }
  return !file.failed();
}
