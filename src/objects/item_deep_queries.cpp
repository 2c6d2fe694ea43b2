/*
 * Follows general references upward, from a thing to whatever holds it, to tell whether one item
 * lies inside another at any depth. The unit test finds the unit's own container and hands the
 * rest of the walk to the item test, which passes through carrying units as well. The melting test
 * looks at flags, item type and material alone. Relinking goes the other way and adds the item's
 * id to lists kept on units.
 */
#include "objects/item_deep_queries.h"

#include <vector>

#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The container a record's contained-in-item links name, from the last link;
// null when none resolves.
itemst *last_container(const std::vector<general_refst *> &refs)
{
    for (size_t i = refs.size(); i-- > 0;)
        if (refs[i]->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
            if (itemst *container = refs[i]->get_item()) return container;
    return nullptr;
}

// Containers and holders are walked upward; a damaged save could make a
// cycle, so the walk stops after this many steps.
constexpr int MAX_DEPTH = 1000;

}  // namespace

bool item_contains_item_deep(const itemst &outer, const itemst &item)
{
    const itemst *at = &item;
    for (int depth = 0; at && depth < MAX_DEPTH; ++depth) {
        const itemst *next = nullptr;
        // The scan starts at the last link and ends once next is set, so an item with several
        // container links is followed along one path.
        for (size_t i = at->general_refs.size(); i-- > 0 && !next;) {
            general_refst *ref = at->general_refs[i];
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (itemst *container = ref->get_item()) {
                    if (container == &outer) return true;
                    next = container;
                }
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *holder = ref->get_unit()) {
                    const itemst *container = last_container(holder->general_refs);
                    // A carrier that sits in no container ends the whole search, since nothing
                    // further up can hold the item.
                    if (!container) return false;
                    if (container == &outer) return true;
                    next = container;
                }
            }
        }
        at = next;
    }
    return false;
}

bool item_contains_unit_deep(const itemst &outer, const unitst &unit)
{
    const itemst *container = last_container(unit.general_refs);
    if (!container) return false;
    // The direct comparison is needed because the item walk begins with the links of the item it
    // is given and does not compare that item itself with outer.
    return container == &outer || item_contains_item_deep(outer, *container);
}

bool item_is_meltable(const itemst &item)
{
    constexpr uint32_t NOT_MELTABLE = ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING | ITEM_FLAG_IN_CONSTRUCTION |
                                      ITEM_FLAG_OWNED | ITEM_FLAG_ARTIFACT;
    if (item.flags & NOT_MELTABLE) return false;
    if (!item_type_has_plain_material(item.get_type()) || item.get_mat_type() != 0) return false;
    const materialst *material = decode_material(world, item.get_mat_type(), item.get_mat_index());
    return material && material->flags.is_set(MATERIAL_FLAG_IS_METAL);
}

void itemst::relink_unit_item_lists()
{
    // Ids are appended without a check for one already present, so a second call would list the
    // item twice.
    for (general_refst *ref : general_refs) {
        const int32_t kind = ref->get_type();
        if (kind != GENERAL_REF_UNIT_ITEMOWNER && kind != GENERAL_REF_UNIT_TRADEBRINGER) continue;
        unitst *unit = ref->get_unit();
        if (!unit) continue;
        (kind == GENERAL_REF_UNIT_ITEMOWNER ? unit->owned_item_ids : unit->traded_item_ids).push_back(id);
    }
}
