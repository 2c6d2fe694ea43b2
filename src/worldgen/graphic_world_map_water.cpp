// Rivers, river mouths, lakes and roads of the graphics-mode world map.

#include "worldgen/graphic_world_map_water.h"

#include <algorithm>

#include "defs/geology_vocab.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_marks.h"

namespace {

// Connection bits of a piece.
enum : int32_t { TO_N = 1, TO_S = 2, TO_E = 4, TO_W = 8 };

// Piece names by their connections, in the order of the drawn-style kinds
// (the rivers from kind 28, the roads from kind 13).
struct piece_shapest {
  // An OR of the TO_ bits; shape_of compares it for equality, so the order of the bits in an entry
  // does not matter.
  int32_t connections;
  const char *suffix;
};
// Holds each non-empty combination of the four bits once, 2^4 - 1 = 15 entries. The position is
// also the offset added to the first drawn-style kind and the index into piece_slotst, so
// reordering the entries would change which piece is drawn: NS is 5, WE is 6 and a lone N is 11.
constexpr piece_shapest SHAPES[15] = {
    {TO_N | TO_S | TO_W | TO_E, "NSWE"}, {TO_N | TO_S | TO_W, "NSW"}, {TO_N | TO_S | TO_E, "NSE"},
    {TO_N | TO_W | TO_E, "NWE"},         {TO_S | TO_W | TO_E, "SWE"}, {TO_N | TO_S, "NS"},
    {TO_W | TO_E, "WE"},                 {TO_N | TO_W, "NW"},         {TO_N | TO_E, "NE"},
    {TO_S | TO_W, "SW"},                 {TO_S | TO_E, "SE"},         {TO_N, "N"},
    {TO_S, "S"},                         {TO_W, "W"},                 {TO_E, "E"}};

// Since the table covers every non-empty combination, -1 comes back just for connections of 0;
// callers that can have 0 must handle it.
int32_t shape_of(int32_t connections)
{
  for (int32_t i = 0; i < 15; ++i)
    if (SHAPES[i].connections == connections) return i;
  return -1;
}

// An unknown token gives -1, which slot_texture later turns into texture 0.
int32_t token_first(const std::string &name)
{
  const texture_tokenst *token = find_texture_token(name);
  return token ? token->first : -1;
}

// Slots of the textured pieces, found once by their token names; a piece
// with five variants keeps its first.
struct piece_slotst {
  int32_t river[2][16] = {};      // minor, major: the 15 shapes, then the lone piece
  int32_t mouth[2][4] = {};       // from the N, S, W, E
  int32_t road[2][16] = {};       // dirt, paved
  piece_slotst()
  {
    // The index major doubles as paved for the roads, so one pass fills both tables; index 15
    // takes the token ending in "0", the piece without connections.
    for (int32_t major = 0; major < 2; ++major) {
      const std::string stem = major ? "RIVER_MAJOR_" : "RIVER_";
      for (int32_t i = 0; i < 15; ++i) river[major][i] = token_first(stem + SHAPES[i].suffix);
      river[major][15] = token_first(stem + "0");
      const char *from[4] = {"N", "S", "W", "E"};
      for (int32_t d = 0; d < 4; ++d) mouth[major][d] = token_first(stem + "MOUTH_NARROW_" + from[d]);
      const std::string road_stem = major ? "ROAD_PAVED_" : "ROAD_DIRT_";
      for (int32_t i = 0; i < 15; ++i) road[major][i] = token_first(road_stem + SHAPES[i].suffix);
      road[major][15] = token_first(road_stem + "0");
    }
  }
};

const piece_slotst &piece_slots()
{
  // Built on the first call and kept, so the texture tokens must be loaded before anything is
  // drawn; a token missing at that moment stays -1 from then on.
  static const piece_slotst slots;
  return slots;
}

// The variant is added to the slot after the check, so a missing piece stays at texture 0 whatever
// the variant.
int32_t slot_texture(int32_t slot, int32_t variant = 0)
{
  return slot >= 0 ? gps.texture_indices.slot[slot + variant] : 0;
}

// A river shows in a neighbour unless that neighbour has its own river flag
// and its river is a brook, missing or too small there.
bool neighbour_keeps_connection(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y) || !data.flag(x, y, WORLD_SQUARE_HAS_RIVER)) return true;
  if (data.flag(x, y, WORLD_SQUARE_RIVER_BRANCH)) return false;
  return world_river_flow_at(data, x, y) >= WORLD_MAP_RIVER_FLOW;
}

