// A caravan's wagon steps on its own, before anything else of the tick: it
// is given up (turned into its item) without its visit or with fewer than
// three pullers, rolls along its own route to the first depot and, once the
// visit is over, to the map's edge, where it leaves; a merchant wagon then
// asks the merchant proposer and carries out what it proposes at once.

#include <cstdint>
#include <vector>

#include "core/errorlog.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_situation.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "world/map_block.h"
#include "world/map_floods.h"
#include "world/map_pos.h"
#include "world/path_wagon.h"
#include "world/world.h"

namespace {

// A wagon's bit 15 tells that its footprint was blocked; it then holds its
// tiles with the lying mark.
constexpr uint32_t WAGON_BLOCKED = UNIT_FLAGS1_PRONE;
constexpr int16_t STATUS_WAGON_WAITING = 19;
constexpr int16_t DEATH_CAUSE_WAGON_GIVEN_UP = 8;
constexpr int32_t WAGON_PULLERS_NEEDED = 3;
constexpr int32_t WAGON_MAX_WAIT = 500;
constexpr int32_t REPATH_AFTER_SEARCH = 50;
constexpr int32_t REPATH_AFTER_STEP = 10;
constexpr int32_t MOVE_WAIT = 10;

map_posst place_of(const unitst &u) { return {u.pos.x, u.pos.y, u.pos.z}; }

int32_t count_pullers(const unitst &wagon)
{
    int32_t n = 0;
    for (const unitst *u : world.units_led)
        if (u && u->bearer_id == wagon.id) ++n;
    return n;
}

void leave_footprint(unitst &wagon)
{
    const uint32_t bit = (wagon.flags1 & WAGON_BLOCKED) ? OCC_UNIT_PRONE : OCC_UNIT;
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy)
            world.clear_occupancy_bits(int16_t(wagon.pos.x + dx), int16_t(wagon.pos.y + dy), wagon.pos.z, bit);
}

void give_up(unitst &wagon)
{
    leave_footprint(wagon);
    wagon.die(false, DEATH_CAUSE_WAGON_GIVEN_UP, 0);
}

void clear_path(unitst &wagon)
{
    wagon.path_x.clear();
    wagon.path_y.clear();
    wagon.path_z.clear();
}

