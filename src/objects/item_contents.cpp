// Walks over what items hold: who carries an item, whether artifacts are
// inside and where they are, and everything a container holds.

#include <algorithm>

#include "core/id_vector.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// Contents nest only a few deep; the bound keeps a damaged chain that loops
// back on itself from hanging the game.
constexpr int CONTENTS_DEPTH_LIMIT = 64;

// Counts nested calls for as long as each guard lives. The counter is shared by every function
// here that makes a guard, so walks that call one another are bounded together. The 65th nested
// call finds itself too deep and returns without looking further.
struct contents_depth_guard {
    static inline thread_local int depth = 0;
    contents_depth_guard() { ++depth; }
    ~contents_depth_guard() { --depth; }
    bool too_deep() const { return depth > CONTENTS_DEPTH_LIMIT; }
};

constexpr int32_t CONTENTS_REF_ZONE = 31;

}  // namespace

// Climbs from container to container until one has a unit holder. A coin in a bag in a carried
// backpack is found on the third step. Reaching an item with no container, or the depth limit,
// gives false.
bool itemst::is_carried_by_unit() const
{
    const itemst *item = this;
    for (int depth = 0; item && depth < CONTENTS_DEPTH_LIMIT; ++depth) {
        if (item->has_general_ref_kind(GENERAL_REF_UNIT_HOLDER)) return true;
        item = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
    }
    return false;
}

// True if the item itself or anything nested in it is assigned. Creatures inside are not looked
// into.
bool itemst::is_zone_assigned() const
{
    contents_depth_guard guard;
    if (guard.too_deep()) return false;
    for (general_refst *ref : general_refs) {
        // The ref alone is not enough: its building must still be in the handler's list, so a
        // leftover ref to a building no longer listed does not count.
        if (ref->get_type() == CONTENTS_REF_ZONE && id_vector_search(world.building_handler.all, ref->get_id()) >= 0)
            return true;
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *inside = ref->get_item(); inside && inside->is_zone_assigned()) return true;
    }
    return false;
}

namespace {

// Whether a unit carries an artifact: one in its inventory, or inside what it
// carries.
bool unit_carries_artifact(const unitst &unit)
{
    for (const unit_inventory_itemst *entry : unit.inventory) {
        const itemst *item = entry ? entry->item : nullptr;
        if (!item) continue;
        // contains_artifact only looks at what is inside an item, so the carried item's own flag
        // has to be tested separately.
        if ((item->flags & ITEM_FLAG_ARTIFACT) || item->contains_artifact(true)) return true;
    }
    return false;
}

}  // namespace

// Stops at the first artifact found. The item's own artifact flag does not count. With
// include_units the inventories of creatures inside are searched as well.
bool itemst::contains_artifact(bool include_units) const
{
    contents_depth_guard guard;
    // The contents flag is trusted before any ref is read. Contents under an item whose flag is
    // clear would not be found, so code that fills or empties a container must keep the flag
    // right.
    if (!(flags & ITEM_FLAG_HAS_CONTENTS) || guard.too_deep()) return false;
    for (general_refst *ref : general_refs) {
        if (include_units && ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (const unitst *unit = ref->get_unit(); unit && unit_carries_artifact(*unit)) return true;
            continue;
        }
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        const itemst *inside = ref->get_item();
        if (!inside) continue;
        if (inside->flags & ITEM_FLAG_ARTIFACT) return true;
        if ((inside->flags & ITEM_FLAG_HAS_CONTENTS) && inside->contains_artifact(include_units)) return true;
    }
    return false;
}

// Adds to ids without clearing it, so one list can gather from several containers. The list must
// already be sorted by id on entry, because the insertion uses a binary search.
void itemst::collect_artifacts(std::vector<int32_t> &ids, bool include_units) const
{
    contents_depth_guard guard;
    if (!(flags & ITEM_FLAG_HAS_CONTENTS) || guard.too_deep()) return;
    auto note = [&ids](const itemst &artifact) {
        // Keeps the list sorted and free of repeats: noting 5 in {3, 9} gives {3, 5, 9}, and
        // noting 9 again changes nothing.
        auto at = std::lower_bound(ids.begin(), ids.end(), artifact.id);
        if (at == ids.end() || *at != artifact.id) ids.insert(at, artifact.id);
    };
    for (general_refst *ref : general_refs) {
        if (include_units && ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            // What a unit inside carries, and what that holds.
            if (const unitst *unit = ref->get_unit())
                for (const unit_inventory_itemst *entry : unit->inventory)
                    if (const itemst *carried = entry ? entry->item : nullptr) {
                        if (carried->flags & ITEM_FLAG_ARTIFACT) note(*carried);
                        // The walk goes on beneath an artifact too, so one artifact stored inside
                        // another is also listed.
                        carried->collect_artifacts(ids, true);
                    }
            continue;
        }
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        const itemst *inside = ref->get_item();
        if (!inside) continue;
        if (inside->flags & ITEM_FLAG_ARTIFACT) note(*inside);
        if (inside->flags & ITEM_FLAG_HAS_CONTENTS) inside->collect_artifacts(ids, include_units);
    }
}

