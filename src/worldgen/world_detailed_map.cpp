// The detailed picture of the world, painted square by square from the
// region details, each square's records freed before the next so that a
// large world never holds more than a few squares' details at once.

#include "worldgen/world_detailed_map.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "history/world_site.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/material_properties.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_exports.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_geography.h"

namespace {

// Turns the region details of world squares into pixels of one shared image. In each square the
// sixteen by sixteen tiles are coloured first, as river or terrain, then constructions and sites
// are laid on them; later paint overwrites earlier paint, so this order decides what shows on top.
// Pixels are written through square_paintst, which converts tile positions and clips them. Shore
// colours draw from the random generator, so the picture also depends on the order in which
// squares and tiles are visited.
constexpr int16_t NO_RIVER = -30000;

struct rgbst {
  int32_t r = 0, g = 0, b = 0;
};

// The palette entry of an inorganic's display colour; a black one shows
// bright.
int32_t material_palette_index(int32_t material)
{
  int16_t foreground = 0, bright = 0;
  get_material_display_color(world, 0, material, foreground, bright);
  // Entries 8 to 15 are reached through the bright bit, so foreground 0 ends as entry 8 and
  // foreground 3 with bright set as 11. The clamp keeps the index inside sixteen entries for the
  // unchecked palette reads of the callers.
  if (foreground == 0) bright = 1;
  return std::clamp(foreground + 8 * (bright ? 1 : 0), 0, 15);
}

// Scales the entry's float components and drops the fraction: a component of 0.5 at scale 200
// gives 100.
rgbst palette_float_colour(int32_t index, int32_t scale)
{
  const float *c = gps.colors[index];
  return {int32_t(float(scale) * c[0]), int32_t(float(scale) * c[1]), int32_t(float(scale) * c[2])};
}

rgbst palette_byte_colour(int32_t index)
{
  const uint8_t *c = gps.palette[index];
  return {c[0], c[1], c[2]};
}

// Null when the square's index is negative or past the end of the list; both callers then fall
// back on a fixed colour.
const world_geo_biomest *geology_of(const world_datast &data, int32_t x, int32_t y)
{
  const int16_t index = data.square(x, y).geo_biome_index;
  if (index < 0 || size_t(index) >= data.geo_biomes.size()) return nullptr;
  return data.geo_biomes[size_t(index)];
}

bool soil_or_sand(const world_geo_layerst *layer) { return layer && (layer->type == 0 || layer->type == 6); }

// The sand of a sandy desert takes the colour of its soil, as deep as the
// square's height leaves soil showing.
rgbst sand_colour(const world_datast &data, int32_t wx, int32_t wy, int32_t t)
{
  const world_geo_biomest *geology = geology_of(data, wx, wy);
  if (geology) {
    // The budget is how many levels of soil may be passed: elevation 104 gives (154 - 104) / 5 =
    // 10, and high squares still get 1, so that at least one soil layer is looked at.
    int32_t budget = std::max((154 - data.square(wx, wy).values[WORLD_SQUARE_ELEVATION]) / 5, 1);
    int32_t material = -1;
    for (size_t i = geology->layers.size(); i-- > 0;) {
      const world_geo_layerst *layer = geology->layers[i];
      if (!soil_or_sand(layer) || budget <= 0) continue;
      // The walk starts at the last layer and each accepted one overwrites the material, so the
      // result is the layer nearest the front of the list that the budget reaches. A layer with
      // top 0 and bottom -3 adds -4, turning a budget of 10 into 6.
      material = layer->material;
      budget += layer->bottom - layer->top - 1;
    }
    if (material >= 0) {
      const float *c = gps.colors[material_palette_index(material)];
      return {int32_t(float(t) * c[0]), int32_t(float(t) * c[1]), int32_t(float(t) * c[2])};
    }
  }
  return {t, t, 0};
}

// A 31-bit draw over this divisor gives 0 to 19, so green runs from 205 to 224.
rgbst plain_beach() { return {255, 205 + int32_t(random_draw() / 107374183), 0}; }

// The shore of an ocean square: its floor kinds by their shares, drawn per
// pixel.
rgbst shore_colour(world_datast &data, int32_t wx, int32_t wy)
{
  // The square asked for can differ from the one being painted, so its own details are fetched
  // here.
  const region_detailsst *details = get_region_details(data, wx, wy, false, false);
  if (!details) return plain_beach();
  // The roll is 0 to 999 for a 31-bit draw, and the shares are counted in thousandths. With shares
  // 700, 100 and 150, a roll of 650 takes the soil colour, 750 the grey from 208, 850 the one from
  // 128 and 980 the one from 158.
  const int32_t roll = int32_t(random_draw() / 2147484);
  const int32_t s1 = details->ocean_share[0], s2 = details->ocean_share[1], s3 = details->ocean_share[2];
  if (roll >= s1) {
    const int32_t o = roll - s1;
    const int32_t v = o < s2 ? 208 : o - s2 < s3 ? 128 : 158;
    rgbst c;
    c.r = v + int32_t(random_draw() / 214748365);
    c.g = v + int32_t(random_draw() / 214748365);
    c.b = v + int32_t(random_draw() / 214748365);
    return c;
  }
  if (const world_geo_biomest *geology = geology_of(data, wx, wy))
    for (const world_geo_layerst *layer : geology->layers)
      if (soil_or_sand(layer) && layer->material >= 0) return palette_byte_colour(material_palette_index(layer->material));
  return plain_beach();
}

// Chooses by biome number k, with e the raw tile elevation and t the brightness made from it.
// Numbers without a case set drawn to false, and the caller then leaves the pixel as it was.
rgbst terrain_colour(world_datast &data, int32_t k, int32_t e, int32_t t, int32_t wx, int32_t wy, bool &drawn)
{
  drawn = true;
  if (k == 0) {
    if (e > 200) {
      // The remainder does not wrap within this range: 201 gives 352 % 256 = 96 and 280 gives 510
      // % 256 = 254, so higher ground is steadily whiter.
      const int32_t v = (2 * std::min(e, 280) - 50) % 256;
      return {v, v, v};
    }
    const int32_t v = 3 * (std::max(e, 150) - 50) / 2;
    return {v, 6 * v / 7, 5 * v / 6};
  }
  if (k == 1) return {t / 3, t, t};
  if (k == 2) return {2 * t / 3, t, t};
  if (k >= 3 && k <= 11) return {t / 4, t, t / 2};
  if (k == 12) return {0, t / 3, t / 5};
  if (k == 13 || k == 14) return {0, t / 3, t / 6};
  if (k >= 15 && k <= 17) return {0, t / 3, 0};
  if (k >= 18 && k <= 20) return {0, t, t / 6};
  if (k >= 21 && k <= 23) return {t, 5 * t / 6, 0};
  if (k == 24) return {t, t / 3, t / 5};
  if (k == 25) return {t, t / 2, t / 4};
  if (k == 26) return sand_colour(data, wx, wy, t);
  // Below 99 the elevation itself is the blue value, so 60 gives a darker blue than 90. The river
  // test in export_detailed_map_square uses the same limit, and the two must agree.
  if (k >= 27 && k <= 29) return e < 99 ? rgbst{0, 0, e} : shore_colour(data, wx, wy);
  if (k >= 36 && k <= 41) return {0, t / 5, t};
  drawn = false;
  return {};
}

struct square_paintst {
  uint8_t *image;
  int32_t width, height, x, y;

