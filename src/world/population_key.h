#pragma once
// The key by which a unit, a vermin record or a world record names the
// population it came from.

#include <cstdint>

class compressed_filest;

// A square x of -1 names no population.
struct population_keyst {
  int16_t square_x = -1, square_y = -1;
  int16_t feature_index = -1;       // in the square's feature list; -1 none
  int32_t underground_region = -1;  // in the world's underground regions; -1 none
  int32_t layer_id = -1;            // underground feature layer; -1 none
  int32_t population_index = -1;    // in its owner's population list
  int16_t depth = -1;               // kept with the key, never compared
  // A site whose wild populations the key points into; not saved.
  int32_t site_id = -1;

  bool operator==(const population_keyst &other) const = default;
  // The same population: every saved field but the depth agrees.
  bool names_same_population(const population_keyst &other) const;

  // Seven fields: three int16, three int32, the int16 depth.
  bool write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};
