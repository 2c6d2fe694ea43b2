// Growing a tree's body year by year.

#include "world/tree_growth.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/world.h"

namespace tree_growth {
namespace {

// In a tree without a mushroom cap, a cell with one of these bits and no trunk bit counts as a
// heavy branch.
constexpr uint16_t LINKS = TREE_CELL_LINK_W | TREE_CELL_LINK_N | TREE_CELL_LINK_E | TREE_CELL_LINK_S;
// A mushroom cap cell carries the south link bit.
constexpr uint16_t CAP = TREE_CELL_LINK_S;
// Names the side towards which growth stepped, not where the parent lies: a cell entered by a step
// west stores FROM_WEST and its parent is to the east. A stored value of 0 means no direction was
// recorded.
enum grew_from : uint16_t { FROM_SOUTH = 1, FROM_NORTH = 2, FROM_EAST = 3, FROM_WEST = 4, FROM_UP = 6 };
// Limit on the list in pick_trunk_cell; once it is full, further cells at the same distance are
// ignored.
constexpr int32_t MAX_CANDIDATES = 25;

// The codes tiletype.h names ramp top, open space, chasm and glowing pit.
bool open_space(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }
bool fortification(uint16_t t)
{
  return t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490;
}
uint16_t grew(uint16_t code) { return uint16_t(code << TREE_CELL_GREW_FROM_SHIFT); }
// Distance in square rings around the centre: (2, -3) lies on ring 3.
int32_t chebyshev(int32_t dx, int32_t dy) { return std::max(std::abs(dx), std::abs(dy)); }

// A column of the body grid, counted from its north-west corner and not in map coordinates.
struct pointst {
  int32_t bx = 0, by = 0;
};

// Grows one plant's body in place during a single grow call. The cell grids hold the result; the
// counters beside them are filled by scan() and must be updated with each cell that changes kind,
// because the growth targets and the balance tests read the counters and not the grid.
class growerst {
public:
  // The plant must already have a body, since plant.tree is dereferenced here. The plant stands at
  // the centre column (cx_, cy_); mx_ and my_ are its place inside a 48 by 48 area, so x = 100
  // gives mx_ = 4. e_ is its height with the region's offset added.
  growerst(worldst &world, plantst &plant, const plant_rawst &def)
      : world_(world), plant_(plant), body_(*plant.tree), def_(def), w_(body_.width), h_(body_.height),
        cx_(w_ / 2), cy_(h_ / 2), mx_(plant.pos.x % 48), my_(plant.pos.y % 48),
        e_(plant.pos.z + world.region_z), mushroom_(def.flags.is_set(PLANT_TREE_HAS_MUSHROOM_CAP))
  {
    complete_grids();
  }

  void grow(int32_t years)
  {
    // Replays the years that led up to the present age: an age of 403200 is year 10, so three
    // years of growth run as years 7, 8 and 9. When more years are asked than the plant is old,
    // counting starts at year 0.
    const int32_t a = plant_.age / 40320;
    const int32_t first = a - years < 0 ? 0 : a - years;
    // Must come before any growth, which relies on the counts, the trunk top and the blocked
    // marks. No step in this class clears a blocked mark again.
    scan();
    block_by_neighbours();
    for (int32_t y = first; y < first + years; ++y) {
      if (mushroom_)
        grow_cap_year(y);
      else
        grow_tree_year(y);
    }
    // Twigs are placed once, after the last year, around the wood as it then stands.
    add_twigs();
  }

private:
  worldst &world_;
  plantst &plant_;
  plant_tree_bodyst &body_;
  const plant_rawst &def_;
  const int32_t w_, h_, cx_, cy_, mx_, my_, e_;
  const bool mushroom_;
  // Cells of each kind in the body. Branch and root targets are worked out from trunk_, and the
  // other three are subtracted from them.
  int32_t trunk_ = 0, heavy_ = 0, light_ = 0, roots_ = 0;
  // Trunk cells on each side of the centre, used to keep the trunk from leaning. Cells on the
  // centre column or row count for neither side of that axis.
  int32_t west_ = 0, east_ = 0, north_ = 0, south_ = 0;
  std::vector<int32_t> cap_ring_;  // per level, the next ring the cap grows

  bool inside(int32_t bx, int32_t by) const { return bx >= 0 && by >= 0 && bx < w_ && by < h_; }
  bool level_ok(int32_t n) const { return n >= 0 && n < body_.level_count; }
  // No bounds check: callers test inside() and level_ok() or stay within known limits. Cells lie
  // row by row, bx + width * by.
  uint16_t &at(int32_t bx, int32_t by, int32_t n) { return body_.levels[size_t(n)][size_t(bx + w_ * by)]; }
  // The checked read; anything outside the body reads as an empty cell.
  uint16_t get(int32_t bx, int32_t by, int32_t n) const
  {
    return inside(bx, by) && level_ok(n) ? body_.levels[size_t(n)][size_t(bx + w_ * by)] : 0;
  }
  // Root level 0 is the level just below the plant, and higher numbers go deeper. Unchecked like
  // at().
  uint8_t &root(int32_t bx, int32_t by, int32_t r) { return body_.roots[size_t(r)][size_t(bx + w_ * by)]; }
  // With a width of 7 and the plant at x = 100, columns 0 to 6 map to 97 to 103.
  int16_t map_x(int32_t bx) const { return int16_t(plant_.pos.x + bx - cx_); }
  int16_t map_y(int32_t by) const { return int16_t(plant_.pos.y + by - cy_); }
  int16_t map_z(int32_t n) const { return int16_t(plant_.pos.z + n); }

