// A location's worker serving one drink order: claiming a goblet and a drink
// in the location's zones, filling the goblet, carrying it to the customer
// and handing it over; and the worker's behaviour that takes an open order up.
#include "units/activity_service_event.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/occupation.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/item_type_name.h"
#include "units/activity_socialize_event.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/profession_label.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_eating.h"
#include "units/unit_knowledge.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A behaviour proposer finds the unit's running serving or opens one for an open order, and the
// event's turn then moves it on step by step. No step counter is stored: each turn reads the stage
// from the event's tagged items, from what the worker hauls and from whether the goblet holds
// something. Tagged items carry a claim flag and a reference back to the event, which keeps other
// searches off them until they are released. Each way out, delivery included, goes through
// dismiss, which frees the tags, ends the event and stamps the order.
constexpr int16_t PATH_GOAL_SERVE_ORDER = 192;
constexpr int32_t SERVICE_ORDER_SERVED = 1;  // bit of the order's flags
constexpr int32_t SERVING_THIRST_DRINKS_AT_ONCE = 19900;
// An order taken longer ago than this is taken again by another.
constexpr int32_t SERVICE_ORDER_TAKEN_LIMIT = 8399;
constexpr int32_t SERVING_TICKS_PER_YEAR = 403200;
// Two years, 806400 ticks; a rumour of exactly that age no longer counts as fresh.
constexpr int32_t SERVING_RUMOUR_FRESH_TICKS = 2 * SERVING_TICKS_PER_YEAR;
constexpr int16_t ANNOUNCEMENT_SERVICE_ORDER_DELIVERY = 304;
constexpr int16_t ANNOUNCEMENT_SERVICE_ORDER_RUMOR_RECEIVED = 323;
constexpr int32_t SERVING_TILES_PER_EMBARK_TILE = 48;

// Claimed, removed, in a building, owned, forbidden, in a construction,
// encased, dumped, burning, melting.
constexpr uint32_t SERVING_ITEM_NOT_AVAILABLE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                        ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED |
                                        ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT;
// A goblet may lie in a container that is part of a building, so that bit is taken out, but the
// container may not itself sit inside another one.
constexpr uint32_t SERVING_GOBLET_HOLDER_NOT_AVAILABLE = (SERVING_ITEM_NOT_AVAILABLE & ~ITEM_FLAG_IN_BUILDING) | ITEM_FLAG_IN_CONTAINER;
// For drinks the building bit is put back, so a container that is part of a building is refused as
// a source.
constexpr uint32_t SERVING_DRINK_HOLDER_NOT_AVAILABLE = SERVING_GOBLET_HOLDER_NOT_AVAILABLE | ITEM_FLAG_IN_BUILDING;

bool serving_in_zone(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
    // An x of -30000 marks a position that was never filled in, and the test must come before the
    // tile lookup.
    return x != -30000 && get_map_tile_byte(zone, x, y, z) != 0;
}

bool serving_item_in_zone(const itemst &item, const building_civzonest &zone)
{
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    return serving_in_zone(zone, x, y, z);
}

itemst *serving_goblet_in_zones(const std::vector<building_civzonest *> &zones)
{
    // The zones form the outer loop, so a goblet in an earlier zone wins over one in a later zone,
    // whatever the distance to the worker. Contents do not rule a goblet out here; fetch_goblet
    // empties it when it is picked up.
    for (const building_civzonest *zone : zones)
        for (itemst *item : world.items.play_items) {
            if (!item || item->get_type() != ITEM_TYPE_GOBLET || (item->flags & SERVING_ITEM_NOT_AVAILABLE)) continue;
            if (item->flags & ITEM_FLAG_IN_CONTAINER) {
                const itemst *holder = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
                // A goblet flagged as contained but without a reference to its holder is passed
                // over, since the holder's state cannot be checked.
                if (!holder || (holder->flags & SERVING_GOBLET_HOLDER_NOT_AVAILABLE)) continue;
            }
            if (serving_item_in_zone(*item, *zone)) return item;
        }
    return nullptr;
}

