#pragma once
// Units at the edge of play: the site where the adventurer may retire, and
// the display a site's owners make of a dead unit's remains as it leaves.
#include <cstdint>

struct worldst;
struct unitst;
struct world_sitest;

// The site the adventurer may retire at: the one it stands in, when it has
// an owner that neither counts it an enemy nor wants it under its laws;
// null otherwise (the game menu then offers only abandoning).
world_sitest *get_adventurer_retire_site(worldst &world);

// Impales the unit's remains lying in the site on a weapon of the owners'
// own kind, set up on a free tile of the site, and records the abuse in the
// history when the unit had a figure. Nothing for a null unit or site, a site
// without owner, remains outside it, no free tile or owners without weapons.
void display_body_at_site(worldst &world, unitst *unit, world_sitest *site);
