#pragma once
// entity_activity_statisticsst: the counted state of a keepstead (stocks,
// wealth, population, yearly histories and per-job tallies) that visitors,
// migrant waves and sieges judge it by. So far the record and its clear; the
// counting operations join it later.

#include <cstdint>
#include <vector>

class compressed_filest;

inline constexpr int32_t ACTIVITY_JOB_TYPE_COUNT = 258;

struct entity_activity_statisticsst {
  // Stocks.
  int32_t food = 0;
  int32_t meat = 0;
  int32_t fish = 0;
  int32_t other_food = 0;
  int32_t seeds = 0;
  int32_t plants = 0;
  int32_t drinks = 0;
  // Wealth.
  int32_t wealth_weapons = 0;
  int32_t wealth_armour = 0;
  int32_t wealth_furniture = 0;
  int32_t wealth_other = 0;
  int32_t wealth_structures = 0;
  int32_t wealth_carried = 0;
  int32_t wealth_marked = 0;
  int32_t created_wealth = 0;
  int32_t outside_items = 0;
  // Population.
  int16_t population = 0;
  int16_t position_holders = 0;
  // Yearly histories of five entries (0 = the current year): citizen deaths,
  // citizens driven insane, serious convictions, and one more kept beside them.
  int32_t yearly_history[4][5] = {};
  // Per job type tallies.
  int32_t job_counts[7][ACTIVITY_JOB_TYPE_COUNT] = {};
  int32_t besieger_tally = 0;
  int32_t wave_counter = 0;
  uint32_t flags = 0;
  // Saved last; a site file keeps these two alone.
  std::vector<int32_t> last_ids;
  int32_t last_value = 0;

  // Every count, history and table back to 0.
  void clear();
  // The saved form: every field in the order above.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};
