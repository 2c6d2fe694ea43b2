#pragma once
// The wear of a natural wall under a pick: the stage a worked wall passes to
// next, shared by digging jobs and invaders tunnelling in.

#include <cstdint>

// The tile type a wall of type t wears to at the next finished stage: the
// first stage of its material group for an unworn wall, then the two later
// stages. 0 when the wall is worn out and the next stage digs it away (the
// last stage of a group, and the types 92, 132 and 261).
uint16_t next_wall_wear_type(uint16_t t);
