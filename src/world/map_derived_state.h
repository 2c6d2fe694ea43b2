#pragma once
// After a new map is populated (a keepstead's arrival), what is derived from
// its contents is worked out afresh: the walk groups, and every block marked
// for the job scan and the temperature pass so the first steps see the map
// as it now stands.

struct worldst;

void refresh_derived_map_state(worldst &world);
