// The basic-option and medium-island parameter sets: fixed columns laid over
// the dimension defaults.

#include "worldgen/world_gen_presets.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "defs/geology_vocab.h"
#include "worldgen/world_gen_params.h"

namespace {

// Fills a world_gen_param_setst from fixed tables chosen by world size and by the basic options.
// apply_world_size_column is the base of each set made here: it sets the dimensions, loads their
// defaults and lays one table column over them. make_basic_param_set, make_medium_island_set and
// apply_island_overrides call it before changing anything it sets, because it would overwrite
// their values. Sizes and choices are clamped to 0 to 4 before they index a table.
constexpr int32_t SIZE_SIDE[5] = {17, 33, 65, 129, 257};

// The region kinds of the size column, in its order (lakes have none).
constexpr int32_t COLUMN_REGIONS[9] = {REGION_TYPE_SWAMP,   REGION_TYPE_DESERT, REGION_TYPE_FOREST,
                                       REGION_TYPE_MOUNTAINS, REGION_TYPE_OCEAN,  REGION_TYPE_GLACIER,
                                       REGION_TYPE_TUNDRA,  REGION_TYPE_GRASSLAND, REGION_TYPE_HILLS};
// One row per entry of COLUMN_REGIONS: the least squares of the kind at first, then its least
// region count before and after erosion. The third row, for example, asks for 264 forest squares.
constexpr int32_t MEDIUM_REGIONS[9][3] = {{66, 0, 0},   {66, 0, 0},  {264, 0, 0}, {528, 0, 0}, {528, 0, 0},
                                          {16, 0, 0},   {33, 0, 0},  {528, 0, 0}, {528, 0, 0}};
constexpr int32_t LARGE_REGIONS[9][3] = {{252, 1, 1},   {252, 1, 1}, {1008, 3, 2}, {2016, 2, 2}, {2016, 1, 1},
                                         {63, 0, 0},    {126, 0, 0}, {2016, 3, 2}, {2016, 3, 2}};

// The row is the world size and the column the civilization choice: size 2 with choice 4 gives 40.
constexpr int32_t CIV_TABLE[5][5] = {
    {3, 4, 5, 7, 10}, {4, 6, 9, 13, 20}, {6, 9, 14, 24, 40}, {8, 13, 24, 44, 80}, {10, 20, 40, 80, 160}};
constexpr int32_t HISTORY_YEARS[5] = {5, 50, 100, 250, 500};
// Runs downward, so a higher mineral choice gives a lower scarcity.
constexpr int32_t MINERAL_SCARCITY[5] = {50000, 10000, 2500, 500, 100};
// Sites and beasts scale by these fractions of the default.
constexpr int32_t SITE_NUM[5] = {1, 3, 1, 3, 2}, SITE_DEN[5] = {4, 4, 1, 2, 1};
constexpr int32_t BEAST_NUM[5] = {1, 3, 1, 3, 2}, BEAST_DEN[5] = {2, 4, 1, 2, 1};

void set_triple(int32_t &low, int32_t &mid, int32_t &high, int32_t a, int32_t b, int32_t c)
{
  low = a;
  mid = b;
  high = c;
}

// The list may hold at most six values, as the copy has no bound of its own; a shorter one would
// leave the last values unchanged.
void set_six(int32_t (&values)[6], std::initializer_list<int32_t> list)
{
  std::copy(list.begin(), list.end(), values);
}

}  // namespace

