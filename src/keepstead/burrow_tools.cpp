/*
 * Handles clicks on the burrow list and on the painting tools, and carries out deleting and
 * recentering. burrow_tools_input picks list_input or painting_input by main mode; both test the
 * mouse cell against fixed offsets that must match the drawn panels. A handled click is cleared
 * and reported as true, which ends the input chain. Burrow tiles live as bit masks in the map
 * blocks, while the burrow keeps the coordinates of those blocks, so deleting and recentering walk
 * from the burrow to its blocks.
 */
#include "keepstead/burrow_tools.h"

#include <algorithm>
#include <cstdlib>

#include "core/enabler.h"
#include "keepstead/burrow_list_panel.h"
#include "keepstead/burrow_map.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/toolbars.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The map block of a burrow's block entry (world block units and level), or
// null when it lies off the loaded map.
map_blockst *burrow_block(int32_t bx, int32_t by, int32_t bz)
{
    // Burrow entries count blocks in world units, three to a region step and 16 tiles each: with
    // region_x = 10, bx = 32 gives x = (32 - 30) * 16 = 32.
    const int32_t x = (bx - world.region_x * 3) * 16, y = (by - world.region_y * 3) * 16, z = bz - world.region_z;
    if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z)
        return nullptr;
    return world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
}

// Gives the block's own mask for this burrow id, or null when the block has none; the caller must
// not free it.
const block_burrowst *burrow_mask(const map_blockst &block, int32_t id)
{
    for (const block_burrowst *mask : block.block_burrows)
        if (mask && mask->id == id) return mask;
    return nullptr;
}

// Leaves the painted burrow set; the add and repaint buttons replace it when painting starts
// again.
void back_to_list(game_interfacest &gi)
{
    gi.main_mode = MAIN_MODE_BURROWS;
    gi.burrow_name_editing = 0;
    gi.symbol_chooser.is_open = false;
}

bool consume()
{
    enabler.mouse_left_click = false;
    return true;
}

// Tests run from the scroll bar to the add button and then the entries, and the first hit ends the
// search. Column offsets are taken from x0 = left + 4, so x0 + 7 is the name box drawn at left +
// 11.
bool list_input(game_interfacest &gi, ui_key_set &keys, int32_t col, int32_t row, int32_t left, int32_t h)
{
    std::vector<burrowst *> &list = plotinfo.burrows.list;
    const int32_t n = int32_t(list.size());
    const burrow_list_layoutst layout = burrow_list_layout(left, h, n);
    const int32_t x0 = left + 4, x1 = left + 59, e = layout.right;
    scrollbarst bar;
    bar.clear();
    bar.configure(gi.burrow_list_scroll, 0, n - 1, layout.fits, 11, layout.fits * 6 + 8);
    bool dragging = gi.burrow_list_dragging != 0;
    if (enabler.mouse_in_grid && layout.scroll_bar && cell_in_region(col, row, x0, x1, 9, h - 4) &&
        scrollbarst::feed(bar, keys, gi.burrow_list_scroll, dragging))
        return true;
    // A drag in progress takes precedence over every button below, and it ends on the first call
    // that finds the mouse button up.
    if (gi.burrow_list_dragging) {
        if (enabler.mouse_left_held) {
            scrollbarst::drag_to(bar, row);
            gi.burrow_list_scroll = bar.position;
        } else {
            gi.burrow_list_dragging = 0;
        }
        return false;
    }
    if (!enabler.mouse_left_click) return false;
    if (layout.scroll_bar && cell_in_region(col, row, e + 1, e + 2, 10, 6 * layout.fits + 9)) {
        consume();
        dragging = false;
        scrollbarst::click_at(bar, row, gi.burrow_list_scroll, dragging);
        gi.burrow_list_dragging = dragging;
        return true;
    }
    if (cell_in_region(col, row, x1 - 20, x1 - 3, 6, 8)) {
        consume();
        gi.main_mode = MAIN_MODE_BURROW_PAINT;
        // With no burrow painted, the first tile or box put on the map creates the new one.
        // Clearing point as well keeps an earlier half-finished box from supplying a corner.
        paint_burrow(nullptr);
        point = map_cursorst{};
        gps.request_redraw(2);
        return true;
    }
    for (int32_t i = gi.burrow_list_scroll; i >= 0 && i < gi.burrow_list_scroll + layout.fits && i < n; ++i) {
        burrowst *b = list[size_t(i)];
        if (!b) continue;
        const int32_t r = 10 + 6 * (i - gi.burrow_list_scroll);
        // Every target is three rows high, counted from the given top row, as the buttons are
        // drawn.
        auto hit = [&](int32_t a, int32_t z, int32_t top) { return cell_in_region(col, row, a, z, top, top + 2); };
        if (hit(x0 + 2, x0 + 5, r)) {
            gi.symbol_chooser.open(SYMBOL_CHOOSER_BURROW, b->id);
        } else if (hit(x0 + 7, e - 20, r)) {
            gi.burrow_name_editing = 1;
            gi.burrow_name_index = i;
        } else if (hit(e - 14, e - 11, r)) {
            recenter_on_burrow(*b);
        } else if (hit(e - 10, e - 7, r)) {
            gi.main_mode = MAIN_MODE_BURROW_PAINT;
            paint_burrow(b);
            point = map_cursorst{};
            gi.symbol_chooser.open(SYMBOL_CHOOSER_BURROW_EMBEDDED, b->id);
            gps.request_redraw(2);
        } else if (hit(e - 4, e - 1, r)) {
            // This frees b and shortens the list, so neither may be used afterwards; the return
            // below leaves the loop at once.
            delete_burrow(b);
        } else if (hit(x0 + 26, x0 + 29, r + 3)) {
            gi.unit_selector.reset_context();
            gi.unit_selector.open(UNIT_SELECTOR_BURROW);
            gi.unit_selector.build_burrowable_list(*b);
            gi.highlight_x = -30000;
        } else if (hit(e - 14, e - 11, r + 3)) {
            b->burrow_flags ^= BURROW_WORKSHOPS_INSIDE;
        } else if (hit(e - 10, e - 7, r + 3)) {
            b->burrow_flags ^= BURROW_SUSPENDED;
        } else {
            // No button of this entry was hit, so the click is kept for the next entry.
            continue;
        }
        return consume();
    }
    // A click on bare panel is cleared so that later handlers do not see it, but false lets the
    // chain go on.
    if (enabler.mouse_in_grid && cell_in_region(col, row, x0, x1, 4, h - 4)) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
    }
    return false;
}

