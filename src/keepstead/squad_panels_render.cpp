// The drawing of the squads screen and its side panels: the squad and soldier
// lists with the order area, the patrol route panel, the burrows to defend
// and the squad uses of a barracks or archery range. The panels share one
// frame and list-row style, and every position matches their input.

#include <algorithm>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/squads_screen.h"
#include "keepstead/symbol_textures.h"
#include "render/interface_icons.h"
#include "screens/list_scroll.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

using ic = interface_icon;

// Takes columns first and rows second, and swaps the pairs for draw_panel_box, which wants the
// rows first.
void side_panel_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2) { draw_panel_box(y1, y2, x1, x2); }

// A row box is three cells high, so callers step by 3 from one entry to the next and the boxes
// touch without overlapping.
void side_list_row(int32_t top, int32_t first, int32_t last)
{
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(TS_BUTTON_RECTANGLE), top, first, top + 2, last, CLEAR_CELL_CHARACTERS);
}

// A name limited by the row's right end: R - L - 15 characters or more are
// cut to R - L - 16, the last three kept becoming dots.
std::string side_panel_name(std::string name, int32_t L, int32_t R)
{
  // With L 10 and R 50, keep is 24: a name of 25 characters or more ends up as 21 letters and
  // three dots. A negative keep leaves the name whole.
  const int32_t keep = R - L - 16;
  if (int32_t(name.size()) >= R - L - 15 && keep >= 0) {
    name.resize(size_t(keep));
    if (keep > 3)
      for (size_t i = name.size() - 3; i < name.size(); ++i) name[i] = '.';
  }
  return name;
}

// Draws the bar for a list of three-row entries. The track starts one row below the list's top and
// ends one row above its bottom: with top 22 and 9 visible entries the list fills rows 22 to 48
// and the track 23 to 47.
void side_scroll_bar(int32_t scroll, int32_t count, int32_t visible, int32_t top, int32_t column, bool dragging)
{
  int32_t mc = -1, mr = -1;
  gps.get_mouse_pos(mc, mr);
  scrollbarst bar;
  bar.clear();
  bar.configure(scroll, 0, count - 1, visible, top + 1, top + 3 * visible - 2);
  scrollbarst::render(bar, mc, mr, column, dragging, 0);
}

// Draws a button three rows high with its label on the middle row. It only draws: a dimmed label
// doesn't stop a click, so the input code has to test the same condition itself.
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
      // The first column takes the filter's first three textures, the last four columns take the
      // name end piece, and the columns between repeat the filter's second three. The end piece is
      // stored column by column: with last 30, column 28 in the third row reads end[1 * 3 + 2],
      // which is end[5].
      gps.set_tile_texture(x == first ? filter[r] : x >= last - 3 ? end[(x - (last - 3)) * 3 + r] : filter[3 + r]);
    }
}

} // namespace

