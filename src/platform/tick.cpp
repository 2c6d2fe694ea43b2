/*
 * Reads the monotonic clock in whole milliseconds; the 32-bit count is the 64-bit one truncated.
 */
#include "platform/tick.h"

#include <time.h>

uint64_t get_tick_count64()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

uint32_t get_tick_count()
{
    return uint32_t(get_tick_count64());
}
