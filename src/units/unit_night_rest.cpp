// Whether a unit sleeps in the rest hours of the daily schedules it is given
// at a site.
#include <cstdint>

#include "defs/creature_flags.h"
#include "units/unit.h"

namespace {

// Moods in which a unit keeps no hours: berserk and an infant's.
constexpr int16_t NIGHT_REST_MOOD_BERSERK = 7;
constexpr int16_t NIGHT_REST_MOOD_INFANT = 8;

}  // namespace

bool unitst::sleeps_at_night() const
{
  if (mood == NIGHT_REST_MOOD_BERSERK || mood == NIGHT_REST_MOOD_INFANT) return false;
  if (undead_info || (flags3 & UNIT_FLAGS3_GHOST)) return false;
  // The caste flags as the unit holds them, so a curse that takes sleep away
  // (or gives it back) counts.
  return !has_caste_flag(CASTE_RAW_FLAG_NO_SLEEP);
}
