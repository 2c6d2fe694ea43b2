// Upright spikes: they follow the signals of their triggers with a delay,
// strike whatever stands on them when they come up, keep the bodies they
// make and drop them when they go down; and the strike records the buildings
// that hurt make for their items.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "objects/building_kinds.h"
#include "objects/building_strikes.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// A trigger's signal only sets a moving bit in gate_flags; the tick update then counts gate_value
// up or down and makes the change when the count ends. Coming up first takes in the remains lying
// on the tile, then hits each unit standing there, and going down puts everything but the spikes'
// own parts back on the ground. The hits go through short-lived projectile records, so a blade
// strikes by the same path as a thrown item.
constexpr uint16_t SPIKES_RETRACTED = 0x1, SPIKES_RETRACTING = 0x2, SPIKES_EXTENDING = 0x4;
constexpr int32_t SPIKE_STRIKE_VELOCITY = 200;
constexpr int16_t DEATH_CAUSE_IMPALED = 27;
constexpr uint32_t SPIKES_LARGE_BODY = 1u << 10;
// This use mode marks the parts the spikes are built of. Contained items with any other mode are
// bodies and the like, which are dropped on retraction.
constexpr int16_t SPIKES_STRUCTURAL_USE = 2;

// The count must reach the limit before the spikes rise on the following tick: 40 ticks of
// counting and the 41st to strike, or 2 and the 3rd in adventure mode.
int8_t spikes_extension_limit() { return gamemode == GAMEMODE_ADVENTURE ? 2 : 40; }

bool victim_dead(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// A spear, or a trap component made to be a spike.
bool is_spike_blade(const itemst &item)
{
  if (const auto *weapon = dynamic_cast<const item_weaponst *>(&item)) {
    const auto *def = static_cast<const itemdef_weaponst *>(weapon->subtype_def);
    return def != nullptr && def->melee_skill == SKILL_SPEAR;
  }
  if (const auto *component = dynamic_cast<const item_trapcompst *>(&item)) {
    const auto *def = static_cast<const itemdef_trapcompst *>(component->subtype_def);
    return def != nullptr && def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE);
  }
  return false;
}

bool stands_on_spikes(const unitst &unit, const buildingst &b)
{
  if (unit.pos.z != b.z) return false;
  // A large body covers the tiles around its position: with spikes at 10,10 a unit at 11,9 is hit
  // and one at 12,10 is not.
  if (unit.flags3 & SPIKES_LARGE_BODY) return std::abs(unit.pos.x - b.centerx) <= 1 && std::abs(unit.pos.y - b.centery) <= 1;
  return unit.pos.x == b.centerx && unit.pos.y == b.centery;
}

// A body the spikes made stays on them.
void keep_spiked_body(building_weaponst &spikes, itemst *body)
{
  if (body == nullptr || (body->flags & ITEM_FLAG_ENCASED) || body->get_type() != ITEM_TYPE_CORPSE) return;
  // The body is cut loose from its old references before the spikes take it as a contained item.
  body->remove_all_refs(1);
  spikes.add_contained_item(body);
}

}  // namespace

// The strike does not travel: all its positions are the building's tile. The item gains a
// reference to the strike's id, and the caller has to end the strike with delete_projectile, as
// spikes_strike_unit does.
proj_itemst *make_building_strike(const buildingst &building, itemst &item, uint32_t flags, int32_t velocity)
{
  proj_itemst *strike = new_item_projectile();
  const projst::posst tile{int16_t(building.centerx), int16_t(building.centery), int16_t(building.z)};
  strike->origin_pos = strike->target_pos = strike->cur_pos = strike->prev_pos = tile;
  strike->distance_flown = 0;
  strike->max_range = 1;
  strike->hit_min_distance = 0;
  strike->low_hit_distance = 0;
  strike->velocity = velocity;
  strike->flags |= flags;
  strike->item = &item;
  item.add_general_ref(GENERAL_REF_PROJECTILE, strike->id);
  item.pos.x = tile.x, item.pos.y = tile.y, item.pos.z = tile.z;
  return strike;
}

