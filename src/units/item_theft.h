#pragma once
// The history's record of an item taken by a thief: what the item was, who
// took it and where.

#include <cstdint>

struct history_event_item_stolenst;
struct itemst;

// Files an item-stolen event for the figure at the site (-1 for none), with
// the item's kind, material and id and the site's world square.
history_event_item_stolenst *record_item_theft(int32_t figure_id, int32_t site_id, const itemst &item);