  // Grids stored absent are grown as empty ones.
  void complete_grids()
  {
    const size_t cells = size_t(w_) * size_t(h_);
    // A negative level count is treated as 0. Resizing keeps the cells already stored and fills
    // only the added ones with 0.
    body_.levels.resize(size_t(std::max(0, body_.level_count)));
    for (auto &grid : body_.levels) grid.resize(cells, 0);
    // Levels without a stored trunk box get a box of one cell at the centre, which widen_trunk
    // reads as a width of 1.
    for (auto *box : {&body_.trunk_x1, &body_.trunk_x2}) box->resize(body_.levels.size(), int16_t(cx_));
    for (auto *box : {&body_.trunk_y1, &body_.trunk_y2}) box->resize(body_.levels.size(), int16_t(cy_));
    body_.roots.resize(size_t(std::max(0, body_.root_level_count)));
    for (auto &grid : body_.roots) grid.resize(cells, 0);
    cap_ring_.assign(body_.levels.size(), 0);
  }

  void count_trunk(int32_t bx, int32_t by)
  {
    ++trunk_;
    if (bx < cx_) ++west_;
    if (bx > cx_) ++east_;
    if (by < cy_) ++north_;
    if (by > cy_) ++south_;
  }

  // Takes a branch count down for a cell that turns into trunk or branch.
  void uncount_branch(uint16_t cell)
  {
    // Links are tested first because a heavy branch also carries the branches bit; the other order
    // would count it as light.
    if (cell & LINKS)
      --heavy_;
    else if (cell & TREE_CELL_BRANCHES)
      --light_;
  }

  bool tile_refuses_growth(int32_t bx, int32_t by, int32_t n) const
  {
    const int16_t x = map_x(bx), y = map_y(by), z = map_z(n);
    const uint16_t t = world_.get_tiletype(x, y, z);
    // Above the base only open space accepts growth; the building and map-edge tests below concern
    // the base level alone.
    if (n > 0) return !open_space(t);
    if (x < 0 || y < 0 || z < 0 || x >= world_.map_size_x || y >= world_.map_size_y || z >= world_.map_size_z)
      return true;
    const map_blockst *block = world_.get_map_block(x, y, z);
    if (!block || !is_tiletype_class_at(world_, x, y, z) || fortification(t)) return true;
    // Only building values 6 and 7 can refuse the tile, and then only if the block says the
    // building does not let things through.
    const uint32_t building = block->occupancy[x & 15][y & 15] & OCC_BUILDING;
    return (building == 6 || building == 7) && !block->building_lets_through(int16_t(x & 15), int16_t(y & 15));
  }

  void scan()
  {
    // The stored trunk top is thrown away and found again from the cells.
    body_.trunk_top = 0;
    for (int32_t n = 0; n < body_.level_count; ++n)
      for (int32_t bx = 0; bx < w_; ++bx)
        for (int32_t by = 0; by < h_; ++by) {
          uint16_t &cell = at(bx, by, n);
          if (cell & TREE_CELL_TRUNK) {
            body_.trunk_top = int16_t(std::max<int32_t>(body_.trunk_top, n));
            count_trunk(bx, by);
          } else if (cell) {
            if (mushroom_) {
              // Holds one more than the farthest ring found, so a cap reaching ring 2 goes on with
              // ring 3. A level without cap cells stays at 0, its centre.
              if (cell & CAP)
                cap_ring_[size_t(n)] = std::max(cap_ring_[size_t(n)], chebyshev(bx - cx_, by - cy_) + 1);
            } else if (cell & LINKS) {
              ++heavy_;
            } else if (cell & TREE_CELL_BRANCHES) {
              ++light_;
            }
          } else if (tile_refuses_growth(bx, by, n)) {
            // Only empty cells ask the map, so parts already grown are not marked because of the
            // tile they stand on.
            cell = TREE_CELL_BLOCKED;
          }
        }
    // Cells that are merely blocked are not counted as roots.
    for (const auto &grid : body_.roots)
      for (uint8_t cell : grid) roots_ += (cell & TREE_ROOT_CELL_ROOT) ? 1 : 0;
  }

  // May be null, which the callers test for.
  const std::vector<plantst *> *area_plants() const { return plants_in_area(world_, plant_.pos.x, plant_.pos.y); }

