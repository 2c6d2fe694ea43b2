#pragma once
// nemesis_recordst: the link between a historical figure and the unit that stands
// for it on the local map, with the figure's group ties, and its save record.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"

class compressed_filest;
struct history_figurest;
struct unitst;

struct nemesis_recordst {
    int32_t id = -1;
    int32_t unit_id = -1;
    history_figurest *figure = nullptr;
    unitst *unit = nullptr;
    // The chunk file that stores the unit off the map, and its place there.
    int32_t unit_chunk_id = -1;
    int16_t unit_chunk_index = -1;  // 0..99
    flagarrayst flags;
    int32_t group_leader_id = -1;  // the record of the figure leading this one's group
    std::vector<int32_t> companions;  // records of the figures travelling with it
    int16_t aux_value = -1;
    int32_t departure_leader_id = -1;  // the record of the figure it last left the map with
    int32_t container_item_id = -1;    // the cage or container that held the unit then
    int32_t aux_ref_1 = -1, aux_ref_2 = -1;
    int64_t pool_slot = 0;  // not saved

    // The unit and the figure are stored as ids behind presence bytes; the
    // reader finds them in the world's unit and figure lists (null when gone).
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
};
