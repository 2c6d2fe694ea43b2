// The deep surface portal: a structure of the feature's own material that
// descends level by level by stairs from just under the top of its upper
// layer to the bottom of its lower one. Each level's area grows from the one
// above; it is laid out as rooms or as one winding corridor and written with
// its stairs, skin, pits, pools and caps. All draws come from the feature's
// generator in a fixed order, so the portal regenerates identically.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/id_vector.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material/inorganic_queries.h"
#include "defs/material_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "world/map_event_lists.h"
#include "world/tile_environment.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/feature_carver.h"

namespace {

using namespace feature_carving;

// The order of the codes matters: corridor marking overwrites only codes below ENTRY, and a value
// of FIRST_ROOM or more is read as a room. AREA must stay 1 because the area map, which holds 0
// and 1, is copied straight into the grid.
enum : uint8_t { OUTSIDE = 0, AREA = 1, ENTRY = 2, EXIT = 3, FLOOR = 4, ROOM_WALL = 5, FIRST_ROOM = 20 };
constexpr int32_t MAX_ROOMS = 20;
constexpr size_t FRONTIER_MAX = 100;

constexpr uint16_t PORTAL_OPEN_SPACE = 32;
constexpr uint16_t UPPER_FLOOR = 45;
constexpr uint16_t UP_DOWN_STAIR = 61;
constexpr uint16_t DOWN_STAIR = 62;
constexpr uint16_t UP_STAIR = 63;
constexpr uint16_t UPPER_SOLID = 81;
constexpr uint16_t LOWER_WALL = 331;
constexpr uint16_t PORTAL_MARKER = 263;

struct cellst {
  int16_t x, y;
};

bool inside(int32_t x, int32_t y) { return x >= 0 && x < 48 && y >= 0 && y < 48; }

// The eight neighbours in the order the tile pass examines them.
constexpr int8_t ring_dx[8] = {-1, -1, -1, 1, 1, 1, 0, 0};
constexpr int8_t ring_dy[8] = {0, -1, 1, 0, -1, 1, -1, 1};

struct floor_like_tablest {
  bool value[695] = {};
  floor_like_tablest()
  {
    static const int16_t ranges[][2] = {
        {2, 6},     {19, 19},   {25, 27},   {34, 34},   {36, 41},   {43, 47},   {49, 63},   {70, 70},
        {72, 73},   {75, 76},   {89, 91},   {107, 115}, {117, 117}, {127, 131}, {134, 134}, {147, 155},
        {157, 157}, {167, 170}, {175, 184}, {218, 225}, {227, 227}, {229, 241}, {254, 258}, {260, 260},
        {263, 263}, {332, 355}, {361, 368}, {377, 380}, {383, 386}, {388, 412}, {437, 445}, {465, 479},
        {489, 489}, {511, 694}};
    for (const auto &r : ranges)
      for (int32_t t = r[0]; t <= r[1]; ++t) value[t] = true;
  }
};

}  // namespace

bool tiletype_is_floor_like(uint16_t tiletype)
{
  static const floor_like_tablest table;
  return tiletype < 695 && table.value[tiletype];
}

