// Invaders breaking in through the rock: the group's work table, the gain of
// a pick, the marks the work leaves and the break-obstacle behaviour.

#include "units/actions/behaviour_siege.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/invasion_work_positions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/wall_wear.h"
#include "world/calendar.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/wall_shapes.h"
#include "world/world.h"

// Lets invaders dig through walls and floors and build stairs or floors along their group's
// routes. Both behaviours run once per call: a unit too far from its tile gets a path goal, and
// one close enough adds a gain to the tile's progress. That progress sits in the invasion's work
// table, so several workers share it and a unit without an invasion cannot work. Each gain also
// gives the unit a pause action, and both behaviours return while it lasts. When a stage is
// complete the progress returns to 0, the tile changes and the walk groups are flagged for
// renewal.
std::vector<siege_markst> keepstead_dig_marks;

namespace {

constexpr int16_t PATH_GOAL_BREAK_OBSTACLE = 131;
constexpr int16_t STATUS_SIEGE_TARGET = 66;
constexpr int16_t JOB_CANCEL_ATTACKING_BUILDING = 63;
constexpr int16_t PROFESSION_MINER = 0, PROFESSION_STANDARD = 102;
constexpr uint32_t DESIG_SIEGE_DIG_REACH = 1u << 9;
constexpr uint32_t OCC_SIEGE_DUG_NEIGHBOUR = 0x2000;
constexpr uint32_t OCC_TRACK_CARVING = 0x3c0000;
constexpr int32_t MARK_STEP = 100000;
constexpr int16_t PATH_GOAL_BUILD_ROUTE = 218;
constexpr uint16_t TILE_BUILT_UP_DOWN_STAIR = 477, TILE_BUILT_DOWN_STAIR = 478, TILE_BUILT_UP_STAIR = 479;
constexpr uint16_t TILE_BUILT_FLOOR_FIRST = 473;  // four floor variants from here
constexpr uint32_t OCC_BUILT_TILE_MARKS = 256 | 512 | 1024 | 2048 | 4096 | 128;

// The slots of the group's work table: progress, the tile, and the next free
// slot, kept in the group record's first table.
struct work_tablest {
    invasionst &g;
    int32_t &progress(int32_t s) { return g.t20_value[size_t(s)]; }
    bool holds(int32_t s, int16_t x, int16_t y, int16_t z) const
    {
        return g.t20_x[size_t(s)] == x && g.t20_y[size_t(s)] == y && g.t20_z[size_t(s)] == z;
    }
    // The slot holding the tile: the one the worker used last when it still
    // holds it, else found by search, else the next slot taken anew.
    int32_t slot_for(int16_t x, int16_t y, int16_t z, int32_t last_used)
    {
        // The remembered slot may have been handed to another tile since, so it is used only if it
        // still holds this one.
        if (last_used >= 0 && last_used < SIEGE_WORK_SLOTS && holds(last_used, x, y, z)) return last_used;
        for (int32_t s = 0; s < SIEGE_WORK_SLOTS; ++s)
            if (holds(s, x, y, z)) return s;
        // The slots are taken in a ring. When all are in use the next one is overwritten, and the
        // tile it held starts again from 0 if someone returns to it. An index out of range
        // restarts the ring at slot 0.
        int32_t &next = g.value21;
        if (next < 0 || next >= SIEGE_WORK_SLOTS) next = 0;
        const int32_t s = next;
        next = (next + 1) % SIEGE_WORK_SLOTS;
        g.t20_value[size_t(s)] = 0;
        g.t20_x[size_t(s)] = x;
        g.t20_y[size_t(s)] = y;
        g.t20_z[size_t(s)] = z;
        return s;
    }
};

void forget_siege_target(unitst &u)
{
    u.target_building = nullptr;
    u.remove_status_entry(STATUS_SIEGE_TARGET);
}

// A tile carries at most one mark, whose direction comes from the first unit to leave it. Past the
// limit new marks are dropped and the old ones stay.
void add_dig_mark(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || keepstead_dig_marks.size() >= SIEGE_MARK_LIMIT) return;
    if (!init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS)) return;
    for (const siege_markst &m : keepstead_dig_marks)
        if (m.x == x && m.y == y && m.z == z) return;
    siege_markst m;
    m.x = x;
    m.y = y;
    m.z = z;
    m.direction = dig_mark_direction(u.pos.x - x, u.pos.y - y);
    keepstead_dig_marks.push_back(m);
}

