// The drawing of the squads screen's side panels: the patrol route panel, the
// burrows to defend and the squad uses of a barracks or archery range. The
// three share one frame and list-row style, and every position matches
// their input.

#include <algorithm>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/squad.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/symbol_textures.h"
#include "render/interface_icons.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

using ic = interface_icon;

void side_panel_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2) { draw_panel_box(y1, y2, x1, x2); }

void side_list_row(int32_t top, int32_t first, int32_t last)
{
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(TS_BUTTON_RECTANGLE), top, first, top + 2, last, CLEAR_CELL_CHARACTERS);
}

// A name limited by the row's right end: R - L - 15 characters or more are
// cut to R - L - 16, the last three kept becoming dots.
std::string side_panel_name(std::string name, int32_t L, int32_t R)
{
  const int32_t keep = R - L - 16;
  if (int32_t(name.size()) >= R - L - 15 && keep >= 0) {
    name.resize(size_t(keep));
    if (keep > 3)
      for (size_t i = name.size() - 3; i < name.size(); ++i) name[i] = '.';
  }
  return name;
}

void side_scroll_bar(int32_t scroll, int32_t count, int32_t visible, int32_t top, int32_t column, bool dragging)
{
  int32_t mc = -1, mr = -1;
  gps.get_mouse_pos(mc, mr);
  scrollbarst bar;
  bar.clear();
  bar.configure(scroll, 0, count - 1, visible, top + 1, top + 3 * visible - 2);
  scrollbarst::render(bar, mc, mr, column, dragging, 0);
}

void side_button(int32_t first, int32_t last, int32_t top, int32_t label_col, const char *label, int8_t fg, bool bright)
{
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE), top, first, top + 2, last,
                            CLEAR_CELL_CHARACTERS);
  print_text_at(top + 1, label_col, label, fg, bright);
}

void route_name_box(int32_t top, int32_t first, int32_t last)
{
  const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
  const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t x = first; x <= last; ++x) {
      gps.set_cursor(top + r, x);
      gps.set_color(7, 0, true);
      gps.put_char(' ', 0);
      gps.set_tile_texture(x == first ? filter[r] : x >= last - 3 ? end[(x - (last - 3)) * 3 + r] : filter[3 + r]);
    }
}

} // namespace

void render_patrol_route_panel(const squad_route_panelst &panel, int32_t right, uint32_t now)
{
  if (panel.context != 0) return;
  const game_interfacest &gi = game.main_interface;
  const int32_t shift = gi.routine_order_squad != -1 ? 20 : 0;
  const int32_t x2 = right - 28 - shift, x1 = x2 - 40, y1 = 18, y2 = 52;
  side_panel_frame(x1, x2, y1, y2);
  const plotinfo_waypointsst &routes = plotinfo.waypoints;
  const int32_t top = y1 + 4, visible = 9;
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  if (!panel.editing) {
    print_text_at(y1 + 2, x1 + 2, "Select or create a route.", 7, true);
    const int32_t count = int32_t(routes.routes.size());
    const bool bar = count > visible;
    const int32_t R = bar ? x2 - 4 : x2 - 2;
    const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
    for (int32_t k = first; k < count && k < first + visible; ++k) {
      const int32_t y = top + 3 * (k - first);
      side_list_row(y, x1 + 2, R);
      if (const patrol_routest *route = routes.routes[size_t(k)]) print_text_at(y + 1, x1 + 2, route->name, 7, true);
      draw_sheet_main_icon(int32_t(ic::SQUADS_INSPECT), y, R - 7);
      register_button_help(game.main_interface, mouse_col, mouse_row, R - 7, R - 4, y, y + 2, 345, R - 7, y,
                           PANEL_GUARD_NONE);
      draw_sheet_main_icon(int32_t(ic::SQUADS_DISBAND), y, R - 3);
    }
    if (bar) side_scroll_bar(panel.scroll, count, visible, top, R + 1, panel.scroll_drag);
    side_button(x1 + 2, x2 - 2, y2 - 3, x1 + 4, "Create new route", 2, true);
    return;
  }
  route_name_box(y1 + 1, x1 + 2, x2 - 2);
  std::string name = panel.name;
  if (name.empty() && !panel.name_entry) name = "Route " + std::to_string(routes.next_route_id + 1);
  if (panel.name_entry && now % 1000 < 500) name += "_";
  print_text_at(y1 + 2, x1 + 3, name, 7, true);
  const int32_t count = panel.points.size();
  if (count == 0) print_text_at(y1 + 5, x1 + 2, "Click the map to add points.", 7, true);
  const bool bar = count > visible;
  const int32_t R = bar ? x2 - 4 : x2 - 2;
  const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
  for (int32_t k = first; k < count && k < first + visible; ++k) {
    const int32_t y = top + 3 * (k - first);
    side_list_row(y, x1 + 2, R);
    print_text_at(y + 1, x1 + 2, "Point " + std::to_string(k + 1), 7, true);
    draw_sheet_main_icon(int32_t(ic::SQUADS_DISBAND), y, R - 3);
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, R + 1, panel.scroll_drag);
  const bool ready = count >= 2;
  side_button(x1 + 2, x1 + 12, y2 - 3, x1 + 4, "Confirm", ready ? 2 : 0, true);
  if (!routes.routes.empty()) side_button(x2 - 9, x2 - 2, y2 - 3, x2 - 7, "Back", 4, true);
}