  // Every other plant of the area keeps this tree out of the cells it holds.
  void block_by_neighbours()
  {
    const std::vector<plantst *> *others = area_plants();
    if (!others) return;
    for (const plantst *p : *others) {
      if (p == &plant_) continue;
      // The other plant's position in this body's coordinates: this plant at x = 100 with cx_ = 3
      // and the other at 102 gives dx = 5.
      const int32_t dx = p->pos.x - plant_.pos.x + cx_, dy = p->pos.y - plant_.pos.y + cy_;
      // A plant without a tree body holds a single cell, the one it stands in.
      if (!p->tree) {
        const int32_t n = p->pos.z - plant_.pos.z;
        if (level_ok(n) && inside(dx, dy)) at(dx, dy, n) |= TREE_CELL_BLOCKED;
        continue;
      }
      const plant_tree_bodyst &other = *p->tree;
      for (int32_t lp = 0; lp < other.level_count; ++lp) {
        const int32_t n = p->pos.z + lp - plant_.pos.z;
        if (!level_ok(n)) continue;
        for (int32_t j = 0; j < other.width; ++j)
          for (int32_t k = 0; k < other.height; ++k) {
            const uint16_t v = other.cell(j, k, lp);
            const int32_t bx = dx + j - other.width / 2, by = dy + k - other.height / 2;
            // The other tree's own blocked marks are not copied, because they are not parts of it;
            // copying them would close cells that nobody occupies. The bit is added, so a part
            // this tree already has there is kept.
            if (v && !(v & TREE_CELL_BLOCKED) && inside(bx, by)) at(bx, by, n) |= TREE_CELL_BLOCKED;
          }
      }
      for (int32_t rl = 0; rl < other.root_level_count; ++rl) {
        // Both sides count root levels downwards from their own plant. If the other stands one
        // level lower, its root level 0 is this tree's level 1.
        const int32_t r = plant_.pos.z - p->pos.z + rl;
        if (r < 0 || r >= body_.root_level_count) continue;
        for (int32_t j = 0; j < other.width; ++j)
          for (int32_t k = 0; k < other.height; ++k) {
            // cell() takes roots as negative levels: root level 0 is -1, level 1 is -2.
            const uint16_t v = other.cell(j, k, -rl - 1);
            const int32_t bx = dx + j - other.width / 2, by = dy + k - other.height / 2;
            if (v && !(v & TREE_ROOT_CELL_BLOCKED) && inside(bx, by)) root(bx, by, r) |= TREE_ROOT_CELL_BLOCKED;
          }
      }
    }
  }

  // The trunk cells of level n within the window around the centre, kept by
  // the given rule; one of them at random, or false when none qualifies.
  template <typename Keep>
  bool pick_trunk_cell(int32_t n, int32_t sx, int32_t sy, bool farthest_only, Keep keep, pointst &out)
  {
    std::vector<pointst> found;
    // Starts below 0 so that the centre, at distance 0, can be taken too.
    int32_t best = -1;
    // A negative reach leaves the loops empty, and the pick fails.
    for (int32_t j = -sx; j <= sx; ++j)
      for (int32_t k = -sy; k <= sy; ++k) {
        const int32_t bx = cx_ + j, by = cy_ + k;
        if (!inside(bx, by) || !(at(bx, by, n) & TREE_CELL_TRUNK) || !keep(j, k)) continue;
        if (farthest_only) {
          const int32_t d = chebyshev(j, k);
          if (d < best) continue;
          // A farther cell throws out the nearer ones found so far, leaving only cells at the
          // greatest distance.
          if (d > best) found.clear(), best = d;
        }
        if (int32_t(found.size()) < MAX_CANDIDATES) found.push_back({bx, by});
      }
    if (found.empty()) return false;
    out = found[random_below(uint32_t(found.size()))];
    return true;
  }

  // The start of a branch on level n: the centre when it is trunk, else one
  // of the farthest trunk cells within the reach.
  bool branch_start(int32_t n, int32_t reach_x, int32_t reach_y, pointst &out)
  {
    // The level is not checked here; callers test it with level_ok() first.
    if (at(cx_, cy_, n) & TREE_CELL_TRUNK) {
      out = {cx_, cy_};
      return true;
    }
    return pick_trunk_cell(n, reach_x, reach_y, true, [](int32_t, int32_t) { return true; }, out);
  }

  // Shortens a radius until the square around the plant stays inside its 48 by 48 area: with mx_ =
  // 5 and my_ = 40 a radius of 10 becomes 5.
  int32_t cut_to_area(int32_t r) const
  {
    r = std::min(r, mx_);
    r = std::min(r, my_);
    r = std::min(r, 47 - mx_);
    return std::min(r, 47 - my_);
  }

  // Counts the four side neighbours that carry at least one of the bits. Diagonals and cells
  // outside the body do not count.
  int32_t side_neighbours_with(int32_t bx, int32_t by, int32_t n, uint16_t bits) const
  {
    int32_t count = 0;
    static constexpr int32_t SIDES[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &s : SIDES) {
      const int32_t nx = bx + s[0], ny = by + s[1];
      if (inside(nx, ny) && (get(nx, ny, n) & bits)) ++count;
    }
    return count;
  }

  // ---- mushroom caps ----

  bool cap_from(int32_t bx, int32_t by, int32_t n, uint16_t from, int32_t ix, int32_t iy)
  {
    // A cap cell grows only out of a neighbour that is already cap on the same level, so a blocked
    // inner cell also holds back what lies beyond it.
    if (!inside(bx, by) || !inside(ix, iy) || !(at(ix, iy, n) & CAP)) return false;
    uint16_t &cell = at(bx, by, n);
    if (cell & TREE_CELL_BLOCKED) return false;
    cell |= CAP;
    // The first recorded direction stays when a cell is reached again. Reaching a cell that is
    // already cap still reports success.
    if (!(cell & TREE_CELL_GREW_FROM_MASK)) cell |= grew(from);
    return true;
  }

