#include "core/shared_helpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

// The squares are summed in 64 bits: two components of -32768 already reach 2^31.
int32_t distance_2d(int16_t dx, int16_t dy) {
  int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy;
  return int32_t(std::sqrt(float(sum)));
}

int32_t distance_3d(int16_t dx, int16_t dy, int16_t dz) {
  int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy + int64_t(dz) * dz;
  return int32_t(std::sqrt(float(sum)));
}

int16_t manhattan_2d(int16_t dx, int16_t dy) {
  int32_t sum = std::abs(int32_t(dx)) + std::abs(int32_t(dy));
  if (sum > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return int16_t(sum);
}

void make_weight_pair(weight_pairst& out, int32_t a, int32_t b) {
  out = {};
  if (a <= 0 || b <= 0) return;
  // 10 * a * b can pass even 64 bits (about 4.6e19 at the top of the range), so
  // split a first: 10 * a * b = 10 * (ah * 1e6 + al) * b.
  constexpr int64_t million = 1000000;
  int64_t ah = a / million, al = a % million;
  // low = 10 * al * b < 10 * 1e6 * 2^31, fits in 64 bits.
  int64_t low = 10 * al * int64_t(b);
  int64_t whole = 10 * ah * int64_t(b) + low / million;
  out.millionths = int32_t(low % million);
  out.whole = whole > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : int32_t(whole);
}

void decay_entry_counters(std::vector<timed_counterst>& entries, uint32_t& owner_flags) {
  for (timed_counterst& e : entries) {
    if (e.counter > 0) {
      --e.counter;
    } else {
      // In 64 bits so that a large rate cannot wrap a very negative counter.
      int64_t next = int64_t(e.counter) - e.rate;
      e.counter = next < DECAY_COUNTER_FLOOR ? DECAY_COUNTER_FLOOR
                  : next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : int32_t(next);
    }
  }
  owner_flags &= ~1u;
}

bool tiletype_is_solid_ice(int16_t tiletype) {
  return tiletype == 83 || (tiletype >= 356 && tiletype <= 360) ||
         (tiletype >= 446 && tiletype <= 464);
}

void no_operation() {}
