// The per-tick projectile pass and the adventure pause around it.

#include "units/projectile_advance.h"

#include "units/projectile.h"
#include "world/world.h"

namespace {

// Steps every projectile the filter lets through. The next node is taken
// before a deletion so a projectile may end itself; one appended during the
// pass lies further on and is reached in it.
template <class Filter> void step_projectiles(Filter take)
{
    for (proj_list_linkst *node = world.proj_list.next; node;) {
        projst *projectile = node->projectile;
        proj_list_linkst *next = node->next;
        if (!projectile || !take(*projectile)) {
            node = next;
            continue;
        }
        if (projectile->flags & PROJ_FLAG_REMOVE_NOW) {
            delete_projectile(projectile);
        } else if (projectile->flight_step()) {
            // The step may have appended projectiles after this one.
            next = node->next;
            delete_projectile(projectile);
        } else {
            next = node->next;
        }
        node = next;
    }
    // Collisions queue their pushes in `accel` so that the order of the list
    // decides nothing within one pass.
    for (proj_list_linkst *n = world.proj_list.next; n; n = n->next) {
        projst *projectile = n->projectile;
        if (!projectile || !(projectile->flags & PROJ_FLAG_FREE_FLIGHT)) continue;
        for (int axis = 0; axis < 3; ++axis) {
            projectile->speed[axis] += projectile->accel[axis];
            projectile->accel[axis] = 0;
        }
    }
}

}  // namespace

void proj_advance_all()
{
    step_projectiles([](const projst &) { return true; });
}

void proj_advance_pausing()
{
    step_projectiles([](const projst &p) { return !(p.flags & PROJ_FLAG_NOT_PAUSING); });
}

bool proj_any_pausing()
{
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next)
        if (node->projectile && !(node->projectile->flags & PROJ_FLAG_NOT_PAUSING)) return true;
    return false;
}

bool proj_begin_adventure_pause(proj_pause_statest &state, uint32_t now_ms)
{
    state.proj_phase = PROJ_PHASE_NORMAL;
    if (proj_any_pausing()) {
        state.proj_phase = PROJ_PHASE_FLYING;
        state.proj_last_step_ms = now_ms;
        state.proj_shown_flag = 1;
        return true;
    }
    proj_advance_all();
    return false;
}

bool proj_pause_frame(proj_pause_statest &state, uint32_t now_ms, uint32_t &display_request,
                      uint32_t &view_update)
{
    if (state.proj_phase != PROJ_PHASE_FLYING) return false;
    if (state.proj_shown_flag) {
        if (now_ms >= state.proj_last_step_ms && now_ms - state.proj_last_step_ms < PROJ_PAUSE_STEP_MS) return false;
        state.proj_last_step_ms = now_ms;
    } else {
        display_request |= 2u;
    }
    view_update |= 1u;
    proj_advance_pausing();
    if (!proj_any_pausing()) state.proj_phase = PROJ_PHASE_DONE;
    return true;
}
