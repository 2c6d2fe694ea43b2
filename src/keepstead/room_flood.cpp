/*
 * Turns a rectangle drawn on the map into room zones by racing floods out from the furniture
 * inside it. Each candidate has its own tile stamp, base plus its index, and where two floods meet
 * the lower stamp takes the tile, so pieces sharing a room end up with one owner.
 * make_rooms_from_furniture gathers the candidates, flood_rooms spreads their stamps through the
 * shared flood_queue and records their extent in stamp_bounds, and make_room judges each stamp and
 * builds its zone. The judging has to wait for the whole flood, since a tile can change owner
 * until then.
 */
#include "keepstead/room_flood.h"

#include <algorithm>
#include <vector>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "keepstead/area_painting.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/zone_map.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// One wave carries the floods one tile further, diagonals included. Floor more than 20 steps from
// its seed therefore stays without the seed's stamp, and the room is judged open.
constexpr int32_t ROOM_FLOOD_WAVES = 20;
constexpr int32_t ZONE_DORMITORY = 79;

bool is_room_kind(int32_t kind)
{
    switch (kind) {
    case 79: case 80: case 87: case 92: case 93: case 95: case 96: case 97: return true;
    default: return false;
    }
}

// One room zone among the relations is enough; null entries are skipped.
bool in_room_zone(const buildingst &b)
{
    return std::any_of(b.relations.begin(), b.relations.end(),
                       [](const building_civzonest *zone) { return zone && is_room_kind(zone->type); });
}

// Floor a room may spread over: standable, and not a door's tile.
bool passable(int32_t x, int32_t y, int32_t z)
{
    if (!can_stand_at(world, int16_t(x), int16_t(y), int16_t(z), false, 0)) return false;
    // Only a tile with the building bit needs the walk through the door list.
    if ((world.get_occupancy(int16_t(x), int16_t(y), int16_t(z)) & OCC_BUILDING) == 0) return true;
    // A door bars the flood even where its tile can be stood on, which is what closes a room at
    // its doorway.
    for (const buildingst *door : world.building_handler.lists[BUILDING_LIST_DOOR])
        if (door && door->centerx == x && door->centery == y && door->z == z) return false;
    return true;
}

uint32_t stamp(int32_t x, int32_t y, int32_t z)
{
    return map_get_tile_stamp(world, int16_t(x), int16_t(y), int16_t(z));
}

// The rectangle each candidate's stamp has been written to in the running
// flood: a room's scan covers only that, never the whole level. Kept between
// runs so that it allocates nothing once grown.
struct stamp_boundsst {
    // Inclusive corners. They are not held to the map here; make_room clamps them before scanning.
    int32_t x1, y1, x2, y2;
};
// Indexed by stamp minus base, so the entries must stand in the same order as the candidates.
std::vector<stamp_boundsst> stamp_bounds;

void widen(stamp_boundsst &b, int32_t x, int32_t y)
{
    b.x1 = std::min(b.x1, x);
    b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x);
    b.y2 = std::max(b.y2, y);
}

