// Step 12 of a full embark tile build: the river or brook channel drawn from
// where the river crosses the tile's edges. Under covering sites the channel
// is the one their realisation keeps; under a world construction it runs in
// straight banks between the crossings; elsewhere its banks curve from edge
// to edge, are sealed against the water, and a river that starts inside the
// tile rises from ten wandering springs.
#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/carved_tiles.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/support_columns.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/river_channel.h"
#include "worldgen/local_map/river_tiles.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace river_pass_carving {
namespace {

constexpr int16_t NONE = -30000;
constexpr uint16_t OPEN_SPACE = 32;
constexpr uint16_t SLOPE_TOP = 1;
constexpr uint16_t RIVER_SOURCE = 90;
constexpr uint32_t BLOCK_HOLDS_BROOK = 0x2000;
constexpr uint32_t BLOCK_HOLDS_RIVER = 0x4000;
constexpr uint32_t BLOCK_HOLDS_WIDE_RIVER = 0x8000;

// Tells where the outline came from, and with it how banks slope, where springs lie and who marks
// the block columns.
enum variantst { VARIANT_PLAIN, VARIANT_CONSTRUCTION, VARIANT_SITE };

// With a 32-bit draw the shift leaves 0 to 7, giving types 377 to 384.
uint16_t random_brook_top_tiletype() { return uint16_t(377 + (random_draw() >> 29)); }

// What one carving of a channel knows: the tile, the river's values and the
// outline it carves.
struct channelst {
  embark_buildst &build;
  variantst variant;
  river_crossingsst crossings;  // the tile's own
  river_edge_flowsst flows;
  int32_t flow_count = 0;
  bool brook = false;
  bool wide = false;
  int32_t river_feature = -1;
  int32_t zw = NONE;  // local level of the water surface
  int32_t (&first)[48];
  int32_t (&last)[48];

  worldst &world() const { return build.world; }
  int32_t x0() const { return build.survey.origin_x; }
  int32_t y0() const { return build.survey.origin_y; }
  int32_t top() const { return build.extent.z_high - build.world.region_z; }

