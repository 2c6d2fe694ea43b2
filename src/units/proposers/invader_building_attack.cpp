// Invaders pick what to break on their way in: miners a natural wall of
// their route to dig through, building destroyers a constructed wall or a
// building on it or beside them, and other active invaders the buildings
// along their route or within the reach of their role. The pick is kept
// from tick to tick until it is forgotten, done with or gone.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/behaviour_siege.h"
#include "units/proposers/invader_shared.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Chooses a wall or building for an invader to break and offers BEHAVIOUR_BREAK_OBSTACLE for it.
// propose_building_attack sends building destroyers and miners to destroyer_or_miner and the rest
// to other_invader. Both search only while the unit has no pick, first along the invasion route
// and then among buildings around it, and draw at random from the candidates found. The pick lives
// on the unit as target_building or wall_target, so later calls offer it again through
// propose_attack without searching. COUNTER_BUILDING_SEARCH holds back route searches while it
// runs.
constexpr uint32_t ONE_IN_300 = 7158279;
// The same number is removed by note_route_failure in invader_advance.cpp when a role-8 unit's
// route stops being usable, so the two must stay equal.
constexpr int16_t COUNTER_BUILDING_SEARCH = 66;
constexpr int32_t SEARCH_PAUSE = 1200;
// Upper limit on the search distance; a shorter view range lowers it further.
constexpr int32_t BUILDING_REACH = 9;
constexpr int16_t PLANT_MAT_FIRST = 419, PLANT_MAT_LAST = 618;

bool is_plant_material(const buildingst &b) { return b.mat_type >= PLANT_MAT_FIRST && b.mat_type <= PLANT_MAT_LAST; }

bool is_constructed_wall(uint16_t t) { return t >= 490 && t <= 510; }

// A door or hatch counts as shut: worked by a mechanism and closed, or
// otherwise barred.
bool shut(const buildingst &b)
{
    uint16_t flags = 0;
    if (b.get_type() == BUILDING_TYPE_DOOR) flags = static_cast<const building_doorst &>(b).door_flags;
    else if (b.get_type() == BUILDING_TYPE_HATCH) flags = static_cast<const building_hatchst &>(b).door_flags;
    else return false;
    // With a mechanism only the closed flag counts, without one only the forbidden flag: a door
    // that is closed but neither worked by a mechanism nor forbidden is not shut.
    return (flags & DOOR_FLAG_MECHANISM) ? (flags & DOOR_FLAG_CLOSED) != 0 : (flags & DOOR_FLAG_FORBIDDEN) != 0;
}

bool never_target(int16_t type)
{
    switch (type) {
    case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_ROAD_DIRT:
    case BUILDING_TYPE_ROAD_PAVED:
    case BUILDING_TYPE_TRAP:
    case 24:  // animal trap
    case BUILDING_TYPE_CHAIN:
    case BUILDING_TYPE_CAGE:
    case BUILDING_TYPE_STOCKPILE:
    case BUILDING_TYPE_WEAPON: return true;
    default: return false;
    }
}

bool light_kind(int16_t type)
{
    switch (type) {
    case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_WINDOW_GLASS:
    case BUILDING_TYPE_WINDOW_GEM:
    case BUILDING_TYPE_SUPPORT:
    case BUILDING_TYPE_ARCHERYTARGET:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_SLAB:
    case BUILDING_TYPE_INSTRUMENT: return true;
    default: return false;
    }
}

// Whether the building may be the unit's target, by the kind of invader:
// destroyer level 1 or 2, or 0 for another active invader.
bool may_target(const unitst &u, const buildingst &b, int32_t level)
{
    // Buildings that hold no items or are not yet actual are refused at every level.
    if (b.contained_items.empty() || !b.is_actual()) return false;
    const int16_t type = b.get_type();
    if (never_target(type)) return false;
    const bool door = type == BUILDING_TYPE_DOOR || type == BUILDING_TYPE_HATCH;
    // A door or hatch that is not shut does not block the way, so it is left alone.
    if (door && !shut(b)) return false;
    if (type == BUILDING_TYPE_SUPPORT) {
        // Supports are reserved for castes opposed to life, and destroyers among them take only
        // supports of plant material.
        if (!u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE)) return false;
        if (level > 0 && !is_plant_material(b)) return false;
    }
    if (level == 0) return light_kind(type);
    // At level 1 a shut door with mat_type 450 qualifies and one with 700 does not; at level 2
    // both do, along with the kinds outside light_kind.
    if (level == 1) return light_kind(type) && (!door || is_plant_material(b));
    return true;
}

