#pragma once
// The pieces of a unit's sight that stand on their own: the light range a
// creature with low-light vision makes of the light at its tile.

#include <cstdint>

// The light range 0..25 from the light at the tile and the caste's
// LOW_LIGHT_VISION percent: raised by the percent, by at least 1, to at
// most 25; unchanged without low-light vision.
int32_t low_light_range(int32_t light, int32_t low_light_vision);
