// Stations, spots, following and leaving: these kinds set the unit's target
// position (a point, a radius and a reason) or its path goal; milling about
// within the radius is the wander routine's work on this and later ticks.

#include "units/actions/behaviour_movement.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/professions.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t FOLLOW_DRAW_LIMIT = 1000;

void set_target(unitst &u, int16_t x, int16_t y, int16_t z, int32_t radius, int16_t reason)
{
    u.set_target_position(x, y, z, radius, reason);
}

void empty_path_steps(unitst &u)
{
    u.path_x.clear();
    u.path_y.clear();
    u.path_z.clear();
}

bool at_map_edge(const unitst &u)
{
    return u.pos.x == 0 || u.pos.y == 0 || u.pos.x == world.map_size_x - 1 || u.pos.y == world.map_size_y - 1;
}

void leave_map_kind(unitst &u)
{
    if (at_map_edge(u)) {
        if (u.can_leave_map(nullptr)) u.leave_map();
        return;
    }
    u.head_for_map_edge();
    u.opponent = nullptr;
}

// Keeps near the followed unit. In keepstead mode a spot around it is drawn
// until one can be stood on and reached; the draws stop after a thousand,
// keeping the last, so that a followed unit walled in cannot hold the tick.
void follow_unit(unitst &u, const unitst &followed, int32_t radius)
{
    if (gamemode != GAMEMODE_KEEPSTEAD) {
        set_target(u, followed.pos.x, followed.pos.y, followed.pos.z, 1, 16);
        return;
    }
    for (int32_t draw = 0; draw < FOLLOW_DRAW_LIMIT; ++draw) {
        int16_t x = int16_t(followed.pos.x + random_below_int(5) - 2);
        int16_t y = int16_t(followed.pos.y + random_below_int(5) - 2);
        const int16_t z = followed.pos.z;
        if (x == followed.pos.x && y == followed.pos.y) {
            set_target(u, x, y, z, radius, 16);
            return;
        }
        x = int16_t(std::clamp<int32_t>(x, 0, std::max(world.map_size_x - 1, 0)));
        y = int16_t(std::clamp<int32_t>(y, 0, std::max(world.map_size_y - 1, 0)));
        set_target(u, x, y, z, radius, 16);
        if (u.can_step_to(x, y, z, false) && u.can_reach_tile(x, y, z, true)) return;
    }
}

}  // namespace

bool carry_out_movement_behaviour(unitst &u, const unit_behaviour_choicest &c)
{
    switch (c.kind) {
    case BEHAVIOUR_STEP_OFF_DANGER:
        u.set_path_goal(c.x, c.y, c.z, 14);
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_SEEK_SAFE_TILE:
        u.set_path_goal(c.x, c.y, c.z, 15);
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_STAY_IN_DANGER:
    case BEHAVIOUR_KEEP_BUSY: leave_squad_and_own_activities(u); return true;
    case BEHAVIOUR_WANDER: u.wander_near_target(); return true;
    case BEHAVIOUR_GO_TO_AREA: set_target(u, c.x, c.y, c.z, 3, 31); return true;
    case BEHAVIOUR_GO_TO_SPOT: set_target(u, c.x, c.y, c.z, 0, 33); return true;
    case BEHAVIOUR_GO_TO_SPOT_2: set_target(u, c.x, c.y, c.z, 0, 32); return true;
    case BEHAVIOUR_GO_NEAR_POINT:
        set_target(u, c.x, c.y, c.z, u.profession == PROFESSION_MERCHANT ? 0 : 2, 20);
        empty_path_steps(u);
        return true;
    case BEHAVIOUR_GO_TO_AREA_2:
        set_target(u, c.x, c.y, c.z, 3, 3);
        u.clear_path();
        return true;
    case BEHAVIOUR_GO_TO_TARGET:
        set_target(u, c.x, c.y, c.z, c.target_kind, int16_t(c.target_param & 0xFFFF));
        u.clear_path();
        return true;
    case BEHAVIOUR_GO_TO_GOAL_168:
        u.set_path_goal(c.x, c.y, c.z, 168);
        u.update_path();
        set_target(u, u.path_goal.x, u.path_goal.y, u.path_goal.z, 0, 36);
        return true;
    case BEHAVIOUR_GO_TO_GOAL:
        u.set_path_goal(c.x, c.y, c.z, int16_t(c.target_param));
        u.update_path();
        return true;
    case BEHAVIOUR_GO_TO_GOAL_86_MARKED:
        u.set_path_goal(c.x, c.y, c.z, 86);
        u.flags3 |= 1u << 15;
        return true;
    case BEHAVIOUR_GO_TO_GOAL_86: u.set_path_goal(c.x, c.y, c.z, 86); return true;
    case BEHAVIOUR_LEAVE_MAP:
    case BEHAVIOUR_LEAVE_MAP_2: leave_map_kind(u); return true;
    case BEHAVIOUR_FOLLOW_UNIT:
    case BEHAVIOUR_FOLLOW_UNIT_CLOSE:
        if (c.target_unit) follow_unit(u, *c.target_unit, c.kind == BEHAVIOUR_FOLLOW_UNIT ? 3 : 1);
        return true;
    default: return false;
    }
}
