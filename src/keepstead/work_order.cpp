/*
 * Saves, loads, looks up and destroys the player's work orders. The writers and readers are pairs
 * that must name the same fields in the same order and width, since the stream carries no field
 * names. An order owns its conditions and its cached requirements through raw pointers, so loading
 * frees what the order held before filling it again. The lookups and the destruction work on the
 * shared list in world, and destroying an order also removes the conditions by which other orders
 * refer to it.
 */
#include "keepstead/work_order.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/job_item.h"
#include "world/world.h"

namespace {

// Saves from before these versions lack the field.
constexpr int32_t VERSION_CONDITION_DYE_COLOR = 3018;

// These fields have no version test, so adding one here needs a version check in read_requirement
// to keep existing saves readable.
void write_requirement(const job_item_requirementst &r, compressed_filest &file)
{
    file.write_int16(r.item_type);
    file.write_int16(r.item_subtype);
    file.write_int16(r.mat_type);
    file.write_int32(r.mat_index);
    file.write_uint32(r.flags1);
    file.write_uint32(r.flags2);
    file.write_uint32(r.flags3);
    file.write_int32(r.quantity);
    file.write_int32(r.item_list);
    file.write_int32(r.min_dimension);
}

void read_requirement(job_item_requirementst &r, compressed_filest &file)
{
    file.read_int16(r.item_type);
    file.read_int16(r.item_subtype);
    file.read_int16(r.mat_type);
    file.read_int32(r.mat_index);
    file.read_int32(r.flags1);
    file.read_int32(r.flags2);
    file.read_int32(r.flags3);
    file.read_int32(r.quantity);
    file.read_int32(r.item_list);
    file.read_int32(r.min_dimension);
}

} // namespace

work_order_requirementsst::~work_order_requirementsst() { clear_owned_pointer_list(list); }

// Deleting the cache runs its own destructor, which frees the requirements in its list. Copying an
// order is disabled in the header, so two orders cannot end up freeing the same pointers.
work_orderst::~work_orderst()
{
    clear_owned_pointer_list(item_conditions);
    clear_owned_pointer_list(order_conditions);
    delete requirements_cache;
    requirements_cache = nullptr;
}

void work_order_item_condition_write(const work_order_item_conditionst &c, compressed_filest &file)
{
    file.write_int32(c.comparison);
    file.write_int32(c.value);
    file.write_int16(c.item_type);
    file.write_int16(c.item_subtype);
    file.write_int16(c.mat_type);
    file.write_int32(c.mat_index);
    // The five flag words go out in this fixed order without a count, and the reader lists their
    // addresses in the same order.
    for (uint32_t f : {c.flags1, c.flags2, c.flags3, c.flags4, c.flags5}) file.write_uint32(f);
    file.write_string(c.reaction_class);
    file.write_string(c.reaction_product);
    file.write_int32(c.metal_ore);
    file.write_int32(c.min_dimension);
    file.write_int_vector(c.contains);
    file.write_int32(c.reaction_id);
    file.write_int16(c.tool_use);
    file.write_int32(c.dye_color);
}

bool work_order_item_condition_read(work_order_item_conditionst &c, compressed_filest &file, int32_t version)
{
    file.read_int32(c.comparison);
    file.read_int32(c.value);
    file.read_int16(c.item_type);
    file.read_int16(c.item_subtype);
    file.read_int16(c.mat_type);
    file.read_int32(c.mat_index);
    for (uint32_t *f : {&c.flags1, &c.flags2, &c.flags3, &c.flags4, &c.flags5}) file.read_int32(*f);
    file.read_string(c.reaction_class);
    file.read_string(c.reaction_product);
    file.read_int32(c.metal_ore);
    file.read_int32(c.min_dimension);
    file.read_int_vector(c.contains);
    file.read_int32(c.reaction_id);
    file.read_int16(c.tool_use);
    // A save of version 3017 has no color here, so the field keeps its default of -1 and the next
    // bytes are left for whatever follows the condition. Reading it regardless would shift the
    // rest of the save by four bytes.
    if (version >= VERSION_CONDITION_DYE_COLOR) file.read_int32(c.dye_color);
    return !file.failed();
}