void spikes_strike_unit(building_weaponst &spikes, unitst *unit, int16_t extra)
{
  if (unit == nullptr || (unit->flags3 & UNIT_FLAGS3_GHOST)) return;
  std::vector<itemst *> blades;
  // Blades are gathered from last to first and then used from last to first, so they strike in the
  // order they are contained.
  for (size_t i = spikes.contained_items.size(); i-- > 0;) {
    const building_itemst *entry = spikes.contained_items[i];
    itemst *item = entry != nullptr ? entry->item : nullptr;
    if (item == nullptr || entry->use_mode != SPIKES_STRUCTURAL_USE) continue;
    if ((item->get_type() == ITEM_TYPE_WEAPON || item->get_type() == ITEM_TYPE_TRAPCOMP) && is_spike_blade(*item))
      blades.push_back(item);
  }
  for (size_t i = blades.size(); i-- > 0;) {
    itemst &blade = *blades[i];
    proj_itemst *strike =
        make_building_strike(spikes, blade, PROJ_FLAG_HEAVY | PROJ_FLAG_IMPACT_STRIKE, SPIKE_STRIKE_VELOCITY + extra);
    // A trap component strikes as often as its definition says; a spear strikes once.
    int32_t attacks = 1;
    if (const auto *component = dynamic_cast<const item_trapcompst *>(&blade))
      if (const auto *def = static_cast<const itemdef_trapcompst *>(component->subtype_def)) attacks = def->hits;
    for (int32_t a = 0; a < attacks; ++a) {
      // With extra 0 the accuracy is 100 to 110 and the velocity 200; with extra 2 they are 300 to
      // 310 and 202.
      strike->accuracy = 100 * extra + 100 + int32_t(random_below(11));
      strike_with_projectile(nullptr, unit, strike);
      if (victim_dead(*unit)) break;
    }
    delete_projectile(strike);
  }
}

void extend_spikes(building_weaponst &spikes)
{
  spikes.gate_flags &= uint16_t(~(SPIKES_RETRACTED | SPIKES_EXTENDING));
  const auto x = int16_t(spikes.centerx), y = int16_t(spikes.centery), z = int16_t(spikes.z);
  // The tile's occupancy bit spares a search through all items when nothing lies there.
  if (world.get_occupancy(x, y, z) & OCC_ITEMS) {
    const std::vector<itemst *> &items = world.items.play_items;
    for (size_t i = items.size(); i-- > 0;) {
      // Taking an item in may shorten the list being walked, hence the second bounds check.
      itemst *item = i < items.size() ? items[i] : nullptr;
      if (item == nullptr || !(item->flags & ITEM_FLAG_ON_GROUND) || item->pos.x != x || item->pos.y != y ||
          item->pos.z != z)
        continue;
      const int16_t type = item->get_type();
      if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE && type != ITEM_TYPE_REMAINS) continue;
      item->remove_all_refs(2);
      spikes.add_contained_item(item);
    }
  }
  // The walk uses a copy because a death may change the list of active units.
  for (unitst *unit : std::vector<unitst *>(world.units_active)) {
    if (unit == nullptr || (unit->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED))) continue;
    if (!stands_on_spikes(*unit, spikes)) continue;
    spikes_strike_unit(spikes, unit, 0);
    // Units already inactive were skipped above, so a victim found dead here died from this
    // strike, and its body is kept.
    if (victim_dead(*unit)) keep_spiked_body(spikes, unit->die(false, DEATH_CAUSE_IMPALED, 0));
  }
}

void update_spikes(building_weaponst &spikes)
{
  int8_t &timer = spikes.gate_value;
  if (spikes.gate_flags & SPIKES_RETRACTING) {
    if (timer > 0) {
      --timer;
      return;
    }
    timer = 0;
    // The spikes count as up until this moment; the retracted bit is set only when the countdown
    // is over.
    spikes.gate_flags = uint16_t((spikes.gate_flags & ~SPIKES_RETRACTING) | SPIKES_RETRACTED);
    for (size_t i = spikes.contained_items.size(); i-- > 0;) {
      if (i >= spikes.contained_items.size()) continue;
      const building_itemst *entry = spikes.contained_items[i];
      itemst *item = entry != nullptr ? entry->item : nullptr;
      // The blades stay in the building, or the next rise would have nothing to strike with.
      if (item == nullptr || entry->use_mode == SPIKES_STRUCTURAL_USE) continue;
      item->remove_all_refs(2);
      item->move_to_ground(int16_t(spikes.centerx), int16_t(spikes.centery), int16_t(spikes.z));
    }
  } else if (spikes.gate_flags & SPIKES_EXTENDING) {
    if (timer < spikes_extension_limit()) {
      ++timer;
      return;
    }
    timer = spikes_extension_limit();
    extend_spikes(spikes);
  }
}

void spikes_receive_signal(building_weaponst &spikes, int32_t state)
{
  // The retracted bit is cleared only when the rise is complete, so a signal of 0 during the rise
  // changes nothing, and repeating a signal the spikes already obey has no effect.
  if ((spikes.gate_flags & SPIKES_RETRACTED) && state != 0) spikes.gate_flags |= SPIKES_EXTENDING;
  else if (!(spikes.gate_flags & SPIKES_RETRACTED) && state == 0) spikes.gate_flags |= SPIKES_RETRACTING;
}
