// The checks that reject a generated map missing its parameter set's
// thresholds, their counters and the map rejection log.

#include <fstream>
#include <string>

#include "defs/d_init.h"
#include "defs/geology_vocab.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// The region types in the order of the initial, region-count and final
// codes (lakes have none).
constexpr int32_t CHECKED_REGION_TYPES[9] = {REGION_TYPE_SWAMP,   REGION_TYPE_DESERT,  REGION_TYPE_FOREST,
                                             REGION_TYPE_MOUNTAINS, REGION_TYPE_OCEAN, REGION_TYPE_GLACIER,
                                             REGION_TYPE_TUNDRA,  REGION_TYPE_GRASSLAND, REGION_TYPE_HILLS};
// The words run parallel to CHECKED_REGION_TYPES, and the shared index also gives the rejection
// code (11 + i or 21 + i). Reordering one table alone would report the wrong type under a code.
const char *const CHECKED_REGION_WORDS[9] = {"swamp",  "desert", "forest",    "mountain", "ocean",
                                             "glacier", "tundra", "grassland", "hill"};

// Changes only a leading ASCII lower-case letter; an empty word comes back empty.
std::string capitalised(const char *word)
{
  std::string text = word;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

// Counting comes before the tests for logging, so a rejection is counted even when the log is
// switched off, the text is empty or the log file cannot be opened. A code out of range is dropped
// before it can index rejection_counts.
void log_map_rejection(const std::string &text, int32_t code)
{
  if (code < 0 || code >= MAP_REJECTION_CODE_COUNT) return;
  world_gen_statest &state = world.worldgen;
  ++state.rejection_counts[code];
  state.last_rejection = int16_t(code);
  if (!d_init.play_flag(D_INIT_PLAY_LOG_MAP_REJECTS) || text.empty()) return;
  std::string world_name;
  // Without world data the name stays empty and the line starts with the comma.
  if (world.world_data) world.world_data->name.get_translated_name(world_name, true, false);
  // Append mode keeps the lines of earlier rejections, since the file is opened anew for each one.
  std::ofstream out("map_rejection_log.txt", std::ios::app);
  if (!out) return;
  out << world_name << ", " << state.save_folder << ": " << text << "\n";
}

// True means the caller must give up the map. The waiver is looked up first, so a waived failure
// is neither counted nor logged and the caller goes on to its next test. The code indexes
// accept_anyway unchecked and has to be a valid one.
bool reject_map_unless_waived(world_gen_statest &state, int32_t code, const std::string &text)
{
  if (state.accept_anyway[code]) return false;
  log_map_rejection(text, code);
  return true;
}

bool has_climate_presets(const world_gen_param_setst &params)
{
  return params.has_preset(WORLD_FIELD_ELEVATION) && params.has_preset(WORLD_FIELD_RAINFALL) &&
         params.has_preset(WORLD_FIELD_TEMPERATURE) && params.has_preset(WORLD_FIELD_GEOLOGY);
}

// Returns false at the first failure that is not waived, so later tests are then neither run nor
// counted. It has to run before rescale_elevation, because the region types are judged on the raw
// elevation scale.
bool check_initial_fields(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  const int32_t w = data.width, h = data.height;
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) data.value(x, y, WORLD_SQUARE_VEGETATION) = int16_t(data.get_effective_moisture(x, y));

  // The field picks the square's value and is also handed to has_preset, which elsewhere takes a
  // WORLD_FIELD value, so both numberings must agree for these four fields.
  struct distributionst {
    int32_t field, code;
    int32_t low_min, mid_min, high_min;
    const char *text;
    bool numbers;
  };
  const distributionst tests[4] = {
      {WORLD_SQUARE_RAINFALL, 7, params.rain_low_min, params.rain_mid_min, params.rain_hi_min,
       "Rainfall not evenly distributed: ", true},
      {WORLD_SQUARE_DRAINAGE, 8, params.geo_low_min, params.geo_mid_min, params.geo_hi_min,
       "Flat/rough areas not evenly distributed: ", true},
      {WORLD_SQUARE_SAVAGERY, 9, params.sav_low_min, params.sav_mid_min, params.sav_hi_min,
       "Savagery not evenly distributed", false},
      {WORLD_SQUARE_VOLCANISM, 10, params.vol_low_min, params.vol_mid_min, params.vol_hi_min,
       "Volcanism not evenly distributed", false},
  };
  for (const distributionst &test : tests) {
    // A painted field skips its test altogether.
    if (params.has_preset(test.field)) continue;
    int32_t low = 0, mid = 0, high = 0;
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        const int32_t v = data.value(x, y, test.field);
        // Values up to 32 are low, 33 to 65 mid and 66 upward high.
        if (v < 33) ++low;
        else if (v > 65) ++high;
        else ++mid;
      }
    if (mid >= test.mid_min && low >= test.low_min && high >= test.high_min) continue;
    std::string text = test.text;
    // The text lists low, mid and high in that order, for example 120-300-80.
    if (test.numbers) text += std::to_string(low) + "-" + std::to_string(mid) + "-" + std::to_string(high);
    if (reject_map_unless_waived(state, test.code, text)) return false;
  }

  if (has_climate_presets(params)) return true;
  // Elevation is still on its 400 scale before the rescale: mountains start
  // at 300, and no lake exists yet.
  int32_t counts[REGION_TYPE_COUNT] = {};
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) ++counts[data.get_region_type_no_lake(x, y)];
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t type = CHECKED_REGION_TYPES[i];
    // Negative when squares are missing: 40 counted against a minimum of 50 gives -10, and the
    // text keeps the minus sign.
    const int32_t shortfall = counts[type] - params.initial_reg_square_min[type];
    if (shortfall >= 0) continue;
    const std::string text = "Initial " + std::string(CHECKED_REGION_WORDS[i]) + " square count fails by " +
                             std::to_string(shortfall);
    // Codes 11 (swamp) to 19 (hill).
    if (reject_map_unless_waived(state, 11 + i, text)) return false;
  }
  return true;
}

