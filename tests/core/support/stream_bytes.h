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
