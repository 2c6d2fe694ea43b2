// Power networks: joining a finished mechanical building, merging the
// networks it touches, and the per-tick running state; the power points of
// the mechanical kinds.

#include "objects/machine.h"

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_foundation.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/tiletype.h"
#include "world/world.h"

// With loading set the network gets no fresh id and stays out of the world's list, since read_file
// gives the id and insert_loaded enters it. Otherwise it takes the next id and is listed at once.
machinest::machinest(bool loading)
{
  if (loading) return;
  id = next_machine_global_id++;
  id_vector_insert(this, world.machine_handler.all);
}

// Returns the new member's index, or -1 for a building that is null or not mechanical. Only the
// member and its power are added; the links are left to the caller, and a building already in the
// network is not checked for.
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

// Takes over all members of the other network and deletes it, so the caller's pointer is dead
// afterwards. This network's own members keep their indices, which link_building relies on.
void machinest::absorb(machinest *other)
{
  if (!other || other == this) return;
  const int32_t n = (int32_t)components.size();
  for (machine_componentst &component : other->components) {
    // Links are indices, and the newcomers are put behind the n members already here: with n = 3 a
    // link to 1 becomes 4.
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
  // A recheck can only lift a jam. The jam is dropped first and set again when some member still
  // has bit 0 of machine_tile set; a network that is not jammed only loses the request.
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
  // Balance is enough, with at least 1 produced: 20 against 20 runs, 0 against 0 does not.
  if (produced_power >= consumed_power && produced_power >= 1 && !(flags & MACHINE_FLAG_JAMMED))
    flags |= MACHINE_FLAG_RUNS;
  else
    flags &= ~MACHINE_FLAG_RUNS;
  if (flags & MACHINE_FLAG_RUNS) {
    // Twenty running calls make one frame and six frames a full turn, 120 calls in all; a halted
    // network keeps its frame and count.
    if (++anim_timer >= 20) {
      anim_timer = 0;
      anim_frame = (int8_t)((anim_frame + 1) % 6);
    }
  }
}

// Asks each listed machine building whether it takes the new building's points. The first network
// found takes the building in, later ones are merged into it, and each neighbour is linked. If
// none answers, the building starts a network of its own.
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
    // Run after any merging, as only then is the neighbour a member of target. The link is entered
    // on both sides, because remove_building follows links outward when it looks for pieces.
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

// One bit for each direction, combined into masks: 63 is all six, and 47 is all but up (63 - 16).
constexpr uint8_t POWER_NORTH = 1, POWER_SOUTH = 2, POWER_EAST = 4, POWER_WEST = 8, POWER_UP = 16, POWER_DOWN = 32;

bool point_gives(const std::vector<machine_connection_pointst> &points, int32_t x, int32_t y, int32_t z,
                 uint8_t direction)
{
  for (const machine_connection_pointst &p : points)
    if (p.x == x && p.y == y && p.z == z && (p.directions & direction)) return true;
  return false;
}

// For a vertical link the callers test the upper of the two tiles: z when the neighbour is below,
// z + 1 when it is above.
bool open_at(int32_t x, int32_t y, int32_t z)
{
  return tiletype_is_open_space(world.get_tiletype((int16_t)x, (int16_t)y, (int16_t)z));
}

void all_tiles(const buildingst &b, uint8_t mask, std::vector<machine_connection_pointst> &points)
{
  for (int32_t x = b.x1; x <= b.x2; ++x)
    for (int32_t y = b.y1; y <= b.y2; ++y) points.push_back({(int16_t)x, (int16_t)y, (int16_t)b.z, mask});
}

// What a gear assembly and a millstone take: the four sides and, through
// open space, above and below their centre.
bool takes_like_a_gear(const buildingst &b, const std::vector<machine_connection_pointst> &points)
{
  // A neighbour must point back toward this building: the one to the west has to give east, the
  // one below has to give up.
  const int32_t cx = b.centerx, cy = b.centery, z = b.z;
  return point_gives(points, cx - 1, cy, z, POWER_EAST) || point_gives(points, cx + 1, cy, z, POWER_WEST) ||
         point_gives(points, cx, cy - 1, z, POWER_SOUTH) || point_gives(points, cx, cy + 1, z, POWER_NORTH) ||
         (point_gives(points, cx, cy, z - 1, POWER_UP) && open_at(cx, cy, z)) ||
         (point_gives(points, cx, cy, z + 1, POWER_DOWN) && open_at(cx, cy, z + 1));
}

}  // namespace

// With bit 0 of gear_value set the assembly gives no points here and takes none in connect_power,
// so it cannot be linked in from either side.
void building_gear_assemblyst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  if (!(gear_value & 1)) all_tiles(*this, 63, points);
}

