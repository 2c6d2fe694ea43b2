// The embark site chooser's drawing: the world view and the embark-area view
// with their bottom buttons and help boxes, the placement box and the
// warnings box, the preparation box, and over them the open page.
#include <algorithm>
#include <string>

#include "core/init.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "screens/front_end_art.h"
#include "screens/grid_mouse.h"
#include "screens/start_site_region_map.h"
#include "screens/viewscreen_choose_start_site.h"
#include "ui/keybinding_display.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/graphic_region_map.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"

namespace {

// The frame fills rows H - 4 to H - 2 with the label on the row between. The label's column is
// given by the caller, so a changed label or width needs a new column too.
void button(const int32_t *frame, int32_t H, int32_t x1, int32_t x2, int32_t label_x, const std::string &label,
            int8_t fg = 7, bool bright = true)
{
  draw_nineslice(frame, H - 4, x1, H - 2, x2, 0);
  print_text(H - 3, label_x, label, fg, bright);
}

void help_box(int32_t H, int32_t M, const std::string &first_line)
{
  // Nine-slice bounds run top, left, bottom, right. The box ends at row H - 6, one row clear of
  // the buttons that start at H - 4, and is 90 columns wide, which the callers' centring counts
  // on.
  draw_nineslice(panel_frame(), H - 9, M, H - 6, M + 89, 0);
  print_text(H - 8, M + 2, first_line, 7, true);
  gps.set_color(7, 0, true);
  gps.set_cursor(H - 7, M + 2);
  gps.print_string("To recenter, press ");
  for (int32_t key : {interface_key::CURSOR_UP, interface_key::CURSOR_LEFT, interface_key::CURSOR_DOWN,
                      interface_key::CURSOR_RIGHT})
    draw_keybinding(key);
  // Set again so that the end of the line does not depend on the colour the key drawing leaves
  // behind.
  gps.set_color(7, 0, true);
  gps.print_string(" or hold+drag the middle mouse button.");
}

// On for the first half of each 500 ticks: tick 600 is on, tick 800 is off.
bool blink_on(uint32_t tick) { return tick % 500 < 250; }

// Whether the maps are drawn as pictures: graphics display with a tile buffer
// and world map pictures loaded; else the characters stand in.
bool graphic_map_shown()
{
  // Both views use the layer buffer without a further null test once this has returned true, so
  // the buffer check has to stay part of it.
  return screenst::graphics_mode() && gps.world_layer_buffer && gps.texture_indices.slot[TS_GRASSLAND_TEMP] != 0;
}

// A small two- or three-column size button, active or not.
void size_button(int32_t y1, int32_t y2, int32_t x1, int32_t x2, const char *arrow, bool active)
{
  draw_nineslice(active ? plain_button_frame() : unselected_button_frame(), y1, x1, y2, x2, 0);
  // An even span puts the arrow left of the middle: columns 10 to 11 give 10, and 3 to 6 give 4.
  print_text((y1 + y2) / 2, x1 + (x2 - x1) / 2, arrow, active ? 7 : 0, true);
}

}  // namespace

