#include "render/mapview/graphics_map_tile.h"

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "render/designation_priority_view.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_plants.h"
#include "render/mapview/graphics_map_rivers.h"
#include "render/mapview/graphics_map_walls.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/tiletype_sets.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {


enum : uint32_t {
  DIG_STANDARD = 0x10,
  DIG_STAIR_UPDOWN = 0x20,
  DIG_CHANNEL = 0x30,
  DIG_RAMP = 0x40,
  DIG_STAIR_DOWN = 0x50,
  DIG_STAIR_UP = 0x60,
};

bool is_shrub(int32_t t) { return t == 34 || t == 389; }
bool is_sapling(int32_t t) { return t == 227 || t == 388; }

// Tree trunks and branches: the tiles a chop designation is shown on.
bool is_tree_body(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{93, 93},   {95, 106},  {133, 133}, {135, 146},
                                        {185, 214}, {216, 217}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

// The priority the marker shows; the marker pictures go up to 7.
int32_t designation_priority(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t show_priorities) {
  const int32_t p = shown_designation_priority(world, x, y, z, show_priorities);
  return p < 0 ? 0 : p > 7 ? 7 : p;
}

// The dig designation marker, or 0 for a dig kind without one.
int32_t dig_marker(int32_t t, uint32_t dig, uint32_t occupancy, int32_t p) {
  int32_t s = (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 1 : (occupancy & OCC_DESIGNATION_SECOND_MARK) ? 2 : 0;
  const int32_t *slot = gps.texture_indices.slot;
  const bool plant = (is_shrub(t) || is_tree_body(t)) && !(dig >= DIG_STAIR_UPDOWN && dig <= DIG_STAIR_UP);
  if (plant) {
    s = s < 1 ? s : 1;
    return slot[(is_shrub(t) ? TS_DESIGNATION_GATHER : TS_DESIGNATION_CHOP) + p * 2 + s];
  }
  int32_t block;
  switch (dig) {
    case DIG_STANDARD:
      block = tiletype_is_construction(t) ? TS_DESIGNATION_DIG_REMOVE_CONSTRUCTION : TS_DESIGNATION_DIG_STANDARD;
      break;
    case DIG_STAIR_UPDOWN: block = TS_DESIGNATION_DIG_STAIR_UPDOWN; break;
    case DIG_STAIR_UP: block = TS_DESIGNATION_DIG_STAIR_UP; break;
    case DIG_STAIR_DOWN: block = TS_DESIGNATION_DIG_STAIR_DOWN; break;
    case DIG_RAMP: block = TS_DESIGNATION_DIG_RAMP; break;
    case DIG_CHANNEL: block = TS_DESIGNATION_DIG_CHANNEL; break;
    default: return 0;
  }
  return slot[block + p * 3 + s];
}

// ---- the family rules ------------------------------------------------------
// Walls, pillars and fortifications, and the floors a fortification or an
// engraving can be cut into.
bool takes_fortify_or_engrave(int32_t t) {
  return tiletype_is_wall(t) || (t >= 79 && t <= 83) || t == 491 || t == 65 || t == 322 || t == 323 || t == 356 ||
         t == 432 || t == 490 || (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489;
}

// The track-carving marker of a direction set (occupancy track bits).
int32_t track_marker_block(uint32_t bits) {
  const bool n = bits & TRACK_N, s = bits & TRACK_S, w = bits & TRACK_W, e = bits & TRACK_E;
  // By the set's letters in the order N, S, W, E.
  static constexpr struct {
    bool n, s, w, e;
    int32_t block;
  } SETS[15] = {{1, 0, 0, 0, TS_DESIGNATION_TRACK_N},   {0, 1, 0, 0, TS_DESIGNATION_TRACK_S},
                {0, 0, 1, 0, TS_DESIGNATION_TRACK_W},   {0, 0, 0, 1, TS_DESIGNATION_TRACK_E},
                {1, 1, 0, 0, TS_DESIGNATION_TRACK_NS},  {1, 0, 1, 0, TS_DESIGNATION_TRACK_NW},
                {1, 0, 0, 1, TS_DESIGNATION_TRACK_NE},  {0, 1, 1, 0, TS_DESIGNATION_TRACK_SW},
                {0, 1, 0, 1, TS_DESIGNATION_TRACK_SE},  {0, 0, 1, 1, TS_DESIGNATION_TRACK_WE},
                {1, 1, 1, 0, TS_DESIGNATION_TRACK_NSW}, {1, 1, 0, 1, TS_DESIGNATION_TRACK_NSE},
                {1, 0, 1, 1, TS_DESIGNATION_TRACK_NWE}, {0, 1, 1, 1, TS_DESIGNATION_TRACK_SWE},
                {1, 1, 1, 1, TS_DESIGNATION_TRACK_NSWE}};
  for (const auto &set : SETS)
    if (set.n == n && set.s == s && set.w == w && set.e == e) return set.block;
  return -1;
}

// Smoothing, engraving, fortifying and track-carving markers, shown while one
// of their designation tools is in use; true when one was chosen.
// The tool is asked first: outside these tools the tile's occupancy word,
// which lies apart from its other words, is not read at all.
bool work_marker(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t designation, const map_blockst *tile_block,
                 graphics_map_tilest &out, uint8_t show_priorities, uint8_t *cell_flags) {
  if (gamemode != GAMEMODE_KEEPSTEAD) return false;
  const int32_t tool = game.main_interface.designation_tool;
  if (tool != 9 && tool != 10 && tool != 11 && tool != 12 && tool != 29 && tool != 30 && tool != 35) return false;
  const uint32_t occupancy = tile_block != nullptr ? tile_block->occupancy[x & 15][y & 15] : 0;
  if (!(designation & DESIG_WORK_MARKS) && !(occupancy & OCC_TRACKS)) return false;
  if (cell_flags != nullptr) *cell_flags |= MAP_CELL_MARKED;
  const int32_t t = world.get_tiletype(x, y, z);
  const int32_t p = designation_priority(world, x, y, z, show_priorities);
  const int32_t m = (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 1 : 0;
  int32_t block;
  if (!(occupancy & OCC_TRACKS)) {
    block = !takes_fortify_or_engrave(t)  ? TS_DESIGNATION_SMOOTH
            : (designation & DESIG_SMOOTH) ? TS_DESIGNATION_FORTIFY
                                           : TS_DESIGNATION_ENGRAVE;
  } else {
    block = track_marker_block(tiletype_track_directions(t) | (occupancy & OCC_TRACKS));
    if (block < 0) return false;
  }
  out.designation_texture = gps.texture_indices.slot[block + p * 2 + m];
  return true;
}
// The block's spatter on the tile.
void spatter(worldst &world, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out) {
  collect_tile_spatter(world, x, y, z, out);
}
// The burning phase of a fire tile, out of step with its neighbours.
void fire_phase(int16_t x, int16_t y, int16_t z, uint32_t frame_counter, graphics_map_tilest &out) {
  static constexpr uint32_t CODES[4] = {0x10000000u, 0x20000000u, 0x40000000u, 0x30000000u};
  const uint32_t r = tile_position_draw(x, y, z, 100000000, 10000);
  out.spatter_word = (out.spatter_word & ~0x70000000u) | CODES[((frame_counter % 500) / 125 + r) % 4];
}

// The pictures of the tile type's family: brooks, fire, the ground, plants,
// walls, ramps, stairs, tracks and the surface of rivers and magma seen from
// above.
void tile_family(worldst &world, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out,
                 uint32_t frame_counter, int16_t flow_counter) {
  if (t >= 377 && t <= 380) {
    select_river_family_tile(world, x, y, z, t, flow_counter, out);
    return;
  }
  if (t >= 71 && t <= 76) {
    fire_phase(x, y, z, frame_counter, out);
    return;
  }
  // Open space is the river family's alone: the ground, plant and wall
  // families pass it by. It is what most cells show where the view looks
  // down through open levels, so it skips their tests.
  if (t == 1 || t == 32 || t == 35) {
    select_river_family_tile(world, x, y, z, t, flow_counter, out);
    return;
  }
  if (select_ground_family_tile(world, x, y, z, t, frame_counter, out)) return;
  if (select_plant_family_tile(world, x, y, z, t, out)) return;
  if (select_wall_family_tile(world, x, y, z, t, world.get_occupancy(x, y, z), out)) return;
  select_river_family_tile(world, x, y, z, t, flow_counter, out);
}

// The floor paths that may carry a mark of the tile's occupancy word (bits
// 8-11, bit 12 choosing the mark): soil, pebbles, rock, ice, dirt, grass,
// smoothed and built floors, carved tracks, and built tracks over ground.
bool takes_floor_marker(int32_t t, const graphics_map_tilest &out) {
  static constexpr int16_t RUNS[][2] = {{2, 2},     {43, 47},   {254, 256}, {258, 258}, {332, 355},
                                        {383, 386}, {390, 397}, {401, 412}, {437, 440}, {442, 445},
                                        {473, 476}, {489, 489}, {515, 589}, {605, 664}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  if (SET.contains(t)) return true;
  // A built track shows its ground, and with it the mark, only over a floor.
  return ((t >= 590 && t <= 604) || (t >= 680 && t <= 694)) && out.base_texture != 0 &&
         out.base_texture != gps.black_background_texture;
}

// Asks for the words of a tile that a rule will read soon, so that its cache
// misses overlap with the ones being waited for.
void prefetch_tile_words(const map_blockst *block, int16_t x, int16_t y) {
  if (block == nullptr) return;
  __builtin_prefetch(&block->tiletype[x & 15][y & 15]);
  __builtin_prefetch(&block->designation[x & 15][y & 15]);
}

// The four side neighbours whose words the edge codes read. North and south
// share the tile's own cache lines unless they lie in another block.
void prefetch_side_words(const worldst &world, const map_blockst *block, int16_t x, int16_t y, int16_t z) {
  const int32_t lx = x & 15, ly = y & 15;
  prefetch_tile_words(lx > 0 ? block : world.get_map_block(int16_t(x - 1), y, z), int16_t(x - 1), y);
  prefetch_tile_words(lx < 15 ? block : world.get_map_block(int16_t(x + 1), y, z), int16_t(x + 1), y);
  if (ly == 0) prefetch_tile_words(world.get_map_block(x, int16_t(y - 1), z), x, int16_t(y - 1));
  if (ly == 15) prefetch_tile_words(world.get_map_block(x, int16_t(y + 1), z), x, int16_t(y + 1));
}

}  // namespace

graphics_map_tilest select_graphics_map_tile(worldst &world, int16_t x, int16_t y, int16_t z,
                                             uint8_t adventure_view, uint32_t frame_counter,
                                             int16_t flow_counter, uint8_t show_priorities,
                                             uint8_t *cell_flags) {
  graphics_map_tilest out;
  // The tile's words from one block lookup; a missing block reads as zeros,
  // as the single-word accessors answer. The occupancy word is read only
  // where a rule needs it: under deep liquid none does.
  const map_blockst *block = world.get_map_block(x, y, z);
  const int32_t t = block != nullptr ? block->tiletype[x & 15][y & 15] : 0;
  const uint32_t designation = block != nullptr ? block->designation[x & 15][y & 15] : 0;
  const auto occupancy_word = [&] { return block != nullptr ? block->occupancy[x & 15][y & 15] : 0u; };
  const uint32_t dig = designation & DESIG_DIG;
  // Open space not hidden under deep liquid reads the designation below and
  // its side neighbours' words (the edge codes); they are asked for before
  // the tile's own words arrive.
  if (block != nullptr && (t == 1 || t == 32 || t == 35) && (designation & DESIG_LIQUID_DEPTH) < 4) {
    __builtin_prefetch(&block->block_events);
    if (const map_blockst *under = world.get_map_block(x, y, int16_t(z - 1)))
      __builtin_prefetch(&under->designation[x & 15][y & 15]);
    prefetch_side_words(world, block, x, y, z);
  }

  if (adventure_view && !(designation & DESIG_SEEN)) {
    out.base_texture = gps.black_background_texture;
    return out;
  }

  if (!adventure_view && dig != 0) {
    if (cell_flags != nullptr) *cell_flags |= MAP_CELL_MARKED;
    out.designation_texture =
        dig_marker(t, dig, occupancy_word(), designation_priority(world, x, y, z, show_priorities));
  } else {
    work_marker(world, x, y, z, designation, block, out, show_priorities, cell_flags);
  }

  const uint32_t depth = designation & DESIG_LIQUID_DEPTH;
  const bool plant = is_shrub(t) || is_sapling(t) || tiletype_is_tree_class(t);
  if (depth > 0 && !(plant && depth < 4)) {
    out.liquid_word |= ((designation & DESIG_MAGMA) ? 0x40u : 0x20u) | depth << 2;
    if (depth >= 4) return out;  // deep liquid hides everything else
  }

  // Spatter lies in the block's events; a block without any has none to show.
  if (!tiletype_is_tree_class(t) && block != nullptr && !block->block_events.empty()) spatter(world, x, y, z, out);
  tile_family(world, x, y, z, t, out, frame_counter, flow_counter);
  // The floor test first: the occupancy word lies apart from the others.
  if (takes_floor_marker(t, out))
    if (const uint32_t occupancy = occupancy_word(); occupancy & 0xF00)
      out.overlay_texture = gps.floor_marker_textures[(occupancy >> 12) & 1];
  return out;
}
