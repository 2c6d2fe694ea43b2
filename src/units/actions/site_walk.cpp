// Residents of a realized site going about their day: along the streets to
// a structure, lingering there, and home to their zone in the evening. The
// walk is planned on the site's street grid (one cell per 16 x 16 tiles) and
// walked one leg at a time.

#include "units/actions/site_walk.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/site_streets.h"
#include "history/world_site.h"
#include "keepstead/military_records.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/open_list.h"
#include "world/standing.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A leg goal is cleared as soon as the walker reaches its cell or changes plan, while a zone goal
// is left alone by clear_leg and does not hold walk_site back from running its later steps.
constexpr int16_t GOAL_SITE_LEG = 175, GOAL_SITE_ZONE = 176;
constexpr int32_t CELLS_PER_EMBARK = 3, TILES_PER_CELL = 16, TILES_PER_EMBARK = 48;
constexpr int16_t SITE_TYPE_TOLERANT = 1;
constexpr int32_t TRIES_NEAR_TARGET = 25;
// Each chance is a share of 2^31: 429496730 is 1 in 5, 1193047 is 1 in 1800 and 214748365 is 1 in
// 10. They are drawn once per call, so they set a mean waiting time rather than a single outcome.
constexpr int32_t CHANCE_EVENING = 429496730, CHANCE_LEAVE_ARRIVED = 1193047, CHANCE_HOME_UNPLANNED = 214748365;
constexpr int32_t GAMETYPE_ARENA_A = 4, GAMETYPE_ARENA_B = 5;

// A chance out of the generator's 31-bit output, compared with the raw draw:
// a bounded draw of a range that wide would halve the odds.
bool draw(int32_t chance) { return random_draw() < uint32_t(chance); }

// Drops the path only when it belongs to a street leg, so that a goal set by some other action, or
// the goal into a zone, survives a change of route.
void clear_leg(unitst &u)
{
    if (u.path_goal_kind == GOAL_SITE_LEG) u.clear_path();
}

// Turns the walker homeward. A destination_x of -1 is the mark for no destination, which makes
// walk_site call choose_destination; the y value is not tested and may stay stale. The old route
// must go too, or the walker would finish it first.
void start_home(unitst &u, site_walker_statest &w)
{
    w.flags = (w.flags & ~SITE_WALKER_ARRIVED) | SITE_WALKER_GOING_HOME;
    w.destination_x = -1;
    w.route_length = 0;
    clear_leg(u);
}

// Bundles the site with its bounds, which are counted in embark tiles and include both ends.
// Walker state holds world cells while the street grid is indexed from the site's corner, so
// cell_x and cell_y must be applied before a lookup: with x1 = 10, world cell 32 is grid column 2.
struct site_viewst {
    world_sitest &site;
    site_realizationst &real;
    const site_street_mapst &streets;
    // The site's first embark tile in world terms, and its last.
    int32_t x1, y1, x2, y2;
    int32_t cell_x(int32_t world_cell) const { return world_cell - x1 * CELLS_PER_EMBARK; }
    int32_t cell_y(int32_t world_cell) const { return world_cell - y1 * CELLS_PER_EMBARK; }
    bool in_site(int32_t ex, int32_t ey) const { return ex >= x1 && ex <= x2 && ey >= y1 && ey <= y2; }
};

// A random cell of the site with a street, as world cells.
void random_street_cell(const site_viewst &v, int32_t &x, int32_t &y)
{
    // The site may be wider than the street grid, so the draws below are bounded by the smaller of
    // the two to keep the indices inside the grid.
    const int32_t w = (v.x2 - v.x1 + 1) * CELLS_PER_EMBARK, h = (v.y2 - v.y1 + 1) * CELLS_PER_EMBARK;
    for (int32_t tries = 0; tries < 100000; ++tries) {
        const int32_t cx = random_below_int(std::min(w, SITE_STREET_GRID));
        const int32_t cy = random_below_int(std::min(h, SITE_STREET_GRID));
        if (!v.streets.walkable(cx, cy)) continue;
        x = cx + v.x1 * CELLS_PER_EMBARK;
        y = cy + v.y1 * CELLS_PER_EMBARK;
        return;
    }
    // Also reached when every try misses. The -1 reads as no destination, so the walker simply
    // chooses again on a later call.
    x = y = -1;  // a site without streets
}

