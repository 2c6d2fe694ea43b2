// The river network: the linked river squares left by the tracer and the
// lakes become river records through loop-erased walks from the heads to the
// water, with their flows, confluences, mouths, names and order.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/errorlog.h"
#include "core/flagarray.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_data.h"
#include "worldgen/world_river_network.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_names.h"

// Linked river squares become river records in three stages: random walks, settling of the
// records, and branching. The first stage starts after begin_river_network has made the links
// mutual and listed the possible starts and end squares. continue_river_network then carries the
// stages on, and may return false between them or in the middle of a walk, because its progress is
// kept in river_network. Each finished walk is claimed in the owner table, so a later walk that
// runs into it can find the river, add its flow downstream and perhaps take over the lower course.
// Grid tables here are indexed x * height + y.
void river_ownersst::claim(world_riverst *r, size_t from)
{
  for (size_t k = from; k < r->path_x.size(); ++k) {
    river[at(r->path_x[k], r->path_y[k])] = r;
    index[at(r->path_x[k], r->path_y[k])] = int32_t(k);
  }
}

// Off the map j is left untouched, and on a square no river holds it becomes -1, so callers set j
// to -1 first and test both results.
world_riverst *river_ownersst::holding(const world_datast &data, int32_t x, int32_t y, int32_t &j) const
{
  if (!data.in_map(x, y)) return nullptr;
  j = index[at(x, y)];
  return river[at(x, y)];
}

namespace {

// These four tables share one index: side k must be north, south, west, east in each of them. The
// flag bits themselves run north, south, east, west, which is why SIDE_OF_BIT exists.
constexpr int32_t LINK_BITS[4] = {WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_SOUTH, WORLD_SQUARE_RIVER_WEST,
                                  WORLD_SQUARE_RIVER_EAST};
constexpr int32_t LINK_DX[4] = {0, 0, -1, 1};
constexpr int32_t LINK_DY[4] = {-1, 1, 0, 0};
constexpr int32_t OPPOSITE_LINK[4] = {WORLD_SQUARE_RIVER_SOUTH, WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_EAST,
                                      WORLD_SQUARE_RIVER_WEST};
constexpr int32_t REMOVAL_GENERATION_MAX = 120000;

// The walk's choices for each set of link bits (bit 0 north, 1 south, 2 east,
// 3 west, as the square flags hold them from the north link on): the sides
// (0 north, 1 south, 2 west, 3 east) in the order north, south, east, west.
struct side_choicest {
  // Only the first count entries of side mean anything; the rest stay 0, which would otherwise
  // read as north.
  int8_t count;
  int8_t side[4];
};
constexpr std::array<side_choicest, 16> make_side_choices()
{
  // The table is indexed by four neighbouring flag bits taken as one number, so it holds only
  // while the link flags keep this order.
  static_assert(WORLD_SQUARE_RIVER_SOUTH == WORLD_SQUARE_RIVER_NORTH + 1 &&
                WORLD_SQUARE_RIVER_EAST == WORLD_SQUARE_RIVER_NORTH + 2 &&
                WORLD_SQUARE_RIVER_WEST == WORLD_SQUARE_RIVER_NORTH + 3);
  std::array<side_choicest, 16> table{};
  // Bits 2 and 3 swap places because east is side 3 and west is side 2. For m = 12, east and west
  // linked, the entry is count 2 with sides 3, 2; for m = 5 it is sides 0, 3.
  constexpr int8_t SIDE_OF_BIT[4] = {0, 1, 3, 2};
  for (int32_t m = 0; m < 16; ++m) {
    side_choicest entry{0, {0, 0, 0, 0}};
    for (int32_t b = 0; b < 4; ++b)
      if (m & (1 << b)) entry.side[entry.count++] = SIDE_OF_BIT[b];
    table[size_t(m)] = entry;
  }
  return table;
}
constexpr std::array<side_choicest, 16> SIDE_CHOICES = make_side_choices();


// Clears this square's own half of each link; neighbours keep theirs, and drop_river_square has to
// clear those separately.
void clear_links(world_squarest &sq)
{
  for (int32_t bit : LINK_BITS) sq.flags.clear_flag(bit);
}

int32_t link_count(const world_squarest &sq)
{
  int32_t n = 0;
  for (int32_t bit : LINK_BITS) n += sq.flags.is_set(bit);
  return n;
}

// The link bit of a pointing at side neighbour (dx, dy).
int32_t link_toward(int32_t dx, int32_t dy)
{
  // The step may lead off the map: from (0, 5) to (-1, 5) the difference is (-1, 0), side 2.
  // Anything but a single side step gives -1.
  for (int32_t k = 0; k < 4; ++k)
    if (LINK_DX[k] == dx && LINK_DY[k] == dy) return k;
  return -1;
}

// Clears a square's river and the links of its neighbours that point at it.
void drop_river_square(world_datast &data, int32_t x, int32_t y)
{
  world_squarest &sq = data.square(x, y);
  sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
  clear_links(sq);
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + LINK_DX[k], ny = y + LINK_DY[k];
    // The neighbour on side k points back with the opposite link. Clearing it keeps a later walk
    // from stepping onto a square that no longer has a river.
    if (data.in_map(nx, ny)) data.square(nx, ny).flags.clear_flag(OPPOSITE_LINK[k]);
  }
}

