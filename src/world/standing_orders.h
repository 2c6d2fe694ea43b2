#pragma once
// The standing orders the player gives the keepstead that the simulation
// (digging, units dropping what they hold) reads directly; one byte each, set
// means the order is given.

#include <cstdint>

// Digging into warm or damp stone goes on without cancelling the designation.
extern uint8_t standingorder_ignore_warm_stone;
extern uint8_t standingorder_ignore_damp_stone;

// What the keepstead forbids of what falls from a unit that loses hold of it
// or dies: 0 never, 1 always, 2 while a siege is under way.
extern uint8_t standingorder_autoforbid_your_corpse;
extern uint8_t standingorder_autoforbid_other_corpse;
extern uint8_t standingorder_autoforbid_your_items;
extern uint8_t standingorder_autoforbid_other_items;
