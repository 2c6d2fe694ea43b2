/*
 * Marks the tiles of designated jobs in keepstead mode. For each job in view the drawing function
 * works out its track directions, column and priority row, and job_marker_slot turns these into a
 * texture slot through marker_block. The marker goes to the designation layer, and a bit in the
 * scratch cell flags records that the cell has one. Blinking and alternation follow the frame
 * time, so markers change together.
 */
#include "render/mapview/graphics_job_markers.h"

#include <algorithm>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "objects/job.h"
#include "render/designation_priority_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t OCC_DIG_SECOND_MARK = 1u << 25;
constexpr uint8_t CELL_MARKER_DRAWN = 0x4;
constexpr uint8_t CELL_DIG_MARKER_DRAWN = 0x8;

// These types have marker sheets three columns wide; job_marker_slot depends on this set to step
// through the rows correctly.
bool is_dig_job(int16_t type) { return (type >= 5 && type <= 10) || type == 13 || type == 200; }

// The track marker of a set of directions (N, S, E, W from bit 18), -1 for
// none.
int32_t track_marker_block(uint32_t directions) {
  const bool n = directions & TRACK_N, s = directions & TRACK_S, e = directions & TRACK_E, w = directions & TRACK_W;
  // North and east together give 8 | 1 = 9, the NE entry. No direction gives 0, which has no
  // marker.
  const int index = (n ? 8 : 0) | (s ? 4 : 0) | (w ? 2 : 0) | (e ? 1 : 0);
  // Indexed by N S W E as bits 3-0.
  static constexpr int32_t BLOCKS[16] = {
      -1,
      TS_DESIGNATION_TRACK_E,
      TS_DESIGNATION_TRACK_W,
      TS_DESIGNATION_TRACK_WE,
      TS_DESIGNATION_TRACK_S,
      TS_DESIGNATION_TRACK_SE,
      TS_DESIGNATION_TRACK_SW,
      TS_DESIGNATION_TRACK_SWE,
      TS_DESIGNATION_TRACK_N,
      TS_DESIGNATION_TRACK_NE,
      TS_DESIGNATION_TRACK_NW,
      TS_DESIGNATION_TRACK_NWE,
      TS_DESIGNATION_TRACK_NS,
      TS_DESIGNATION_TRACK_NSE,
      TS_DESIGNATION_TRACK_NSW,
      TS_DESIGNATION_TRACK_NSWE,
  };
  return BLOCKS[index];
}

// Gives the first slot of a job type's marker sheet, or -1 for a job that is not marked. The
// directions matter for type 225 alone.
int32_t marker_block(int16_t type, uint32_t directions) {
  switch (type) {
    case 0: return TS_DESIGNATION_FORTIFY;
    case 1:
    case 2: return TS_DESIGNATION_SMOOTH;
    case 3:
    case 4: return TS_DESIGNATION_ENGRAVE;
    case 5:
    case 200: return TS_DESIGNATION_DIG_STANDARD;
    case 6: return TS_DESIGNATION_DIG_STAIR_UP;
    case 7: return TS_DESIGNATION_DIG_STAIR_DOWN;
    case 8: return TS_DESIGNATION_DIG_STAIR_UPDOWN;
    case 9: return TS_DESIGNATION_DIG_RAMP;
    case 10: return TS_DESIGNATION_DIG_CHANNEL;
    case 13: return TS_DESIGNATION_DIG_REMOVE_CONSTRUCTION;
    case 11: return TS_DESIGNATION_CHOP;
    case 12: return TS_DESIGNATION_GATHER;
    case 225: return track_marker_block(directions);
    default: return -1;
  }
}

}  // namespace

bool map_priority_display(int32_t menu_mode) {
  if (gamemode != GAMEMODE_KEEPSTEAD) return false;
  if (game.main_interface.designation_tool != -1) return true;
  return (menu_mode >= 2 && menu_mode <= 14) || (menu_mode >= 34 && menu_mode <= 36) || menu_mode == 46;
}

// A digging job at row 3, column 2 is block + 11, while smoothing at row 3 is block + 6 whatever
// the column. Rows outside 0-7 are clamped so that they stay on the sheet.
int32_t job_marker_slot(int16_t job_type, uint32_t directions, int32_t row, int32_t column) {
  const int32_t block = marker_block(job_type, directions);
  if (block < 0) return -1;
  row = std::clamp(row, 0, 7);
  // Digging markers have three columns per row; the others two, of which
  // the map uses the first.
  return is_dig_job(job_type) ? block + row * 3 + column : block + row * 2;
}

void draw_graphics_job_markers(map_view_scratchst &scratch, const map_viewportst &view, bool priority_display) {
  if (gamemode != GAMEMODE_KEEPSTEAD) return;
  const uint32_t ms = scratch.frame_ms;
  for (job_list_linkst *link = world.job_handler.list.next; link != nullptr; link = link->next) {
    const jobst *job = link->item;
    if (job == nullptr) continue;
    const int16_t type = job->job_type, x = job->pos.x, y = job->pos.y, z = job->pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, false)) continue;
    if (type == 12 && (job->item_category & 1)) continue;
    uint32_t directions = 0;
    // Directions already in the tile are joined with those the job adds, so the marker shows the
    // track as it will be when finished.
    if (type == 225) directions = (job->item_category | tiletype_track_directions(world.get_tiletype(x, y, z))) & TRACK_MASK;
    // Jobs without a marker stop here, which also ensures that job_marker_slot below, given the
    // same type and directions, never yields -1 as an index.
    if (marker_block(type, directions) < 0) continue;
    map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z);
    if (buffer == nullptr) continue;
    const bool dig = is_dig_job(type);
    // Column 1 is not used here: a digging marker takes column 2 when the tile's occupancy has the
    // second-mark bit, otherwise column 0.
    const int32_t column = dig && (world.get_occupancy(x, y, z) & OCC_DIG_SECOND_MARK) ? 2 : 0;
    int32_t row = 0;
    // Such a job blinks, shown for the first 250 ms of each 500, and keeps row 0. In the dark half
    // the cell's flag is not set by it either: at 1300 ms, 1300 % 500 = 300 skips it.
    if (job->has_kind19_reference()) {
      if (ms % 500 >= 250) continue;
    } else if (dig || ms % 2000 < 1000) {
      // Other markers alternate once a second between their priority and
      // the plain marker.
      row = shown_designation_priority(world, x, y, z, priority_display ? 1 : 0);
    }
    buffer->set_designation(gps.texture_indices.slot[job_marker_slot(type, directions, row, column)]);
    // Types 5 and 200 alone set the digging bit; the other digging types count as ordinary
    // markers. A cursor without a scratch cell records nothing.
    if (uint8_t *flags = scratch.cell_flag(buffer->cursor_column, buffer->cursor_row))
      *flags |= (type == 5 || type == 200) ? CELL_DIG_MARKER_DRAWN : CELL_MARKER_DRAWN;
  }
}
