#pragma once
// The link from a storage container (bin, barrel, tool) to the stockpile it
// serves: finding the pile, letting the container go from the pile's
// container lists, and whether the pile would take an item put into it.

#include <cstdint>

struct building_stockpilest;
struct itemst;
struct stockpile_linkst;

// The stockpile the link names; null for id -1, an id no building has, or a
// building that is no stockpile.
building_stockpilest *stockpile_link_find(const stockpile_linkst &link);
// Takes the container (by item id, the last matching entry) out of the
// pile's container lists when the pile still exists, and always clears the
// link.
void stockpile_link_release(stockpile_linkst &link, int32_t item_id);
// Whether the container serves an existing stockpile whose settings accept
// the item.
bool item_stockpile_accepts(const itemst &container, const itemst &item);