itemst *serving_drink_in_zones(const std::vector<building_civzonest *> &zones, const service_orderst &order)
{
    for (const building_civzonest *zone : zones)
        for (itemst *item : world.items.play_items) {
            if (!item || item->get_type() != ITEM_TYPE_DRINK || (item->flags & SERVING_ITEM_NOT_AVAILABLE)) continue;
            // Material type and index must both match the order; no substitute drink is offered.
            if (item->get_mat_type() != order.mat_type || item->get_mat_index() != order.mat_index) continue;
            const itemst *holder = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
            // A drink without a container is refused, and the zone test uses the container's
            // position, not the drink's.
            if (!holder || (holder->flags & SERVING_DRINK_HOLDER_NOT_AVAILABLE) || !serving_item_in_zone(*holder, *zone)) continue;
            return item;
        }
    return nullptr;
}

activity_tagged_itemst *serving_tag_of_role(activity_eventst &event, int32_t role)
{
    for (activity_tagged_itemst *tag : event.tagged_items)
        if (tag && tag->role == role) return tag;
    return nullptr;
}

// Events keep item ids, not pointers, so an item that has gone since the last turn shows up here
// as null.
itemst *serving_world_item(int32_t id) { return id == -1 ? nullptr : find_item_by_id(world.items.all_items, id); }

// The item is marked in use by the event and linked back to it.
void serving_link_item(itemst &item, const activity_eventst &event)
{
    // The item's reference list holds this object from here on, and serving_release_tags deletes
    // it. Both ids are stored because one activity can have several events.
    auto *ref = new general_ref_activity_eventst();
    ref->activity_id = event.activity_id;
    ref->event_id = event.event_id;
    item.general_refs.push_back(ref);
    item.flags |= ITEM_FLAG_CLAIMED;
}

void serving_tag_item(activity_eventst &event, itemst &item, int32_t role)
{
    // The event owns the tag and stores the item by id. A non-empty tag list also tells
    // process_unit that claiming has already been done.
    auto *tag = new activity_tagged_itemst();
    tag->role = role;
    tag->item_id = item.id;
    event.tagged_items.push_back(tag);
    serving_link_item(item, event);
}

// The tagged items lose their link to the event and are free again.
void serving_release_tags(activity_eventst &event)
{
    for (activity_tagged_itemst *tag : event.tagged_items) {
        // A tag whose id was set to -1 after pouring finds no item, so the drink now in the goblet
        // is left alone.
        itemst *item = tag ? serving_world_item(tag->item_id) : nullptr;
        if (!item) continue;
        auto &refs = item->general_refs;
        // Walking backwards lets an entry be erased without shifting those still to be visited.
        // References that belong to other events stay.
        for (size_t i = refs.size(); i-- > 0;) {
            auto *ref = dynamic_cast<general_ref_activity_eventst *>(refs[i]);
            if (!ref || ref->activity_id != event.activity_id || ref->event_id != event.event_id) continue;
            delete ref;
            refs.erase(refs.begin() + std::ptrdiff_t(i));
        }
        item->flags &= ~ITEM_FLAG_CLAIMED;
    }
    // Tag pointers taken earlier are dead after this, so callers must not touch a tag once the
    // event is released or dismissed. A second release finds an empty list and does nothing.
    for (activity_tagged_itemst *tag : event.tagged_items) delete tag;
    event.tagged_items.clear();
}

unit_inventory_itemst *serving_first_hauled(unitst &unit)
{
    // The entry found may have a null item, so callers test both the entry and its item.
    for (unit_inventory_itemst *entry : unit.inventory)
        if (entry && entry->mode == INVENTORY_HAULED) return entry;
    return nullptr;
}

bool serving_item_at_unit(const itemst &item, const unitst &unit)
{
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    // The tile must match exactly, height included. Testing for -30000 keeps an unplaced item from
    // matching a unit that is unplaced too.
    return x != -30000 && x == unit.pos.x && y == unit.pos.y && z == unit.pos.z;
}

void serving_walk_to(unitst &unit, const itemst &item)
{
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    unit.set_path_goal(x, y, z, PATH_GOAL_SERVE_ORDER);
}

