/*
 * Saves and loads the records of armies, cultural identities, identities, written contents,
 * crimes, belief systems and squads, one write and read pair for each. A writer puts out the
 * current layout in a fixed field order with no tags, so its reader must take the same fields at
 * the same widths in the same order. Readers get the file's version and skip fields that older
 * files lack, leaving those as the object had them. They append to the lists they fill, so they
 * expect a freshly made object. Most single reads go unchecked; the stream's failed state is
 * tested in loops and at the end.
 */
#include "persist/records/world_collection_records.h"

#include <array>

#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/army.h"
#include "history/art_forms.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/culture_records.h"
#include "history/identity.h"
#include "history/population_link_fields.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/general_ref_file.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

// A list count that the stream refuses when negative; the lists grow only as
// records arrive, so a damaged count cannot allocate.
bool read_collection_count(compressed_filest &file, int32_t &count, const char *what)
{
    // Callers reuse one variable for several lists, so the count of the previous list is cleared
    // before the next is read.
    count = 0;
    return file.read_record_count(count, what);
}

// A tile takes three 16-bit values, x, y, z, with no presence byte. The move order and the orders
// with an exit tile share this form, so a change here changes the layout of all of them.
void write_tile(compressed_filest &file, const squad_order_tilest &tile)
{
    file.write_int16(tile.x);
    file.write_int16(tile.y);
    file.write_int16(tile.z);
}

void read_tile(compressed_filest &file, squad_order_tilest &tile)
{
    file.read_int16(tile.x);
    file.read_int16(tile.y);
    file.read_int16(tile.z);
}

// ---- armies ----

void write_member(compressed_filest &file, const army_memberst &m)
{
    // Fifteen 32-bit values, the text list, then five more, in the order read_member repeats. A
    // braced list in a range loop needs elements of one type, so a field of another width cannot
    // join these loops and needs a write of its own.
    for (int32_t v : {m.nemesis_id, m.hunger_timer, m.thirst_timer, m.sleepiness_timer, m.need_d, m.blood_timer,
                      m.member_flags, m.local_x, m.local_y, m.local_z, m.tracking_value, m.stealth_value,
                      m.smell_trigger, m.low_light_vision, m.odor_level})
        file.write_int32(v);
    file.write_string_list(m.member_texts);
    for (int32_t v : {m.update_counter, m.mount_nemesis_id, m.member_move_factor, m.member_link, m.member_squad_index})
        file.write_int32(v);
}

void read_member(compressed_filest &file, army_memberst &m)
{
    // The loop runs over addresses so that it can fill the fields. Nothing is returned: read_army
    // sees a broken stream through the failed test in its member loop.
    for (int32_t *v : {&m.nemesis_id, &m.hunger_timer, &m.thirst_timer, &m.sleepiness_timer, &m.need_d,
                       &m.blood_timer, &m.member_flags, &m.local_x, &m.local_y, &m.local_z, &m.tracking_value,
                       &m.stealth_value, &m.smell_trigger, &m.low_light_vision, &m.odor_level})
        file.read_int32(*v);
    file.read_string_list(m.member_texts);
    for (int32_t *v :
         {&m.update_counter, &m.mount_nemesis_id, &m.member_move_factor, &m.member_link, &m.member_squad_index})
        file.read_int32(*v);
}

// ---- squads ----

squad_orderst *new_squad_order(int32_t type)
{
    // Makes the object whose class belongs to the stored kind, and the caller owns it.
    // read_squad_order later casts by the same number, so a case here and the cast there must name
    // the same class. Null tells the caller that the kind is unknown.
    switch (type) {
    case SQUAD_ORDER_NONE: return new squad_orderst();
    case SQUAD_ORDER_MOVE: return new squad_order_movest();
    case SQUAD_ORDER_KILL_LIST: return new squad_order_kill_listst();
    case SQUAD_ORDER_DEFEND_BURROWS: return new squad_order_defend_burrowsst();
    case SQUAD_ORDER_PATROL_ROUTE: return new squad_order_patrol_routest();
    case SQUAD_ORDER_TRAIN: return new squad_order_trainst();
    case SQUAD_ORDER_RETRIEVE_ARTIFACT: return new squad_order_retrieve_artifactst();
    case SQUAD_ORDER_RAID_SITE: return new squad_order_raid_sitest();
    case SQUAD_ORDER_RESCUE_HF: return new squad_order_rescue_hfst();
    default: return nullptr;
    }
}

