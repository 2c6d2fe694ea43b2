// Who an item belongs to and who holds it: unit owners, trade bringers,
// entity claims, the sorrow of a pet's owner, and the walk out through
// containers and the units that carry them.

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Ownership is recorded on both sides, as references and flags on the item and as ids on the unit,
// so the methods that set or drop it change the two together. Entity claims spread downward, from
// a container to its contents and to creatures shut inside. The questions about holders go the
// other way: they follow the containment and holder references outward, one link a round, and stop
// after 64 rounds. The room claim joins the two, asking buildings whether the unit owns the place
// where the item stands or lies.
constexpr int32_t CIRCUMSTANCE_PET_LOST = 31;
constexpr uint32_t UNIT_FLAGS1_CLAIMED_BY_ENTITY = 1u << 7;
constexpr uint32_t UNIT_FLAGS2_ENTITY_PROPERTY = 1u << 16;
constexpr uint32_t UNIT_FLAGS2_ENTITY_TRANSIT = 1u << 17;
// set_entity_claim does not set these two bits; clear_entity_claims drops them along with the
// property bit.
constexpr uint32_t UNIT_FLAGS2_CLAIM_RELEASE_MASK = (1u << 11) | (1u << 12);

// The item a unit is inside (a cage, a bag), or null.
itemst *unit_container(const unitst &unit)
{
    // The flag spares uncaged units the walk through their references. A containment reference
    // whose item cannot be found is passed over, so a caged unit can still give null.
    if (!(unit.flags1 & UNIT_FLAGS1_CAGED)) return nullptr;
    for (general_refst *ref : unit.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
            if (itemst *item = ref->get_item()) return item;
    return nullptr;
}

void remove_unit_refs(unitst &unit, int32_t kind)
{
    // Walking from the end lets an entry be erased without shifting the ones still to be visited.
    // The reference is deleted first because the list holds bare pointers.
    for (size_t i = unit.general_refs.size(); i-- > 0;)
        if (unit.general_refs[i]->get_type() == kind) {
            delete unit.general_refs[i];
            unit.general_refs.erase(unit.general_refs.begin() + (std::ptrdiff_t)i);
        }
}

void add_unit_ref(unitst &unit, int32_t kind, int32_t id)
{
    general_refst *ref = make_general_ref(kind);
    if (!ref) return;
    ref->set_id(id);
    unit.general_refs.push_back(ref);
}

}  // namespace

// Ownership lives in three places that must agree: the reference on the item, its owned flag and
// the id in the unit's list. The flag is the guard, so a second call changes nothing and the first
// owner stays.
void itemst::set_owner(unitst &unit)
{
    if (flags & ITEM_FLAG_OWNED) return;
    add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, unit.id);
    flags |= ITEM_FLAG_OWNED;
    unit.owned_item_ids.push_back(id);
}

void itemst::add_trade_bringer(unitst &unit)
{
    add_general_ref(GENERAL_REF_UNIT_TRADEBRINGER, unit.id);
    unit.traded_item_ids.push_back(id);
}

// Undoes add_trade_bringer on both sides for every bringer. Adding does not check for duplicates,
// but std::remove takes all copies of the id out of a unit's list. A bringer that cannot be found
// still loses its reference here.
void itemst::remove_trade_bringers()
{
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (ref->get_type() != GENERAL_REF_UNIT_TRADEBRINGER) continue;
        if (unitst *unit = ref->get_unit()) {
            auto &list = unit->traded_item_ids;
            list.erase(std::remove(list.begin(), list.end(), id), list.end());
        }
        delete ref;
        general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
    }
}

// Marks this item, then passes the same claim down to its contents and on to creatures inside,
// which also change civilisation. With `bins_alone`, a bin is claimed without its items, though a
// creature in it would still be claimed.
void itemst::set_entity_claim(int32_t entity_id, bool bins_alone)
{
    flags |= ITEM_FLAG_TRADER;
    add_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, entity_id);
    const bool skip_contents = bins_alone && get_type() == ITEM_TYPE_BIN;
    for (size_t i = 0; i < general_refs.size(); ++i) {
        general_refst *ref = general_refs[i];
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            if (skip_contents) continue;
            if (itemst *content = ref->get_item()) content->set_entity_claim(entity_id, bins_alone);
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (unitst *unit = ref->get_unit()) {
                unit->flags1 |= UNIT_FLAGS1_CLAIMED_BY_ENTITY;
                unit->civ_id = entity_id;
                unit->flags2 = (unit->flags2 | UNIT_FLAGS2_ENTITY_PROPERTY) & ~UNIT_FLAGS2_ENTITY_TRANSIT;
                add_unit_ref(*unit, GENERAL_REF_ENTITY_ITEMOWNER, entity_id);
            }
        }
    }
}