// Draws one of two views in the same frame: the list of existing routes, or the editor for one
// route when panel.editing is set. The list view returns early, so everything after that return
// belongs to the editor.
void render_patrol_route_panel(const squad_route_panelst &panel, int32_t right, uint32_t now)
{
  if (panel.context != 0) return;
  const game_interfacest &gi = game.main_interface;
  // While a routine is the order target, the panel moves 20 columns to the left. With right at 150
  // it spans columns 82 to 122 normally and 62 to 102 for a routine.
  const int32_t shift = gi.routine_order_squad != -1 ? 20 : 0;
  const int32_t x2 = right - 28 - shift, x1 = x2 - 40, y1 = 18, y2 = 52;
  side_panel_frame(x1, x2, y1, y2);
  const plotinfo_waypointsst &routes = plotinfo.waypoints;
  // Nine entries of three rows fill rows 22 to 48, which leaves rows 49 to 51 for the buttons
  // above the frame's bottom at 52. More entries would run into the buttons.
  const int32_t top = y1 + 4, visible = 9;
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  if (!panel.editing) {
    print_text_at(y1 + 2, x1 + 2, "Select or create a route.", 7, true);
    const int32_t count = int32_t(routes.routes.size());
    const bool bar = count > visible;
    // A list that needs a bar gives up two columns on the right, and the bar goes in at R + 1,
    // still inside the frame.
    const int32_t R = bar ? x2 - 4 : x2 - 2;
    // Clamps a stale scroll for drawing without changing the panel. With 12 routes and a scroll of
    // 7 it starts at 3, so entries 3 to 11 fill the window; with fewer than nine the inner value
    // is negative and the start becomes 0.
    const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
    for (int32_t k = first; k < count && k < first + visible; ++k) {
      const int32_t y = top + 3 * (k - first);
      side_list_row(y, x1 + 2, R);
      // A null route still gets its row and icons and loses only the name, so the rows below keep
      // their places.
      if (const patrol_routest *route = routes.routes[size_t(k)]) print_text_at(y + 1, x1 + 2, route->name, 7, true);
      // The two icons sit side by side at the right end, one in columns R - 7 to R - 4 and the
      // other from R - 3 on.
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
  // Shows a default name built from the next route id, so id 4 reads "Route 5", in the id + 1
  // style order_text uses for unnamed routes. It is held back during typing, so an emptied field
  // shows just the cursor. The text is local and panel.name stays empty.
  if (name.empty() && !panel.name_entry) name = "Route " + std::to_string(routes.next_route_id + 1);
  // The cursor shows during the first 500 of every 1000 units of now, which makes it blink.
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
    // Points are numbered by their place in the panel's list, so taking one out renumbers those
    // after it. order_text instead numbers an unnamed point by its id.
    print_text_at(y + 1, x1 + 2, "Point " + std::to_string(k + 1), 7, true);
    draw_sheet_main_icon(int32_t(ic::SQUADS_DISBAND), y, R - 3);
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, R + 1, panel.scroll_drag);
  // A route needs at least two points. With fewer, Confirm stays in place and only its label
  // colour changes.
  const bool ready = count >= 2;
  side_button(x1 + 2, x1 + 12, y2 - 3, x1 + 4, "Confirm", ready ? 2 : 0, true);
  // Back leads to the route list, so it is left out when there are no routes to list.
  if (!routes.routes.empty()) side_button(x2 - 9, x2 - 2, y2 - 3, x2 - 7, "Back", 4, true);
}

// Lists the burrows in panel.burrow_ids with their symbol, name and mark. It uses the same frame
// and routine shift as the route panel, so the two cover the same cells.
void render_defend_burrows_panel(const defend_burrows_panelst &panel, int32_t right)
{
  if (panel.layout_mode != 0) return;
  const game_interfacest &gi = game.main_interface;
  const int32_t shift = gi.routine_order_squad != -1 ? 20 : 0;
  const int32_t x2 = right - 28 - shift, x1 = x2 - 40, y1 = 18, y2 = 52;
  side_panel_frame(x1, x2, y1, y2);
  print_text_at(y1 + 2, x1 + 2, "Select which burrows to defend.", 7, true);
  // Ten entries fill rows 22 to 51, right down to the frame's bottom at 52. There is no room for a
  // button here; order_area draws Confirm and Cancel for this choice.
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
    // The row box is already drawn, so an id whose burrow is gone leaves an empty row and the
    // other entries keep their places.
    if (!burrow) continue;
    // The symbol texture is made the first time the burrow is drawn, and 0 stands for not made
    // yet. The picture index is checked against the picture count first; a burrow with an index
    // out of range is listed without a symbol.
    if (burrow->symbol_texture[0] == 0 && burrow->symbol_picture >= 0 &&
        burrow->symbol_picture < symbol_picture_count())
      burrow->make_symbol_texture();
    if (burrow->symbol_texture[0] != 0) {
      gps.set_cursor(y, x1 + 1);
      gps.fill_layered_rect(burrow->symbol_texture[0], 0, 2, 4, 3, false);
    }
    const std::string name = burrow->name.empty() ? "Burrow " + std::to_string(burrow->id + 1) : burrow->name;
    print_text_at(y + 1, x1 + 8, side_panel_name(name, x1, R), 7, true);
    // chosen runs parallel to burrow_ids. If it is shorter, the entries past its end count as not
    // chosen.
    const bool marked = size_t(k) < panel.chosen.size() && panel.chosen[size_t(k)];
    draw_sheet_main_icon(int32_t(marked ? ic::UNIT_SELECTOR_ASSIGNED : ic::UNIT_SELECTOR_UNASSIGNED), y, R - 3);
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, R + 1, panel.dragging);
}

