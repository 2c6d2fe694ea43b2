// What a unit carries: pet castes, entity offers passed on to the contents of
// carried containers, and a carried container emptied at the unit's feet.
#include "units/unit_carried_items.h"

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {


// The contents of the item, the newest link first.
template <typename F>
void for_each_content_from_last(itemst &item, F &&visit)
{
  // Going backwards keeps unvisited links in place when the visit removes the current one; links
  // added at the end are not visited.
  for (size_t i = item.general_refs.size(); i-- > 0;) {
    // With three links, if the first visit removes two, index 1 is skipped and index 0 is still
    // visited.
    if (i >= item.general_refs.size()) continue;  // the visit may have taken links away
    general_refst *ref = item.general_refs[i];
    if (ref) visit(*ref);
  }
}

}  // namespace

bool caste_has_flag_bit(int32_t race, int16_t caste)
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  return c && (c->caste_flags.is_set(CASTE_RAW_FLAG_PET) || c->caste_flags.is_set(CASTE_RAW_FLAG_PET_EXOTIC));
}

void propagate_offer_ref(itemst &item, const general_refst *offer)
{
  for_each_content_from_last(item, [&](general_refst &ref) {
    if (ref.get_type() == GENERAL_REF_CONTAINS_ITEM) {
      itemst *inner = ref.get_item();
      if (!inner) return;
      const general_refst *own = offer;
      // Without an offer from outside, the last one on the inner item is used for its contents.
      if (!own)
        for (general_refst *r : inner->general_refs)
          if (r && r->get_type() == GENERAL_REF_ENTITY_OFFERED) own = r;
      // Each holder gets its own clone, and an item already offered to that entity gets no second
      // one.
      if (offer && !inner->has_general_ref(GENERAL_REF_ENTITY_OFFERED, offer->get_id()))
        if (general_refst *copy = offer->clone()) inner->general_refs.push_back(copy);
      // An offer from outside wins over the inner item's: if 5 comes down to an item bearing 9,
      // that item ends with both and its contents receive 5.
      propagate_offer_ref(*inner, own);
    } else if (ref.get_type() == GENERAL_REF_CONTAINS_UNIT && offer) {
      if (unitst *unit = ref.get_unit())
        if (general_refst *copy = offer->clone()) unit->general_refs.push_back(copy);
    }
  });
}

bool unitst::is_plain_pet() const
{
  // A pet caste alone is not enough; any other profession rules the unit out.
  return (profession == PROFESSION_STANDARD || profession == PROFESSION_CHILD || profession == PROFESSION_BABY) &&
         caste_has_flag_bit(race, caste);
}

void unitst::propagate_offer_refs()
{
  for (unit_inventory_itemst *entry : inventory) {
    if (!entry || !entry->item) continue;
    // If the carried item has several offers the last one counts. The item itself is left
    // unchanged; only what it holds receives copies.
    const general_refst *offer = nullptr;
    for (general_refst *ref : entry->item->general_refs)
      if (ref && ref->get_type() == GENERAL_REF_ENTITY_OFFERED) offer = ref;
    // A holder without an offer still lets the offers inside it pass down.
    propagate_offer_ref(*entry->item, offer);
  }
}

void unitst::empty_container_here(itemst &item)
{
  for_each_content_from_last(item, [&](general_refst &ref) {
    if (ref.get_type() == GENERAL_REF_CONTAINS_ITEM) {
      itemst *inner = ref.get_item();
      if (!inner) return;
      // A filled inner container is emptied in turn but stays where it is; an empty one is put on
      // the ground like any other item.
      if (inner->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM) && item_has_no_contents(*inner) == false) {
        empty_container_here(*inner);
        return;
      }
      inner->remove_from_container();
      inner->move_to_ground(pos.x, pos.y, pos.z);
    } else if (ref.get_type() == GENERAL_REF_CONTAINS_UNIT) {
      unitst *creature = ref.get_unit();
      // Creatures of a pet caste stay inside.
      if (!creature || caste_has_flag_bit(creature->race, creature->caste)) return;
      // The creature was fetched before its link is taken off, and its own side of the link is
      // removed next, so neither still names the other.
      item.remove_general_ref(GENERAL_REF_CONTAINS_UNIT, creature->id);
      for (size_t i = creature->general_refs.size(); i-- > 0;) {
        if (creature->general_refs[i]->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        delete creature->general_refs[i];
        creature->general_refs.erase(creature->general_refs.begin() + std::ptrdiff_t(i));
      }
      // With the flag left set, request_patient_treatments would go on turning the freed creature
      // away.
      creature->flags1 &= ~UNIT_FLAGS1_CAGED;
      creature->place_at(pos.x, pos.y, pos.z);
    }
  });
}
