/*
 * Turns the stored numbers of one world square into the text panel at the right of the screen.
 * draw_square_panel draws the frame and then works down the rows: names, biome, climate words,
 * constructions, river and peak. The ground part is gathered separately by square_ground_lines,
 * which draws nothing and returns lines with offsets relative to their own block, so the drawing
 * code decides where the block sits. Small helpers choose words and colours from value ranges, and
 * all text goes through the shared screen object, whose colour and cursor are changed on the way.
 * A separate box explains how to recenter the map.
 */
#include "worldgen/world_square_panel.h"

#include <algorithm>
#include <set>

#include "core/enabler.h"
#include "core/text_helpers.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/keybinding_display.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Sets colour and cursor on each call, so callers need not care what was drawn before. The row
// comes before the column.
void put(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright, int32_t width = 0)
{
  gps.set_color(fg, 0, bright);
  gps.set_cursor(row, column);
  gps.print_string(text, width);
}

// Holds a bare pointer, so the text has to outlive it; the words used here are string literals.
struct wordst {
  const char *text;
  int8_t fg;
  bool bright;
};

// The first matching limit wins and the limits are inclusive: -1 is Freezing, 0 and 14 are Cold,
// 15 is Temperate.
wordst temperature_word(int32_t t)
{
  if (t < 0) return {"Freezing", 3, true};
  if (t <= 14) return {"Cold", 1, true};
  if (t <= 49) return {"Temperate", 2, true};
  if (t <= 74) return {"Warm", 6, true};
  if (t <= 89) return {"Hot", 4, true};
  return {"Scorching", 4, false};
}

wordst surroundings_word(int32_t savagery, int32_t evil)
{
  static constexpr wordst TABLE[3][3] = {
      {{"Terrifying", 5, true}, {"Untamed Wilds", 6, true}, {"Joyous Wilds", 3, true}},
      {{"Haunted", 5, true}, {"Wilderness", 2, false}, {"Mirthful", 2, true}},
      {{"Sinister", 5, false}, {"Calm", 7, false}, {"Serene", 1, true}}};
  // Rows go from savage to tame and columns from evil to good, split at 33 and 65. Savagery 70
  // with evil 10 gives row 0, column 2: Joyous Wilds.
  const int32_t s = savagery > 65 ? 0 : savagery >= 33 ? 1 : 2;
  const int32_t e = evil > 65 ? 0 : evil >= 33 ? 1 : 2;
  return TABLE[s][e];
}