  // Adds ring r to the cap on level n; ring 0 is the centre cell, which needs no neighbour.
  void grow_cap_ring(int32_t n, int32_t r)
  {
    bool grown = false;
    if (r == 0) {
      uint16_t &cell = at(cx_, cy_, n);
      if (!(cell & TREE_CELL_BLOCKED)) {
        cell |= CAP;
        if (!(cell & TREE_CELL_GREW_FROM_MASK)) cell |= grew(FROM_UP);
        grown = true;
      }
    } else {
      // Rings 1 and 2 both take offsets -1 to 1 along each side and ring 3 takes -2 to 2. From
      // ring 2 on the sides stop short of the corners, which rounds the cap.
      const int32_t c = r == 1 ? 1 : r - 1;
      for (int32_t k = -c; k <= c; ++k) {
        grown |= cap_from(cx_ + k, cy_ - r, n, FROM_NORTH, cx_ + k, cy_ - r + 1);
        grown |= cap_from(cx_ + k, cy_ + r, n, FROM_SOUTH, cx_ + k, cy_ + r - 1);
      }
      for (int32_t l = -c; l <= c; ++l) {
        grown |= cap_from(cx_ - r, cy_ + l, n, FROM_WEST, cx_ - r + 1, cy_ + l);
        grown |= cap_from(cx_ + r, cy_ + l, n, FROM_EAST, cx_ + r - 1, cy_ + l);
      }
      // Ring 1 completes its own corners (d = 1), and ring 3 fills those that ring 2 left out (d =
      // 2). Each corner tries its neighbour along x first, then the one along y.
      if (r == 1 || r == 3) {
        const int32_t d = r == 1 ? 1 : 2;
        for (int32_t sx : {-1, 1})
          for (int32_t sy : {-1, 1}) {
            const int32_t bx = cx_ + sx * d, by = cy_ + sy * d;
            const uint16_t from = sy < 0 ? FROM_NORTH : FROM_SOUTH;
            grown |= cap_from(bx, by, n, from, bx - sx, by) || cap_from(bx, by, n, from, bx, by - sy);
          }
      }
    }
    // A ring where nothing could grow is not counted, so it is tried again in a later cap year.
    if (grown) cap_ring_[size_t(n)] = r + 1;
  }

  void grow_cap_year(int32_t year)
  {
    // The stem starts as one trunk cell at the base, and without a trunk cell no cap grows.
    if (year == 0) {
      uint16_t &centre = at(cx_, cy_, 0);
      if (!(centre & (TREE_CELL_TRUNK | TREE_CELL_BLOCKED))) {
        centre |= TREE_CELL_TRUNK;
        count_trunk(cx_, cy_);
      }
    }
    // max keeps a period of 0 from dividing by zero; it then grows every year. Level 0 never gets
    // a cap, hence the need for two levels.
    if (trunk_ == 0 || year % std::max(1, def_.cap_period) != 0 || body_.level_count < 2) return;
    const int32_t reach = cut_to_area(def_.cap_radius);
    for (int32_t n = 1; n < body_.level_count; ++n) {
      const int32_t r = cap_ring_[size_t(n)];
      // Keeps each level at least one ring behind the one below: with 3 below, a level at 1 grows
      // to 2 and then waits. Levels run upwards, so each sees what the level below gained this
      // year.
      if ((n == 1 || r < cap_ring_[size_t(n - 1)] - 1) && reach >= r) grow_cap_ring(n, r);
    }
  }

  // ---- trunk ----

