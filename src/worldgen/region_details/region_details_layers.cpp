// The underground stage of region details generation: which underground
// layer lies under each point, the openings of each layer across the tile
// edges (the border ones drawn from seeds the neighbouring square shares),
// the square's local features placed on tiles, the liquids of the layers,
// and the construction and site marks of the tiles.
//
// The layer identities come from the feature map: the chunk index's
// underground cell under each square's centre, and the corner and edge tables
// of the feature blocks for its corners and edge midpoints.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "history/world_site.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Builds the underground part of one square's details in a temporary stage object. Each layer's
// grid of points is filled first, from anchor points read from the feature map, with the sides
// done before the interior. Local features then take tiles and note in the slots which layers they
// pass through, and the layer entries copy those slots, so that order must hold. Openings, liquids
// and links are set per layer, and construction and site marks come last. Much of the result
// depends on the order of random draws, so moving, adding or skipping a draw changes the squares
// generated.
constexpr int32_t LAYER_COUNT = 5;
// Random tries for a feature's tile before the plain scan takes over, which bounds the search on a
// crowded square.
constexpr int32_t FEATURE_DRAW_LIMIT = 256;

// Names the layer under a point: an index into the underground regions and an index into that
// region's per-square height lists. -1 in feature means no layer there.
struct layer_keyst {
  int32_t feature = -1, square = -1;
  bool operator==(const layer_keyst &) const = default;
};

// A gap in a tile edge: a stretch along the edge and a depth range, each kept with its lower end
// first.
struct openingst {
  int16_t pos_from = 0, pos_to = 0, depth_from = 0, depth_to = 100;
};

// Codes for the local features that meet a tile on one layer. -1 means free; the two halves are
// claimed separately and end up in an entry's slot_upper and slot_lower.
struct slotst {
  int16_t first = -1, second = -1;
};

// 1073741824 is 2 to the 30th, half of a draw's range of 2 to the 31st, so both sides are equally
// likely.
bool layer_coin() { return random_draw() < 1073741824u; }

openingst draw_opening()
{
  openingst o;
  // Positions fall in 2 to 45. Draws of 30 and 7 give a gap from 7 to 30; equal draws give a gap
  // with equal ends. Each opening takes four draws, whatever they turn out to be.
  const int16_t a = int16_t(2 + random_below(44)), b = int16_t(2 + random_below(44));
  o.pos_from = std::min(a, b), o.pos_to = std::max(a, b);
  const int16_t c = int16_t(random_below(101)), d = int16_t(random_below(101));
  o.depth_from = std::min(c, d), o.depth_to = std::max(c, d);
  return o;
}

// Working state for one square. It holds references to the data, record, parameters and river
// results, so these must outlive it, and its steps share the arrays below instead of passing them
// on.
struct layer_stagest {
  world_datast &data;
  region_detailsst &r;
  const region_details_paramsst &params;
  const region_rivers_resultst &rivers;
  int32_t x, y;
  // 17 points a side, so that both borders are included; tile (tx, ty) reads the point at its low
  // corner.
  layer_keyst grid[17][17][LAYER_COUNT];
  openingst border[LAYER_COUNT][4][17];  // north, west, east, south
  // inner_a holds the opening between a tile and its south neighbour, inner_b the one to its east
  // neighbour. Both are drawn afresh for each layer.
  openingst inner_a[16][16], inner_b[16][16];
  slotst slots[16][16][6];  // layer number + 1: the surface, then 0..4
  // Set on tiles with a river or with a local feature that has -1 as its top or bottom layer;
  // other such features then avoid the tile.
  bool has_local[16][16] = {};
  // The current layer's entry on each tile, or null. The record's feature lists hold the same
  // pointers, so nothing is freed through this array.
  feature_layer_entryst *layer_entry[16][16] = {};

  layer_stagest(world_datast &d, region_detailsst &record, const region_details_paramsst &p,
                const region_rivers_resultst &rv)
      : data(d), r(record), params(p), rivers(rv), x(record.pos_x), y(record.pos_y)
  {
  }