  void or_flags(int16_t x, int16_t y, int16_t z, uint32_t bits) const
  {
    if (map_blockst *b = world().get_map_block(x, y, z)) b->flags |= bits;
  }
  void marks(int16_t x, int16_t y, int16_t z) const
  {
    set_tile_feature_marks(world(), x, y, z, int16_t(river_feature), -1, -1, -1);
  }
};

// Clears everything from the surface level to the top of the built range and sets the liquid there
// to depth 0. The bed one level below is left to the caller, which writes it afterwards.
void open_water_column(const channelst &c, int16_t mx, int16_t my)
{
  for (int32_t z = c.zw; z <= c.top(); ++z) {
    map_set_tiletype(c.world(), mx, my, int16_t(z), OPEN_SPACE);
    set_tile_liquid_bits(c.world(), mx, my, int16_t(z), 0, LIQUID_WATER);
  }
}

// The brook's surface and the tile's place under its river feature.
void finish_tile(const channelst &c, int16_t mx, int16_t my)
{
  const int16_t zw = int16_t(c.zw);
  if (c.brook) map_set_tiletype(c.world(), mx, my, zw, random_brook_top_tiletype());
  if (c.river_feature == -1) return;
  if (c.brook) {
    c.marks(mx, my, zw);
    c.or_flags(mx, my, zw, BLOCK_HOLDS_BROOK);
  } else {
    c.or_flags(mx, my, zw, c.wide ? BLOCK_HOLDS_WIDE_RIVER : BLOCK_HOLDS_RIVER);
  }
  c.marks(mx, my, int16_t(zw - 1));
}

// The water level of a neighbouring tile, local; 30000 when nothing of it is
// known.
int32_t neighbour_water_level(const channelst &c, int32_t dx, int32_t dy)
{
  const embark_tile_requestst &r = c.build.request;
  // Steps of one tile carry over into the next square: mid_x 0 with dx -1 becomes mid_x 15 of the
  // square to the west. Off the world, or without details for that square, the answer is 30000,
  // which can't pass for lower water.
  int32_t sx = r.square_x, sy = r.square_y, mx = r.mid_x + dx, my = r.mid_y + dy;
  if (mx < 0) --sx, mx = 15;
  if (mx > 15) ++sx, mx = 0;
  if (my < 0) --sy, my = 15;
  if (my > 15) ++sy, my = 0;
  if (sx < 0 || sy < 0 || sx >= c.build.data.width || sy >= c.build.data.height) return 30000;
  const region_detailsst *details = find_region_details(c.build.data, sx, sy);
  if (!details) return 30000;
  return read_river_crossings(*details, mx, my).water_level - c.build.world.region_z;
}

// A river's bank slopes down to the water unless the river runs on into a
// neighbour whose water lies lower.
bool bank_slopes(const channelst &c, int32_t x, int32_t y)
{
  if (c.variant == VARIANT_SITE) return true;
  const int16_t *start = c.crossings.start;
  struct testst {
    bool near;
    int32_t edge, dx, dy;
  };
  const testst tests[] = {{x < 6, 2, -1, 0}, {x >= 42, 3, 1, 0}, {y < 6, 0, 0, -1}, {y >= 42, 1, 0, 1}};
  bool slope = true;
  for (const testst &t : tests)
    if (t.near && start[t.edge] != NONE && neighbour_water_level(c, t.dx, t.dy) < c.zw) slope = false;
  return slope;
}

// Opens the column, then picks one of four beds: spring, plain bed, slope, or plain bed where the
// slope is refused. Frozen or standing water is left as it is. The bed and slope writes come after
// the opening because the slope's top lies on a level the opening has just cleared.
void carve_channel_tile(const channelst &c, int32_t x, int32_t y)
{
  const int16_t mx = int16_t(c.x0() + x), my = int16_t(c.y0() + y);
  if (is_frozen_or_standing_water_tile(c.world(), mx, my)) return;
  open_water_column(c, mx, my);
  const int16_t bed = int16_t(c.zw - 1);
  if (c.variant != VARIANT_PLAIN && c.flow_count == 1) {
    // The one edge the water crosses: the spring lies on its side of the
    // outline under a construction, on the far side under a site.
    const int32_t flows[4] = {c.flows.north, c.flows.south, c.flows.west, c.flows.east};
    // A flow count of 1 means exactly one entry is not 0, so the search stops on it: flows 0, 0,
    // 1, 0 give edge 2, west.
    int32_t edge = 0;
    while (edge < 3 && flows[edge] == 0) ++edge;
    const bool source = river_source_tile(c.first, c.last, edge, x, y, c.variant == VARIANT_SITE);
    map_set_tiletype(c.world(), mx, my, bed,
                     source ? RIVER_SOURCE : uint16_t(river_bed_tiletype(x, y, c.flows, c.brook)));
  } else if (!river_tile_on_rim(c.first, c.last, x, y) || c.brook) {
    map_set_tiletype(c.world(), mx, my, bed, uint16_t(river_bed_tiletype(x, y, c.flows, c.brook)));
  } else if (bank_slopes(c, x, y)) {
    map_set_tiletype(c.world(), mx, my, bed, uint16_t(river_slope_tiletype(x, y, c.flows)));
    map_set_tiletype(c.world(), mx, my, int16_t(c.zw), SLOPE_TOP);
  } else {
    map_set_tiletype(c.world(), mx, my, bed, uint16_t(river_bed_tiletype(x, y, c.flows, c.brook)));
  }
  finish_tile(c, mx, my);
}

// Records the bed level in each 16-wide block column the row touches. Columns the map doesn't have
// are skipped.
void mark_row_columns(const channelst &c, int32_t y, int32_t first, int32_t last)
{
  const uint32_t columns = river_row_block_columns(first, last);
  const int32_t bx0 = c.x0() / 16, by = (c.y0() + y) / 16;
  for (int32_t k = 0; k < 3; ++k)
    if (columns & (1u << k))
      if (map_block_columnst *column = get_block_column(bx0 + k, by)) column->river_bed_z = int16_t(c.zw - 1);
}

// A construction has already marked its columns, with wider ranges than single rows would give, so
// they are not marked again here.
void carve_rows(const channelst &c)
{
  for (int32_t y = 0; y < 48; ++y) {
    if (c.first[y] == -1) continue;
    if (c.variant != VARIANT_CONSTRUCTION) mark_row_columns(c, y, c.first[y], c.last[y]);
    for (int32_t x = c.first[y]; x <= c.last[y] && x < 48; ++x) carve_channel_tile(c, x, y);
  }
}

// A missing or out-of-range material counts as not soil, so the bank becomes rough layer wall.
bool layer_is_soil(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  const int32_t inorganic = map_get_layer_material(world, x, y, z);
  const auto &list = world.raws.inorganics.inorganics;
  return inorganic >= 0 && size_t(inorganic) < list.size() && list[size_t(inorganic)]->flags.is_set(INORGANIC_SOIL);
}

// A bank tile open below the water, or wet above it, becomes wall of its
// layer's material with a floor over it.
void seal_bank_tile(const channelst &c, int16_t x, int16_t y, int16_t z)
{
  worldst &world = c.world();
  // The one answer picks both wall and floor, so they match. A tile above that belongs to family f
  // is kept instead of getting a floor.
  const bool soil = layer_is_soil(world, x, y, z);
  map_set_tiletype(world, x, y, z, soil ? TILETYPE_SOIL_WALL : TILETYPE_LAYER_ROUGH_WALL);
  if (!is_tiletype_family_f(world.get_tiletype(x, y, int16_t(z + 1))))
    map_set_tiletype(world, x, y, int16_t(z + 1), soil ? random_soil_floor_tiletype() : random_layer_floor_tiletype());
  set_tile_liquid_bits(world, x, y, z, 0, LIQUID_WATER);
}

// Builds the outline from curves between each pair of crossed edges, then goes row by row, sealing
// the banks beside a row before carving it. A river with a single crossing gets its courses from
// the springs at the end. The caller must pass rows filled with -1.
void carve_plain(embark_buildst &build, channelst &c)
{
  const river_crossingsst &k = c.crossings;
  const bool n = k.start[0] != NONE, s = k.start[1] != NONE, w = k.start[2] != NONE, e = k.start[3] != NONE;
  const int32_t ns = k.start[0], ne = k.end[0], ss = k.start[1], se = k.end[1];
  const int32_t ws = k.start[2], we = k.end[2], es = k.start[3], ee = k.end[3];
  std::vector<int16_t> xs, ys;
  // Widens the rows by the points now in xs and ys. Points met a second time do no harm, as a row
  // can only grow.
  auto merge = [&]() {
    for (size_t i = 0; i < xs.size(); ++i) {
      const int32_t px = xs[i], py = ys[i];
      if (py < 0 || py > 47) continue;
      if (c.first[py] == -1 || px < c.first[py]) c.first[py] = px;
      if (c.last[py] == -1 || px > c.last[py]) c.last[py] = px;
    }
  };
  auto line = [&](int32_t a, int32_t b, int32_t p, int32_t q) {
    straight_line_points(&build.data, xs, ys, int16_t(a), int16_t(b), int16_t(p), int16_t(q));
    merge();
  };
  auto arc = [&](int32_t a, int32_t b, int32_t p, int32_t q, bool southern) {
    quarter_ellipse_points(&build.data, xs, ys, int16_t(a), int16_t(b), int16_t(p), int16_t(q), southern);
    merge();
  };
  if (n && s) line(ns, 0, ss, 47), line(ne, 0, se, 47);
  // Sets one bound only; the other comes from a line or arc to a second edge. With a single
  // crossing no such curve is drawn, so no tile is carved from these rows and the springs below
  // make the channel.
  if (w)
    for (int32_t y = std::max(ws, 0); y <= std::min(we, 47); ++y) c.first[y] = 0;
  if (e)
    for (int32_t y = std::max(es, 0); y <= std::min(ee, 47); ++y) c.last[y] = 47;
  if (w && e) line(0, ws, 47, es), line(0, we, 47, ee);
  // Each corner pairs the ends nearest to it and the ends farthest from it, so the two arcs do not
  // cross. On the north-west corner that is ws with ns and we with ne; on the south-west one ws is
  // the far end and goes with se.
  if (n && w) arc(0, ws, ns, 0, false), arc(0, we, ne, 0, false);
  if (n && e) arc(47, es, ne, 0, false), arc(47, ee, ns, 0, false);
  if (s && w) arc(0, ws, se, 47, true), arc(0, we, ss, 47, true);
  if (s && e) arc(47, es, ss, 47, true), arc(47, ee, se, 47, true);

  worldst &world = build.world;
  const int32_t z_low = build.extent.z_low - world.region_z;
  for (int32_t y = 0; y < 48; ++y) {
    const bool row = c.first[y] != -1;
    if (row) mark_row_columns(c, y, c.first[y], c.last[y]);
    // The range reaches one tile past this row and past both neighbour rows, so diagonal gaps are
    // covered as well. For a row 10..20 beside a row 8..18 it runs from 7 to 21, and tiles 7, 8, 9
    // and 21 are checked. An empty row starts as 48..0 and is visited only if a neighbour row has
    // channel.
    int32_t low = row ? c.first[y] - 1 : 48, high = row ? c.last[y] + 1 : 0;
    for (const int32_t ny : {y - 1, y + 1}) {
      if (ny < 0 || ny > 47 || c.first[ny] == -1) continue;
      low = std::min(low, c.first[ny] - 1);
      high = std::max(high, c.last[ny] + 1);
    }
    for (int32_t x = low; x <= high; ++x) {
      if (x < 0) continue;
      if (x >= 48) break;
      if (row && c.first[y] <= x && x <= c.last[y]) continue;
      const int16_t mx = int16_t(c.x0() + x), my = int16_t(c.y0() + y);
      if (is_frozen_or_standing_water_tile(build.world, mx, my)) continue;
      // Up to the bed level any passable tile is walled up, as water could leave through it; from
      // the surface level upward only tiles that already hold water are.
      for (int32_t z = z_low; z <= c.zw - 1; ++z)
        if (tile_is_passable(world, mx, my, int16_t(z), 0, true)) seal_bank_tile(c, mx, my, int16_t(z));
      for (int32_t z = c.zw; z < world.map_size_z; ++z)
        if (world.get_water_level(mx, my, int16_t(z)) >= 1) seal_bank_tile(c, mx, my, int16_t(z));
    }
    if (row)
      for (int32_t x = c.first[y]; x <= c.last[y] && x < 48; ++x) carve_channel_tile(c, x, y);
  }

  if (int32_t(n) + int32_t(s) + int32_t(w) + int32_t(e) == 1) {
    for (int32_t spring = 0; spring < 10; ++spring) {
      // y is drawn before x, and both before the point on the edge; keep this order, since it
      // decides which draw goes where. Springs lie at 2..45 on both axes.
      const int32_t y1 = 2 + int32_t(random_below(44));
      const int32_t x1 = 2 + int32_t(random_below(44));
      const int32_t edge = s ? 1 : n ? 0 : w ? 2 : 3;
      const int32_t from = k.start[edge], to = k.end[edge];
      // Both ends of the stretch can be picked: from 20 to 26 gives seven choices. The max stops a
      // stretch with its ends reversed from turning into a huge unsigned count.
      const int32_t p = from + int32_t(random_below(uint32_t(std::max(0, to - from + 1))));
      const int32_t sx = edge == 2 ? 0 : edge == 3 ? 47 : p;
      const int32_t sy = edge == 0 ? 0 : edge == 1 ? 47 : p;
      trace_straight_course(&build.data, xs, ys, int16_t(sx), int16_t(sy), int16_t(x1), int16_t(y1));
      for (size_t i = 0; i < xs.size(); ++i) {
        const int16_t mx = int16_t(c.x0() + xs[i]), my = int16_t(c.y0() + ys[i]);
        if (is_frozen_or_standing_water_tile(build.world, mx, my)) continue;
        open_water_column(c, mx, my);
        // The last point of the list becomes the source, the others bed. These courses skip the
        // rim test, so they have no sloped banks.
        const uint16_t bed = i + 1 == xs.size() ? RIVER_SOURCE : uint16_t(river_bed_tiletype(xs[i], ys[i], c.flows, c.brook));
        map_set_tiletype(world, mx, my, int16_t(c.zw - 1), bed);
        finish_tile(c, mx, my);
      }
    }
  }
  // The bed's local level, one below the water surface.
  build.extent.river_z_level = int16_t(c.zw - 1);
}

// The channel's rows are the record's own, so drawing the outline fills both. The water level is
// known only after that, and marking and carving both depend on it.
void carve_construction(embark_buildst &build, channelst &c)
{
  river_outline_recordst &record = build.extent.river_outline;
  outline_river_between_crossings(build.world, c.crossings, c.brook, c.river_feature, record);
  build.extent.river_outline_filled = true;
  c.zw = record.water_level - build.world.region_z;
  // Each row's columns are marked with the widest range met so far, before
  // any tile is carved.
  int32_t leftmost = 48, rightmost = -1;
  // The range grows and does not shrink: after a row 40..47, a row 20..30 is marked as 20..47,
  // touching the second and third block columns where its own range touches the second alone.
  for (int32_t y = 0; y < 48; ++y) {
    if (c.first[y] == -1) continue;
    leftmost = std::min(leftmost, c.first[y]);
    rightmost = std::max(rightmost, c.last[y]);
    mark_row_columns(c, y, leftmost, rightmost);
  }
  carve_rows(c);
}

river_edge_flowsst flows_of(const int32_t (&flow)[4])
{
  river_edge_flowsst f;
  f.north = flow[0], f.south = flow[1], f.west = flow[2], f.east = flow[3];
  return f;
}

}  // namespace
}  // namespace river_pass_carving