// A presence byte, then the kind, the shared fields and the kind's own.
void write_squad_order(compressed_filest &file, const squad_orderst *order)
{
    // The presence byte comes first so that a null order can be stored: it takes that byte and
    // nothing more.
    file.write_presence(order);
    if (!order) return;
    // The kind picks the cast in the switch below, so get_type must answer the number that belongs
    // to the object's real class. It is written ahead of the fields because the reader needs it to
    // create the object they go into.
    const int32_t type = order->get_type();
    file.write_int32(type);
    for (int32_t v : {order->giver_hfid, order->speech_ref_id, order->year, order->year_tick,
                      order->army_controller_id, order->extra})
        file.write_int32(v);
    switch (type) {
    case SQUAD_ORDER_MOVE: {
        const auto &move = static_cast<const squad_order_movest &>(*order);
        write_tile(file, move.pos);
        file.write_int32(move.point_id);
        break;
    }
    case SQUAD_ORDER_KILL_LIST: file.write_int_vector(static_cast<const squad_order_kill_listst &>(*order).units); break;
    case SQUAD_ORDER_DEFEND_BURROWS:
        file.write_int_vector(static_cast<const squad_order_defend_burrowsst &>(*order).burrows);
        break;
    case SQUAD_ORDER_PATROL_ROUTE:
        file.write_int32(static_cast<const squad_order_patrol_routest &>(*order).route_id);
        break;
    case SQUAD_ORDER_RETRIEVE_ARTIFACT: {
        const auto &o = static_cast<const squad_order_retrieve_artifactst &>(*order);
        file.write_int32(o.artifact_id);
        write_tile(file, o.exit);
        break;
    }
    case SQUAD_ORDER_RAID_SITE: {
        const auto &o = static_cast<const squad_order_raid_sitest &>(*order);
        file.write_int32(o.site_id);
        write_tile(file, o.exit);
        break;
    }
    case SQUAD_ORDER_RESCUE_HF: {
        const auto &o = static_cast<const squad_order_rescue_hfst &>(*order);
        file.write_int32(o.hfid);
        write_tile(file, o.exit);
        break;
    }
    // Plain and training orders end up here, having no fields of their own to store: presence
    // byte, kind and the six shared values are their whole record. A new kind with its own data
    // needs a case here, in read_squad_order and in new_squad_order.
    default: break;
    }
}

// Null for an absent order; an unknown kind damages the stream.
bool read_squad_order(compressed_filest &file, std::unique_ptr<squad_orderst> &out)
{
    out.reset();
    // No presence can mean a null order or a stream that broke on this byte. The failed state
    // tells them apart: a true result with a null `out` is an absent order, which callers keep as
    // such.
    if (!file.read_presence()) return !file.failed();
    int32_t type = SQUAD_ORDER_NONE;
    if (!file.read_int32(type)) return false;
    out.reset(new_squad_order(type));
    // Reading cannot step over an unknown kind, because the length of its own fields is unknown
    // and everything after it would be read from the wrong place.
    if (!out) return file.fail_damaged("squad order kind " + std::to_string(type) + " unknown");
    for (int32_t *v : {&out->giver_hfid, &out->speech_ref_id, &out->year, &out->year_tick, &out->army_controller_id,
                       &out->extra})
        file.read_int32(*v);
    // The casts hold because new_squad_order made the object from this same number a few lines up.
    switch (type) {
    case SQUAD_ORDER_MOVE: {
        auto &move = static_cast<squad_order_movest &>(*out);
        read_tile(file, move.pos);
        file.read_int32(move.point_id);
        break;
    }
    // Kill lists came with the version that saves them: no older save holds one.
    case SQUAD_ORDER_KILL_LIST: file.read_int_vector(static_cast<squad_order_kill_listst &>(*out).units); break;
    // Likewise for burrow defence, made by the squads screen of this version.
    case SQUAD_ORDER_DEFEND_BURROWS:
        file.read_int_vector(static_cast<squad_order_defend_burrowsst &>(*out).burrows);
        break;
    case SQUAD_ORDER_PATROL_ROUTE: file.read_int32(static_cast<squad_order_patrol_routest &>(*out).route_id); break;
    case SQUAD_ORDER_RETRIEVE_ARTIFACT: {
        auto &o = static_cast<squad_order_retrieve_artifactst &>(*out);
        file.read_int32(o.artifact_id);
        read_tile(file, o.exit);
        break;
    }
    case SQUAD_ORDER_RAID_SITE: {
        auto &o = static_cast<squad_order_raid_sitest &>(*out);
        file.read_int32(o.site_id);
        read_tile(file, o.exit);
        break;
    }
    case SQUAD_ORDER_RESCUE_HF: {
        auto &o = static_cast<squad_order_rescue_hfst &>(*out);
        file.read_int32(o.hfid);
        read_tile(file, o.exit);
        break;
    }
    default: break;
    }
    // The field reads above are not checked one by one; a failure in any of them shows here. The
    // caller's unique_ptr still owns the half-read order and deletes it.
    return !file.failed();
}

// The count includes null orders, each of which then writes its presence byte, so the entries read
// back match the count.
void write_order_list(compressed_filest &file, const std::vector<squad_orderst *> &orders)
{
    file.write_int32(int32_t(orders.size()));
    for (const squad_orderst *order : orders) write_squad_order(file, order);
}

