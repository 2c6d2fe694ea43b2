#pragma once
// Bringing a site's local map up to date when the loaded area takes the site
// in again: the time that passed while nobody was there, how deep each
// walkable tile lies below open sky, and the site's figures put back on the
// map where they belong (the dead among them with their haunting restarted).

#include <cstdint>

struct world_sitest;
struct worldst;

// Depth labels run from 1 (open to the sky) to 999; ten waves of the fill
// make one band.
inline constexpr int32_t DEPTH_LABEL_LIMIT = 1000;
// Entries of each of the fill's two frontiers; a wave that would write more
// leaves the rest for a later wave.
inline constexpr int32_t DEPTH_FRONTIER_LIMIT = 120000;

// What one depth fill found: how many tiles carry a band (2 and above), how
// many of those are subterranean, the tiles of each label and each label's
// bounding box (-30000 in both bounds of an empty label).
struct dungeon_depth_recordst {
  int32_t total = 0;
  int32_t subterranean = 0;
  int32_t count[DEPTH_LABEL_LIMIT] = {};
  int16_t min_x[DEPTH_LABEL_LIMIT] = {}, max_x[DEPTH_LABEL_LIMIT] = {};
  int16_t min_y[DEPTH_LABEL_LIMIT] = {}, max_y[DEPTH_LABEL_LIMIT] = {};
  int16_t min_z[DEPTH_LABEL_LIMIT] = {}, max_z[DEPTH_LABEL_LIMIT] = {};
};

// The label the last depth fill gave the local tile: 0 unreached (or off
// the map), 1 open to the sky, 2..999 the band. The labels are kept beside
// the map, one per tile, until the next fill over the tile or a change of
// the map's size.
int16_t get_depth_label(const worldst &world, int16_t x, int16_t y, int16_t z);

// Breadth-first from every standable tile open to the sky inside the site's
// area, over level ground, stairs and ramps (diagonal steps outside keepstead
// mode): labels every reached tile of the map blocks and fills `record`
// (zeroed by the caller). The site's area (site_local_area) is reset first;
// labels elsewhere stay and a stale one stops the fill. Nothing for a null site. Allocates
// nothing once its frontiers exist.
void fill_site_depth_labels(worldst &world, const world_sitest *site, dungeon_depth_recordst &record);

// When a site's map was last brought up to date (season_count and year;
// year -1 never), the site time (tens of ticks) gathered since toward its
// yearly and once-a-century weathering, and the labour arriving groups
// brought for its building plans with the race of the last group. Saved
// with the site record.
struct site_visit_clocksst {
  int32_t last_visit_year_tick = 0, last_visit_year = -1;
  int32_t ageing_clock = 0, erosion_clock = 0;
  int32_t labour_points = 0, labour_race = -1;
};
// The site's clocks, made fresh on first use; forgotten with the site.
site_visit_clocksst &site_visit_clocks(const world_sitest &site);
void forget_site_visit_clocks(const world_sitest &site);

// Above 0 while a site's map is being brought up to date; unit and traveller
// code holds back some of its reactions then.
extern int32_t map_population_depth;

// Turns the site's figures into units on the map: the living ones are put
// back where they stood, into their zone, or at a depth among the bands of
// `depth`; the dead that only come along are loaded where they were stored.
// Every ghost among them starts its haunting afresh. Outside the keepstead
// the armies standing on the site join them and then leave the world
// (site_army_units.h); the site's unnamed groups come out as people with
// figures of their own (site_group_units.h). Nothing for a null site.
void populate_loaded_site(worldst &world, world_sitest *site, const dungeon_depth_recordst &depth);

// The whole refresh of a site just loaded (`created`: its map was built
// fresh instead of read from its file): books the time since the last visit,
// spends whole units of labour, measures the depth and places the people.
void refresh_site_on_load(worldst &world, world_sitest &site, bool created);
