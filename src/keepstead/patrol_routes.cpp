/*
 * Keeps patrol routes and runs the panel in which they are drawn, chosen, edited and deleted.
 * Editing works on a draft of points inside the panel; the stored route changes only when the
 * draft is confirmed, and the route is then ordered to the squads. Stored routes hold point ids,
 * while the points themselves sit in a separate list, so both must be updated together. Deleting a
 * route also removes the squad orders that name it. Map clicks add points to the same draft that
 * the panel's buttons edit.
 */
#include "keepstead/patrol_routes.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad_order_delivery.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"

namespace {

bool same_point(const patrol_route_draftst &d, int32_t a, int32_t b)
{
  return d.x[a] == d.x[b] && d.y[a] == d.y[b] && d.z[a] == d.z[b];
}

// The coordinates are three parallel vectors, so a point must leave all of them at once.
void erase_point(patrol_route_draftst &d, int32_t i)
{
  d.x.erase(d.x.begin() + i);
  d.y.erase(d.y.begin() + i);
  d.z.erase(d.z.begin() + i);
}

// Frees the points but leaves the route's point_ids as they were; the caller must clear them or
// delete the route. Ids with no listed point are skipped.
void destroy_route_points(plotinfo_waypointsst &routes, const patrol_routest &route)
{
  for (int32_t id : route.point_ids) {
    const int32_t at = id_vector_search(routes.points, id);
    if (at < 0) continue;
    delete routes.points[at];
    routes.points.erase(routes.points.begin() + at);
  }
}

bool patrols(const squad_orderst *order, int32_t route_id)
{
  // The type test must come first, as the static_cast below checks nothing.
  if (!order || order->get_type() != SQUAD_ORDER_PATROL_ROUTE) return false;
  return static_cast<const squad_order_patrol_routest *>(order)->route_id == route_id;
}

template <class T, class Test> void destroy_matching(std::vector<T *> &list, Test test)
{
  // Running from the back means an erase shifts only elements already tested.
  for (size_t i = list.size(); i-- > 0;)
    if (test(list[i])) {
      delete list[i];
      list.erase(list.begin() + i);
    }
}

// The next id of a counter that no listed record holds yet.
template <class T> int32_t take_id(int32_t &next, const std::vector<T *> &list)
{
  while (id_vector_search(list, next) >= 0) ++next;
  // The counter moves past the id handed out: with 5 and 6 listed and next at 5, this returns 7
  // and leaves 8.
  return next++;
}

}  // namespace

// Works out the tiles between neighbouring points, one segment per point, with the last leading
// back to the first. It must run again after the points change, or the segments no longer match
// them.
void patrol_route_draftst::rebuild_route_segments(worldst &world)
{
  const int32_t n = size();
  if (n <= 1) {
    segments.clear();
    return;
  }
  segments.resize(size_t(n));
  // A reference to the buffer that compute_line_3d fills, so each line must be copied out before
  // the next is computed.
  const point_bufferst &line = world.path_state.points();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t next = (i + 1) % n;
    compute_line_3d(world, x[i], y[i], z[i], x[next], y[next], z[next]);
    // Both end tiles are left out, as they are the route's points: a line of 5 tiles gives 3 inner
    // ones, entries 1 to 3. Lines under 3 tiles have none.
    const int32_t inner = line.count[0] < 3 ? 0 : line.count[0] - 2;
    route_segmentst &segment = segments[size_t(i)];
    segment.x.resize(size_t(inner));
    segment.y.resize(size_t(inner));
    segment.z.resize(size_t(inner));
    for (int32_t k = 0; k < inner; ++k) {
      segment.x[size_t(k)] = line.entries[0][k + 1].x;
      segment.y[size_t(k)] = line.entries[0][k + 1].y;
      segment.z[size_t(k)] = line.entries[0][k + 1].z;
    }
  }
}

bool add_patrol_route_point(patrol_route_draftst &draft, int16_t x, int16_t y, int16_t z)
{
  const int32_t n = draft.size();
  if (n > 0) {
    const auto equals = [&](int32_t i) { return draft.x[i] == x && draft.y[i] == y && draft.z[i] == z; };
    // The route is a loop, so a new point borders both the last and the first, and matching either
    // would make a leg of no length. Repeating a point further inside is allowed.
    if (equals(n - 1) || equals(0)) return false;
  }
  draft.x.push_back(x);
  draft.y.push_back(y);
  draft.z.push_back(z);
  return true;
}

