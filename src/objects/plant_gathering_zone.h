#pragma once
// The gathering job a tile of a plant gathering zone asks for, shared by the
// zone's own rescan (which posts it) and a gatherer looking for its next
// tile (which takes it itself).

#include <cstdint>

struct building_civzonest;
struct jobst;

// A Gather plants job at (x, y) on the zone's level with its gathering bits
// from the zone's settings; null when the tile is outside the zone's area,
// cannot be stood on, offers nothing the zone gathers, is marked, or already
// has a gathering job on it (within two tiles for fallen fruit). The job is
// made and listed, but posted to no one.
jobst *make_gathering_job_at(building_civzonest &zone, int16_t x, int16_t y);

// Whether the tile is a living shrub with something to gather: an edible or
// workable plant, or a growth ripe and not yet picked this year. The
// gathering designation and the zones' shrub gathering both ask it.
bool shrub_has_gatherables(int16_t x, int16_t y, int16_t z);
