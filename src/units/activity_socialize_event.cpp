// Socializing at a location: the unit's turn in the gathering and the drink
// orders it places with the location's workers.
#include "units/activity_socialize_event.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "history/abstract_building.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/personality.h"
#include "units/proposers/location_outings.h"
#include "units/unit.h"
#include "units/activity_visit_agenda.h"
#include "units/unit_gear.h"
#include "units/unit_meetings.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Runs one unit's turn at a gathering held in a location's zone and sometimes turns that turn into
// drink orders with the workers there. The turn first checks that the zone and activity still
// exist, then the unit's visit agenda, then signs the unit up and walks it into the zone; ordering
// is considered last, once it stands inside. Orders are gated by the unit's wish to drink, its
// hands and its open orders, then go to staffed occupations whose worker is in the same zone.
// Goblets and drinks are looked up across the location's zones but not reserved here.
constexpr int16_t PATH_GOAL_SOCIALIZE = 188;
// The timer is compared with >=, so in keepstead mode a thirst of exactly 19000 already counts,
// while in other modes the same unit waits until 57600.
constexpr int32_t THIRST_KEEPSTEAD = 19000, THIRST_ELSEWHERE = 57600;
constexpr int32_t IMMODERATION_THRESHOLD = 60;
// A drink's kind is worth 1 before its material counts.
constexpr int32_t DRINK_KIND_VALUE = 1;

// Claimed, removed, in a building, in a construction, encased, owned,
// forbidden, dumped, burning, melting: not to be handed to a customer.
constexpr uint32_t UNAVAILABLE_ITEM = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                      ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED |
                                      ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT;
// What a goblet's holder must not be; a drink's holder also not in a building.
constexpr uint32_t UNAVAILABLE_GOBLET_HOLDER = (UNAVAILABLE_ITEM & ~ITEM_FLAG_IN_BUILDING) | ITEM_FLAG_IN_CONTAINER;
constexpr uint32_t UNAVAILABLE_DRINK_HOLDER = UNAVAILABLE_GOBLET_HOLDER | ITEM_FLAG_IN_BUILDING;

// An x of -30000 stands for no position. The callers preset it, so a thing without a place on the
// map counts as outside, and the zone's tile map is not asked about that coordinate.
bool in_zone(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
    return x != -30000 && get_map_tile_byte(zone, x, y, z) != 0;
}

bool unit_in_zone(const unitst &unit, const building_civzonest &zone)
{
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    return in_zone(zone, x, y, z);
}

bool item_in_any_zone(const itemst &item, const std::vector<building_civzonest *> &zones)
{
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    for (const building_civzonest *zone : zones)
        if (in_zone(*zone, x, y, z)) return true;
    return false;
}

// Walks the whole list of items in play and stops at the first match. The goblet may lie loose or
// in one container; a container that is itself inside another rules it out, while one that is part
// of a building is accepted.
bool goblet_on_offer(const std::vector<building_civzonest *> &zones)
{
    for (itemst *item : world.items.play_items) {
        if (!item || item->get_type() != ITEM_TYPE_GOBLET || (item->flags & UNAVAILABLE_ITEM)) continue;
        if (item->flags & ITEM_FLAG_IN_CONTAINER) {
            const itemst *holder = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
            if (!holder || (holder->flags & UNAVAILABLE_GOBLET_HOLDER)) continue;
        }
        if (item_in_any_zone(*item, zones)) return true;
    }
    return false;
}

// The materials of the drinks kept in the zones, each once, at most 20.
std::vector<std::pair<int16_t, int32_t>> drinks_on_offer(const std::vector<building_civzonest *> &zones)
{
    // Zones are the outer loop, so the list runs by zone and then by item order. The limit is
    // tested before each item, which means later zones add nothing once 20 different materials are
    // found.
    std::vector<std::pair<int16_t, int32_t>> offered;
    for (const building_civzonest *zone : zones)
        for (itemst *item : world.items.play_items) {
            if (offered.size() >= size_t(SOCIALIZE_MAX_DRINK_KINDS)) return offered;
            if (!item || item->get_type() != ITEM_TYPE_DRINK || (item->flags & UNAVAILABLE_ITEM)) continue;
            // A drink without a container is not offered. The position is then taken from the
            // container, and it is the container that must lie in the zone.
            const itemst *holder = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
            if (!holder || (holder->flags & UNAVAILABLE_DRINK_HOLDER)) continue;
            int16_t x = -30000, y = -30000, z = -30000;
            holder->get_map_position(x, y, z);
            if (!in_zone(*zone, x, y, z)) continue;
            const std::pair<int16_t, int32_t> material{item->get_mat_type(), item->get_mat_index()};
            if (std::find(offered.begin(), offered.end(), material) == offered.end()) offered.push_back(material);
        }
    return offered;
}

