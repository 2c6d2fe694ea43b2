/*
 * Turns left clicks on the zone panel, the kind palette and the painting tools into changes of
 * zones and of the interface state. zone_tools_input is the way in: it first drops selections that
 * are no longer listed, then tests screen rectangles one after another, so the first match wins,
 * and clears the click it used. Rectangles are counted from the panel's left column p, in grid
 * cells. The handlers share the state in game.main_interface, chiefly the selected zone with its
 * id, the zones under the click and the zones made by flood filling. Code that removes a zone has
 * to take its pointer out of that state itself.
 */
#include "keepstead/zone_tools.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/location_panels.h"
#include "keepstead/mode_panel_kit.h"
#include "history/entity.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/unit_selector.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "render/screen.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t ZONE_DINING_HALL = 80, ZONE_BEDROOM = 92, ZONE_OFFICE = 93, ZONE_KIND_BARRACKS = 95, ZONE_TOMB = 97;

// A zone counts as having an area once one byte of its extents is non-zero; a 3 by 2 room has 6
// bytes checked. Null and missing extents give false, so callers can pass the selected zone
// unchecked.
bool zone_has_area(const building_civzonest *zone)
{
    if (!zone || !zone->room.extents) return false;
    const int32_t n = zone->room.width * zone->room.height;
    return std::any_of(zone->room.extents, zone->room.extents + n, [](uint8_t b) { return b != 0; });
}

// Null is ignored, so cancelling before anything was painted works. The selection and the zone
// lists are left alone; callers clear those.
void remove_zone(building_civzonest *zone)
{
    if (!zone) return;
    zone->remove_from_world(false, false, false);
    gps.request_redraw(2);
}

// Leaves the selection as it is: callers that remove the zone clear it first, while the accept
// button relies on it staying.
void back_to_zones()
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_ZONES;
    gi.building_name_entry = 0;
}

// The mode picks which list is built: pastures and pits have their own, every other mode gets the
// room assignment list.
void open_zone_unit_selector(game_interfacest &gi, building_civzonest &zone, int32_t mode)
{
    unit_selector_interfacest &selector = gi.unit_selector;
    selector.reset_context();
    selector.open(mode);
    if (mode == UNIT_SELECTOR_PEN_PASTURE) {
        selector.build_pen_pasture_list(zone);
    } else if (mode == UNIT_SELECTOR_PIT_POND) {
        selector.target_id = zone.id;
        selector.build_pit_pond_list(zone);
    } else {
        selector.build_room_assignment_list(zone);
    }
    gi.highlight_x = -30000;
}

// Starting from a fresh panel keeps nothing of the previous zone. If the player's group is not
// found, squad_ids stays as the fresh panel has it. The mode is 0 for a barracks and 1 for an
// archery range.
void open_training_space_panel(game_interfacest &gi, const building_civzonest &zone, int32_t mode)
{
    training_space_panelst &panel = gi.training_space_panel;
    panel = training_space_panelst{};
    panel.open = 1;
    panel.layout_mode = mode;
    panel.zone_id = zone.id;
    if (const historical_entityst *group = get_entity_by_id(world.entities, plotinfo.group_id))
        panel.squad_ids = group->squads;
    gi.highlight_x = -30000;
}

