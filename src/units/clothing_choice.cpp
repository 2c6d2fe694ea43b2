/*
 * Keeps a unit's clothes in order by comparing what each equipment slot holds with the clothing
 * items in the world. propose_clothing_upkeep is the gate: it checks priority, caste and a wait
 * counter, then builds a slot summary that the other steps share. From that summary come the
 * feelings about missing clothes, the release of worn pieces the summary does not hold, and
 * finally the search for better ones. The search updates the summary as it goes, and its results
 * end up in the unit's item id lists with a request to update equipment.
 */
#include "units/clothing_choice.h"

#include <algorithm>
#include <cstdint>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/item/itemdef_armor.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "objects/job_kind_steps.h"
#include "units/actions/unit_situation.h"
#include "units/combat/item_skills.h"
#include "units/personality.h"
#include "units/unit_records.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/worn_item_planning.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_CLOTHING_WAIT = 12;
// Counters 52-54 of missing pants, body armour and shoes grow by 10000 a
// look up to 20000; reaching it raises emotion 83-85.
constexpr int16_t COUNTER_MISSING_PANTS = 52;
constexpr int32_t MISSING_CLOTHING_STEP = 10000, MISSING_CLOTHING_LIMIT = 20000;
// The kind, 0 pants, 1 body armour, 2 shoes, is added to both this base and the counter base, so
// the two runs of numbers must keep the same order. Body armour uses counter 53 and emotion 84.
constexpr int32_t EMOTION_MISSING_PANTS = 83;
constexpr int32_t EMPTY_SIZE = 0, EMPTY_PERMIT = 1000000;
constexpr uint32_t SLOT_PART_MISSING = EQUIPMENT_SLOT_STATE_A;
// Claimed, gone, built in, in a construction, encased, owned, forbidden or
// burning: never a candidate.
constexpr uint32_t UNAVAILABLE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                 ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED | ITEM_FLAG_FORBID |
                                 ITEM_FLAG_BURNING;

// The summary's layer places: 0 under, 1 over, 2 cover.
int32_t place_of_layer(int32_t layer)
{
  // The place indexes every per-layer array of a slot, so callers must turn away the -1 given for
  // other layers.
  switch (layer) {
  case ARMOR_LAYER_UNDER: return 0;
  case ARMOR_LAYER_OVER: return 1;
  case ARMOR_LAYER_COVER: return 2;
  default: return -1;
  }
}

// The first matching bit decides, so a slot with several bits is served by one item type only. A
// slot without any of these bits gets -1 and is not searched.
int16_t candidate_type(uint32_t kind)
{
  if (kind & EQUIPMENT_SLOT_LOWERBODY) return ITEM_TYPE_PANTS;
  if (kind & EQUIPMENT_SLOT_UPPERBODY) return ITEM_TYPE_ARMOR;
  if (kind & EQUIPMENT_SLOT_STANCE) return ITEM_TYPE_SHOES;
  if (kind & EQUIPMENT_SLOT_HEAD) return ITEM_TYPE_HELM;
  if (kind & EQUIPMENT_SLOT_GRASP) return ITEM_TYPE_GLOVES;
  return -1;
}

// Bit 1 suits a right slot and bit 2 a left one. Other items give 0, so a slot marked with a side
// accepts gloves only.
uint8_t handedness_of(const itemst &item)
{
  const auto *gloves = dynamic_cast<const item_glovesst *>(&item);
  return gloves ? gloves->handedness : 0;
}

// Unworn here means without wear, not empty: first_values holds the wear of each layer's piece,
// and -1 stands for a layer that takes any wear. When all three are 0, no candidate could be less
// worn, so the slot needs no search.
bool all_layers_unworn(const equipment_slotst &slot)
{
  return slot.first_values[0] == 0 && slot.first_values[1] == 0 && slot.first_values[2] == 0;
}

// A body part index outside the status list counts as present.
bool part_missing(const unitst &u, const equipment_slotst &slot)
{
  return slot.body_part >= 0 && size_t(slot.body_part) < u.body_part_status.size() &&
         (u.body_part_status[size_t(slot.body_part)] & BODY_PART_STATUS_MISSING);
}

