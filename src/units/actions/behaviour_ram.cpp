// A battering ram's crew: places around the ram, the wait for all four, and
// the leader turning the ram or stepping it along the crew's route.

#include "units/actions/behaviour_ram.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/compressed_file.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/actions/behaviour_siege.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_wagon.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Moves a battering ram step by step through calls made by its crew members. Each call rebuilds
// the crew list and the members' places from the shared ram record, so no place is stored between
// calls. With three or more members found, a caller walks to its own place, unless it is the first
// in the active list and the first four all stand right with no turn wait left. That leader then
// plans a route, drops it, turns the ram or steps it. Routes belong to the invasion's entries; the
// ram holds an id that is looked up anew on each leading call.
constexpr int16_t PATH_GOAL_RAM_PLACE = 217;
constexpr uint32_t OCC_RAM = 1u << 28;
constexpr int32_t TURN_WAIT = 100;
constexpr int32_t TICKS_PER_YEAR = 403200;
constexpr int32_t STUCK_TICKS = 3600;
constexpr int32_t GIVE_UP_TRIES = 10;

struct crew_memberst {
    unitst *unit;
    int16_t x, y, z;  // its place
};

// Worked in 64 bits because the year times 403200 no longer fits in 32 bits from year 5327 on.
int64_t now_ticks() { return int64_t(year) * TICKS_PER_YEAR + season_count; }

// Restarts the 3600-tick wait that plan_route and note_blocked measure. It is called when a route
// is planned or dropped and when a blocked try is counted.
void note_move_now(ram_crewst &ram)
{
    ram.last_move_year = year;
    ram.last_move_tick = season_count;
}

// Ticks since the ram last moved, -1 when it never did.
int64_t ticks_since_move(const ram_crewst &ram)
{
    if (ram.last_move_year == -1) return -1;
    return now_ticks() - (int64_t(ram.last_move_year) * TICKS_PER_YEAR + ram.last_move_tick);
}

// Where the place cannot be stood on at the ram's level, tries one level down if the tile is open
// space, else one level up. The other level counts only if it shares the walk group of the ram's
// centre, so no member is sent to ground cut off from the ram. If neither serves, z stays the
// ram's and the tile may not be standable, which move_crew_to_places tests again.
void place_of(const ram_crewst &ram, int32_t direction, int16_t cx, int16_t cy, int32_t index, int16_t &x, int16_t &y,
              int16_t &z)
{
    int32_t dx = 0, dy = 0;
    ram_crew_offset(direction, index, dx, dy);
    x = int16_t(cx + dx);
    y = int16_t(cy + dy);
    z = ram.z;
    if (can_stand_at(world, x, y, z, false, 0)) return;
    const uint32_t group = get_walk_group(world, cx, cy, ram.z);
    const int16_t other = tiletype_is_open_space(world.get_tiletype(x, y, z)) ? int16_t(z - 1) : int16_t(z + 1);
    if (world.tile_in_map(x, y, other) && can_stand_at(world, x, y, other, false, 0) &&
        get_walk_group(world, x, y, other) == group)
        z = other;
}

// The crew in the order of the active list, with their places.
std::vector<crew_memberst> gather_crew(const ram_crewst &ram, const unitst &acting)
{
    std::vector<crew_memberst> crew;
    for (unitst *u : world.units_active) {
        if (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) continue;
        if (u->invasion_id != acting.invasion_id) continue;
        if (std::find(ram.member_ids.begin(), ram.member_ids.end(), u->id) == ram.member_ids.end()) continue;
        crew_memberst m{u, 0, 0, 0};
        // The index is the number of members found so far, not the position in member_ids, so when
        // one is gone the later ones move up a place. A fifth member gets index 4, for which the
        // offset stays zero: the ram's centre.
        place_of(ram, ram.direction, ram.x, ram.y, int32_t(crew.size()), m.x, m.y, m.z);
        crew.push_back(m);
    }
    return crew;
}

bool at_place(const crew_memberst &m) { return m.unit->pos.x == m.x && m.unit->pos.y == m.y && m.unit->pos.z == m.z; }

// Works from the centre held in the record, so the marks must be cleared before the centre changes
// and set after it. Otherwise old marks would stay behind and ram_way_free would refuse those
// tiles to other rams.
void mark_ram(const ram_crewst &ram, bool on)
{
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int16_t x = int16_t(ram.x + dx), y = int16_t(ram.y + dy);
            map_blockst *b = world.get_map_block(x, y, ram.z);
            if (!b) continue;
            if (on) b->occupancy[x & 15][y & 15] |= OCC_RAM;
            else b->occupancy[x & 15][y & 15] &= ~OCC_RAM;
        }
}

