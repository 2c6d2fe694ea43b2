/*
 * Runs the squads sidebar: it keeps the list of squads, the selection and the member view, and
 * turns clicks into orders. squads_panel_input works out the layout for the frame and offers the
 * input in turn to the scroll bar, the rows and then either the choice in progress or the order
 * buttons; the first to use it returns true. A choice is a flag in squads_panelst, sometimes with
 * a second panel open beside it, and end_order_choice clears flags and panels together. Confirmed
 * choices go out through deliver_squad_order, which is given a function that builds the order,
 * while cancelling empties the order lists directly.
 */
#include "keepstead/squads_screen.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/squad_order_delivery.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

constexpr int32_t SQUADS_LEAVE_SOUND = 9002;

// Takes a position in squad_ids, not a squad id. A position out of range, -1 included, or a squad
// that no longer exists gives null, so callers can pass stored positions unchecked but must test
// the result.
squadst *listed_squad(const squads_panelst &panel, int32_t index)
{
  if (index < 0 || size_t(index) >= panel.squad_ids.size()) return nullptr;
  const int32_t at = id_vector_search(world.squads, panel.squad_ids[size_t(index)]);
  return at < 0 ? nullptr : world.squads[size_t(at)];
}

// The rows the list shows: the listed squads, or the filled positions of the
// squad whose soldiers take orders one by one.
int32_t list_count(const squads_panelst &panel)
{
  // member_squad is -1 while squads are listed; otherwise it is the position in squad_ids of the
  // squad whose soldiers are shown.
  if (panel.member_squad == -1) return int32_t(panel.squad_ids.size());
  const squadst *squad = listed_squad(panel, panel.member_squad);
  if (!squad) return 0;
  return int32_t(std::count_if(squad->positions.begin(), squad->positions.end(),
                               [](const squad_positionst *p) { return p && p->occupant != -1; }));
}

// The occupant of the `row`th filled position, -1 none.
int32_t member_at(const squads_panelst &panel, int32_t row)
{
  const squadst *squad = listed_squad(panel, panel.member_squad);
  if (!squad) return -1;
  // Skips the same empty positions as list_count, so row numbers and the count agree. With
  // occupants 7, -1 and 9, row 0 is 7, row 1 is 9 and row 2 is past the end.
  for (const squad_positionst *position : squad->positions) {
    if (!position || position->occupant == -1) continue;
    if (row-- == 0) return position->occupant;
  }
  return -1;
}

void toggle_member(std::vector<int32_t> &selected, int32_t occupant)
{
  // The list stays sorted and free of duplicates, which cancel_squad_orders needs for its binary
  // search. Toggling 5 in {3, 8} gives {3, 5, 8}, and toggling it again gives {3, 8}.
  const auto at = std::lower_bound(selected.begin(), selected.end(), occupant);
  if (at != selected.end() && *at == occupant) selected.erase(at);
  else selected.insert(at, occupant);
}

bool choosing_any(const squads_panelst &panel)
{
  return panel.squads_choosing_move || panel.squads_choosing_targets || panel.squads_choosing_route ||
         panel.squads_choosing_burrows;
}

void open_defend_burrows(game_interfacest &gi)
{
  defend_burrows_panelst &burrows = gi.defend_burrows_panel;
  // Starting from a fresh record drops the marks and scroll position of an earlier choice.
  burrows = defend_burrows_panelst{};
  burrows.open = 1;
  burrows.layout_mode = 0;
  for (const burrowst *burrow : plotinfo.burrows.list)
    if (burrow) burrows.burrow_ids.push_back(burrow->id);
  // Sized from burrow_ids and not from the burrow list, because null entries were skipped above
  // and the two must match index by index.
  burrows.chosen.assign(burrows.burrow_ids.size(), false);
  gi.squads_panel.squads_choosing_burrows = 1;
}

std::vector<int32_t> chosen_burrows(const defend_burrows_panelst &burrows)
{
  std::vector<int32_t> ids;
  // Stops at the shorter of the two lists; a burrow without a mark of its own counts as not
  // chosen.
  for (size_t i = 0; i < burrows.burrow_ids.size() && i < burrows.chosen.size(); ++i)
    if (burrows.chosen[i]) ids.push_back(burrows.burrow_ids[i]);
  return ids;
}