// The kind's own buttons on rows 11 to 13; true when one was hit.
bool zone_kind_button(game_interfacest &gi, building_civzonest &zone, int32_t col, int32_t p)
{
    // The caller has already limited col to p+28 to p+39, so two thresholds are enough: p+34 is
    // past p+32 but not p+36 and gives button 1.
    const int32_t button = col >= p + 36 ? 2 : col >= p + 32 ? 1 : 0;  // p+28, p+32, p+36
    switch (zone.type) {
    case CIVZONE_TYPE_PLANT_GATHERING:
        // Each button flips its own bit, 1, 2 or 4: with kind_data 5, button 1 gives 7.
        zone.kind_data ^= 1 << button;
        return true;
    case CIVZONE_TYPE_PEN:
        if (button != 2) return false;
        open_zone_unit_selector(gi, zone, UNIT_SELECTOR_PEN_PASTURE);
        return true;
    case CIVZONE_TYPE_POND:
        if (button == 2) {
            open_zone_unit_selector(gi, zone, UNIT_SELECTOR_PIT_POND);
        } else {
            // Both left buttons do the same: bit 0 flips and bit 1 is forced on, so repeated
            // clicks take kind_data from 0 to 3, then 2, then 3 again.
            zone.kind_data ^= 1;
            zone.kind_data |= 2;
        }
        return true;
    case ZONE_BEDROOM:
    case ZONE_OFFICE:
    case ZONE_DINING_HALL:
    case ZONE_TOMB: {
        if (button == 2) {
            // A tomb whose owner lies buried keeps its owner.
            const unitst *owner = find_unit_by_id(world.units_all, zone.owner_id);
            if (zone.type == ZONE_TOMB && owner && (owner->flags1 & UNIT_FLAGS1_INACTIVE)) return false;
            const int32_t mode = zone.type == ZONE_BEDROOM  ? UNIT_SELECTOR_BEDROOM
                                 : zone.type == ZONE_OFFICE ? UNIT_SELECTOR_OFFICE
                                 : zone.type == ZONE_TOMB   ? UNIT_SELECTOR_TOMB
                                                            : UNIT_SELECTOR_DINING_HALL;
            open_zone_unit_selector(gi, zone, mode);
            return true;
        }
        // The two left buttons work only for a tomb without an owner; button 0 flips bit 2 and
        // button 1 flips bit 1.
        if (zone.type != ZONE_TOMB || zone.owner_id != -1) return false;
        zone.kind_data ^= button == 0 ? 2 : 1;
        return true;
    }
    case ZONE_KIND_BARRACKS:
        if (button != 2) return false;
        open_training_space_panel(gi, zone, 0);
        return true;
    case CIVZONE_TYPE_ARCHERY_RANGE:
        if (button != 2) return false;
        open_training_space_panel(gi, zone, 1);
        return true;
    default:
        return false;
    }
}

// The archery range's four shooting directions, left of the kind buttons.
bool archery_direction_button(building_civzonest &zone, int32_t col, int32_t row, int32_t p)
{
    if (zone.type != CIVZONE_TYPE_ARCHERY_RANGE) return false;
    static const int32_t directions[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        // Each direction is four columns wide: i = 2 covers p+9 to p+12 and stores (0, -1). The
        // last one ends at p+16, well left of the kind buttons at p+28.
        if (!cell_in_region(col, row, p + 1 + 4 * i, p + 4 + 4 * i, 11, 13)) continue;
        zone.kind_data = directions[i][0];
        zone.kind_data2 = directions[i][1];
        return true;
    }
    return false;
}

// The selected zone must not be null; the caller makes sure of it through zone_has_area. False
// means no button was hit, and the caller then decides about the rest of the box.
bool zone_panel_input(game_interfacest &gi, int32_t col, int32_t row, int32_t p)
{
    building_civzonest *zone = gi.selected_zone;
    const bool several = gi.zones_at_click.size() >= 2;
    // With several zones the name button moves four columns left, to p+31, to make room for the
    // next arrow at p+36.
    const int32_t name_x = several ? p + 31 : p + 35;
    if (cell_in_region(col, row, name_x, name_x + 3, 5, 7)) {
        gi.building_name_entry = 1;
        return true;
    }
    if (several && cell_in_region(col, row, p + 1, p + 4, 5, 7)) {
        step_zone_selection(-1);
        return true;
    }
    if (several && cell_in_region(col, row, p + 36, p + 39, 5, 7)) {
        step_zone_selection(1);
        return true;
    }
    // The zone stays selected while it is repainted. zone_repainting turns off the cancel and room
    // mode buttons of the painting panel, which would otherwise remove this existing zone.
    if (cell_in_region(col, row, p + 28, p + 31, 8, 10)) {
        gi.main_mode = MAIN_MODE_ZONE_PAINT;
        gi.zone_paint_kind = -1;
        gi.zone_flood = 0;
        gi.zone_repainting = 1;
        return true;
    }
    if (cell_in_region(col, row, p + 32, p + 35, 8, 10)) {
        zone->zone_flags ^= CIVZONE_FLAG_ACTIVE;
        zone->kind_data |= 3;
        return true;
    }
    if (cell_in_region(col, row, p + 36, p + 39, 8, 10)) {
        building_civzonest *next = nullptr;
        const auto at = std::find(gi.zones_at_click.begin(), gi.zones_at_click.end(), zone);
        // The next zone has to be found while the current one is still in the list, since stepping
        // starts from its position. With A, B and C, removing B selects C and removing C wraps to
        // A; a lone zone leaves next null, which clears the selection.
        if (several && at != gi.zones_at_click.end()) {
            step_zone_selection(1);
            next = gi.selected_zone;
        }
        gi.zones_at_click.erase(std::remove(gi.zones_at_click.begin(), gi.zones_at_click.end(), zone),
                                 gi.zones_at_click.end());
        remove_zone(zone);
        select_zone(next);
        rebuild_room_sharing();
        return true;
    }
    // This area belongs to the kind buttons alone: a miss returns false at once, without trying
    // the location or direction buttons.
    if (cell_in_region(col, row, p + 28, p + 39, 11, 13)) return zone_kind_button(gi, *zone, col, p);
    if (zone_location_button(*zone, col, row, p)) return true;
    return archery_direction_button(*zone, col, row, p);
}

} // namespace

