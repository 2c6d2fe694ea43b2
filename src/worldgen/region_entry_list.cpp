/*
 * Saves and loads three lists of fixed-size number groups. Both directions go through one template
 * per direction and visit the lists in the same order, which is what keeps the file readable. The
 * first failure stops the rest.
 */
#include "worldgen/region_entry_list.h"

#include "core/compressed_file.h"

namespace {

template <size_t N>
bool write_list(compressed_filest &file, const std::vector<std::array<int32_t, N>> &list)
{
  if (!file.write_int32(int32_t(list.size()))) return false;
  for (const std::array<int32_t, N> &entry : list)
    for (int32_t value : entry)
      if (!file.write_int32(value)) return false;
  return true;
}

template <size_t N>
bool read_list(compressed_filest &file, std::vector<std::array<int32_t, N>> &list)
{
  int32_t count = 0;
  if (!file.read_int32(count)) return false;
  if (count < 0) return file.fail_damaged("region entry list");
  // Old entries go only once the count has been read and is not negative. A failure further on
  // leaves the entries read so far.
  list.clear();
  for (int32_t i = 0; i < count; ++i) {
    std::array<int32_t, N> entry;
    for (int32_t &value : entry)
      if (!file.read_int32(value)) return false;
    list.push_back(entry);
  }
  return true;
}

}  // namespace

bool region_entry_listst::write(compressed_filest &file) const
{
  return write_list(file, first) && write_list(file, second) && write_list(file, third);
}

bool region_entry_listst::read(compressed_filest &file)
{
  return read_list(file, first) && read_list(file, second) && read_list(file, third);
}