// "Confirm" turns the picks into one order for the target.
void confirm_choice(game_interfacest &gi)
{
  squads_panelst &panel = gi.squads_panel;
  if (panel.squads_choosing_targets) {
    // A target that died or left since it was picked is left out.
    std::vector<int32_t> units;
    // Each lookup starts with its own hint of -1, so nothing carries over from the target before.
    for (int32_t id : panel.picked_target_ids)
      if (int32_t hint = -1; find_unit_by_id_hint(id, hint)) units.push_back(id);
    // The function makes a new order on each call, so receivers never share one order object. It
    // reads units by reference, which is still alive during this call.
    deliver_squad_order(gi, world.squads, [&units] {
      auto *order = new squad_order_kill_listst();
      order->units = units;
      return order;
    });
    panel.squads_choosing_targets = 0;
    panel.picked_target_ids.clear();
    return;
  }
  std::vector<int32_t> burrows = chosen_burrows(gi.defend_burrows_panel);
  // The picks come in the panel's order; sorting puts the ids in ascending order before they are
  // copied into the order.
  std::sort(burrows.begin(), burrows.end());
  deliver_squad_order(gi, world.squads, [&burrows] {
    auto *order = new squad_order_defend_burrowsst();
    order->burrows = burrows;
    return order;
  });
  // The flag and the panel are cleared together; a panel left open would still take marks for a
  // choice that has ended.
  panel.squads_choosing_burrows = 0;
  gi.defend_burrows_panel.open = 0;
}

// Whether "Confirm" is shown and takes clicks: something is picked.
bool can_confirm(const game_interfacest &gi)
{
  const squads_panelst &panel = gi.squads_panel;
  if (panel.squads_choosing_targets) return !panel.picked_target_ids.empty();
  return panel.squads_choosing_burrows && !chosen_burrows(gi.defend_burrows_panel).empty();
}

// Deletes the orders of the current target and gives none: the selected
// squads with all their positions, or the chosen soldiers' positions.
void cancel_squad_orders(game_interfacest &gi)
{
  const squads_panelst &panel = gi.squads_panel;
  if (panel.member_squad != -1) {
    squadst *squad = listed_squad(panel, panel.member_squad);
    if (!squad) return;
    // Only the chosen soldiers' positions are emptied; the squad's own orders stay. An empty
    // position has occupant -1, which squads_panel_input never adds to the selection, so it is
    // passed over.
    for (squad_positionst *position : squad->positions)
      if (position && std::binary_search(panel.members_selected.begin(), panel.members_selected.end(),
                                         position->occupant))
        clear_owned_pointer_list(position->orders);
    return;
  }
  for (size_t i = 0; i < panel.squad_ids.size() && i < panel.squad_selected.size(); ++i) {
    if (!panel.squad_selected[i]) continue;
    squadst *squad = listed_squad(panel, int32_t(i));
    if (!squad) continue;
    // Here the whole squad is the target, so both its own orders and those of each position go.
    clear_owned_pointer_list(squad->orders);
    for (squad_positionst *position : squad->positions)
      if (position) clear_owned_pointer_list(position->orders);
  }
}

bool in_rect(int32_t col, int32_t row, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
  // Both ends are inclusive, so a button four columns wide runs from x to x + 3. A pointer outside
  // the grid is passed as -1 and misses the sidebar's rectangles.
  return col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

bool order_target(const game_interfacest &gi)
{
  const squads_panelst &panel = gi.squads_panel;
  // A routine is a target by itself. Otherwise the member view looks at chosen soldiers alone, and
  // squads selected earlier don't count while it is shown.
  if (gi.routine_order_squad != -1) return true;
  if (panel.member_squad != -1) return !panel.members_selected.empty();
  for (size_t i = 0; i < panel.squad_ids.size() && i < panel.squad_selected.size(); ++i)
    if (panel.squad_selected[i]) return true;
  return false;
}

void flip_mode(game_interfacest &gi, int32_t button)
{
  squads_panelst &panel = gi.squads_panel;
  // The choosing buttons work as toggles. Each reads its flag into was before end_order_choice
  // clears it; read afterwards, the flag would be 0 and the second press would start the choice
  // again.
  switch (button) {
    case SQUADS_BUTTON_KILL: {
      const bool was = panel.squads_choosing_targets;
      end_order_choice(gi);
      if (was) break;
      panel.squads_choosing_targets = 1;
      gi.clear_selection_anchor();
      break;
    }
    case SQUADS_BUTTON_STATION: {
      const bool was = panel.squads_choosing_move;
      end_order_choice(gi);
      panel.squads_choosing_move = was ? 0 : 1;
      break;
    }
    case SQUADS_BUTTON_PATROL: {
      const bool was = panel.squads_choosing_route;
      end_order_choice(gi);
      if (!was) open_patrol_route_panel(gi, plotinfo.waypoints);
      break;
    }
    case SQUADS_BUTTON_BURROWS: {
      const bool was = panel.squads_choosing_burrows;
      // Nothing to defend: the click is taken and nothing changes.
      if (!was && plotinfo.burrows.list.empty()) break;
      end_order_choice(gi);
      if (was) break;
      open_defend_burrows(gi);
      gi.recenter_pos[0] = -30000;
      break;
    }
    case SQUADS_BUTTON_TRAIN:
      // Training needs no target on the map or in a panel, so the order is delivered at once and
      // no choice flag is set.
      deliver_squad_order(gi, world.squads, []() -> squad_orderst * { return new squad_order_trainst(); });
      break;
    case SQUADS_BUTTON_CANCEL:
      cancel_squad_orders(gi);
      break;
    default: break;
  }
}

}  // namespace