// Whether the ram fits with its centre at the tile: all nine tiles on the
// map and standable, none held by another ram.
bool ram_way_free(const ram_crewst &ram, int16_t cx, int16_t cy, int16_t cz)
{
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int16_t x = int16_t(cx + dx), y = int16_t(cy + dy);
            if (!world.tile_in_map(x, y, cz) || !can_stand_at(world, x, y, cz, false, 0)) return false;
            // The ram's own marks must not block it. Stepping from (10, 10) to (11, 10) on one
            // level, columns 10 and 11 are its own tiles and only column 12 is tested for another
            // ram.
            const bool own = cz == ram.z && std::abs(x - ram.x) <= 1 && std::abs(y - ram.y) <= 1;
            if (!own && (world.get_occupancy(x, y, cz) & OCC_RAM)) return false;
        }
    return true;
}

void move_crew_to_places(const ram_crewst &ram, std::vector<crew_memberst> &crew)
{
    for (size_t i = 0; i < crew.size(); ++i) {
        place_of(ram, ram.direction, ram.x, ram.y, int32_t(i), crew[i].x, crew[i].y, crew[i].z);
        // A member whose place cannot be stood on is left where it is; at_place then fails for it,
        // which holds the ram back if it is one of the first four.
        if (can_stand_at(world, crew[i].x, crew[i].y, crew[i].z, false, 0))
            crew[i].unit->move_to_tile(crew[i].x, crew[i].y, crew[i].z, false);
    }
}

invasion_entryst *find_route(invasionst *g, int32_t id)
{
    if (!g || id == -1) return nullptr;
    for (invasion_entryst *r : g->entries)
        if (r && r->value == id) return r;
    return nullptr;
}

// The route is done with (finished, or the ram strayed off it).
void drop_route(invasionst &g, ram_crewst &ram, std::vector<crew_memberst> &crew)
{
    // Runs backwards so that erasing an entry does not shift those still to be checked. The ram's
    // route id is what is compared, so it may be cleared only after the loop.
    for (size_t i = g.entries.size(); i-- > 0;)
        if (g.entries[i] && g.entries[i]->value == ram.route_id) {
            delete g.entries[i];
            g.entries.erase(g.entries.begin() + ptrdiff_t(i));
        }
    ram.route_id = -1;
    for (crew_memberst &m : crew) {
        m.unit->set_target_position(m.unit->pos.x, m.unit->pos.y, m.unit->pos.z, 3, -1);
        m.unit->remove_status_entry(66);
    }
    note_move_now(ram);
    ram.tries = 0;
}

// A blocked call: a ram stuck long enough, often enough, is given up and
// its crew let go.
void note_blocked(ram_crewst &ram, std::vector<crew_memberst> &crew)
{
    // With tries at 0 and a route planned at tick 0, steady blocked calls count the first try at
    // 3600 and the tenth at 36000, and give the ram up at 39600. Calls in between change nothing.
    // A ram without a stamp (-1) counts its first try at once.
    const int64_t since = ticks_since_move(ram);
    if (since >= STUCK_TICKS && ram.tries >= GIVE_UP_TRIES) {
        for (crew_memberst &m : crew) m.unit->set_target_position(m.unit->pos.x, m.unit->pos.y, m.unit->pos.z, 0, -1);
        ram.route_id = -1;
        ram.flags |= 1;
        return;
    }
    if (since != -1 && since < STUCK_TICKS) return;
    note_move_now(ram);
    ++ram.tries;
}

