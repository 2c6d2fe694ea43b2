// The drawing of the hauling stop conditions panel and the route vehicle
// choice, at the positions their input tests.

#include <algorithm>
#include <string>

#include "keepstead/game.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/hauling_route_panel.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/sheet_elements.h"
#include "objects/item.h"
#include "render/interface_icons.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "units/hauling_departures.h"
#include "units/vehicle.h"
#include "world/calendar.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

using ic = interface_icon;

// Draws the stop conditions panel and the vehicle choice panel from the same panel state, routes
// and stops that the input code edits. Each render function finds its route by id, closes the
// panel if the target is gone, then lays out the box, the visible page of the list and, for a list
// longer than a page, a scroll bar. The layout numbers are worked out here separately from the
// input code, so the two must be changed together. The condition summary turns a rule's values
// into the sentence shown above its buttons.
void hauling_icon(ic kind, int32_t row, int32_t column) { draw_sheet_main_icon(int32_t(kind), row, column); }

void hauling_scroll_bar(int32_t position, int32_t count, int32_t page, int32_t top, int32_t bottom, int32_t column,
                        bool dragging)
{
  int32_t mc = -1, mr = -1;
  gps.get_mouse_pos(mc, mr);
  scrollbarst bar;
  bar.clear();
  // Positions run from 0 to count - 1, and the page length is passed along with them.
  bar.configure(position, 0, count - 1, page, top, bottom);
  scrollbarst::render(bar, mc, mr, column, dragging, 0);
}

// Text ending at column `last`.
void print_right_aligned(int32_t row, int32_t last, const std::string &text)
{
  // Six characters ending at column 20 start at 20 - 6 + 1 = 15.
  print_text_at(row, last - int32_t(text.size()) + 1, text, 7, true);
}

hauling_stopst *stop_with_id(hauling_routest &route, int32_t id)
{
  for (hauling_stopst *stop : route.stops)
    if (stop && stop->id == id) return stop;
  return nullptr;
}

// Returns the first route in list order that holds the vehicle, or null when it serves none.
const hauling_routest *route_serving(int32_t vehicle_id)
{
  for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list)
    if (const auto *route = dynamic_cast<const hauling_routest *>(record))
      if (std::find(route->first_ids.begin(), route->first_ids.end(), vehicle_id) != route->first_ids.end())
        return route;
  return nullptr;
}

} // namespace

// Builds the sentence in the order movement, direction, delay, fill test. Mode 0, direction 2, two
// days, bit 0 clear and 75 percent of any items give "Push off east in 2 days when at least 75% of
// any items".
std::string stop_condition_summary(const hauling_stop_rulest &rule)
{
  static const char *const MODES[3] = {"Push off", "Ride", "Guide"};
  static const char *const DIRECTIONS[4] = {"north", "south", "east", "west"};
  const int32_t *v = rule.values;
  // Mode and direction are clamped before they index the word tables, so a value out of range
  // shows the nearest word instead of reading past the table.
  std::string out = MODES[std::clamp(v[HAULING_RULE_MODE], 0, 2)];
  out += ' ';
  out += DIRECTIONS[std::clamp(v[HAULING_RULE_DIRECTION], 0, 3)];
  // Whole days only: a delay shorter than one day reads as "immediately".
  const int32_t days = v[HAULING_RULE_TIME] / TICKS_PER_DAY;
  out += days == 0 ? " immediately" : days == 1 ? " in 1 day" : " in " + std::to_string(days) + " days";
  const bool at_most = (v[HAULING_RULE_FLAGS] & 1) != 0;
  const std::string items =
      std::string(" of ") + ((v[HAULING_RULE_FLAGS] & STOP_CONDITION_DESIRED_ITEMS) ? "desired items" : "any items");
  const int32_t percent = v[HAULING_RULE_PERCENT];
  // The ends of the range get their own words: at most 0 percent means empty, while at least 0
  // percent holds for any load. At 100 percent it is the other way round, "at least" meaning full
  // and "at most" holding for any load.
  if (percent <= 0) {
    out += at_most ? " when empty" + items : " always (at least 0%)";
  } else if (percent >= 100) {
    out += at_most ? " always (at most 100%)" : " when full" + items;
  } else {
    out += std::string(" when ") + (at_most ? "at most" : "at least") + " " + std::to_string(percent) + "%" + items;
  }
  return out;
}

