#pragma once
// The site walk of a realized site's residents (unitst::walk_site) and the
// time of day it keeps.

#include <cstdint>

struct world_sitest;

// The hour at the site, 0 to 2398: the arena's fixed hour in the arena, else
// the clock shifted by the site's distance from the middle of the world.
int16_t site_time_of_day(const world_sitest &site);
