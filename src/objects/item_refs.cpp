// An item's own operations on its general references: adding, finding and
// removing them, stripping them all in one of the removal modes with their
// partners on the other side, destruction, and forbidding the item with what
// it contains.
#include "core/id_vector.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_cleanup_marks.h"
#include "persist/specific_ref.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The kinds that change what an item weighs with it.
bool refs_change_weight(int32_t type) { return type == GENERAL_REF_CONTAINS_UNIT || type == GENERAL_REF_CONTAINS_ITEM; }

// Whether a stripping in the mode keeps a reference of the kind.
bool refs_mode_keeps(int32_t mode, int32_t type)
{
    // Mode 3 lets go only of activity events, so place, contents, holder and artifact link all
    // survive. This test stands before the others, so none of the rules below apply to it.
    if (mode == 3) return type != GENERAL_REF_ACTIVITY_EVENT;
    // From here on the modes differ in what they keep, but the artifact link outlives each of
    // them. Mode 0 then keeps nothing else, and any other value starts from the list that mode 1
    // keeps.
    if (type == GENERAL_REF_IS_ARTIFACT) return true;
    if (mode == 0) return false;
    switch (type) {
        case GENERAL_REF_CONTAINS_UNIT:
        case GENERAL_REF_CONTAINS_ITEM:
        case GENERAL_REF_UNIT_ITEMOWNER:
        case GENERAL_REF_UNIT_TRADEBRINGER:
        case GENERAL_REF_ENTITY_STOLEN:
        case GENERAL_REF_ENTITY_OFFERED:
        case GENERAL_REF_ENTITY_ITEMOWNER:
        case GENERAL_REF_UNIT_RIDER: return true;
        // Mode 2 keeps these building links on top of what mode 1 keeps.
        case GENERAL_REF_BUILDING_CIVZONE_ASSIGNED:
        case GENERAL_REF_BUILDING_CAGED:
        case GENERAL_REF_BUILDING_DISPLAY_FURNITURE: return mode == 2;
        // Mode 4 keeps the item inside its container or with its holder, on top of what mode 1
        // keeps.
        case GENERAL_REF_CONTAINED_IN_ITEM:
        case GENERAL_REF_UNIT_HOLDER: return mode == 4;
        default: return false;
    }
}

// Deletes the newest reference of the kind naming the id from a list.
bool refs_remove_newest(std::vector<general_refst *> &refs, int32_t type, int32_t id)
{
    // An id of -1 matches any id of the kind. The reference is deleted before its slot is erased,
    // because the list holds raw owning pointers and erase alone would leak it.
    for (size_t i = refs.size(); i-- > 0;) {
        general_refst *ref = refs[i];
        if (ref->get_type() != type || (id != -1 && ref->get_id() != id)) continue;
        delete ref;
        refs.erase(refs.begin() + (std::ptrdiff_t)i);
        return true;
    }
    return false;
}

}  // namespace

// Returns false and leaves the list alone when no reference object can be made for the kind. No
// check for duplicates is made, so adding the same pair twice takes two removals to undo. The
// partner's matching reference is not added here; that is up to the caller.
bool itemst::add_general_ref(int32_t type, int32_t id)
{
    general_refst *ref = make_general_ref(type);
    if (!ref) return false;
    ref->set_id(id);
    general_refs.push_back(ref);
    // The stored weight counts what is inside, so gaining a content makes it stale.
    if (refs_change_weight(type)) flags &= ~ITEM_FLAG_WEIGHT_VALID;
    return true;
}

bool itemst::remove_general_ref(int32_t type, int32_t id)
{
    const bool removed = refs_remove_newest(general_refs, type, id);
    if (removed && refs_change_weight(type)) flags &= ~ITEM_FLAG_WEIGHT_VALID;
    return removed;
}

// Removes one match after another until none is left. The weight is marked stale whatever the
// kind, even when nothing was removed; that costs at most a recalculation.
bool itemst::remove_general_refs_of_kind(int32_t type)
{
    bool any = false;
    while (refs_remove_newest(general_refs, type, -1)) any = true;
    flags &= ~ITEM_FLAG_WEIGHT_VALID;
    return any;
}

bool itemst::has_general_ref(int32_t type, int32_t id) const
{
    for (const general_refst *ref : general_refs)
        if (ref->get_type() == type && ref->get_id() == id) return true;
    return false;
}

bool itemst::has_general_ref_kind(int32_t type) const
{
    for (const general_refst *ref : general_refs)
        if (ref->get_type() == type) return true;
    return false;
}

// The first reference of the kind decides: if its item cannot be found, later references of the
// same kind are not tried. The four lookups below work the same way.
itemst *itemst::get_ref_item(int32_t type) const
{
    for (general_refst *ref : general_refs)
        if (ref->get_type() == type) return ref->get_item();
    return nullptr;
}