// Lists this item first, then its contents depth first, each container ahead of what it holds.
// Creatures inside go into units and their inventory items into items. The lists are appended to,
// not cleared, and the contents flag is not consulted.
void itemst::collect_contents(std::vector<itemst *> &items, std::vector<unitst *> &units)
{
    contents_depth_guard guard;
    // Tested before the push, so an item beyond the depth limit is left out of the list
    // altogether.
    if (guard.too_deep()) return;
    items.push_back(this);
    for (general_refst *ref : general_refs) {
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            if (itemst *inside = ref->get_item()) inside->collect_contents(items, units);
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            unitst *unit = ref->get_unit();
            if (!unit) continue;
            units.push_back(unit);
            for (unit_inventory_itemst *entry : unit->inventory)
                if (entry->item) entry->item->collect_contents(items, units);
        }
    }
}

// Climbs to the outermost container or to the unit holding it. On the way it marks this item and
// each container as holding an artifact, which is the mark move_artifacts_with and
// drop_foreign_artifacts follow down again. So this is more than a query, and carrier is set only
// when a unit is found.
void itemst::get_location_for_artifacts(int16_t &x, int16_t &y, int16_t &z, unitst *&carrier)
{
    carrier = nullptr;
    flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
    itemst *item = this;
    // A unit holder is also looked for only while this flag is set; without it the item's own
    // position is taken.
    for (int depth = 0; depth < CONTENTS_DEPTH_LIMIT && (item->flags & ITEM_FLAG_IN_CONTAINER); ++depth) {
        // The container is tried before the holder, so an item in a carried bag gets its place
        // from whoever holds the bag.
        if (itemst *container = item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM)) {
            container->flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
            item = container;
            continue;
        }
        if (unitst *holder = item->get_ref_unit(GENERAL_REF_UNIT_HOLDER)) {
            holder->flags4 |= 1u << 6;
            carrier = holder;
            get_unit_position(*holder, x, y, z);
            return;
        }
        // A creature population that stands for the item is where it is.
        x = y = z = -30000;
        // With no population either, the position stays at -30000 on all three axes.
        if (const verminst *population = item->get_population()) {
            x = population->x;
            y = population->y;
            z = population->z;
        }
        return;
    }
    // The position comes from the outermost container reached, not from the item asked about,
    // whose own pos may not follow its container.
    x = item->pos.x;
    y = item->pos.y;
    z = item->pos.z;
}

// Updates the records of artifacts inside this item, not of the item itself. The caller must see
// to that one.
void itemst::move_artifacts_with(int16_t x, int16_t y, int16_t z)
{
    contents_depth_guard guard;
    if (guard.too_deep()) return;
    for (general_refst *ref : general_refs) {
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        itemst *inside = ref->get_item();
        if (!inside) continue;
        if (inside->flags & ITEM_FLAG_ARTIFACT)
            if (artifact_recordst *record = artifact_record_of(*inside)) place_artifact_at(*record, x, y, z);
        // Only marked containers are entered, so an artifact in an unmarked one keeps its recorded
        // place. The mark is set in get_location_for_artifacts.
        if (inside->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) inside->move_artifacts_with(x, y, z);
    }
}

// Unlinks contained artifacts whose record names a holder other than hfid. With hfid -1 every
// contained artifact that has a record is unlinked. One without a record stays.
void itemst::drop_foreign_artifacts(int32_t hfid)
{
    contents_depth_guard guard;
    if (guard.too_deep()) return;
    // Walks from the end so that erasing entry i does not shift the refs still to be visited.
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        itemst *inside = ref->get_item();
        if (!inside) continue;
        // Nested contents are dealt with first, while the item can still be reached through this
        // ref.
        if (inside->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) inside->drop_foreign_artifacts(hfid);
        if (!(inside->flags & ITEM_FLAG_ARTIFACT)) continue;
        general_refst *link = nullptr;
        for (general_refst *own : inside->general_refs)
            if (own->get_type() == GENERAL_REF_IS_ARTIFACT) link = own;
        const artifact_recordst *record = link ? find_artifact_record(link->get_id()) : nullptr;
        if (!record || (hfid != -1 && record->holder_hfid == hfid)) continue;
        // Only this container's ref is destroyed; the artifact item itself is not deleted here.
        delete ref;
        general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
    }
}

void itemst::unassign_from_zones()
{
    // Asks each activity zone to let go of the item instead of reading the item's own refs. The
    // type test is what makes the cast to a civzone valid.
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (b && b->get_type() == BUILDING_TYPE_CIVZONE) static_cast<building_civzonest *>(b)->unassign_item(this, false);
}