bool read_order_list(compressed_filest &file, std::vector<squad_orderst *> &orders)
{
    int32_t n = 0;
    if (!read_collection_count(file, n, "squad order")) return false;
    // No failed test is needed in the loop condition, since read_squad_order answers false once
    // the stream has failed. That stops a huge count in a damaged file at the first missing entry.
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<squad_orderst> order;
        if (!read_squad_order(file, order)) return false;
        // Ownership passes to the list only after the order was read whole. An absent order is
        // added as null, which keeps the later orders at their positions.
        orders.push_back(order.release());
    }
    return true;
}

// The ids of the assigned items are stored as plain numbers and nothing is looked up here, so this
// record does not depend on the items being loaded.
void write_uniform_item(compressed_filest &file, const squad_uniform_specst &worn)
{
    file.write_int32(worn.item_id);
    file.write_int16(worn.item_type);
    file.write_int16(worn.item_subtype);
    file.write_int_vector(worn.assigned_items);
    file.write_uint32(worn.flags);
}

void read_uniform_item(compressed_filest &file, squad_uniform_specst &worn)
{
    file.read_int32(worn.item_id);
    file.read_int16(worn.item_type);
    file.read_int16(worn.item_subtype);
    file.read_int_vector(worn.assigned_items);
    file.read_int32(worn.flags);
}

void write_position(compressed_filest &file, const squad_positionst &p)
{
    file.write_int32(p.occupant);
    write_order_list(file, p.orders);
    file.write_int32(p.patrol_route_id);
    file.write_int32(p.patrol_point_id);
    // Neither array has a count in the file; both sides loop over the array itself. Changing the
    // length of either one shifts everything stored after it.
    for (int32_t v : p.activity_ids) file.write_int32(v);
    for (int32_t v : p.event_ids) file.write_int32(v);
    // The number of uniform categories is not stored either, only the number of pieces in each. An
    // empty category still writes its 0, which keeps the following categories in step.
    for (const auto &category : p.uniform) {
        file.write_int32(int32_t(category.size()));
        for (const squad_uniform_specst *worn : category) write_uniform_item(file, *worn);
    }
    file.write_int_vector(p.assigned_items);
    file.write_uint32(p.flags);
    file.write_int32(p.quiver);
}

bool read_position(compressed_filest &file, squad_positionst &p)
{
    file.read_int32(p.occupant);
    // Left at once on failure, as a position whose orders are broken has no known place in the
    // stream for the fields that follow.
    if (!read_order_list(file, p.orders)) return false;
    file.read_int32(p.patrol_route_id);
    file.read_int32(p.patrol_point_id);
    for (int32_t &v : p.activity_ids) file.read_int32(v);
    for (int32_t &v : p.event_ids) file.read_int32(v);
    for (auto &category : p.uniform) {
        int32_t n = 0;
        if (!read_collection_count(file, n, "uniform piece")) return false;
        // read_uniform_item reports nothing, so the stream is tested before each piece. Without
        // that test a damaged count would go on adding empty pieces long after the data ran out.
        for (int32_t i = 0; i < n && !file.failed(); ++i) {
            // The piece joins its category before it is filled, so on a failure it belongs to the
            // position and is not lost.
            category.push_back(new squad_uniform_specst());
            read_uniform_item(file, *category.back());
        }
    }
    file.read_int_vector(p.assigned_items);
    file.read_int32(p.flags);
    file.read_int32(p.quiver);
    return !file.failed();
}

// One month of a routine: its name and modes, its order lines, and one cell
// per position (a presence byte, then the line it follows).
void write_month(compressed_filest &file, const squad_schedule_entryst &month)
{
    file.write_string(month.name);
    file.write_int16(month.sleep_mode);
    file.write_int16(month.uniform_mode);
    file.write_int32(int32_t(month.orders.size()));
    for (const squad_schedule_orderst *line : month.orders) {
        // A line may have no order; write_squad_order then stores just the absent mark, and the
        // line's minimum count and position bits still follow.
        write_squad_order(file, line->order);
        file.write_int32(line->min_count);
        file.write_bit_vector(line->positions);
    }
    file.write_int32(int32_t(month.assignments.size()));
    // The cells are pointers to numbers, with null for a position that follows no line. A null
    // cell takes one presence byte; a cell holding 2 takes that byte and then the 32-bit 2.
    for (const int32_t *cell : month.assignments) {
        file.write_presence(cell);
        if (cell) file.write_int32(*cell);
    }
}