  // The group holding square (sx, sy), or null. Reads only inside the chunk
  // arrays that exist: anything past them is no layer, so a world of another
  // size or a damaged index cannot read out of bounds.
  chunk_index_entryst *group_of(int32_t sx, int32_t sy) const
  {
    if (sx < 0 || sy < 0) return nullptr;
    // A group is 16 by 16 squares: square 37 lies in group 2, at place 5 within it.
    const size_t cx = size_t(sx >> 4), cy = size_t(sy >> 4);
    if (cx >= data.chunk_index.size() || cy >= data.chunk_index[cx].size()) return nullptr;
    return data.chunk_index[cx][cy];
  }

  // The layer under the square's centre.
  layer_keyst centre_point(int32_t sx, int32_t sy, int32_t layer) const
  {
    const chunk_index_entryst *entry = group_of(sx, sy);
    if (!entry || !entry->underground_cells) return {};
    // Cells run by x, then y, then layer, 5 layers to a square and 80 to a column of 16. Place (2,
    // 3) on layer 1 is 160 + 15 + 1 = 176.
    const auto &c = entry->underground_cells[size_t(80 * (sx & 15) + 5 * (sy & 15) + layer)];
    return {c.region, c.square_index};
  }

  enum key_pointe { NORTH_WEST_CORNER, NORTH_MIDPOINT, WEST_MIDPOINT };
  // The layer at one of the square's corner and edge points, from its group's
  // feature block (loaded first). The last group's block also holds the
  // column and row just past the world's east and south edges.
  layer_keyst boundary_point(int32_t sx, int32_t sy, int32_t layer, key_pointe which) const
  {
    chunk_index_entryst *entry = group_of(sx, sy);
    if (!entry) return {};
    // The block is present only once the group's file is loaded, so this must come before the test
    // and the reads below.
    load_feature_file(data, *entry);
    if (!entry->block) return {};
    const size_t at = feature_blockst::layer_index(sx, sy, layer);
    const feature_layer_refst &ref = which == NORTH_WEST_CORNER ? entry->block->corner_layers[at]
                                     : which == NORTH_MIDPOINT  ? entry->block->y_edge_layers[at]
                                                                : entry->block->x_edge_layers[at];
    return {ref.region, ref.square};
  }

  int32_t group_seed(int32_t sx, int32_t sy) const
  {
    if (sx < 0 || sy < 0) return 0;
    // Seeds are stored row by row: with 17 chunk columns, square (35, 20) is in group (2, 1) and
    // uses index 17 + 2 = 19.
    const size_t index = size_t(sy >> 4) * size_t(data.chunk_columns()) + size_t(sx >> 4);
    // The column needs its own test, because a column past the end would otherwise land on a valid
    // index in the next row.
    if ((sx >> 4) >= data.chunk_columns() || index >= data.chunk_seeds.size()) return 0;
    return data.chunk_seeds[index];
  }

  const world_underground_regionst *feature(int32_t index) const
  {
    // Also covers -1, so callers can pass a point's feature straight in and test for null.
    if (index < 0 || size_t(index) >= data.underground_regions.size()) return nullptr;
    return data.underground_regions[size_t(index)];
  }

  static void copy_subdivide(layer_keyst (&line)[17], int32_t lo, int32_t hi)
  {
    // The middle point copies one end at random, then both halves do the same. For 0 to 8 the
    // order is 4, 2, 1, 3, 6, 5, 7. Neighbouring ends stop the recursion, as 0 and 1 give 0 again.
    const int32_t m = (lo + hi) / 2;
    if (m == lo || m == hi) return;
    line[m] = layer_coin() ? line[hi] : line[lo];
    copy_subdivide(line, lo, m);
    copy_subdivide(line, m, hi);
  }

