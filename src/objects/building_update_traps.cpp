// The triggers of the trigger links: levers and pressure plates send their
// state to the buildings they are linked to, a pressure plate watching its
// tile for water, magma, minecarts and creatures; track stops, which follow
// their triggers with a delay; stone-fall and weapon traps, which strike
// the creature that sets them off; and the loading and cleaning jobs that
// cage, stone-fall and weapon traps ask for.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_siege.h"
#include "objects/building_strikes.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "units/combat/attribute_experience.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/vehicle.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr int16_t TRAP_KIND_PRESSURE_PLATE = 1, TRAP_KIND_TRACK_STOP = 5;
constexpr uint32_t PLATE_CREATURES = 0x01, PLATE_WATER = 0x02, PLATE_MAGMA = 0x04, PLATE_RESETS = 0x10,
                   PLATE_MINECARTS = 0x20;
// A maximum at its largest setting means no maximum at all.
constexpr int32_t PLATE_SIZE_NO_MAXIMUM = 200000, PLATE_WEIGHT_NO_MAXIMUM = 2000;
constexpr uint16_t TRACK_STOP_SWITCHED = 0x1, TRACK_STOP_SWITCHING_ON = 0x2, TRACK_STOP_SWITCHING_OFF = 0x4;
// Units tied to an item by its link bits take no part.
constexpr uint32_t ITEM_LINK_FLAGS3 = (1u << 19) | (1u << 20);
constexpr uint32_t LARGE_BODY_FLAG3 = 1u << 10;
// The adventure option that lets traps work in adventure mode.
constexpr int32_t ADVENTURE_TRAPS_OPTION = 1;

bool adventure() { return gamemode == GAMEMODE_ADVENTURE; }

// How long a pressed plate holds before it resets.
int8_t plate_hold() { return adventure() ? 5 : 101; }

// Whether the unit stands on the tile: a caged one where its cage is, one of
// a 3 x 3 body anywhere within a tile of its position.
bool stands_on(const unitst &unit, int32_t x, int32_t y, int32_t z)
{
  int16_t ux = unit.pos.x, uy = unit.pos.y, uz = unit.pos.z;
  if (unit.flags1 & UNIT_FLAGS1_CAGED)
    for (general_refst *ref : unit.general_refs)
      if (ref != nullptr && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
        if (itemst *holder = ref->get_item()) {
          holder->get_map_position(ux, uy, uz);
          break;
        }
  if (uz != z) return false;
  if (unit.flags3 & LARGE_BODY_FLAG3) return std::abs(ux - x) <= 1 && std::abs(uy - y) <= 1;
  return ux == x && uy == y;
}

bool passes_unit_filter(const unitst &unit)
{
  return !(unit.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_RIDING)) &&
         !(unit.flags3 & ITEM_LINK_FLAGS3);
}

// In adventure mode the adventurer learns a trap it sees go off.
void adventurer_sees(const building_trapst &trap)
{
  unitst *a = world.adventurer;
  if (!adventure() || a == nullptr) return;
  if (!has_line_of_sight(world, a->pos.x, a->pos.y, a->pos.z, int16_t(trap.centerx), int16_t(trap.centery),
                         int16_t(trap.z), 0))
    return;
  std::vector<int32_t> &known = a->known_building_ids;
  const auto at = std::lower_bound(known.begin(), known.end(), trap.id);
  if (at == known.end() || *at != trap.id) known.insert(at, trap.id);
}

bool in_range(int32_t value, int32_t minimum, int32_t maximum, int32_t no_maximum)
{
  return minimum <= value && (value <= maximum || maximum == no_maximum);
}

