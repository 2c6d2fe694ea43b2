#pragma once
// The units' lists of the occupations they hold, derived from the world's
// occupation records (each names its holder by id).

struct worldst;

// Empties every unit's list and fills it anew from the world's records; a
// record whose holder is gone, or vacant, is left out.
void rebuild_occupation_lists(worldst &w);