// Whether a unit going to fight puts down what it hauls: not in adventure
// mode, not a caravan member, not a siege engineer of an invading group.
bool may_drop_hauled_for_combat(const unitst &u)
{
    constexpr int16_t PROFESSION_SIEGE_ENGINEER = 63;
    if (gamemode == GAMEMODE_ADVENTURE || (u.flags1 & UNIT_FLAGS1_VISITING_GROUP_A)) return false;
    return !(u.profession == PROFESSION_SIEGE_ENGINEER && u.invasion_id != -1);
}

// A unit set on breaking something puts down the first item it hauls.
void put_down_hauled_item(unitst &u)
{
    if ((u.flags3 & UNIT_FLAGS3_EQUIPMENT) || !may_drop_hauled_for_combat(u)) return;
    for (size_t i = 0; i < u.inventory.size(); ++i)
        if (u.inventory[i] && u.inventory[i]->item && u.inventory[i]->mode == INVENTORY_HAULED) {
            u.drop_inventory_entry(int32_t(i), true);
            return;
        }
}

// The work pause added by advance_siege_progress counts as an action here. That is what spaces out
// the gains: without this test a unit would add one on every call.
bool has_action_except_talk(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind >= 0 && a->kind < UNIT_ACTION_KIND_COUNT && a->kind != UNIT_ACTION_TALK) return true;
    return false;
}

bool holds_pick(const unitst &u)
{
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_WEAPON && item_work_skill(*entry->item) == SKILL_MINING)
            return true;
    return false;
}

bool step_possible(int16_t fx, int16_t fy, int16_t fz, int16_t tx, int16_t ty, int16_t tz)
{
    return is_step_possible(world, map_posst{fx, fy, fz}, map_posst{tx, ty, tz});
}

bool can_work_from(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    return can_stand_at(world, x, y, z, false, 0) && u.can_reach_tile(x, y, z, false);
}

// Where the unit goes to work the tile: the nearest neighbour on its level
// it can stand on and reach and step from, else the tile itself, else the
// tile below; false when none.
bool approach_tile(const unitst &u, int16_t x, int16_t y, int16_t z, map_posst &at)
{
    // Distance is counted as dx plus dy from the unit, and a tie keeps the neighbour found first.
    // For a unit at (10, 10) and a tile at (13, 10), the neighbour (12, 10) at distance 2 beats
    // (12, 9) at 3.
    int32_t best = -1;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
            if (!world.tile_in_map(nx, ny, z) || !can_work_from(u, nx, ny, z)) continue;
            if (!step_possible(nx, ny, z, x, y, z)) continue;
            const int32_t d = std::abs(nx - u.pos.x) + std::abs(ny - u.pos.y);
            if (best != -1 && d >= best) continue;
            best = d;
            at = {nx, ny, z};
        }
    if (best != -1) return true;
    if (can_work_from(u, x, y, z)) {
        at = {x, y, z};
        return true;
    }
    // From right below, break_obstacle and build_route_step let the unit work the tile overhead
    // without a step test.
    if (z > 0 && can_work_from(u, x, y, int16_t(z - 1))) {
        at = {x, y, int16_t(z - 1)};
        return true;
    }
    return false;
}

// Whether a route of the group passes the tile with its previous or next
// point on another level: then the tunnel is carved as a stair.
bool route_changes_level_at(const invasionst &g, int16_t x, int16_t y, int16_t z)
{
    for (const invasion_entryst *route : g.entries) {
        if (!route) continue;
        const std::vector<int16_t> &rx = route->lists[0], &ry = route->lists[1], &rz = route->lists[2];
        const size_t n = std::min({rx.size(), ry.size(), rz.size()});
        for (size_t i = 0; i < n; ++i) {
            if (rx[i] != x || ry[i] != y || rz[i] != z) continue;
            // For a route (4, 4, 10), (4, 4, 9), (5, 4, 9) the first two tiles answer true and the
            // last false. The search goes on after a level visit, since another visit or route may
            // change level here.
            if (i > 0 && rz[i - 1] != z) return true;
            if (i + 1 < n && rz[i + 1] != z) return true;
        }
    }
    return false;
}