squads_screen_layoutst squads_screen_layoutst::at(const squads_panelst &panel, const game_interfacest &gi, int32_t W,
                                                  int32_t H)
{
  squads_screen_layoutst l{};
  l.W = W;
  l.H = H;
  // For W 200 and H 60 the frame starts at column 173, the content at 175 and the buttons at row
  // 50. With a routine the frame starts at 153.
  l.frame_left = gi.routine_order_squad != -1 ? W - 47 : W - 27;
  l.x0 = l.frame_left + 2;
  l.B = H - 10;
  const bool members = panel.member_squad != -1;
  l.L = members ? H - 11 : H - 14;
  l.first_row = members ? 26 : 20;
  l.row_height = members ? 3 : 6;
  // With H 60, squads have L 46 and (46 - 19) / 6 gives 4 visible; soldiers have L 49 and (49 -
  // 25) / 3 gives 8. On a very low grid the division goes negative, and max turns that into an
  // empty list.
  l.visible = std::max(0, members ? (l.L - 25) / 3 : (l.L - 19) / 6);
  l.count = list_count(panel);
  l.bar = l.count > l.visible;
  // The bar takes the two columns after R, W - 3 and W - 2, so the buttons at the right end of the
  // rows move left with R.
  l.R = l.bar ? W - 4 : W - 2;
  return l;
}

bool squads_order_button_shown(const game_interfacest &gi, int32_t button)
{
  // Rejects numbers outside the enum, SQUADS_BUTTON_COUNT included, since that is a count and not
  // a button.
  if (button < 0 || button >= SQUADS_BUTTON_COUNT) return false;
  if (gi.routine_order_squad == -1) return true;
  return button != SQUADS_BUTTON_KILL && button != SQUADS_BUTTON_CANCEL;
}

void end_order_choice(game_interfacest &gi)
{
  squads_panelst &panel = gi.squads_panel;
  panel.squads_choosing_move = 0;
  panel.squads_choosing_targets = 0;
  panel.picked_target_ids.clear();
  // The route panel is closed only if this screen's choice is using it, so the flag has to be read
  // before the next line clears it.
  if (panel.squads_choosing_route) gi.patrol_route_panel.open = 0;
  panel.squads_choosing_route = 0;
  // Layout 0 is the one open_defend_burrows sets for a squad order. The same panel open in another
  // layout serves something else and stays open.
  if (panel.squads_choosing_burrows && gi.defend_burrows_panel.layout_mode == 0) gi.defend_burrows_panel.open = 0;
  panel.squads_choosing_burrows = 0;
}

void open_squads_screen(game_interfacest &gi, const std::vector<squadst *> &squads, int32_t entity_id)
{
  // Must come before the record is reset below: the reset wipes the flags that tell which side
  // panels to close, and those panels would stay open.
  end_order_choice(gi);
  squads_panelst &panel = gi.squads_panel;
  panel = squads_panelst{};
  for (const squadst *squad : squads)
    if (squad && squad->entity_id == entity_id) panel.squad_ids.push_back(squad->id);
  // unique removes only neighbouring duplicates, so the ids are sorted first; afterwards each
  // squad is listed once.
  std::sort(panel.squad_ids.begin(), panel.squad_ids.end());
  panel.squad_ids.erase(std::unique(panel.squad_ids.begin(), panel.squad_ids.end()), panel.squad_ids.end());
  // squad_selected runs parallel to squad_ids, so it is sized after the duplicates are gone.
  panel.squad_selected.assign(panel.squad_ids.size(), false);
  panel.open = 1;
  gi.create_squad_panel.open = 0;
  gi.uniform_choice_open = 0;
}

