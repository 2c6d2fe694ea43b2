#pragma once
// Items marked for removal (flag bits 4 and 17) wait for the periodic
// clean-up, which frees them. The world lists them as they are marked, so
// that the clean-up visits those items alone instead of every item: every
// place that sets the mark, copies it or reads it from a file lists the item.

#include <cstdint>
#include <vector>

struct itemst;
struct worldst;

// Sets the removal mark (flag bits 4 and 17) and lists the item for the
// clean-up. The caller has already taken it out of the world.
void mark_item_for_cleanup(itemst &item);
// Lists the item when it carries the mark (bit 17) already: for a mark that
// came with flags copied from another item or read from a file.
void list_item_if_marked_for_cleanup(itemst &item);
// The item is being freed: it leaves the list.
void forget_cleanup_mark(const itemst &item);
// The clean-up closes the gaps of the list of all items in one pass before
// it frees the items: it notes each item it took out of that list, so that
// freeing the item does not look for it there again.
void note_left_all_items(itemst &item);
bool has_left_all_items(const itemst &item);
// Notes that code outside the filing (objects/item_world_lists.cpp) put the
// item into list `number` itself, one of the lists it fills directly: an item
// once taken out of the lists is taken out again only of the lists its bits
// name, so every such filing of an item already in the world notes itself.
void note_item_listed_by_hand(itemst &item, int32_t number);
// The listed items, in marking order; one may be listed twice or have lost
// its mark since.
std::vector<itemst *> &items_marked_for_cleanup(worldst &world);
