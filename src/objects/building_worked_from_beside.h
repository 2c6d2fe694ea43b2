#pragma once
// Whether a worker installs a mechanism in the building from a tile beside
// its centre rather than on it: the kinds that fill their tile (hatches,
// gates, bridges, grates, bars, windows, wells, statues, slabs, machine
// parts, rollers, animal traps), some constructions and the bolt thrower.

struct buildingst;

bool building_is_worked_from_beside(const buildingst &building);