void work_order_write(const work_orderst &o, compressed_filest &file)
{
    file.write_int32(o.id);
    file.write_int16(o.job_type);
    file.write_int16(o.item_type);
    file.write_int16(o.item_subtype);
    file.write_string(o.reaction_name);
    file.write_int16(o.mat_type);
    file.write_int32(o.mat_index);
    file.write_uint32(o.item_category);
    file.write_int32(o.dye_color);
    file.write_uint32(o.material_category);
    file.write_int32(o.specifier);
    file.write_int32(o.color_a);
    file.write_int32(o.color_b);
    file.write_int16(o.amount_left);
    file.write_int16(o.amount_total);
    file.write_uint32(o.status);
    file.write_int32(o.workshop_id);
    file.write_int32(o.max_workshops);
    file.write_int32((int32_t)o.item_conditions.size());
    // Entries are dereferenced without a test, so the condition lists must not hold null pointers.
    for (const work_order_item_conditionst *c : o.item_conditions) work_order_item_condition_write(*c, file);
    file.write_int32(o.frequency);
    file.write_int32(o.next_check_year);
    file.write_int32(o.next_check_tick);
    file.write_int32((int32_t)o.order_conditions.size());
    for (const work_order_order_conditionst *c : o.order_conditions) {
        // The kind goes out before the order id, the reverse of their order in the struct; the
        // reader follows the file's order.
        file.write_int32(c->kind);
        file.write_int32(c->order_id);
        file.write_uint32(c->flags);
    }
    // An order whose cache was not built writes no count at all, while a built but empty one
    // writes a count of 0, so the two remain distinct after loading.
    if (file.write_presence(o.requirements_cache)) {
        file.write_int32((int32_t)o.requirements_cache->list.size());
        for (const job_item_requirementst *r : o.requirements_cache->list) write_requirement(*r, file);
    }
}

// The order passed in may already be in use, as its lists and cache are replaced. After a false
// result it can be partly filled, but what it holds is still owned by it and freed by its
// destructor.
bool work_order_read(work_orderst &o, compressed_filest &file, int32_t version)
{
    file.read_int32(o.id);
    file.read_int16(o.job_type);
    file.read_int16(o.item_type);
    file.read_int16(o.item_subtype);
    file.read_string(o.reaction_name);
    file.read_int16(o.mat_type);
    file.read_int32(o.mat_index);
    file.read_int32(o.item_category);
    file.read_int32(o.dye_color);
    file.read_int32(o.material_category);
    file.read_int32(o.specifier);
    file.read_int32(o.color_a);
    file.read_int32(o.color_b);
    file.read_int16(o.amount_left);
    file.read_int16(o.amount_total);
    file.read_int32(o.status);
    file.read_int32(o.workshop_id);
    file.read_int32(o.max_workshops);
    int32_t count = 0;
    // The count is checked before the old conditions are freed, so a bad count returns with that
    // list as it was.
    if (!file.read_record_count(count, "work order item condition")) return false;
    clear_owned_pointer_list(o.item_conditions);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *c = new work_order_item_conditionst();
        // The new condition is handed to the order before its fields are read, so a failure
        // halfway does not leak it.
        o.item_conditions.push_back(c);
        work_order_item_condition_read(*c, file, version);
    }
    file.read_int32(o.frequency);
    file.read_int32(o.next_check_year);
    file.read_int32(o.next_check_tick);
    if (!file.read_record_count(count, "work order order condition")) return false;
    clear_owned_pointer_list(o.order_conditions);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *c = new work_order_order_conditionst();
        o.order_conditions.push_back(c);
        file.read_int32(c->kind);
        file.read_int32(c->order_id);
        file.read_int32(c->flags);
    }
    delete o.requirements_cache;
    // Setting null matters when the save has no cache: the order would otherwise keep a pointer to
    // freed memory and delete it again later.
    o.requirements_cache = nullptr;
    if (file.read_presence()) {
        o.requirements_cache = new work_order_requirementsst();
        // On a bad count the new, empty cache stays attached to the order, which frees it.
        if (!file.read_record_count(count, "work order requirement")) return false;
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
            auto *r = new job_item_requirementst();
            o.requirements_cache->list.push_back(r);
            read_requirement(*r, file);
        }
    }
    return !file.failed();
}

// Null is accepted and does nothing. An order that is not in the world's list is still freed, and
// conditions naming its id are still dropped.
void work_order_destroy(work_orderst *order)
{
    if (!order) return;
    auto &orders = world.work_orders;
    for (size_t i = orders.size(); i-- > 0;) {
        if (orders[i] != order) continue;
        orders.erase(orders.begin() + (std::ptrdiff_t)i);
        break;
    }
    // The order has left the list by now, so only the others are visited. It is freed last because
    // its id is needed for the comparisons.
    for (work_orderst *other : orders) {
        auto &conditions = other->order_conditions;
        // Walking from the back keeps an erase from moving entries not yet visited. With
        // conditions on orders 5, 9 and 5, destroying order 5 removes the third, keeps the second
        // and removes the first.
        for (size_t i = conditions.size(); i-- > 0;) {
            if (conditions[i]->order_id != order->id) continue;
            delete conditions[i];
            conditions.erase(conditions.begin() + (std::ptrdiff_t)i);
        }
    }
    delete order;
}

int32_t work_order_index(int32_t id)
{
    // A newly made order has id -1 until it is given one, so without this test a search for -1
    // could find such an order instead of none.
    if (id < 0) return -1;
    for (size_t i = 0; i < world.work_orders.size(); ++i)
        if (world.work_orders[i] && world.work_orders[i]->id == id) return int32_t(i);
    return -1;
}

// The result points to the listed order itself, not a copy, and must not be used after
// work_order_destroy has freed that order.
work_orderst *find_work_order(int32_t id)
{
    const int32_t at = work_order_index(id);
    return at < 0 ? nullptr : world.work_orders[size_t(at)];
}
