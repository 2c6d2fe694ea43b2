// The save records of the rivers and the underground regions.

#include <cstdint>
#include <string>

#include "core/compressed_file.h"
#include "core/flagarray.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

// Stores rivers and underground regions as plain runs of fields, where the order and width of the
// calls are the format itself. Each reader must therefore take the fields exactly as its writer
// puts them, and a change to one needs the same change in the other. The readers ask the stream
// for failure after a run of reads, then check that the parallel lists agree, and a false result
// can leave the object partly filled.
void world_riverst::write_file(compressed_filest &file) const
{
  name.write_file(file);
  file.write_short_vector(path_x);
  file.write_short_vector(path_y);
  file.write_int_vector(flow);
  file.write_int16(end_x);
  file.write_int16(end_y);
  file.write_short_vector(crossing);
  file.write_short_vector(water_level);
  file.write_byte_array(flags.bytes, flags.byte_count);
}

bool world_riverst::read_file(compressed_filest &file)
{
  name.read_file(file);
  file.read_short_vector(path_x);
  file.read_short_vector(path_y);
  file.read_int_vector(flow);
  file.read_int16(end_x);
  file.read_int16(end_y);
  file.read_short_vector(crossing);
  file.read_short_vector(water_level);
  uint8_t *bytes = nullptr;
  int32_t byte_count = 0;
  if (file.read_byte_array(bytes, byte_count)) {
    flags.assign_bytes(bytes, byte_count);
    // The array belongs to this function once read, so it is freed here after flags has taken its
    // contents.
    free_owned_array(bytes, byte_count);
  }
  if (file.failed()) return false;
  const size_t n = path_x.size();
  // path_x sets the length. Crossings and water levels may also be empty, so 12 squares with no
  // water levels pass, but 12 with 11 levels fail.
  if (path_y.size() != n || flow.size() != n || (!crossing.empty() && crossing.size() != n) ||
      (!water_level.empty() && water_level.size() != n))
    return file.fail_damaged("river lists of different lengths");
  return true;
}

void world_underground_regionst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_int16(type);
  // All nine are int16, so a different order in the reader would load without an error and put
  // values in the wrong members.
  for (int16_t v : {depth, creature_depth_min, creature_depth_max, water, variation, openness_min, openness_max,
                    passage_density_min, passage_density_max})
    file.write_int16(v);
  name.write_file(file);
  file.write_short_vector(square_x);
  file.write_short_vector(square_y);
  file.write_short_vector(square_min_z);
  file.write_short_vector(square_max_z);
  file.write_int_vector(extra_values);
  // This byte tells the reader whether a layer description follows.
  file.write_byte(feature_init ? 1 : 0);
  if (feature_init) write_feature_init(file, *feature_init, true);
}

bool world_underground_regionst::read_file(compressed_filest &file)
{
  file.read_int32(id);
  file.read_int16(type);
  for (int16_t *v : {&depth, &creature_depth_min, &creature_depth_max, &water, &variation, &openness_min,
                     &openness_max, &passage_density_min, &passage_density_max})
    file.read_int16(*v);
  name.read_file(file);
  file.read_short_vector(square_x);
  file.read_short_vector(square_y);
  file.read_short_vector(square_min_z);
  file.read_short_vector(square_max_z);
  file.read_int_vector(extra_values);
  uint8_t has_description = 0;
  file.read_byte(has_description);
  if (file.failed()) return false;
  // Drops a description held from before, so a record without one leaves none.
  feature_init.reset();
  if (has_description && !(feature_init = read_feature_init(file, true))) return false;
  const size_t n = square_x.size();
  // Unlike a river's optional lists, none of these may be left empty when squares exist;
  // extra_values has no tied length.
  if (square_y.size() != n || square_min_z.size() != n || square_max_z.size() != n)
    return file.fail_damaged("underground region lists of different lengths");
  if (depth < 0 || depth > 4) return file.fail_damaged("underground region depth " + std::to_string(depth));
  return true;
}
