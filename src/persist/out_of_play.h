#pragma once
// Moving the contents of the local map out of play. Whenever part of the map
// stops being played (the loaded area moved, the whole area unloads, or a
// site is written to its site file), what stands there is recorded in the
// world's own stores, which the loaders read again when the place returns:
// figures get whereabouts (a site, an army or the world at large), creatures
// without figures are counted back into their populations, items and
// campfires are filed with their embark tile's record, spoor goes to the
// world's stored list. In keepstead mode it also settles the fate of the
// player's citizens when the keepstead is retired or abandoned.

#include <cstdint>
#include <vector>

class general_refst;
struct specific_refst;
struct unitst;
struct world_sitest;
struct worldst;

// What leaves play: every object whose position has no loaded map block,
// everything inside the given site's rectangle, or everything on the map.
enum : int32_t {
  OUT_OF_PLAY_OFF_MAP = 0,
  OUT_OF_PLAY_SITE = 1,
  OUT_OF_PLAY_WHOLE_MAP = 2,
};

// Keepstead ending states the citizens' fate depends on (the keepstead
// section's end kind).
enum : int16_t {
  KEEPSTEAD_END_PLAYING = 0,
  KEEPSTEAD_END_DESTROYED = 1,
  KEEPSTEAD_END_RETIRED = 2,
  KEEPSTEAD_END_ABANDONED = 3,
};

// Lets everything the mode names leave play; `site` is the site being
// stored (mode 1) or null. The departed figures' units stay in the world's
// unit list for the offloading pass; the rest go at the next reset.
void move_contents_out_of_play(worldst &world, int32_t mode, world_sitest *site);

// The references that only mean something while the holder is in play
// (projectile, stolen, offered and entity-owner links), removed and deleted
// from the end.
// An adventure companion stored with a site whose people take companions in
// stays there as one of the site's figures.
void hand_over_companions(worldst &world, unitst &unit, world_sitest &site);

void drop_transient_general_refs(std::vector<general_refst *> &refs);
// The direct links of kinds 2, 3 and 5 to 10, removed and deleted from the
// end; kinds below 2, kind 4 and kinds above 10 stay.
void drop_transient_specific_refs(std::vector<specific_refst *> &refs);
