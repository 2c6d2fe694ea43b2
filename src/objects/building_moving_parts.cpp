// The moving parts of the map: doors, hatches, floodgates, grates, bars and
// bridges opening, closing, raising and lowering. Each change flips the
// building's state, rewrites the building kind of the tiles it covers, wakes
// liquids, marks the walk groups for rebuilding and, when a mechanism worked
// it, lets the adventurer hear or see it.

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_MECHANISM_SOUND = 179;
constexpr int32_t LARGE_CREATURE_SIZE = 125000;

enum : int32_t {
  SOUND_DOOR_BONE = 6000,
  SOUND_DOOR_CLOSE = 6001,
  SOUND_DOOR_GEM = 6002,
  SOUND_DOOR_GLASS = 6003,
  SOUND_DOOR_METAL = 6004,
  SOUND_DOOR_MUD = 6005,
  SOUND_DOOR_SOAP = 6006,
  SOUND_DOOR_STONE = 6007,
  SOUND_DOOR_WOOD = 6008,
};

bool in_adventure() { return gamemode == GAMEMODE_ADVENTURE; }

// Clears the building kind of the tile and writes the new one; liquids
// around wake unless the kind is 6, which holds them.
void write_kind(int32_t x, int32_t y, int32_t z, uint32_t kind)
{
  const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(z);
  world.clear_occupancy_bits(tx, ty, tz, 7);
  set_occupancy_flags(world, tx, ty, tz, kind);
  if (kind != 6) wake_liquid_around(world, tx, ty, tz);
}

uint32_t occupancy_at(int32_t x, int32_t y, int32_t z)
{
  return world.get_occupancy(int16_t(x), int16_t(y), int16_t(z));
}

// The flows on the tile go with whatever a closing part pushes out.
void remove_flows_at(int32_t x, int32_t y, int32_t z)
{
  for (size_t i = world.flows.size(); i-- > 0;) {
    flowst *flow = world.flows[i];
    if (flow->x != x || flow->y != y || flow->z != z) continue;
    world.flows.erase(world.flows.begin() + std::ptrdiff_t(i));
    delete flow;
  }
}

// The adventurer's map position, or that of the item holding it; x -30000
// when it has none.
void hearer_position(const unitst &adventurer, int16_t &x, int16_t &y, int16_t &z)
{
  x = adventurer.pos.x, y = adventurer.pos.y, z = adventurer.pos.z;
  if (!(adventurer.flags1 & UNIT_FLAGS1_CAGED)) return;
  x = -30000;
  for (general_refst *ref : adventurer.general_refs)
    if (ref != nullptr && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
      if (itemst *holder = ref->get_item()) {
        holder->get_map_position(x, y, z);
        return;
      }
}

// Every component away from zero is taken a quarter further before the
// distance is truncated, so that (7, 7) lies 10 away.
int32_t offset_distance(int32_t dx, int32_t dy)
{
  static const auto table = [] {
    struct grid {
      int16_t d[53][53];
    } t{};
    for (int32_t i = -26; i <= 26; ++i)
      for (int32_t j = -26; j <= 26; ++j) {
        const double a = i == 0 ? 0.0 : std::abs(i) + 0.25, b = j == 0 ? 0.0 : std::abs(j) + 0.25;
        t.d[i + 26][j + 26] = int16_t(std::sqrt(a * a + b * b));
      }
    return t;
  }();
  return table.d[dx + 26][dy + 26];
}

// The adventurer's open sound: by the material's kind, then by its type.
int32_t door_open_sound(const buildingst &b, bool is_door)
{
  if (const materialst *m = decode_material(world, b.mat_type, b.mat_index)) {
    if (m->flags.is_set(MATERIAL_FLAG_IS_METAL)) return SOUND_DOOR_METAL;
    if (m->flags.is_set(MATERIAL_FLAG_IS_GLASS)) return SOUND_DOOR_GLASS;
    if (m->flags.is_set(MATERIAL_FLAG_IS_GEM)) return SOUND_DOOR_GEM;
    if (m->flags.is_set(MATERIAL_FLAG_BONE)) return SOUND_DOOR_BONE;
    if (is_door && m->flags.is_set(MATERIAL_FLAG_SOAP)) return SOUND_DOOR_SOAP;
  }
  if (is_door && b.mat_type == 12) return SOUND_DOOR_MUD;
  return b.mat_type == 0 ? SOUND_DOOR_STONE : SOUND_DOOR_WOOD;
}

// Adventure mode: the open sound when the adventurer stands in the doorway
// (a hatch also from the level above).
void play_open_sound(const buildingst &b, bool is_door)
{
  if (!in_adventure() || world.adventurer == nullptr) return;
  int16_t x, y, z;
  hearer_position(*world.adventurer, x, y, z);
  if (x != b.centerx || y != b.centery) return;
  if (z == b.z || (!is_door && z == b.z + 1)) dispatchSoundEvent(door_open_sound(b, is_door));
}

void play_close_sound(const buildingst &b, bool is_door)
{
  if (!in_adventure() || world.adventurer == nullptr) return;
  const unitst &a = *world.adventurer;
  const int32_t reach = is_door ? 2 : 1;
  if (std::abs(a.pos.x - b.centerx) > reach || std::abs(a.pos.y - b.centery) > reach) return;
  if (a.pos.z == b.z || (!is_door && a.pos.z == b.z - 1)) dispatchSoundEvent(SOUND_DOOR_CLOSE);
}

// A door or hatch opened: forbidden lifted, the tile passable again.
void lift_forbidden(buildingst &b, uint16_t &door_flags, bool update_tile)
{
  if (!(door_flags & DOOR_FLAG_FORBIDDEN)) return;
  door_flags &= ~DOOR_FLAG_FORBIDDEN;
  if (update_tile) write_kind(b.centerx, b.centery, b.z, uint32_t(b.get_open_occupancy()));
  world.walk_groups_dirty = true;
}

// Who stands in the doorway decides whether invaders took the door, an
// intruder used it, or citizens won it back.
void note_doorway_users(const buildingst &door, uint16_t &door_flags)
{
  bool retaken = false, intruder = false, invaded = false;
  for (unitst *u : world.units_active) {
    if (u == nullptr || (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED))) continue;
    if (u->pos.x != door.centerx || u->pos.y != door.centery || u->pos.z != door.z) continue;
    if (u->is_player_civ_member()) retaken = true;
    if (!u->is_friendly_to_player()) {
      if (u->caste_flags.is_set(CASTE_RAW_FLAG_LOCKPICKER))
        intruder = true;
      else if (u->flags1 & UNIT_FLAGS1_INVADER_A)
        invaded = true;
    }
  }
  if (invaded)
    door_flags |= DOOR_FLAG_TAKEN_BY_INVADERS;
  else if (intruder)
    door_flags |= DOOR_FLAG_USED_BY_INTRUDER;
  else if (retaken)
    door_flags &= ~(DOOR_FLAG_TAKEN_BY_INVADERS | DOOR_FLAG_USED_BY_INTRUDER);
}