  void put(int32_t g, int32_t n, const rgbst &c, bool halve = false) const
  {
    // In an image 32 rows high, tile n = 0 of square y = 0 lands in row 31 and tile n = 15 of
    // square y = 1 in row 0.
    const int32_t column = 16 * x + g, row = height - 1 - (16 * y + n);
    // Clipping is against the whole image, not the square: a g of 16 from a construction or site
    // lands in the next square's first column.
    if (column < 0 || column >= width || row < 0 || row >= height) return;
    uint8_t *p = image + (size_t(row) * size_t(width) + size_t(column)) * 3;
    const int32_t shift = halve ? 1 : 0;
    p[0] = uint8_t(uint8_t(c.r) >> shift);
    p[1] = uint8_t(uint8_t(c.g) >> shift);
    p[2] = uint8_t(uint8_t(c.b) >> shift);
  }
};

void paint_constructions(world_datast &data, const square_paintst &paint)
{
  if (!data.constructions || !data.constructions->has_grid()) return;
  std::vector<world_construction_squarest *> *cell = data.constructions->cell_of(paint.x, paint.y);
  if (!cell) return;
  for (const world_construction_squarest *part : *cell) {
    if (!part || part->x != paint.x || part->y != paint.y || part->construction_id == -1) continue;
    const world_constructionst *construction = data.constructions->find_world_construction(part->construction_id);
    if (!construction) continue;
    rgbst c;
    switch (construction->get_type()) {
    case WORLD_CONSTRUCTION_ROAD:
      c = {150, 127, 20};
      // The material's colour replaces the default only for material type 0, because
      // material_palette_index looks the index up under that type.
      if (part->item_type != -1 && part->mat_type == 0) c = palette_float_colour(material_palette_index(part->mat_index), 200);
      break;
    case WORLD_CONSTRUCTION_TUNNEL: c = {20, 20, 20}; break;
    case WORLD_CONSTRUCTION_BRIDGE:
      c = {180, 167, 20};
      if (part->mat_type == 0) c = palette_byte_colour(material_palette_index(part->mat_index));
      break;
    case WORLD_CONSTRUCTION_WALL:
      c = {150, 127, 20};
      if (part->item_type != -1 && part->mat_type == 0) c = palette_float_colour(material_palette_index(part->mat_index), 127);
      break;
    default: continue;
    }
    // The two coordinate lists are read in pairs, so the shorter one sets how many tiles are
    // painted.
    for (size_t i = std::min(part->tile_x.size(), part->tile_y.size()); i-- > 0;) paint.put(part->tile_x[i], part->tile_y[i], c);
  }
}

// The sites of the square, the first of the list ending on top; towns,
// fortresses, tombs and hidden or fallen sites are left out.
void paint_sites(const world_datast &data, const square_paintst &paint)
{
  std::vector<const world_sitest *> here;
  for (const world_sitest *site : data.sites)
    if (site && site->pos_x == paint.x && site->pos_y == paint.y) here.push_back(site);
  for (size_t i = here.size(); i-- > 0;) {
    const world_sitest &site = *here[i];
    if (site.type == 5 || site.type == 8 || site.type == 10) continue;
    if (site.flags & ((1u << 0) | (1u << 2) | (1u << 7))) continue;
    rgbst c;
    switch (site.type) {
    case 1: c = {255, 0, 255}; break;
    case 2:
    case 7: c = {50, 50, 50}; break;
    case 4: c = {255, 255, 0}; break;
    case 6: c = {255, 0, 0}; break;
    case 9: c = {255, 128, 0}; break;
    case 0:
    case 3: c = {200, 200, 200}; break;
    default: continue;
    }
    for (int32_t g = site.local_min_x; g <= site.local_max_x; ++g)
      for (int32_t n = site.local_min_y; n <= site.local_max_y; ++n) {
        // The bounds are inclusive: a site from 4 to 6 both ways covers nine tiles, of which the
        // outer eight are painted at half brightness.
        const bool border = g == site.local_min_x || g == site.local_max_x || n == site.local_min_y || n == site.local_max_y;
        paint.put(g, n, c, border);
      }
  }
}

}  // namespace

