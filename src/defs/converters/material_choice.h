#pragma once
// Choosers over an entity's candidates: the cheapest of several materials
// (ties broken by one random draw), and the animals that stand a climate and,
// where any do, live around a place of the world.

#include <cstdint>
#include <vector>

// The position of a candidate material (types[i], indexes[i]) of the lowest
// MATERIAL_VALUE; one that names no material counts as value 1. Tied positions
// are drawn among with random_below, taken from the last position to the
// first; a single lowest one costs no draw. The lists are not empty.
void pick_lowest_value_material(int32_t &position, const std::vector<int16_t> &types,
                                const std::vector<int32_t> &indexes);
// The same with one material type for every candidate.
void pick_lowest_value_material_of_type(int32_t &position, int16_t type, const std::vector<int32_t> &indexes);

// Fills `creatures` and `castes` (emptied first) with the candidates, last
// first, whose caste stands both temperatures (60001 means none, and no bound
// on the caste's side), keeping only those that live in a biome of the 3 x 3
// world squares around (world_x, world_y) when any of them does. world_x -1
// means no place. A candidate whose creature or caste does not exist is kept
// unless a fitting one is found.
void filter_climate_fit_creatures(std::vector<int32_t> &creatures, std::vector<int16_t> &castes,
                                  const std::vector<int32_t> &candidate_creatures,
                                  const std::vector<int16_t> &candidate_castes, uint16_t temperature1,
                                  uint16_t temperature2, int16_t world_x, int16_t world_y);
