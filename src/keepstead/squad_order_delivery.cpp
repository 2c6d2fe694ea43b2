/*
 * Turns one order made on the interface into separate order objects for the receivers it targets.
 * deliver_squad_order picks the target: a routine goes on to deliver_to_routine, which adds a line
 * to each chosen month, while members and squads have their old orders destroyed before the new
 * one is stored. The factory runs once per receiver, so no two owning lists share a pointer. A
 * station click takes the same path with a factory that makes move orders.
 */
#include "keepstead/squad_order_delivery.h"

#include <algorithm>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/kill_targets.h"
#include "keepstead/main_input.h"
#include "keepstead/map_input.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

squad_orderst *stamped(const squad_order_factory &make)
{
  squad_orderst *order = make();
  if (order) {
    order->year = year;
    order->year_tick = season_count;
  }
  return order;
}

squadst *squad_by_id(std::vector<squadst *> &squads, int32_t id)
{
  const int32_t at = id_vector_search(squads, id);
  return at < 0 ? nullptr : squads[size_t(at)];
}

void destroy_orders(std::vector<squad_orderst *> &orders) { clear_owned_pointer_list(orders); }

int32_t deliver_to_routine(game_interfacest &gi, squadst &squad, const squad_order_factory &make)
{
  if (gi.routine_order_routine < 0 || gi.routine_order_routine >= int32_t(squad.schedules.size())) return 0;
  squad_schedule_blockst *block = squad.schedules[size_t(gi.routine_order_routine)];
  if (!block) return 0;
  // With no positions chosen, the ready flag alone must allow delivery, since the new line then
  // relies on min_count instead of position bits.
  if (!gi.routine_order_ready && gi.routine_order_positions.empty()) return 0;
  const int32_t position_count = int32_t(squad.positions.size());
  int32_t made = 0;
  for (int32_t m = 0; m < 12; ++m) {
    // Month -1 passes all twelve times and makes twelve lines, each with its own order; month 3
    // makes one line, in entry 3.
    if (gi.routine_order_month != m && gi.routine_order_month != -1) continue;
    squad_schedule_entryst &month = (*block)[size_t(m)];
    auto *line = new squad_schedule_orderst();
    line->min_count = gi.routine_order_positions.empty() ? gi.routine_order_min_count : 0;
    line->order = stamped(make);
    line->positions.assign(size_t(position_count), false);
    if (!gi.routine_order_positions.empty()) {
      bool matched = false;
      for (int32_t p = 0; p < position_count; ++p) {
        if (!std::binary_search(gi.routine_order_positions.begin(), gi.routine_order_positions.end(), p)) continue;
        // Runs before the new line joins month.orders, so it clears the position from older lines
        // only and leaves the new bit alone.
        remove_position_from_month(month, p);
        line->positions[size_t(p)] = true;
        matched = true;
      }
      // If every chosen position lies outside the squad, say position 12 in a squad of 10, the
      // line falls back to the minimum count.
      if (!matched) line->min_count = gi.routine_order_min_count;
    }
    month.orders.push_back(line);
    ++made;
  }
  return made;
}

}  // namespace

void remove_position_from_month(squad_schedule_entryst &month, int32_t position)
{
  // Goes backwards so that erasing entry i moves only entries already visited.
  for (size_t i = month.orders.size(); i-- > 0;) {
    squad_schedule_orderst *line = month.orders[i];
    if (!line) continue;
    if (position >= 0 && size_t(position) < line->positions.size()) line->positions[size_t(position)] = false;
    if (line->min_count > 0) continue;
    if (std::find(line->positions.begin(), line->positions.end(), true) != line->positions.end()) continue;
    delete line;
    month.orders.erase(month.orders.begin() + std::ptrdiff_t(i));
  }
}

int32_t deliver_squad_order(game_interfacest &gi, std::vector<squadst *> &squads, const squad_order_factory &make)
{
  const squads_panelst &panel = gi.squads_panel;
  // A routine target whose squad is gone ends here with 0; it doesn't fall through to the members
  // or the selected squads.
  if (gi.routine_order_squad != -1) {
    squadst *squad = squad_by_id(squads, gi.routine_order_squad);
    return squad ? deliver_to_routine(gi, *squad, make) : 0;
  }
  int32_t made = 0;
  if (panel.member_squad != -1) {
    // member_squad is an index into squad_ids, not a squad id.
    if (panel.member_squad < 0 || size_t(panel.member_squad) >= panel.squad_ids.size()) return 0;
    squadst *squad = squad_by_id(squads, panel.squad_ids[size_t(panel.member_squad)]);
    if (!squad) return 0;
    for (size_t i = squad->positions.size(); i-- > 0;) {
      squad_positionst *position = squad->positions[i];
      if (!position) continue;
      // members_selected holds occupants, not position numbers, and must stay sorted for the
      // binary search.
      if (!std::binary_search(panel.members_selected.begin(), panel.members_selected.end(), position->occupant))
        continue;
      destroy_orders(position->orders);
      position->orders.push_back(stamped(make));
      ++made;
    }
    return made;
  }
  for (size_t i = 0; i < panel.squad_ids.size(); ++i) {
    if (i >= panel.squad_selected.size() || !panel.squad_selected[i]) continue;
    squadst *squad = squad_by_id(squads, panel.squad_ids[i]);
    if (!squad) continue;
    destroy_orders(squad->orders);
    // A squad order also wipes the orders of single positions, so no soldier keeps a personal
    // order beside it.
    for (squad_positionst *position : squad->positions)
      if (position) destroy_orders(position->orders);
    squad->orders.push_back(stamped(make));
    ++made;
  }
  return made;
}

bool squad_station_click(game_interfacest &gi, std::vector<squadst *> &squads, bool tile_valid, int32_t x, int32_t y,
                         int32_t z)
{
  squads_panelst &panel = gi.squads_panel;
  if (!panel.open || !panel.squads_choosing_move || !tile_valid || !enabler.mouse_left_click) return false;
  // The click is used up before the tile is checked, so a click off the map can't reach a later
  // handler.
  enabler.mouse_left_click = false;
  if (x == -30000) return true;
  deliver_squad_order(gi, squads, [&] {
    auto *order = new squad_order_movest();
    order->pos.x = int16_t(x);
    order->pos.y = int16_t(y);
    order->pos.z = int16_t(z);
    order->point_id = -1;
    return order;
  });
  // Station mode ends even if no receiver was found.
  panel.squads_choosing_move = 0;
  return true;
}

main_input_result squad_map_clicks()
{
  if (!enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
  game_interfacest &gi = game.main_interface;
  int32_t x = -30000, y = -30000, z = -30000;
  const bool valid = map_tile_under_mouse(x, y, z);
  if (pick_kill_target_click(gi, world, valid, x, y)) return MAIN_INPUT_DONE_STEP;
  if (squad_station_click(gi, world.squads, valid, x, y, z)) return MAIN_INPUT_DONE;
  return patrol_route_map_click(gi, world, valid, x, y, z) ? MAIN_INPUT_DONE : MAIN_INPUT_GO_ON;
}