// The outdoor temperature of the map's world square as a creature meets it
// there, three quarters of the season's, raised to the body's scale.
uint16_t serving_outdoor_temperature(int16_t x, int16_t y)
{
    if (!world.world_data) return 10000;
    // Map tiles become embark tiles of 48, and 16 of those make one world square: with region_x 33
    // and x 100, 33 + 2 = 35, and 35 / 16 gives square 2.
    const int32_t sx = (world.region_x + x / SERVING_TILES_PER_EMBARK_TILE) / 16;
    const int32_t sy = (world.region_y + y / SERVING_TILES_PER_EMBARK_TILE) / 16;
    const int32_t product = world.world_data->get_seasonal_temperature(sx, sy, 0) * 3 / 4;
    // A seasonal value of 20 becomes 15 and returns 10015. Products below -10000 are cut to 0,
    // because a negative sum would wrap around to a huge unsigned temperature.
    return uint16_t(product < -10000 ? 0 : product + 10000);
}

// A tile next to the customer the worker can reach and stand on, sheltered
// (designation bit 15) or not too hot or cold for it; false when none.
bool serving_tile_by_customer(unitst &worker, int16_t cx, int16_t cy, int16_t cz, int16_t &tx, int16_t &ty)
{
    std::vector<std::pair<int16_t, int16_t>> tiles;
    // The eight neighbours on the customer's own level are tried, never the customer's tile. Each
    // must be both reachable and open to stepping on, and shelter or zero discomfort then admits
    // it.
    for (int16_t x = int16_t(cx - 1); x <= cx + 1; ++x)
        for (int16_t y = int16_t(cy - 1); y <= cy + 1; ++y) {
            if (x == cx && y == cy) continue;
            if (!worker.can_reach_tile(x, y, cz, false) || !worker.can_step_to(x, y, cz, false)) continue;
            const bool sheltered = (get_tile_designation(world, x, y, cz) & (1u << 15)) != 0;
            if (sheltered || worker.get_climate_discomfort(serving_outdoor_temperature(x, y)) == 0) tiles.emplace_back(x, y);
        }
    if (tiles.empty()) return false;
    // The draw is made afresh on each call, so a worker still on the way may be given another
    // neighbouring tile next turn. The list must not be empty here.
    const auto &pick = tiles[random_below(uint32_t(tiles.size()))];
    tx = pick.first;
    ty = pick.second;
    return true;
}

}  // namespace

// Merges what the customer has heard into player_rumours and returns how many of the merged
// entries count as new and fresh. The sources are the figure's own knowledge, its cultural
// identity, the entities it is a member of and the unit's own topics. A customer without a
// historical figure brings just the last of these. The merge happens even when the result is 0.
int32_t count_brought_rumours(const unitst &customer, std::vector<dated_referencest *> &player_rumours)
{
    std::vector<const std::vector<dated_referencest *> *> sources;
    const history_figurest *figure =
        customer.hist_figure_id == -1 ? nullptr : world.history.find_figure(customer.hist_figure_id);
    if (figure) {
        if (figure->info && figure->info->knowledge) sources.push_back(&figure->info->knowledge->known_topics);
        if (const cultural_identityst *identity =
                find_entity_by_id(world.cultural_identities, customer.cultural_identity))
            sources.push_back(&identity->knowledge);
        for (const histfig_entity_linkst *link : figure->entity_links)
            if (link && link->get_type() == HISTFIG_ENTITY_LINK_MEMBER)
                if (const historical_entityst *entity = get_entity_by_id(world.entities, link->entity_id))
                    sources.push_back(&entity->knowledge);
    }
    sources.push_back(&customer.known_topics);
    int32_t count = 0;
    for (const std::vector<dated_referencest *> *list : sources)
        for (const dated_referencest *rumour : *list) {
            if (!rumour || (rumour->flags & 1)) continue;
            // A rumour dated later than the present moment is skipped.
            if (rumour->year > year || (rumour->year == year && rumour->tick > season_count)) continue;
            switch (rumour->kind) {
            case 0: case 1: case 3: case 7: case 8: case 9: case 10: case 13: case 14: case 15: case 16: case 17:
            case 25: break;
            default: continue;
            }
            // Every rumour of these kinds is heard, counted or not.
            if (knowledge_list_add_or_update(player_rumours, *rumour, year, season_count) != 0) continue;
            // Age is counted from the two qualifiers, read as year and tick, not from the rumour's
            // own date. In year 105 at tick 1000, qualifiers 103 and 2000 give 806400 - 1000 =
            // 805400, which is fresh; 103 and 1000 give 806400, which is not. The product is taken
            // in 64 bits so that very old dates do not overflow.
            const int64_t age = int64_t(year - rumour->qualifier1) * SERVING_TICKS_PER_YEAR + (season_count - rumour->qualifier2);
            if (age < SERVING_RUMOUR_FRESH_TICKS) ++count;
        }
    return count;
}

