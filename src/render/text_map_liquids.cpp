// The moving parts of the text map: water and magma with their depth
// digits, running water drawn as waves travelling with the flow, sparkles
// and foam, the surface over a brook, the lava flow's ripples, flickering
// fire, heavy spatter, and rain and snow on exposed tiles.

#include "core/game_mode.h"
#include "core/random.h"

#include <algorithm>
#include "defs/d_init.h"
#include "defs/material_vocab.h"
#include "keepstead/main_view.h"
#include "render/text_map_tile_rules.h"
#include "render/tiletype_sets.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t DESIG_WEATHER_EXPOSED = 1u << 23;
constexpr uint8_t WEATHER_RAIN = 1, WEATHER_SNOW = 2;
constexpr uint16_t TILETYPE_RUNNING_WATER_SURFACE = 377;

// Tiles on which shallow liquid is left undrawn; text_liquid_drawn asks for a depth of at least 4
// on them.
bool liquid_only_deep(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{7, 18},   {20, 23},   {31, 31},   {33, 34},   {48, 48},
                                        {64, 64},  {66, 66},   {68, 69},   {77, 78},   {84, 88},
                                        {91, 171}, {175, 214}, {216, 227}, {388, 389}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}


void flow_direction(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &dx, int16_t &dy, int16_t &dz) {
  dx = dy = dz = 0;
  // When no current is found, all three are cleared again, so callers never see a partly written
  // direction.
  if (!get_current_direction(world, x, y, z, dx, dy, dz)) dx = dy = dz = 0;
}

bool in_map(const worldst &world, int32_t x, int32_t y, int32_t z) {
  return x >= 0 && y >= 0 && z >= 0 && x < world.map_size_x && y < world.map_size_y && z < world.map_size_z;
}

bool is_brook_bed(uint16_t t) { return t >= 369 && t <= 376; }

// Foam shows in a fifth of the cells, moving with the flow counter.
bool foam_cell(const text_tile_wordsst &w, const worldst &world, int16_t a) {
  // Adding 48 tiles per region step ties the hash to a place in the world, so the foam pattern
  // does not shift when the loaded region moves.
  const int64_t gx = w.x + 48 * int64_t(world.region_x), gy = w.y + 48 * int64_t(world.region_y);
  const int64_t gz = w.z + int64_t(world.region_z);
  const uint32_t v = text_tile_hash((gz * 10000 + gy) * 10000 + gx) % 200000;
  // Adding 10080 keeps the sum from going negative for counters up to that value. With v = 30,
  // counter 0 gives 10110 % 100 = 10, which is foam, and counter 50 gives 60, which is not. The
  // pattern of a cell repeats every 100 counter steps.
  return (int64_t(v) - a + 10080) % 100 < 20;
}

// The wave band of running water flowing (dx, dy) at the tile.
uint8_t wave_character(const worldst &world, const text_tile_wordsst &w, int16_t dx, int16_t dy, int16_t a) {
  // A fixed offset of 0 to 19 for the tile, which makes the edges of the wave bands ragged.
  const int32_t r = int32_t(text_tile_hash(text_position_seed(world, w)) % 20);
  const int32_t x = w.x, y = w.y;
  int32_t c;
  // The position along the flow counts 10 per tile, so a full wave of 50 spans five tiles and
  // moves one tile every 10 counter steps. The counter is subtracted when the flow runs toward
  // growing coordinates and added when it runs the other way, which makes the bands travel with
  // the water. Still water would fall into the last branch, so callers handle a zero dx and dy
  // themselves.
  if (dy > 0)
    c = dx > 0 ? 10 * (x + y + 1008) - a + r : dx < 0 ? 10 * (y - x + 2008) - a + r : 10 * (y + 1008) - a + r;
  else if (dy < 0)
    c = dx > 0 ? 10 * (y - x + 1000) + a + r : dx < 0 ? 10 * (x + y) + a + r : 10 * y + a + r;
  else
    c = dx > 0 ? 10 * (x + 1008) - a + r : 10 * x + a + r;
  // Flowing along x with dx = 1, a = 0 and r = 5, x = 2 gives 10105 % 50 = 5 and so 0x7E, while x
  // = 5 gives 10135 % 50 = 35 and so 0xF7.
  return c % 50 >= 25 ? 0xF7 : 0x7E;
}

