#pragma once
// The labour of groups that came to a site and stayed, spent on the site's
// building plans (history/site_block_plan.h) when the site is loaded into the
// local map: the pending removals first, then the plans in the order of their
// priority, each built from a matching item found at the site.

#include <cstdint>

struct world_sitest;
struct worldst;

// Members of staying groups that pay for one job.
inline constexpr int32_t SITE_LABOUR_PER_JOB = 50;

// Spends up to `jobs` jobs on the site's plans; new buildings belong to
// `race`. Creatures and items in the way of a construction or a workshop move
// to random surface tiles of the site. Jobs no plan can use are lost (the
// caller has taken them off the site's labour). Nothing for a null site or a
// site without plans.
void carry_out_site_plans(worldst &world, world_sitest *site, int32_t jobs, int32_t race);