bool building_gear_assemblyst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  return !(gear_value & 1) && takes_like_a_gear(*this, points);
}

void building_windmillst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  points.push_back({(int16_t)((x1 + x2) / 2), (int16_t)((y1 + y2) / 2), (int16_t)z, POWER_DOWN});
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      // Only border tiles give side points. A corner gives two directions, the one at x1, y1 west
      // and north (8 + 1 = 9), and inner tiles keep mask 0 and are left out.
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

// ---- leaving a network ----

namespace {

// Moves a building's power out of one network's totals and, when to is not null, into another's.
// The figures are asked for anew, so if they changed since the building joined, the totals must
// have been changed with them.
void take_power(machinest &from, machinest *to, buildingst *building)
{
  int32_t produced = 0, consumed = 0;
  building->get_power(produced, consumed);
  from.produced_power -= produced;
  from.consumed_power -= consumed;
  if (to) {
    to->produced_power += produced;
    to->consumed_power += consumed;
  }
}

void place_at(machinest &network, const buildingst *building)
{
  network.x = building->centerx;
  network.y = building->centery;
  network.z = building->z;
}

}  // namespace

// Takes the building out, closes the gap in the indices, then splits the network where the
// building held pieces together. Removing the last member deletes this object, so a caller must
// not touch it afterwards. An unknown id changes nothing.
void machinest::remove_building(int32_t building_id)
{
  int32_t r = -1;
  for (int32_t i = (int32_t)components.size(); i-- > 0;)
    if (components[(size_t)i].building_id == building_id) {
      r = i;
      break;
    }
  if (r < 0) return;
  // The power can be given back only while the building can still be found.
  if (buildingst *building = find_building(building_id)) {
    take_power(*this, nullptr, building);
    if (machine_infost *info = building->get_machine_info()) info->machine_id = -1;
  }
  components.erase(components.begin() + r);
  if (components.empty()) {
    remove_pointer_from_vector(this, world.machine_handler.all);
    delete this;
    return;
  }
  if (r == 0)
    if (const buildingst *first = find_building(components[0].building_id)) place_at(*this, first);
  // Members behind the gap moved down by one. With r = 2, links to 2 are removed, 3 becomes 2 and
  // 1 stays. Going backwards keeps the remaining positions valid while erasing.
  for (size_t c = components.size(); c-- > 0;) {
    std::vector<int32_t> &links = components[c].connections;
    for (size_t l = links.size(); l-- > 0;) {
      if (links[l] == r) links.erase(links.begin() + (ptrdiff_t)l);
      else if (links[l] > r) --links[l];
    }
  }

  // Label the pieces still linked together, breadth first from member 0.
  const int32_t count = (int32_t)components.size();
  // 0 means not reached yet; 1 is the piece that stays in this object.
  std::vector<int32_t> label((size_t)count, 0);
  int32_t current = 1;
  label[0] = 1;
  std::vector<int32_t> frontier{0}, next;
  while (true) {
    next.clear();
    for (int32_t c : frontier) {
      std::vector<int32_t> &links = components[(size_t)c].connections;
      for (size_t l = 0; l < links.size();) {
        const int32_t to = links[l];
        // Erased because the renumbering further down uses each link as an index. The position is
        // not advanced, as the next link has slid into it.
        if (to < 0 || to >= count) {
          errorlog_write("Machine node out of bounds on split");
          links.erase(links.begin() + (ptrdiff_t)l);
          continue;
        }
        if (label[(size_t)to] == 0) {
          label[(size_t)to] = current;
          next.push_back(to);
        }
        ++l;
      }
    }
    if (!next.empty()) {
      frontier.swap(next);
      continue;
    }
    int32_t start = -1;
    for (int32_t c = 1; c < count; ++c)
      if (label[(size_t)c] == 0) {
        start = c;
        break;
      }
    if (start < 0) break;
    label[(size_t)start] = ++current;
    frontier.assign(1, start);
  }

  // Every further piece becomes a network of its own.
  std::vector<int32_t> new_index((size_t)count, -1);
  // With labels 1, 1, 2, 2 the last two members move to one new network, as its members 0 and 1.
  // If all labels are 1 this loop does nothing.
  for (int32_t piece = 2; piece <= current; ++piece) {
    auto *split = new machinest(false);
    bool placed = false;
    for (int32_t c = 0; c < count; ++c) {
      if (label[(size_t)c] != piece) continue;
      if (buildingst *building = find_building(components[(size_t)c].building_id)) {
        if (!placed) {
          place_at(*split, building);
          placed = true;
        }
        if (machine_infost *info = building->get_machine_info()) info->machine_id = split->id;
        take_power(*this, split, building);
      }
      new_index[(size_t)c] = (int32_t)split->components.size();
      split->components.push_back(std::move(components[(size_t)c]));
    }
    // Links can point forward, so they are rewritten only after the whole piece has its new
    // indices. Both ends of a link lie in the same piece as long as links are kept on both sides.
    for (machine_componentst &component : split->components)
      for (int32_t &link : component.connections) link = new_index[(size_t)link];
  }
  // Piece 1 keeps this object, its id and, since it holds member 0, its position.
  std::vector<machine_componentst> kept;
  for (int32_t c = 0; c < count; ++c) {
    if (label[(size_t)c] != 1) continue;
    new_index[(size_t)c] = (int32_t)kept.size();
    kept.push_back(std::move(components[(size_t)c]));
  }
  for (machine_componentst &component : kept)
    for (int32_t &link : component.connections) link = new_index[(size_t)link];
  components.swap(kept);
}