// A street cell by the structure's door: of the nine cells of the embark
// tile holding its centre, the ones by a frontage nearest the centre cell.
void cell_by_structure(const site_viewst &v, const site_realization_buildingst &s, int32_t &x, int32_t &y)
{
    // The structure's bounds are tiles counted from the site's corner. With x1 = 40 and x2 = 70
    // the middle is 55, which lies in embark column 1 and cell 3, so columns 3 to 5 are searched.
    const int32_t mx = (s.x1 + s.x2) / 2, my = (s.y1 + s.y2) / 2;
    const int32_t ex = mx / TILES_PER_EMBARK, ey = my / TILES_PER_EMBARK;
    const int32_t centre_x = mx / TILES_PER_CELL, centre_y = my / TILES_PER_CELL;
    // The centre cell is itself one of the nine, so no distance exceeds 4 and the first fitting
    // cell always beats this start value.
    int32_t best = 10;
    std::vector<std::pair<int32_t, int32_t>> nearest;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t cx = ex * CELLS_PER_EMBARK + i, cy = ey * CELLS_PER_EMBARK + j;
            if (!v.streets.walkable(cx, cy) || !(v.streets.cell_flags[cx][cy] & SITE_CELL_FRONTAGE)) continue;
            const int32_t d = std::abs(cx - centre_x) + std::abs(cy - centre_y);
            if (d > best) continue;
            // A strictly nearer cell discards the earlier ones, while an equal one joins them, so
            // the later draw is even among all the nearest cells.
            if (d < best) nearest.clear();
            best = d;
            nearest.emplace_back(cx, cy);
        }
    if (nearest.empty()) {
        random_street_cell(v, x, y);
        return;
    }
    const auto &pick = nearest[size_t(random_below_int(int32_t(nearest.size())))];
    x = pick.first + v.x1 * CELLS_PER_EMBARK;
    y = pick.second + v.y1 * CELLS_PER_EMBARK;
}

// Called while no destination is set. Returning without writing one leaves destination_x at -1, so
// the choice is made anew on the next call; this is how an arrived walker lingers and how a
// structure not found is retried.
void choose_destination(unitst &u, site_walker_statest &w, const site_viewst &v)
{
    const bool home = w.flags & SITE_WALKER_GOING_HOME;
    if (!home && w.destination_structure_id != -1 && (w.flags & SITE_WALKER_ARRIVED)) {
        if (!draw(CHANCE_LEAVE_ARRIVED)) return;
        w.flags = (w.flags & ~SITE_WALKER_ARRIVED) | SITE_WALKER_GOING_HOME;
    }
    // Read again because the lines above may just have turned the walker homeward.
    const bool going_home = w.flags & SITE_WALKER_GOING_HOME;
    const int32_t structure = going_home ? u.home_site->structure_id : w.destination_structure_id;
    if (structure != -1) {
        const site_realization_buildingst *s = v.real.find_building(structure);
        if (!s) return;
        cell_by_structure(v, *s, w.destination_x, w.destination_y);
    } else {
        // A walker with no structure to visit strolls between random street cells. When the draw
        // sends it home it returns without a destination, and the next call picks the home
        // structure.
        if (w.mode != SITE_WALKER_MODE_NEVER_HOME && draw(CHANCE_HOME_UNPLANNED)) {
            w.flags |= SITE_WALKER_GOING_HOME;
            return;
        }
        random_street_cell(v, w.destination_x, w.destination_y);
    }
    w.route_length = 0;
    clear_leg(u);
}

// The cell a route starts from: the street cell of the unit's embark tile
// when it lies in the site, else the unit's own cell.
void route_start(const site_viewst &v, int32_t ux, int32_t uy, int32_t &sx, int32_t &sy)
{
    sx = ux;
    sy = uy;
    const int32_t ex = ux / CELLS_PER_EMBARK, ey = uy / CELLS_PER_EMBARK;
    if (!v.in_site(ex, ey)) return;
    for (int32_t col = 0; col < 3; ++col)
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t cx = v.cell_x(ex * CELLS_PER_EMBARK + col), cy = v.cell_y(ey * CELLS_PER_EMBARK + row);
            if (cx < 0 || cy < 0 || cx >= SITE_STREET_GRID || cy >= SITE_STREET_GRID) continue;
            if (!v.streets.has_point[cx][cy]) continue;
            const site_street_pointst &p = v.streets.point[cx][cy];
            // The street point is a tile offset inside the embark tile, so dividing by 16 gives
            // its cell: an offset of 20 in embark column 12 makes world cell 36 + 1 = 37.
            sx = ex * CELLS_PER_EMBARK + p.x / TILES_PER_CELL;
            sy = ey * CELLS_PER_EMBARK + p.y / TILES_PER_CELL;
            break;
        }
}

