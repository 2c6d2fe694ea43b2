#pragma once
// plantst: a shrub, sapling or tree of the local map, with the spatter on it
// and, for a grown tree, its body (plant_tree_bodyst); the world's lists of
// plants (all, one per kind, one per 48x48 area on the area's first block
// column), lookup of the plant at a tile, removal, and the save form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "units/spatter.h"

class compressed_filest;
struct worldst;

// Bits of a tree body level cell.
enum : uint16_t {
    TREE_CELL_TRUNK = 0x1,
    TREE_CELL_LINK_W = 0x2,
    TREE_CELL_LINK_N = 0x4,  // toward smaller y
    TREE_CELL_LINK_E = 0x8,
    TREE_CELL_LINK_S = 0x10,  // also the cap cell of a mushroom-capped tree
    TREE_CELL_BRANCHES = 0x20,
    TREE_CELL_TWIGS = 0x40,
    TREE_CELL_BLOCKED = 0x80,  // may not be grown into; alone it carries nothing
    TREE_CELL_GREW_FROM_MASK = 0x700,  // 0 none, 1 south, 2 north, 3 east, 4 west, 6 up
    TREE_CELL_GREW_FROM_SHIFT = 8,
    TREE_CELL_THICK = 0x800,  // added when the trunk widened
};
// Bits of a tree body root cell.
enum : uint8_t {
    TREE_ROOT_CELL_ROOT = 0x1,
    TREE_ROOT_CELL_BLOCKED = 0x80,
};

// Plant flags.
enum : uint32_t {
    PLANT_FLAG_OUT_OF_SEASON = 0x2,  // the shrub withers at its next growth step
    PLANT_FLAG_DEAD = 0x4,
};

// The body of a grown tree: a grid per level from the trunk base up and a
// grid per root level below it, centred on the trunk. Cell (bx, by) of level
// n stands for tile (x + bx - width/2, y + by - height/2, z + n); root level
// r lies r + 1 levels below the base. A grid stored empty is absent, and so
// is the whole level list (with its trunk boxes) when `levels` is empty while
// `level_count` is not, and likewise the root list.
struct plant_tree_bodyst {
    std::vector<std::vector<uint16_t>> levels;  // cell (bx, by) at bx + width * by
    std::vector<int16_t> trunk_x1, trunk_x2, trunk_y1, trunk_y2;  // per level, body coordinates
    int32_t level_count = 0;
    int32_t width = 7, height = 7;
    std::vector<std::vector<uint8_t>> roots;
    int32_t root_level_count = 0;
    int16_t trunk_top = 0;  // the highest level with a trunk cell

    // The level cell or root cell (negative n) at body coordinates, 0 where
    // the grid, the level or the cell is missing.
    uint16_t cell(int32_t bx, int32_t by, int32_t n) const;
};

struct plantst {
    int16_t kind = 0;      // 0 tree, 1 tree near water, 2 shrub, 3 shrub near water
    int16_t material = -1; // index of the plant definition
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;                 // x -30000: not on the map
    int32_t age = 0;       // growth steps, 40320 a year
    uint32_t flags = 0;    // PLANT_FLAG_*
    int32_t amount = 0;    // set by init_new_plant; kept and saved
    int16_t update_slot = 0;     // the tick modulo 10 on which the plant grows
    int32_t site_id = -1;        // the world site the plant belongs to
    int32_t site_building_id = -1;  // that site's building (a tree house)
    std::vector<std::unique_ptr<spatterst>> contaminants;
    std::unique_ptr<plant_tree_bodyst> tree;  // none for shrubs and saplings

    plantst() = default;
    // Takes the plant out of the global world's list of all plants, its
    // area's list and its kind list.
    ~plantst();
    plantst(const plantst &) = delete;
    plantst &operator=(const plantst &) = delete;

    bool is_tree_kind() const { return kind == 0 || kind == 1; }
    // Appends the words that name the plant, or the part of a tree, shown by the
    // tile type; nothing when the plant's definition index is not valid.
    void append_part_name(std::string &text, int16_t tile_type) const;
    // Removes the felling and gathering jobs at the plant's tile and, outside
    // adventure mode, the tile's dig and smooth designations and carved tracks.
    void cancel_tile_work() const;

    void write(compressed_filest &file) const;
    // False on a short or damaged record; the plant is left partly read.
    bool read(compressed_filest &file);
};

// A new empty plant at the end of the world's list of plants; the caller
// gives it its kind, place and age, then calls init_new_plant and
// add_plant_to_map.
plantst *new_plant(worldst &world);
// Sets the amount by kind and draws the update slot.
void init_new_plant(plantst &plant);
// Registers the plant in its area's list (when the area lies on the map) and
// in the list of its kind; the list of all plants already holds it.
void add_plant_to_map(worldst &world, plantst &plant);

// The plants filed under the 48x48 area holding the tile, or null when the
// area lies off the map or has no block column.
const std::vector<plantst *> *plants_in_area(const worldst &world, int32_t x, int32_t y);

// The plant whose tile this is (a tree's body counts, inside the tree's own
// 48x48 area), or null. The first match in registration order wins.
plantst *find_plant_at(const worldst &world, int16_t x, int16_t y, int16_t z);
// Destroys the plant standing exactly at the tile, last registered first;
// orders on the tile stay.
void remove_plant_at(worldst &world, int16_t x, int16_t y, int16_t z);
// Cancels the work on the plant's tile, then destroys it.
void delete_plant(plantst *plant);
