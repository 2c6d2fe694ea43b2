#pragma once
// Record writers and readers driven through a raw (uncompressed) stream in a
// scratch folder: the bytes a writer leaves, and a reader fed given bytes.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"

// The bytes `write` puts on a fresh raw stream.
inline std::vector<uint8_t> record_bytes(const std::function<void(compressed_filest &)> &write)
{
    scratch_folder dir;
    {
        compressed_filest f;
        f.compressed = false;
        if (!f.open(dir.file("w.dat"), false)) return {};
        write(f);
        f.close();
    }
    return read_whole_file(dir.file("w.dat"));
}

// Runs `read` on a raw stream holding exactly `bytes`; answers what it
// answered, and `consumed_all` whether nothing was left unread.
inline bool read_record_bytes(const std::vector<uint8_t> &bytes, const std::function<bool(compressed_filest &)> &read,
                              bool *consumed_all = nullptr)
{
    scratch_folder dir;
    {
        std::FILE *out = std::fopen(dir.file("r.dat").c_str(), "wb");
        if (!out) return false;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    compressed_filest f;
    f.compressed = false;
    if (!f.open(dir.file("r.dat"), true)) return false;
    const bool ok = read(f);
    if (consumed_all) {
        uint8_t extra = 0;
        *consumed_all = !f.failed() && !f.read_byte(extra);
    }
    return ok;
}

// Little-endian pieces for building expected byte strings.
inline void put_int32(std::vector<uint8_t> &out, int32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
inline void put_int16(std::vector<uint8_t> &out, int16_t v)
{
    for (int i = 0; i < 2; ++i) out.push_back(uint8_t(uint16_t(v) >> (8 * i)));
}