void flood_rooms(uint32_t base, int32_t z)
{
    flood_queuest &q = flood_queue;
    for (int32_t wave = 0; wave < ROOM_FLOOD_WAVES; ++wave) {
        const int half = q.current;
        const int next = half ^ 1;
        for (int32_t i = 0; i < q.count[half]; ++i) {
            const flood_queue_entryst from = q.entries[half][i];
            // Read when the entry is processed, not when it was queued: a tile taken over in the
            // meantime spreads its new owner's stamp.
            const uint32_t own = stamp(from.x, from.y, z);
            for (int32_t nx = from.x - 1; nx <= from.x + 1; ++nx)
                for (int32_t ny = from.y - 1; ny <= from.y + 1; ++ny) {
                    if (nx == from.x && ny == from.y) continue;
                    const uint32_t other = stamp(nx, ny, z);
                    // A stamp below base is left from an earlier run and free to take; one above
                    // own belongs to a later candidate and is overrun. With base 100, stamp 100
                    // takes tiles marked 99 or 101, while 101 leaves those marked 100 alone.
                    if (!(other < base || other > own)) continue;
                    map_set_tile_stamp(world, int16_t(nx), int16_t(ny), int16_t(z), own);
                    widen(stamp_bounds[own - base], nx, ny);
                    // A wall or door tile is stamped but not queued, so it belongs to the room
                    // without letting the flood through.
                    if (!passable(nx, ny, z)) continue;
                    if (q.count[next] < FLOOD_QUEUE_SIZE) q.push_next(int16_t(nx), int16_t(ny), int16_t(z));
                }
            // A full queue ends this wave early and is logged once; the tiles that did fit still
            // spread in the next wave.
            if (q.count[next] >= FLOOD_QUEUE_SIZE) {
                if (!q.overflowed) errorlog_write("Multizone Flood Overflow");
                q.overflowed = true;
                break;
            }
        }
        if (!q.advance()) break;
    }
}

// The room of stamp s: a new zone over it and its wall ring, or null when it
// is open (counted) or has no tile left.
void make_room(int32_t zone_kind, uint32_t s, const stamp_boundsst &bounds, int32_t z, game_interfacest &gi)
{
    const int32_t w = world.map_size_x, h = world.map_size_y;
    // No tile outside the stamp's bounds carries it: scanning them alone
    // finds the same room as a scan of the whole level.
    const int32_t sx1 = std::max(bounds.x1, 0), sy1 = std::max(bounds.y1, 0);
    const int32_t sx2 = std::min(bounds.x2, w - 1), sy2 = std::min(bounds.y2, h - 1);
    // Starts as an inverted box, so x2 stays -1 unless some tile carries the stamp.
    int32_t x1 = w, y1 = h, x2 = -1, y2 = -1;
    bool open = false;
    auto extend = [&](int32_t x, int32_t y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    };
    auto on_edge = [&](int32_t x, int32_t y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; };
    for (int32_t x = sx1; x <= sx2 && !open; ++x)
        for (int32_t y = sy1; y <= sy2 && !open; ++y) {
            if (stamp(x, y, z) != s) continue;
            extend(x, y);
            if (!passable(x, y, z)) continue;
            // Floor on the map's border has no ring of wall around it and counts as open. Past
            // this test the eight neighbours all lie on the map.
            if (on_edge(x, y)) {
                open = true;
                break;
            }
            for (int32_t nx = x - 1; nx <= x + 1 && !open; ++nx)
                for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
                    if ((nx == x && ny == y) || stamp(nx, ny, z) == s) continue;
                    // Floor next to the room with another stamp means that the flood ran out of
                    // steps or met another flood it did not fully absorb.
                    if (passable(nx, ny, z)) {
                        open = true;
                        break;
                    }
                    // A wall shared with a neighbouring room may carry that room's stamp, so the
                    // box grows past the stamp's own bounds to take it in.
                    extend(nx, ny);
                }
        }
    if (open) {
        ++gi.rooms_rejected_not_enclosed;
        return;
    }
    // A candidate overrun by a lower stamp ends here: of two beds in one closed room, only the
    // first yields a zone.
    if (x2 < 0) return;
    const int32_t rw = x2 - x1 + 1;
    // Zeroed and stored row by row: with x1 = 10 and rw = 4, the tile at x = 11 in the third row
    // is at 2 * 4 + 1 = 9.
    uint8_t *mask = new uint8_t[size_t(rw) * size_t(y2 - y1 + 1)]();
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) {
            if (stamp(x, y, z) != s) continue;
            mask[(y - y1) * rw + (x - x1)] = 1;
            if (!passable(x, y, z) || on_edge(x, y)) continue;
            for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                    if (stamp(nx, ny, z) != s && !passable(nx, ny, z)) mask[(ny - y1) * rw + (nx - x1)] = 1;
        }
    building_civzonest *zone = new_player_zone(mask, zone_kind, x1, y1, x2, y2, z);
    if (zone_kind == CIVZONE_TYPE_BEDROOM &&
        std::count_if(zone->contained_buildings.begin(), zone->contained_buildings.end(),
                      [](const buildingst *b) { return b && b->get_type() == BUILDING_TYPE_BED; }) > 1) {
        // The zone leaves the kind lists under its old type and joins them again under the new
        // one, so the type must change between the two calls.
        zone->remove_from_kind_lists();
        zone->set_zone_type(ZONE_DORMITORY);
        zone->add_to_kind_lists(true);
    }
    gi.flood_zones.push_back(zone);
}

} // namespace

