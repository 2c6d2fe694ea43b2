// The work orders section: every order by its own record, and the next
// work-order id raised past the ids read, never lowered.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "keepstead/work_order.h"
#include "persist/records/work_orders_section.h"
#include "world/world.h"

namespace {

// Writes the world's work orders to a scratch file and reads them back into records made
// beforehand. The orders and the next id live in the global world, so clear deletes the orders and
// zeroes the id, and the destructor calls it to leave nothing for later tests.
struct work_orders_section : ::testing::Test {
    scratch_folder dir;
    std::string path = dir.file("orders.dat");

    ~work_orders_section() override { clear(); }
    static void clear()
    {
        for (work_orderst *order : world.work_orders) delete order;
        world.work_orders.clear();
        world.next_work_order_id = 0;
    }
};

TEST_F(work_orders_section, TheNextIdRisesPastEveryIdReadAndNeverFalls)
{
    for (const int32_t next : {5, 12}) {
        SCOPED_TRACE(next);
        for (int32_t id : {3, 9, 4}) {
            world.work_orders.push_back(new work_orderst());
            world.work_orders.back()->id = id;
            world.work_orders.back()->amount_total = int16_t(id * 2);
        }
        write_with_sentinel(path, [](compressed_filest &f) { write_work_orders_section(f); });
        clear();
        // The section stores no count, as the empty case shows, so the reader fills the orders
        // already in the list and needs three blank ones here.
        for (int i = 0; i < 3; ++i) world.work_orders.push_back(new work_orderst());
        world.next_work_order_id = next;
        ASSERT_TRUE(read_to_sentinel(path, [](compressed_filest &f) { return read_work_orders_section(f, 3547); }));
        EXPECT_EQ(world.work_orders[1]->id, 9);
        EXPECT_EQ(world.work_orders[2]->amount_total, 8);
        // The highest id read is 9, so 5 rises to 10 while 12 stays.
        EXPECT_EQ(world.next_work_order_id, next == 5 ? 10 : 12);
        clear();
    }
}

TEST_F(work_orders_section, NoOrdersWriteNothing)
{
    EXPECT_TRUE(written_bytes(path, [](compressed_filest &f) { write_work_orders_section(f); }).empty());
}

}  // namespace