// Gives null for an index outside the list, so callers must test the result.
const inorganic_rawst *inorganic_at(int32_t index)
{
  const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

bool has_reaction_class(const inorganic_rawst *stone, const char *name)
{
  if (!stone) return false;
  const std::vector<std::string> &classes = stone->material.reaction_class;
  return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// The river label by its flow and the room left for its name.
void river_label(int32_t flow, bool branch, const char *&label, int32_t &room)
{
  // Label and room add up to the 36 text columns of the panel, for example 13 + 23 or 8 + 28, so a
  // changed label needs its room changed too. The branch flag matters only below a flow of 5000.
  if (flow >= 20000) label = "Major River: ", room = 23;
  else if (flow >= 10000) label = "River: ", room = 29;
  else if (flow >= 5000) label = "Minor River: ", room = 23;
  else if (branch) label = "Brook: ", room = 29;
  else label = "Stream: ", room = 28;
}

// Covers the oceans, pools, lakes and rivers in the order of the names in world_biome_name; the
// subterranean kinds from 48 on are not included.
bool biome_is_water(int32_t biome) { return biome >= 27 && biome <= 47; }

}  // namespace

const char *world_biome_name(int32_t biome)
{
  // The position in this table is the biome number, and other code here tests numbers directly (0
  // mountain, 1 glacier, 27 to 47 water), so entries must not be reordered.
  static const char *const NAMES[51] = {
      "Mountain", "Glacier", "Tundra", "Temperate Freshwater Swamp", "Temperate Saltwater Swamp",
      "Temperate Freshwater Marsh", "Temperate Saltwater Marsh", "Tropical Freshwater Swamp",
      "Tropical Saltwater Swamp", "Mangrove Swamp", "Tropical Freshwater Marsh", "Tropical Saltwater Marsh", "Taiga",
      "Temperate Conifer Forest", "Temperate Broadleaf Forest", "Tropical Coniferous Forest",
      "Tropical Dry Brdlf Forest", "Tropical Moist Brdlf Forst", "Temperate Grassland", "Temperate Savanna",
      "Temperate Shrubland", "Tropical Grassland", "Tropical Savanna", "Tropical Shrubland", "Badlands",
      "Rocky Wasteland", "Sand Desert", "Tropical Ocean", "Temperate Ocean", "Arctic Ocean",
      "Temperate Freshwater Pool", "Temperate Brackish Pool", "Temperate Saltwater Pool", "Tropical Freshwater Pool",
      "Tropical Brackish Pool", "Tropical Saltwater Pool", "Temperate Freshwater Lake", "Temperate Brackish Lake",
      "Temperate Saltwater Lake", "Tropical Freshwater Lake", "Tropical Brackish Lake", "Tropical Saltwater Lake",
      "Temperate Freshwater River", "Temperate Brackish River", "Temperate Saltwater River",
      "Tropical Freshwater River", "Tropical Brackish River", "Tropical Saltwater River", "Subterranean Water",
      "Subterranean Chasm", "Subterranean Magma"};
  return biome >= 0 && biome <= 50 ? NAMES[biome] : "";
}

// Finds which layers the square still has, scans them once for soil, metals, flux, aquifer, clay
// and sand, then lays the findings out in rows numbered from 0. The result is empty off the map or
// where the square has no geology.
std::vector<square_panel_linest> square_ground_lines(const world_datast &data, int32_t x, int32_t y)
{
  std::vector<square_panel_linest> out;
  if (!data.in_map(x, y)) return out;
  const int32_t gi = data.square(x, y).geo_biome_index;
  if (gi < 0 || size_t(gi) >= data.geo_biomes.size() || !data.geo_biomes[size_t(gi)]) return out;
  const std::vector<world_geo_layerst *> &layers = data.geo_biomes[size_t(gi)]->layers;
  const int32_t biome = data.get_biome_type(x, y);
  const int32_t h = data.value(x, y, WORLD_SQUARE_ELEVATION);
  int32_t r = 0;
  int16_t depth = 0;
  // Lower land keeps more soil: height 104 gives (154 - 104) / 5 = 10 levels, and height 150 still
  // gets 1. Mountains stay at 0.
  if (biome != 0) depth = int16_t(std::max(1, (154 - h) / 5));
  if (biome == 1) {
    out.push_back({"Ice", 3, 1, 0, r++});
    depth = 0;
  }
  // The layers below the square's own depth of soil.
  size_t start = 0;
  // Goes from the last layer towards the first, with types 0 and 6 using up the depth. With depth
  // 5 and three such layers of 3 levels each, the depth runs 2, then -1, so the first layer is
  // dropped and start is 1. If the depth never runs out, start stays 0.
  for (size_t i = layers.size(); i-- > 0;) {
    const world_geo_layerst &layer = *layers[i];
    if (layer.type != 0 && layer.type != 6) continue;
    if (depth <= 0) {
      start = i + 1 < layers.size() ? i + 1 : 0;
      break;
    }
    depth = int16_t(depth + layer.bottom - layer.top - 1);
  }
  int32_t soil = 0;
  bool flux = false, aquifer = false, heavy = false, light = false, clay = false, sand = false;
  // A set lists a metal once even if several layers yield it, and gives the names a fixed order by
  // index.
  std::set<int32_t> metals;
  int16_t sum = 0;
  for (size_t i = start; i < layers.size(); ++i) {
    const world_geo_layerst &layer = *layers[i];
    const inorganic_rawst *stone = inorganic_at(layer.material);
    // Type 5 counts as soil here although it did not use up depth above.
    if (layer.type == 0 || layer.type == 5 || layer.type == 6) {
      ++soil;
    } else if (layer.type >= 1 && layer.type <= 8) {
      flux = flux || has_reaction_class(stone, "FLUX");
      if (stone)
        for (int16_t m : stone->smelt_inorganic.index) metals.insert(m);
      for (size_t v = 0; v < layer.vein_material.size() && v < layer.vein_type.size(); ++v) {
        // Only veins of types 1 and 2 add their metals; the loop stops at the shorter of the two
        // parallel lists.
        if (layer.vein_type[v] != 1 && layer.vein_type[v] != 2) continue;
        if (const inorganic_rawst *ore = inorganic_at(layer.vein_material[v]))
          for (int16_t m : ore->smelt_inorganic.index) metals.insert(m);
      }
    }
    // Bottoms lie below tops, so the sum falls by each layer's thickness: top 0 and bottom -2 give
    // -3, just deep enough for the aquifer test.
    sum = int16_t(sum + layer.bottom - layer.top - 1);
    if (sum <= -3 && stone && stone->flags.is_set(INORGANIC_AQUIFER)) {
      aquifer = true;
      // Drainage belongs to the square, not the layer, so one square never has both kinds; 27 or
      // 47 would give the heavy one.
      if (data.value(x, y, WORLD_SQUARE_DRAINAGE) % 20 == 7) heavy = true;
      else light = true;
    } else if (!aquifer && stone) {
      sand = sand || stone->flags.is_set(INORGANIC_SOIL_SAND);
      clay = clay || has_reaction_class(stone, "FIRED_MAT");
    }
  }
  // Clay and sand share a row, so r moves on only after both; column 14 leaves two blanks after
  // the 12 letters of Shallow Clay.
  if (clay) out.push_back({aquifer ? "Shallow Clay" : "Clay", 4, 0, 0, r});
  if (sand) out.push_back({aquifer ? "Shallow Sand" : "Sand", 6, 1, clay ? 14 : 0, r});
  if (clay || sand) ++r;
  if (soil >= 1 && biome != 1) {
    static const char *const SOIL[5] = {"Little soil", "Some soil", "Deep soil", "Very deep soil",
                                        "Extremely deep soil"};
    out.push_back({SOIL[std::min(soil, 5) - 1], 6, 0, 0, r++});
  }
  if (heavy || light) out.push_back({heavy ? "Heavy aquifer" : "Light aquifer", 1, 1, 0, r++});
  // The metals flow into at most two lines of 36 columns.
  int32_t column = 0, room = 36, lines = 1;
  bool printed_on_line = false, ended = false;
  for (int32_t m : metals) {
    const inorganic_rawst *metal = inorganic_at(m);
    if (!metal) continue;
    // Falls back to the raw token when the first state name is empty.
    std::string name = metal->material.state_name[0].empty() ? metal->token : metal->material.state_name[0];
    capitalize_string_first_word(name);
    const int32_t length = int32_t(name.size());
    if (length <= room) {
      out.push_back({name, 7, 1, column, r});
      // The extra one is the blank between names: a name of 4 letters at column 0 puts the next at
      // column 5 with 31 columns left.
      column += length + 1;
      room -= length + 1;
      printed_on_line = true;
      continue;
    }
    // A name that does not fit on the second line ends the list, even if a later, shorter one
    // would fit.
    if (lines == 2) {
      ended = true;
      break;
    }
    ++lines;
    ++r;
    column = 0;
    room = 36;
    printed_on_line = false;
    // A name longer than a whole line is left out, and the next one starts on the fresh line.
    if (length > 36) continue;
    out.push_back({name, 7, 1, 0, r});
    column = length + 1;
    room = 35 - length;
    printed_on_line = true;
  }
  // Moves past the last metal line so that the flux line does not overwrite it.
  if (ended) ++r;
  else if (printed_on_line) ++r;
  if (flux) out.push_back({"Flux stone layer", 7, 1, 0, r});
  return out;
}

void draw_square_panel(const world_datast &data, int32_t x, int32_t y, int32_t right)
{
  if (!data.in_map(x, y)) return;
  // The text starts two columns inside the frame's left edge and is 36 columns wide.
  const int32_t T = right - 37, W = 36;
  draw_nineslice(window_frame(), 0, right - 39, 37, right, 0);
  const world_squarest &sq = data.square(x, y);
  // Without a valid region the frame stays empty, because the names and plant kinds below come
  // from it.
  if (sq.region_index < 0 || size_t(sq.region_index) >= data.regions.size()) return;
  const world_regionst &region = *data.regions[size_t(sq.region_index)];
  // The region's populations decide whether plants are named at all: cover on the square reads
  // None if the region has no matching kind.
  bool trees = false, other = false;
  for (const population_entryst *p : region.populations) {
    trees = trees || p->kind == 5;
    other = other || p->kind == 6 || p->kind == 7;
  }
  std::string text;
  region.name.get_translated_name(text, true, false);
  put(1, T, text, 7, true, W);
  if (sq.landmass_index >= 0 && size_t(sq.landmass_index) < data.landmasses.size()) {
    text.clear();
    data.landmasses[size_t(sq.landmass_index)]->name.get_translated_name(text, true, false);
    put(2, T, text, 7, true, W);
  }
  const int32_t biome = data.get_biome_type(x, y);
  put(4, T, world_biome_name(biome), 7, true);
  const int16_t *v = sq.values;
  // Prints the word straight after its label, in its own colour.
  auto labelled = [&](int32_t row, const std::string &label, const wordst &word) {
    put(row, T, label, 7, false);
    put(row, T + int32_t(label.size()), word.text, word.fg, word.bright);
  };
  labelled(5, "Temperature: ", temperature_word(v[WORLD_SQUARE_TEMPERATURE]));
  // Already 0 on squares too cold or dry for growth, which then read None.
  const int32_t d = data.get_tree_cover(x, y);
  wordst tree_word{"None", 4, true};
  if (d > 0 && trees)
    tree_word = d <= 9 ? wordst{"Scarce", 6, true} : d <= 32 ? wordst{"Sparse", 7, false}
                : d <= 65 ? wordst{"Woodland", 2, true} : wordst{"Heavily Forested", 2, false};
  labelled(6, "Trees: ", tree_word);
  const int32_t veg = v[WORLD_SQUARE_VEGETATION];
  wordst veg_word{"None", 4, true};
  if (veg >= 1 && other)
    veg_word = veg <= 9 ? wordst{"Scarce", 6, true} : veg <= 65 ? wordst{"Moderate", 7, false} : wordst{"Thick", 2, true};
  labelled(7, "Other Vegetation: ", veg_word);
  labelled(8, "Surroundings: ", surroundings_word(v[WORLD_SQUARE_SAVAGERY], v[WORLD_SQUARE_EVILNESS]));

  // The constructions crossing the square (the sites come with the world's sites).
  int32_t row = 10;
  if (data.constructions && data.constructions->has_grid()) {
    world_constructionsst &holder = *data.constructions;
    std::vector<const world_constructionst *> found;
    if (const std::vector<world_construction_squarest *> *cell = holder.cell_of(x, y))
      for (const world_construction_squarest *c : *cell) {
        // The cell's entries are checked against the square's own coordinates before they count.
        if (!c || c->x != x || c->y != y) continue;
        const world_constructionst *con = holder.find_world_construction(c->construction_id);
        // Tunnels are left out, and a construction with several entries in the cell is taken once,
        // so it does not read as multiple.
        if (con && con->get_type() != WORLD_CONSTRUCTION_TUNNEL &&
            std::find(found.begin(), found.end(), con) == found.end())
          found.push_back(con);
      }
    if (found.size() == 1) {
      text.clear();
      found[0]->name.get_translated_name(text, true, false);
      put(row++, T, text, 7, false);
    } else if (found.size() > 1) {
      put(row++, T, "Multiple Constructions", 7, false);
    }
  }
  int16_t at = -1;
  const world_riverst *river = data.find_river_of_square(x, y, at);
  // Water biomes and squares colder than -4 get no river line; the index is checked because flow
  // is read with it.
  if (river && at >= 0 && size_t(at) < river->flow.size() && !biome_is_water(biome) &&
      v[WORLD_SQUARE_TEMPERATURE] >= -4) {
    const char *label = "";
    int32_t room = 0;
    river_label(river->flow[size_t(at)], sq.flags.is_set(WORLD_SQUARE_RIVER_BRANCH), label, room);
    text.clear();
    river->name.get_translated_name(text, true, false);
    // A leading article is dropped only when the name is too long, which may save it from being
    // cut.
    if (int32_t(text.size()) > room && text.size() > 4 && (text.rfind("the ", 0) == 0 || text.rfind("The ", 0) == 0))
      text.erase(0, 4);
    if (int32_t(text.size()) > room) {
      text.resize(size_t(room));
      // Replaces the last three letters kept, so with room 23 the name shows 20 letters and the
      // dots.
      if (room > 3) text.replace(size_t(room) - 3, 3, "...");
    }
    put(row, T, label, 7, false);
    put(row, T + int32_t(std::string(label).size()), text, 7, false, room);
    ++row;
  }
  if (const mountain_peakst *peak = data.find_peak_at(x, y)) {
    text.clear();
    peak->name.get_translated_name(text, true, false);
    put(row, T, (peak->is_volcano() ? "Volcano: " : "Mountain: ") + text, 7, false, W);
  }
  // The block starts at a fixed row; constructions, river and peak above it reach row 12 at most.
  for (const square_panel_linest &line : square_ground_lines(data, x, y))
    put(17 + line.row_offset, T + line.column_offset, line.text, line.foreground, line.bright != 0);
}

void draw_recentring_hint(int32_t left, int32_t right, int32_t bottom)
{
  // Centres a box of 90 columns: from left 0 to right 119 it starts at 15 and ends at 104.
  const int32_t a = left + (right - left - 89) / 2;
  draw_nineslice(window_frame(), bottom - 8, a, bottom - 6, a + 89, 0);
  put(bottom - 7, a + 2, "To recenter, press ", 7, true);
  for (int32_t key : {interface_key::CURSOR_UP, interface_key::CURSOR_LEFT, interface_key::CURSOR_DOWN,
                      interface_key::CURSOR_RIGHT})
    if (enabler.input) draw_keybinding(key);  // no bindings before the input is set up
  // Set again because the key names were drawn in between; the text goes on from the current
  // cursor.
  gps.set_color(7, 0, true);
  gps.print_string(" or hold+drag the middle mouse button.");
}
