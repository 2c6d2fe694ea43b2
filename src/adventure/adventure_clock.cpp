#include "adventure/adventure_clock.h"

int32_t adventure_sub_tick = 0;
