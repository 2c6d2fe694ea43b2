#pragma once
// heistst: a theft arranged by the intrigue and army code, in which a thief
// takes one item of the keepstead to a master who waits for it. The thief's
// and the master's job steps read it and record the incidents and crimes of
// the theft and the hand-off in it.

#include <cstdint>

struct heistst {
  int32_t item_id = -1;
  int32_t master_figure_id = -1;
  int32_t plot_id = -1;  // the master figure's plot record for the heist
  int32_t master_unit_id = -1;
  int32_t thief_unit_id = -1;
  int32_t linked_id = -1;  // the agreement the theft carries out, taken over by its crimes
  // Bit 0: under way, cleared by the hand-off; bits 1 to 4 belong to the
  // reporting code.
  uint32_t flags = 0;
  int16_t pickup_x = -30000, pickup_y = -30000, pickup_z = -30000;
  int32_t theft_incident_id = -1, theft_crime_id = -1;
  int32_t handoff_incident_id = -1, handoff_crime_id = -1;
};

inline constexpr uint32_t HEIST_FLAG_UNDER_WAY = 1u << 0;
