/*
 * Chooses the textures of brook tiles and of open space with water or magma one level down,
 * writing them into the caller's tile record. select_river_family_tile sorts by tile type, and
 * both water painters then look at level z - 1: its closed neighbours give the banks and so the
 * bed, its current gives the flow layer and the animation frame, and its closed diagonals give the
 * corner overlay. The helpers keep no animation state of their own; movement comes from the flow
 * counter passed in, and texture numbers are read from the shared gps table.
 */
#include "render/mapview/graphics_map_rivers.h"

#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/world.h"

// The helpers sit in a namespace of their own: the sources of a unity batch
// share one translation unit.
namespace {
namespace rivers {

constexpr uint32_t TILE_FLAG_GROUND = 0x1;
constexpr uint32_t SPATTER_GROUND = 0x80000000u;
constexpr int32_t FRAMES = 16, ROW = 16, ARRAY = 64;

// The arrays of the brook and river blocks, in the order of their tokens:
// the eight flows, the beds, then the inner corners.
enum : int32_t {
  // The order is part of the table layout, since texture() multiplies these values by ARRAY: BED
  // is 8, so its entries begin 512 past the block's start.
  TO_NW, TO_NE, TO_SW, TO_SE, TO_N, TO_S, TO_W, TO_E,
  BED, BED_N, BED_S, BED_W, BED_E, BED_N_W, BED_N_E, BED_S_W, BED_S_E, BED_SOURCE,
  CORNER_NW, CORNER_NE, CORNER_SW, CORNER_SE, CORNER_NW_SE, CORNER_NE_SW,
};

// Side and corner bits.
enum : uint8_t { N = 1, S = 2, W = 4, E = 8 };
// These share values with the side bits (NW and N are both 1), so a corner set and a bank set must
// never be mixed in one mask.
enum : uint8_t { NW = 1, NE = 2, SW = 4, SE = 8 };

// An array is four rows of 16 frames, so array 7, row 2, frame 5 lies at 448 + 32 + 5 = 485 past
// block_first. Nothing is range-checked here: a row above 3 or a frame above 15 would read a
// neighbouring row or array.
int32_t texture(int32_t block_first, int32_t array, int32_t row, int32_t frame) {
  return gps.texture_indices.slot[block_first + array * ARRAY + row * ROW + frame];
}

// The flow array of a direction; -1 still water.
int32_t flow_array(int32_t dx, int32_t dy) {
  if (dx < 0) return dy < 0 ? TO_NW : dy > 0 ? TO_SW : TO_W;
  if (dx > 0) return dy < 0 ? TO_NE : dy > 0 ? TO_SE : TO_E;
  return dy < 0 ? TO_N : dy > 0 ? TO_S : -1;
}

// The bed of a set of banks, first match: opposite banks make a source,
// then the corners, then one side.
int32_t bed_array(uint8_t banks) {
  // Three or four banks always include an opposite pair and end here, so the tests below see at
  // most two banks, and those adjacent.
  if ((banks & (N | S)) == (N | S) || (banks & (W | E)) == (W | E)) return BED_SOURCE;
  if ((banks & (N | W)) == (N | W)) return BED_N_W;
  if ((banks & (N | E)) == (N | E)) return BED_N_E;
  if ((banks & (S | W)) == (S | W)) return BED_S_W;
  if ((banks & (S | E)) == (S | E)) return BED_S_E;
  if (banks & N) return BED_N;
  if (banks & S) return BED_S;
  if (banks & W) return BED_W;
  if (banks & E) return BED_E;
  return BED;
}

bool inside(const worldst &w, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < w.map_size_x && y < w.map_size_y;
}

// Liquid cannot get into the tile below the neighbour at (dx, dy); a
// neighbour off the map is no bank.
bool closed_below(worldst &w, int16_t x, int16_t y, int16_t z, int32_t dx, int32_t dy) {
  const int32_t nx = x + dx, ny = y + dy;
  if (!inside(w, nx, ny)) return false;
  return !tile_can_hold_liquid(w, int16_t(nx), int16_t(ny), int16_t(z - 1));
}

// Reads level z - 1, so callers must have z above 0.
uint8_t side_banks(worldst &w, int16_t x, int16_t y, int16_t z) {
  uint8_t banks = 0;
  if (closed_below(w, x, y, z, 0, -1)) banks |= N;
  if (closed_below(w, x, y, z, 0, 1)) banks |= S;
  if (closed_below(w, x, y, z, -1, 0)) banks |= W;
  if (closed_below(w, x, y, z, 1, 0)) banks |= E;
  return banks;
}

uint8_t closed_corners(worldst &w, int16_t x, int16_t y, int16_t z) {
  uint8_t corners = 0;
  if (closed_below(w, x, y, z, -1, -1)) corners |= NW;
  if (closed_below(w, x, y, z, 1, -1)) corners |= NE;
  if (closed_below(w, x, y, z, -1, 1)) corners |= SW;
  if (closed_below(w, x, y, z, 1, 1)) corners |= SE;
  return corners;
}

// The closed diagonals whose two sides are open water: an inner bank corner.
uint8_t inner_corners(uint8_t banks, uint8_t closed) {
  uint8_t corners = 0;
  // A bank on either adjoining side already covers the corner. With a north bank and NW and SW
  // closed, only SW is kept.
  if ((closed & NW) && !(banks & (N | W))) corners |= NW;
  if ((closed & NE) && !(banks & (N | E))) corners |= NE;
  if ((closed & SW) && !(banks & (S | W))) corners |= SW;
  if ((closed & SE) && !(banks & (S | E))) corners |= SE;
  return corners;
}

// Reduces the current to its signs, -1, 0 or 1 on each axis; a tile without a current gives 0, 0,
// which flow_array and running_water_frame treat as still water.
void flow_of(worldst &w, int16_t x, int16_t y, int16_t z, int32_t &dx, int32_t &dy) {
  int16_t fx = 0, fy = 0, fz = 0;
  if (!get_current_direction(w, x, y, z, fx, fy, fz)) fx = fy = 0;
  dx = fx < 0 ? -1 : fx > 0 ? 1 : 0;
  dy = fy < 0 ? -1 : fy > 0 ? 1 : 0;
}

// Merges with OR, so bits already set in the tile's words survive.
void add_edges(worldst &w, int16_t x, int16_t y, int16_t z, uint32_t flags, graphics_map_tilest &out) {
  uint32_t edges = 0, liquid = 0;
  collect_ground_edges(w, x, y, z, flags, -1, edges, liquid);
  out.edge_word |= edges;
  out.liquid_word |= liquid;
}

int32_t stone_floor() {
  // The token is looked up on the first call only, and a null result is kept too; the slot itself
  // is read afresh each time. Without a token the texture is 0.
  static const texture_tokenst *const token = find_texture_token("STONE_FLOOR_5");
  return token && token->first >= 0 ? gps.texture_indices.slot[token->first] : 0;
}

void brook(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, int32_t flow_counter, graphics_map_tilest &out) {
  out.spatter_word |= SPATTER_GROUND;
  out.tile_flags |= TILE_FLAG_GROUND;
  out.base_texture = gps.black_background_texture;
  out.overlay_texture = 0;
  // The z test must come first, as it keeps the lowest level from asking for water at z - 1. A dry
  // brook shows the stone floor and gets no flow or corners.
  if (z <= 0 || w.get_water_level(x, y, int16_t(z - 1)) == 0) {
    out.base_texture = stone_floor();
    add_edges(w, x, y, z, 0x23, out);
    return;
  }
  add_edges(w, x, y, z, 0x37, out);
  // Types 377 to 380 become rows 0 to 3 of each brook array.
  const int32_t k = t - 377;
  const int16_t below = int16_t(z - 1);
  const uint8_t banks = side_banks(w, x, y, z);
  int32_t dx = 0, dy = 0;
  flow_of(w, x, y, below, dx, dy);
  const int32_t f = running_water_frame(dx, dy, x, y, flow_counter);
  // Still water leaves upper_texture as it was.
  if (const int32_t flow = flow_array(dx, dy); flow >= 0) out.upper_texture = texture(TS_BROOK, flow, k, f);
  out.base_texture = texture(TS_BROOK, bed_array(banks), k, f);
  const uint8_t corners = inner_corners(banks, closed_corners(w, x, y, z));
  switch (corners) {
    case 0: break;
    case NW: out.overlay_texture = texture(TS_BROOK, CORNER_NW, k, f); break;
    case NE: out.overlay_texture = texture(TS_BROOK, CORNER_NE, k, f); break;
    case SW: out.overlay_texture = texture(TS_BROOK, CORNER_SW, k, f); break;
    case SE: out.overlay_texture = texture(TS_BROOK, CORNER_SE, k, f); break;
    default: {
      // The combined corners composed when the graphics load, by corner set.
      static constexpr int8_t COMBINED[16] = {-1, -1, -1, 5, -1, 6, 8, 1, -1, 7, 9, 2, 10, 3, 4, 0};
      // Indexed by the corner bits: NW and SE together are 1 + 8 = 9, giving array 7. The -1
      // entries belong to the empty and single sets, which the cases above take, so they never
      // reach texture().
      out.overlay_texture = texture(TS_BROOK_BED_COMBINATION, COMBINED[corners], k, f);
    }
  }
}

void river(worldst &w, int16_t x, int16_t y, int16_t z, int32_t flow_counter, graphics_map_tilest &out) {
  const int16_t below = int16_t(z - 1);
  out.spatter_word |= SPATTER_GROUND;
  out.tile_flags |= TILE_FLAG_GROUND;
  uint8_t banks = side_banks(w, x, y, z);
  const uint8_t closed = closed_corners(w, x, y, z);
  // A bank shows also where it closes in only diagonally.
  if ((closed & (NW | NE)) == (NW | NE)) banks |= N;
  // The steps from here on build on each other, as a bank added by one is seen by the next. With a
  // west bank and only NE closed, N is added, the bed becomes BED_N_W, and NE no longer counts as
  // an inner corner.
  if ((closed & (SW | SE)) == (SW | SE)) banks |= S;
  if ((closed & (NW | SW)) == (NW | SW)) banks |= W;
  if ((closed & (NE | SE)) == (NE | SE)) banks |= E;
  if (banks & W) {
    if (closed & NE) banks |= N;
    if (closed & SE) banks |= S;
  }
  if (banks & E) {
    if (closed & NW) banks |= N;
    if (closed & SW) banks |= S;
  }
  if (banks & N) {
    if (closed & SW) banks |= W;
    if (closed & SE) banks |= E;
  }
  if (banks & S) {
    if (closed & NW) banks |= W;
    if (closed & NE) banks |= E;
  }
  int32_t dx = 0, dy = 0;
  flow_of(w, x, y, below, dx, dy);
  const int32_t f = running_water_frame(dx, dy, x, y, flow_counter);
  if (const int32_t flow = flow_array(dx, dy); flow >= 0) out.upper_texture = texture(TS_RIVER, flow, 0, f);
  out.base_texture = texture(TS_RIVER, bed_array(banks), 0, f);
  // Two closed corners along one side have already made that side a bank, so only single corners
  // or a diagonal pair can remain, and these cases cover them all.
  switch (inner_corners(banks, closed)) {
    case NW: out.overlay_texture = texture(TS_RIVER, CORNER_NW, 0, f); break;
    case NE: out.overlay_texture = texture(TS_RIVER, CORNER_NE, 0, f); break;
    case SW: out.overlay_texture = texture(TS_RIVER, CORNER_SW, 0, f); break;
    case SE: out.overlay_texture = texture(TS_RIVER, CORNER_SE, 0, f); break;
    case NW | SE: out.overlay_texture = texture(TS_RIVER, CORNER_NW_SE, 0, f); break;
    case NE | SW: out.overlay_texture = texture(TS_RIVER, CORNER_NE_SW, 0, f); break;
    default: break;
  }
}

void magma(int16_t x, int16_t y, int16_t z, int32_t flow_counter, graphics_map_tilest &out) {
  const uint32_t r = tile_position_draw(x, y, z, 100000000, 10000);
  // Adding 10080 keeps the sum from going negative while the counter is at most that. A draw of
  // 1234 with the counter at 100 gives 11214, so v is 214 and the third texture shows; at 120 v is
  // 194 and the first one does.
  const int32_t v = (int32_t(r % 10000) - flow_counter + 10080) % 1000;
  const int32_t slot = TS_MAGMA + (v < 200 ? 0 : (v >= 550 && v <= 650) ? 1 : 2);
  out.base_texture = gps.texture_indices.slot[slot];
}

// The black background stays wherever nothing liquid lies below, including on level 0, which has
// no level beneath to read. Edges are added in every case.
void open_space(worldst &w, int16_t x, int16_t y, int16_t z, int32_t flow_counter, graphics_map_tilest &out) {
  out.base_texture = gps.black_background_texture;
  out.overlay_texture = 0;
  if (z > 0) {
    // One read of the designation below: water and magma share its depth.
    const uint32_t below = get_tile_designation(w, x, y, int16_t(z - 1));
    if ((below & DESIG_LIQUID_DEPTH) != 0) {
      if (!(below & DESIG_MAGMA))
        river(w, x, y, z, flow_counter, out);
      else
        magma(x, y, z, flow_counter, out);
    }
  }
  add_edges(w, x, y, z, 0x37, out);
}

}  // namespace rivers
}  // namespace

// Each step of 10 in the counter advances one of 16 frames, and neighbouring tiles along an axis
// are one frame apart, so the pattern travels. Flowing east at counter 37, x = 5 gives 87 / 10 =
// frame 8 and x = 6 gives frame 9. The 1000 keeps mirrored coordinates from going negative up to
// that size, since a negative sum would give a negative frame.
int32_t running_water_frame(int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t flow_counter) {
  if (dx == 0 && dy == 0) return 0;
  int32_t c;
  if (dx == 0)
    c = y;
  else if (dy == 0)
    c = dx < 0 ? 1000 - x : x;
  else
    c = dx == dy ? x + y : y - x + 1000;
  return ((flow_counter + 10 * c) % 160) / 10;
}

bool select_river_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                              int32_t flow_counter, graphics_map_tilest &out) {
  // This range must match the subtraction in brook(): type 381 would give row 4, which is already
  // the next array. For types matching neither test, out is left untouched.
  if (tiletype >= 377 && tiletype <= 380) {
    rivers::brook(world, x, y, z, tiletype, flow_counter, out);
    return true;
  }
  if (tiletype == 1 || tiletype == 32 || tiletype == 35) {
    rivers::open_space(world, x, y, z, flow_counter, out);
    return true;
  }
  return false;
}
