/*
 * Maintains the two remembered positions of a unit with spilled guts as it moves. Both shifts read
 * the current position, so they must run before it changes, whereas a restart must run after it.
 */
#include "units/unit_trail.h"

#include <cstdlib>

#include "units/unit.h"

namespace {

bool keeps_trail(const unitst &u) { return (u.flags2 & UNIT_FLAGS2_GUTS_SPILLED) != 0; }

void set_both_trail_entries(unitst &u, int16_t x, int16_t y, int16_t z)
{
    for (auto &p : u.remembered_pos) p = {x, y, z};
}

void shift_trail_entries(unitst &u)
{
    // The older entry is filled first; the other order would lose the previous position.
    u.remembered_pos[1] = u.remembered_pos[0];
    u.remembered_pos[0] = {u.pos.x, u.pos.y, u.pos.z};
}

}  // namespace

void shift_trail_for_step(unitst &unit, int16_t x, int16_t y, int16_t z)
{
    if (!keeps_trail(unit)) return;
    if (std::abs(x - unit.pos.x) > 1 || std::abs(y - unit.pos.y) > 1 || std::abs(z - unit.pos.z) > 1)
        set_both_trail_entries(unit, x, y, z);
    else
        shift_trail_entries(unit);
}

void shift_trail_for_displacement(unitst &unit, int16_t x, int16_t y, int16_t z)
{
    if (!keeps_trail(unit)) return;
    // Unlike a step, a move of one level up or down restarts the trail here.
    if (z == unit.pos.z && std::abs(x - unit.pos.x) <= 1 && std::abs(y - unit.pos.y) <= 1)
        shift_trail_entries(unit);
    else
        set_both_trail_entries(unit, x, y, z);
}

void restart_trail_at_position(unitst &unit)
{
    // Without the mark, -30000 overwrites whatever an earlier trail left.
    if (keeps_trail(unit)) set_both_trail_entries(unit, unit.pos.x, unit.pos.y, unit.pos.z);
    else set_both_trail_entries(unit, -30000, -30000, -30000);
}