  void grow_trunk()
  {
    int32_t height = def_.max_trunk_height;
    // High ground limits the trunk: at e_ = 147 a height of 8 becomes 3, and it never falls below
    // 1.
    if (e_ > 144 && height > 1) height = std::max(1, std::min(height, 150 - e_));
    // The top level of the body stays free of trunk, so ten levels allow trunk up to level 8.
    const int32_t top = std::min(body_.level_count - 2, height);
    const int32_t branching = def_.trunk_branching;

    pointst at_cell{cx_, cy_};
    int32_t v = 0;
    if (body_.trunk_top >= 1) {
      // The climb starts at a random level of the trunk; while the trunk is only its base, it
      // starts at the centre of level 0.
      v = int32_t(random_below(uint32_t(body_.trunk_top + 1)));
      int32_t sx = 0, sy = 0;
      if (branching == 1) {
        sx = sy = 2;
      } else if (branching >= 2) {
        sx = std::max(2, cx_ - 2);
        sy = std::max(2, cy_ - 2);
      }
      // Narrows the window so that heavy branches still fit into the body: cx_ = 7, a radius of 3
      // and sx = 5 give sx = 4.
      if (cx_ < sx + def_.heavy_branch_radius) sx = cx_ - def_.heavy_branch_radius;
      if (cy_ < sy + def_.heavy_branch_radius) sy = cy_ - def_.heavy_branch_radius;
      // Rejects start cells on the side that already has more trunk, so growth evens out.
      const auto balanced = [this](int32_t j, int32_t k) {
        return !(east_ > west_ && j > 0) && !(west_ > east_ && j < 0) && !(south_ > north_ && k > 0) &&
               !(north_ > south_ && k < 0);
      };
      if (!pick_trunk_cell(v, sx, sy, branching >= 2, balanced, at_cell)) return;
    }

    // How far the trunk may lean: two columns stay free at the body's edge, and the map area's
    // edge can cut it shorter. With cx_ = 7 and mx_ = 1, rx is 1 and not 5.
    int32_t rx = cx_ - 2, ry = cy_ - 2;
    if (mx_ - cx_ < -2) rx = mx_;
    if (my_ - cy_ < -2) ry = my_;
    rx = std::min(rx, 47 - mx_);
    ry = std::min(ry, 47 - my_);

    // Climb: each step enters the next level, straight up or, for a
    // branching trunk, one column outward.
    bool found = false;
    pointst target;
    int32_t target_z = 0;
    uint16_t from = FROM_UP;
    while (v < top) {
      const int32_t next = v + 1;
      // A blocked cell straight above ends the attempt, even if the step would have leaned to the
      // side.
      if (at(at_cell.bx, at_cell.by, next) & TREE_CELL_BLOCKED) return;
      pointst reached = at_cell;
      uint16_t move = FROM_UP;
      if (branching >= 2) {
        const uint32_t d = random_below(4);
        if (d == 0 || d == 2) {
          // Off the centre a step leads further outward; on the centre column the draw picks the
          // side.
          const int32_t dir = at_cell.bx < cx_ ? -1 : at_cell.bx > cx_ ? 1 : (d == 0 ? -1 : 1);
          const int32_t nx = at_cell.bx + dir;
          const bool balanced = dir < 0 ? west_ <= east_ : east_ <= west_;
          // When the lean is not allowed, `reached` stays as it was and the step goes straight up.
          if (std::abs(nx - cx_) <= rx && inside(nx, at_cell.by) && balanced) {
            reached.bx = nx;
            move = dir < 0 ? FROM_WEST : FROM_EAST;
          }
        } else {
          const int32_t dir = at_cell.by < cy_ ? -1 : at_cell.by > cy_ ? 1 : (d == 1 ? -1 : 1);
          const int32_t ny = at_cell.by + dir;
          const bool balanced = dir < 0 ? north_ <= south_ : south_ <= north_;
          if (std::abs(ny - cy_) <= ry && inside(at_cell.bx, ny) && balanced) {
            reached.by = ny;
            move = dir < 0 ? FROM_NORTH : FROM_SOUTH;
          }
        }
      }
      // Existing trunk is only climbed through. The first cell that is not trunk is the target, so
      // one call adds at most one cell.
      if (at(reached.bx, reached.by, next) & TREE_CELL_TRUNK) {
        at_cell = reached;
        v = next;
        continue;
      }
      found = true;
      target = reached;
      target_z = next;
      from = move;
      break;
    }
    if (!found || target_z > top) return;
    // A side may be ahead of its opposite by one cell but not by more: with 3 north and 1 south,
    // no further cell is added to the north.
    if (target.by < cy_ && north_ > south_ + 1) return;
    if (target.by > cy_ && south_ > north_ + 1) return;
    if (target.bx < cx_ && west_ > east_ + 1) return;
    if (target.bx > cx_ && east_ > west_ + 1) return;
    uint16_t &cell = at(target.bx, target.by, target_z);
    // A cell the map refuses is never grown into, whichever way it is reached.
    if (cell & (TREE_CELL_TRUNK | TREE_CELL_BLOCKED)) return;
    // One touching trunk or blocked cell is accepted, two are not, which keeps trunk columns from
    // closing up.
    if (side_neighbours_with(target.bx, target.by, target_z, TREE_CELL_TRUNK | TREE_CELL_BLOCKED) > 1) return;
    // Has to read the cell before it is overwritten, or a branch swallowed by the trunk would stay
    // in the branch count.
    uncount_branch(cell);
    cell = uint16_t((cell & ~TREE_CELL_GREW_FROM_MASK) | TREE_CELL_TRUNK | grew(from));
    body_.trunk_top = int16_t(std::max<int32_t>(body_.trunk_top, target_z));
    count_trunk(target.bx, target.by);
  }

  // Whether another plant of the area, or another tree's trunk, stands on
  // this tree's base level inside the box (body coordinates).
  bool box_taken(int32_t x1, int32_t x2, int32_t y1, int32_t y2) const
  {
    const std::vector<plantst *> *others = area_plants();
    if (!others) return false;
    for (const plantst *p : *others) {
      if (p == &plant_) continue;
      for (int32_t bx = x1; bx <= x2; ++bx)
        for (int32_t by = y1; by <= y2; ++by) {
          const int32_t x = map_x(bx), y = map_y(by);
          if (p->pos.z == plant_.pos.z && p->pos.x == x && p->pos.y == y) return true;
          if (p->tree) {
            const plant_tree_bodyst &o = *p->tree;
            // Turns the map tile into the other tree's own grid coordinates, whose centre is half
            // its width and height.
            const int32_t j = x - p->pos.x + o.width / 2, k = y - p->pos.y + o.height / 2;
            if (o.cell(j, k, plant_.pos.z - p->pos.z) & TREE_CELL_TRUNK) return true;
          }
        }
    }
    return false;
  }