bool read_month(compressed_filest &file, squad_schedule_entryst &month)
{
    file.read_string(month.name);
    file.read_int16(month.sleep_mode);
    file.read_int16(month.uniform_mode);
    int32_t n = 0;
    if (!read_collection_count(file, n, "routine order line")) return false;
    for (int32_t i = 0; i < n; ++i) {
        auto *line = new squad_schedule_orderst();
        // The line is put into the month before its order is read, so an early return leaves it
        // owned by the month, with the order pointer as the constructor set it.
        month.orders.push_back(line);
        std::unique_ptr<squad_orderst> order;
        if (!read_squad_order(file, order)) return false;
        line->order = order.release();
        file.read_int32(line->min_count);
        file.read_bit_vector(line->positions);
    }
    if (!read_collection_count(file, n, "routine cell")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        int32_t *cell = nullptr;
        if (file.read_presence()) {
            // The cell starts at -1, so a number that cannot be read does not leave an
            // uninitialised value behind.
            cell = new int32_t(-1);
            file.read_int32(*cell);
        }
        // Null cells are added too. The index of a cell is the position it belongs to, so leaving
        // out an empty one would move the later positions onto the wrong lines.
        month.assignments.push_back(cell);
    }
    return !file.failed();
}

} // namespace

// Takes no version, because writing knows just the current layout. Members and population groups
// are written through their pointers with no null test, so those two lists must not hold null; the
// item list may.
void write_army(compressed_filest &file, const armyst &a)
{
    file.write_int32(a.id);
    for (int16_t v : {a.pos_x, a.pos_y, a.pos_layer, a.last_pos_x, a.last_pos_y, a.last_pos_layer, a.move_timer})
        file.write_int16(v);
    file.write_int32(a.wander_timer);
    file.write_int32(a.watch_timer);
    file.write_int32(int32_t(a.members.size()));
    for (const army_memberst *member : a.members) write_member(file, *member);
    file.write_int32(int32_t(a.population_groups.size()));
    for (const population_groupst *group : a.population_groups) {
        file.write_int32(group->race_caste);
        file.write_int32(group->count);
        file.write_int32(group->group_extra);
        // The link's fields come as a list of pointers from population_link_fields, which the
        // reader also uses. Their order is thus set in one place for both directions.
        for (const int32_t *v : population_link_fields(group->link)) file.write_int32(*v);
    }
    for (int32_t v : {a.max_tracking, a.min_stealth, a.move_delay_factor, a.controller_id}) file.write_int32(v);
    // The flag bytes go out together with their length, so the reader learns the size from the
    // file and not from the current flag array.
    file.write_byte_array(a.flags.bytes, a.flags.byte_count);
    for (const auto *list : {&a.route_x, &a.route_y, &a.square_route_x, &a.square_route_y})
        file.write_int_vector(*list);
    for (int32_t v : {a.link_a, a.link_b, a.track_record_id, a.min_smell_trigger, a.max_odor_level,
                      a.max_low_light_vision})
        file.write_int32(v);
    file.write_string_list(a.sensed_creature_classes);
    file.write_string_list(a.creature_classes);
    file.write_int16(a.camp_item_type);
    file.write_int16(a.camp_item_subtype);
    file.write_int16(a.camp_mat_type);
    file.write_int32(a.camp_mat_index);
    file.write_int32(int32_t(a.items.size()));
    // Items are stored by id, not by content. A null entry becomes -1 so that the number of ids
    // still equals the count just written.
    for (const itemst *item : a.items) file.write_int32(item ? item->id : -1);
}

// Items are resolved by id near the end, so the world's item list must be filled before armies are
// read. False means the stream failed, and the army may then be partly filled.
bool read_army(compressed_filest &file, armyst &a, int32_t file_version)
{
    file.read_int32(a.id);
    for (int16_t *v : {&a.pos_x, &a.pos_y, &a.pos_layer, &a.last_pos_x, &a.last_pos_y, &a.last_pos_layer,
                       &a.move_timer})
        file.read_int16(*v);
    file.read_int32(a.wander_timer);
    file.read_int32(a.watch_timer);
    int32_t n = 0;
    if (!read_collection_count(file, n, "army member")) return false;
    // The stream is tested before each member because read_member returns nothing. The new member
    // is in the list before it is filled, so the army owns it whatever happens.
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        a.members.push_back(new army_memberst());
        read_member(file, *a.members.back());
    }
    if (!read_collection_count(file, n, "population group")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        auto *group = new population_groupst();
        a.population_groups.push_back(group);
        file.read_int32(group->race_caste);
        file.read_int32(group->count);
        // Files older than this hold just race_caste and count for a group. The other fields keep
        // their constructed values, and nothing may be read for them, or the next group would
        // start too late in the stream.
        if (file_version >= ARMY_GROUP_LINKS_VERSION) {
            file.read_int32(group->group_extra);
            for (int32_t *v : population_link_fields(group->link)) file.read_int32(*v);
        }
    }
    for (int32_t *v : {&a.max_tracking, &a.min_stealth, &a.move_delay_factor, &a.controller_id}) file.read_int32(*v);
    // read_byte_array hands back a buffer that this function has to free. Starting from null makes
    // the delete harmless if none was allocated. As the buffer goes right after the assignment,
    // assign_bytes must not hold on to the pointer.
    uint8_t *bytes = nullptr;
    int32_t size = 0;
    if (file.read_byte_array(bytes, size)) a.flags.assign_bytes(bytes, size);
    delete[] bytes;
    for (auto *list : {&a.route_x, &a.route_y, &a.square_route_x, &a.square_route_y}) file.read_int_vector(*list);
    for (int32_t *v : {&a.link_a, &a.link_b, &a.track_record_id, &a.min_smell_trigger, &a.max_odor_level,
                       &a.max_low_light_vision})
        file.read_int32(*v);
    file.read_string_list(a.sensed_creature_classes);
    file.read_string_list(a.creature_classes);
    file.read_int16(a.camp_item_type);
    file.read_int16(a.camp_item_subtype);
    file.read_int16(a.camp_mat_type);
    file.read_int32(a.camp_mat_index);
    if (!read_collection_count(file, n, "army item")) return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        // A failed id read leaves at once, before the id is looked up. If ids 4, 9 and 12 were
        // stored and item 9 no longer exists, the army ends up with two items, so indexes into
        // this list are not stable across a save.
        if (!file.read_int32(id)) return false;
        // An item that went away is dropped from the list, not kept as a hole.
        if (itemst *item = get_from_global_id_vector(id, world.items.all_items)) a.items.push_back(item);
    }
    return !file.failed();
}