// The walks' trace marks, one byte a square ([x * height + y]): they are
// set and cleared far too often for the squares' flag arrays, and no mark
// outlives the pass.
using walk_markst = std::vector<uint8_t>;

bool walk_start_candidate(const world_datast &data, const walk_markst &marked, int32_t x, int32_t y, bool single_link)
{
  const world_squarest &sq = data.square(x, y);
  const size_t h = size_t(data.height);
  if (!sq.flags.is_set(WORLD_SQUARE_HAS_RIVER) || marked[size_t(x) * h + size_t(y)]) return false;
  const int32_t links = link_count(sq);
  // A square with no links is a start of neither kind: the first kind needs exactly one link, the
  // second at least two.
  if (single_link ? links != 1 : links < 2) return false;
  bool beside_start = false;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + LINK_DX[k], ny = y + LINK_DY[k];
    if (!data.in_map(nx, ny)) continue;
    // One marked neighbour rules the square out even if a river start was already seen, so all
    // four sides are looked at before answering.
    if (marked[size_t(nx) * h + size_t(ny)]) return false;
    beside_start = beside_start || data.flag(nx, ny, WORLD_SQUARE_RIVER_START);
  }
  return beside_start;
}

// The squares that can ever start a walk (a river square beside a river
// start), column by column; river starts do not change during the pass.
std::vector<network_posst> possible_walk_starts(const world_datast &data)
{
  // Filling column by column leaves the list sorted by x and then y, and find_walk_start's binary
  // search and backward scan depend on that.
  std::vector<network_posst> heads;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      if (!data.flag(x, y, WORLD_SQUARE_HAS_RIVER)) continue;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t nx = x + LINK_DX[k], ny = y + LINK_DY[k];
        if (data.in_map(nx, ny) && data.flag(nx, ny, WORLD_SQUARE_RIVER_START)) {
          heads.push_back({int16_t(x), int16_t(y)});
          // A square beside two river starts is listed only once.
          break;
        }
      }
    }
  return heads;
}

// The first candidate of the last column that has one, single-linked heads
// before the others. Columns above a kind's bound hold none of that kind, so
// the search starts there; the bound falls to the column found.
bool find_walk_start(const world_datast &data, river_network_buildst &work, int32_t &sx, int32_t &sy)
{
  const walk_markst &marked = work.marked;
  const std::vector<network_posst> &heads = work.heads;
  for (int32_t kind = 0; kind < 2; ++kind) {
    const bool single = kind == 0;
    const int32_t bound = work.start_bound[kind];
    // This is the first head beyond the bound, and the loop runs backward from there. With heads
    // (38,1), (40,2), (40,7), (43,0) and bound 40 it is index 3, so (40,7) is tried first.
    size_t i = size_t(std::upper_bound(heads.begin(), heads.end(), bound,
                                       [](int32_t b, const network_posst &p) { return b < p.x; }) -
                      heads.begin());
    int32_t column = -1;
    while (i-- > 0) {
      if (column >= 0 && heads[i].x != column) break;
      if (!walk_start_candidate(data, marked, heads[i].x, heads[i].y, single)) continue;
      column = heads[i].x;
      // Later hits in the same column overwrite earlier ones, so the lowest y wins: in that
      // example (40,2) if both squares of column 40 qualify.
      sx = heads[i].x;
      sy = heads[i].y;
    }
    // When nothing is found the bound becomes -1 and this kind costs almost nothing to search
    // until reopen_column raises it again.
    work.start_bound[kind] = column;
    if (column >= 0) return true;
  }
  return false;
}

}  // namespace

