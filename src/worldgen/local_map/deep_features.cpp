// The deep features of an embark tile.
//
// The deep special tube: a drifting core of feature stone wrapped in a
// lava-stone mantle with gem veins, liquid pockets and guardian and equipment
// spots, pierced in its lower part by a 2 x 2 open shaft (the hollow). The
// shape and the order of the draws depend only on the feature's generator, so
// a tile always regenerates the same tube.
#include <cstring>

#include "core/random.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/local_map/deep_feature_contents.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/feature_carver.h"

namespace {

using namespace feature_carving;

// UNTOUCHED must stay 0, because each level's grid is cleared with memset. GROWTH lives only
// inside one pass of grow_mantle, which turns it into MANTLE.
enum : uint8_t { UNTOUCHED = 0, CORE = 1, MANTLE = 2, GROWTH = 3, WATER = 4, MAGMA = 5, GUARDIAN = 6, EQUIPMENT = 7 };

constexpr uint16_t OPEN_SPACE = 32;
constexpr uint16_t LAVA_STONE_WALL = 327;
constexpr uint16_t FEATURE_WALL = 331;
constexpr uint16_t MINERAL_WALL = 436;
constexpr uint8_t FULL = 7;

// Bounds are inclusive on both ends, so a box of one cell has equal minimum and maximum.
struct boxst {
  int32_t x_min, x_max, y_min, y_max;
  void widen(int32_t x, int32_t y)
  {
    if (x < x_min) x_min = x;
    if (x > x_max) x_max = x;
    if (y < y_min) y_min = y;
    if (y > y_max) y_max = y;
  }
};

// Working state of one tube, carried from level to level while carve_deep_special_tube goes down.
// Levels are relative to the site's z_origin, and cx and cy are grid cells, turned into map
// coordinates only in write_level.
struct tubest : carverst {
  deep_feature_cataloguesst catalogues;
  int32_t top = 0, floor = 0, hollow_top = 0, core_top = 0;
  int32_t cx = 0, cy = 0;
  uint8_t grid[48][48] = {};
  // The finished grid of the level above, which roof_pocket compares with the current one.
  uint8_t previous[48][48] = {};
  boxst box{};
  // Null until the descent comes within one level of the shaft top; write_level adds tiles to it
  // only once it exists.
  feature_hollowst *hollow = nullptr;

  // Cells off the grid read as untouched, so callers can look past the rim without their own
  // bounds checks.
  uint8_t at(int32_t x, int32_t y) const
  {
    return x >= 0 && x < 48 && y >= 0 && y < 48 ? grid[x][y] : uint8_t(UNTOUCHED);
  }

  // Makes one core cell with a mantle ring around it. Only untouched cells become mantle, so the
  // ring of a new mark does not eat into core laid earlier. The centre may lie off the grid, in
  // which case only the part of the ring inside is marked.
  void mark_core(int32_t p, int32_t q)
  {
    for (int32_t i = p - 1; i <= p + 1; ++i)
      for (int32_t j = q - 1; j <= q + 1; ++j) {
        if (i < 0 || i >= 48 || j < 0 || j >= 48 || grid[i][j] != UNTOUCHED) continue;
        grid[i][j] = MANTLE;
        box.widen(i, j);
      }
    if (p >= 0 && p < 48 && q >= 0 && q < 48) grid[p][q] = CORE;
  }

  // Roughens the core by a random walk from near the centre, marking core as it goes. Each run
  // ends with a jump back to the centre, which keeps the shape clumped around the shaft instead of
  // trailing off to one side.
  void walk()
  {
    int32_t steps = 20 + rb(20);
    int32_t run = 5 + rb(10);
    int32_t wx = cx + rb(4) - 1;
    int32_t wy = cy + rb(4) - 1;
    while (steps >= 1) {
      int32_t cand_x[4], cand_y[4], n = 0;
      const int32_t dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
      // Cells that are not yet core are preferred, so the walk spreads outwards. When all four
      // neighbours are core, it takes a blind step along one axis to get out.
      for (int32_t k = 0; k < 4; ++k)
        if (at(wx + dx[k], wy + dy[k]) != CORE) cand_x[n] = wx + dx[k], cand_y[n] = wy + dy[k], ++n;
      if (n == 0) {
        if (rb(2) != 0)
          wx += rb(2) * 2 - 1;
        else
          wy += rb(2) * 2 - 1;
      } else {
        const int32_t k = rb(n);
        wx = cand_x[k], wy = cand_y[k];
      }
      mark_core(wx, wy);
      // Clamped only after the mark, so marks reach rows 1 and 46.
      wx = wx < 2 ? 2 : wx >= 46 ? 45 : wx;
      wy = wy < 2 ? 2 : wy >= 46 ? 45 : wy;
      --steps, --run;
      if (run <= 0) {
        wx = cx + rb(4) - 1;
        wy = cy + rb(4) - 1;
        run = 5 + rb(10);
      }
    }
  }

