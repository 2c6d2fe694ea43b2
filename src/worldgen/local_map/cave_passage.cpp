// A cave of a new embark tile: a chain of short winding segments that climb
// by ramps from a cavern layer (or from ten levels under the ground) to the
// next layer or to the surface, with level corridors and side passages above
// the lower layer's height; a cave reaching the surface ends under a mound of
// rock with a winding path down from its mouth.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/random.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/local_features.h"

namespace cave_carving {
namespace {

// Marks an unset coordinate, a column where a layer has no floor, and a climb without a height
// cap.
constexpr int16_t NONE = -30000;
constexpr uint16_t RAMP_TOP = 1;
constexpr uint16_t OPEN_SPACE = 32;
constexpr uint16_t LAYER_WALL = 215;
constexpr uint16_t LAYER_RAMP = 233;
constexpr uint16_t MINERAL_RAMP = 236;
constexpr uint16_t MINERAL_WALL = 436;
// Bound of the mound's waypoint draws before the nearest passing column is
// taken instead; a small mound may have no column the draws can reach.
constexpr int32_t WAYPOINT_DRAWS = 1000;

// A negative bound becomes 0 before the cast, which would otherwise turn it into a huge unsigned
// range.
int32_t rb(int32_t n) { return int32_t(random_below(uint32_t(n < 0 ? 0 : n))); }

// Valid rows of the layer grids. The value -1 fails here and stands for no lower layer, or for the
// surface as the upper end.
bool layer_number(int32_t n) { return n >= 0 && n <= 4; }

// An unset point is recognised by x alone, so both coordinates must be assigned together.
struct pointst {
  int16_t x = NONE, y = NONE;
  bool set() const { return x != NONE; }
  bool operator==(const pointst &o) const { return x == o.x && y == o.y; }
};

struct walkst {
  std::vector<int16_t> x, y;
  size_t size() const { return x.size(); }
  pointst at(size_t i) const { return {x[i], y[i]}; }
  // Needs a walk with at least one point, as size() - 1 wraps around on an empty one.
  pointst back() const { return at(size() - 1); }
  void clear() { x.clear(), y.clear(); }
  void append(pointst p) { x.push_back(p.x), y.push_back(p.y); }
};

// The shared state and tile writes of one cave.
class cave_carverst {
public:
  // Keeps references to everything but the two layer numbers, so the arguments must outlive the
  // carver.
  cave_carverst(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                const int16_t (&surface)[49][49], int32_t upper, int32_t lower)
      : world_(world), site_(site), layers_(layers), surface_(surface), upper_(upper), lower_(lower)
  {
  }

  void carve();

private:
  worldst &world_;
  const deep_feature_sitest &site_;
  const embark_layer_gridsst &layers_;
  const int16_t (&surface_)[49][49];
  const int32_t upper_, lower_;

  // Without a lower layer there is no row of floors to read: every column
  // reads as closed.
  int16_t lower_floor(int32_t x, int32_t y) const
  {
    return layer_number(lower_) ? layers_.layer_floor_grid[lower_][x][y] : NONE;
  }
  // Surface heights are absolute while tiles are addressed by map level; the z_origin subtracted
  // here is the same one taken off the layers' floors and bounds.
  int32_t ground(int32_t x, int32_t y) const { return surface_[x][y] - site_.z_origin; }

  uint16_t read(int32_t x, int32_t y, int32_t z) const
  {
    return world_.get_tiletype(int16_t(site_.x0 + x), int16_t(site_.y0 + y), int16_t(z));
  }
  // Coordinates are relative to the site's corner. The tile is set first, then its liquid, then
  // its surroundings are sealed and the feature marks are put on it; carving goes through here or
  // write_floor so that no tile misses these steps.
  void write(int32_t x, int32_t y, int32_t z, uint16_t tile, bool clear_liquid = false)
  {
    const int16_t mx = int16_t(site_.x0 + x), my = int16_t(site_.y0 + y), mz = int16_t(z);
    map_set_tiletype(world_, mx, my, mz, tile);
    if (clear_liquid) set_tile_liquid_bits(world_, mx, my, mz, 0, LIQUID_WATER);
    seal_around_carved_tile(world_, mx, my, mz, site_.box);
    set_tile_feature_marks(world_, mx, my, mz, site_.local_feature, site_.global_feature, site_.global_square,
                           site_.layer_ref);
  }
  void write_floor(int32_t x, int32_t y, int32_t z, bool clear_liquid = false)
  {
    const int16_t mx = int16_t(site_.x0 + x), my = int16_t(site_.y0 + y), mz = int16_t(z);
    map_set_tiletype(world_, mx, my, mz, random_layer_floor_tiletype());
    if (clear_liquid) set_tile_liquid_bits(world_, mx, my, mz, 0, LIQUID_WATER);
    seal_around_carved_tile(world_, mx, my, mz, site_.box);
    set_tile_feature_marks(world_, mx, my, mz, site_.local_feature, site_.global_feature, site_.global_square,
                           site_.layer_ref);
  }

