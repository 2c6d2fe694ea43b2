#pragma once
// Turning a confirmed placement into a building under construction: the
// building on its footprint, with the items the player chose attached to the
// job that raises it.

struct buildingst;
struct buildreqst;

// Creates the building of the placement at its confirmed place, with its
// material from the first chosen item, and posts its construction job
// carrying every chosen item. Null, creating nothing, when the placement has
// no valid kind or position.
buildingst *start_building_construction(buildreqst &req);
