/*
 * Searches the world map for good squares to embark on. Squares are visited sector by sector and
 * scored from their map data alone; those still worth a look get region details, a 4 x 4 rectangle
 * placed in them and a tally of its tiles. Terrain score and tally become a score and a class, and
 * the kept list weighs both. Placing a rectangle draws random numbers, so the visiting order and
 * the draws made per square decide where later rectangles land. Region details live in a cache in
 * the world data, trimmed during the search.
 */
#include "screens/start_site_recommend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "screens/start_site_layers.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

// The caps bound what a rectangle can add: 8 mountain, 8 tree and 3 river tiles with 100 sources
// of each kind and flux give 50 + ((8 + 6 + 8) * 25 + 100) * 2 + 100 = 1450. The search's cut-off
// of 1500 rests on this, so raise it if a weight or cap grows.
void rate_embark_rectangle(int32_t terrain_score, const embark_rectangle_tallyst &tally, int32_t &score,
                           int32_t &rating_class)
{
  const int32_t m = std::min(tally.mountain_tiles, 8), t = std::min(tally.tree_tiles, 8),
                r = std::min(tally.river_tiles, 3), ms = std::min(tally.shallow_metal_sources, 100),
                md = std::min(tally.deep_metal_sources, 100);
  score = terrain_score + (tally.flux ? 50 : 0) + ((m + 2 * r + t) * 25 + ms) * 2 + md;
  // The penalties outweigh any bonus, so an aquifer or a lack of tree tiles sinks the score
  // whatever else the rectangle holds. The class below takes no notice of an aquifer.
  if (tally.aquifer) score -= 10000;
  if (t == 0) score -= 20000;
  // Four tree tiles are worth three classes, a river tile one and two mountain tiles one. Trees
  // with a river but one mountain tile give 4; a second mountain tile makes it 5.
  rating_class = t < 4 ? (r > 0 ? 1 : 0) : (r > 0 ? 4 : 3);
  if (m >= 2) ++rating_class;
}

int32_t climate_score(const world_datast &data, int32_t x, int32_t y)
{
  int32_t score = 0, lowest = 0, highest = 0;
  // Set once a square of the block has been read, so that the first elevation seeds both ends of
  // the spread instead of the initial 0.
  bool any = false;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      const int32_t sx = x + dx, sy = y + dy;
      // Squares off the map add nothing, so a block at the map's edge sums fewer squares.
      if (!data.in_map(sx, sy)) continue;
      const int32_t temperature = data.value(sx, sy, WORLD_SQUARE_TEMPERATURE);
      if (temperature >= 71) score += 1;
      else if (temperature >= 26) score += 5;
      else if (temperature >= 10) score += 10;
      else if (temperature >= -10) score += 7;
      const int32_t rain = data.value(sx, sy, WORLD_SQUARE_RAINFALL);
      if (rain >= 66) score += 15;
      else if (rain >= 33) score += 12;
      else if (rain >= 10) score += 5;
      const int32_t evil = data.value(sx, sy, WORLD_SQUARE_EVILNESS);
      // Evil and savagery are meant to be read together: a square low in both nets -90 + 105 = 15,
      // one in the middle band of both -85 + 110 = 25, and one high in both -200 + 0.
      score += evil < 33 ? -90 : evil < 66 ? -85 : -200;
      const int32_t savagery = data.value(sx, sy, WORLD_SQUARE_SAVAGERY);
      if (savagery < 33) score += 105;
      else if (savagery < 66) score += 110;
      const int32_t elevation = data.value(sx, sy, WORLD_SQUARE_ELEVATION);
      lowest = any ? std::min(lowest, elevation) : elevation;
      highest = any ? std::max(highest, elevation) : elevation;
      any = true;
    }
  // A spread of 4 costs nothing, but one of 5 costs the full 5, not just the excess.
  if (highest - lowest > 4) score -= highest - lowest;
  return score;
}

int32_t base_terrain_score(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return 0;
  // Any biome other than 0 gains only from a river on the square itself; the neighbours are looked
  // at for biome 0 alone.
  if (data.get_biome_type(x, y) != 0) return data.flag(x, y, WORLD_SQUARE_HAS_RIVER) ? 200 : 0;
  bool river = data.flag(x, y, WORLD_SQUARE_HAS_RIVER);
  const int32_t dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  // Only the four orthogonal neighbours count. The map test must come first, as it keeps the flag
  // from being read off the map.
  for (int32_t k = 0; k < 4 && !river; ++k)
    river = data.in_map(x + dx[k], y + dy[k]) && data.flag(x + dx[k], y + dy[k], WORLD_SQUARE_HAS_RIVER);
  return river ? 1500 : 1000;
}

