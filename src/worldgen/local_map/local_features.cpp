/*
 * Cuts vertical shafts through an embark tile between its cavern layers. Both carvers take a
 * random closed outline from draw_feature_loop, fill it row by row into a 48 x 48 footprint, then
 * go column by column, turning absolute layer heights into local levels by subtracting the site's
 * z_origin. Tiles are written through tile_writerst, which adds the tile's map offset and ends
 * each write with sealing and feature marks. The magma carver also works out a fill level before
 * it writes and stores it on the feature after the last tile.
 */
#include "worldgen/local_map/local_features.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/world_features.h"

namespace local_feature_carving {
namespace {

// Stands for a grid cell without a height and, in the bounding box, for a loop that left no cell
// on the tile.
constexpr int16_t NONE = -30000;
constexpr uint16_t OPEN_SPACE = 32;
constexpr uint16_t LAVA_FLOW = 260;
constexpr uint16_t LAVA_STONE_WALL = 327;
constexpr uint32_t BLOCK_HOLDS_MAGMA_POOL = 1024;
constexpr uint32_t BLOCK_HOLDS_VOLCANO = 2048;

// Guards the index into the per-layer arrays, which the carvers read without a further check; -1
// for no layer fails it too.
bool layer_number(int32_t n) { return n >= 0 && n <= 4; }

bool is_open_tile(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// The three writes every carved tile gets, with the liquid set between the
// tile type and the sealing when the carver asks for one.
struct tile_writerst {
  worldst &world;
  const deep_feature_sitest &site;

  // x and y are relative to the embark tile while z is already a local map level, so only the
  // first two get an offset. The liquid bits stay untouched here.
  void write(int32_t x, int32_t y, int32_t z, uint16_t tile)
  {
    const int16_t mx = int16_t(site.x0 + x), my = int16_t(site.y0 + y), mz = int16_t(z);
    map_set_tiletype(world, mx, my, mz, tile);
    seal_and_mark(mx, my, mz);
  }

  void write_liquid(int32_t x, int32_t y, int32_t z, uint16_t tile, uint8_t depth, uint32_t kind)
  {
    const int16_t mx = int16_t(site.x0 + x), my = int16_t(site.y0 + y), mz = int16_t(z);
    map_set_tiletype(world, mx, my, mz, tile);
    set_tile_liquid_bits(world, mx, my, mz, depth, kind);
    seal_and_mark(mx, my, mz);
  }

  uint16_t read(int32_t x, int32_t y, int32_t z) const
  {
    return world.get_tiletype(int16_t(site.x0 + x), int16_t(site.y0 + y), int16_t(z));
  }

  // The flags belong to the whole block, so the bits are added to those already there; where the
  // map has no block nothing happens.
  void or_block_flags(int32_t x, int32_t y, int32_t z, uint32_t bits)
  {
    if (map_blockst *b = world.get_map_block(int16_t(site.x0 + x), int16_t(site.y0 + y), int16_t(z))) b->flags |= bits;
  }

private:
  void seal_and_mark(int16_t x, int16_t y, int16_t z)
  {
    seal_around_carved_tile(world, x, y, z, site.box);
    set_tile_feature_marks(world, x, y, z, site.local_feature, site.global_feature, site.global_square,
                           site.layer_ref);
  }
};

}  // namespace
}  // namespace local_feature_carving


void draw_feature_loop(uint8_t (&grid)[48][48], int16_t &min_x, int16_t &max_x, int16_t &min_y, int16_t &max_y)
{
  using namespace local_feature_carving;
  std::fill(&grid[0][0], &grid[0][0] + 48 * 48, uint8_t(0));
  // Each coordinate takes its own draw, west, north, east, south in turn.
  int16_t r[8];
  // Draws of 0 to 4 put the west point at x 4..8, y 22..26 and the east point at x 40..44, y
  // 22..26. The order of the draws decides which number lands in which coordinate, so reordering
  // them changes the shape a seed gives.
  for (int16_t &v : r) v = int16_t(random_below(5));
  const int16_t wx = int16_t(4 + r[0]), wy = int16_t(22 + r[1]);
  const int16_t nx = int16_t(22 + r[2]), ny = int16_t(4 + r[3]);
  const int16_t ex = int16_t(44 - r[4]), ey = int16_t(22 + r[5]);
  const int16_t sx = int16_t(22 + r[6]), sy = int16_t(44 - r[7]);
  // Each walk starts one cell beside the corner the last one ended on, so
  // the loop closes without doubling back.
  std::vector<int16_t> xs, ys;
  random_monotone_path(nullptr, xs, ys, wx, wy, nx, ny);
  random_monotone_path(nullptr, xs, ys, int16_t(nx + 1), ny, ex, ey);
  random_monotone_path(nullptr, xs, ys, ex, int16_t(ey + 1), int16_t(sx + 1), sy);
  random_monotone_path(nullptr, xs, ys, sx, sy, wx, int16_t(wy + 1));
  min_x = max_x = min_y = max_y = NONE;
  // The points of all four walks are read in one go, so the walks must add to the shared vectors.
  // Points off the tile are dropped before they index the grid; if none remains the bounds stay
  // NONE, which both carvers test through min_x.
  for (size_t i = xs.size(); i-- > 0;) {
    const int16_t x = xs[i], y = ys[i];
    if (x < 0 || x > 47 || y < 0 || y > 47) continue;
    grid[x][y] = 1;
    if (min_x == NONE || x < min_x) min_x = x;
    if (max_x == NONE || x > max_x) max_x = x;
    if (min_y == NONE || y < min_y) min_y = y;
    if (max_y == NONE || y > max_y) max_y = y;
  }
}

void carve_pit_shaft(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                     int32_t upper, int32_t lower)
{
  using namespace local_feature_carving;
  // A pit open to the surface or to no lower layer has no grids to read.
  if (!layer_number(upper) || !layer_number(lower)) return;
  uint8_t footprint[48][48];
  int16_t min_x, max_x, min_y, max_y;
  draw_feature_loop(footprint, min_x, max_x, min_y, max_y);
  if (min_x == NONE) return;
  // Fills each row from its first to its last loop cell: cells at x 10 and 30 open 10..30,
  // including any dent of the loop between them. A row without loop cells keeps first at -1 and is
  // skipped.
  for (int32_t y = min_y; y <= max_y; ++y) {
    int32_t first = -1, last = -1;
    for (int32_t x = min_x; x <= max_x; ++x)
      if (footprint[x][y] == 1) {
        if (first < 0) first = x;
        last = x;
      }
    for (int32_t x = first; first >= 0 && x <= last; ++x) footprint[x][y] = 1;
  }
  tile_writerst writer{world, site};
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      if (footprint[x][y] != 1) continue;
      // A column without its own height falls back to the layer's overall bound. With a ceiling of
      // 100, a floor of 115 and z_origin 60 the column runs from 40 to 55, both ends included; a
      // bottom above the top writes nothing.
      const int16_t ceiling = layers.layer_ceiling_grid[lower][x][y], floor = layers.layer_floor_grid[upper][x][y];
      const int32_t bottom = (ceiling != NONE ? ceiling : layers.layer_z_top[lower]) - site.z_origin;
      const int32_t top = (floor != NONE ? floor : layers.layer_z_bottom[upper]) - site.z_origin;
      for (int32_t z = bottom; z <= top; ++z) {
        if (z == bottom) {
          // The lowest tile becomes a floor when the tile under it has one of these two types;
          // otherwise it is opened like the rest.
          const uint16_t below = writer.read(x, y, z - 1);
          writer.write(x, y, z, below == 215 || below == 436 ? random_layer_floor_tiletype() : OPEN_SPACE);
        } else {
          writer.write(x, y, z, OPEN_SPACE);
        }
      }
    }
}

