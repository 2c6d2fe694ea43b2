#include "world/open_space_view.h"

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "render/text_map_tile.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint8_t GLYPH_BOULDER_OR_TREE = 249;
constexpr uint8_t GLYPH_FLOOR_BELOW = 250;

void set_outputs(uint8_t glyph_value, uint8_t fore, uint8_t back, uint8_t light, uint8_t &glyph, uint8_t &foreground,
                 uint8_t &background, uint8_t &bright)
{
  glyph = glyph_value;
  foreground = fore;
  background = back;
  bright = light;
}

void set_glowing_pit(uint8_t &glyph, uint8_t &foreground, uint8_t &background, uint8_t &bright)
{
  set_outputs(42, 4, 0, 1, glyph, foreground, background, bright);
}

void set_look(const d_init_tilest &look, uint8_t &glyph, uint8_t &foreground, uint8_t &background, uint8_t &bright)
{
  set_outputs(look.tile, uint8_t(look.fore), uint8_t(look.back), uint8_t(look.bright), glyph, foreground,
              background, bright);
}

void draw_below(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &glyph, uint8_t &foreground,
                uint8_t &background, uint8_t &bright, int16_t view_option)
{
  const bool adventure = gamemode == 1;
  uint8_t surface_covered = 0;
  select_text_map_tile(world, x, y, z, surface_covered, glyph, foreground, background, bright, 0, view_option,
                       adventure ? 1 : 0, adventure ? 1 : 2, 0, nullptr, 0);
}

// The live ocean wave at the tile in its block's flow list, newest first.
const flowst *wave_at(const map_blockst &block, int16_t x, int16_t y, int16_t z)
{
  for (auto it = block.flows.rbegin(); it != block.flows.rend(); ++it) {
    const flowst *flow = *it;
    if (!(flow->flags & 0x1) && flow->type == FLOW_OCEAN_WAVE && flow->x == x && flow->y == y && flow->z == z)
      return flow;
  }
  return nullptr;
}

// The look of the solid or wet tile below, drawn from the map view and then
// reduced to what shows through the open tile above it.
void look_at_tile_below(worldst &world, const map_blockst &block, int16_t x, int16_t y, int16_t below,
                        uint8_t &glyph, uint8_t &foreground, uint8_t &background, uint8_t &bright,
                        int16_t view_option)
{
  const uint16_t t = block.tiletype[x & 15][y & 15];
  const uint32_t designation = block.designation[x & 15][y & 15];
  const bool wet = designation & DESIG_LIQUID_DEPTH;
  draw_below(world, x, y, below, glyph, foreground, background, bright, view_option);
  if (gamemode == 1) {
    if (wet) {
      if (foreground == 1 || foreground == 4) bright = 0;
    } else if (!(designation & DESIG_SEEN)) {
      set_outputs(0, 0, 0, 0, glyph, foreground, background, bright);
    } else {
      glyph = (tiletype_is_class_b(t) || tiletype_is_boulder(t)) ? GLYPH_BOULDER_OR_TREE : GLYPH_FLOOR_BELOW;
    }
  } else if (const flowst *wave = wave_at(block, x, y, below)) {
    const uint8_t fore = (wave->density >= 11 && !(wave->flags & 0x2)) ? 1 : 7;
    set_outputs(GLYPH_FLOOR_BELOW, fore, 0, 1, glyph, foreground, background, bright);
  } else if (wet) {
    if (foreground == 1 || foreground == 4) bright = 0;
  } else {
    glyph = (tiletype_is_tree_class(t) || tiletype_is_boulder(t)) ? GLYPH_BOULDER_OR_TREE : GLYPH_FLOOR_BELOW;
  }
}

// A level of the column with no floor and no liquid, which the view looks
// through; a missing block reads as type 0 and no liquid.
bool dry_open_level(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  const map_blockst *block = world.get_map_block(x, y, z);
  const uint16_t t = block != nullptr ? block->tiletype[x & 15][y & 15] : 0;
  const uint32_t designation = block != nullptr ? block->designation[x & 15][y & 15] : 0;
  return tiletype_in_class(t, TTC_NO_FLOOR) && (designation & DESIG_LIQUID_DEPTH) == 0;
}

}  // namespace

void get_open_space_view(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &glyph, uint8_t &foreground,
                         uint8_t &background, uint8_t &bright, int16_t view_option)
{
  const int16_t below = int16_t(z - 1);
  uint32_t below_designation = 0;
  bool column_open_to_sky = false;
  if (const map_blockst *block = world.get_map_block(x, y, below)) {
    const uint16_t t = block->tiletype[x & 15][y & 15];
    below_designation = block->designation[x & 15][y & 15];
    if (!tiletype_in_class(t, TTC_NO_FLOOR) || (below_designation & DESIG_LIQUID_DEPTH)) {
      look_at_tile_below(world, *block, x, y, below, glyph, foreground, background, bright, view_option);
      return;
    }
    if (t == TILETYPE_GLOWING_PIT) {
      set_glowing_pit(glyph, foreground, background, bright);
      return;
    }
  } else if (const map_block_columnst *column = get_block_column(x >> 4, y >> 4)) {
    // A missing block above the column's lowest block is air that was never
    // loaded; below it lies ground that is not loaded.
    column_open_to_sky = below + world.region_z > column->first_block_level;
  }

  // The walk to a glowing pit below reads level 0 next; its words are asked
  // for now so that they arrive while the level two below is drawn.
  if (z - 3 >= 0)
    if (const map_blockst *bottom = world.get_map_block(x, y, 0)) {
      __builtin_prefetch(&bottom->tiletype[x & 15][y & 15]);
      __builtin_prefetch(&bottom->designation[x & 15][y & 15]);
    }
  const int16_t two_below = int16_t(z - 2);
  draw_below(world, x, y, two_below, glyph, foreground, background, bright, view_option);
  if (map_get_liquid_depth(world, x, y, two_below) > 0) {
    glyph = GLYPH_FLOOR_BELOW;
    return;
  }
  set_look(d_init.sky, glyph, foreground, background, bright);
  if (!(below_designation & DESIG_OUTSIDE) && !column_open_to_sky) {
    set_look(d_init.chasm, glyph, foreground, background, bright);
    if (world.get_tiletype(x, y, two_below) == TILETYPE_GLOWING_PIT) {
      set_glowing_pit(glyph, foreground, background, bright);
      return;
    }
  }
  // A glowing pit at the bottom of the map shows through every open, dry
  // level above it. Only a dry pit at level 0 can be seen, so that level is
  // read first and the levels between are walked only when it is one.
  if (z - 3 < 0 || !dry_open_level(world, x, y, 0) || world.get_tiletype(x, y, 0) != TILETYPE_GLOWING_PIT) return;
  for (int32_t level = z - 3; level >= 1; --level)
    if (!dry_open_level(world, x, y, int16_t(level))) return;
  set_glowing_pit(glyph, foreground, background, bright);
}
