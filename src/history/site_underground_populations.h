#pragma once
// The deep's wildlife moving into the tunnels of a player keepstead that has
// lost its owner, sized by how much of the underground can be walked from the
// surface. Run by the site refresh.

#include <cstdint>

struct population_entryst;
struct world_sitest;
struct worldst;

// Adds one population of the creature to the site's list unless the creature
// is -1 or the site has one of that kind and creature already. Animals and
// vermin (kinds 0 and 1) number a draw of the creature's POPULATION_NUMBER,
// raised to a draw of its CLUSTER_NUMBER when smaller; the others are
// unlimited. Null when nothing was added.
population_entryst *add_site_population(const worldst &world, world_sitest &site, int16_t kind, int16_t creature);

// Fills the site's list with large predators and chasm vermin for the
// `subterranean` tiles the depth fill reached, then rescales the predators
// to about subterranean / 75 + 1 individuals (at most 200). Nothing below 10
// tiles or when the site has as many predators already.
void settle_underground_populations(const worldst &world, world_sitest &site, int32_t subterranean);
