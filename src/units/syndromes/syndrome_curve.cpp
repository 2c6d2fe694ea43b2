// The arithmetic of one syndrome step (see syndrome_curve.h).
#include "units/syndromes/syndrome_curve.h"

#include <algorithm>
#include <limits>

#include "core/game_mode.h"
#include "defs/material.h"
#include "units/creature_interaction_effect.h"

namespace {

// Narrows by saturating: 3000000000 becomes 2147483647 instead of wrapping.
int32_t clamp32(int64_t value)
{
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t syndrome_added_amount(const syndromest &syndrome, int32_t dose)
{
  const int32_t percent = syndrome.concentration_added[0];
  if (syndrome.concentration_added[1] <= 0) return dose;
  const int32_t added = clamp32(static_cast<int64_t>(dose) * percent / 100);
  // A dose of 5 at 10 percent gives 50 / 100 = 0 and is raised to 1; a zero dose stays 0.
  if (added == 0 && percent > 0 && dose > 0) return 1;
  return added;
}

int32_t syndrome_effect_stretch(const creature_interaction_effectst &effect)
{
  return gamemode == 0 ? effect.kps_stretch : 1;
}

int32_t syndrome_delay_rate(const creature_interaction_effectst &effect, int32_t body_size)
{
  if (!(effect.flags & CIE_SIZE_DELAYS)) return 1000;
  if (body_size >= 20000) return 1;
  if (body_size < 1000) return 1000;
  // Indexed by whole thousands of body size: 4500 picks entry 4, a rate of 150, which first adds
  // up to 1000 on the seventh step. The checks above keep the index between 1 and 19.
  static constexpr int32_t by_thousands[20] = {1000, 900, 500, 300, 150, 100, 70, 50, 30, 26,
                                               22,   18,  15,  12,  9,   7,   5,  3,  2,  1};
  return by_thousands[body_size / 1000];
}

int32_t syndrome_resistance(const creature_interaction_effectst &effect, int32_t resistance, int32_t body_size,
                            int32_t earlier_exposures)
{
  const int64_t r = std::max(resistance, 0);
  const int64_t z = body_size / 10;
  // A percentage that is 100 with no earlier exposure, so resistance is unchanged, and stops at
  // 500 from 40 exposures on. With 5 earlier exposures it is 150, turning a resistance of 1000
  // into 1500.
  const int64_t f = std::min<int64_t>(500, 10 * (static_cast<int64_t>(earlier_exposures) + 10));
  const bool resistable = effect.flags & CIE_RESISTABLE;
  const bool dilutes = effect.flags & CIE_SIZE_DILUTES;
  int64_t x = r;
  if (resistable && dilutes) x = r * f / 100 + z;
  else if (resistable) x = r * f / 100;
  else if (dilutes) x = r + z;
  return static_cast<int32_t>(std::clamp<int64_t>(x, 0, 5000));
}

int32_t syndrome_resisted_strength(int32_t strength, int32_t resistance)
{
  const int64_t s = strength;
  // Strength 100 at resistance 2500 gives 200 - 2500 * 199 / 5000 = 200 - 99 = 101; at 5000 it
  // gives 200 - 199 = 1.
  const int64_t adjusted = 2 * s - (s * resistance / 100) * 199 / 5000;
  return std::max(clamp32(adjusted), 1);
}

bool syndrome_moon_window_passes(const creature_interaction_effectst &effect, int32_t phase)
{
  const int32_t lo = effect.moon_phase_min, hi = effect.moon_phase_max;
  if (lo <= hi) return lo <= phase && phase <= hi;
  // With a minimum of 25 and a maximum of 3, phases 26 and 2 pass and 10 does not.
  return phase >= lo || phase <= hi;
}

int32_t syndrome_curve_strength(const creature_interaction_effectst &effect, int32_t adjusted, int32_t timer,
                                int32_t stretch)
{
  // The timer counts from the effect's start, so both lengths are differences. With start 0, peak
  // 10, end 30, stretch 1 and adjusted 200, timer 5 gives 100, timer 10 gives 200 and timer 20
  // gives (30 - 20) * 200 / 20 = 100.
  const int64_t rise = static_cast<int64_t>(effect.peak - effect.start) * stretch;
  const int64_t fall = static_cast<int64_t>(effect.end - effect.peak) * stretch;
  int64_t value = adjusted;
  if (timer <= rise) {
    if (timer >= 0 && rise > 0 && !(effect.flags & CIE_ABRUPT_START)) value = adjusted * int64_t{timer} / rise;
  } else if (!(effect.flags & CIE_ABRUPT_END) && effect.end != -1 && fall > 0) {
    value = (static_cast<int64_t>(effect.end - effect.start) * stretch - timer) * adjusted / fall;
  }
  return std::max(clamp32(value), 1);
}
