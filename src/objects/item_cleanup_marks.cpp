/*
 * Keeps the world's list of items that wait to be freed, and a note on each item that it has
 * already left the list of all items. Marking sets both removal flags and pushes a pointer, so an
 * item has to be forgotten before its memory goes, or the list would keep a dangling pointer.
 */
#include "objects/item_cleanup_marks.h"

#include <algorithm>
#include <cstdint>

#include "objects/item.h"
#include "world/world.h"

namespace {

// The last of the item's filing bits lies past every list.
constexpr int32_t LEFT_ALL_ITEMS_BIT = 3 * 64 - 1;
static_assert(WORLD_ITEM_LIST_COUNT <= LEFT_ALL_ITEMS_BIT, "the filing bits keep one past the lists");

}  // namespace

std::vector<itemst *> &items_marked_for_cleanup(worldst &world) { return world.items.cleanup_marked; }

void mark_item_for_cleanup(itemst &item)
{
    item.flags |= ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION;
    items_marked_for_cleanup(world).push_back(&item);
}

void list_item_if_marked_for_cleanup(itemst &item)
{
    if (item.flags & ITEM_FLAG_PENDING_DELETION) items_marked_for_cleanup(world).push_back(&item);
}

void forget_cleanup_mark(const itemst &item)
{
    std::vector<itemst *> &marked = items_marked_for_cleanup(world);
    if (marked.empty()) return;
    // An item listed twice loses both entries in this one pass.
    marked.erase(std::remove(marked.begin(), marked.end(), &item), marked.end());
}

void note_left_all_items(itemst &item)
{
    // Bit 191 is bit 63 (191 & 63) of word 2 (191 >> 6).
    item.world_list_bits[LEFT_ALL_ITEMS_BIT >> 6] |= uint64_t(1) << (LEFT_ALL_ITEMS_BIT & 63);
}

bool has_left_all_items(const itemst &item)
{
    return item.world_list_bits[LEFT_ALL_ITEMS_BIT >> 6] & (uint64_t(1) << (LEFT_ALL_ITEMS_BIT & 63));
}
