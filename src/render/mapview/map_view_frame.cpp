/*
 * Sets up the state that a frame of the local map is drawn from, then runs the map pass and
 * overlay of graphics or text mode. render_map_view calls prepare first, which takes the window's
 * size, rotation and origin from the current scroll position, since the drawing that follows reads
 * them. The depth buffer holds how many levels down a cell is seen, and the visibility tests
 * consult it for tiles below the view level. scroll_view_to_cursor only moves the scroll position,
 * which the next prepare picks up.
 */
#include "render/mapview/map_view_frame.h"

#include "render/mapview/graphics_map_overlay.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/text_map_overlay.h"
#include "render/mapview/text_map_pass.h"

#include <cstring>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/world.h"

map_viewportst map_view;
map_view_scratchst mainview;

namespace {

// The adventure menu that shows the site construction view beside the map.
// Raised each frame; an entry below it is from an earlier frame.
constexpr int32_t DEPTH_GENERATION_STEP = 1000;
// Restarting here keeps the generation, plus a step and a level count, far below the int32_t limit
// of 2,147,483,647.
constexpr int32_t DEPTH_GENERATION_WRAP = 1000000000;

// Adventure mode: the tile lies where the adventurer sees light sources.
constexpr uint32_t DESIG_IN_LIGHT_RANGE = 1u << 4;

}  // namespace

// In text mode prepare stores the window with its sides swapped for rotations 0 and 2, and this
// swaps them back: an 80 x 25 grid at rotation 0 has right 25 and bottom 80, so the span across is
// 80.
int32_t map_viewportst::span_x() const {
  switch (rotation) {
    case 1: case 3: return right - left;
    case 0: case 2: return bottom - top;
    default: return 0;
  }
}

int32_t map_viewportst::span_y() const {
  switch (rotation) {
    case 1: case 3: return bottom - top;
    case 0: case 2: return right - left;
    default: return 0;
  }
}

int32_t map_viewportst::levels_seen_below(int32_t c, int32_t r) const {
  if (depth == nullptr || c < 0 || c >= depth_width || r < 0 || r >= depth_height) return -1;
  // An entry is the generation plus the levels seen down: at generation 5000, 5003 means 3, and
  // anything below 5000 is stale and gives -1. Counts must stay below 1000, or they would still
  // look current in the next frame.
  const int32_t entry = depth[r * depth_width + c];
  return entry < depth_generation ? -1 : entry - depth_generation;
}

void map_viewportst::prepare() {
  if (gps.map_layer_buffer[0] == nullptr) return;
  is_adventure = gamemode == GAMEMODE_ADVENTURE;
  rotation = (int8_t)world.map_rotation;
  left = top = 0;
  right = (int16_t)init.grid_columns;
  bottom = (int16_t)init.grid_rows;
  if (screenst::graphics_mode()) {
    right = (int16_t)gps.map_layer_buffer[0]->columns;
    bottom = (int16_t)gps.map_layer_buffer[0]->rows;
  } else {
    int32_t w = init.grid_columns;
    const int32_t h = init.grid_rows;
    if (adventure.menu == ADVENTURE_MENU_SITE_CONSTRUCTION) w -= 20;
    if (rotation == 1 || rotation == 3) {
      right = (int16_t)w;
      bottom = (int16_t)h;
    } else if (rotation == 0 || rotation == 2) {
      right = (int16_t)h;
      bottom = (int16_t)w;
    }
  }
  origin_x = (int16_t)scrollx;
  origin_y = (int16_t)scrolly;
  origin_z = (int16_t)scrollz;

  depth_generation += DEPTH_GENERATION_STEP;
  if (depth_generation >= DEPTH_GENERATION_WRAP) {
    // At generation 0 the old, larger entries would read as current, so the restart has to wipe
    // them.
    depth_generation = 0;
    if (depth != nullptr) std::memset(depth, 0, sizeof(int32_t) * depth_width * depth_height);
  }
  const int32_t width = right - left + 1, height = bottom - top + 1;
  if (depth != nullptr && (width != depth_width || height != depth_height)) {
    delete[] depth;
    depth = nullptr;
  }
  if (depth == nullptr) {
    // A negative extent (a grid not yet measured) gets an empty buffer.
    depth_width = width > 0 ? width : 0;
    depth_height = height > 0 ? height : 0;
    // The () zeroes the buffer to match generation 0, so until a pass writes a cell it reads as 0
    // levels, not -1. The spare element keeps the array from being empty.
    depth = new int32_t[(size_t)depth_width * depth_height + 1]();
    depth_generation = 0;
  }
}

bool map_viewportst::window_tile_shows(int16_t x, int16_t y, int16_t z, int32_t sight, bool bounded,
                                       bool not_hidden) const {
  // With the view on level 10, a tile on level 7 shows only where the cell is seen at least 3
  // levels down; the -1 of a cell without a record fails.
  if (z < origin_z) {
    const int32_t seen = levels_seen_below(x - origin_x, y - origin_y);
    if (seen < origin_z - z) return false;
  }
  if (bounded && (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y ||
                  z >= world.map_size_z))
    return false;
  if (is_adventure || not_hidden) {
    const uint32_t designation = get_tile_designation(world, x, y, z);
    if (is_adventure) {
      // Sight 1 needs DESIG_SEEN and sight 2 needs the light range bit; other values test neither.
      if (sight == 1 && !(designation & DESIG_SEEN)) return false;
      if (sight == 2 && !(designation & DESIG_IN_LIGHT_RANGE)) return false;
    }
    if (not_hidden && (designation & DESIG_HIDDEN)) return false;
  }
  return true;
}

