// Units of the keepstead take pets they like, a small creature held as an
// item or a tame animal, as many as their standing allows; and they look
// after their pets: water, food, unchaining, release from a cage, and a small
// pet fetched back to them.

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/pet_owner_index.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// The place of the owner's id in relationship_ids; -1 there means that the animal has no owner.
constexpr int32_t OWNER_SLOT = 0;
// Animals carry the offer for adoption in flags3 and small pets held as items carry theirs in
// pet_extra, so each has its own mark. Adoption clears it.
constexpr uint32_t FLAGS3_UP_FOR_ADOPTION = 1u << 27;
constexpr int32_t PET_ITEM_UP_FOR_ADOPTION = 1;
constexpr int16_t PREFERENCE_CREATURE = 1;
constexpr int32_t THOUGHT_ADOPTED_PET = 128;
constexpr int32_t PET_CARE_PRIORITY = 75;
constexpr int32_t KIND_FETCH_PET = 37, KIND_GIVE_WATER = 38, KIND_GIVE_FOOD = 39, KIND_UNCHAIN = 40,
                  KIND_RELEASE = 41;
constexpr int16_t JOB_UNCHAIN = 155, JOB_RELEASE = 157;

const caste_rawst *caste_of(int32_t race, int32_t caste) { return world.raws.creatures.get_caste(race, caste); }

// A caste that may be kept as a pet (PET or PET_EXOTIC).
bool is_pet_caste(int32_t race, int32_t caste)
{
  const creature_handlerst &creatures = world.raws.creatures;
  return creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_PET) ||
         creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_PET_EXOTIC);
}

// The preference rule: the soul's creature likes naming the creature (or
// any) are marked as looked at; the first that wants one decides.
bool wants_creature(unitst &u, int32_t race)
{
  if (!u.current_soul) return false;
  for (unit_preference *p : u.current_soul->preferences) {
    if (!p || p->type != PREFERENCE_CREATURE) continue;
    // The id is read as a signed 16-bit number, so a stored 65535 counts as -1, which matches any
    // creature.
    const int32_t wanted = int16_t(p->ids[0]);
    if (wanted != race && wanted != -1 && race != -1) continue;
    // The mark is made even if the preference does not lead to a wish, so calling this changes the
    // soul.
    p->value32 |= 1;
    if (p->flags & 1) return true;
  }
  return false;
}

// The price of a small pet item: its caste's pet value, at least 1.
int32_t pet_item_price(const item_petst &pet)
{
  const caste_rawst *c = caste_of(pet.race, pet.caste);
  return std::max(c ? c->petvalue : 1, 1);
}

bool job_exists_for(int16_t job_type, const unitst &pet)
{
  // The list's head is only an anchor, so the walk begins at the link after it.
  for (const job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (!job || job->job_type != job_type) continue;
    for (general_refst *ref : job->general_refs)
      if (ref && ref->get_unit() == &pet) return true;
  }
  return false;
}

std::vector<item_petst *> small_pets()
{
  std::vector<item_petst *> out;
  // The list may be absent, which gives no pets, and the cast drops entries of other item classes.
  // The pointers still belong to the world.
  if (const std::vector<itemst *> *critters = world.items.list(WORLD_ITEM_LIST_CRITTERS))
    for (itemst *item : *critters)
      if (auto *pet = dynamic_cast<item_petst *>(item)) out.push_back(pet);
  return out;
}

}  // namespace

// The owned units held through a unit update.
namespace {

// Holds the units that have any owner, in the active list's order, so each reader must still
// compare the owner's id and skip inactive units. It may be used only while held is set.
struct pet_owner_indexst {
  bool held = false;
  bool stale = true;
  size_t listed = 0;  // the active list's length when made
  std::vector<unitst *> owned;
};

pet_owner_indexst &pet_owner_index()
{
  static pet_owner_indexst index;
  return index;
}

void remake_pet_owner_index(pet_owner_indexst &index)
{
  index.owned.clear();
  for (unitst *u : world.units_active)
    if (u && u->relationship_ids[OWNER_SLOT] != -1) index.owned.push_back(u);
  // The length is kept so that owned_units_index can notice when units have joined or left the
  // active list.
  index.listed = world.units_active.size();
  index.stale = false;
}

}  // namespace

