#include "units/unit_position.h"

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"

void get_unit_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
    for (general_refst *ref : unit.general_refs) {
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *container = ref->get_item()) {
            container->get_map_position(x, y, z);
            return;
        }
    }
    x = unit.pos.x;
    y = unit.pos.y;
    z = unit.pos.z;
}
