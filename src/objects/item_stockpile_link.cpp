/*
 * Ties a storage container to a stockpile by id and looks the pile up afresh at each use, so a
 * pile that has gone is simply not found. Release clears both sides: the container's entry in the
 * pile's lists and the link itself. The item methods at the end fetch the container's link and
 * pass it on, and do nothing for an item without one.
 */
#include "objects/item_stockpile_link.h"

#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/container_assignment.h"
#include "objects/item.h"
#include "objects/item_kinds.h"

building_stockpilest *stockpile_link_find(const stockpile_linkst &link)
{
    if (link.stockpile_id == -1) return nullptr;
    return dynamic_cast<building_stockpilest *>(find_building(link.stockpile_id));
}

void stockpile_link_release(stockpile_linkst &link, int32_t item_id)
{
    if (building_stockpilest *pile = stockpile_link_find(link)) {
        for (size_t i = pile->container_item_id.size(); i-- > 0;) {
            if (pile->container_item_id[i] != item_id) continue;
            // The pile's four container lists run parallel, so the same index must leave each; a
            // list too short for it is left alone.
            auto drop = [i](auto &list) {
                if (i < list.size()) list.erase(list.begin() + ptrdiff_t(i));
            };
            drop(pile->container_type);
            drop(pile->container_item_id);
            drop(pile->container_x);
            drop(pile->container_y);
            break;
        }
    }
    link = stockpile_linkst{};
}

bool item_stockpile_accepts(const itemst &container, const itemst &item)
{
    const stockpile_linkst *link = container.get_stockpile_link_b();
    if (!link) return false;
    const building_stockpilest *pile = stockpile_link_find(*link);
    if (!pile) return false;
    int32_t priority = 0;
    return pile->settings.accepts_item(item, priority, false);
}

const stockpile_linkst *itemst::get_stockpile_link_b() const
{
    return container_stockpile_link(const_cast<itemst &>(*this));
}

bool itemst::has_stockpile_link() const
{
    const stockpile_linkst *link = get_stockpile_link_b();
    return link && link->stockpile_id != -1;
}

void itemst::remove_from_stockpile()
{
    if (stockpile_linkst *link = container_stockpile_link(*this)) stockpile_link_release(*link, id);
}