unitst *itemst::get_ref_unit(int32_t type) const
{
    for (general_refst *ref : general_refs)
        if (ref->get_type() == type) return ref->get_unit();
    return nullptr;
}

buildingst *itemst::get_ref_building(int32_t type) const
{
    for (general_refst *ref : general_refs)
        if (ref->get_type() == type) return ref->get_building();
    return nullptr;
}

historical_entityst *itemst::get_ref_entity(int32_t type) const
{
    for (general_refst *ref : general_refs)
        if (ref->get_type() == type) return ref->get_entity();
    return nullptr;
}

artifact_recordst *itemst::get_ref_artifact(int32_t type) const
{
    for (general_refst *ref : general_refs)
        if (ref->get_type() == type) return ref->get_artifact();
    return nullptr;
}

// Walks the references from the newest to the oldest, undoes the partner's side of each one the
// mode does not keep, then deletes the reference itself. Flags that describe a link are cleared
// together with it, so that flags and references stay in step.
void itemst::remove_all_refs(int32_t mode)
{
    // Mode 3 leaves the item where it is, so the flags for its place are touched only in the other
    // modes.
    if (mode != 3) {
        flags &= ~ITEM_FLAG_IN_BUILDING;
        flags2 &= ~ITEM_FLAG2_KEPT_IN_PLACE;
        if (flags & ITEM_FLAG_ON_GROUND) leave_ground(mode != 0, false);
    }
    bool check_claimed = false;
    for (size_t i = general_refs.size(); i-- > 0;) {
        // Work on a partner can shorten this very list. With A, B, C and i at 1, a partner that
        // removes B moves C into slot 1; C was already visited, and the walk goes on to A. If more
        // than one went, i may lie past the end, hence this check.
        if (i >= general_refs.size()) continue;
        general_refst *ref = general_refs[i];
        const int32_t type = ref->get_type();
        if (refs_mode_keeps(mode, type)) continue;
        switch (type) {
            case GENERAL_REF_CONTAINS_UNIT:
                // Contents are reached only in mode 0, since modes 1, 2, 3 and 4 keep them. The
                // unit's list is edited directly, so that its link back to this item does not
                // outlive the item.
                if (unitst *unit = ref->get_unit()) {
                    refs_remove_newest(unit->general_refs, GENERAL_REF_CONTAINED_IN_ITEM, id);
                    unit->flags1 |= (1u << 1) | (1u << 8);
                }
                flags &= ~ITEM_FLAG_WEIGHT_VALID;
                break;
            case GENERAL_REF_CONTAINS_ITEM:
                // The content has nowhere to be until it is placed again.
                if (itemst *content = ref->get_item())
                    if (refs_remove_newest(content->general_refs, GENERAL_REF_CONTAINED_IN_ITEM, id))
                        content->flags |= ITEM_FLAG_REMOVED;
                flags &= ~ITEM_FLAG_WEIGHT_VALID;
                break;
            case GENERAL_REF_CONTAINED_IN_ITEM:
                if (itemst *container = ref->get_item()) {
                    // Going through the container's own method also marks its weight stale, which
                    // editing its list directly would not do.
                    container->remove_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
                    bool still_holds = false;
                    for (general_refst *left : container->general_refs)
                        still_holds |= left->get_type() == GENERAL_REF_CONTAINS_ITEM;
                    // The flag may go only with the last contained item: a barrel that held three
                    // and loses this one keeps it.
                    if (!still_holds) container->flags &= ~ITEM_FLAG_HAS_CONTENTS;
                }
                flags &= ~ITEM_FLAG_IN_CONTAINER;
                // Mode 0 leaves the tile record flag standing, and item_list_remove_and_destroy
                // clears it when it takes the item out of that record.
                if (mode != 0) flags &= ~ITEM_FLAG_IN_TILE_RECORD;
                break;
            case GENERAL_REF_PROJECTILE:
                // The projectile flies on without its item and goes at the
                // next advance, without touching the item again.
                if (projst *projectile = find_projectile(ref->get_id()))
                    projectile->flags |= PROJ_FLAG_KEEP_ITEM_REF | PROJ_FLAG_REMOVE_NOW;
                // The claim is not dropped at once, because another reference may still justify
                // it; the check after the loop decides.
                check_claimed = true;
                break;
            case GENERAL_REF_ACTIVITY_EVENT: check_claimed = true; break;
            case GENERAL_REF_UNIT_HOLDER:
                if (unitst *holder = ref->get_unit()) {
                    // Goes from the end because each removal shifts the later entries down.
                    for (size_t e = holder->inventory.size(); e-- > 0;)
                        if (holder->inventory[e]->item == this) holder->remove_inventory_item((int32_t)e);
                    holder->flags4 |= (1u << 9) | (1u << 14);
                }
                flags &= ~ITEM_FLAG_IN_CONTAINER;
                break;
            case GENERAL_REF_UNIT_RIDER: flags &= ~ITEM_FLAG_WEIGHT_VALID; break;
            case GENERAL_REF_BUILDING_HOLDER:
                // The building lets go of the item; this reference goes below.
                if (buildingst *building = ref->get_building()) building->release_item_record(this);
                break;
            case GENERAL_REF_BUILDING_DISPLAY_FURNITURE:
                flags &= ~ITEM_FLAG_IN_BUILDING;
                flags2 &= ~ITEM_FLAG2_KEPT_IN_PLACE;
                break;
            default: break;
        }
        // The partner's removal may have taken this item's own link already.
        if (i < general_refs.size() && general_refs[i] == ref) {
            delete ref;
            general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
        }
    }
    // A claim survives while a projectile reference is left. This matters in mode 3, which cuts
    // the activity event but keeps the projectile.
    if (check_claimed && !has_general_ref_kind(GENERAL_REF_PROJECTILE)) flags &= ~ITEM_FLAG_CLAIMED;
}