// While the generator has not yet indexed the squares, finding a square's
// river walks every river: the drawing makes a flow grid once a frame
// instead. Kept between frames so that only growth allocates.
struct frame_flowst {
  // Serves as both the key and the validity mark of the grid: null means that the flows below must
  // not be read.
  const world_datast *data = nullptr;
  std::vector<int32_t> flow;  // [x * height + y], -1 where no river passes
};
frame_flowst frame_flow;

}  // namespace

void begin_world_map_rivers(const world_datast &data)
{
  // Cleared before the early returns, so an indexed, empty or riverless world falls back to the
  // search in world_river_flow_at instead of reading the previous frame's grid.
  frame_flow.data = nullptr;
  if (!data.chunk_index.empty() || data.rivers.empty() || data.width <= 0 || data.height <= 0) return;
  frame_flow.flow.assign(size_t(data.width) * size_t(data.height), -1);
  // The first river through a square and its first pass there win, as the
  // walk over the rivers finds them.
  for (size_t r = data.rivers.size(); r-- > 0;) {
    const world_riverst &river = *data.rivers[r];
    // The three lists should run in parallel; the shortest bounds the walk so that no index passes
    // the end of another.
    const size_t n = std::min({river.path_x.size(), river.path_y.size(), river.flow.size()});
    // Both loops run backwards and overwrite. If river 0 has flow 500 on a square and river 3 has
    // 9000, river 3 is written first and river 0 replaces it, leaving 500.
    for (size_t j = n; j-- > 0;)
      if (data.in_map(river.path_x[j], river.path_y[j]))
        frame_flow.flow[size_t(river.path_x[j]) * size_t(data.height) + size_t(river.path_y[j])] = river.flow[j];
  }
  frame_flow.data = &data;
}

// Without this, later calls for the same world would keep getting the flows of this drawing even
// after its rivers had changed.
void end_world_map_rivers() { frame_flow.data = nullptr; }

bool world_biome_is_ocean(int32_t biome)
{
  return biome == BIOME_TYPE_OCEAN_TROPICAL || biome == BIOME_TYPE_OCEAN_TEMPERATE || biome == BIOME_TYPE_OCEAN_ARCTIC;
}

// Relies on the lake biomes standing next to each other in the enum, from the first to the last
// named here.
bool world_biome_is_lake(int32_t biome)
{
  return biome >= BIOME_TYPE_LAKE_TEMPERATE_FRESHWATER && biome <= BIOME_TYPE_LAKE_TROPICAL_SALTWATER;
}

int32_t world_river_flow_at(const world_datast &data, int32_t x, int32_t y)
{
  // The grid answers for the very world it was built from; another world, or a call outside begin
  // and end, takes the search below.
  if (frame_flow.data == &data)
    return data.in_map(x, y) ? frame_flow.flow[size_t(x) * size_t(data.height) + size_t(y)] : -1;
  int16_t index = -1;
  const world_riverst *river = data.find_river_of_square(x, y, index);
  if (!river || index < 0 || size_t(index) >= river->flow.size()) return -1;
  return river->flow[size_t(index)];
}