// Only the outermost holder takes the index; one made inside it changes nothing and leaves the
// release to the first. Marking it stale forces a fresh list, since owners may have changed while
// nobody held it.
pet_owner_holdst::pet_owner_holdst()
{
  pet_owner_indexst &index = pet_owner_index();
  if (index.held) return;
  index.held = true;
  index.stale = true;
  owns_ = true;
}

pet_owner_holdst::~pet_owner_holdst()
{
  if (owns_) pet_owner_index().held = false;
}

// Returns null outside a hold, and callers then go through the whole active list. The list is
// remade on demand when it is stale or the active list's length differs, so a reader should not
// keep walking it across a change of owner or of the active list.
const std::vector<unitst *> *owned_units_index()
{
  pet_owner_indexst &index = pet_owner_index();
  if (!index.held) return nullptr;
  if (index.stale || index.listed != world.units_active.size()) remake_pet_owner_index(index);
  return &index.owned;
}

// Needed whenever an owner is changed during a hold, because the active list's length stays the
// same and would not give the change away.
void note_pet_owners_changed() { pet_owner_index().stale = true; }

// The lowest number among the positions the unit's figure holds in the civilization and in the
// group, where lower ranks higher. Without a figure or a position it is 30001.
int32_t unitst::get_position_precedence() const
{
  int32_t best = 30001;
  const history_figurest *figure = world.history.find_figure(hist_figure_id);
  if (!figure) return best;
  for (const int32_t entity_id : {plotinfo.civ_id, plotinfo.group_id}) {
    const historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
    if (!entity) continue;
    for (const entity_position_assignmentst *a : entity->positions.assignments) {
      if (!a || a->histfig != figure->global_id) continue;
      for (const entity_positionst *p : entity->positions.own)
        if (p && p->id == a->position_id) best = std::min<int32_t>(best, p->precedence);
    }
  }
  return best;
}

// Integer division cuts the fraction: 30001, no position, gives 4 pets; 10000 gives 20001 / 2250 =
// 8 and so 12; 1 gives 13 + 4 = 17.
int32_t pet_limit_for_precedence(int32_t precedence) { return (30001 - precedence) / 2250 + 4; }