void close_squads_screen(game_interfacest &gi)
{
  // Runs first so that a route or burrow panel opened for a choice doesn't stay behind without the
  // screen that uses it.
  end_order_choice(gi);
  gi.squads_panel.open = 0;
  gi.squads_panel.scroll_drag = false;
}

bool squads_screen_has_target(const game_interfacest &gi) { return order_target(gi); }

namespace {

// The squads, or one squad's positions, with the list's bar.
list_scrollst squads_list(squads_panelst &panel, const squads_screen_layoutst &l)
{
  // The track is one row in from each end of the list: four squads from row 20 fill rows 20 to 43
  // and give 21 to 42. Squads and soldiers share the one scroll field, so switching views sets it
  // back to 0.
  return {panel.scroll, panel.scroll_drag, l.count, l.visible, l.first_row + 1,
          l.first_row + l.row_height * l.visible - 2};
}

}  // namespace

void follow_squads_panel_drag(const main_input_framest &frame)
{
  game_interfacest &gi = game.main_interface;
  squads_panelst &panel = gi.squads_panel;
  if (!panel.open || !panel.scroll_drag) return;
  // Passes the same right column and row count that squads_panel_link leads to, so a drag is
  // measured on the track that was clicked.
  squads_list(panel, squads_screen_layoutst::at(panel, gi, frame.right_col, gps.rows)).continue_drag();
}

