// The links between a unit and the units it is paired or tied with.

#include <algorithm>

#include "core/random.h"
#include "objects/item.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_links.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t SLOT_PAIR_FROM = 6;  // the unit that leads this one away
constexpr int32_t SLOT_PAIR_TO = 7;
constexpr int32_t SLOT_LEADER = 8;
// Units other than the young are tied to this one.
constexpr uint32_t UNIT_FLAGS1_LEADS_TIED = 1u << 24;

// Searches from the back and removes one entry, the last that points to the unit; a unit that is
// not in the list changes nothing.
void take_out_of_led(unitst *unit)
{
  auto &led = world.units_led;
  for (size_t i = led.size(); i-- > 0;)
    if (led[i] == unit) {
      led.erase(led.begin() + std::ptrdiff_t(i));
      return;
    }
}

}  // namespace

// Gives null for a slot outside 0 to 8, for an empty slot (-1) and for an id that finds no unit in
// the world's list, so callers need just one check.
unitst *unitst::get_related_unit(int32_t slot) const
{
  if (slot < 0 || slot > 8 || relationship_ids[slot] == -1) return nullptr;
  return find_unit_by_id(world.units_all, relationship_ids[slot]);
}

// A pair is held from both ends: slot 7 on one unit answers slot 6 on the other, so each link
// found is cleared on both units.
void unitst::clear_pair_links()
{
  end_leading_and_ride(*this);
  unitst *to = get_related_unit(SLOT_PAIR_TO);
  unitst *from = get_related_unit(SLOT_PAIR_FROM);
  if (to) {
    to->relationship_ids[SLOT_PAIR_FROM] = -1;
    relationship_ids[SLOT_PAIR_TO] = -1;
  }
  if (!from) return;
  from->relationship_ids[SLOT_PAIR_TO] = -1;
  // A partner of the first visiting group that this unit was leading goes
  // its own way into the second.
  if ((from->flags1 & UNIT_FLAGS1_VISITING_GROUP_A) && !(flags1 & UNIT_FLAGS1_GONE)) {
    from->follow_unit = -1;
    from->flags1 &= ~UNIT_FLAGS1_VISITING_GROUP_A;
    from->flags1 |= UNIT_FLAGS1_VISITING_GROUP_B;
    // Dividing by 4294968 brings a 32-bit draw down to 0 to 999, so the timer then starts between
    // 500 and 1499.
    from->wild_timer = 500 + int32_t(random_draw() / 4294968u);
    // The walk runs backwards and checks the index again each time because moving an item can
    // shorten the list under it.
    for (size_t i = from->inventory.size(); i-- > 0;) {
      if (i >= from->inventory.size() || !from->inventory[i]) continue;
      itemst *item = from->inventory[i]->item;
      if (!item) continue;
      item->clear_entity_claims(false);
      from->move_inventory_item(item);
    }
  }
  relationship_ids[SLOT_PAIR_FROM] = -1;
}

void unitst::clear_target_link()
{
  // The leader's id is saved before the slot is cleared, since the recount below still needs it.
  if (relationship_ids[SLOT_LEADER] != -1) {
    const int32_t leader_id = relationship_ids[SLOT_LEADER];
    unitst *leader = find_unit_by_id(world.units_all, leader_id);
    flags1 &= ~UNIT_FLAGS1_RIDING;
    relationship_ids[SLOT_LEADER] = -1;
    take_out_of_led(this);
    if (leader) {
      // The leader's two marks are worked out again from whoever is still tied to it. If a role 1
      // and a role 2 unit were tied and the role 2 unit leaves, the leads mark goes and the young
      // mark stays.
      bool other_roles = false, young = false;
      for (const unitst *u : world.units_led) {
        if (u->relationship_ids[SLOT_LEADER] != leader_id) continue;
        if (u->mount_link_role == 1) young = true;
        else other_roles = true;
      }
      if (!other_roles) leader->flags1 &= ~UNIT_FLAGS1_LEADS_TIED;
      if (!young) leader->flags4 &= ~UNIT_FLAGS4_YOUNG_IN_TOW;
    }
  }
  if (!(flags1 & UNIT_FLAGS1_LEADS_TIED) && !(flags4 & UNIT_FLAGS4_YOUNG_IN_TOW)) return;
  auto &led = world.units_led;
  for (size_t i = led.size(); i-- > 0;) {
    if (i >= led.size()) continue;
    unitst *tied = led[i];
    if (tied->relationship_ids[SLOT_LEADER] != id) continue;
    // The tie is cut before the knock-down, so code run from there already sees the unit as free.
    tied->relationship_ids[SLOT_LEADER] = -1;
    tied->flags1 &= ~UNIT_FLAGS1_RIDING;
    tied->knock_down();
    led.erase(led.begin() + std::ptrdiff_t(i));
  }
  flags1 &= ~UNIT_FLAGS1_LEADS_TIED;
  flags4 &= ~UNIT_FLAGS4_YOUNG_IN_TOW;
}

void unitst::take_mount_position()
{
  const unitst *leader = get_related_unit(SLOT_LEADER);
  if (!leader || !(leader->flags3 & UNIT_FLAGS3_EQUIPMENT)) return;
  int32_t dx = 0, dy = 0;
  switch (mount_link_role) {
  case 2: dx = -1, dy = -2; break;
  case 3: dx = 1, dy = -2; break;
  case 4: dx = 0, dy = -1; break;
  default: break;
  }
  // Turns the offset by the leader's facing. Role 2 starts at (-1, -2); quarter 1 makes it (-2,
  // 1), quarter 2 (2, -1) and quarter 3 (1, 2). Roles without an offset share the leader's tile.
  int32_t tx = dx, ty = dy;
  switch (leader->facing_quarter) {
  case 1: tx = dy, ty = -dx; break;
  case 2: tx = -dy, ty = dx; break;
  case 3: tx = -dx, ty = -dy; break;
  default: break;
  }
  pos.x = int16_t(leader->pos.x + tx);
  pos.y = int16_t(leader->pos.y + ty);
  pos.z = leader->pos.z;
  note_unit_moved(*this);
}
