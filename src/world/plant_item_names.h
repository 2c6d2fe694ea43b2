#pragma once
// The plant words that item names use: a seed item is named by its plant's
// plural seed name, a plant-growth item by the growth's name. An index that
// names no plant or growth leaves `out` as it was.

#include <cstdint>
#include <string>

struct plant_listst;

void get_plant_seed_name(const plant_listst &plants, std::string &out, int32_t plant);
void get_plant_growth_name(const plant_listst &plants, std::string &out, int32_t plant, int32_t growth, bool plural);
