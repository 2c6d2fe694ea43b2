// Invaders free the members of their invasion held in the keepstead's cages
// and containers, when they stand beside the place where the member is
// kept, and take them into the invasion again.

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/item.h"
#include "units/actions/behaviour_siege.h"
#include "units/proposers/invader_shared.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/world.h"

namespace {

// The member of the slot to free, or null; a slot whose member is gone,
// dead, free or held somewhere else is cleared.
unitst *captive_in_slot(const unitst &u, invasionst &g, int32_t slot)
{
    int32_t &id = held_member_id(g, slot);
    if (id == -1) return nullptr;
    map_posst at;
    held_member_place(g, slot, at.x, at.y, at.z);
    if (!is_step_possible(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, at)) return nullptr;
    unitst *member = find_unit_by_id(world.units_all, id);
    if (member && (member->flags1 & UNIT_FLAGS1_CAGED) && !(member->flags1 & UNIT_FLAGS1_INACTIVE)) {
        if (member->civ_id != u.civ_id) return nullptr;
        if (const itemst *holder = member->get_container_item()) {
            map_posst held;
            holder->get_map_position(held.x, held.y, held.z);
            if (held == at) return member;
        }
    }
    id = -1;
    return nullptr;
}

} // namespace

void release_held_group_members(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority > PRIORITY_MAIN - 1 || gamemode == GAMEMODE_ADVENTURE) return;
    if (plotinfo.keepstead_flags & INVADERS_NO_CAGE_FREEING) return;
    if (!chance_in(100)) return;
    u.update_body_capability_flags();
    if (u.usable_grasp_count == 0 || u.undead_info || !u.can_learn()) return;
    invasionst *g = find_invasion(u.invasion_id);
    if (!g || u.invader_role == 10) return;

    unitst *member = nullptr;
    for (int32_t slot = 0; slot < INVASION_HELD_SLOTS && !member; ++slot) member = captive_in_slot(u, *g, slot);
    if (!member) return;

    member->release_from_container();
    member->place_at(u.pos.x, u.pos.y, u.pos.z);
    if (member->flags1 & UNIT_FLAGS1_INVADER_A) return;
    member->flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL | UNIT_FLAGS1_INVADER_A;
    ++invasion_active_count(*g);
    if (member->invasion_id != u.invasion_id) {
        member->clear_invasion_place();
        member->invasion_id = u.invasion_id;
    }
    else if (member->flags1 & UNIT_FLAGS1_INVADER_B) ++invasion_second_wave_count(*g);
    member->invader_role = 2;
    member->invasion_route_id = u.invasion_route_id;
    member->route_point_index = -1;
    member->furthest_route_point = u.furthest_route_point;
    member->group_leader_id = -1;
}