void export_detailed_map_square(world_datast &data, int32_t x, int32_t y, uint8_t *image, int32_t width,
                                int32_t height)
{
  if (!image || !data.in_map(x, y)) return;
  region_detailsst *details = get_region_details(data, x, y, false, false);
  if (!details) {
    errorlog_write_string("Midmap creation failure on graphical map export: " + std::to_string(x) + "," +
                          std::to_string(y));
    return;
  }
  const world_squarest &own = data.square(x, y);
  const bool negative = own.values[WORLD_SQUARE_ELEVATION] < 0;
  if (negative) errorlog_write_string("Elevation negative on graphical map export (main)");
  const bool brook = own.flags.is_set(WORLD_SQUARE_RIVER_BRANCH);
  const square_paintst paint{image, width, height, x, y};

  bool midmap_logged = false;
  for (int32_t n = 15; n >= 0; --n)
    for (int32_t g = 0; g < 16; ++g) {
      const int32_t e = details->elevation[g][n];
      // Tiles are only reported when the square itself is negative, and once per square, so that a
      // whole sunken square does not write 256 lines.
      if (negative && e < 0 && !midmap_logged) {
        errorlog_write_string("Elevation negative on graphical map export (midmap)");
        midmap_logged = true;
      }
      // Brightness runs from 40 at elevation 100 or lower to 240 at 150 or higher; 120 gives 120.
      // The fractions of t in terrain_colour therefore fit in a byte.
      const int32_t t = (std::clamp(e, 100, 150) - 90) * 4;
      int16_t wx = int16_t(x), wy = int16_t(y);
      get_midmap_effective_coords(data, *details, wx, wy, g, n);
      // The biome comes from the effective square, while the elevation stays that of this square's
      // own tile, which lets biome borders run through a square.
      const int32_t k = data.get_biome_type_with_moisture(wx, wy, data.square(wx, wy).values[WORLD_SQUARE_VEGETATION]);

      // The four edges of the tile: west, east, north, south.
      const int16_t markers[4] = {details->river_x_start[g][n], details->river_x_start[g + 1][n],
                                  details->river_y_start[g][n], details->river_y_start[g][n + 1]};
      // Levels stand in the same order as the markers. Reading g + 1 and n + 1 needs a seventeenth
      // entry, since g and n reach 15.
      const int16_t levels[4] = {details->river_x_level[g][n], details->river_x_level[g + 1][n],
                                 details->river_y_level[g][n], details->river_y_level[g][n + 1]};
      // Starts above the river levels so that the lowest level among the crossed edges wins: edges
      // at 140 and 120 give 120.
      int32_t river_level = 30000;
      bool river = false;
      for (int32_t i = 0; i < 4; ++i)
        if (markers[i] != NO_RIVER) {
          river = true;
          river_level = std::min<int32_t>(river_level, levels[i]);
        }
      const bool biome_hides_river = k == 1 || k == 2 || (k >= 36 && k <= 41) || (k >= 27 && k <= 29 && e < 99);
      if (river && !biome_hides_river) {
        const int32_t u = (std::clamp(river_level, 100, 150) - 90) * 4;
        paint.put(g, n, brook ? rgbst{0, 2 * u / 3, u} : rgbst{0, 0, u});
        continue;
      }
      bool drawn = false;
      const rgbst c = terrain_colour(data, k, e, t, wx, wy, drawn);
      if (drawn) paint.put(g, n, c);
    }

  if (own.flags.is_set(WORLD_SQUARE_HAS_CONSTRUCTION)) paint_constructions(data, paint);
  paint_sites(data, paint);
  // Must come last, since the tile loop reads through details; it also frees squares that
  // shore_colour brought in.
  delete_all_region_details(data);
}

