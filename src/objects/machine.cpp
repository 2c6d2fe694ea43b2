// Power networks: joining a finished mechanical building, merging the
// networks it touches, and the per-tick running state; the power points of
// the mechanical kinds.

#include "objects/machine.h"

#include <vector>

#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/tiletype.h"
#include "world/world.h"

machinest::machinest(bool loading)
{
  if (loading) return;
  id = next_machine_global_id++;
  id_vector_insert(this, world.machine_handler.all);
}

int32_t machinest::add_component(buildingst *building)
{
  machine_infost *info = building ? building->get_machine_info() : nullptr;
  if (!info) return -1;
  info->machine_id = id;
  machine_componentst component;
  component.building_id = building->id;
  components.push_back(component);
  int32_t produced = 0, consumed = 0;
  building->get_power(produced, consumed);
  produced_power += produced;
  consumed_power += consumed;
  return (int32_t)components.size() - 1;
}

void machinest::absorb(machinest *other)
{
  if (!other || other == this) return;
  const int32_t n = (int32_t)components.size();
  for (machine_componentst &component : other->components) {
    for (int32_t &link : component.connections) link += n;
    buildingst *building = find_building(component.building_id);
    machine_infost *info = building ? building->get_machine_info() : nullptr;
    if (info) info->machine_id = id;
    components.push_back(std::move(component));
    if (building) {
      int32_t produced = 0, consumed = 0;
      building->get_power(produced, consumed);
      produced_power += produced;
      consumed_power += consumed;
    }
  }
  other->components.clear();
  remove_pointer_from_vector(other, world.machine_handler.all);
  delete other;
}

void machinest::update_power()
{
  if ((flags & MACHINE_FLAG_RECHECK_JAM) && (flags & MACHINE_FLAG_JAMMED)) {
    flags &= ~MACHINE_FLAG_JAMMED;
    for (size_t i = components.size(); i-- > 0;) {
      buildingst *building = find_building(components[i].building_id);
      machine_infost *info = building ? building->get_machine_info() : nullptr;
      if (info && (info->machine_tile & 1)) {
        flags |= MACHINE_FLAG_JAMMED;
        break;
      }
    }
  }
  flags &= ~MACHINE_FLAG_RECHECK_JAM;
  if (produced_power >= consumed_power && produced_power >= 1 && !(flags & MACHINE_FLAG_JAMMED))
    flags |= MACHINE_FLAG_RUNS;
  else
    flags &= ~MACHINE_FLAG_RUNS;
  if (flags & MACHINE_FLAG_RUNS) {
    if (++anim_timer >= 20) {
      anim_timer = 0;
      anim_frame = (int8_t)((anim_frame + 1) % 6);
    }
  }
}

void link_building(buildingst *building)
{
  if (!building || !building->get_machine_info()) return;
  std::vector<machine_connection_pointst> points;
  building->get_connection_points(points);
  machinest *target = nullptr;
  int32_t index = -1;
  const std::vector<buildingst *> &parts = world.building_handler.lists[BUILDING_LIST_MACHINE_COMPONENT];
  for (size_t i = parts.size(); i-- > 0;) {
    if (i >= parts.size()) continue;
    buildingst *other = parts[i];
    if (other == building || !other->connect_power(points)) continue;
    machine_infost *info = other->get_machine_info();
    machinest *network = info ? get_from_global_id_vector(info->machine_id, world.machine_handler.all) : nullptr;
    if (!network) continue;
    if (!target) {
      target = network;
      index = target->add_component(building);
    } else if (network != target) {
      target->absorb(network);
    }
    for (int32_t j = (int32_t)target->components.size(); j-- > 0;) {
      if (j == index || target->components[(size_t)j].building_id != other->id) continue;
      target->components[(size_t)index].connections.push_back(j);
      target->components[(size_t)j].connections.push_back(index);
      break;
    }
  }
  if (target) return;
  auto *network = new machinest(false);
  network->x = building->centerx;
  network->y = building->centery;
  network->z = building->z;
  network->add_component(building);
}

namespace {

constexpr uint8_t POWER_NORTH = 1, POWER_SOUTH = 2, POWER_EAST = 4, POWER_WEST = 8, POWER_UP = 16, POWER_DOWN = 32;

bool point_gives(const std::vector<machine_connection_pointst> &points, int32_t x, int32_t y, int32_t z,
                 uint8_t direction)
{
  for (const machine_connection_pointst &p : points)
    if (p.x == x && p.y == y && p.z == z && (p.directions & direction)) return true;
  return false;
}

bool open_at(int32_t x, int32_t y, int32_t z)
{
  return tiletype_is_open_space(world.get_tiletype((int16_t)x, (int16_t)y, (int16_t)z));
}

}  // namespace

void building_gear_assemblyst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  if (gear_value & 1) return;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) points.push_back({(int16_t)x, (int16_t)y, (int16_t)z, 63});
}

bool building_gear_assemblyst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  if (gear_value & 1) return false;
  const int32_t cx = centerx, cy = centery;
  return point_gives(points, cx - 1, cy, z, POWER_EAST) || point_gives(points, cx + 1, cy, z, POWER_WEST) ||
         point_gives(points, cx, cy - 1, z, POWER_SOUTH) || point_gives(points, cx, cy + 1, z, POWER_NORTH) ||
         (point_gives(points, cx, cy, z - 1, POWER_UP) && open_at(cx, cy, z)) ||
         (point_gives(points, cx, cy, z + 1, POWER_DOWN) && open_at(cx, cy, z + 1));
}

void building_windmillst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  points.push_back({(int16_t)((x1 + x2) / 2), (int16_t)((y1 + y2) / 2), (int16_t)z, POWER_DOWN});
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      uint8_t mask = 0;
      if (x == x1) mask |= POWER_WEST;
      if (x == x2) mask |= POWER_EAST;
      if (y == y1) mask |= POWER_NORTH;
      if (y == y2) mask |= POWER_SOUTH;
      if (mask) points.push_back({(int16_t)x, (int16_t)y, (int16_t)z, mask});
    }
}

bool building_windmillst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  if (point_gives(points, centerx, centery, z - 1, POWER_UP)) return true;
  for (int32_t y = y1; y <= y2; ++y)
    if (point_gives(points, x1 - 1, y, z, POWER_EAST) || point_gives(points, x2 + 1, y, z, POWER_WEST)) return true;
  for (int32_t x = x1; x <= x2; ++x)
    if (point_gives(points, x, y1 - 1, z, POWER_SOUTH) || point_gives(points, x, y2 + 1, z, POWER_NORTH)) return true;
  return false;
}