// Lists squads with toggles for how each one uses the zone. Layout mode 0 offers all four uses and
// mode 1 only training; other modes draw nothing.
void render_training_space_panel(const training_space_panelst &panel, int32_t left, int32_t right)
{
  if (panel.layout_mode != 0 && panel.layout_mode != 1) return;
  const game_interfacest &gi = game.main_interface;
  const bool at_left = gi.zone_panel_on_left != 0;
  // The panel leaves room for the zone panel on whichever side that one is. With left 0 and right
  // 160 it spans columns 46 to 128 when the zone panel is on the left, and 4 to 88 otherwise.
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
  // The table's order is the order of drawing from the right edge inwards: with all four offered,
  // bit 8 is at E - 4, bit 4 at E - 8, bit 2 at E - 12 and bit 1 at E - 16. Reordering the entries
  // moves the icons.
  static const usest USES[4] = {
      {8u, ic::ZONE_SQUAD_SQUAD_EQ_ACTIVE, ic::ZONE_SQUAD_SQUAD_EQ_INACTIVE, 352},
      {4u, ic::ZONE_SQUAD_INDIV_EQ_ACTIVE, ic::ZONE_SQUAD_INDIV_EQ_INACTIVE, 351},
      {2u, ic::ZONE_SQUAD_TRAIN_ACTIVE, ic::ZONE_SQUAD_TRAIN_INACTIVE, 350},
      {1u, ic::ZONE_SQUAD_SLEEP_ACTIVE, ic::ZONE_SQUAD_SLEEP_INACTIVE, 349},
  };
  // 15 is all four bits of USES together, and 2 is the training bit alone.
  const uint32_t offered = panel.layout_mode == 0 ? 15u : 2u;
  for (int32_t k = first; k < count && k < first + visible; ++k) {
    const int32_t y = top + 3 * (k - first);
    const int32_t at = id_vector_search(world.squads, panel.squad_ids[size_t(k)]);
    // A squad that is gone leaves its three rows blank, so the entries below don't move up.
    if (at < 0) continue;
    const squadst &squad = *world.squads[size_t(at)];
    draw_picture_slot_frame(TS_BUTTON_PICTURE_BOX, TS_BUTTON_RECTANGLE, x1 + 1, y, E);
    std::string name = squad.alias;
    if (name.empty()) squad.name.get_translated_name(name, true, false);
    print_text_at(y + 1, x1 + 8, side_panel_name(name, x1, E), 7, true);
    std::vector<squad_roomst> rooms;
    list_squad_rooms(squad.id, rooms);
    // A squad with no room entry for this zone keeps flags at 0, and all its icons are drawn
    // inactive.
    int32_t flags = 0;
    for (const squad_roomst &room : rooms)
      if (room.building_id == panel.zone_id) flags = room.flags;
    int32_t column = E - 4;
    for (const usest &use : USES) {
      if (!(offered & use.bit)) continue;
      draw_sheet_main_icon(int32_t((uint32_t(flags) & use.bit) ? use.on : use.off), y, column);
      register_button_help(game.main_interface, mouse_col, mouse_row, column, column + 3, y, y + 2, use.help, column, y,
                           PANEL_GUARD_NONE);
      // The column moves only after an icon is drawn. A use that isn't offered leaves no gap, so
      // in mode 1 the training icon sits at E - 4 rather than E - 12.
      column -= 4;
    }
  }
  if (bar) side_scroll_bar(panel.scroll, count, visible, top, E + 1, panel.dragging);
}

