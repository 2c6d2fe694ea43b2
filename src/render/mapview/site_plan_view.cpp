// The site construction view: terrain in the site's colours, the world's
// buildings, then what the plan holds, each pass over the view's cells in the
// terrain pass's order.
#include "render/mapview/site_plan_view.h"

#include "adventure/adventure_state.h"
#include "adventure/site_plan.h"
#include "core/game_mode.h"
#include "keepstead/main_view.h"
#include "objects/building_draw.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/text_map_tile.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {
namespace site_view {

// The planned kind of a tile is read only where its `construction` holds this value.
constexpr int32_t PLANNED_CONSTRUCTION = 34;
constexpr int32_t BUILDING_WORKSHOP = 13;

// The view's cells with their tiles on the view level, in the terrain pass's
// order, the screen cursor placed on each first.
template <class Visit>
void for_each_cell(const map_viewportst &view, Visit &&visit)
{
  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  // The cursor is set again for every cell, so a visitor may move it, as draw_planned_workshop
  // does.
  for (int32_t i = 0; i < columns; ++i)
    for (int32_t j = 0; j < rows; ++j) {
      const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
      set_screen_cursor_rotated(int16_t(j), int16_t(i), view);
      visit(x, y, view.origin_z);
    }
}

bool shown(const map_viewportst &view, int16_t x, int16_t y, int16_t z)
{
  return view.tile_in_view(x, y, z, 0, true, false);
}

// Kept apart from `shown` because the passes treat the two differently: the terrain blanks a tile
// that is not shown but leaves a hidden one untouched, and the area and zone grid passes do not
// test for hidden at all.
bool hidden(int16_t x, int16_t y, int16_t z) { return (get_tile_designation(world, x, y, z) & DESIG_HIDDEN) != 0; }

void put(uint8_t ch, int8_t fore, int8_t back, bool bright)
{
  gps.set_color(fore, back, bright);
  gps.put_char(ch, 1);
}

void draw_terrain(map_view_scratchst &scratch, const map_viewportst &view, const site_planst &plan)
{
  for_each_cell(view, [&](int16_t x, int16_t y, int16_t z) {
    if (!shown(view, x, y, z)) {
      put(' ', 7, 0, false);
      return;
    }
    if (hidden(x, y, z)) return;
    uint8_t covered = 0, ch = 0, fore = 0, back = 0, bright = 0;
    uint8_t ignored_flags = 0;
    // cell_flag gives null for a cell outside the flag planes; the local byte then takes the
    // flags, so the call has somewhere to write.
    uint8_t *flags = scratch.cell_flag(gps.cursor_column, gps.cursor_row);
    select_text_map_tile(world, x, y, z, covered, ch, fore, back, bright, scratch.frame_ms,
                         int16_t(scratch.animation_tick), view.is_adventure ? 1 : 0, 3, 1,
                         flags ? flags : &ignored_flags, 0);
    // Ground outside the site keeps its glyph but loses its own colours, which makes the site's
    // limits visible.
    if (plan.in_site(x, y))
      put(ch, int8_t(fore), int8_t(back), bright != 0);
    else
      put(ch, 0, 4, false);
  });
}

// A result of 0 means there is nothing to draw for the kind, and draw_constructions then goes on
// to look one level down.
uint8_t construction_glyph(int32_t kind)
{
  switch (kind) {
    case 0: return 206;
    case 1:
    case 37: return 'O';
    case 2: return '+';
    case 3: return '<';
    case 4: return '>';
    case 5: return 'X';
    case 6: return 30;
    default: return 0;
  }
}

void draw_constructions(const map_viewportst &view, const site_planst &plan)
{
  for_each_cell(view, [&](int16_t x, int16_t y, int16_t z) {
    if (!shown(view, x, y, z) || hidden(x, y, z)) return;
    const site_block_planst *block = plan.block_at(x, y, z);
    if (!block) return;
    const int32_t at = site_block_planst::tile_index(x, y);
    const uint8_t glyph =
        block->construction[at] == PLANNED_CONSTRUCTION ? construction_glyph(block->construction_kind[at]) : 0;
    if (glyph) {
      // Pieces of the current plan are drawn bright in colour 3, those of other plans in colour 0,
      // both on background 3.
      const int8_t h = block->construction_plan[at] == plan.current_plan_id ? 3 : 0;
      put(glyph, h, 3, h == 3);
      return;
    }
    // Open space over a planned wall or ramp one level down.
    if (!tiletype_is_open_space(world.get_tiletype(x, y, z))) return;
    // `at` serves for the block below too, since the index depends on x and y alone. From above,
    // kinds 1 and 37 show as '+' and kind 6 as glyph 31 instead of its own 30; other kinds show
    // nothing.
    const site_block_planst *below = plan.block_at(x, y, z - 1);
    if (!below || below->construction[at] != PLANNED_CONSTRUCTION) return;
    const int32_t kind = below->construction_kind[at];
    if (kind == 1 || kind == 37)
      put('+', 0, 1, false);
    else if (kind == 6)
      put(31, 0, 1, false);
  });
}

// A result of 0 means no glyph. Type 13 is not listed because the caller draws workshops as a
// whole picture.
uint8_t furniture_glyph(int32_t type)
{
  switch (type) {
    case 0: return 210;
    case 1: return 233;
    case 2: return 209;
    case 3: return '0';
    case 8: return 216;
    case 14: return 227;
    case 35: return 155;
    case 36: return 215;
    case 37: return '#';
    case 52: return 240;
    case 53: return 139;
    case 54: return 144;
    default: return 0;
  }
}

// A planned workshop's picture, drawn from its anchor tile over the 3 x 3
// tiles around it; rows from north to south.
void draw_planned_workshop(const map_viewportst &view, int16_t x, int16_t y, int16_t z, bool highlighted)
{
  // With the anchor at (50, 40), PICTURE[0][2], the '=', goes to tile (51, 39). The blanks are
  // drawn as well and cover the terrain with the background colour.
  static const uint8_t PICTURE[3][3] = {{' ', 34, '='}, {176, ' ', ' '}, {176, ']', 176}};
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) {
      const int16_t tx = int16_t(x - 1 + column), ty = int16_t(y - 1 + row);
      // Each of the nine tiles needs its own test, as the picture can reach past the view or onto
      // hidden ground around a visible anchor.
      if (!shown(view, tx, ty, z) || hidden(tx, ty, z)) continue;
      set_screen_cursor_rotated(int16_t(ty - view.origin_y), int16_t(tx - view.origin_x), view);
      put(PICTURE[row][column], highlighted ? 3 : 0, 3, highlighted);
    }
}