// ---- Rooms ----
void lay_out_portal_rooms(uint8_t (&grid)[48][48], int32_t area_size)
{
  // Symmetric record of which rooms already touch, indexed by room code minus FIRST_ROOM. The
  // first contact between two rooms leaves a doorway; later ones become wall.
  bool linked[MAX_ROOMS][MAX_ROOMS] = {};
  // The divisor is 40 to 119: an area of 529 cells asks for 13 rooms at 40 and 4 at 119. An area
  // of 2400 at 40 gives 60, which the clamp cuts to 20.
  int32_t count = area_size / (40 + rb(80));
  count = std::clamp(count, 3, MAX_ROOMS);
  // Growable lists: a large area never runs past them.
  std::vector<cellst> current, next;
  for (int32_t r = 0; r < count; ++r) {
    int32_t x = 0, y = 0;
    bool found = false;
    // The area always holds far more free cells than rooms; the scan only
    // guards a damaged grid against an endless search.
    for (int32_t tries = 0; tries < 10000 && !found; ++tries) {
      x = 2 + rb(44), y = 2 + rb(44);
      found = grid[x][y] == AREA;
    }
    for (int32_t i = 2; !found && i < 46; ++i)
      for (int32_t k = 2; !found && k < 46; ++k)
        if (grid[i][k] == AREA) x = i, y = k, found = true;
    if (!found) break;
    grid[x][y] = uint8_t(FIRST_ROOM + r);
    current.push_back({int16_t(x), int16_t(y)});
  }
  // Each pass visits every frontier cell once, from a random starting index, and a visit claims at
  // most one neighbour. A cell enters the next list only on a turn that used up an AREA cell, so
  // the loop must end.
  while (!current.empty()) {
    const size_t n = current.size();
    const size_t j = random_below(uint32_t(n));
    for (size_t step = 0; step < n; ++step) {
      const cellst p = current[(j + step) % n];
      const uint8_t r = grid[p.x][p.y];
      cellst candidates[4];
      int32_t m = 0;
      if (p.x >= 1 && grid[p.x - 1][p.y] == AREA) candidates[m++] = {int16_t(p.x - 1), p.y};
      if (p.x < 47 && grid[p.x + 1][p.y] == AREA) candidates[m++] = {int16_t(p.x + 1), p.y};
      if (p.y >= 1 && grid[p.x][p.y - 1] == AREA) candidates[m++] = {p.x, int16_t(p.y - 1)};
      if (p.y < 47 && grid[p.x][p.y + 1] == AREA) candidates[m++] = {p.x, int16_t(p.y + 1)};
      if (m >= 1) {
        const cellst c = candidates[rb(m)];
        bool blocked = false, new_link = false;
        const int8_t odx[4] = {-1, 1, 0, 0}, ody[4] = {0, 0, -1, 1};
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t nx = c.x + odx[k], ny = c.y + ody[k];
          if (!inside(nx, ny)) continue;
          const uint8_t v = grid[nx][ny];
          if (v < FIRST_ROOM || v == r) continue;
          if (linked[r - FIRST_ROOM][v - FIRST_ROOM]) {
            blocked = true;
          } else {
            linked[r - FIRST_ROOM][v - FIRST_ROOM] = linked[v - FIRST_ROOM][r - FIRST_ROOM] = true;
            new_link = true;
          }
        }
        // A corner never links two rooms; it only keeps linked ones apart.
        const int8_t ddx[4] = {-1, -1, 1, 1}, ddy[4] = {-1, 1, -1, 1};
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t nx = c.x + ddx[k], ny = c.y + ddy[k];
          if (!inside(nx, ny)) continue;
          const uint8_t v = grid[nx][ny];
          if (v >= FIRST_ROOM && v != r && linked[r - FIRST_ROOM][v - FIRST_ROOM]) blocked = true;
        }
        // A new link outweighs a block, so the cell that first joins rooms 20 and 21 becomes floor
        // of the growing room. The next cell of 20 to touch only 21 finds them linked and turns
        // into ROOM_WALL, from which nothing grows.
        if (new_link || !blocked) {
          grid[c.x][c.y] = r;
          next.push_back(c);
        } else {
          grid[c.x][c.y] = ROOM_WALL;
        }
      }
      if (m >= 2) next.push_back(p);
    }
    current.swap(next);
    next.clear();
  }
}

