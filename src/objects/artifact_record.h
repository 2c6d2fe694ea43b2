#pragma once
// artifact_recordst: a named artifact bound to one item, in the world's
// id-sorted artifact list. It outlives an item that is only lost, and goes
// with an item that is destroyed.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

class compressed_filest;
struct itemst;

struct artifact_recordst {
    int32_t id = -1;
    namest name;
    flagarrayst flags;
    itemst *item = nullptr;  // while the bound item exists; saved as its id
    int32_t abs_tile_x = -1000000, abs_tile_y = -1000000, abs_tile_z = -1000000;  // x -1,000,000: unknown
    int32_t position_value = -1;
    int32_t site_id = -1;
    int32_t structure_local_id = -1;
    int32_t location_value = -1;
    int32_t subregion_id = -1;
    int32_t feature_layer_id = -1;
    int32_t holder_hfid = -1;
    std::vector<int32_t> id_lists[3];
    int32_t values[7] = {-1, -1, -1, -1, -1, -1, -1};

    // A new record takes the next artifact id and joins the world's list; one
    // being read from a save gets both from the reader.
    explicit artifact_recordst(bool loading);

    void write_file(compressed_filest &file) const;
    // The bound item is read as its id into `item_id`, resolved after the
    // items are read.
    bool read_file(compressed_filest &file, int32_t &item_id);
    // The images of the bound item that were put off are made now: those of
    // its decorations, and a statue's or figurine's own for the entity and
    // site it was kept for.
    void ensure_art_images();
};

// The record of that id in the world's list, or null.
artifact_recordst *find_artifact_record(int32_t id);
// Deletes a record: an item still bound to it is destroyed first (unless it
// leaves with its holder), and the record leaves the world's list.
void delete_artifact_record(artifact_recordst *record);
// Binds a new record to the item: the item's artifact link and mark.
void bind_artifact_record(artifact_recordst &record, itemst &item);
// The record an artifact item is bound to: named by its first artifact
// link (the one binding makes), else by a plain artifact reference; null
// for an item that is no artifact's.
artifact_recordst *artifact_record_of(const itemst &item);
// The artifact lies at the local-map tile now: its holder and its old place
// are forgotten, and the site standing there (else the world region under
// the tile) becomes its place. Nothing for x -30000, which is nowhere.
void place_artifact_at(artifact_recordst &record, int16_t x, int16_t y, int16_t z);