// Counts the pets already owned, gathers what is up for adoption and liked, and takes one at
// random. Nothing is paid or changed before the pick, so each earlier return leaves money and pets
// as they were.
void unitst::try_adopt_pet()
{
  const bool free = !plotinfo.economy_active || is_account_exempt();
  const std::vector<item_petst *> pet_items = small_pets();
  int32_t owned = 0;
  for (const item_petst *pet : pet_items) owned += pet->pet_owner == id;
  // Inactive animals do not use up the allowance.
  for (const unitst *other : world.units_active)
    owned += other && !(other->flags1 & UNIT_FLAGS1_INACTIVE) && other->relationship_ids[OWNER_SLOT] == id;
  if (owned >= pet_limit_for_precedence(get_position_precedence())) return;

  std::vector<item_petst *> item_candidates;
  for (item_petst *pet : pet_items) {
    if ((pet->flags & (ITEM_FLAG_REMOVED | ITEM_FLAG_OWNED | ITEM_FLAG_FORBID)) || pet->pet_owner != -1 ||
        !(pet->pet_extra & PET_ITEM_UP_FOR_ADOPTION))
      continue;
    // The wish is asked before the price, so the preference is marked as looked at even when the
    // unit cannot pay.
    if (wants_creature(*this, pet->race) && (free || money >= pet_item_price(*pet))) item_candidates.push_back(pet);
  }
  std::vector<unitst *> unit_candidates;
  for (unitst *other : world.units_active) {
    if (!other || other == this || (other->flags1 & UNIT_FLAGS1_INACTIVE) || !other->is_player_civ_member()) continue;
    if (other->profession < PROFESSION_STANDARD || other->profession > PROFESSION_BABY) continue;
    if (!is_pet_caste(other->race, other->caste) || other->has_caste_flag(CASTE_RAW_FLAG_ADOPTS_OWNER)) continue;
    if (other->relationship_ids[OWNER_SLOT] != -1 || !(other->flags3 & FLAGS3_UP_FOR_ADOPTION)) continue;
    if (wants_creature(*this, other->race) && (free || money >= other->get_pet_value()))
      unit_candidates.push_back(other);
  }
  const size_t n = item_candidates.size() + unit_candidates.size();
  if (n == 0) return;
  // One number runs over both lists: with three items and two animals, a pick of 3 is the first
  // animal. A lone candidate is taken without using a random number.
  const size_t pick = n == 1 ? 0 : random_below(uint32_t(n));
  int32_t race = -1;
  if (pick < item_candidates.size()) {
    item_petst *pet = item_candidates[pick];
    if (!free) add_money(-pet_item_price(*pet));
    pet->pet_owner = id;
    pet->pet_extra &= ~PET_ITEM_UP_FOR_ADOPTION;
    race = pet->race;
  } else {
    unitst *pet = unit_candidates[pick - item_candidates.size()];
    if (!free) add_money(-pet->get_pet_value());
    pet->relationship_ids[OWNER_SLOT] = id;
    // Follows the change of owner, so that an index in use is remade with the new pet in it.
    note_pet_owners_changed();
    pet->flags3 &= ~FLAGS3_UP_FOR_ADOPTION;
    race = pet->race;
  }
  // Inactive units that are gone or waiting do not count as dead. The adoption stands in any case;
  // only the thought is left out.
  const bool dead = (flags1 & UNIT_FLAGS1_INACTIVE) && !(flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
  if (!current_soul || dead || (flags3 & UNIT_FLAGS3_GHOST)) return;
  thought_circumstancest thought;
  thought.kind = THOUGHT_ADOPTED_PET;
  thought.subject = race;
  thought.strength = 100;
  current_soul->personality.add_thought(thought,
                                        !(flags3 & UNIT_FLAGS3_EQUIPMENT) && !has_caste_flag(CASTE_RAW_FLAG_NOEMOTION));
}

// Offers one task for the first pet in need, animals before small pets held as items, and stores
// the pet only if the choice accepts the offer. It leaves at once when the choice already has a
// priority of 75 or more.
void unitst::propose_pet_care(unit_behaviour_choicest &choice)
{
  if (choice.priority > PET_CARE_PRIORITY - 1) return;
  // Within a unit update the owned units are indexed, in the active list's
  // order, so the first pet in need is the same either way.
  const std::vector<unitst *> *owned = owned_units_index();
  for (unitst *pet : owned ? *owned : world.units_active) {
    if (!pet || (pet->flags1 & UNIT_FLAGS1_INACTIVE) || pet->relationship_ids[OWNER_SLOT] != id) continue;
    int32_t kind = -1;
    // The needs are tried in this order, so a pet with thirst 60000 and hunger 80000 gets water. A
    // chained or caged pet is passed over when a job for its release already exists.
    if (pet->thirst_timer >= 50000) kind = KIND_GIVE_WATER;
    else if (pet->hunger_timer >= 75000) kind = KIND_GIVE_FOOD;
    else if ((pet->flags1 & UNIT_FLAGS1_CHAINED) && !job_exists_for(JOB_UNCHAIN, *pet)) kind = KIND_UNCHAIN;
    else if ((pet->flags1 & UNIT_FLAGS1_CAGED) && !job_exists_for(JOB_RELEASE, *pet)) kind = KIND_RELEASE;
    if (kind == -1) continue;
    if (choice.offer(kind, PET_CARE_PRIORITY)) choice.target_unit = pet;
    // Ends the search even if the offer was declined, so fetching comes up only when no owned
    // animal needs care.
    return;
  }
  constexpr uint32_t UNAVAILABLE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                   ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_FORBID |
                                   ITEM_FLAG_BURNING;
  for (item_petst *pet : small_pets()) {
    if (pet->pet_owner != id) continue;
    bool carried = false;
    for (const general_refst *ref : pet->general_refs)
      carried |= ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() == id;
    if (carried || (pet->flags & UNAVAILABLE)) continue;
    if (choice.offer(KIND_FETCH_PET, PET_CARE_PRIORITY)) choice.item = pet;
    return;
  }
}