bool delete_patrol_route_point(patrol_route_draftst &draft, int32_t index)
{
  if (index < 0 || index >= draft.size()) return false;
  erase_point(draft, index);
  // Removing a point can bring equal ones together: A B A C without B is A A C, which shrinks to A
  // C.
  for (int32_t j = draft.size() - 2; j >= 0; --j)
    if (j + 1 < draft.size() && same_point(draft, j, j + 1)) erase_point(draft, j + 1);
  // The loop's closing pair needs the same test: A B A C without C is A B A, which ends as A B.
  if (draft.size() >= 2 && same_point(draft, draft.size() - 1, 0)) erase_point(draft, draft.size() - 1);
  return true;
}

patrol_routest *store_patrol_route(plotinfo_waypointsst &routes, int32_t route_id, const std::string &name,
                                   const patrol_route_draftst &draft, bool points_changed)
{
  if (draft.size() < 2) return nullptr;
  patrol_routest *route = nullptr;
  bool make_points = true;
  // An id that is no longer listed gives -1 as well, so the draft is then stored as a new route.
  const int32_t at = route_id == -1 ? -1 : id_vector_search(routes.routes, route_id);
  if (at >= 0) {
    route = routes.routes[at];
    route->name = name;
    // When only the name changed, the stored points and their ids are kept.
    make_points = points_changed;
    if (make_points) {
      // The points are found through point_ids, so they must go before the ids are cleared.
      destroy_route_points(routes, *route);
      route->point_ids.clear();
    }
  } else {
    route = new patrol_routest();
    route->id = take_id(routes.next_route_id, routes.routes);
    // Unnamed patrol routes count from 1; hauling routes keep their bare id.
    route->name = name.empty() ? "Route " + std::to_string(int64_t(route->id) + 1) : name;
    id_vector_insert(route, routes.routes);
  }
  if (make_points)
    for (int32_t i = 0; i < draft.size(); ++i) {
      auto *point = new patrol_pointst();
      point->id = take_id(routes.next_point_id, routes.points);
      point->character = 'X';
      point->fore = 7;
      point->back = 0;
      point->x = draft.x[i];
      point->y = draft.y[i];
      point->z = draft.z[i];
      id_vector_insert(point, routes.points);
      // The walking order lives in point_ids, not in the order of the shared point list.
      route->point_ids.push_back(point->id);
    }
  return route;
}

// Removes the route with its points, then the orders naming it from three places: the squad's own
// list, its positions and its schedules. Returns false, changing nothing, when the id is not
// listed.
bool delete_patrol_route(plotinfo_waypointsst &routes, std::vector<squadst *> &squads, int32_t route_id)
{
  const int32_t at = id_vector_search(routes.routes, route_id);
  if (at < 0) return false;
  destroy_route_points(routes, *routes.routes[at]);
  delete routes.routes[at];
  routes.routes.erase(routes.routes.begin() + at);
  const auto on_route = [&](const squad_orderst *order) { return patrols(order, route_id); };
  for (squadst *squad : squads) {
    if (!squad) continue;
    destroy_matching(squad->orders, on_route);
    for (squad_positionst *position : squad->positions)
      if (position) destroy_matching(position->orders, on_route);
    for (squad_schedule_blockst *block : squad->schedules)
      if (block)
        for (squad_schedule_entryst &month : *block)
          destroy_matching(month.orders, [&](const squad_schedule_orderst *line) { return line && on_route(line->order); });
  }
  return true;
}