void draw_world_river(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style)
{
  const int32_t biome = data.get_biome_type(x, y);
  if (world_biome_is_ocean(biome) || world_biome_is_lake(biome)) {
    // The largest inflow; a tie keeps the direction looked at first.
    struct inflowst {
      int32_t dx, dy, flag;
    };
    static constexpr inflowst FROM[4] = {{0, -1, WORLD_SQUARE_RIVER_SOUTH},
                                         {0, 1, WORLD_SQUARE_RIVER_NORTH},
                                         {-1, 0, WORLD_SQUARE_RIVER_EAST},
                                         {1, 0, WORLD_SQUARE_RIVER_WEST}};
    // Starting one below the threshold lets the strict comparison accept a flow of exactly 1000,
    // while an equal later flow does not replace the earlier one.
    int32_t largest = WORLD_MAP_RIVER_FLOW - 1, direction = 0;
    for (int32_t d = 0; d < 4; ++d) {
      const int32_t nx = x + FROM[d].dx, ny = y + FROM[d].dy;
      // The neighbour's river must point at this square: the northern neighbour counts if its
      // river leaves to the south.
      if (!data.in_map(nx, ny) || !data.flag(nx, ny, FROM[d].flag)) continue;
      const int32_t f = world_river_flow_at(data, nx, ny);
      if (f > largest) largest = f, direction = d;
    }
    if (largest < WORLD_MAP_RIVER_FLOW) return;
    if (drawn_style) {
      set_drawn_variant(buffer, MAP_DRAWN_KIND_OCEAN, x, y);
      return;
    }
    const int32_t major = largest >= WORLD_MAP_MAJOR_RIVER_FLOW ? 1 : 0;
    buffer.set_river(slot_texture(piece_slots().mouth[major][direction]));
    return;
  }
  // Open water was dealt with above; lake squares and brooks get no river piece of their own.
  if (!data.flag(x, y, WORLD_SQUARE_HAS_RIVER) || data.flag(x, y, WORLD_SQUARE_IS_LAKE) ||
      data.flag(x, y, WORLD_SQUARE_RIVER_BRANCH))
    return;
  const int32_t flow = world_river_flow_at(data, x, y);
  if (flow < WORLD_MAP_RIVER_FLOW) return;
  int32_t connections = 0;
  // A side connects if this square's river runs that way and the neighbour shows its part, so no
  // piece points at a river left undrawn.
  if (data.flag(x, y, WORLD_SQUARE_RIVER_NORTH) && neighbour_keeps_connection(data, x, y - 1)) connections |= TO_N;
  if (data.flag(x, y, WORLD_SQUARE_RIVER_SOUTH) && neighbour_keeps_connection(data, x, y + 1)) connections |= TO_S;
  if (data.flag(x, y, WORLD_SQUARE_RIVER_EAST) && neighbour_keeps_connection(data, x + 1, y)) connections |= TO_E;
  if (data.flag(x, y, WORLD_SQUARE_RIVER_WEST) && neighbour_keeps_connection(data, x - 1, y)) connections |= TO_W;
  const int32_t shape = shape_of(connections);
  if (drawn_style) {
    // With no connection left the drawn style puts nothing down, whereas the textured style below
    // uses the lone piece at index 15.
    if (shape >= 0) set_drawn_variant(buffer, MAP_DRAWN_KIND_RIVER_FIRST + shape, x, y);
    return;
  }
  const int32_t major = flow >= WORLD_MAP_MAJOR_RIVER_FLOW ? 1 : 0;
  // The coordinates are widened to 64 bits before the multiplication, as y * 594000 passes the
  // 32-bit range from y = 3616 on.
  const int32_t v = int32_t(map_hash(int64_t(x) * 392 + int64_t(y) * 594000) % 5);
  // Straight pieces, NS and WE, take one of five variants; the others keep offset 0 because their
  // tokens are not read as having more.
  const int32_t straight = connections == (TO_N | TO_S) || connections == (TO_W | TO_E) ? v : 0;
  buffer.set_river(slot_texture(piece_slots().river[major][shape >= 0 ? shape : 15], straight));
}

