/*
 * Changes the links and movement state of a unit: its grip, vehicle, leading and riding links, its
 * path and its fall, and files messages about it. Links recorded on both sides are undone on both,
 * with the other unit or item looked up by id and passed over if it is not found. The vehicle item
 * id is shared by two flag bits and has to outlast the first release. Messages depend on whether
 * the unit is the adventurer in adventure mode, which sets both the verb form and the default
 * brightness.
 */
#include "units/actions/unit_links.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_VEHICLE_LINK_A = 1u << 20;
constexpr uint32_t UNIT_FLAGS3_VEHICLE_LINK_B = 1u << 19;
constexpr uint32_t LINK_FLAGS1_MOUNT_SEAT_OTHER = 1u << 24;
constexpr uint32_t LINK_FLAGS4_MOUNT_SEAT_1 = 1u << 18;
constexpr int32_t GENERAL_REF_VEHICLE_RIDER = 57;

void release_vehicle_link(unitst &u, uint32_t bit)
{
    // A bit that is not set means nothing to release, so repeated calls do no harm to the other
    // link.
    if (!(u.flags3 & bit)) return;
    u.flags3 &= ~bit;
    if (u.vehicle_item_id != -1)
        if (itemst *item = find_item_by_id(world.items.all_items, u.vehicle_item_id))
            item->remove_general_ref(GENERAL_REF_VEHICLE_RIDER, u.id);
    // Both bits share one item id. If both are set, releasing A keeps the id so that releasing B
    // can still find the item; the second release sets it to -1.
    if (!(u.flags3 & (UNIT_FLAGS3_VEHICLE_LINK_A | UNIT_FLAGS3_VEHICLE_LINK_B))) u.vehicle_item_id = -1;
}

}  // namespace

void set_unit_hold(unitst &u, int16_t x, int16_t y, int16_t z)
{
    u.climb_hold.pos.x = x;
    u.climb_hold.pos.y = y;
    u.climb_hold.pos.z = z;
}

void clear_unit_hold(unitst &u) { set_unit_hold(u, -30000, -30000, -30000); }

void release_unit_held_item(unitst &u)
{
    if (u.climb_hold.item_id == -1) return;
    // The id is cleared below even when the item no longer exists, so the grip never keeps a dead
    // id.
    if (itemst *item = find_item_by_id(world.items.all_items, u.climb_hold.item_id))
        item->remove_general_ref(GENERAL_REF_UNIT_CLIMBER, u.id);
    u.climb_hold.item_id = -1;
}

void reset_unit_run(unitst &u)
{
    u.step_direction = 0;
    u.momentum = 0;
}

bool is_adventurer_form(const unitst &u) { return gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u; }

void report_unit_message(unitst &u, int16_t type, const std::string &text, int16_t color, int32_t bright, int16_t x,
                         int16_t y, int16_t z)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = color;
    request.bright = bright < 0 ? uint8_t(is_adventurer_form(u)) : uint8_t(bright);
    request.pos = {x, y, z};
    request.display_time = 2000;
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}

std::string unit_sentence_start(const unitst &u, const char *second_person_verb, const char *verb)
{
    std::string text;
    u.get_name_for_text(text, true, true, true);
    text += is_adventurer_form(u) ? second_person_verb : verb;
    return text;
}

void move_unit_onto(unitst &u, int16_t x, int16_t y, int16_t z)
{
    // Occupancy is tested before the move, while the tile still shows who was there beforehand. A
    // unit already prone skips the knock down.
    if ((world.get_occupancy(x, y, z) & OCC_UNIT) && !(u.flags1 & UNIT_FLAGS1_PRONE)) {
        u.remove_occupancy();
        u.knock_down();
    }
    u.move_to_tile(x, y, z, true);
    // The three path vectors run in parallel and must have equal lengths, since only the first
    // bounds the loop. If the first two entries both name the new tile, n is 2 and both go.
    size_t n = 0;
    while (n < u.path_x.size() && u.path_x[n] == u.pos.x && u.path_y[n] == u.pos.y && u.path_z[n] == u.pos.z) ++n;
    if (n == 0) return;
    u.path_x.erase(u.path_x.begin(), u.path_x.begin() + ptrdiff_t(n));
    u.path_y.erase(u.path_y.begin(), u.path_y.begin() + ptrdiff_t(n));
    u.path_z.erase(u.path_z.begin(), u.path_z.begin() + ptrdiff_t(n));
}

void unit_fall(unitst &u)
{
    if (u.check_tile_hazards()) return;
    u.remove_occupancy();
    u.knock_down();
}

void end_leading_and_ride(unitst &u)
{
    if (u.leading_unit_id != -1) {
        // The other side is cleared only if it still points back here, so a link it has since made
        // with another unit survives.
        if (unitst *animal = find_unit_by_id(world.units_all, u.leading_unit_id))
            if (animal->led_by_unit_id == u.id) animal->led_by_unit_id = -1;
        u.leading_unit_id = -1;
    }
    if (u.led_by_unit_id != -1) {
        if (unitst *leader = find_unit_by_id(world.units_all, u.led_by_unit_id))
            if (leader->leading_unit_id == u.id) leader->leading_unit_id = -1;
        u.led_by_unit_id = -1;
    }
    if (u.flags1 & UNIT_FLAGS1_RIDING) {
        if (unitst *mount = find_unit_by_id(world.units_all, u.mount_link_id)) {
            // The seat decides which flag on the mount is cleared, so it must be read before it is
            // reset below. Only this unit's own ride ends; units riding on it are not touched.
            if (u.mount_seat == 1)
                mount->flags4 &= ~LINK_FLAGS4_MOUNT_SEAT_1;
            else
                mount->flags1 &= ~LINK_FLAGS1_MOUNT_SEAT_OTHER;
        }
        std::erase(world.riders, &u);
        u.flags1 &= ~UNIT_FLAGS1_RIDING;
        u.mount_link_id = -1;
        u.mount_seat = 0;
    }
}

void unitst::cancel_all_actions()
{
    // Actions are marked as none and stay in the list, so its size and pointers do not change
    // here.
    for (unit_actionst *a : actions) a->kind = UNIT_ACTION_NONE;
}

void unitst::release_item_link_a() { release_vehicle_link(*this, UNIT_FLAGS3_VEHICLE_LINK_A); }
void unitst::release_item_link_b() { release_vehicle_link(*this, UNIT_FLAGS3_VEHICLE_LINK_B); }

void unitst::release_all_links()
{
    clear_pair_links();
    clear_target_link();
    release_item_link_a();
    release_item_link_b();
}

// A step of the grip code, filled where that lives.
void make_jump_projectile(unitst &, int32_t, int32_t, int32_t) {}
