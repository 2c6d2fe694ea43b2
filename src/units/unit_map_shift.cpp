// Moving a unit's stored places along with the local map.
#include <algorithm>
#include <vector>

#include "units/actions/situation_scan.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"

namespace {

constexpr int16_t NO_PLACE = -30000;

void shift_place(int16_t &x, int16_t &y, int16_t &z, int16_t dx, int16_t dy, int16_t dz)
{
  if (x == NO_PLACE) return;
  x = int16_t(x + dx);
  y = int16_t(y + dy);
  z = int16_t(z + dz);
}

// Parallel step lists: every entry moves (a path holds no unset steps).
void shift_steps(std::vector<int16_t> &xs, std::vector<int16_t> &ys, std::vector<int16_t> &zs, int16_t dx, int16_t dy,
                 int16_t dz)
{
  for (int16_t &x : xs) x = int16_t(x + dx);
  for (int16_t &y : ys) y = int16_t(y + dy);
  for (int16_t &z : zs) z = int16_t(z + dz);
}

}  // namespace

void unitst::shift_coordinates(int16_t dx, int16_t dy, int16_t dz)
{
  shift_place(pos.x, pos.y, pos.z, dx, dy, dz);
  note_unit_moved(*this);
  shift_place(target_pos.x, target_pos.y, target_pos.z, dx, dy, dz);
  shift_place(path_goal.x, path_goal.y, path_goal.z, dx, dy, dz);
  shift_place(stored_pos.x, stored_pos.y, stored_pos.z, dx, dy, dz);
  for (map_posst &p : remembered_pos) shift_place(p.x, p.y, p.z, dx, dy, dz);
  for (unit_remembered_placest &p : remembered_places) shift_place(p.x, p.y, p.z, dx, dy, dz);
  shift_place(climb_hold.pos.x, climb_hold.pos.y, climb_hold.pos.z, dx, dy, dz);
  // The known places and the item route may hold unset entries; each
  // entry moves on its own.
  const size_t known = std::min({known_places.x.size(), known_places.y.size(), known_places.z.size()});
  for (size_t i = 0; i < known; ++i) shift_place(known_places.x[i], known_places.y[i], known_places.z[i], dx, dy, dz);
  shift_steps(path_x, path_y, path_z, dx, dy, dz);
  const size_t route = std::min({item_route_x.size(), item_route_y.size(), item_route_z.size()});
  for (size_t i = 0; i < route; ++i) shift_place(item_route_x[i], item_route_y[i], item_route_z[i], dx, dy, dz);
  if (ghost_info)
    shift_place(ghost_info->item_origin[0], ghost_info->item_origin[1], ghost_info->item_origin[2], dx, dy, dz);
}