bool painting_input(game_interfacest &gi, int32_t col, int32_t row, int32_t left, int32_t right, int32_t h)
{
    if (!enabler.mouse_left_click) return false;
    // The tools stand where the painting panel draws them, just above the
    // toolbar's Burrows button.
    const int32_t b = toolbar_anchor(left, right) + 34;
    const int32_t top = h - 6, bottom = h - 4;
    if (cell_in_region(col, row, b, b + 3, top, bottom)) {
        gi.burrow_paint_rectangle = 1;
        return consume();
    }
    if (cell_in_region(col, row, b + 4, b + 7, top, bottom)) {
        gi.burrow_paint_rectangle = 0;
        return consume();
    }
    if (cell_in_region(col, row, b + 8, b + 11, top, bottom)) {
        gi.burrow_erase = !gi.burrow_erase;
        return consume();
    }
    // Finishing needs a painted burrow with at least one block entry. Otherwise the click falls
    // through to the panel test below and is cleared there.
    if (cell_in_region(col, row, left + 49, left + 58, 5, 7) && gi.burrow_painting &&
        !gi.burrow_painting->block_x.empty()) {
        back_to_list(gi);
        return consume();
    }
    if (cell_in_region(col, row, b + 12, b + 15, top, bottom)) {
        if (gi.burrow_painting) {
            // With the scroll already at zero, delete_burrow leaves it alone and the list reopens
            // at its top.
            gi.burrow_list_scroll = 0;
            delete_burrow(gi.burrow_painting);
        }
        back_to_list(gi);
        return consume();
    }
    if (enabler.mouse_in_grid && cell_in_region(col, row, left + 4, left + 59, 4, 9)) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
    }
    return false;
}

} // namespace

