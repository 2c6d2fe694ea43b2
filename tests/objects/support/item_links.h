#pragma once
// Puts one item into another with the links both ways, as the containment
// code does, for the item tests.

#include "objects/general_ref.h"
#include "objects/item.h"

inline void put_item_in(itemst &outer, itemst &inner)
{
    outer.add_general_ref(GENERAL_REF_CONTAINS_ITEM, inner.id);
    outer.flags |= ITEM_FLAG_HAS_CONTENTS;
    inner.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, outer.id);
    inner.flags |= ITEM_FLAG_IN_CONTAINER;
}