bool available_to(unitst &u, itemst &item, const equipment_slotst &slot, const std::vector<int32_t> &chosen,
                  const std::vector<int32_t> &displaced)
{
  const uint8_t hands = handedness_of(item);
  if ((slot.kind & EQUIPMENT_SLOT_RIGHT) && !(hands & 1)) return false;
  if ((slot.kind & EQUIPMENT_SLOT_LEFT) && !(hands & 2)) return false;
  // binary_search relies on these id lists being sorted, which is why they are changed through the
  // binary vector helpers. An item already pending for the unit is not picked again.
  if (std::binary_search(u.pending_item_ids.begin(), u.pending_item_ids.end(), item.id)) return false;
  // One item cannot fill two slots in the same pass, and a piece just displaced is not taken back
  // for another slot.
  if (std::binary_search(chosen.begin(), chosen.end(), item.id) ||
      std::binary_search(displaced.begin(), displaced.end(), item.id))
    return false;
  const auto *actual = dynamic_cast<const item_actualst *>(&item);
  if (!actual || !actual->is_usable_by_current_civ()) return false;
  if (!item_is_loose_or_in_bin(item)) return false;
  if ((item.flags & UNAVAILABLE) || (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return false;
  if (item.get_size_fit(u.race) != 0) return false;
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  // An x of -30000 means the item has no map position, so reachability is asked only for a real
  // tile.
  return x != -30000 && u.can_reach_tile(x, y, z, true);
}

// Whether the piece may take the layer it belongs to, by the wear and the
// layering of what the slot holds.
bool fits_layer(const equipment_slotst &slot, int32_t place, int32_t wear, const armor_properties &props)
{
  // Only a strictly less worn piece replaces a held one: wear 1 replaces 2 but not 1. Equal pieces
  // are therefore not swapped back and forth.
  const int32_t held_wear = slot.first_values[place];
  if (held_wear != -1 && wear >= held_wear) return false;
  const int32_t size = props.layer_size, permit = props.layer_permit;
  const bool shaped = props.flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED);
  const int32_t *sizes = slot.second_values, *permits = slot.third_values;
  const uint32_t *marks = slot.marks;
  // A shaped piece needs the other two layers free of shaped pieces; its own layer is not tested
  // because that piece would be replaced. An under piece is also measured against the layers above
  // it: with an over size of 20 and a cover permit of 25, a size of 10 makes 30 and is refused.
  switch (place) {
  case 0:
    return (!shaped || (!marks[1] && !marks[2])) && sizes[1] + size <= permits[2] && size <= permits[1];
  case 1:
    return (!shaped || (!marks[0] && !marks[2])) && sizes[0] <= permit && size <= permits[2];
  case 2:
    return (!shaped || (!marks[0] && !marks[1])) && sizes[0] + sizes[1] <= permit;
  default: return false;
  }
}

}  // namespace

bool clothing_could_improve(const std::vector<equipment_slotst> &slots)
{
  // A cheap test made before any item list is walked: one slot with a known item type and room for
  // improvement is enough.
  for (const equipment_slotst &slot : slots)
    if (!(slot.kind & SLOT_PART_MISSING) && candidate_type(slot.kind) != -1 && !all_layers_unworn(slot)) return true;
  return false;
}

void choose_clothing(unitst &u, std::vector<equipment_slotst> &slots, const unit_behaviour_choicest &choice)
{
  if (choice.priority >= PRIORITY_CLOTHING) return;
  // This longer wait replaces the short one set by propose_clothing_upkeep, as walking whole item
  // lists is costly.
  u.set_status_counter(COUNTER_CLOTHING_WAIT, 5000 + int32_t(random_below(101)));
  std::vector<int32_t> chosen, displaced;
  for (equipment_slotst &slot : slots) {
    if (part_missing(u, slot) || all_layers_unworn(slot)) continue;
    const int16_t type = candidate_type(slot.kind);
    const std::vector<itemst *> *candidates = type == -1 ? nullptr : world.items.list(item_type_list_number(type));
    if (!candidates) continue;
    // The walk does not stop at the first fit. Each accepted piece becomes the one to beat, so a
    // layer can go from wear 2 to 1 to 0 within one pass.
    for (itemst *item : *candidates) {
      if (!item || !available_to(u, *item, slot, chosen, displaced)) continue;
      const armor_properties *props = worn_item_layering(type, item->get_subtype());
      if (!props) continue;
      const int32_t place = place_of_layer(props->layer);
      const int32_t wear = int32_t(item->get_wear());
      if (place < 0 || !fits_layer(slot, place, wear, *props)) continue;
      // A piece picked earlier in this pass has not been entered in the unit's lists yet, so
      // dropping it from chosen is enough. One held from before must be remembered, so that its
      // entries are removed below.
      if (itemst *held = slot.worn[place]) {
        if (std::binary_search(chosen.begin(), chosen.end(), held->id)) remove_from_binary_vector(held->id, chosen);
        else add_unique_to_binary_vector(held->id, displaced);
      }
      // All five values must change together, since fits_layer judges the next candidate by them.
      slot.worn[place] = item;
      slot.first_values[place] = wear;
      slot.second_values[place] = props->layer_size;
      slot.third_values[place] = props->layer_permit;
      slot.marks[place] = props->flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED) ? 1u : 0u;
      add_unique_to_binary_vector(item->id, chosen);
    }
  }
  // Displaced pieces leave the same three lists that chosen ones enter below.
  for (int32_t id : displaced) {
    remove_from_binary_vector(id, u.pending_item_ids);
    remove_from_binary_vector(id, u.item_sets[0]);
    remove_from_binary_vector(id, u.missing_set_items);
  }
  if (!displaced.empty()) u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
  for (int32_t id : chosen) {
    itemst *item = find_world_item(id);
    if (item && !(item->flags & ITEM_FLAG_OWNED)) item->set_owner(u);
    add_unique_to_binary_vector(id, u.pending_item_ids);
    add_unique_to_binary_vector(id, u.item_sets[0]);
    add_unique_to_binary_vector(id, u.missing_set_items);
  }
  if (!chosen.empty()) u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
}