void set_occupancy_bits(int16_t x, int16_t y, int16_t z, uint32_t bits)
{
    if (map_blockst *b = world.get_map_block(x, y, z)) b->occupancy[x & 15][y & 15] |= bits;
}

// What follows every finished stage of digging at the tile.
void after_dig_stage(unitst &u, int16_t x, int16_t y, int16_t z)
{
    // Runs after a wear stage as well as after the final one. Marks and wall jobs are removed
    // because they were meant for the tile as it was.
    map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
    world.clear_occupancy_bits(x, y, z, OCC_TRACK_CARVING);
    delete_jobs_at(x, y, z, {JOB_CARVE_FORTIFICATION, JOB_SMOOTH_WALL, JOB_DETAIL_WALL});
    // Wall shapes depend on the tiles around them, so the walls within two tiles are fitted again.
    fix_wall_shapes_in_box(world, int16_t(x - 2), int16_t(x + 2), int16_t(y - 2), int16_t(y + 2), z, z);
    world.walk_groups_dirty = true;
    forget_siege_target(u);
    // Only a path made for this behaviour is dropped; a path with another goal is kept.
    if (u.path_goal_kind == PATH_GOAL_BREAK_OBSTACLE) u.clear_path();
}

// A tunnel dug through: the neighbours that can step into it learn of the
// way when the tile was marked for it.
void mark_dug_neighbours(int16_t x, int16_t y, int16_t z)
{
    if (!(get_tile_designation(world, x, y, z) & DESIG_SIEGE_DIG_REACH)) return;
    for (int32_t dz = -1; dz <= 1; ++dz)
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (!dx && !dy && !dz) continue;
                const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy), nz = int16_t(z + dz);
                if (!world.tile_in_map(nx, ny, nz)) continue;
                // The step test needs the tile already opened, so this must run after dig_tile.
                if (step_possible(nx, ny, nz, x, y, z)) set_occupancy_bits(nx, ny, nz, OCC_SIEGE_DUG_NEIGHBOUR);
            }
}

// A tunnelling or channel-digging unit: a miner holding a pick, while the
// keepstead lets invaders dig.
bool may_dig(unitst &u)
{
    // A miner without a pick loses its profession here, not just this attempt, and later calls
    // stop at the first test. This happens even while digging is forbidden, because the pick is
    // checked before the flag.
    if (u.profession != PROFESSION_MINER) return false;
    if (!holds_pick(u)) {
        u.profession = PROFESSION_STANDARD;
        return false;
    }
    return !(plotinfo.keepstead_flags & KEEPSTEAD_NO_INVADER_DIGGING);
}

// Each completed stage wears a wall down to the next type, and only when next_wall_wear_type gives
// 0 is the tile dug out. Anything else but a clear floor is channelled in one stage, if nothing
// blocks work there. The permission is asked before the gain, so a unit that may not dig adds no
// progress.
void work_tile(unitst &u, int16_t x, int16_t y, int16_t z)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    if (tiletype_is_diggable_wall(t)) {
        if (!may_dig(u)) return;
        if (advance_siege_progress(u, x, y, z, siege_dig_gain(u, x, y, z)) != SIEGE_PROGRESS_COMPLETE) return;
        const uint16_t next = next_wall_wear_type(t);
        if (next) {
            map_set_tiletype(world, x, y, z, next);
        } else {
            const invasionst *g = find_invasion(u.invasion_id);
            // On a tile where the route changes level a plain tunnel would leave no way up or
            // down, so a staircase is carved.
            const bool stair = g && route_changes_level_at(*g, x, y, z);
            u.dig_tile(x, y, z, stair ? JOB_CARVE_UP_DOWN_STAIRCASE : JOB_DIG, z);
            mark_dug_neighbours(x, y, z);
        }
        after_dig_stage(u, x, y, z);
        return;
    }
    if (is_clear_floor_at(x, y, z)) return;  // what stands on a clear floor is not dug
    if (get_tile_work_block_reason(world, x, y, z, 0) != 0 || !may_dig(u)) return;
    if (advance_siege_progress(u, x, y, z, siege_dig_gain(u, x, y, z)) != SIEGE_PROGRESS_COMPLETE) return;
    u.dig_tile(x, y, z, JOB_DIG_CHANNEL, z);
    after_dig_stage(u, x, y, z);
}

}  // namespace

