#pragma once
// What the searches ask of the local map: tile types, the per-tile search
// stamps, the path finder's movement test and step codes, and building
// placement. (Spoor goes to the map blocks directly.) The map blocks answer
// through the one registered view (`local_map`); with none registered every
// tile lies outside the map.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

class local_map_viewst {
public:
    virtual ~local_map_viewst() = default;

    // Inside the map's tiles and in a block that exists.
    virtual bool tile_exists(int32_t x, int32_t y, int32_t z) const = 0;
    virtual uint16_t tiletype(int32_t x, int32_t y, int32_t z) const = 0;
    // The occupancy word; its low three bits say what building stands there.
    virtual uint32_t occupancy(int32_t x, int32_t y, int32_t z) const = 0;

    // The 16-bit search mark and the 32-bit cost stamp of a tile.
    virtual uint16_t search_mark(int32_t x, int32_t y, int32_t z) const = 0;
    virtual void set_search_mark(int32_t x, int32_t y, int32_t z, uint16_t mark) = 0;
    virtual int32_t cost_stamp(int32_t x, int32_t y, int32_t z) const = 0;
    virtual void set_cost_stamp(int32_t x, int32_t y, int32_t z, int32_t stamp) = 0;
    virtual void clear_cost_stamps() = 0;
    virtual void clear_search_marks() = 0;

    // Tile type classes.
    virtual bool is_construction(uint16_t tiletype) const = 0;
    virtual bool is_cavern_floor(uint16_t tiletype) const = 0;
    virtual bool is_track_or_later(uint16_t tiletype) const = 0;
    virtual bool is_family_e(uint16_t tiletype) const = 0;

    // The path finder: whether a unit of the capability may step between two
    // adjacent tiles, and the offset of each of its 42 step codes (towards the
    // search's start).
    virtual bool can_move_between(const map_posst &from, const map_posst &to, uint32_t capability,
                                  bool to_is_not_goal) const = 0;
    virtual map_posst step_offset(int32_t code) const = 0;
    virtual int32_t step_code(const map_posst &from, const map_posst &to) const = 0;
    virtual int32_t step_cost(const map_posst &from, const map_posst &to) const = 0;

    // Placement of the building being placed, one tile, with a variant.
    virtual int32_t building_placement_problem(int32_t x, int32_t y, int32_t z, int32_t variant) const = 0;
    // The centre tiles of the buildings of a kind.
    virtual std::vector<map_posst> building_centres(int32_t kind) const = 0;
};

// The view of the loaded map; null while there is none.
extern local_map_viewst *local_map;
