#pragma once
// A gatherer's harvest at the end of its gathering job: fallen seeds and
// fruit around it, the ripe growths of the trees within reach, and the shrub
// it stands on with that shrub's growths. What it gathers goes straight into
// its hands as hauled items.

struct unitst;

// True when anything was gathered (an item made, a stack grown, spatter
// picked up or a shrub harvested).
bool gather_plants(unitst &unit);