// The order matters: the masks are found through the burrow's own block lists, and the list and
// the painted pointer must let go of the burrow before it is freed last.
void delete_burrow(burrowst *burrow)
{
    if (!burrow) return;
    game_interfacest &gi = game.main_interface;
    // The three coordinate lists run in parallel, and the walk stops at the shortest.
    for (size_t k = 0; k < burrow->block_x.size() && k < burrow->block_y.size() && k < burrow->block_z.size(); ++k) {
        map_blockst *block = burrow_block(burrow->block_x[k], burrow->block_y[k], burrow->block_z[k]);
        if (!block) continue;
        std::vector<block_burrowst *> &masks = block->block_burrows;
        for (auto it = masks.begin(); it != masks.end();) {
            if (*it && (*it)->id == burrow->id) {
                delete *it;
                // erase returns the next element, so the iterator only advances by hand when
                // nothing was removed.
                it = masks.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<burrowst *> &list = plotinfo.burrows.list;
    // Only the row count affects how many entries fit, so the left column can be passed as 0.
    const int32_t fits = burrow_list_layout(0, gps.rows, int32_t(list.size())).fits;
    list.erase(std::remove(list.begin(), list.end(), burrow), list.end());
    if (gi.burrow_painting == burrow) paint_burrow(nullptr);
    // The list scrolled to its end keeps its last page full.
    const int32_t n = int32_t(list.size()) + 1;
    // n is the count before removal. With 10 burrows, 7 fitting and scroll 3, the end was reached
    // (10 - 7), so scroll drops to 2 and entries 2 to 8 of the remaining nine fill the page.
    if (gi.burrow_list_scroll == n - fits && gi.burrow_list_scroll > 0) --gi.burrow_list_scroll;
    delete burrow;
}

bool recenter_on_burrow(const burrowst &burrow)
{
    int64_t sum_x = 0, sum_y = 0, count = 0;
    // Visits each tile whose bit is set, in map coordinates; rows is indexed by y and the bit by
    // x. It runs twice, once for the mean and once for the nearest tile.
    auto each_tile = [&burrow](auto &&visit) {
        for (size_t k = 0; k < burrow.block_x.size() && k < burrow.block_y.size() && k < burrow.block_z.size(); ++k) {
            const map_blockst *block = burrow_block(burrow.block_x[k], burrow.block_y[k], burrow.block_z[k]);
            const block_burrowst *mask = block ? burrow_mask(*block, burrow.id) : nullptr;
            if (!mask) continue;
            for (int32_t x = 0; x < 16; ++x)
                for (int32_t y = 0; y < 16; ++y)
                    if ((mask->rows[y] >> x) & 1) visit(block->map_pos.x + x, block->map_pos.y + y, block->map_pos.z);
        }
    };
    each_tile([&](int32_t x, int32_t y, int32_t) {
        sum_x += x;
        sum_y += y;
        ++count;
    });
    // Leaving here also keeps the division below from dividing by zero.
    if (count == 0) return false;
    const int64_t cx = sum_x / count, cy = sum_y / count;
    int64_t best = -1;
    int32_t tx = 0, ty = 0, tz = 0;
    each_tile([&](int32_t x, int32_t y, int32_t z) {
        // The mean can fall outside the burrow, so a real tile is chosen, which also supplies the
        // level. Distance ignores z, and a tie keeps the first tile found. For x = 2, 3 and 10 in
        // one row the mean is 5, and x = 3 wins at distance 2.
        const int64_t d = std::llabs(x - cx) + std::llabs(y - cy);
        if (best >= 0 && d >= best) return;
        best = d;
        tx = x;
        ty = y;
        tz = z;
    });
    int32_t w = 0, h = 0;
    get_display_grid_size(w, h);
    // Half the grid is taken off to centre the tile, and five more columns across: with w = 80, tx
    // = 100 gives scrollx 55.
    scrollx = tx - w / 2 - 5;
    scrolly = ty - h / 2;
    scrollz = tz;
    game.main_interface.stocks_panel.open = 0;
    reset_view_after_jump();
    return true;
}

bool burrow_tools_input(ui_key_set &keys, int32_t col, int32_t row, int32_t left, int32_t right, int32_t grid_rows)
{
    game_interfacest &gi = game.main_interface;
    // Runs before either handler because painting_input reads through the painted burrow's
    // pointer.
    check_burrow_painting();
    if (gi.main_mode == MAIN_MODE_BURROWS) return list_input(gi, keys, col, row, left, grid_rows);
    if (gi.main_mode == MAIN_MODE_BURROW_PAINT) return painting_input(gi, col, row, left, right, grid_rows);
    return false;
}
