#pragma once
// The inventory profile of a historical figure: the artifacts it holds (an
// artifact that no longer exists leaves an empty place, so every user must
// expect null entries), its inventory counters, two arrays of 13 kept while
// flag bit 0 says they are valid, and an optional list of pairs.

#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;
struct artifact_recordst;

inline constexpr int32_t INVENTORY_PROFILE_ARRAY_SIZE = 13;
// Bit 0 of history_figure_inventory_profilest::flags.
inline constexpr uint32_t INVENTORY_PROFILE_ARRAYS_VALID = 1u << 0;

struct inventory_pairst {
    int32_t first = 0, second = 0;
};
struct inventory_pair_listst {
    std::vector<inventory_pairst> pairs;
    int32_t value = -1;
};

struct history_figure_inventory_profilest {
    std::vector<artifact_recordst *> held_artifacts;  // not owned; null for a vanished one
    int32_t counters[3] = {0, 0, 0};
    uint32_t flags = 0;
    int32_t array_a[INVENTORY_PROFILE_ARRAY_SIZE] = {};
    int32_t array_b[INVENTORY_PROFILE_ARRAY_SIZE] = {};
    std::unique_ptr<inventory_pair_listst> pair_list;  // may be null

    // Artifacts are saved by id and looked up in the world's artifact list.
    void write_file(compressed_filest &file) const;
    // Files before 3509 hold no third counter.
    bool read_file(compressed_filest &file, int32_t version);
};