void viewscreen_choose_start_sitest::render_world_view(uint32_t tick, int32_t L, int32_t R)
{
  const world_datast &data = *world.world_data;
  // Centres the 90-column help box in the content columns, both ends included: with L = 0 and R =
  // 119 it starts at 15 and leaves 15 columns on each side.
  const int32_t H = gps.rows, M = L + (R - L - 89) / 2;
  const bool pictures = graphic_map_shown();
  if (pictures) {
    map_draw_paramst params;
    init_view_record(params);
    params.flags = MAP_DRAW_EMBARK_CHOOSER | (finder_result > 0 ? MAP_DRAW_SHOW_FINDER_RESULTS : 0u);
    // The blinking square is passed as a rectangle of one square, and only on the lit half of the
    // blink; otherwise the record keeps its initial values.
    if (prepare_countdown > 0 && blink_on(tick)) {
      params.embark_x_min = params.embark_x_max = embark_square_x;
      params.embark_y_min = params.embark_y_max = embark_square_y;
    }
    params.blink_site_id = reclaim_page ? reclaim_site_id : -1;
    draw_world_map(data, gps.world_layer_buffer, world_view_x, world_view_y, WORLD_MAP_VIEW_EMBARK,
                   civ_page ? plotinfo.civ_id : -1, false, &params, 0);
    // Bit 0 marks the picture as drawn this frame. The render method clears it at the start of
    // each frame, so it has to be set again here.
    gps.world_layer_buffer->flags |= 1;
  } else {
    draw_world_map_area(data, int16_t(world_view_x), int16_t(world_view_y), 0, 0, gps.columns, H, false,
                        WORLD_MAP_VIEW_EMBARK, false, nullptr);
  }
  // In text the finder's matches and, while the map is prepared, the
  // blinking square.
  const int32_t left = world_view_x - gps.columns / 2, top = world_view_y - H / 2;
  if (finder_result > 0 && !pictures)
    for (int32_t cy = 0; cy < H; ++cy)
      for (int32_t cx = 0; cx < gps.columns; ++cx) {
        const int32_t sx = left + cx, sy = top + cy;
        // The map test must precede the square lookup, as the view can reach past the map's edge.
        // A negative finder value means no match.
        if (!data.in_map(sx, sy) || data.square(sx, sy).finder_value < 0) continue;
        gps.set_cursor(cy, cx);
        gps.set_color(2, 0, true);
        gps.print_string("*");
      }
  if (prepare_countdown > 0 && blink_on(tick) && !pictures) {
    gps.set_cursor(embark_square_y - top, embark_square_x - left);
    gps.set_color(6, 0, true);
    gps.print_string("X");
  }
  // While the map is prepared only the map itself is drawn, without buttons, help or the panel
  // under the mouse.
  if (prepare_countdown >= 1) return;
  // Both labels are 20 characters long, padded where needed, so either one fills the 22-column
  // frame between its borders.
  button(plain_button_frame(), H, R - 69, R - 48, R - 68,
         finder_result < 1 ? "Find embark location" : " Clear find results ");
  // The button is drawn even with nothing to reclaim, but its label is then darkened.
  const bool reclaimable = !data.reclaim_site_ids.empty();
  button(plain_button_frame(), H, R - 46, R - 29, R - 45, "Reclaim/unretire", reclaimable ? 7 : 0, true);
  button(plain_button_frame(), H, R - 27, R, R - 26, "Choose origin civilization");
  help_box(H, M, "Click the map to zoom in and choose your embark location.");
  if (civ_page || reclaim_page || !mouse_on_grid()) return;
  int32_t sx = world_view_x + gps.mouse_column - gps.columns / 2;
  int32_t sy = world_view_y + gps.mouse_row - H / 2;
  if (pictures) {
    // Has to come before the division, which rounds towards zero: a pixel at -5 would otherwise
    // count as column 0.
    if (gps.mouse_pixel_x < 0 || gps.mouse_pixel_y < 0) return;
    // Pictured tiles are 16 pixels wide and the view's centre sits at half the buffer's columns.
    // Pixel 800 in a buffer 120 columns wide, centred on square 40, gives 50 - 60 + 40 = square
    // 30.
    sx = gps.mouse_pixel_x / 16 - gps.world_layer_buffer->columns / 2 + world_view_x;
    sy = gps.mouse_pixel_y / 16 - gps.world_layer_buffer->rows / 2 + world_view_y;
  }
  if (data.in_map(sx, sy)) draw_tile_panel(sx, sy, false);
}

