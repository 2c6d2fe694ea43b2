#pragma once
// The groups an entity keeps at a realized site, moved into the structure
// the entity uses there.

#include <cstdint>

struct world_sitest;

// For every entity linked to the site whose link flags a structure of the
// site (entity_site_linkst::find_flagged_building) that is a temple, an inn
// or a library housed by a building of the realized layout: the layout's
// groups of that entity's people not yet in a building move whole into it.
// An entity without such a structure keeps its groups where they are; a site
// not realized has nothing to move. Returns the number of groups moved.
int32_t house_entity_groups(world_sitest &site);