namespace {

constexpr int32_t ROUTE_PANEL_LEAVE_SOUND = 9002;
// Must agree with the visible count in route_list, (48 - 22 + 1) / 3 = 9.
constexpr int32_t ROUTE_LIST_PAGE = 9;

void close_route_panel(game_interfacest &gi)
{
  gi.squads_panel.squads_choosing_route = 0;
  gi.patrol_route_panel.open = 0;
  gps.request_redraw(2);
}

void clamp_route_panel_scroll(squad_route_panelst &panel, int32_t count)
{
  // With 12 entries the scroll stops at 3; with 9 or fewer it stays at 0.
  panel.scroll = std::clamp(panel.scroll, 0, std::max(0, count - ROUTE_LIST_PAGE));
}

void deliver_patrol_orders(int32_t route_id, std::vector<squadst *> &squads, game_interfacest &gi)
{
  // The callback builds a new order each time it is called, so no two calls share one.
  deliver_squad_order(gi, squads, [route_id] {
    auto *order = new squad_order_patrol_routest();
    order->route_id = route_id;
    return order;
  });
}

void recentre_view(int32_t x, int32_t y, int32_t z)
{
  center_view_on(x, y, z, 0);
  reset_view_after_jump();
}

// Copies the stored route into the panel's draft, so leaving the panel without confirming keeps
// the route as it was. The view jumps to the first point that is still listed.
void begin_route_edit(squad_route_panelst &panel, const plotinfo_waypointsst &routes, const patrol_routest &route,
                      worldst &world)
{
  panel.editing = true;
  panel.route_id = route.id;
  panel.points_changed = false;
  panel.name = route.name;
  panel.name_entry = false;
  patrol_route_draftst &d = panel.points;
  d.x.clear();
  d.y.clear();
  d.z.clear();
  bool first = true;
  for (int32_t id : route.point_ids) {
    const int32_t at = id_vector_search(routes.points, id);
    if (at < 0) continue;
    const patrol_pointst &point = *routes.points[size_t(at)];
    d.x.push_back(point.x);
    d.y.push_back(point.y);
    d.z.push_back(point.z);
    if (first) recentre_view(point.x, point.y, point.z);
    first = false;
  }
  d.rebuild_route_segments(world);
  panel.scroll_drag = false;
  panel.scroll = 0;
}

}  // namespace

void open_patrol_route_panel(game_interfacest &gi, const plotinfo_waypointsst &routes)
{
  gi.patrol_route_panel = squad_route_panelst{};
  squad_route_panelst &panel = gi.patrol_route_panel;
  panel.open = 1;
  panel.context = 0;
  gi.squads_panel.squads_choosing_route = 1;
  // With no routes to choose from, the panel goes straight to drawing one.
  if (routes.routes.empty()) panel.editing = true;
}

namespace {

// The routes, or the points of the route being edited, with the list's bar
// (rows 22 to 48).
list_scrollst route_list(squad_route_panelst &panel, const plotinfo_waypointsst &routes)
{
  const int32_t top = 22, visible = (48 - top + 1) / 3;
  const int32_t count = panel.editing ? int32_t(panel.points.size()) : int32_t(routes.routes.size());
  // Each entry is three rows high, so the bar runs from row 23 to row 47.
  return {panel.scroll, panel.scroll_drag, count, visible, top + 1, top + 3 * visible - 2};
}

}  // namespace

void follow_patrol_route_drag()
{
  squad_route_panelst &panel = game.main_interface.patrol_route_panel;
  if (panel.open && panel.scroll_drag) route_list(panel, plotinfo.waypoints).continue_drag();
}

