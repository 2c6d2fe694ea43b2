/*
 * Carves one underground layer of an embark tile, first as a floor and a ceiling level per cell of
 * a 48 by 48 grid and then as map tiles. The neighbouring layers are looked up first, and from
 * them come the height range of each edge's opening and which edges stay dry. The outline step
 * draws walls, shore lines and openings into the grids, and the interior step grows open ground
 * from those cells and closes parts of it again. Ceilings are raised only once the floors are
 * final, and the writing step turns grids and dry mask into tiles, liquid and feature marks. Walls
 * and growth lists share the world's point buffer, and the order of the random draws is part of
 * the result.
 */
#include "worldgen/local_map/underground_layers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/carved_tiles.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/tile_operations.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

namespace underground_layer_carving {
namespace {

// Marks a closed cell in both grids and also an absent liquid level. It lies far below the real
// levels, so std::max against it yields the other value.
constexpr int16_t NONE = -30000;
constexpr int16_t TO_FILL = -29999;  // an interior cell the growth has still to reach
constexpr int16_t MUD = 12;          // the built-in material spattered on wet cavern floors
constexpr uint32_t BLOCK_HOLDS_MAGMA_SEA = 4096;

// A negative bound becomes 0 instead of wrapping to a huge unsigned number. Results lie in 0..n-1,
// which the indexing in growth_sweep relies on.
int32_t rb(int32_t n) { return int32_t(random_below(uint32_t(n < 0 ? 0 : n))); }

bool on_grid(int32_t x, int32_t y) { return x >= 0 && x < 48 && y >= 0 && y < 48; }
// Leaves out the outermost ring of the grid, which only walls and openings may write, so growth
// cannot open or close cells on the tile's edge.
bool inner(int32_t v) { return v >= 1 && v <= 46; }

// ---- Outline ----

struct layer_gridst {
  // References into the embark's own grids: every write through this struct changes the layer at
  // once.
  int16_t (&floor)[48][48];
  int16_t (&ceiling)[48][48];
};

// Lifts a cell's floor clear of the liquid. A closed cell is opened by this, since NONE is below
// each real level. The liquid level must be real: edges are marked dry one by one only when the
// layer has one, and with all four dry no shore is drawn.
void shore_rule(layer_gridst &g, int32_t x, int32_t y, int16_t liquid_z)
{
  // The floor goes first because the ceiling is then held at or above it. With liquid at 20, a
  // cell with floor 18 and ceiling 20 ends with both at 21.
  g.floor[x][y] = std::max<int16_t>(g.floor[x][y], int16_t(liquid_z + 1));
  g.ceiling[x][y] = std::max(g.ceiling[x][y], g.floor[x][y]);
}

struct edge_pointst {
  int16_t x, y;
};

// Steps from an edge cell one cell inward. The y edges are tested first, so corner (0, 0) gives
// (0, 1), and a point on none of the first three edges is taken to lie at x 47.
edge_pointst inner_neighbour(edge_pointst p)
{
  if (p.y == 0) return {p.x, 1};
  if (p.y == 47) return {p.x, 46};
  if (p.x == 0) return {1, p.y};
  return {46, p.y};
}

bool valid_position(int16_t v) { return v >= 0 && v <= 47; }

// Draws one wall between two opening ends, with floor and ceiling sliding evenly from a's heights
// to b's.
void draw_wall(worldst &world, layer_gridst &g, edge_pointst a, edge_pointst b, int16_t a_low, int16_t a_high,
               int16_t b_low, int16_t b_high)
{
  // Openings of damaged records that lie off the edge give no wall.
  if (!valid_position(a.x) || !valid_position(a.y) || !valid_position(b.x) || !valid_position(b.y)) return;
  // The cell list starts at a, continues with a random path between the two inner neighbours and
  // ends at b, so only the ends touch the edge.
  std::vector<int16_t> xs{a.x}, ys{a.y};
  const edge_pointst ia = inner_neighbour(a), ib = inner_neighbour(b);
  random_monotone_path(nullptr, xs, ys, ia.x, ia.y, ib.x, ib.y);
  xs.push_back(b.x), ys.push_back(b.y);
  const int32_t n = int32_t(xs.size());
  // The line is drawn through (cell index, floor, ceiling) instead of through space. For a path of
  // 11 cells with floors 20 and 30 at its ends, index 5 comes out near floor 25.
  compute_line_3d(world, 0, a_low, a_high, int16_t(n - 1), b_low, b_high);
  // The points sit in list 0 of the shared buffer and have to be used before the next line is
  // computed. The growth lists use lists 1 and 2.
  const point_bufferst &line = world.path_state.points();
  for (int32_t i = 0; i < line.count[0]; ++i) {
    const map_posst &p = line.entries[0][i];
    // p.x is an index into the path, p.y a floor and p.z a ceiling. If several points share an
    // index, the last one wins.
    if (p.x < 0 || p.x >= n) continue;
    g.floor[xs[size_t(p.x)]][ys[size_t(p.x)]] = p.y;
    g.ceiling[xs[size_t(p.x)]][ys[size_t(p.x)]] = p.z;
  }
}

// FILL_COLUMNS dries along y at a fixed x, FILL_ROWS along x at a fixed y. The edge passed with
// them is 0 or 47, the side the fill runs to.
enum fill_kind { FILL_COLUMNS, FILL_ROWS };

// Walks the shore line from its last cell back: each cell is raised above the
// liquid, and the first cell met in each column (or row) dries the mask from
// it to the fill edge.
void dry_behind(layer_gridst &g, uint8_t (&dry)[48][48], const std::vector<int16_t> &xs,
                const std::vector<int16_t> &ys, fill_kind fill, int32_t edge, int16_t liquid_z)
{
  // Only the last column or row is remembered, which is enough because a monotone path does not
  // come back to one it has left.
  int32_t previous = -1;
  for (size_t i = xs.size(); i-- > 0;) {
    const int32_t x = xs[i], y = ys[i];
    // The single cells added around a line can fall outside the grid, as with y -1 beside an
    // opening that starts at 0.
    if (!on_grid(x, y)) continue;
    shore_rule(g, x, y, liquid_z);
    // With edge 0, a first cell at (10, 30) dries (10, 0) to (10, 30); with edge 47 it dries (10,
    // 30) to (10, 47).
    if (fill == FILL_COLUMNS) {
      if (x != previous)
        for (int32_t v = std::min(y, edge); v <= std::max(y, edge); ++v) dry[x][v] = 1;
      previous = x;
    } else {
      if (y != previous)
        for (int32_t v = std::min(x, edge); v <= std::max(x, edge); ++v) dry[v][y] = 1;
      previous = y;
    }
  }
}

// A shore line of one or two monotone paths, with optional single cells
// before and after.
struct shore_linest {
  std::vector<int16_t> xs, ys;
  void cell(int32_t x, int32_t y) { xs.push_back(int16_t(x)), ys.push_back(int16_t(y)); }
  void path(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
  {
    random_monotone_path(nullptr, xs, ys, int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
  }
};

// Picks shore lines by the combination of dry edges. Four, three or two adjacent dry edges match
// one case each, while two opposite ones match two of the single-edge cases below and get two
// separate lines.
void draw_dry_zone(layer_gridst &g, uint8_t (&dry)[48][48], const feature_layer_entryst &e, const bool (&d)[4])
{
  const bool n = d[LAYER_EDGE_NORTH], s = d[LAYER_EDGE_SOUTH], w = d[LAYER_EDGE_WEST], ea = d[LAYER_EDGE_EAST];
  const int16_t lz = e.liquid_z;
  if (n && s && w && ea)
    for (auto &column : dry) std::fill(std::begin(column), std::end(column), uint8_t(1));
  if (n && w && ea && !s) {
    // a falls in 22..26 and b in 38..42. With 24 and 40 the line climbs from (1, 46) to (23, 40)
    // and returns from (24, 40) to (46, 46), so only a low hump along the south edge stays out of
    // the dry mask.
    const int32_t a = 22 + rb(5), b = 42 - rb(5);
    shore_linest line;
    line.path(1, 46, a - 1, b);
    line.path(a, b, 46, 46);
    dry_behind(g, dry, line.xs, line.ys, FILL_COLUMNS, 0, lz);
  }
  if (s && w && ea && !n) {
    const int32_t a = 22 + rb(5), b = 5 + rb(5);
    shore_linest line;
    line.path(1, 1, a - 1, b);
    line.path(a, b, 46, 1);
    dry_behind(g, dry, line.xs, line.ys, FILL_COLUMNS, 47, lz);
  }
  if (w && n && s && !ea) {
    // Here b is an x and a is a y, and b is drawn first. Swapping the two draws would change the
    // layer a given random sequence produces.
    const int32_t b = 42 - rb(5), a = 22 + rb(5);
    shore_linest line;
    line.path(46, 1, b, a - 1);
    line.path(b, a, 46, 46);
    dry_behind(g, dry, line.xs, line.ys, FILL_ROWS, 0, lz);
  }
  if (ea && n && s && !w) {
    const int32_t b = 5 + rb(5), a = 22 + rb(5);
    shore_linest line;
    line.path(1, 1, b, a - 1);
    line.path(b, a, 1, 46);
    dry_behind(g, dry, line.xs, line.ys, FILL_ROWS, 47, lz);
  }
  struct diagonalst {
    bool when;
    int32_t x0, y0, x1, y1, edge;
  };
  // Two adjacent dry edges: a line from corner to corner, dried toward the corner they share.
  // North and west take the rising diagonal with edge 0, which dries the north-west half.
  const diagonalst diagonals[] = {
      {n && w && !s && !ea, 1, 46, 46, 1, 0},
      {s && w && !n && !ea, 1, 1, 46, 46, 47},
      {s && ea && !n && !w, 1, 46, 46, 1, 47},
      {n && ea && !s && !w, 1, 1, 46, 46, 0},
  };
  for (const diagonalst &c : diagonals) {
    if (!c.when) continue;
    shore_linest line;
    line.path(c.x0, c.y0, c.x1, c.y1);
    dry_behind(g, dry, line.xs, line.ys, FILL_COLUMNS, c.edge, lz);
  }
  // One dry edge: the line runs between the two side openings. Openings of a
  // damaged record lying off the edge draw no line.
  if (n && !w && !ea && valid_position(e.open_w_from) && valid_position(e.open_e_from)) {
    shore_linest line;
    line.cell(1, e.open_w_from - 1);
    line.path(1, e.open_w_from, 46, e.open_e_from);
    // Walked first, this cell sets how far column 46 is dried. With open_e_from at 20 the mask
    // covers y 0 to 19, and the path cell at y 20 is raised but not dried.
    line.cell(46, e.open_e_from - 1);
    dry_behind(g, dry, line.xs, line.ys, FILL_COLUMNS, 0, lz);
  }
  if (s && !w && !ea && valid_position(e.open_w_to) && valid_position(e.open_e_to)) {
    shore_linest line;
    line.cell(1, e.open_w_to + 1);
    line.path(1, e.open_w_to, 46, e.open_e_to);
    line.cell(46, e.open_e_to + 1);
    dry_behind(g, dry, line.xs, line.ys, FILL_COLUMNS, 47, lz);
  }
  if (w && !n && !s && valid_position(e.open_n_from) && valid_position(e.open_s_from)) {
    shore_linest line;
    line.cell(e.open_n_from - 1, 1);
    line.path(e.open_n_from, 1, e.open_s_from, 46);
    line.cell(e.open_s_from - 1, 46);
    dry_behind(g, dry, line.xs, line.ys, FILL_ROWS, 0, lz);
  }
  if (ea && !n && !s && valid_position(e.open_n_to) && valid_position(e.open_s_to)) {
    shore_linest line;
    line.cell(e.open_n_to + 1, 1);
    line.path(e.open_n_to, 1, e.open_s_to, 46);
    line.cell(e.open_s_to + 1, 46);
    dry_behind(g, dry, line.xs, line.ys, FILL_ROWS, 47, lz);
  }
}

// ---- Interior ----

// The ring of a cell, eight steps round its neighbours from the north-west
// and back to it: a break is a step from an open cell to a closed one or to
// one more than a level away. Fewer than two breaks is smooth.
bool is_smooth(const int16_t (&floor)[48][48], int32_t x, int32_t y)
{
  static constexpr int32_t RING[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  int32_t breaks = 0;
  for (int32_t i = 1; i < 9; ++i) {
    const int32_t px = x + RING[i - 1][0], py = y + RING[i - 1][1], qx = x + RING[i][0], qy = y + RING[i][1];
    // Cells off the grid count as closed.
    const int16_t p = on_grid(px, py) ? floor[px][py] : NONE, q = on_grid(qx, qy) ? floor[qx][qy] : NONE;
    // Only leaving an open stretch counts, so each stretch gives one break. Open cells in two
    // separate groups give two, and so do levels 10, 13, 10 in a row. Closing a cell with fewer
    // than two breaks therefore does not cut its open neighbours apart.
    if (p != NONE && (q == NONE || std::abs(p - q) > 1)) ++breaks;
  }
  return breaks < 2;
}

// The two alternating growth lists, kept in the shared point buffer (x, y
// and the entry's delay); appends stop at the buffer's end.
class growth_listsst {
public:
  // Empties lists 1 and 2 of the shared buffer, so only one growth can be under way at a time.
  explicit growth_listsst(worldst &world) : buffer_(world.path_state.points()) { buffer_.count[1] = buffer_.count[2] = 0; }
  int32_t size() const { return buffer_.count[current_]; }
  const map_posst &at(int32_t i) const { return buffer_.entries[current_][i]; }
  void push_current(int32_t x, int32_t y, int32_t delay) { push(current_, x, y, delay); }
  void push_next(int32_t x, int32_t y, int32_t delay) { push(next(), x, y, delay); }
  // Ends a sweep: the list just read is emptied and becomes the target for the next one. Calling
  // it without a sweep drops the current entries.
  void swap()
  {
    buffer_.count[current_] = 0;
    current_ = next();
  }

private:
  point_bufferst &buffer_;
  int32_t current_ = 1;
  int32_t next() const { return current_ == 1 ? 2 : 1; }
  void push(int32_t list, int32_t x, int32_t y, int32_t delay)
  {
    // A full list drops the entry silently; the cell keeps its grid value but does not grow
    // further.
    if (buffer_.count[list] >= POINT_BUFFER_SIZE) return;
    buffer_.entries[list][buffer_.count[list]++] = {int16_t(x), int16_t(y), int16_t(delay)};
  }
};

// West, east, north, south. The order matters because asking for a candidate can use up a random
// draw.
constexpr int32_t STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// One sweep of a growth: an entry whose delay the phase has not reached waits;
// one with candidates among its four neighbours (`candidate` asked in order,
// draws and all) grows into one of them two times in three, staying listed
// while it had two or more; one with none is dropped. `grow` marks the cell
// grown into.
template <typename Candidate, typename Grow>
void growth_sweep(growth_listsst &lists, int32_t phase, Candidate candidate, Grow grow)
{
  for (int32_t i = 0; i < lists.size(); ++i) {
    const map_posst entry = lists.at(i);
    // Delays run 0..3 and the phase cycles through 0..3, so delay 0 acts in each sweep and delay 3
    // in one of four. This gives the growth an uneven front.
    if (phase < entry.z) {
      lists.push_next(entry.x, entry.y, entry.z);
      continue;
    }
    edge_pointst candidates[4];
    int32_t count = 0;
    for (const auto &step : STEPS) {
      const int32_t nx = entry.x + step[0], ny = entry.y + step[1];
      if (candidate(nx, ny)) candidates[count++] = {int16_t(nx), int16_t(ny)};
    }
    if (count == 0) continue;
    if (rb(3) != 0) {
      // With a single candidate the entry hands its place to the new cell, as nothing is left for
      // it to grow into.
      if (count >= 2) lists.push_next(entry.x, entry.y, entry.z);
      const edge_pointst c = candidates[rb(count)];
      lists.push_next(c.x, c.y, entry.z);
      // The cell is marked at once, so later entries of the same sweep no longer see it as a
      // candidate.
      grow(entry, c);
    } else {
      lists.push_next(entry.x, entry.y, entry.z);
    }
  }
  lists.swap();
}

}  // namespace
}  // namespace underground_layer_carving

// Finds, for each edge, the layer next door that this one can open into. A null result means a
// closed edge for the later steps.
void find_layer_neighbours(const world_datast &data, const embark_tile_requestst &request,
                           const feature_layer_entryst &entry, layer_openingsst &openings)
{
  using namespace underground_layer_carving;
  for (int32_t dir = 0; dir < 4; ++dir) {
    openings.neighbour[dir] = nullptr;
    int32_t sx = request.square_x, sy = request.square_y, mx = request.mid_x, my = request.mid_y;
    if (dir == LAYER_EDGE_NORTH) --my;
    if (dir == LAYER_EDGE_SOUTH) ++my;
    if (dir == LAYER_EDGE_WEST) --mx;
    if (dir == LAYER_EDGE_EAST) ++mx;
    // A region square holds 16 by 16 of these tiles, so stepping off one side enters the next
    // square at its far end: west from mid_x 0 goes to mid_x 15 of square_x - 1.
    if (my < 0) --sy, my = 15;
    if (my > 15) ++sy, my = 0;
    if (mx < 0) --sx, mx = 15;
    if (mx > 15) ++sx, mx = 0;
    if (sx < 0 || sy < 0 || sx >= data.width || sy >= data.height) continue;
    const region_detailsst *details = find_region_details(data, sx, sy);
    if (!details) continue;
    const std::vector<feature_layer_entryst *> &list = details->feature_layers[mx][my];
    // Searched from the back, so the last match in the list wins. Sharing one level is enough:
    // layers 10..20 and 20..30 match, 10..20 and 21..30 do not.
    for (size_t i = list.size(); i-- > 0;) {
      const feature_layer_entryst *n = list[i];
      if (n && n->global_feature != -1 && n->z_bottom <= entry.z_top && n->z_top >= entry.z_bottom) {
        openings.neighbour[dir] = n;
        break;
      }
    }
  }
}

// Sets the floor and ceiling level of each opening and the dry flags. The neighbours must have
// been found already.
void compute_layer_openings(const feature_layer_entryst &e, int16_t kind, int32_t layer, int32_t portal_layer,
                            layer_openingsst &o)
{
  using namespace underground_layer_carving;
  const int16_t depth_from[4] = {e.depth_n_from, e.depth_s_from, e.depth_w_from, e.depth_e_from};
  const int16_t depth_to[4] = {e.depth_n_to, e.depth_s_to, e.depth_w_to, e.depth_e_to};
  for (int32_t dir = 0; dir < 4; ++dir) {
    o.dry[dir] = false;
    const feature_layer_entryst *n = o.neighbour[dir];
    if (!n) {
      o.low[dir] = e.z_bottom, o.high[dir] = e.z_top;
      continue;
    }
    // The opening lies in the levels both layers share, a range that is not empty for a neighbour
    // picked by find_layer_neighbours.
    const int32_t lo = std::max(e.z_bottom, n->z_bottom), hi = std::min(e.z_top, n->z_top);
    const int32_t count = hi - lo + 1;
    // The depths are percentages of the shared range. Layers 10..20 and 14..30 share 14..20, 7
    // levels, so depth 50 gives 14 + 350 / 100 = 17.
    o.high[dir] = int16_t(lo + count * depth_to[dir] / 100);
    o.low[dir] = int16_t(lo + count * depth_from[dir] / 100);
    // On a linked edge the opening reaches down at least to the liquid level, so the liquid is not
    // held back there.
    if (e.liquid_z != NONE && e.links.is_set(dir)) o.low[dir] = std::min(o.low[dir], e.liquid_z);
  }
  // For this kind no edge is dry and no opening is lifted above the liquid.
  if (kind == FEATURE_MAGMA_CORE_FROM_LAYER) return;
  // This layer is dry on all four edges, neighbour or not, which makes draw_dry_zone fill the
  // whole mask.
  if (layer == portal_layer - 1)
    for (bool &d : o.dry) d = true;
  for (int32_t dir = 0; dir < 4; ++dir) {
    const feature_layer_entryst *n = o.neighbour[dir];
    if (!n || e.links.is_set(dir)) continue;
    // The higher of the two liquid levels, or NONE when neither layer has one.
    const int16_t v = (e.liquid_z != NONE && e.liquid_z >= n->liquid_z) ? e.liquid_z : n->liquid_z;
    if (v == NONE || v < o.low[dir]) continue;
    // Liquid reaching the neighbour's top leaves no room for a sill inside it, so the edge is
    // dried instead.
    if (v >= n->z_top) {
      if (e.liquid_z != NONE) o.dry[dir] = true;
    } else {
      // The opening's floor becomes a sill above both liquids. With liquids at 15 and 12 and an
      // opening 14..17, it becomes 16..17.
      o.low[dir] = int16_t(v + 1);
      o.high[dir] = std::max(o.high[dir], o.low[dir]);
    }
  }
}

// Draws the walls first, then the shore lines, then the openings. Shore lines must follow the
// walls because a wall overwrites the levels of the cells it crosses, including raised ones.
void draw_layer_outline(worldst &world, embark_layer_gridsst &grids, int32_t layer, uint8_t (&dry_mask)[48][48],
                        const feature_layer_entryst &e, const layer_openingsst &o)
{
  using namespace underground_layer_carving;
  layer_gridst g{grids.layer_floor_grid[layer], grids.layer_ceiling_grid[layer]};
  const bool N = o.neighbour[LAYER_EDGE_NORTH], S = o.neighbour[LAYER_EDGE_SOUTH];
  const bool W = o.neighbour[LAYER_EDGE_WEST], E = o.neighbour[LAYER_EDGE_EAST];
  auto wall = [&](edge_pointst a, int32_t from, edge_pointst b, int32_t to) {
    draw_wall(world, g, a, b, o.low[from], o.high[from], o.low[to], o.high[to]);
  };
  const edge_pointst n_from{e.open_n_from, 0}, n_to{e.open_n_to, 0}, s_from{e.open_s_from, 47}, s_to{e.open_s_to, 47};
  const edge_pointst w_from{0, e.open_w_from}, w_to{0, e.open_w_to}, e_from{47, e.open_e_from}, e_to{47, e.open_e_to};
  constexpr int32_t n = LAYER_EDGE_NORTH, s = LAYER_EDGE_SOUTH, w = LAYER_EDGE_WEST, east = LAYER_EDGE_EAST;
  if (N && W) {
    // With only these two neighbours both sides of the bend are needed, from-to-from and to-to-to.
    // With a third neighbour the second wall would cross its passage, so the pairs below supply
    // the other sides.
    wall(n_from, n, w_from, w);
    if (!S && !E) wall(n_to, n, w_to, w);
  }
  if (N && E) {
    wall(n_to, n, e_from, east);
    if (!S && !W) wall(n_from, n, e_to, east);
  }
  if (S && W) {
    wall(s_from, s, w_to, w);
    if (!N && !E) wall(s_to, s, w_from, w);
  }
  if (S && E) {
    wall(s_to, s, e_to, east);
    if (!N && !W) wall(s_from, s, e_from, east);
  }
  if (N && S) {
    // A straight passage gets a side wall only where no third opening breaks through that side.
    if (!W) wall(n_from, n, s_from, s);
    if (!E) wall(n_to, n, s_to, s);
  }
  if (W && E) {
    if (!N) wall(w_from, w, e_from, east);
    if (!S) wall(w_to, w, e_to, east);
  }

  draw_dry_zone(g, dry_mask, e, o.dry);

  // The openings on the edges, and the shore along an edge beside a dry one.
  auto shore_if_open = [&](int32_t x, int32_t y) {
    // Closed cells are passed over because shore_rule would open them.
    if (on_grid(x, y) && g.floor[x][y] != NONE) shore_rule(g, x, y, e.liquid_z);
  };
  auto open_cells = [&](int32_t dir, int16_t from, int16_t to, bool along_x, int32_t fixed) {
    // The range is clamped to the grid, and a range with from above to opens nothing.
    for (int32_t v = std::max<int32_t>(from, 0); v <= std::min<int32_t>(to, 47); ++v) {
      const int32_t x = along_x ? v : fixed, y = along_x ? fixed : v;
      g.floor[x][y] = o.low[dir];
      g.ceiling[x][y] = o.high[dir];
    }
  };
  if (N) {
    open_cells(n, e.open_n_from, e.open_n_to, true, 0);
    if (o.dry[n]) {
      // Shore lines span columns or rows 1 to 46, so the end cells of a dry edge get their mask
      // here.
      for (int32_t x = 0; x < 48; ++x) dry_mask[x][0] = 1;
    } else {
      if (o.dry[w])
        for (int32_t x = 0; x < e.open_n_from; ++x) shore_if_open(x, 0);
      if (o.dry[east])
        for (int32_t x = e.open_n_to + 1; x < 48; ++x) shore_if_open(x, 0);
    }
  }
  if (S) {
    open_cells(s, e.open_s_from, e.open_s_to, true, 47);
    if (o.dry[s]) {
      for (int32_t x = 0; x < 48; ++x) dry_mask[x][47] = 1;
    } else {
      if (o.dry[w])
        for (int32_t x = 0; x < e.open_s_from; ++x) shore_if_open(x, 47);
      if (o.dry[east])
        for (int32_t x = e.open_s_to + 1; x < 48; ++x) shore_if_open(x, 47);
    }
  }
  if (W) {
    open_cells(w, e.open_w_from, e.open_w_to, false, 0);
    if (o.dry[w]) {
      for (int32_t y = 0; y < 48; ++y) dry_mask[0][y] = 1;
    } else {
      if (o.dry[n])
        for (int32_t y = 0; y < e.open_w_from; ++y) shore_if_open(0, y);
      if (o.dry[s])
        for (int32_t y = e.open_w_to + 1; y < 48; ++y) shore_if_open(0, y);
    }
  }
  if (E) {
    open_cells(east, e.open_e_from, e.open_e_to, false, 47);
    if (o.dry[east]) {
      for (int32_t y = 0; y < 48; ++y) dry_mask[47][y] = 1;
    } else {
      if (o.dry[n])
        for (int32_t y = 0; y < e.open_e_from; ++y) shore_if_open(47, y);
      if (o.dry[s])
        for (int32_t y = e.open_e_to + 1; y < 48; ++y) shore_if_open(47, y);
    }
  }
}

// Grows the outline into solid open ground, then closes part of it again from scattered seeds. It
// needs the outline in the grids and leaves both lists empty.
void fill_layer_interior(worldst &world, embark_layer_gridsst &grids, int32_t layer, const feature_layer_entryst &e)
{
  using namespace underground_layer_carving;
  int16_t (&floor)[48][48] = grids.layer_floor_grid[layer];
  int16_t (&ceiling)[48][48] = grids.layer_ceiling_grid[layer];
  growth_listsst lists(world);
  for (int32_t y = 0; y < 48; ++y) {
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < 48; ++x)
      if (floor[x][y] != NONE) {
        // Each outline cell seeds the growth with its own random delay.
        lists.push_current(x, y, rb(4));
        if (first < 0) first = x;
        last = x;
      }
    // Both ends of the span are open cells, and an entry next to a TO_FILL cell is not dropped
    // before that cell is taken. The growth thus replaces the whole span as long as the lists have
    // room. A row without open cells is skipped by the test on first.
    for (int32_t x = first; first >= 0 && x <= last; ++x)
      if (floor[x][y] == NONE) floor[x][y] = TO_FILL;
  }
  int32_t phase = 0;
  while (lists.size() > 0) {
    growth_sweep(
        lists, phase,
        [&](int32_t nx, int32_t ny) {
          // Marked cells are taken without a draw. Closed cells inside the edge ring are taken one
          // time in four per asking, which frays the outline outward.
          return (on_grid(nx, ny) && floor[nx][ny] == TO_FILL) ||
                 (inner(nx) && inner(ny) && floor[nx][ny] == NONE && rb(4) == 0);
        },
        [&](const map_posst &from, const edge_pointst &c) {
          // The new cell copies both levels of its source, so the wall heights spread inward as
          // plateaus.
          floor[c.x][c.y] = floor[from.x][from.y];
          ceiling[c.x][c.y] = ceiling[from.x][from.y];
        });
    phase = (phase + 1) % 4;
  }
  if (e.range_a >= 95) return;
  phase = 0;
  // A range_b of 10 gives 4410 / 100 = 44 tries, of which only those on smooth cells plant a seed.
  const int32_t tries = int32_t(e.range_b) * 441 / 100;
  for (int32_t t = 0; t < tries; ++t) {
    const int32_t x = 3 + rb(42), y = 3 + rb(42);
    if (!is_smooth(floor, x, y)) continue;
    lists.push_current(x, y, rb(4));
    floor[x][y] = ceiling[x][y] = NONE;
  }
  // Caps how many cells the closing may take: range_a 40 allows 600, and 94 allows 60. It is
  // compared between sweeps, so the last sweep can go past it.
  int32_t limit = std::max(1, 1000 - 10 * int32_t(e.range_a));
  while (lists.size() > 0 && limit >= 1) {
    growth_sweep(
        lists, phase,
        [&](int32_t nx, int32_t ny) {
          // Smoothness is asked of the grid as it stands, after the closings already made in this
          // sweep.
          return inner(nx) && inner(ny) && floor[nx][ny] != NONE && is_smooth(floor, nx, ny);
        },
        [&](const map_posst &, const edge_pointst &c) {
          floor[c.x][c.y] = ceiling[c.x][c.y] = NONE;
          --limit;
        });
    phase = (phase + 1) % 4;
  }
  // What a sweep left in the list is dropped with it.
  while (lists.size() > 0) lists.swap();
}

// Lifts a ceiling to meet neighbouring floors one level above it, so a step up is not blocked by
// rock. Floors must be final. The edge cells are left out, which keeps the neighbour lookups on
// the grid.
void raise_layer_ceilings(embark_layer_gridsst &grids, int32_t layer)
{
  using namespace underground_layer_carving;
  const int16_t (&floor)[48][48] = grids.layer_floor_grid[layer];
  int16_t (&ceiling)[48][48] = grids.layer_ceiling_grid[layer];
  for (int32_t x = 1; x <= 46; ++x)
    for (int32_t y = 1; y <= 46; ++y) {
      if (ceiling[x][y] == NONE) continue;
      // Repeated because each rise can meet another floor: ceiling 12 beside floors 13 and 14 goes
      // to 13 and then 14, while a lone floor at 14 leaves it at 12.
      for (bool changed = true; changed;) {
        changed = false;
        for (int32_t nx = x - 1; nx <= x + 1; ++nx)
          for (int32_t ny = y - 1; ny <= y + 1; ++ny)
            if ((nx != x || ny != y) && floor[nx][ny] == ceiling[x][y] + 1) {
              ++ceiling[x][y];
              changed = true;
            }
      }
    }
}

// Writes the finished grids to the map. Grid levels are region levels; subtracting region_z gives
// map levels. The grids and the mask must be complete, as neighbouring floors decide the ramps.
void write_underground_layer(embark_buildst &build, const feature_layer_entryst &e, int32_t layer, int16_t kind,
                             const uint8_t (&dry)[48][48], int16_t vegetation)
{
  using namespace underground_layer_carving;
  worldst &world = build.world;
  embark_layer_gridsst &g = build.layer_grids;
  const int32_t zo = world.region_z, x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  const int32_t z_low = build.extent.z_low;
  const carve_boxst box{x0, x0 + 47, y0, y0 + 47, build.extent.z_low - zo, build.extent.z_high - zo};
  auto marks = [&](int16_t x, int16_t y, int16_t z) {
    set_tile_feature_marks(world, x, y, z, e.local_feature, e.global_feature, e.global_square, e.layer_ref);
  };
  const bool magma_sea = kind == FEATURE_MAGMA_CORE_FROM_LAYER, underworld = kind == FEATURE_UNDERWORLD_FROM_LAYER;
  if (underworld) {
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y)
        for (int32_t z = e.z_top - zo; z >= 0; --z) {
          map_set_tiletype(world, int16_t(x0 + x), int16_t(y0 + y), int16_t(z), 331);
          marks(int16_t(x0 + x), int16_t(y0 + y), int16_t(z));
        }
    // With each ceiling at the layer's top, the loop below visits closed cells too and opens them.
    std::fill(&g.layer_ceiling_grid[layer][0][0], &g.layer_ceiling_grid[layer][0][0] + 48 * 48, e.z_top);
  }
  const bool mud_allowed = kind == FEATURE_SUBTERRANEAN_FROM_LAYER && !g.has_local_features;
  int32_t mound_x = NONE, mound_y = NONE, mound_z = NONE;
  if (mud_allowed) pick_pillar_mound_cell(g, layer, mound_x, mound_y);
  // Both limits count: 10 and 90 allow vegetation, 9 and 91 do not.
  const bool vegetation_grows = vegetation >= 10 && vegetation <= 90;
  const auto &inorganics = world.raws.inorganics.inorganics;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      const int16_t floor = g.layer_floor_grid[layer][x][y];
      const int16_t mx = int16_t(x0 + x), my = int16_t(y0 + y);
      for (int32_t z = g.layer_ceiling_grid[layer][x][y]; z >= floor; --z) {
        const int16_t mz = int16_t(z - zo);
        if (z == NONE || z < e.z_bottom) {
          // Closed cells of the other kinds stop here at once. In the underworld kind a cell
          // without a floor is carried on down below z_bottom to z_low.
          if (!underworld || z < z_low) break;
          map_set_tiletype(world, mx, my, mz, z == z_low ? 42 : 32);
          continue;
        }
        if (z > e.z_top) continue;
        seal_around_carved_tile(world, mx, my, mz, box);
        marks(mx, my, mz);
        if (z != floor) {
          map_set_tiletype(world, mx, my, mz, z == z_low ? 42 : 32);
        } else {
          // A floor one level higher in one of the eight neighbours turns this floor into a ramp.
          bool step = false;
          for (int32_t i = x - 1; i <= x + 1; ++i)
            for (int32_t j = y - 1; j <= y + 1; ++j)
              step = step || (on_grid(i, j) && g.layer_floor_grid[layer][i][j] == z + 1);
          if (magma_sea) {
            map_set_tiletype(world, mx, my, mz, 260);
            if (map_blockst *b = world.get_map_block(mx, my, mz)) b->flags |= BLOCK_HOLDS_MAGMA_SEA;
          } else {
            // With liquid at 15 a floor at 15 is flooded and one at 16 is not. Flooded floors get
            // no vegetation.
            const bool flooded = e.liquid_z != NONE && !dry[x][y] && e.liquid_z >= z;
            const bool vegetated = !flooded && vegetation_grows;
            if (mud_allowed && !vegetated) add_spatter(world, mx, my, mz, MUD, -1, 0, 100, false);
            // Set only if the chosen cell really gets a floor here; otherwise mound_z stays NONE
            // and no mound is raised.
            if (x == mound_x && y == mound_y) mound_z = mz;
            // Tile and material are read before the floor is written, because the new tile is
            // chosen by the old one.
            const uint16_t t = world.get_tiletype(mx, my, mz);
            const int32_t material = map_get_layer_material(world, mx, my, mz);
            const bool soil = material >= 0 && size_t(material) < inorganics.size() &&
                              inorganics[size_t(material)]->flags.is_set(INORGANIC_SOIL);
            uint16_t tile;
            // The first match wins: vegetation hides the ground, the tile families and ice come
            // before soil, and plain layer stone is what remains.
            if (step) {
              tile = vegetated                    ? random_vegetated_ramp_tiletype()
                     : is_tiletype_family_b(t)    ? 234
                     : is_tiletype_family_c(t)    ? 235
                     : is_tiletype_family_d(t)    ? 236
                     : tiletype_is_ice(t)         ? 241
                     : soil                       ? 237
                                                  : 233;
            } else {
              tile = vegetated                    ? random_vegetated_floor_tiletype()
                     : is_tiletype_family_b(t)    ? random_family_b_floor_tiletype()
                     : is_tiletype_family_c(t)    ? random_family_c_floor_tiletype()
                     : is_tiletype_family_d(t)    ? random_mineral_floor_tiletype()
                     : tiletype_is_ice(t)         ? uint16_t(255)
                     : soil                       ? random_soil_floor_tiletype()
                                                  : random_layer_floor_tiletype();
            }
            map_set_tiletype(world, mx, my, mz, tile);
            // The column is written from the top down, so the tile above is already in place. Only
            // a 32 is replaced, and other tiles over the ramp stay.
            if (step && world.get_tiletype(mx, my, int16_t(mz + 1)) == 32) map_set_tiletype(world, mx, my, int16_t(mz + 1), 1);
          }
        }
        // Applies to the space above the floor as well: floor 12 and liquid 14 fill levels 12, 13
        // and 14.
        if (e.liquid_z != NONE && !dry[x][y] && z <= e.liquid_z) {
          set_tile_liquid_bits(world, mx, my, mz, 7, uint32_t(e.liquid_kind));
          set_tile_liquid_occupancy(world, mx, my, mz, uint32_t(e.liquid_kind));
        }
      }
    }
  // Raised after all columns are written, so the loop above cannot overwrite the mound.
  if (mound_z != NONE) {
    deep_feature_sitest site;
    site.x0 = x0, site.y0 = y0, site.z_origin = zo, site.box = box;
    site.local_feature = e.local_feature, site.global_feature = e.global_feature;
    site.global_square = e.global_square, site.layer_ref = e.layer_ref;
    raise_cavern_pillar_mound(world, site, mound_x, mound_y, int16_t(mound_z));
  }
  if (magma_sea)
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) {
        const int16_t floor = g.layer_floor_grid[layer][x][y];
        // A closed cell has no floor to start from, so its fill begins just under the layer's
        // bottom and runs down to map level 0 like the rest.
        const int32_t f = floor != NONE ? floor : e.z_bottom;
        for (int32_t z = f - zo - 1; z >= 0; --z) map_set_tiletype(world, int16_t(x0 + x), int16_t(y0 + y), int16_t(z), 259);
      }
}