  bool find_open_column(int32_t layer, pointst &p, bool accept_first);
  void draw_segment(pointst from, const pointst &previous, walkst &walk);
  void support_under(pointst next, int32_t z, bool stop_at_ramp_top);
  // Leaves the passage standing on next at z + 1: the ramp is in cur at z, its top directly above,
  // and the floor beside that top. Callers continue from next one level higher.
  void ramp_up(pointst cur, pointst next, int32_t z)
  {
    write(cur.x, cur.y, z, LAYER_RAMP);
    write(cur.x, cur.y, z + 1, RAMP_TOP);
    write_floor(next.x, next.y, z + 1);
  }
  void build_mound(pointst end, int32_t end_z, pointst previous);
};

// The walk's second point would step straight back onto the passage's last
// step: replace it by a way round.
void detour_backtrack(walkst &walk, const pointst &previous)
{
  // Needs a third point to lead the detour to; a shorter walk is left as it is.
  if (!previous.set() || walk.size() < 3 || !(walk.at(1) == previous)) return;
  const pointst a = walk.at(0), b = walk.at(2);
  std::vector<pointst> insert;
  // The step turns a corner, so the other corner serves. From (10,10) to (11,11) with previous at
  // (10,11), the inserted point is (11,10).
  if (a.x != b.x && a.y != b.y) {
    if (a.x == previous.x && b.y == previous.y)
      insert = {{b.x, a.y}};
    else
      insert = {{a.x, b.y}};
  } else if (a.x != b.x) {
    // The step runs straight along x, so the way round uses the neighbouring row, on the side
    // nearer the middle of the tile. From (10,10) to (12,10) it goes through (10,11), (11,11) and
    // (12,11).
    const int16_t s = int16_t(a.y < 25 ? a.y + 1 : a.y - 1);
    insert = {{a.x, s}, {int16_t((a.x + b.x) / 2), s}, {b.x, s}};
  } else {
    const int16_t s = int16_t(a.x < 25 ? a.x + 1 : a.x - 1);
    insert = {{s, a.y}, {s, int16_t((a.y + b.y) / 2)}, {s, b.y}};
  }
  walkst out;
  out.append(a);
  for (const pointst &p : insert) out.append(p);
  // Resumes at index 2, which drops the point that matched previous.
  for (size_t i = 2; i < walk.size(); ++i) out.append(walk.at(i));
  walk = std::move(out);
}

// Tries 100 random columns in 16 to 32 on both axes. With accept_first the first draw is taken
// whatever the layer holds; on failure p keeps the last draw and must not be used.
bool cave_carverst::find_open_column(int32_t layer, pointst &p, bool accept_first)
{
  for (int32_t i = 0; i < 100; ++i) {
    p.x = int16_t(16 + rb(17));
    p.y = int16_t(16 + rb(17));
    if (accept_first || (layer_number(layer) && layers_.layer_floor_grid[layer][p.x][p.y] != NONE)) return true;
  }
  return false;
}

void cave_carverst::draw_segment(pointst from, const pointst &previous, walkst &walk)
{
  // The target lies 4 to 7 columns away on each axis, in the quadrant chosen by d.
  const int32_t d = rb(4), r1 = rb(4), r2 = rb(4);
  int32_t tx = (d == 0 || d == 2) ? from.x + 4 + r1 : from.x - 4 - r1;
  int32_t ty = (d == 0 || d == 1) ? from.y + 4 + r2 : from.y - 4 - r2;
  // A target outside 9 to 38 is turned to the other side of from. From x = 12 with r1 = 3 going
  // left, 5 is too low and the new target lies in 16 to 19, so segments keep clear of the tile's
  // edge.
  if (tx < 9) tx = from.x + 4 + rb(4);
  if (tx >= 39) tx = from.x - 4 - rb(4);
  if (ty < 9) ty = from.y + 4 + rb(4);
  if (ty >= 39) ty = from.y - 4 - rb(4);
  walk.clear();
  random_monotone_path(nullptr, walk.x, walk.y, from.x, from.y, int16_t(tx), int16_t(ty));
  detour_backtrack(walk, previous);
}

// Fills rock under the floor that ramp_up lays at z + 1, so the passage does not hang in the open
// cavern.
void cave_carverst::support_under(pointst next, int32_t z, bool stop_at_ramp_top)
{
  const int16_t f = lower_floor(next.x, next.y);
  if (f == NONE) {
    write(next.x, next.y, z, LAYER_WALL);
    return;
  }
  // Goes down to the lower layer's floor but ends at the first wall, below which the column needs
  // nothing more. With stop_at_ramp_top it also ends at a ramp top two or more levels down, which
  // keeps an earlier turn of the passage open.
  for (int32_t zz = z; zz >= f - site_.z_origin; --zz) {
    const uint16_t t = read(next.x, next.y, zz);
    if (t == LAYER_WALL || t == MINERAL_WALL) break;
    if (stop_at_ramp_top && zz <= z - 2 && t == RAMP_TOP) break;
    write(next.x, next.y, zz, LAYER_WALL);
  }
}

void cave_carverst::carve()
{
  const int32_t zo = site_.z_origin;
  pointst p;
  // Without a lower layer any column will do; with one, a column with a floor must turn up or no
  // cave is made.
  if (!find_open_column(lower_, p, !layer_number(lower_))) return;
  int32_t z, z_cap = NONE, end_z;
  if (layer_number(lower_)) {
    z = layers_.layer_floor_grid[lower_][p.x][p.y] - zo;
    // From one level above the lower layer's top the passage stops climbing at every step and
    // turns to level corridors.
    z_cap = layers_.layer_z_top[lower_] - zo + 1;
  } else {
    // Starts 8 to 10 levels under the ground.
    z = ground(p.x, p.y) - 10 + rb(3);
  }
  if (upper_ == -1) {
    // A cave bound for the surface has no cap, so every step of the loop below climbs.
    z_cap = NONE;
    end_z = layer_number(lower_) ? layers_.layer_z_top[0] - zo + 1 : ground(p.x, p.y) - 2;
  } else {
    end_z = layers_.layer_z_bottom[upper_] - zo - 2;
  }
  pointst previous;
  walkst walk;
  do {
    draw_segment(p, previous, walk);
    pointst cur = p;
    // The level is tested at each step, so the climb can end in the middle of a segment; cur then
    // holds the true end of the passage.
    for (size_t i = 0; end_z >= z && i + 1 < walk.size(); ++i) {
      const pointst next = walk.at(i + 1);
      if (z_cap == NONE || z < z_cap) {
        ramp_up(cur, next, z);
        support_under(next, z, true);
        // Opens the column over the ramp from z + 2, as z and z + 1 already hold the ramp and its
        // top, up to just below the cap or, without one, below end_z.
        const int32_t shaft_top = z_cap == NONE ? end_z - 1 : z_cap - 1;
        for (int32_t zz = z + 2; zz <= shaft_top; ++zz) write(cur.x, cur.y, zz, OPEN_SPACE);
        ++z;
      } else if (i + 1 != walk.size() - 1) {
        write_floor(next.x, next.y, z);
      } else {
        // The last step of a corridor ramps up to z + 1, but z is left alone here: the side
        // passages must still be dug at the corridor's level before it is raised.
        ramp_up(cur, next, z);
        support_under(next, z, true);
      }
      previous = cur;
      cur = next;
    }
    if (z_cap != NONE && z >= z_cap) {
      // Five random walks of at most 50 steps branch off the segment. They replace natural wall
      // alone, so floors and ramps they cross survive, and they end within one column of cur or
      // near the tile's edge.
      for (int32_t n = 0; n < 5; ++n) {
        const pointst start = walk.at(size_t(rb(int32_t(walk.size()))));
        int32_t sx = start.x, sy = start.y;
        for (int32_t step = 0; step < 50; ++step) {
          if (std::abs(sx - cur.x) < 2 && std::abs(sy - cur.y) < 2) break;
          if (tiletype_is_natural_wall(read(sx, sy, z))) write_floor(sx, sy, z);
          if (sx < 3 || sx > 44 || sy < 3 || sy > 44) break;
          if (rb(2) != 0)
            sx += 2 * rb(2) - 1;
          else
            sy += 2 * rb(2) - 1;
        }
      }
      ++z;
    }
    p = cur;
  } while (end_z >= z);

  if (upper_ == -1) {
    build_mound(p, end_z, previous);
    return;
  }
  pointst up;
  if (!find_open_column(upper_, up, false)) return;
  // The second climb heads for the floor height of the chosen column, which can differ from the
  // height where the first climb ended.
  const int32_t target_z = layers_.layer_floor_grid[upper_][up.x][up.y] - zo;
  do {
    draw_segment(p, previous, walk);
    pointst cur = p;
    for (size_t i = 0; z < target_z && i + 1 < walk.size(); ++i) {
      const pointst next = walk.at(i + 1);
      ramp_up(cur, next, z);
      // Passing false lets the rock fill go through old ramp tops as well, down to a wall or the
      // lower floor.
      support_under(next, z, false);
      for (int32_t zz = z + 2; zz <= target_z - 1; ++zz) write(cur.x, cur.y, zz, OPEN_SPACE);
      previous = cur;
      cur = next;
      ++z;
    }
    p = cur;
  } while (z < target_z);
  walk.clear();
  random_monotone_path(nullptr, walk.x, walk.y, p.x, p.y, up.x, up.y);
  // Joins the climb to the upper column on one level. Point 0 is skipped because the passage
  // already stands there, and liquid is cleared from each tile crossed.
  for (size_t i = 1; i < walk.size(); ++i) write_floor(walk.x[i], walk.y[i], z, true);
}

// ---- The mouth mound ----

struct moundst {
  // Columns that belong to the mound so far; they are never removed, so each level covers at least
  // the one above.
  uint8_t mask[48][48] = {};
  // How many of a column's eight neighbours are in the mask; 8 means rock on all sides.
  uint8_t neighbours[48][48] = {};
  // What the current level gets: 0 nothing, 1 rock, 2 path floor, 3 ramp, 4 ramp top.
  uint8_t plan[48][48] = {};
  std::vector<pointst> frontier;
  int16_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;

