#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/compressed_file.h"
#include "support/scratch_folder.h"

namespace {

// Splits a compressed body into its blocks, inflating each with zlib directly.
std::vector<std::vector<uint8_t>> inflate_blocks(const std::vector<uint8_t> &bytes, size_t at)
{
    std::vector<std::vector<uint8_t>> blocks;
    while (at < bytes.size()) {
        int32_t length = int32_le_at(bytes, at);
        at += 4;
        std::vector<uint8_t> out(1000000);
        uLongf out_length = out.size();
        EXPECT_EQ(uncompress(out.data(), &out_length, bytes.data() + at, (uLong)length), Z_OK);
        out.resize(out_length);
        blocks.push_back(out);
        at += (size_t)length;
    }
    return blocks;
}

// A save-style file: version and compressed flag on the file, the body through the stream.
std::vector<uint8_t> save_file_bytes(const std::string &name, const std::vector<uint8_t> &body)
{
    compressed_filest f;
    f.use_save_buffers();
    EXPECT_TRUE(f.open(name, false));
    f.compressed = true;
    EXPECT_TRUE(f.write_file_int32(3547));
    EXPECT_TRUE(f.write_file_int32(1));
    EXPECT_TRUE(f.write_data(body.data(), (int32_t)body.size()));
    EXPECT_TRUE(f.flush());
    EXPECT_TRUE(f.close());
    return read_whole_file(name);
}

TEST(CompressedFile, SaveFileStartsWithVersionAndFlagThenBlocksOfTwentyThousand)
{
    scratch_folder dir;
    std::vector<uint8_t> body(20001);
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)(i * 7 + i / 300);
    std::vector<uint8_t> bytes = save_file_bytes(dir.file("world.sav"), body);

    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0xDB, 0x0D, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    auto blocks = inflate_blocks(bytes, 8);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), 20000u);
    EXPECT_EQ(blocks[1].size(), 1u);
    blocks[0].insert(blocks[0].end(), blocks[1].begin(), blocks[1].end());
    EXPECT_EQ(blocks[0], body);

    // Exactly one full buffer makes one block, and a flush of nothing adds none.
    body.resize(20000);
    EXPECT_EQ(inflate_blocks(save_file_bytes(dir.file("exact.sav"), body), 8).size(), 1u);
}

TEST(CompressedFile, RawModeWritesPlainLittleEndianValues)
{
    scratch_folder dir;
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("raw.dat"), false));
    f.compressed = false;
    f.write_int32(0x01020304);
    f.write_int16(-2);
    f.write_string("ab");
    ASSERT_TRUE(f.close());
    EXPECT_EQ(read_whole_file(dir.file("raw.dat")),
              (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0x02, 0x00, 'a', 'b'}));
}