// A floor that is the top of a construction on the level below does not count as clear, so
// work_tile may go on to channel it.
bool is_clear_floor_at(int16_t x, int16_t y, int16_t z)
{
    if (!tiletype_is_floor(world.get_tiletype(x, y, z))) return false;
    const constructionst *c = get_construction(world, x, y, z);
    return !c || !(c->flags & CONSTRUCTION_TOP_OF_BELOW);
}

// Takes the worker's offset from the tile: 0 for y - 1, 1 for y + 1, 2 for x - 1, 3 for x + 1,
// then 4 to 7 for the corners. A unit at (11, 9) working (10, 10) gives (1, -1) and so 5. Any
// other offset, such as a unit right below, gives 1.
int32_t dig_mark_direction(int32_t dx, int32_t dy)
{
    if (dy == -1) return dx == 0 ? 0 : dx == 1 ? 5 : dx == -1 ? 4 : 1;
    if (dy == 0) return dx == 1 ? 3 : dx == -1 ? 2 : 1;
    if (dy == 1) return dx == 1 ? 7 : dx == -1 ? 6 : 1;
    return 1;
}

// Returns null for -1 and for an id not in the list, so callers must test the result.
invasionst *find_invasion(int32_t id)
{
    if (id == -1) return nullptr;
    for (invasionst *g : plotinfo.invasions.list)
        if (g && g->id == id) return g;
    return nullptr;
}

// Before scale_dig_timer, no skill gives a rate of 4000 and a gain of 25, skill 5 gives 3333 and
// 30, and skill 15 or more gives 2000 and 50. Lying prone cuts the gain to a tenth.
int32_t siege_dig_gain(unitst &u, int16_t x, int16_t y, int16_t z)
{
    int32_t rate = 4000;
    const int32_t s = u.get_effective_skill(SKILL_MINING);
    if (s >= 15) rate /= 2;
    else if (s >= 1) rate = (30 - s) * 4000 / 30;
    scale_dig_timer(rate, u, x, y, z);
    // The rate is a divisor, so it must not reach 0.
    rate = std::max(rate, 1);
    int32_t gain = 100000 / rate;
    if (u.flags1 & UNIT_FLAGS1_PRONE) gain /= 10;
    // At least 1, so that slow work still finishes.
    return std::max(gain, 1);
}

// Adds one gain to the tile's shared progress. Callers change the tile only on the complete
// result, which comes once per stage because the progress is then set back to 0. The slot keeps
// the tile, so the next stage goes on in it.
siege_progress_result advance_siege_progress(unitst &u, int16_t x, int16_t y, int16_t z, int32_t gain)
{
    invasionst *g = find_invasion(u.invasion_id);
    if (!g) {
        forget_siege_target(u);
        return SIEGE_PROGRESS_NO_GROUP;
    }
    work_tablest table{*g};
    const int32_t slot = table.slot_for(x, y, z, u.dig_slot);
    u.dig_slot = slot;
    int32_t &progress = table.progress(slot);
    const int64_t before = progress;
    // Summed in 64 bits and capped, so a large gain cannot wrap to a negative progress.
    const int64_t after = std::min<int64_t>(before + gain, INT32_MAX);
    progress = int32_t(after);
    record_group_work_position(*g, u.pos.x, u.pos.y, u.pos.z);
    unit_actionst &pause = *u.new_action();
    pause.kind = UNIT_ACTION_WORK_PAUSE;
    pause.data.work_pause.timer = 10;
    // Rounds up, so the very first gain from 0 already counts as a new step and leaves a mark; the
    // next comes on passing 100000. add_dig_mark ignores it if the tile still has its mark.
    if ((before + MARK_STEP - 1) / MARK_STEP != (after + MARK_STEP - 1) / MARK_STEP) add_dig_mark(u, x, y, z);
    if (after < SIEGE_STAGE_PROGRESS) return SIEGE_PROGRESS_WORKING;
    progress = 0;
    return SIEGE_PROGRESS_COMPLETE;
}