  // Used on levels above core_top, which have no solid core. It runs before grow_mantle, so the
  // former core cells count as mantle there too.
  void remove_core()
  {
    for (int32_t x = box.x_min; x <= box.x_max; ++x)
      for (int32_t y = box.y_min - 1; y <= box.y_max; ++y)
        if (x >= 0 && x < 48 && y >= 0 && y < 48 && grid[x][y] == CORE) grid[x][y] = MANTLE;
  }

  // Each pass can push the mantle out by one cell, so five passes add at most five. New cells are
  // held as GROWTH until a second sweep; if they became mantle at once, they would seed further
  // cells in the same sweep and the growth would run ahead along the scan direction.
  void grow_mantle()
  {
    for (int32_t pass = 0; pass < 5; ++pass) {
      const boxst area = box;
      boxst grown = box;
      auto each = [&](auto &&fn) {
        // Keeps x and y within 1..46, so the reads at x - 1, x + 1, y - 1 and y + 1 stay inside
        // the 48 x 48 grid.
        for (int32_t x = area.x_min - 1; x <= area.x_max + 1 && x < 47; ++x) {
          if (x < 1) continue;
          for (int32_t y = area.y_min - 1; y <= area.y_max + 1 && y < 47; ++y)
            if (y >= 1) fn(x, y);
        }
      };
      each([&](int32_t x, int32_t y) {
        if (grid[x][y] != UNTOUCHED) return;
        if (grid[x - 1][y] == MANTLE || grid[x + 1][y] == MANTLE || grid[x][y - 1] == MANTLE ||
            grid[x][y + 1] == MANTLE)
          if (rb(3) != 0) grid[x][y] = GROWTH;
      });
      each([&](int32_t x, int32_t y) {
        if (grid[x][y] != GROWTH) return;
        grid[x][y] = MANTLE;
        grown.widen(x, y);
      });
      box = grown;
    }
  }

  // Turns some fully surrounded mantle cells into liquid, guardian or equipment cells. The grid
  // changes during the scan, so a pocket placed earlier affects the choice for its later
  // neighbours.
  void make_pockets()
  {
    for (int32_t x = box.x_min; x <= box.x_max; ++x)
      for (int32_t y = box.y_min; y <= box.y_max; ++y) {
        if (at(x, y) != MANTLE) continue;
        bool enclosed = true, has_magma = false, has_water = false, has_spot = false;
        for (int32_t i = x - 1; i <= x + 1; ++i)
          for (int32_t j = y - 1; j <= y + 1; ++j) {
            if (i == x && j == y) continue;
            const uint8_t code = at(i, j);
            // A neighbour off the grid counts as untouched, so a rim cell is not enclosed. The
            // direct grid access further down depends on this, as it has no bounds check.
            enclosed = enclosed && code != UNTOUCHED;
            has_magma = has_magma || code == MAGMA;
            has_water = has_water || code == WATER;
            has_spot = has_spot || code == GUARDIAN || code == EQUIPMENT;
          }
        if (!enclosed || rb(2) != 0) continue;
        // A cell between water and magma stays mantle and keeps the two apart; one beside a spot
        // stays mantle as the spot's wall.
        if ((has_water && has_magma) || has_spot) continue;
        if (rb(10) != 0) {
          // Takes the kind of liquid already next to it, so touching pockets merge; only a cell
          // with no liquid neighbour picks a kind by chance.
          grid[x][y] = has_magma ? MAGMA : has_water ? WATER : rb(2) != 0 ? WATER : MAGMA;
          continue;
        }
        grid[x][y] = rb(3) != 0 ? GUARDIAN : EQUIPMENT;
        // No pocket liquid beside a spot.
        for (int32_t i = x - 1; i <= x + 1; ++i)
          for (int32_t j = y - 1; j <= y + 1; ++j)
            if (grid[i][j] == WATER || grid[i][j] == MAGMA) grid[i][j] = MANTLE;
      }
  }

  // A pocket of liquid under liquid of the same kind opens into it.
  void roof_pocket(int16_t x, int16_t y, int16_t z, int32_t gx, int32_t gy, uint8_t code)
  {
    if (roof(x, y, z, random_family_b_floor_tiletype)) return;
    const int16_t above = int16_t(z + 1);
    const bool magma = map_get_magma_bit(world, x, y, above) != 0;
    // Opens the tile above only if it is full, of the same kind, and was a pocket with the same
    // code in this tube's previous level. Other liquid that happens to lie there is not joined.
    if (map_get_liquid_depth(world, x, y, above) == FULL && magma == (code == MAGMA) && previous[gx][gy] == code)
      map_set_tiletype(world, x, y, above, OPEN_SPACE);
  }