// Every primitive, written and read back through each mode and buffer pair.
TEST(CompressedFile, PrimitivesRoundTripInEveryMode)
{
    struct mode {
        const char *name;
        bool compressed;
        bool save_pair;
    };
    const mode modes[] = {{"raw", false, false}, {"default pair", true, false}, {"save pair", true, true}};
    scratch_folder dir;
    std::string s9999(9999, 'x');
    std::vector<int32_t> big_ints(30000);
    for (size_t i = 0; i < big_ints.size(); ++i) big_ints[i] = (int32_t)(i * 2654435761u);

    for (const mode &m : modes) {
        SCOPED_TRACE(m.name);
        std::string name = dir.file(std::string(m.name) + ".dat");
        {
            compressed_filest f;
            if (m.save_pair) f.use_save_buffers();
            ASSERT_TRUE(f.open(name, false));
            f.compressed = m.compressed;
            int dummy = 0;
            f.write_byte(0xAB);
            f.write_int16(-12345);
            f.write_int32(-2000000000);
            f.write_int64(-5);
            f.write_presence(&dummy);
            f.write_presence(nullptr);
            f.write_string("");
            f.write_string(s9999);
            f.write_string(std::string(10000, 'y'));
            f.write_string(std::string(70000, 'z'));
            f.write_short_vector({-1, 0, 32767});
            f.write_int_vector(big_ints);
            f.write_byte_vector({1, 2, 255});
            const uint8_t arr[] = {9, 8, 7};
            f.write_byte_array(arr, 3);
            f.write_byte_array(nullptr, 0);
            std::string a = "first", b = "";
            f.write_string_list({&a, &b});
            ASSERT_TRUE(f.flush());
            ASSERT_TRUE(f.close());
        }
        compressed_filest f;
        if (m.save_pair) f.use_save_buffers();
        ASSERT_TRUE(f.open(name, true));
        f.compressed = m.compressed;
        uint8_t byte = 0;
        int16_t i16 = 0;
        int32_t i32 = 0;
        int64_t i64 = 0;
        std::string text = "junk";
        EXPECT_TRUE(f.read_byte(byte));
        EXPECT_EQ(byte, 0xAB);
        EXPECT_TRUE(f.read_int16(i16));
        EXPECT_EQ(i16, -12345);
        EXPECT_TRUE(f.read_int32(i32));
        EXPECT_EQ(i32, -2000000000);
        EXPECT_TRUE(f.read_int64(i64));
        EXPECT_EQ(i64, -5);
        EXPECT_TRUE(f.read_presence());
        EXPECT_FALSE(f.read_presence());
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, "");
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, s9999);
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, "") << "a string over 9,999 bytes is written empty";
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, "");
        std::vector<int16_t> shorts;
        std::vector<int32_t> ints;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(f.read_short_vector(shorts));
        EXPECT_EQ(shorts, (std::vector<int16_t>{-1, 0, 32767}));
        EXPECT_TRUE(f.read_int_vector(ints));
        EXPECT_EQ(ints, big_ints);
        EXPECT_TRUE(f.read_byte_vector(bytes));
        EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 255}));
        uint8_t *arr = nullptr;
        int32_t arr_size = 0;
        EXPECT_TRUE(f.read_byte_array(arr, arr_size));
        ASSERT_EQ(arr_size, 3);
        EXPECT_EQ(arr[0] + arr[1] * 10 + arr[2] * 100, 9 + 80 + 700);
        EXPECT_TRUE(f.read_byte_array(arr, arr_size));
        EXPECT_EQ(arr, nullptr);
        EXPECT_EQ(arr_size, 0);
        std::vector<std::string *> list;
        EXPECT_TRUE(f.read_string_list(list));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(*list[0], "first");
        EXPECT_EQ(*list[1], "");
        for (auto *s : list) delete s;
        EXPECT_FALSE(f.read_data(&byte, 1)) << "nothing lies past the data written";
        EXPECT_TRUE(f.failed());
    }
}

TEST(CompressedFile, CloseWithoutFlushStillWritesTheLastBlock)
{
    scratch_folder dir;
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("a.dat"), false));
        f.write_int32(77);
        EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("a.dat"), true));
    int32_t v = 0;
    EXPECT_TRUE(f.read_int32(v));
    EXPECT_EQ(v, 77);
}

TEST(CompressedFile, ReopeningAWriterKeepsItsLastBlock)
{
    scratch_folder dir;
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("first.dat"), false));
    f.write_int32(5);
    ASSERT_TRUE(f.open(dir.file("second.dat"), false));
    f.close();
    ASSERT_TRUE(f.open(dir.file("first.dat"), true));
    int32_t v = 0;
    EXPECT_TRUE(f.read_int32(v));
    EXPECT_EQ(v, 5);
}

