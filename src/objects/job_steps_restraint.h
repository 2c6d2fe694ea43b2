#pragma once
// Confining creatures: shared by the restraint steps and the kidnapper's bag.

struct itemst;
struct unitst;

// The creature goes into the container item (a cage, a bag): out of what
// held it, its path and occupancy mark cleared, linked both ways, caged.
void put_into_container(unitst &creature, itemst &container);