int32_t room_kind_furniture(int32_t zone_kind)
{
    switch (zone_kind) {
    case CIVZONE_TYPE_DINING_HALL: return BUILDING_TYPE_TABLE;
    case CIVZONE_TYPE_BEDROOM: return BUILDING_TYPE_BED;
    case CIVZONE_TYPE_OFFICE: return BUILDING_TYPE_CHAIR;
    case CIVZONE_TYPE_TOMB: return BUILDING_TYPE_COFFIN;
    default: return -1;
    }
}

void make_rooms_from_furniture(int32_t zone_kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z)
{
    game_interfacest &gi = game.main_interface;
    // Cleared before any early return, so a run without candidates does not leave the previous
    // run's zones and counts standing.
    gi.flood_zones.clear();
    gi.rooms_rejected_in_use = gi.rooms_rejected_not_enclosed = 0;
    const int32_t furniture = room_kind_furniture(zone_kind);
    // Candidates are few; the list is kept between calls so that a run
    // allocates nothing once it has grown.
    static std::vector<buildingst *> candidates;
    candidates.clear();
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
        if (!b || b->get_type() != furniture || b->z != z) continue;
        if (b->centerx < x1 || b->centerx > x2 || b->centery < y1 || b->centery > y2) continue;
        if (in_room_zone(*b)) {
            ++gi.rooms_rejected_in_use;
            continue;
        }
        candidates.push_back(b);
    }
    if (candidates.empty()) return;
    const uint32_t base = uint32_t(start_flood(world, FLOOD_STEP));
    flood_queue.reset("Multizone Flood Overflow");
    stamp_bounds.clear();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const buildingst *b = candidates[i];
        stamp_bounds.push_back({b->centerx, b->centery, b->centerx, b->centery});
        map_set_tile_stamp(world, int16_t(b->centerx), int16_t(b->centery), int16_t(z), base + uint32_t(i));
        // The seed is queued without a passable test, so the flood starts even from a piece whose
        // own tile cannot be stood on.
        flood_queue.push_current(int16_t(b->centerx), int16_t(b->centery), int16_t(z));
    }
    flood_rooms(base, z);
    for (size_t i = 0; i < candidates.size(); ++i)
        make_room(zone_kind, base + uint32_t(i), stamp_bounds[i], z, gi);
    rebuild_room_sharing();
}

bool room_flood_map_input()
{
    game_interfacest &gi = game.main_interface;
    int32_t x = 0, y = 0, z = 0;
    if (!enabler.mouse_left_click || !map_tile_under_mouse(x, y, z)) return false;
    enabler.mouse_left_click = false;
    if (store_first_corner(x, y, z)) return true;
    // The corners may be clicked in any order, but the search needs x1 <= x2 and y1 <= y2. The
    // level is that of the second click.
    make_rooms_from_furniture(gi.zone_paint_kind, std::min<int32_t>(point.x, x), std::min<int32_t>(point.y, y),
                              std::max<int32_t>(point.x, x), std::max<int32_t>(point.y, y), z);
    point = map_cursorst{};
    return true;
}