// Handles one frame of panel input in a fixed order: leaving, scroll keys, a running drag, then
// clicks. A click that a control takes is cleared, so that nothing later acts on it too; other
// clicks go to swallow_panel_clicks.
main_input_result patrol_route_panel_link(main_input_framest &frame, ui_key_set &keys)
{
  game_interfacest &gi = game.main_interface;
  squad_route_panelst &panel = gi.patrol_route_panel;
  plotinfo_waypointsst &routes = plotinfo.waypoints;
  const int32_t shift = gi.routine_order_squad != -1 ? 20 : 0;
  const int32_t x1 = frame.right_col - 68 - shift, x2 = x1 + 40, y1 = 18, y2 = 52;
  const int32_t top = y1 + 4;
  const int32_t col = frame.mouse_col, row = frame.mouse_row;

  if (frame.leave_pressed(keys)) {
    dispatchSoundEvent(ROUTE_PANEL_LEAVE_SOUND);
    enabler.mouse_right_click = false;
    keys.clear();
    close_route_panel(gi);
    return MAIN_INPUT_DONE;
  }

  list_scrollst list = route_list(panel, routes);
  const int32_t count = list.count;
  // The last column of the entries. A scrolling list gives up two more columns, edge + 1 and edge
  // + 2, to its bar.
  const int32_t edge = list.scrolls() ? x2 - 4 : x2 - 2;
  const bool over_panel = enabler.mouse_in_grid && cell_in_region(col, row, x1, x2, y1, y2);
  const auto swallow = [&] { return swallow_panel_clicks(frame, x1, x2, y1, y2); };

  if (over_panel && list.scrolls() && list.feed_keys(keys)) return MAIN_INPUT_DONE;
  if (panel.scroll_drag) {
    list.continue_drag();
    return swallow();
  }
  if (!(enabler.mouse_in_grid && enabler.mouse_left_click)) return swallow();

  const auto consume = [] { enabler.mouse_left_click = false; };
  if (list.scrolls() && col >= edge + 1 && col <= edge + 2 && row >= top && row <= top + 3 * list.visible - 1) {
    consume();
    list.click(row);
    return MAIN_INPUT_DONE;
  }
  if (cell_in_region(col, row, x1 + 2, x2 - 2, y1 + 1, y1 + 3)) {
    consume();
    panel.name_entry = !panel.name_entry;
    return MAIN_INPUT_DONE;
  }
  const int32_t first = list.clamped();
  const int32_t shown = std::min(list.visible, count - first);
  // Three rows make one entry: with the list scrolled to 2, row 28 gives 2 + (28 - 22) / 3 = 4.
  // Rows below the last entry give -1.
  const int32_t clicked = row >= top && row < top + 3 * shown ? first + (row - top) / 3 : -1;
  const bool buttons_row = row >= y2 - 3 && row <= y2 - 1;

  if (panel.editing) {
    if (clicked >= 0 && col >= edge - 3 && col <= edge) {
      consume();
      delete_patrol_route_point(panel.points, clicked);
      // Without this flag, confirming would keep the old stored points.
      panel.points_changed = true;
      panel.points.rebuild_route_segments(world);
      clamp_route_panel_scroll(panel, panel.points.size());
      return MAIN_INPUT_DONE;
    }
    // Confirming needs two points, the least store_patrol_route accepts.
    if (buttons_row && col >= x1 + 2 && col <= x1 + 12 && panel.points.size() >= 2) {
      consume();
      patrol_routest *route =
          store_patrol_route(routes, panel.route_id, panel.name, panel.points, panel.points_changed);
      if (route) deliver_patrol_orders(route->id, world.squads, gi);
      close_route_panel(gi);
      return MAIN_INPUT_DONE;
    }
    // Going back to the list drops the draft unsaved, and is offered only when there is a route to
    // list.
    if (buttons_row && col >= x2 - 9 && col <= x2 - 2 && !routes.routes.empty()) {
      consume();
      panel.editing = false;
      panel.scroll_drag = false;
      panel.scroll = 0;
      return MAIN_INPUT_DONE;
    }
    return swallow();
  }

  if (clicked >= 0 && col >= x1 + 2 && col <= edge) {
    consume();
    const patrol_routest &route = *routes.routes[size_t(clicked)];
    // The entry's columns pick the action: up to edge - 8 orders the route, the next four edit it
    // and the last four delete it.
    if (col <= edge - 8) {
      deliver_patrol_orders(route.id, world.squads, gi);
      close_route_panel(gi);
    } else if (col <= edge - 4) {
      begin_route_edit(panel, routes, route, world);
    } else {
      // The reference route dangles after this call; its id is passed by value, so the orders can
      // still be matched.
      delete_patrol_route(routes, world.squads, route.id);
      clamp_route_panel_scroll(panel, int32_t(routes.routes.size()));
    }
    return MAIN_INPUT_DONE;
  }
  if (buttons_row && col >= x1 + 2 && col <= x2 - 2) {
    consume();
    panel.editing = true;
    // The id -1 makes store_patrol_route create a route on confirming.
    panel.route_id = -1;
    panel.points_changed = false;
    panel.name.clear();
    panel.name_entry = false;
    panel.points = patrol_route_draftst{};
    panel.scroll_drag = false;
    panel.scroll = 0;
    return MAIN_INPUT_DONE;
  }
  return swallow();
}

bool patrol_route_map_click(game_interfacest &gi, worldst &world, bool tile_valid, int32_t x, int32_t y, int32_t z)
{
  squad_route_panelst &panel = gi.patrol_route_panel;
  // A click refused here is left uncleared for other handlers.
  if (!panel.open || !panel.editing || !tile_valid || !enabler.mouse_left_click) return false;
  enabler.mouse_left_click = false;
  patrol_route_draftst &d = panel.points;
  const bool first = d.size() == 0;
  // A refused point still counts as a used click, so the result is true.
  if (!add_patrol_route_point(d, int16_t(x), int16_t(y), int16_t(z))) return true;
  panel.points_changed = true;
  if (!first) {
    d.rebuild_route_segments(world);
    // Scrolls to the end so the new point shows: 12 points give 3, showing entries 3 to 11.
    panel.scroll = std::max(0, d.size() - ROUTE_LIST_PAGE);
  }
  return true;
}
