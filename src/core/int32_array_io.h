#pragma once
// Fixed runs of int32 words on the compressed file stream, for records that
// keep a small array of words in their stored form.

#include <cstdint>

#include "core/compressed_file.h"

inline void write_int32_array(compressed_filest &file, const int32_t *words, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) file.write_int32(words[i]);
}

inline bool read_int32_array(compressed_filest &file, int32_t *words, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!file.read_int32(words[i])) return false;
    return true;
}
