/*
 * Saves and loads a figure's inventory profile as one run of values without field markers. Reading
 * must therefore follow the writing order exactly, and any change to one method needs its match in
 * the other. Flags and presence marks decide which optional parts follow.
 */
#include "history/figure_inventory_profile.h"

#include "core/compressed_file.h"
#include "objects/artifact_record.h"

namespace {

constexpr int32_t INVENTORY_THIRD_COUNTER_VERSION = 3509;

}  // namespace

void history_figure_inventory_profilest::write_file(compressed_filest &file) const
{
    file.write_int32(int32_t(held_artifacts.size()));
    // An empty place is written as -1, which keeps the count and the order of the others.
    for (const artifact_recordst *artifact : held_artifacts) file.write_int32(artifact ? artifact->id : -1);
    for (int32_t v : counters) file.write_int32(v);
    file.write_uint32(flags);
    if (flags & INVENTORY_PROFILE_ARRAYS_VALID)
        for (int32_t i = 0; i < INVENTORY_PROFILE_ARRAY_SIZE; ++i) {
            file.write_int32(array_a[i]);
            file.write_int32(array_b[i]);
        }
    file.write_presence(pair_list.get());
    if (!pair_list) return;
    file.write_int32(int32_t(pair_list->pairs.size()));
    for (const inventory_pairst &pair : pair_list->pairs) {
        file.write_int32(pair.first);
        file.write_int32(pair.second);
    }
    file.write_int32(pair_list->value);
}

bool history_figure_inventory_profilest::read_file(compressed_filest &file, int32_t version)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "Held artifact")) return false;
    held_artifacts.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        held_artifacts.push_back(id == -1 ? nullptr : find_artifact_record(id));
    }
    if (!file.read_int32(counters[0]) || !file.read_int32(counters[1])) return false;
    // Zeroed first, so an older file does not leave a stale value from an earlier load.
    counters[2] = 0;
    if (version >= INVENTORY_THIRD_COUNTER_VERSION && !file.read_int32(counters[2])) return false;
    // Bit 0 tells whether 26 values follow, two for each of 13 places, so the flags must be read
    // before them.
    if (!file.read_int32(flags)) return false;
    if (flags & INVENTORY_PROFILE_ARRAYS_VALID)
        for (int32_t i = 0; i < INVENTORY_PROFILE_ARRAY_SIZE; ++i)
            if (!file.read_int32(array_a[i]) || !file.read_int32(array_b[i])) return false;
    pair_list.reset();
    // False can mean an absent list or a failed read; only the file's state tells them apart.
    if (!file.read_presence()) return !file.failed();
    pair_list = std::make_unique<inventory_pair_listst>();
    if (!file.read_record_count(count, "Inventory pair")) return false;
    for (int32_t i = 0; i < count; ++i) {
        inventory_pairst pair;
        if (!file.read_int32(pair.first) || !file.read_int32(pair.second)) return false;
        pair_list->pairs.push_back(pair);
    }
    return file.read_int32(pair_list->value);
}