namespace {

// A name in the columns from `start` to `R`: as long as the space or longer,
// it loses a leading "The " and then is cut to one less than the space, its
// last three characters becoming dots.
std::string fit_text(std::string text, int32_t start, int32_t R)
{
  // Both end columns count, so start 10 and R 20 give 11 cells, and a text of exactly 11
  // characters is already treated as too long.
  const int32_t space = R - start + 1;
  // Dropping the article may be enough: with a space of 14, "The Iron Hammers" has 16 characters
  // and becomes "Iron Hammers" with 12, which fits uncut.
  if (int32_t(text.size()) >= space && text.size() > 4 && (text.rfind("The ", 0) == 0 || text.rfind("the ", 0) == 0))
    text.erase(0, 4);
  // With a space of 11, a text of 15 characters is cut to 10: seven letters and three dots.
  if (int32_t(text.size()) >= space && space > 0) {
    text.resize(size_t(space - 1));
    if (text.size() > 3)
      for (size_t i = text.size() - 3; i < text.size(); ++i) text[i] = '.';
  }
  return text;
}

// An id that matches no burrow gets the same numbered name as an unnamed burrow, so the caller
// always has something to print.
std::string burrow_name(int32_t id)
{
  for (const burrowst *b : plotinfo.burrows.list)
    if (b && b->id == id) return b->name.empty() ? "Burrow " + std::to_string(id + 1) : b->name;
  return "Burrow " + std::to_string(id + 1);
}

// One line naming what an order tells the soldiers.
std::string order_text(const squad_orderst &order)
{
  const plotinfo_waypointsst &routes = plotinfo.waypoints;
  // The type picks the cast in each case, so get_type must agree with the object's real class.
  switch (order.get_type()) {
    case SQUAD_ORDER_MOVE: {
      const int32_t point = static_cast<const squad_order_movest &>(order).point_id;
      // A negative point id marks a station on a plain map tile, as squad_station_click makes it.
      // That order and one whose point no longer exists both read just "Station".
      const int32_t at = point < 0 ? -1 : id_vector_search(routes.points, point);
      if (at < 0) return "Station";
      const patrol_pointst &p = *routes.points[size_t(at)];
      return "Station at " + (p.name.empty() ? "Point " + std::to_string(p.id + 1) : p.name);
    }
    case SQUAD_ORDER_KILL_LIST: return "Kill";
    case SQUAD_ORDER_DEFEND_BURROWS: {
      const auto &burrows = static_cast<const squad_order_defend_burrowsst &>(order).burrows;
      if (burrows.empty()) return "Defend ";
      // Only the first burrow is named; " etc." stands for the rest.
      return "Defend " + burrow_name(burrows[0]) + (burrows.size() > 1 ? " etc." : "");
    }
    case SQUAD_ORDER_PATROL_ROUTE: {
      const int32_t id = static_cast<const squad_order_patrol_routest &>(order).route_id;
      const int32_t at = id_vector_search(routes.routes, id);
      // When the route has been removed, the line keeps the verb and leaves out the name.
      if (at < 0) return "Patrol ";
      const patrol_routest &route = *routes.routes[size_t(at)];
      return "Patrol " + (route.name.empty() ? "Route " + std::to_string(route.id + 1) : route.name);
    }
    case SQUAD_ORDER_TRAIN: return "Train";
    default: return "Squad Order";
  }
}

void print_order(int32_t row, int32_t col, const squad_orderst &order, int32_t R)
{
  // Kill orders are printed in colour 4 and all others in colour 2, so an attack stands out in the
  // list.
  const bool kill = order.get_type() == SQUAD_ORDER_KILL_LIST;
  print_text_at(row, col, fit_text(order_text(order), col, R), kill ? 4 : 2, true);
}

std::string squad_title(const squadst &squad)
{
  std::string name = squad.alias;
  if (name.empty()) squad.name.get_translated_name(name, true, false);
  return name;
}

// Fills the area at row B according to what the player is doing. The choosing modes are tested in
// turn and the first one set draws its controls and returns; the hint or the order buttons appear
// only when none is set.
void order_area(const squads_panelst &panel, const squads_screen_layoutst &l, int32_t mouse_col, int32_t mouse_row)
{
  game_interfacest &gi = game.main_interface;
  const int32_t B = l.B, x0 = l.x0, W = l.W;
  const auto cancel = [&] { side_button(W - 11, W - 2, B, W - 9, "Cancel", 7, true); };
  if (panel.squads_choosing_targets) {
    const bool any = !panel.picked_target_ids.empty();
    side_button(x0, x0 + 10, B, x0 + 2, "Confirm", any ? 2 : 0, true);
    cancel();
    const bool rect = panel.target_pick_rectangle != 0;
    // The two icons show one setting: exactly one of them is drawn active, depending on whether
    // targets are picked by click or by rectangle.
    draw_sheet_main_icon(int32_t(rect ? ic::BUTTON_CLICK_INACTIVE : ic::BUTTON_CLICK_ACTIVE), B + 3, x0);
    draw_sheet_main_icon(int32_t(rect ? ic::BUTTON_PAINT_RECTANGLE_ACTIVE : ic::BUTTON_PAINT_RECTANGLE_INACTIVE), B + 3,
                         x0 + 4);
    const size_t n = panel.picked_target_ids.size();
    if (n == 0) print_text_at(B + 4, W - 16, "No target", 7, false);
    else print_text_at(B + 4, W - 16, std::to_string(n) + " target" + (n > 1 ? "s" : ""), 7, true);
    return;
  }
  if (panel.squads_choosing_burrows) {
    bool any = false;
    // Confirm depends on the marks made in the burrow panel, which are kept there and not in the
    // squads panel.
    for (bool c : gi.defend_burrows_panel.chosen) any = any || c;
    side_button(x0, x0 + 10, B, x0 + 2, "Confirm", any ? 2 : 0, true);
    cancel();
    return;
  }
  if (panel.squads_choosing_move) {
    cancel();
    print_text_at(B + 4, x0, "Move: click on the map.", 7, true);
    return;
  }
  // Only Cancel is drawn here, because the route list and its buttons belong to
  // render_patrol_route_panel.
  if (panel.squads_choosing_route) {
    cancel();
    return;
  }
  if (!squads_screen_has_target(gi)) {
    const char *hint[4] = {"Select a squad or squad", "member to give orders,", "change equipment, and",
                           "assign schedules."};
    for (int32_t i = 0; i < 4; ++i) print_text_at(B + i, x0, hint[i], 7, true);
    return;
  }
  // ICONS and HELP are both indexed by the button number that squads_order_button_shown takes, so
  // all three must keep the same order.
  static const ic ICONS[SQUADS_BUTTON_COUNT] = {ic::SQUADS_KILL_ORDER,           ic::SQUADS_MOVE_ORDER,
                                                ic::SQUADS_PATROL_ORDER,         ic::SQUADS_DEFEND_BURROW_ORDER,
                                                ic::SQUADS_TRAIN_ORDER,          ic::SQUADS_CANCEL_ORDER};
  static const int32_t HELP[SQUADS_BUTTON_COUNT] = {339, 338, 340, 341, 342, 343};
  for (int32_t b = 0; b < SQUADS_BUTTON_COUNT; ++b) {
    if (!squads_order_button_shown(gi, b)) continue;
    // The column comes from the button's number, not from a count of those drawn, so a hidden
    // button leaves a gap and the others stay where they are.
    const int32_t c = x0 + 4 * b;
    draw_sheet_main_icon(int32_t(ICONS[b]), B, c);
    register_button_help(gi, mouse_col, mouse_row, c, c + 4, B, B + 2, HELP[b], c, B, PANEL_GUARD_NONE);
  }
}

}  // namespace

