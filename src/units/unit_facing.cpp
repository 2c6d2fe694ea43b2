/*
 * Keeps a unit's facing as an angle and as a vector of length ten cut to whole numbers, and turns
 * both toward a point.
 */
#include "units/unit_facing.h"

#include <algorithm>
#include <cmath>

#include "units/unit.h"

namespace {

constexpr int32_t FULL_TURN = 6280;  // milliradians, as the facing counts them
constexpr int32_t HALF_TURN = 3140;
constexpr int32_t TURN_AT_ONCE = 2000;
constexpr int32_t TURN_STEP = 1000;

void store_facing(unitst &u, int32_t c, int32_t s)
{
    if (u.facing_x != c || u.facing_y != s) {
        u.flags3 |= UNIT_FLAGS3_FACING_CHANGED;
        u.facing_x = c;
        u.facing_y = s;
    }
}

}  // namespace

void turn_facing_toward(unitst &u, int16_t ox, int16_t oy, int16_t px, int16_t py)
{
    if ((px == ox && py == oy) || (u.facing_x == 0 && u.facing_y == 0) || u.facing_angle == -1) return;
    double angle = std::atan2(double(py - oy), double(px - ox));
    if (angle < 0) angle += 6.28;
    const int32_t target = std::clamp((int32_t)(angle * 1000), 0, FULL_TURN - 1);
    int32_t d = target - u.facing_angle;
    // Takes the shorter way round: from 6000 to 200 the difference of -5800 becomes 480, small
    // enough to turn at once.
    if (d > HALF_TURN) d -= FULL_TURN;
    if (d < -HALF_TURN) d += FULL_TURN;
    if (std::abs(d) < TURN_AT_ONCE) {
        store_facing(u, (int32_t)(std::cos(angle) * 10), (int32_t)(std::sin(angle) * 10));
        u.facing_angle = target;
        return;
    }
    // From 500 toward 3000 the difference is 2500, so the angle goes to 1500 and a later call
    // finishes the turn.
    int32_t a = u.facing_angle + (d < 0 ? -TURN_STEP : TURN_STEP);
    if (a < 0) a += FULL_TURN;
    if (a >= FULL_TURN) a -= FULL_TURN;
    u.facing_angle = a;
    store_facing(u, (int32_t)(std::cos(a / 1000.0) * 10), (int32_t)(std::sin(a / 1000.0) * 10));
}