// Whether a minecart heavy enough stands on the plate.
bool minecart_on(const building_trapst &plate)
{
  for (const vehiclest *vehicle : world.vehicles) {
    if (vehicle == nullptr || !(vehicle->flags & 1) || vehicle->item_id == -1) continue;
    itemst *cart = find_item_by_id(world.items.all_items, vehicle->item_id);
    if (cart == nullptr || !(cart->flags & ITEM_FLAG_ON_GROUND)) continue;
    if (cart->pos.x != plate.centerx || cart->pos.y != plate.centery || cart->pos.z != plate.z) continue;
    if (in_range(cart->get_total_weight(), plate.trap_setting3, plate.trap_setting4, PLATE_WEIGHT_NO_MAXIMUM))
      return true;
  }
  return false;
}

// Whether the first creature standing on the plate that does not avoid it
// is of a size that presses it; the creatures after it are not looked at.
bool creature_presses(building_trapst &plate)
{
  for (unitst *unit : world.units_active) {
    if (unit == nullptr || !passes_unit_filter(*unit) || !stands_on(*unit, plate.centerx, plate.centery, plate.z))
      continue;
    if (plate.unit_avoids(unit)) continue;
    if (!in_range(unit->size, plate.trap_setting1, plate.trap_setting2, PLATE_SIZE_NO_MAXIMUM)) return false;
    adventurer_sees(plate);
    return true;
  }
  return false;
}

void update_pressure_plate(building_trapst &plate)
{
  if (!plate.is_built()) return;
  if (plate.trap_value1 > 0) {
    --plate.trap_value1;
    return;
  }
  const uint32_t flags = uint32_t(plate.trap_setting_flags);
  const int16_t x = int16_t(plate.centerx), y = int16_t(plate.centery), z = int16_t(plate.z);
  const uint32_t occupancy = world.get_occupancy(x, y, z);
  bool triggered = false;
  if (flags & PLATE_WATER) {
    const int32_t d = world.get_water_level(x, y, z);
    triggered = plate.trap_setting_bytes[0] <= d && d <= plate.trap_setting_bytes[1];
  }
  if (flags & PLATE_MAGMA) {
    const int32_t d = world.get_magma_level(x, y, z);
    if (plate.trap_setting_bytes[2] <= d && d <= plate.trap_setting_bytes[3]) triggered = true;
  }
  if ((flags & PLATE_MINECARTS) && (occupancy & OCC_ITEMS) && minecart_on(plate)) triggered = true;
  if ((flags & PLATE_CREATURES) && (occupancy & (OCC_UNIT | OCC_UNIT_PRONE)) && creature_presses(plate))
    triggered = true;

  if (triggered && plate.trap_byte == 0) {
    plate.signal_linked_buildings();
    if (!(flags & PLATE_RESETS)) {
      plate.remove_from_world(true, false, false);
      return;
    }
    plate.trap_byte = plate_hold();
  } else if (plate.trap_byte > 0) {
    if (triggered) {
      plate.trap_byte = plate_hold();
    } else if (--plate.trap_byte == 1) {
      plate.signal_linked_buildings();
      plate.trap_byte = 0;
    }
  }
}

void update_track_stop(building_trapst &stop)
{
  if (stop.trap_flags & TRACK_STOP_SWITCHING_ON) {
    if (stop.trap_setting_byte > 0) {
      --stop.trap_setting_byte;
    } else {
      stop.trap_flags = uint16_t((stop.trap_flags | TRACK_STOP_SWITCHED) & ~TRACK_STOP_SWITCHING_ON);
      stop.trap_setting_byte = 0;
    }
  } else if (stop.trap_flags & TRACK_STOP_SWITCHING_OFF) {
    const int8_t limit = adventure() ? 2 : 40;
    if (stop.trap_setting_byte < limit) {
      ++stop.trap_setting_byte;
    } else {
      stop.trap_setting_byte = limit;
      stop.trap_flags = uint16_t(stop.trap_flags & ~(TRACK_STOP_SWITCHED | TRACK_STOP_SWITCHING_OFF));
    }
  }
}

