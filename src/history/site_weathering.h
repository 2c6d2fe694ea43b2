#pragma once
// What the years and centuries do to a keepstead or a lair left alone:
// moss on wet surfaces open to the sky, crumbling walls and roughened floors,
// and the engravings whose surface is gone. Run by the site refresh.

#include <cstdint>

struct site_local_areast;
struct worldst;

// Site time (tens of ticks) in a year and in a century.
inline constexpr int32_t SITE_TIME_YEAR = 40320;
inline constexpr int32_t SITE_TIME_CENTURY = 4032000;

// Spends the whole years of `ageing_clock` (at most a thousand of them) on
// moss samples over the area, and the whole centuries of `erosion_clock` (at
// most a hundred) on erosion samples; each clock keeps its remainder.
void weather_site_area(worldst &world, const site_local_areast &area, int32_t &ageing_clock,
                       int32_t &erosion_clock);

// Drops every engraving of the world whose tile no longer has a wall or a
// smooth or constructed floor to carry it (one off the map included).
void remove_lost_engravings(worldst &world);

// The walls, pillars and fortifications that erode, and those together with
// the smooth and constructed floors that carry moss and engravings.
bool weathering_wall_set(int32_t tiletype);
bool weathering_surface_set(int32_t tiletype);
