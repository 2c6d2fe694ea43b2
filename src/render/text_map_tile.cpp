#include "render/text_map_tile.h"

#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "world/map_block.h"
#include "world/open_space_view.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t DESIG_FEATURES = DESIG_LOCAL_FEATURE | DESIG_GLOBAL_FEATURE;

void put(const d_init_tilest &look, uint8_t &character, uint8_t &foreground, uint8_t &background, uint8_t &bright)
{
  character = look.tile;
  foreground = uint8_t(look.fore);
  background = uint8_t(look.back);
  bright = uint8_t(look.bright);
}

}  // namespace

void select_text_map_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &surface_covered,
                          uint8_t &character, uint8_t &foreground, uint8_t &background, uint8_t &bright,
                          uint32_t frame_counter, int16_t flow_counter, uint8_t adventure_view, int32_t draw_mode,
                          uint8_t suppress_mark_colours, [[maybe_unused]] uint8_t *cell_flags,
                          uint8_t show_priorities)
{
  const uint16_t tiletype = world.get_tiletype(x, y, z);
  const uint32_t designation = get_tile_designation(world, x, y, z);

  if (adventure_view && !(designation & DESIG_SEEN) && draw_mode != 1 && draw_mode != 3) {
    character = foreground = background = bright = 0;
    return;
  }

  bool ramp_top_colours = false;
  if (tiletype == TILETYPE_RAMP_TOP) {
    // The colours of what the ramp rises from; the character stays the ramp
    // top's own.
    uint8_t below_character = character, below_cell_flags = 0;
    select_text_map_tile(world, x, y, int16_t(z - 1), surface_covered, below_character, foreground, background,
                         bright, frame_counter, flow_counter, adventure_view, draw_mode, suppress_mark_colours,
                         &below_cell_flags, show_priorities);
    ramp_top_colours = true;
  } else {
    get_tiletype_color(int16_t(tiletype), foreground, background, bright);
  }

  if (!ramp_top_colours && tiletype == TILETYPE_OPEN_SPACE && !(designation & DESIG_LIQUID_DEPTH)) {
    if (draw_mode == 2 && !(designation & DESIG_FEATURES)) {
      put((designation & DESIG_OUTSIDE) ? d_init.sky : d_init.chasm, character, foreground, background, bright);
      return;
    }
    get_open_space_view(world, x, y, z, character, foreground, background, bright, flow_counter);
    return;
  }
  character = get_tiletype_char(int16_t(tiletype));
}