// Maps a palette cell to its zone kind: row 1, column 0 is 92, the bedroom. Cells outside the 9 by
// 2 grid give -1, and 81 has no cell.
int32_t zone_grid_kind(int32_t row, int32_t column)
{
    static const int32_t kinds[9][2] = {{87, 93}, {92, 79}, {80, 95}, {88, 94}, {86, 83},
                                        {82, 90}, {96, 97}, {85, 91}, {84, 89}};
    return row >= 0 && row < 9 && (column == 0 || column == 1) ? kinds[row][column] : -1;
}

// These kinds can be made from whole rooms; for the others the palette always starts painting by
// hand.
bool is_flood_fill_zone_kind(int32_t kind)
{
    return kind == ZONE_DINING_HALL || kind == ZONE_BEDROOM || kind == ZONE_OFFICE || kind == ZONE_TOMB;
}

// zone_room_mode_choice is not reset, so the last choice between room mode and painting by hand
// outlives it.
void reset_zone_tool()
{
    game_interfacest &gi = game.main_interface;
    gi.zone_paint_rectangle = 1;
    gi.zone_flood = 0;
    gi.zone_panel_on_left = 1;
    gi.zone_erase = 0;
    gi.zone_paint_kind = -1;
    select_zone(nullptr);
    gi.zones_at_click.clear();
    gi.flood_zones.clear();
    gi.rooms_rejected_in_use = gi.rooms_rejected_not_enclosed = 0;
    gi.zone_repainting = 0;
}

void step_zone_selection(int32_t step)
{
    game_interfacest &gi = game.main_interface;
    const std::vector<building_civzonest *> &zones = gi.zones_at_click;
    const auto at = std::find(zones.begin(), zones.end(), gi.selected_zone);
    // Also covers an empty list, so the remainder below never divides by zero.
    if (at == zones.end()) return;
    const int32_t n = int32_t(zones.size());
    const int32_t i = int32_t(at - zones.begin());
    // Adding n keeps the sum from going negative: with 3 zones, stepping -1 from index 0 gives (0
    // + 3 - 1) % 3 = 2, the last one.
    select_zone(zones[size_t((i + n + step) % n)]);
}

// Pointer and id have to change together, because check_zone_selection compares them to tell
// whether the selection still holds.
void select_zone(building_civzonest *zone)
{
    game_interfacest &gi = game.main_interface;
    gi.selected_zone = zone;
    gi.selected_zone_id = zone ? zone->id : -1;
}

void check_zone_selection()
{
    game_interfacest &gi = game.main_interface;
    const std::vector<buildingst *> &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
    // Only pointers still listed are followed: a zone removed meanwhile is gone.
    auto listed = [&zones](const building_civzonest *zone) {
        return std::find(zones.begin(), zones.end(), static_cast<const buildingst *>(zone)) != zones.end();
    };
    gi.zones_at_click.erase(std::remove_if(gi.zones_at_click.begin(), gi.zones_at_click.end(),
                                           [&](building_civzonest *zone) { return !listed(zone); }),
                            gi.zones_at_click.end());
    // The id is read only after the pointer is found listed. It catches a different zone that now
    // sits at the same address.
    if (gi.selected_zone && (!listed(gi.selected_zone) || gi.selected_zone->id != gi.selected_zone_id))
        select_zone(nullptr);
}

