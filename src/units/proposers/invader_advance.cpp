// Invaders advance on the keepstead: after the nearest citizen within the
// reach of their role, into formation around the members they escort, along
// their invasion's route, or into one of the standing behaviours (keep to
// the path, patrol, roam far, idle) that the dispatcher carries out.

#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "keepstead/plotinfo_records.h"
#include "objects/job.h"
#include "units/actions/behaviour_siege.h"
#include "units/proposers/invader_shared.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_lookup.h"
#include "world/line_of_sight.h"
#include "world/map_pos.h"
#include "world/open_list.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t ONE_IN_TEN = 214748365, ONE_IN_HUNDRED = 21474837;
constexpr uint32_t FLAGS1_BIT21 = 1u << 21, FLAGS1_BIT22 = 1u << 22;
constexpr uint32_t FLAGS2_BIT18 = 1u << 18, FLAGS2_BIT22 = 1u << 22;
constexpr uint32_t FLAGS4_PATROLS = 1u << 7, FLAGS4_BIT12 = 1u << 12;
constexpr int16_t TARGET_PARAM_ATTACK = 5;
constexpr uint16_t TILETYPE_OPEN_SPACE = 1;

bool is_pet(const unitst &u)
{
    const bool tame_role = u.profession == PROFESSION_STANDARD || u.profession == PROFESSION_CHILD ||
                           u.profession == PROFESSION_BABY;
    return tame_role && (u.has_caste_flag(CASTE_RAW_FLAG_PET) || u.has_caste_flag(CASTE_RAW_FLAG_PET_EXOTIC));
}

// Thieves and mischief makers go their own way, unless out to cause trouble;
// a led unit keeps to its leader unless it (or its carrier) can fly.
bool keeps_its_own_way(unitst &u)
{
    if (u.group_leader_id != -1) {
        bool flies = u.can_fly_now();
        if (!flies && u.carried_by_id != -1) {
            unitst *carrier = find_unit_by_id(world.units_all, u.carried_by_id);
            flies = carrier && carrier->can_fly_now();
        }
        if (!flies) return true;
    }
    if (u.current_job && u.current_job->job_type == JOB_CAUSE_TROUBLE) return false;
    return u.profession == PROFESSION_MASTER_THIEF || u.profession == PROFESSION_THIEF ||
           u.has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS) || u.has_caste_flag(CASTE_RAW_FLAG_PATTERNFLIER);
}

// The nearest reachable citizens within the limit (-1 none), ties kept.
void nearest_citizens(unitst &u, int32_t limit, std::vector<unitst *> &nearest)
{
    nearest.clear();
    constexpr uint32_t skipped = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
    int32_t best = 30000;
    for (unitst *other : world.units_active) {
        if (!other || other == &u || (other->flags1 & skipped)) continue;
        const int32_t d = (int16_t)(std::abs(other->pos.z - u.pos.z) +
                                    planar_distance(other->pos.x - u.pos.x, other->pos.y - u.pos.y));
        if (limit >= 0 && d >= limit) continue;
        if (d > best) continue;
        if (!other->is_player_civ_member() || is_pet(*other) || !u.is_hostile_to(*other)) continue;
        if (!u.can_reach_tile(other->pos.x, other->pos.y, other->pos.z, false)) continue;
        if (d < best) {
            nearest.clear();
            best = d;
        }
        nearest.push_back(other);
    }
}

void go_to(unit_behaviour_choicest &choice, int16_t x, int16_t y, int16_t z, int32_t param)
{
    if (!choice.offer(BEHAVIOUR_GO_TO_TARGET, PRIORITY_MAIN)) return;
    choice.x = x, choice.y = y, choice.z = z;
    choice.target_param = param;
    choice.target_kind = 3;
    choice.extra_flag = 0;
}

// The first unit of the active list in the same invasion with the role that
// the acting unit can reach.
unitst *escorted_member(unitst &u, int32_t role)
{
    for (unitst *other : world.units_active) {
        if (!other || other == &u || (other->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED))) continue;
        if (other->invasion_id != u.invasion_id || other->invader_role != role) continue;
        if (u.can_reach_tile(other->pos.x, other->pos.y, other->pos.z, false)) return other;
    }
    return nullptr;
}

