// The character and colours of a world square on the text-mode world map.

#include "worldgen/world_appearance.h"

#include <algorithm>
#include <vector>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/material_properties.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_seeds.h"
#include "worldgen/world_geography.h"

namespace {

struct lookst {
  int8_t fg, bg, bright;
};

// The colours of the evil bands and, for the rest, the caller's.
lookst evil_colours(bool very_evil, bool evil_pic)
{
  if (very_evil) return evil_pic ? lookst{4, 0, 0} : lookst{5, 0, 1};
  return evil_pic ? lookst{0, 0, 1} : lookst{5, 0, 0};
}

lookst water_colours(int32_t evil)
{
  if (evil >= 95) return {4, 0, 0};
  if (evil >= 66) return {6, 0, 0};
  if (evil < 33) return {3, 0, 1};
  return {1, 0, 0};
}

// A neutral sand desert shows the colour of its soil: walking the square's
// stone column from the deepest layer up, the soil layers met while the
// square's height leaves some depth give their material, so the higher the
// square the deeper the soil seen. Brown-yellow without geology or soil.
lookst sand_colour(const world_datast &data, int32_t x, int32_t y)
{
  const world_squarest &sq = data.square(x, y);
  const int16_t index = sq.geo_biome_index;
  int32_t material = -1;
  if (index >= 0 && size_t(index) < data.geo_biomes.size() && data.geo_biomes[size_t(index)]) {
    const std::vector<world_geo_layerst *> &layers = data.geo_biomes[size_t(index)]->layers;
    // Lower ground gets a bigger counter and so climbs nearer to the top layer. Elevation 100
    // gives (154 - 100) / 5 = 10; with soil layers 4, 5 and 6 thick from the bottom up it runs 10,
    // 6, 1, -5 and the third layer's material stays. Elevation 149 gives 1 and stops at the
    // deepest. Above 149 the floor of 1 still lets one soil layer be read.
    int32_t counter = std::max((154 - sq.values[WORLD_SQUARE_ELEVATION]) / 5, 1);
    for (size_t i = layers.size(); i-- > 0;) {
      const world_geo_layerst *layer = layers[i];
      // Layers of other types are stepped over without using up any depth.
      if (!layer || (layer->type != 0 && layer->type != 6) || counter <= 0) continue;
      counter -= layer->top - layer->bottom + 1;
      material = layer->material;
    }
  }
  if (material == -1) return {6, 0, 1};
  int16_t foreground = 0, bright = 0;
  get_material_display_color(world, 0, material, foreground, bright);
  // Black on the black background would vanish, so it turns into palette colour 8, a grey.
  if (foreground == 0) bright = 1;
  return {int8_t(foreground), 0, int8_t(bright ? 1 : 0)};
}

bool snow_hidden_in(int32_t view_mode)
{
  return (view_mode >= 1 && view_mode <= 6) || view_mode == 18 || view_mode == 21 || view_mode == 22;
}

// A window of year ticks admits t: always from -1, else from start to end,
// across the year's end when the start is the later.
bool window_admits(int32_t start, int32_t end, int32_t t)
{
  if (start == -1) return true;
  if (start <= end) return start <= t && t <= end;
  // A window from 300000 to 50000 admits 350000 and 10000 but not 100000.
  return t >= start || t <= end;
}

// The region's tree of the class for the biome, drawn as its tree tile in the
// colours of its growths in season (each square a little earlier or later
// than its neighbours), or bare out of season; false when the region lists
// none.
bool draw_region_tree(const world_datast &data, int32_t x, int32_t y, int32_t biome, int32_t tree_class,
                      const square_appearance_argsst &args, bool snow, int32_t evil, lookst &look, uint8_t &ch)
{
  const int32_t ri = data.square(x, y).region_index;
  if (ri < 0 || size_t(ri) >= data.regions.size()) return false;
  const int16_t plant = data.regions[size_t(ri)]->get_tree_for_biome(biome, tree_class);
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  if (plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)]) return false;
  const plant_rawst &raw = *plants[size_t(plant)];
  // The outputs are first written here, after the last failing return, so a false result leaves
  // the caller's character and colours as they were.
  ch = raw.tree_tile;
  // The seed comes from the position alone, so a square keeps its shift from one redraw to the
  // next. Multiplying the row by 10000 keeps positions apart while columns stay below 10000.
  uint64_t state = args.tile_x != -1 ? uint64_t(int64_t(args.tile_y) * 10000 + args.tile_x)
                                     : uint64_t(int64_t(y) * 10000 + x);
  const uint32_t d = uint32_t(splitmix64_draw(state));
  // The shift is 0 to 1999 ticks and wraps at the year's 403200: a season_count of 402000 with a
  // shift of 1500 gives 300.
  const int32_t t = int32_t((d % 2000 + uint32_t(std::max(season_count, 0))) % 403200);
  const plant_growth_printst *best = nullptr;
  for (const plant_growthst *growth : raw.growths) {
    if (!growth || !window_admits(growth->timing_start, growth->timing_end, t)) continue;
    // A print counts only while both its growth's window and its own admit t. The highest priority
    // wins, the first listed wins a tie, and priorities of 0 or less never show.
    for (const plant_growth_printst *print : growth->prints)
      if (print && print->priority > 0 && window_admits(print->timing_start, print->timing_end, t) &&
          (!best || print->priority > best->priority))
        best = print;
  }
  if (best) {
    // Evil land and snow keep the colours the caller chose; just the tree tile comes from the
    // plant.
    if (evil < 66 && !snow) look = {int8_t(best->color_f), int8_t(best->color_b & 0xff), int8_t(best->color_br)};
  } else if (!raw.growths.empty()) {
    // Reached when the plant has growths but no print shows now. A plant without growths keeps its
    // tree tile and the caller's colours.
    ch = raw.dead_tree_tile;
    if (!snow) look = {6, 0, 0};
  }
  return true;
}

}  // namespace

