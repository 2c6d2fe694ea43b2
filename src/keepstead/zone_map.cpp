/*
 * Turns mouse clicks and drags on the map into zone selection, zone painting and zone erasing.
 * zone_map_input reads the main mode and the tool settings and hands a tile or a rectangle to the
 * select, paint or erase routine. Painting either marks more tiles in the selected zone or builds
 * a mask and makes a new zone from it. Whenever a zone's tiles really change, its links to
 * buildings are dropped and made again and the room sharing is rebuilt, so those always follow the
 * current area.
 */
#include "keepstead/zone_map.h"

#include <algorithm>
#include <cstdlib>

#include "core/enabler.h"
#include "keepstead/area_painting.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/room_flood.h"
#include "keepstead/zone_tools.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int32_t NOT_A_PLAYER_ZONE = 81;

bool zone_tile_eligible(int32_t x, int32_t y, int32_t z)
{
    return !(get_tile_designation(world, int16_t(x), int16_t(y), int16_t(z)) & DESIG_HIDDEN);
}

// The zone's links with the buildings in it and the shared-floor marks are
// made anew after its area changed.
void link_zone_anew(building_civzonest &zone)
{
    // Both kinds of old link go before new ones are made, so a building that the changed area no
    // longer covers does not stay linked.
    zone.detach_from_zones();
    zone.detach_contained_buildings();
    link_zone_to_buildings(zone);
}

void relink_zone(building_civzonest &zone)
{
    link_zone_anew(zone);
    rebuild_room_sharing();
}

int32_t next_zone_number()
{
    // One above the highest number in use, so gaps are not filled: zones 1 and 4 give 5, and an
    // empty list gives 1.
    int32_t best = 0;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (b && b->get_type() == BUILDING_TYPE_CIVZONE) best = std::max(best, static_cast<building_civzonest *>(b)->zone_num);
    return best + 1;
}

building_civzonest *new_zone(uint8_t *mask, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z)
{
    building_civzonest *zone = new_player_zone(mask, kind, x1, y1, x2, y2, z);
    rebuild_room_sharing();
    if (kind == CIVZONE_TYPE_POND) zone->kind_data |= 2;
    if (kind == CIVZONE_TYPE_PEN) zone->kind_data |= 1;
    // Aiming reads the zone's tiles and extents, so it has to come after new_player_zone has set
    // the area.
    if (kind == CIVZONE_TYPE_ARCHERY_RANGE) aim_archery_range(*zone);
    return zone;
}

} // namespace

building_civzonest *new_player_zone(uint8_t *mask, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t z)
{
    building_civzonest *zone = new_building_civzone();
    zone->race = plotinfo.race_id;
    zone->set_zone_type(kind);
    zone->zone_flags = CIVZONE_FLAG_ACTIVE;
    set_building_area(*zone, mask, x1, y1, x2, y2, z);
    zone->zone_num = next_zone_number();
    // Puts the zone at its last stage at once; there is no construction to wait for.
    zone->set_stage(zone->get_stage_count());
    zone->add_to_kind_lists(true);
    link_zone_anew(*zone);
    return zone;
}

bool is_player_zone_kind(int32_t kind)
{
    return kind >= 79 && kind <= 97 && kind != NOT_A_PLAYER_ZONE;
}

void select_zones_at(int32_t x, int32_t y, int32_t z)
{
    game_interfacest &gi = game.main_interface;
    gi.zones_at_click.clear();
    if (gi.selected_zone) gps.request_redraw(2);
    // The old selection goes first, so a click on a tile without a zone ends with nothing
    // selected.
    select_zone(nullptr);
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        auto *zone = static_cast<building_civzonest *>(b);
        if (!is_player_zone_kind(zone->type) || !get_map_tile_byte(*zone, int16_t(x), int16_t(y), int16_t(z))) continue;
        gi.zones_at_click.push_back(zone);
        // Runs for each hit, so with several zones on the tile the last one in the list stays
        // selected.
        select_zone(zone);
        gps.request_redraw(2);
    }
}

building_civzonest *paint_zone_rectangle(building_civzonest *selected, int32_t kind, int32_t x1, int32_t y1,
                                         int32_t x2, int32_t y2, int32_t z)
{
    if (selected) {
        int32_t cx1, cy1, cx2, cy2;
        if (!eligible_tile_bounds(
                x1, y1, x2, y2, [z](int32_t x, int32_t y) { return zone_tile_eligible(x, y, z); }, cx1, cy1, cx2,
                cy2))
            return selected;
        // The area has to cover the bounds before the loop below, which skips a tile that has no
        // byte in the area.
        grow_building_area(*selected, cx1, cy1, cx2, cy2);
        bool changed = false;
        for (int32_t y = cy1; y <= cy2; ++y)
            for (int32_t x = cx1; x <= cx2; ++x) {
                uint8_t *byte = building_area_byte(*selected, x, y);
                // Hidden tiles can still lie inside the bounds, so each tile is tested again.
                if (!byte || !zone_tile_eligible(x, y, z)) continue;
                changed |= *byte == 0;
                *byte = 1;
            }
        // Painting over tiles that are already set changes nothing and skips the relinking, which
        // matters for the brush, since it paints again on each call while the button is held.
        if (changed) relink_zone(*selected);
        return selected;
    }
    const int32_t w = x2 - x1 + 1;
    // The trailing () zeroes the mask, so hidden tiles stay out of the zone. Rows follow each
    // other: with x1 = 10, y1 = 5 and w = 4, tile (12, 6) is byte 1 * 4 + 2 = 6.
    uint8_t *mask = new uint8_t[size_t(w) * size_t(y2 - y1 + 1)]();
    bool any = false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            if (zone_tile_eligible(x, y, z)) {
                mask[(y - y1) * w + (x - x1)] = 1;
                any = true;
            }
    if (!any) {
        // No zone has taken the mask yet, so it is freed here.
        delete[] mask;
        return nullptr;
    }
    return new_zone(mask, kind, x1, y1, x2, y2, z);
}