void plan_route(unitst &u, site_walker_statest &w, const site_viewst &v, int32_t ux, int32_t uy)
{
    int32_t sx, sy;
    route_start(v, ux, uy, sx, sy);
    int32_t flags = 1;
    const std::vector<site_route_cellst> cells =
        find_site_route(v.streets, {v.cell_x(sx), v.cell_y(sy)},
                        {v.cell_x(w.destination_x), v.cell_y(w.destination_y)}, flags);
    // No way through the streets: the destination is given up and the walker heads home, choosing
    // its new goal on the next call.
    if (cells.empty()) {
        w.flags |= SITE_WALKER_GOING_HOME;
        w.destination_x = w.destination_y = -1;
        return;
    }
    // A long route is cut to what the walker can store. The destination is kept, so once this part
    // is walked and the length is back to 0, walk_site plans the rest from where the unit then
    // stands.
    const size_t n = std::min(cells.size(), size_t(SITE_WALKER_ROUTE_CELLS));
    for (size_t i = 0; i < n; ++i) {
        w.route_x[i] = cells[i].x + v.x1 * CELLS_PER_EMBARK;
        w.route_y[i] = cells[i].y + v.y1 * CELLS_PER_EMBARK;
    }
    w.route_length = int16_t(n);
    w.route_index = 0;
    w.flags &= ~SITE_WALKER_ARRIVED;
    clear_leg(u);
}

// Only from an edge tile can walk_leg take the unit off the map, so walk_site does not wait on an
// unfinished leg there.
bool on_map_edge(const unitst &u)
{
    return u.pos.x == 0 || u.pos.y == 0 || u.pos.x == world.map_size_x - 1 || u.pos.y == world.map_size_y - 1;
}

bool can_go(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    return world.tile_in_map(x, y, z) && can_stand_at(world, x, y, z, false, 0) && u.can_reach_tile(x, y, z, false);
}

// Up to 25 random tiles within 2 of the point at its ground level; a
// coordinate on the map's edge stays on it.
bool near_tile(const unitst &u, int16_t &x, int16_t &y, int16_t &z)
{
    // An edge coordinate is held fixed because a leg leading off the map must end on the edge for
    // the unit to leave there.
    const bool edge_x = x == 0 || x == world.map_size_x - 1, edge_y = y == 0 || y == world.map_size_y - 1;
    for (int32_t i = 0; i < TRIES_NEAR_TARGET; ++i) {
        const int16_t nx = edge_x ? x : int16_t(x + random_below_int(5) - 2);
        const int16_t ny = edge_y ? y : int16_t(y + random_below_int(5) - 2);
        if (can_go(u, nx, ny, z)) {
            x = nx;
            y = ny;
            return true;
        }
    }
    return false;
}