void viewscreen_choose_start_sitest::render_local_view(uint32_t tick, int32_t L, int32_t R)
{
  // Not const, unlike in the world view, because fetching region details takes the world data as
  // changeable.
  world_datast &data = *world.world_data;
  const int32_t H = gps.rows, M = L + (R - L - 89) / 2;
  embark_area_drawingst drawing;
  drawing.flags = 0x28 | (finder_result > 0 ? 0x10 : 0) | (show_cliffs ? 0x40 : 0) | (show_elevation ? 0x80 : 0);
  drawing.centre_x = local_view_x;
  drawing.centre_y = local_view_y;
  if (prepare_countdown > 0) {
    // In the dark half of the blink nothing is marked, so the rectangle vanishes instead of
    // falling back to another one.
    if (blink_on(tick)) drawing.set_mark(embark_x1, embark_x2, embark_y1, embark_y2);
  } else if (placing_embark) {
    // A pending rectangle takes precedence over the one being placed; -1 in pending_x1 means there
    // is none.
    if (pending_x1 != -1) drawing.set_mark(pending_x1, pending_x2, pending_y1, pending_y2);
    else drawing.set_mark(embark_x1, embark_x2, embark_y1, embark_y2);
  }
  drawing.site_id = reclaim_page ? reclaim_site_id : -1;
  drawing.civ_id = civ_page ? plotinfo.civ_id : -1;
  const bool pictures = graphic_map_shown();
  if (pictures) {
    map_draw_paramst params;
    init_view_record(params);
    params.flags = uint32_t(drawing.flags);
    params.centre_x = drawing.centre_x;
    params.centre_y = drawing.centre_y;
    // Stops at the shorter of the two lists, so criteria without a value keep what the record was
    // initialised with.
    for (size_t i = 0; i < finder_values.size() && i < size_t(MAP_FINDER_CRITERIA_COUNT); ++i)
      params.finder_criteria[i] = finder_values[i];
    // The bounds are copied only when something is marked; the drawing's unset ones are -1.
    if (drawing.marked) {
      params.embark_x_min = drawing.mark_x1;
      params.embark_x_max = drawing.mark_x2;
      params.embark_y_min = drawing.mark_y1;
      params.embark_y_max = drawing.mark_y2;
    }
    params.blink_site_id = drawing.site_id;
    draw_region_map(data, gps.world_layer_buffer, drawing.civ_id, params, tick);
    gps.world_layer_buffer->flags |= 1;
  } else {
    draw_embark_area_text(data, drawing, 0, 0, gps.columns, H, tick);
  }
  if (prepare_countdown >= 1) return;
  // The warnings take the place of the buttons, the help and the mouse panel until they are
  // answered. The render method leaves out the placement box on the same condition.
  if (placing_embark && embark_warnings) {
    render_warning_box(L);
    return;
  }
  if (!placing_embark) help_box(H, M, "Click \"Embark\" to place your keepstead.  Right click to zoom out.");
  button(plain_button_frame(), H, R - 50, R - 41, R - 48, placing_embark ? "Abort" : "Embark");
  button(show_elevation ? selected_button_frame() : plain_button_frame(), H, R - 39, R - 22, R - 37, "Show elevation");
  button(show_cliffs ? selected_button_frame() : plain_button_frame(), H, R - 20, R, R - 18, "Show cliffs/grade");
  if (civ_page || reclaim_page || !mouse_on_grid()) return;
  int32_t x = local_view_x + gps.mouse_column - gps.columns / 2;
  int32_t y = local_view_y + gps.mouse_row - H / 2;
  if (pictures) {
    if (gps.mouse_pixel_x < 0 || gps.mouse_pixel_y < 0) return;
    x = gps.mouse_pixel_x / 16 - gps.world_layer_buffer->columns / 2 + local_view_x;
    y = gps.mouse_pixel_y / 16 - gps.world_layer_buffer->rows / 2 + local_view_y;
  }
  // A world square is 16 tiles on a side, so a map 129 squares wide ends at tile 2063. Negative
  // tiles are turned away before the division, which would round -5 to square 0.
  if (x < 0 || y < 0 || x >= 16 * data.width || y >= 16 * data.height) return;
  // The panel is shown only where the square's details can be had. Tile 100 lies in square 6.
  if (get_region_details(data, x / 16, y / 16, false, false)) draw_tile_panel(x, y, true);
}

void viewscreen_choose_start_sitest::render_placement_box(int32_t L)
{
  draw_nineslice(panel_frame(), 0, L, 10, L + 60, 0);
  print_text(1, L + 1, "Click on the map to embark!  Right click to abort.", 7, true);
  // The input never goes below 2, so the shrink buttons stop looking usable
  // there.
  const int32_t most = d_init.max_embark_dim;
  // The arrows are characters of code page 437: up and down change the height, right and left the
  // width. A button looks active only while its step stays within the limits.
  size_button(3, 5, L + 10, L + 11, "\x18", embark_height < most);
  size_button(3, 5, L + 12, L + 13, "\x19", embark_height > 2);
  size_button(6, 6, L + 3, L + 6, "\x1a", embark_width < most);
  size_button(7, 7, L + 3, L + 6, "\x1b", embark_width > 2);
  print_text(4, L + 3, std::to_string(embark_width) + " x " + std::to_string(embark_height), 7, true);
  bool red = false;
  // The verdict sets the colour flag as well as the text, so the call must come before the flag is
  // read. An empty verdict leaves the row blank.
  const std::string verdict = embark_verdict(*this, embark_x1, embark_y1, embark_x2, embark_y2, red);
  if (!verdict.empty()) print_text(9, L + 1, verdict, red ? 4 : 7, true);
}