constexpr int16_t TRAP_KIND_CAGE = 2, TRAP_KIND_STONE_FALL = 3, TRAP_KIND_WEAPON = 4;
constexpr int16_t JOB_LOAD_CAGE_TRAP = 141, JOB_LOAD_STONE_TRAP = 142, JOB_LOAD_WEAPON_TRAP = 143,
                  JOB_CLEAN_TRAP = 144;
// A weapon trap keeps ten shots for each launcher of a class.
constexpr int32_t SHOTS_PER_LAUNCHER = 10;
constexpr int32_t TRAP_STRIKE_VELOCITY = 200;
constexpr int16_t DEATH_CAUSE_TRAP = 21;
// Ticks a weapon trap waits after it fired.
constexpr int8_t WEAPON_TRAP_RELOAD = 20;

bool fully_built(const building_trapst &trap) { return trap.construction_stage == trap.get_stage_count(); }

// A standing order of 0 lets the job be made, 1 never, 2 only while no siege
// is in progress.
bool order_allows(uint8_t order) { return order == 0 || (order == 2 && !keepstead_under_siege()); }

// One loading or cleaning job, only while the trap has no job and no delay
// from a job cancelled at it; a weapon trap's loading names the class of
// ammunition it wants before its items are asked for.
void make_trap_job(building_trapst &trap, int16_t job_type, uint8_t order, const std::string &item_class = {})
{
  if (!trap.jobs.empty() || trap.trap_keyed_value != 0 || !order_allows(order)) return;
  jobst *job = new_job();
  job->job_type = job_type;
  job->pos.x = int16_t(trap.centerx);
  job->pos.y = int16_t(trap.centery);
  job->pos.z = int16_t(trap.z);
  job->reaction_name = item_class;
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, trap.id);
  trap.add_job(job, false);
  make_item_requirements(*job);
}

void count_down_job_delay(building_trapst &trap)
{
  if (trap.trap_keyed_value > 0) --trap.trap_keyed_value;
}

// The first creature on the trap that sets it off: it passes the filter
// (a cage trap also leaves out those of a 3 x 3 body) and does not avoid it.
unitst *trap_victim(building_trapst &trap, bool small_only)
{
  const uint32_t occupancy = world.get_occupancy(int16_t(trap.centerx), int16_t(trap.centery), int16_t(trap.z));
  if (!(occupancy & (OCC_UNIT | OCC_UNIT_PRONE))) return nullptr;
  for (unitst *unit : world.units_active) {
    if (unit == nullptr || !passes_unit_filter(*unit) || (small_only && (unit->flags3 & LARGE_BODY_FLAG3))) continue;
    if (!stands_on(*unit, trap.centerx, trap.centery, trap.z) || trap.unit_avoids(unit)) continue;
    return unit;
  }
  return nullptr;
}

// The quality of the trap's first mechanism.
int32_t mechanism_quality(const building_trapst &trap)
{
  for (const building_itemst *entry : trap.contained_items)
    if (entry != nullptr && entry->item != nullptr && entry->item->get_type() == ITEM_TYPE_TRAPPARTS)
      return entry->item->get_quality();
  return 0;
}

proj_itemst *trap_projectile(const building_trapst &trap, itemst &item, uint32_t flags)
{
  return make_building_strike(trap, item, flags, TRAP_STRIKE_VELOCITY);
}

