/*
 * Writes and reads the world's work orders in list order with no count of their own, so the list
 * must already hold the right number of orders when reading begins, and each is filled in place.
 */
#include "persist/records/work_orders_section.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "keepstead/work_order.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "world/world.h"

void write_work_orders_section(compressed_filest &file)
{
    for (const work_orderst *order : world.work_orders) work_order_write(*order, file);
}

bool read_work_orders_section(compressed_filest &file, int32_t version)
{
    for (work_orderst *order : world.work_orders) {
        if (!work_order_read(*order, file, version)) return false;
        // The requirements an order cached keep the list numbers of the file.
        if (order->requirements_cache)
            for (job_item_requirementst *r : order->requirements_cache->list)
                r->item_list = saved_item_list_number(r->item_list, r->item_type, version);
        // Order 7 raises a counter of 5 to 8 but leaves a counter of 20 alone.
        world.next_work_order_id = std::max(world.next_work_order_id, order->id + 1);
    }
    return !file.failed();
}
