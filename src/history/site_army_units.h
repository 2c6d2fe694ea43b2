#pragma once
// Armies standing on a site that is loaded into the local map outside the
// keepstead: their living members join the site's figures to be put on the
// map, their unnamed creatures become units over the site's surface, and the
// emptied armies leave the world once everyone has a place.

#include <memory>
#include <vector>

#include "history/army.h"

struct army_controllerst;
struct interaction_effectst;
struct nemesis_recordst;
struct population_linkst;
struct unitst;
struct world_sitest;
struct worldst;

// One figure to put on the site's map; `created` when its unit was made for
// this load rather than stored. A figure that came with an army keeps the
// army, its controller, whether it marches as a military force, and its
// member record until its unit takes the record's values over.
struct site_placement_entryst {
  nemesis_recordst *record = nullptr;
  bool created = false;
  std::unique_ptr<army_memberst> member;
  armyst *army = nullptr;
  army_controllerst *controller = nullptr;
  bool military = false;
};

// The interaction effect that made a group's creatures, as its link names
// it; null for natural creatures or a definition that is gone.
interaction_effectst *site_group_effect(const worldst &world, const population_linkst &link);

// Only outside keepstead mode: every army of the world (last to first) that
// is neither the adventurer's party (flag 0) nor hidden (flag 1) and stands on
// the site's embark rectangle hands its living members to `placing` (leaving
// the army), and makes a unit of each of its unnamed creatures, placed on a
// random free surface tile of the site and equipped for its cold. The army
// is listed in `dissolved`; a creature that finds no free tile anywhere on
// the site stays in its group with the army.
void take_in_site_armies(worldst &world, const world_sitest &site, std::vector<site_placement_entryst> &placing,
                         std::vector<armyst *> &dissolved);

// A figure's unit that came with an army takes it up again: the controller,
// a soldier's profession in a military force, the army's routes, and the
// member's needs (a blood drinker's thirst as status counter 46). The member
// record is freed. Nothing for an entry without an army.
void rejoin_army_on_site(unitst &unit, site_placement_entryst &entry);

// The armies of `take_in_site_armies` leave the world, unless a creature of
// theirs is still waiting for room; the list is emptied.
void dismiss_site_armies(std::vector<armyst *> &dissolved);