  // Writes the grid to the map. The cells are visited in a fixed order because the tiles and
  // contents are drawn on the way, and another order would give a different tube from the same
  // generator.
  void write_level(int16_t z)
  {
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) {
        const int16_t mx = int16_t(site.x0 + x), my = int16_t(site.y0 + y);
        // The shaft takes precedence over the grid: its 2 x 2 cells are opened and recorded
        // whatever code they hold, and the rest of the loop is skipped for them.
        if (z <= hollow_top && x >= cx && x <= cx + 1 && y >= cy && y <= cy + 1) {
          write(mx, my, z, OPEN_SPACE, 0, LIQUID_MAGMA);
          if (hollow) hollow->x.push_back(mx), hollow->y.push_back(my), hollow->z.push_back(z);
          continue;
        }
        const uint8_t code = grid[x][y];
        // Cells outside the tube are left as the earlier stages of the build made them.
        if (code == UNTOUCHED) continue;
        switch (code) {
        case CORE:
          write(mx, my, z, FEATURE_WALL, 0, LIQUID_MAGMA);
          roof(mx, my, z, random_family_c_floor_tiletype);
          break;
        case MANTLE:
        case GROWTH:
          // Without gem materials the coin is not drawn, and add_gem_vein_event is not called with
          // an empty list.
          if (!catalogues.gems.empty() && rb(2) == 0) {
            map_set_tiletype(world, mx, my, z, MINERAL_WALL);
            add_gem_vein_event(world, catalogues, mx, my, z);
            finish(mx, my, z, 0, LIQUID_MAGMA);
          } else {
            write(mx, my, z, LAVA_STONE_WALL, 0, LIQUID_MAGMA);
          }
          roof(mx, my, z, random_family_b_floor_tiletype);
          break;
        case WATER:
        case MAGMA: {
          const uint16_t floor_tile = random_family_b_floor_tiletype();
          write(mx, my, z, floor_tile, FULL, code == MAGMA ? LIQUID_MAGMA : LIQUID_WATER);
          roof_pocket(mx, my, z, x, y, code);
          break;
        }
        case GUARDIAN:
        case EQUIPMENT: {
          const uint16_t floor_tile = random_family_b_floor_tiletype();
          write(mx, my, z, floor_tile, 0, LIQUID_MAGMA);
          roof(mx, my, z, random_family_b_floor_tiletype);
          if (code == GUARDIAN)
            place_tube_guardian(world, catalogues, mx, my, z, z > hollow_top && z >= floor + 3);
          else if (!catalogues.divine_weapon.empty())
            place_divine_equipment(world, catalogues, mx, my, z);
          break;
        }
        }
        // On the lowest written level, the tube's cells outside the shaft are also recorded one
        // level down, so the hollow includes the tube's footprint at floor height.
        if (hollow && z == floor + 1) {
          hollow->x.push_back(mx);
          hollow->y.push_back(my);
          hollow->z.push_back(int16_t(z - 1));
        }
      }
  }

  // Moves the centre for the next level down, which makes the tube wander. Near the rim it is
  // pushed back by two cells: 4 becomes 6 and 43 becomes 41.
  void drift()
  {
    cx += rb(3) - 1;
    cy += rb(3) - 1;
    if (cx < 5) cx += 2;
    if (cy < 5) cy += 2;
    if (cx >= 43) cx -= 2;
    if (cy >= 43) cy -= 2;
  }
};

}  // namespace