  void widen_trunk(int32_t year)
  {
    // The diameter the base has reached by this year: year 20 with a period of 10 gives 3.
    const int32_t k = year / std::max(1, def_.trunk_width_period) + 1;
    const int32_t top = body_.trunk_top;
    for (int32_t n = 0; n <= top && n < body_.level_count; ++n) {
      const size_t l = size_t(n);
      const int32_t below_width = n > 0 ? body_.trunk_x2[l - 1] - body_.trunk_x1[l - 1] + 1 : INT32_MAX;
      int32_t wanted = std::min(def_.max_trunk_diameter, k);
      if (n > 0) {
        // Tapers evenly from k at the base to 1 at the top. With k = 3 and top = 4, levels 1 to 4
        // want 2, 2, 1 and 1.
        wanted = std::min(def_.max_trunk_diameter, n == top ? 1 : (n + k * (top - n)) / top);
        // A level is never wanted wider than the one below it, so the trunk does not overhang.
        wanted = std::min(wanted, below_width);
      }
      // Trunks only widen; a level already at the wanted width or beyond is left alone.
      if (body_.trunk_x2[l] - body_.trunk_x1[l] + 1 >= wanted) continue;
      int32_t x1, x2, y1, y2;
      // An upper level takes over the box of the level below so that the two line up. The
      // exception is 2 over 3, where a box of two by two is chosen afresh around the centre.
      if (n > 0 && !(wanted == 2 && below_width == 3)) {
        x1 = body_.trunk_x1[l - 1], x2 = body_.trunk_x2[l - 1];
        y1 = body_.trunk_y1[l - 1], y2 = body_.trunk_y2[l - 1];
      } else if (wanted == 3) {
        x1 = cx_ - 1, x2 = cx_ + 1, y1 = cy_ - 1, y2 = cy_ + 1;
      } else {
        // The draw decides which of the four two by two squares containing the centre is used: 0
        // north-west, 1 north-east, 2 south-west, 3 south-east.
        const uint32_t q = random_below(4);
        x1 = (q == 0 || q == 2) ? cx_ - 1 : cx_;
        y1 = q < 2 ? cy_ - 1 : cy_;
        x2 = x1 + 1, y2 = y1 + 1;
      }
      x1 = std::max(0, x1), y1 = std::max(0, y1);
      x2 = std::min(w_ - 1, x2), y2 = std::min(h_ - 1, y2);
      // Only this level is skipped; the ones above are still tried, against the old box here.
      if (box_taken(x1, x2, y1, y2)) continue;
      for (int32_t bx = x1; bx <= x2; ++bx)
        for (int32_t by = y1; by <= y2; ++by) {
          uint16_t &cell = at(bx, by, n);
          // Blocked cells inside the box stay as they are, but the box is still recorded at its
          // full size.
          if (cell & TREE_CELL_BLOCKED) continue;
          const bool was_trunk = cell & TREE_CELL_TRUNK;
          if (!was_trunk) uncount_branch(cell);
          cell = uint16_t((cell & ~TREE_CELL_GREW_FROM_MASK) | TREE_CELL_THICK | TREE_CELL_TRUNK);
          if (!was_trunk) count_trunk(bx, by);
        }
      // Must be stored before the next level is handled, which reads this box as the one below it.
      body_.trunk_x1[l] = int16_t(x1), body_.trunk_x2[l] = int16_t(x2);
      body_.trunk_y1[l] = int16_t(y1), body_.trunk_y2[l] = int16_t(y2);
    }
  }

  // ---- branches and roots ----

  int32_t density_divisor() const { return w_ > 9 ? 2 : 10; }

  // One heavy branch cell; false when the try failed.
  bool try_heavy_branch(int32_t &wanted)
  {
    // Needs a trunk top of at least 1, which grow_tree_year makes sure of; the base level gets no
    // branches.
    const int32_t v = int32_t(random_below(uint32_t(body_.trunk_top))) + 1;
    if (!level_ok(v)) return false;
    pointst start;
    if (!branch_start(v, cx_ - 2, cy_ - 2, start)) return false;
    const int32_t radius = def_.heavy_branch_radius;
    int32_t bx = start.bx, by = start.by;
    // Steps that place nothing use up the budget, so the walk ends after ten of them.
    for (int32_t budget = 10; budget > 0;) {
      int32_t nx = bx, ny = by;
      uint16_t move = 0;
      // Each direction is allowed only away from both the centre and the start, within the radius,
      // so a branch never doubles back.
      switch (random_below(4)) {
      case 1:
        if (by > 0 && by > start.by - radius && by <= cy_ && by <= start.by) ny = by - 1, move = FROM_NORTH;
        break;
      case 2:
        if (bx >= cx_ && bx < start.bx + radius && bx < w_ - 1 && bx >= start.bx) nx = bx + 1, move = FROM_EAST;
        break;
      case 3:
        if (by >= cy_ && by < start.by + radius && by < h_ - 1 && by >= start.by) ny = by + 1, move = FROM_SOUTH;
        break;
      default:
        if (bx >= 1 && bx > start.bx - radius && bx <= cx_ && bx <= start.bx) nx = bx - 1, move = FROM_WEST;
        break;
      }
      uint16_t &cell = at(nx, ny, v);
      if (cell & TREE_CELL_BLOCKED) return false;
      // Walks on along trunk and heavy branch, or stays put when the direction was not allowed;
      // only a move into another cell can grow.
      if (!move || (cell & (TREE_CELL_TRUNK | LINKS))) {
        --budget;
        bx = nx, by = ny;
        continue;
      }
      // The cell it comes from is the one neighbour allowed; a second would join two branches or
      // touch a blocked cell.
      if (side_neighbours_with(nx, ny, v, TREE_CELL_TRUNK | LINKS | TREE_CELL_BLOCKED) > 1) return false;
      // Links are made in pairs: after a step west the new cell links east and the old cell links
      // west.
      uint16_t back = 0, forward = 0;
      switch (move) {
      case FROM_WEST: back = TREE_CELL_LINK_E, forward = TREE_CELL_LINK_W; break;
      case FROM_EAST: back = TREE_CELL_LINK_W, forward = TREE_CELL_LINK_E; break;
      case FROM_NORTH: back = TREE_CELL_LINK_S, forward = TREE_CELL_LINK_N; break;
      default: back = TREE_CELL_LINK_N, forward = TREE_CELL_LINK_S; break;
      }
      // Cells with links were passed over above, so this can only be a light branch turning heavy.
      if (cell & TREE_CELL_BRANCHES) --light_;
      cell = uint16_t((cell & ~TREE_CELL_GREW_FROM_MASK) | TREE_CELL_BRANCHES | back | grew(move));
      // The old cell is trunk or heavy branch already, so the added link changes no count.
      at(bx, by, v) |= forward;
      ++heavy_;
      --wanted;
      return true;
    }
    return false;
  }

