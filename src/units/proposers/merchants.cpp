// Merchants walk to the first finished trade depot, tell of their arrival
// once, and unload there; without a depot they say so once per visit.

#include <string>

#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/visit_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Turns the state of a caravan's visit record into one proposal per call for the unit asking.
// States 3 and 4 are answered first because they need no depot; lower states look up a depot, walk
// the unit to it and then offer unloading. The record is shared by the caravan's units, so a state
// change or a set told mark made by one of them is what keeps the others from announcing the same
// thing again.
constexpr int16_t ANNOUNCEMENT_MERCHANTS_ARRIVED = 242;
constexpr int16_t ANNOUNCEMENT_NO_DEPOT = 243;
constexpr int32_t CARAVAN_TRIBUTE = 1 << 8;

// List order decides, not distance, so units asking while the list and depots are unchanged get
// the same depot.
buildingst *first_usable_depot()
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT])
        if (b && trade_depot_usable(*b)) return b;
    return nullptr;
}

bool is_wagon(const unitst &u) { return u.flags3 & UNIT_FLAGS3_WAGON; }

bool near_depot(const unitst &u, const buildingst &depot)
{
    if (u.pos.z != depot.z) return false;
    const int32_t dx = u.pos.x - depot.centerx, dy = u.pos.y - depot.centery;
    // A wagon is measured by a square and others by truncated distance: an offset of (4, 4) is
    // near for a wagon, but gives 5 for a walker and is too far, while (3, 2) gives 3 and is near.
    if (is_wagon(u)) return dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4;
    return planar_distance(dx, dy) < 4;
}

void announce(int16_t type, const std::string &text, int16_t x, int16_t y, int16_t z)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = 6;
    request.bright = 1;
    request.pos = {x, y, z};
    add_announcement(world.reports, text, request);
}

bool hauls_something(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory)
        if (e->mode == INVENTORY_HAULED) return true;
    return false;
}

} // namespace

bool trade_depot_usable(const buildingst &depot)
{
    if (depot.get_stage() != depot.get_stage_count()) return false;
    const building_itemst *first = depot.contained_items.empty() ? nullptr : depot.contained_items[0];
    // A depot with no contained items, or a null first entry, passes this test.
    return !(first && first->item && (first->item->flags & ITEM_FLAG_FORBID));
}

void unitst::propose_merchant_step(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    caravan_recordst *visit = find_caravan_for_unit(plotinfo, *this);
    if (!visit) return;
    if (visit->state == 3) {
        choice.offer(BEHAVIOUR_LOAD_TRADE_GOODS, PRIORITY_MAIN);
        return;
    }
    if (visit->state == 4) {
        // A wagon gets no proposal from here in this state.
        if (!is_wagon(*this)) choice.offer(BEHAVIOUR_LEAVE_MAP, PRIORITY_MAIN);
        return;
    }
    if (visit->state > 2) return;

    buildingst *depot = first_usable_depot();
    if (!depot) {
        if (visit->told) return;
        // Marked before announcing, so the one notice is used up even when the settings hide that
        // announcement type.
        visit->told = 1;
        announce(ANNOUNCEMENT_NO_DEPOT,
                 (visit->flags & CARAVAN_TRIBUTE) ? "A trade depot is requiered for the delivery of the tribute."
                                                  : "The merchants need a trade depot to unload their goods.",
                 pos.x, pos.y, pos.z);
        return;
    }
    const bool near = near_depot(*this, *depot);
    const int16_t cx = (int16_t)depot->centerx, cy = (int16_t)depot->centery, cz = (int16_t)depot->z;
    if (near && visit->state == 1) {
        visit->state = 2;
        // A tribute caravan tells of itself with its report, which the
        // keepstead's report list does not keep yet.
        if (!(visit->flags & CARAVAN_TRIBUTE))
            announce(ANNOUNCEMENT_MERCHANTS_ARRIVED, "Merchants have arrived and are unloading their goods.", cx, cy,
                     cz);
    }
    // The destination is compared, not the position: once the unit is headed for the tile at
    // centre y minus 1, later calls fall through to the nearness test instead of offering the walk
    // again.
    if (!is_wagon(*this) && !(target_pos.x == cx && target_pos.y == cy - 1 && target_pos.z == cz)) {
        if (choice.offer(BEHAVIOUR_GO_NEAR_POINT, PRIORITY_MAIN)) choice.x = cx, choice.y = int16_t(cy - 1), choice.z = cz;
        return;
    }
    if (!near) return;
    unitst *unloaded = this;
    if (!is_wagon(*this)) {
        // A walker unloads the unit it follows if that can be found, else itself, and then only
        // while it hauls something.
        unloaded = find_unit_by_id(world.units_all, leading_unit_id);
        if (!unloaded) {
            if (!hauls_something(*this)) return;
            unloaded = this;
        }
    }
    if (choice.offer(BEHAVIOUR_UNLOAD_TRADE_GOODS, PRIORITY_MAIN)) {
        choice.target_building = depot;
        choice.target_unit = unloaded;
    }
}