// ---- Corridor ----
void lay_out_portal_corridor(uint8_t (&grid)[48][48], int32_t entry_x, int32_t entry_y, int32_t exit_x,
                             int32_t exit_y)
{
  // The path is planned on a half-size lattice and mapped back with the entry's parity: entry x 23
  // becomes 11, then 2 * 11 + 1 = 23. An exit at 30 would come back as 31, which is why both must
  // share parity.
  const int32_t px = entry_x % 2, py = entry_y % 2;
  std::vector<int16_t> xs, ys;
  random_monotone_path(nullptr, xs, ys, int16_t(entry_x / 2), int16_t(entry_y / 2), int16_t(exit_x / 2),
                       int16_t(exit_y / 2));
  auto cell = [&](size_t k) { return cellst{int16_t(2 * xs[k] + px), int16_t(2 * ys[k] + py)}; };
  // ENTRY and EXIT survive because their codes are not below ENTRY, while an OUTSIDE cell on the
  // path becomes floor, so the corridor stays joined across gaps in the area.
  auto mark = [&](int32_t x, int32_t y) {
    if (inside(x, y) && grid[x][y] < ENTRY) grid[x][y] = FLOOR;
  };
  for (size_t k = xs.size(); k-- > 0;) mark(cell(k).x, cell(k).y);
  // Detours need three points; an exit beside the entry leaves none.
  for (int32_t counter = 100; counter >= 1 && xs.size() >= 3;) {
    // Leaving out the last two points keeps i + 2 valid. The counter drops only on turns without a
    // detour, but each detour uses up two AREA cells, so the loop still ends.
    const size_t i = random_below(uint32_t(xs.size() - 2));
    const cellst p0 = cell(i), p1 = cell(i + 1), p2 = cell(i + 2);
    // Pushes the segment p0 to p1 one lattice step sideways. With p0 (10, 10), p1 (10, 12) and dx
    // -1, the points (8, 10) and (8, 12) go in between, so the path leads out, along and back.
    auto detour = [&](int32_t dx, int32_t dy) {
      const int32_t ax = p0.x + 2 * dx, ay = p0.y + 2 * dy, bx = p1.x + 2 * dx, by = p1.y + 2 * dy;
      if (!inside(ax, ay) || !inside(bx, by) || grid[ax][ay] != AREA || grid[bx][by] != AREA) return false;
      const int16_t moved_x = int16_t(xs[i + 1] + dx), moved_y = int16_t(ys[i + 1] + dy);
      xs.insert(xs.begin() + ptrdiff_t(i + 1), {int16_t(xs[i] + dx), moved_x});
      ys.insert(ys.begin() + ptrdiff_t(i + 1), {int16_t(ys[i] + dy), moved_y});
      grid[ax][ay] = grid[bx][by] = FLOOR;
      return true;
    };
    bool inserted = false;
    if (p0.x == p1.x) {
      if (rb(2) != 0)
        inserted = p0.x >= 2 && detour(-1, 0);
      else
        inserted = p0.x < 46 && detour(1, 0);
    } else if (p0.y == p1.y) {
      if (rb(2) != 0)
        inserted = p0.y >= 2 && detour(0, -1);
      else
        inserted = p0.y < 46 && detour(0, 1);
    }
    if (inserted) continue;
    // Without a detour, a free opposite corner takes over the bend: for (10, 10), (10, 12), (12,
    // 12) the middle point moves to (12, 10) and its old cell returns to AREA. The middle point is
    // never an end of the path, so the ends stay put.
    if (p0.x == p1.x && p1.y == p2.y && grid[p2.x][p0.y] == AREA) {
      grid[p1.x][p1.y] = AREA;
      grid[p2.x][p0.y] = FLOOR;
      xs[i + 1] = int16_t(p2.x / 2), ys[i + 1] = int16_t(p0.y / 2);
    } else if (p0.y == p1.y && p1.x == p2.x && grid[p0.x][p2.y] == AREA) {
      grid[p1.x][p1.y] = AREA;
      grid[p0.x][p2.y] = FLOOR;
      xs[i + 1] = int16_t(p0.x / 2), ys[i + 1] = int16_t(p2.y / 2);
    }
    --counter;
  }
  // Lattice neighbours are two cells apart, and the cell between is opened only now that the path
  // is final: (10, 10) and (10, 12) give (10, 11). Opening it earlier would leave stray floor
  // where detours moved the path.
  for (size_t k = xs.size() - 1; k-- > 0;) {
    const cellst p = cell(k), q = cell(k + 1);
    if (p.x == q.x) mark(p.x, (p.y + q.y) / 2);
    if (p.y == q.y) mark((p.x + q.x) / 2, p.y);
  }
}