uint8_t weather_at(const worldst &world, const text_tile_wordsst &w) {
  return get_tile_weather(world, w.x, w.y, w.z);
}

bool exposed_surface(const text_tile_wordsst &w) {
  return (w.designation & DESIG_WEATHER_EXPOSED) && text_is_surface_tile(w.tiletype);
}

// Tiles that keep their own character however heavy the spatter on them is.
bool spatter_character_excluded(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{3, 3},     {75, 75},   {117, 117}, {157, 157}, {229, 237},
                                        {241, 241}, {465, 472}, {514, 514}, {605, 694}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

void fire(const text_tile_wordsst &w, text_cellst &out) {
  // The second number is drawn only when the first does not settle the colour, so the count of
  // random draws varies from cell to cell. The draws are fresh on each call, which makes the fire
  // flicker.
  if (random_draw() < 715827883u)
    out.set_colours(4, 0, 1);
  else if (random_draw() >= 1073741824u)
    out.set_colours(4, 0, 0);
  else
    out.set_colours(6, 0, 1);
  switch (w.tiletype) {
    case 67: out.character = 0x0F; break;
    case 72: out.character = d_init.tree_tiles[27]; break;  // TREE_BRANCHES
    case 73: out.character = d_init.tree_tiles[28]; break;  // TREE_TWIGS
    case 75: out.character = 0x1E; break;
    case 71: case 74: out.character = 0x13; break;
    default: {
      static constexpr uint8_t EMBERS[4] = {0x27, 0x60, 0x2C, 0x2E};
      // The mask keeps the index within the four embers.
      out.character = EMBERS[(random_draw() / (1u << 29)) & 3];
      break;
    }
  }
}

}  // namespace

bool text_liquid_drawn(const text_tile_wordsst &w)
{
  const int32_t d = w.depth();
  // On tiletype 31, which is in the list, depth 3 is not drawn and depth 4 is; on a tile outside
  // the list, depth 1 is enough.
  return d > 0 && (d >= 4 || !liquid_only_deep(w.tiletype));
}

bool text_spatter_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out)
{
  const map_blockst *block = w.block;
  if (block == nullptr || !block->get_spatter_color(int16_t(w.x & 15), int16_t(w.y & 15), false, 1, true))
    return false;
  // The block hands its result over through the global spatter_color, so it is copied out right
  // after the call.
  out.set_colours(spatter_color.fore, spatter_color.back, spatter_color.bright);
  return true;
}

bool text_weather_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t adventure_view)
{
  if (!exposed_surface(w)) return false;
  const uint8_t weather = weather_at(world, w);
  if (weather == WEATHER_RAIN) {
    out.set_colours(1, 0, 1);
    return true;
  }
  // Rain colours the tile in every view, snow only in the adventure view. When false is returned,
  // the cell's colours are untouched.
  if (adventure_view && weather == WEATHER_SNOW) {
    out.set_colours(7, 0, 1);
    return true;
  }
  return false;
}

bool text_running_water_surface_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out,
                                       int16_t flow_counter)
{
  if (w.tiletype != TILETYPE_RUNNING_WATER_SURFACE) return false;
  // The water shown at this tile lies one level down, so depth, magma and current are all read
  // from there.
  const int16_t below = int16_t(w.z - 1);
  const map_blockst *block = world.get_map_block(w.x, w.y, below);
  const uint32_t d = block != nullptr ? block->designation[w.x & 15][w.y & 15] : 0;
  // text_liquid_character makes the same test to pick 0xEC; the two must stay alike, or colour and
  // character would disagree.
  if (block == nullptr || (d & DESIG_LIQUID_DEPTH) == 0 || (d & DESIG_MAGMA)) {
    out.set_colours(7, 0, 0);
    return true;
  }
  out.set_colours(3, 0, 1);
  int16_t dx, dy, dz;
  flow_direction(world, w.x, w.y, below, dx, dy, dz);
  const int32_t tx = w.x + dx, ty = w.y + dy, tz = below + dz;
  // Foam appears where the water runs into a tile that cannot hold liquid or into a brook bed. The
  // bounds test comes before the lookups because the flow may point off the map.
  if (foam_cell(w, world, flow_counter) && in_map(world, tx, ty, tz) &&
      (!tile_can_hold_liquid(world, int16_t(tx), int16_t(ty), int16_t(tz)) ||
       is_brook_bed(world.get_tiletype(int16_t(tx), int16_t(ty), int16_t(tz)))))
    out.set_colours(7, 0, 1);
  return true;
}

