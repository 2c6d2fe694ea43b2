#include "keepstead/patrol_routes.h"

#include "core/id_vector.h"
#include "keepstead/plotinfo_records.h"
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

void erase_point(patrol_route_draftst &d, int32_t i)
{
  d.x.erase(d.x.begin() + i);
  d.y.erase(d.y.begin() + i);
  d.z.erase(d.z.begin() + i);
}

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
  if (!order || order->get_type() != SQUAD_ORDER_PATROL_ROUTE) return false;
  return static_cast<const squad_order_patrol_routest *>(order)->route_id == route_id;
}

template <class T, class Test> void destroy_matching(std::vector<T *> &list, Test test)
{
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
  return next++;
}

}  // namespace

void patrol_route_draftst::rebuild_route_segments(worldst &world)
{
  const int32_t n = size();
  if (n <= 1) {
    segments.clear();
    return;
  }
  segments.resize(size_t(n));
  const point_bufferst &line = world.path_state.points();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t next = (i + 1) % n;
    compute_line_3d(world, x[i], y[i], z[i], x[next], y[next], z[next]);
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
  for (int32_t j = draft.size() - 2; j >= 0; --j)
    if (j + 1 < draft.size() && same_point(draft, j, j + 1)) erase_point(draft, j + 1);
  if (draft.size() >= 2 && same_point(draft, draft.size() - 1, 0)) erase_point(draft, draft.size() - 1);
  return true;
}

patrol_routest *store_patrol_route(plotinfo_waypointsst &routes, int32_t route_id, const std::string &name,
                                   const patrol_route_draftst &draft, bool points_changed)
{
  if (draft.size() < 2) return nullptr;
  patrol_routest *route = nullptr;
  bool make_points = true;
  const int32_t at = route_id == -1 ? -1 : id_vector_search(routes.routes, route_id);
  if (at >= 0) {
    route = routes.routes[at];
    route->name = name;
    make_points = points_changed;
    if (make_points) {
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
      route->point_ids.push_back(point->id);
    }
  return route;
}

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