void apply_world_size_column(world_gen_param_setst &p, int32_t size)
{
  size = std::clamp(size, 0, 4);
  p.dim_x = p.dim_y = SIZE_SIDE[size];
  // Comes after the dimensions, whose defaults it loads, and before the column, which replaces
  // some of them.
  p.set_defaults();
  constexpr int32_t civs[5] = {6, 9, 14, 24, 40}, mythical[5] = {2, 3, 25, 50, 200}, peaks[5] = {1, 1, 1, 3, 12};
  constexpr int32_t volcanos[5] = {1, 1, 1, 1, 4}, rivers[5] = {1, 1, 5, 25, 100};
  constexpr int32_t mountain_caves[5] = {1, 1, 2, 10, 40}, other_caves[5] = {1, 1, 3, 15, 60};
  constexpr int32_t el_var[5] = {401, 401, 800, 1600, 1600};
  constexpr int32_t el_ranges[5][3] = {{36, 72, 36}, {36, 72, 36}, {136, 272, 136}, {8000, 1056, 528}, {33000, 4032, 2016}};
  constexpr int32_t sq_counts[5][2] = {{1, 0}, {1, 0}, {1, 16}, {6, 63}, {24, 244}};
  constexpr int32_t ranges[5][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {528, 1056, 528}, {2016, 4032, 2016}};
  p.total_civ_number = civs[size];
  p.mythical_site_num = mythical[size];
  p.peak_number_min = peaks[size];
  p.partial_ocean_edge_min = 0;
  p.complete_ocean_edge_min = 4;
  p.volcano_min = volcanos[size];
  // The first is the number of high squares run_erosion_pass demands before erosion, the second
  // the most river traces it makes in each erosion pass.
  p.river_start_min = p.river_start_2_min = rivers[size];
  p.mountain_cave_min = mountain_caves[size];
  p.non_mountain_cave_min = other_caves[size];
  p.varfield_x[WORLD_FIELD_ELEVATION] = p.varfield_y[WORLD_FIELD_ELEVATION] = el_var[size];
  set_triple(p.el_low_min, p.el_mid_min, p.el_hi_min, el_ranges[size][0], el_ranges[size][1], el_ranges[size][2]);
  // Only sizes 2 and 3 replace the elevation weights; the others keep the defaults.
  if (size == 2) set_six(p.elevation_frequency, {3, 2, 0, 1, 0, 1});
  if (size == 3) set_six(p.elevation_frequency, {4, 2, 0, 1, 0, 1});
  p.good_region_sq_count_small = p.evil_region_sq_count_small = sq_counts[size][0];
  p.good_region_sq_count_mid = p.evil_region_sq_count_mid = sq_counts[size][1];
  p.good_region_sq_count_large = p.evil_region_sq_count_large = 0;
  // Rain, geology, savagery and volcanism share one triple. It is all zero up to size 2, so small
  // worlds demand no squares of any band.
  const int32_t *r = ranges[size];
  set_triple(p.rain_low_min, p.rain_mid_min, p.rain_hi_min, r[0], r[1], r[2]);
  set_triple(p.geo_low_min, p.geo_mid_min, p.geo_hi_min, r[0], r[1], r[2]);
  set_triple(p.sav_low_min, p.sav_mid_min, p.sav_hi_min, r[0], r[1], r[2]);
  set_triple(p.vol_low_min, p.vol_mid_min, p.vol_hi_min, r[0], r[1], r[2]);
  for (int32_t i = 0; i < 9; ++i) {
    // Sizes 0 to 2 have no region table; the null pointer turns their minimums into 0 instead of
    // leaving the defaults.
    const int32_t *counts = size == 3 ? MEDIUM_REGIONS[i] : size == 4 ? LARGE_REGIONS[i] : nullptr;
    const int32_t kind = COLUMN_REGIONS[i];
    p.initial_reg_square_min[kind] = counts ? counts[0] : 0;
    p.pre_region_count_min[kind] = counts ? counts[1] : 0;
    p.post_region_count_min[kind] = counts ? counts[2] : 0;
  }
  // run_erosion_pass adds one to this, giving ten erosion passes and an eleventh that draws the
  // rivers.
  if (size == 0) p.erosion_cycle_count = 10;
  if (size == 4) {
    p.subregion_max = 3500;
    p.cull_historical_figures = 0;
  }
}

