// A blow a creature deals a building: an unfinished one gives way at once,
// and an invader's blow marks where its group is at work.
#include <cstdint>

#include "keepstead/invasion_work_positions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_kinds.h"
#include "units/unit.h"

namespace {

invasionst *invasion_of(const unitst &unit)
{
    if (unit.invasion_id == -1) return nullptr;
    for (invasionst *group : plotinfo.invasions.list)
        if (group && group->id == unit.invasion_id) return group;
    return nullptr;
}

}  // namespace

bool building_actualst::take_attack(unitst *attacker)
{
    if (!attacker) return false;
    if (!is_built()) {
        remove_from_world(false, true, true);
        return true;
    }
    if (invasionst *group = invasion_of(*attacker))
        record_group_work_position(*group, attacker->pos.x, attacker->pos.y, attacker->pos.z);
    // How much one blow takes off a building's structure or off one of its
    // parts is not settled anywhere, so a finished building cannot be worn
    // down blow by blow: whatever its kind, the blow that lands brings it
    // down, as it always has.
    remove_from_world(false, true, true);
    return true;
}