bool is_dead(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// The creature dies in the trap; its body lies where it fell.
void died_in_trap(unitst &victim) { victim.die(false, DEATH_CAUSE_TRAP, 0); }

// Each boulder the trap holds, from the last, falls on the victim one to
// seven times, until it dies; the boulders then lie on the trap's tile.
void drop_stones(building_trapst &trap, unitst &victim)
{
  const int32_t q = mechanism_quality(trap);
  for (size_t i = trap.contained_items.size(); i-- > 0;) {
    if (i >= trap.contained_items.size()) continue;
    itemst *boulder = trap.contained_items[i] != nullptr ? trap.contained_items[i]->item : nullptr;
    if (boulder == nullptr || boulder->get_type() != ITEM_TYPE_BOULDER) continue;
    boulder->remove_all_refs(2);
    proj_itemst *strike = trap_projectile(trap, *boulder, PROJ_FLAG_HEAVY | PROJ_FLAG_IMPACT_STRIKE);
    const int32_t blows = 1 + int32_t(random_below(7));
    for (int32_t blow = 0; blow < blows; ++blow) {
      strike->accuracy = roll_base_plus_two_dice(11, 3 * q);
      strike_with_projectile(nullptr, &victim, strike);
      if (is_dead(victim)) {
        died_in_trap(victim);
        break;
      }
    }
    boulder->move_to_ground(int16_t(trap.centerx), int16_t(trap.centery), int16_t(trap.z));
    delete_projectile(strike);
    if (is_dead(victim)) break;
  }
}

// The cage the trap drops: the last it holds.
itemst *loaded_cage(const building_trapst &trap)
{
  for (size_t i = trap.contained_items.size(); i-- > 0;) {
    itemst *item = trap.contained_items[i] != nullptr ? trap.contained_items[i]->item : nullptr;
    if (item != nullptr && item->get_type() == ITEM_TYPE_CAGE) return item;
  }
  return nullptr;
}

// The trap's cage falls on the victim: the cage lies on the trap's tile with
// the creature in it, forbidden as the standing order says. A cage that does
// not come to rest on the tile catches nothing.
void spring_cage(building_trapst &trap, unitst &victim)
{
  itemst *cage = loaded_cage(trap);
  if (cage == nullptr) return;
  cage->remove_all_refs(2);
  if (cage->move_to_ground(int16_t(trap.centerx), int16_t(trap.centery), int16_t(trap.z))) return;
  // Caught, the creature can hide no longer.
  victim.flags1 &= ~UNIT_FLAGS1_HIDDEN;
  victim.put_in_cage(*cage);
  const uint8_t order = standingorder_forbid_cages_from_sprung_traps;
  if (order == 1 || (order == 2 && keepstead_under_siege())) {
    cage->flags |= ITEM_FLAG_FORBID;
    cage->remove_all_refs(3);
  }
}

// Cage and stone-fall traps: one holding only its mechanism asks to be
// loaded; a loaded one drops its cage or its boulders on the creature that
// sets it off (a cage trap leaves out those of a 3 x 3 body).
void update_loaded_trap(building_trapst &trap, int16_t load_job)
{
  if (!fully_built(trap)) return;
  if (trap.contained_items.size() == 1) {
    make_trap_job(trap, load_job, standingorder_forbid_rearming_traps);
  } else if (unitst *victim = trap_victim(trap, load_job == JOB_LOAD_CAGE_TRAP)) {
    if (load_job == JOB_LOAD_CAGE_TRAP)
      spring_cage(trap, *victim);
    else
      drop_stones(trap, *victim);
    adventurer_sees(trap);
  }
  count_down_job_delay(trap);
}

// One strike of a weapon trap: ammunition with the launcher that fires it,
// or a weapon or trap component of its own.
struct trap_strikest {
  itemst *item = nullptr;
  itemst *launcher = nullptr;
};

// The ammunition of the launcher's class the trap holds, the last first: one
// unit split off a stack, or the item itself.
itemst *load_launcher(building_trapst &trap, const std::string &ammo_class)
{
  for (size_t i = trap.contained_items.size(); i-- > 0;) {
    auto *ammo = dynamic_cast<item_ammost *>(trap.contained_items[i] ? trap.contained_items[i]->item : nullptr);
    const auto *def = ammo != nullptr ? static_cast<const itemdef_ammost *>(ammo->subtype_def) : nullptr;
    if (def == nullptr || def->iclass != ammo_class) continue;
    if (ammo->get_stack_size() == 1) {
      ammo->remove_all_refs(2);
      return ammo;
    }
    itemst *one = ammo->split_off(1, true);
    if (one != nullptr) one->add_to_world_lists(true);
    return one;
  }
  return nullptr;
}

// Half the time a body the trap's blades made stays in the trap.
void maybe_keep_body(building_trapst &trap, itemst *body)
{
  if (mt_genrand() % 2147483647u < 1073741824u) return;
  if (body == nullptr || (body->flags & ITEM_FLAG_ENCASED) || body->get_type() != ITEM_TYPE_CORPSE) return;
  body->remove_all_refs(1);
  trap.add_contained_item(body);
}

// Fired ammunition strikes first, then the blades and trap components in the
// order the trap holds them, until the victim dies.
void fire_weapon_trap(building_trapst &trap, unitst &victim)
{
  const int32_t q = mechanism_quality(trap);
  std::vector<trap_strikest> strikes;
  std::vector<std::pair<itemst *, std::string>> launchers;
  for (size_t i = trap.contained_items.size(); i-- > 0;) {
    itemst *item = trap.contained_items[i] ? trap.contained_items[i]->item : nullptr;
    if (item == nullptr) continue;
    if (auto *weapon = dynamic_cast<item_weaponst *>(item)) {
      const auto *def = static_cast<const itemdef_weaponst *>(weapon->subtype_def);
      if (def != nullptr && !def->ammo_token.empty()) launchers.emplace_back(item, def->ammo_token);
      else strikes.push_back({item, nullptr});
    } else if (item->get_type() == ITEM_TYPE_TRAPCOMP) {
      strikes.push_back({item, nullptr});
    }
  }
  for (const auto &[launcher, ammo_class] : launchers)
    if (itemst *ammo = load_launcher(trap, ammo_class)) strikes.push_back({ammo, launcher});
  for (size_t i = strikes.size(); i-- > 0 && !is_dead(victim);) {
    const trap_strikest &s = strikes[i];
    if (s.launcher != nullptr) {
      proj_itemst *shot = trap_projectile(trap, *s.item, 0);
      int32_t accuracy = roll_base_plus_two_dice(21, 3 * q);
      apply_item_roll_factors(accuracy, s.item, s.launcher);
      shot->accuracy = accuracy;
      strike_with_projectile(nullptr, &victim, shot);
      // Ammunition that did not lodge in the victim is spent.
      if (!(shot->flags & PROJ_FLAG_LANDING_DONE))
        s.item->remove_from_play(true, int16_t(trap.centerx), int16_t(trap.centery), int16_t(trap.z), false);
      delete_projectile(shot);
      if (is_dead(victim)) died_in_trap(victim);
      continue;
    }
    proj_itemst *blade = trap_projectile(trap, *s.item, PROJ_FLAG_HEAVY | PROJ_FLAG_IMPACT_STRIKE);
    int32_t attacks = 1;
    if (const auto *component = dynamic_cast<const item_trapcompst *>(s.item))
      if (const auto *def = static_cast<const itemdef_trapcompst *>(component->subtype_def)) attacks = def->hits;
    for (int32_t a = 0; a < attacks; ++a) {
      int32_t accuracy = roll_base_plus_two_dice(11, 3 * q);
      apply_item_roll_factors(accuracy, s.item, nullptr);
      blade->accuracy = accuracy;
      strike_with_projectile(nullptr, &victim, blade);
      if (is_dead(victim)) {
        maybe_keep_body(trap, victim.die(false, DEATH_CAUSE_TRAP, 0));
        break;
      }
    }
    delete_projectile(blade);
  }
}

struct ammo_classst {
  std::string name;
  int32_t launchers = 0, shots = 0;
};

ammo_classst &ammo_class_named(std::vector<ammo_classst> &classes, const std::string &name)
{
  for (size_t i = classes.size(); i-- > 0;)
    if (classes[i].name == name) return classes[i];
  classes.push_back({name, 0, 0});
  return classes.back();
}

// A weapon trap asks for ammunition for the first class its launchers run
// short of, and to be cleaned of a corpse, which keeps it from firing; it
// strikes the creature that sets it off, then waits before it can again.
void update_weapon_trap(building_trapst &trap)
{
  if (!fully_built(trap)) return;
  std::vector<ammo_classst> classes;
  bool corpse = false;
  for (const building_itemst *entry : trap.contained_items) {
    const itemst *item = entry != nullptr ? entry->item : nullptr;
    if (item == nullptr) continue;
    if (const auto *weapon = dynamic_cast<const item_weaponst *>(item)) {
      const auto *def = static_cast<const itemdef_weaponst *>(weapon->subtype_def);
      if (def != nullptr && !def->ammo_token.empty()) ++ammo_class_named(classes, def->ammo_token).launchers;
    } else if (const auto *ammo = dynamic_cast<const item_ammost *>(item)) {
      if (const auto *def = static_cast<const itemdef_ammost *>(ammo->subtype_def))
        ammo_class_named(classes, def->iclass).shots += item->get_stack_size();
    } else if (item->get_type() == ITEM_TYPE_CORPSE) {
      corpse = true;
    }
  }
  for (const ammo_classst &c : classes) {
    if (c.launchers == 0 || c.shots >= SHOTS_PER_LAUNCHER * c.launchers) continue;
    if (trap.trap_keyed_value == 0)
      make_trap_job(trap, JOB_LOAD_WEAPON_TRAP, standingorder_forbid_rearming_traps, c.name);
    break;
  }
  if (corpse && trap.trap_keyed_value == 0) {
    make_trap_job(trap, JOB_CLEAN_TRAP, standingorder_forbid_trap_cleaning);
    if (trap.trap_byte == 0) trap.trap_byte = 1;
  }
  if (trap.trap_byte == 0)
    if (unitst *victim = trap_victim(trap, false)) {
      trap.trap_byte = WEAPON_TRAP_RELOAD;
      fire_weapon_trap(trap, *victim);
      adventurer_sees(trap);
    }
  if (trap.trap_byte > 0) --trap.trap_byte;
  count_down_job_delay(trap);
}

}  // namespace