int16_t world_datast::river_crossing_offset(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
  // Water on the lower side lifts the low end to 8 and water on the higher side brings the high
  // end down to 8, so the crossing keeps away from it: 8 to 13, 2 to 8, or exactly 8 with both.
  // For a north-south step the sides looked at are west and east, otherwise north and south. A
  // side square off the map counts as dry.
  int32_t low = 2, high = 13;
  auto water = [this](int32_t x, int32_t y) {
    if (!in_map(x, y)) return false;
    const int32_t b = get_biome_type(x, y);
    return (b >= 27 && b <= 29) || (b >= 36 && b <= 41);
  };
  if (x1 == x2) {
    if (water(x1 - 1, y1) || water(x2 - 1, y2)) low = 8;
    if (water(x1 + 1, y1) || water(x2 + 1, y2)) high = 8;
  } else {
    if (water(x1, y1 - 1) || water(x2, y2 - 1)) low = 8;
    if (water(x1, y1 + 1) || water(x2, y2 + 1)) high = 8;
  }
  if (high < low) std::swap(low, high);
  return int16_t(low + int32_t(random_below(uint32_t(high - low + 1))));
}

void world_datast::settle_water_regions()
{
  for (world_regionst *region : regions) {
    // Three outcomes: a region with any square below 100 is lowered to water throughout; one
    // without such a square but fed by a river keeps its lake flags; one with neither only loses
    // them.
    if (region->type != REGION_TYPE_OCEAN && region->type != REGION_TYPE_LAKE) continue;
    bool open_water = false, fed = false;
    for (size_t k = 0; k < region->square_x.size(); ++k) {
      const int32_t x = region->square_x[k], y = region->square_y[k];
      if (value(x, y, WORLD_SQUARE_ELEVATION) < 100) {
        open_water = fed = true;
        continue;
      }
      // A one-square region on the map edge is never checked for rivers, so it counts as unfed and
      // loses its lake flag.
      if (region->totalnum == 1 && on_edge(x, y)) break;
      for (int32_t n = 0; n < 4 && !fed; ++n) {
        const int32_t nx = x + LINK_DX[n], ny = y + LINK_DY[n];
        // The neighbour must have its own link pointing at this square; a river merely passing
        // alongside does not feed the region.
        if (in_map(nx, ny) && flag(nx, ny, WORLD_SQUARE_HAS_RIVER) && flag(nx, ny, OPPOSITE_LINK[n])) fed = true;
      }
    }
    if (fed && !open_water) continue;
    for (size_t k = 0; k < region->square_x.size(); ++k) {
      const int32_t x = region->square_x[k], y = region->square_y[k];
      world_squarest &sq = square(x, y);
      sq.flags.clear_flag(WORLD_SQUARE_IS_LAKE);
      if (!fed) continue;
      int16_t &e = sq.values[WORLD_SQUARE_ELEVATION];
      e = std::min<int16_t>(e, 99);
      // The elevation is lowered first, and the type is worked out again for each square, so the
      // region ends with the type of its last square.
      region->type = int16_t(get_region_type(x, y));
    }
  }
}

