/*
 * Blurs a stock count to as many leading digits as the record keeper's points allow. The points
 * choose a level, the level a number of digits, and the rest is rounded away.
 */
#include "defs/converters/stock_precision.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t THRESHOLDS[] = {100, 1000, 10000, 100000};

}  // namespace

int32_t precision_level(int32_t points)
{
  // Each threshold reached adds one, so 1,000 points pass two and give level 2.
  int32_t level = 0;
  for (int32_t threshold : THRESHOLDS)
    if (points >= threshold) ++level;
  return level;
}

int32_t precision_level_threshold(int32_t level)
{
  if (level < 1 || level > 4) return 0;
  return THRESHOLDS[level - 1];
}

int32_t round_to_precision(int32_t count, int32_t points, int32_t fine_mode, uint8_t &approximate)
{
  approximate = 0;
  int32_t level = precision_level(points);
  if (level >= 4) return count;
  int32_t kept = level + 1 + (fine_mode == 1 ? 2 : 0);

  // Working in 64 bits lets the lowest int32_t be negated.
  int64_t m = count < 0 ? -int64_t(count) : int64_t(count);
  int32_t digits = 1;
  for (int64_t v = m; v >= 10; v /= 10) ++digits;
  int64_t kept_power = 1;
  for (int32_t i = 0; i < kept; ++i) kept_power *= 10;

  // A count of exactly 10 to the power `kept` stays exact.
  if (digits > kept && m != kept_power) {
    approximate = 1;
    int64_t p = 1;
    for (int32_t i = 0; i < digits - kept; ++i) p *= 10;
    int64_t t = m / p * p;
    // With two digits kept, 12,345 becomes 12,000 and 12,500 becomes 13,000.
    m = m - t >= p / 2 ? t + p : t;
  }
  // Rounding up near the top of the range must not wrap around.
  m = std::min<int64_t>(m, std::numeric_limits<int32_t>::max());
  return int32_t(count < 0 ? -m : m);
}
