// Step 9 of an embark tile build (full mode): an ocean tile whose corners
// belong to land gets a beach. Straight coasts and curved coves start and end
// at the splits the tile shares with its neighbours, so beaches continue
// across tile borders; the land side is raised to sea level and the shore
// walls facing open water become wave sources.
#include <vector>

#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/embark_build.h"

namespace {

// One inclusive run of tiles for each row or column of the tile, in local 0..47 coordinates. A
// start of -1 means no coast has touched that row or column.
struct spanst {
  int32_t start[48], end[48];
  spanst()
  {
    for (int32_t i = 0; i < 48; ++i) start[i] = end[i] = -1;
  }
};

// Keeps the smallest value offered, with -1 read as empty. A coast curve can pass through the same
// row or column at several points, and this settles on one edge whatever order they come in.
void take_min(int32_t &entry, int32_t value)
{
  if (entry == -1 || value < entry) entry = value;
}

}  // namespace

// Works from the corners inward: land corners pick border splits, pairs of splits become coasts,
// coasts fill the row and column spans, and the spans are turned to beach before the wave scan
// reads the resulting walls. It needs the owner and surface grids, the layer pass's biomes and the
// map blocks to be in place already.
void build_coastline(embark_buildst &build)
{
  worldst &world = build.world;
  const embark_surveyst &sv = build.survey;
  const embark_gridsst &g = build.grids;
  const embark_tile_requestst &q = build.request;
  if (!biome_is_ocean(sv.neighbours[4].biome)) return;
  // Local z of absolute level 99. With region_z at 50 this is 49, and sea - 1 is 48, the level of
  // a surface at 98.
  const int32_t sea = 99 - world.region_z;
  // A point with no owner (255) counts as the tile itself, which is ocean here, so it never reads
  // as land. Coordinate 48 reaches the neighbouring tile's first row or column.
  auto land = [&](int32_t px, int32_t py) {
    const int32_t o = g.owner[px][py] < 9 ? g.owner[px][py] : 4;
    return !biome_is_ocean(sv.neighbours[o].biome);
  };
  // A "first" split is where land begins and runs on to 47 along that border; a "second" split is
  // where land that began at 0 ends. Negative means the border has no such land.
  int32_t north_first = -1, north_second = -1, south_first = -1, south_second = -1;
  int32_t west_first = -1, west_second = -1, east_first = -1, east_second = -1;
  if (land(0, 0)) north_second = q.north_split[1], west_second = q.west_split[1];
  if (land(48, 0)) north_first = q.north_split[0], east_second = q.east_split[1];
  if (land(0, 48)) south_second = q.south_split[1], west_first = q.west_split[0];
  if (land(48, 48)) south_first = q.south_split[0], east_first = q.east_split[0];
  if (north_first < 0 && north_second < 0 && south_first < 0 && south_second < 0 && west_first < 0 &&
      west_second < 0 && east_first < 0 && east_second < 0)
    return;
  spanst rows, columns;
  bool south = false, north = false, east = false, west = false;
  bool cove_nw = false, cove_ne = false, cove_sw = false, cove_se = false;
  std::vector<int16_t> xs, ys;
  // Visits the points last written to xs and ys, so it must directly follow the call that fills
  // them. Points outside 0..47 are dropped because they would index past the span arrays.
  auto walk = [&](auto &&update) {
    for (size_t i = 0; i < xs.size(); ++i) {
      const int32_t x = xs[i], y = ys[i];
      if (x < 0 || x > 47 || y < 0 || y > 47) continue;
      update(x, y);
    }
  };
  // Both southern corners are land, so the strip runs from the line down to y 47. With west_first
  // 30 and east_first 34, column 0 becomes beach from about y 30 to 47.
  if (west_first >= 0 && east_first >= 0) {
    south = true;
    straight_line_points(&build.data, xs, ys, 0, int16_t(west_first), 47, int16_t(east_first));
    walk([&](int32_t x, int32_t y) { take_min(columns.start[x], y), columns.end[x] = 47; });
  }
  if (west_second >= 0 && east_second >= 0) {
    north = true;
    straight_line_points(&build.data, xs, ys, 0, int16_t(west_second), 47, int16_t(east_second));
    walk([&](int32_t x, int32_t y) { take_min(columns.end[x], y), columns.start[x] = 0; });
  }
  if (north_first >= 0 && south_first >= 0) {
    east = true;
    straight_line_points(&build.data, xs, ys, int16_t(north_first), 0, int16_t(south_first), 47);
    walk([&](int32_t x, int32_t y) { take_min(rows.start[y], x), rows.end[y] = 47; });
  }
  if (north_second >= 0 && south_second >= 0) {
    west = true;
    straight_line_points(&build.data, xs, ys, int16_t(north_second), 0, int16_t(south_second), 47);
    walk([&](int32_t x, int32_t y) { take_min(rows.end[y], x), rows.start[y] = 0; });
  }
  // A cove is drawn only when neither straight coast through its corner exists, since such a strip
  // already covers the corner's land.
  if (north_second >= 0 && west_second >= 0 && !north && !west) {
    cove_nw = true;
    quarter_ellipse_points(&build.data, xs, ys, int16_t(north_second), 0, 0, int16_t(west_second), false);
    walk([&](int32_t x, int32_t y) { take_min(rows.end[y], x), rows.start[y] = 0; });
  }
  if (north_first >= 0 && east_second >= 0 && !north && !east) {
    cove_ne = true;
    quarter_ellipse_points(&build.data, xs, ys, int16_t(north_first), 0, 47, int16_t(east_second), false);
    walk([&](int32_t x, int32_t y) { take_min(rows.start[y], x), rows.end[y] = 47; });
  }
  if (south_second >= 0 && west_first >= 0 && !south && !west) {
    cove_sw = true;
    quarter_ellipse_points(&build.data, xs, ys, int16_t(south_second), 47, 0, int16_t(west_first), true);
    walk([&](int32_t x, int32_t y) { take_min(rows.end[y], x), rows.start[y] = 0; });
  }
  if (south_first >= 0 && east_first >= 0 && !south && !east) {
    cove_se = true;
    quarter_ellipse_points(&build.data, xs, ys, int16_t(south_first), 47, 47, int16_t(east_first), true);
    walk([&](int32_t x, int32_t y) { take_min(rows.start[y], x), rows.end[y] = 47; });
  }

  // Converts one point, and only where the biome is ocean and the surface is exactly 98, one level
  // under the sea. Other points inside a span stay as they are.
  auto beach = [&](int32_t dx, int32_t dy) {
    if (dx < 0 || dx > 47 || dy < 0 || dy > 47) return;
    const int32_t x = sv.origin_x + dx, y = sv.origin_y + dy;
    if (!biome_is_ocean(build.layers.biome[dx][dy]) || g.surface[dx][dy] != 98) return;
    map_blockst *block = world.get_map_block(int16_t(x), int16_t(y), int16_t(sea));
    if (!block || tiletype_in_class(block->tiletype[x & 15][y & 15], TTC_FAMILY_E)) return;
    const embark_neighbourst &n = sv.neighbours[g.owner[dx][dy] < 9 ? g.owner[dx][dy] : 4];
    if (n.biome_details) {
      // The current layer index is read first because the floor picker may leave it unchanged, and
      // it is written back either way.
      int32_t layer = int32_t((block->designation[x & 15][y & 15] & DESIG_LAYER_MASK) >> DESIG_LAYER_SHIFT);
      ocean_floor_from_shares(*n.biome_details, block->tiletype[x & 15][y & 15], layer, n.top_soil_layer,
                              n.top_stone_layer);
      set_layer_index(*block, x & 15, y & 15, layer);
    }
    // The tile underneath is changed even when the owner has no biome details, and its type
    // depends on whether its own layer material is soil.
    if (map_blockst *below = world.get_map_block(int16_t(x), int16_t(y), int16_t(sea - 1)))
      below->tiletype[x & 15][y & 15] =
          inorganic_is_soil(world, below->get_layer_material(int16_t(x & 15), int16_t(y & 15))) ? 261 : 215;
  };
  // Checking start alone is enough, as the coasts set start and end together. Where a row strip
  // and a column strip cross, the point goes through beach twice.
  for (int32_t y = 0; y < 48; ++y)
    if (rows.start[y] != -1)
      for (int32_t x = rows.start[y]; x <= rows.end[y]; ++x) beach(x, y);
  for (int32_t x = 0; x < 48; ++x)
    if (columns.start[x] != -1)
      for (int32_t y = columns.start[x]; y <= columns.end[x]; ++y) beach(x, y);

  // Each candidate is an offset from the shore towards open water. A lone east coast gives (-20,
  // 0), provided no cove lies on the west side.
  int32_t candidates[8][2], count = 0;
  const int32_t straight = int32_t(south) + int32_t(north) + int32_t(east) + int32_t(west);
  if (east && straight == 1 && !cove_nw && !cove_sw) candidates[count][0] = -20, candidates[count++][1] = 0;
  if (west && straight == 1 && !cove_ne && !cove_se) candidates[count][0] = 20, candidates[count++][1] = 0;
  if (south && straight == 1 && !cove_nw && !cove_ne) candidates[count][0] = 0, candidates[count++][1] = -20;
  if (north && straight == 1 && !cove_sw && !cove_se) candidates[count][0] = 0, candidates[count++][1] = 20;
  // Diagonals are tried only when no straight direction qualified. South and east coasts together,
  // without coves, leave just (-20, -20). At most four candidates can arise, so the array of eight
  // is not overrun.
  if (count == 0) {
    if (!north && !west && !cove_nw && !cove_ne && !cove_sw) candidates[count][0] = -20, candidates[count++][1] = -20;
    if (!north && !east && !cove_ne && !cove_nw && !cove_se) candidates[count][0] = 20, candidates[count++][1] = -20;
    if (!south && !west && !cove_sw && !cove_se && !cove_nw) candidates[count][0] = -20, candidates[count++][1] = 20;
    if (!south && !east && !cove_se && !cove_sw && !cove_ne) candidates[count][0] = 20, candidates[count++][1] = 20;
  }
  if (count == 0) return;
  // One direction is drawn for the whole tile, so all its waves run parallel. A tile without a
  // candidate has returned before this draw.
  const int32_t pick = int32_t(random_below(uint32_t(count)));
  const int32_t wdx = candidates[pick][0], wdy = candidates[pick][1];
  wave_sourcest *source = nullptr;
  const int16_t z = int16_t(sea - 1);
  // The outermost ring is left out so that the four neighbours tested below stay within this tile.
  for (int32_t x = sv.origin_x + 1; x <= sv.origin_x + 46; ++x)
    for (int32_t y = sv.origin_y + 1; y <= sv.origin_y + 46; ++y) {
      const int16_t tx = int16_t(x), ty = int16_t(y);
      if (tile_is_passable(world, tx, ty, z, 0, true)) continue;
      // An impassable tile counts as shore only if at least one of its four side neighbours is
      // passable; solid interior is skipped.
      if (!tile_is_passable(world, int16_t(tx - 1), ty, z, 0, true) &&
          !tile_is_passable(world, int16_t(tx + 1), ty, z, 0, true) &&
          !tile_is_passable(world, tx, int16_t(ty - 1), z, 0, true) &&
          !tile_is_passable(world, tx, int16_t(ty + 1), z, 0, true))
        continue;
      // Created at the first shore wall found, so a tile without any adds no source to the world
      // and makes no countdown draw.
      if (!source) {
        source = new_shore_wave_source(world);
        source->x = int16_t(sv.origin_x), source->y = int16_t(sv.origin_y), source->z = int16_t(sea);
      }
      // The four lists are parallel: entry i of each describes the same wave path, so they must
      // grow together.
      source->from_x.push_back(tx);
      source->from_y.push_back(ty);
      source->to_x.push_back(int16_t(x + wdx));
      source->to_y.push_back(int16_t(y + wdy));
    }
}

// The source joins the world's list at once, and the caller fills it in through the returned
// pointer without owning it.
wave_sourcest *new_shore_wave_source(worldst &world)
{
  auto *source = new wave_sourcest();
  // Integer division scales the draw down to a small countdown; a draw of 100000000 gives 2.
  source->countdown = uint8_t(random_draw() / 42949673u);
  world.wave_sources.push_back(source);
  return source;
}
