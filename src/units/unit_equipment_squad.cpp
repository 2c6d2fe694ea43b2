// What a unit carries as the keepstead's military sees it: its squad
// equipment filed as assigned or free, its settled item claims, and the
// feelings the creatures perched on it stir.
#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/item_equipment_lists.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t THOUGHT_PERCHED_CREATURE = 173;
// About one tick in a hundred: the raw draw reduced below 2147483647 may
// not pass this.
constexpr uint32_t PERCHED_FEELING_ODDS = 21474836;

// One SplitMix64 step of a perched creature's 32-bit state: the upper half
// of the output.
int32_t next_perch_seed(int32_t seed)
{
  uint64_t z = uint64_t(int64_t(seed)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return int32_t(uint32_t(z >> 32));
}


bool squad_list_holds(const std::vector<int32_t> &list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void squad_list_insert(std::vector<int32_t> &list, int32_t id)
{
  auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at == list.end() || *at != id) list.insert(at, id);
}

void squad_list_erase(std::vector<int32_t> &list, int32_t id)
{
  auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at != list.end() && *at == id) list.erase(at);
}

// Whether the squad or the soldier's position lists the item as theirs.
bool squad_assigns_item(const squadst *squad, const squad_positionst *position, const itemst &item)
{
  if (position && squad_list_holds(position->assigned_items, item.id)) return true;
  if (!squad) return false;
  switch (item.get_type()) {
  case ITEM_TYPE_WEAPON:
    return squad_list_holds(squad->training_weapons_free, item.id) || squad_list_holds(squad->training_weapons_in_use, item.id);
  case ITEM_TYPE_AMMO:
    return std::any_of(squad->ammunition.begin(), squad->ammunition.end(), [&](const ammunition_specst *line) {
      return line && squad_list_holds(line->assigned_items, item.id);
    });
  default:
    return false;
  }
}

// The inventory, then what each container in it holds, at any depth.
std::vector<itemst *> carried_items_with_contents(const unitst &unit)
{
  std::vector<itemst *> work;
  for (const unit_inventory_itemst *entry : unit.inventory)
    if (entry && entry->item) work.push_back(entry->item);
  for (size_t i = 0; i < work.size(); ++i) {
    if (!(work[i]->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
    for (general_refst *ref : work[i]->general_refs)
      if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
        if (itemst *inner = ref->get_item(); inner && std::find(work.begin(), work.end(), inner) == work.end())
          work.push_back(inner);
  }
  return work;
}

}  // namespace

void unitst::refresh_squad_equipment(bool update_lists)
{
  const squadst *squad = nullptr;
  const squad_positionst *position = nullptr;
  if (squad_id != -1) {
    const int32_t at = id_vector_search(world.squads, squad_id);
    if (at >= 0 && world.squads[size_t(at)] && world.squads[size_t(at)]->entity_id == plotinfo.group_id &&
        plotinfo.group_id != -1) {
      squad = world.squads[size_t(at)];
      if (squad_position >= 0 && size_t(squad_position) < squad->positions.size())
        position = squad->positions[size_t(squad_position)];
    }
  }
  const bool file_equipment = gamemode == GAMEMODE_KEEPSTEAD && update_lists;
  for (itemst *item : carried_items_with_contents(*this)) {
    item->add_to_world_lists(true);
    const int16_t type = item->get_type();
    if (!file_equipment || !is_military_equipment(type)) continue;
    auto &lists = plotinfo.squad_equipment_items;
    std::vector<int32_t> &first = lists[0][type], &free = lists[1][type], &assigned = lists[2][type];
    if (squad_assigns_item(squad, position, *item)) {
      squad_list_erase(first, item->id);
      squad_list_erase(free, item->id);
      squad_list_insert(assigned, item->id);
    } else if (!std::binary_search(assigned.begin(), assigned.end(), item->id) &&
               !std::binary_search(first.begin(), first.end(), item->id)) {
      squad_list_insert(free, item->id);
    }
  }
}

void unitst::mark_item_claims_done()
{
  for (unit_item_claimst &claim : item_claims)
    if (!claim.item && !(claim.flags & 1)) claim.flags |= 1;
}

void unitst::feel_perched_creatures()
{
  for (unit_inventory_itemst *entry : inventory) {
    if (!entry || entry->mode != INVENTORY_PET) continue;
    if (mt_genrand() % 2147483647u > PERCHED_FEELING_ODDS) continue;
    entry->pet_seed = next_perch_seed(entry->pet_seed);
    thought_circumstancest thought;
    thought.kind = THOUGHT_PERCHED_CREATURE;
    thought.subject = entry->item ? entry->item->get_race() : -1;
    thought.strength = 100;
    // The soul, death, ghost and feeling rules are the emotion's own.
    add_emotion(thought);
  }
}