// The entity links are values while the knowledge entries are pointers, written with no null test.
// Worship kinds and ids are two lists matched by index.
void write_cultural_identity(compressed_filest &file, const cultural_identityst &c)
{
    file.write_int32(c.id);
    file.write_int32(c.site_id);
    file.write_int32(c.civ_id);
    file.write_int_vector(c.worship_kinds);
    file.write_int_vector(c.worship_ids);
    file.write_int32(int32_t(c.entity_links.size()));
    for (const cultural_identity_entity_linkst &link : c.entity_links) {
        file.write_int32(link.entity_id);
        file.write_int32(link.flags);
        file.write_int_vector(link.opinions);
        file.write_int_vector(link.opinion_weights);
        file.write_int32(link.standing);
    }
    // Ethics and values are stored without counts, so their array lengths are part of the format.
    // Ethics take 16 bits each and values 32.
    for (int16_t v : c.ethics) file.write_int16(v);
    for (int32_t v : c.values) file.write_int32(v);
    file.write_int32(int32_t(c.knowledge.size()));
    for (const dated_referencest *entry : c.knowledge) dated_ref_write(*entry, file);
}

bool read_cultural_identity(compressed_filest &file, cultural_identityst &c, int32_t file_version)
{
    file.read_int32(c.id);
    file.read_int32(c.site_id);
    file.read_int32(c.civ_id);
    file.read_int_vector(c.worship_kinds);
    file.read_int_vector(c.worship_ids);
    // Kind and id at the same index describe one object of worship, so lists of unequal length
    // cannot be paired and the file is refused.
    if (c.worship_kinds.size() != c.worship_ids.size())
        return file.fail_damaged("cultural identity " + std::to_string(c.id) + " worship lists differ in length");
    int32_t n = 0;
    if (!read_collection_count(file, n, "culture entity link")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        // The link is built as a local and added at the end of the pass, so one with mismatched
        // opinion lists does not reach the culture.
        cultural_identity_entity_linkst link;
        file.read_int32(link.entity_id);
        file.read_int32(link.flags);
        // Older files kept no opinions: the link reads as one no member
        // holds a view of, at full standing.
        if (file_version >= CULTURE_OPINIONS_VERSION) {
            file.read_int_vector(link.opinions);
            file.read_int_vector(link.opinion_weights);
            file.read_int32(link.standing);
            // The stream is tested first: a read that broke off inside one of the two lists would
            // leave their lengths different too, and the first error should stand.
            if (!file.failed() && link.opinions.size() != link.opinion_weights.size())
                return file.fail_damaged("cultural identity " + std::to_string(c.id) +
                                         " opinions and their weights differ in length");
        }
        c.entity_links.push_back(link);
    }
    // The same version gates the ethics and values as the opinions in the links above. For an
    // older file the arrays stay as the culture was constructed.
    if (file_version >= CULTURE_OPINIONS_VERSION) {
        for (int16_t &v : c.ethics) file.read_int16(v);
        for (int32_t &v : c.values) file.read_int32(v);
    }
    if (!read_collection_count(file, n, "culture knowledge")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        auto *entry = new dated_referencest();
        c.knowledge.push_back(entry);
        // The entry reader can refuse data without the stream itself having failed. The stream is
        // then marked damaged here; if it had already failed, its own error is kept.
        if (!dated_ref_read(*entry, file)) return file.failed() ? false : file.fail_damaged("culture knowledge");
    }
    return !file.failed();
}

