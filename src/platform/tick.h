#pragma once
// Millisecond tick counts from a monotonic clock: the 32-bit form wraps after
// about 49.7 days exactly like the counter the timing code was written for, so
// differences must be taken as unsigned; the 64-bit form does not wrap.

#include <cstdint>

uint32_t get_tick_count();
uint64_t get_tick_count64();
