/*
 * Lists what lies directly inside a container and decides by item type which containers a kitchen
 * job may empty.
 */
#include "objects/products/product_helpers.h"

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"

void contained_items_of(const itemst &container, std::vector<itemst *> &out)
{
    // Appends without clearing `out`, so callers pass an empty list when they want one container's
    // contents. Links that yield no item are skipped.
    for (general_refst *ref : container.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *item = ref->get_item()) out.push_back(item);
}

bool holds_goods_for_kitchen(int16_t item_type)
{
    switch (item_type) {
    case ITEM_TYPE_FLASK:
    case ITEM_TYPE_CAGE:
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_BUCKET:
    case ITEM_TYPE_ANIMALTRAP:
    case ITEM_TYPE_BAG:
    case ITEM_TYPE_TOOL: return true;
    default: return false;
    }
}