// Mirrors set_entity_claim over the same tree, and also removes offered references. Creatures do
// not get an earlier civilisation back: their civ_id becomes the keepstead's own. Pass the same
// `bins_alone` as for the claim, or a bin's items keep theirs.
void itemst::clear_entity_claims(bool bins_alone)
{
    flags &= ~ITEM_FLAG_TRADER;
    remove_general_refs_of_kind(GENERAL_REF_ENTITY_ITEMOWNER);
    remove_general_refs_of_kind(GENERAL_REF_ENTITY_OFFERED);
    const bool skip_contents = bins_alone && get_type() == ITEM_TYPE_BIN;
    for (general_refst *ref : general_refs) {
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            if (skip_contents) continue;
            if (itemst *content = ref->get_item()) content->clear_entity_claims(bins_alone);
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (unitst *unit = ref->get_unit()) {
                unit->flags1 &= ~UNIT_FLAGS1_CLAIMED_BY_ENTITY;
                unit->flags2 &= ~(UNIT_FLAGS2_ENTITY_PROPERTY | UNIT_FLAGS2_CLAIM_RELEASE_MASK);
                unit->civ_id = plotinfo.civ_id;
                remove_unit_refs(*unit, GENERAL_REF_ENTITY_ITEMOWNER);
                remove_unit_refs(*unit, GENERAL_REF_ENTITY_OFFERED);
            }
        }
    }
}

void itemst::notify_pet_owner_of_loss() const
{
    const auto *pet = dynamic_cast<const item_petst *>(this);
    // Items that are no pets, and pets with owner -1, have nobody to grieve.
    if (!pet || pet->pet_owner == -1) return;
    unitst *owner = get_from_global_id_vector(pet->pet_owner, world.units_all);
    if (!owner) return;
    thought_circumstancest thought;
    thought.kind = CIRCUMSTANCE_PET_LOST;
    thought.strength = 100;
    owner->add_emotion(thought);
}

// Follows the containers outward until one names the unit as its holder. A coin in a pouch in a
// backpack the unit carries is found in the third round: coin, pouch, backpack. Unlike
// get_outermost_holder, it does not go on through a caged holder to the cage.
bool itemst::is_held_by_unit(const unitst &unit) const
{
    const itemst *current = this;
    // The depth bound keeps a damaged chain that loops from running forever.
    for (int depth = 0; depth < 64 && (current->flags & ITEM_FLAG_IN_CONTAINER); ++depth) {
        const itemst *next = nullptr;
        for (general_refst *ref : current->general_refs) {
            if (ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_unit() == &unit) return true;
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
                if (itemst *container = ref->get_item()) {
                    // A container that is neither held nor inside anything ends the chain, so no
                    // unit can be holding it.
                    if (!(container->flags & ITEM_FLAG_IN_CONTAINER)) return false;
                    next = container;
                    break;
                }
        }
        if (!next) return false;
        current = next;
    }
    return false;
}

// `out` is overwritten at each step outward, so the last holder found remains. For a knife in a
// bag held by a caged unit it becomes the bag, the unit, then the cage, and the walk goes on from
// there. Without `start_with_self`, a loose item leaves `out` untouched, so the caller must set it
// beforehand.
void itemst::get_outermost_holder(item_holderst &out, bool start_with_self) const
{
    if (start_with_self) out = {ITEM_HOLDER_ITEM, this};
    const itemst *current = this;
    for (int depth = 0; depth < 64; ++depth) {
        if ((current->flags & ITEM_FLAG_REMOVED) || !(current->flags & ITEM_FLAG_IN_CONTAINER)) return;
        const itemst *next = nullptr;
        for (general_refst *ref : current->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (itemst *container = ref->get_item()) {
                    out = {ITEM_HOLDER_ITEM, container};
                    next = container;
                    break;
                }
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *unit = ref->get_unit()) {
                    out = {ITEM_HOLDER_UNIT, unit};
                    if (itemst *cage = unit_container(*unit)) {
                        out = {ITEM_HOLDER_ITEM, cage};
                        next = cage;
                    }
                    break;
                }
            }
        }
        if (!next) return;
        current = next;
    }
}