// Walks the next leg of the route; true when the call is over.
bool walk_leg(unitst &u, site_walker_statest &w, const site_viewst &v)
{
    const int32_t ex = u.pos.x / TILES_PER_EMBARK + world.region_x, ey = u.pos.y / TILES_PER_EMBARK + world.region_y;
    // Skips the route cells in the embark tile the unit already stands in. With region_x = 100 and
    // pos.x = 50, ex is 101, so cells 303 to 305 count as passed in x.
    while (w.route_index < w.route_length && w.route_x[w.route_index] / CELLS_PER_EMBARK == ex &&
           w.route_y[w.route_index] / CELLS_PER_EMBARK == ey)
        ++w.route_index;
    if (w.route_index >= w.route_length) {
        w.route_length = 0;
        return false;
    }
    const int32_t rx = w.route_x[w.route_index], ry = w.route_y[w.route_index];
    // The unit leaves only if it stands on the edge and the next cell lies beyond its embark tile
    // on that same side; the tile's own cells run from ex * 3 to ex * 3 + 2.
    const bool past_west = u.pos.x == 0 && rx < ex * CELLS_PER_EMBARK;
    const bool past_east = u.pos.x == world.map_size_x - 1 && rx > ex * CELLS_PER_EMBARK + 2;
    const bool past_north = u.pos.y == 0 && ry < ey * CELLS_PER_EMBARK;
    const bool past_south = u.pos.y == world.map_size_y - 1 && ry > ey * CELLS_PER_EMBARK + 2;
    if (past_west || past_east || past_north || past_south) {
        if (u.can_leave_map(nullptr)) u.leave_map();
        return true;
    }
    // The aim: the street point of the route cell's embark tile.
    const int32_t aim_ex = std::clamp(rx / CELLS_PER_EMBARK, v.x1, v.x2);
    const int32_t aim_ey = std::clamp(ry / CELLS_PER_EMBARK, v.y1, v.y2);
    int32_t px = -1, py = -1;
    for (int32_t col = 0; col < 3 && px == -1; ++col)
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t cx = (aim_ex - v.x1) * CELLS_PER_EMBARK + col, cy = (aim_ey - v.y1) * CELLS_PER_EMBARK + row;
            // The clamp above keeps these indices from going negative, so only the upper bounds
            // need a test.
            if (cx >= SITE_STREET_GRID || cy >= SITE_STREET_GRID || !v.streets.has_point[cx][cy]) continue;
            px = v.streets.point[cx][cy].x;
            py = v.streets.point[cx][cy].y;
            break;
        }
    if (px == -1) {
        if (v.site.type != SITE_TYPE_TOLERANT) {
            std::string name;
            u.get_name_for_text(name);
            errorlog_write_string(name + ": site walker could not find walkable area");
            return true;
        }
        // 16 + 8 = 24 is the middle of the 48-tile embark tile.
        px = TILES_PER_CELL + 8;
        py = TILES_PER_CELL + 8;
    }
    int16_t tx = int16_t((aim_ex - world.region_x) * TILES_PER_EMBARK + px);
    int16_t ty = int16_t((aim_ey - world.region_y) * TILES_PER_EMBARK + py);
    // The aim may lie beyond the loaded map: with region_x = 100, aim_ex = 103 and px = 24, tx is
    // 168, off a map 144 tiles wide. The leg then ends at the first edge tile on the straight line
    // towards it, and the exit test above takes over from there.
    if (tx < 0 || ty < 0 || tx >= world.map_size_x || ty >= world.map_size_y) {
        compute_line_2d(world, u.pos.x, u.pos.y, tx, ty);
        const point_bufferst &line = world.path_state.points();
        bool found = false;
        for (int32_t i = 0; i < line.count[0]; ++i) {
            const int16_t lx = line.entries[0][i].x, ly = line.entries[0][i].y;
            if (lx == 0 || ly == 0 || lx == world.map_size_x - 1 || ly == world.map_size_y - 1) {
                tx = lx;
                ty = ly;
                found = true;
                break;
            }
        }
        if (!found) return true;
    }
    int16_t tz = get_ground_level(world, tx, ty);
    // On failure no goal is set and the route is kept; as near_tile draws at random, a later call
    // may still succeed.
    if (!can_go(u, tx, ty, tz) && !near_tile(u, tx, ty, tz)) return true;
    u.set_path_goal(tx, ty, tz, GOAL_SITE_LEG);
    return true;
}

// Returns the first zone matching both ids, or null when the structure has none.
building_civzonest *home_zone(int32_t site_id, int32_t structure_id)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(b))
            if (zone->site_id == site_id && zone->site_structure_id == structure_id) return zone;
    return nullptr;
}

bool in_zone(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
    return get_map_tile_byte(zone, x, y, z) != 0;
}

// A tile of the zone's area, at random.
bool tile_of_zone(const building_civzonest &zone, int16_t &x, int16_t &y)
{
    const building_extentsst &r = zone.room;
    if (!r.extents || r.width <= 0 || r.height <= 0) return false;
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < r.width * r.height; ++i)
        if (r.extents[i]) tiles.push_back(i);
    if (tiles.empty()) return false;
    const int32_t t = tiles[size_t(random_below_int(int32_t(tiles.size())))];
    // The extents are stored row by row: in a zone 4 wide, index 9 is column 1 of row 2.
    x = int16_t(r.x + t % r.width);
    y = int16_t(r.y + t / r.width);
    return true;
}