// The biome number picks one branch, which sets the colours from the evilness bands, lets snow
// replace them where it may, and chooses the character. The parchment colours come last and
// override everything but the character. A biome without a branch returns the default, undrawn
// result.
square_appearancest get_square_terrain_appearance(const world_datast &data, int32_t x, int32_t y,
                                                  const square_appearance_argsst &args)
{
  square_appearancest out;
  if (!data.in_map(x, y)) return out;
  const int16_t *v = data.square(x, y).values;
  // The early form ignores lakes and starts mountains at elevation 300. The other form uses
  // args.moisture as given, with a negative value taken as 0, not as a request for the square's
  // own rainfall.
  const int32_t m = args.early_generation ? data.get_biome_type_no_lake(x, y)
                                          : data.get_biome_type_with_moisture(x, y, args.moisture);
  // The region's trees are listed by the square's own biome, whatever
  // moisture the caller draws it with.
  const int32_t b = args.early_generation ? m : data.get_biome_type(x, y);
  const int32_t evil = v[WORLD_SQUARE_EVILNESS], elevation = v[WORLD_SQUARE_ELEVATION];
  const int32_t drainage = v[WORLD_SQUARE_DRAINAGE];
  // The bands overlap: 95 is also at least 66, and 5 is also below 33. The narrower band therefore
  // has to be tested first in the chains below.
  const bool very_evil = evil >= 95, is_evil = evil >= 66, good = evil < 33, very_good = evil <= 5;
  const world_regionst *region = nullptr;
  const int32_t ri = data.square(x, y).region_index;
  if (ri >= 0 && size_t(ri) < data.regions.size()) region = data.regions[size_t(ri)];
  const bool evil_pic = region && region->evilgood_pic != 0;

  bool variant = false;
  if (args.tile_x != -1) {
    uint64_t state = uint64_t(int64_t(args.tile_y) * 10000 + args.tile_x);
    variant = splitmix64_draw(state) & 1;
  }
  const bool snow = v[WORLD_SQUARE_SNOW_COVER] > 0 && !snow_hidden_in(args.view_mode);
  lookst look{7, 0, 0};
  // Must run after a branch has set look, since it keeps that background and overwrites the rest:
  // white for evilness below 66, a duller grey from 66 up.
  auto snow_recolour = [&] {
    if (snow) look = {7, look.bg, int8_t(evil < 66 ? 1 : 0)};
  };
  uint8_t ch = 0;
  bool water_parchment = false;
  // classify_square starts mountains at 150, or 300 early, and these bands begin 33 and 66 above
  // that.
  const int32_t high = args.early_generation ? 366 : 216, middle = args.early_generation ? 333 : 183;

  if (m == 0) {
    // Evil and good are tested before height, so snow changes neutral mountains only.
    if (very_evil) look = {5, 0, 1};
    else if (is_evil) look = {5, 0, 0};
    else if (good) look = {6, 0, 1};
    else if (elevation >= high) look = snow ? lookst{3, 0, 1} : lookst{7, 0, 0};
    else if (elevation >= middle) look = snow ? lookst{7, 0, 1} : lookst{0, 0, 1};
    else look = snow ? lookst{7, 0, 1} : lookst{7, 0, 0};
    ch = elevation >= middle ? 30 : 127;
  } else if (m == 1 || m == 2) {
    look = very_evil ? lookst{5, 0, 1} : is_evil ? lookst{5, 0, 0} : good ? lookst{3, 0, 0} : lookst{3, 0, 1};
    ch = m == 1 ? (variant || args.parchment ? 177 : 178) : (variant || args.parchment ? 250 : 249);
  } else if (m >= 3 && m <= 11) {
    const bool marsh = m == 5 || m == 6 || m == 10 || m == 11;
    if (snow) look = evil >= 66 ? lookst{7, 0, 0} : lookst{7, 0, 1};
    else if (is_evil) look = evil_colours(very_evil, evil_pic);
    else if (very_good) look = {1, 0, 1};
    else if (good) look = {1, 0, 0};
    else look = {2, 0, 0};
    if (marsh) {
      ch = variant || args.parchment ? 34 : 252;
    } else if (variant && !args.parchment) {
      ch = 34;
    } else {
      const int32_t tree_class = is_evil ? 3 : good ? 2 : v[WORLD_SQUARE_SAVAGERY] >= 66 ? 4 : 0;
      if (args.parchment || !draw_region_tree(data, x, y, b, tree_class, args, snow, evil, look, ch)) ch = 244;
    }
  } else if (m >= 12 && m <= 17) {
    if (is_evil) look = evil_colours(very_evil, evil_pic);
    else if (very_good) look = {3, 0, 1};
    else if (good) look = {2, 0, 1};
    else look = {2, 0, 0};
    snow_recolour();
    int32_t tree_class = is_evil ? 3 : good ? 2 : v[WORLD_SQUARE_SAVAGERY] >= 66 ? 4 : 0;
    // On variant tiles class 0 gives way to 1 and every other class to 0, so evil, good or savage
    // trees stand mixed with class 0 ones.
    if (variant) tree_class = tree_class == 0 ? 1 : 0;
    if (args.parchment || !draw_region_tree(data, x, y, b, tree_class, args, snow, evil, look, ch))
      ch = m == 16 || m == 17 ? 226 : m == 14 ? 6 : 24;
  } else if (m >= 18 && m <= 23) {
    if (is_evil) look = evil_colours(very_evil, evil_pic);
    else if (very_good) look = {3, 0, 1};
    else if (good) look = {3, 0, 0};
    else if (data.get_seasonal_temperature(x, y, 0) < 75 || data.get_seasonal_rainfall(x, y) >= 66) look = {2, 0, 1};
    else look = {6, 0, 1};
    snow_recolour();
    // Drainage of 50 is also where region_type_of_biome splits hills from grassland, so the
    // character agrees with the region type.
    if (drainage >= 50) ch = variant || args.parchment ? 239 : 110;
    else if (m == 20 || m == 23) ch = variant || args.parchment ? 231 : 34;
    else if (m == 19 || m == 22) ch = variant || args.parchment ? 252 : 34;
    else ch = variant && !args.parchment ? 252 : 46;
  } else if (m == 24) {
    look = very_evil ? lookst{4, 0, 0} : is_evil ? lookst{0, 0, 1} : very_good ? lookst{3, 0, 1} : good ? lookst{3, 0, 0} : lookst{6, 0, 0};
    snow_recolour();
    ch = variant || args.parchment ? 251 : 86;
  } else if (m == 25) {
    if (very_evil) look = {4, 0, 0};
    else if (is_evil) look = {0, 0, 1};
    else if (good) look = variant ? lookst{3, 0, 0} : lookst{3, 0, 1};
    else look = variant ? lookst{6, 0, 0} : lookst{7, 0, 0};
    snow_recolour();
    if (drainage < 50) ch = variant || args.parchment ? 39 : 44;
    else ch = variant && !args.parchment ? 239 : 110;
  } else if (m == 26) {
    look = very_evil ? lookst{5, 0, 1} : is_evil ? lookst{5, 0, 0} : good ? lookst{3, 0, 0} : sand_colour(data, x, y);
    snow_recolour();
    ch = variant || args.parchment ? 247 : 126;
  } else if (m >= 27 && m <= 29) {
    // A finer tile with its own level of 99 or more is drawn in colours other than the water's,
    // and leaves water_parchment unset so that it gets the land colours on parchment.
    if (args.level != -1 && args.level >= 99) {
      look = very_evil ? lookst{0, 0, 1} : is_evil ? lookst{7, 0, 0} : good ? lookst{7, 0, 1} : lookst{6, 0, 1};
      ch = 247;
    } else if (v[WORLD_SQUARE_TEMPERATURE] < 0) {
      look = very_evil ? lookst{4, 0, 0} : is_evil ? lookst{6, 0, 0} : lookst{3, 0, 1};
      ch = variant || args.parchment ? 176 : 177;
      water_parchment = true;
    } else {
      look = water_colours(evil);
      ch = 247;
      water_parchment = true;
    }
  } else if (m >= 36 && m <= 41) {
    look = water_colours(evil);
    ch = 247;
    water_parchment = true;
  } else {
    return out;  // pools and the rest draw nothing
  }
  if (args.parchment) look = water_parchment ? lookst{1, 6, 0} : lookst{0, 6, 0};
  out.drawn = true;
  out.character = ch;
  out.foreground = look.fg;
  out.background = look.bg;
  out.bright = look.bright;
  return out;
}

void draw_square_terrain(const world_datast &data, int32_t x, int32_t y, const square_appearance_argsst &args)
{
  const square_appearancest look = get_square_terrain_appearance(data, x, y, args);
  if (!look.drawn) return;
  gps.set_color(look.foreground, look.background, look.bright != 0);
  gps.put_char(look.character, 1);
}

void world_map_palette_colour(int32_t colour, uint8_t rgb[3])
{
  static constexpr uint8_t PALETTE[16][3] = {
      {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
      {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255}};
  // The mask keeps the index in the table for any input: 17 reads entry 1 and -1 reads entry 15.
  // Foreground 6 with bright 1 is entry 14, yellow.
  const uint8_t *c = PALETTE[colour & 15];
  rgb[0] = c[0];
  rgb[1] = c[1];
  rgb[2] = c[2];
}
