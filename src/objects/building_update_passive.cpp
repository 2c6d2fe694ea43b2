// The per-tick updates of the buildings that change only on request (doors,
// hatches, floodgates, grates, bars, bridges, supports, roads and
// constructions), what each linkable kind does with a trigger's signal, and
// whether a building is linked to a trigger already.

#include <algorithm>

#include "core/game_mode.h"
#include "objects/building_kinds.h"
#include "objects/building_strikes.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

constexpr int16_t SUPPORT_FLAG_REMOVE = 0x1;
constexpr uint16_t RELEASE_FLAG = 0x1;
constexpr int32_t GEAR_FLAG_DISENGAGED = 0x1;
constexpr int16_t LINK_BUILDING_TO_TRIGGER_JOB = 146;
// Updates between two clearings of a paved road's surface.
constexpr int16_t PAVED_ROAD_SURFACE_TICKS = 500;

// Gates, bars and bridges wait this many updates before they open or rise.
int8_t delay_limit() { return gamemode == GAMEMODE_ADVENTURE ? 5 : 100; }

// Any tile type outside these four counts as something to hold on to for the floor grates, floor
// bars and hatches that depend on this test.
bool is_open_space(uint16_t tiletype) { return tiletype == 1 || tiletype == 32 || tiletype == 35 || tiletype == 42; }

// A door or hatch that is not worked by a mechanism closes when its timer
// runs out (or at once when it stands open without one); a mechanism's
// close order (timer 2) closes it and locks it.
template <class Door>
void door_timer_step(Door &door, uint32_t closed_kind)
{
  // Without a mechanism, door_value is a countdown: at 5, the fifth update closes the door. With
  // one, it is an order code, and only 2 means anything.
  if (!(door.door_flags & DOOR_FLAG_MECHANISM)) {
    if (door.door_value > 0) {
      if (--door.door_value == 0) door.close();
    } else if (!(door.door_flags & DOOR_FLAG_CLOSED)) {
      door.close();
    }
    return;
  }
  if (door.door_value != 2) return;
  // Reset first, so the order is carried out once and not again on the next update.
  door.door_value = 0;
  door.close();
  door.door_flags |= DOOR_FLAG_FORBIDDEN;
  const int16_t x = int16_t(door.centerx), y = int16_t(door.centery), z = int16_t(door.z);
  // The low three bits are emptied before the new kind goes in, so nothing of the old value mixes
  // with closed_kind, which is 6 from a door and 5 from a hatch.
  world.clear_occupancy_bits(x, y, z, 7);
  set_occupancy_flags(world, x, y, z, closed_kind);
  if (closed_kind != 6) wake_liquid_around(world, x, y, z);
  world.walk_groups_dirty = true;
}

// A door or hatch answers a trigger: 0 opens it now, 1 asks it to close.
template <class Door>
void door_signal(Door &door, int32_t state)
{
  // A signal that asks for the state the door is already in does nothing. Opening happens here at
  // once, while closing is left as order 2 for door_timer_step to find.
  if (door.door_flags & DOOR_FLAG_CLOSED) {
    if (state == 0) door.open(true);
  } else if (state == 1) {
    door.door_value = 2;
  }
}

}  // namespace

// Looks at the four side neighbours on the same level; diagonals do not count, and a single
// neighbour that is not open space makes it false.
bool all_orthogonal_neighbours_open_space(int32_t x, int32_t y, int32_t z)
{
  for (auto [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}})
    if (!is_open_space(world.get_tiletype(int16_t(x + dx), int16_t(y + dy), int16_t(z)))) return false;
  return true;
}

void building_bridgest::update_tick()
{
  // Removal comes before any movement, so a bridge marked for it never goes on counting.
  if (bridge_flags & BRIDGE_FLAG_REMOVE) {
    remove_from_world(false, false, false);
  } else if (bridge_flags & BRIDGE_FLAG_RAISE_REQUESTED) {
    // The value climbs by one per update and the bridge rises on the update that finds it at the
    // limit: from 0 with a limit of 100, a hundred updates count and the next one raises. Lowering
    // runs the same way down to 0.
    if (bridge_value >= delay_limit()) {
      // Brings an overshoot back into range, as when a value of 60 meets the adventure limit of 5.
      bridge_value = delay_limit();
      raise();
    } else {
      ++bridge_value;
    }
  } else if (bridge_flags & BRIDGE_FLAG_LOWER_REQUESTED) {
    if (bridge_value < 1) {
      bridge_value = 0;
      lower();
    } else {
      --bridge_value;
    }
  }
}

// Only leaves a request; update_tick does the waiting and the moving. State 1 lowers a raised
// bridge and 0 raises a lowered one.
void building_bridgest::receive_trigger_signal(int32_t state)
{
  if (bridge_flags & BRIDGE_FLAG_RAISED) {
    if (state == 1) bridge_flags |= BRIDGE_FLAG_LOWER_REQUESTED;
  } else if (state == 0) {
    bridge_flags |= BRIDGE_FLAG_RAISE_REQUESTED;
  }
}