bool map_viewportst::box_in_view(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z_low,
                                 int16_t z_high) const {
  if (z_low > origin_z) return false;
  const int32_t xmax = origin_x + span_x() - 1, ymax = origin_y + span_y() - 1;
  if (x2 < origin_x || x1 > xmax || y2 < origin_y || y1 > ymax) return false;
  if (z_high >= origin_z) return true;
  // The box lies wholly below the view level, so one column of its footprint seen down to its top
  // is enough. The need is at least 1, so a cell without a record cannot pass.
  const int32_t needed = origin_z - z_high;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      if (levels_seen_below(x - origin_x, y - origin_y) >= needed) return true;
  return false;
}

void clear_map_cell_flags(map_view_scratchst &scratch) {
  // Flags are stored column by column, so the used columns form one run from the start: 80 columns
  // take 80 x 256 = 20,480 bytes.
  std::memset(scratch.cell_flags[0], 0, size_t(scratch.cell_flag_columns_used) * MAP_CELL_FLAG_ROWS);
  scratch.cell_flag_columns_used = 0;
  scratch.frame_ms = 0;
  scratch.animation_tick = 0;
  scratch.daylight_shade = 0;
  scratch.adventurer_in_conflict = false;
  // The adventurer's part in a conflict is looked up here once conflict
  // events are kept among the activities.
  scratch.move_indicator_count = 0;
  scratch.move_indicator_max_step = 0;
}

// Moves the scroll position by whole tens of tiles so that the cursor lies at
// least 5 tiles inside a view `span` wide.
static void scroll_axis_to_cursor(int32_t &scroll, int32_t cursor_at, int32_t span) {
  // Rounds the shortfall up to whole tens: scroll 20 with the cursor at 22 is 3 past the limit of
  // 17, so the view moves back to 10.
  if (scroll > cursor_at - 5) {
    const int32_t k = scroll - (cursor_at - 5);
    scroll -= 10 * ((k + 9) / 10);
  }
  // On the far side, a cursor at 100 in a span of 80 needs scroll 25, so a scroll of 0 becomes 30.
  if (scroll < cursor_at - span + 5) {
    const int32_t k = (cursor_at - span + 5) - scroll;
    scroll += 10 * ((k + 9) / 10);
  }
}

void scroll_view_to_cursor(uint8_t mode) {
  int32_t w = 0, h = 0;
  get_display_grid_size(w, h);
  if (mode != 0) {
    if (mode == 2) {
      scrollx = cursor.x - (w >> 1);
      scrolly = cursor.y - (h >> 1);
    }
    scroll_axis_to_cursor(scrollx, cursor.x, w);
    scroll_axis_to_cursor(scrolly, cursor.y, h);
    if (scrollz != cursor.z) {
      scrollz = cursor.z;
      game.view_refresh_request = 1;
      game.view_level_changed = 1;
    }
  }
  // A map edge may come to about the middle of the view: with 80 columns and a map 48 wide,
  // scrollx runs from -40 to 8. The lower limits come last, so a map without levels ends at level
  // 0 and not -1.
  if (scrollx > w / 2 + world.map_size_x - w) scrollx = w / 2 + world.map_size_x - w;
  if (scrolly > h / 2 + world.map_size_y - h) scrolly = h / 2 + world.map_size_y - h;
  if (scrollz > world.map_size_z - 1) scrollz = world.map_size_z - 1;
  if (scrollx < -(w / 2)) scrollx = -(w / 2);
  if (scrolly < -(h / 2)) scrolly = -(h / 2);
  if (scrollz < 0) scrollz = 0;
}

void render_map_view(uint32_t ms) {
  if (gps.map_layer_buffer[0] == nullptr) return;
  map_view.prepare();
  for (int k = 0; k < MAP_LAYER_BUFFER_SLOTS; ++k) map_view.layer_buffers[k] = gps.map_layer_buffer[k];
  // The overlay of either mode reads the selection corners and the cursor.
  map_overlay.point[0] = (int16_t)point.x;
  map_overlay.point[1] = (int16_t)point.y;
  map_overlay.point[2] = (int16_t)point.z;
  map_overlay.cursor[0] = (int16_t)cursor.x;
  map_overlay.cursor[1] = (int16_t)cursor.y;
  map_overlay.cursor[2] = (int16_t)cursor.z;
  map_overlay.keyboard_cursor = d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
  map_overlay.menu_mode = mainview.menu_mode;
  if (screenst::graphics_mode()) {
    draw_graphics_map(mainview, ms, map_view);
    render_map_overlay_graphics(map_view, ms, map_overlay);
  } else {
    draw_text_map(mainview, ms, map_view);
    render_map_overlay_text(mainview, map_view, map_overlay);
  }
}

const buildingst *map_view_edited_building() {
  const game_interfacest &ui = game.main_interface;
  if (ui.main_mode != MAIN_MODE_ZONES && ui.main_mode != MAIN_MODE_ZONE_PAINT) return nullptr;
  if (ui.selected_zone == nullptr) return nullptr;
  // The pointer is trusted only while the zone of that id is still listed.
  const buildingst *zone = ui.selected_zone;
  // The kept pointer is compared but not read through, as its building may be gone; the id rejects
  // a different building at the same address.
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY])
    if (b == zone && b->id == ui.selected_zone_id) return b;
  return nullptr;
}

int32_t random_coin_flip() {
  // Gives 0 or 1 as long as a draw stays below 2^31; a wider draw would give up to 3.
  return (int32_t)(random_draw() >> 30);
}
