// The first thing a settled unit weighs each tick: getting off a tile that
// is dangerous for it, and, while a civilian alert is in force, getting back
// inside the alert's burrows. Every candidate here is written at 10000 so the
// behaviour choice stops right after it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/burrow_masks.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_RESTRAINED = (1u << 19) | (1u << 20);
// Set together with status counter 25 while one search for a safe tile
// serves the escape; both go on the first safe tick.
constexpr uint32_t UNIT_FLAGS3_ESCAPING = 1u << 21;
constexpr int16_t STATUS_DANGER_ESCAPE = 25;
constexpr int32_t ESCAPE_COUNTER_VALUE = 200;
constexpr int16_t ESCAPE_SEARCH_STEPS = 20;
constexpr uint32_t TILE_CANNOT_BE_OCCUPIED = 1u << 0;
constexpr int16_t REASON_DANGEROUS_TERRAIN = 51, REASON_FORBIDDEN_AREA = 78;
constexpr int16_t NO_PATH_GOAL = -30000;

bool has_path_goal(const unitst &u) { return u.path_goal.x != NO_PATH_GOAL; }

void write_candidate(unit_behaviour_choicest &choice, int32_t kind)
{
    if (choice.priority >= PRIORITY_DANGER) return;
    choice.kind = kind;
    choice.priority = PRIORITY_DANGER;
}

void write_target(unit_behaviour_choicest &choice, int32_t kind, int16_t x, int16_t y, int16_t z)
{
    if (choice.priority >= PRIORITY_DANGER) return;
    write_candidate(choice, kind);
    choice.x = x;
    choice.y = y;
    choice.z = z;
}

// A unit on a tile it cannot occupy steps onto any walkable, permitted
// neighbour of its level, each equally likely.
void step_off_closed_tile(unitst &u, unit_behaviour_choicest &choice)
{
    map_posst open[8];
    uint32_t count = 0;
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
        for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y) {
            if (x == u.pos.x && y == u.pos.y) continue;
            if (!u.can_step_to(x, y, u.pos.z, true)) continue;
            if (!u.is_within_area_limits(x, y, u.pos.z, false)) continue;
            open[count++] = map_posst{x, y, u.pos.z};
        }
    if (count == 0) {
        write_candidate(choice, BEHAVIOUR_STAY_IN_DANGER);
        return;
    }
    const map_posst &to = open[random_below(count)];
    write_target(choice, BEHAVIOUR_STEP_OFF_DANGER, to.x, to.y, to.z);
}

// One search per escape: the nearest safe tiles the unit can walk to within
// 20 steps, by truncated straight-line distance, one of them at random.
void seek_safe_tile(unitst &u, unit_behaviour_choicest &choice)
{
    u.clear_path();
    if (u.get_status_counter(STATUS_DANGER_ESCAPE)) {
        write_candidate(choice, BEHAVIOUR_STAY_IN_DANGER);
        return;
    }
    u.set_status_counter(STATUS_DANGER_ESCAPE, ESCAPE_COUNTER_VALUE);
    u.flags3 |= UNIT_FLAGS3_ESCAPING;

    flood_search(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, ESCAPE_SEARCH_STEPS, u.get_movement_flags(true, false),
                 0);
    const uint32_t generation = uint32_t(world.tile_stamp_generation);
    std::vector<map_posst> nearest;
    int16_t best = INT16_MAX;
    const int32_t r = ESCAPE_SEARCH_STEPS;
    const int32_t z1 = std::max(0, u.pos.z - r), z2 = std::min(world.map_size_z - 1, u.pos.z + r);
    const int32_t y1 = std::max(0, u.pos.y - r), y2 = std::min(world.map_size_y - 1, u.pos.y + r);
    const int32_t x1 = std::max(0, u.pos.x - r), x2 = std::min(world.map_size_x - 1, u.pos.x + r);
    for (int32_t z = z1; z <= z2; ++z)
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(z);
                if (!world.get_map_block(tx, ty, tz) || map_get_tile_stamp(world, tx, ty, tz) < generation) continue;
                if (u.is_tile_dangerous(tx, ty, tz)) continue;
                const float dx = float(x - u.pos.x), dy = float(y - u.pos.y), dz = float(z - u.pos.z);
                const int16_t d = int16_t(std::sqrt(dx * dx + dy * dy + dz * dz));
                if (d > best) continue;
                if (d < best) nearest.clear(), best = d;
                nearest.push_back(map_posst{tx, ty, tz});
            }
    if (nearest.empty() || choice.priority >= PRIORITY_DANGER) {
        write_candidate(choice, BEHAVIOUR_STAY_IN_DANGER);
        return;
    }
    const map_posst &to = nearest[random_below(uint32_t(nearest.size()))];
    write_target(choice, BEHAVIOUR_SEEK_SAFE_TILE, to.x, to.y, to.z);
}