void machinest::shift_position(int16_t dx, int16_t dy, int16_t dz)
{
  x += dx;
  y += dy;
  z += dz;
}

// read_file must take the fields in this same order. No kind is written here, though load_machine
// expects one ahead of these fields.
void machinest::write_file(compressed_filest &file) const
{
  for (int32_t v : {id, x, y, z}) file.write_int32(v);
  file.write_int32((int32_t)components.size());
  for (const machine_componentst &component : components) {
    file.write_int32(component.building_id);
    file.write_int_vector(component.connections);
  }
  file.write_int32(produced_power);
  file.write_int32(consumed_power);
  file.write_byte((uint8_t)anim_frame);
  file.write_int16(anim_timer);
  file.write_int32(flags);
}

bool machinest::read_file(compressed_filest &file, int32_t)
{
  int32_t count = 0;
  if (!file.read_int32(id) || !file.read_int32(x) || !file.read_int32(y) || !file.read_int32(z) ||
      !file.read_record_count(count, "Machine component"))
    return false;
  components.clear();
  // Links are held against the announced count, not the members read so far, as a link may point
  // to a later member.
  for (int32_t i = 0; i < count; ++i) {
    machine_componentst component;
    if (!file.read_int32(component.building_id) || !file.read_int_vector(component.connections)) return false;
    // A link must name a member of this network, or the split would read
    // outside the list.
    for (int32_t link : component.connections)
      if (link < 0 || link >= count)
        return file.fail_damaged("Machine " + std::to_string(id) + " link " + std::to_string(link) + " out of range");
    components.push_back(std::move(component));
  }
  return file.read_int32(produced_power) && file.read_int32(consumed_power) && file.read_byte(anim_frame) &&
         file.read_int16(anim_timer) && file.read_int32(flags);
}

// Makes an empty network once the kind, which must be 0, is read; read_file then fills it and
// insert_loaded lists it, in that order, as the list goes by id. Null stands for a failed read or
// another kind.
machinest *load_machine(compressed_filest &file)
{
  int32_t kind = -1;
  if (!file.read_int32(kind)) return nullptr;
  if (kind != 0) {
    file.fail_damaged("Unknown machine kind " + std::to_string(kind));
    return nullptr;
  }
  return new machinest(true);
}

void machine_handlerst::insert_loaded(machinest *machine)
{
  if (machine) id_vector_insert(machine, all);
}

// ---- the points of the other mechanical kinds ----

namespace {



}  // namespace

// Of the workshops only the millstone handles power, and it does so just like a gear assembly.
void building_workshopst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  if (workshop_type == WORKSHOP_TYPE_MILLSTONE) all_tiles(*this, 63, points);
}

bool building_workshopst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  return workshop_type == WORKSHOP_TYPE_MILLSTONE && takes_like_a_gear(*this, points);
}

void building_screw_pumpst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  all_tiles(*this, 63, points);
}

// Any tile of the footprint can take power, first from the four sides, then from above or below,
// where a gear only looks at its centre.
bool building_screw_pumpst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  for (int32_t y = y1; y <= y2; ++y)
    if (point_gives(points, x1 - 1, y, z, POWER_EAST) || point_gives(points, x2 + 1, y, z, POWER_WEST)) return true;
  for (int32_t x = x1; x <= x2; ++x)
    if (point_gives(points, x, y1 - 1, z, POWER_SOUTH) || point_gives(points, x, y2 + 1, z, POWER_NORTH)) return true;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      if ((point_gives(points, x, y, z - 1, POWER_UP) && open_at(x, y, z)) ||
          (point_gives(points, x, y, z + 1, POWER_DOWN) && open_at(x, y, z + 1)))
        return true;
  return false;
}

