// The per-tick updates of the power buildings and the well: every power part
// jams while frozen into ice, rollers drive the carts on them while their
// machine runs, windmills turn into the wind and make power by its strength,
// water wheels turn while water moves under them, screw pumps lift liquid
// while powered or worked by hand,
// and a well stands only over an open shaft beside something solid, lowers
// its bucket level by level and fills it from the water it reaches.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "defs/item_types.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_water.h"
#include "objects/machine.h"
#include "units/vehicle.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/environment.h"
#include "world/passability.h"
#include "world/tile_fill.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t COMPONENT_JAMMED = 0x1;
constexpr int32_t ROLLER_ACCELERATION = 100000;
constexpr int16_t WINDMILL_SAIL_TURN = 75, WINDMILL_FACE_TURN = 51;
constexpr int32_t WINDMILL_POWER_PER_LEVEL = 20;

machinest *find_machine(int32_t id)
{
  if (id == -1) return nullptr;
  const std::vector<machinest *> &machines = world.machine_handler.all;
  const auto at = std::lower_bound(machines.begin(), machines.end(), id,
                                   [](const machinest *m, int32_t wanted) { return m->id < wanted; });
  return at != machines.end() && (*at)->id == id ? *at : nullptr;
}

bool freezes_from_below(const buildingst &b)
{
  return b.get_type() == BUILDING_TYPE_WINDMILL || b.get_type() == BUILDING_TYPE_WATER_WHEEL;
}

// A tile of the building is ice, or (windmills and water wheels) the tile
// below one is.
bool is_frozen(const buildingst &b)
{
  for (int32_t x = b.x1; x <= b.x2; ++x)
    for (int32_t y = b.y1; y <= b.y2; ++y) {
      if (tiletype_is_ice(world.get_tiletype(int16_t(x), int16_t(y), int16_t(b.z)))) return true;
      if (freezes_from_below(b) && tiletype_is_ice(world.get_tiletype(int16_t(x), int16_t(y), int16_t(b.z - 1))))
        return true;
    }
  return false;
}

// Jams a part that froze and frees one that thawed (its machine then checks
// whether any part is still jammed); true when the part has just jammed.
bool jam_step(buildingst &b, machine_infost &link)
{
  machinest *machine = find_machine(link.machine_id);
  const bool frozen = is_frozen(b);
  if ((link.machine_tile & COMPONENT_JAMMED) && !frozen) {
    link.machine_tile &= ~COMPONENT_JAMMED;
    if (machine != nullptr) machine->flags |= MACHINE_FLAG_RECHECK_JAM;
    return false;
  }
  if (!(link.machine_tile & COMPONENT_JAMMED) && frozen) {
    link.machine_tile |= COMPONENT_JAMMED;
    if (machine != nullptr) {
      machine->flags &= ~MACHINE_FLAG_RUNS;
      machine->flags |= MACHINE_FLAG_JAMMED;
    }
    return true;
  }
  return false;
}

// Moves a velocity toward `target` by one push, never past it, and never
// slowing what already goes faster that way.
void push_toward(int32_t &velocity, int32_t target)
{
  if (target > 0 && velocity < target) velocity = std::min(velocity + ROLLER_ACCELERATION, target);
  if (target < 0 && velocity > target) velocity = std::max(velocity - ROLLER_ACCELERATION, target);
}

// The eight facings clockwise from north-west.
constexpr int16_t FACINGS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

int32_t facing_index(int32_t fx, int32_t fy)
{
  for (int32_t i = 0; i < 8; ++i)
    if (FACINGS[i][0] == fx && FACINGS[i][1] == fy) return i;
  return 0;
}

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

int16_t windmill_power_level(int32_t strength)
{
  if (strength >= 30) return 3;
  if (strength >= 15) return 2;
  return strength >= 1 ? 1 : 0;
}

