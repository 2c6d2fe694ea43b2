/*
 * Searches an item's references, and through them the items it contains, for a zone assignment
 * whose building can still be found.
 */
#include "objects/item_held_for_building.h"

#include "objects/general_ref.h"
#include "objects/item.h"

bool is_held_for_building(const itemst &item)
{
    for (general_refst *ref : item.general_refs) {
        // Null references are passed over.
        if (!ref) continue;
        if (ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED && ref->get_building()) return true;
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *inside = ref->get_item(); inside && inside != &item && is_held_for_building(*inside))
                return true;
    }
    return false;
}
