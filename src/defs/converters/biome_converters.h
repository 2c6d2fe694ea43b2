#pragma once
// Biome words of BIOME tags (one biome or a group word such as ANY_FOREST),
// the coarse region types with their display words, and the latitude band
// value that decides between tropical and temperate biomes near the tropics.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends the biome types (0 to 50) the word stands for, in their fixed order;
// repeats are kept. An unknown word appends nothing and always writes
// "Unrecognized Biome Token: " + word (`report` is not consulted).
void biome_list_from_token(std::vector<int16_t> &biomes, std::string_view token, bool report);

// SWAMP 0 ... HILLS 9, or -1 and "Unrecognized Region Type Token: " + token.
int16_t region_type_from_token(std::string_view token);
// Replaces `out` with the type's word ("Wetland" for SWAMP ...); a number that
// is no region type leaves it as it was.
std::string &region_type_word(int16_t region_type, std::string &out);

// 0 to 100: how far the square lies from the tropic band, for a world of
// `height` squares with the poles set by `pole` (-1 none, 0 and 1 one edge, 2
// both edges) and the square's temperature.
int16_t latitude_band_value(int16_t height, int16_t row, int16_t pole, int16_t temperature);