  static bool inside(int32_t x, int32_t y) { return x >= 0 && x < 48 && y >= 0 && y < 48; }

  // Must be called once per column, as a second call would count it twice in its neighbours.
  // Callers first check that the column is not yet in the mound.
  void take(int32_t x, int32_t y)
  {
    mask[x][y] = 1;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && inside(x + dx, y + dy)) ++neighbours[x + dx][y + dy];
  }
  // The margin of three keeps the side lookups of enclosed() inside the arrays, and the limit of
  // 100 bounds the list.
  void offer(int32_t x, int32_t y)
  {
    if (x >= 3 && x <= 44 && y >= 3 && y <= 44 && frontier.size() < 100) frontier.push_back({int16_t(x), int16_t(y)});
  }
  bool enclosed(const pointst &p) const
  {
    return mask[p.x - 1][p.y] && mask[p.x + 1][p.y] && mask[p.x][p.y - 1] && mask[p.x][p.y + 1];
  }
};

void cave_carverst::build_mound(pointst end, int32_t end_z, pointst previous)
{
  const int32_t zo = site_.z_origin;
  const int32_t X = end.x, Y = end.y;
  const int32_t top = ground(X, Y) + 4, bottom = end_z + 1;
  auto mound = std::make_unique<moundst>();
  moundst &m = *mound;
  for (int32_t x = X - 5; x <= X + 5; ++x)
    for (int32_t y = Y - 5; y <= Y + 5; ++y) {
      if (!moundst::inside(x, y)) continue;
      m.take(x, y);
      if (x == X - 5 || y == Y - 5 || x == X + 5 || y == Y + 5) m.frontier.push_back({int16_t(x), int16_t(y)});
    }
  const int32_t exit_level = top - rb(5);
  pointst exit;
  m.min_x = int16_t(X - 5), m.max_x = int16_t(X + 5), m.min_y = int16_t(Y - 5), m.max_y = int16_t(Y + 5);
  pointst q;
  // No level to grow when the passage ends above the mound's top.
  if (top - bottom + 1 <= 0) return;
  // Columns added per level, fewer for a taller mound: 6 levels give 1400 / 6 = 233, and the count
  // never drops below 15.
  const int32_t steps = std::max(15, 1400 / (top - bottom + 1));
  pointst waypoint;
  walkst walk;
  // Works from the top down, so the mound widens with depth and the path found on one level leads
  // into the next.
  for (int32_t z = top; z >= bottom; --z) {
    for (int32_t added = 0; !m.frontier.empty() && added < steps;) {
      const size_t k = size_t(rb(int32_t(m.frontier.size())));
      // Copied rather than referenced, since offer() may grow the list and move its elements; the
      // index k stays valid for the erase below because new entries go to the end.
      const pointst f = m.frontier[k];
      const int32_t d = rb(4);
      const int32_t nx = f.x + (d == 0 ? -1 : d == 1 ? 1 : 0), ny = f.y + (d == 2 ? -1 : d == 3 ? 1 : 0);
      if (moundst::inside(nx, ny) && !m.mask[nx][ny]) {
        m.take(nx, ny);
        // Above the ground the mound's new columns slope down to it.
        if (z < top && read(nx, ny, z + 1) != LAYER_WALL && z + 1 >= ground(nx, ny)) {
          write(nx, ny, z + 1, LAYER_RAMP, true);
          write(nx, ny, z + 2, RAMP_TOP);
        }
        m.offer(nx, ny);
        ++added;
        // The box is widened before the test below, so a column that extends it counts as lying on
        // its edge and can become the mouth. A later such column on this level replaces it.
        m.min_x = std::min<int16_t>(m.min_x, int16_t(nx)), m.max_x = std::max<int16_t>(m.max_x, int16_t(nx));
        m.min_y = std::min<int16_t>(m.min_y, int16_t(ny)), m.max_y = std::max<int16_t>(m.max_y, int16_t(ny));
        if (z == exit_level && (nx == m.min_x || nx == m.max_x || ny == m.min_y || ny == m.max_y))
          exit = {int16_t(nx), int16_t(ny)};
      }
      if (m.enclosed(f)) m.frontier.erase(m.frontier.begin() + ptrdiff_t(k));
    }
    if (z == exit_level && !exit.set()) {
      // Every edge of the box holds a column of the mound, so the draws end.
      do {
        const int32_t d = rb(4);
        if (d == 0)
          exit = {int16_t(m.min_x + rb(m.max_x - m.min_x + 1)), m.min_y};
        else if (d == 1)
          exit = {int16_t(m.min_x + rb(m.max_x - m.min_x + 1)), m.max_y};
        else if (d == 2)
          exit = {m.min_x, int16_t(m.min_y + rb(m.max_y - m.min_y + 1))};
        else
          exit = {m.max_x, int16_t(m.min_y + rb(m.max_y - m.min_y + 1))};
      } while (!m.mask[exit.x][exit.y]);
    }
    std::copy(&m.mask[0][0], &m.mask[0][0] + 48 * 48, &m.plan[0][0]);
    if (z == exit_level) {
      // On the mouth's level the path runs from the edge to within two columns of the passage's
      // end and closes with a ramp top, under which the next level puts its ramp.
      waypoint = {int16_t(X + rb(5) - 2), int16_t(Y + rb(5) - 2)};
      walk.clear();
      random_monotone_path(nullptr, walk.x, walk.y, exit.x, exit.y, waypoint.x, waypoint.y);
      for (size_t i = 0; i < walk.size(); ++i) m.plan[walk.x[i]][walk.y[i]] = 2;
      m.plan[walk.back().x][walk.back().y] = 4;
      if (walk.size() >= 2) q = walk.at(walk.size() - 2);
    } else if (z < exit_level) {
      const pointst v = waypoint;
      if (z > bottom) {
        // Tells whether the path may descend at a column: it must have rock on all sides, lie away
        // from the last step of the level above, and, one level above the bottom, stay off the
        // passage's end and its row and column.
        auto passes = [&](int32_t x, int32_t y) {
          if (x < 2 || x > 45 || y < 2 || y > 45) return false;
          if (x == v.x && y == v.y) return false;
          if (z == bottom + 1 && ((std::abs(x - X) < 2 && std::abs(y - Y) < 2) || x == X || y == Y)) return false;
          if (q.set() && std::abs(x - q.x) < 2 && std::abs(y - q.y) < 2) return false;
          return m.plan[x][y] != 0 && m.neighbours[x][y] >= 8;
        };
        bool found = false;
        for (int32_t draw = 0; draw < WAYPOINT_DRAWS && !found; ++draw) {
          const int32_t d = rb(4), r1 = rb(15), r2 = rb(15);
          int32_t x = (d == 0 || d == 2) ? v.x + r1 + 5 : v.x - r1 + 5;
          int32_t y = (d == 0 || d == 1) ? v.y + r2 + 5 : v.y - r2 + 5;
          if (rb(100) == 0) x = v.x + rb(5) - 2, y = v.y + rb(5) - 2;
          if (passes(x, y)) waypoint = {int16_t(x), int16_t(y)}, found = true;
        }
        // The draws failed, so the nearest passing column by squared distance is taken; on a tie
        // the first in scan order stays.
        if (!found) {
          int32_t best = -1;
          for (int32_t x = 0; x < 48; ++x)
            for (int32_t y = 0; y < 48; ++y)
              if (passes(x, y)) {
                const int32_t dist = (x - v.x) * (x - v.x) + (y - v.y) * (y - v.y);
                if (best < 0 || dist < best) best = dist, waypoint = {int16_t(x), int16_t(y)};
              }
          found = best >= 0;
        }
        // The last resort is the column diagonal to the passage's end, on the side the path comes
        // from.
        if (!found) waypoint = {int16_t(v.x >= X ? X + 1 : X - 1), int16_t(v.y >= Y ? Y + 1 : Y - 1)};
      } else {
        waypoint = {int16_t(v.x >= X ? X + 1 : X - 1), int16_t(v.y >= Y ? Y + 1 : Y - 1)};
      }
      walk.clear();
      random_monotone_path(nullptr, walk.x, walk.y, v.x, v.y, waypoint.x, waypoint.y);
      detour_backtrack(walk, q);
      if (z == bottom) {
        const pointst last = walk.back();
        // Moves from the diagonal column to one beside the passage's end, on the side its last
        // step did not use. With the end at (20,20), previous at (19,20) and the path at (21,21),
        // it adds (20,21).
        if (previous.x != X)
          walk.append({int16_t(X), last.y});
        else
          walk.append({last.x, int16_t(Y)});
      }
      if (walk.size() >= 2) q = walk.at(walk.size() - 2);
      for (size_t n = walk.size(); n-- > 0;) {
        const pointst p = walk.at(n);
        // Walls in the path: columns around it that are still outside become rock and join the
        // mound, so the path does not break out through its side.
        for (int32_t i = p.x - 1; i <= p.x + 1; ++i)
          for (int32_t j = p.y - 1; j <= p.y + 1; ++j)
            if (moundst::inside(i, j) && m.plan[i][j] == 0) {
              m.plan[i][j] = 1;
              m.take(i, j);
              m.offer(i, j);
            }
        m.plan[p.x][p.y] = 2;
      }
      // Set after the floors, which would otherwise overwrite them. The ramp stands under the ramp
      // top of the level above, and the bottom level has no way further down.
      m.plan[walk.x[0]][walk.y[0]] = 3;
      if (z > bottom) m.plan[walk.back().x][walk.back().y] = 4;
      const pointst first = walk.at(0);
      for (int32_t n = 0; n < 5; ++n) {
        const pointst start = walk.at(size_t(rb(int32_t(walk.size()))));
        int32_t sx = start.x, sy = start.y;
        for (int32_t step = 0; step < 50; ++step) {
          if (std::abs(sx - first.x) < 2 && std::abs(sy - first.y) < 2) break;
          if (!moundst::inside(sx, sy) || m.neighbours[sx][sy] < 8) break;
          // Side passages stop at ramps and ramp tops, so they cannot turn the way between levels
          // into plain floor.
          if (m.plan[sx][sy] != 1 && m.plan[sx][sy] != 2) break;
          if (sx < 3 || sx > 44 || sy < 3 || sy > 44) break;
          m.plan[sx][sy] = 2;
          if (rb(2) != 0)
            sx += 2 * rb(2) - 1;
          else
            sy += 2 * rb(2) - 1;
        }
      }
    }
    if (z == bottom) {
      // Takes the passage's end and the step before it out of the plan, so the tiles already
      // carved there are not filled with rock.
      m.plan[X][Y] = 0;
      if (previous.set()) m.plan[previous.x][previous.y] = 0;
    }
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) {
        const uint8_t s = m.plan[x][y];
        if (!s) continue;
        uint16_t t = read(x, y, z);
        // Rock is laid first and the path cut from it afterwards. Existing mineral wall is kept,
        // so the path through it gets mineral floors and ramps; open space above new rock becomes
        // a floor.
        if (t != LAYER_WALL && t != MINERAL_WALL) {
          write(x, y, z, LAYER_WALL, true);
          if (read(x, y, z + 1) == OPEN_SPACE) write_floor(x, y, z + 1, true);
        }
        t = read(x, y, z);
        if (s == 2 && t == LAYER_WALL)
          write_floor(x, y, z);
        else if (s == 2 && t == MINERAL_WALL)
          write(x, y, z, random_mineral_floor_tiletype());
        else if (s == 3 && (t == LAYER_WALL || t == MINERAL_WALL))
          write(x, y, z, t == LAYER_WALL ? LAYER_RAMP : MINERAL_RAMP);
        else if (s == 4 && (t == LAYER_WALL || t == MINERAL_WALL))
          write(x, y, z, RAMP_TOP);
      }
  }
  // An exit level below the mound's bottom never chose a mouth.
  if (!exit.set()) return;
  // The path down from the mouth heads straight for the map edge on the mouth's own side, along x
  // or y; 48 is still a valid index of the 49-wide surface grid.
  const int32_t c = rb(2);
  const pointst target = c != 0 ? pointst{int16_t(exit.x >= X ? 48 : 0), exit.y}
                                 : pointst{exit.x, int16_t(exit.y >= Y ? 48 : 0)};
  walk.clear();
  random_monotone_path(nullptr, walk.x, walk.y, exit.x, exit.y, target.x, target.y);
  int32_t mz = exit_level;
  // Cuts a ramp whose top is at mz and whose slope is at mz - 1. If that level was open, rock goes
  // in below to carry the slope.
  auto cut_ramp = [&](int32_t x, int32_t y) {
    write(x, y, mz, RAMP_TOP, true);
    const uint16_t below = read(x, y, mz - 1);
    const bool open_below = below == OPEN_SPACE || below == RAMP_TOP;
    write(x, y, mz - 1, LAYER_RAMP, true);
    if (open_below) write(x, y, mz - 2, LAYER_WALL, true);
  };
  for (size_t i = 1; i < walk.size(); ++i) {
    const int32_t x = walk.x[i], y = walk.y[i];
    // The path has come out on the surface, so there is nothing more to cut.
    if (mz + zo == surface_[x][y]) break;
    if (mz >= surface_[x][y] - zo) {
      const uint16_t t = read(x, y, mz);
      // Above the ground, a ramp top already there leads down one level, open space gets a ramp of
      // its own, and rock is tunnelled at the same height.
      if (t == RAMP_TOP) {
        --mz;
      } else if (t == OPEN_SPACE) {
        cut_ramp(x, y);
        --mz;
      } else if (t == LAYER_WALL) {
        write_floor(x, y, mz, true);
      }
    } else {
      // The ground is higher here, so the path climbs. Raising mz first puts the ramp at the old
      // level: from 12, the slope is at 12 and its top at 13.
      ++mz;
      cut_ramp(x, y);
    }
  }
}

}  // namespace
}  // namespace cave_carving


void carve_cave_passage(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                        const int16_t (&surface)[49][49], int32_t upper, int32_t lower)
{
  using namespace cave_carving;
  // Damaged data naming a layer outside the five the build keeps: the grids
  // have no row for it.
  if ((upper != -1 && !layer_number(upper)) || (lower != -1 && !layer_number(lower))) return;
  cave_carverst(world, site, layers, surface, upper, lower).carve();
}