windmill_windst windmill_wind_at(int32_t x, int32_t y, int32_t z)
{
  windmill_windst wind;
  if (!(get_tile_designation(world, int16_t(x), int16_t(y), int16_t(z)) & DESIG_OUTSIDE)) return wind;
  int16_t rx = 0, ry = 0;
  get_region_square_of_tile(world, rx, ry, int16_t(x), int16_t(y), int16_t(z));
  // The local gusts of the weather are not modelled yet: the wind is the
  // prevailing wind of the square's latitude.
  if (world.world_data != nullptr) wind.x = world.world_data->get_prevailing_wind(ry);
  wind.strength = std::abs(wind.x) + std::abs(wind.y);
  return wind;
}

void building_axle_horizontalst::update_tick()
{
  if (is_built()) jam_step(*this, machine);
}

void building_axle_verticalst::update_tick()
{
  if (is_built()) jam_step(*this, machine);
}

void building_gear_assemblyst::update_tick()
{
  if (is_built()) jam_step(*this, machine);
}

void building_rollersst::update_tick()
{
  if (!is_built()) return;
  jam_step(*this, machine);
  machinest *m = find_machine(machine.machine_id);
  if (m == nullptr || !(m->flags & MACHINE_FLAG_RUNS)) return;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      if (!(world.get_occupancy(int16_t(x), int16_t(y), int16_t(z)) & OCC_ITEMS)) continue;
      for (vehiclest *vehicle : world.vehicles) {
        if (vehicle == nullptr || !(vehicle->flags & 1)) continue;
        itemst *cart = find_item_by_id(world.items.all_items, vehicle->item_id);
        if (cart == nullptr || !(cart->flags & ITEM_FLAG_ON_GROUND) || cart->pos.x != x || cart->pos.y != y ||
            cart->pos.z != z)
          continue;
        switch (direction) {
          case 0: push_toward(vehicle->speed_y, speed); break;
          case 1: push_toward(vehicle->speed_x, -speed); break;
          case 2: push_toward(vehicle->speed_y, -speed); break;
          case 3: push_toward(vehicle->speed_x, speed); break;
          default: break;
        }
      }
    }
}

void building_windmillst::update_tick()
{
  if (!is_built()) return;
  const windmill_windst wind = windmill_wind_at(centerx, centery, z);
  int16_t level = windmill_power_level(wind.strength);
  if (jam_step(*this, machine)) {
    level = 0;
  } else if (level > 0) {
    const int32_t ex = sign(wind.x), ey = sign(wind.y);
    if (wind_value1 == ex && wind_value2 == ey) {
      wind_value3 = int16_t(wind_value3 + level);
      if (wind_value3 > WINDMILL_SAIL_TURN) {
        wind_flag = int8_t(1 - wind_flag);
        wind_value3 = 0;
      }
    } else {
      // Facing away from the wind makes no power; the mill turns one step
      // toward it each time enough wind has pushed it.
      wind_value4 = int16_t(wind_value4 + level);
      level = 0;
      if (wind_value4 >= WINDMILL_FACE_TURN) {
        const int32_t r = facing_index(wind_value1, wind_value2);
        int32_t t = facing_index(ex, ey);
        if (t - r >= 5) t -= 8;
        if (t < r - 4) t += 8;
        int32_t next = t < r ? r - 1 : t > r ? r + 1 : r;
        next = (next % 8 + 8) % 8;
        wind_value1 = FACINGS[next][0];
        wind_value2 = FACINGS[next][1];
        wind_value4 = 0;
      }
    }
  }
  if (level != wind_strength) {
    machinest *m = find_machine(machine.machine_id);
    if (m != nullptr) m->produced_power -= WINDMILL_POWER_PER_LEVEL * wind_strength;
    wind_strength = level;
    if (m != nullptr) m->produced_power += WINDMILL_POWER_PER_LEVEL * wind_strength;
  }
}