// The wagon route out of the flood just made: the flood's stamps grow by one
// a layer away from its seeds, so walking down them from the wagon finds the
// nearest seed, which the route search then joins. The route's first point
// (the wagon's own place) is dropped: the path holds the next step first.
void find_wagon_path(unitst &wagon)
{
    clear_path(wagon);
    const uint32_t generation = (uint32_t)world.tile_stamp_generation;
    map_posst at = place_of(wagon);
    uint32_t stamp = map_get_tile_stamp(world, at.x, at.y, at.z);
    if (stamp < generation) {
        errorlog_write("Wagon Pathing Catastrophe");
        return;
    }
    static const int8_t SIDES[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (stamp > generation) {
        bool stepped = false;
        for (const auto &s : SIDES) {
            for (int16_t dz : {0, -1, 1}) {
                const map_posst n{int16_t(at.x + s[0]), int16_t(at.y + s[1]), int16_t(at.z + dz)};
                const uint32_t ns = map_get_tile_stamp(world, n.x, n.y, n.z);
                if (ns < generation || ns >= stamp) continue;
                at = n;
                stamp = ns;
                stepped = true;
                break;
            }
            if (stepped) break;
        }
        if (!stepped) break;
    }
    std::vector<int16_t> xs, ys, zs;
    if (!find_wagon_route(world, place_of(wagon), at, xs, ys, zs, wagon_route_costsst{}) || xs.size() < 2) {
        if (!(place_of(wagon) == at)) errorlog_write("Wagon Pathing Catastrophe");
        return;
    }
    wagon.path_x.assign(xs.begin() + 1, xs.end());
    wagon.path_y.assign(ys.begin() + 1, ys.end());
    wagon.path_z.assign(zs.begin() + 1, zs.end());
}

// One step along the path: the footprint is left, the next point tried and
// the footprint taken again where the wagon then stands. `arriving` clears
// the blocked mark before the try and sets it again on a failure.
void step_along(unitst &wagon, bool arriving)
{
    leave_footprint(wagon);
    if (arriving) wagon.flags1 &= ~WAGON_BLOCKED;
    const map_posst next{wagon.path_x.front(), wagon.path_y.front(), wagon.path_z.front()};
    if (wagon_can_step(world, next, place_of(wagon))) {
        wagon.path_retry_delay = REPATH_AFTER_STEP;
        wagon.pos.x = next.x, wagon.pos.y = next.y, wagon.pos.z = next.z;
        note_unit_moved(wagon);
        wagon.path_x.erase(wagon.path_x.begin());
        wagon.path_y.erase(wagon.path_y.begin());
        wagon.path_z.erase(wagon.path_z.begin());
        if (!wagon.path_x.empty()) {
            const int16_t px = wagon.path_x.front(), py = wagon.path_y.front();
            if (px < next.x) wagon.facing_quarter = 1;
            else if (px > next.x) wagon.facing_quarter = 2;
            if (py < next.y) wagon.facing_quarter = 0;
            else if (py > next.y) wagon.facing_quarter = 3;
        }
        wagon.remove_status_entry(STATUS_WAGON_WAITING);
        wagon.move_cooldown = MOVE_WAIT;
    } else {
        clear_path(wagon);
        wagon.path_retry_delay = REPATH_AFTER_STEP;
        if (arriving) wagon.flags1 |= WAGON_BLOCKED;
    }
    wagon.mark_wagon_footprint();
}

bool within_one_of_edge(const unitst &wagon)
{
    const int32_t w = world.map_size_x, h = world.map_size_y;
    return wagon.pos.x <= 1 || wagon.pos.x >= w - 2 || wagon.pos.y <= 1 || wagon.pos.y >= h - 2;
}

bool leads_inland(const unitst &wagon)
{
    if (wagon.path_x.empty()) return false;
    const int32_t x = wagon.path_x.back(), y = wagon.path_y.back();
    return x >= 2 && x <= world.map_size_x - 3 && y >= 2 && y <= world.map_size_y - 3;
}

// The visit is over: the wagon makes for the map's edge. False when its
// step ends here (it left, was given up or stays blocked).
bool leave_for_edge(unitst &wagon)
{
    if (within_one_of_edge(wagon)) {
        if (wagon.can_leave_map(nullptr)) {
            leave_footprint(wagon);
            wagon.leave_map();
        }
        return false;
    }
    if (wagon.flags1 & UNIT_FLAGS1_MAY_MOVE) {
        if (wagon.flags1 & WAGON_BLOCKED) {
            if (!wagon_can_step(world, place_of(wagon), place_of(wagon))) return false;
            leave_footprint(wagon);
            wagon.flags1 &= ~WAGON_BLOCKED;
            wagon.mark_wagon_footprint();
            wagon.path_retry_delay = REPATH_AFTER_STEP;
        }
        if (leads_inland(wagon)) clear_path(wagon);
        if (wagon.path_x.empty()) {
            if (--wagon.path_retry_delay < 0) {
                evaluate_wagon_edge_access(world);
                find_wagon_path(wagon);
                wagon.path_retry_delay = REPATH_AFTER_SEARCH;
            }
        } else {
            step_along(wagon, false);
        }
    }
    // A wagon with nothing left to carry away is not worth taking along.
    if (wagon.inventory.empty()) {
        give_up(wagon);
        return false;
    }
    return true;
}

// The wagon turns at the depot's sides as it rolls past them; each test sees
// the facing the one before left.
void turn_at_depot(unitst &wagon, const buildingst &depot)
{
    const int32_t dx = wagon.pos.x - depot.centerx, dy = wagon.pos.y - depot.centery;
    int8_t &f = wagon.facing_quarter;
    if (f == 3 && dy == -4 && dx >= -3 && dx <= 3) f = 2;
    if (f == 0 && dy == 4 && dx >= -3 && dx <= 3) f = 1;
    if (f == 1 && dx == 4 && dy >= -3 && dy <= 3) f = 3;
    if (f == 2 && dx == -4 && dy >= -3 && dy <= 3) f = 0;
}

const buildingst *depot_in_reach(const unitst &wagon)
{
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT]) {
        if (!b || !trade_depot_usable(*b) || b->z != wagon.pos.z) continue;
        const int32_t dx = wagon.pos.x - b->centerx, dy = wagon.pos.y - b->centery;
        if (dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4) return b;
    }
    return nullptr;
}

// The visit is under way: the wagon makes for the depot. False when the
// wagon was given up.
bool roll_to_depot(unitst &wagon)
{
    if (!(wagon.flags1 & UNIT_FLAGS1_MAY_MOVE)) return true;
    if (const buildingst *depot = depot_in_reach(wagon)) {
        turn_at_depot(wagon, *depot);
        clear_path(wagon);
        return true;
    }
    if (wagon.path_x.empty() && --wagon.path_retry_delay < 0) {
        evaluate_depot_caravan_access();
        find_wagon_path(wagon);
        wagon.path_retry_delay = REPATH_AFTER_SEARCH;
    }
    if (!wagon.path_x.empty()) step_along(wagon, true);
    if (wagon.path_x.empty()) {
        int32_t *waited = wagon.get_status_counter(STATUS_WAGON_WAITING);
        if (waited && *waited >= WAGON_MAX_WAIT) {
            give_up(wagon);
            return false;
        }
        if (waited) ++*waited;
        else wagon.set_status_counter(STATUS_WAGON_WAITING, 1);
    }
    return true;
}

}  // namespace

bool unitst::update_wagon()
{
    if (!(flags3 & UNIT_FLAGS3_WAGON)) return false;
    caravan_recordst *visit = find_caravan_for_unit(plotinfo, *this);
    if (!visit || count_pullers(*this) < WAGON_PULLERS_NEEDED) {
        give_up(*this);
        return true;
    }
    if (visit->state > 3) {
        if (!leave_for_edge(*this)) return true;
    } else if (!roll_to_depot(*this)) {
        return true;
    }
    if (flags1 & UNIT_FLAGS1_VISITING_GROUP_A) {
        unit_behaviour_choicest choice;
        unit_situationst situation;
        propose_merchant_step(choice, situation, PRIORITY_MAIN);
        if (choice.kind != -1) carry_out_behaviour(choice, situation);
    }
    return true;
}
