#pragma once
// artifact_recordst: a named artifact, the world-level record that outlives
// the item it is bound to. The world's artifact list (sorted by id) owns the
// records; deleting one destroys the item it still points to.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

struct itemst;

inline constexpr int32_t ARTIFACT_NO_TILE = -1000000;

struct artifact_recordst {
    int32_t id = -1;
    namest name;
    flagarrayst flags;
    itemst *item = nullptr;  // the bound item while it exists
    int32_t abs_tile_x = ARTIFACT_NO_TILE, abs_tile_y = ARTIFACT_NO_TILE, abs_tile_z = ARTIFACT_NO_TILE;
    int32_t position_value = -1;
    int32_t site_id = -1;
    int32_t structure_local_id = -1;
    int32_t location_value = -1;
    int32_t subregion_id = -1;
    int32_t feature_layer_id = -1;
    int32_t holder_hfid = -1;
    std::vector<int32_t> id_lists[3];
    int32_t values[7] = {-1, -1, -1, -1, -1, -1, -1};

    // A record outside the list, as the save reader fills one.
    artifact_recordst() = default;
    // Destroys the bound item (freed with the world's pending items) and
    // leaves the world's artifact list.
    ~artifact_recordst();
    artifact_recordst(const artifact_recordst &) = delete;
    artifact_recordst &operator=(const artifact_recordst &) = delete;

    // A new record with the next artifact id, entered into the world's list.
    static artifact_recordst *create();
};
