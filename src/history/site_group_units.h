#pragma once
// The unnamed groups staying at a site become people of the local map when
// the site is loaded: each member a unit with its own historical figure,
// handed on to be placed with the site's named figures.

#include <vector>

#include "history/site_army_units.h"

struct population_groupst;
struct world_sitest;
struct worldst;

// For each group in order: its entity population loses the group's count;
// with a civilisation (of the group's entity, else of the site's owner) and
// that population, every member becomes a unit (at a camp a soldier) with a
// figure, a member of the group's own entity when that is not the
// civilisation, whose record joins `placing` as made here. Every group's
// count ends at 0.
void make_site_group_units(worldst &world, const world_sitest &site, std::vector<population_groupst *> &groups,
                           std::vector<site_placement_entryst> &placing);