// Clamps the choices first, so that title and tables agree: seven choices of 2 give the title
// digits 3333333. The size column then goes in before the options that replace or scale its
// values.
void make_basic_param_set(world_gen_param_setst &p, const int32_t choices[BASIC_CHOICE_COUNT])
{
  int32_t c[BASIC_CHOICE_COUNT];
  p.title = "CREATE WORLD NOW = ";
  for (int32_t i = 0; i < BASIC_CHOICE_COUNT; ++i) {
    c[i] = std::clamp(choices[i], 0, 4);
    p.title += std::to_string(c[i] + 1);
  }
  const int32_t size = c[BASIC_WORLD_SIZE];
  apply_world_size_column(p, size);
  p.megabeast_perc = -1;
  p.max_year = p.min_year = HISTORY_YEARS[c[BASIC_HISTORY_LENGTH]];
  p.total_civ_number = CIV_TABLE[size][c[BASIC_CIV_COUNT]];
  const int32_t sites = c[BASIC_SITE_COUNT];
  // Multiplies before dividing, since 3 / 4 alone would be 0 in integers. The limit of 2000
  // applies after scaling.
  p.site_cap = std::min(p.site_cap * SITE_NUM[sites] / SITE_DEN[sites], 2000);
  p.mineral_scarcity = MINERAL_SCARCITY[c[BASIC_MINERALS]];
  const int32_t beasts = c[BASIC_BEAST_COUNT];
  for (int32_t *value : {&p.titan_def_number, &p.megabeast_cap, &p.semimegabeast_cap})
    *value = *value * BEAST_NUM[beasts] / BEAST_DEN[beasts];
  // Only the two highest beast choices touch the caves; lower ones keep the column's minimums. At
  // size 2, choice 3 turns 2 and 3 into 3 and 4, the half being dropped.
  if (beasts >= 3) {
    p.mountain_cave_min = p.mountain_cave_min * BEAST_NUM[beasts] / BEAST_DEN[beasts];
    p.non_mountain_cave_min = p.non_mountain_cave_min * BEAST_NUM[beasts] / BEAST_DEN[beasts];
  }
  // The savagery minimums are shares of all squares: at size 2, n is 4225, so n / 4, n / 8 and n /
  // 32 are 1056, 528 and 132.
  const int32_t n = p.dim_x * p.dim_y;
  // Choices 0 and 1 favour the low band, and 4 and 3 mirror them toward the high one. Choice 2
  // reaches the default and keeps what the size column set.
  switch (c[BASIC_SAVAGERY]) {
  case 0:
    set_six(p.savagery_frequency, {3, 5, 4, 3, 2, 1});
    set_triple(p.sav_low_min, p.sav_mid_min, p.sav_hi_min, n / 4, n / 8, 0);
    break;
  case 1:
    set_six(p.savagery_frequency, {3, 3, 2, 2, 1, 1});
    set_triple(p.sav_low_min, p.sav_mid_min, p.sav_hi_min, n / 4, n / 8, n / 32);
    break;
  case 3:
    set_six(p.savagery_frequency, {3, 1, 1, 2, 2, 3});
    set_triple(p.sav_low_min, p.sav_mid_min, p.sav_hi_min, n / 32, n / 8, n / 4);
    break;
  case 4:
    set_six(p.savagery_frequency, {3, 1, 2, 3, 4, 5});
    set_triple(p.sav_low_min, p.sav_mid_min, p.sav_hi_min, 0, n / 8, n / 4);
    break;
  default:
    break;
  }
}

// Uses the plain column, not apply_island_overrides, so the cave minimums stay at 10 and 15.
void make_medium_island_set(world_gen_param_setst &p)
{
  apply_world_size_column(p, 3);
  p.title = "MEDIUM ISLAND";
}

int32_t world_size_side(int32_t size) { return SIZE_SIDE[std::clamp(size, 0, 4)]; }

void apply_island_overrides(world_gen_param_setst &p, int32_t size)
{
  // The island sets differ from the basic size column in their caves and,
  // for small worlds, their mythical sites.
  apply_world_size_column(p, size);
  constexpr int32_t mountain_caves[5] = {1, 2, 4, 15, 40}, other_caves[5] = {2, 3, 6, 25, 60};
  // Differs from the size column only at size 2, with 15 in place of 25.
  constexpr int32_t mythical[5] = {2, 3, 15, 50, 200};
  // Clamped again because apply_world_size_column clamps only its own copy of size.
  p.mountain_cave_min = mountain_caves[std::clamp(size, 0, 4)];
  p.non_mountain_cave_min = other_caves[std::clamp(size, 0, 4)];
  p.mythical_site_num = mythical[std::clamp(size, 0, 4)];
}
