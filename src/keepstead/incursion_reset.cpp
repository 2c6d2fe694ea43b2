#include "keepstead/incursion_reset.h"

#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/world.h"

void reset_incursion(invasionst &incursion)
{
    incursion.flags &= uint16_t(~(16u | 32u | 64u));
    for (unitst *unit : world.units_active)
        if (unit && unit->invasion_id == incursion.id) unit->flags4 &= ~(1u << 7);
}
