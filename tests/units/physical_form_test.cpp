// The shared small records on disk: appearance arrays keep absent and empty
// apart and refuse a negative length; a physical form comes back whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "units/physical_form.h"

namespace {

// Writes small records to a scratch file through a compressed stream, then reads them back through
// a second stream and compares. One path serves both directions, so a test has to write before it
// opens the file for reading. Presence and length of the appearance arrays are tested alone first,
// then as part of a whole form.
struct physical_form : ::testing::Test {
    scratch_folder dir;
    std::string path = dir.file("form.dat");

    // Runs the body on a stream over path and returns the bytes; callers that only want the file
    // left on disk ignore the result.
    std::vector<uint8_t> write(const std::function<void(compressed_filest &)> &body)
    {
        return written_bytes(path, body);
    }
};

TEST_F(physical_form, AppearanceArraysKeepAbsentAndEmptyApart)
{
    appearance_arraysst none;
    // An absent array takes a single zero byte with no length after it, so a record holding
    // nothing is two bytes.
    EXPECT_EQ(write([&](compressed_filest &f) { appearance_arrays_write(f, none); }),
              (std::vector<uint8_t>{0, 0}));

    appearance_arraysst arrays;
    // Present but empty: the pointer is set and the vector has no elements. It must not come back
    // as null.
    arrays.bytes = std::make_unique<std::vector<uint8_t>>();
    arrays.shorts = std::make_unique<std::vector<int16_t>>(std::vector<int16_t>{-3, 700});
    write([&](compressed_filest &f) { appearance_arrays_write(f, arrays); });
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    appearance_arraysst back;
    ASSERT_TRUE(appearance_arrays_read(f, back));
    ASSERT_TRUE(back.bytes);
    EXPECT_TRUE(back.bytes->empty());
    ASSERT_TRUE(back.shorts);
    EXPECT_EQ(*back.shorts, (std::vector<int16_t>{-3, 700}));
}

TEST_F(physical_form, ANegativeLengthIsADamagedFile)
{
    write([](compressed_filest &f) {
        // The byte 1 announces an array and the int16 after it is its length. As -2 cannot be a
        // count, the read fails, marks the stream failed and leaves the pointer null.
        f.write_byte(1);
        f.write_int16(-2);
    });
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    appearance_arraysst back;
    EXPECT_FALSE(appearance_arrays_read(f, back));
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(back.bytes, nullptr);
}

TEST_F(physical_form, AFormComesBackWhole)
{
    physical_form_recordst form;
    form.name_a = 4;
    form.name_c = -2;
    form.physical_attrs[5].rust_counter = 13;
    form.list_b = {1, 2};
    form.short_list = {9};
    form.list_f = {8};
    form.appearance.shorts = std::make_unique<std::vector<int16_t>>(std::vector<int16_t>{5});
    form.list_g = {7, 7};
    form.value_d = 66;
    write([&](compressed_filest &f) {
        physical_form_record_write(f, form);
        // Sits directly behind the form, so a reader that took too few or too many bytes would not
        // find 0x5EED here.
        f.write_int32(0x5EED);
    });
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    physical_form_recordst back;
    ASSERT_TRUE(physical_form_record_read(f, back));
    int32_t sentinel = 0;
    ASSERT_TRUE(f.read_int32(sentinel));
    EXPECT_EQ(sentinel, 0x5EED);
    EXPECT_EQ(back.name_a, 4);
    EXPECT_EQ(back.name_c, -2);
    EXPECT_EQ(back.physical_attrs[5].rust_counter, 13);
    // Nothing set this entry, so 1000 is what a new record starts with.
    EXPECT_EQ(back.physical_attrs[0].value, 1000);
    EXPECT_EQ(back.list_b, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(back.short_list, (std::vector<int16_t>{9}));
    EXPECT_EQ(back.list_f, (std::vector<int32_t>{8}));
    ASSERT_TRUE(back.appearance.shorts);
    EXPECT_EQ(back.appearance.bytes, nullptr);
    EXPECT_EQ(back.list_g, (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(back.value_d, 66);
}

}  // namespace