void raise_missing_clothing_feelings(unitst &u, const std::vector<equipment_slotst> &slots)
{
  // Two slots can be of the same kind, such as a pair of feet; this lets each kind count once per
  // look.
  bool raised[3] = {};
  for (const equipment_slotst &slot : slots) {
    if (part_missing(u, slot) || (slot.kind & SLOT_PART_MISSING) || all_layers_unworn(slot)) continue;
    if (slot.kind & EQUIPMENT_SLOT_STATE_B) continue;
    int32_t which = -1;
    if (slot.kind & EQUIPMENT_SLOT_LOWERBODY) which = 0;
    else if (slot.kind & EQUIPMENT_SLOT_UPPERBODY) which = 1;
    else if (slot.kind & EQUIPMENT_SLOT_STANCE) which = 2;
    if (which < 0 || raised[which]) continue;
    raised[which] = true;
    const int32_t *counter = u.adjust_status_counter(int16_t(COUNTER_MISSING_PANTS + which), MISSING_CLOTHING_STEP,
                                                     MISSING_CLOTHING_LIMIT, false);
    // From zero the counter reaches 10000 on the first look and 20000 on the second, and only then
    // is the emotion added.
    if (!counter || *counter != MISSING_CLOTHING_LIMIT) continue;
    thought_circumstancest thought;
    thought.kind = EMOTION_MISSING_PANTS + which;
    thought.subject = -1;
    thought.strength = 100;
    u.add_emotion(thought);
  }
}

void drop_unchosen_worn_clothing(unitst &u, const std::vector<equipment_slotst> &slots)
{
  // Everything the summary holds in a layer stays; other worn clothing is let go below.
  std::vector<int32_t> kept;
  for (const equipment_slotst &slot : slots)
    for (const itemst *item : slot.worn)
      if (item) add_unique_to_binary_vector(item->id, kept);
  bool dropped = false;
  for (const unit_inventory_itemst *entry : u.inventory) {
    itemst *item = entry ? entry->item : nullptr;
    if (!item || (entry->mode != INVENTORY_WORN && entry->mode != INVENTORY_WRAPPED)) continue;
    const int16_t type = item->get_type();
    if (type != ITEM_TYPE_ARMOR && type != ITEM_TYPE_SHOES && type != ITEM_TYPE_HELM && type != ITEM_TYPE_GLOVES &&
        type != ITEM_TYPE_PANTS)
      continue;
    const armor_properties *props = worn_item_layering(type, item->get_subtype());
    // Pieces on layers outside the three places are left alone, as the summary could not have
    // listed them.
    if (!props || place_of_layer(props->layer) < 0) continue;
    if (std::binary_search(kept.begin(), kept.end(), item->id) || (item->flags & ITEM_FLAG_ARTIFACT)) continue;
    // The inventory itself is not changed, so walking it here stays valid; only the id lists
    // shrink, and the flag set afterwards asks for the update.
    remove_from_binary_vector(item->id, u.pending_item_ids);
    remove_from_binary_vector(item->id, u.item_sets[0]);
    remove_from_binary_vector(item->id, u.missing_set_items);
    dropped = true;
  }
  if (dropped) u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
}

void propose_clothing_upkeep(unitst &u, const unit_behaviour_choicest &choice)
{
  if (choice.priority >= PRIORITY_CLOTHING || !u.has_caste_flag(CASTE_RAW_FLAG_EQUIPS)) return;
  // A unit without this counter goes ahead as if the wait were over. The quotient in the wait set
  // next runs from 0 to 10, since 11 times 195225787 exceeds the largest remainder, 2147483646;
  // the wait is thus 200 to 210.
  if (const int32_t *wait = u.get_status_counter(COUNTER_CLOTHING_WAIT); wait && *wait > 0) return;
  // A short wait even when nothing is found, so that the look is not
  // repeated every tick.
  u.set_status_counter(COUNTER_CLOTHING_WAIT, 200 + int32_t((random_draw() % 2147483647u) / 195225787u));
  std::vector<equipment_slotst> slots;
  u.build_worn_layer_summary(slots);
  if (slots.empty()) return;
  // Feelings and releases must come before choose_clothing, which overwrites the slots with its
  // new picks; afterwards the summary would no longer show what the unit had on.
  raise_missing_clothing_feelings(u, slots);
  drop_unchosen_worn_clothing(u, slots);
  if (clothing_could_improve(slots)) choose_clothing(u, slots, choice);
}
