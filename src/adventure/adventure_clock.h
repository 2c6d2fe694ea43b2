#pragma once
// The adventure clock's sub-tick: adventure mode advances time in 144 steps
// per game tick.

#include <cstdint>

extern int32_t adventure_sub_tick;  // 0..143