namespace {

// State carried down through the levels. The area persists and grows from one level to the next,
// while the grid is a fresh copy that a layout turns into codes.
struct portalst : carverst {
  int32_t roof_level = 0, first_level = 0, upper_bottom = 0, lower_top = 0, last_level = 0;
  uint8_t area[48][48] = {};
  uint8_t grid[48][48] = {};
  std::vector<cellst> frontier;
  int32_t area_size = 0;
  int32_t sx = 0, sy = 0;
  int32_t ex = 0, ey = 0, xx = 0, xy = 0;
  bool first = true, bottom = false, in_lower = false, rooms = false;
  // 0 for no pit, 1 for an open drop, 2 for pools of water, 3 for pools of magma. A pit takes up
  // the level below as well.
  int32_t pit_mode = 0;

  portalst(worldst &w, const deep_feature_sitest &s) : carverst{w, s} {}

  uint16_t floor_at(int32_t z) const { return z < upper_bottom ? random_family_c_floor_tiletype() : UPPER_FLOOR; }
  uint16_t wall_at(int32_t z) const { return z < upper_bottom ? LOWER_WALL : UPPER_SOLID; }
  bool open_at(int16_t x, int16_t y, int32_t z) const { return tiletype_is_open(world.get_tiletype(x, y, int16_t(z))); }

  // Only the outline enters the frontier, since inner cells have nowhere to grow. Half 11 gives
  // 529 cells with 88 on the outline, half 5 gives 121 with 40, both under the cap. Old area cells
  // are not cleared here.
  void seed_square(int32_t cx, int32_t cy, int32_t half)
  {
    frontier.clear();
    for (int32_t x = cx - half; x <= cx + half; ++x)
      for (int32_t y = cy - half; y <= cy + half; ++y) {
        if (!inside(x, y)) continue;
        area[x][y] = 1;
        if ((x == cx - half || x == cx + half || y == cy - half || y == cy + half) && frontier.size() < FRONTIER_MAX)
          frontier.push_back({int16_t(x), int16_t(y)});
      }
    area_size = (2 * half + 1) * (2 * half + 1);
  }

  bool in_area(int32_t x, int32_t y) const { return inside(x, y) && area[x][y] != 0; }

  // Grows the area from its frontier by steps of `reach` cells: corridors
  // three wide in the upper layer, single cells below it.
  void grow(int32_t budget, int32_t reach, int32_t low, int32_t high)
  {
    const int32_t dx[4] = {-reach, reach, 0, 0}, dy[4] = {0, 0, -reach, reach};
    while (!frontier.empty() && budget >= 1) {
      const size_t k = random_below(uint32_t(frontier.size()));
      const cellst p = frontier[k];
      const int32_t d = rb(4);
      const int32_t nx = p.x + dx[d], ny = p.y + dy[d];
      if (inside(nx, ny) && area[nx][ny] == 0) {
        if (first) ex = nx, ey = ny;
        if (bottom) xx = nx, xy = ny;
        if (reach == 1) {
          area[nx][ny] = 1;
          ++area_size;
        } else {
          const int32_t sx_step = dx[d] / reach, sy_step = dy[d] / reach;
          for (int32_t s = 1; s <= reach; ++s) {
            const int32_t cx = p.x + sx_step * s, cy = p.y + sy_step * s;
            for (int32_t w = -1; w <= 1; ++w) {
              const int32_t wx = cx + (sx_step == 0 ? w : 0), wy = cy + (sy_step == 0 ? w : 0);
              if (inside(wx, wy)) area[wx][wy] = 1;
            }
            area_size += 3;
          }
        }
        // The limits keep frontier cells at least `reach` from the border: with 7 to 40 and a
        // reach of 5, landing cells lie in 2 to 45. A cell nearer the border would have an
        // off-grid neighbour that never counts as area, so it could never be retired.
        if (nx >= low && nx < high && ny >= low && ny < high && frontier.size() < FRONTIER_MAX)
          frontier.push_back({int16_t(nx), int16_t(ny)});
        // A corridor costs its 5 by 3 cells and the last may overdraw: a budget of 140 pays for
        // ten, ending at -10.
        budget -= reach == 1 ? 1 : 15;
      }
      const bool closed = in_area(p.x - reach, p.y) && in_area(p.x + reach, p.y) && in_area(p.x, p.y - reach) &&
                          in_area(p.x, p.y + reach);
      if (closed) frontier.erase(frontier.begin() + ptrdiff_t(k));
    }
  }

