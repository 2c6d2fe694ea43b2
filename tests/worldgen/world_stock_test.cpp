// A stock record adds into one plain entry per owner and kind, files its
// entries by kind, and reads back what it wrote.
#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "worldgen/world_stock.h"

TEST(WorldStock, QuantitiesOfOneOwnerAndKindMergeAndOthersGetTheirOwnEntry)
{
    world_stock_recordst stock;
    stock.add_quantity(7, 0, 2, 10, 4);
    stock.add_quantity(7, 0, 2, 5, 4);
    stock.add_quantity(7, 0, 0, 1, 4);
    ASSERT_EQ(stock.entries.size(), 1u);
    EXPECT_EQ(stock.entries[0]->quantities, (std::vector<int32_t>{1, 0, 15, 0}));
    EXPECT_EQ(stock.entries[0]->third_id, -1);

    stock.add_quantity(7, 35, 0, 3, 1);  // another kind: its own entry
    stock.add_quantity(8, 0, 0, 3, 1);   // another owner
    stock.add_quantity(7, 1, 0, 2, 2);
    stock.add_quantity(7, 5, 0, 2, 2);   // kept only in the entry list
    ASSERT_EQ(stock.entries.size(), 5u);
    EXPECT_EQ(stock.kind0_entries.size(), 2u);
    EXPECT_EQ(stock.general_entries.size(), 3u) << "kind 0 twice and kind 35";
    EXPECT_EQ(stock.kind1_entries.size(), 1u);

    // An entry with a third id is not the plain one.
    stock.entries[0]->third_id = 4;
    stock.add_quantity(7, 0, 1, 9, 4);
    EXPECT_EQ(stock.entries.size(), 6u);
}

TEST(WorldStock, ARecordReadsBackItsEntriesAndRefusesANegativeCount)
{
    world_stock_recordst stock;
    stock.id = 3;
    stock.add_quantity(7, 1, 1, 12, 2);
    {
        compressed_filest out;
        out.compressed = false;
        ASSERT_TRUE(out.open("stock.dat", false));
        stock.write_file(out);
        ASSERT_TRUE(out.close());
    }
    world_stock_recordst back;
    {
        compressed_filest in;
        in.compressed = false;
        ASSERT_TRUE(in.open("stock.dat", true));
        ASSERT_TRUE(back.read_file(in)) << in.error_text();
    }
    EXPECT_EQ(back.id, 3);
    ASSERT_EQ(back.kind1_entries.size(), 1u);
    EXPECT_EQ(back.kind1_entries[0]->owner_id, 7);
    EXPECT_EQ(back.kind1_entries[0]->quantities, (std::vector<int32_t>{0, 12}));

    {
        compressed_filest out;
        out.compressed = false;
        ASSERT_TRUE(out.open("bad.dat", false));
        out.write_int32(1);
        out.write_int32(-2);
        ASSERT_TRUE(out.close());
    }
    compressed_filest in;
    in.compressed = false;
    ASSERT_TRUE(in.open("bad.dat", true));
    EXPECT_FALSE(back.read_file(in));
    EXPECT_TRUE(in.failed());
}