// Takes the same path as get_outermost_holder but stops at `target`. On success `out` is the last
// item before it: for a coin in a bag, with the bag as target, that is the coin. On failure `out`
// is the last item the walk reached.
bool itemst::is_within(const item_holderst &target, item_holderst &out) const
{
    const itemst *current = this;
    for (int depth = 0; depth < 64; ++depth) {
        out = {ITEM_HOLDER_ITEM, current};
        if ((current->flags & ITEM_FLAG_REMOVED) || !(current->flags & ITEM_FLAG_IN_CONTAINER)) return false;
        const itemst *next = nullptr;
        for (general_refst *ref : current->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (itemst *container = ref->get_item()) {
                    if (target == item_holderst{ITEM_HOLDER_ITEM, container}) return true;
                    next = container;
                    break;
                }
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *unit = ref->get_unit()) {
                    if (target == item_holderst{ITEM_HOLDER_UNIT, unit}) return true;
                    if (itemst *cage = unit_container(*unit)) {
                        if (target == item_holderst{ITEM_HOLDER_ITEM, cage}) return true;
                        next = cage;
                    }
                    break;
                }
            }
        }
        if (!next) return false;
        current = next;
    }
    return false;
}

namespace {

// The marks that keep an item where it is: claimed by a job, held, out of
// play, building-bound, built in, encased, forbidden, to be dumped, burning
// or to be melted.
constexpr uint32_t ROOM_CLAIM_EXCLUDED = ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED |
                                         ITEM_FLAG_IN_BUILDING | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED |
                                         ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT;
// The same marks on an item or on any container on its way out, less being
// held: a container is what holds it.
constexpr uint32_t HOLDER_EXCLUDED = ROOM_CLAIM_EXCLUDED & ~ITEM_FLAG_IN_CONTAINER;

// The building answers the unit's ownership through the zones it stands in:
// its own, or its spouse's where spouses share (buildingst::get_unit_access).
bool is_units_own(buildingst &b, unitst &unit)
{
    int32_t zone_kind = -1;
    return b.get_unit_access(&unit, zone_kind) == 2;
}

}  // namespace

// Answers 2 for an item held by a building the unit owns, 1 for one lying on a tile of a room it
// owns, and 0 otherwise. The building is asked first, so the stronger claim wins when both would
// hold.
int32_t item_actualst::get_room_claim(unitst &unit) const
{
    if ((flags & ROOM_CLAIM_EXCLUDED) || (flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return 0;
    for (general_refst *ref : general_refs) {
        if (ref->get_type() != GENERAL_REF_BUILDING_HOLDER) continue;
        if (buildingst *holder = ref->get_building(); holder && is_units_own(*holder, unit)) return 2;
    }
    if (flags & ITEM_FLAG_ON_GROUND)
        for (buildingst *room : unit.owned_buildings)
            if (room && is_units_own(*room, unit) && get_map_tile_byte(*room, pos.x, pos.y, pos.z)) return 1;
    return 0;
}

// Checks the item and each container around it, and fails at the first unit holder or excluding
// mark. A sword in a forbidden chest is therefore not free, even if the sword itself has no mark.
bool itemst::is_free_of_holders() const
{
    const itemst *at = this;
    // Depth bound: a broken containment loop must not hang the search.
    for (int32_t depth = 0; depth < 64; ++depth) {
        if ((at->flags & (HOLDER_EXCLUDED | ITEM_FLAG_REMOVED)) || (at->flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return false;
        const itemst *outer = nullptr;
        for (general_refst *ref : at->general_refs) {
            if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) return false;
            if (!outer && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) outer = ref->get_item();
        }
        if (!(at->flags & ITEM_FLAG_IN_CONTAINER) || !outer) return true;
        at = outer;
    }
    // Running out of rounds counts as not free, the cautious answer for a chain whose end was not
    // found.
    return false;
}
