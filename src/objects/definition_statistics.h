#pragma once
// The world's tallies by definition of what its jobs have produced: one
// counter per item kind, creature, plant and inorganic. A new game starts
// them at zero and sized to the definitions loaded.

#include <cstdint>
#include <vector>

struct worldst;

struct definition_statisticsst {
  std::vector<int32_t> item_types;  // by item kind
  std::vector<int32_t> creatures;
  std::vector<int32_t> plants;
  std::vector<int32_t> inorganics;
};

extern definition_statisticsst definition_statistics;

// Every tally back to 0, each list as long as its definition list.
void reset_definition_statistics(worldst &world);
