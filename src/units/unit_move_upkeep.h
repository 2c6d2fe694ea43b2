#pragma once
// What a unit's move to a new tile brings about beyond its position, facing
// and occupancy mark: the climbing hold let go, a mount link broken when the
// mount is elsewhere, the riders carried along, and hidden ground revealed
// where a citizen steps into it.
struct unitst;

// Runs after the unit's position and occupancy mark were written.
void after_move_to_tile(unitst &unit);