namespace {

// Water moving across the wheel's axis under one of its tiles, or falling
// through one beside its centre.
bool moving_water_at(const building_water_wheelst &wheel, int16_t x, int16_t y)
{
  const auto z = int16_t(wheel.z);
  const bool along_x = wheel.wheel_value == 0;
  int16_t dx = 0, dy = 0, dz = 0;
  if (world.get_water_level(x, y, int16_t(z - 1)) > 3 && world.get_map_block(x, y, z) != nullptr &&
      tiletype_is_open_cell(world.get_tiletype(x, y, z)) && get_current_direction(world, x, y, int16_t(z - 1), dx, dy, dz) &&
      (along_x ? dx != 0 : dy != 0))
    return true;
  if (x == wheel.centerx && y == wheel.centery) return false;
  dx = dy = dz = 0;
  return world.get_water_level(x, y, z) >= 4 && get_current_direction(world, x, y, z, dx, dy, dz) && dz != 0;
}

void set_turning(building_water_wheelst &wheel, bool turning)
{
  if (wheel.producing == turning) return;
  machinest *m = find_machine(wheel.machine.machine_id);
  int32_t produced = 0, needed = 0;
  wheel.get_power(produced, needed);
  if (m != nullptr) m->produced_power -= produced;
  wheel.producing = turning;
  wheel.get_power(produced, needed);
  if (m != nullptr) m->produced_power += produced;
}

}  // namespace

void building_water_wheelst::update_tick()
{
  if (!is_built()) return;
  bool moving = false;
  if (wheel_value == 0) {
    for (int32_t x = x1; x <= x2 && !moving; ++x) moving = moving_water_at(*this, int16_t(x), int16_t(centery));
  } else {
    for (int32_t y = y1; y <= y2 && !moving; ++y) moving = moving_water_at(*this, int16_t(centerx), int16_t(y));
  }
  if (jam_step(*this, machine)) moving = false;
  set_turning(*this, moving);
}

namespace {

constexpr int8_t PUMP_RUN_TICKS = 50;
constexpr int16_t PUMP_DESTROY_JOB = 88, OPERATE_PUMP_JOB = 194;
constexpr uint32_t DESIG_NO_PUMP_OUTLET = 1u << 27;
constexpr uint16_t PUMP_MAGMA_HEAT = 12000;

// Liquid poured onto the tile, up to a full seven levels; answers how much
// stays behind.
int32_t pour_liquid(int16_t x, int16_t y, int16_t z, int32_t depth, uint32_t kind)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (block == nullptr) return depth;
  const uint32_t d = block->designation[x & 15][y & 15];
  const int32_t held = int32_t(d & DESIG_LIQUID_DEPTH);
  // Water and magma do not mix in the pump's outlet: a tile of the other
  // liquid takes nothing.
  if (held > 0 && (d & DESIG_MAGMA) != kind) return depth;
  const int32_t moved = std::min(depth, 7 - held);
  if (moved > 0) block->set_liquid(int16_t(x & 15), int16_t(y & 15), int8_t(held + moved), kind);
  return depth - moved;
}

// One level of liquid (all the source holds, as the outlet takes it) from
// the tile behind the pump, one level down, to the tile before it.
void pump_once(building_screw_pumpst &pump)
{
  const auto cx = int16_t(pump.centerx), cy = int16_t(pump.centery), z = int16_t(pump.z);
  int16_t sx = cx, sy = cy, dx = cx, dy = cy;
  switch (pump.direction) {
    case 0: sy = int16_t(pump.y1 - 1), dy = int16_t(pump.y2 + 1); break;
    case 1: sx = int16_t(pump.x2 + 1), dx = int16_t(pump.x1 - 1); break;
    case 2: sy = int16_t(pump.y2 + 1), dy = int16_t(pump.y1 - 1); break;
    default: sx = int16_t(pump.x1 - 1), dx = int16_t(pump.x2 + 1); break;
  }
  const auto sz = int16_t(z - 1);
  if (!tile_can_hold_liquid(world, sx, sy, sz) || !tile_can_hold_liquid(world, dx, dy, z)) return;
  if (!tile_not_walled_off(sx, sy, z) || (get_tile_designation(world, dx, dy, z) & DESIG_NO_PUMP_OUTLET)) return;
  map_blockst *source = world.get_map_block(sx, sy, sz);
  if (source == nullptr) return;
  const uint32_t d = source->designation[sx & 15][sy & 15];
  const int32_t depth = int32_t(d & DESIG_LIQUID_DEPTH);
  if (depth < 2) return;
  const uint32_t kind = d & DESIG_MAGMA;
  if (kind == LIQUID_MAGMA && pump.first_item_check(1)) pump.update_item_temperature(PUMP_MAGMA_HEAT, false, true);
  const int32_t left = pour_liquid(dx, dy, z, depth, kind);
  if (left != depth) source->set_liquid(int16_t(sx & 15), int16_t(sy & 15), int8_t(left), kind);
}

}  // namespace