void render_defend_burrows_panel(const defend_burrows_panelst &panel, int32_t right)
{
  if (panel.layout_mode != 0) return;
  const game_interfacest &gi = game.main_interface;
  const int32_t shift = gi.routine_order_squad != -1 ? 20 : 0;
  const int32_t x2 = right - 28 - shift, x1 = x2 - 40, y1 = 18, y2 = 52;
  side_panel_frame(x1, x2, y1, y2);
  print_text_at(y1 + 2, x1 + 2, "Select which burrows to defend.", 7, true);
  const int32_t count = int32_t(panel.burrow_ids.size()), visible = 10, top = y1 + 4;
  const bool bar = count > visible;
  const int32_t R = bar ? x2 - 3 : x2 - 1;
  const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
  for (int32_t k = first; k < count && k < first + visible; ++k) {
    const int32_t y = top + 3 * (k - first);
    side_list_row(y, x1 + 1, R);
    burrowst *burrow = nullptr;
    for (burrowst *b : plotinfo.burrows.list)
      if (b && b->id == panel.burrow_ids[size_t(k)]) burrow = b;
    if (!burrow) continue;
    if (burrow->symbol_texture[0] == 0 && burrow->symbol_picture >= 0 &&
        burrow->symbol_picture < symbol_picture_count())
      burrow->make_symbol_texture();
    if (burrow->symbol_texture[0] != 0) {
      gps.set_cursor(y, x1 + 1);
      gps.fill_layered_rect(burrow->symbol_texture[0], 0, 2, 4, 3, false);
    }
    const std::string name = burrow->name.empty() ? "Burrow " + std::to_string(burrow->id + 1) : burrow->name;
    print_text_at(y + 1, x1 + 8, side_panel_name(name, x1, R), 7, true);
    const bool marked = size_t(k) < panel.chosen.size() && panel.chosen[size_t(k)];
    draw_sheet_main_icon(int32_t(marked ? ic::UNIT_SELECTOR_ASSIGNED : ic::UNIT_SELECTOR_UNASSIGNED), y, R - 3);
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, R + 1, panel.dragging);
}

void render_training_space_panel(const training_space_panelst &panel, int32_t left, int32_t right)
{
  if (panel.layout_mode != 0 && panel.layout_mode != 1) return;
  const game_interfacest &gi = game.main_interface;
  const bool at_left = gi.zone_panel_on_left != 0;
  const int32_t x1 = at_left ? left + 46 : left + 4, x2 = at_left ? right - 32 : right - 72, y1 = 4, y2 = 38;
  side_panel_frame(x1, x2, y1, y2);
  print_text_at(y1 + 2, x1 + 2,
                panel.layout_mode == 0 ? "Select how squads will use this space." : "Select the squads to train here.",
                7, true);
  const int32_t count = int32_t(panel.squad_ids.size()), visible = 10, top = y1 + 4;
  const bool bar = count > visible;
  const int32_t E = bar ? x2 - 3 : x2 - 1;
  const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  struct usest {
    uint32_t bit;
    ic on, off;
    int32_t help;
  };
  static const usest USES[4] = {
      {8u, ic::ZONE_SQUAD_SQUAD_EQ_ACTIVE, ic::ZONE_SQUAD_SQUAD_EQ_INACTIVE, 352},
      {4u, ic::ZONE_SQUAD_INDIV_EQ_ACTIVE, ic::ZONE_SQUAD_INDIV_EQ_INACTIVE, 351},
      {2u, ic::ZONE_SQUAD_TRAIN_ACTIVE, ic::ZONE_SQUAD_TRAIN_INACTIVE, 350},
      {1u, ic::ZONE_SQUAD_SLEEP_ACTIVE, ic::ZONE_SQUAD_SLEEP_INACTIVE, 349},
  };
  const uint32_t offered = panel.layout_mode == 0 ? 15u : 2u;
  for (int32_t k = first; k < count && k < first + visible; ++k) {
    const int32_t y = top + 3 * (k - first);
    const int32_t at = id_vector_search(world.squads, panel.squad_ids[size_t(k)]);
    if (at < 0) continue;
    const squadst &squad = *world.squads[size_t(at)];
    draw_picture_slot_frame(TS_BUTTON_PICTURE_BOX, TS_BUTTON_RECTANGLE, x1 + 1, y, E);
    std::string name = squad.alias;
    if (name.empty()) squad.name.get_translated_name(name, true, false);
    print_text_at(y + 1, x1 + 8, side_panel_name(name, x1, E), 7, true);
    std::vector<squad_roomst> rooms;
    list_squad_rooms(squad.id, rooms);
    int32_t flags = 0;
    for (const squad_roomst &room : rooms)
      if (room.building_id == panel.zone_id) flags = room.flags;
    int32_t column = E - 4;
    for (const usest &use : USES) {
      if (!(offered & use.bit)) continue;
      draw_sheet_main_icon(int32_t((uint32_t(flags) & use.bit) ? use.on : use.off), y, column);
      register_button_help(game.main_interface, mouse_col, mouse_row, column, column + 3, y, y + 2, use.help, column, y,
                           PANEL_GUARD_NONE);
      column -= 4;
    }
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, E + 1, panel.dragging);
}