void world_datast::begin_river_network()
{
  const int32_t w = width, h = height;
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      world_squarest &sq = square(x, y);
      sq.flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
      if (!sq.flags.is_set(WORLD_SQUARE_IS_LAKE)) continue;
      // Lakes take part in the walks as river squares open on all sides; the next loop takes away
      // the sides that lead nowhere.
      sq.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
      for (int32_t bit : LINK_BITS) sq.flags.set_flag(bit);
    }
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      world_squarest &sq = square(x, y);
      if (!sq.flags.is_set(WORLD_SQUARE_HAS_RIVER)) {
        clear_links(sq);
        continue;
      }
      for (int32_t k = 0; k < 4; ++k) {
        if (!sq.flags.is_set(LINK_BITS[k])) continue;
        const int32_t nx = x + LINK_DX[k], ny = y + LINK_DY[k];
        // After this pass a link exists on both squares or on neither, and always leads to a river
        // square on the map. That is why the walks can follow a link without a bounds check.
        if (in_map(nx, ny) && flag(nx, ny, WORLD_SQUARE_HAS_RIVER)) square(nx, ny).flags.set_flag(OPPOSITE_LINK[k]);
        else sq.flags.clear_flag(LINK_BITS[k]);
      }
    }

  river_network = std::make_unique<river_network_buildst>(w, h);
  river_network->heads = possible_walk_starts(*this);
  // The squares where a walk ends: the map edge, water and the squares beside
  // water. The elevations stay as they are until the walks are over.
  std::vector<uint8_t> &ends = river_network->walk_ends;
  ends.assign(size_t(w) * size_t(h), 0);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      bool end = on_edge(x, y) || value(x, y, WORLD_SQUARE_ELEVATION) < 100;
      // The loop does not run for edge squares, so all four neighbours read here are on the map.
      for (int32_t k = 0; k < 4 && !end; ++k) end = value(x + LINK_DX[k], y + LINK_DY[k], WORLD_SQUARE_ELEVATION) < 100;
      ends[size_t(x) * size_t(h) + size_t(y)] = end;
    }
}

void world_datast::build_river_network()
{
  // A slice of 0 sets no time limit, so the single call that follows does not stop between stages.
  begin_river_network();
  continue_river_network(0);
}