// Empties the item but does not free the object. Both callers in this file put it into
// pending_deletion first.
void itemst::destroy()
{
    forget_cleanup_mark(*this);
    // Only this record: an item read from a damaged save may share its id.
    if (!has_left_all_items(*this)) {
        const int32_t at = id_vector_search(world.items.all_items, id);
        if (at >= 0 && world.items.all_items[size_t(at)] == this)
            world.items.all_items.erase(world.items.all_items.begin() + at);
    }
    // The artifact goes with its item, unless the item leaves with its holder.
    artifact_recordst *record = nullptr;
    // The record is detached from the item before the references go and deleted after them, so the
    // loop never works on a freed reference and the record never points at an emptied item.
    if (!(flags & ITEM_FLAG_UNLISTED))
        for (general_refst *ref : general_refs)
            if (ref->get_type() == GENERAL_REF_IS_ARTIFACT)
                if ((record = find_artifact_record(ref->get_id()))) {
                    record->item = nullptr;
                    break;
                }
    clear_owned_pointer_list(general_refs);
    clear_owned_pointer_list(specific_refs);
    if (record) delete_artifact_record(record);
}

// Does nothing for null. An unlisted item skips the unlinking and goes straight to deletion. For
// the others the references must go before the world lists and before destroy(), which deletes
// references without telling their partners.
void item_list_remove_and_destroy(itemst *item, bool leave_tile_record)
{
    if (!item) return;
    if (!(item->flags & ITEM_FLAG_UNLISTED)) {
        // Its place is read before the links that give it go.
        item->lose_masterworks();
        item->remove_all_refs(0);
        if (leave_tile_record) {
            remove_item_from_tile_record(item);
            item->flags &= ~ITEM_FLAG_IN_TILE_RECORD;
        }
        item->remove_from_world_lists();
    }
    world.items.pending_deletion.insert(item);
    item->destroy();
}

// Collects first and removes afterwards, because taking an item off the world lists would change
// the list being walked.
void purge_items_off_map()
{
    std::vector<itemst *> off_map;
    const std::vector<itemst *> &play = world.items.play_items;
    for (size_t i = play.size(); i-- > 0;) {
        itemst *item = play[i];
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        // The -30000 test stands before the block lookup, so an item without a place is never
        // looked up on the map.
        if ((item->flags & ITEM_FLAG_REMOVED) || x == -30000 || !world.get_map_block(x, y, z)) off_map.push_back(item);
    }
    // The list was filled from the end, so walking it backwards removes the items in play order:
    // A, B, C were collected as C, B, A and go as A, B, C.
    for (size_t i = off_map.size(); i-- > 0;) {
        itemst *item = off_map[i];
        if (!(item->flags & ITEM_FLAG_UNLISTED)) {
            item->remove_all_refs(0);
            item->remove_from_world_lists();
        }
        world.items.pending_deletion.insert(item);
        item->destroy();
    }
}

void itemst::forbid()
{
    flags |= ITEM_FLAG_FORBID;
    // Only jobs let go of the item; its contents must stay linked, as the loop below finds them
    // through those links.
    remove_all_refs(3);
    // Contents are found through the item's contains-item references, from
    // the end; the depth bound keeps a damaged chain that loops from hanging
    // the game.
    static thread_local int depth = 0;
    // The flag is already set at this point, so an item at the depth limit is forbidden itself but
    // its contents are not visited. Returning before the increment keeps the counter balanced.
    if (depth > 64 || !(flags & ITEM_FLAG_HAS_CONTENTS)) return;
    ++depth;
    for (size_t i = general_refs.size(); i-- > 0;)
        if (general_refs[i]->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *inner = general_refs[i]->get_item()) inner->forbid();
    --depth;
}
