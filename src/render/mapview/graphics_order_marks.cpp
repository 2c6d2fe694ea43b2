// Standing order marks: a later mark replaces an earlier one on its cell, and
// a slot the loaded graphics leave empty empties the cell's top layer.
#include "render/mapview/graphics_order_marks.h"

#include <algorithm>
#include <vector>

#include "keepstead/game.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_overlay.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace {
namespace order_marks {

// Both tables are indexed by three_frame_index(ms), so marks drawn with the same ms show the same
// step of their animation.
constexpr int32_t TARGET[3] = {TS_TARGET_INDICATOR_1, TS_TARGET_INDICATOR_2, TS_TARGET_INDICATOR_3};
constexpr int32_t RECENTER[3] = {TS_RECENTER_INDICATOR_1, TS_RECENTER_INDICATOR_2, TS_RECENTER_INDICATOR_3};

void mark(map_layer_bufferst &buffer, const map_viewportst &view, int16_t x, int16_t y, int16_t z, int32_t slot)
{
  // An x of -30000 means there is no position to mark, so it is turned away before it can be
  // offset by the view origin.
  if (x == -30000 || !view.tile_in_view(x, y, z, 1, true, false)) return;
  // The cursor call takes the row first, hence y before x; set_top then writes to whatever cell
  // the cursor is on.
  set_layer_cursor_rotated(buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  buffer.set_top(gps.texture_indices.slot[slot]);
}

void mark_route(map_layer_bufferst &buffer, const map_viewportst &view, const patrol_route_draftst &route)
{
  for (const route_segmentst &segment : route.segments)
    for (size_t k = 0; k < segment.x.size(); ++k)
      mark(buffer, view, segment.x[k], segment.y[k], segment.z[k], TS_PATROL_ROUTE_LINE);
  // Points follow the lines because the last write to a cell wins; in the other order a line
  // crossing a point's cell would hide the point.
  for (int32_t i = 0; i < route.size(); ++i)
    mark(buffer, view, route.x[size_t(i)], route.y[size_t(i)], route.z[size_t(i)], TS_PATROL_ROUTE_POINT);
}

void mark_unit(map_layer_bufferst &buffer, const map_viewportst &view, int32_t unit_id, uint32_t ms)
{
  const unitst *unit = find_unit_by_id(world.units_all, unit_id);
  // Targets are kept as ids and looked up on each draw, so an id that no longer finds a unit
  // simply draws nothing.
  if (!unit) return;
  int16_t x, y, z;
  get_unit_position(*unit, x, y, z);
  mark(buffer, view, x, y, z, TARGET[three_frame_index(ms)]);
}

const patrol_pointst *find_point(int32_t id)
{
  const std::vector<patrol_pointst *> &points = plotinfo.waypoints.points;
  // The binary search needs the points sorted by ascending id with no null entries, since the
  // comparison reads each one it visits.
  auto at = std::lower_bound(points.begin(), points.end(), id,
                             [](const patrol_pointst *p, int32_t k) { return p->id < k; });
  // lower_bound stops at the first id not below the one asked for: among ids 2, 5 and 9, asking
  // for 6 lands on 9, so equality must still be checked.
  return at != points.end() && (*at)->id == id ? *at : nullptr;
}

const patrol_routest *find_route(int32_t id)
{
  // Unlike find_point, this scan depends on no ordering and tolerates null entries.
  for (const patrol_routest *route : plotinfo.waypoints.routes)
    if (route && route->id == id) return route;
  return nullptr;
}

// A stored route's lines join each pair of existing points in turn, the last
// back to the first; its points are marked after the lines.
void mark_stored_route(map_layer_bufferst &buffer, const map_viewportst &view, const patrol_routest &route)
{
  // The draft is a local copy for drawing; the stored route is not changed.
  patrol_route_draftst draft;
  const size_t n = route.point_ids.size();
  for (size_t i = 0; i < n; ++i) {
    const patrol_pointst *a = find_point(route.point_ids[i]);
    // The modulo closes the loop: three points give the pairs 0-1, 1-2 and 2-0. With no points the
    // loop body never runs, so there is no division by zero.
    const patrol_pointst *b = find_point(route.point_ids[(i + 1) % n]);
    // A missing point drops both lines that touch it; its neighbours are not joined across the
    // gap.
    if (!a || !b) continue;
    patrol_route_draftst pair;
    pair.x = {a->x, b->x};
    pair.y = {a->y, b->y};
    pair.z = {a->z, b->z};
    pair.rebuild_route_segments(world);
    // The pair's first segment runs from a to b.
    if (!pair.segments.empty()) draft.segments.push_back(pair.segments.front());
  }
  // Missing points are skipped in all three coordinate lists together, keeping them the same
  // length as mark_route's shared index requires.
  for (int32_t id : route.point_ids)
    if (const patrol_pointst *p = find_point(id)) {
      draft.x.push_back(p->x);
      draft.y.push_back(p->y);
      draft.z.push_back(p->z);
    }
  mark_route(buffer, view, draft);
}

void mark_orders(map_layer_bufferst &buffer, const map_viewportst &view, const std::vector<squad_orderst *> &orders,
                 uint32_t ms)
{
  for (const squad_orderst *order : orders) {
    if (!order) continue;
    // The type value alone decides the static_cast below, so get_type must agree with the object's
    // real class.
    switch (order->get_type()) {
      case SQUAD_ORDER_MOVE: {
        const auto &pos = static_cast<const squad_order_movest *>(order)->pos;
        mark(buffer, view, pos.x, pos.y, pos.z, RECENTER[three_frame_index(ms)]);
        break;
      }
      case SQUAD_ORDER_KILL_LIST:
        for (int32_t id : static_cast<const squad_order_kill_listst *>(order)->units) mark_unit(buffer, view, id, ms);
        break;
      case SQUAD_ORDER_PATROL_ROUTE:
        if (const patrol_routest *route = find_route(static_cast<const squad_order_patrol_routest *>(order)->route_id))
          mark_stored_route(buffer, view, *route);
        break;
      default: break;
    }
  }
}

const squadst *find_squad(int32_t id)
{
  for (const squadst *squad : world.squads)
    if (squad && squad->id == id) return squad;
  return nullptr;
}

}  // namespace order_marks
}  // namespace

