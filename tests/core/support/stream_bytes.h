#pragma once
// The bytes a record writer puts on the compressed file stream: `write`
// writes to the file at `path`, which is then read back byte by byte, so a
// test can count and inspect the record's stored form.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"

inline std::vector<uint8_t> written_bytes(const std::string &path,
                                          const std::function<void(compressed_filest &)> &write)
{
    {
        compressed_filest f;
        EXPECT_TRUE(f.open(path, false));
        write(f);
        EXPECT_TRUE(f.close());
    }
    std::vector<uint8_t> bytes;
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    for (uint8_t byte; f.read_byte(byte);) bytes.push_back(byte);
    return bytes;
}

// A record's stored form followed by a sentinel word, so that a reader can be
// checked to stop exactly where the writer did.
inline constexpr int32_t STREAM_SENTINEL = 0x5EED;

inline void write_with_sentinel(const std::string &path, const std::function<void(compressed_filest &)> &write)
{
    compressed_filest f;
    EXPECT_TRUE(f.open(path, false));
    write(f);
    f.write_int32(STREAM_SENTINEL);
    EXPECT_TRUE(f.close());
}

// Runs `read` on the file, then expects the sentinel next; answers what
// `read` answered, and false when the stream failed.
inline bool read_to_sentinel(const std::string &path, const std::function<bool(compressed_filest &)> &read)
{
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    const bool ok = read(f);
    EXPECT_FALSE(f.failed()) << f.error_text();
    int32_t sentinel = 0;
    EXPECT_TRUE(f.read_int32(sentinel));
    EXPECT_EQ(sentinel, STREAM_SENTINEL);
    return ok && !f.failed();
}
