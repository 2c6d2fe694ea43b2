/*
 * Saves and loads occupations with their service orders, files and finds orders by id, and takes
 * an occupation out of the world. The saved stream has no field names, so each reader must match
 * its writer in order and width. Orders get rising ids as they are appended, which keeps the list
 * sorted for the binary search.
 */
#include "history/occupation.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "units/unit.h"
#include "world/world.h"

void service_orderst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(state);
    file.write_int16(item_type);
    file.write_int16(item_subtype);
    file.write_int16(mat_type);
    // The order of this list is the file format; read_file names the same fields in the same
    // order.
    for (int32_t v : {mat_index, customer_hfid, customer_unit_id, price, reserved1, order_year, order_tick, reserved2,
                      reserved3, attempt_year, attempt_tick, server_activity_id, server_event_id, flags})
        file.write_int32(v);
}

bool service_orderst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int32(state);
    file.read_int16(item_type);
    file.read_int16(item_subtype);
    file.read_int16(mat_type);
    for (int32_t *v : {&mat_index, &customer_hfid, &customer_unit_id, &price, &reserved1, &order_year, &order_tick,
                       &reserved2, &reserved3, &attempt_year, &attempt_tick, &server_activity_id, &server_event_id,
                       &flags})
        file.read_int32(*v);
    return !file.failed();
}

// The pointer returned still belongs to the occupation; an id in none of the orders gives null.
service_orderst *occupationst::find_order(int32_t order_id) const
{
    const auto at = std::lower_bound(entries.begin(), entries.end(), order_id,
                                     [](const std::unique_ptr<service_orderst> &o, int32_t id) { return o->id < id; });
    return at != entries.end() && (*at)->id == order_id ? at->get() : nullptr;
}

service_orderst &occupationst::add_order(std::unique_ptr<service_orderst> order)
{
    // An occupation made before it kept a counter, or one whose counter fell
    // behind its orders, never reuses an id.
    if (!entries.empty() && next_order_id <= entries.back()->id) next_order_id = entries.back()->id + 1;
    // With a last id of 7 and a counter of 3, the counter was just moved to 8, and the new order
    // gets 8.
    if (next_order_id < 0) next_order_id = 0;
    order->id = next_order_id++;
    entries.push_back(std::move(order));
    return *entries.back();
}

void occupationst::write_file(compressed_filest &file) const
{
    for (int32_t v : {id, type, histfig_id, unit_id, location_id, site_id, group_id}) file.write_int32(v);
    file.write_int32((int32_t)entries.size());
    for (const auto &e : entries) e->write_file(file);
    file.write_int32(next_order_id);
}

bool occupationst::read_file(compressed_filest &file, int32_t file_version)
{
    for (int32_t *v : {&id, &type, &histfig_id, &unit_id, &location_id, &site_id, &group_id}) file.read_int32(*v);
    int32_t count = 0;
    // A bad count returns before the old entries are cleared.
    if (!file.read_record_count(count, "occupation entry")) return false;
    entries.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        entries.push_back(std::make_unique<service_orderst>());
        entries.back()->read_file(file);
    }
    file.read_int32(next_order_id);
    // The extra value must still be read, or whatever follows in an older file would be read four
    // bytes off.
    if (file_version < OCCUPATION_TRAILING_VALUE_DROPPED_VERSION) {
        int32_t dropped = 0;
        file.read_int32(dropped);
    }
    return !file.failed();
}

void occupationst_destroy(occupationst *occupation)
{
    if (!occupation) return;
    // Both lists hold plain pointers, so they are cleared of the occupation before it is deleted.
    remove_from_id_vector(occupation->id, world.occupations);
    if (occupation->unit_id != -1)
        if (unitst *unit = find_in_id_vector(world.units_all, occupation->unit_id)) {
            auto &held = unit->occupations;
            held.erase(std::remove(held.begin(), held.end(), occupation), held.end());
        }
    delete occupation;
}
