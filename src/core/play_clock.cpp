/*
 * Holds the one shared pause switch, which starts out clear.
 */
#include "core/play_clock.h"

uint8_t paused = 0;
