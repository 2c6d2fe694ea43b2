#pragma once
// interaction_contextst: the context of a running interaction, which the
// effects that act on units fill with the units they touched.

#include <cstdint>
#include <vector>

struct interaction_contextst {
  // The kind of context; 0 is the one in which a tamed summoned unit joins
  // the summoner's population.
  int32_t kind = -1;
  std::vector<int32_t> affected_unit_ids;  // ascending, no duplicates

  // Adds the unit's id unless it is there already.
  void add_affected_unit(int32_t unit_id);
};
