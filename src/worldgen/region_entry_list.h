#pragma once
// region_entry_listst: the three lists that the region save keeps behind the
// id and value of each entry of a region's entry list (and that a world data
// record keeps once as well): two lists of three numbers and one of two.

#include <array>
#include <cstdint>
#include <vector>

class compressed_filest;

struct region_entry_listst {
  std::vector<std::array<int32_t, 3>> first;
  std::vector<std::array<int32_t, 3>> second;
  std::vector<std::array<int32_t, 2>> third;

  // Each list as its count and then its entries' numbers, in order.
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};