void activity_event_fill_service_orderst::get_name(std::string &out, int32_t) const
{
    occupationst *occupation = get_from_global_id_vector(occupation_id, world.occupations);
    const service_orderst *order = occupation ? occupation->find_order(order_id) : nullptr;
    // The order can vanish while the event is still listed, so a general name stands in for the
    // drink's.
    if (!order) {
        out = "Serve Customer";
        return;
    }
    std::string what;
    get_item_type_name(what, order->item_type, order->item_subtype, order->mat_type, order->mat_index, -1);
    out = "Serve " + what;
    capitalize_string_words(out);
}

void activity_event_fill_service_orderst::dismiss()
{
    // The tags go first, while the event's ids can still be matched against the items' references.
    // The order is stamped with the time of this attempt after success as well as failure; whether
    // it was served is told by its flag, which callers set beforehand. Callers return straight
    // after this call, since their tag pointers are no longer valid.
    serving_release_tags(*this);
    dismiss_activity_event(*this, true);
    occupationst *occupation = get_from_global_id_vector(occupation_id, world.occupations);
    if (service_orderst *order = occupation ? occupation->find_order(order_id) : nullptr) {
        order->attempt_year = year;
        order->attempt_tick = season_count;
    }
}

void activity_event_fill_service_orderst::process_unit(unit_situationst &, unitst &worker)
{
    occupationst *occupation = get_from_global_id_vector(occupation_id, world.occupations);
    service_orderst *order = occupation ? occupation->find_order(order_id) : nullptr;
    // The order is looked up again every turn, so one that was removed or has left state 0 ends
    // the serving here and frees what was claimed.
    if (!order || order->state != 0) return dismiss();

    // Claiming happens once, on the first turn. The goblet is tagged before the drink is sought,
    // so if no drink is found dismiss also gives the goblet back.
    if (tagged_items.empty()) {
        const std::vector<building_civzonest *> zones =
            location_activity_zones(occupation->site_id, occupation->location_id);
        itemst *goblet = serving_goblet_in_zones(zones);
        if (!goblet) return dismiss();
        serving_tag_item(*this, *goblet, SERVICE_ITEM_GOBLET);
        itemst *drink = serving_drink_in_zones(zones, *order);
        if (!drink) return dismiss();
        serving_tag_item(*this, *drink, SERVICE_ITEM_DRINK);
    }

    activity_tagged_itemst *goblet_tag = serving_tag_of_role(*this, SERVICE_ITEM_GOBLET);
    if (!goblet_tag) return dismiss();
    unit_inventory_itemst *hauled = serving_first_hauled(worker);
    itemst *goblet = serving_world_item(goblet_tag->item_id);
    if (hauled && hauled->item && hauled->item == goblet) {
        // A hauled goblet that holds nothing still has to be filled; one with contents is ready to
        // hand over. This works because fetch_goblet empties the goblet before it is hauled.
        if (!goblet->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) &&
            !goblet->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM)) {
            fill_goblet(worker, *goblet);
            return;
        }
        deliver(worker, *occupation, *order, *goblet);
        return;
    }
    // The item is copied out before its inventory entry is removed, and the removal needs an
    // index, hence the search. Putting it back in weapon mode frees the hauling slot, and the
    // worker goes on to the goblet in the same turn.
    if (hauled && hauled->item) {
        // Something else fills the hauling slot: it goes into a hand first.
        itemst *other = hauled->item;
        for (size_t i = 0; i < worker.inventory.size(); ++i)
            if (worker.inventory[i] == hauled) {
                worker.remove_inventory_item(int32_t(i));
                break;
            }
        worker.add_inventory_item(other, INVENTORY_WEAPON, -1, -1, false);
    }
    fetch_goblet(worker, *goblet_tag);
}