// A standable tile of the unit's walk group borders the building or lies in
// it (areas walked on, like farm plots and zones).
bool building_workable(const buildingst &b, uint32_t group)
{
    // Scans the footprint plus a border of one tile, corners included: a 3 by 3 building gives 25
    // tiles, all on the building's own level.
    for (int32_t x = b.x1 - 1; x <= b.x2 + 1; ++x)
        for (int32_t y = b.y1 - 1; y <= b.y2 + 1; ++y)
            if (standable_in_group(x, y, b.z, group)) return true;
    return false;
}

bool point_workable(int32_t x, int32_t y, int32_t z, uint32_t group)
{
    // Only the four sides count, not the diagonals or the point itself. A wall standing behind
    // another one therefore cannot be picked until a side of it is open to the unit's group.
    return standable_in_group(x, y - 1, z, group) || standable_in_group(x + 1, y, z, group) ||
           standable_in_group(x, y + 1, z, group) || standable_in_group(x - 1, y, z, group);
}

// For a building the coordinates are not used by the pick, so the searches that do not follow a
// route leave them at 0.
struct candidatest {
    int16_t x, y, z;
    buildingst *building;  // null for a wall
};

// The nearest candidates only: a nearer one empties the set.
struct nearest_sett {
    std::vector<candidatest> &list;
    int32_t best = 1 << 30;
    void offer(int32_t d, const candidatest &c)
    {
        // Ties are kept so that the caller can draw among them: offers at 7, 4, 6 and 4 leave the
        // two at 4.
        if (d > best) return;
        if (d < best) {
            list.clear();
            best = d;
        }
        list.push_back(c);
    }
};

void buildings_at_point(const unitst &u, int16_t x, int16_t y, int16_t z, int32_t level, uint32_t group, int32_t d,
                        nearest_sett &set)
{
    for (buildingst *b : world.building_handler.all) {
        if (!b || b->z != z || !b->covers_tile(x, y) || !may_target(u, *b, level)) continue;
        // The distance offered is that of the route point, not of the building, so a building
        // covering two equally near points is entered twice and is twice as likely to be drawn.
        if (building_workable(*b, group)) set.offer(d, candidatest{x, y, z, b});
    }
}

int32_t building_code(int16_t x, int16_t y, int16_t z) { return int32_t(world.get_occupancy(x, y, z) & OCC_BUILDING); }
bool attackable_code(int32_t code) { return code == 3 || code == 4 || code == 6 || code == 7; }

void forget_now_and_then(unitst &u)
{
    // No random number is drawn while there is no pick. Both fields are cleared together, which
    // reopens the search in the same call.
    if ((u.target_building || u.wall_target.x != -30000) && random_draw() < ONE_IN_300) {
        u.target_building = nullptr;
        u.wall_target = {};
    }
}

void propose_attack(unitst &u, unit_behaviour_choicest &choice)
{
    const map_posst &wall = u.wall_target;
    // A wall goes before a building. The other target is set to its empty value, so the choice
    // names exactly one; with no pick nothing is offered.
    if (wall.x != -30000) {
        if (!choice.offer(BEHAVIOUR_BREAK_OBSTACLE, PRIORITY_MAIN)) return;
        choice.x = wall.x, choice.y = wall.y, choice.z = wall.z;
        choice.target_building = nullptr;
    } else if (u.target_building) {
        if (!choice.offer(BEHAVIOUR_BREAK_OBSTACLE, PRIORITY_MAIN)) return;
        choice.target_building = u.target_building;
        choice.x = choice.y = choice.z = -30000;
    }
}

void take_candidate(unitst &u, const candidatest &c)
{
    // Sets just one of the two fields and leaves the other alone, so it must be called while both
    // are empty.
    if (c.building) u.target_building = c.building;
    else u.wall_target = {c.x, c.y, c.z};
}

