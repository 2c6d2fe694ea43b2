// Keeping near the unit one follows (a pet and its owner, a trained animal
// and its handler) or near the leader of one's group: the only proposer of
// the following priority.

#include <cmath>
#include <cstdlib>

#include "core/game_mode.h"
#include "core/random.h"
#include "objects/job.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/world.h"

namespace {

constexpr int16_t FOLLOW_PAUSE_COUNTER = 21;
constexpr int16_t SHORT_FLOOD_RANGE = 15;
constexpr int16_t PROFESSION_TRAINED_HUNTER = 98;

int32_t straight_distance(const unitst &a, const unitst &b)
{
    const float dx = float(a.pos.x - b.pos.x), dy = float(a.pos.y - b.pos.y), dz = float(a.pos.z - b.pos.z);
    return (int32_t)std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool is_military(int16_t profession) { return profession >= 75 && profession <= 97; }

// Step 2: following the followed unit; true when a candidate was written.
bool follow_followed_unit(unitst &u, unit_behaviour_choicest &choice)
{
    if (u.follow_unit == -1 || u.mood != -1) return false;
    unitst *followed = find_unit_by_id(world.units_all, u.follow_unit);
    if (!followed || followed == &u) return false;
    // A visitor with business of its own keeps to it most of the time.
    const bool busy = u.visit.second != -1 || u.visit.third != -1 || u.visit.fourth != -1;
    const bool go = !busy || chance_in(100);
    if (u.get_status_counter(FOLLOW_PAUSE_COUNTER) || !go) return false;
    if (u.pos.x == followed->pos.x && u.pos.y == followed->pos.y && u.pos.z == followed->pos.z) return false;

    int32_t short_path = 0;
    if (!u.can_reach_tile(followed->pos.x, followed->pos.y, followed->pos.z, true)) {
        // A penned animal does not follow anyone out of its pasture.
        if (gamemode == GAMEMODE_KEEPSTEAD && !(u.flags1 & UNIT_FLAGS1_CHAINED) &&
            !u.is_within_area_limits(followed->pos.x, followed->pos.y, followed->pos.z, true))
            return false;
        flood_search(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, SHORT_FLOOD_RANGE,
                     u.get_movement_flags(true, false), 0);
        if (map_get_tile_stamp(world, followed->pos.x, followed->pos.y, followed->pos.z) <
            (uint32_t)world.tile_stamp_generation) {
            u.set_status_counter(FOLLOW_PAUSE_COUNTER, 200);
            return false;
        }
        u.set_status_counter(FOLLOW_PAUSE_COUNTER, 20);
        short_path = 1;
    }
    // A hunting animal keeps at its handler's heel while the handler hunts.
    const bool hunting = u.profession == PROFESSION_TRAINED_HUNTER && !(followed->flags1 & UNIT_FLAGS1_INACTIVE) &&
                         followed->current_job && followed->current_job->job_type == JOB_HUNT;
    if (straight_distance(u, *followed) > 3 || chance_in(50) || hunting) {
        if (choice.offer(BEHAVIOUR_FOLLOW_LEADER, PRIORITY_FOLLOW)) choice.extra_flag = short_path;
        return true;
    }
    return false;
}

} // namespace

void unitst::propose_follow(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_FOLLOW) return;
    if (follow_followed_unit(*this, choice)) return;

    if (group_leader_id == -1 || mood != -1) return;
    if (!is_military(profession) && is_player_civ_member()) return;
    unitst *leader = find_unit_by_id(world.units_all, group_leader_id);
    if (!leader || leader == this || !can_reach_tile(leader->pos.x, leader->pos.y, leader->pos.z, true)) return;
    if (straight_distance(*this, *leader) > 3 || chance_in(50)) {
        if (choice.offer(BEHAVIOUR_FOLLOW_UNIT, PRIORITY_FOLLOW)) choice.target_unit = leader;
    }
}