// Returns true when the pass is over or none is under way, and false when it must be called again.
// walks_done, records_settled and branches tell a new call which stage to enter.
bool world_datast::continue_river_network(int32_t slice_ms)
{
  if (!river_network) return true;
  const int32_t w = width, h = height;
  river_network_buildst &work = *river_network;
  std::vector<network_posst> &walk = work.walk, &exits = work.exits;
  river_ownersst &owners = work.owners;
  walk_markst &marked = work.marked;
  // Mark and place together give a square's state: unmarked is free, marked with a place of 0 or
  // more is on the current walk, and marked with -1 belongs to a finished river.
  auto place = [&](int32_t x, int32_t y) -> int32_t & { return work.walk_place[size_t(x) * size_t(h) + size_t(y)]; };
  auto mark = [&](int32_t x, int32_t y) -> uint8_t & { return marked[size_t(x) * size_t(h) + size_t(y)]; };
  const auto began = std::chrono::steady_clock::now();
  auto out_of_time = [&] {
    return slice_ms > 0 && std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(slice_ms);
  };
  for (int32_t sx = 0, sy = 0; !work.walks_done;) {
    if (!work.walking) {
      if (out_of_time()) return false;
      if (!find_walk_start(*this, work, sx, sy)) {
        work.walks_done = true;
        // What follows the walks takes a call of its own.
        if (slice_ms > 0) return false;
        break;
      }
      walk.clear();
      exits.clear();
      mark(sx, sy) = 1;
      walk.push_back({int16_t(sx), int16_t(sy)});
      place(sx, sy) = 0;
      work.walking = true;
      work.walk_x = sx;
      work.walk_y = sy;
      work.walk_steps = 0;
    }
    // A long walk pauses between calls where it stands.
    int32_t x = work.walk_x, y = work.walk_y;
    bool failed = false, ended_in_water = false;
    for (int32_t steps = work.walk_steps;; ++steps) {
      // The clock is read once every 4096 steps. The pause comes before the step is taken, so
      // resuming with the same step number neither skips nor repeats one.
      if ((steps & 4095) == 4095 && out_of_time()) {
        work.walk_x = x;
        work.walk_y = y;
        work.walk_steps = steps;
        return false;
      }
      // Links that reach no edge, water or finished river would keep the walk going for ever; the
      // cap turns that into a failure.
      if (steps > 1000000) {
        failed = true;
        break;
      }
      // Only a square where the walk ends needs the edge and water tests.
      if (work.walk_ends[size_t(x) * size_t(h) + size_t(y)]) {
        // The edge test comes first because the water test below reads all four neighbours. A
        // corner adds two exits, such as (-1, 0) and (0, -1) for square (0, 0), and one is drawn
        // later.
        if (on_edge(x, y)) {
          if (x == 0) exits.push_back({-1, int16_t(y)});
          if (y == 0) exits.push_back({int16_t(x), -1});
          if (x == w - 1) exits.push_back({int16_t(w), int16_t(y)});
          if (y == h - 1) exits.push_back({int16_t(x), int16_t(h)});
          break;
        }
        // Only a walk that began on water gets here, since a square beside water already ends a
        // walk before it can step in.
        if (value(x, y, WORLD_SQUARE_ELEVATION) < 100) {
          ended_in_water = true;
          break;
        }
        static constexpr int32_t SIDE_ORDER[4] = {2, 3, 0, 1};  // west, east, north, south
        for (int32_t k : SIDE_ORDER)
          if (value(x + LINK_DX[k], y + LINK_DY[k], WORLD_SQUARE_ELEVATION) < 100)
            exits.push_back({int16_t(x + LINK_DX[k]), int16_t(y + LINK_DY[k])});
        break;
      }
      // The linked sides in the order north, south, east, west: the link
      // bits 5 to 8 read at once and turned into the list by a table.
      const flagarrayst &links = squares[size_t(x)][size_t(y)].flags;
      // Bits 5 to 7 are in the first byte and bit 8 is in the second, so both are needed. A flag
      // array shorter than two bytes reads as having no links, and the walk fails.
      const uint32_t word = links.byte_count >= 2 ? uint32_t(links.bytes[0]) | uint32_t(links.bytes[1]) << 8 : 0;
      const side_choicest &sides = SIDE_CHOICES[(word >> WORLD_SQUARE_RIVER_NORTH) & 15];
      const int32_t n = sides.count;
      const int8_t *choices = sides.side;
      if (n == 0) {
        failed = true;
        break;
      }
      // The side just come from is among the choices. Taking it counts as a loop of one step and
      // erases the square being left, which is how a walk backs out of a dead end.
      const int32_t k = choices[random_below(uint32_t(n))];
      const int32_t nx = x + LINK_DX[k], ny = y + LINK_DY[k];
      if (!mark(nx, ny)) {
        mark(nx, ny) = 1;
        place(nx, ny) = int32_t(walk.size());
        walk.push_back({int16_t(nx), int16_t(ny)});
      } else if (place(nx, ny) >= 0) {
        // The loop is cut at the square stepped on, which stays as the walk's end. On a walk of 7
        // squares, stepping back onto place 2 keeps places 0 to 2 and frees 3 to 6, whose columns
        // may hold starts again.
        const size_t keep = size_t(place(nx, ny)) + 1;
        for (size_t i = keep; i < walk.size(); ++i) {
          work.reopen_column(walk[i].x);
          mark(walk[i].x, walk[i].y) = 0;
          place(walk[i].x, walk[i].y) = -1;
        }
        walk.resize(keep);
      } else {
        // The square reached belongs to a finished river. It becomes the only exit and is not
        // added to the walk, so no square lies on two paths.
        exits.push_back({int16_t(nx), int16_t(ny)});
        break;
      }
      x = nx;
      y = ny;
    }
    work.walking = false;
    // With the places reset and the marks left standing, later walks see these squares as a
    // finished river to flow into.
    for (const network_posst &p : walk) place(p.x, p.y) = -1;

    if (failed) {
      walk.clear();
      // Removal spreads along the links in generations from where the walk stood. Dropped squares
      // are no longer river squares, so the start search cannot pick them again.
      std::vector<network_posst> generation{{int16_t(x), int16_t(y)}}, following;
      bool overflow_logged = false;
      auto remove = [&](int32_t rx, int32_t ry) {
        work.reopen_column(rx);
        mark(rx, ry) = 0;
        if (flag(rx, ry, WORLD_SQUARE_HAS_RIVER)) drop_river_square(*this, rx, ry);
      };
      // The links are read before a square is dropped, so the step goes
      // through every marked neighbour it was joined to.
      while (!generation.empty()) {
        following.clear();
        for (const network_posst &p : generation) {
          if (!mark(p.x, p.y) && !(p.x == x && p.y == y)) continue;
          for (int32_t k = 0; k < 4; ++k) {
            if (!flag(p.x, p.y, LINK_BITS[k])) continue;
            const int32_t nx = p.x + LINK_DX[k], ny = p.y + LINK_DY[k];
            if (!in_map(nx, ny) || !mark(nx, ny)) continue;
            // Neighbours beyond the cap are left as they are, and the message is written once per
            // failed walk.
            if (int32_t(following.size()) >= REMOVAL_GENERATION_MAX) {
              if (!overflow_logged) errorlog_write("Loop Erase River Temp River Placement Overflow");
              overflow_logged = true;
              continue;
            }
            following.push_back({int16_t(nx), int16_t(ny)});
          }
          remove(p.x, p.y);
        }
        // Each square once: a square reached twice is already unmarked.
        generation.swap(following);
      }
      continue;
    }

    auto *river = new world_riverst();
    int32_t total = 0;
    for (size_t k = 0; k < walk.size(); ++k) {
      const int32_t px = walk[k].x, py = walk[k].y;
      // Flow is the rainfall summed from the head down: squares with 3, 5 and 2 get flows 3, 8 and
      // 10.
      total += value(px, py, WORLD_SQUARE_RAINFALL);
      river->path_x.push_back(walk[k].x);
      river->path_y.push_back(walk[k].y);
      river->flow.push_back(total);
      // Clearing must come before linking, or the link to the previous square would be lost.
      // Neighbours off the walk keep their links to this square, and through those a later walk
      // can join here.
      clear_links(square(px, py));
      if (k > 0) link_river_squares(walk[k - 1].x, walk[k - 1].y, px, py);
    }
    rivers.push_back(river);
    owners.claim(river, 0);
    const network_posst last = walk.back();
    if (ended_in_water || exits.empty()) {
      river->end_x = last.x;  // set when the mouth is trimmed
      river->end_y = last.y;
      continue;
    }
    const network_posst exit = exits[random_below(uint32_t(exits.size()))];
    const int32_t k = link_toward(exit.x - last.x, exit.y - last.y);
    if (k >= 0) {
      work.reopen_column(exit.x);
      square(last.x, last.y).flags.set_flag(LINK_BITS[k]);
      // An exit off the map gets no flag; only the last square then points outward.
      if (in_map(exit.x, exit.y)) square(exit.x, exit.y).flags.set_flag(OPPOSITE_LINK[k]);
    }
    river->end_x = exit.x;
    river->end_y = exit.y;

    const int32_t added = total;
    world_riverst *inflow = river;
    // Follows the water downstream from river to river. The guard bounds the rounds, so rivers
    // that end in one another cannot keep it running.
    for (size_t guard = 0; guard <= rivers.size(); ++guard) {
      const int32_t ex = inflow->end_x, ey = inflow->end_y;
      if (!in_map(ex, ey)) break;
      if (value(ex, ey, WORLD_SQUARE_ELEVATION) < 100 && !flag(ex, ey, WORLD_SQUARE_IS_LAKE)) break;
      int32_t j = -1;
      world_riverst *joined = owners.holding(*this, ex, ey, j);
      if (!joined || joined == inflow || j < 0) break;
      // Read before the flow is added, as with j = 0 it is the very entry that changes. If the
      // inflow then wins at j = 0, the joined river is left with no squares and is deleted when
      // the records are settled.
      const int32_t above = joined->flow[size_t(j > 0 ? j - 1 : 0)];
      const int32_t carried = inflow->flow.empty() ? 0 : inflow->flow.back();
      for (size_t i = size_t(j); i < joined->flow.size(); ++i) joined->flow[i] += added;
      // The larger stream keeps the lower course. Say a river with flows 4, 9, 15, 22 is joined at
      // j = 2 by one carrying 12: the flows become 4, 9, 27, 34, and since 9 < 12 the newcomer
      // takes the last two squares while the old river ends at the confluence. Had it carried 7,
      // it would stay a tributary and the loop would go on from the old river's end.
      if (above < carried) {
        inflow->path_x.insert(inflow->path_x.end(), joined->path_x.begin() + j, joined->path_x.end());
        inflow->path_y.insert(inflow->path_y.end(), joined->path_y.begin() + j, joined->path_y.end());
        // Needs the joined path at its full length, so it must be worked out before the resize
        // below.
        const size_t taken_from = inflow->path_x.size() - (joined->path_x.size() - size_t(j));
        inflow->flow.insert(inflow->flow.end(), joined->flow.begin() + j, joined->flow.end());
        owners.claim(inflow, taken_from);
        inflow->end_x = joined->end_x;
        inflow->end_y = joined->end_y;
        joined->path_x.resize(size_t(j));
        joined->path_y.resize(size_t(j));
        joined->flow.resize(size_t(j));
        joined->end_x = int16_t(ex);
        joined->end_y = int16_t(ey);
      } else {
        inflow = joined;
      }
    }
  }

  // Settling the squares and the river records after the walks, and growing
  // the branches, each take a call of their own.
  if (!work.records_settled) {
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        world_squarest &sq = square(x, y);
        // River squares that no finished walk covers lose their river here, as do those below 100.
        const bool kept = mark(x, y) && sq.values[WORLD_SQUARE_ELEVATION] >= 100;
        if (kept) continue;
        sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
        clear_links(sq);
      }

    build_regions();
    // Must run before the trimming below, which reads the elevations and lake flags this may
    // change.
    settle_water_regions();
    free_generated_records_but_peaks();

    place_name_texts taken = names_in_use(*this);
    // Going backward, erasing a river does not shift those still to be visited.
    for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i) {
      world_riverst *river = rivers[size_t(i)];
      while (!river->path_x.empty()) {
        const int32_t lx = river->path_x.back(), ly = river->path_y.back();
        if (value(lx, ly, WORLD_SQUARE_ELEVATION) >= 100 || flag(lx, ly, WORLD_SQUARE_IS_LAKE)) break;
        // The end moves up with each square cut, so it finishes on the water square nearest the
        // remaining path.
        river->end_x = int16_t(lx);
        river->end_y = int16_t(ly);
        river->path_x.pop_back();
        river->path_y.pop_back();
        river->flow.pop_back();
        world_squarest &sq = square(lx, ly);
        sq.flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
        sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
        clear_links(sq);
      }
      if (river->path_x.empty()) {
        delete river;
        rivers.erase(rivers.begin() + i);
        continue;
      }
      name_generated_river(river->name, taken);
      river->crossing.clear();
      for (size_t k = 0; k < river->path_x.size(); ++k) {
        // The last square crosses towards the river's end, which may be off the map, so crossing
        // stays as long as the path.
        const int32_t nx = k + 1 < river->path_x.size() ? river->path_x[k + 1] : river->end_x;
        const int32_t ny = k + 1 < river->path_x.size() ? river->path_y[k + 1] : river->end_y;
        river->crossing.push_back(river_crossing_offset(river->path_x[k], river->path_y[k], nx, ny));
      }
    }

    // Every river after the one it flows into.
    std::vector<int32_t> downstream(rivers.size(), -1);
    std::vector<int32_t> first_river(size_t(w) * size_t(h), -1);
    // Filled from the last river to the first, so the earliest in the list wins a square held by
    // several.
    for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i)
      for (size_t k = 0; k < rivers[size_t(i)]->path_x.size(); ++k)
        first_river[size_t(rivers[size_t(i)]->path_x[k]) * size_t(h) + size_t(rivers[size_t(i)]->path_y[k])] = i;
    for (size_t i = 0; i < rivers.size(); ++i) {
      const int32_t ex = rivers[i]->end_x, ey = rivers[i]->end_y;
      if (!in_map(ex, ey)) continue;
      const int32_t down = first_river[size_t(ex) * size_t(h) + size_t(ey)];
      if (down != int32_t(i)) downstream[i] = down;
    }
    std::vector<world_riverst *> ordered;
    std::vector<bool> placed(rivers.size(), false);
    for (bool progress = true; progress && ordered.size() < rivers.size();) {
      progress = false;
      for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i) {
        const int32_t down = downstream[size_t(i)];
        // A river waits until the one it flows into is placed. If 0 flows into 2 and 2 into 1, the
        // first pass places 1 and the second places 2 and then 0.
        if (placed[size_t(i)] || (down >= 0 && !placed[size_t(down)])) continue;
        ordered.push_back(rivers[size_t(i)]);
        placed[size_t(i)] = true;
        progress = true;
      }
    }
    // Rivers flowing round in a circle keep their old order at the end.
    for (size_t i = 0; i < rivers.size(); ++i)
      if (!placed[i]) ordered.push_back(rivers[i]);
    rivers.swap(ordered);
    work.records_settled = true;
    if (slice_ms > 0) return false;
  }
  if (!work.branches) {
    // Built only now because its tables are taken from the rivers as they stand, after trimming
    // and reordering.
    work.branches = std::make_unique<river_branch_buildst>(*this);
    if (slice_ms > 0 && out_of_time()) return false;
  }
  if (!continue_river_branches(*this, *work.branches, slice_ms)) return false;
  // Frees the whole state, including what work refers to, so nothing may use it afterwards; a
  // further call returns true at once.
  river_network.reset();
  return true;
}