  void choose_exit(int32_t z)
  {
    if (z != upper_bottom) {
      auto fits = [&] { return !(std::abs(xx - ex) < 5 && std::abs(xy - ey) < 5) && grid[xx][xy] != 0; };
      int32_t tries = 0;
      do {
        xx = rb(48), xy = rb(48);
      } while (!fits() && ++tries < 100000);
      // A connected area of 121 cells or more always reaches 5 cells from
      // the entry; the scan only guards a damaged grid.
      for (int32_t i = 0; !fits() && i < 48 * 48; ++i) xx = i / 48, xy = i % 48;
    } else {
      do {
        // The upper layer's last exit stays near the middle, which leaves room for the guardian
        // post and for the 11 by 11 square that starts the lower area. The ban covers at most 9 of
        // the 25 choices, so the loop can finish.
        xx = 22 + rb(5), xy = 22 + rb(5);
      } while (std::abs(xx - ex) < 2 && std::abs(xy - ey) < 2);
    }
    // Entry and exit share their parity, which the corridor relies on.
    if ((xx & 1) != (ex & 1)) xx += xx >= 24 ? -1 : 1;
    if ((xy & 1) != (ey & 1)) xy += xy >= 24 ? -1 : 1;
  }

  void tile_pass(int32_t z);
  void guardian_post(int32_t z);
  void edge_tunnels();
};

// Writes one level from the grid. Cells of the structure get floor, wall or stairs, and outside
// cells touching it get a wall skin. Tiles above are patched only where needed, because the level
// above is already carved when this runs.
void portalst::tile_pass(int32_t z)
{
  const int16_t lz = int16_t(z), below = int16_t(z - 1), above = int16_t(z + 1);
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      const int16_t mx = int16_t(site.x0 + x), my = int16_t(site.y0 + y);
      const uint8_t c = grid[x][y];
      bool written = false;
      if (c != OUTSIDE) {
        written = true;
        bool floor_cell = false, wall_cell = false;
        if (c == AREA)
          (rooms ? floor_cell : wall_cell) = true;
        else if (c == ENTRY) {
          if (first)
            floor_cell = true;
          else
            write_dry(mx, my, lz, UP_STAIR);
        } else if (c == EXIT) {
          if (bottom)
            floor_cell = true;
          else
            write_dry(mx, my, lz, DOWN_STAIR);
        } else if (c == ROOM_WALL)
          wall_cell = true;
        else
          floor_cell = true;
        if (floor_cell) write_dry(mx, my, lz, floor_at(z));
        if (wall_cell) {
          if (pit_mode != 0) {
            map_set_tiletype(world, mx, my, lz, PORTAL_OPEN_SPACE);
          } else {
            map_set_tiletype(world, mx, my, lz, wall_at(z));
            if (open_at(mx, my, above)) {
              map_set_tiletype(world, mx, my, above, floor_at(above));
              marks(mx, my, above);
            }
          }
          finish(mx, my, lz, 0, LIQUID_MAGMA);
        }
        if (pit_mode != 0) {
          bool beside_exit = false;
          for (int32_t k = 0; k < 8; ++k) {
            const int32_t nx = x + ring_dx[k], ny = y + ring_dy[k];
            beside_exit = beside_exit || (inside(nx, ny) && grid[nx][ny] == EXIT);
          }
          // Makes the tile below solid and restores a floor here if the tile was just opened, so
          // it has to run after this level's tile is written.
          auto support = [&] {
            write_dry(mx, my, below, wall_at(below));
            if (open_at(mx, my, lz)) {
              map_set_tiletype(world, mx, my, lz, floor_at(z));
              seal_and_mark(mx, my, lz);
            }
          };
          // The stairs must pass through the pit level, since the next level laid out is two down
          // and puts its up stair in this column.
          if (c == EXIT) {
            write_dry(mx, my, below, UP_DOWN_STAIR);
          } else if (pit_mode >= 2 && beside_exit) {
            support();
          } else if (pit_mode == 1) {
            write_dry(mx, my, below, PORTAL_OPEN_SPACE);
          } else if (wall_cell) {
            map_set_tiletype(world, mx, my, below, floor_at(below));
            seal_and_mark(mx, my, below);
            set_tile_liquid_bits(world, mx, my, below, 7, pit_mode == 3 ? LIQUID_MAGMA : LIQUID_WATER);
          } else {
            support();
          }
        }
      } else {
        // In the lower layer, skin cells with an odd x + y are left as they are when they touch
        // walkable ground outside the structure, which can leave openings toward it. Such a cell
        // still counts as written, so the tile above it is handled as usual.
        const bool checker = in_lower && ((x + y) & 1);
        bool adjacent = false, blocked = false;
        for (int32_t k = 0; k < 8; ++k) {
          const int32_t nx = x + ring_dx[k], ny = y + ring_dy[k];
          if (!inside(nx, ny)) continue;
          if (grid[nx][ny] != OUTSIDE)
            adjacent = true;
          else if (checker &&
                   tiletype_is_floor_like(world.get_tiletype(int16_t(site.x0 + nx), int16_t(site.y0 + ny), lz)))
            blocked = true;
        }
        if (adjacent) {
          written = true;
          if (!blocked) {
            write_dry(mx, my, lz, wall_at(z));
            if (open_at(mx, my, above)) {
              map_set_tiletype(world, mx, my, above, floor_at(above));
              seal_and_mark(mx, my, above);
            }
            if (pit_mode != 0) write_dry(mx, my, below, wall_at(below));
          }
        }
      }
      if (!written) continue;
      // The first level gets a solid roof. Deeper ones wall the tile above only where it is not
      // filed under this feature, that is, where this level reaches past the one above; a blanket
      // write would destroy the stairs and floors there.
      if (first) {
        write_dry(mx, my, int16_t(roof_level), UPPER_SOLID);
      } else {
        int32_t local = -1, global = -1, layer = -1;
        int16_t square_x = -1, square_y = -1;
        get_feature_ids_at(world, mx, my, above, local, global, layer, square_x, square_y);
        if (local != site.local_feature) write_dry(mx, my, above, wall_at(above));
      }
    }
}