bool holds_goblet(const unitst &unit)
{
    // Only a goblet in the weapon inventory mode counts; one carried in another mode does not stop
    // the unit from ordering.
    return std::any_of(unit.inventory.begin(), unit.inventory.end(), [](const unit_inventory_itemst *entry) {
        return entry && entry->mode == INVENTORY_WEAPON && entry->item && entry->item->get_type() == ITEM_TYPE_GOBLET;
    });
}

bool waits_on_order(const occupationst &occupation, const unitst &unit)
{
    return std::any_of(occupation.entries.begin(), occupation.entries.end(), [&](const auto &order) {
        return order->is_open() && order->customer_unit_id == unit.id;
    });
}

// The drink the unit likes best when it is on offer, else any offered one.
std::pair<int16_t, int32_t> chosen_drink(const unitst &unit, const std::vector<std::pair<int16_t, int32_t>> &offered)
{
    if (unit.current_soul) {
        const auto &likes = unit.current_soul->preferences;
        // The search runs from the last preference back and stops at the first one that names a
        // drink. If that drink is not on offer, earlier drink preferences are not tried and the
        // choice falls to chance.
        for (auto it = likes.rbegin(); it != likes.rend(); ++it) {
            const unit_preference *like = *it;
            if (!like || like->type != UNIT_PREFERENCE_FOOD || like->ids[0] != ITEM_TYPE_DRINK) continue;
            const std::pair<int16_t, int32_t> liked{int16_t(like->ids[2]), like->ids[3]};
            if (std::find(offered.begin(), offered.end(), liked) != offered.end()) return liked;
            break;
        }
    }
    // The list must not be empty, since an index is drawn below its size; place_drink_orders skips
    // the worker before calling when nothing is on offer.
    return offered[random_below(uint32_t(offered.size()))];
}

}  // namespace

std::vector<building_civzonest *> location_activity_zones(int32_t site_id, int32_t location_id)
{
    std::vector<building_civzonest *> zones;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE]) {
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        // The type test just above is what permits the unchecked cast.
        auto *zone = static_cast<building_civzonest *>(b);
        if (zone->site_id == site_id && zone->location_id == location_id && zone->type != CIVZONE_TYPE_BEDROOM)
            zones.push_back(zone);
    }
    return zones;
}

std::vector<occupationst *> location_occupations(int32_t site_id, int32_t location_id)
{
    std::vector<occupationst *> found;
    for (occupationst *o : world.occupations)
        if (o && o->site_id == site_id && o->location_id == location_id) found.push_back(o);
    return found;
}

bool wants_a_drink(const unitst &unit)
{
    // A unit without a soul does not want a drink here, however thirsty it is, because the needs
    // and the temper below are read from the soul.
    if (!unit.current_soul) return false;
    for (const need_entryst *need : unit.current_soul->personality.need)
        if (need && need->type == NEED_DRINK_ALCOHOL && need->level < 0) return true;
    if (unit.thirst_timer >= (gamemode == GAMEMODE_KEEPSTEAD ? THIRST_KEEPSTEAD : THIRST_ELSEWHERE)) return true;
    // The temper is a last resort, tried on one turn in ten, and both facet rolls must succeed. If
    // a single roll succeeded half the time, the result would be 1/10 x 1/2 x 1/2, or one call in
    // 40. A need or thirst returns earlier and draws no random number.
    if (!unit.syndromes.empty() || !random_one_in(10)) return false;
    const personalityst &temper = unit.current_soul->personality;
    return temper.roll_facet_above(FACET_IMMODERATION, IMMODERATION_THRESHOLD) &&
           temper.roll_facet_above(FACET_IMMODERATION, IMMODERATION_THRESHOLD);
}