// Counts regions, not squares, so data.regions must have been built from the current map first.
bool check_region_counts_before_erosion(const world_datast &data, world_gen_statest &state,
                                        const world_gen_param_setst &params)
{
  if (has_climate_presets(params)) return true;
  int32_t counts[REGION_TYPE_COUNT] = {};
  for (const world_regionst *region : data.regions) {
    // The range test guards the index into counts.
    if (region->type < 0 || region->type >= REGION_TYPE_COUNT || region->type == REGION_TYPE_LAKE) continue;
    // Small regions do not count: a forest with a totalnum of 34 is left out, one with 35 is
    // counted. Mountains are measured by totalboundnum instead, with a lower bar.
    const bool large = region->type == REGION_TYPE_MOUNTAINS ? region->totalboundnum >= 20 : region->totalnum >= 35;
    if (large) ++counts[region->type];
  }
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t type = CHECKED_REGION_TYPES[i];
    const int32_t shortfall = counts[type] - params.pre_region_count_min[type];
    if (shortfall >= 0) continue;
    const std::string text =
        capitalised(CHECKED_REGION_WORDS[i]) + " region count fails by " + std::to_string(shortfall);
    // Codes 21 (swamp) to 29 (hill).
    if (reject_map_unless_waived(state, 21 + i, text)) return false;
  }
  return true;
}

// The region count has to stay below subregion_max: with a maximum of 500, 499 regions pass and
// 500 are rejected. Lakes and tiny regions are included here.
bool check_subregion_count(const world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  if (has_climate_presets(params)) return true;
  const int32_t count = int32_t(data.regions.size());
  if (count < params.subregion_max) return true;
  return !reject_map_unless_waived(state, 31,
                                 "Too many distinct subregions (over by " +
                                     std::to_string(count - params.subregion_max) + ")");
}

// Works on the rescaled elevations, where mid land is 100 to 149 and high land starts at 150; on
// the raw scale the high count would come out far too large.
bool check_altitudes_after_erosion(const world_datast &data, world_gen_statest &state,
                                   const world_gen_param_setst &params)
{
  if (params.has_preset(WORLD_FIELD_ELEVATION)) return true;
  int32_t low = 0, mid = 0, high = 0;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      if (e < 100) ++low;
      else if (e > 149) ++high;
      else ++mid;
    }
  // The rejection call stands behind the threshold test, so it runs, and counts, only on a real
  // shortfall. A waived shortfall falls through to the next test.
  if (mid < params.el_mid_min &&
      reject_map_unless_waived(state, 32, "Not enough medium altitude locations after erosion"))
    return false;
  // A lack of low squares matters only when the parameters ask for ocean along an edge.
  const bool ocean_edges_wanted = params.partial_ocean_edge_min >= 1 || params.complete_ocean_edge_min >= 1;
  if (ocean_edges_wanted && low < params.el_low_min &&
      reject_map_unless_waived(state, 33, "Not enough low altitude locations after erosion: " +
                                            std::to_string(low - params.el_low_min)))
    return false;
  if (high < params.el_hi_min && reject_map_unless_waived(state, 34, "Not enough high altitude locations after erosion"))
    return false;
  return true;
}
