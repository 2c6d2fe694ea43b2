#pragma once
// The optional fight record of an item: the kill tally (notable kills by
// event, other kills by creature and place, the figures credited) and the use
// counters, made on the item's first use in a fight.

#include <cstdint>
#include <vector>

class compressed_filest;

struct item_kill_tallyst {
    std::vector<int32_t> events;  // ascending history event ids
    // One entry per other-kill group, position by position.
    std::vector<int16_t> killed_race;
    std::vector<int16_t> killed_caste;
    std::vector<int32_t> killed_underground_region;
    std::vector<int32_t> killed_region;
    std::vector<int32_t> killed_site;
    std::vector<int16_t> killed_undead;  // bit 0 zombies, bit 1 ghosts
    std::vector<int32_t> killed_count;
    // Figures credited with kills, ascending, with their counts alongside.
    std::vector<int32_t> slayers;
    std::vector<int32_t> slayer_kill_counts;

    void copy_from(const item_kill_tallyst &other);
    // The ten lists in order, each as a count and its values.
    bool write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct item_history_block {
    item_kill_tallyst *kill_tally = nullptr;  // owned, may be null
    int32_t attack_uses = 0;
    int32_t defence_uses = 0;

    item_history_block() = default;
    ~item_history_block() { delete kill_tally; }
    item_history_block(const item_history_block &) = delete;
    item_history_block &operator=(const item_history_block &) = delete;
};