void carve_deep_special_tube(worldst &world, const deep_feature_sitest &site, const tube_layersst &layers)
{
  tubest t{{world, site}, {}};
  const int32_t s = layers.upper, e = layers.lower;
  // Layer numbers outside 0..4 end the call before anything is carved; they would index past the
  // layer tables.
  if (s < 0 || s > 4 || e < 0 || e > 4) return;
  if (s != e - 1)
    t.top = layers.z_bottom[s] + rb(layers.z_top[s] - layers.z_bottom[s] + 1) - site.z_origin;
  else
    t.top = layers.z_top[s] - site.z_origin;
  t.floor = layers.z_top[e] - site.z_origin;
  t.cx = 16 + rb(16);
  t.cy = 16 + rb(16);
  // For a tube two or more levels high this value is replaced below, but the draw still counts:
  // skipping it would shift the later ones and change the shape.
  t.hollow_top = t.floor < t.top ? t.floor + rb(t.top - t.floor) : t.floor;
  t.core_top = t.top;
  if (t.top - t.floor >= 2) {
    // The hollow and the solid core sit in the lower part of the tube.
    t.core_top = t.floor + 1;
    t.hollow_top = t.floor;
    // The core top starts one above the hollow top and rises at least as often, so the shaft
    // always ends below solid core. With a height of 10 the loop runs 7 times: the hollow can
    // reach floor + 7 and the core floor + 8, two below the top.
    for (int32_t i = 0; i < t.top - t.floor - 3; ++i) {
      if (rb(2) != 0)
        ++t.hollow_top, ++t.core_top;
      else if (rb(2) != 0)
        ++t.core_top;
    }
  }
  // Set once and only widened afterwards, so it covers the levels done so far. Sweeps may cross
  // cells that are empty on the current level, and the code tests there skip them.
  t.box = {t.cx, t.cx, t.cy, t.cy};
  t.catalogues = build_deep_feature_catalogues(world, catalogue_kindt::tube);

  // Goes from the top down, as roof_pocket needs the level above to be written already. The floor
  // level itself gets no grid of its own.
  for (int32_t z = t.top; z >= t.floor + 1; --z) {
    std::memset(t.grid, 0, sizeof t.grid);
    // Lays a 4 x 4 patch of core marks around the 2 x 2 shaft, so the shaft has core on all sides
    // before the walk adds to it.
    for (int32_t x = t.cx - 1; x <= t.cx + 2; ++x)
      for (int32_t y = t.cy - 1; y <= t.cy + 2; ++y) t.mark_core(x, y);
    t.walk();
    if (z > t.core_top) t.remove_core();
    t.grow_mantle();
    t.make_pockets();
    // Created once, one level above the shaft's top. If hollow_top equals floor, no shaft is
    // opened, and the hollow receives only the footprint recorded at floor + 1.
    if (z <= t.hollow_top + 1 && !t.hollow) t.hollow = new_feature_hollow(world);
    t.write_level(int16_t(z));
    t.drift();
    // Copied after the level is written, so during write_level the previous grid still belongs to
    // the level above.
    std::memcpy(t.previous, t.grid, sizeof t.grid);
  }
}

// The pillar mound: a 3 x 3 block of pillars, gem-bearing one time in two,
// whose centre is now and then a sealed pocket of water or magma, or the spot
// of a demon or of a piece of divine equipment.
void raise_cavern_pillar_mound(worldst &world, const deep_feature_sitest &site, int32_t x, int32_t y, int16_t z)
{
  carverst c{world, site};
  // Built anew on each call, which means a full pass over the inorganics and creatures for every
  // mound.
  const deep_feature_cataloguesst catalogues = build_deep_feature_catalogues(world, catalogue_kindt::pillar_mound);
  uint8_t centre = 0;  // a pillar
  if (rb(16) == 0)
    centre = WATER;
  else if (rb(15) == 0)
    centre = MAGMA;
  else if (rb(14) == 0)
    centre = GUARDIAN;
  else if (rb(13) == 0)
    centre = EQUIPMENT;
  for (int32_t i = x - 1; i <= x + 1; ++i)
    for (int32_t j = y - 1; j <= y + 1; ++j) {
      const int16_t mx = int16_t(site.x0 + i), my = int16_t(site.y0 + j);
      // Only the middle cell can be something other than a pillar; the eight around it close it in
      // at its own level.
      const uint8_t kind = i == x && j == y ? centre : 0;
      if (kind == WATER || kind == MAGMA) {
        c.write(mx, my, z, random_family_b_floor_tiletype(), FULL, kind == MAGMA ? LIQUID_MAGMA : LIQUID_WATER);
        // As in the tube, a pocket opens into full liquid of its own kind above. There is no
        // previous grid to compare here, so the map's liquid alone decides.
        if (!c.roof(mx, my, z, random_family_b_floor_tiletype)) {
          const int16_t above = int16_t(z + 1);
          const bool magma = map_get_magma_bit(world, mx, my, above) != 0;
          if (map_get_liquid_depth(world, mx, my, above) == FULL && magma == (kind == MAGMA))
            map_set_tiletype(world, mx, my, above, OPEN_SPACE);
        }
      } else if (kind == GUARDIAN || kind == EQUIPMENT) {
        c.write(mx, my, z, random_family_b_floor_tiletype(), 0, LIQUID_MAGMA);
        c.roof(mx, my, z, random_family_b_floor_tiletype);
        if (kind == GUARDIAN)
          place_mound_creature(world, catalogues, mx, my, z);
        else if (!catalogues.divine_weapon.empty())
          place_divine_equipment(world, catalogues, mx, my, z);
      } else {
        // The same choice as for the tube's mantle: with an empty gem list no coin is drawn and
        // the pillar is plain lava stone.
        if (!catalogues.gems.empty() && rb(2) == 0) {
          map_set_tiletype(world, mx, my, z, MINERAL_WALL);
          add_gem_vein_event(world, catalogues, mx, my, z);
          c.finish(mx, my, z, 0, LIQUID_MAGMA);
        } else {
          c.write(mx, my, z, LAVA_STONE_WALL, 0, LIQUID_MAGMA);
        }
        c.roof(mx, my, z, random_family_b_floor_tiletype);
      }
    }
}
