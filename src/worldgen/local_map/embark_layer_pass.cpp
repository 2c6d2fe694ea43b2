// Step 8 of an embark tile build: every tile of the range gets its layer
// index and owner in the designation word; in full mode also its tile type:
// wall below the ground, the surface (grass, soil or stone floor, ramp, ice,
// lake or sea bottom) on it, open above. In band mode the walls below the
// ground are filled, the Underworld's material continued downward where it
// lies above.

#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/tile_material.h"
#include "world/tile_operations.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Rebuilds the tiles of the build's extent from the survey's neighbour records and the grids of
// owners and surface heights, using the pickers and the two ocean functions to choose tile ids.
// Each z level of a block column is finished before the next one up, and the pass leans on that: a
// tile above ground looks at the finished tile below it, while band mode looks up at tiles not yet
// rewritten. What it learns on the way, the biome grid, the lowest surface and whether the
// Underworld was met, goes to build.layers for later steps.
constexpr uint32_t ABOVE_GROUND_BITS = 0x4000 | 0x10000;
constexpr uint32_t OCCUPANCY_BARE_SURFACE = 0x8000;

// Dividing a draw below 2^31 by 2^29 gives 0 to 3 evenly.
uint32_t pick4() { return random_draw() / 536870912u; }

// Remembers how a land surface was made, as only a grass one can later be turned bare in dry or
// rocky biomes.
enum class surface_mark { grass, stone, soil };

}  // namespace

// The six pickers from here to random_mineral_floor_tiletype each return one of four ids in a row
// from their base, here 332 to 335.
uint16_t random_layer_floor_tiletype() { return uint16_t(332 + pick4()); }
uint16_t random_layer_floor_b_tiletype() { return uint16_t(401 + pick4()); }
uint16_t random_soil_floor_tiletype() { return uint16_t(348 + pick4()); }
uint16_t random_family_b_floor_tiletype() { return uint16_t(336 + pick4()); }
uint16_t random_family_c_floor_tiletype() { return uint16_t(340 + pick4()); }
uint16_t random_mineral_floor_tiletype() { return uint16_t(437 + pick4()); }

uint16_t random_vegetated_floor_tiletype()
{
  // Eight outcomes over two separate runs of ids: k from 0 to 3 gives 344 to 347, and k from 4 to
  // 7 gives 394 to 397. A draw of 1500000000 gives k = 5 and so 395.
  const uint32_t k = random_draw() / 268435456u;
  return uint16_t(k < 4 ? 344 + k : 394 + (k - 4));
}

uint16_t random_vegetated_ramp_tiletype() { return (random_draw() >> 30) & 1 ? 232 : 231; }

// Draws among the four shares as weights. The first gives a soil ramp, 237, and the other three
// the same stone ramp, 233. With shares 2, 3, 1, 4 and k = 7, rest is 5, which passes 3 and 1 and
// falls in the last share, so stone. A total of zero or less ends in soil.
void ocean_ramp_from_shares(const region_detailsst &shares, uint16_t &tiletype, int32_t &layer, int32_t soil_layer,
                            int32_t stone_layer)
{
  const int16_t *s = shares.ocean_share;
  const int32_t total = s[0] + s[1] + s[2] + s[3];
  const int32_t k = total >= 2 ? int32_t(random_below(uint32_t(total))) : 0;
  if (k < s[0] || total <= 0) {
    tiletype = 237, layer = soil_layer;
    return;
  }
  const int32_t rest = k - s[0];
  if (rest < s[1] || rest - s[1] < s[2] || rest - s[1] - s[2] < s[3]) tiletype = 233, layer = stone_layer;
}

// Works like the ramp choice with the shore vegetation as a fifth weight. With shares 2, 3, 1, 4
// and vegetation 5, k = 12 leaves k1 = 10; taking off 3, 1 and 4 leaves 2, below 5, so the tile is
// 19.
void ocean_floor_from_shares(const region_detailsst &shares, uint16_t &tiletype, int32_t &layer, int32_t soil_layer,
                             int32_t stone_layer)
{
  const int16_t *s = shares.ocean_share;
  const int32_t four = s[0] + s[1] + s[2] + s[3];
  const int32_t total = four + shares.ocean_shore_vegetation;
  const int32_t k = total >= 2 ? int32_t(random_below(uint32_t(total))) : 0;
  if (k < s[0] || total <= 0) {
    tiletype = uint16_t(352 + pick4()), layer = soil_layer;
    return;
  }
  const int32_t k1 = k - s[0];
  if (k1 < s[1]) {
    tiletype = random_layer_floor_b_tiletype(), layer = stone_layer;
  } else if (k1 - s[1] < s[2]) {
    tiletype = random_layer_floor_tiletype(), layer = stone_layer;
  } else if (k1 - s[1] - s[2] < s[3]) {
    tiletype = 398, layer = stone_layer;
  } else if (k1 - s[1] - s[2] - s[3] < shares.ocean_shore_vegetation) {
    tiletype = 19;
    // The vegetation share names no layer, so a second draw over the first four shares picks soil
    // or stone for it.
    const int32_t k2 = four >= 2 ? int32_t(random_below(uint32_t(four))) : 0;
    if (k2 < s[0] || four <= 0)
      layer = soil_layer;
    else if (k2 - s[0] < s[1] + s[2] + s[3])
      layer = stone_layer;
  }
}