void building_axle_verticalst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  points.push_back({(int16_t)x1, (int16_t)y1, (int16_t)z, POWER_UP});
  points.push_back({(int16_t)x1, (int16_t)y1, (int16_t)z, POWER_DOWN});
}

bool building_axle_verticalst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  const int32_t cx = centerx, cy = centery;
  return (point_gives(points, cx, cy, z - 1, POWER_UP) && open_at(cx, cy, z)) ||
         (point_gives(points, cx, cy, z + 1, POWER_DOWN) && open_at(cx, cy, z + 1));
}

void building_axle_horizontalst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  // Only the two ends give power. An axle along y from y1 = 4 to y2 = 8 gives north at 4 and south
  // at 8, and nothing along its sides.
  if (along_y) {
    points.push_back({(int16_t)x1, (int16_t)y1, (int16_t)z, POWER_NORTH});
    points.push_back({(int16_t)x1, (int16_t)y2, (int16_t)z, POWER_SOUTH});
  } else {
    points.push_back({(int16_t)x1, (int16_t)y1, (int16_t)z, POWER_WEST});
    points.push_back({(int16_t)x2, (int16_t)y1, (int16_t)z, POWER_EAST});
  }
}

bool building_axle_horizontalst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  if (along_y) return point_gives(points, x1, y1 - 1, z, POWER_SOUTH) || point_gives(points, x1, y2 + 1, z, POWER_NORTH);
  return point_gives(points, x1 - 1, y1, z, POWER_EAST) || point_gives(points, x2 + 1, y1, z, POWER_WEST);
}

// The points sit in the middle of two opposite sides: west and east when wheel_value is not 0,
// else north and south. connect_power must pick the same pair of sides.
void building_water_wheelst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  const int16_t mx = (int16_t)((x1 + x2) / 2), my = (int16_t)((y1 + y2) / 2);
  if (wheel_value != 0) {
    points.push_back({(int16_t)x1, my, (int16_t)z, POWER_WEST});
    points.push_back({(int16_t)x2, my, (int16_t)z, POWER_EAST});
  } else {
    points.push_back({mx, (int16_t)y1, (int16_t)z, POWER_NORTH});
    points.push_back({mx, (int16_t)y2, (int16_t)z, POWER_SOUTH});
  }
}

bool building_water_wheelst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  if (wheel_value != 0)
    return point_gives(points, x1 - 1, centery, z, POWER_EAST) || point_gives(points, x2 + 1, centery, z, POWER_WEST);
  return point_gives(points, centerx, y1 - 1, z, POWER_SOUTH) || point_gives(points, centerx, y2 + 1, z, POWER_NORTH);
}

void building_rollersst::get_connection_points(std::vector<machine_connection_pointst> &points) const
{
  // 47 leaves out up, and connect_power matches this by never looking at the level above.
  all_tiles(*this, 47, points);
}

bool building_rollersst::connect_power(const std::vector<machine_connection_pointst> &points) const
{
  for (int32_t y = y1; y <= y2; ++y)
    if (point_gives(points, centerx - 1, y, z, POWER_EAST) || point_gives(points, centerx + 1, y, z, POWER_WEST))
      return true;
  for (int32_t x = x1; x <= x2; ++x) {
    if (point_gives(points, x, centery - 1, z, POWER_SOUTH) || point_gives(points, x, centery + 1, z, POWER_NORTH))
      return true;
    for (int32_t y = y1; y <= y2; ++y)
      if (point_gives(points, x, y, z - 1, POWER_UP) && open_at(centerx, centery, z)) return true;
  }
  return false;
}

// A network stands as long as one member passes footprint_all_floor_types; otherwise all of its
// buildings go with it. Buildings that can no longer be found do not hold it up.
void remove_unsupported_machines()
{
  std::vector<machinest *> &machines = world.machine_handler.all;
  for (size_t m = machines.size(); m-- > 0;) {
    // Removing the members' buildings may have shortened the list, so the index is checked again.
    if (m >= machines.size()) continue;
    machinest *machine = machines[m];
    if (!machine) continue;
    std::vector<buildingst *> members;
    bool founded = false;
    for (size_t c = machine->components.size(); c-- > 0;) {
      buildingst *building = find_building(machine->components[c].building_id);
      if (!building) continue;
      if (footprint_all_floor_types(*building)) {
        founded = true;
        break;
      }
      members.push_back(building);
    }
    if (founded) continue;
    // The members forget the network first, so that their removal does not
    // reach back into a network already gone.
    for (buildingst *building : members)
      if (machine_infost *info = building->get_machine_info()) info->machine_id = -1;
    machines.erase(machines.begin() + (ptrdiff_t)m);
    delete machine;
    for (size_t i = members.size(); i-- > 0;) members[i]->remove_from_world(false, false, false);
  }
}