TEST(CompressedFile, SaveBlocksReadThroughDefaultPairButLargeBlocksDoNotFitSavePair)
{
    scratch_folder dir;
    std::vector<uint8_t> body(30000, 0x5A);
    save_file_bytes(dir.file("small_blocks.sav"), body);
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("small_blocks.sav"), true));
        int32_t version = 0, flag = 0;
        f.read_file_int32(version);
        f.read_file_int32(flag);
        std::vector<uint8_t> back(body.size());
        EXPECT_TRUE(f.read_data(back.data(), (int32_t)back.size()));
        EXPECT_EQ(back, body);
    }
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("big_block.dat"), false));
        f.write_data(body.data(), (int32_t)body.size());
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    f.use_save_buffers();
    ASSERT_TRUE(f.open(dir.file("big_block.dat"), true));
    std::vector<uint8_t> back(body.size());
    EXPECT_FALSE(f.read_data(back.data(), (int32_t)back.size()));

    // With a further block behind it, the oversized block must still fail
    // instead of being cut at 20,000 bytes and followed by the next block's data.
    {
        compressed_filest w;
        ASSERT_TRUE(w.open(dir.file("two_big_blocks.dat"), false));
        w.write_data(body.data(), (int32_t)body.size());
        ASSERT_TRUE(w.flush());
        w.write_data(body.data(), (int32_t)body.size());
        ASSERT_TRUE(w.close());
    }
    compressed_filest g;
    g.use_save_buffers();
    ASSERT_TRUE(g.open(dir.file("two_big_blocks.dat"), true));
    EXPECT_FALSE(g.read_data(back.data(), (int32_t)back.size()));
    EXPECT_NE(g.error_text().find("block larger than 20000 bytes"), std::string::npos) << g.error_text();
}

TEST(CompressedFile, OpenWithEmptyNameKeepsTheOpenFile)
{
    scratch_folder dir;
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("keep.dat"), false));
    EXPECT_FALSE(f.open("", true));
    EXPECT_TRUE(f.is_open());
    EXPECT_TRUE(f.write_int32(1));
}

TEST(CompressedFile, ZlibCheckNamesEveryResult)
{
    const std::pair<int, const char *> cases[] = {
        {Z_STREAM_END, "Error loading file: inflate Z_STREAM_END"},
        {Z_NEED_DICT, "Error loading file: inflate Z_NEED_DICT"},
        {Z_ERRNO, "Error loading file: inflate Z_ERRNO"},
        {Z_STREAM_ERROR, "Error loading file: inflate Z_STREAM_ERROR"},
        {Z_DATA_ERROR, "Error loading file: inflate Z_DATA_ERROR"},
        {Z_MEM_ERROR, "Error loading file: inflate Z_MEM_ERROR"},
        {Z_BUF_ERROR, "Error loading file: inflate Z_BUF_ERROR"},
        {Z_VERSION_ERROR, "Error loading file: inflate Z_VERSION_ERROR"},
        {42, "Error loading file: inflate Unknown error code 42"},
    };
    EXPECT_NO_THROW(zlib_check(Z_OK, "inflate"));
    for (auto [code, text] : cases) {
        try {
            zlib_check(code, "inflate");
            ADD_FAILURE() << "no error for " << code;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
}

// ---- Damaged and hostile files ----

std::vector<uint8_t> one_block_body(const std::vector<uint8_t> &payload)
{
    std::vector<uint8_t> out(compressBound((uLong)payload.size()));
    uLongf length = out.size();
    compress2(out.data(), &length, payload.data(), (uLong)payload.size(), 9);
    out.resize(length);
    std::vector<uint8_t> file;
    append_int32_le(file, (int32_t)length);
    file.insert(file.end(), out.begin(), out.end());
    return file;
}

TEST(CompressedFile, CorruptBlockRaisesTheZlibErrorText)
{
    scratch_folder dir;
    std::vector<uint8_t> payload(100, 3);
    struct corruption {
        const char *name;
        size_t offset_from_start;  // within the file, 0 = no change
        bool from_end;
    };
    const corruption cases[] = {{"zlib header", 4, false}, {"adler trailer", 1, true}};
    for (const corruption &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = one_block_body(payload);
        size_t at = c.from_end ? file.size() - c.offset_from_start : c.offset_from_start;
        file[at] ^= 0xFF;
        write_whole_file(dir.file("corrupt.dat"), file);
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("corrupt.dat"), true));
        int32_t v;
        try {
            f.read_int32(v);
            ADD_FAILURE() << "corrupt data was accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Error loading file: inflate Z_DATA_ERROR");
        }
    }
}

