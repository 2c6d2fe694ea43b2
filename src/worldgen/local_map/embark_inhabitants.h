#pragma once
// The inhabitants of the realized sites over a newly built embark tile turn
// into units with their professions, schedules and site records.

#include <cstdint>
#include <vector>

struct embark_tile_requestst;
struct world_sitest;
struct worldst;

// For each covering site in order (a site without a realization is skipped;
// a realized site with no entries ends the step): every entry whose block
// lies in the tile becomes units on it and is emptied. A figure for whom the
// tile has no standing room keeps its entry for the next build, and a group
// keeps the count of its people that found none.
void place_tile_inhabitants(worldst &world, const std::vector<world_sitest *> &sites,
                            const embark_tile_requestst &request, int32_t x0, int32_t y0);
