// Small questions the animal screens and the temperature code put to a unit:
// whether it can be gelded, and the mean temperature of its body.

#include "defs/creature_flags.h"
#include "units/unit.h"

namespace {

constexpr uint32_t FLAGS3_GELDED = 1u << 28;
constexpr uint16_t NO_TEMPERATURE = 60001;

}  // namespace

bool unitst::can_be_gelded()
{
  update_body_capability_flags();
  if ((flags3 & (FLAGS3_GELDED | UNIT_FLAGS3_GHOST)) || undead_info) return false;
  return has_caste_flag(CASTE_RAW_FLAG_GELDABLE);
}

uint16_t unitst::get_average_part_temperature() const
{
  int64_t sum = 0, count = 0;
  for (size_t i = 0; i < body_part_temperatures.size(); ++i) {
    const bool missing = i < body_part_status.size() && (body_part_status[i] & BODY_PART_STATUS_MISSING);
    const uint16_t t = body_part_temperatures[i].temperature;
    if (missing || t == NO_TEMPERATURE) continue;
    sum += t;
    ++count;
  }
  return count == 0 ? NO_TEMPERATURE : uint16_t(sum / count);
}