// Saves before this version kept neither the identity's user, kind nor
// claimed birth.
constexpr int32_t IDENTITY_USER_VERSION = 3556;
// ... nor the belief system it professes.
constexpr int32_t IDENTITY_BELIEF_VERSION = 3562;

// The name is written by its own write_file, so its layout is not fixed here. Each reputation is
// an entity id, the shared reputation record and then a row of values whose length is not stored.
void write_identity(compressed_filest &file, const identityst &i)
{
    file.write_int32(i.id);
    i.name.write_file(file);
    file.write_int32(i.race);
    file.write_int16(i.caste);
    file.write_int32(i.impersonated_hf);
    file.write_int16(i.profession);
    file.write_int32(i.entity_id);
    file.write_int32(int32_t(i.entity_reputations.size()));
    for (const auto &rep : i.entity_reputations) {
        file.write_int32(rep->entity_id);
        reputation_record_write(file, rep->record);
        for (int32_t v : rep->values) file.write_int32(v);
    }
    for (int32_t v : {i.user_hfid, i.kind, i.birth_year, i.birth_tick}) file.write_int32(v);
    file.write_int32(i.belief_system_id);
}

bool read_identity(compressed_filest &file, identityst &i, int32_t file_version)
{
    file.read_int32(i.id);
    if (!i.name.read_file(file)) return file.failed() ? false : file.fail_damaged("identity name");
    file.read_int32(i.race);
    file.read_int16(i.caste);
    file.read_int32(i.impersonated_hf);
    file.read_int16(i.profession);
    file.read_int32(i.entity_id);
    int32_t n = 0;
    if (!read_collection_count(file, n, "identity reputation")) return false;
    for (int32_t k = 0; k < n && !file.failed(); ++k) {
        // The list holds unique_ptrs, so each reputation has an owner from the start and moves
        // into the list after its fields are read.
        auto rep = std::make_unique<entity_reputationst>();
        file.read_int32(rep->entity_id);
        reputation_record_read(file, rep->record);
        for (int32_t &v : rep->values) file.read_int32(v);
        i.entity_reputations.push_back(std::move(rep));
    }
    if (file_version >= IDENTITY_USER_VERSION)
        for (int32_t *v : {&i.user_hfid, &i.kind, &i.birth_year, &i.birth_tick}) file.read_int32(*v);
    // Set before the version test so that an older file yields no belief system, whatever the
    // object held. A file of version 3560 passes the 3556 test and fills the four user fields, but
    // fails the 3562 one and keeps -1 here.
    i.belief_system_id = -1;
    if (file_version >= IDENTITY_BELIEF_VERSION) file.read_int32(i.belief_system_id);
    return !file.failed();
}

// The references go through write_general_refs, which has its own layout, and their styles follow
// as a separate list. The fields from the author on are those the reader takes by version, so
// their order has to match its tests.
void write_written_content(compressed_filest &file, const written_contentst &w)
{
    file.write_int32(w.id);
    file.write_string(w.title);
    file.write_int16(w.type);
    file.write_int32(w.form_id);
    file.write_string(w.description);
    write_general_refs(file, w.refs);
    file.write_int_vector(w.ref_styles);
    file.write_int32(w.persuasion);
    file.write_int32(w.author_hfid);
    file.write_int32(w.page_start);
    file.write_int32(w.page_end);
    file.write_int64(w.bound_mark);
    file.write_int_vector(w.styles);
    file.write_int_vector(w.style_strengths);
    file.write_int32(w.author_roll);
}

bool read_written_content(compressed_filest &file, written_contentst &w, int32_t file_version)
{
    file.read_int32(w.id);
    file.read_string(w.title);
    file.read_int16(w.type);
    file.read_int32(w.form_id);
    file.read_string(w.description);
    // The version is passed on because the layout of the references is read by their own code. A
    // false result ends the record, since the place of the next field is then unknown.
    if (!read_general_refs(file, w.refs, file_version)) return false;
    file.read_int_vector(w.ref_styles);
    file.read_int32(w.persuasion);
    // The author has an earlier gate than the page fields only if the two version constants say
    // so; each is tested by itself. A file that fails both ends its record at the persuasion
    // value.
    if (file_version >= CULTURE_OPINIONS_VERSION) file.read_int32(w.author_hfid);
    if (file_version >= WRITTEN_CONTENT_PAGES_VERSION) {
        file.read_int32(w.page_start);
        file.read_int32(w.page_end);
        file.read_int64(w.bound_mark);
        file.read_int_vector(w.styles);
        file.read_int_vector(w.style_strengths);
        file.read_int32(w.author_roll);
        // The strengths stand beside the styles, one each.
        if (!file.failed() && w.styles.size() != w.style_strengths.size())
            return file.fail_damaged("Written content " + std::to_string(w.id) + " styles and strengths differ");
    }
    return !file.failed();
}