// A ram without a route that has stood long enough plans a short one from
// where it stands and gives it to the crew.
void plan_route(invasionst &g, ram_crewst &ram, std::vector<crew_memberst> &crew, uint32_t walk_group)
{
    const int64_t since = ticks_since_move(ram);
    if (since != -1 && since < STUCK_TICKS) return;
    evaluate_battering_ram_access(world, int32_t(walk_group));
    auto *route = new invasion_entryst();
    plan_battering_ram_entry(world, map_posst{ram.x, ram.y, ram.z}, route->lists[0], route->lists[1], route->lists[2]);
    // lead_ram takes the last point as the end of the route, so a usable route needs one point to
    // stand on and one to go to. A refused route leaves the stamp alone, so the leader's next call
    // plans again.
    if (std::min({route->lists[0].size(), route->lists[1].size(), route->lists[2].size()}) < 2) {
        delete route;
        return;
    }
    // One above the highest id in the list: ids 0 and 3 give 4, an empty list gives 0.
    int32_t id = 0;
    for (const invasion_entryst *r : g.entries)
        if (r) id = std::max(id, r->value + 1);
    route->value = id;
    // Made and updated now, toward no building, for this ram.
    route->values[0] = route->values[2] = year;
    route->values[1] = route->values[3] = season_count;
    route->values[4] = route->values[5] = -1;
    route->value2 = ram.id;
    g.entries.push_back(route);
    ram.route_id = id;
    for (crew_memberst &m : crew) {
        m.unit->set_target_position(m.unit->pos.x, m.unit->pos.y, m.unit->pos.z, 0, -1);
        m.unit->remove_status_entry(66);
    }
    note_move_now(ram);
}

// Does at most one of these in a call: plan, drop, turn, note a block or step. A route id that no
// longer matches an entry is cleared, so a later call can plan afresh.
void lead_ram(unitst &leader, ram_crewst &ram, std::vector<crew_memberst> &crew)
{
    invasionst *g = find_invasion(leader.invasion_id);
    if (!g) return;
    if (ram.route_id == -1) {
        plan_route(*g, ram, crew, get_walk_group(world, ram.x, ram.y, ram.z));
        return;
    }
    invasion_entryst *route = find_route(g, ram.route_id);
    if (!route) {
        ram.route_id = -1;
        return;
    }
    // These refer into the route itself, which drop_route deletes, so they must not be read after
    // that call.
    const std::vector<int16_t> &rx = route->lists[0], &ry = route->lists[1], &rz = route->lists[2];
    const size_t n = std::min({rx.size(), ry.size(), rz.size()});
    size_t at = n;
    // Keeps the last match, so a route that crosses the same tile twice goes on from the later
    // visit instead of looping.
    for (size_t i = 0; i < n; ++i)
        if (rx[i] == ram.x && ry[i] == ram.y && rz[i] == ram.z) at = i;
    if (at == n || at + 1 == n) {  // off the route, or at its end
        drop_route(*g, ram, crew);
        return;
    }
    size_t next = at + 1;
    // Cuts a corner when the point after next is also within one tile. On a route (5, 5), (6, 5),
    // (6, 6) a ram at (5, 5) goes straight to (6, 6), provided it would fit at both points.
    if (next + 1 < n && std::abs(rx[next + 1] - ram.x) <= 1 && std::abs(ry[next + 1] - ram.y) <= 1 &&
        std::abs(rz[next + 1] - ram.z) <= 1 && ram_way_free(ram, rx[next], ry[next], rz[next]) &&
        ram_way_free(ram, rx[next + 1], ry[next + 1], rz[next + 1]))
        ++next;
    const int16_t px = rx[next], py = ry[next], pz = rz[next];
    if (px == ram.x && py == ram.y && pz == ram.z) return;

    const int32_t turned = ram_turn_toward(ram.direction, px - ram.x, py - ram.y);
    if (turned != ram.direction) {
        // The whole crew is taken off the occupancy map before anyone moves, because members swap
        // tiles: turning from north to east puts member 3 on the tile (-1, 1) that member 2 held.
        if (!(leader.flags1 & UNIT_FLAGS1_PROJECTILE))
            for (crew_memberst &m : crew) m.unit->remove_occupancy();
        ram.direction = uint8_t(turned);
        move_crew_to_places(ram, crew);
        ram.turn_counter = TURN_WAIT;
        return;
    }
    if (!ram_way_free(ram, px, py, pz)) {
        note_blocked(ram, crew);
        return;
    }
    mark_ram(ram, false);
    ram.x = px;
    ram.y = py;
    ram.z = pz;
    mark_ram(ram, true);
    move_crew_to_places(ram, crew);
}

}  // namespace