void run_layer_and_surface_pass(embark_buildst &build)
{
  worldst &world = build.world;
  const world_datast &data = build.data;
  const embark_surveyst &sv = build.survey;
  const embark_gridsst &g = build.grids;
  const embark_extentst &e = build.extent;
  embark_layer_resultst &out = build.layers;
  const bool full = build.request.full != 0;
  out.lowest_surface = -1;
  out.met_underworld = false;
  for (int32_t bx = e.first_block_x; bx <= e.last_block_x; ++bx)
    for (int32_t by = e.first_block_y; by <= e.last_block_y; ++by) {
      if (bx < 0 || by < 0 || bx >= world.block_count_x || by >= world.block_count_y) continue;
      map_block_columnst *column = world.column_index[size_t(bx) * size_t(world.block_count_y) + size_t(by)];
      if (!column) continue;
      for (int32_t z = e.z_low; z <= e.z_high; ++z) {
        const int32_t lz = z - world.region_z;
        map_blockst *block = world.get_map_block(int16_t(bx * 16), int16_t(by * 16), int16_t(lz));
        if (!block) continue;
        for (int32_t lx = 0; lx < 16; ++lx)
          for (int32_t ly = 0; ly < 16; ++ly) {
            const int32_t x = bx * 16 + lx, y = by * 16 + ly;
            const int32_t dx = x - sv.origin_x, dy = y - sv.origin_y;
            if (dx < 0 || dx > 47 || dy < 0 || dy > 47) continue;
            // Owners 0 to 8 name a neighbour record; a higher value falls back to 4, the tile's
            // own.
            const int32_t o = g.owner[dx][dy] < 9 ? g.owner[dx][dy] : 4;
            const embark_neighbourst &n = sv.neighbours[o];
            const int32_t b = n.biome;
            out.biome[dx][dy] = b;
            const int32_t s = g.surface[dx][dy];
            if (s == z) column->ground_level[lx][ly] = uint16_t(z);
            uint32_t &d = block->designation[lx][ly];
            // Assigned, not merged: this wipes the tile's earlier designation bits, so the layer
            // index and the above-ground bits have to be set after it.
            d = uint32_t(o) << DESIG_BIOME_SHIFT;
            for (int32_t k = 0; k < 9; ++k) block->biome_offsets[k] = int8_t(sv.neighbours[k].biome_offset);
            if (out.lowest_surface == -1 || s < out.lowest_surface) out.lowest_surface = s;
            // Layers run from the top down, and the first whose bottom is at or below z wins. With
            // bottoms 95, 80 and 40, z = 85 gives layer 1; z = 30 is below all of them and keeps
            // the last, 2.
            int32_t layer = n.layer_count - 1;
            for (int32_t l = 0; l < n.layer_count; ++l)
              if (z >= n.layer_bottom[l]) {
                layer = l;
                break;
              }
            set_layer_index(*block, lx, ly, layer);
            uint16_t &tile = block->tiletype[lx][ly];
            // Builds ground from the layer index just set: wall 215 where the layer's material is
            // not soil, 261 where it is. Soil under a glacier is instead given a floor or open
            // tile, by its height against stone_top, and then frozen.
            auto wall_by_material = [&]() {
              if (!inorganic_is_soil(world, block->get_layer_material(int16_t(lx), int16_t(ly)))) {
                tile = 215;
              } else if (b == BIOME_TYPE_GLACIER) {
                tile = z <= n.stone_top + 1 ? random_layer_floor_tiletype() : uint16_t(32);
                freeze_tile(world, int16_t(x), int16_t(y), int16_t(lz), 0, 360);
              } else {
                tile = 261;
              }
            };
            if (!full) {
              if (z >= s) {
                d |= ABOVE_GROUND_BITS;
                continue;
              }
              bool found = false;
              // Searches upward for a feature tile below the surface. Missing blocks, unmarked
              // tiles and out-of-range indices are passed over, but the first valid region that is
              // not the Underworld ends the search, and an ordinary wall is built.
              for (int32_t up = lz + 1; up < s - world.region_z && up < world.map_size_z; ++up) {
                map_blockst *above = world.get_map_block(int16_t(x), int16_t(y), int16_t(up));
                if (!above || !(above->designation[lx][ly] & DESIG_GLOBAL_FEATURE)) continue;
                const int32_t index = above->global_feature;
                if (index < 0 || size_t(index) >= data.underground_regions.size()) continue;
                if (data.underground_regions[size_t(index)]->type != UNDERGROUND_UNDERWORLD) break;
                if (above->tiletype[lx][ly] == 42)
                  tile = 42;
                else
                  place_vein_wall(world, int16_t(x), int16_t(y), int16_t(lz),
                                  above->get_layer_material(int16_t(lx), int16_t(ly)), 0);
                // Also keeps place_minerals from adding anything to this build.
                out.met_underworld = true;
                found = true;
                break;
              }
              if (!found) wall_by_material();
              continue;
            }
            if (z < s) {
              wall_by_material();
              continue;
            }
            if (z > s) {
              d |= ABOVE_GROUND_BITS;
              map_blockst *below = world.get_map_block(int16_t(x), int16_t(y), int16_t(lz - 1));
              if (below && tiletype_in_class(below->tiletype[lx][ly], TTC_FAMILY_E)) tile = 1;
              else tile = 32;
              continue;
            }
            bool ramp = false;
            for (int32_t ox = -1; ox <= 1 && !ramp; ++ox)
              for (int32_t oy = -1; oy <= 1 && !ramp; ++oy) {
                if (ox == 0 && oy == 0) continue;
                const int32_t nx = dx + ox, ny = dy + oy;
                if (nx < 0 || nx > 47 || ny < 0 || ny > 47) continue;
                // Only a neighbour exactly one level higher makes a ramp: at surface 100, one at
                // 101 does and one at 102 does not. Neighbours outside the grid are ignored.
                ramp = g.surface[nx][ny] == z + 1;
              }
            d |= ABOVE_GROUND_BITS;
            if (biome_is_lake(b)) {
              tile = ramp ? 237 : random_soil_floor_tiletype();
              set_layer_index(*block, lx, ly, n.top_soil_layer);
              continue;
            }
            if (biome_is_ocean(b)) {
              // Without the owner's weights the tile stays as made so far.
              if (const region_detailsst *shares = n.biome_details) {
                if (ramp)
                  ocean_ramp_from_shares(*shares, tile, layer, n.top_soil_layer, n.top_stone_layer);
                else
                  ocean_floor_from_shares(*shares, tile, layer, n.top_soil_layer, n.top_stone_layer);
                set_layer_index(*block, lx, ly, layer);
              }
              continue;
            }
            surface_mark mark = surface_mark::soil;
            // Nine in ten surface tiles start as grass. Of the rest nine in ten are stone, so
            // about 9 percent stone and 1 percent soil overall; in mountains the whole remaining
            // tenth is stone.
            if (random_below(10) != 0) {
              tile = ramp ? random_vegetated_ramp_tiletype() : random_vegetated_floor_tiletype();
              set_layer_index(*block, lx, ly, n.top_soil_layer);
              mark = surface_mark::grass;
            } else if (random_below(10) != 0 || b == BIOME_TYPE_MOUNTAIN) {
              if (ramp)
                tile = 233;
              else if (random_below(2) != 0 || b == BIOME_TYPE_MOUNTAIN)
                tile = random_below(10) != 0 ? random_layer_floor_tiletype() : uint16_t(398);
              else
                tile = random_layer_floor_b_tiletype();
              set_layer_index(*block, lx, ly, n.top_stone_layer);
              block->occupancy[lx][ly] |= OCCUPANCY_BARE_SURFACE;
              mark = surface_mark::stone;
            } else {
              tile = ramp ? 237 : random_soil_floor_tiletype();
              set_layer_index(*block, lx, ly, n.top_soil_layer);
              block->occupancy[lx][ly] |= OCCUPANCY_BARE_SURFACE;
            }
            auto glacier = [&]() {
              tile = z <= n.stone_top + 1 ? random_layer_floor_tiletype() : uint16_t(32);
              freeze_tile(world, int16_t(x), int16_t(y), int16_t(lz), 0, ramp ? 241 : 255);
              set_layer_index(*block, lx, ly, n.top_stone_layer);
              block->occupancy[lx][ly] |= OCCUPANCY_BARE_SURFACE;
            };
            if (b == BIOME_TYPE_GLACIER) {
              glacier();
              continue;
            }
            if (mark != surface_mark::grass) continue;
            const bool rocky = b == BIOME_TYPE_DESERT_BADLAND || b == BIOME_TYPE_DESERT_ROCK ||
                               b == BIOME_TYPE_MOUNTAIN || b == BIOME_TYPE_TUNDRA;
            if (rocky || b == BIOME_TYPE_DESERT_SAND) {
              const int32_t t = int32_t(random_below(100));
              // Each point of vegetation keeps 5 percent of the grass below elevation 183: a value
              // of 8 keeps about 40 in 100 tiles, and 20 or more keeps them all. From 183 up the
              // grass goes whatever the vegetation.
              if (t < n.vegetation * 5 && n.elevation < 183) continue;
              if (b == BIOME_TYPE_DESERT_SAND || (random_below(4) != 0 && b != BIOME_TYPE_MOUNTAIN)) {
                tile = ramp ? 237 : random_soil_floor_tiletype();
              } else if (ramp) {
                tile = 233;
              } else if (random_below(2) != 0 || b == BIOME_TYPE_MOUNTAIN) {
                tile = random_below(10) != 0 ? random_layer_floor_tiletype() : uint16_t(398);
              } else {
                tile = random_layer_floor_b_tiletype();
              }
              set_layer_index(*block, lx, ly, n.top_soil_layer);
              block->occupancy[lx][ly] |= OCCUPANCY_BARE_SURFACE;
            }
          }
      }
    }
}
