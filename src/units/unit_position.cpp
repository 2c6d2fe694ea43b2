#include "units/unit_position.h"

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"

void get_unit_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
    if (unit.flags1 & UNIT_FLAGS1_CAGED) {
        for (general_refst *ref : unit.general_refs) {
            if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
            // The first holder counts; its place accounts for whatever holds
            // the cage in turn.
            if (itemst *cage = ref->get_item()) {
                cage->get_map_position(x, y, z);
                return;
            }
            break;
        }
        // A caged unit whose cage is gone is nowhere; all three are written
        // so no caller reads a stale level or row.
        x = y = z = -30000;
        return;
    }
    x = unit.pos.x;
    y = unit.pos.y;
    z = unit.pos.z;
}
