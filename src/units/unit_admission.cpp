/*
 * Lets waiting units into play in one pass over the active list. Each candidate is checked for
 * nearby threats, then for room for the waiting units joined to it, and last for its own tile. An
 * admitted unit marks its tile in the map's occupancy, so units later in the same pass find it
 * taken. After each admission the whole list is searched for riders and dragged units whose
 * partner is now in play. A unit that fails a check is left as it is and gets another chance on
 * the next call.
 */
#include "units/unit_admission.h"

#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_lookup.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_wagon.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

constexpr int32_t THREAT_RADIUS = 5;

bool waiting(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_WAITING) != 0; }

// A unit named by id that exists and still waits.
bool still_waiting(int32_t id)
{
  const unitst *u = id == -1 ? nullptr : find_unit_by_id(world.units_all, id);
  return u && waiting(*u);
}

// A unit named by id that exists and is in play.
bool admitted(int32_t id)
{
  const unitst *u = id == -1 ? nullptr : find_unit_by_id(world.units_all, id);
  return u && !waiting(*u);
}

bool candidate(const unitst &u)
{
  // Riders and joined units are refused here because they come in through admit_followers, after
  // the unit they depend on.
  return waiting(u) && !(u.flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_CAGED)) &&
         !(u.flags2 & (UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_LEFT_WORLD_LISTS)) && unit_joined_to_id(u) == -1;
}

// Where the threat is: a unit inside an item stands where its holder lies;
// without the holder it is nowhere (x -30000).
void threat_position(const unitst &v, int16_t &x, int16_t &y, int16_t &z)
{
  x = v.pos.x, y = v.pos.y, z = v.pos.z;
  if (!(v.flags1 & UNIT_FLAGS1_CAGED)) return;
  x = -30000;
  for (general_refst *ref : v.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
      // A null holder leaves x at -30000, which threatened() skips. The search ends at the first
      // containing item either way.
      if (itemst *holder = ref->get_item()) holder->get_map_position(x, y, z);
      return;
    }
}

bool threatened(unitst &u)
{
  // Threats hold back only members of the player's civilisation; others come in regardless.
  if (!u.is_player_civ_member()) return false;
  for (unitst *v : world.units_active) {
    if (!v || v == &u || (v->flags1 & UNIT_FLAGS1_HIDDEN) || !unit_counts_as_threat(*v, u)) continue;
    int16_t x, y, z;
    threat_position(*v, x, y, z);
    if (x == -30000 || z != u.pos.z) continue;
    const double dx = double(x - u.pos.x), dy = double(y - u.pos.y);
    // The distance is cut to a whole number: offsets 4 and 4 give 5.66, which counts as 5 and is
    // within reach, while 6 and 0 is not.
    if (int32_t(std::sqrt(dx * dx + dy * dy)) <= THREAT_RADIUS) return true;
  }
  return false;
}

bool unit_stands_at(int16_t x, int16_t y, int16_t z) { return (world.get_occupancy(x, y, z) & OCC_UNIT) != 0; }

// The waiting units joined to `u` must be able to stay where they are.
bool joined_units_fit(unitst &u)
{
  for (unitst *w : world.units_active) {
    if (!w || w == &u || !waiting(*w) || unit_joined_to_id(*w) != u.id) continue;
    // Only OCC_UNIT blocks, so a tile marked with nothing but OCC_UNIT_PRONE still passes.
    if (!w->can_step_to(w->pos.x, w->pos.y, w->pos.z, false) || unit_stands_at(w->pos.x, w->pos.y, w->pos.z))
      return false;
  }
  return true;
}

bool try_admit(unitst &u)
{
  const int16_t x = u.pos.x, y = u.pos.y, z = u.pos.z;
  if (u.flags3 & UNIT_FLAGS3_WAGON) {
    const map_posst here{x, y, z};
    // Start and goal are the same tile, so this asks whether the wagon fits where it already is.
    if (!wagon_can_step(world, here, here)) return false;
    u.finish_arrival();
    u.mark_wagon_footprint();
    return true;
  }
  if (u.is_beyond_chain_reach(x, y, z)) return false;
  if (!can_stand_at(world, x, y, z, true, u.get_movement_flags(false, false))) return false;
  // A unit whose third link still waits is held back too; a link of -1 or to a unit that is not
  // found holds nobody.
  if (unit_stands_at(x, y, z) || still_waiting(unit_third_link_id(u))) return false;
  u.finish_arrival();
  set_occupancy_flags(world, x, y, z, OCC_UNIT);
  return true;
}

// Those riding or dragged along come in once the unit they belong to is in.
void admit_followers()
{
  for (unitst *w : world.units_active) {
    if (!w || !waiting(*w)) continue;
    // A unit in by this link alone gets no occupancy mark of its own.
    if (admitted(unit_second_link_id(*w))) w->finish_arrival();
    if (!admitted(unit_joined_to_id(*w))) continue;
    w->finish_arrival();
    // When the tile already has a standing unit, often the one just admitted, the follower comes
    // in prone and takes the prone mark instead.
    if (unit_stands_at(w->pos.x, w->pos.y, w->pos.z)) {
      w->flags1 |= UNIT_FLAGS1_PRONE;
      set_occupancy_flags(world, w->pos.x, w->pos.y, w->pos.z, OCC_UNIT_PRONE);
    } else {
      set_occupancy_flags(world, w->pos.x, w->pos.y, w->pos.z, OCC_UNIT);
    }
  }
}

}  // namespace

int32_t unit_joined_to_id(const unitst &unit) { return unit.relationship_ids[7]; }
int32_t unit_second_link_id(const unitst &unit) { return unit.relationship_ids[8]; }
int32_t unit_third_link_id(const unitst &unit) { return unit.relationship_ids[5]; }

bool unit_counts_as_threat(unitst &threat, unitst &unit)
{
  switch (threat.get_cached_relationship_value(unit)) {
    case 8: case 14: case 16: case 17: case 19: case 21: case 30: return true;
    case 2: case 28: case 29: case 34: return gamemode != GAMEMODE_KEEPSTEAD || !threat.is_player_civ_member();
    default: return false;
  }
}

void unitst::mark_wagon_footprint()
{
  const uint32_t bit = (flags1 & UNIT_FLAGS1_PRONE) ? OCC_UNIT_PRONE : OCC_UNIT;
  // Marks the three by three tiles centred on the wagon's position.
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy) set_occupancy_flags(world, int16_t(pos.x + dx), int16_t(pos.y + dy), pos.z, bit);
}

int32_t admit_waiting_units()
{
  int32_t looked_at = 0;
  // Admissions do not change the active list, so its length holds.
  for (size_t i = 0; i < world.units_active.size(); ++i) {
    // Null entries and units already in play are counted as well.
    ++looked_at;
    unitst *u = world.units_active[i];
    if (!u || !candidate(*u)) continue;
    const bool held_back = threatened(*u);
    if (!joined_units_fit(*u) || held_back) continue;
    if (try_admit(*u)) admit_followers();
  }
  return looked_at;
}