void activity_event_fill_service_orderst::fill_goblet(unitst &worker, itemst &goblet)
{
    activity_tagged_itemst *drink_tag = serving_tag_of_role(*this, SERVICE_ITEM_DRINK);
    itemst *drink = drink_tag ? serving_world_item(drink_tag->item_id) : nullptr;
    if (!drink) return dismiss();
    // The worker must stand on the drink's tile; until then each turn just renews the walk.
    if (!serving_item_at_unit(*drink, worker)) return serving_walk_to(worker, *drink);
    // One unit goes into the goblet: a stack of 25 is split into 1 poured and 24 left behind,
    // while a stack of 1 is moved whole.
    if (drink->get_stack_size() > 1) {
        itemst *poured = drink->split_off(1, false);
        if (!poured) return dismiss();
        poured->add_to_world_lists(true);
        move_item_into_container(*poured, goblet);
        // The rest of the stack stays where it is, no longer the event's.
        drink->remove_all_refs(3);
        drink->flags &= ~ITEM_FLAG_CLAIMED;
        // The tag stays in the list with no item, so process_unit does not claim again and a later
        // release cannot touch the remaining stack, which others may have claimed by then.
        drink_tag->item_id = -1;
    } else {
        // The old references are cleared before the move, so that clearing cannot strip the link
        // the goblet is about to get.
        drink->remove_all_refs(2);
        drink->flags &= ~ITEM_FLAG_CLAIMED;
        drink_tag->item_id = -1;
        move_item_into_container(*drink, goblet);
    }
}

void activity_event_fill_service_orderst::deliver(unitst &worker, occupationst &occupation, service_orderst &order,
                                                  itemst &goblet)
{
    unitst *customer = order.customer_unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, order.customer_unit_id);
    int16_t cx = -30000, cy = -30000, cz = -30000;
    if (customer) get_unit_position(*customer, cx, cy, cz);
    // With no customer able to take the drink, the order is marked served although nothing was
    // handed over, which keeps it from being taken up again.
    if (!customer || cx == -30000 || (customer->flags1 & UNIT_FLAGS1_INACTIVE) || customer->counters_over_limits()) {
        order.flags |= SERVICE_ORDER_SERVED;
        return dismiss();
    }
    // One step away counts as beside the customer, diagonals and the same tile included: from
    // 10,10 a customer at 11,9 can be served, one at 12,10 must be walked to.
    if (std::abs(worker.pos.x - cx) > 1 || std::abs(worker.pos.y - cy) > 1 || worker.pos.z != cz) {
        const building_civzonest *holding = nullptr;
        for (const building_civzonest *zone : location_activity_zones(occupation.site_id, occupation.location_id))
            if (serving_in_zone(*zone, cx, cy, cz)) {
                holding = zone;
                break;
            }
        int16_t tx = -30000, ty = -30000;
        // A customer who has left the location's zones, or has no usable tile around, ends this
        // attempt without the served mark. The proposer later decides whether the order is tried
        // again or closed.
        if (!holding || !serving_tile_by_customer(worker, cx, cy, cz, tx, ty)) return dismiss();
        worker.set_path_goal(tx, ty, cz, PATH_GOAL_SERVE_ORDER);
        return;
    }

    // The goblet is the customer's now, not the event's.
    serving_release_tags(*this);
    // The event's claim and the goblet's old references are removed before the customer receives
    // it, so the new holder gets a goblet that no serving still counts as its own.
    goblet.remove_all_refs(2);
    customer->add_inventory_item(&goblet, INVENTORY_WEAPON, -1, -1, false);
    if (gamemode != GAMEMODE_KEEPSTEAD) {
        // Outside keepstead mode the delivery is reported just to the adventurer being served, and
        // neither drinking at once nor rumours are handled.
        if (customer == world.adventurer &&
            is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_SERVICE_ORDER_DELIVERY)) {
            std::string server, text;
            get_profession_label(worker, server);
            capitalize_string_first_word(server);
            goblet.get_full_name(text, 0, 0);
            announcement_requestst request;
            request.type = ANNOUNCEMENT_SERVICE_ORDER_DELIVERY;
            request.color = 6;
            request.bright = 1;
            add_announcement(world.reports, server + " gives you " + text + ".", request);
        }
    } else {
        // A customer below this thirst keeps the full goblet in hand. The content is looked up
        // first and consumed after the loop, because eating may change the reference list being
        // walked.
        if (customer->thirst_timer >= SERVING_THIRST_DRINKS_AT_ONCE) {
            itemst *content = nullptr;
            for (general_refst *ref : goblet.general_refs)
                if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM) content = ref->get_item();
            if (content) eat_item(*customer, *content);
        }
        const history_figurest *figure =
            customer->hist_figure_id == -1 ? nullptr : world.history.find_figure(customer->hist_figure_id);
        historical_entityst *group = get_entity_by_id(world.entities, plotinfo.group_id);
        // Membership needs a link strength of at least 1. A customer without a historical figure
        // counts as an outsider.
        const bool one_of_ours =
            figure && figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) >= 1;
        if (!one_of_ours && group) {
            // The rumours enter the group's knowledge before the announcement setting is looked
            // at, so switching the message off does not lose them.
            const int32_t rumours = count_brought_rumours(*customer, group->knowledge);
            if (rumours >= 1 && is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_SERVICE_ORDER_RUMOR_RECEIVED)) {
                std::string text;
                get_profession_label(*customer, text);
                capitalize_string_first_word(text);
                // One rumour, two to four, and five or more each have their own wording; zero
                // gives no message.
                if (rumours == 1) {
                    text += " has shared a rumor from abroad.";
                } else if (rumours <= 4) {
                    text += " has shared a few rumors.";
                } else {
                    text += " has shared many tales from beyond ";
                    append_site_name(text, plotinfo.site_id, 0);
                    text += ".";
                }
                announcement_requestst request;
                request.type = ANNOUNCEMENT_SERVICE_ORDER_RUMOR_RECEIVED;
                request.color = 3;
                request.bright = 1;
                request.display_time = 2000;
                add_announcement(world.reports, text, request);
            }
        }
    }
    // The mark is set before dismiss, which finds no tags left to release and just ends the event
    // and stamps the order.
    order.flags |= SERVICE_ORDER_SERVED;
    dismiss();
}

