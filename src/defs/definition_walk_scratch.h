#pragma once
// What walking the loaded entity definitions keeps between definitions, and
// the small record a definition file fills for each of its extra entries.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct definition_walk_scratchst {
    const char *buffer = nullptr;  // not owned
    int32_t counts[2] = {0, 0};
    std::vector<int32_t> list;
    int32_t value = 0;

    // Before each definition: no buffer, counts 0, the list emptied with its
    // room kept for the next one.
    void reset()
    {
        buffer = nullptr;
        counts[0] = counts[1] = 0;
        list.clear();
    }
};

struct definition_small_recordst {
    std::string token;
    std::array<uint8_t, 76> bytes{};
};
