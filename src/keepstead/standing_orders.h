#pragma once
// The keepstead's standing orders that the simulation reads directly; one
// byte each, set means the order is given.

#include <cstdint>

// Digging into warm or damp stone goes on without cancelling the designation.
extern uint8_t standingorder_ignore_warm_stone;
extern uint8_t standingorder_ignore_damp_stone;