void render_stop_conditions_panel(int32_t left, int32_t right)
{
  hauling_stop_conditions_panelst &panel = game.main_interface.hauling_stop_conditions_panel;
  hauling_routest *route = find_hauling_route(panel.route_id);
  hauling_stopst *stop = route ? stop_with_id(*route, panel.stop_id) : nullptr;
  if (!stop) {
    // Closing here also covers a stop removed while the panel was open, since the input code
    // leaves such a panel open until the player leaves it.
    panel.open = 0;
    gps.request_redraw(2);
    return;
  }
  const int32_t L = left + 60, R = right - 32, T = 4, B = 38, H = L + 2;
  draw_panel_box(T, B, L, R);
  print_text_at(T + 2, H, "Set conditions for " + hauling_stop_label(*stop) + ".", 7, true);
  print_text_at(T + 3, H, "(Vehicle moved to next stop if any condition triggered.)", 7, true);
  hauling_icon(ic::HAULING_STOP_CONDITIONS_NEW, T + 5, H);
  draw_panel_box(T + 1, T + 3, R - 14, R - 2);
  print_text_at(T + 2, R - 12, "Done", 7, true);

  const int32_t count = int32_t(stop->rules.size());
  // Comes to (37 - 13 + 1) / 7 = 3 and has to equal CONDITION_LIST_VISIBLE, or clicks would land
  // on other conditions than those drawn.
  const int32_t P = (B - 1 - (T + 9) + 1) / 7;
  const bool bar = count > P;
  const int32_t E = bar ? R - 4 : R - 2;
  // Limits only what is drawn and leaves panel.scroll alone: 5 conditions at scroll 9 start from
  // 2, and a list shorter than a page starts from 0.
  const int32_t first = std::max(0, std::min(panel.scroll, count - P));
  for (int32_t i = first; i < count && i < first + P; ++i) {
    // The three boxes start at rows 13, 20 and 27.
    const int32_t Y = T + 9 + 7 * (i - first);
    const hauling_stop_rulest &rule = stop->rules[size_t(i)];
    const int32_t *v = rule.values;
    draw_panel_box(Y, Y + 6, H, E);
    print_text_at(Y + 1, H, stop_condition_summary(rule), 7, true);
    hauling_icon(ic::HAULING_STOP_CONDITIONS_INCREASE, Y + 3, H);
    const int32_t days = v[HAULING_RULE_TIME] / TICKS_PER_DAY;
    // The day count ends at a fixed column, so it stays beside the decrease button as its number
    // of digits changes.
    print_right_aligned(Y + 4, H + 10, days == 1 ? "1 day" : std::to_string(days) + " days");
    hauling_icon(ic::HAULING_STOP_CONDITIONS_DECREASE, Y + 3, H + 12);
    const ic modes[3] = {ic::HAULING_STOP_CONDITIONS_PUSH_OFF, ic::HAULING_STOP_CONDITIONS_RIDE,
                         ic::HAULING_STOP_CONDITIONS_GUIDE};
    // The icon shows the current mode, and a click on it moves on to the next; the direction and
    // the two flag buttons work the same way.
    hauling_icon(modes[std::clamp(v[HAULING_RULE_MODE], 0, 2)], Y + 3, H + 17);
    const ic directions[4] = {ic::HAULING_STOP_CONDITIONS_N, ic::HAULING_STOP_CONDITIONS_S,
                              ic::HAULING_STOP_CONDITIONS_E, ic::HAULING_STOP_CONDITIONS_W};
    hauling_icon(directions[std::clamp(v[HAULING_RULE_DIRECTION], 0, 3)], Y + 3, H + 21);
    hauling_icon((v[HAULING_RULE_FLAGS] & 1) ? ic::HAULING_STOP_CONDITIONS_AT_MOST : ic::HAULING_STOP_CONDITIONS_AT_LEAST,
                 Y + 3, H + 30);
    hauling_icon(ic::HAULING_STOP_CONDITIONS_INCREASE, Y + 3, H + 34);
    print_right_aligned(Y + 4, H + 42, std::to_string(v[HAULING_RULE_PERCENT]) + "%");
    hauling_icon(ic::HAULING_STOP_CONDITIONS_DECREASE, Y + 3, H + 44);
    hauling_icon((v[HAULING_RULE_FLAGS] & STOP_CONDITION_DESIRED_ITEMS) ? ic::HAULING_STOP_CONDITIONS_DESIRED_ITEMS
                                                                         : ic::HAULING_STOP_CONDITIONS_ANY_ITEMS,
                 Y + 3, H + 48);
    // Placed from the right edge of the box, so it moves with E when the scroll bar appears.
    hauling_icon(ic::HAULING_STOP_CONDITIONS_DELETE, Y, E - 4);
  }
  // The bar spans rows 14 to 32, the same as the track in condition_list.
  if (bar) hauling_scroll_bar(panel.scroll, count, P, T + 10, T + 7 * P + 7, E + 1, panel.scroll_drag);
}