// Runs after the tile pass, which would otherwise write floor over the marker. The weapon or
// statue stands on one of the four cells beside the marker, which the caller has made FLOOR
// beforehand.
void portalst::guardian_post(int32_t z)
{
  const int16_t mx = int16_t(site.x0 + xx), my = int16_t(site.y0 + xy), lz = int16_t(z);
  const int32_t d = rb(4);
  const int32_t bx = mx + (d == 0 ? -1 : d == 1 ? 1 : 0), by = my + (d == 2 ? -1 : d == 3 ? 1 : 0);
  map_set_tiletype(world, mx, my, lz, PORTAL_MARKER);
  portal_landingst *landing = new_portal_landing(world);
  landing->pos = {mx, my, lz};
  const auto &weapons = world.raws.itemdefs.weapons;
  std::vector<int32_t> swords;
  for (size_t i = 0; i < weapons.size(); ++i) {
    const auto *weapon = static_cast<const itemdef_weaponst *>(weapons[i]);
    const int16_t skill = weapon->range_skill != -1 ? weapon->range_skill : weapon->melee_skill;
    if (skill == SKILL_SWORD && !weapon->weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_TRAINING))
      swords.push_back(int32_t(i));
  }
  // Without a matching weapon one of any kind is drawn; with no weapon definitions at all the post
  // holds a statue.
  if (swords.empty() && !weapons.empty()) swords.push_back(rb(int32_t(weapons.size())));
  const inorganic_listst &inorganics = world.raws.inorganics;
  int32_t m = pick_random_inorganic(inorganics, INORGANIC_DEEP_SPECIAL, MATERIAL_FLAG_ITEMS_WEAPON, -1,
                                    MATERIAL_FLAG_IS_STONE);
  if (m == -1) m = pick_random_inorganic(inorganics, INORGANIC_DEEP_SURFACE, MATERIAL_FLAG_ITEMS_WEAPON, -1, -1);
  if (m == -1) m = 0;
  const bool sword = !swords.empty();
  itemst *item = sword ? item_handlerst_create_item(ITEM_TYPE_WEAPON, int16_t(swords[rb(int32_t(swords.size()))]), 0,
                                                    m, -1, false)
                       : item_handlerst_create_item(ITEM_TYPE_STATUE, -1, 0, m, -1, false);
  if (!item) return;
  if (sword) item->set_quality(5);
  item->add_default_improvements(nullptr);
  item->flags |= ITEM_FLAG_SITE_FURNISHING | ITEM_FLAG_IN_TILE_RECORD;
  item->add_to_world_lists(true);
  buildingst *building = building_handlerst_create_building(sword ? BUILDING_TYPE_WEAPON : BUILDING_TYPE_STATUE);
  if (!building) return;
  building->mat_type = item->get_mat_type();
  building->mat_index = item->get_mat_index();
  building->x1 = building->x2 = building->centerx = bx;
  building->y1 = building->y2 = building->centery = by;
  building->z = z;
  attach_building_to_zones(*building);
  building->add_contained_item(item);
  building->set_stage(building->get_stage_count());
  building->flags |= 0x40;
  building->add_to_kind_lists(true);
  add_unique_to_binary_vector(building->id, landing->building_ids);
}

