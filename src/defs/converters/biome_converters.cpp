#include "defs/converters/biome_converters.h"

#include <initializer_list>

#include "defs/converters/token_converter.h"
#include "defs/geology_vocab.h"

namespace {

struct biome_groupst {
  const char *token;
  std::initializer_list<int16_t> biomes;
};

// A run of biome numbers from `first` to `last`, both included.
#define BIOME_RANGE_0_26 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26

const biome_groupst BIOME_GROUPS[] = {
    {"ALL_MAIN", {BIOME_RANGE_0_26, 27, 28, 29, 36, 37, 38, 39, 40, 41}},
    {"ANY_LAND", {BIOME_RANGE_0_26}},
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

#undef BIOME_RANGE_0_26

}  // namespace

void biome_list_from_token(std::vector<int16_t> &out, std::string_view token)
{
  // Two biomes have a second, shorter word.
  if (token == "MOUNTAINS") token = "MOUNTAIN";
  else if (token == "TAIGA") token = "FOREST_TAIGA";
  if (auto biome = biome_type_tokens.get_value(token)) {
    out.push_back(int16_t(*biome));
    return;
  }
  for (const biome_groupst &group : BIOME_GROUPS) {
    if (token != group.token) continue;
    out.insert(out.end(), group.biomes.begin(), group.biomes.end());
    return;
  }
  report_unrecognized_token("Biome", token);
}