void viewscreen_choose_start_sitest::render_warning_box(int32_t L)
{
  // The last row must leave room for two rows per warning printed and for the buttons from N - 3
  // on. Three warnings fill rows 1 to 6, so N has to be at least 10. A warning added here needs
  // its rows counted there too.
  const int32_t N = embark_warning_box_last_row(embark_warnings);
  draw_nineslice(panel_frame(), 0, L, N, L + 60, 0);
  int32_t row = 1;
  auto pair = [&](const std::string &first, const char *second) {
    print_text(row, L + 2, first, 6, true);
    print_text(row + 1, L + 2, second, 6, true);
    row += 2;
  };
  // The bounds are inclusive, hence the + 1. The size comes from the pending rectangle, the one
  // waiting to be confirmed.
  const int32_t w = pending_x2 - pending_x1 + 1, h = pending_y2 - pending_y1 + 1;
  const int32_t tiles = w * h;
  const int32_t D = std::max(1, d_init.embark_rect_width * d_init.embark_rect_height);
  // A full 16 x 16 square's worth of tiles, 256, has its own wording. Otherwise the default size
  // decides: with a default of 16 tiles the limit is 1600 / 36 = 44, so 45 tiles are very large.
  if (embark_warnings & EMBARK_WARNING_LARGE)
    pair(tiles == 256            ? "You have selected the largest possible area."
         : tiles > D * 100 / 36  ? "You have selected a very large area."
                                 : "You have selected a large area.",
         "Choose a smaller area if you experience lag.");
  if (embark_warnings & EMBARK_WARNING_NARROW)
    pair(tiles == 1 ? "You have selected the smallest possible area." : "You have selected a narrow area.",
         "It might be difficult to find resources.");
  if (embark_warnings & EMBARK_WARNING_SALT_WATER)
    pair("You have selected an area with salt water.", "It might be very difficult to survive here.");
  // At most one aquifer warning is printed; a heavy one hides a light one when both bits are set.
  if (embark_warnings & EMBARK_WARNING_HEAVY_AQUIFER)
    pair("You have selected an area with a heavy aquifer.", "It might be very difficult to obtain stone here.");
  else if (embark_warnings & EMBARK_WARNING_LIGHT_AQUIFER)
    pair("You have selected an area with a light aquifer.", "Water might need to be pumped out or carried away.");
  if (embark_warnings & EMBARK_WARNING_DYING_CIV)
    pair("Your selected civilization is dead or dying.", "Your stoutlings might assume important positions.");
  if (embark_warnings & EMBARK_WARNING_EVIL)
    pair("You have selected an evil area.", "You may find very unpleasant environs here.");
  if (embark_warnings & EMBARK_WARNING_SAVAGE)
    pair("You have selected a savage area.", "The wildlife might be very dangerous here.");
  if (embark_warnings & EMBARK_WARNING_NECROMANCER)
    pair("You have selected an area near a necromancer's tower.", "You may be invaded very early by powerful foes.");
  draw_button_columns(primary_button_frame(), N - 3, L + 2, L + 12);
  print_text(N - 2, L + 4, "Confirm", 7, true);
  draw_button_columns(danger_button_frame(), N - 3, L + 50, L + 58);
  print_text(N - 2, L + 52, "Abort", 7, true);
}

void viewscreen_choose_start_sitest::render(uint32_t tick)
{
  const world_datast *data = world.world_data;
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t H = gps.rows;
  clear_screen_with_border(nullptr, -1);
  // The map pictures show only on frames that draw them.
  if (gps.world_layer_buffer) gps.world_layer_buffer->flags &= uint8_t(~1u);
  // Both views use the world data without testing it, so this return has to stay ahead of them.
  // Without a map the frame is just the cleared screen, with no menu or help over it.
  if (!data || data->width <= 0) return;
  // From here on the order is the stacking order: each later piece covers the earlier ones, with
  // the help popup on top.
  if (local_view) render_local_view(tick, L, R);
  else render_world_view(tick, L, R);
  if (placing_embark && !embark_warnings && prepare_countdown < 1) render_placement_box(L);
  if (finder_page) render_finder_page(R);
  if (reclaim_page) render_reclaim_page(R);
  if (civ_page) render_civ_page(R);
  // The box shows for only the last five counts of the preparation, while the views drop their
  // buttons for the whole of it.
  if (reclaim_countdown > 0 || (prepare_countdown >= 1 && prepare_countdown <= 5)) {
    // Centres a 20-column box; the 16 characters of text then have two columns free on each side.
    const int32_t A = L + (R - L - 19) / 2;
    draw_nineslice(panel_frame(), H / 2 - 1, A, H / 2 + 1, A + 19, 0);
    print_text(H / 2, A + 2, "Preparing map...", 7, true);
  }
  if (game.game_menu.open) render_game_menu(tick, L, R);
  help_popupst &help = game.main_interface.help_popup;
  if (help.open) help.render();
}
