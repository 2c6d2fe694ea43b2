#include "units/unit_move_upkeep.h"

#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_CARRIES_RIDERS = 1u << 24;
constexpr uint32_t UNIT_FLAGS4_CARRIES_RIDERS = 1u << 18;

// The actions a rider's own movement was under way with; the mount's step
// interrupts them.
bool interrupted_by_mount(int32_t kind)
{
    switch (kind) {
    case 0: case 2: case 3: case 5: case 6: case 11: case 16: case 17: case 18: case 20: case 22: return true;
    default: return false;
    }
}

}  // namespace

void after_move_to_tile(unitst &u)
{
    // Every move lets go of what the unit climbed on.
    u.release_climb_hold();

    if ((u.flags1 & UNIT_FLAGS1_RIDING) && u.mount_link_id != -1) {
        const unitst *mount = find_unit_by_id(world.units_all, u.mount_link_id);
        if (!mount || mount->pos.x != u.pos.x || mount->pos.y != u.pos.y || mount->pos.z != u.pos.z)
            u.clear_target_link();
    }

    if ((u.flags1 & UNIT_FLAGS1_CARRIES_RIDERS) || (u.flags4 & UNIT_FLAGS4_CARRIES_RIDERS)) {
        // Copied: a rider's own move may change the list.
        const std::vector<unitst *> led = world.units_led;
        for (unitst *rider : led) {
            if (!rider || rider == &u || rider->mount_link_id != u.id) continue;
            rider->move_to_tile(u.pos.x, u.pos.y, u.pos.z, true);
            for (unit_actionst *a : rider->actions)
                if (a && interrupted_by_mount(a->kind)) a->kind = UNIT_ACTION_NONE;
            rider->move_cooldown = 0;
            rider->gait_buildup = 0;
        }
    }

    // A citizen stepping into hidden ground reveals it.
    map_blockst *block = world.get_map_block(u.pos.x, u.pos.y, u.pos.z);
    if (block && (block->occupancy[u.pos.x & 15][u.pos.y & 15] & OCC_BORDERS_HIDDEN) && u.is_player_civ_member()) {
        block->occupancy[u.pos.x & 15][u.pos.y & 15] &= ~OCC_BORDERS_HIDDEN;
        flood_queue.reset("Reveal Flood Overflow");
        flood_queue.push_current(u.pos.x, u.pos.y, u.pos.z);
        reveal_flood(world, true, 60);
    }
}