// Written as a base part with the witness reports, followed by three parts that read_crime takes
// under separate version tests: punishment to agreement, the two party lists, then victim and
// convicted. A field added inside an existing part would break files that already have it.
void write_crime(compressed_filest &file, const crimest &c)
{
    file.write_int32(c.id);
    file.write_int16(c.kind);
    file.write_int32(c.accused_unit_id);
    file.write_uint32(c.flags);
    file.write_int32(c.report_year);
    file.write_int32(c.report_tick);
    file.write_int32(int32_t(c.reports.size()));
    for (const witness_reportst &r : c.reports) {
        // The two value rows of a report have no stored length; they surround the six ids, and the
        // reader walks the same arrays.
        for (int32_t v : r.record_values) file.write_int32(v);
        for (int32_t v : {r.reporter_unit_id, r.reporter_figure_id, r.reporter_figure_id2, r.identity_id,
                          r.identity_figure_id, r.accused_unit_id})
            file.write_int32(v);
        for (int32_t v : r.values) file.write_int32(v);
        file.write_bool(r.has_extra);
        file.write_int32(r.extra);
        file.write_int32(r.year);
        file.write_int32(r.tick);
    }
    for (int32_t v : c.punishment) file.write_int32(v);
    for (int32_t v : {c.criminal.unit_id, c.criminal.figure_id, c.criminal.known_figure_id, c.criminal.true_figure_id})
        file.write_int32(v);
    file.write_int_vector(c.criminal.identities);
    for (int32_t v : {c.incident_id, c.year, c.tick, c.site_id, c.group_id, c.item_id, c.agreement_id}) file.write_int32(v);
    // Both lists have the same shape and no label in the file. Only the order, wanted and then
    // questioned, tells them apart, and the reader uses the same order.
    for (const std::vector<crime_partyst> *list : {&c.wanted, &c.questioned}) {
        file.write_int32(int32_t(list->size()));
        for (const crime_partyst &p : *list) {
            for (int32_t v : {p.unit_id, p.figure_id, p.known_figure_id, p.true_figure_id}) file.write_int32(v);
            file.write_int_vector(p.identities);
        }
    }
    file.write_int32(c.victim_unit_id);
    for (int32_t v : {c.convicted.unit_id, c.convicted.figure_id, c.convicted.known_figure_id,
                      c.convicted.true_figure_id})
        file.write_int32(v);
    file.write_int_vector(c.convicted.identities);
}

// Fields that the file's version lacks are left untouched, so for an old crime they hold what the
// constructor gave them. The three tests stand in file order, and a passed test consumes exactly
// the part that write_crime put there.
bool read_crime(compressed_filest &file, crimest &c, int32_t version)
{
    file.read_int32(c.id);
    file.read_int16(c.kind);
    file.read_int32(c.accused_unit_id);
    file.read_int32(c.flags);
    file.read_int32(c.report_year);
    file.read_int32(c.report_tick);
    int32_t n = 0;
    if (!read_collection_count(file, n, "witness report")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        // Each report starts as a fresh local and is copied into the list, so no value carries
        // over from the report before.
        witness_reportst r;
        for (int32_t &v : r.record_values) file.read_int32(v);
        for (int32_t *v : {&r.reporter_unit_id, &r.reporter_figure_id, &r.reporter_figure_id2, &r.identity_id,
                           &r.identity_figure_id, &r.accused_unit_id})
            file.read_int32(*v);
        for (int32_t &v : r.values) file.read_int32(v);
        file.read_bool(r.has_extra);
        file.read_int32(r.extra);
        file.read_int32(r.year);
        file.read_int32(r.tick);
        c.reports.push_back(r);
    }
    if (version >= CRIME_DETAILS_VERSION) {
        for (int32_t &v : c.punishment) file.read_int32(v);
        for (int32_t *v : {&c.criminal.unit_id, &c.criminal.figure_id, &c.criminal.known_figure_id,
                           &c.criminal.true_figure_id})
            file.read_int32(*v);
        file.read_int_vector(c.criminal.identities);
        for (int32_t *v : {&c.incident_id, &c.year, &c.tick, &c.site_id, &c.group_id, &c.item_id, &c.agreement_id})
            file.read_int32(*v);
    }
    if (version >= CRIME_INTERVIEWS_VERSION) {
        for (std::vector<crime_partyst> *list : {&c.wanted, &c.questioned}) {
            int32_t count = 0;
            if (!read_collection_count(file, count, "crime interview")) return false;
            for (int32_t i = 0; i < count && !file.failed(); ++i) {
                // The reference from emplace_back is valid until the list grows again. It is used
                // up within this pass, before the next party is added.
                crime_partyst &p = list->emplace_back();
                for (int32_t *v : {&p.unit_id, &p.figure_id, &p.known_figure_id, &p.true_figure_id})
                    file.read_int32(*v);
                file.read_int_vector(p.identities);
            }
        }
    }
    if (version >= CRIME_VICTIM_VERSION) {
        file.read_int32(c.victim_unit_id);
        for (int32_t *v : {&c.convicted.unit_id, &c.convicted.figure_id, &c.convicted.known_figure_id,
                           &c.convicted.true_figure_id})
            file.read_int32(*v);
        file.read_int_vector(c.convicted.identities);
    }
    return !file.failed();
}

