#pragma once
// The records the social and training activities hand to a unit when they
// move it about and let it spar: a sparring match and a small play area. The
// steps themselves are members of unitst (units/combat/sparring.cpp).

#include <cstdint>
#include <vector>

struct unitst;

// One sparring pair of a sparring event.
struct sparring_matchst {
    std::vector<int32_t> unit_ids;  // the two units, ascending
    int32_t countdown = 3000;       // blows left; the match ends at 0
    int32_t building_id = -1;       // where the sparring takes place
};

// A 7 x 7 play area around a centre tile: mask[row * 7 + column] non-zero
// marks the tile (x - 3 + column, y - 3 + row, z) usable. x -30000: unset.
struct play_areast {
    uint8_t mask[49] = {};
    int16_t x = -30000, y = -30000, z = -30000;
};

// The attack entry through which a sparring unit strikes its partner (no
// item, the given attack flags): the unit's own `start_attack` unless a
// caller puts another in its place; null puts it back.
using sparring_attack_entry = void (*)(unitst &attacker, unitst &target, uint32_t attack_flags);
void set_sparring_attack_entry(sparring_attack_entry entry);

// Disbands every activity of the unit's first activity list (last first) that
// still exists, and empties the list.
void disband_activities(unitst &unit);
