#pragma once
// The pieces of map features generated into the loaded local map, one row
// per piece as the embark tile builder makes them (a cavern layer through a
// tile, a river through it, and a row standing for each tile itself): the
// feature populations set up after a load read them. Parallel columns, one
// element per row.

#include <cstdint>
#include <vector>

struct feature_initst;

struct loaded_feature_listst {
  std::vector<feature_initst *> feature;  // null for a row standing for its tile
  std::vector<int16_t> square_x, square_y, mid_x, mid_y;
  std::vector<int16_t> local_feature;
  std::vector<int32_t> global_feature, global_square;
  std::vector<int16_t> layer_ref;
  std::vector<int16_t> origin_x, origin_y;       // the tile's first local tile
  std::vector<int16_t> z_low, z_middle, z_high;  // local levels; -30000 none
  std::vector<uint8_t> flag;                     // false when appended

  struct rowst {
    feature_initst *feature = nullptr;
    int16_t square_x = 0, square_y = 0, mid_x = 0, mid_y = 0;
    int16_t local_feature = -1;
    int32_t global_feature = -1, global_square = -1;
    int16_t layer_ref = -1;
    int16_t origin_x = 0, origin_y = 0;
    int16_t z_low = -30000, z_middle = -30000, z_high = -30000;
  };
  void append(const rowst &row);
  size_t size() const { return feature.size(); }
  void clear();
};
