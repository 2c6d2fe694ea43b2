#pragma once
// The order in which units that asked for care are served: unit ids, the
// latest asker last. Held for the running game; transient.

#include <cstdint>
#include <vector>

std::vector<int32_t> &care_list();
// Moves (or adds) the unit's id to the end of the care list.
void note_care_request(int32_t unit_id);
