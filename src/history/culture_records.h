#pragma once
// The world-level records of a culture beside its art forms: its belief
// systems, its image sets and its divination sets. Declared so far: the ids
// and the lists the records own.
#include <cstdint>
#include <vector>

struct belief_systemst {
    int32_t id = -1;
};

// A set of images, the blocks of each kept in the first list.
struct image_setst {
    int32_t id = -1;
    std::vector<std::vector<int32_t>> images;
};

// A way of telling the future, each of its lists owned.
struct divination_setst {
    int32_t id = -1;
    std::vector<std::vector<int32_t>> images;
};