void draw_planned_buildings(uint32_t ms, const map_viewportst &view, const site_planst &plan)
{
  // In mode 0 the planned buildings show one second in two.
  if (plan.mode == 0 && ms % 2000 > 999) return;
  for_each_cell(view, [&](int16_t x, int16_t y, int16_t z) {
    if (!shown(view, x, y, z) || hidden(x, y, z)) return;
    const site_block_planst *block = plan.block_at(x, y, z);
    if (!block) return;
    const int32_t at = site_block_planst::tile_index(x, y);
    const int32_t type = block->building_type[at];
    // Only -1 means no building here; 0 is a valid type with a glyph of its own.
    if (type == -1) return;
    const bool highlighted = block->building_plan[at] == plan.current_plan_id;
    if (type == BUILDING_WORKSHOP) {
      // Part 0 is the anchor. Drawing from it alone paints the picture once and centres it there.
      if (block->building_part[at] == 0) draw_planned_workshop(view, x, y, z, highlighted);
      return;
    }
    if (const uint8_t glyph = furniture_glyph(type)) put(glyph, highlighted ? 3 : 0, 3, highlighted);
  });
}

void draw_area(const map_viewportst &view, const site_planst &plan, const site_plan_areast &area, int8_t fore,
               bool bright)
{
  // Walks the area's bounding rectangle and lets `covers` decide which of its tiles belong to it,
  // so the area need not be a full rectangle.
  for (int32_t cy = 0; cy < area.height; ++cy)
    for (int32_t cx = 0; cx < area.width; ++cx) {
      const int16_t x = int16_t(area.x + cx), y = int16_t(area.y + cy);
      if (!area.covers(x, y) || !shown(view, x, y, area.z)) continue;
      set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
      put((plan.zone_cell(x, y) & 4) ? '#' : '+', fore, 5, bright);
    }
}