// Needs the levels finished, because a tunnel recognises the portal by the feature ids on its
// tiles. Each border cell with a walkable tile between upper_bottom and the roof sends a tunnel
// toward the centre, on the lowest such z.
void portalst::edge_tunnels()
{
  const int32_t tx = site.x0 + sx, ty = site.y0 + sy;
  for (int32_t side = 0; side < 4; ++side)
    for (int32_t i = 0; i < 48; ++i) {
      const int32_t bx = site.x0 + (side == 0 ? 0 : side == 1 ? 47 : i);
      const int32_t by = site.y0 + (side == 2 ? 0 : side == 3 ? 47 : i);
      int32_t start_z = -30000;
      for (int32_t z = upper_bottom; z <= roof_level; ++z)
        if (tiletype_is_floor_like(world.get_tiletype(int16_t(bx), int16_t(by), int16_t(z)))) {
          start_z = z;
          break;
        }
      if (start_z == -30000) continue;
      const int16_t z = int16_t(start_z);
      int32_t x = bx, y = by;
      bool dug = false;
      while (x != tx || y != ty) {
        // One step on one axis at a time, chosen at random while both differ, so a start 24 and 12
        // cells away takes at most 36 steps.
        if (x == tx)
          y += y < ty ? 1 : -1;
        else if (y != ty && rb(2) == 0)
          y += y < ty ? 1 : -1;
        else
          x += x < tx ? 1 : -1;
        const int16_t mx = int16_t(x), my = int16_t(y);
        if (tiletype_is_floor_like(world.get_tiletype(mx, my, z))) {
          int32_t local = -1, global = -1, layer = -1;
          int16_t square_x = -1, square_y = -1;
          get_feature_ids_at(world, mx, my, z, local, global, layer, square_x, square_y);
          // Stops on reaching the portal, or on the first walkable tile after digging. Before any
          // digging, foreign floor is crossed unchanged.
          if (local == site.local_feature || dug) break;
        }
        map_set_tiletype(world, mx, my, z, UPPER_FLOOR);
        seal_and_mark(mx, my, z);
        dug = true;
      }
    }
}

}  // namespace

