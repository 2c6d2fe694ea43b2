#pragma once
// The places where members of a travelling group last worked on an obstacle
// or attacked a building: a ring of the 50 most recent distinct positions,
// each stamped with when it was last worked, in the group's record.

#include <cstdint>

struct invasionst;

// Stamps the position with the current date: a position already held is
// stamped again in place; a new one takes the next entry, overwriting the
// oldest once 50 are held.
void record_group_work_position(invasionst &group, int16_t x, int16_t y, int16_t z);
