#pragma once
// Readying the loaded map of a keepstead taken up again (reclaimed or
// unretired) for its new start.

struct worldst;

// Keepstead play takes the map over (prepare_map_for_keepstead: the old
// orders and track marks go, what lies about is forbidden), and the walk
// groups and the unit pairs are worked out afresh.
void prepare_reclaim_map(worldst &world);
