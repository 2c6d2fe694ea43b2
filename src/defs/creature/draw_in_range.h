#pragma once
// The draw of a number within a range that a definition or a caller gives.

#include <cstdint>
#include <utility>

#include "core/random.h"

// lo + a draw below (hi - lo + 1). A range given reversed (hi below lo - 1) is
// taken in order rather than as a huge unsigned span; hi = lo - 1 is the empty
// span, which gives lo without a draw.
inline int32_t draw_in_range(int32_t lo, int32_t hi)
{
  if (int64_t(hi) < int64_t(lo) - 1) std::swap(lo, hi);
  return int32_t(int64_t(lo) + random_below(uint32_t(int64_t(hi) - lo + 1)));
}