// The route walk of destroyers and miners; a miner that finds itself without
// a digging tool at a natural wall becomes STANDARD and the walk ends.
void search_route_as_destroyer(unitst &u, const invasion_entryst &route, int32_t level, uint32_t group,
                               int32_t reach, nearest_sett &set)
{
    const uint32_t settings = plotinfo.keepstead_flags;
    const bool miner = u.profession == PROFESSION_MINER;
    for (int32_t i = 0; i < route_length(route); ++i) {
        const int16_t x = route_x(route, i), y = route_y(route, i), z = route_z(route, i);
        const int32_t d = straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z);
        const uint16_t t = world.get_tiletype(x, y, z);
        if (tiletype_is_natural_wall_or_pillar(t)) {
            if (!miner) continue;
            // The tool is checked at the first natural wall on the route, however far away it is.
            // A unit made STANDARD here with destroyer level 0 goes to other_invader from the next
            // call on.
            if (!wields_mining_tool(u)) {
                u.profession = PROFESSION_STANDARD;
                return;
            }
            // Digging needs the setting to allow it, the wall to be within reach and one of its
            // sides to be walkable for the unit.
            if (!(settings & INVADERS_NO_DIGGING) && d <= reach && point_workable(x, y, z, group))
                set.offer(d, candidatest{x, y, z, nullptr});
        } else if (is_constructed_wall(t)) {
            // A miner without any destroyer level passes over constructed walls.
            if (level > 0 && !(settings & INVADERS_NO_WALL_BREAKING) && d <= reach && point_workable(x, y, z, group))
                set.offer(d, candidatest{x, y, z, nullptr});
        } else if (level > 0 && d <= reach && attackable_code(building_code(x, y, z))) {
            // The occupancy code is tested first, so the full building list is walked only for
            // points that can hold a target.
            buildings_at_point(u, x, y, z, level, group, d, set);
        }
        // A floor the route drops through: the building that covers it.
        if (level > 0 && i > 0 && route_x(route, i - 1) == x && route_y(route, i - 1) == y &&
            route_z(route, i - 1) == z + 1) {
            // When the route goes from (10, 12, 5) to (10, 12, 4), the obstacle is the building at
            // z 5, so distance and access are taken there. The unit may also stand on the point
            // itself, and the occupancy code is not asked.
            const int16_t pz = int16_t(z + 1);
            const int32_t pd = straight_distance_3d(x - u.pos.x, y - u.pos.y, pz - u.pos.z);
            if (pd <= reach && (point_workable(x, y, pz, group) || standable_in_group(x, y, pz, group)))
                buildings_at_point(u, x, y, pz, level, group, pd, set);
        }
    }
}

void destroyer_or_miner(unitst &u, unit_behaviour_choicest &choice, int32_t level)
{
    const uint32_t group = get_walk_group(world, u.pos.x, u.pos.y, u.pos.z);
    // Without a walk group no tile could be matched, so nothing is picked, forgotten or offered.
    if (group == 0) return;
    forget_now_and_then(u);
    static std::vector<candidatest> found;
    // The vector is static to keep its memory between calls, so it still holds the last call's
    // candidates until it is cleared.
    found.clear();
    nearest_sett set{found};
    const int32_t reach = std::min(u.get_view_range(), BUILDING_REACH);
    const map_posst &wall = u.wall_target;
    if (!u.target_building && wall.x == -30000 && !u.get_status_counter(COUNTER_BUILDING_SEARCH)) {
        invasionst *g = find_invasion(u.invasion_id);
        const invasion_entryst *route = g ? find_invasion_route(*g, u.invasion_route_id) : nullptr;
        if (route) search_route_as_destroyer(u, *route, level, group, reach, set);
        // For destroyers and miners the set holds only the nearest candidates, so the draw merely
        // breaks ties.
        if (!found.empty()) take_candidate(u, found[random_below((uint32_t)found.size())]);
    }
    if (!u.target_building && wall.x == -30000 && level > 0) {
        found.clear();
        set.best = 1 << 30;
        for (buildingst *b : world.building_handler.all) {
            if (!b || b->z != u.pos.z || !may_target(u, *b, level)) continue;
            // Fallback for destroyers whose route gave nothing: buildings on the unit's own level
            // whose centre is at most 1 away.
            if (straight_distance_3d(b->centerx - u.pos.x, b->centery - u.pos.y, 0) > 1) continue;
            if (building_workable(*b, group)) found.push_back(candidatest{0, 0, 0, b});
        }
        if (!found.empty()) u.target_building = found[random_below((uint32_t)found.size())].building;
        else u.set_status_counter(COUNTER_BUILDING_SEARCH, SEARCH_PAUSE);
    }
    // Reached with a fresh pick or with one kept from an earlier call, and does nothing when there
    // is neither.
    propose_attack(u, choice);
}

