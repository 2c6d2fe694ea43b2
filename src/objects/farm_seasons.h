#pragma once
// The farm-plot season test: in which seasons a plant can be planted.

#include <cstdint>

// Sets one flag per season (spring, summer, autumn, winter) in which the plant
// with this index can be planted; all false for an index without a plant.
void plant_season_test(int32_t plant_index, bool seasons[4]);

// Whether the crop should no longer be planted this season: it grows now,
// its growth would run to step 9580 of the season or later, it failed in
// this season before and it does not grow in the next.
bool is_too_late_to_plant(int16_t plant_id);
