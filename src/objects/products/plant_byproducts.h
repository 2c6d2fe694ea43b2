#pragma once
// What processed plants leave besides the job's main product: seeds to plant
// again (never more than the seed cap of one plant in the world), edible or
// storable growths, and thread from fibre plants.

#include <cstdint>

struct buildingst;
struct itemst;

// Seeds of the plant for a number of processed plants: 1 to 3 each, cut to
// what the seed cap leaves. They go into the building, else into the
// container, else onto the ground at (x, y, z). Nothing for plant -1.
void make_plant_seeds(int32_t plant, int32_t plants, buildingst *building, itemst *container, int16_t x, int16_t y,
                      int16_t z);
// The seed items of the plant in the world.
int32_t count_plant_seeds(int32_t plant);
// The plant's edible seed growths and storable plant growths, one item each
// holding the plant item's whole stack, into the building.
void make_plant_byproducts(buildingst &building, const itemst &plant_item);
// A thread per plant of a fibre plant's stack, then its byproducts and seeds.
void make_plant_thread(buildingst &building, const itemst &plant_item);