// True when the unit still holds its job after being told to drop it.
bool escape(unitst &u, unit_behaviour_choicest &choice)
{
    constexpr int16_t TANTRUM = 2;
    if (u.soldier_mood == TANTRUM) u.soldier_mood_timer = 1;
    cancel_job_with_reason(u, REASON_DANGEROUS_TERRAIN, false);
    if (u.current_job) return true;
    if (u.get_tile_hazards(u.pos.x, u.pos.y, u.pos.z) & TILE_CANNOT_BE_OCCUPIED) {
        step_off_closed_tile(u, choice);
    } else if (has_path_goal(u) && !u.is_tile_dangerous(u.path_goal.x, u.path_goal.y, u.path_goal.z)) {
        write_candidate(choice, BEHAVIOUR_STAY_IN_DANGER);
    } else {
        seek_safe_tile(u, choice);
    }
    return false;
}

const plotinfost::civ_alertst *alert_in_force()
{
    const int32_t i = plotinfo.current_civ_alert;
    if (i < 0 || i >= int32_t(plotinfo.civ_alerts.size())) return nullptr;
    const plotinfost::civ_alertst &alert = plotinfo.civ_alerts[size_t(i)];
    return alert.burrows.empty() ? nullptr : &alert;
}

void return_inside_alert(unitst &u, unit_behaviour_choicest &choice)
{
    if (!alert_in_force()) return;
    std::vector<int32_t> burrows;
    u.get_active_burrows(burrows);
    if (burrows.empty() || tile_in_burrows(world, burrows, u.pos.x, u.pos.y, u.pos.z)) return;
    const auto goal_reachable = [&u] {
        return has_path_goal(u) && u.can_reach_tile(u.path_goal.x, u.path_goal.y, u.path_goal.z, true);
    };
    if (u.current_job) {
        if (!has_path_goal(u)) return;
        if (goal_reachable()) {
            write_candidate(choice, BEHAVIOUR_STAY_IN_DANGER);
            return;
        }
    }
    cancel_job_with_reason(u, REASON_FORBIDDEN_AREA, false);
    if (u.current_job) return;
    write_candidate(choice, goal_reachable() ? BEHAVIOUR_STAY_IN_DANGER : BEHAVIOUR_DANGER_WANDER);
}

} // namespace

void unitst::get_active_burrows(std::vector<int32_t> &out) const
{
    out.clear();
    if (profession >= 75 && profession <= 97) return;
    if (gamemode == GAMEMODE_KEEPSTEAD && !is_player_civ_member()) return;
    if (gamemode == GAMEMODE_KEEPSTEAD)
        if (const plotinfost::civ_alertst *alert = alert_in_force()) {
            out = alert->burrows;
            return;
        }
    // A suspended burrow does not hold its citizens.
    for (const burrowst *burrow : plotinfo.burrows.list)
        if (burrow && !(burrow->burrow_flags & BURROW_SUSPENDED) && std::find(burrow->units.begin(), burrow->units.end(), id) != burrow->units.end())
            out.push_back(burrow->id);
    std::sort(out.begin(), out.end());
}

void unitst::propose_danger_escape(unit_behaviour_choicest &choice, unit_situationst &)
{
    if (flags3 & UNIT_FLAGS3_RESTRAINED) return;
    // A unit off the loaded map (not placed yet, or passing through) has no
    // ground to judge and no neighbour to step onto.
    const bool on_map = world.get_map_block(pos.x, pos.y, pos.z) != nullptr;
    if (on_map && is_tile_dangerous(pos.x, pos.y, pos.z)) {
        if (!escape(*this, choice)) return;
    } else if (flags3 & UNIT_FLAGS3_ESCAPING) {
        remove_status_entry(STATUS_DANGER_ESCAPE);
        flags3 &= ~UNIT_FLAGS3_ESCAPING;
    }
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    return_inside_alert(*this, choice);
}