void draw_world_lake(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style)
{
  if (drawn_style) {
    set_drawn_variant(buffer, MAP_DRAWN_KIND_OCEAN, x, y);
    return;
  }
  const int32_t v = int32_t(map_hash(int64_t(x) * 472 + int64_t(y) * 334000) % 5);
  const int32_t e = data.value(x, y, WORLD_SQUARE_EVILNESS), s = data.value(x, y, WORLD_SQUARE_SAVAGERY);
  // Evilness picks the family: below 33 good, 33 to 65 neutral, from 66 evil. Savagery of 66 or
  // more matters in the outer two alone, so evilness 20 with savagery 70 gives TS_LAKE_GOODSAV and
  // class 33, while evilness 50 stays TS_LAKE with class 35.
  int32_t family = TS_LAKE, terrain_class = 35;
  if (e < 33) family = s >= 66 ? TS_LAKE_GOODSAV : TS_LAKE_GOOD, terrain_class = 33;
  else if (e >= 66) family = s >= 66 ? TS_LAKE_EVILSAV : TS_LAKE_EVIL, terrain_class = 34;
  buffer.set_base(gps.texture_indices.slot[family + v]);
  buffer.set_sprite_c(0);
  buffer.set_terrain_class(terrain_class);
}

int32_t find_xy_index(int16_t x, int16_t y, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys)
{
  // Stops at the end of the shorter list, so lists of unequal length are read within bounds.
  for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    if (xs[i] == x && ys[i] == y) return int32_t(i);
  return -1;
}

bool draw_world_road(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style)
{
  if (!data.constructions) return false;
  const std::vector<world_construction_squarest *> *chunk = data.constructions->cell_of(x, y);
  if (!chunk) return false;
  int32_t connections = 0;
  int32_t paved_material = -1;
  // Bits gather over all the roads of the square, so a north-south road crossing an east-west one
  // gives NSWE. Going backwards lets the earliest entry with mat_type 0 decide paved_material.
  for (size_t k = chunk->size(); k-- > 0;) {
    const world_construction_squarest *entry = (*chunk)[k];
    // The list can hold entries of other squares and other construction types, so each is checked
    // against the square and the road type.
    if (!entry || entry->x != x || entry->y != y || entry->get_type() != WORLD_CONSTRUCTION_ROAD) continue;
    const world_constructionst *road = data.constructions->find_world_construction(entry->construction_id);
    if (!road) continue;
    const int32_t i = find_xy_index(int16_t(x), int16_t(y), road->square_x, road->square_y);
    if (i == -1) continue;
    if (entry->mat_type == 0) paved_material = entry->mat_index;
    // Compares the direction alone, not the distance; a diagonal step sets two bits, such as N and
    // E.
    const auto mark = [&](size_t j) {
      const int32_t nx = road->square_x[j], ny = road->square_y[j];
      if (nx < x) connections |= TO_W;
      if (nx > x) connections |= TO_E;
      if (ny < y) connections |= TO_N;
      if (ny > y) connections |= TO_S;
    };
    // The first and last squares of a road have one neighbour in the list, hence the two separate
    // bounds checks.
    if (i > 0) mark(size_t(i) - 1);
    if (size_t(i) + 1 < road->square_x.size() && size_t(i) + 1 < road->square_y.size()) mark(size_t(i) + 1);
  }
  if (connections == 0) return false;
  // connections is not 0 here, so the shape is found and needs no check for -1.
  const int32_t shape = shape_of(connections);
  if (drawn_style) {
    // The background goes in before the road piece, which is set at the same square after it.
    set_drawn_variant(buffer, MAP_DRAWN_KIND_BACKGROUND, x, y);
    set_drawn_variant(buffer, MAP_DRAWN_KIND_ROAD_FIRST + shape, x, y);
    return true;
  }
  // A road end (one connection) shows the lone piece.
  const bool lone = connections == TO_N || connections == TO_S || connections == TO_W || connections == TO_E;
  buffer.set_road(slot_texture(piece_slots().road[paved_material != -1 ? 1 : 0][lone ? 15 : shape]));
  return true;
}