TEST(CompressedFile, DamagedFramingFailsTheReadCleanly)
{
    scratch_folder dir;
    std::vector<uint8_t> good = one_block_body(std::vector<uint8_t>(64, 1));
    std::vector<uint8_t> cut_stream = good;
    cut_stream.resize(good.size() - 6);
    int32_t cut_length = (int32_t)(cut_stream.size() - 4);
    cut_stream[0] = (uint8_t)cut_length;

    struct damaged {
        const char *name;
        std::vector<uint8_t> bytes;
        bool throws;
    };
    auto with_length = [](int32_t length, size_t following) {
        std::vector<uint8_t> b;
        append_int32_le(b, length);
        b.resize(b.size() + following, 0x78);
        return b;
    };
    const damaged cases[] = {
        {"negative block length", with_length(-5, 16), false},
        {"zero block length", with_length(0, 16), false},
        {"length above the compressed buffer", with_length(80001, 16), false},
        {"block cut short by end of file", with_length(100, 10), false},
        {"length field cut short", {0x10, 0x00}, false},
        {"empty file", {}, false},
        {"zlib stream without its end", cut_stream, true},
    };
    for (const damaged &c : cases) {
        SCOPED_TRACE(c.name);
        write_whole_file(dir.file("bad.dat"), c.bytes);
        compressed_filest f;
        f.use_save_buffers();
        ASSERT_TRUE(f.open(dir.file("bad.dat"), true));
        int32_t v = 12345;
        if (c.throws) {
            EXPECT_THROW(f.read_int32(v), std::runtime_error);
            continue;
        }
        EXPECT_FALSE(f.read_int32(v));
        EXPECT_EQ(v, 12345);
        EXPECT_TRUE(f.failed());
        EXPECT_NE(f.error_text().find("Error loading file: "), std::string::npos) << f.error_text();
        EXPECT_FALSE(f.read_int32(v)) << "the failure is sticky";
    }
}

// A count field that is negative or promises more than the file holds fails
// the read without reserving memory for it.
TEST(CompressedFile, HostileCountsFailWithoutHugeAllocations)
{
    scratch_folder dir;
    using reader = bool (*)(compressed_filest &);
    const std::pair<const char *, reader> readers[] = {
        {"int vector", [](compressed_filest &f) { std::vector<int32_t> v; bool ok = f.read_int_vector(v); return ok || !v.empty(); }},
        {"short vector", [](compressed_filest &f) { std::vector<int16_t> v; bool ok = f.read_short_vector(v); return ok || !v.empty(); }},
        {"byte vector", [](compressed_filest &f) { std::vector<uint8_t> v; bool ok = f.read_byte_vector(v); return ok || !v.empty(); }},
        {"byte array", [](compressed_filest &f) { uint8_t *b = nullptr; int32_t n = 0; bool ok = f.read_byte_array(b, n); delete[] b; return ok; }},
        {"string list", [](compressed_filest &f) { std::vector<std::string *> v; bool ok = f.read_string_list(v); for (auto *s : v) delete s; return ok; }},
        {"string", [](compressed_filest &f) { std::string s; bool ok = f.read_string(s); return ok || !s.empty(); }},
    };
    const std::pair<const char *, int32_t> counts[] = {{"negative", -1}, {"huge", 0x7fffffff}, {"int16 sign", 0x8000}};
    for (bool compressed : {false, true}) {
        for (auto [count_name, count] : counts) {
            for (auto [reader_name, read] : readers) {
                SCOPED_TRACE(std::string(reader_name) + ", " + count_name + (compressed ? ", compressed" : ", raw"));
                {
                    compressed_filest f;
                    ASSERT_TRUE(f.open(dir.file("count.dat"), false));
                    f.compressed = compressed;
                    if (std::string(reader_name) == "string") f.write_int16((int16_t)count);
                    else f.write_int32(count);
                    f.write_int32(1);
                    f.write_int32(2);
                    ASSERT_TRUE(f.close());
                }
                compressed_filest f;
                ASSERT_TRUE(f.open(dir.file("count.dat"), true));
                f.compressed = compressed;
                // A byte array with a count of 0 or less is simply empty.
                if (std::string(reader_name) == "byte array" && count < 0) continue;
                EXPECT_FALSE(read(f));
                EXPECT_TRUE(f.failed());
            }
        }
    }
}