// Roles 5, 6 and 14 keep behind or beside the member they escort, 10 to 20
// tiles off per axis, as far as the line there stays reachable.
void refine_flank(unitst &u, const unitst &lead, unit_behaviour_choicest &choice)
{
    invasionst *g = find_invasion(u.invasion_id);
    invasion_entryst *route = g ? find_invasion_route(*g, u.invasion_route_id) : nullptr;
    if (!route || route_length(*route) == 0) return;
    const int32_t last = route_length(*route) - 1;
    const int32_t dx = route_x(*route, last) - lead.pos.x, dy = route_y(*route, last) - lead.pos.y;
    if (dx == 0 && dy == 0) return;
    int32_t ox = -dx, oy = -dy;
    if (u.invader_role == 6) ox = dy, oy = -dx;
    else if (u.invader_role == 14) ox = -dy, oy = dx;
    while (std::abs(ox) > 20 || std::abs(oy) > 20) ox /= 2, oy /= 2;
    while (std::abs(ox) < 10 && std::abs(oy) < 10) ox *= 2, oy *= 2;
    compute_line_2d(world, u.pos.x, u.pos.y, int16_t(lead.pos.x + ox), int16_t(lead.pos.y + oy));
    const point_bufferst &buffer = world.path_state.points();
    int16_t z = lead.pos.z;
    for (int32_t i = 1; i < buffer.count[0]; ++i) {
        const int16_t x = buffer.entries[0][i].x, y = buffer.entries[0][i].y;
        if (!world.tile_in_map(x, y, z)) break;
        if (!u.can_reach_tile(x, y, z, false)) {
            const uint16_t t = world.get_tiletype(x, y, z);
            if (t == TILETYPE_OPEN_SPACE) --z;
            else if (tiletype_is_solid(t)) ++z;
            else break;
            if (!world.tile_in_map(x, y, z) || !u.can_reach_tile(x, y, z, false)) break;
        }
        choice.x = x, choice.y = y, choice.z = z;
    }
}

// Step 17: a role-8 unit whose route can no longer be walked marks the
// invasion's routes as failed.
void note_route_failure(unitst &u, invasionst &g)
{
    if (u.invader_role != 8 || (g.flags & INVASION_ROUTES_FAILED)) return;
    invasion_entryst *route = find_invasion_route(g, u.invasion_route_id);
    if (!route) {
        g.flags |= INVASION_ROUTES_FAILED;
        return;
    }
    if (route_flags(*route) & INVASION_ROUTE_USABLE) return;
    g.flags |= INVASION_ROUTES_FAILED;
    u.invasion_route_id = -1;
    u.set_target_position(u.pos.x, u.pos.y, u.pos.z, 3, -1);
    u.remove_status_entry(66);
}

enum class route_step { written, stopped, gave_up };

// Walks the unit along its invasion route: the point it heads for while it
// can reach it and nobody works there, else the furthest usable point up to
// ten past the furthest it came near.
route_step follow_route(unitst &u, unit_behaviour_choicest &choice)
{
    invasionst *g = find_invasion(u.invasion_id);
    if (u.invasion_route_id == -1) {
        if (g) note_route_failure(u, *g);
        return route_step::gave_up;
    }
    invasion_entryst *route = g ? find_invasion_route(*g, u.invasion_route_id) : nullptr;
    if (!route) return route_step::stopped;
    if (draw_below(ONE_IN_HUNDRED)) u.route_point_index = -1;
    const int32_t n = route_length(*route);
    auto usable = [&](int32_t i) {
        const int16_t x = route_x(*route, i), y = route_y(*route, i), z = route_z(*route, i);
        return u.can_reach_tile(x, y, z, false) && !invasion_point_taken(*g, x, y, z);
    };
    auto head_for = [&](int32_t i) {
        const int16_t x = route_x(*route, i), y = route_y(*route, i), z = route_z(*route, i);
        const bool near = straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z) <= 3;
        u.route_point_index = i;
        if (near && i > u.furthest_route_point) {
            u.furthest_route_point = i;
            u.route_point_index = -1;
        }
        go_to(choice, x, y, z, 4);
    };
    if (u.route_point_index >= 0 && u.route_point_index < n) {
        if (usable(u.route_point_index)) {
            head_for(u.route_point_index);
            return route_step::written;
        }
        u.route_point_index = -1;
    } else if (u.route_point_index != -1) {
        return route_step::stopped;
    }
    for (int32_t i = std::min(n - 1, u.furthest_route_point + 10); i >= 0; --i) {
        if (!usable(i)) continue;
        head_for(i);
        // The scan's pick stays the point headed for even once it is near.
        u.route_point_index = i;
        return route_step::written;
    }
    note_route_failure(u, *g);
    return route_step::gave_up;
}

} // namespace

