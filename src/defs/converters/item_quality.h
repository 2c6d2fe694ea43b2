#pragma once
// A random quality (0 to 5) for an item a generator makes, drawn from one of
// the quality profiles 0 to 16.

#include <cstdint>

// One draw, and a second when the first reaches the top result; a profile
// outside 0 to 16 gives 0 without a draw.
int32_t roll_item_quality(int32_t profile);
