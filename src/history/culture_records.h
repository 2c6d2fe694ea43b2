#pragma once
// The world-level records of a culture beside its art forms: its belief
// systems, its image sets and its divination sets, and the save records of
// the image and divination sets.
#include <cstdint>
#include <vector>

class compressed_filest;

struct belief_systemst {
    int32_t id = -1;
};

// One image of a set: four values, (3, -1, -1, 1) when new.
struct image_set_elementst {
    int32_t values[4] = {3, -1, -1, 1};
};

struct image_setst {
    int32_t id = -1;
    int32_t value = -1;
    std::vector<image_set_elementst> elements;
    std::vector<int16_t> shorts;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct divination_set_elementst {
    std::vector<int32_t> list;
    int32_t values[2] = {-1, -1};
};

// A way of telling the future.
struct divination_setst {
    int32_t id = -1;
    int32_t values[2] = {-1, -1};
    std::vector<int32_t> list;
    std::vector<divination_set_elementst> elements;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
