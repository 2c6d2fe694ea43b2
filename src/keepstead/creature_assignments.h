#pragma once
// Where a creature is assigned: to one cage, one chain or one activity zone
// at a time. The building sheet's buttons and the unit selector's ticks both
// free a creature from its old assignments before giving it a new one, and
// chain a creature through the same steps.

#include <cstdint>

struct buildingst;
struct building_chainst;
struct itemst;
struct unitst;

// The chain jobs: putting the assigned creature in chains, and freeing the
// chained one.
constexpr int16_t CHAIN_UNIT_JOB = 154, UNCHAIN_UNIT_JOB = 155;

// Removes the building's jobs of a type, from the last to the first.
void drop_building_jobs(buildingst &b, int16_t type);

// Takes a unit out of every cage's and zone's assignments and off every
// chain it is assigned to but `except` (that chain's chaining jobs go with
// it).
void release_unit_assignments(const unitst &unit, const building_chainst *except);

// Takes an item out of every cage's assignments (with its caged reference)
// and every zone's.
void release_item_assignments(itemst &item);

// Makes the unit the chain's assigned creature: freed from cages, zones and
// other chains first; a creature only chained here loses its unchaining job.
void assign_unit_to_chain(building_chainst &chain, unitst &unit);
