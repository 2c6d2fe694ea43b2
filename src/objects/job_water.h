#pragma once
// Drawing water for a worker's job from the open water beside or under it:
// the quality of a water tile, the quality a worker accepts, the count of
// water in a container, and one drawing step for drinking.

#include <cstdint>

struct building_wellst;
class itemst;
struct unitst;
struct worldst;

// 0 to 4: 4 salty, 2 stagnant, else 0; raised to 3 by spattered blood,
// slime, vomit, ichor, pus or goo, and to at least 2 by grime or filth.
int32_t tile_water_quality(worldst &world, int16_t x, int16_t y, int16_t z);
// The worst tile quality the worker takes for the job type.
int32_t water_quality_threshold(const unitst &unit, int16_t job_type);
// 0 for an item that is not a container, -1 when it holds anything but
// water, else the units of water it holds.
int32_t count_water_units(const itemst &container);

// Where a drawing step works from; `done` is set once the job finished or
// was given up.
struct water_draw_spotst {
  int16_t x = -30000, y = -30000, z = -30000;
  bool done = false;
};

// One step of drawing from the water at or just below the spot for the
// worker's current job; `amount` is a count of water units.
void draw_water_near(unitst &unit, water_draw_spotst &spot, int32_t amount);

// A well a worker at the spot draws from: fully built, not forbidden by its
// first item, on the spot's level with its centre at most a tile away; the
// last listed first. Null for none.
building_wellst *find_usable_well_beside(const water_draw_spotst &spot);
// One step of drawing from the well for the worker's current job (drinking,
// waterskins, washing, filling what it hauls to `amount` volume).
void use_well(unitst &unit, building_wellst &well, water_draw_spotst &spot, int32_t amount);

// Water: a built-in material; one unit of it fills 60 of a container.
inline constexpr int16_t MAT_WATER = 6;
inline constexpr int32_t WATER_UNIT_VOLUME = 60;

inline constexpr int32_t JOB_CANCEL_WATER_VANISHED = 82;
inline constexpr int32_t JOB_CANCEL_NO_WATER_SOURCE = 83;
inline constexpr int32_t JOB_CANCEL_WATER_CONTAMINATED = 91;