void ram_crew_offset(int32_t direction, int32_t index, int32_t &dx, int32_t &dy)
{
    // Each row is the one before it turned a quarter clockwise, (dx, dy) becoming (-dy, dx). Index
    // 2 stands at (-1, 1) facing north and at (-1, -1) facing east. A new row order must still
    // match the direction numbers.
    static const int8_t places[4][4][2] = {
        {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
        {{0, -1}, {0, 1}, {-1, -1}, {-1, 1}},
        {{1, 0}, {-1, 0}, {1, -1}, {-1, -1}},
        {{0, 1}, {0, -1}, {1, 1}, {1, -1}},
    };
    dx = dy = 0;
    if (direction < 0 || direction > 3 || index < 0 || index > 3) return;
    dx = places[direction][index][0];
    dy = places[direction][index][1];
}

// A diagonal step with a forward part needs no turn: facing north, (1, -1) keeps north. A step
// straight back takes two turns: facing north, (0, 1) gives east, and from east the same step
// gives south.
int32_t ram_turn_toward(int32_t direction, int32_t dx, int32_t dy)
{
    constexpr int32_t NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3;
    const bool forward = (direction == NORTH && dy == -1) || (direction == EAST && dx == 1) ||
                         (direction == SOUTH && dy == 1) || (direction == WEST && dx == -1);
    if (forward) return direction;
    int32_t wanted;
    if (direction == NORTH || direction == SOUTH) wanted = dx < 0 ? WEST : dx > 0 ? EAST : (direction + 2) % 4;
    else wanted = dy < 0 ? NORTH : dy > 0 ? SOUTH : (direction + 2) % 4;
    // Never a half turn: the quarter turn clockwise instead.
    if (wanted == (direction + 2) % 4) wanted = (direction + 1) % 4;
    return wanted;
}

void battering_ram_crew(unitst &u, const unit_behaviour_choicest &choice)
{
    if (plotinfo.keepstead_flags & KEEPSTEAD_NO_INVADER_DECONSTRUCTION) return;
    auto *ram = static_cast<ram_crewst *>(choice.ram_crew);
    if (!ram || (ram->flags & 1)) return;
    std::vector<crew_memberst> crew = gather_crew(*ram, u);
    if (crew.size() < 3) return;
    size_t index = crew.size();
    for (size_t i = 0; i < crew.size(); ++i)
        if (crew[i].unit == &u) index = i;
    if (index == crew.size()) return;
    // Three members are enough to gather around the ram, but the leader acts only with four.
    // Members beyond the fourth do not hold it up.
    bool all_in_place = crew.size() >= 4;
    for (size_t i = 0; i < crew.size() && i < 4; ++i) all_in_place &= at_place(crew[i]);
    if (ram->turn_counter != 0 || !all_in_place || index != 0) {
        u.set_path_goal(crew[index].x, crew[index].y, crew[index].z, PATH_GOAL_RAM_PLACE);
        return;
    }
    lead_ram(u, *ram, crew);
}

// read_file takes the fields in exactly this order and width, so both must change together.
void ram_crewst::write_file(compressed_filest &f) const
{
    for (int32_t v : {id, crew_id}) f.write_int32(v);
    f.write_byte(direction);
    for (int16_t v : {x, y, z}) f.write_int16(v);
    for (int32_t v : {turn_counter, flags, last_move_year, last_move_tick, tries, route_id}) f.write_int32(v);
    f.write_int_vector(member_ids);
}

bool ram_crewst::read_file(compressed_filest &f)
{
    for (int32_t *v : {&id, &crew_id}) f.read_int32(*v);
    f.read_byte(direction);
    for (int16_t *v : {&x, &y, &z}) f.read_int16(*v);
    for (int32_t *v : {&turn_counter, &flags, &last_move_year, &last_move_tick, &tries, &route_id}) f.read_int32(*v);
    f.read_int_vector(member_ids);
    // Checked before the direction, since after a failed read that value means nothing.
    if (f.failed()) return false;
    // The crew's places are taken from the direction, which names one of four.
    if (direction > 3) return f.fail_damaged("Battering ram " + std::to_string(id) + " faces no direction");
    return true;
}

void ram_crewst::write_materials(compressed_filest &f) const
{
    f.write_int16(body_mat_type);
    f.write_int32(body_mat_index);
    f.write_int16(bands_mat_type);
    f.write_int32(bands_mat_index);
    f.write_int16(head_mat_type);
    f.write_int32(head_mat_index);
    f.write_int32(head_kind);
}

// Mirrors write_materials field by field. It returns nothing, so a short read shows only in the
// stream's state, which the caller has to check.
void ram_crewst::read_materials(compressed_filest &f)
{
    f.read_int16(body_mat_type);
    f.read_int32(body_mat_index);
    f.read_int16(bands_mat_type);
    f.read_int32(bands_mat_index);
    f.read_int16(head_mat_type);
    f.read_int32(head_mat_index);
    f.read_int32(head_kind);
}