bool tiletype_is_diggable_wall(int32_t t)
{
    // Must come before the class tests at the end, so that this range is refused whatever they
    // would say.
    if (t >= 491 && t <= 510) return false;  // constructed walls
    if ((t >= 79 && t <= 83) || t == 215 || t == 261 || t == 327 || t == 331 || t == 360 || t == 436) return true;
    return tiletype_is_wall(t) || tiletype_is_column_class(t);
}

// The job is cancelled and the hauled item put down before the tile is looked at, so both happen
// even when the choice names no usable tile. A tile that cannot be approached makes the unit
// forget its target.
void break_obstacle(unitst &u, const unit_behaviour_choicest &choice)
{
    if (has_action_except_talk(u)) return;
    if (u.current_job) {
        job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_ATTACKING_BUILDING;
        u.cancel_job(false, 0, false, &reason);
    }
    put_down_hauled_item(u);
    const int16_t x = choice.x, y = choice.y, z = choice.z;
    if (x == -30000 || !world.tile_in_map(x, y, z)) return;
    const bool above = u.pos.x == x && u.pos.y == y && u.pos.z + 1 == z;
    if (!above && !step_possible(u.pos.x, u.pos.y, u.pos.z, x, y, z)) {
        map_posst at;
        if (approach_tile(u, x, y, z, at)) u.set_path_goal(at.x, at.y, at.z, PATH_GOAL_BREAK_OBSTACLE);
        else forget_siege_target(u);
        return;
    }
    work_tile(u, x, y, z);
}