  void grow_heavy_branches()
  {
    // Bodies wider than 9 divide by 2 and the others by 10: 10 trunk cells at density 4 want 20 or
    // 4 branches. A result of 0 or less grows nothing.
    int32_t wanted = trunk_ * def_.heavy_branch_density / density_divisor() - heavy_;
    while (wanted > 0) {
      int32_t tries = 1;
      bool grown = false;
      for (; tries <= 5 && !grown; ++tries) grown = try_heavy_branch(wanted);
      if (!grown || tries > 5) return;  // five failures, or a success on the fifth try
    }
  }

  void grow_light_branches()
  {
    int32_t wanted = trunk_ * def_.branch_density / density_divisor() - light_;
    int32_t r = def_.branch_radius;
    // Wide bodies let light branches use the full half width, but a radius of 0 still means none
    // to the sides.
    if (w_ > 9 && r > 0) r = cx_;
    // From this height on branches can no longer spread sideways, only step up from the trunk.
    if (e_ >= 145) r = 0;
    r = cut_to_area(r);
    const int32_t x1 = std::max(0, cx_ - r), x2 = std::min(cx_ + r, w_ - 1);
    const int32_t y1 = std::max(0, cy_ - r), y2 = std::min(cy_ + r, h_ - 1);
    int32_t limit = body_.level_count - 1;
    // At e_ = 147 light branches end at level 4; the limit never drops below 2.
    if (e_ > 144 && limit > 1) limit = std::max(2, std::min(limit, 151 - e_));
    while (wanted > 0) {
      int32_t z = int32_t(random_below(uint32_t(body_.trunk_top))) + 1;
      if (!level_ok(z)) return;
      pointst start;
      if (!branch_start(z, cx_ - 1, cy_ - 1, start)) return;
      int32_t bx = start.bx, by = start.by;
      bool placed = false;
      for (int32_t step = 0; step < 10 && !placed; ++step) {
        int32_t nx = bx, ny = by, nz = z;
        uint16_t move = 0;
        const uint32_t d = random_below(5);
        if (d == 0 || d == 2) {
          const int32_t dir = bx < cx_ ? -1 : bx > cx_ ? 1 : (d == 0 ? -1 : 1);
          if (bx + dir >= x1 && bx + dir <= x2) nx = bx + dir, move = dir < 0 ? FROM_WEST : FROM_EAST;
        } else if (d == 1 || d == 3) {
          const int32_t dir = by < cy_ ? -1 : by > cy_ ? 1 : (d == 1 ? -1 : 1);
          if (by + dir >= y1 && by + dir <= y2) ny = by + dir, move = dir < 0 ? FROM_NORTH : FROM_SOUTH;
        } else if (step == 0 && z < limit && level_ok(z + 1)) {
          nz = z + 1, move = FROM_UP;
        }
        uint16_t &cell = at(nx, ny, nz);
        // A blocked cell ends light branch growth for the whole year, not just for this branch.
        if (cell & TREE_CELL_BLOCKED) return;
        bx = nx, by = ny, z = nz;
        // Passes through wood that is already there and goes on from the new position, looking for
        // a free cell.
        if (cell & (TREE_CELL_TRUNK | LINKS | TREE_CELL_BRANCHES)) continue;
        // No links are set, which is what tells a light branch from a heavy one.
        cell = uint16_t((cell & ~TREE_CELL_GREW_FROM_MASK) | TREE_CELL_BRANCHES | grew(move));
        ++light_;
        --wanted;
        placed = true;
      }
      if (!placed) return;
    }
  }

  void grow_root()
  {
    // 12 trunk cells at density 5 want 6 roots. At most one root cell is added per call, and only
    // on root level 0.
    if (trunk_ * def_.root_density / 10 - roots_ <= 0 || body_.root_level_count < 1) return;
    int32_t r = std::min(def_.root_radius, cx_);
    if (w_ >= 10 && def_.root_radius >= 1) r = cx_;
    if (e_ >= 145) r = 0;
    r = cut_to_area(r);
    const int32_t x1 = std::max(0, cx_ - r), x2 = std::min(cx_ + r, w_ - 1);
    const int32_t y1 = std::max(0, cy_ - r), y2 = std::min(cy_ + r, h_ - 1);
    const int16_t below = int16_t(plant_.pos.z - 1);
    int32_t bx = cx_, by = cy_;
    for (int32_t moves = 0;; ++moves) {
      uint8_t &cell = root(bx, by, 0);
      if (cell & TREE_ROOT_CELL_BLOCKED) return;
      const int16_t x = map_x(bx), y = map_y(by);
      // Roots enter only soil wall (261) inside the map; the first tile of another kind ends the
      // walk.
      if (x < 0 || y < 0 || below < 0 || x >= world_.map_size_x || y >= world_.map_size_y ||
          !world_.get_map_block(x, y, below) || world_.get_tiletype(x, y, below) != 261)
        return;
      if (!(cell & TREE_ROOT_CELL_ROOT)) {
        cell |= TREE_ROOT_CELL_ROOT;
        ++roots_;
        return;
      }
      // Ten cells at most are looked at, the centre being the first.
      if (moves == 9) return;
      // Steps lead away from the centre. Cases 0 and 2 differ on the centre column, going west or
      // east, as 1 and 3 do for north and south; at the edge of the box a step turns back or does
      // nothing.
      switch (random_below(4)) {
      case 0:
        if (bx > x1 && bx <= cx_) --bx; else if (bx < x2) ++bx;
        break;
      case 1:
        if (by > y1 && by <= cy_) --by; else if (by < y2) ++by;
        break;
      case 2:
        if (bx >= cx_ && bx < x2) ++bx; else if (bx > x1) --bx;
        break;
      default:
        if (by >= cy_ && by < y2) ++by; else if (by > y1) --by;
        break;
      }
    }
  }