bool zone_tools_input(int32_t col, int32_t row, int32_t left, int32_t right)
{
    game_interfacest &gi = game.main_interface;
    // Runs before the click test, so stale pointers are dropped on calls without a click too.
    check_zone_selection();
    if (!enabler.mouse_left_click) return false;
    const int32_t p = gi.zone_panel_on_left ? left + 4 : right - 70;
    auto consume = [] {
        enabler.mouse_left_click = false;
        return true;
    };
    if (gi.main_mode == MAIN_MODE_ZONES) {
        if (zone_has_area(gi.selected_zone)) {
            if (zone_panel_input(gi, col, row, p)) return consume();
            // A click that missed the buttons but landed on the panel is still used up, along with
            // a pending right click.
            if (cell_in_region(col, row, p, p + 40, 4, 17)) {
                enabler.mouse_right_click = false;
                return consume();
            }
        }
        for (int32_t r = 0; r < 9; ++r)
            for (int32_t c = 0; c < 2; ++c) {
                const int32_t x = c == 0 ? p + 1 : p + 20;
                // Palette icons are four columns by three rows: r = 2 covers rows 28 to 30.
                if (!cell_in_region(col, row, x, x + 3, 22 + 3 * r, 24 + 3 * r)) continue;
                const int32_t kind = zone_grid_kind(r, c);
                select_zone(nullptr);
                gi.main_mode = MAIN_MODE_ZONE_PAINT;
                gi.zone_panel_on_left = 1;
                // Kinds that can fill rooms start in the mode last chosen.
                gi.zone_flood = is_flood_fill_zone_kind(kind) ? gi.zone_room_mode_choice : 0;
                gi.zone_repainting = 0;
                gi.flood_zones.clear();
                gi.rooms_rejected_in_use = gi.rooms_rejected_not_enclosed = 0;
                gi.zone_paint_kind = kind;
                point = map_cursorst{};
                return consume();
            }
        if (enabler.mouse_in_grid && cell_in_region(col, row, p, p + 40, 18, 52)) {
            enabler.mouse_right_click = false;
            return consume();
        }
        return false;
    }
    if (gi.main_mode != MAIN_MODE_ZONE_PAINT) return false;
    if (gi.zone_flood) {
        // Rejected rooms count as a result too, so a flood fill that made no zone still switches
        // to the second set of buttons.
        const bool nothing_made = gi.flood_zones.empty() && gi.rooms_rejected_in_use == 0 && gi.rooms_rejected_not_enclosed == 0;
        if (nothing_made) {
            if (cell_in_region(col, row, p + 30, p + 39, 5, 7)) {
                back_to_zones();
                return consume();
            }
            if (cell_in_region(col, row, p + 30, p + 39, 15, 17)) {
                gi.zone_flood = 0;
                gi.zone_room_mode_choice = 0;
                return consume();
            }
        } else {
            if (cell_in_region(col, row, p + 30, p + 39, 5, 7)) {
                back_to_zones();
                return consume();
            }
            if (cell_in_region(col, row, p + 30, p + 39, 8, 10)) {
                for (building_civzonest *zone : gi.flood_zones)
                    remove_zone(zone);
                // Emptying the list and both counters makes nothing_made true again, so the player
                // is back at the first set of buttons and can retry.
                gi.flood_zones.clear();
                gi.rooms_rejected_in_use = gi.rooms_rejected_not_enclosed = 0;
                return consume();
            }
        }
    } else {
        if (cell_in_region(col, row, p + 1, p + 4, 11, 13)) {
            gi.zone_paint_rectangle = 1;
            return consume();
        }
        if (cell_in_region(col, row, p + 5, p + 8, 11, 13)) {
            gi.zone_paint_rectangle = 0;
            return consume();
        }
        if (cell_in_region(col, row, p + 9, p + 12, 11, 13)) {
            gi.zone_erase = !gi.zone_erase;
            return consume();
        }
        // Cancels a new zone by removing what was painted so far, hence not offered while
        // repainting.
        if (!gi.zone_repainting && cell_in_region(col, row, p + 30, p + 39, 5, 7)) {
            remove_zone(gi.selected_zone);
            select_zone(nullptr);
            back_to_zones();
            return consume();
        }
        if (!gi.zone_repainting && is_flood_fill_zone_kind(gi.zone_paint_kind) && cell_in_region(col, row, p + 30, p + 39, 12, 14)) {
            // The hand-painted zone is given up before switching to room mode, and the choice is
            // remembered for the next palette click.
            remove_zone(gi.selected_zone);
            select_zone(nullptr);
            gi.zone_flood = 1;
            gi.zone_room_mode_choice = 1;
            return consume();
        }
        // Accepting needs at least one painted cell. The list is cut down to this zone, so the
        // panel shows no arrows.
        if (zone_has_area(gi.selected_zone) && cell_in_region(col, row, p + 30, p + 39, 8, 10)) {
            back_to_zones();
            gi.zones_at_click.assign(1, gi.selected_zone);
            return consume();
        }
        // Unlike the cancel button, this one also works while repainting, and it empties the zones
        // under the click.
        if (cell_in_region(col, row, p + 13, p + 16, 11, 13)) {
            remove_zone(gi.selected_zone);
            select_zone(nullptr);
            back_to_zones();
            gi.zones_at_click.clear();
            return consume();
        }
    }
    if (cell_in_region(col, row, p, p + 40, 4, 19)) {
        enabler.mouse_right_click = false;
        return consume();
    }
    return false;
}
