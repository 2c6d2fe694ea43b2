#pragma once
// The farm-plot season test: in which seasons a plant can be planted.

#include <cstdint>

// Sets one flag per season (spring, summer, autumn, winter) in which the plant
// with this index can be planted; all false for an index without a plant.
void plant_season_test(int32_t plant_index, bool seasons[4]);