void render_vehicle_choice_panel(int32_t left, int32_t right, uint32_t now)
{
  vehicle_choice_panelst &panel = game.main_interface.vehicle_choice_panel;
  const hauling_routest *route = find_hauling_route(panel.route_id);
  if (!route) {
    panel.open = 0;
    gps.request_redraw(2);
    return;
  }
  const int32_t L = left + 60, R = right - 32, T = 4, B = 38;
  draw_panel_box(T, B, L, R);
  const int32_t count = int32_t(panel.candidates.size());
  if (count == 0) {
    print_text_at(T + 2, L + 2, "You have no vehicles.", 7, true);
    return;
  }
  print_text_at(T + 2, L + 2, "Choose a vehicle for " + hauling_route_label(*route) + ".", 7, true);
  const hauling_stopst *first_stop = route->stops.empty() ? nullptr : route->stops.front();
  // Comes to (37 - 8 + 1) / 3 = 10, the page length the input code uses to turn a clicked row into
  // a candidate.
  const int32_t P = (B - 1 - (T + 4) + 1) / 3;
  const bool bar = count > P;
  const int32_t F = bar ? R - 3 : R - 1;
  const int32_t first = std::max(0, std::min(panel.scroll, count - P));
  for (int32_t k = first; k < count && k < first + P; ++k) {
    const int32_t G = T + 4 + 3 * (k - first);
    draw_panel_box(G, G + 2, L + 1, F);
    const int32_t id = panel.candidates[size_t(k)];
    // marker tells whether the selector icon is drawn at all, chosen which of its two forms is
    // used.
    bool marker = true, chosen = false;
    if (id == -1) {
      print_text_at(G + 1, L + 7, "None", 7, true);
      // "None" counts as chosen while the route has no vehicle.
      chosen = route->first_ids.empty();
    } else {
      // Candidates are ids from when the panel was opened, so both the vehicle and its cart may be
      // gone by now.
      const vehiclest *vehicle = find_vehicle_by_id(world.vehicles, id);
      const itemst *cart = vehicle ? find_item_by_id(world.items.all_items, vehicle->item_id) : nullptr;
      if (!cart) continue;  // only its box
      if (screenst::graphics_mode()) {
        draw_sheet_picture(cart->get_texture(now), G, L + 2, 3, 3, 1, 2);
      } else {
        cart->set_display_color(0);
        gps.set_cursor(G + 1, L + 3);
        gps.put_char(cart->get_display_char(), 1);
      }
      std::string name;
      cart->get_full_name(name, 0, 0);
      // The name may fill columns L + 7 to F - 3.
      const int32_t W = F - L - 9;
      if (int32_t(name.size()) > W && W >= 0) {
        name.resize(size_t(W));
        // With room for 20 characters, a name of 25 keeps 17 and ends in three dots; with room for
        // 3 or fewer it is simply cut.
        if (W > 3)
          for (size_t i = name.size() - 3; i < name.size(); ++i) name[i] = '.';
      }
      print_text_at(G + 1, L + 7, name, 7, true);
      const hauling_routest *serving = route_serving(id);
      if (serving) print_text_at(G + 2, L + 8, hauling_route_label(*serving), 3, true);
      // Only the route this panel is for marks the vehicle as chosen; a cart serving another route
      // shows that route's label but an unassigned marker.
      chosen = serving == route;
      if (first_stop) {
        // The coordinates start at -30000, the value that stands for no position on the map.
        int16_t x = -30000, y = -30000, z = -30000;
        cart->get_map_position(x, y, z);
        if (x == -30000) {
          // A cart that has left the map since the list was made loses its selector icon but keeps
          // its row, so the rows still match the candidate indexes used by clicks.
          marker = false;
        } else if (first_stop->x != -30000 &&
                   get_walk_group(world, x, y, z) != get_walk_group(world, first_stop->x, first_stop->y, first_stop->z)) {
          // Only a notice: a cart in another walk group than the first stop can still be chosen.
          // Without a first stop, or with one that has no position, nothing is compared.
          print_text_at(G + 2, F - 32, "Inaccessible from first stop", 4, true);
        }
      }
    }
    if (marker) hauling_icon(chosen ? ic::UNIT_SELECTOR_ASSIGNED : ic::UNIT_SELECTOR_UNASSIGNED, G, F - 3);
  }
  // The bar spans rows 9 to 36, the same as the track in vehicle_list.
  if (bar) hauling_scroll_bar(panel.scroll, count, P, T + 5, T + 3 * P + 2, F + 1, panel.scroll_drag);
}
