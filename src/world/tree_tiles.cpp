// The tree pieces a body's cells become on the map.

#include "world/tree_tiles.h"

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace tree_tiles {
namespace {

constexpr uint16_t LINKS = TREE_CELL_LINK_W | TREE_CELL_LINK_N | TREE_CELL_LINK_E | TREE_CELL_LINK_S;
// In a mushroom body the south link bit marks a cap cell instead, so place_cell has to hand
// mushroom cells to place_cap_cell before anything reads their links as branches.
constexpr uint16_t CAP = TREE_CELL_LINK_S;
constexpr uint16_t SLOPING_TRUNK = 94, DEAD_SLOPING_TRUNK = 134;

// Side and diagonal masks of a cell's neighbourhood.
enum : uint8_t { N = 1, S = 2, E = 4, W = 8 };
// These reuse the values of the side mask (NE and N are both 1), so a side mask and a diagonal
// mask must stay in separate variables.
enum : uint8_t { NE = 1, NW = 2, SE = 4, SW = 8 };

// One shape as a pair of tile numbers; dead_ chooses which of the two is written.
struct piecest {
  uint16_t living, dead;
  uint16_t pick(bool is_dead) const { return is_dead ? dead : living; }
};

// Indexed by the N, S, E, W mask.
constexpr piecest THIN_TRUNK[16] = {
    {93, 133},  {209, 213}, {210, 214}, {189, 197},  // -, N, S, NS
    {212, 217}, {202, 206}, {204, 208}, {185, 193},  // E, NE, SE, NSE
    {211, 216}, {201, 205}, {203, 207}, {186, 194},  // W, NW, SW, NSW
    {190, 198}, {187, 195}, {188, 196}, {191, 199},  // EW, NEW, SEW, NSEW
};
// Same index order as THIN_TRUNK. Entry 0 is a filler: place_cell looks here only once at least
// one link is set.
constexpr piecest HEAVY_BRANCH[16] = {
    {0, 0},     {218, 222}, {219, 223}, {107, 147},  // -, N, S, NS
    {220, 224}, {112, 152}, {114, 154}, {175, 180},  // E, NE, SE, NSE
    {221, 225}, {111, 151}, {113, 153}, {176, 181},  // W, NW, SW, NSW
    {108, 148}, {177, 182}, {178, 183}, {179, 184},  // EW, NEW, SEW, NSEW
};

// Picks the piece for a thick trunk cell from its trunk neighbours. With all four sides filled the
// diagonals decide: NE and NW alone give 188, the number THIN_TRUNK uses for S, E and W. With
// three sides and both diagonals between them filled, branch_beyond matters only on the open side:
// N, S, E with NE and SE gives 98, or 106 when the west neighbour has a link running on west. One
// side or none falls to the default.
piecest thick_trunk(uint8_t sides, uint8_t diagonals, uint8_t branch_beyond)
{
  const auto has = [diagonals](uint8_t d) { return (diagonals & d) == d; };
  switch (sides) {
  case N | S | E | W:
    switch (diagonals) {
    case NE | NW | SE | SW: return {192, 200};
    case NE | NW | SE: return {100, 140};
    case NE | NW | SW: return {99, 139};
    case NE | SE | SW: return {102, 142};
    case NW | SE | SW: return {101, 141};
    case NE | NW: return {188, 196};
    case NW | SW: return {185, 193};
    case NE | SE: return {186, 194};
    case SW | SE: return {187, 195};
    default: return {191, 199};
    }
  case N | S | E:
    if (has(NE | SE)) return (branch_beyond & W) ? piecest{106, 146} : piecest{98, 138};
    return {185, 193};
  case N | S | W:
    if (has(NW | SW)) return (branch_beyond & E) ? piecest{105, 145} : piecest{97, 137};
    return {186, 194};
  case N | E | W:
    if (has(NE | NW)) return (branch_beyond & S) ? piecest{104, 144} : piecest{96, 136};
    return {187, 195};
  case S | E | W:
    if (has(SE | SW)) return (branch_beyond & N) ? piecest{103, 143} : piecest{95, 135};
    return {188, 196};
  case N | S: return {189, 197};
  case E | W: return {190, 198};
  case N | E: return has(NE) ? piecest{101, 141} : piecest{203, 207};
  case N | W: return has(NW) ? piecest{102, 142} : piecest{204, 208};
  case S | E: return has(SE) ? piecest{99, 139} : piecest{201, 205};
  case S | W: return has(SW) ? piecest{100, 140} : piecest{202, 206};
  default: return {93, 133};
  }
}

// Cap counterpart of thick_trunk. A diagonal counts only between two filled sides: N and E give 8
// with NE filled and 124 without. With all four sides filled, a single diagonal of any kind is
// enough for 7 instead of 16.
piecest cap_piece(uint8_t sides, uint8_t diagonals)
{
  const auto has = [diagonals](uint8_t d) { return (diagonals & d) == d; };
  switch (sides) {
  case N | S | E | W: return diagonals ? piecest{7, 31} : piecest{16, 84};
  case N | S | E: return has(NE | SE) ? piecest{14, 77} : piecest{18, 86};
  case N | S | W: return has(NW | SW) ? piecest{15, 78} : piecest{17, 85};
  case N | E | W: return has(NE | NW) ? piecest{13, 69} : piecest{20, 87};
  case S | E | W: return has(SE | SW) ? piecest{12, 68} : piecest{21, 88};
  case N | S: return {22, 171};
  case E | W: return {23, 226};
  case N | E: return has(NE) ? piecest{8, 33} : piecest{124, 164};
  case N | W: return has(NW) ? piecest{9, 48} : piecest{123, 163};
  case S | E: return has(SE) ? piecest{10, 64} : piecest{126, 166};
  case S | W: return has(SW) ? piecest{11, 66} : piecest{125, 165};
  case N: return {119, 159};
  case S: return {120, 160};
  case E: return {121, 161};
  case W: return {122, 162};
  default: return {118, 158};
  }
}

bool open_space(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }
// Includes the light branch (115, 155) and twig (116, 156) numbers that place_cell writes, so a
// later run can replace its own light growth with something heavier.
bool light_growth_tile(uint16_t t) { return t == 109 || t == 110 || t == 115 || t == 116 || t == 155 || t == 156; }
uint16_t grew_from(uint16_t cell) { return uint16_t((cell & TREE_CELL_GREW_FROM_MASK) >> TREE_CELL_GREW_FROM_SHIFT); }

struct neighbourst {
  int32_t dx, dy;
  uint8_t side;
  uint16_t away;  // this cell's grew-from code when it grew from that neighbour
  uint16_t back;  // the neighbour's code when it grew from this cell
  uint16_t link;  // the link bit that points toward that neighbour
};
// The codes name the side a cell's parent lies on: 1 north, 2 south, 3 west, 4 east. For the east
// neighbour, away is 4 (this cell's parent is east) and back is 3 (the neighbour's parent is west,
// which is this cell). Code 0 matches no entry.
constexpr neighbourst SIDES[4] = {
    {0, -1, N, 1, 2, TREE_CELL_LINK_N},
    {0, 1, S, 2, 1, TREE_CELL_LINK_S},
    {1, 0, E, 4, 3, TREE_CELL_LINK_E},
    {-1, 0, W, 3, 4, TREE_CELL_LINK_W},
};
struct diagonalst {
  int32_t dx, dy;
  uint8_t bit;
};
constexpr diagonalst DIAGONALS[4] = {{1, -1, NE}, {-1, -1, NW}, {1, 1, SE}, {-1, 1, SW}};

// Turns one plant's body grid into map tiles in a single pass. Cells are visited column by column,
// each from the base level up and then its roots, because a cell's piece can depend on the tile
// just written below it. The pass also writes back to the body: slopes gain the trunk bit, and
// empty cells above a mushroom cap gain branch or twig bits, which later cells and later runs then
// read.
class writerst {
public:
  // Dereferences plant.tree, so the caller must have checked it. Only references are kept; world
  // and plant must outlive the writer.
  writerst(worldst &world, plantst &plant, const plant_rawst &def)
      : world_(world), plant_(plant), body_(*plant.tree), dead_(plant.flags & PLANT_FLAG_DEAD),
        mushroom_(def.flags.is_set(PLANT_TREE_HAS_MUSHROOM_CAP))
  {
  }

  void run()
  {
    // Drawing is limited to the 48 x 48 square holding the plant's base. With pos.x = 50 and width
    // 7, x0 is 48 and the body spans 47 to 53, so column 47 is skipped. Neighbour lookups still
    // use the whole grid, so a piece at the edge joins toward cells that are not drawn.
    const int32_t x0 = plant_.pos.x - plant_.pos.x % 48, y0 = plant_.pos.y - plant_.pos.y % 48;
    for (int32_t bx = 0; bx < body_.width; ++bx) {
      const int32_t x = plant_.pos.x - body_.width / 2 + bx;
      if (x < x0) continue;
      if (x > x0 + 47) break;
      for (int32_t by = 0; by < body_.height; ++by) {
        const int32_t y = plant_.pos.y - body_.height / 2 + by;
        if (y < y0) continue;
        if (y > y0 + 47) break;
        for (int32_t n = 0; n < body_.level_count; ++n) place_cell(bx, by, n, int16_t(x), int16_t(y));
        place_roots(bx, by, int16_t(x), int16_t(y));
      }
    }
  }

private:
  worldst &world_;
  plantst &plant_;
  plant_tree_bodyst &body_;
  const bool dead_, mushroom_;

  uint16_t tile(int32_t x, int32_t y, int32_t z) const
  {
    return world_.get_tiletype(int16_t(x), int16_t(y), int16_t(z));
  }
  // The body's own cell, for the rules that add bits; null where the level's
  // grid is absent.
  uint16_t *mutable_cell(int32_t bx, int32_t by, int32_t n)
  {
    if (n < 0 || size_t(n) >= body_.levels.size()) return nullptr;
    std::vector<uint16_t> &grid = body_.levels[size_t(n)];
    const size_t at = size_t(bx + body_.width * by);
    return at < grid.size() ? &grid[at] : nullptr;
  }
  void set_tile(int16_t x, int16_t y, int16_t z, uint16_t t) { map_set_tiletype(world_, x, y, z, t); }

  // What a new trunk or cap piece pushes out of its tile.
  void clear_tile(int16_t x, int16_t y, int16_t z)
  {
    map_blockst *block = world_.get_map_block(x, y, z);
    if (!block) return;
    const int16_t lx = int16_t(x & 15), ly = int16_t(y & 15);
    block->clean_tile_spatter(lx, ly);
    remove_vermin_colony_at(world_, x, y, z);
    block->occupancy[lx][ly] &= ~uint32_t(OCC_SURFACE_MARKS);
    if (block->designation[lx][ly] & DESIG_LIQUID_DEPTH) block->set_liquid(lx, ly, 0, 0);
    walk_groups_on_tile_blocked(world_, x, y, z);
  }

  // The trunk bit alone is not enough, since place_cell also sets it on the cells it turns into
  // slopes; the tile test keeps a living slope from being joined like an upright trunk.
  bool trunk_neighbour(int32_t bx, int32_t by, int32_t n, int16_t x, int16_t y, int16_t z) const
  {
    return (body_.cell(bx, by, n) & TREE_CELL_TRUNK) && tile(x, y, z) != SLOPING_TRUNK;
  }
  bool in_grid(int32_t bx, int32_t by) const
  {
    return bx >= 0 && by >= 0 && bx < body_.width && by < body_.height;
  }

  uint16_t trunk_tile(int32_t bx, int32_t by, int32_t n, uint16_t cell, int16_t x, int16_t y, int16_t z) const
  {
    uint8_t sides = 0, diagonals = 0, beyond = 0;
    const bool thick = cell & TREE_CELL_THICK;
    for (const neighbourst &s : SIDES) {
      const int32_t nx = bx + s.dx, ny = by + s.dy;
      if (!in_grid(nx, ny)) continue;
      const uint16_t other = body_.cell(nx, ny, n);
      // Tests the neighbour's link pointing away from this cell, that is, a branch that carries on
      // outward. It is noted whether or not the neighbour is trunk.
      if (other & s.link) beyond |= s.side;
      const bool trunk = trunk_neighbour(nx, ny, n, int16_t(x + s.dx), int16_t(y + s.dy), z);
      bool joined = false;
      // A thick trunk joins any trunk beside it. A thin one joins only along growth, to its parent
      // or its child, so separate stems standing side by side stay apart; a linked branch that
      // grew from it also counts. For example, a north trunk neighbour with code 2 sets N and
      // gives 209 when living.
      if (thick)
        joined = trunk;
      else
        joined = (trunk && (grew_from(cell) == s.away || grew_from(other) == s.back)) ||
                 ((other & LINKS) && grew_from(other) == s.back);
      if (joined) sides |= s.side;
    }
    if (!thick) return THIN_TRUNK[sides].pick(dead_);
    for (const diagonalst &d : DIAGONALS) {
      const int32_t nx = bx + d.dx, ny = by + d.dy;
      if (in_grid(nx, ny) && trunk_neighbour(nx, ny, n, int16_t(x + d.dx), int16_t(y + d.dy), z)) diagonals |= d.bit;
    }
    return thick_trunk(sides, diagonals, beyond).pick(dead_);
  }

  // Neighbours off the grid count as having no cap, which gives the outermost cells their edge
  // pieces. Only body bits are read, so the order in which cap cells are drawn does not matter.
  uint16_t cap_tile(int32_t bx, int32_t by, int32_t n) const
  {
    uint8_t sides = 0, diagonals = 0;
    for (const neighbourst &s : SIDES)
      if (in_grid(bx + s.dx, by + s.dy) && (body_.cell(bx + s.dx, by + s.dy, n) & CAP)) sides |= s.side;
    for (const diagonalst &d : DIAGONALS)
      if (in_grid(bx + d.dx, by + d.dy) && (body_.cell(bx + d.dx, by + d.dy, n) & CAP)) diagonals |= d.bit;
    return cap_piece(sides, diagonals).pick(dead_);
  }

  void place_cell(int32_t bx, int32_t by, int32_t n, int16_t x, int16_t y)
  {
    const uint16_t cell = body_.cell(bx, by, n);
    if (cell == TREE_CELL_BLOCKED) return;
    const int16_t z = int16_t(plant_.pos.z + n);
    const uint16_t here = tile(x, y, z);
    // Trunk replaces whatever the tile held, while the non-mushroom growth further down needs open
    // space or light growth.
    if (cell & TREE_CELL_TRUNK) {
      // A sloping trunk stays until the yearly growth takes it back.
      if (here == SLOPING_TRUNK || here == DEAD_SLOPING_TRUNK) return;
      if (!world_.get_map_block(x, y, z)) return;
      set_tile(x, y, z, trunk_tile(bx, by, n, cell, x, y, z));
      clear_tile(x, y, z);
      return;
    }
    if (mushroom_) {
      place_cap_cell(bx, by, n, cell, x, y, z);
      return;
    }
    // Existing light growth may become a branch or slope but is not overwritten by twigs. Any
    // other occupied tile, including a heavy branch from an earlier run, is left as it is.
    bool twigs_allowed = true;
    if (light_growth_tile(here))
      twigs_allowed = false;
    else if (!open_space(here))
      return;
    // A cell directly above trunk becomes a slope, even when it is empty, unless it holds light
    // branches without links.
    if (n >= 1 && (body_.cell(bx, by, n - 1) & TREE_CELL_TRUNK) &&
        (cell & (LINKS | TREE_CELL_BRANCHES)) != TREE_CELL_BRANCHES) {
      const uint16_t below = tile(x, y, z - 1);
      // The slope below carries the trunk bit as well, so without this test each level above would
      // turn into another slope.
      if (below == SLOPING_TRUNK || below == DEAD_SLOPING_TRUNK) return;
      if (uint16_t *own = mutable_cell(bx, by, n)) *own |= TREE_CELL_TRUNK;
      set_tile(x, y, z, dead_ ? DEAD_SLOPING_TRUNK : SLOPING_TRUNK);
      return;
    }
    if (cell == 0) return;
    uint8_t links = 0;
    for (const neighbourst &s : SIDES)
      if (cell & s.link) links |= s.side;
    // The heaviest growth wins: a cell with both links and light branches is drawn as a heavy
    // branch.
    if (links)
      set_tile(x, y, z, HEAVY_BRANCH[links].pick(dead_));
    else if (cell & TREE_CELL_BRANCHES)
      set_tile(x, y, z, dead_ ? 155 : 115);
    else if ((cell & TREE_CELL_TWIGS) && twigs_allowed)
      set_tile(x, y, z, dead_ ? 156 : 116);
  }

  void place_cap_cell(int32_t bx, int32_t by, int32_t n, uint16_t cell, int16_t x, int16_t y, int16_t z)
  {
    if (!world_.get_map_block(x, y, z)) return;
    if (cell & CAP) {
      set_tile(x, y, z, cap_tile(bx, by, n));
      clear_tile(x, y, z);
      return;
    }
    // Only an empty cell right above a cap cell, from level 2 up, is filled in. Both outcomes
    // below store a bit in the cell, so a later run stops here and does not draw a new random
    // floor.
    if (cell != 0 || n < 2 || !(body_.cell(bx, by, n - 1) & CAP)) return;
    uint16_t *own = mutable_cell(bx, by, n);
    if (!own) return;
    bool beside_cap = false;
    // Looks at all eight neighbours on the same level. Next to a higher part of the cap the cell
    // gets 117 or 157; otherwise it gets a floor piece.
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && in_grid(bx + dx, by + dy) && (body_.cell(bx + dx, by + dy, n) & CAP)) beside_cap = true;
    if (beside_cap) {
      *own = TREE_CELL_BRANCHES;
      set_tile(x, y, z, dead_ ? 157 : 117);
      if (tile(x, y, z + 1) == 32) set_tile(x, y, int16_t(z + 1), 1);
    } else {
      *own = TREE_CELL_TWIGS;
      const uint16_t floor = uint16_t(random_below(4));
      set_tile(x, y, z, uint16_t((dead_ ? 167 : 127) + floor));
    }
  }

  void place_roots(int32_t bx, int32_t by, int16_t x, int16_t y)
  {
    for (int32_t r = 0; r < body_.root_level_count; ++r) {
      // Root levels count downward from -1: r = 0 reads level -1 and writes at pos.z - 1. The
      // blocked value is ruled out separately because the root bit test alone could let it pass.
      const uint16_t cell = body_.cell(bx, by, -r - 1);
      if (!(cell & TREE_ROOT_CELL_ROOT) || cell == TREE_ROOT_CELL_BLOCKED) continue;
      const int16_t z = int16_t(plant_.pos.z - 1 - r);
      // Only tile 261 is turned into root; anything else in the ground stays, including roots
      // placed by an earlier run.
      if (world_.get_map_block(x, y, z) && tile(x, y, z) == 261) set_tile(x, y, z, 92);
    }
  }
};

}  // namespace
}  // namespace tree_tiles

// Does nothing without a body or when the material does not lead to a definition: negative, past
// the end of the list, or an empty entry. The negative test must come first, as the cast to size_t
// would turn -1 into a huge index.
void place_tree_tiles(worldst &world, plantst &plant)
{
  if (!plant.tree) return;
  const auto &plants = world.raws.plants.plants;
  if (plant.material < 0 || size_t(plant.material) >= plants.size() || !plants[size_t(plant.material)]) return;
  tree_tiles::writerst(world, plant, *plants[size_t(plant.material)]).run();
}