void activity_event_fill_service_orderst::fetch_goblet(unitst &worker, activity_tagged_itemst &goblet_tag)
{
    itemst *goblet = serving_world_item(goblet_tag.item_id);
    if (!goblet) return dismiss();
    if (!serving_item_at_unit(*goblet, worker)) return serving_walk_to(worker, *goblet);
    // Anything already in the goblet is put down on the worker's tile. Were it left inside, the
    // next turn would take the goblet for filled and deliver the wrong contents.
    goblet->move_contents_to(worker.pos.x, worker.pos.y, worker.pos.z, false, nullptr);
    goblet->remove_all_refs(2);
    goblet_tag.state &= ~1;
    // The event's link and claim are set again after the references were cleared, so the goblet
    // stays reserved while it is carried.
    serving_link_item(*goblet, *this);
    worker.add_inventory_item(goblet, INVENTORY_HAULED, -1, -1, false);
}

// Creates the activity and ties both sides together by id: the worker's activity list lets later
// turns find the event, and the order's two server ids let other workers see that it is taken.
// Returns null if the event could not be added, in which case the order is left unmarked.
activity_event_fill_service_orderst *open_fill_service_order(unitst &worker, occupationst &occupation,
                                                             service_orderst &order)
{
    activity_entryst *activity = new_activity_entry(ACTIVITY_KIND_OCCUPATION);
    add_unique_to_binary_vector(activity->id, worker.activity_ids_b);
    auto *event = static_cast<activity_event_fill_service_orderst *>(
        activity->add_event(int16_t(ACTIVITY_EVENT_FILL_SERVICE_ORDER), -1));
    if (!event) return nullptr;
    event->server_hfid = worker.hist_figure_id;
    event->server_unit_id = worker.id;
    event->occupation_id = occupation.id;
    event->order_id = order.id;
    order.server_activity_id = activity->id;
    order.server_event_id = event->event_id;
    return event;
}

