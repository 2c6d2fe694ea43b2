// Step 11 of an embark tile build (full mode): flat, moist ground gets small
// murky pools: random strokes dig one level into the surface, the hollow
// fills with water unless the climate is hot and dry, and the rim of each
// pool turns into slopes.
#include "core/random.h"
#include "world/map_block.h"
#include "world/tile_operations.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/pool_areas.h"

namespace {

// Counts both the dug bottom (2) and a bottom already turned into rim (3), so the rim scan does
// not take a tile it has just changed, or an older pool's rim, for solid ground.
bool is_pool(uint16_t t) { return t == 2 || t == 3; }

}  // namespace

void place_murky_pools(embark_buildst &build)
{
  worldst &world = build.world;
  const embark_surveyst &sv = build.survey;
  const embark_gridsst &g = build.grids;
  // Offsets outside 0 to 48 and stored owners of 9 or more fall back to neighbour 4, so neither
  // runs past the nine-entry tables indexed with the result.
  auto owner_of = [&](int32_t x, int32_t y) {
    const int32_t dx = x - sv.origin_x, dy = y - sv.origin_y;
    if (dx < 0 || dx > 48 || dy < 0 || dy > 48) return 4;
    return g.owner[dx][dy] < 9 ? int32_t(g.owner[dx][dy]) : 4;
  };
  std::vector<int16_t> line_x, line_y;
  for (int32_t attempt = 0; attempt < 16; ++attempt) {
    bool made = false;
    // The corner offset is at most 35, so the pool's box, which reaches 12 further, ends at 47 at
    // the latest and stays on the 48-wide tile.
    const int32_t x = sv.origin_x + int32_t(random_below(36));
    const int32_t y = sv.origin_y + int32_t(random_below(36));
    const int32_t z = get_regional_surface_z(world, int16_t(x), int16_t(y));
    bool allowed[9];
    // Each neighbour is rolled once per attempt, not per tile: moisture 50 passes for draws 0 to
    // 49 of 200, a one in four chance, and moisture 0 fails.
    for (int32_t n = 0; n < 9; ++n) allowed[n] = int32_t(random_below(200)) < sv.neighbours[n].moisture;
    auto flat = [&](int32_t cx, int32_t cy) {
      for (int32_t ox = -1; ox <= 1; ++ox)
        for (int32_t oy = -1; oy <= 1; ++oy)
          if (get_ground_level(world, int16_t(cx + ox), int16_t(cy + oy)) != z) return false;
      return true;
    };
    auto dig = [&](int32_t tx, int32_t ty) {
      map_set_tiletype(world, int16_t(tx), int16_t(ty), int16_t(z), 32);
      map_set_tiletype(world, int16_t(tx), int16_t(ty), int16_t(z - 1), 2);
      const embark_neighbourst &n = sv.neighbours[owner_of(tx, ty)];
      // Only heat and drought together leave the hollow dry: temperature 80 with rain 70 still
      // gets water. The magma bit is cleared first, or the new liquid would keep it.
      if (!(n.seasonal_temperature >= 75 && n.seasonal_rain < 66))
        if (map_blockst *b = world.get_map_block(int16_t(tx), int16_t(ty), int16_t(z - 1))) {
          uint32_t &d = b->designation[tx & 15][ty & 15];
          d = (d & ~uint32_t(DESIG_LIQUID_DEPTH | DESIG_MAGMA)) | 7u | DESIG_DEEP_LIQUID | DESIG_WATER_MARK;
        }
      made = true;
    };
    for (int32_t stroke = 0; stroke < 3; ++stroke) {
      const int32_t ax = x + 2 + int32_t(random_below(9)), ay = y + 2 + int32_t(random_below(9));
      const int32_t bx = x + 2 + int32_t(random_below(9)), by = y + 2 + int32_t(random_below(9));
      straight_line_points(&build.data, line_x, line_y, int16_t(ax), int16_t(ay), int16_t(bx), int16_t(by));
      for (size_t i = 0; i < line_x.size(); ++i) {
        const int32_t px = line_x[i], py = line_y[i];
        if (allowed[owner_of(px, py)] && flat(px, py)) dig(px, py);
        for (int32_t dx = -1; dx <= 1; ++dx)
          for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int32_t qx = px + dx, qy = py + dy;
            if (!allowed[owner_of(qx, qy)] || !flat(qx, qy)) continue;
            // The draw stands first in the test, so straight neighbours use one up too although
            // they always pass; only diagonals depend on it. Reordering the test would shift all
            // later random results.
            if (random_below(2) != 0 || dx == 0 || dy == 0) {
              made = true;
              if (!is_pool(world.get_tiletype(int16_t(qx), int16_t(qy), int16_t(z - 1)))) dig(qx, qy);
            }
          }
      }
    }
    if (!made) continue;
    new_pool_area_record(build.data) = {int16_t(x), int16_t(y), int16_t(x + 12), int16_t(y + 12), int16_t(z)};
    static const int32_t around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int32_t tx = x; tx <= x + 12; ++tx)
      for (int32_t ty = y; ty <= y + 12; ++ty) {
        // A bottom tile with at least one non-pool tile among its eight neighbours becomes rim,
        // and the tile above it changes along with it. Interior tiles stay as dug.
        if (world.get_tiletype(int16_t(tx), int16_t(ty), int16_t(z - 1)) != 2) continue;
        for (const auto &o : around)
          if (!is_pool(world.get_tiletype(int16_t(tx + o[0]), int16_t(ty + o[1]), int16_t(z - 1)))) {
            map_set_tiletype(world, int16_t(tx), int16_t(ty), int16_t(z - 1), 3);
            map_set_tiletype(world, int16_t(tx), int16_t(ty), int16_t(z), 1);
            break;
          }
      }
  }
}
