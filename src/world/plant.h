#pragma once
// plantst: a shrub, sapling or tree of the local map. Only the identity and
// position fields are declared so far.

#include <cstdint>
#include <string>

struct plantst {
    int16_t kind = 0;      // 0 tree, 1 tree near water, 2 shrub, 3 shrub near water
    int16_t material = -1; // index of the plant definition
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    int32_t age = 0;
    uint32_t flags = 0;
    int32_t site_id = -1;       // the site whose structure the plant belongs to
    int32_t structure_id = -1;  // that structure (a tree house)
    int16_t tree_height = 0;    // levels of a tree's body above its base

    // Appends the words that name the plant, or the part of a tree, shown by the
    // tile type; nothing when the plant's definition index is not valid.
    void append_part_name(std::string &text, int16_t tile_type) const;
};

struct worldst;

// A new empty plant at the end of the world's list of plants; the caller
// gives it its kind and place and registers it in its map column.
plantst *new_plant(worldst &world);

// The plant whose tile this is (a tree's whole body counts), or null.
plantst *find_plant_at(const worldst &world, int16_t x, int16_t y, int16_t z);