  void grow_tree_year(int32_t year)
  {
    // The trunk grows first because the branch and root targets depend on its cell count.
    if (year % std::max(1, def_.trunk_period) == 0) grow_trunk();
    if (year % std::max(1, def_.trunk_width_period) == 0 && year > 0 && e_ < 145) widen_trunk(year);
    // Branch growth draws a level below trunk_top, so there must be trunk above the base.
    if (body_.trunk_top > 0) {
      grow_heavy_branches();
      grow_light_branches();
      grow_root();
    }
  }

  // ---- twigs ----

  // 1 trunk, 2 heavy branch, 3 light branch, 0 none.
  static int32_t kind_of(uint16_t cell)
  {
    // The order matters: trunk cells can carry links, and heavy branches carry the branches bit.
    // Blocked and twig cells give 0.
    if (cell & TREE_CELL_TRUNK) return 1;
    if (cell & LINKS) return 2;
    if (cell & TREE_CELL_BRANCHES) return 3;
    return 0;
  }

  // Fills empty cells next to wood with twigs. The three tables are indexed by kind_of(), and
  // entry 0 is false so that a neighbour without wood never asks for a twig.
  void add_twigs()
  {
    const flagarrayst &f = def_.flags;
    const bool side[4] = {false, f.is_set(PLANT_TWIGS_SIDE_TRUNK), f.is_set(PLANT_TWIGS_SIDE_HEAVY_BRANCHES),
                          f.is_set(PLANT_TWIGS_SIDE_BRANCHES)};
    const bool under[4] = {false, f.is_set(PLANT_TWIGS_BELOW_TRUNK), f.is_set(PLANT_TWIGS_BELOW_HEAVY_BRANCHES),
                           f.is_set(PLANT_TWIGS_BELOW_BRANCHES)};
    const bool over[4] = {false, f.is_set(PLANT_TWIGS_ABOVE_TRUNK), f.is_set(PLANT_TWIGS_ABOVE_HEAVY_BRANCHES),
                          f.is_set(PLANT_TWIGS_ABOVE_BRANCHES)};
    const int32_t x0 = plant_.pos.x - mx_, y0 = plant_.pos.y - my_;
    static constexpr int32_t SIDES[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t n = 0; n < body_.level_count; ++n)
      for (int32_t bx = 0; bx < w_; ++bx) {
        const int32_t x = map_x(bx);
        // Twigs stay inside the plant's own 48 by 48 area, even where the body reaches beyond it.
        if (x < x0 || x > x0 + 47) continue;
        for (int32_t by = 0; by < h_; ++by) {
          const int32_t y = map_y(by);
          if (y < y0 || y > y0 + 47 || at(bx, by, n) != 0) continue;
          // `under` looks at the cell above and `over` at the cell below, because the flags say
          // where the twig lies relative to the wood.
          bool twig = under[kind_of(get(bx, by, n + 1))] || over[kind_of(get(bx, by, n - 1))];
          for (const auto &s : SIDES) twig = twig || side[kind_of(get(bx + s[0], by + s[1], n))];
          // A new twig is of kind 0 and brings on no further twigs, so the order of the scan does
          // not matter.
          if (twig) at(bx, by, n) = TREE_CELL_TWIGS;
        }
      }
  }
};

}  // namespace
}  // namespace tree_growth

// Gives the plant a fresh body of 7 by 7 cells and ten levels, with one trunk cell at the base; a
// body it already had is replaced.
void make_sapling_tree_body(plantst &plant)
{
  auto body = std::make_unique<plant_tree_bodyst>();
  body->width = 7, body->height = 7, body->level_count = 10, body->root_level_count = 1;
  body->levels.assign(10, std::vector<uint16_t>(49, 0));
  body->roots.assign(1, std::vector<uint8_t>(49, 0));
  // 3 is the centre of a width of 7, so the trunk box on each level starts one cell wide.
  for (auto *box : {&body->trunk_x1, &body->trunk_x2, &body->trunk_y1, &body->trunk_y2}) box->assign(10, 3);
  body->trunk_top = 0;
  body->levels[0][3 + 7 * 3] = TREE_CELL_TRUNK;
  plant.tree = std::move(body);
}

// Does nothing without a body, without at least one year to grow, or when the plant's material has
// no plant definition.
void grow_tree_body(worldst &world, plantst &plant, int32_t years)
{
  if (!plant.tree || years < 1) return;
  const auto &plants = world.raws.plants.plants;
  if (plant.material < 0 || size_t(plant.material) >= plants.size() || !plants[size_t(plant.material)]) return;
  // An empty grid has no centre cell, which the grower reads without checking.
  if (plant.tree->width < 1 || plant.tree->height < 1) return;
  // The grower lives only for this call and writes straight into the plant's body.
  tree_growth::growerst(world, plant, *plants[size_t(plant.material)]).grow(years);
}
