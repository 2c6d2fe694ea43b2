// A creature reading a book: it fetches the book tagged to the event, takes
// the nearest free chair in the location's rooms (or reads where it stands
// when there is none), reads for 1500 to 3000 turns and takes in what the
// book holds.
#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/activity_work_seat.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_put_away.h"
#include "units/written_item_reading.h"
#include "world/world.h"

namespace {

constexpr int32_t BOOK_ROLE = 2;
constexpr int16_t PATH_GOAL_FETCH_BOOK = 193, PATH_GOAL_READER_SEAT = 194;

}  // namespace

bool activity_event_readst::is_over() const
{
    return zone_id == -1 || tagged_items.empty() || participants.figure_ids.empty();
}

int32_t activity_event_readst::get_unit_status(unitst *unit)
{
    return work_event_status(*this, zone_id, site_id, location_id, unit);
}

// Falls back to a bare "Read" when there is no tag, the book cannot be found or its name is empty.
void activity_event_readst::get_name(std::string &out, int32_t) const
{
    out = "Read";
    if (tagged_items.empty() || !tagged_items.front()) return;
    if (const itemst *book = find_work_item(tagged_items.front()->item_id)) {
        std::string name;
        book->get_full_name(name, 0, -1);
        if (!name.empty()) out += " " + name;
    }
}

// Takes one step per turn, chosen by whether the unit holds the book: without it, the unit walks
// to the book and picks it up; with it, it finds a seat, sits out the timer and finishes. A unit
// that loses the book midway goes back to fetching, while the seat flag and timer keep their
// state.
void activity_event_readst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    buildingst *place = zone_id == -1 ? nullptr : find_building(zone_id);
    auto *zone = place && place->get_type() == BUILDING_TYPE_CIVZONE ? static_cast<building_civzonest *>(place)
                                                                       : nullptr;
    activity_tagged_itemst *entry = first_tagged_item(*this, BOOK_ROLE);
    if (!zone || !find_in_id_vector_or_null(world.activities, activity_id) || !entry || entry->item_id == -1) {
        dismiss_activity_event(*this, true);
        return;
    }
    const int32_t book_id = entry->item_id;

    if (holds_work_item(unit, book_id)) {
        int16_t ux, uy, uz;
        get_unit_position(unit, ux, uy, uz);
        // The flag is set before choosing, so the search for a seat happens once for the event,
        // even when it yields no chair.
        if (!(work_flags & WORK_SEAT_CHOSEN)) {
            work_flags |= WORK_SEAT_CHOSEN;
            choose_work_seat(*this, site_id, location_id, unit, ux, uy, uz, false);
        }
        if (!building_uses.empty())
            if (buildingst *chair = find_building(building_uses.front()->building_id);
                chair && ux != -30000 && (ux != chair->centerx || uy != chair->centery || uz != chair->z)) {
                unit.set_path_goal(int16_t(chair->centerx), int16_t(chair->centery), int16_t(chair->z),
                                   PATH_GOAL_READER_SEAT);
                return;
            }
        // Drawn when reading starts. The remainder is at most 2147483646, and shifting it right by
        // 27 leaves 0 to 15, so the timer runs from 100 * 15 = 1500 to 100 * 30 = 3000.
        if (work_timer <= 0) work_timer = 100 * (15 + int32_t((mt_genrand() % 2147483647u) >> 27));
        // The turn that draws the timer counts too: with 1500 drawn, the value is 1 on the 1500th
        // turn, which falls through to the finish.
        if (work_timer-- != 1) return;

        if (itemst *book = find_work_item(book_id)) read_written_item(unit, *book);
        credit_work_sitting(unit, *zone);
        // Dismissing comes before putting away, so the event's link to the book is already
        // released when the unit lays it down.
        dismiss_activity_event(*this, true);
        put_away_hauled_item(unit, nullptr);
        return;
    }

    // From here on the unit does not hold the book. One that no longer exists ends the event.
    itemst *book = find_work_item(book_id);
    if (!book) {
        dismiss_activity_event(*this, true);
        return;
    }
    int16_t bx, by, bz;
    work_item_position(*book, bx, by, bz);
    if (bx == -30000) {
        // A book that is nowhere cannot be walked to.
        dismiss_activity_event(*this, true);
    } else if (bx == unit.pos.x && by == unit.pos.y && bz == unit.pos.z) {
        // Picking up needs the unit on the book's exact tile, level included; from anywhere else
        // it is only given a path there and tries again on a later turn.
        take_work_item_in_hand(*this, *entry, unit, *book);
    } else {
        unit.set_path_goal(bx, by, bz, PATH_GOAL_FETCH_BOOK);
    }
}
