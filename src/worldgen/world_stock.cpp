/*
 * Builds, updates, saves and loads one stock record. The entries vector owns every entry, while
 * the per-kind lists hold the same pointers without owning them. Both ways of gaining an entry, a
 * new quantity and a load, therefore put it in entries and then pass it to add_entry. Saving
 * writes entries alone, since loading files each one again.
 */
#include "worldgen/world_stock.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

world_stock_recordst::~world_stock_recordst() { clear_owned_pointer_list(entries); }

void world_stock_recordst::add_entry(world_stock_entryst *entry)
{
    switch (entry->kind) {
    case 0:
        kind0_entries.push_back(entry);
        general_entries.push_back(entry);
        break;
    case 1: kind1_entries.push_back(entry); break;
    case 31:
    case 35:
    case 39:
    case 40:
    case 42: general_entries.push_back(entry); break;
    default: break;
    }
}

void world_stock_recordst::add_quantity(int32_t owner_id, int32_t kind, int32_t slot, int32_t amount,
                                        int32_t slot_count)
{
    if (slot < 0) return;
    // The first plain entry that matches settles the call, even if the slot lies beyond its
    // quantities.
    for (world_stock_entryst *entry : entries) {
        if (entry->owner_id != owner_id || entry->kind != kind || entry->third_id != -1) continue;
        if (size_t(slot) < entry->quantities.size()) entry->quantities[size_t(slot)] += amount;
        return;
    }
    // Tested before the allocation, so a bad slot leaves no empty entry behind. Slot 2 of 5 with
    // amount 7 starts as 0, 0, 7, 0, 0.
    if (slot >= slot_count) return;
    auto *entry = new world_stock_entryst();
    entry->owner_id = owner_id;
    entry->kind = kind;
    entry->quantities.assign(size_t(slot_count), 0);
    entry->quantities[size_t(slot)] = amount;
    entries.push_back(entry);
    add_entry(entry);
}

void world_stock_recordst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(int32_t(entries.size()));
    for (const world_stock_entryst *entry : entries) {
        file.write_int32(entry->owner_id);
        file.write_int32(entry->kind);
        file.write_int32(entry->third_id);
        file.write_int_vector(entry->quantities);
    }
}

bool world_stock_recordst::read_file(compressed_filest &file)
{
    // The per-kind lists must be emptied too, as their pointers refer to the entries just
    // released.
    clear_owned_pointer_list(entries);
    kind0_entries.clear();
    kind1_entries.clear();
    general_entries.clear();
    int32_t count = 0;
    if (!file.read_int32(id) || !file.read_record_count(count, "stock entry")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *entry = new world_stock_entryst();
        // Owned before its fields are read, so a failed read does not leak it.
        entries.push_back(entry);
        if (!file.read_int32(entry->owner_id) || !file.read_int32(entry->kind) || !file.read_int32(entry->third_id) ||
            !file.read_int_vector(entry->quantities))
            return false;
        add_entry(entry);
    }
    return true;
}
