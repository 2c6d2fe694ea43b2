/*
 * Translates biome and region words to numbers, region numbers back to display words, and a map
 * row to a latitude band value. Biome words are tried as single biomes first and then as groups,
 * and the matches are appended to the caller's list. The region functions use one numbering in
 * both directions, and the latitude calculation stands alone.
 */
#include "defs/converters/biome_converters.h"

#include <algorithm>
#include <initializer_list>

#include "core/errorlog.h"
#include "defs/converters/token_converter.h"
#include "defs/geology_vocab.h"

namespace {

struct biome_groupst {
  const char *token;
  std::initializer_list<int16_t> biomes;
};

// In the order they are compared; a range a..b is written out.
const biome_groupst BIOME_GROUPS[] = {
    {"ALL_MAIN", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 36, 37, 38, 39, 40, 41}},
    {"ANY_LAND", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
    {"ANY_OCEAN", {27, 28, 29}},
    {"ANY_LAKE", {36, 37, 38, 39, 40, 41}},
    {"ANY_TEMPERATE_LAKE", {36, 37, 38}},
    {"ANY_TROPICAL_LAKE", {39, 40, 41}},
    {"ANY_RIVER", {42, 43, 44, 45, 46, 47}},
    {"ANY_TEMPERATE_RIVER", {42, 43, 44}},
    {"ANY_TROPICAL_RIVER", {45, 46, 47}},
    {"ANY_POOL", {30, 31, 32, 33, 34, 35}},
    {"NOT_FREEZING", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
    {"ANY_TEMPERATE", {13, 14, 18, 19, 20, 3, 4, 5, 6}},
    {"ANY_TROPICAL", {15, 16, 17, 21, 22, 23, 7, 8, 9, 10, 11}},
    {"ANY_FOREST", {13, 14, 15, 16, 17}},
    {"ANY_SHRUBLAND", {20, 23}},
    {"ANY_GRASSLAND", {18, 21}},
    {"ANY_SAVANNA", {19, 22}},
    {"ANY_TEMPERATE_FOREST", {13, 14}},
    {"ANY_TROPICAL_FOREST", {15, 16, 17}},
    {"ANY_TEMPERATE_BROADLEAF", {14, 18, 19, 20, 3, 4, 5, 6}},
    {"ANY_TROPICAL_BROADLEAF", {16, 17, 21, 22, 23, 7, 8, 9, 10, 11}},
    {"ANY_WETLAND", {3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"ANY_TROPICAL_WETLAND", {7, 8, 9, 10, 11}},
    {"ANY_TEMPERATE_WETLAND", {3, 4, 5, 6}},
    {"ANY_TROPICAL_MARSH", {10, 11}},
    {"ANY_TEMPERATE_MARSH", {5, 6}},
    {"ANY_TROPICAL_SWAMP", {7, 8, 9}},
    {"ANY_TEMPERATE_SWAMP", {3, 4}},
    {"ANY_DESERT", {24, 25, 26}},
};

// Indexed by region type number, so the order must follow the values in region_type_tokens.
const char *const REGION_TYPE_WORDS[] = {"Wetland", "Desert", "Forest",  "Mountains", "Ocean",
                                         "Lake",    "Glacier", "Tundra", "Grassland", "Hills"};

}  // namespace

void biome_list_from_token(std::vector<int16_t> &biomes, std::string_view token, bool)
{
  // The single biomes (with the two extra words MOUNTAINS and TAIGA), then the
  // groups.
  if (token == "MOUNTAINS") token = "MOUNTAIN";
  else if (token == "TAIGA") token = "FOREST_TAIGA";
  // Looked up directly rather than through convert_token, because a miss here may still be a group
  // word and must not be reported yet.
  if (auto biome = biome_type_tokens.get_value(token)) {
    biomes.push_back(int16_t(*biome));
    return;
  }
  for (const biome_groupst &group : BIOME_GROUPS) {
    if (token != group.token) continue;
    biomes.insert(biomes.end(), group.biomes.begin(), group.biomes.end());
    return;
  }
  report_unrecognized_token("Biome", token);
}

int16_t region_type_from_token(std::string_view token)
{
  return int16_t(convert_token(region_type_tokens, token, "Region Type"));
}

std::string &region_type_word(int16_t region_type, std::string &out)
{
  if (region_type >= 0 && size_t(region_type) < std::size(REGION_TYPE_WORDS)) out = REGION_TYPE_WORDS[region_type];
  return out;
}

// Maps the row onto a common scale and reads the band value from it. Small worlds and worlds
// without poles get 100 throughout.
int16_t latitude_band_value(int16_t height, int16_t row, int16_t pole, int16_t temperature)
{
  if (height <= 65 || pole == -1) return 100;
  int32_t r = row;
  if (pole == 1) {
    r = height - row - 1;
  } else if (pole == 2) {
    const int32_t half = height / 2;
    // Folds the map at its middle so that both edges count as 0 and the middle as height - 1. With
    // a height of 257, row 100 becomes 200, row 128 becomes 256 and row 200 becomes 112.
    if (row < half) r = 2 * row;
    else r = std::clamp(2 * (half - row) + height - 1, 0, height - 1);
  }
  // On the scale of a 257-square world.
  if (height == 129) r *= 2;
  // Computed wide, so that no temperature can wrap the value before it is
  // clamped.
  int32_t value = 100;
  // The value falls to 0 towards rows 191 to 200 and rises again after them; elsewhere it stays
  // 100. Temperature widens the zero band on the near side and narrows it on the far side: at 20,
  // row 180 gives 64 - 20 = 44 and row 210 gives 48 + 20 = 68.
  if (r >= 171 && r <= 190) value = (184 - r) * 16 - temperature;
  else if (r >= 191 && r <= 200) value = 0;
  else if (r >= 201 && r <= 220) value = (r - 207) * 16 + temperature;
  return int16_t(std::clamp(value, 0, 100));
}