  // The interior fill; points on the square's border keep the values their
  // side fill gave them, which the neighbouring square shares, while every
  // draw is still taken.
  void copy_2d(int32_t layer, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
  {
    const int32_t mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // True when a point lies strictly between the two ends; when neither direction has one, the
    // cell is finished.
    const bool hx = x0 < mx && mx < x1, hy = y0 < my && my < y1;
    if (!hx && !hy) return;
    auto put = [&](int32_t px, int32_t py, const layer_keyst &value) {
      // The new value is worked out before this test, so a border point still uses up its draw and
      // the sequence does not depend on where the cell lies.
      if (px == 0 || px == 16 || py == 0 || py == 16) return;
      grid[px][py][layer] = value;
    };
    if (hx) {
      put(mx, y0, layer_coin() ? grid[x1][y0][layer] : grid[x0][y0][layer]);
      put(mx, y1, layer_coin() ? grid[x1][y1][layer] : grid[x0][y1][layer]);
    }
    if (hy) {
      put(x0, my, layer_coin() ? grid[x0][y1][layer] : grid[x0][y0][layer]);
      put(x1, my, layer_coin() ? grid[x1][y1][layer] : grid[x1][y0][layer]);
    }
    if (hx && hy) {
      const layer_keyst choices[4] = {grid[x0][my][layer], grid[x1][my][layer], grid[mx][y0][layer],
                                      grid[mx][y1][layer]};
      // The shift leaves the top two bits of a 31-bit draw, 0 to 3, picking one of the four edge
      // midpoints just set.
      put(mx, my, choices[random_draw() >> 29]);
    }
    // Cells side by side share an edge, and the later one sets that edge's inner points again from
    // its own draws, so the order of these four calls affects the result.
    copy_2d(layer, x0, mx, y0, my);
    copy_2d(layer, mx, x1, y0, my);
    copy_2d(layer, x0, mx, my, y1);
    copy_2d(layer, mx, x1, my, y1);
  }

  void build_layer_grid(int32_t layer)
  {
    // The other corners and midpoints of the square are those of its east,
    // south and south-east neighbours, which those squares read alike.
    grid[8][8][layer] = centre_point(x, y, layer);
    grid[0][0][layer] = boundary_point(x, y, layer, NORTH_WEST_CORNER);
    grid[8][0][layer] = boundary_point(x, y, layer, NORTH_MIDPOINT);
    grid[0][8][layer] = boundary_point(x, y, layer, WEST_MIDPOINT);
    grid[16][0][layer] = boundary_point(x + 1, y, layer, NORTH_WEST_CORNER);
    grid[16][8][layer] = boundary_point(x + 1, y, layer, WEST_MIDPOINT);
    grid[0][16][layer] = boundary_point(x, y + 1, layer, NORTH_WEST_CORNER);
    grid[8][16][layer] = boundary_point(x, y + 1, layer, NORTH_MIDPOINT);
    grid[16][16][layer] = boundary_point(x + 1, y + 1, layer, NORTH_WEST_CORNER);
    // North, west, east, south: the same order as in border and in the switch below.
    const int32_t edge_seeds[4] = {params.north_seed, params.west_seed, params.east_seed, params.south_seed};
    // The east and south sides use the group of the square beyond them, which is the group that
    // square uses for its own west or north side. For square 15 the east side takes group 1, not
    // 0.
    const int32_t groups[4] = {group_seed(x, y), group_seed(x, y), group_seed(x + 1, y), group_seed(x, y + 1)};
    for (int32_t side = 0; side < 4; ++side) {
      // The layer is mixed in as 10000 for layer 0 up to 50000 for layer 4, so the layers do not
      // repeat each other's draws.
      push_typed_random_seed_triple(uint32_t(edge_seeds[side]), uint32_t(groups[side]), uint32_t((layer + 1) * 10000),
                                    4 + side);
      auto point = [&](int32_t i) -> layer_keyst & {
        switch (side) {
        case 0: return grid[i][0][layer];
        case 1: return grid[0][i][layer];
        case 2: return grid[16][i][layer];
        default: return grid[i][16][layer];
        }
      };
      layer_keyst line[17];
      // The side is worked on as a copy. Its ends and middle stay fixed while the two halves
      // between them are filled.
      line[0] = point(0), line[8] = point(8), line[16] = point(16);
      copy_subdivide(line, 0, 8);
      copy_subdivide(line, 8, 16);
      for (int32_t i = 0; i <= 16; ++i) point(i) = line[i];
      // Openings are drawn after the line's coins and from the same pushed generator, so their
      // values depend on that order.
      for (int32_t i = 0; i <= 16; ++i) border[layer][side][i] = draw_opening();
      // Matches the push at the top of the loop; the interior below draws from the generator that
      // was active before.
      pop_random_generator();
    }
    // The interior starts from the sides, so all four must be complete by now.
    copy_2d(layer, 0, 8, 0, 8);
    copy_2d(layer, 8, 16, 0, 8);
    copy_2d(layer, 0, 8, 8, 16);
    copy_2d(layer, 8, 16, 8, 16);
  }

  slotst *slot(int32_t tx, int32_t ty, int32_t layer)
  {
    // Layer -1 is the surface and sits at index 0. Depths outside -1 to 4 give null, which callers
    // treat as nothing to check or write.
    if (layer < -1 || layer > 4) return nullptr;
    return &slots[tx][ty][layer + 1];
  }

  bool suitable(int32_t tx, int32_t ty, int32_t top, int32_t bottom, bool strict, bool lone)
  {
    // Only the bottom layer's slots are checked. The second half must be free; a strict kind,
    // which writes both halves there, needs the first half free as well.
    const slotst *s = slot(tx, ty, bottom);
    if (s && s->second != -1) return false;
    if (strict && s && s->first != -1) return false;
    return !(lone && has_local[tx][ty]);
  }

  void write_slots(int16_t kind, int32_t tx, int32_t ty, int32_t top, int32_t bottom)
  {
    // The two flags choose which half is written, so the 0 in an unused place is ignored and
    // another feature's code in that half is kept.
    auto set = [&](int32_t layer, int16_t first, int16_t second, bool set_first, bool set_second) {
      slotst *s = slot(tx, ty, layer);
      if (!s) return;
      if (set_first) s->first = first;
      if (set_second) s->second = second;
    };
    auto between = [&](int16_t a, int16_t b) {
      // Covers the layers strictly between the two ends: top -1 and bottom 2 write layers 1 and 0,
      // and neighbouring ends write none.
      for (int32_t layer = bottom - 1; layer > top; --layer) set(layer, a, b, true, true);
    };
    switch (kind) {
    case FEATURE_CAVE: set(bottom, 2, 1, true, true), set(top, 0, 0, true, false); break;
    // For a pit from layer 0 to layer 1, layer 1 gets 4 as its second code and layer 0 gets 3 as
    // its first.
    case FEATURE_PIT: set(bottom, 0, 4, false, true), set(top, 3, 0, true, false); break;
    case FEATURE_MAGMA_POOL: set(bottom, 0, 8, false, true), between(7, 7), set(top, 6, 0, true, false); break;
    case FEATURE_VOLCANO: set(bottom, 0, 11, false, true), between(10, 10), set(top, 9, 0, true, false); break;
    case FEATURE_DEEP_SPECIAL_TUBE:
      set(bottom, 0, 13, false, true), between(13, 13);
      // When the top is directly above the bottom there is nothing between, and both halves of the
      // top are taken.
      if (top == bottom - 1)
        set(top, 13, 14, true, true);
      else
        set(top, 12, 0, true, false);
      break;
    case FEATURE_DEEP_SURFACE_PORTAL: set(bottom, 15, 15, true, true), between(16, 16), set(top, 17, 0, true, false); break;
    default: break;
    }
  }

  feature_layer_entryst *add_entry(int32_t tx, int32_t ty)
  {
    auto *entry = new feature_layer_entryst();
    // Every new entry uses one draw, so the number of entries affects later draws from that
    // generator.
    entry->seed = int32_t(mt_genrand());
    // The record's list keeps the raw pointer. Callers go on to fill in the entry through the one
    // returned.
    r.feature_layers[tx][ty].push_back(entry);
    return entry;
  }

  bool tile_has_river(int32_t tx, int32_t ty) const
  {
    // Looks at all four edges; the far edge of the last tile is at index 16.
    return r.river_y_start[tx][ty] != -30000 || r.river_y_start[tx][ty + 1] != -30000 ||
           r.river_x_start[tx][ty] != -30000 || r.river_x_start[tx + 1][ty] != -30000;
  }

  // A tile for the feature: the summit for a volcano without a top layer,
  // else a draw in its rectangle and then anywhere; false when no tile of
  // the square will do.
  bool choose_tile(feature_initst &f, int16_t kind, int32_t top, int32_t bottom, int32_t &tx, int32_t &ty)
  {
    // Cave and portal write both halves of the bottom slot. A feature with -1 at either end must
    // have its tile free of others like it.
    const bool strict = kind == FEATURE_CAVE || kind == FEATURE_DEEP_SURFACE_PORTAL;
    const bool lone = top == -1 || bottom == -1;
    int32_t x0 = f.area_x_min, y0 = f.area_y_min, x1 = f.area_x_max, y1 = f.area_y_max;
    if (kind == FEATURE_VOLCANO && top == -1) {
      if (suitable(rivers.summit_x, rivers.summit_y, top, bottom, strict, lone)) {
        tx = rivers.summit_x, ty = rivers.summit_y;
        return true;
      }
      // When the summit tile is taken, the rectangle becomes the 3 by 3 block around it, cut to
      // the square: a summit at 0 gives 0 to 1.
      x0 = std::max(0, rivers.summit_x - 1), x1 = std::min(15, rivers.summit_x + 1);
      y0 = std::max(0, rivers.summit_y - 1), y1 = std::min(15, rivers.summit_y + 1);
    }
    // -1 means the feature has no rectangle of its own, and the search goes straight to the whole
    // square.
    if (x0 != -1) {
      tx = x0 + int32_t(random_below(uint32_t(x1 - x0 + 1)));
      ty = y0 + int32_t(random_below(uint32_t(y1 - y0 + 1)));
      // A single try in the rectangle. The range is tested first, since suitable uses the tile as
      // an index.
      if (tx >= 0 && tx < 16 && ty >= 0 && ty < 16 && suitable(tx, ty, top, bottom, strict, lone)) return true;
    }
    for (int32_t draw = 0; draw < FEATURE_DRAW_LIMIT; ++draw) {
      tx = int32_t(random_below(16));
      ty = int32_t(random_below(16));
      if (suitable(tx, ty, top, bottom, strict, lone)) return true;
    }
    // Random draws keep missing: take the first suitable tile, if any.
    for (tx = 0; tx < 16; ++tx)
      for (ty = 0; ty < 16; ++ty)
        if (suitable(tx, ty, top, bottom, strict, lone)) return true;
    return false;
  }

  void place_local_features()
  {
    // The slots must be empty before the first feature is placed, because choose_tile reads them
    // to see what is taken.
    if (params.with_all_layers)
      for (auto &column : slots)
        for (auto &tile : column)
          for (slotst &s : tile) s = {};
    const size_t cx = size_t(x >> 4), cy = size_t(y >> 4);
    if (cx >= data.chunk_index.size() || cy >= data.chunk_index[cx].size()) return;
    chunk_index_entryst *chunk = data.chunk_index[cx][cy];
    if (!chunk) return;
    // The square's descriptions come from its feature block, made the first
    // time the square's details are.
    load_feature_file(data, *chunk);
    // Held by reference so that the loop below sees the descriptions generated when the list was
    // empty.
    auto &list = chunk->block->square_list(x, y);
    if (list.empty()) generate_square_features(data, *chunk->block, x, y);
    for (size_t i = 0; i < list.size(); ++i) {
      feature_initst &f = *list[i];
      const int16_t kind = f.get_type();
      // The river is not given a tile but gets an entry on each tile with a river edge. It is
      // handled even when only one layer is made.
      if (kind == FEATURE_OUTDOOR_RIVER) {
        f.make_feature();
        int32_t river_tiles = 0;
        for (int32_t tx = 0; tx < 16; ++tx)
          for (int32_t ty = 0; ty < 16; ++ty)
            if (tile_has_river(tx, ty)) {
              add_entry(tx, ty)->local_feature = int16_t(i);
              has_local[tx][ty] = true;
              ++river_tiles;
            }
        // The river's wildlife grows with the stretch of it in this square.
        f.generate_populations(x, y, river_tiles, 0, 0);
        f.apply_alterations();
        continue;
      }
      // The other kinds need all layers, as they may reach any of them.
      if (kind < FEATURE_CAVE || kind > FEATURE_DEEP_SURFACE_PORTAL || !params.with_all_layers) continue;
      f.make_feature();
      const int32_t top = f.top_layer_depth, bottom = f.bottom_layer_depth;
      int32_t tx = 0, ty = 0;
      if (!choose_tile(f, kind, top, bottom, tx, ty)) {
        errorlog_write_string("No room for local feature " + std::to_string(i) + " in square " + std::to_string(x) +
                              " " + std::to_string(y));
        continue;
      }
      feature_layer_entryst *entry = add_entry(tx, ty);
      // The entry stores the place in the square's list, and the map display looks the feature up
      // by it, so the list's order must not change afterwards.
      entry->local_feature = int16_t(i);
      entry->layer_ref = int16_t(top);
      if (top == -1 || bottom == -1) has_local[tx][ty] = true;
      // Must come before the next feature's choice, which relies on these marks.
      write_slots(kind, tx, ty, top, bottom);
      // Depths are passed shifted by one, so the surface's -1 becomes 0.
      f.generate_populations(x, y, kind == FEATURE_DEEP_SURFACE_PORTAL ? 10 : 1, top + 1, bottom + 1);
      f.apply_alterations();
    }
  }

  void apply_opening(const openingst &o, int16_t &from, int16_t &to, int16_t &depth_from, int16_t &depth_to)
  {
    from = o.pos_from, to = o.pos_to, depth_from = o.depth_from, depth_to = o.depth_to;
  }

  void make_layer_entries(int32_t layer)
  {
    std::vector<int32_t> features;
    std::vector<layer_keyst> pairs;
    // Every grid point is a copy of one of these nine, so they are enough to find all regions and
    // keys on the layer. Each is listed once.
    for (int32_t px : {0, 8, 16})
      for (int32_t py : {0, 8, 16}) {
        const layer_keyst &k = grid[px][py][layer];
        if (k.feature == -1) continue;
        if (std::find(features.begin(), features.end(), k.feature) == features.end()) features.push_back(k.feature);
        if (std::find(pairs.begin(), pairs.end(), k) == pairs.end()) pairs.push_back(k);
      }
    // Drawn for all 256 tiles, including those without a layer, so the number of draws here is the
    // same for every square.
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        inner_a[tx][ty] = draw_opening();
        inner_b[tx][ty] = draw_opening();
      }
    // Pointers left from the previous layer must go, or its entries would receive this layer's
    // liquids.
    for (auto &column : layer_entry) std::fill(std::begin(column), std::end(column), nullptr);
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        const layer_keyst &k = grid[tx][ty][layer];
        const world_underground_regionst *g = feature(k.feature);
        // A point without a layer gets no entry, and its layer_entry stays null for the passes
        // below.
        if (!g) continue;
        feature_layer_entryst *e = add_entry(tx, ty);
        layer_entry[tx][ty] = e;
        e->global_feature = k.feature;
        e->global_square = k.square;
        const slotst &s = slots[tx][ty][layer + 1];
        e->slot_upper = s.first;
        e->slot_lower = s.second;
        // Both ends are included: an openness of 20 to 60 adds a draw below 41, giving 20 at the
        // least and 60 at the most.
        e->range_a = int16_t(g->openness_min + int32_t(random_below(uint32_t(g->openness_max - g->openness_min + 1))));
        e->range_b = int16_t(g->passage_density_min +
                             int32_t(random_below(uint32_t(g->passage_density_max - g->passage_density_min + 1))));
        e->layer_ref = g->depth;
        // Two tiles share one opening per edge: the west side of tile (3, 5) is inner_b[2][5],
        // which is also the east side of tile (2, 5). Tiles on the square's edge use the border
        // openings instead.
        apply_opening(tx == 0 ? border[layer][1][ty] : inner_b[tx - 1][ty], e->open_w_from, e->open_w_to,
                      e->depth_w_from, e->depth_w_to);
        apply_opening(tx == 15 ? border[layer][2][ty] : inner_b[tx][ty], e->open_e_from, e->open_e_to, e->depth_e_from,
                      e->depth_e_to);
        apply_opening(ty == 0 ? border[layer][0][tx] : inner_a[tx][ty - 1], e->open_n_from, e->open_n_to,
                      e->depth_n_from, e->depth_n_to);
        apply_opening(ty == 15 ? border[layer][3][tx] : inner_a[tx][ty], e->open_s_from, e->open_s_to, e->depth_s_from,
                      e->depth_s_to);
        // The index must fit both height lists. Otherwise the problem is logged and the entry
        // stays, without heights from this region.
        if (k.square >= 0 && size_t(k.square) < g->square_min_z.size() && size_t(k.square) < g->square_max_z.size()) {
          e->z_bottom = g->square_min_z[size_t(k.square)];
          e->z_top = g->square_max_z[size_t(k.square)];
        } else {
          errorlog_write("Feature layer square index out of range; save corrupted?");
        }
      }
    for (int32_t index : features) {
      const world_underground_regionst *g = feature(index);
      if (!g) continue;
      if (g->type == UNDERGROUND_MAGMA_SEA) {
        for (int32_t tx = 0; tx < 16; ++tx)
          for (int32_t ty = 0; ty < 16; ++ty)
            if (layer_entry[tx][ty] && grid[tx][ty][layer].feature == index) {
              layer_entry[tx][ty]->liquid_kind = 0x200000;
              // 0 only marks the tile as wet; the last pass replaces it with the real level.
              layer_entry[tx][ty]->liquid_z = 0;
            }
        continue;
      }
      if (g->water <= 0) continue;
      std::vector<feature_layer_entryst *> candidates;
      for (int32_t tx = 0; tx < 16; ++tx)
        for (int32_t ty = 0; ty < 16; ++ty) {
          if (!layer_entry[tx][ty] || grid[tx][ty][layer].feature != index) continue;
          // Only tiles whose first slot is free or holds one of these codes may take water.
          const int16_t first = slots[tx][ty][layer + 1].first;
          if (first == -1 || first == 2 || first == 7 || first == 10 || (first >= 12 && first <= 16))
            candidates.push_back(layer_entry[tx][ty]);
        }
      if (candidates.empty()) continue;
      // Water is a percentage: 150 candidates at 30 give 45 wet tiles. Two candidates at 30 round
      // down to 0 and are raised to 1.
      int32_t wanted = int32_t(candidates.size()) * g->water / 100;
      if (wanted == 0) wanted = 1;
      std::vector<bool> taken(candidates.size(), false);
      size_t taken_count = 0;
      // A tile picked twice costs a draw but is not counted. The second test ends the loop when
      // all are taken, even if water is above 100.
      while (wanted > 0 && taken_count < candidates.size()) {
        const size_t pick = random_below(uint32_t(candidates.size()));
        if (taken[pick]) continue;
        taken[pick] = true;
        ++taken_count;
        --wanted;
        candidates[pick]->liquid_kind = 0;
        candidates[pick]->liquid_z = 0;
      }
    }
    for (const layer_keyst &k : pairs) {
      const world_underground_regionst *g = feature(k.feature);
      if (!g) continue;
      if (k.square < 0 || size_t(k.square) >= g->square_min_z.size() || size_t(k.square) >= g->square_max_z.size()) {
        errorlog_write("Feature layer index too high for a liquid connection; save corrupted?");
        continue;
      }
      const int32_t top = g->square_max_z[size_t(k.square)], bottom = g->square_min_z[size_t(k.square)];
      // One level for all tiles with the same key: the bottom or one above it, but never over the
      // top. With both at 10 it is 10.
      int32_t level = std::min(top, bottom + int32_t(random_below(2)));
      if (g->type == UNDERGROUND_MAGMA_SEA) level = top;
      for (int32_t tx = 0; tx < 16; ++tx)
        for (int32_t ty = 0; ty < 16; ++ty) {
          feature_layer_entryst *e = layer_entry[tx][ty];
          // Only tiles marked wet above still hold 0, so dry tiles and those already given a level
          // are passed over.
          if (!e || !(grid[tx][ty][layer] == k) || e->liquid_z != 0) continue;
          e->liquid_z = int16_t(level);
          // The scan goes upward in x and y, so west and north tiles with the same key already
          // have their level when compared.
          feature_layer_entryst *west = tx > 0 ? layer_entry[tx - 1][ty] : nullptr;
          if (west && west->liquid_kind == e->liquid_kind && west->liquid_z == e->liquid_z) {
            // Both tiles record the link, each with its own flag: 2 and 3 for west and east, 0 and
            // 1 for north and south.
            e->links.set_flag(2);
            west->links.set_flag(3);
          }
          feature_layer_entryst *north = ty > 0 ? layer_entry[tx][ty - 1] : nullptr;
          if (north && north->liquid_kind == e->liquid_kind && north->liquid_z == e->liquid_z) {
            e->links.set_flag(0);
            north->links.set_flag(1);
          }
        }
    }
  }

  void mark_tiles()
  {
    if (data.constructions && !data.constructions->square_grid.empty()) {
      // Here x is the outer part of the index: with 9 chunk rows, square (35, 20) is at 2 * 9 + 1
      // = 19.
      const size_t index = size_t(x >> 4) * size_t(data.constructions->chunk_rows) + size_t(y >> 4);
      if (index < data.constructions->square_grid.size()) {
        const auto &list = data.constructions->square_grid[index];
        for (int32_t tx = 0; tx < 16; ++tx)
          for (int32_t ty = 0; ty < 16; ++ty)
            for (size_t i = list.size(); i-- > 0;) {
              const world_construction_squarest *sq = list[i];
              // A list covers 16 by 16 squares, so pieces of other squares are skipped, as are
              // those whose construction cannot be found.
              if (sq->x != x || sq->y != y || !data.constructions->find_world_construction(sq->construction_id))
                continue;
              bool listed = false;
              for (size_t k = 0; k < sq->tile_x.size() && k < sq->tile_y.size(); ++k)
                listed = listed || (sq->tile_x[k] == tx && sq->tile_y[k] == ty);
              if (!listed) continue;
              r.tile_flags[tx][ty] |= MID_TILE_HAS_CONSTRUCTION;
              // One piece is enough to mark the tile.
              break;
            }
      }
    }
    for (const world_sitest *site : data.sites) {
      if (site->pos_x != x || site->pos_y != y) continue;
      // Only types 2 and 7 to 10 mark their tiles.
      if (site->type != 2 && (site->type < 7 || site->type > 10)) continue;
      for (int32_t gx = site->global_x1; gx <= site->global_x2; ++gx)
        for (int32_t gy = site->global_y1; gy <= site->global_y2; ++gy) {
          const int32_t tx = gx - x * 16, ty = gy - y * 16;
          // The footprint may run over the square's border, so tiles outside it are dropped before
          // the flags are indexed. With x 3, global 50 is tile 2.
          if (tx >= 0 && tx < 16 && ty >= 0 && ty < 16) r.tile_flags[tx][ty] |= MID_TILE_IN_SITE;
        }
    }
  }
};

}  // namespace

void generate_region_details_layers(world_datast &data, region_detailsst &record, const region_details_paramsst &params,
                                    const region_rivers_resultst &rivers)
{
  // The stage's arrays take tens of kilobytes, so it is kept on the heap and freed on return.
  auto stage = std::make_unique<layer_stagest>(data, record, params, rivers);
  if (params.with_layers && !data.chunk_index.empty()) {
    // Without with_all_layers only layer 0's grid is built; river entries can still be added, but
    // no layer entries are made.
    const int32_t layers = params.with_all_layers ? LAYER_COUNT : 1;
    for (int32_t layer = 0; layer < layers; ++layer) stage->build_layer_grid(layer);
    stage->place_local_features();
    if (params.with_all_layers)
      for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) stage->make_layer_entries(layer);
  }
  // Runs even when no layers were asked for, since these marks use only constructions and sites.
  stage->mark_tiles();
}
