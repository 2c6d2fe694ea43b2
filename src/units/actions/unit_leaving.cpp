// Whether a unit may leave the map now, with the animal it leads and the
// units it carries; and the small questions about the items it holds.

#include <algorithm>
#include <vector>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_STAYS_A = 1u << 8;
constexpr uint32_t UNIT_FLAGS3_STAYS_B = 1u << 16;
constexpr int32_t RELATION_CARRIER = 8;

// `chain` holds the units already asked on the way here: leading and carrying
// links that come back to one of them form a cycle, and the answer is no.
bool may_leave(const unitst &u, const unitst *asker, std::vector<const unitst *> &chain)
{
    if (std::find(chain.begin(), chain.end(), &u) != chain.end()) return false;
    if (u.flags3 & (UNIT_FLAGS3_STAYS_A | UNIT_FLAGS3_STAYS_B)) return false;
    if (u.led_by_unit_id != -1) {
        const unitst *leader = find_unit_by_id(world.units_all, u.led_by_unit_id);
        if (leader && leader != asker) return false;
    }
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && u.is_item_held_by_other(*entry->item)) return false;
    chain.push_back(&u);
    bool result = true;
    if (u.leading_unit_id != -1) {
        const unitst *animal = find_unit_by_id(world.units_all, u.leading_unit_id);
        if (animal && animal != asker) result = may_leave(*animal, &u, chain);
    }
    for (const unitst *carried : world.units_led) {
        if (!result) break;
        if (carried == asker || carried == &u || carried->relationship_ids[RELATION_CARRIER] != u.id) continue;
        result = may_leave(*carried, &u, chain);
    }
    chain.pop_back();
    return result;
}

}  // namespace

bool unitst::can_leave_map(const unitst *asker) const
{
    std::vector<const unitst *> chain;
    return may_leave(*this, asker, chain);
}

bool unitst::is_item_held_by_other(const itemst &item) const
{
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != id) return true;
    return false;
}

bool unitst::grips_with_item(const itemst *item) const
{
    if (!item) return false;
    for (const unit_hold_entryst &h : holds)
        if (h.own_item_id == item->id) return true;
    return false;
}

unit_inventory_itemst *unitst::find_lodged_item_entry(const itemst &item) const
{
    for (unit_inventory_itemst *entry : inventory)
        if (entry && entry->mode == INVENTORY_STUCK_IN && entry->item == &item) return entry;
    return nullptr;
}

bool unitst::has_no_hauling_part() const { return choose_body_part_for_item(false, nullptr, -1) == -1; }
