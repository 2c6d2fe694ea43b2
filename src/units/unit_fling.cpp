// A blast flings a unit through the air: it becomes a unit projectile moving
// away from the blast point, letting go of what it climbed and of its links.
#include "units/unit_fling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_position.h"

namespace {

constexpr int32_t MIN_SPEED = 10, MAX_SPEED = 50;
constexpr uint32_t FLUNG_PROJECTILE_FLAGS = 0x311;
constexpr int16_t DEATH_CAUSE_FLUNG = 7;

}  // namespace

int32_t fling_speed(int32_t size, int32_t force)
{
  // The divisor below is at least 1 for the sizes that get past this test.
  if (size < 1) return MAX_SPEED;
  const int32_t d = force / (size / 2 + 1);
  // Must come before the clamp, which would raise 0 to 10. A size of 70000 divides by 35001: a
  // force of 30000 gives 0 and no flight, 50000 gives 1 and flies at 10.
  if (d < 1) return 0;
  return std::clamp(d, MIN_SPEED, MAX_SPEED);
}

void fling_velocity(int32_t speed, int32_t dx, int32_t dy, int32_t dz, int32_t out[3])
{
  // Cut to a whole number. Offset (3, 4, 0) has length 5, so speed 20 gives (12000, 16000, 0). It
  // is 0 only when all three offsets are 0, the case that would divide by zero below.
  const int64_t length = (int64_t)std::sqrt((double)dx * dx + (double)dy * dy + (double)dz * dz);
  if (length == 0) {
    out[0] = out[1] = 0;
    out[2] = -1000 * speed;
    return;
  }
  const int32_t d[3] = {dx, dy, dz};
  for (int i = 0; i < 3; ++i) out[i] = (int32_t)((int64_t)1000 * speed * d[i] / length);
}

void unitst::fling_from(int16_t x, int16_t y, int16_t z, int32_t force)
{
  // A unit already in flight is skipped, so a second blast doesn't give it a second projectile.
  if (flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) return;
  const int32_t speed = fling_speed(size, force);
  if (speed == 0) return;
  int16_t ux, uy, uz;
  get_unit_position(*this, ux, uy, uz);
  auto *flight = new proj_unitst(false);
  flight->unit = this;
  // The flight starts at the unit's own pos, while its direction comes from get_unit_position.
  flight->origin_pos = {pos.x, pos.y, pos.z};
  flight->prev_pos = flight->origin_pos;
  flight->cur_pos = flight->origin_pos;
  flight->flags = FLUNG_PROJECTILE_FLAGS;
  fling_velocity(speed, ux - x, uy - y, uz - z, flight->speed);
  if (is_body_destroyed()) pending_death_cause = DEATH_CAUSE_FLUNG;
  add_occupancy();
  flags1 &= ~UNIT_FLAGS1_PRONE;
  flags1 |= UNIT_FLAGS1_PROJECTILE;
  release_climb_hold();
  clear_pair_links();
  clear_target_link();
  release_item_link_a();
  release_item_link_b();
}