void erase_zone_rectangle(building_civzonest &zone, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bool cleared = false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            if (uint8_t *byte = building_area_byte(zone, x, y); byte && *byte) {
                *byte = 0;
                cleared = true;
            }
    if (cleared) relink_zone(zone);
}

void aim_archery_range(building_civzonest &zone)
{
    zone.kind_data = 1;
    zone.kind_data2 = 0;
    int64_t ax = 0, ay = 0, an = 0;
    for (int32_t y = zone.y1; y <= zone.y2; ++y)
        for (int32_t x = zone.x1; x <= zone.x2; ++x)
            if (get_map_tile_byte(zone, int16_t(x), int16_t(y), int16_t(zone.z))) {
                ax += x;
                ay += y;
                ++an;
            }
    int64_t tx = 0, ty = 0, tn = 0;
    for (buildingst *t : world.building_handler.lists[BUILDING_LIST_ARCHERY_TARGET])
        if (t && get_map_tile_byte(zone, int16_t(t->centerx), int16_t(t->centery), int16_t(t->z))) {
            tx += t->centerx;
            ty += t->centery;
            ++tn;
        }
    // Without tiles or without targets the default (1, 0) stands, and the divisions below are not
    // reached with a zero count.
    if (an == 0 || tn == 0) return;
    ax /= an;
    ay /= an;
    tx /= tn;
    ty /= tn;
    // With a tile mean of (15, 6) and a target mean of (19, 7) the distances are 4 and 1, so the
    // range shoots along x with kind_data 1. If the two means are equal, the else branch gives
    // (-1, 0).
    if (std::llabs(tx - ax) < std::llabs(ty - ay)) {
        zone.kind_data = 0;
        zone.kind_data2 = ay < ty ? 1 : -1;
    } else {
        zone.kind_data = ax < tx ? 1 : -1;
        zone.kind_data2 = 0;
    }
}

bool zone_map_input(bool narrow_naming)
{
    game_interfacest &gi = game.main_interface;
    check_zone_selection();
    if (narrow_naming) return false;
    int32_t x = 0, y = 0, z = 0;
    const bool valid = map_tile_under_mouse(x, y, z);
    if (gi.main_mode == MAIN_MODE_ZONES) {
        if (!valid || !enabler.mouse_left_click) return false;
        // Clearing the click uses it up, so code that runs later does not act on it again.
        enabler.mouse_left_click = false;
        select_zones_at(x, y, z);
        return true;
    }
    if (gi.main_mode != MAIN_MODE_ZONE_PAINT) return false;
    if (gi.zone_flood) {
        // The chain goes on, the click used.
        room_flood_map_input();
        return false;
    }
    if (!valid) return false;
    building_civzonest *selected = gi.selected_zone;
    // A selected zone is painted and erased only on its own level.
    if (selected && selected->z != z) return false;
    if (gi.zone_paint_rectangle) {
        if (!enabler.mouse_left_click) return false;
        enabler.mouse_left_click = false;
        // The first click only stores a corner; the second one goes on and closes the rectangle.
        if (store_first_corner(x, y, z)) return true;
        // The second corner may lie on either side of the first, so the bounds are sorted before
        // use.
        const int32_t rx1 = std::min<int32_t>(point.x, x), rx2 = std::max<int32_t>(point.x, x);
        const int32_t ry1 = std::min<int32_t>(point.y, y), ry2 = std::max<int32_t>(point.y, y);
        if (!gi.zone_erase) {
            building_civzonest *zone = paint_zone_rectangle(selected, gi.zone_paint_kind, rx1, ry1, rx2, ry2, z);
            if (!selected && zone) select_zone(zone);
        } else if (selected) {
            erase_zone_rectangle(*selected, rx1, ry1, rx2, ry2);
        }
        // The stored corner is given up, so the next click starts a new rectangle.
        point = map_cursorst{};
        return true;
    }
    // The brush works from the held button and does not clear it, so a drag goes on painting tile
    // by tile. The first tile painted with no selection makes a zone, which is then selected so
    // that the following tiles extend it.
    if (!enabler.mouse_left_held) return false;
    if (gi.zone_erase) {
        if (selected) erase_zone_rectangle(*selected, x, y, x, y);
    } else if (building_civzonest *zone = paint_zone_rectangle(selected, gi.zone_paint_kind, x, y, x, y, z);
               zone && !selected) {
        select_zone(zone);
    }
    return false;
}
