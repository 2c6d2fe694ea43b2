#pragma once
// The adventurer's found tracks as the saved adventure record keeps them:
// the ring of squares whose tracks the tracking roll found, in global tile
// coordinates (local x plus 48 times the map's region x, likewise y, z plus
// the map's region z; x -1000000 an empty slot), and the switch of the
// track display (0 or 1), the value saved after the ring's next slot.

#include <cstdint>

#include "adventure/adventure_state.h"

using tracked_positionst = int32_t[3][ADVENTURE_TRIPLE_COUNT];

inline tracked_positionst &tracked_positions(adventurest &state) { return state.record.triples; }
inline int32_t &show_tracks(adventurest &state) { return state.record.values_f[1]; }
