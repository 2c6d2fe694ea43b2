// The caste-flag questions with the special states, and small numeric rules.

#include "units/unit_small_queries.h"

#include <algorithm>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "objects/item_actual.h"
#include "units/unit.h"

namespace {

bool is_reanimated_state(const unitst &u) { return u.undead_info != nullptr; }
bool is_ghost_state(const unitst &u) { return (u.flags3 & UNIT_FLAGS3_GHOST) != 0; }
bool any_special_state(const unitst &u)
{
  return is_reanimated_state(u) || is_ghost_state(u) || u.has_special_state_bit10();
}

// A draw below m (0 for m of 1 or less).
int32_t small_draw_below(int32_t m) { return m <= 1 ? 0 : random_below_int(m); }

}  // namespace

bool unitst::feels_pain() const { return !any_special_state(*this) && !has_caste_flag(CASTE_RAW_FLAG_NOPAIN); }
bool unitst::needs_eyes() const { return !any_special_state(*this) && !has_caste_flag(CASTE_RAW_FLAG_EXTRAVISION); }
bool unitst::can_get_dizzy() const
{
  return !any_special_state(*this) && !has_caste_flag(CASTE_RAW_FLAG_NO_DIZZINESS);
}
bool unitst::can_get_fevers() const { return !any_special_state(*this) && !has_caste_flag(CASTE_RAW_FLAG_NO_FEVERS); }
// Answers in the opposite sense to its neighbours: a special state alone makes this true, while it
// makes feels_pain and can_get_fevers false.
bool unitst::is_paralyze_immune() const
{
  return any_special_state(*this) || has_caste_flag(CASTE_RAW_FLAG_PARALYZEIMMUNE);
}
bool unitst::can_be_nauseated() const
{
  return !is_reanimated_state(*this) && !is_ghost_state(*this) && !has_special_state_bit10() &&
         !has_caste_flag(CASTE_RAW_FLAG_NONAUSEA);
}

// The order of the tests decides the result. A ghost gets 0 whatever its support, and zero support
// gives 2 before the caste flag is read, so the flag matters only to a supported unit that is no
// ghost.
int32_t unitst::get_posture() const
{
  if (is_ghost_state(*this)) return 0;
  if (get_stance_support() == 0) return 2;
  return has_caste_flag(CASTE_RAW_FLAG_MAGMA_VISION) ? 0 : 1;
}
// Only reanimation counts here: the ghost state and bit 10 are not consulted, unlike in
// feels_pain.
bool unitst::can_think() const { return !is_reanimated_state(*this) && !has_caste_flag(CASTE_RAW_FLAG_NOTHOUGHT); }
bool unitst::needs_connections_for_movement() const
{
  return !is_reanimated_state(*this) && !is_ghost_state(*this) &&
         !has_caste_flag(CASTE_RAW_FLAG_NO_CONNECTIONS_FOR_MOVEMENT);
}

bool unitst::needs_drink() const
{
  if (is_reanimated_state(*this) || is_ghost_state(*this)) return false;
  // Without the test against -1, two ids that are both -1 would pass as a match.
  if (mood == 8 && (flags1 & UNIT_FLAGS1_RIDING) && mount_link_id != -1 && relationship_ids[2] == mount_link_id)
    return false;
  return !has_caste_flag(CASTE_RAW_FLAG_NO_DRINK);
}

bool unitst::has_disabled_body_part()
{
  update_body_capability_flags();
  if (!body) return false;
  for (size_t i = body->body_parts.size(); i-- > 0;) {
    const caste_body_partst *part = body->body_parts[i];
    if (!part || part->flags.is_set(BODY_PART_FLAG_SMALL)) continue;
    // A part whose index lies beyond the end of body_part_usable has no entry and never counts as
    // disabled.
    if (i < body_part_usable.size() && body_part_usable[i] == 0) return true;
  }
  return false;
}

bool step_temperature_toward(temperature_pairst &pair, uint16_t target, int32_t heat_capacity, int32_t insulation,
                             int32_t rate)
{
  int32_t difference = 0;
  bool up = false;
  // The sums are done in int, so adding 1 cannot wrap at 65535. A gap of 1 fits neither branch:
  // 10049 against 10050 returns false, 10048 against 10050 gives a difference of 2.
  if (target > pair.temperature + 1) {
    difference = target - pair.temperature;
    up = true;
  } else if (target + 1 < pair.temperature) {
    difference = pair.temperature - target;
  } else {
    return false;
  }
  int32_t d = rate * difference;
  if (d > 0 && insulation > 0) {
    // The remainder of the division is settled by chance. For a draw below 2^31 the shift leaves 0
    // to 3, so insulation 10 takes off 2, and one more half of the time.
    d -= insulation / 4;
    if (int32_t(random_draw() >> 29) < insulation % 4) --d;
    d = std::max(d, 1);
  }
  const int32_t step = up ? d : -d;
  if (step == 0) return false;
  if (heat_capacity == 60001) return true;
  // The capacity is raised to 0 before the cast, as -1 would otherwise become 65535.
  heat_add(pair.temperature, pair.remainder, step, uint16_t(std::max(heat_capacity, 0)));
  return true;
}

int32_t roll_base_plus_spread(int32_t a, int32_t b, int32_t c)
{
  const int32_t r = small_draw_below(a);
  const int32_t spread = b * c;
  if (spread >= -2 && spread <= 1) return r;
  // With a 10, b 3 and c 3 the spread is 9 and n is 4: 0 to 9 plus twice 0 to 4, so 0 to 17. A
  // spread of -3 or less makes n + 1 zero or negative, and both draws add 0.
  const int32_t n = spread / 2;
  const int32_t first = small_draw_below(n + 1);
  return r + first + small_draw_below(n + 1);
}
