#pragma once
// known_figurest: one figure as a viewer knows it (an adventurer's or a
// speaker's list, sorted by figure id): whether the true name is known and
// the identities the figure was met under.

#include <cstdint>
#include <vector>

inline constexpr uint8_t KNOWN_FIGURE_TRUE_NAME = 8;  // bit of known_figurest::knowledge

struct known_figurest {
  int32_t id = -1;  // the figure
  uint8_t knowledge = 0;
  std::vector<int32_t> identity_ids;
};