// The id is the whole stored record of a belief system; its other data, if it has any, does not
// pass through here.
void write_belief_system(compressed_filest &file, const belief_systemst &b) { file.write_int32(b.id); }

bool read_belief_system(compressed_filest &file, belief_systemst &b) { return file.read_int32(b.id); }

// Positions, routines and ammunition entries are written through pointers without a null test,
// whereas orders may be null. The name and the ammunition entries use their own write_file.
void write_squad(compressed_filest &file, const squadst &s)
{
    file.write_int32(s.id);
    s.name.write_file(file);
    file.write_string(s.alias);
    file.write_int32(int32_t(s.positions.size()));
    for (const squad_positionst *position : s.positions) write_position(file, *position);
    write_order_list(file, s.orders);
    file.write_int32(int32_t(s.schedules.size()));
    // Each routine writes its months one after another with no count, since the length of a block
    // is fixed by its type. Only the number of routines is stored.
    for (const squad_schedule_blockst *block : s.schedules)
        for (const squad_schedule_entryst &month : *block) write_month(file, month);
    file.write_int32(s.cur_routine);
    file.write_int_vector(s.training_weapons_free);
    file.write_int_vector(s.training_weapons_in_use);
    file.write_int32(int32_t(s.ammunition.size()));
    for (const ammunition_specst *rounds : s.ammunition) rounds->write_file(file);
    // The two claim lists are pairs by index, an item and the unit for it, which is why the reader
    // insists on equal lengths.
    file.write_int_vector(s.ammunition_claim_items);
    file.write_int_vector(s.ammunition_claim_units);
    file.write_int32(s.army_controller_id);
    file.write_int16(s.carry_food);
    file.write_int16(s.carry_water);
    for (int32_t v : {s.entity_id, s.leader_position, s.leader_assignment}) file.write_int32(v);
    file.write_uint32(s.order_flags);
}

// Positions, orders and months return at once on failure, as each has its own checked reader. The
// plain fields between them are covered by the test at the end.
bool read_squad(compressed_filest &file, squadst &s, int32_t version)
{
    file.read_int32(s.id);
    if (!s.name.read_file(file)) return file.failed() ? false : file.fail_damaged("squad name");
    file.read_string(s.alias);
    int32_t n = 0;
    if (!read_collection_count(file, n, "squad position")) return false;
    for (int32_t i = 0; i < n; ++i) {
        // The position belongs to the squad before it is read, so a failure part way leaves it
        // with an owner. The same holds for the routine blocks below.
        s.positions.push_back(new squad_positionst());
        if (!read_position(file, *s.positions.back())) return false;
    }
    if (!read_order_list(file, s.orders)) return false;
    if (!read_collection_count(file, n, "squad routine")) return false;
    for (int32_t i = 0; i < n; ++i) {
        auto *block = new squad_schedule_blockst();
        s.schedules.push_back(block);
        for (squad_schedule_entryst &month : *block)
            if (!read_month(file, month)) return false;
    }
    file.read_int32(s.cur_routine);
    file.read_int_vector(s.training_weapons_free);
    file.read_int_vector(s.training_weapons_in_use);
    if (!read_collection_count(file, n, "squad ammunition")) return false;
    for (int32_t i = 0; i < n && !file.failed(); ++i) {
        s.ammunition.push_back(new ammunition_specst());
        // The result of this read is not used here; the failed test in the loop condition stops
        // the loop once the stream has broken.
        s.ammunition.back()->read_file(file);
    }
    file.read_int_vector(s.ammunition_claim_items);
    file.read_int_vector(s.ammunition_claim_units);
    if (s.ammunition_claim_items.size() != s.ammunition_claim_units.size())
        return file.fail_damaged("squad " + std::to_string(s.id) + " ammunition claim lists differ in length");
    file.read_int32(s.army_controller_id);
    // Supplies and leadership have separate version tests. An older squad keeps the values it was
    // constructed with for the part its file lacks.
    if (version >= SQUAD_SUPPLIES_VERSION) {
        file.read_int16(s.carry_food);
        file.read_int16(s.carry_water);
    }
    if (version >= SQUAD_LEADERSHIP_VERSION) {
        for (int32_t *v : {&s.entity_id, &s.leader_position, &s.leader_assignment}) file.read_int32(*v);
        // The word is read whole and then cut to bits 0 to 10: a stored 0x1803 loses bits 11 and
        // 12 and becomes 0x003. A twelfth switch would need a wider mask, or it would be lost on
        // loading.
        file.read_int32(s.order_flags);
        // Only the eleven order switches have a meaning.
        s.order_flags &= 0x7ffu;
    }
    return !file.failed();
}
