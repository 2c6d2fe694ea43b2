#pragma once
// The biome arguments of creature, plant and entity definitions: one biome
// (MOUNTAIN, FOREST_TAIGA ...) or a group word (ANY_FOREST, ALL_MAIN ...)
// turned into the biome numbers (0 to 50) it stands for.

#include <cstdint>
#include <string_view>
#include <vector>

// Appends the biomes of the argument to `out`, in the group's fixed order;
// nothing already in the list is removed or merged. An argument that is no
// biome and no group appends nothing and writes "Unrecognized Biome Token: "
// and the argument.
void biome_list_from_token(std::vector<int16_t> &out, std::string_view token);
