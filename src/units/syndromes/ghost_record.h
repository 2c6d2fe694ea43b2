#pragma once
// unit_ghost_infost: what drives a risen dead unit's haunting (owned by the
// unit through unitst::ghost_info), its kinds and actions, and its save form.

#include <cstdint>

class compressed_filest;

// The eleven kinds of the restless dead.
enum ghost_kind : int16_t {
    GHOST_KIND_MURDEROUS = 0,
    GHOST_KIND_SADISTIC = 1,
    GHOST_KIND_SECRETIVE_POLTERGEIST = 2,
    GHOST_KIND_ENERGETIC_POLTERGEIST = 3,
    GHOST_KIND_ANGRY = 4,
    GHOST_KIND_VIOLENT = 5,
    GHOST_KIND_MOANING_SPIRIT = 6,
    GHOST_KIND_HOWLING_SPIRIT = 7,
    GHOST_KIND_TROUBLESOME_POLTERGEIST = 8,
    GHOST_KIND_RESTLESS_HAUNT = 9,
    GHOST_KIND_FORLORN_HAUNT = 10,
};

// What the ghost is doing; 0-3, 5 and 6 aim at a unit, 4 at an item, 7 at a
// building.
enum ghost_action : int16_t {
    GHOST_ACTION_NONE = -1,
    GHOST_ACTION_SCARE_TO_DEATH = 0,
    GHOST_ACTION_TORMENT = 1,
    GHOST_ACTION_BATTER = 2,
    GHOST_ACTION_POSSESS = 3,
    GHOST_ACTION_MISPLACE_ITEM = 4,
    GHOST_ACTION_HAUNT = 5,
    GHOST_ACTION_FOLLOW = 6,
    GHOST_ACTION_TOPPLE_BUILDING = 7,
};

enum : uint32_t {
    GHOST_FLAG_MADE_KNOWN = 1u << 0,  // the ghost has announced itself
    GHOST_FLAG_RETURNED = 1u << 1,    // rose again while it still had a record
};

// Kinds 0-6 and 9 choose a new target only once they have rested this long.
inline constexpr int32_t GHOST_REST_TO_CHOOSE = 100800;
// A year of ticks: the rest a rising or a disturbance gives.
inline constexpr int32_t GHOST_REST_FULL = 403200;
// The unit's first flag word: an adventure ghost sleeping until disturbed.
inline constexpr uint32_t UNIT_FLAGS1_SLEEPING_DEAD = 0x40000;

struct unit_ghost_infost {
    int16_t kind = -1;
    int16_t kind_at_rising = -1;  // written with `kind` by the rising; read by nobody here
    int16_t action = GHOST_ACTION_NONE;
    int32_t target_id = -1;  // unit, item or building by the action
    // Where the ghost picked up the item it is misplacing.
    int16_t item_origin[3] = {-30000, -30000, -30000};
    int32_t rest_timer = 0;
    // Ticks until an approach plans its path again, or ticks an item has been carried.
    int32_t countdown = 0;
    uint32_t flags = 0;
    // The place of death in whole-world tiles; -1000000 when unknown.
    int32_t death_place[3] = {-1000000, -1000000, -1000000};

    // The saved form, the fields in declaration order (16-bit origin, 32-bit
    // death place).
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