namespace {

// Points into the route's lists without owning them, so it must not outlive the route or a change
// to it. The size is that of the shortest list, which keeps every index below it valid in all
// three.
struct route_viewst {
    const std::vector<int16_t> *x = nullptr, *y = nullptr, *z = nullptr;
    size_t size() const { return std::min({x->size(), y->size(), z->size()}); }
    map_posst at(size_t i) const { return {(*x)[i], (*y)[i], (*z)[i]}; }
};

route_viewst view_of(const invasion_entryst &r) { return {&r.lists[0], &r.lists[1], &r.lists[2]}; }

bool within_one(const map_posst &a, int16_t x, int16_t y, int16_t z)
{
    return std::abs(a.x - x) <= 1 && std::abs(a.y - y) <= 1 && std::abs(a.z - z) <= 1;
}

// The group's route the tile serves: the first with a point within one
// tile of it. `any_points` tells whether the group has a route with points.
const invasion_entryst *route_near(const invasionst &g, int16_t x, int16_t y, int16_t z, bool &any_points)
{
    any_points = false;
    for (const invasion_entryst *r : g.entries) {
        if (!r) continue;
        const route_viewst v = view_of(*r);
        // Gathered over the routes seen so far. If none is near, all were seen and the answer
        // covers the whole group.
        any_points |= v.size() > 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (within_one(v.at(i), x, y, z)) return r;
    }
    return nullptr;
}

bool in_walk_group(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    if (!world.tile_in_map(x, y, z)) return false;
    // Group 0 is refused, so two tiles that both have it do not count as connected.
    const uint32_t g = get_walk_group(world, x, y, z);
    return g != 0 && g == get_walk_group(world, u.pos.x, u.pos.y, u.pos.z);
}

// Where a builder goes to build at the tile: the first route point of its
// walk group right below the tile or a step from it, else a side of the
// tile, else the tile above or below it. False when the tile cannot be
// approached at all.
bool approach_route_tile(const unitst &u, const invasion_entryst *route, int16_t x, int16_t y, int16_t z,
                         map_posst &goal)
{
    const int16_t up = int16_t(z + 1), down = int16_t(z - 1);
    map_posst side;
    // approach_tile may also answer with the tile itself or the one below; only a true neighbour
    // on the same level counts as a side.
    const bool from_side = approach_tile(u, x, y, z, side) && side.z == z && !(side.x == x && side.y == y);
    const bool via_below = in_walk_group(u, x, y, down) && step_possible(x, y, z, x, y, down);
    const bool via_above = in_walk_group(u, x, y, up) && step_possible(x, y, z, x, y, up);
    if (!from_side && !via_below && !via_above) return false;
    if (route) {
        const route_viewst v = view_of(*route);
        for (size_t i = 0; i < v.size(); ++i) {
            const map_posst p = v.at(i);
            if (!in_walk_group(u, p.x, p.y, p.z)) continue;
            const bool below = p.x == x && p.y == y && p.z == down;
            // Points are tried in route order, so the builder tends to come from the start of the
            // route. This is reached only if the tile can be approached from a side, above or
            // below.
            if (below || step_possible(x, y, z, p.x, p.y, p.z)) {
                goal = p;
                return true;
            }
        }
    }
    if (from_side) goal = side;
    else if (via_above) goal = {x, y, up};
    else goal = {x, y, down};
    return true;
}

// What the route needs of the tile: a way down, a way up, or (with neither)
// a floor over open space.
void route_needs(const invasion_entryst *route, int16_t x, int16_t y, int16_t z, bool &down, bool &up, bool &floor)
{
    // On a route (5, 5, 10), (5, 5, 11), (6, 5, 11) the first tile needs a way up and the second a
    // way down. Only the first visit to the tile is looked at.
    down = up = floor = false;
    if (route) {
        const route_viewst v = view_of(*route);
        for (size_t i = 0; i < v.size(); ++i) {
            const map_posst p = v.at(i);
            if (p.x != x || p.y != y || p.z != z) continue;
            for (const size_t n : {i - 1, i + 1}) {
                if (n >= v.size()) continue;  // i - 1 wraps past the start
                if (v.at(n).z < z) down = true;
                if (v.at(n).z > z) up = true;
            }
            break;
        }
    }
    const uint16_t below = world.get_tiletype(x, y, int16_t(z - 1));
    if (z > 0 && (tiletype_is_up_down_stair(below) || tiletype_is_up_stair(below))) down = true;
    if (z > 0 && (tiletype_is_up_down_stair(below) || tiletype_is_down_stair(below))) up = true;
    const uint16_t own = world.get_tiletype(x, y, z);
    // What the tile already offers is not built again: a stair both ways ends the need, and a
    // one-way stair removes its own direction.
    if (tiletype_is_up_down_stair(own)) down = up = false;
    if (tiletype_is_up_stair(own)) up = false;
    if (tiletype_is_down_stair(own)) down = false;
    // Where a stair cannot be placed both needs are dropped, which leaves a floor as the only
    // choice, and only over open space.
    if ((down || up) && can_place_building_tile(x, y, z, false, 1, false, false) != 0) down = up = false;
    if (!down && !up) floor = tiletype_is_open_space(own);
}

// The block the builder (or the unit it leads) hauls, with its holder.
itemst *hauled_block(unitst &u, unitst *&holder)
{
    unitst *led = u.leading_unit_id != -1 ? find_unit_by_id(world.units_all, u.leading_unit_id) : nullptr;
    for (unitst *who : {&u, led}) {
        if (!who) continue;
        for (const unit_inventory_itemst *e : who->inventory)
            if (e && e->item && e->mode == INVENTORY_HAULED && e->item->get_type() == ITEM_TYPE_BLOCKS) {
                holder = who;
                return e->item;
            }
    }
    return nullptr;
}

void add_route_construction(int16_t x, int16_t y, int16_t z, const itemst &block, uint16_t replaced)
{
    // Building over a construction keeps the tile type recorded before the first one. With a floor
    // built over open space and then a stair in its place, the new record still says open space.
    // It must be read before the old record is removed.
    if (const constructionst *old = get_construction(world, x, y, z)) replaced = uint16_t(old->previous_tiletype);
    remove_construction(world, x, y, z);
    constructionst *record = construction_new();
    record->x = x;
    record->y = y;
    record->z = z;
    record->item_type = block.get_type();
    record->item_subtype = block.get_subtype();
    record->mat_type = uint16_t(block.get_mat_type());
    record->mat_index = block.get_mat_index();
    record->flags = CONSTRUCTION_MAKES_ITEM;
    record->previous_tiletype = int16_t(replaced);
    add_construction(world, record);
}

void build_route_tile(unitst &u, int16_t x, int16_t y, int16_t z, bool down, bool up)
{
    unitst *holder = nullptr;
    itemst *block = hauled_block(u, holder);
    if (!block) return;  // the work starts over
    fix_wall_shapes_in_box(world, int16_t(x - 2), int16_t(x + 2), int16_t(y - 2), int16_t(y + 2), z, z);
    // From here the tile is changed, so the missing block had to be ruled out first. The progress
    // was already set back to 0 by then.
    world.clear_occupancy_bits(x, y, z, OCC_BUILT_TILE_MARKS);
    // The holder may be the led unit, so the block is taken from the holder's inventory and not
    // the builder's.
    for (size_t i = 0; i < holder->inventory.size(); ++i)
        if (holder->inventory[i] && holder->inventory[i]->item == block) {
            holder->remove_inventory_item(int32_t(i));
            break;
        }
    block->remove_all_refs(2);
    block->move_to_ground(x, y, z);
    block->flags |= ITEM_FLAG_IN_CONSTRUCTION;
    // Read before the new type is set, since the construction record has to remember what was
    // there.
    const uint16_t was = world.get_tiletype(x, y, z);
    // The random number is drawn even when a stair replaces the floor; moving it into a branch
    // would change the sequence of later draws.
    uint16_t made = uint16_t(TILE_BUILT_FLOOR_FIRST + random_below(4));
    if (down && up) made = TILE_BUILT_UP_DOWN_STAIR;
    else if (down) made = TILE_BUILT_DOWN_STAIR;
    else if (up) made = TILE_BUILT_UP_STAIR;
    map_set_tiletype(world, x, y, z, made);
    add_route_construction(x, y, z, *block, was);
    const int16_t above = int16_t(z + 1);
    // A way up needs a matching stair on the level above. It is added only in open space, so
    // whatever else is there stays.
    if (up && world.tile_in_map(x, y, above) && tiletype_is_open_space(world.get_tiletype(x, y, above))) {
        map_set_tiletype(world, x, y, above, TILE_BUILT_DOWN_STAIR);
        add_route_construction(x, y, above, *block, TILETYPE_OPEN_SPACE);
    }
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
        world.clear_occupancy_bits(x, y, z, OCC_TRACK_CARVING);
    }
    delete_jobs_at(x, y, z, {JOB_CARVE_TRACK, JOB_SMOOTH_FLOOR, JOB_DETAIL_FLOOR});
    world.walk_groups_dirty = true;
}

}  // namespace

