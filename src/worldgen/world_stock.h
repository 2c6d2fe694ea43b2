#pragma once
// The world's stock records: what each owner (a site, a civilisation ...)
// holds of each kind of goods, as a list of quantity slots per entry. A
// record files its entries into per-kind lists as they are added.

#include <cstdint>
#include <vector>

class compressed_filest;

struct world_stock_entryst {
    int32_t owner_id = -1;
    int32_t kind = -1;
    int32_t third_id = -1;  // -1 a plain entry
    std::vector<int32_t> quantities;
};

struct world_stock_recordst {
    int32_t id = -1;
    std::vector<world_stock_entryst *> entries;  // owned
    // Derived: rebuilt by `add_entry` as entries arrive, never saved.
    std::vector<world_stock_entryst *> kind0_entries;
    std::vector<world_stock_entryst *> kind1_entries;
    std::vector<world_stock_entryst *> general_entries;

    world_stock_recordst() = default;
    world_stock_recordst(const world_stock_recordst &) = delete;
    world_stock_recordst &operator=(const world_stock_recordst &) = delete;
    ~world_stock_recordst();

    // Files the entry into the per-kind lists: kind 0 into the kind-0 and
    // general lists, kinds 31, 35, 39, 40 and 42 into the general list, kind
    // 1 into the kind-1 list. The entry list itself is not touched.
    void add_entry(world_stock_entryst *entry);
    // Adds `amount` to slot `slot` of the plain entry for (owner, kind),
    // making it with `slot_count` zeroed slots when there is none. A slot
    // outside the entry's list changes nothing.
    void add_quantity(int32_t owner_id, int32_t kind, int32_t slot, int32_t amount, int32_t slot_count);

    // id, the entry count, then each entry's owner, kind, third id and
    // quantity vector; reading files every entry as it arrives.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
