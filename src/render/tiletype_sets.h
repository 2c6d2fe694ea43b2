#pragma once
// Sets of tile types given as runs {first, last}, as the map view's rules
// name them, spread into one flag per tile type at compile time: asking
// whether a tile belongs to a set is one read, not a walk over its runs. The
// tile choices ask several of these for every tile of every frame.

#include <cstddef>
#include <cstdint>

// Whether a tile type lies in one of the runs: the plain walk, which the
// spread sets must agree with.
template <size_t N>
constexpr bool tiletype_in_runs(int32_t t, const int16_t (&runs)[N][2]) {
  for (const auto &run : runs)
    if (t >= run[0] && t <= run[1]) return true;
  return false;
}

struct tiletype_setst {
  // Room for every tile type with a margin; a run reaching past it does not
  // compile (see tiletype_set_of_runs).
  static constexpr int32_t SIZE = 1024;
  uint64_t words[SIZE / 64] = {};
  constexpr bool contains(int32_t t) const {
    return uint32_t(t) < uint32_t(SIZE) && ((words[uint32_t(t) >> 6] >> (uint32_t(t) & 63)) & 1);
  }
};

template <size_t N>
constexpr tiletype_setst tiletype_set_of_runs(const int16_t (&runs)[N][2]) {
  tiletype_setst set;
  for (const auto &run : runs) {
    // A run outside the table would make the set disagree with the walk;
    // stopping constant evaluation here turns that into a build error.
    if (run[0] < 0 || run[1] >= tiletype_setst::SIZE) throw "tile type run outside the set's table";
    for (int32_t k = run[0]; k <= run[1]; ++k) set.words[k >> 6] |= uint64_t(1) << (k & 63);
  }
  return set;
}