namespace {

// Finds the worker's own unfinished serving, so that a new one is not opened beside it. The type
// check is what makes the cast valid.
activity_event_fill_service_orderst *serving_running_event(const unitst &unit)
{
    for (int32_t id : unit.activity_ids_b) {
        activity_entryst *activity = get_from_global_id_vector(id, world.activities);
        if (!activity || activity->type != ACTIVITY_KIND_OCCUPATION) continue;
        for (activity_eventst *event : activity->events)
            if (event && event->get_type() == ACTIVITY_EVENT_FILL_SERVICE_ORDER &&
                !(event->flags & ACTIVITY_EVENT_FINISHED))
                return static_cast<activity_event_fill_service_orderst *>(event);
    }
    return nullptr;
}

// Finds the serving an order points to. A finished event gives null just as a missing one does,
// which tells the proposer that the order is free to take.
activity_event_fill_service_orderst *serving_event_by_ids(int32_t activity_id, int32_t event_id)
{
    activity_entryst *activity = get_from_global_id_vector(activity_id, world.activities);
    if (!activity) return nullptr;
    for (activity_eventst *event : activity->events)
        if (event && event->event_id == event_id && event->get_type() == ACTIVITY_EVENT_FILL_SERVICE_ORDER &&
            !(event->flags & ACTIVITY_EVENT_FINISHED))
            return static_cast<activity_event_fill_service_orderst *>(event);
    return nullptr;
}

// Free to serve: alive and on the map, not in a mood, not over its limits,
// with no job and nothing hauled.
bool serving_free_to_serve(unitst &unit)
{
    if (unit.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE)) return false;
    if (unit.mood != -1 || unit.current_job || unit.counters_over_limits()) return false;
    const unit_inventory_itemst *hauled = serving_first_hauled(unit);
    // A hauled entry without an item counts as empty hands, the same test process_unit makes.
    return !hauled || !hauled->item;
}

bool serving_ticks_since(int32_t y, int32_t t, int32_t limit)
{
    // The limit itself is not yet over it. With a limit of 8399 and a start in year 100 at tick
    // 403000, year 101 at tick 8199 gives 8399 and false; tick 8200 gives 8400 and true.
    return int64_t(year - y) * SERVING_TICKS_PER_YEAR + (season_count - t) > limit;
}

}  // namespace

// Returns true whenever the unit has a serving under way or has just been given one, even if the
// choice is left unchanged. Asking is not free of effects: it can open an event, end another
// worker's stale attempt and close orders whose customer is gone.
bool propose_service_order_turn(unitst &unit, unit_behaviour_choicest &choice)
{
    activity_event_fill_service_orderst *event = serving_running_event(unit);
    if (!event && serving_free_to_serve(unit)) {
        for (occupationst *occupation : unit.occupations) {
            // An occupation naming another unit as its holder is skipped, even though it is in
            // this unit's list.
            if (!occupation || occupation->unit_id != unit.id || occupation->entries.empty()) continue;
            const std::vector<building_civzonest *> zones =
                location_activity_zones(occupation->site_id, occupation->location_id);
            for (const auto &order : occupation->entries) {
                if (!order->is_open()) continue;
                if (order->server_activity_id != -1) {
                    // Taken by a serving still under way: left to it, unless
                    // the order has waited too long since it was placed; then
                    // that attempt ends and the order is taken again.
                    activity_event_fill_service_orderst *serving =
                        serving_event_by_ids(order->server_activity_id, order->server_event_id);
                    if (serving && !serving_ticks_since(order->order_year, order->order_tick, SERVICE_ORDER_TAKEN_LIMIT))
                        continue;
                    if (serving) serving->dismiss();
                    // Both ids are cleared as well when the former event has finished, so an order
                    // whose last attempt failed can be taken up again.
                    order->server_activity_id = order->server_event_id = -1;
                }
                unitst *customer = order->customer_unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, order->customer_unit_id);
                int16_t cx = -30000, cy = -30000, cz = -30000;
                if (customer) get_unit_position(*customer, cx, cy, cz);
                const bool waiting = customer && cx != -30000 && !(customer->flags1 & UNIT_FLAGS1_INACTIVE) &&
                                     std::any_of(zones.begin(), zones.end(), [&](const building_civzonest *z) {
                                         return serving_in_zone(*z, cx, cy, cz);
                                     });
                if (!waiting) {
                    // A customer who is gone, inactive or outside the location's zones closes the
                    // order with the served mark, and the search goes on to the next one.
                    order->flags |= SERVICE_ORDER_SERVED;
                    continue;
                }
                event = open_fill_service_order(unit, *occupation, *order);
                // The first order with a waiting customer is taken, in list order. If opening it
                // failed, the outer loop moves on to the next occupation.
                break;
            }
            if (event) break;
        }
    }
    if (!event) return false;
    // An equal or higher priority already chosen is not displaced. The event stays open and is
    // found again by serving_running_event on a later call.
    if (choice.priority >= PRIORITY_MAIN) return true;
    choice.kind = BEHAVIOUR_ACTIVITY_TURN;
    choice.priority = PRIORITY_MAIN;
    choice.event = event;
    return true;
}