void export_detailed_map(world_datast &data, int16_t max_x, int16_t max_y)
{
  const world_gen_statest &state = world.worldgen;
  const std::string name = export_file_stem(state.save_folder, year, season, season_timer) + "-detailed.bmp";
  delete_all_region_details(data);
  const int32_t width = (int32_t(max_x) + 1) * 16, height = (int32_t(max_y) + 1) * 16;
  if (width <= 0 || height <= 0) return;
  // Zero filled, so tiles without a colour and squares outside the map come out black.
  std::vector<uint8_t> buffer(size_t(width) * size_t(height) * 3, 0);
  for (int32_t x = 0; x <= max_x; ++x)
    for (int32_t y = 0; y <= max_y; ++y) export_detailed_map_square(data, x, y, buffer.data(), width, height);
  // The painter lays row 0 of the world at the bottom; the file is written
  // with the north at the top.
  const size_t row_bytes = size_t(width) * 3;
  // Stops at the middle row; going on to the end would swap each pair back.
  for (int32_t r = 0; r < height / 2; ++r)
    std::swap_ranges(buffer.begin() + std::ptrdiff_t(size_t(r) * row_bytes),
                     buffer.begin() + std::ptrdiff_t(size_t(r + 1) * row_bytes),
                     buffer.begin() + std::ptrdiff_t(size_t(height - 1 - r) * row_bytes));
  write_bmp_file(name, width, height, buffer);
}