// Whether a large living creature stands on the bridge's span.
bool large_creature_on(const buildingst &b)
{
  for (const unitst *u : world.units_active) {
    if (u == nullptr || (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED))) continue;
    if (u->size < LARGE_CREATURE_SIZE || u->pos.z != b.z) continue;
    if (u->pos.x >= b.x1 && u->pos.x <= b.x2 && u->pos.y >= b.y1 && u->pos.y <= b.y2) return true;
  }
  return false;
}

}  // namespace

void announce_mechanism_sound(const buildingst &b, const char *verb)
{
  if (!in_adventure() || world.units_active.empty() || world.adventurer == nullptr) return;
  int16_t hx, hy, hz;
  hearer_position(*world.adventurer, hx, hy, hz);
  if (hx == -30000) return;
  const int32_t dx = b.centerx - hx, dy = b.centery - hy;
  if (dx < -26 || dx > 26 || dy < -26 || dy > 26) return;
  const int32_t distance = std::max(offset_distance(dx, dy), std::abs(b.z - hz));
  std::string text;
  if (get_tile_designation(world, int16_t(b.centerx), int16_t(b.centery), int16_t(b.z)) & DESIG_SEEN) {
    std::string name;
    b.get_name(name);
    text = "The " + name + verb;
  } else {
    text = "You hear ";
    if (distance >= 20)
      text += "distant ";
    else if (distance <= 9)
      text += "nearby ";
    text += "grinding.";
  }
  announce_building_event(ANNOUNCEMENT_MECHANISM_SOUND, text, 2, b.centerx, b.centery, b.z, 0);
}

void building_doorst::close()
{
  door_flags |= DOOR_FLAG_CLOSED;
  play_close_sound(*this, true);
  if (door_flags & DOOR_FLAG_MECHANISM) announce_mechanism_sound(*this, " closes.");
  world.clear_liquid(int16_t(centerx), int16_t(centery), int16_t(z));
  remove_flows_at(centerx, centery, z);
}

void building_hatchst::close()
{
  play_close_sound(*this, false);
  door_flags |= DOOR_FLAG_CLOSED;
  if (door_flags & DOOR_FLAG_MECHANISM) announce_mechanism_sound(*this, " closes.");
}