void building_gatest::update_tick()
{
  const int16_t type = get_type();
  // Weapon buildings share this class but have their own routine, so they must branch off before
  // the gate fields are used.
  if (type == BUILDING_TYPE_WEAPON) {
    update_spikes(static_cast<building_weaponst &>(*this));
    return;
  }
  // Floor grates and floor bars need at least one side neighbour that is not open space; once the
  // last is gone they are removed, and the return keeps the rest from running on them.
  if ((type == BUILDING_TYPE_GRATE_FLOOR || type == BUILDING_TYPE_BARS_FLOOR) &&
      all_orthogonal_neighbours_open_space(x1, y1, z)) {
    remove_from_world(false, false, false);
    return;
  }
  // Closing counts down to 0 and opening counts up to the limit. Closing is tested first, so it
  // wins if both requests are set.
  if (gate_flags & GATE_FLAG_CLOSE_REQUESTED) {
    if (gate_value <= 0) {
      gate_value = 0;
      close();
    } else {
      --gate_value;
    }
  } else if (gate_flags & GATE_FLAG_OPEN_REQUESTED) {
    if (gate_value >= delay_limit()) {
      gate_value = delay_limit();
      open(true);
    } else {
      ++gate_value;
    }
  }
}

void building_gatest::receive_trigger_signal(int32_t state)
{
  if (get_type() == BUILDING_TYPE_WEAPON) {
    spikes_receive_signal(static_cast<building_weaponst &>(*this), state);
    return;
  }
  // As with bridges, a signal only sets a request, and only when it would change the gate's
  // present state.
  if (gate_flags & GATE_FLAG_CLOSED) {
    if (state == 0) gate_flags |= GATE_FLAG_OPEN_REQUESTED;
  } else if (state == 1) {
    gate_flags |= GATE_FLAG_CLOSE_REQUESTED;
  }
}

void building_doorst::update_tick()
{
  // A unit or item on the tile holds a built door open. The return skips the timer step, so that
  // update neither counts down nor carries out a close order.
  if ((world.get_occupancy(int16_t(centerx), int16_t(centery), int16_t(z)) & (OCC_UNIT | OCC_UNIT_PRONE | OCC_ITEMS)) &&
      is_built()) {
    open(true);
    return;
  }
  door_timer_step(*this, 6);
}

void building_doorst::receive_trigger_signal(int32_t state) { door_signal(*this, state); }

void building_hatchst::update_tick()
{
  // Checked before the timer, since a hatch with nothing beside it is removed and must not be
  // closed afterwards.
  if (all_orthogonal_neighbours_open_space(x1, y1, z)) {
    remove_from_world(false, false, false);
    return;
  }
  door_timer_step(*this, 5);
}

void building_hatchst::receive_trigger_signal(int32_t state) { door_signal(*this, state); }

void building_supportst::update_tick()
{
  if (specific_flags & SUPPORT_FLAG_REMOVE) remove_from_world(false, false, false);
}

// Whatever the state, the signal marks the support, and its next update takes it out of the world.
void building_supportst::receive_trigger_signal(int32_t) { specific_flags |= SUPPORT_FLAG_REMOVE; }

void building_road_pavedst::update_tick()
{
  if (construction_stage < 1) return;
  // Tests the old value, then lowers it: from 500, the first 499 updates only count and the 500th,
  // finding 1, goes on to clear the surface.
  if (road_value-- > 1) return;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      if (room.extents == nullptr || room.extents[(y - y1) * (x2 - x1 + 1) + (x - x1)] != 0)
        clear_tile_surface(world, int16_t(x), int16_t(y), int16_t(z), true, 0);
  road_value = PAVED_ROAD_SURFACE_TICKS;
}

void building_road_dirtst::update_tick()
{
  // Stays only while under construction; the first update that finds it built removes it.
  if (is_built()) remove_from_world(false, false, false);
}

void building_constructionst::update_tick()
{
  if (is_built()) remove_from_world(false, false, false);
}

// Just sets the release bit; the signal's state makes no difference.
void building_cagest::receive_trigger_signal(int32_t) { cage_flags |= RELEASE_FLAG; }

void building_chainst::receive_trigger_signal(int32_t) { chain_value |= RELEASE_FLAG; }

// Each signal toggles the gear, whatever its state: a disengaged one is linked up again, an
// engaged one is taken out of its machine.
void building_gear_assemblyst::receive_trigger_signal(int32_t)
{
  if (gear_value & GEAR_FLAG_DISENGAGED) {
    gear_value &= ~GEAR_FLAG_DISENGAGED;
    link_building(this);
    return;
  }
  gear_value |= GEAR_FLAG_DISENGAGED;
  if (machine.machine_id == -1) return;
  const std::vector<machinest *> &machines = world.machine_handler.all;
  // The binary search depends on the machine list being sorted by id.
  const auto at = std::lower_bound(machines.begin(), machines.end(), machine.machine_id,
                                   [](const machinest *m, int32_t id) { return m->id < id; });
  // The id is compared because the search may stop at the next larger one: looking for 8 among 3,
  // 7 and 9 lands on 9.
  if (at != machines.end() && (*at)->id == machine.machine_id) (*at)->remove_building(id);
}

// Counts both finished links, found on the items built into this building, and links still waiting
// as jobs at the trigger, so a planned link is not taken for a missing one.
bool building_actualst::is_linked_to_trigger(const buildingst &trigger) const
{
  for (const building_itemst *entry : contained_items) {
    if (entry == nullptr || entry->item == nullptr) continue;
    for (general_refst *ref : entry->item->general_refs)
      if (ref != nullptr && ref->get_type() == GENERAL_REF_BUILDING_TRIGGER && ref->get_building() == &trigger)
        return true;
  }
  for (const jobst *job : trigger.jobs) {
    if (job == nullptr || job->job_type != LINK_BUILDING_TO_TRIGGER_JOB) continue;
    for (general_refst *ref : job->general_refs)
      if (ref != nullptr && ref->get_type() == GENERAL_REF_BUILDING_TRIGGERTARGET) {
        if (ref->get_building() == this) return true;
        // Only the first target reference of a job is weighed; the search then moves on to the
        // next job.
        break;
      }
  }
  return false;
}