int32_t place_drink_orders(unitst &unit, const building_civzonest &zone, int32_t site_id, int32_t location_id)
{
    if (!wants_a_drink(unit) || holds_goblet(unit)) return 0;
    const std::vector<occupationst *> posts = location_occupations(site_id, location_id);
    // One still waiting on an order here orders nothing more, whichever
    // worker it waits on.
    for (const occupationst *occupation : posts)
        if (occupation->unit_id != -1 && waits_on_order(*occupation, unit)) return 0;
    // The zones are gathered once, after the cheap refusals, and serve for each post below.
    const std::vector<building_civzonest *> zones = location_activity_zones(site_id, location_id);
    int32_t placed = 0;
    for (occupationst *occupation : posts) {
        if (occupation->unit_id == -1) continue;
        const unitst *worker = find_in_id_vector(world.units_all, occupation->unit_id);
        // The worker must be in the customer's own zone, whereas the goblet and the drink may be
        // in another zone of the same location.
        if (!worker || (worker->flags1 & UNIT_FLAGS1_INACTIVE) || worker->counters_over_limits() ||
            !unit_in_zone(*worker, zone))
            continue;
        if (!goblet_on_offer(zones)) continue;
        const auto offered = drinks_on_offer(zones);
        if (offered.empty()) continue;
        // The drink is chosen anew for each post, so a unit without a matching preference may
        // order different drinks from two workers.
        const auto drink = chosen_drink(unit, offered);
        auto order = std::make_unique<service_orderst>();
        order->item_type = ITEM_TYPE_DRINK;
        order->item_subtype = -1;
        order->mat_type = drink.first;
        order->mat_index = drink.second;
        order->customer_hfid = unit.hist_figure_id;
        order->customer_unit_id = unit.id;
        order->price = DRINK_KIND_VALUE;
        order->order_year = year;
        order->order_tick = season_count;
        // Ownership of the order passes to the occupation; the local pointer is empty afterwards
        // and must not be used.
        occupation->add_order(std::move(order));
        ++placed;
    }
    return placed;
}

void location_socialize_eventst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    // An unset id, a missing building and a building that is not a civzone all end up as null, so
    // the one test below covers the three cases.
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    activity_entryst *entry = find_in_id_vector(world.activities, activity_id);
    if (!zone || !entry) {
        // This ends the event itself, since nobody can gather without its zone or entry; `leave`
        // below withdraws just this unit.
        dismiss_activity_event(*this, true);
        return;
    }
    const auto leave = [&] {
        remove_activity_participant(participants, unit.hist_figure_id);
        // The binary search needs the unit's activity ids in ascending order. The equality test
        // keeps a neighbouring id from being erased when this one is absent.
        const auto at = std::lower_bound(unit.activities.begin(), unit.activities.end(), activity_id);
        if (at != unit.activities.end() && *at == activity_id) unit.activities.erase(at);
    };
    if (unit_visit_recordst *agenda = visit_record_of(unit)) {
        // The agenda is expired before it is questioned, so the answer reflects its state now. A
        // unit without a visit record skips this and may stay.
        expire_visit_agenda(*agenda);
        if (!visit_agenda_wants(*agenda, {VISIT_STEP_SOCIALIZE, VISIT_STEP_PERFORM, VISIT_STEP_MINGLE})) {
            leave();
            return;
        }
    }
    // The unit joins before it has arrived, so it is a participant while still walking; if no way
    // leads to the zone, `leave` undoes this.
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);
    if (!unit_in_zone(unit, *zone)) {
        if (!go_to_zone_tile(unit, *zone, PATH_GOAL_SOCIALIZE)) leave();
        return;
    }
    // Ordering needs the location itself; without it the gathering goes on.
    world_sitest *site = world.world_data ? world.world_data->find_site(zone->site_id) : nullptr;
    if (!site || !find_site_building(*site, zone->location_id)) return;
    // The one-in-five draw comes first, so a number is drawn even for a unit that could not order.
    if (random_one_in(5) && unit.current_soul && unit.can_learn() && unit.not_child_or_baby())
        place_drink_orders(unit, *zone, zone->site_id, zone->location_id);
}
