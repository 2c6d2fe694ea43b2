// The chooser's tile information panel: what the hovered world square, or
// the hovered mid-level tile of the embark-area map, is: its region, biome,
// climate, vegetation and surroundings, the sites on it, its river and peak,
// its ground, and the neighbouring peoples.
#include <algorithm>
#include <string>

#include "core/init.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "objects/title_composer.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/start_site_layers.h"
#include "screens/viewscreen_choose_start_site.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_square_panel.h"

namespace {

// Fills the chooser's information panel for one place on the map. draw_tile_panel first settles
// which world square describes the place, then reads that square's values, while small helpers
// turn raw numbers into a word with its colour for printing behind a label. Names, climate and
// ground begin at fixed rows; sites, constructions, river and peak share a running row counter, so
// each moves down by what was printed before it. The neighbouring peoples come last, searched for
// first and then drawn.
struct wordst {
  const char *text;
  int8_t fg;
  bool bright;
};

// Each bound is exclusive and the tests run upward, so their order matters: 14 is Cold, 15 is
// Temperate, and 90 or more falls through to Scorching.
wordst temperature_word(int32_t t)
{
  if (t < 0) return {"Freezing", 3, true};
  if (t < 15) return {"Cold", 1, true};
  if (t < 50) return {"Temperate", 2, true};
  if (t < 75) return {"Warm", 6, true};
  if (t < 90) return {"Hot", 4, true};
  return {"Scorching", 4, false};
}

// Both values fall into three bands, up to 32, 33 to 65, and above. Savagery picks the table's row
// and evil its column, so savagery 70 with evil 10 reads TABLE[2][0], "Joyous Wilds".
wordst surroundings_word(int32_t savagery, int32_t evil)
{
  const int32_t e = evil <= 32 ? 0 : evil <= 65 ? 1 : 2;
  static const wordst TABLE[3][3] = {
      {{"Serene", 1, true}, {"Calm", 7, false}, {"Sinister", 5, false}},
      {{"Mirthful", 2, true}, {"Wilderness", 2, false}, {"Haunted", 5, true}},
      {{"Joyous Wilds", 3, true}, {"Untamed Wilds", 6, true}, {"Terrifying", 5, true}}};
  const int32_t s = savagery <= 32 ? 0 : savagery <= 65 ? 1 : 2;
  return TABLE[s][e];
}

void line(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  print_text(row, column, text.substr(0, 36), fg, bright);
}

void labelled(int32_t row, int32_t column, const char *label, const wordst &word)
{
  print_text(row, column, label, 7, false);
  print_text(row, column + int32_t(std::string(label).size()), word.text, word.fg, word.bright);
}

// The brook flag matters just below a flow of 5000; larger rivers are named by flow alone.
const char *river_label(int32_t flow, bool brook)
{
  if (flow >= 20000) return "Major River: ";
  if (flow >= 10000) return "River: ";
  if (flow >= 5000) return "Minor River: ";
  return brook ? "Brook: " : "Stream: ";
}

}  // namespace

// Label and name together get 36 columns, the same limit as line(). "Major River: " takes 13 and
// leaves 23, so a longer name first loses its article and, if still too long, is cut to 20 letters
// and three dots.
std::string river_panel_line(const char *label, std::string name)
{
  const int32_t room = 36 - int32_t(std::string(label).size());
  if (int32_t(name.size()) > room && name.size() > 4) remove_article_the(name);
  if (int32_t(name.size()) > room) {
    name.resize(size_t(std::max(0, room)));
    if (room > 3) name.replace(name.size() - 3, 3, "...");
  }
  return label + name;
}