// Draws the frame, then one of two lists, squads or the soldiers of one squad, and last the order
// area. A routine target shows no list and no scroll bar.
void render_squads_screen(const squads_panelst &panel, uint32_t now, int32_t L, int32_t R)
{
  (void)now;
  (void)L;
  game_interfacest &gi = game.main_interface;
  // Positions, list size and bar all come from this one layout. A change to the geometry belongs
  // there and not in the numbers below.
  const squads_screen_layoutst l = squads_screen_layoutst::at(panel, gi, R, gps.rows);
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  side_panel_frame(l.frame_left, l.W, 18, l.H - 4);
  const int32_t x0 = l.x0;
  const int32_t first = std::max(0, std::min(panel.scroll, l.count - l.visible));
  if (gi.routine_order_squad != -1) {
    // The routine's own list belongs to the schedules; only the orders here.
  } else if (panel.member_squad == -1) {
    for (int32_t k = first; k < l.count && k < first + l.visible; ++k) {
      // Each squad takes a box of six rows: with first_row 22 the second squad starts at row 28.
      const int32_t r = l.first_row + 6 * (k - first);
      const int32_t at = id_vector_search(world.squads, panel.squad_ids[size_t(k)]);
      if (at < 0) continue;
      const squadst &squad = *world.squads[size_t(at)];
      draw_panel_box(r, r + 5, x0, l.R);
      draw_sheet_main_icon(int32_t(ic::SQUADS_POSITIONS), r, x0 + 8);
      register_button_help(gi, mouse_col, mouse_row, x0 + 8, x0 + 12, r, r + 2, 336, x0 + 8, r, PANEL_GUARD_NONE);
      const bool selected = size_t(k) < panel.squad_selected.size() && panel.squad_selected[size_t(k)];
      draw_sheet_main_icon(int32_t(selected ? ic::SQUADS_SELECTED : ic::SQUADS_NOT_SELECTED), r, l.R - 3);
      print_text_at(r + 3, x0, fit_text(squad_title(squad), x0, l.R), 7, true);
      // One source for the squad's own orders, one for each position with its own.
      const squad_orderst *only = squad.orders.empty() ? nullptr : squad.orders.front();
      int32_t sources = squad.orders.empty() ? 0 : 1;
      for (const squad_positionst *p : squad.positions)
        if (p && !p->orders.empty()) {
          // only is set here just when this position is the first source found. Two positions with
          // their own orders and none on the squad make 2 and print "Multiple orders"; a squad
          // with three orders of its own still counts as 1 and shows the first.
          if (++sources == 1) only = p->orders.front();
        }
      if (sources == 0) print_text_at(r + 4, x0, "No special orders", 7, false);
      else if (sources > 1) print_text_at(r + 4, x0, "Multiple orders", 2, true);
      else if (only) print_order(r + 4, x0, *only, l.R);
    }
  } else {
    // member_squad is an index into squad_ids. An index past the end, or a squad that is gone,
    // gives -1, and then neither the soldiers nor the back button are drawn.
    const int32_t at = size_t(panel.member_squad) < panel.squad_ids.size()
                           ? id_vector_search(world.squads, panel.squad_ids[size_t(panel.member_squad)])
                           : -1;
    if (at >= 0) {
      const squadst &squad = *world.squads[size_t(at)];
      side_button(l.W - 19, l.W - 2, 20, l.W - 17, "Back to squads", 2, true);
      route_name_box(23, x0, l.W - 2);
      print_text_at(24, x0 + 1, fit_text(squad_title(squad), x0 + 1, l.W - 2), 7, true);
      // k counts occupied positions only, so it differs from p once a position is empty: with
      // position 1 vacant, position 2 is the second row. It also has to advance for soldiers
      // outside the window, or scrolling would never reach the later ones.
      int32_t k = 0;
      for (size_t p = 0; p < squad.positions.size(); ++p) {
        const squad_positionst *position = squad.positions[p];
        if (!position || position->occupant == -1) continue;
        if (k >= first && k < first + l.visible) {
          const int32_t r = l.first_row + 3 * (k - first);
          side_list_row(r, x0, l.R);
          // Stays as the name when the occupant has no historical figure.
          std::string name = "Soldier";
          if (const history_figurest *figure = world.history.find_figure(position->occupant))
            figure->name.get_translated_name(name, true, false);
          print_text_at(r + 1, x0 + 5, fit_text(name, x0 + 5, l.R - 4), 7, true);
          // Shows only the first order held by the position itself; an order given to the whole
          // squad appears in the squad list instead.
          if (!position->orders.empty() && position->orders.front())
            print_order(r + 2, x0 + 5, *position->orders.front(), l.R - 4);
          // The selection is kept by occupant, not by row, and must be sorted for this search.
          const bool selected = std::binary_search(panel.members_selected.begin(), panel.members_selected.end(),
                                                   position->occupant);
          draw_sheet_main_icon(int32_t(selected ? ic::SQUADS_SELECTED : ic::SQUADS_NOT_SELECTED), r, l.R - 3);
        }
        ++k;
      }
    }
  }
  if (l.bar && gi.routine_order_squad == -1) {
    // The panel is const here, so the scroll object is built on local copies.
    int32_t scroll = panel.scroll;
    bool dragging = panel.scroll_drag;
    // The track is one row shorter than the list at each end, as in side_scroll_bar, but uses the
    // layout's row height because squads and soldiers take different numbers of rows.
    list_scrollst{scroll, dragging, l.count, l.visible, l.first_row + 1, l.first_row + l.row_height * l.visible - 2}
        .render(l.R + 1);
  }
  // Runs for all targets, a routine included, since orders are picked here in each case.
  order_area(panel, l, mouse_col, mouse_row);
}