void propose_invader_advance(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    if ((u.flags1 & UNIT_FLAGS1_INVADER_B) && !(u.flags1 & UNIT_FLAGS1_INVADER_A)) return;
    const bool marked = (u.flags2 & (FLAGS2_BIT18 | FLAGS2_BIT22)) || (u.flags4 & FLAGS4_BIT12) ||
                        (u.flags1 & (UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B | FLAGS1_BIT21 | FLAGS1_BIT22));
    if (!marked || u.opponent || u.target_building) return;
    if (!draw_below(ONE_IN_TEN) || u.follow_unit != -1) return;
    if (keeps_its_own_way(u)) return;
    if (u.flags4 & FLAGS4_PATROLS) {
        if (choice.offer(BEHAVIOUR_PATROL_ROUTE, PRIORITY_MAIN)) choice.extra_flag = 0;
        return;
    }

    const int32_t limit = u.invasion_id != -1 ? invasion_role_reach(u.invader_role) : -1;
    // Kept from call to call (the decision runs on the simulation thread
    // only), so that the search allocates nothing once it has grown.
    static std::vector<unitst *> nearest;
    nearest.clear();
    const bool attacking = u.target_param == TARGET_PARAM_ATTACK;
    if (!attacking || draw_below(ONE_IN_TEN)) {
        if (attacking) u.set_target_position(u.pos.x, u.pos.y, u.pos.z, 3, -1);
        nearest_citizens(u, limit, nearest);
    }
    if (!nearest.empty()) {
        const unitst *enemy = nearest[random_below((uint32_t)nearest.size())];
        go_to(choice, enemy->pos.x, enemy->pos.y, enemy->pos.z, TARGET_PARAM_ATTACK);
        return;
    }
    if (u.target_param == TARGET_PARAM_ATTACK) {
        choice.offer(BEHAVIOUR_WANDER, PRIORITY_MAIN);
        return;
    }
    if (u.invasion_id == -1) {
        choice.offer(BEHAVIOUR_KEEP_TO_PATH, PRIORITY_MAIN);
        return;
    }
    if (u.invader_role == 0) {
        choice.offer(BEHAVIOUR_ROAM_FAR, PRIORITY_MAIN);
        return;
    }
    if ((u.invader_role == 12 && (u.flags1 & UNIT_FLAGS1_OUTSIDE_CONTROL)) || (u.invader_role == 13 && u.hold_id != -1))
        return;

    int32_t wanted = -1;
    switch (u.invader_role) {
    case 4:
    case 9: wanted = 8; break;
    case 5:
    case 6:
    case 7:
    case 11:
    case 14: wanted = 4; break;
    default: break;
    }
    if (wanted != -1) {
        if (const unitst *lead = escorted_member(u, wanted)) {
            go_to(choice, lead->pos.x, lead->pos.y, lead->pos.z, 4);
            if (u.invader_role == 5 || u.invader_role == 6 || u.invader_role == 14) refine_flank(u, *lead, choice);
            return;
        }
    }
    if (follow_route(u, choice) == route_step::gave_up) choice.offer(BEHAVIOUR_KEEP_TO_PATH, PRIORITY_MAIN);
}
