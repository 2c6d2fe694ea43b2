#pragma once
// Landmark distances for the unit path search: for a few far-apart walkable
// tiles, the cheapest cost from each to every walkable tile over a looser
// map (every walk-grouped tile a node, joined to its eight neighbours on its
// level and, between levels, wherever a stair pair or a ramp's shape allows,
// whatever the floors, buildings and liquids say). No walker's route is
// cheaper than that map's, so the difference of two tiles' distances from a
// landmark never exceeds the cost of a route between them: a sharper search
// estimate that keeps every route the search finds a cheapest one.
//
// The distances answer only for walkers that stand on walk-grouped tiles
// alone and change level only by stairs and ramps, and only while the walk
// groups are as they were when the distances were made: every change of the
// groups (relabelling, merges, re-floods, a tile blocked) and every new map
// makes them stale, and a stale set is simply not used until it is made
// again. A stale set is made again by the searches themselves, one landmark
// at a time, each once the searches since the last have done about the work
// its flood costs; the landmarks made so far are used meanwhile.

#include <cstdint>

#include "world/map_pos.h"

struct worldst;

// Marks the landmark distances stale; the walk-group updates and a new map
// call it.
void path_landmarks_invalidate();

// Makes the landmark distances for the current map now (after any due
// walk-group relabelling).
void prepare_path_landmarks(worldst &world);

// Whether a search with these flags and switches may use the distances.
bool path_landmarks_apply(uint32_t flags, bool leap, bool climb, int32_t node_limit);

// Starts using the distances for a search with the movement flags toward
// `target` (the search's start): true when some landmark answers for the
// map as it is and `target` is one of their tiles. While they are not all
// made, the next landmark may be made here.
bool path_landmarks_begin(worldst &world, const map_posst &target, uint32_t flags);
// Stops using them (the search ended); `expanded` is the tiles a search that
// could use them took off the open list, counted toward the next landmark
// while they are not all made.
void path_landmarks_end(int32_t expanded);

// While a search uses the distances, the least cost from the tile to the
// search's target they prove (0 when they prove nothing), else 0.
int32_t path_landmark_estimate(const map_posst &tile);

// Whether a search is using the distances now.
bool path_landmarks_active();

// The number of landmarks made and the tiles they cover (0 when stale).
int32_t path_landmark_count();
int64_t path_landmark_tiles();