// The skipped area is either drawn last, so that it lies on top where areas overlap, or left out
// altogether. Modes 4 and 6 leave out the edited area, and draw_zone_grid then draws the plan's
// cells.
void draw_areas(const map_viewportst &view, const site_planst &plan, int32_t skipped, bool selected_last)
{
  for (size_t i = 0; i < plan.areas.size(); ++i)
    if (int32_t(i) != skipped && plan.areas[i].z == cursor.z) draw_area(view, plan, plan.areas[i], 0, false);
  // The index may be negative or past the end of the list, so both ends are tested before it is
  // used.
  if (selected_last && plan.selected_area >= 0 && size_t(plan.selected_area) < plan.areas.size() &&
      plan.areas[size_t(plan.selected_area)].z == cursor.z)
    draw_area(view, plan, plan.areas[size_t(plan.selected_area)], 5, true);
}

void draw_zone_grid(const map_viewportst &view, const site_planst &plan)
{
  for_each_cell(view, [&](int16_t x, int16_t y, int16_t z) {
    if (!shown(view, x, y, z)) return;
    // The grid starts at the plan's corner (x1, y1); the range test must come before zone_cell is
    // asked for the tile.
    const int32_t gx = x - plan.x1, gy = y - plan.y1;
    if (gx < 0 || gy < 0 || gx >= site_planst::ZONE_GRID_SIZE || gy >= site_planst::ZONE_GRID_SIZE) return;
    const uint8_t g = plan.zone_cell(x, y);
    // Bit 2 gives an 'X' while special marks are on, otherwise bit 1 gives '+' or '#', and bit 4
    // only changes the look. A value of 7 is a dark 'X' with the marks on and '#' with them off; 6
    // shows nothing with them off.
    if (plan.show_special_marks && (g & 2)) {
      if (g & 4)
        put('X', 0, 3, false);
      else
        put('X', 3, 3, true);
    } else if (g & 1) {
      put((g & 4) ? '#' : '+', 5, 5, true);
    }
  });
}

void draw_zone_marks(const map_viewportst &view, const site_planst &plan)
{
  if (!plan.zone_marks || plan.mode == 1) return;
  // Mode 2 shows the tiles with flag bit 2; the other modes that get here show bit 1.
  const uint32_t bit = plan.mode == 2 ? 2u : 1u;
  for_each_cell(view, [&](int16_t x, int16_t y, int16_t z) {
    if (!shown(view, x, y, z) || hidden(x, y, z)) return;
    const site_block_planst *block = plan.block_at(x, y, z);
    if (block && (block->zone_flags[site_block_planst::tile_index(x, y)] & bit)) put('X', 4, 4, true);
  });
}

}  // namespace site_view
}  // namespace

bool site_plan_view_open(const map_viewportst &view)
{
  // While this menu is up, map_viewportst::prepare also makes the text view 20 columns narrower.
  return view.is_adventure && adventure.menu == ADVENTURE_MENU_SITE_CONSTRUCTION;
}

void draw_site_plan_view(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view,
                         const site_planst &plan)
{
  // Terrain has to come first: it writes nearly the whole view and would wipe out the buildings
  // and plans. It takes its time from the scratch record and not from `ms`, so the record must be
  // filled in before this call.
  site_view::draw_terrain(scratch, view, plan);
  draw_buildings_in_view(ms, view);
  site_view::draw_constructions(view, plan);
  site_view::draw_planned_buildings(ms, view, plan);
  // Modes 3 and 5 show the areas with the selected one on top, and modes 4 and 6 show the cells
  // being edited over the other areas. The remaining modes show the marks kept in the plan's
  // blocks.
  switch (plan.mode) {
    case 3:
    case 5: site_view::draw_areas(view, plan, plan.selected_area, true); break;
    case 4:
    case 6:
      site_view::draw_areas(view, plan, plan.edited_area, false);
      site_view::draw_zone_grid(view, plan);
      break;
    default: site_view::draw_zone_marks(view, plan); break;
  }
}