void other_invader(unitst &u, unit_behaviour_choicest &choice)
{
    // Fighting comes first: a unit with an opponent drops its building and offers nothing here.
    if (u.opponent) {
        u.target_building = nullptr;
        return;
    }
    if (u.invasion_id == -1 || !(u.flags1 & UNIT_FLAGS1_INVADER_A)) return;
    forget_now_and_then(u);
    int32_t reach = std::min(u.get_view_range(), BUILDING_REACH);
    const int32_t role_reach = invasion_role_reach(u.invader_role);
    // A negative role reach means no limit, and roles 10, 12 and 13 ignore theirs. With a view
    // range of 20 and a role reach of 6, reach goes from 9 to 6.
    if (role_reach >= 0 && u.invader_role != 10 && u.invader_role != 12 && u.invader_role != 13)
        reach = std::min(reach, role_reach);
    const uint32_t group = get_walk_group(world, u.pos.x, u.pos.y, u.pos.z);
    invasionst *g = find_invasion(u.invasion_id);
    static std::vector<candidatest> found;
    const bool searching = !u.target_building && u.wall_target.x == -30000 &&
                           !u.get_status_counter(COUNTER_BUILDING_SEARCH);
    if (searching && g) {
        found.clear();
        if (const invasion_entryst *route = find_invasion_route(*g, u.invasion_route_id)) {
            for (int32_t i = 0; i < route_length(*route); ++i) {
                const int16_t x = route_x(*route, i), y = route_y(*route, i), z = route_z(*route, i);
                const uint16_t t = world.get_tiletype(x, y, z);
                // These invaders neither dig nor break walls, so wall points on the route are
                // passed over.
                if (tiletype_is_natural_wall_or_pillar(t) || is_constructed_wall(t)) continue;
                if (straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z) > reach) continue;
                if (!attackable_code(building_code(x, y, z))) continue;
                // All route buildings within reach stay in the draw, not just the nearest. A
                // building that covers three such points is entered three times and is that much
                // likelier to be drawn.
                for (buildingst *b : world.building_handler.all)
                    if (b && b->z == z && b->covers_tile(x, y) && may_target(u, *b, 0) && building_workable(*b, group))
                        found.push_back(candidatest{x, y, z, b});
            }
        }
        if (!found.empty()) u.target_building = found[random_below((uint32_t)found.size())].building;
    }
    if (u.target_building) {
        propose_attack(u, choice);
        return;
    }
    if (u.wall_target.x != -30000 || u.get_status_counter(COUNTER_BUILDING_SEARCH)) return;
    // Cleared again because the route search, which also clears it, is skipped for a unit without
    // a known invasion.
    found.clear();
    for (buildingst *b : world.building_handler.all) {
        if (!b || straight_distance_3d(b->centerx - u.pos.x, b->centery - u.pos.y, b->z - u.pos.z) > reach) continue;
        const int16_t type = b->get_type();
        // Furnaces and workshops are targets only in this search. They bypass may_target, which
        // would refuse them at level 0, so its first two conditions are repeated here.
        if (type == BUILDING_TYPE_FURNACE || type == BUILDING_TYPE_WORKSHOP) {
            if (b->contained_items.empty() || !b->is_actual()) continue;
            if (g) {
                const std::vector<int32_t> &done = invasion_buildings_done(*g);
                // Workshops and furnaces the invasion already lists as done are skipped, so its
                // members do not return to them.
                if (std::find(done.begin(), done.end(), b->id) != done.end()) continue;
            }
        } else if (!may_target(u, *b, 0)) {
            continue;
        }
        if (building_workable(*b, group)) found.push_back(candidatest{0, 0, 0, b});
    }
    if (found.empty()) {
        // Nothing in reach: both searches of this function now wait until the counter has run out.
        u.set_status_counter(COUNTER_BUILDING_SEARCH, SEARCH_PAUSE);
        return;
    }
    u.target_building = found[random_below((uint32_t)found.size())].building;
    propose_attack(u, choice);
}

} // namespace

void propose_building_attack(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    // Gives way to any choice already at PRIORITY_MAIN or above, and does nothing in adventure
    // mode.
    if (choice.priority > PRIORITY_MAIN - 1 || gamemode == GAMEMODE_ADVENTURE) return;
    const int32_t level = u.get_building_destroyer_level();
    // A miner takes the destroyer path even at level 0, since only that path looks at natural
    // walls.
    if (level > 0 || u.profession == PROFESSION_MINER) destroyer_or_miner(u, choice, level);
    else other_invader(u, choice);
}