bool squads_panel_input(squads_panelst &panel, ui_key_set &keys, int32_t col, int32_t row, int32_t L, int32_t R)
{
  (void)L;
  game_interfacest &gi = game.main_interface;
  const int32_t W = R, H = gps.rows;
  // Outside the grid both become -1, which switches off lclick and makes the rectangle tests below
  // fail without a check in each.
  if (!enabler.mouse_in_grid) col = row = -1;
  const squads_screen_layoutst l = squads_screen_layoutst::at(panel, gi, W, H);
  const bool over = in_rect(col, row, l.frame_left, W, 18, H - 4);
  const bool lclick = enabler.mouse_left_click && col != -1;
  const auto consume = [] { enabler.mouse_left_click = false; };

  // The list: wheel over the frame, the slider drag, the bar's columns.
  list_scrollst list = squads_list(panel, l);
  if (over && list.scrolls() && list.feed_keys(keys)) return true;
  // The drag comes before the clicks and has no position test, so moving off the bar with the
  // button held neither stops it nor presses a row.
  if (panel.scroll_drag) {
    list.continue_drag();
    return true;
  }
  if (lclick && list.scrolls() && in_rect(col, row, l.R + 1, l.R + 2, l.first_row, l.first_row + l.row_height * l.visible)) {
    consume();
    list.click(row);
    return true;
  }

  const int32_t first = list.clamped();
  // The last page may be short, and an empty list gives 0. Five squads with four visible and first
  // 1 show entries 1 to 4.
  const int32_t shown = std::min(l.visible, l.count - first);
  // While a routine takes the orders the rows don't react, so neither the selection nor the view
  // can change.
  if (lclick && gi.routine_order_squad == -1) {
    if (panel.member_squad == -1) {
      for (int32_t k = 0; k < shown; ++k) {
        const int32_t r = l.first_row + 6 * k, entry = first + k;
        // A squad takes six rows but only the first three are clickable. The row of a squad that
        // no longer exists is passed over.
        if (!listed_squad(panel, entry) || row < r || row > r + 2) continue;
        if (in_rect(col, row, l.x0 + 8, l.x0 + 11, r, r + 2)) {
          consume();
          panel.member_squad = entry;
          // Soldiers chosen in another squad must not carry over, since order_target and
          // cancel_squad_orders read this list for the squad now shown.
          panel.members_selected.clear();
          panel.scroll = 0;
          gps.request_redraw(2);
          return true;
        }
        if (in_rect(col, row, l.R - 3, l.R, r, r + 2)) {
          consume();
          // Grows the marks to the length of the list first, so the index below is in range; marks
          // already set are kept.
          if (panel.squad_selected.size() < panel.squad_ids.size()) panel.squad_selected.resize(panel.squad_ids.size());
          panel.squad_selected[size_t(entry)] = !panel.squad_selected[size_t(entry)];
          gps.request_redraw(2);
          return true;
        }
      }
    } else if (listed_squad(panel, panel.member_squad)) {
      // In the member view rows 20 to 22 are the way back to the squads. They lie above the first
      // soldier at row 26, so the two can't overlap.
      if (in_rect(col, row, l.x0, W - 2, 20, 22)) {
        consume();
        panel.member_squad = -1;
        panel.members_selected.clear();
        panel.scroll = 0;
        gps.request_redraw(2);
        return true;
      }
      for (int32_t k = 0; k < shown; ++k) {
        const int32_t r = l.first_row + 3 * k;
        if (!in_rect(col, row, l.R - 3, l.R, r, r + 2)) continue;
        // The row is turned into an occupant at the click, and the selection holds occupants and
        // not rows, so scrolling doesn't change who is chosen.
        const int32_t occupant = member_at(panel, first + k);
        if (occupant == -1) continue;
        consume();
        toggle_member(panel.members_selected, occupant);
        gps.request_redraw(2);
        return true;
      }
    }
  }

  // The order being chosen: leaving ends it, its panel replaces the buttons.
  if (choosing_any(panel)) {
    if ((enabler.mouse_in_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
      dispatchSoundEvent(SQUADS_LEAVE_SOUND);
      enabler.mouse_right_click = false;
      // Clearing the keys and the right click spends the press on the choice alone; the screen
      // itself stays open until the next one.
      keys.clear();
      end_order_choice(gi);
      gps.request_redraw(2);
      return true;
    }
    if (lclick && in_rect(col, row, W - 11, W - 2, l.B, l.B + 2)) {
      consume();
      end_order_choice(gi);
      gps.request_redraw(2);
      return true;
    }
    // Station and patrol have no confirm button, so for them this area falls through to the checks
    // below.
    const bool confirms = panel.squads_choosing_targets || panel.squads_choosing_burrows;
    // Confirm covers the columns of the kill button and is tested first, so there a second click
    // confirms. The burrows button starts at x0 + 12, past its end, and can still end its choice.
    if (lclick && confirms && in_rect(col, row, l.x0, l.x0 + 10, l.B, l.B + 2)) {
      consume();
      // The click is taken even with nothing picked, when Confirm isn't offered, so it can't reach
      // the map behind the frame.
      if (can_confirm(gi)) confirm_choice(gi);
      gps.request_redraw(2);
      return true;
    }
    // The button that started the choice, where the choice's panel leaves
    // it uncovered, ends it as well.
    const int32_t active = panel.squads_choosing_targets ? SQUADS_BUTTON_KILL
                           : panel.squads_choosing_move  ? SQUADS_BUTTON_STATION
                           : panel.squads_choosing_route ? SQUADS_BUTTON_PATROL
                                                         : SQUADS_BUTTON_BURROWS;
    // Button n starts at x0 + 4 * n: for burrows, number 3, the columns are x0 + 12 to x0 + 15.
    if (lclick && in_rect(col, row, l.x0 + 4 * active, l.x0 + 4 * active + 3, l.B, l.B + 2)) {
      consume();
      end_order_choice(gi);
      gps.request_redraw(2);
      return true;
    }
    if (lclick && panel.squads_choosing_targets && in_rect(col, row, l.x0, l.x0 + 7, l.B + 3, l.B + 5)) {
      consume();
      // Two buttons of four columns side by side: x0 to x0 + 3 turns picking by rectangle off, x0
      // + 4 to x0 + 7 turns it on.
      panel.target_pick_rectangle = col >= l.x0 + 4 ? 1 : 0;
      return true;
    }
  } else if (lclick && order_target(gi) && row >= l.B && row <= l.B + 2) {
    for (int32_t b = 0; b < SQUADS_BUTTON_COUNT; ++b) {
      // A hidden button keeps its place, so the others don't move: station is at x0 + 4 whether or
      // not kill is shown.
      if (!squads_order_button_shown(gi, b) || !in_rect(col, row, l.x0 + 4 * b, l.x0 + 4 * b + 3, l.B, l.B + 2))
        continue;
      consume();
      flip_mode(gi, b);
      gps.request_redraw(2);
      return true;
    }
  }

  // Comes last because it takes any left click on the frame; placed earlier it would starve the
  // rows and buttons above.
  if (lclick && over) {
    enabler.mouse_left_click = false;
    enabler.mouse_right_click = false;
    return true;
  }
  return false;
}

main_input_result squads_panel_link(main_input_framest &frame, ui_key_set &keys)
{
  return squads_panel_input(game.main_interface.squads_panel, keys, frame.mouse_col, frame.mouse_row, frame.left_col,
                            frame.right_col)
             ? MAIN_INPUT_DONE
             : MAIN_INPUT_GO_ON;
}