void building_doorst::open(bool update_tile)
{
  lift_forbidden(*this, door_flags, update_tile);
  if (!(door_flags & DOOR_FLAG_MECHANISM)) {
    if (occupancy_at(centerx, centery, z) & (OCC_UNIT | OCC_UNIT_PRONE)) note_doorway_users(*this, door_flags);
    door_value = 10;
  } else {
    door_value = 1;
  }
  if (!(door_flags & DOOR_FLAG_CLOSED)) return;
  door_flags &= ~DOOR_FLAG_CLOSED;
  mark_block_update_around(world, int16_t(centerx), int16_t(centery), int16_t(z));
  if (door_flags & DOOR_FLAG_MECHANISM) announce_mechanism_sound(*this, " opens.");
  play_open_sound(*this, true);
}

void building_hatchst::open(bool update_tile)
{
  lift_forbidden(*this, door_flags, update_tile);
  door_value = (door_flags & DOOR_FLAG_MECHANISM) ? 1 : 10;
  if (!(door_flags & DOOR_FLAG_CLOSED)) return;
  door_flags &= ~DOOR_FLAG_CLOSED;
  mark_block_update_around(world, int16_t(centerx), int16_t(centery), int16_t(z));
  if (door_flags & DOOR_FLAG_MECHANISM) announce_mechanism_sound(*this, " opens.");
  play_open_sound(*this, false);
}

void building_gatest::close()
{
  const int16_t type = get_type();
  const bool floodgate = type == BUILDING_TYPE_FLOODGATE;
  // A floodgate does not shut onto a creature or an item; the request stays.
  if (floodgate && (occupancy_at(centerx, centery, z) & (OCC_UNIT | OCC_UNIT_PRONE | OCC_ITEMS))) return;
  gate_flags |= GATE_FLAG_CLOSED;
  write_kind(centerx, centery, z, uint32_t(get_solid_occupancy()));
  gate_flags &= ~GATE_FLAG_CLOSE_REQUESTED;
  world.walk_groups_dirty = true;
  if (floodgate) {
    remove_flows_at(centerx, centery, z);
    world.clear_liquid(int16_t(centerx), int16_t(centery), int16_t(z));
  }
  const bool bars = type == BUILDING_TYPE_BARS_VERTICAL || type == BUILDING_TYPE_BARS_FLOOR;
  announce_mechanism_sound(*this, bars ? " close." : " closes.");
}

void building_gatest::open(bool update_tile)
{
  const int16_t type = get_type();
  gate_flags &= ~GATE_FLAG_CLOSED;
  if (update_tile) write_kind(centerx, centery, z, uint32_t(get_open_occupancy()));
  world.walk_groups_dirty = true;
  gate_flags &= ~GATE_FLAG_OPEN_REQUESTED;
  if (type == BUILDING_TYPE_FLOODGATE) mark_block_update_around(world, int16_t(centerx), int16_t(centery), int16_t(z));
  const bool bars = type == BUILDING_TYPE_BARS_VERTICAL || type == BUILDING_TYPE_BARS_FLOOR;
  announce_mechanism_sound(*this, bars ? " open." : " opens.");
}

void building_bridgest::raise()
{
  bridge_flags &= ~BRIDGE_FLAG_RAISE_REQUESTED;
  const bool retracting = direction == -1;
  if (!retracting && large_creature_on(*this)) return;
  bridge_flags |= BRIDGE_FLAG_RAISED;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      const bool edge = !retracting && ((direction == 0 && x == x1) || (direction == 1 && x == x2) ||
                                        (direction == 2 && y == y1) || (direction == 3 && y == y2));
      if (edge) {
        // What stands on the rising edge is crushed: the liquid goes.
        write_kind(x, y, z, 6);
        world.clear_liquid(int16_t(x), int16_t(y), int16_t(z));
      } else {
        write_kind(x, y, z, 2);
        mark_block_update_around(world, int16_t(x), int16_t(y), int16_t(z));
      }
    }
  world.building_handler.check_bridges = true;
  world.walk_groups_dirty = true;
}

void building_bridgest::lower()
{
  bridge_flags &= ~BRIDGE_FLAG_LOWER_REQUESTED;
  const bool retracting = direction == -1;
  if (!retracting && large_creature_on(*this)) {
    bridge_flags |= BRIDGE_FLAG_REMOVE;
    return;
  }
  bridge_flags &= ~BRIDGE_FLAG_RAISED;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      write_kind(x, y, z, 5);
      if (!retracting) world.clear_liquid(int16_t(x), int16_t(y), int16_t(z));
      mark_block_update_around(world, int16_t(x), int16_t(y), int16_t(z));
    }
  world.walk_groups_dirty = true;
}