TEST(CompressedFile, ShortRawReadFails)
{
    scratch_folder dir;
    write_whole_file(dir.file("short.dat"), {1, 2});
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("short.dat"), true));
    f.compressed = false;
    int32_t v = 5;
    EXPECT_FALSE(f.read_int32(v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(f.failed());
}

// A save that did not fully reach the disk is never reported as written.
TEST(CompressedFile, WritingToAFullDeviceReportsFailure)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        compressed_filest f;
        if (!f.open("/dev/full", false)) GTEST_SKIP() << "/dev/full is not available";
        f.compressed = compressed;
        std::vector<int32_t> values(50000, 7);
        f.write_int_vector(values);
        EXPECT_FALSE(f.flush());
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.failed());
        EXPECT_NE(f.error_text().find("Error saving file"), std::string::npos) << f.error_text();
    }
}

TEST(CompressedFile, OpeningAnUnwritableLocationFails)
{
    scratch_folder dir;
    write_whole_file(dir.file("plain_file"), {1});
    compressed_filest f;
    EXPECT_FALSE(f.open(dir.file("plain_file") + "/world.sav", false));
    EXPECT_FALSE(f.is_open());
    EXPECT_FALSE(f.write_int32(1));
    EXPECT_FALSE(f.flush());
    EXPECT_FALSE(f.open(dir.file("missing.sav"), true));

    // A folder without write permission (meaningless for root, who may write anyway).
    std::filesystem::create_directory(dir.file("read_only"));
    std::filesystem::permissions(dir.file("read_only"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_FALSE(f.open(dir.file("read_only") + "/world.sav", false));
    }
    std::filesystem::permissions(dir.file("read_only"), std::filesystem::perms::owner_all);
}

// ---- Record serialisers ----

TEST(CompressedFile, RecordSerialisersKeepTheirLayoutAndDefaults)
{
    scratch_folder dir;
    std::string name = dir.file("records.dat");
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(name, false));
        f.compressed = false;
        auto *r14 = new int14_recordst();
        r14->field[13] = 99;
        std::vector<int14_recordst *> list14{r14};
        write_int14_record_list(f, list14);
        delete r14;
        named_building_recordst nb;
        nb.field1 = 1;
        nb.field2 = -2;
        nb.field3_15[12] = 15;
        write_named_building_record(f, nb);
        f.close();
    }
    std::vector<uint8_t> bytes = read_whole_file(name);
    ASSERT_EQ(bytes.size(), 4u + 14 * 4 + 4 + 13 * 4 + 2);
    EXPECT_EQ(int32_le_at(bytes, 4), -1);
    EXPECT_EQ(int32_le_at(bytes, 4 + 6 * 4), 0);
    EXPECT_EQ(int32_le_at(bytes, 4 + 13 * 4), 99);
    size_t nb_at = 4 + 14 * 4;
    EXPECT_EQ(int32_le_at(bytes, nb_at + 4 + 12 * 4), 15);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFE) << "the second field goes last, as 16 bits";

    int8_recordst r8;
    EXPECT_EQ(std::vector<int32_t>(r8.field, r8.field + 8), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, 0, 0}));
    int7_recordst r7;
    EXPECT_EQ(std::vector<int32_t>(r7.field, r7.field + 7), (std::vector<int32_t>{0, 0, -1, -1, -1, -1, -1}));
}

}  // namespace