// Building runs on the same progress table and pause as digging, but needs neither a pick nor the
// miner profession. The hauled block is looked for only once the stage is complete.
void build_route_step(unitst &u, const unit_behaviour_choicest &choice)
{
    if ((plotinfo.keepstead_flags & KEEPSTEAD_NO_INVADER_ROUTE_BUILDING) || has_action_except_talk(u)) return;
    if (u.current_job) {
        job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_ATTACKING_BUILDING;
        u.cancel_job(false, 0, false, &reason);
    }
    const int16_t x = choice.x, y = choice.y, z = choice.z;
    if (x == -30000 || !world.tile_in_map(x, y, z)) return;
    const invasionst *g = find_invasion(u.invasion_id);
    bool any_points = false;
    const invasion_entryst *route = g ? route_near(*g, x, y, z, any_points) : nullptr;
    const bool above = u.pos.x == x && u.pos.y == y && u.pos.z + 1 == z;
    if (!above && !step_possible(u.pos.x, u.pos.y, u.pos.z, x, y, z)) {
        // A group with no route points at all passes this test, and its unit may still approach
        // the tile without a route.
        if (any_points && !route) return;  // the route no longer passes here
        map_posst goal;
        if (approach_route_tile(u, route, x, y, z, goal)) u.set_path_goal(goal.x, goal.y, goal.z, PATH_GOAL_BUILD_ROUTE);
        return;
    }
    bool down = false, up = false, floor = false;
    // Worked out anew on every call, so a tile that someone else has finished in the meantime
    // takes no more work.
    route_needs(route, x, y, z, down, up, floor);
    if (!down && !up && !floor) return;
    // Comes to a hundred times the speed setting, so 100 gives 10000 a turn of work. The product
    // is taken in 64 bits so that a high setting does not overflow before the division.
    int32_t gain = int32_t(int64_t(plotinfo.difficulty.invader_construct_speed) * 10000 / 100);
    if (u.flags1 & UNIT_FLAGS1_PRONE) gain /= 10;
    gain = std::max(gain, 1);
    if (advance_siege_progress(u, x, y, z, gain) != SIEGE_PROGRESS_COMPLETE) return;
    build_route_tile(u, x, y, z, down, up);
}