void draw_patrol_route_editor(map_layer_bufferst &buffer, const map_viewportst &view)
{
  const squad_route_panelst &panel = game.main_interface.patrol_route_panel;
  if (!panel.open || !panel.editing) return;
  // mark_route only reads segments, so the panel's draft must already have its lines built when it
  // arrives here.
  order_marks::mark_route(buffer, view, panel.points);
}

void draw_squad_order_marks(map_layer_bufferst &buffer, const map_viewportst &view, uint32_t ms)
{
  const squads_panelst &panel = game.main_interface.squads_panel;
  if (!panel.open) return;
  // While targets are being picked, only the picks are marked and the standing orders stay off the
  // map.
  if (panel.squads_choosing_targets) {
    for (int32_t id : panel.picked_target_ids) order_marks::mark_unit(buffer, view, id, ms);
    return;
  }
  if (panel.member_squad < 0) {
    for (size_t i = 0; i < panel.squad_ids.size(); ++i) {
      // squad_selected runs parallel to squad_ids but may be shorter; a squad without an entry
      // counts as not selected.
      if (i >= panel.squad_selected.size() || !panel.squad_selected[i]) continue;
      if (const squadst *squad = order_marks::find_squad(panel.squad_ids[i]))
        order_marks::mark_orders(buffer, view, squad->orders, ms);
    }
    return;
  }
  // member_squad is an index into squad_ids, not a squad id. Negative values have already
  // returned, so the cast keeps its value.
  if (size_t(panel.member_squad) >= panel.squad_ids.size()) return;
  const squadst *squad = order_marks::find_squad(panel.squad_ids[size_t(panel.member_squad)]);
  if (!squad) return;
  // Walking backwards draws the first position last, so its marks win where several members'
  // orders share a cell.
  for (auto it = squad->positions.rbegin(); it != squad->positions.rend(); ++it) {
    const squad_positionst *position = *it;
    // The binary search requires members_selected to be kept in ascending order.
    if (!position || !std::binary_search(panel.members_selected.begin(), panel.members_selected.end(),
                                         position->occupant))
      continue;
    order_marks::mark_orders(buffer, view, position->orders, ms);
  }
}