// Does nothing for a partial build or without region details. Covering sites win over a
// construction, and a construction over the plain river.
void run_river_pass(embark_buildst &build)
{
  using namespace river_pass_carving;
  const region_detailsst *own = build.survey.own_details;
  if (!build.request.full || !own) return;
  const embark_tile_requestst &r = build.request;
  const river_crossingsst crossings = read_river_crossings(*own, r.mid_x, r.mid_y);
  const variantst variant = !build.extent.tile_sites.empty() ? VARIANT_SITE
                            : build.extent.has_construction ? VARIANT_CONSTRUCTION
                                                            : VARIANT_PLAIN;
  if (variant == VARIANT_SITE) {
    for (world_sitest *site : build.extent.tile_sites) {
      // Each site with an outline gets its own carving, taking flows, brook, feature and level
      // from that outline; just the crossings and the width come from the tile. The rows are
      // copied because the channel needs writable arrays and the outline is const.
      const river_outline_recordst *outline = site_river_outline(build, *site);
      if (!outline) continue;
      int32_t first[48], last[48];
      std::copy(std::begin(outline->row_first_x), std::end(outline->row_first_x), first);
      std::copy(std::begin(outline->row_last_x), std::end(outline->row_last_x), last);
      channelst c{build, variant, crossings, flows_of(outline->flow_direction), 0, outline->brook != 0,
                  crossings.wide, outline->local_feature, outline->water_level - build.world.region_z, first, last};
      // Counted here because the site's flows may differ from those of the tile's crossings.
      for (const int32_t f : outline->flow_direction) c.flow_count += f != 0;
      carve_rows(c);
    }
    // Leaves even when no site had an outline, so such a tile gets no channel.
    return;
  }
  if (!crossings.any) return;
  // A square whose river is a branch of another carries a brook.
  const bool brook = build.data.flag(r.square_x, r.square_y, WORLD_SQUARE_RIVER_BRANCH);
  const int32_t feature = find_tile_river_feature(build.data, *own, r.mid_x, r.mid_y);
  if (variant == VARIANT_CONSTRUCTION) {
    river_outline_recordst &record = build.extent.river_outline;
    // The level starts as NONE and is set by carve_construction from the record.
    channelst c{build, variant, crossings, flows_of(crossings.flow), crossings.flow_count, brook, crossings.wide,
                feature, NONE, record.row_first_x, record.row_last_x};
    carve_construction(build, c);
    return;
  }
  int32_t first[48], last[48];
  // -1 marks a row without channel, the value the merges and the row loops test for.
  std::fill(std::begin(first), std::end(first), -1);
  std::fill(std::begin(last), std::end(last), -1);
  channelst c{build, variant, crossings, flows_of(crossings.flow), crossings.flow_count, brook, crossings.wide,
              feature, crossings.water_level - build.world.region_z, first, last};
  carve_plain(build, c);
}