bool text_spatter_character(const worldst &world, const text_tile_wordsst &w, text_cellst &out)
{
  if (text_is_surface_tile(w.tiletype) && !spatter_character_excluded(w.tiletype)) {
    uint8_t largest = 0;
    if (const map_blockst *block = w.block)
      for (const block_square_eventst *event : block->block_events)
        if (const auto *s = block_event_as<block_square_event_material_spatterst>(event))
          if (s->mat_state == MATERIAL_STATE_LIQUID || s->mat_state == MATERIAL_STATE_POWDER ||
              s->mat_state == MATERIAL_STATE_PASTE)
            largest = std::max(largest, s->amount[w.x & 15][w.y & 15]);
    const uint8_t ch = largest >= 100 ? 0xF7 : largest >= 50 ? 0x7E : 0;
    if (ch != 0) {
      out.character = ch;
      return true;
    }
  }
  // Unlike the other functions here, this one writes to the cell even when it returns false: the
  // character is cleared to 0.
  out.character = 0;
  return false;
}

// The cases are tried in order and the first match decides: drawn liquid, the surface over running
// water, fire, adventure mode weather, then lava flow. False leaves the cell as it was.
// surface_covered is set to 1 for magma, fire and lava flow and is never cleared here, so the
// caller must give it a starting value.
bool text_liquid_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t &surface_covered,
                           int16_t a)
{
  const bool flow_amounts = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  if (w.liquid_drawn) {
    if (w.designation & DESIG_MAGMA) {
      // Depth 7 becomes 0x37, the digit 7.
      out.character = flow_amounts ? uint8_t(0x30 + w.depth()) : 0xF7;
      surface_covered = 1;
      return true;
    }
    if (flow_amounts) {
      out.character = uint8_t(0x30 + w.depth());
      // With depth digits on, water returns here, so weather, sparkles, foam and waves are all
      // skipped.
      return true;
    }
    if (w.designation & DESIG_WEATHER_EXPOSED) {
      const uint8_t weather = weather_at(world, w);
      if (weather == WEATHER_RAIN || weather == WEATHER_SNOW) {
        // Only the character changes; the colours already chosen for the water stay.
        out.character = 0x3A;
        return true;
      }
    }
    // The tile's own current, from its block (get_current_direction's rule).
    int16_t dx = 0, dy = 0, dz = 0;
    // The low three bits of the current word tell whether there is a flow, and the next three
    // index its direction: 26 has low bits 2, so it flows, in direction 3. dz stays 0, so the
    // target tile is on the same level.
    if (w.block != nullptr)
      if (const uint16_t current = w.block->liquid_current[w.x & 15][w.y & 15]; (current & 7) != 0) {
        dx = CURRENT_DX[(current >> 3) & 7];
        dy = CURRENT_DY[(current >> 3) & 7];
      }
    if ((w.designation & DESIG_OUTSIDE) && (dx != 0 || dy != 0 || dz != 0)) {
      // Sparkles follow the map cursor and the window, so they jump as the
      // player moves either.
      const int64_t gy = w.y + 48 * int64_t(world.region_y);
      const int64_t q = text_position_seed(world, w) + (int64_t(cursor.x) * gy + 168) * 120 +
                        int64_t(cursor.y) * 967 + scrolly + a;
      const uint32_t r = text_tile_hash(q) % 800;
      // Cells whose foreground is already 1 sparkle for 7 of the 800 hash values, in three
      // colours; cells with another foreground do so for just one. The result therefore depends on
      // the colour set before this call.
      if (out.foreground == 1) {
        if (r == 0) out.set_colours(7, 0, 1);
        else if (r <= 2) out.set_colours(1, 0, 1);
        else if (r <= 4) out.set_colours(3, 0, 1);
        else if (r <= 6) out.set_colours(3, 0, 0);
      } else if (r == 0) {
        out.set_colours(7, 0, 1);
      }
    }
    // Foam is asked first: it is arithmetic only, and most cells have none,
    // so the tile the water runs into is read only for the cells that might.
    const int32_t tx = w.x + dx, ty = w.y + dy, tz = w.z + dz;
    if (foam_cell(w, world, a) && in_map(world, tx, ty, tz) &&
        (!tile_can_hold_liquid(world, int16_t(tx), int16_t(ty), w.z) ||
         is_brook_bed(world.get_tiletype(int16_t(tx), int16_t(ty), int16_t(tz)))))
      out.set_colours(7, 0, 1);
    out.character = (dx == 0 && dy == 0) ? 0xF7 : wave_character(world, w, dx, dy, a);
    return true;
  }

  const int32_t t = w.tiletype;
  if (t == TILETYPE_RUNNING_WATER_SURFACE) {
    const int16_t below = int16_t(w.z - 1);
    const map_blockst *block = world.get_map_block(w.x, w.y, below);
    const uint32_t d = block != nullptr ? block->designation[w.x & 15][w.y & 15] : 0;
    if (block == nullptr || (d & DESIG_LIQUID_DEPTH) == 0 || (d & DESIG_MAGMA)) {
      out.character = 0xEC;
      return true;
    }
    int16_t dx, dy, dz;
    flow_direction(world, w.x, w.y, below, dx, dy, dz);
    out.character = (dx == 0 && dy == 0) ? 0xF7 : wave_character(world, w, dx, dy, a);
    return true;
  }
  // Fire is only reached when no liquid is drawn on the tile, so drawn water or magma hides it.
  if (t == 67 || (t >= 70 && t <= 76)) {
    surface_covered = 1;
    fire(w, out);
    return true;
  }
  if (gamemode == GAMEMODE_ADVENTURE && (w.designation & DESIG_WEATHER_EXPOSED) &&
      is_tiletype_class_at(world, w.x, w.y, w.z)) {
    const uint8_t weather = weather_at(world, w);
    if (weather == WEATHER_RAIN) {
      out.set(0x3A, 1, 0, 1);
      return true;
    }
    if (weather == WEATHER_SNOW) {
      out.set(0x3A, 7, 0, 1);
      return true;
    }
  }
  if (t == TILETYPE_LAVA_FLOW) {
    surface_covered = 1;
    const int64_t gx = w.x + 48 * int64_t(world.region_x), gy = w.y + 48 * int64_t(world.region_y);
    // One hash value in 400 brightens the cell. The counter is part of the seed, so the bright
    // spots change place as it advances.
    if (text_tile_hash(((gy + 7) * gy + a + 100) * ((gy + 3) * gx + 5)) % 400 == 0) out.set_colours(6, 0, 1);
    // Each row adds 200, so a full ripple of 1000 spans five rows and moves one row toward larger
    // y every 200 counter steps. With a hash part of 50 and a = 0, row 0 gives 10130, remainder
    // 130 and 0x7E; row 2 gives 10530, remainder 530 and 0xF7.
    const int32_t c = int32_t(text_tile_hash(text_position_seed(world, w)) % 100) + 200 * w.y + 10080 - a;
    out.character = c % 1000 >= 500 ? 0xF7 : 0x7E;
    return true;
  }
  return false;
}

bool text_snow_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t adventure_view)
{
  if (!adventure_view || !exposed_surface(w) || weather_at(world, w) != WEATHER_SNOW) return false;
  // Only the character is set; text_weather_colour supplies the matching colour under the same
  // conditions.
  out.character = 0xFA;
  return true;
}
