/*
 * Rolls how many creatures come in a population, group or litter, each time as a number between
 * two limits from the creature or caste, with 0 for an unknown race or caste.
 */
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"

namespace {

int16_t roll_between(int32_t minimum, int32_t maximum)
{
  const int32_t span = maximum - minimum + 1;
  // Equal or reversed limits give the minimum without using up a draw.
  if (span <= 1) return int16_t(minimum);
  // Adding 1 to the divisor keeps the quotient below span. For 2 to 4 the span is 3 and the
  // divisor 715827883, so the largest draw, 2147483646, gives 2 and the result is 4.
  return int16_t(minimum + int32_t((mt_genrand() % 2147483647u) / (2147483647u / uint32_t(span) + 1)));
}

}  // namespace

int16_t creature_handlerst::roll_population_number(int16_t race) const
{
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return 0;
  const creature_rawst &c = *creatures[size_t(race)];
  return roll_between(c.population_min, c.population_max);
}

int16_t creature_handlerst::roll_group_size(int16_t race) const
{
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return 0;
  const creature_rawst &c = *creatures[size_t(race)];
  return roll_between(c.cluster_min, c.cluster_max);
}

int16_t creature_handlerst::roll_triggerable_group_size(int16_t race) const
{
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return 0;
  const creature_rawst &c = *creatures[size_t(race)];
  return roll_between(c.triggerable_group_min, c.triggerable_group_max);
}

int16_t creature_handlerst::roll_litter_size(int32_t race, int32_t caste) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return 0;
  // About one roll in 500 gets past this test to the full range; the others give the smallest
  // litter.
  if (c->caste_flags.is_set(CASTE_RAW_FLAG_MULTIPLE_LITTER_RARE) && (mt_genrand() % 2147483647u) >= 4294968u)
    return c->litter_min;
  return roll_between(c->litter_min, c->litter_max);
}
