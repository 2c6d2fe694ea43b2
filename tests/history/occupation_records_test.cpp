// Occupations on the save stream, and files of older versions.
#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "history/occupation.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Checks the byte layout of an occupation and its orders, reading across versions, and what
// destroying an occupation removes. The stream tests write a record through this helper, alter or
// extend the bytes, read them into a new object and, where the read should succeed, write that
// again to compare. The last test works on the world's global lists instead, which it swaps out
// and puts back itself.
std::vector<uint8_t> occupation_bytes(const occupationst &o)
{
    return record_bytes([&](compressed_filest &f) { o.write_file(f); });
}

} // namespace

TEST(OccupationRecords, ReadBackAsWrittenByVersion)
{
    occupationst o;
    o.id = 4;
    o.type = OCCUPATION_PERFORMER;
    o.unit_id = 12;
    o.location_id = 3;
    o.site_id = 8;
    o.next_order_id = 6;
    auto e = std::make_unique<service_orderst>();
    e->id = 1;
    e->mat_type = -7;
    e->mat_index = 205;
    e->server_event_id = 99;
    o.entries.push_back(std::move(e));
    const std::vector<uint8_t> bytes = occupation_bytes(o);
    // Eight int32 come first, the last being the entry count; the order takes 8 + 6 + 56 = 70
    // bytes and the next order id 4, so 106 in all.
    ASSERT_EQ(bytes.size(), 8u * 4 + (2 * 4 + 3 * 2 + 14 * 4) + 4);
    // The order's material index follows its three int16 at once, and the
    // next order id closes the record.
    EXPECT_EQ(bytes[32 + 14], 205);
    // The low byte of -7 as an int16, 0xfff9.
    EXPECT_EQ(bytes[32 + 12], 0xf9);
    EXPECT_EQ(bytes[bytes.size() - 4], 6);

    struct casest {
        int32_t version;
        bool extra_value;
    };
    // 2056 and 2057 straddle the change: up to 2056 one more int32 follows the record. It is read
    // and dropped, so the copy writes the original bytes.
    for (const casest c : {casest{2050, true}, casest{2056, true}, casest{2057, false}, casest{3547, false}}) {
        std::vector<uint8_t> stream = bytes;
        if (c.extra_value) put_int32(stream, 123);
        occupationst back;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(stream, [&](compressed_filest &f) { return back.read_file(f, c.version); }, &all))
            << c.version;
        EXPECT_TRUE(all) << c.version;
        EXPECT_EQ(occupation_bytes(back), bytes) << c.version;
    }
}

TEST(OccupationRecords, NoEntriesWritesACountOfZeroAndANegativeCountIsDamage)
{
    occupationst o;
    std::vector<uint8_t> bytes = occupation_bytes(o);
    ASSERT_EQ(bytes.size(), 9u * 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 32), std::vector<uint8_t>(4, 0));
    // Four ff bytes turn the count at offset 28 into -1.
    bytes[28] = 0xff;
    bytes[29] = 0xff;
    bytes[30] = 0xff;
    bytes[31] = 0xff;
    occupationst back;
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, 3547); }));
}

TEST(OccupationRecords, DestroyLeavesTheListsOfOthersAlone)
{
    const std::vector<occupationst *> saved_occupations = world.occupations;
    world.occupations.clear();
    unitst holder;
    holder.id = 5;
    const std::vector<unitst *> saved_units = world.units_all;
    world.units_all = {&holder};

    auto *kept = new occupationst();
    kept->id = 1;
    kept->unit_id = 5;
    auto *vacant = new occupationst();
    vacant->id = 2;
    vacant->site_id = 999;  // a site that is gone
    world.occupations = {kept, vacant};
    holder.occupations = {kept};

    occupationst_destroy(vacant);
    EXPECT_EQ(world.occupations, std::vector<occupationst *>({kept}));
    EXPECT_EQ(holder.occupations, std::vector<occupationst *>({kept}));
    // The holder has unit id 5, which the occupation names, so its list loses the entry too.
    occupationst_destroy(kept);
    EXPECT_TRUE(world.occupations.empty());
    EXPECT_TRUE(holder.occupations.empty());

    world.units_all = saved_units;
    world.occupations = saved_occupations;
}
