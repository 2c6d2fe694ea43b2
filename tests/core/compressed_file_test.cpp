/*
 * Checks a file stream that collects primitive values in a block buffer, deflates each full block
 * with zlib and writes it behind a four-byte little-endian length. Most tests write a file, close
 * it, then read it back through a second stream or inspect its bytes with zlib directly. Both
 * sides must agree on the compressed switch and on buffers large enough for the blocks, since the
 * framing records neither. Broken framing makes a read return false, a zlib error throws, and both
 * leave the stream failed. The later tests repeat this with worker threads, whose files must match
 * those of a single thread byte for byte.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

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
    // The caller passes the offset of the first length field: 8 for a file with a version and a
    // flag ahead of its blocks, 0 for one without. From there each step moves over 4 bytes of
    // length and the block itself.
    while (at < bytes.size()) {
        int32_t length = int32_le_at(bytes, at);
        at += 4;
        std::vector<uint8_t> out(1000000);
        // uncompress takes the room available in out_length and puts the inflated size there,
        // which is why the vector is cut afterwards. A block that inflates to more than 1,000,000
        // bytes would fail the check.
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
    // The buffers decide where blocks are cut, so they are chosen before anything is written. This
    // pair gives blocks of 20,000 bytes.
    f.use_save_buffers();
    EXPECT_TRUE(f.open(name, false));
    f.compressed = true;
    // write_file_int32 goes straight to the file even though the stream is compressed, so the two
    // values stand uncompressed ahead of the first block.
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
    // The term i / 300 shifts the repeating pattern as it goes on, so a piece of the body that was
    // lost or moved would not look like its neighbour.
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)(i * 7 + i / 300);
    std::vector<uint8_t> bytes = save_file_bytes(dir.file("world.sav"), body);

    ASSERT_GE(bytes.size(), 8u);
    // 3547 is 0x0DDB, stored low byte first as DB 0D 00 00; the flag 1 follows in the same order.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0xDB, 0x0D, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    auto blocks = inflate_blocks(bytes, 8);
    // 20,001 bytes fill one block and leave a single byte, which the flush puts into a block of
    // its own.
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
    f.write_flag_byte(0x7F0102C1);  // only the low byte is stored
    f.write_flag_byte(-1);
    ASSERT_TRUE(f.close());
    // The int32 comes low byte first, -2 is FE FF, and the string is a 16-bit length of 2 followed
    // by its characters. The flag bytes end the file, which has no block lengths in raw mode.
    EXPECT_EQ(read_whole_file(dir.file("raw.dat")),
              (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0x02, 0x00, 'a', 'b', 0xC1, 0xFF}));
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
    // The product is cut to 32 bits, which spreads the values over the whole range, negative ones
    // included: i = 1 gives -1640531535. The 120,000 bytes also run across many blocks of the save
    // pair.
    for (size_t i = 0; i < big_ints.size(); ++i) big_ints[i] = (int32_t)(i * 2654435761u);

    for (const mode &m : modes) {
        SCOPED_TRACE(m.name);
        std::string name = dir.file(std::string(m.name) + ".dat");
        {
            compressed_filest f;
            if (m.save_pair) f.use_save_buffers();
            ASSERT_TRUE(f.open(name, false));
            f.compressed = m.compressed;
            // Just the address matters: write_presence stores whether the pointer is null, not
            // what it points to.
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
            f.write_string(std::string(32767, 'w'));
            // 32767 is the largest length a signed 16-bit field holds, so this string and the next
            // one are one byte and far beyond that limit.
            f.write_string(std::string(32768, 'v'));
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
        // The reader has to repeat the writer's settings, because this file has no header that
        // tells how it was written.
        if (m.save_pair) f.use_save_buffers();
        ASSERT_TRUE(f.open(name, true));
        f.compressed = m.compressed;
        uint8_t byte = 0;
        int16_t i16 = 0;
        int32_t i32 = 0;
        int64_t i64 = 0;
        // The text starts with content so that reading an empty string is seen to clear it.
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
        // Every length the reader accepts is written whole; a longer string
        // has no length to write and is written empty.
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, std::string(10000, 'y'));
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, std::string(32767, 'w'));
        EXPECT_TRUE(f.read_string(text));
        EXPECT_EQ(text, "");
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
        // The weights fold the three bytes into one number that also depends on their order: 9 +
        // 80 + 700 = 789.
        EXPECT_EQ(arr[0] + arr[1] * 10 + arr[2] * 100, 9 + 80 + 700);
        // arr still points to the three bytes read before. A count of 0 turns the pointer into
        // null and the size into 0, so no delete follows here.
        EXPECT_TRUE(f.read_byte_array(arr, arr_size));
        EXPECT_EQ(arr, nullptr);
        EXPECT_EQ(arr_size, 0);
        std::vector<std::string *> list;
        EXPECT_TRUE(f.read_string_list(list));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(*list[0], "first");
        EXPECT_EQ(*list[1], "");
        // read_string_list fills the list with strings that the caller owns and has to delete.
        for (auto *s : list) delete s;
        EXPECT_FALSE(f.read_data(&byte, 1)) << "nothing lies past the data written";
        EXPECT_TRUE(f.failed());
    }
}

// A reader refuses writes: nothing lands in the block it is reading from.
TEST(CompressedFile, WritingToAFileOpenedForReadingIsRefused)
{
    scratch_folder dir;
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        std::string name = dir.file(compressed ? "c.dat" : "r.dat");
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(name, false));
            f.compressed = compressed;
            f.write_int32(1234);
            f.write_int32(5678);
            ASSERT_TRUE(f.close());
        }
        compressed_filest f;
        ASSERT_TRUE(f.open(name, true));
        f.compressed = compressed;
        int32_t stray = -1, value = 0;
        // The first refusal comes before a block has been loaded, the second, below, in the middle
        // of one. After each the next read returns the next value in order, so a refused write
        // neither moves the position nor marks the stream as failed.
        EXPECT_FALSE(f.write_data(&stray, 4));
        EXPECT_TRUE(f.read_int32(value));
        EXPECT_EQ(value, 1234);
        EXPECT_FALSE(f.write_int32(stray));
        EXPECT_TRUE(f.read_int32(value));
        EXPECT_EQ(value, 5678);
    }
}

TEST(CompressedFile, CloseWithoutFlushStillWritesTheLastBlock)
{
    scratch_folder dir;
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("a.dat"), false));
        // There is no flush after this: four bytes are far from filling a block, so they are still
        // in the buffer when close is called.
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
    // Opening a second name on a stream that is still writing must first finish the first file, or
    // the 5 waiting in the buffer would be lost or end up in the second file.
    ASSERT_TRUE(f.open(dir.file("second.dat"), false));
    f.close();
    // The same object changes from writer to reader here, which also needs its buffer state to
    // start afresh.
    ASSERT_TRUE(f.open(dir.file("first.dat"), true));
    int32_t v = 0;
    EXPECT_TRUE(f.read_int32(v));
    EXPECT_EQ(v, 5);
}

TEST(CompressedFile, SaveBlocksReadThroughDefaultPairButLargeBlocksDoNotFitSavePair)
{
    scratch_folder dir;
    // 30,000 bytes take two blocks through the save pair but fit into a single one through the
    // default pair; the test rests on that difference.
    std::vector<uint8_t> body(30000, 0x5A);
    save_file_bytes(dir.file("small_blocks.sav"), body);
    {
        // This reader keeps the default buffers and never sets compressed, so it relies on
        // compressed being the default. Its larger buffers accept the smaller blocks as they are.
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
    // The single block inflates to 30,000 bytes, more than the 20,000 the save pair has room for,
    // so the read fails instead of returning the part that fits.
    EXPECT_FALSE(f.read_data(back.data(), (int32_t)back.size()));

    // With a further block behind it, the oversized block must still fail
    // instead of being cut at 20,000 bytes and followed by the next block's data.
    {
        compressed_filest w;
        ASSERT_TRUE(w.open(dir.file("two_big_blocks.dat"), false));
        w.write_data(body.data(), (int32_t)body.size());
        // The flush ends the first block at 30,000 bytes; without it the bytes of both calls could
        // share a block.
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
    // The empty name is refused before the current file is touched. The write below shows that the
    // stream is still a writer, although this call asked for reading.
    EXPECT_FALSE(f.open("", true));
    EXPECT_TRUE(f.is_open());
    EXPECT_TRUE(f.write_int32(1));
}

TEST(CompressedFile, ZlibCheckNamesEveryResult)
{
    // Z_OK is the one result that passes. Z_STREAM_END is an error here too, so a caller for which
    // the end of the stream is the expected outcome must not hand that result on. The second
    // argument goes into the text as the name of the operation.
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
            // Reached when zlib_check returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << code;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
}

// ---- Damaged and hostile files ----

std::vector<uint8_t> one_block_body(const std::vector<uint8_t> &payload)
{
    // compressBound gives the largest size the packed payload can have, so compress2 cannot run
    // out of room. It sets length to the size really used, and that is the length written ahead of
    // the block.
    std::vector<uint8_t> out(compressBound((uLong)payload.size()));
    uLongf length = out.size();
    compress2(out.data(), &length, payload.data(), (uLong)payload.size(), 9);
    out.resize(length);
    std::vector<uint8_t> file;
    append_int32_le(file, (int32_t)length);
    file.insert(file.end(), out.begin(), out.end());
    return file;
}

// The deflate level is the writer's choice: blocks made at the slowest level,
// as older files hold them, and at the fastest read back alike.
TEST(CompressedFile, BlocksOfAnyDeflateLevelReadBack)
{
    scratch_folder dir;
    std::vector<uint8_t> payload;
    // 3000 values are 12,000 bytes, which stay below the save pair's 20,000, so the whole payload
    // is one valid block.
    for (int32_t i = 0; i < 3000; ++i) append_int32_le(payload, i);
    for (int level : {1, COMPRESSED_DEFLATE_LEVEL, 9}) {
        SCOPED_TRACE(level);
        std::vector<uint8_t> out(compressBound((uLong)payload.size()));
        uLongf length = out.size();
        ASSERT_EQ(compress2(out.data(), &length, payload.data(), (uLong)payload.size(), level), Z_OK);
        std::vector<uint8_t> file;
        append_int32_le(file, (int32_t)length);
        file.insert(file.end(), out.begin(), out.begin() + (ptrdiff_t)length);
        write_whole_file(dir.file("level.dat"), file);
        compressed_filest f;
        f.use_save_buffers();
        ASSERT_TRUE(f.open(dir.file("level.dat"), true));
        for (int32_t i = 0; i < 3000; ++i) {
            int32_t v = -1;
            ASSERT_TRUE(f.read_int32(v));
            ASSERT_EQ(v, i);
        }
    }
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
        // Offset 4 is the first byte after the length field, where the zlib header starts. One
        // back from the end is the last byte of the Adler-32 checksum. With the length field
        // untouched, the damage is found by zlib and not by the framing check.
        size_t at = c.from_end ? file.size() - c.offset_from_start : c.offset_from_start;
        // Flipping all eight bits is certain to change the byte, whatever the compressor put
        // there.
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
        // The stream stays failed: a caller that goes on reads nothing more.
        EXPECT_TRUE(f.failed());
        EXPECT_EQ(f.error_text(), "Error loading file: inflate Z_DATA_ERROR");
        // The first read threw, but a later one returns false without throwing again, so code that
        // caught the error and carried on gets no data.
        EXPECT_FALSE(f.read_int32(v));
    }
}

TEST(CompressedFile, DamagedFramingFailsTheReadCleanly)
{
    scratch_folder dir;
    std::vector<uint8_t> good = one_block_body(std::vector<uint8_t>(64, 1));
    std::vector<uint8_t> cut_stream = good;
    // Six bytes take the four of the checksum and the last two of the deflate data. The length
    // field is lowered to match, so the framing is consistent and the missing end shows up inside
    // zlib, which is why this case throws.
    cut_stream.resize(good.size() - 6);
    int32_t cut_length = (int32_t)(cut_stream.size() - 4);
    // Changing the low byte is enough: 64 equal bytes pack into far fewer than 256, so the upper
    // three bytes of the length are 0 before and after.
    cut_stream[0] = (uint8_t)cut_length;

    struct damaged {
        const char *name;
        std::vector<uint8_t> bytes;
        bool throws;
    };
    // Builds a file from a length field and a number of filler bytes, so the stated length and the
    // bytes really present can disagree.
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
        // The value has to survive the failed read, so a caller's default is not replaced by
        // half-read data.
        int32_t v = 12345;
        if (c.throws) {
            EXPECT_THROW(f.read_int32(v), std::runtime_error);
            // The checks below are for framing errors, which are reported by the return value; the
            // zlib case ends with the exception.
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
    // Each reader returns true if its read succeeded, and the first three and the last also if
    // something was left in the result. One EXPECT_FALSE therefore covers both a wrong success and
    // leftover values.
    const std::pair<const char *, reader> readers[] = {
        {"int vector", [](compressed_filest &f) { std::vector<int32_t> v; bool ok = f.read_int_vector(v); return ok || !v.empty(); }},
        {"short vector", [](compressed_filest &f) { std::vector<int16_t> v; bool ok = f.read_short_vector(v); return ok || !v.empty(); }},
        {"byte vector", [](compressed_filest &f) { std::vector<uint8_t> v; bool ok = f.read_byte_vector(v); return ok || !v.empty(); }},
        {"byte array", [](compressed_filest &f) { uint8_t *b = nullptr; int32_t n = 0; bool ok = f.read_byte_array(b, n); delete[] b; return ok; }},
        {"string list", [](compressed_filest &f) { std::vector<std::string *> v; bool ok = f.read_string_list(v); for (auto *s : v) delete s; return ok; }},
        {"string", [](compressed_filest &f) { std::string s; bool ok = f.read_string(s); return ok || !s.empty(); }},
    };
    // 0x8000 means two things. As a 32-bit count it is 32768, far more than the eight bytes that
    // follow can hold; cut to the 16 bits of a string length it is -32768. The huge count likewise
    // becomes -1 for a string.
    const std::pair<const char *, int32_t> counts[] = {{"negative", -1}, {"huge", 0x7fffffff}, {"int16 sign", 0x8000}};
    for (bool compressed : {false, true}) {
        for (auto [count_name, count] : counts) {
            for (auto [reader_name, read] : readers) {
                SCOPED_TRACE(std::string(reader_name) + ", " + count_name + (compressed ? ", compressed" : ", raw"));
                {
                    compressed_filest f;
                    ASSERT_TRUE(f.open(dir.file("count.dat"), false));
                    f.compressed = compressed;
                    // Strings carry a 16-bit length and the other kinds a 32-bit count, so the
                    // field is written in the width its reader expects.
                    if (std::string(reader_name) == "string") f.write_int16((int16_t)count);
                    else f.write_int32(count);
                    // Two real values follow the count, so the read fails because of the count and
                    // not because the file ends right after it.
                    f.write_int32(1);
                    f.write_int32(2);
                    ASSERT_TRUE(f.close());
                }
                compressed_filest f;
                ASSERT_TRUE(f.open(dir.file("count.dat"), true));
                f.compressed = compressed;
                EXPECT_FALSE(read(f));
                EXPECT_TRUE(f.failed());
            }
        }
    }
}

TEST(CompressedFile, ShortRawReadFails)
{
    scratch_folder dir;
    // Two bytes are there where an int32 needs four. In raw mode no block length can catch this,
    // so the short read itself has to fail and leave v as it was.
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
    for (int32_t threads : {0, 3})
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(std::string(compressed ? "compressed" : "raw") + ", threads " + std::to_string(threads));
        compressed_filest f;
        f.set_threads(threads);
        // On Linux /dev/full opens normally and then refuses each write as if the disk were full,
        // so the failure comes after a successful open. Where it cannot be opened the test is
        // skipped.
        if (!f.open("/dev/full", false)) GTEST_SKIP() << "/dev/full is not available";
        f.compressed = compressed;
        std::vector<int32_t> values(50000, 7);
        // Each third value is spread over the full range, so the 200,000 bytes cannot shrink to
        // almost nothing and a good amount of data has to go to the device, compressed or raw.
        for (size_t i = 0; i < values.size(); i += 3) values[i] = (int32_t)(i * 2654435761u);
        f.write_int_vector(values);
        EXPECT_FALSE(f.flush());
        // Close must fail as well as flush: a caller that checks just the result of close still
        // learns that the file is incomplete.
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
    // The path goes through a plain file as if it were a folder, so the file cannot be created,
    // whoever runs the test.
    EXPECT_FALSE(f.open(dir.file("plain_file") + "/world.sav", false));
    EXPECT_FALSE(f.is_open());
    // With no file open, writing and flushing return false.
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
        // Nothing but the last field is set, so the bytes checked below also show the defaults of
        // the others.
        auto *r14 = new int14_recordst();
        r14->field[13] = 99;
        std::vector<int14_recordst *> list14{r14};
        write_int14_record_list(f, list14);
        // write_int14_record_list does not take over the records; they still belong to the caller
        // after the write.
        delete r14;
        named_building_recordst nb;
        nb.field1 = 1;
        nb.field2 = -2;
        nb.field3_15[12] = 15;
        write_named_building_record(f, nb);
        f.close();
    }
    std::vector<uint8_t> bytes = read_whole_file(name);
    // The list is a 4-byte count and 14 fields, 60 bytes. The named building adds 4 for its first
    // field, 13 * 4 for the array and 2 for its second field, 118 in all.
    ASSERT_EQ(bytes.size(), 4u + 14 * 4 + 4 + 13 * 4 + 2);
    // The list's fields start behind the count, at offset 4. Field 0 holds its default -1 and
    // field 6 its default 0, which pins down where one default gives way to the other.
    EXPECT_EQ(int32_le_at(bytes, 4), -1);
    EXPECT_EQ(int32_le_at(bytes, 4 + 6 * 4), 0);
    EXPECT_EQ(int32_le_at(bytes, 4 + 13 * 4), 99);
    size_t nb_at = 4 + 14 * 4;
    // The building starts at 60. Its first field takes 4 bytes and element 12 lies 48 further, at
    // 112; the second field, -2 or FE FF, fills the last two bytes, 116 and 117.
    EXPECT_EQ(int32_le_at(bytes, nb_at + 4 + 12 * 4), 15);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFE) << "the second field goes last, as 16 bits";

}

// A fresh record holds -1 wherever a field means "none" (0 is a valid id) and 0
// elsewhere, field by field.
TEST(CompressedFile, FreshRecordsHoldTheirDefaultInEveryField)
{
    auto fields = [](const int32_t *f, int n) { return std::vector<int32_t>(f, f + n); };
    int14_recordst r14;
    int8_recordst r8;
    int7_recordst r7;
    named_building_recordst nb;
    topic_recordst topic;
    int7_record_groupst group;
    int_lists_recordst lists;
    // Each record is flattened into a list of ints so that one comparison covers records of
    // different types. For containers the number of elements stands in for the content.
    const std::pair<const char *, std::vector<int32_t>> cases[] = {
        {"14 fields", fields(r14.field, 14)},
        {"8 fields", fields(r8.field, 8)},
        {"7 fields", fields(r7.field, 7)},
        {"named building", [&] {
             std::vector<int32_t> v{nb.field1, nb.field2};
             for (int32_t x : nb.field3_15) v.push_back(x);
             return v;
         }()},
        {"topic", {topic.first, topic.second, topic.flags}},
        {"record group", {group.value, (int32_t)group.records.size(), group.tail[0], group.tail[1]}},
        {"int lists", {lists.value, (int32_t)(lists.list_a.size() + lists.list_b.size() + lists.bytes.size() +
                                              lists.list_c.size())}},
    };
    // The rows stand in the order of the cases above and are matched by index, so a new case needs
    // its row in the same place.
    const std::vector<int32_t> expected[] = {
        {-1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, -1, -1, -1, -1, -1, 0, 0},
        {0, 0, -1, -1, -1, -1, -1},
        std::vector<int32_t>(15, 0),
        {-1, -1, 0},
        {0, 0, 0, 0},
        {0, 0},
    };
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(cases[k].second, expected[k]) << cases[k].first;
}

// ---- Block edges, the damaged blocks, and existing arrays ----

// A block written through a buffer of `size` bytes, read through the save pair.
std::string one_block_file(const scratch_folder &dir, const std::string &name, const std::vector<uint8_t> &body)
{
    compressed_filest w;
    // The default buffers are kept on purpose: they hold more than 20,000 bytes, so a body one
    // byte over the save pair's limit still becomes a single block.
    EXPECT_TRUE(w.open(dir.file(name), false));
    w.write_data(body.data(), (int32_t)body.size());
    EXPECT_TRUE(w.close());
    return dir.file(name);
}

TEST(CompressedFile, ABlockMustFitTheReadBufferAndEndWithItsChecksum)
{
    scratch_folder dir;
    std::vector<uint8_t> body(FILECOMP_BUFFER_SIZE + 1);
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)(i * 31 + i / 97);
    // A case takes the first `size` bytes of the body, packs them as one block and then removes
    // bytes from the end of the file, which is the end of the zlib stream.
    struct caset {
        const char *what;
        size_t size;
        size_t cut_from_end;  // bytes taken off the zlib stream's end
        const char *error;    // "" when the block reads whole
    };
    // The checksum is the last 4 bytes of a zlib stream, so cutting 4 or 2 removes all or half of
    // it. The 20,000 data bytes are still complete in both cases, and a reader that stopped once
    // its buffer was full would miss the damage.
    const caset cases[] = {
        {"exactly the buffer", FILECOMP_BUFFER_SIZE, 0, ""},
        {"one byte over the buffer", FILECOMP_BUFFER_SIZE + 1, 0, "block larger than 20000 bytes"},
        {"exactly the buffer, no checksum", FILECOMP_BUFFER_SIZE, 4, "inflate Z_BUF_ERROR"},
        {"exactly the buffer, half a checksum", FILECOMP_BUFFER_SIZE, 2, "inflate Z_BUF_ERROR"},
    };
    for (const caset &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> part(body.begin(), body.begin() + (long)c.size);
        std::string name = one_block_file(dir, "edge.dat", part);
        std::vector<uint8_t> bytes = read_whole_file(name);
        bytes.resize(bytes.size() - c.cut_from_end);
        // The length field is lowered by the same amount. Otherwise the block would count as cut
        // short by the end of the file, and the missing checksum would never be looked at.
        int32_t length = int32_le_at(bytes, 0) - (int32_t)c.cut_from_end;
        for (int i = 0; i < 4; ++i) bytes[(size_t)i] = (uint8_t)((uint32_t)length >> (8 * i));
        write_whole_file(name, bytes);

        compressed_filest f;
        f.use_save_buffers();
        ASSERT_TRUE(f.open(name, true));
        std::vector<uint8_t> back(c.size);
        std::string error;
        // The two ways to fail are folded into one text: the oversized block makes read_data
        // return false, while a zlib error throws.
        try {
            if (!f.read_data(back.data(), (int32_t)back.size())) error = f.error_text();
        } catch (const std::runtime_error &e) {
            error = e.what();
        }
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(back, part);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// A block's declared length must hold one zlib stream and nothing else.
TEST(CompressedFile, BytesAfterABlocksStreamFailTheRead)
{
    scratch_folder dir;
    // Turns two digits at a time into a byte; a single digit left at the end would be ignored.
    auto from_hex = [](const std::string &hex) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    };
    // Each string is the version, the flag, a block length and the block. The lengths are true for
    // the bytes that follow: 0x0d is one stream of 13 bytes, 0x1a two of them, and 0x0f one stream
    // and two more bytes. The framing therefore has no error, and just what follows the first
    // stream's end is wrong.
    const std::string two_streams =
        "db0d0000" "01000000" "1a000000" "78da6362646060000000130004" "78da6362626060000000170005";
    const std::string one_stream = "db0d0000" "01000000" "0d000000" "78da6362646060000000130004";
    const std::string trailing = "db0d0000" "01000000" "0f000000" "78da6362646060000000130004" "0000";
    const std::pair<const char *, std::string> cases[] = {
        {"two zlib streams in one block", two_streams}, {"two bytes after the stream", trailing}};
    for (int32_t threads : {0, 2}) {
        // The block alone reads.
        write_whole_file(dir.file("good.sav"), from_hex(one_stream));
        compressed_filest good;
        good.set_threads(threads);
        good.use_save_buffers();
        ASSERT_TRUE(good.open(dir.file("good.sav"), true));
        int32_t version = 0, flag = 0, value = 0;
        good.read_file_int32(version);
        good.read_file_int32(flag);
        EXPECT_EQ(version, 3547);
        EXPECT_TRUE(good.read_int32(value)) << good.error_text();

        for (const auto &[what, hex] : cases) {
            SCOPED_TRACE(std::string(what) + ", threads " + std::to_string(threads));
            std::vector<uint8_t> bytes = from_hex(hex);
            if (hex == two_streams) {
                // 4 bytes each for the version, the flag and the length, and two streams of 13,
                // make 38.
                ASSERT_EQ(bytes.size(), 38u);
            }
            write_whole_file(dir.file("bad.sav"), bytes);
            compressed_filest f;
            f.set_threads(threads);
            f.use_save_buffers();
            ASSERT_TRUE(f.open(dir.file("bad.sav"), true));
            f.read_file_int32(version);
            f.read_file_int32(flag);
            // This is reported as a framing error: the read returns false and does not throw,
            // because the first stream on its own inflates without a zlib error.
            EXPECT_FALSE(f.read_int32(value));
            EXPECT_TRUE(f.failed());
            EXPECT_NE(f.error_text().find("Error loading file: block has"), std::string::npos) << f.error_text();
        }
    }
}

TEST(CompressedFile, ByteArrayReadIntoAnArrayOfAnotherSize)
{
    scratch_folder dir;
    const std::vector<uint8_t> three{9, 8, 7}, five{1, 2, 3, 4, 5};
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("arrays.dat"), false));
        f.write_byte_array(three.data(), 3);
        f.write_byte_array(five.data(), 5);
        f.write_byte_array(three.data(), 3);
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("arrays.dat"), true));
    // The size passed in belongs to the array passed in. The reads go from 5 to 3, then up to 5
    // and down to 3 again, so the array has to be replaced in both directions.
    int32_t size = 5;
    uint8_t *bytes = new uint8_t[5]{0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    for (const auto *expected : {&three, &five, &three}) {
        ASSERT_TRUE(f.read_byte_array(bytes, size));
        ASSERT_EQ(size, (int32_t)expected->size());
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), *expected);
    }
    // Each read replaces the array it is given, so one array is left at the end. It is freed with
    // delete[], so the reader has to allocate with new[].
    delete[] bytes;
}

// ---- Blocks on worker threads ----

// About 10 MB of save-like records: ids, coordinates, names, id lists, flag
// arrays that compress well, and stretches of noise that do not.
struct mixed_stream {
    // The seed is fixed, so two fresh objects produce the same sequence: one drives the writer,
    // another tells the reader what to expect. It must not be zero, since the shifts and xors in
    // next() would then return zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (uint32_t)state;
    }

    // Writes, or reads and compares, the same sequence of records.
    bool pass(compressed_filest &f, bool write)
    {
        static const char *const words[] = {"urist", "stone", "axe", "hall", "river", "oak", "copper", "mead"};
        bool same = true;
        for (int i = 0; i < 120000; ++i) {
            // The range is -1 to 99998, so the value -1 also occurs among the ids.
            int32_t id = (int32_t)(next() % 100000) - 1;
            int16_t x = (int16_t)(next() % 200);
            std::string name = std::string(words[next() % 8]) + ' ' + words[next() % 8];
            std::vector<int32_t> list(next() % 12);
            for (int32_t &v : list) v = (int32_t)next();
            // Each 50th record carries 2000 to 4999 bytes and the others none. Those at multiples
            // of 100 hold noise; the ones between hold runs of 64 equal bytes, which pack well.
            std::vector<uint8_t> bytes(i % 50 == 0 ? 2000 + next() % 3000 : 0);
            for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = i % 100 == 0 ? (uint8_t)next() : (uint8_t)(k / 64);
            if (write) {
                f.write_int32(id);
                f.write_int16(x);
                f.write_string(name);
                f.write_int_vector(list);
                f.write_byte_vector(bytes);
                continue;
            }
            int32_t id2 = 0;
            int16_t x2 = 0;
            std::string name2;
            std::vector<int32_t> list2;
            std::vector<uint8_t> bytes2;
            // The reads stand in the order of the writes, and || stops at the first failure. A
            // failed read ends the pass at once, whereas a wrong value is remembered in same and
            // the pass goes on.
            if (!f.read_int32(id2) || !f.read_int16(x2) || !f.read_string(name2) || !f.read_int_vector(list2) ||
                !f.read_byte_vector(bytes2))
                return false;
            same = same && id2 == id && x2 == x && name2 == name && list2 == list && bytes2 == bytes;
        }
        return same;
    }
};

TEST(CompressedFile, WorkerThreadsWriteTheSameBytesAndReadThemBack)
{
    scratch_folder dir;
    std::vector<uint8_t> reference;
    for (int32_t threads : {0, 1, 4, -1}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        // Adding 1 keeps a minus sign out of the name: -1 becomes mixed0.sav and 4 becomes
        // mixed5.sav.
        std::string name = dir.file("mixed" + std::to_string(threads + 1) + ".sav");
        {
            compressed_filest f;
            f.set_threads(threads);
            f.use_save_buffers();
            ASSERT_TRUE(f.open(name, false));
            f.write_file_int32(3547);
            f.write_file_int32(1);
            mixed_stream records;
            ASSERT_TRUE(records.pass(f, true));
            // Close without a flush: close waits for every block still in flight.
            ASSERT_TRUE(f.close());
        }
        std::vector<uint8_t> bytes = read_whole_file(name);
        // The first round runs with 0 threads, so the file written without workers becomes the
        // measure for the others.
        if (reference.empty()) {
            reference = bytes;
            ASSERT_GT(inflate_blocks(bytes, 8).size(), 400u) << "about 10 MB in 20,000-byte blocks";
        } else {
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of bytes, as
            // EXPECT_EQ would.
            EXPECT_TRUE(bytes == reference) << "the file differs from one written on one thread";
        }
        compressed_filest f;
        f.set_threads(threads);
        f.use_save_buffers();
        ASSERT_TRUE(f.open(name, true));
        int32_t version = 0, flag = 0;
        f.read_file_int32(version);
        f.read_file_int32(flag);
        EXPECT_EQ(version, 3547);
        // The reader needs a new mixed_stream: the one used for writing has already advanced past
        // all records.
        mixed_stream records;
        EXPECT_TRUE(records.pass(f, false)) << f.error_text();
        uint8_t past;
        EXPECT_FALSE(f.read_data(&past, 1));
        EXPECT_NE(f.error_text().find("unexpected end of file"), std::string::npos) << f.error_text();
    }
}

// A block that cannot be deflated fails the stream: the blocks before it are
// on disk, none after it, the zlib error is raised as on one thread, and
// nothing is reported as written.
TEST(CompressedFile, ABlockThatFailsToDeflateStopsTheStreamOnEveryThreadCount)
{
    scratch_folder dir;
    // This small buffer provokes the failure: a block whose packed form needs more than 1,000
    // bytes cannot be stored. It and the block buffer are declared outside the loop, so they
    // outlive each stream that uses them.
    std::vector<uint8_t> compressed_buffer(1000);
    std::vector<uint8_t> block(FILECOMP_BUFFER_SIZE);
    std::vector<uint8_t> reference;
    for (int32_t threads : {0, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::string name = dir.file("fails" + std::to_string(threads) + ".dat");
        compressed_filest f;
        f.set_threads(threads);
        f.set_buffers(block.data(), (int32_t)block.size(), compressed_buffer.data(), (int32_t)compressed_buffer.size());
        ASSERT_TRUE(f.open(name, false));
        std::string error;
        bool written = true;
        try {
            // Eight blocks of zeros, of which the third, bytes 40,000 to 59,999, is overwritten
            // with noise. Two good blocks come before the failure and five after it.
            std::vector<uint8_t> data(FILECOMP_BUFFER_SIZE * 8, 0);
            uint32_t noise = 1;
            // The third block is noise that cannot fit 1,000 bytes; the others compress well.
            for (size_t i = 2 * FILECOMP_BUFFER_SIZE; i < 3 * FILECOMP_BUFFER_SIZE; ++i)
                data[i] = (uint8_t)((noise = noise * 1103515245u + 12345u) >> 16);
            // With workers the deflate error may surface later than the write that handed the
            // block over, so the flush belongs inside the try as well.
            written = f.write_data(data.data(), (int32_t)data.size()) && f.flush();
        } catch (const std::runtime_error &e) {
            error = e.what();
        }
        // The text comes from zlib_check, which begins with the same words for deflating as for
        // inflating.
        EXPECT_EQ(error, "Error loading file: deflate Z_BUF_ERROR");
        EXPECT_FALSE(written && error.empty());
        EXPECT_TRUE(f.failed());
        EXPECT_FALSE(f.write_int32(1));
        EXPECT_FALSE(f.close());
        std::vector<uint8_t> bytes = read_whole_file(name);
        // Later blocks may already have been packed by other workers when the third one fails, yet
        // they must not reach the file: a gap in the sequence would still look like valid framing.
        EXPECT_EQ(inflate_blocks(bytes, 0).size(), 2u);
        if (reference.empty()) reference = bytes;
        EXPECT_TRUE(bytes == reference);
    }
}

// Reading ahead never reports what the caller has not reached: a damaged block
// behind good ones fails only when it is read, and header values read raw
// after the blocks come from where the blocks end.
TEST(CompressedFile, ReadingAheadKeepsFailuresAndRawValuesInTheirPlace)
{
    scratch_folder dir;
    std::vector<uint8_t> body(FILECOMP_BUFFER_SIZE * 5);
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)(i % 251 + i / 5000);
    {
        compressed_filest w;
        w.set_threads(0);
        w.use_save_buffers();
        ASSERT_TRUE(w.open(dir.file("then_raw.dat"), false));
        w.write_data(body.data(), (int32_t)body.size());
        // The flush puts all five blocks into the file before the raw value, which would otherwise
        // have no fixed place among them.
        ASSERT_TRUE(w.flush());
        w.write_file_int32(424242);
        ASSERT_TRUE(w.close());
    }
    std::vector<uint8_t> good = read_whole_file(dir.file("then_raw.dat"));
    // The fourth block's header byte damaged, and the fifth block's length.
    std::vector<uint8_t> damaged_data = good, damaged_length = good;
    size_t at = 0;
    // Each step passes one block: 4 bytes of length and the length itself. After three steps at is
    // the start of the fourth block, so at + 4 is the first byte of its zlib stream.
    for (int k = 0; k < 3; ++k) at += 4 + (size_t)int32_le_at(good, at);
    damaged_data[at + 4] ^= 0xFF;
    at += 4 + (size_t)int32_le_at(good, at);
    // This is the top byte of the little-endian length. With 0x7F in it the length is positive but
    // more than two billion, far beyond the buffer.
    damaged_length[at + 3] = 0x7F;

    for (int32_t threads : {0, 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        // A reader of the file's bytes, past `blocks` whole blocks of them.
        auto reader_past = [&](const std::vector<uint8_t> &bytes, int blocks) {
            write_whole_file(dir.file("a.dat"), bytes);
            auto f = std::make_unique<compressed_filest>();
            f->set_threads(threads);
            f->use_save_buffers();
            EXPECT_TRUE(f->open(dir.file("a.dat"), true));
            std::vector<uint8_t> back(FILECOMP_BUFFER_SIZE * (size_t)blocks);
            // The read ends exactly on a block boundary. A worker may already have met the damaged
            // block behind it, but failed() has to stay false until the caller asks for a byte of
            // that block.
            EXPECT_TRUE(f->read_data(back.data(), (int32_t)back.size()));
            EXPECT_TRUE(std::equal(back.begin(), back.end(), body.begin()));
            EXPECT_FALSE(f->failed());
            return f;
        };
        uint8_t byte;
        int32_t raw = 0;
        // The raw value directly follows the fifth block. Looking for a sixth block may have moved
        // the file position, so the raw read has to go back to where the blocks in use ended.
        EXPECT_TRUE(reader_past(good, 5)->read_file_int32(raw));
        EXPECT_EQ(raw, 424242);
        // The damage keeps its kind as well as its place: bad zlib data throws, while the
        // impossible length, below, makes the read return false.
        EXPECT_THROW(reader_past(damaged_data, 3)->read_data(&byte, 1), std::runtime_error);
        auto f = reader_past(damaged_length, 4);
        EXPECT_FALSE(f->read_data(&byte, 1));
        EXPECT_NE(f->error_text().find("out of range"), std::string::npos) << f->error_text();
    }
}

// Blocks already handed to the workers reach the file even when the stream
// is switched to raw before it closes, as they do on one thread.
TEST(CompressedFile, BlocksHandedOffBeforeASwitchToRawAreWritten)
{
    scratch_folder dir;
    // Two full blocks and 10,000 bytes more; the rest stays in the buffer, because nothing flushes
    // it.
    std::vector<uint8_t> body(FILECOMP_BUFFER_SIZE * 2 + 10000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)(i % 253 + i / 7000);
    for (int32_t threads : {0, 2}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::string name = dir.file("switch" + std::to_string(threads) + ".dat");
        compressed_filest f;
        f.set_threads(threads);
        f.use_save_buffers();
        ASSERT_TRUE(f.open(name, false));
        ASSERT_TRUE(f.write_data(body.data(), (int32_t)body.size()));
        f.compressed = false;
        ASSERT_TRUE(f.close());
        // Two blocks and nothing else are in the file. The 10,000 bytes left in the buffer when
        // the stream turned raw are not written as a third one.
        EXPECT_EQ(inflate_blocks(read_whole_file(name), 0).size(), 2u);
    }
}

}  // namespace

// The workers are shared by every stream: two writers and a reader open at
// once, one of them dropped with blocks in flight, each keep their own bytes.
TEST(CompressedFile, StreamsOpenAtOnceShareTheWorkersAndKeepTheirBytes)
{
    scratch_folder dir;
    // The values depend on the file and the part, so a block that went to the wrong stream or the
    // wrong place would not match. Shifting by 0 to 12 bits gives numbers of mixed size, and
    // 30,000 of them are 120,000 bytes.
    auto chunk = [](int32_t file, int32_t part) {
        std::vector<int32_t> values(30000);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (int32_t)((i + (size_t)part * 7919u + (size_t)file * 104729u) * 2654435761u) >> (i % 13);
        return values;
    };
    auto write = [&](const std::string &name, int32_t file, int32_t threads) {
        compressed_filest f;
        f.set_threads(threads);
        EXPECT_TRUE(f.open(name, false));
        for (int32_t part = 0; part < 12; ++part) f.write_int_vector(chunk(file, part));
        EXPECT_TRUE(f.close());
    };
    // These two files are written without workers and one after the other, as the measure for the
    // files written side by side below.
    write(dir.file("a_plain.dat"), 0, 0);
    write(dir.file("b_plain.dat"), 1, 0);

    // Streams open at once each need buffers of their own.
    struct own_buffers {
        // The array of these is declared before the streams a, b and dropped, so it is destroyed
        // after them. A stream gets bare pointers from give and would otherwise be left with freed
        // memory.
        std::vector<uint8_t> block = std::vector<uint8_t>(DEFAULT_BLOCK_BUFFER_SIZE);
        std::vector<uint8_t> packed = std::vector<uint8_t>(DEFAULT_COMPRESSED_BUFFER_SIZE);
        void give(compressed_filest &f)
        {
            f.set_buffers(block.data(), (int32_t)block.size(), packed.data(), (int32_t)packed.size());
        }
    } buffers[5];
    compressed_filest a, b, dropped;
    buffers[0].give(a);
    buffers[1].give(b);
    buffers[2].give(dropped);
    a.set_threads(-1);
    b.set_threads(2);
    ASSERT_TRUE(a.open(dir.file("a.dat"), false));
    ASSERT_TRUE(b.open(dir.file("b.dat"), false));
    ASSERT_TRUE(dropped.open(dir.file("a_plain.dat"), true));
    std::vector<int32_t> first;
    ASSERT_TRUE(dropped.read_int_vector(first));
    EXPECT_EQ(first, chunk(0, 0));
    for (int32_t part = 0; part < 12; ++part) {
        a.write_int_vector(chunk(0, part));
        // The two writers take turns chunk by chunk, so blocks of both are with the workers at the
        // same time.
        b.write_int_vector(chunk(1, part));
        if (part == 5) dropped.close();  // its blocks read ahead are still in flight
    }
    ASSERT_TRUE(a.close());
    ASSERT_TRUE(b.close());
    EXPECT_TRUE(read_whole_file(dir.file("a.dat")) == read_whole_file(dir.file("a_plain.dat")));
    EXPECT_TRUE(read_whole_file(dir.file("b.dat")) == read_whole_file(dir.file("b_plain.dat")));

    compressed_filest ra, rb;
    // The readers get the last two sets because a and b, though closed, still exist and hold
    // pointers to theirs.
    buffers[3].give(ra);
    buffers[4].give(rb);
    ASSERT_TRUE(ra.open(dir.file("a.dat"), true));
    ASSERT_TRUE(rb.open(dir.file("b.dat"), true));
    for (int32_t part = 0; part < 12; ++part) {
        std::vector<int32_t> va, vb;
        ASSERT_TRUE(ra.read_int_vector(va)) << ra.error_text();
        ASSERT_TRUE(rb.read_int_vector(vb)) << rb.error_text();
        EXPECT_EQ(va, chunk(0, part));
        EXPECT_EQ(vb, chunk(1, part));
    }
}

namespace {

// Bytes that compress a little, so that a block holds a few thousand of them.
std::vector<uint8_t> patterned_body(size_t size, uint32_t seed)
{
    std::vector<uint8_t> body(size);
    // The values repeat with a period of 251, and i / 3000 raises them by one each 3,000 bytes, so
    // blocks differ from each other. With seed 7, byte 3000 is 167 + 1 = 168.
    for (size_t i = 0; i < body.size(); ++i) body[i] = (uint8_t)((i * seed) % 251 + i / 3000);
    return body;
}

}  // namespace

// A reader on workers reads each block where a worker inflated it. A raw read
// in the middle of a block drops the blocks read ahead; the rest of the block
// in hand must still be there, and the stream must read on from the file.
TEST(CompressedFile, ARawReadInTheMiddleOfABlockKeepsTheRestOfThatBlock)
{
    scratch_folder dir;
    // Two and a half blocks: the flush below closes the third at 10,000 bytes. The raw value
    // follows it, and then the 60,000 bytes of `after` start a new run of three full blocks.
    const std::vector<uint8_t> first = patterned_body(FILECOMP_BUFFER_SIZE * 2 + FILECOMP_BUFFER_SIZE / 2, 7);
    const std::vector<uint8_t> after = patterned_body(FILECOMP_BUFFER_SIZE * 3, 13);
    const std::string name = dir.file("raw_between.dat");
    {
        compressed_filest w;
        w.set_threads(0);
        w.use_save_buffers();
        ASSERT_TRUE(w.open(name, false));
        w.write_data(first.data(), (int32_t)first.size());
        ASSERT_TRUE(w.flush());
        w.write_file_int32(515151);
        w.write_data(after.data(), (int32_t)after.size());
        ASSERT_TRUE(w.close());
    }
    for (int32_t threads : {0, 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        compressed_filest f;
        f.set_threads(threads);
        f.use_save_buffers();
        ASSERT_TRUE(f.open(name, true));
        // Into the third block, with the fourth and fifth read ahead.
        const size_t split = FILECOMP_BUFFER_SIZE * 2 + 4000;
        std::vector<uint8_t> back(first.size());
        ASSERT_TRUE(f.read_data(back.data(), (int32_t)split));
        int32_t raw = 0;
        // The raw value is read from the place in the file where the third block ends, although
        // 6,000 bytes of that block are still waiting to be read.
        ASSERT_TRUE(f.read_file_int32(raw));
        EXPECT_EQ(raw, 515151);
        // These 6,000 bytes come from the block in hand, not from the file, whose position is
        // already past them and past the raw value.
        ASSERT_TRUE(f.read_data(back.data() + split, (int32_t)(first.size() - split)));
        EXPECT_TRUE(back == first);
        std::vector<uint8_t> rest(after.size());
        // The next block length lies directly behind the raw value, so a position wrong by even
        // one byte would show up here as a framing or zlib error.
        ASSERT_TRUE(f.read_data(rest.data(), (int32_t)rest.size())) << f.error_text();
        EXPECT_TRUE(rest == after);
        // The stream has its own buffer back: the same stream then writes
        // on one thread, through that buffer, the bytes a fresh stream writes.
        f.close();
        ASSERT_TRUE(f.open(dir.file("again.dat"), false));
        f.set_threads(0);
        f.write_data(after.data(), (int32_t)after.size());
        ASSERT_TRUE(f.close());
        // The 60,000 bytes must be cut into three blocks again, as the save buffers demand. A
        // stream that still pointed into a worker's block could not do that reliably.
        EXPECT_EQ(inflate_blocks(read_whole_file(dir.file("again.dat")), 0).size(), 3u);
    }
}

// Jobs and their buffers are kept from one stream for the next. Streams of
// large blocks after small ones and small after large, each on workers,
// write the bytes one thread writes and read them back.
TEST(CompressedFile, KeptJobsServeStreamsOfAnyBlockSize)
{
    scratch_folder dir;
    // 2,500,000 bytes are 125 blocks of the save pair, enough to use the workers' jobs many times
    // over in each stream.
    const std::vector<uint8_t> body = patterned_body(2500000, 11);
    struct large_pair {
        std::vector<uint8_t> block = std::vector<uint8_t>(DEFAULT_BLOCK_BUFFER_SIZE);
        std::vector<uint8_t> packed = std::vector<uint8_t>(DEFAULT_COMPRESSED_BUFFER_SIZE);
    } large;
    // A single large pair is enough: the writer inside write is gone before the reader that may
    // take the same buffers is set up, so two streams never use it at once.
    auto give = [&](compressed_filest &f, bool save_pair) {
        if (save_pair)
            f.use_save_buffers();
        else
            f.set_buffers(large.block.data(), (int32_t)large.block.size(), large.packed.data(), (int32_t)large.packed.size());
    };
    auto write = [&](const std::string &name, bool save_pair, int32_t threads) {
        compressed_filest f;
        f.set_threads(threads);
        give(f, save_pair);
        EXPECT_TRUE(f.open(name, false));
        f.write_data(body.data(), (int32_t)body.size());
        EXPECT_TRUE(f.close());
        return read_whole_file(name);
    };
    // Written without workers, these two files are the measure for the rounds below. Each block
    // size needs its own, since the cuts between blocks differ.
    const std::vector<uint8_t> small_blocks = write(dir.file("small0.dat"), true, 0);
    const std::vector<uint8_t> large_blocks = write(dir.file("large0.dat"), false, 0);
    int n = 0;
    // The order goes from small to large and back twice, so a kept job has to grow for a larger
    // block and must not use its leftover size when a small one follows.
    for (bool save_pair : {true, false, true, false, true}) {
        SCOPED_TRACE(std::string(save_pair ? "small" : "large") + " blocks, stream " + std::to_string(n));
        const std::string name = dir.file("kept" + std::to_string(n++) + ".dat");
        EXPECT_TRUE(write(name, save_pair, 4) == (save_pair ? small_blocks : large_blocks));
        compressed_filest f;
        f.set_threads(4);
        give(f, save_pair);
        ASSERT_TRUE(f.open(name, true));
        std::vector<uint8_t> back(body.size());
        ASSERT_TRUE(f.read_data(back.data(), (int32_t)back.size())) << f.error_text();
        EXPECT_TRUE(back == body);
    }
}
