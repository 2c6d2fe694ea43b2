/*
 * Turns mouse input on the map into burrow tiles and keeps track of which burrow is being painted.
 * burrow_map_input first drops a painted burrow that is gone, then finds the tile under the mouse
 * and paints by box or by brush. Both ways end in paint_tile, which edits the map block's record
 * of the burrow. The painted burrow is held as a pointer and an id in the main interface, shared
 * with the burrow panels.
 */
#include "keepstead/burrow_map.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/area_painting.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// A burrow begun by painting: listed, and the symbol chooser opened on it.
burrowst *start_burrow()
{
    burrowst *burrow = create_burrow(plotinfo.burrows);
    paint_burrow(burrow);
    burrow->choose_random_symbol();
    // The chooser opens inside the painting panel.
    game.main_interface.symbol_chooser.open(SYMBOL_CHOOSER_BURROW_EMBEDDED, burrow->id);
    return burrow;
}

void paint_tile(burrowst &burrow, bool erase, int32_t x, int32_t y, int32_t z)
{
    // The range test comes before the casts to int16_t. Within a block a tile is known by its low
    // four bits: x = 37 is tile 5 of the third block.
    if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z) return;
    map_blockst *block = world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
    if (!block) return;
    if (erase)
        block->remove_tile_from_burrow(plotinfo.burrows.list, burrow.id, int16_t(x & 15), int16_t(y & 15));
    else
        block->add_tile_to_burrow(plotinfo.burrows.list, burrow.id, int16_t(x & 15), int16_t(y & 15));
}

} // namespace

burrowst *create_burrow(plotinfo_burrowsst &burrows)
{
    const int32_t id = burrows.next_id++;
    // The search relies on the list being sorted by id and holding no null entries. If the id is
    // already listed, that burrow is returned instead of a second one.
    const auto at = std::lower_bound(burrows.list.begin(), burrows.list.end(), id,
                                     [](const burrowst *b, int32_t value) { return b->id < value; });
    if (at != burrows.list.end() && (*at)->id == id) return *at;
    auto *burrow = new burrowst;
    burrow->id = id;
    burrows.list.insert(at, burrow);
    return burrow;
}

void paint_burrow(burrowst *burrow)
{
    game_interfacest &gi = game.main_interface;
    gi.burrow_painting = burrow;
    gi.burrow_painting_id = burrow ? burrow->id : -1;
}

void check_burrow_painting()
{
    game_interfacest &gi = game.main_interface;
    if (!gi.burrow_painting) return;
    const std::vector<burrowst *> &list = plotinfo.burrows.list;
    // The pointer is looked up before its id is read, so a freed burrow is not touched. The id
    // test catches a different burrow that now lives at the same address.
    if (std::find(list.begin(), list.end(), gi.burrow_painting) == list.end() ||
        gi.burrow_painting->id != gi.burrow_painting_id)
        paint_burrow(nullptr);
}

void paint_burrow_box(burrowst &burrow, bool erase, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                      int32_t z2)
{
    // Both ends are included, and a range given backwards paints nothing, so callers sort the
    // corners first.
    for (int32_t z = z1; z <= z2; ++z)
        for (int32_t x = x1; x <= x2; ++x)
            for (int32_t y = y1; y <= y2; ++y)
                paint_tile(burrow, erase, x, y, z);
}

bool burrow_map_input()
{
    game_interfacest &gi = game.main_interface;
    check_burrow_painting();
    int32_t x = 0, y = 0, z = 0;
    if (!map_tile_under_mouse(x, y, z)) return false;
    if (gi.main_mode == MAIN_MODE_BURROWS) {
        if (!enabler.mouse_left_click) return false;
        enabler.mouse_left_click = false;
        return true;
    }
    if (gi.main_mode != MAIN_MODE_BURROW_PAINT) return false;
    if (gi.burrow_paint_rectangle) {
        if (!enabler.mouse_left_click) return false;
        enabler.mouse_left_click = false;
        // The first click only sets a corner; the box is painted on the click after it.
        if (store_first_corner(x, y, z)) return false;
        int32_t z1 = 0, z2 = 0;
        rectangle_levels(point.z, z, true, z1, z2);
        const int32_t x1 = std::min<int32_t>(point.x, x), x2 = std::max<int32_t>(point.x, x);
        const int32_t y1 = std::min<int32_t>(point.y, y), y2 = std::max<int32_t>(point.y, y);
        burrowst *burrow = gi.burrow_painting;
        // Erasing with no painted burrow starts none, yet the click is used up and the corner
        // cleared below.
        if (!gi.burrow_erase && !burrow) burrow = start_burrow();
        if (burrow) paint_burrow_box(*burrow, gi.burrow_erase, x1, y1, z1, x2, y2, z2);
        point = map_cursorst{};
        return false;
    }
    // The brush follows the held button, so it paints again on each call. start_burrow sets the
    // painted burrow, so later calls of the same stroke add to that one.
    if (!enabler.mouse_left_held) return false;
    burrowst *burrow = gi.burrow_painting;
    if (!gi.burrow_erase && !burrow) burrow = start_burrow();
    if (burrow) paint_tile(*burrow, gi.burrow_erase, x, y, z);
    return false;
}
