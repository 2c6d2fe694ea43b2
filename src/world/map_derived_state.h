#pragma once
// After a new map is populated (a keepstead's arrival), what is derived from
// its contents is worked out afresh: the walk groups, and every block marked
// for the job scan and the temperature pass so the first steps see the map
// as it now stands.

struct worldst;

void refresh_derived_map_state(worldst &world);

// A map taken over as it stood (an unretired keepstead): every block that
// holds liquid is looked over by the next liquid pass, so standing water
// and magma find their level again.
void refresh_map_liquids(worldst &world);
