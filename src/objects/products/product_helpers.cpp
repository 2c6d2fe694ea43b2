#include "objects/products/product_helpers.h"

#include "objects/general_ref.h"
#include "objects/item.h"

void contained_items_of(const itemst &container, std::vector<itemst *> &out)
{
    for (general_refst *ref : container.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *item = ref->get_item()) out.push_back(item);
}