// At the structure: home, arrived, or on the way into its zone.
void at_structure(unitst &u, site_walker_statest &w)
{
    const bool going_home = w.flags & SITE_WALKER_GOING_HOME;
    const int32_t structure = going_home ? w.home_location_id : w.destination_structure_id;
    if (structure == -1) return;
    building_civzonest *zone = home_zone(u.home_site->site_id, structure);
    if (!zone) {
        if (going_home) {
            // Once per walker until it finds its zone: the walker tries every
            // tick, the log would fill with the same line.
            if (!(w.flags & SITE_WALKER_LOGGED_NO_ZONE)) {
                std::string name;
                u.get_name_for_text(name);
                errorlog_write_string(name + ": site walker could not return to home zone");
                w.flags |= SITE_WALKER_LOGGED_NO_ZONE;
            }
        } else {
            // An outbound walker whose structure has no zone has nowhere to linger, so it turns
            // back.
            start_home(u, w);
        }
        return;
    }
    // Cleared once a zone is found, so that losing it later is logged again.
    w.flags &= ~SITE_WALKER_LOGGED_NO_ZONE;
    if (in_zone(*zone, u.pos.x, u.pos.y, u.pos.z)) {
        if (going_home) {
            // The assignment is recorded on both sides, as the unit's id in the zone and as a
            // reference to the zone on the unit.
            add_unique_to_binary_vector(u.id, zone->assigned_units);
            if (general_refst *ref = make_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED)) {
                ref->set_id(zone->id);
                u.general_refs.push_back(ref);
            }
            if (u.path_goal_kind == GOAL_SITE_LEG) {
                u.clear_path();
                u.set_target_position(u.pos.x, u.pos.y, u.pos.z, 3, -1);
            }
            // Ends the walk for good, since walk_site does nothing without this state. The
            // reference w is dead from here on and must not be touched before the return.
            u.site_walker.reset();
        } else {
            // With no destination set, each later call comes back through choose_destination,
            // whose small chance decides when the visit ends.
            w.flags |= SITE_WALKER_ARRIVED;
            w.destination_x = -1;
            w.route_length = 0;
            clear_leg(u);
        }
        return;
    }
    // A goal already inside the zone is kept; otherwise a new random tile would be picked on each
    // call and the path restarted.
    if (!in_zone(*zone, u.path_goal.x, u.path_goal.y, u.path_goal.z)) {
        int16_t x, y;
        if (tile_of_zone(*zone, x, y)) u.set_path_goal(x, y, int16_t(zone->z), GOAL_SITE_ZONE);
    }
    // An x of -30000 means the unit has no path goal. An outbound walker gives up and goes home,
    // while a homebound one keeps trying.
    if (u.path_goal.x == -30000 && !going_home) start_home(u, w);
}

}  // namespace

int16_t site_time_of_day(const world_sitest &site)
{
    if (gametype == GAMETYPE_ARENA_A || gametype == GAMETYPE_ARENA_B) return world.fixed_time_of_day;
    return schedule_time_of_day(site.pos_x, world.world_data ? world.world_data->width : 0, season_count, season_timer);
}

// Runs one step of the walk, and the order matters: the hour may turn the unit homeward, then a
// destination is chosen, then a route planned, so all three can happen in one call. A leg under
// way ends the call; otherwise walk_leg sets the next one, and at_structure runs once no route is
// left.
void unitst::walk_site(unit_situationst &situation)
{
    (void)situation;
    unitst &u = *this;
    if (!home_site || !site_walker || !world.world_data) return;
    world_sitest *site = get_from_global_id_vector(home_site->site_id, world.world_data->sites);
    if (!site || !site->realization || !site->realization->streets) return;
    site_walker_statest &w = *site_walker;
    const site_viewst v{*site, *site->realization, *site->realization->streets, site->global_x1, site->global_y1,
                        site->global_x2, site->global_y2};

    if (w.mode != SITE_WALKER_MODE_NEVER_HOME && !(w.flags & SITE_WALKER_GOING_HOME)) {
        const int16_t t = site_time_of_day(*site);
        // Before 501 and after 2099 the walker turns home at once; from 2000 to 2099 it does so
        // with a 1 in 5 chance per call, which staggers the departures.
        if (t < 501 || t > 2099 || (t >= 2000 && draw(CHANCE_EVENING))) start_home(u, w);
    }
    // The unit's cell in world terms, to match the stored route: pos.x = 50 with region_x = 100
    // gives 3 + 300 = 303.
    const int32_t ux = pos.x / TILES_PER_CELL + CELLS_PER_EMBARK * world.region_x;
    const int32_t uy = pos.y / TILES_PER_CELL + CELLS_PER_EMBARK * world.region_y;
    if (w.destination_x == -1) choose_destination(u, w, v);
    if (w.destination_x != -1 && (ux != w.destination_x || uy != w.destination_y) && w.route_length == 0)
        plan_route(u, w, v, ux, uy);
    // Reaching the goal's cell is enough, not its exact tile. Clearing the path here lets the next
    // leg start in the same call.
    if (path_goal_kind == GOAL_SITE_LEG && path_goal.x / TILES_PER_CELL + CELLS_PER_EMBARK * world.region_x == ux &&
        path_goal.y / TILES_PER_CELL + CELLS_PER_EMBARK * world.region_y == uy)
        clear_path();
    if (path_goal_kind == GOAL_SITE_LEG && !on_map_edge(u)) return;
    if (w.route_length != 0 && walk_leg(u, w, v)) return;
    at_structure(u, w);
}