void carve_deep_surface_portal(worldst &world, const deep_feature_sitest &site, const portal_layersst &layers)
{
  portalst p(world, site);
  const int32_t zo = site.z_origin;
  p.roof_level = layers.upper_top - zo;
  // Starts one below the roof; in a layer one level high that would leave the layer, so its bottom
  // is used.
  p.first_level = std::max(layers.upper_top - 1, int32_t(layers.upper_bottom)) - zo;
  p.upper_bottom = layers.upper_bottom - zo;
  p.lower_top = layers.lower_top - zo;
  p.last_level = layers.lower_bottom - zo;
  p.sx = 22 + rb(5);
  p.sy = 22 + rb(5);
  p.seed_square(p.sx, p.sy, 11);
  p.ex = p.xx = p.sx;
  p.ey = p.xy = p.sy;
  // The same total is shared among the levels of a stretch: 10 upper levels get 140 each. Below,
  // 100 levels would get 14 each, which is raised to 15.
  const int32_t budget_a = 1400 / std::max(1, layers.upper_top - layers.upper_bottom + 1);
  const int32_t budget_b = std::max(15, 1400 / std::max(1, layers.upper_bottom - layers.lower_bottom + 1));

  for (int32_t z = p.first_level; z >= p.last_level; --z) {
    p.bottom = z == p.last_level;
    if (!p.first) p.ex = p.xx, p.ey = p.xy;
    if (z >= p.upper_bottom) {
      p.grow(budget_a, 5, 7, 41);
    } else {
      if (z == p.upper_bottom - 1) {
        std::fill(&p.area[0][0], &p.area[0][0] + 48 * 48, uint8_t(0));
        p.seed_square(p.ex, p.ey, 5);
      }
      p.grow(budget_b, 1, 3, 45);
    }
    std::copy(&p.area[0][0], &p.area[0][0] + 48 * 48, &p.grid[0][0]);
    if (inside(p.ex, p.ey)) p.grid[p.ex][p.ey] = ENTRY;
    if (!p.first && !p.bottom) p.choose_exit(z);
    // The exit may lie outside the area, for instance after the parity step; adding it makes the
    // next level's entry part of its area.
    if (inside(p.xx, p.xy)) p.grid[p.xx][p.xy] = EXIT, p.area[p.xx][p.xy] = 1;
    // Drawn even where rooms are then forced, so the later draws do not shift.
    p.rooms = rb(3) >= 1;
    p.in_lower = z <= p.lower_top;
    // The first and last levels skip choose_exit, so their entry and exit may differ in parity and
    // a corridor could miss the exit; rooms have no such need.
    if (p.in_lower || z >= p.first_level || z == p.upper_bottom) p.rooms = true;
    if (p.rooms)
      lay_out_portal_rooms(p.grid, p.area_size);
    else
      lay_out_portal_corridor(p.grid, p.ex, p.ey, p.xx, p.xy);
    // The exit code is overwritten too, so the tile pass writes no down stair here; guardian_post
    // puts its marker on that cell.
    if (z == p.upper_bottom)
      for (int32_t i = p.xx - 1; i <= p.xx + 1; ++i)
        for (int32_t j = p.xy - 1; j <= p.xy + 1; ++j)
          if (inside(i, j)) p.grid[i][j] = FLOOR;
    p.pit_mode = 0;
    // A pit must keep both its levels above lower_top: with lower_top 10 the lowest pit is at 12
    // and fills 11. Since pits start below upper_bottom, they never skip the level where the area
    // is seeded again.
    if (z > p.lower_top + 1 && !p.first && z < p.upper_bottom && rb(5) == 0) p.pit_mode = 1 + rb(3);
    p.tile_pass(z);
    if (z == p.upper_bottom) p.guardian_post(z);
    if (p.pit_mode != 0) --z;  // the pit wrote the level under this one
    p.first = false;
  }
  p.edge_tunnels();
}
