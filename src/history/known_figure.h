#pragma once
// known_figurest: one figure as a viewer knows it (an adventurer's or a
// speaker's list, or what a site government's justice has learned, sorted by
// figure id): whether the true name is known and the identities the figure
// was met under.

#include <cstdint>
#include <vector>

inline constexpr uint8_t KNOWN_FIGURE_TRUE_NAME = 8;  // bit of known_figurest::knowledge

// Bits of known_figurest::roles.
inline constexpr int32_t KNOWN_FIGURE_LED = 1;   // led by others in some known plot
inline constexpr int32_t KNOWN_FIGURE_LEADS = 2; // leads others in some known plot

struct known_figurest {
  int32_t id = -1;  // the figure
  uint8_t knowledge = 0;
  std::vector<int32_t> identity_ids;  // ascending
  // Derived: the intelligence lists work it out afresh each time they are
  // built, so it is never saved.
  int32_t roles = 0;
};