void recommended_squaresst::offer(int32_t square_x, int32_t square_y, int32_t score, int32_t rating_class)
{
  // A higher class wins even with a lower score once that score is above 1000: 1200 in class 4
  // replaces 2500 in class 3, and best_score then drops to 1200. So best_score can fall during a
  // search, while best_class never does.
  if ((score > best_score && rating_class >= best_class) || (score > 1000 && rating_class > best_class)) {
    x.assign(1, square_x);
    y.assign(1, square_y);
    best_score = score;
    best_class = rating_class;
    return;
  }
  // What passes here has exactly the best score, since a higher one was taken above. An equal
  // score of 1000 or less with a higher class joins without raising best_class. As the best starts
  // at 0, a score of 0 can join an empty list but a negative one cannot.
  if (score < best_score || rating_class < best_class) return;
  x.push_back(square_x);
  y.push_back(square_y);
}

namespace {

bool ordinary_land(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return false;
  const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
  return e >= 100 && e < 150 && !data.flag(x, y, WORLD_SQUARE_IS_LAKE);
}
bool tree_biome(int32_t biome) { return (biome >= 3 && biome <= 4) || (biome >= 7 && biome <= 9) || (biome >= 12 && biome <= 17); }

bool has_ore(int32_t index)
{
  const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
  // An ore here is a stone with at least one smelting product. Negative, too large and null
  // entries count as no ore.
  return index >= 0 && size_t(index) < list.size() && list[size_t(index)] &&
         !list[size_t(index)]->smelt_inorganic.index.empty();
}

// Ore in the first six layers of the square's column.
bool shallow_ore(const world_datast &data, int32_t x, int32_t y)
{
  const int32_t index = data.square(x, y).geo_biome_index;
  if (index < 0 || size_t(index) >= data.geo_biomes.size() || !data.geo_biomes[size_t(index)]) return false;
  const std::vector<world_geo_layerst *> &layers = data.geo_biomes[size_t(index)]->layers;
  // The limit counts layers by position, so those skipped for their type still use up one of the
  // six.
  for (size_t i = 0; i < layers.size() && i <= 5; ++i) {
    const world_geo_layerst *layer = layers[i];
    if (!layer || layer->type < 1 || layer->type > 8 || layer->type == 5 || layer->type == 6) continue;
    if (has_ore(layer->material)) return true;
    for (size_t v = 0; v < layer->vein_material.size() && v < layer->vein_type.size(); ++v)
      if ((layer->vein_type[v] == 1 || layer->vein_type[v] == 2) && has_ore(layer->vein_material[v])) return true;
  }
  return false;
}

// Whether any layer or vein of the square's column is of a stone that can
// count as a metal source or as flux in the rectangle's tally; more than the
// tally reads, never less.
bool column_may_hold_metal_or_flux(const world_datast &data, int32_t x, int32_t y)
{
  const int32_t index = data.square(x, y).geo_biome_index;
  if (index < 0 || size_t(index) >= data.geo_biomes.size() || !data.geo_biomes[size_t(index)]) return false;
  const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
  // Unlike the shallow ore test, this ignores depth, layer type and vein type. It has to err
  // towards true: a missed source would make the bonus bound too low and let the search skip a
  // square that could win.
  auto counts = [&](int32_t material) {
    if (material < 0 || size_t(material) >= list.size() || !list[size_t(material)]) return false;
    const inorganic_rawst &stone = *list[size_t(material)];
    const std::vector<std::string> &classes = stone.material.reaction_class;
    return !stone.smelt_inorganic.index.empty() || std::find(classes.begin(), classes.end(), "FLUX") != classes.end();
  };
  for (const world_geo_layerst *layer : data.geo_biomes[size_t(index)]->layers) {
    if (!layer) continue;
    if (counts(layer->material)) return true;
    for (int32_t vein : layer->vein_material)
      if (counts(vein)) return true;
  }
  return false;
}

// A candidate whose region details cannot hold anything that changes the
// placement: the square carries no river (so its details are laid without
// one), and it and its neighbours, whose ground its tiles take, are ordinary
// land without sites, all wanted or all unwanted by the mask. Every
// placement then scores alike, so the placement search draws exactly once
// among all of them, whatever the details hold. The best score and class its
// rectangle could reach are given for the rating's bound.
struct plain_candidatest {
  int32_t best_bonus = 0, best_class = 0;
};
bool plain_candidate(const world_datast &data, int32_t x, int32_t y, const uint8_t *biome_mask,
                     plain_candidatest &out)
{
  // Cheap tests on the square itself come first, before the neighbours' layer columns are
  // searched.
  if (data.flag(x, y, WORLD_SQUARE_HAS_RIVER) || data.flag(x, y, WORLD_SQUARE_IS_LAKE) ||
      data.value(x, y, WORLD_SQUARE_ELEVATION) < 100)
    return false;
  // A mask that wants biome 0, 27 to 29 or 36 to 41 rules the shortcut out, whatever the squares
  // hold.
  if (biome_mask) {
    if (biome_mask[0]) return false;
    for (int32_t b = 27; b <= 29; ++b)
      if (biome_mask[b]) return false;
    for (int32_t b = 36; b <= 41; ++b)
      if (biome_mask[b]) return false;
  }
  bool trees = false, mountains = false, metal = false;
  int32_t wanted = -1;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      // At the map's edge the nearest square on the map stands in: for x = 0 the column at -1 is
      // read as column 0.
      const int32_t sx = std::clamp(x + dx, 0, data.width - 1), sy = std::clamp(y + dy, 0, data.height - 1);
      if (!ordinary_land(data, sx, sy) || data.flag(sx, sy, WORLD_SQUARE_HAS_SITE)) return false;
      const int32_t biome = data.get_biome_type(sx, sy);
      if (biome_mask) {
        const int32_t w = biome_mask[biome] != 0;
        // The first square sets the answer, and any later one that differs ends the test, because
        // placements would then no longer be alike.
        if (wanted >= 0 && w != wanted) return false;
        wanted = w;
      }
      trees = trees || tree_biome(biome);
      mountains = mountains || biome == 0;
      metal = metal || column_may_hold_metal_or_flux(data, sx, sy);
    }
  // No river tile: the rating's river terms are 0.
  const int32_t m = mountains ? 8 : 0, t = trees ? 8 : 0, ms = metal ? 100 : 0, md = metal ? 100 : 0;
  // This repeats the weights of rate_embark_rectangle without the river and aquifer terms, and
  // must change with them. With trees, mountains and metal all in the block it gives 50 + (16 * 25
  // + 100) * 2 + 100 = 1150, in class 4.
  out.best_bonus = (metal ? 50 : 0) + ((m + t) * 25 + ms) * 2 + md - (t == 0 ? 20000 : 0);
  out.best_class = (t >= 4 ? 3 : 0) + (m >= 2 ? 1 : 0);
  return true;
}

