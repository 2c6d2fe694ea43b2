#pragma once
// The shared steps of the box designation's rules, used by its tile rules
// (keepstead/designate_box*.cpp) and its closing pass over the jobs.

#include <cstdint>
#include <initializer_list>
#include <utility>

struct plantst;

// The box, corners in order.
struct designation_boxst {
    int32_t kind = -1;
    int16_t x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    bool contains(int16_t x, int16_t y, int16_t z) const
    {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2 && z >= z1 && z <= z2;
    }
};

// The dig codes of the designation word (bits 4-6).
inline constexpr uint32_t DIG_CODE_DIG = 1;
inline constexpr uint32_t DIG_CODE_UP_DOWN_STAIR = 2;
inline constexpr uint32_t DIG_CODE_CHANNEL = 3;
inline constexpr uint32_t DIG_CODE_RAMP = 4;
inline constexpr uint32_t DIG_CODE_DOWN_STAIR = 5;
inline constexpr uint32_t DIG_CODE_UP_STAIR = 6;

inline constexpr uint32_t OCC_ORDER_BLUEPRINT = 1u << 24;
inline constexpr uint32_t OCC_AUTO_MINE = 1u << 25;

namespace designate_rules {

// Whether the tile type lies in one of the ranges (both ends included).
inline bool tiletype_in_ranges(uint16_t t, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges)
{
    for (const auto &r : ranges)
        if (t >= r.first && t <= r.second) return true;
    return false;
}

// The missing map blocks of the 3 x 3 tiles around the tile on its level.
void make_blocks_around(int16_t x, int16_t y, int16_t z);
uint32_t dig_code(int16_t x, int16_t y, int16_t z);
// Clears the dig code and sets `code` (the block is marked for the job scan).
void set_dig_code(int16_t x, int16_t y, int16_t z, uint32_t code);
// The blueprint marker as the blueprint mode says, then the priority of new
// designations.
void mark_and_prioritise(int16_t x, int16_t y, int16_t z);
void clear_auto_mine(int16_t x, int16_t y, int16_t z);
// The map's solid wall test; with `hidden_counts` a hidden tile is solid.
bool solid(int16_t x, int16_t y, int16_t z, bool hidden_counts = true, bool alternate = false);
// The map's work test answers no reason against working the tile.
bool workable(int16_t x, int16_t y, int16_t z);
bool hidden(int16_t x, int16_t y, int16_t z);
int16_t map_top();
// Marks the tile's block for the job scan (keepstead mode only).
void mark_block(int16_t x, int16_t y, int16_t z);

// The down-stair rule of kind 4 (and of a stairwell's upper levels).
bool down_stair_fits(int16_t x, int16_t y, int16_t z);
// A constructed tile whose construction may be taken down.
bool removable_construction(int16_t x, int16_t y, int16_t z);

// Trees, plants and stone work (keepstead/designate_box_work.cpp).
bool tree_trunk_tile(uint16_t tiletype);
// Clears the dig code of every tile of the tree's body.
void clear_tree_body_orders(const plantst &tree);
// Whether the tile still takes a smoothing order (kind 9), an engraving
// order (kind 11) or a fortification (kind 12), ignoring the orders it
// already carries.
bool smoothable(int16_t x, int16_t y, int16_t z);
bool engravable(int16_t x, int16_t y, int16_t z);
bool fortifiable(int16_t x, int16_t y, int16_t z);
// The tile kinds a track may be carved into (building and order aside).
bool track_tiletype_fits(uint16_t tiletype);
// The directions of `wanted` a track carving would still add to the tile;
// 0 when it takes none.
uint32_t track_directions_to_add(int16_t x, int16_t y, int16_t z, uint32_t wanted);

void apply_work_rule(const designation_boxst &box, int16_t x, int16_t y, int16_t z);
// Kind 10 on a straight line of one level; false when the box is no such
// line.
bool carve_track_line(const designation_boxst &box);
// Kinds 14 to 21 (keepstead/designate_box_items.cpp).
void apply_item_orders(const designation_boxst &box);
// The closing pass over the job list (keepstead/designate_box_jobs.cpp).
void reconcile_jobs(const designation_boxst &box);

}  // namespace designate_rules