void building_trapst::signal_linked_buildings()
{
  for (itemst *mechanism : linked_items) {
    if (mechanism == nullptr) continue;
    for (general_refst *ref : mechanism->general_refs) {
      if (ref == nullptr || ref->get_type() != GENERAL_REF_BUILDING_HOLDER) continue;
      buildingst *target = ref->get_building();
      if (target == nullptr) break;
      if (target->is_complete()) {
        target->receive_trigger_signal(trap_byte);
        break;
      }
    }
  }
}

void building_trapst::update_tick()
{
  if (adventure() && !d_init.extra_flags.is_set(ADVENTURE_TRAPS_OPTION)) return;
  switch (trap_type) {
    case TRAP_KIND_PRESSURE_PLATE: update_pressure_plate(*this); break;
    case TRAP_KIND_CAGE:
      if (!adventure()) update_loaded_trap(*this, JOB_LOAD_CAGE_TRAP);
      break;
    case TRAP_KIND_STONE_FALL: update_loaded_trap(*this, JOB_LOAD_STONE_TRAP); break;
    case TRAP_KIND_WEAPON: update_weapon_trap(*this); break;
    case TRAP_KIND_TRACK_STOP: update_track_stop(*this); break;
    default: break;
  }
}

void building_trapst::receive_trigger_signal(int32_t state)
{
  if (trap_type != TRAP_KIND_TRACK_STOP) return;
  if (trap_flags & TRACK_STOP_SWITCHED) {
    if (state != 0) trap_flags |= TRACK_STOP_SWITCHING_OFF;
  } else if (state == 0) {
    trap_flags |= TRACK_STOP_SWITCHING_ON;
  }
}