void building_screw_pumpst::update_tick()
{
  if (!is_built()) return;
  jam_step(*this, machine);
  const machinest *m = find_machine(machine.machine_id);
  if (m != nullptr && (m->flags & MACHINE_FLAG_RUNS)) {
    pump_value = PUMP_RUN_TICKS;
    pump_flag = 0;
  }
  if (pump_value > 0) {
    pump_once(*this);
    --pump_value;
  }
  if (building_has_job_of_type(*this, PUMP_DESTROY_JOB)) return;
  if (pump_flag == 0) {
    for (size_t i = jobs.size(); i-- > 0;)
      if (i < jobs.size() && jobs[i] != nullptr) delete_job(jobs[i]);
  } else if (jobs.empty()) {
    make_building_job(*this, OPERATE_PUMP_JOB, centerx, centery, z, false);
  }
}

int32_t well_support_check(int32_t x, int32_t y, int32_t z)
{
  const auto open = [&](int32_t tx, int32_t ty) {
    const uint16_t t = world.get_tiletype(int16_t(tx), int16_t(ty), int16_t(z));
    return t == 1 || t == 32 || t == 35 || t == 42;
  };
  if (!open(x, y)) return 16;
  return open(x, y - 1) && open(x, y + 1) && open(x - 1, y) && open(x + 1, y) ? 17 : 0;
}

namespace {

constexpr uint16_t WELL_LOWERING = 0x1, WELL_TICK_MARK = 0x2;
constexpr int16_t WELL_WATER_RECHECK = 1000;
constexpr int8_t WELL_LOWERING_DELAY = 9;
constexpr int32_t WELL_MAX_SCOOP = 10;

// A bucket in the water scoops up what it can hold, at most ten units, and
// the water there sinks one level for it.
void fill_bucket(building_wellst &well, itemst &bucket)
{
  const auto x = int16_t(well.x1), y = int16_t(well.y1), z = well.well_value2;
  const int32_t room = bucket.get_free_room();
  const int32_t level = world.get_water_level(x, y, z);
  if (level <= 2 || room < WATER_UNIT_VOLUME) return;
  world.set_liquid_level(x, y, z, int8_t(level - 1));
  itemst *water = new item_liquid_miscst(false);
  water->set_mat_type(MAT_WATER);
  water->set_stack_size(std::min(room / WATER_UNIT_VOLUME, WELL_MAX_SCOOP));
  water->add_to_world_lists(true);
  fill_from_tile(world, *water, x, y, z);
  move_item_into_container(*water, bucket);
}

}  // namespace

void building_wellst::update_tick()
{
  if (well_support_check(x1, y1, z) != 0) {
    remove_from_world(false, false, false);
    return;
  }
  // While the countdown runs the well is left alone by drinkers; it runs
  // again at once for a well whose water cannot be drawn.
  if (well_value4 > 0 && --well_value4 == 0 && get_status() != -1) well_value4 = WELL_WATER_RECHECK;
  for (size_t i = contained_items.size(); i-- > 0;) {
    if (i >= contained_items.size() || contained_items[i] == nullptr) continue;
    itemst *bucket = contained_items[i]->item;
    if (bucket != nullptr && bucket->get_type() == ITEM_TYPE_BUCKET) fill_bucket(*this, *bucket);
  }
  well_flags &= ~WELL_TICK_MARK;
  if (!(well_flags & WELL_LOWERING)) return;
  int8_t &delay = well_value3;
  if (delay > 0) {
    --delay;
    return;
  }
  const auto x = int16_t(x1), y = int16_t(y1);
  int16_t &bucket_level = well_value2;
  if (tile_is_passable(world, x, y, int16_t(bucket_level - 1), 0, true) && tile_not_walled_off(x, y, bucket_level)) {
    --bucket_level;
    delay = WELL_LOWERING_DELAY;
  } else {
    well_flags &= ~WELL_LOWERING;
  }
}