// Whether no score up to `score` with a class up to `rating_class` can
// replace or join the kept squares.
bool cannot_change(const recommended_squaresst &kept, int32_t score, int32_t rating_class)
{
  // Mirrors the rules of offer. The score comparison is strict because an equal score could still
  // join.
  return score < kept.best_score && (score <= 1000 || rating_class <= kept.best_class);
}

bool river_on_tile(const region_detailsst &d, int32_t e, int32_t g)
{
  // A tile has a river if one crosses any of its four edges; -30000 marks an edge without one. The
  // far edges are read at index + 1, so tile 15 reads entry 16.
  return d.river_y_start[e][g] != -30000 || d.river_y_start[e][g + 1] != -30000 || d.river_x_start[e][g] != -30000 ||
         d.river_x_start[e + 1][g] != -30000;
}

}  // namespace

embark_rectangle_tallyst tally_embark_rectangle(const world_datast &data, const region_detailsst &details,
                                               int32_t x1, int32_t y1)
{
  embark_rectangle_tallyst tally;
  embark_ground_marksst ground;
  point_biomesst biomes(data, details);
  for (int32_t e = x1; e < x1 + 4 && e < 16; ++e)
    for (int32_t g = y1; g < y1 + 4 && g < 16; ++g) {
      int16_t sx = 0, sy = 0;
      // A tile may take its ground from a neighbouring square, so biome and layers are looked up
      // for the effective square, not the one the details belong to.
      get_midmap_effective_coords(data, details, sx, sy, e, g);
      if (!data.in_map(sx, sy) || !square_has_layers(data, sx, sy)) continue;
      const int32_t biome = biomes.at(e, g);
      if (biome == 0) ++tally.mountain_tiles;
      if (tree_biome(biome)) ++tally.tree_tiles;
      const int32_t corner = details.elevation[e][g];
      const bool dry_bed = biome == 1 || biome == 2 || (biome >= 36 && biome <= 41) ||
                           (biome >= 27 && biome <= 29 && corner < 99);
      // Tiles of these biomes keep their river out of the count; 27 to 29 do so only where the
      // tile's elevation is below 99.
      if (river_on_tile(details, e, g) && !dry_bed) ++tally.river_tiles;
      // The marks gather over all 16 tiles in one object, which is why flux, aquifer and sources
      // are copied out only after the loops.
      walk_embark_layers(data, sx, sy, corner, glacier_rule::no_allowance, ground);
    }
  tally.flux = ground.flux;
  tally.aquifer = ground.aquifer();
  tally.shallow_metal_sources = ground.shallow_metal_sources;
  tally.deep_metal_sources = ground.deep_metal_sources;
  return tally;
}

