/*
 * Turns a death decided in a unit's tick into a refusal, a mark kept until landing, or an
 * immediate death through a callback held in one file-wide pointer, with two flag bits standing in
 * while that pointer is null.
 */
#include "units/status/unit_kill.h"

#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS2_KILLED = 1u << 7;

unit_death_service death_service = nullptr;

}  // namespace

void set_unit_death_service(unit_death_service service) { death_service = service; }

bool kill_unit_in_tick(unitst &u, int16_t cause)
{
    if (std::find(world.units_active.begin(), world.units_active.end(), &u) == world.units_active.end()) {
        errorlog_write_string("unit " + std::to_string(u.id) + " to die (cause " + std::to_string(cause) +
                              ") is not in play; left alive");
        return false;
    }
    if (u.flags1 & UNIT_FLAGS1_PROJECTILE) {
        // The flight ends in a landing that kills with the kept cause; a
        // second cause before then changes nothing.
        if (!(u.flags1 & UNIT_FLAGS1_INACTIVE)) {
            // The inactive bit doubles as the sign that a cause is already kept, so both are
            // written together.
            u.flags1 |= UNIT_FLAGS1_INACTIVE;
            u.pending_death_cause = cause;
        }
        return true;
    }
    if (death_service) {
        death_service(u, cause);
    } else {
        u.flags1 |= UNIT_FLAGS1_INACTIVE;
        u.flags2 |= UNIT_FLAGS2_KILLED;
    }
    return true;
}
