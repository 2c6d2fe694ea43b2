// The farm plot's panel on the building sheet: the season tabs, the crops
// that may be planted in the season shown with the plot's choice marked, and
// the fertilising controls with a warning for poor underground soil.
#include <algorithm>
#include <string>
#include <vector>

#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "objects/building_kinds.h"
#include "objects/farm_seasons.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "objects/job.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_environment.h"
#include "world/world.h"
#include "worldgen/world_features.h"

namespace {

// build_farm_crop_list fills two lists in plotinfo, the crops and whether each has seeds, and
// entry i of both is the same crop. The panel only reads them, so they must be rebuilt whenever
// another season is shown, as farm_click does when a tab is chosen. The soil count does not depend
// on the season and is taken from the map at each drawing. Rows and columns are repeated in
// farm_click and must change together with it.
constexpr uint16_t FALLOW = 65535;
constexpr int16_t FERTILIZE_FIELD_JOB = 188;
constexpr int32_t FARM_FERTILIZE_EVERY_SEASON = 0x1;
// Must equal SHOWN_CROP_ROWS in the input file, or clicks would land on other crops than those
// drawn.
constexpr int32_t CROP_PAGE = 7;
// Seeds in use, rotten, forbidden or otherwise spoken for are no stock.
constexpr uint32_t UNUSABLE_SEED_FLAGS = 0xe98fb0;

const char *const SEASON_TABS[4] = {"Spring", "Summer", "Autumn", "Winter"};

bool layer_is_soil(int16_t x, int16_t y, int16_t z) {
  // Looks at the layer's material; an index outside the list or an empty entry counts as not soil.
  const int32_t material = map_get_layer_material(world, x, y, z);
  const auto &list = world.raws.inorganics.inorganics;
  return material >= 0 && size_t(material) < list.size() && list[size_t(material)] &&
         list[size_t(material)]->flags.is_set(INORGANIC_SOIL);
}

// Underground soil outside the surface-kind features.
bool poor_soil_tile(int16_t x, int16_t y, int16_t z) {
  const uint32_t d = get_tile_designation(world, x, y, z);
  if (!(d & DESIG_SUBTERRANEAN) || !layer_is_soil(x, y, z)) return false;
  if (d & DESIG_GLOBAL_FEATURE) {
    // A tile marked as a feature whose feature is not found still counts as poor; only type 0 is
    // let off.
    const feature_initst *feature = find_feature_at(world, x, y, z);
    if (feature && feature->get_type() == 0) return false;
  }
  return true;
}

std::string plant_name(uint16_t plant) {
  const auto &plants = world.raws.plants.plants;
  return plant < plants.size() && plants[plant] ? plants[plant]->name : std::string();
}

// The name a crop sorts by: its plural, first letter raised.
std::string crop_sort_name(uint16_t plant) {
  const auto &plants = world.raws.plants.plants;
  std::string name = plant < plants.size() && plants[plant] ? plants[plant]->name_plural : std::string();
  // The names are compared byte by byte, where every capital comes before every small letter, so a
  // small initial would sort after "Z".
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

// With no plants defined both lists stay empty, without even the fallow row; an unknown season
// leaves the fallow row alone.
void build_farm_crop_list(const building_farmplotst &plot, int32_t shown_season) {
  plotinfo.crop_choices.clear();
  plotinfo.crop_seed_flags.clear();
  const auto &plants = world.raws.plants.plants;
  if (plants.empty()) return;
  std::vector<bool> seeds(plants.size(), false);
  if (const std::vector<itemst *> *list = world.items.list(item_type_list_number(ITEM_TYPE_SEEDS)))
    for (const itemst *item : *list) {
      if (!item || (item->flags & UNUSABLE_SEED_FLAGS) != 0) continue;
      const int16_t mat_type = item->get_mat_type();
      const int32_t plant = item->get_mat_index();
      // The bounds test keeps a material index past the plant list from writing outside the table.
      if (mat_type >= 419 && mat_type <= 618 && plant >= 0 && size_t(plant) < seeds.size()) seeds[size_t(plant)] = true;
    }
  std::vector<int32_t> ranks;
  std::vector<std::string> names;
  // Guards both the season flag and the plot's plant_id, which are indexed by the season below.
  const bool known_season = shown_season >= 0 && shown_season < 4;
  for (size_t p = plants.size(); p-- > 0;) {
    const plant_rawst *def = plants[p];
    // Adding the season to PLANT_SPRING relies on the four season flags following one another in
    // order.
    if (!def || !known_season || !def->flags.is_set(PLANT_SEED) || !def->flags.is_set(PLANT_SPRING + shown_season))
      continue;
    if (!plot.has_plantable_tile(int32_t(p))) continue;
    // The plot's own crop ranks 2 even without seeds, so it heads the plants; seeds on hand give
    // 1, none 0.
    const int32_t rank = plot.plant_id[shown_season] == int16_t(p) ? 2 : seeds[p] ? 1 : 0;
    const std::string name = crop_sort_name(uint16_t(p));
    // Finds the first entry that must come after the new one: a lower rank, or the same rank with
    // a later name. With "Plants" at rank 2 and "Roots" at rank 1 listed, a rank 1 "Beans" passes
    // the first and stops at index 1.
    size_t at = 0;
    while (at < ranks.size() && !(ranks[at] < rank || (ranks[at] == rank && names[at] > name))) ++at;
    // All four lists take the insertion at the same index, which keeps them in step.
    ranks.insert(ranks.begin() + std::ptrdiff_t(at), rank);
    names.insert(names.begin() + std::ptrdiff_t(at), name);
    plotinfo.crop_choices.insert(plotinfo.crop_choices.begin() + std::ptrdiff_t(at), uint16_t(p));
    plotinfo.crop_seed_flags.insert(plotinfo.crop_seed_flags.begin() + std::ptrdiff_t(at), bool(seeds[p]));
  }
  // Goes in after the sorting, so no rank or name can come before it.
  plotinfo.crop_choices.insert(plotinfo.crop_choices.begin(), FALLOW);
  plotinfo.crop_seed_flags.insert(plotinfo.crop_seed_flags.begin(), false);
}

farm_soil_countst count_farm_soil(const building_farmplotst &plot) {
  farm_soil_countst count;
  for (int32_t x = plot.x1; x <= plot.x2; ++x)
    for (int32_t y = plot.y1; y <= plot.y2; ++y) {
      // The corners only bound the plot, so tiles inside them that it does not cover are left out.
      if (!plot.covers_tile(int16_t(x), int16_t(y))) continue;
      ++count.tiles;
      if (poor_soil_tile(int16_t(x), int16_t(y), int16_t(plot.z))) ++count.poor;
    }
  return count;
}

std::string poor_soil_words(const farm_soil_countst &count) {
  if (count.poor <= 0) return std::string();
  std::string words = "Poor soil";
  // The division rounds down: 3 poor tiles of 8 give 37%, and 1 of 150 gives 0, raised to 1%. It
  // cannot divide by zero, because here tiles is greater than a positive poor count.
  if (count.poor < count.tiles) words += " " + std::to_string(std::max(1, count.poor * 100 / count.tiles)) + "%";
  return words;
}

void render_farm_plot_panel(const sheet_framest &f, const building_farmplotst &plot) {
  const int32_t tab = f.sheet->tab;
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  for (int32_t s = 0; s < 4; ++s) {
    // Tabs are 15 columns wide, but the last one ends at f.left + 59 and has 14.
    const int32_t first = f.left + 1 + 15 * s, last = s == 3 ? f.left + 59 : first + 14;
    // "(now)" stands eight columns into the tab, straight after the label.
    const std::string label = std::string(SEASON_TABS[s]) + (s == season ? "(now)" : "");
    draw_sheet_tab(f.top + 5, first, last, label.c_str(), s == tab, false);
  }

  const std::vector<uint16_t> &choices = plotinfo.crop_choices;
  const int32_t n = int32_t(choices.size());
  // A fallow season is stored as -1, which becomes 65535 as uint16_t and so equals FALLOW.
  const uint16_t current = tab >= 0 && tab < 4 ? uint16_t(plot.plant_id[tab]) : FALLOW;
  if (n > 0) {
    // The scroll bar needs the last two columns, so the rows give them up when there are more than
    // seven crops.
    const int32_t E = n > CROP_PAGE ? x1 - 2 : x1;
    // Keeps the page full: with 10 crops and a scroll of 9 it starts at 3, and with 5 crops at 0.
    // The stored scroll is left as it is.
    const int32_t first = std::max(0, std::min(f.sheet->choice_scroll, n - CROP_PAGE));
    int32_t r = y0 + 5;
    for (int32_t i = first; i < n && i < first + CROP_PAGE; ++i, r += 3) {
      const uint16_t choice = choices[size_t(i)];
      const bool chosen = choice == current;
      draw_sheet_picture_entry(x0, E, r);
      if (choice == FALLOW) draw_sheet_picture(gps.texture_indices.slot[TS_FARMPLOT], r, x0, 5, 3, 2, 2);
      // Lateness matters only while the tab shown is the current season; other seasons' crops are
      // never marked.
      const bool late = choice != FALLOW && season == tab && is_too_late_to_plant(int16_t(choice));
      sheet_print(r + 1, x0 + 7, choice == FALLOW ? "Leave fallow" : sheet_cut_text(plant_name(choice), E - x0 - 14),
                  late ? 4 : 7, chosen);
      const bool seeds = size_t(i) < plotinfo.crop_seed_flags.size() && plotinfo.crop_seed_flags[size_t(i)];
      if (choice != FALLOW && !seeds) sheet_print(r + 2, x0 + 7, "No seeds", 4, true);
      // The icon starts at E - 3, the first of the four columns farm_click tests for this row.
      draw_sheet_main_icon(int32_t(chosen ? interface_icon::BUILDING_SHEET_FARM_ACTIVE_OPTION
                                          : interface_icon::BUILDING_SHEET_FARM_INACTIVE_OPTION),
                           r, E - 3);
    }
    if (n > CROP_PAGE)
      draw_sheet_scroll_bar(f, f.sheet->choice_scroll, n, CROP_PAGE, y0 + 6, y0 + 24, E + 1,
                            f.sheet->choice_scroll_flag);
  }

  int32_t fertilize_jobs = 0;
  for (const jobst *job : plot.jobs)
    if (job && job->job_type == FERTILIZE_FIELD_JOB) ++fertilize_jobs;
  const int32_t amount = plot.farm_value2, capacity = plot.farm_value3;
  draw_sheet_main_icon(int32_t(fertilize_jobs > 0 ? interface_icon::BUILDING_SHEET_FARM_ACTIVE_OPTION
                                                  : interface_icon::BUILDING_SHEET_FARM_INACTIVE_OPTION),
                       f.top + 34, x0 + 1);
  // Waiting jobs count as if already done: 1 job with an amount of 3 reaches a capacity of 4 and
  // reads as set. farm_click uses the same sum to choose between adding jobs and updating the
  // target.
  sheet_print(f.top + 35, x0 + 5, fertilize_jobs + amount < capacity ? "Not set to fertilize" : "Set to fertilize", 7,
              true);
  sheet_print(f.top + 36, x0 + 5,
              "Current amount: " + std::to_string(amount) + "/" + std::to_string(capacity), 7, true);
  draw_sheet_main_icon(int32_t((plot.farm_value1 & FARM_FERTILIZE_EVERY_SEASON)
                                   ? interface_icon::BUILDING_SHEET_FARM_ACTIVE_OPTION
                                   : interface_icon::BUILDING_SHEET_FARM_INACTIVE_OPTION),
                       f.top + 34, x0 + 27);
  sheet_print(f.top + 35, x0 + 31, "Fertilize", 7, true);
  sheet_print(f.top + 36, x0 + 31, "every season", 7, true);

  // Visits every tile in the plot's bounds at each drawing.
  const farm_soil_countst soil = count_farm_soil(plot);
  if (soil.poor > 0) {
    sheet_print(f.top + 34, x1 - 11, poor_soil_words(soil), 4, true);
    sheet_print(f.top + 35, x1 - 11, "(Cavern soil", 7, true);
    sheet_print(f.top + 36, x1 - 11, "is best)", 7, true);
  }
}
