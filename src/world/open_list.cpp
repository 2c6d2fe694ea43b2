/*
 * Keeps the open tiles of a path search in a binary heap with the smallest key at entry 0, and
 * reads and writes the search marks on map tiles. The parent of entry i is i / 2, so entry 0 has
 * entry 1 as its only child; push and pop must both follow this layout.
 */
#include "world/open_list.h"

#include <cstdint>
#include <utility>

#include "world/map_block.h"
#include "world/world.h"

namespace {

// Among equal keys the entry nearer its target (the smaller estimate) comes
// first: on open ground many routes cost the same, and going on with the
// most advanced one keeps the search from widening across all of them.
bool before(const open_list_entryst &a, const open_list_entryst &b)
{
    return a.key < b.key || (a.key == b.key && a.second_key < b.second_key);
}

} // namespace

// Allocated on first use and then kept, so later calls return the same list with its contents.
open_listst &path_statest::open_list()
{
    if (!heap)
        heap = std::make_unique<open_listst>();
    return *heap;
}

point_bufferst &path_statest::points()
{
    if (!point_storage)
        point_storage = std::make_unique<point_bufferst>();
    return *point_storage;
}

// A full list drops the new tile without telling the caller. Otherwise the entry climbs towards 0,
// for instance from 5 through 2 and 1.
void open_list_push(open_listst &list, int16_t x, int16_t y, int16_t z, int32_t key,
                    int32_t second_key)
{
    if (list.count >= OPEN_LIST_CAPACITY)
        return;
    int32_t i = list.count++;
    list.entries[i] = {key, second_key, x, y, z};
    while (i > 0 && before(list.entries[i], list.entries[i / 2])) {
        std::swap(list.entries[i], list.entries[i / 2]);
        i /= 2;
    }
}

void open_list_pop(open_listst &list, int32_t index)
{
    if (index < 0 || index >= list.count)
        return;
    --list.count;
    // The removed entry was the last one, so nothing has to fill its place.
    if (index == list.count)
        return;
    list.entries[index] = list.entries[list.count];
    int32_t i = index;
    for (;;) {
        // Doubling 0 would make entry 0 its own child, hence the special case. Entry 1 has
        // children 2 and 3.
        const int32_t first = i == 0 ? 1 : 2 * i;
        const int32_t last = i == 0 ? 1 : 2 * i + 1;
        int32_t smallest = -1;
        for (int32_t c = first; c <= last && c < list.count; ++c)
            if (smallest < 0 || before(list.entries[c], list.entries[smallest]))
                smallest = c;
        if (smallest < 0 || !before(list.entries[smallest], list.entries[i]))
            break;
        std::swap(list.entries[i], list.entries[smallest]);
        i = smallest;
    }
}

namespace {

map_blockst *block_of(int32_t x, int32_t y, int32_t z)
{
    // Checked before narrowing, as 65541 cut to 16 bits would become 5 and name a different tile.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX || z < INT16_MIN || z > INT16_MAX)
        return nullptr;
    return world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
}

} // namespace

// Tiles without a block also give 0, so 0 does not prove that the tile exists.
uint16_t tile_search_mark(int32_t x, int32_t y, int32_t z)
{
    const map_blockst *block = block_of(x, y, z);
    return block ? block->path_mark[x & 15][y & 15] : 0;
}

void set_tile_search_mark(int32_t x, int32_t y, int32_t z, uint16_t mark)
{
    if (map_blockst *block = block_of(x, y, z))
        block->path_mark[x & 15][y & 15] = mark;
}