void carve_magma_shaft(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                       const int16_t (&surface)[49][49], feature_initst &feature, int32_t upper, int32_t lower)
{
  using namespace local_feature_carving;
  // The shaft rises from a layer's grids; damaged feature data naming no
  // layer below (or a layer above that does not exist) has nothing to carve.
  if (!layer_number(lower) || (upper != -1 && !layer_number(upper))) {
    errorlog_write_string("magma feature with layer numbers " + std::to_string(upper) + " and " +
                          std::to_string(lower) + " left uncarved");
    return;
  }
  const int32_t zo = site.z_origin;
  uint8_t shape[48][48];
  int16_t min_x, max_x, min_y, max_y;
  draw_feature_loop(shape, min_x, max_x, min_y, max_y);
  if (min_x == NONE) return;
  // Rows are scanned before they are filled, so only the loop itself counts
  // for the lowest ground, and the rim is what stays of the ring marked
  // around the loop outside the filled rows.
  int32_t lowest_ground = zo + world.map_size_z;
  // With loop cells at x 10 and 30, the scan marks 9, 11, 29 and 31 with 2, and the fill then
  // turns 10..30 back to 1, leaving 9 and 31 as rim. Only cells still 0 are marked, so the ring
  // cannot overwrite the loop or a row already filled.
  for (int32_t y = min_y; y <= max_y; ++y) {
    int32_t first = -1, last = -1;
    for (int32_t x = min_x; x <= max_x; ++x) {
      if (shape[x][y] != 1) continue;
      lowest_ground = std::min<int32_t>(lowest_ground, surface[x][y]);
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t rx = x + dx, ry = y + dy;
          if (rx >= 0 && rx < 48 && ry >= 0 && ry < 48 && shape[rx][ry] == 0) shape[rx][ry] = 2;
        }
      if (first < 0) first = x;
      last = x;
    }
    for (int32_t x = first; first >= 0 && x <= last; ++x) shape[x][y] = 1;
  }
  int32_t magma_level, top;
  if (upper == -1) {
    // Lowest ground 130 with z_origin 60 gives a magma level of 68, local.
    magma_level = lowest_ground - zo - 2;
    top = world.map_size_z - 1;
  } else {
    // The magma stands at the upper layer's bottom, while the shaft is opened on through that
    // layer to its top.
    magma_level = layers.layer_z_bottom[upper] - zo;
    top = layers.layer_z_top[upper] - zo;
  }
  const uint32_t shaft_flag = feature.get_type() == FEATURE_VOLCANO ? BLOCK_HOLDS_VOLCANO : BLOCK_HOLDS_MAGMA_POOL;
  tile_writerst writer{world, site};
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      // A missing ceiling makes this a very low number, so the rim wall then starts right above
      // the column's bottom.
      const int32_t rim_floor = layers.layer_ceiling_grid[lower][x][y] + 1 - zo;
      const int16_t layer_floor = layers.layer_floor_grid[lower][x][y];
      int32_t bottom;
      // A usable layer floor is kept as it is, since carving starts one level above it. Without
      // one the column starts at the layer's lowest level, and a shaft cell there gets a full lava
      // flow tile.
      if (layer_floor != NONE && layer_floor <= layers.layer_z_top[lower]) {
        bottom = layer_floor - zo;
      } else {
        bottom = layers.layer_z_bottom[lower] - zo;
        if (shape[x][y] == 1) {
          writer.write_liquid(x, y, bottom, LAVA_FLOW, 7, LIQUID_MAGMA);
          writer.or_block_flags(x, y, bottom, shaft_flag);
        }
      }
      for (int32_t z = bottom + 1; z <= top; ++z) {
        if (shape[x][y] == 1) {
          writer.write_liquid(x, y, z, OPEN_SPACE, z <= magma_level ? 7 : 0, LIQUID_MAGMA);
          writer.or_block_flags(x, y, z, shaft_flag);
        } else if (shape[x][y] == 2) {
          // The rim is walled up to the magma level, with a floor on top of the wall only where
          // that tile is open, so ground already there is kept.
          if (rim_floor <= z && z <= magma_level)
            writer.write_liquid(x, y, z, LAVA_STONE_WALL, 0, LIQUID_MAGMA);
          else if (z == magma_level + 1 && is_open_tile(writer.read(x, y, z)))
            writer.write_liquid(x, y, z, random_family_b_floor_tiletype(), 0, LIQUID_MAGMA);
        }
      }
    }
  auto fill = std::make_unique<feature_alteration_new_lava_fill_zst>();
  // Stored as an absolute height, so z_origin is added back; the feature then owns the alteration.
  fill->lava_fill_z = magma_level + zo;
  feature.alterations.push_back(std::move(fill));
  if (featurest *live = feature.get_feature())
    if (live->get_type() == FEATURE_MAGMA_POOL || live->get_type() == FEATURE_VOLCANO)
      live->lava_fill_z = magma_level + zo;
}
