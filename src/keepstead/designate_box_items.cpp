// The box designation's eight item orders: claim, forbid, melt and its
// removal, dump and its removal, hide and reveal, for the items lying in
// the box.
#include "keepstead/designate_box_rules.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "world/world.h"

namespace {

bool held_by_unit(const itemst &item)
{
    item_holderst holder;
    item.get_outermost_holder(holder, false);
    return holder.kind == ITEM_HOLDER_UNIT;
}

void apply_item_order(int32_t kind, itemst &item)
{
    if (kind == 14) {
        // Claiming reaches even what units carry.
        item.flags &= ~ITEM_FLAG_FORBID;
        item.storage_countdown = item.storage_delay = 0;
        return;
    }
    if (held_by_unit(item)) return;
    const bool artifact = (item.flags & ITEM_FLAG_ARTIFACT) != 0;
    switch (kind) {
    case 15:
        item.flags |= ITEM_FLAG_FORBID;
        item.remove_all_refs(3);
        break;
    case 16:
        if (item_is_meltable(item) && !(item.flags & ITEM_FLAG_MELT)) item.toggle_melt_designation();
        break;
    case 17:
        if (item_is_meltable(item) && (item.flags & ITEM_FLAG_MELT)) item.toggle_melt_designation();
        break;
    case 18:
        if (!artifact && !(item.flags & ITEM_FLAG_DUMP)) item.toggle_dump_designation();
        break;
    case 19:
        if (!artifact && (item.flags & ITEM_FLAG_DUMP)) item.toggle_dump_designation();
        break;
    case 20: item.flags |= ITEM_FLAG_HIDDEN; break;
    case 21: item.flags &= ~ITEM_FLAG_HIDDEN; break;
    default: break;
    }
}

}  // namespace

namespace designate_rules {

void apply_item_orders(const designation_boxst &box)
{
    for (int16_t z = box.z1; z <= box.z2; ++z) {
        // Taking away a melt mark can cancel jobs, never items, so the list
        // keeps its length; the index walk stays safe all the same.
        for (size_t i = 0; i < world.items.all_items.size(); ++i) {
            itemst *item = world.items.all_items[i];
            if (!item) continue;
            int16_t x = -30000, y = -30000, iz = -30000;
            item->get_map_position(x, y, iz);
            if (iz != z || x < box.x1 || x > box.x2 || y < box.y1 || y > box.y2) continue;
            apply_item_order(box.kind, *item);
        }
    }
}

}  // namespace designate_rules
