#pragma once
// Walks the ammunition a unit carries in its quivers: the squad, training
// and hunting equipment passes all count and claim rounds the same way.

#include <vector>

#include "objects/item.h"
#include "units/combat/item_skills.h"
#include "units/unit.h"
#include "units/unit_records.h"

// Every round of ammunition in the quivers the unit carries, the last
// carried quiver first, each quiver's contents last first. Visit returns
// true to stop the walk early; the walk then returns true.
template <typename Visit>
bool for_each_carried_round(const unitst &unit, Visit visit)
{
    std::vector<itemst *> contents;
    for (size_t i = unit.inventory.size(); i-- > 0;) {
        const itemst *quiver = unit.inventory[i]->item;
        if (!quiver || quiver->get_type() != ITEM_TYPE_QUIVER) continue;
        list_contained_items(*quiver, contents);
        for (itemst *round : contents)
            if (round->get_type() == ITEM_TYPE_AMMO && visit(*round)) return true;
    }
    return false;
}
