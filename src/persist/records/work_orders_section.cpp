#include "persist/records/work_orders_section.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "keepstead/work_order.h"
#include "world/world.h"

void write_work_orders_section(compressed_filest &file)
{
    for (const work_orderst *order : world.work_orders) work_order_write(*order, file);
}

bool read_work_orders_section(compressed_filest &file, int32_t version)
{
    for (work_orderst *order : world.work_orders) {
        if (!work_order_read(*order, file, version)) return false;
        world.next_work_order_id = std::max(world.next_work_order_id, order->id + 1);
    }
    return !file.failed();
}
