/*
 * Rolls a quality by comparing one random number with rising bounds that depend on the profile.
 * Only the rarest band of some profiles goes on to a second roll, which picks between 4 and 5.
 */
#include "defs/converters/item_quality.h"

#include "core/random.h"

namespace {

// The best result: 5 with `in_ten` chances in ten, else 4.
int32_t top(uint32_t in_ten) { return random_below(10) < in_ten ? 5 : 4; }

}  // namespace

int32_t roll_item_quality(int32_t profile)
{
  switch (profile) {
  case 0: case 3: case 4: case 5: case 6: case 7: case 16: {
    const uint32_t r = random_below(1000);
    // The bounds are inclusive and tested in order. Of 1000 values, 1 goes to the top roll, 10
    // give 3, 90 give 2, 300 give 1 and 599 give 0.
    return r == 0 ? top(2) : r <= 10 ? 3 : r <= 100 ? 2 : r <= 400 ? 1 : 0;
  }
  case 1: case 8: {
    const uint32_t r = random_below(1000);
    return r == 0 ? top(1) : r <= 5 ? 3 : r <= 50 ? 2 : r <= 200 ? 1 : 0;
  }
  case 2: case 12: case 15: {
    const uint32_t r = random_below(100);
    return r == 0 ? top(2) : r <= 10 ? 3 : 2;
  }
  case 9: return random_below(100) <= 10 ? 1 : 0;
  case 10: {
    const uint32_t r = random_below(100);
    return r == 0 ? 3 : r <= 5 ? 2 : r <= 40 ? 1 : 0;
  }
  case 11: {
    const uint32_t r = random_below(100);
    return r == 0 ? 4 : r <= 5 ? 3 : r <= 40 ? 2 : 1;
  }
  case 13: {
    const uint32_t r = random_below(100);
    // Values 0 to 10 reach the top roll, which is 11 chances in 100, and no result falls below 2.
    return r <= 10 ? top(2) : r <= 50 ? 3 : 2;
  }
  case 14: {
    const uint32_t r = random_below(50);
    return r == 0 ? top(2) : r <= 10 ? 3 : 2;
  }
  default: return 0;
  }
}
