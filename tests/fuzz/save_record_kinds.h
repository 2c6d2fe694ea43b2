#pragma once
// The record readers of the save files as one list, for the records fuzz
// target and for the program that writes its seed corpus: the first byte of
// an input picks a kind by its place in this list.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/version.h"

class compressed_filest;

struct record_kind {
    const char *name;
    // Reads a fresh record at the file version; when that succeeds and `out`
    // is given, writes the record there.
    std::function<bool(compressed_filest &in, int32_t version, compressed_filest *out)> run;
    // Writes a fresh, default record.
    std::function<void(compressed_filest &out)> write_default;
};

const std::vector<record_kind> &save_record_kinds();

// Versions at which the readers change what they read; the last is the current one.
inline constexpr int32_t SAVE_RECORD_VERSIONS[] = {1530, 1531, 1587, 1588, 1589, 1590, 1609, 1610, 1621,
                                                   1622, 1698, 1699, 2050, 3000, 3510, 3515, 3547, 3556,
                                                   3557, 3558, 3559, 3560, 3561,
                                                   3562, 3563, 3564, 3565};
static_assert(SAVE_RECORD_VERSIONS[std::size(SAVE_RECORD_VERSIONS) - 1] == CURRENT_SAVE_VERSION,
              "the fuzzed readers must reach the current layout");