int32_t candidate_terrain_score(const world_datast &data, int32_t x, int32_t y)
{
  int32_t score = base_terrain_score(data, x, y);
  if (shallow_ore(data, x, y)) score += 500;
  for (size_t i = 0; i < data.reclaim_site_ids.size() && i < data.reclaim_site_x.size() && i < data.reclaim_site_y.size(); ++i) {
    // Distance is the larger of the two axis offsets, and the penalties add up: two sites at
    // distance 2 cost 600.
    const int32_t d = std::max(std::abs(x - data.reclaim_site_x[i]), std::abs(y - data.reclaim_site_y[i]));
    score -= d <= 1 ? 500 : d <= 2 ? 300 : d <= 3 ? 100 : 0;
  }
  return score + climate_score(data, x, y);
}

recommended_squaresst find_recommended_squares(world_datast &data, const uint8_t *biome_mask)
{
  recommended_squaresst kept;
  const int32_t W = data.width, H = data.height;
  if (W <= 0 || H <= 0) return kept;
  struct rangest {
    int32_t x1, x2, y1, y2;
  };
  // On a map 100 wide the centre spans columns 33 to 66, the west 1 to 32 and the east 67 to 98,
  // leaving out the outermost columns. A very narrow map gives empty side ranges, which the loops
  // pass over.
  const rangest cx{W / 3, 2 * W / 3, 0, 0}, west{1, W / 3 - 1, 0, 0}, east{2 * W / 3 + 1, W - 2, 0, 0};
  const rangest cy{0, 0, H / 3, 2 * H / 3}, north{0, 0, 1, H / 3 - 1}, south{0, 0, 2 * H / 3 + 1, H - 2};
  const rangest sectors[9] = {
      {cx.x1, cx.x2, cy.y1, cy.y2},       {west.x1, west.x2, cy.y1, cy.y2},     {east.x1, east.x2, cy.y1, cy.y2},
      {cx.x1, cx.x2, north.y1, north.y2}, {cx.x1, cx.x2, south.y1, south.y2},   {west.x1, west.x2, north.y1, north.y2},
      {west.x1, west.x2, south.y1, south.y2}, {east.x1, east.x2, north.y1, north.y2},
      {east.x1, east.x2, south.y1, south.y2}};
  for (const rangest &sector : sectors) {
    for (int32_t x = sector.x1; x <= sector.x2; ++x)
      for (int32_t y = sector.y1; y <= sector.y2; ++y) {
        if (!data.in_map(x, y) || data.flag(x, y, WORLD_SQUARE_HAS_SITE)) continue;
        bool candidate = ordinary_land(data, x, y);
        // A square of biome 0 that is not ordinary land can still be a candidate if it opens onto
        // land and one of its eight neighbours is ordinary land.
        if (!candidate && data.get_biome_type(x, y) == 0 && data.square_opens_onto_land(x, y))
          for (int32_t dx = -1; dx <= 1 && !candidate; ++dx)
            for (int32_t dy = -1; dy <= 1 && !candidate; ++dy)
              candidate = (dx || dy) && ordinary_land(data, x + dx, y + dy);
        if (!candidate) continue;
        const int32_t terrain = candidate_terrain_score(data, x, y);
        // No rectangle adds more than 1450, so a square this far behind cannot reach the best
        // score. It is dropped before any draw is made.
        if (terrain < 1 || terrain + 1500 < kept.best_score) continue;
        // A square that cannot win is not worked out when its placement's one
        // draw is known: that draw is still made, so every later square
        // places its rectangle as before. (Its generator, two deep, must not
        // share a buffer with the one drawn from.)
        plain_candidatest plain;
        if (mt_virtual_buffer + 2 < MT_GENERATOR_COUNT && plain_candidate(data, x, y, biome_mask, plain) &&
            cannot_change(kept, terrain + plain.best_bonus, plain.best_class) && !find_region_details(data, x, y)) {
          // A 4 x 4 rectangle fits a 16 x 16 square at 13 offsets on each axis. The result is
          // dropped; only the advance of the generator matters.
          random_below(13 * 13);
          continue;
        }
        const region_detailsst *details = get_region_details(data, x, y, false, false);
        int16_t rx = 0, ry = 0;
        bool found = false;
        if (details) find_site_location_in_square(data, *details, rx, ry, 4, 4, biome_mask, found, false, false, false);
        if (found) {
          int32_t score = 0, rating_class = 0;
          rate_embark_rectangle(terrain, tally_embark_rectangle(data, *details, rx, ry), score, rating_class);
          kept.offer(x, y, score, rating_class);
        }
        // The cache stays small over a whole-map search.
        if (data.region_details.size() > 50) {
          // The oldest entry goes, and only after the rating, since the details used above point
          // into this cache.
          delete_region_details(&data, data.region_details.front());
          data.region_details.erase(data.region_details.begin());
        }
        // Tested after the trimming, so that an early return also leaves the cache trimmed.
        if (kept.search_done()) return kept;
      }
  }
  return kept;
}