void viewscreen_choose_start_sitest::draw_tile_panel(int32_t x, int32_t y, bool local)
{
  world_datast &data = *world.world_data;
  int32_t R = 0, L = 0;
  get_content_column_range(L, R);
  const int32_t T = R - 37;
  int32_t sx = x, sy = y;
  const region_detailsst *details = nullptr;
  if (local) {
    details = get_region_details(data, x / 16, y / 16, false, false);
    if (!details) return;
    int16_t ex = 0, ey = 0;
    // The square that describes a mid-level tile can differ from x / 16, y / 16, the one that
    // contains it. From here sx and sy mean the describing square, while details still belongs to
    // the containing one.
    get_midmap_effective_coords(data, *details, ex, ey, x % 16, y % 16);
    sx = ex;
    sy = ey;
  }
  if (!data.in_map(sx, sy)) return;
  draw_nineslice(panel_frame(), 0, R - 39, 37, R, 0);
  const world_squarest &square = data.square(sx, sy);
  // Cover values alone do not make the panel report growth: the region must also list a population
  // of kind 5 for trees, or 6 or 7 for other plants. Otherwise those lines stay at "None".
  bool trees = false, plants = false;
  if (square.region_index >= 0 && size_t(square.region_index) < data.regions.size() &&
      data.regions[size_t(square.region_index)]) {
    const world_regionst &region = *data.regions[size_t(square.region_index)];
    std::string name;
    region.name.get_translated_name(name, true, false);
    line(1, T, name, 7, true);
    for (const population_entryst *p : region.populations) {
      if (!p) continue;
      if (p->kind == 5) trees = true;
      if (p->kind == 6 || p->kind == 7) plants = true;
    }
  }
  if (square.landmass_index >= 0 && size_t(square.landmass_index) < data.landmasses.size() &&
      data.landmasses[size_t(square.landmass_index)]) {
    std::string name;
    data.landmasses[size_t(square.landmass_index)]->name.get_translated_name(name, true, false);
    line(2, T, name, 7, false);
  }
  const int32_t biome = data.get_biome_type(sx, sy);
  const bool water = biome >= 27 && biome <= 47;
  // Biome 0 and the water biomes are printed in colour 4, unless the current embark rectangle is
  // valid.
  const bool fine = (biome != 0 && !water) || is_embark_rectangle_valid(embark_x1, embark_y1, embark_x2, embark_y2);
  line(4, T, world_biome_name(biome), fine ? 7 : 4, true);
  labelled(5, T, "Temperature: ", temperature_word(data.value(sx, sy, WORLD_SQUARE_TEMPERATURE)));
  const int32_t d = data.get_tree_cover(sx, sy);
  wordst tree_word{"None", 4, true};
  if (d > 0 && trees) {
    tree_word = d < 10 ? wordst{"Scarce", 6, true} : d <= 32 ? wordst{"Sparse", 7, false}
              : d <= 65 ? wordst{"Woodland", 2, true} : wordst{"Heavily Forested", 2, false};
  }
  labelled(6, T, "Trees: ", tree_word);
  const int32_t v = data.value(sx, sy, WORLD_SQUARE_VEGETATION);
  wordst plant_word{"None", 4, true};
  if (v >= 1 && plants)
    plant_word = v < 10 ? wordst{"Scarce", 6, true} : v <= 65 ? wordst{"Moderate", 7, false} : wordst{"Thick", 2, true};
  labelled(7, T, "Other Vegetation: ", plant_word);
  labelled(8, T, "Surroundings: ",
           surroundings_word(data.value(sx, sy, WORLD_SQUARE_SAVAGERY), data.value(sx, sy, WORLD_SQUARE_EVILNESS)));

  int32_t row = 10;
  for (const world_sitest *site : data.sites) {
    if (!site || (site->flags & 0x5) || site->type < 0 || site->type > 10) continue;
    // A local tile is tested against the site's rectangle, edges included, in mid-level tile
    // coordinates; a world square must equal the site's own position.
    const bool here = local ? x >= site->global_x1 && x <= site->global_x2 && y >= site->global_y1 &&
                                  y <= site->global_y2
                            : site->pos_x == sx && site->pos_y == sy;
    if (!here) continue;
    const bool quiet = site->type == 2 || site->type == 6 || site->type == 7 || site->type == 9;
    const int8_t fg = quiet ? 7 : 4;
    std::string native, translated;
    site->name.get_native_name(native);
    site->name.get_translated_name(translated, true, false);
    line(row, T, native, fg, !quiet);
    line(row + 1, R - 36, "\"" + translated + "\"", fg, !quiet);
    // The description is built as adjective, race and noun, and the first two may be missing. It
    // is capitalised after assembly so that whichever word comes first gets the capital.
    std::string kind = get_site_type_adjective(*site);
    if (!kind.empty()) kind += " ";
    const historical_entityst *civ = get_site_civilization(*site);
    if (site->type != 10 && civ && !(civ->flags & 0x400) && civ->race >= 0) {
      std::string race;
      get_creature_name(civ->race, race, false, -1);
      kind += race + " ";
    }
    kind += get_site_type_noun(*site);
    capitalize_string_first_word(kind);
    line(row + 2, R - 36, kind, fg, !quiet);
    row += 3;
  }

  // A row still at 10 means no site was listed; constructions are named just in that case.
  if (row == 10 && data.constructions && data.constructions->has_grid()) {
    const world_constructionst *only = nullptr;
    int32_t counted = 0;
    if (const std::vector<world_construction_squarest *> *cell = data.constructions->cell_of(sx, sy))
      for (const world_construction_squarest *part : *cell) {
        // Parts recorded for other squares, and tunnels, do not count. In local mode a part must
        // also cover the hovered tile.
        if (!part || part->x != sx || part->y != sy || part->get_type() == WORLD_CONSTRUCTION_TUNNEL) continue;
        if (local) {
          bool covers = false;
          for (size_t i = 0; i < part->tile_x.size() && i < part->tile_y.size(); ++i)
            covers = covers || (part->tile_x[i] == x % 16 && part->tile_y[i] == y % 16);
          if (!covers) continue;
        }
        ++counted;
        // Each counted part overwrites this pointer, so it is used just when the count is exactly
        // 1.
        only = data.constructions->find_world_construction(part->construction_id);
      }
    if (counted == 1 && only) {
      std::string name;
      only->name.get_translated_name(name, true, false);
      line(row++, T, name, 7, false);
    } else if (counted >= 2) {
      line(row++, T, "Multiple Constructions", 7, false);
    }
  }

  int16_t path_index = -1;
  const world_riverst *river = data.find_river_of_square(sx, sy, path_index);
  bool river_here = river && path_index >= 0 && data.value(sx, sy, WORLD_SQUARE_TEMPERATURE) >= -4 && !water;
  if (local && river_here) {
    const int32_t tx = x % 16, ty = y % 16;
    // A tile has no river when both start arrays hold -30000; a value in either one is enough to
    // show it.
    const bool tile_river = details->river_x_start[tx][ty] != -30000 || details->river_y_start[tx][ty] != -30000;
    river_here = tile_river && biome != 1 && biome != 2;
  }
  if (river_here) {
    const int32_t flow = size_t(path_index) < river->flow.size() ? river->flow[size_t(path_index)] : 0;
    std::string name;
    river->name.get_translated_name(name, true, false);
    line(row++, T, river_panel_line(river_label(flow, data.flag(sx, sy, WORLD_SQUARE_RIVER_BRANCH)), name), 7, false);
  }
  if (const mountain_peakst *peak = data.find_peak_at(sx, sy)) {
    std::string name;
    peak->name.get_translated_name(name, true, false);
    // A volcano is named anywhere on its square, but a mountain in local mode needs a tile
    // elevation of at least 250.
    const bool tall = !local || details->elevation[x % 16][y % 16] >= 250;
    if (peak->is_volcano()) line(row++, T, "Volcano: " + name, 7, false);
    else if (tall) line(row++, T, "Mountain: " + name, 7, false);
  }

  if (square_has_layers(data, sx, sy)) {
    int32_t ground = 17;
    if (biome == 1) print_text(ground++, T, "Ice", 3, true);
    embark_ground_marksst marks;
    const int32_t soil =
        walk_embark_layers(data, sx, sy, data.value(sx, sy, WORLD_SQUARE_ELEVATION), glacier_rule::no_allowance, marks);
    if (marks.clay) print_text(ground, T, marks.aquifer() ? "Shallow Clay" : "Clay", 4, false);
    // Sand shares the row with clay. The offset of 14 clears "Shallow Clay", which is 12
    // characters long.
    if (marks.sand) print_text(ground, marks.clay ? T + 14 : T, marks.aquifer() ? "Shallow Sand" : "Sand", 6, true);
    if (marks.clay || marks.sand) ++ground;
    if (biome != 1 && soil >= 1) {
      static const char *const SOIL[] = {"Little soil", "Some soil", "Deep soil", "Very deep soil",
                                         "Extremely deep soil"};
      // Depths above 5 share the last word: soil 7 gives min(7, 5) - 1 = 4, "Extremely deep soil".
      print_text(ground++, T, SOIL[std::min(soil, 5) - 1], 6, false);
    }
    if (marks.aquifer())
      print_text(ground++, T,
                 marks.heavy_aquifer && marks.light_aquifer ? "Varied aquifer"
                 : marks.heavy_aquifer                       ? "Heavy aquifer"
                                                             : "Light aquifer",
                 1, true);
    int32_t column = 0;
    const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
    for (int16_t metal : marks.metals) {
      if (size_t(metal) >= list.size() || !list[size_t(metal)]) continue;
      std::string name = list[size_t(metal)]->material.state_name[0];
      if (name.empty()) name = list[size_t(metal)]->token;
      capitalize_string_first_word(name);
      const int32_t length = int32_t(name.size());
      if (length > 36) continue;
      // Names run along a row of 36 columns with one blank between them. At column 30 a name of 6
      // letters still fits, while one of 7 would reach 37 and starts the next row.
      if (column + length > 36) {
        ++ground;
        column = 0;
      }
      print_text(ground, T + column, name, 7, true);
      column += length + 1;
    }
    // A column above 0 means the current row holds names, so the flux line has to go below it.
    if (column > 0) ++ground;
    if (marks.flux) print_text(ground++, T, "Flux stone layer", 7, true);
  }
  // The search must come before the drawing, which is handed just the columns and not the square.
  find_neighbours(sx, sy);
  draw_neighbours(T, R - 2);
}
