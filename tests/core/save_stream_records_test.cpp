// The small shared encodings of the save records: the bool byte, the bit
// vector and the location report, checked byte for byte in raw mode.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "core/location_report.h"
#include "support/scratch_folder.h"

namespace {

// Clears compressed between open and write, so the callback's bytes land in the file as they are.
// The close comes before the read back, which then sees the finished file.
template <class Write>
std::vector<uint8_t> raw_bytes(const scratch_folder &dir, Write write)
{
    compressed_filest f;
    EXPECT_TRUE(f.open(dir.file("raw.dat"), false));
    f.compressed = false;
    write(f);
    EXPECT_TRUE(f.close());
    return read_whole_file(dir.file("raw.dat"));
}

// Stores the given bytes and leaves the stream open at their start, with compression switched off
// before the first read. It uses another file name than raw_bytes, so both can share one folder,
// and each new reader replaces in.dat.
struct raw_reader {
    compressed_filest f;
    raw_reader(const scratch_folder &dir, const std::vector<uint8_t> &bytes)
    {
        write_whole_file(dir.file("in.dat"), bytes);
        EXPECT_TRUE(f.open(dir.file("in.dat"), true));
        f.compressed = false;
    }
};

} // namespace

TEST(SaveStreamRecords, BoolIsOneByteAndAnyNonZeroReadsAsSet)
{
    scratch_folder dir;
    EXPECT_EQ(raw_bytes(dir, [](compressed_filest &f) { f.write_bool(true), f.write_bool(false); }),
              (std::vector<uint8_t>{1, 0}));
    // The writer gives 1 for true, so 7 shows that the reader tests for non-zero rather than for
    // 1.
    raw_reader in(dir, {7});
    bool value = false;
    ASSERT_TRUE(in.f.read_bool(value));
    EXPECT_TRUE(value);
}

TEST(SaveStreamRecords, BitVectorIsCountThenOneBytePerBit)
{
    scratch_folder dir;
    EXPECT_EQ(raw_bytes(dir, [](compressed_filest &f) { f.write_bit_vector({}); }),
              (std::vector<uint8_t>{0, 0, 0, 0}));

    // 33 bits would pack into five bytes; here they must take 4 + 33 = 37, with bit n at offset 4
    // + n.
    std::vector<bool> bits(33);
    bits[0] = bits[5] = bits[32] = true;
    const std::vector<uint8_t> bytes = raw_bytes(dir, [&](compressed_filest &f) { f.write_bit_vector(bits); });
    ASSERT_EQ(bytes.size(), 4u + 33u);
    EXPECT_EQ(bytes[0], 33);
    EXPECT_EQ(bytes[4 + 5], 1);
    EXPECT_EQ(bytes[4 + 6], 0);

    std::vector<uint8_t> stored = bytes;
    stored[4 + 6] = 2;  // not 0 or 1: still a set bit
    raw_reader in(dir, stored);
    // Starts with one set bit, so a reader that appended to the old contents would give 34 bits
    // and fail.
    std::vector<bool> back{true};
    ASSERT_TRUE(in.f.read_bit_vector(back));
    std::vector<bool> expected = bits;
    expected[6] = true;
    EXPECT_EQ(back, expected);
}

TEST(SaveStreamRecords, BitVectorWithDamagedCountFailsWithoutAllocating)
{
    scratch_folder dir;
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF},   // -1
                                       std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1}}) {  // huge, one byte
        raw_reader in(dir, bytes);
        std::vector<bool> bits;
        EXPECT_FALSE(in.f.read_bit_vector(bits));
        EXPECT_TRUE(in.f.failed());
        // The second input has one byte after a count of 2147483647, so at most one bit may have
        // been read before the failure.
        EXPECT_LE(bits.size(), 1u);
    }
}

TEST(SaveStreamRecords, LocationReportCarriesTheIdsItsKindUses)
{
    scratch_folder dir;
    struct row {
        int32_t kind;
        size_t bytes;
    };
    // The sizes are 24 bytes plus 4 for each id: 44 holds five ids, 40 four and 36 three. Kinds -1
    // and 6, on either side of 0 to 5, store no ids.
    for (row r : {row{0, 44}, row{5, 44}, row{1, 40}, row{3, 40}, row{2, 36}, row{4, 36}, row{-1, 24}, row{6, 24}}) {
        SCOPED_TRACE(r.kind);
        location_reportst report;
        report.id = 9;
        report.kind = r.kind;
        report.flags = LOCATION_REPORT_FLAG_FREE;
        report.year = 120;
        report.tick = 403199;
        for (int32_t i = 0; i < 5; ++i) report.location_id[i] = 100 + i;
        report.figure = 77;
        const std::vector<uint8_t> bytes =
            raw_bytes(dir, [&](compressed_filest &f) { report.write_file(f); });
        ASSERT_EQ(bytes.size(), r.bytes);

        raw_reader in(dir, bytes);
        location_reportst back;
        // Marks the last slot so that one the reader leaves alone can be told from one it resets
        // to -1. For kind 2 the expected ids are 100, 101, 102, -1, -5.
        back.location_id[4] = -5;
        ASSERT_TRUE(back.read_file(in.f));
        EXPECT_EQ(back.id, 9);
        EXPECT_EQ(back.kind, r.kind);
        EXPECT_EQ(back.tick, 403199);
        EXPECT_EQ(back.figure, 77);
        const int32_t used = location_report_id_count(r.kind);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(back.location_id[i], i < used ? 100 + i : (i == 4 ? -5 : -1)) << i;
    }
}

TEST(SaveStreamRecords, LocationReportCopyKeepsItsOwnId)
{
    location_reportst source;
    source.id = 3;
    source.kind = 2;
    source.flags = 1;
    source.year = 50;
    source.tick = 10;
    for (int32_t i = 0; i < 5; ++i) source.location_id[i] = 20 + i;
    source.figure = 8;
    location_reportst copy;
    // Differs from the source's id, so a copy that took the id along would be noticed.
    copy.id = 11;
    copy.copy_from(source);
    EXPECT_EQ(copy.id, 11);
    EXPECT_EQ(copy.kind, 2);
    EXPECT_EQ(copy.flags, 1);
    EXPECT_EQ(copy.year, 50);
    EXPECT_EQ(copy.tick, 10);
    EXPECT_EQ(copy.figure, 8);
    EXPECT_EQ(copy.location_id[2], 22);
    EXPECT_EQ(copy.location_id[3], -1);  // kind 2 uses three ids
}
