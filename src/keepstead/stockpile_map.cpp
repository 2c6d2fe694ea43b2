/*
 * Turns mouse clicks on the map into a stockpile selection, a chosen link partner or painted and
 * erased tiles. A stockpile's tile is recorded in three places that must agree: a byte in the
 * pile's area, the PILE_TILE bit of the designation word and the building bits of the occupancy
 * word. stockpile_map_input picks the action from the main mode; the paint, erase and brush
 * functions edit the tiles and note piles that lost some in a list made afresh on each call.
 * tidy_touched_stockpiles must come last, once the selection is settled, because it removes
 * emptied piles that are not selected.
 */
#include "keepstead/stockpile_map.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/area_painting.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/stockpile_tools.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/job_lookups.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// In a keepstead bit 3 of the designation word marks a stockpile's tile.
constexpr uint32_t PILE_TILE = DESIG_SEEN;

// Null when the map has no block there, so callers test the result or rely on an earlier test of
// the same tile.
map_blockst *tile_block(int32_t x, int32_t y, int32_t z)
{
    return world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
}

// Gives a reference, so callers can set and clear bits in place. A block is 16 by 16 tiles and the
// low four bits pick the tile inside it: x = 37 gives 37 & 15 = 5.
uint32_t &designation_of(map_blockst &block, int32_t x, int32_t y)
{
    return block.designation[x & 15][y & 15];
}

void free_tile(map_blockst &block, int32_t x, int32_t y)
{
    block.occupancy[x & 15][y & 15] &= ~OCC_BUILDING;
}

// Another stockpile's tile goes to the one being drawn.
void take_tile_over(const building_stockpilest *drawn, int32_t x, int32_t y, int32_t z, touched_stockpiles &touched)
{
    buildingst *other = find_building_at(int16_t(x), int16_t(y), int16_t(z));
    // The pile being drawn keeps its own tile, and other kinds of building are left alone. With
    // `drawn` null, as for a new stockpile, any pile found here counts as another.
    if (!other || other == drawn || other->get_type() != BUILDING_TYPE_STOCKPILE || !other->covers_tile(x, y)) return;
    // PILE_TILE stays set, since the tile passes straight on to the drawn stockpile.
    if (map_blockst *block = tile_block(x, y, z)) free_tile(*block, x, y);
    if (uint8_t *byte = building_area_byte(*other, x, y)) *byte = 0;
    note_touched_stockpile(touched, static_cast<building_stockpilest *>(other));
}

// Takes the tile over or marks it as a stockpile's.
void claim_tile(const building_stockpilest *drawn, int32_t x, int32_t y, int32_t z, touched_stockpiles &touched)
{
    map_blockst *block = tile_block(x, y, z);
    if (!block) return;
    // The drawn pile's own area byte and occupancy are not written here; join_tile or
    // new_stockpile does that afterwards.
    if (designation_of(*block, x, y) & PILE_TILE)
        take_tile_over(drawn, x, y, z, touched);
    else
        designation_of(*block, x, y) |= PILE_TILE;
}

// The tile joins an existing stockpile: occupied by it, its dig mark gone.
void join_tile(building_stockpilest &pile, int32_t x, int32_t y)
{
    // Callers grow the area first, so that there is a byte for this tile.
    if (uint8_t *byte = building_area_byte(pile, x, y)) *byte = 1;
    if (map_blockst *block = tile_block(x, y, pile.z)) {
        designation_of(*block, x, y) |= PILE_TILE;
        pile.set_tile_occupancy(x, y);
        designation_of(*block, x, y) &= ~DESIG_DIG;
    }
}

int32_t next_stockpile_number()
{
    // Starting from 0 gives the first stockpile number 1. Gaps are not refilled: piles 1, 2 and 5
    // lead to 6.
    int32_t best = 0;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE])
        if (b && b->get_type() == BUILDING_TYPE_STOCKPILE)
            best = std::max(best, static_cast<building_stockpilest *>(b)->stockpile_number);
    return best + 1;
}

// A new stockpile over the rectangle, its mask `mask` (owned from here).
building_stockpilest *new_stockpile(uint8_t *mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z)
{
    building_stockpilest *pile = make_stockpile_for_placement();
    pile->race = plotinfo.race_id;
    // The area has to be set before apply_footprint_occupancy, which marks the tiles of that
    // footprint.
    set_building_area(*pile, mask, x1, y1, x2, y2, z);
    pile->stockpile_number = next_stockpile_number();
    pile->set_stage(pile->get_stage_count());
    pile->add_to_kind_lists(true);
    pile->apply_footprint_occupancy();
    return pile;
}

bool is_hidden(int32_t x, int32_t y, int32_t z)
{
    map_blockst *block = tile_block(x, y, z);
    // A tile without a map block counts as hidden, which keeps painting off it.
    return !block || (designation_of(*block, x, y) & DESIG_HIDDEN);
}

} // namespace

void note_touched_stockpile(touched_stockpiles &touched, building_stockpilest *pile)
{
    // The list is searched by id to keep it sorted: with ids 3 and 8 noted, pile 5 goes between
    // them, and noting 8 again changes nothing.
    const auto at = std::lower_bound(touched.begin(), touched.end(), pile,
                                     [](const building_stockpilest *a, const building_stockpilest *b) { return a->id < b->id; });
    if (at != touched.end() && *at == pile) return;
    touched.insert(at, pile);
}

bool stockpile_tile_eligible(int32_t x, int32_t y, int32_t z)
{
    map_blockst *block = tile_block(x, y, z);
    if (!block) return false;
    const uint32_t designation = designation_of(*block, x, y);
    if (designation & DESIG_HIDDEN) return false;
    if (!is_tiletype_family_f(block->tiletype[x & 15][y & 15])) return false;
    // A building blocks the tile unless the tile is a stockpile's. The selected pile's own tiles
    // pass too, so the painting code skips those by their area byte.
    return (block->occupancy[x & 15][y & 15] & OCC_BUILDING) == 0 || (designation & PILE_TILE);
}

building_stockpilest *paint_stockpile_rectangle(building_stockpilest *selected, int32_t x1, int32_t y1, int32_t x2,
                                                int32_t y2, int32_t z, touched_stockpiles &touched)
{
    if (selected) {
        int32_t cx1, cy1, cx2, cy2;
        // The area grows just to the bounds of the eligible tiles: if a drag over x 10 to 20 finds
        // eligible tiles at 12 to 15, columns 10, 11 and 16 to 20 add nothing. With no eligible
        // tile the pile is left as it was.
        if (!eligible_tile_bounds(
                x1, y1, x2, y2, [z](int32_t x, int32_t y) { return stockpile_tile_eligible(x, y, z); }, cx1, cy1,
                cx2, cy2))
            return selected;
        grow_building_area(*selected, cx1, cy1, cx2, cy2);
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                uint8_t *byte = building_area_byte(*selected, x, y);
                // No byte means the tile lies outside the grown area; a set byte means the pile
                // already has it. The grown bounds can still enclose walls or other buildings,
                // hence the test per tile.
                if (!byte || *byte || is_hidden(x, y, z) || !stockpile_tile_eligible(x, y, z)) continue;
                claim_tile(selected, x, y, z, touched);
                join_tile(*selected, x, y);
            }
        return selected;
    }
    const int32_t w = x2 - x1 + 1;
    // One zeroed byte per tile, row by row, which needs x1 <= x2 and y1 <= y2. For x 10 to 12 and
    // y 5 to 6, w is 3, the mask has 6 bytes and tile (11, 6) is byte 1 * 3 + 1 = 4.
    uint8_t *mask = new uint8_t[size_t(w) * size_t(y2 - y1 + 1)]();
    bool any = false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            if (!stockpile_tile_eligible(x, y, z)) continue;
            claim_tile(nullptr, x, y, z, touched);
            mask[(y - y1) * w + (x - x1)] = 1;
            any = true;
        }
    // Nothing was claimed in this case, so freeing the mask is the whole clean-up; otherwise
    // new_stockpile takes it over.
    if (!any) {
        delete[] mask;
        return nullptr;
    }
    return new_stockpile(mask, x1, y1, x2, y2, z);
}

void erase_stockpile_rectangle(building_stockpilest &pile, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               touched_stockpiles &touched)
{
    bool cleared = false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            // Tiles of other piles inside the rectangle are skipped, and a covered tile has an
            // area byte, so the pointer is used without a null test.
            if (!pile.covers_tile(x, y)) continue;
            *building_area_byte(pile, x, y) = 0;
            if (map_blockst *block = tile_block(x, y, pile.z)) {
                designation_of(*block, x, y) &= ~PILE_TILE;
                free_tile(*block, x, y);
            }
            cleared = true;
        }
    if (cleared) note_touched_stockpile(touched, &pile);
}

building_stockpilest *brush_stockpile_tile(building_stockpilest *selected, bool erase, int32_t x, int32_t y,
                                           int32_t z, touched_stockpiles &touched, bool &changed)
{
    changed = false;
    if (erase) {
        if (selected && selected->covers_tile(x, y)) {
            erase_stockpile_rectangle(*selected, x, y, x, y, touched);
            changed = true;
        }
        return selected;
    }
    if (!stockpile_tile_eligible(x, y, z)) return selected;
    if (!selected) {
        building_stockpilest *pile = paint_stockpile_rectangle(nullptr, x, y, x, y, z, touched);
        changed = pile != nullptr;
        return pile;
    }
    map_blockst *block = tile_block(x, y, z);
    // The mark may be the selected pile's own; take_tile_over then does nothing, the list keeps
    // its length and the set byte below skips the join.
    if (designation_of(*block, x, y) & PILE_TILE) {
        const size_t before = touched.size();
        take_tile_over(selected, x, y, z, touched);
        changed = touched.size() != before;
    }
    grow_building_area(*selected, x, y, x, y);
    uint8_t *byte = building_area_byte(*selected, x, y);
    if (byte && *byte == 0) {
        join_tile(*selected, x, y);
        changed = true;
    }
    return selected;
}

void tidy_touched_stockpiles(const touched_stockpiles &touched, const building_stockpilest *selected)
{
    for (building_stockpilest *pile : touched) {
        const int32_t tiles = stockpile_tile_count(*pile);
        if (tiles == 0) {
            // The selected pile may stay empty, so that the player can go on painting it.
            if (pile != selected) {
                pile->remove_from_world(false, false, false);
                gps.request_redraw(2);
            }
            continue;
        }
        // Four parallel lists share the index, so an entry leaves them together. Going backwards
        // keeps the indexes still to visit unchanged by an erase.
        for (size_t i = pile->container_item_id.size(); i-- > 0;) {
            if (pile->covers_tile_or_neighbour(pile->container_x[i], pile->container_y[i], pile->z, false)) continue;
            pile->container_type.erase(pile->container_type.begin() + std::ptrdiff_t(i));
            pile->container_item_id.erase(pile->container_item_id.begin() + std::ptrdiff_t(i));
            pile->container_x.erase(pile->container_x.begin() + std::ptrdiff_t(i));
            pile->container_y.erase(pile->container_y.begin() + std::ptrdiff_t(i));
        }
        // Clamped before the cast, as 40000 tiles would wrap to a negative int16_t. Limits fall
        // but never rise: with 6 tiles left, a limit of 10 becomes 6 and one of 4 stays.
        const int16_t cap = int16_t(std::min(tiles, 32767));
        pile->max_barrels = std::min(pile->max_barrels, cap);
        pile->max_bins = std::min(pile->max_bins, cap);
        pile->max_wheelbarrows = std::min(pile->max_wheelbarrows, cap);
    }
}

bool stockpile_map_input()
{
    game_interfacest &gi = game.main_interface;
    check_stockpile_selection();
    int32_t x = 0, y = 0, z = 0;
    const bool valid = map_tile_under_mouse(x, y, z);
    if (gi.main_mode == MAIN_MODE_STOCKPILES) {
        if (!valid || !enabler.mouse_left_click) return false;
        enabler.mouse_left_click = false;
        // The links panel picks its partner on the map itself.
        if (gi.stockpile_links_panel.open && gi.stockpile_links_picking) {
            link_stockpile_at(x, y, scrollz);
            return true;
        }
        // A click that hits no pile calls no selection, yet still ends the input chain.
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE])
            if (b && b->get_type() == BUILDING_TYPE_STOCKPILE && b->covers_tile_or_neighbour(x, y, z, false)) {
                select_stockpile(static_cast<building_stockpilest *>(b));
                gps.request_redraw(2);
            }
        return true;
    }
    if (gi.main_mode != MAIN_MODE_STOCKPILE_PAINT || !valid) return false;
    building_stockpilest *selected = gi.selected_stockpile;
    // Painting stays on the selected pile's level; on another level the click is not consumed.
    if (selected && selected->z != z) return false;
    touched_stockpiles touched;
    if (gi.stockpile_paint_rectangle) {
        if (enabler.mouse_left_click) {
            enabler.mouse_left_click = false;
            if (!store_first_corner(x, y, z)) {
                // The second click may lie on any side of the first, but painting needs ordered
                // corners: (20, 5) then (12, 9) gives x 12 to 20 and y 5 to 9.
                const int32_t rx1 = std::min<int32_t>(point.x, x), rx2 = std::max<int32_t>(point.x, x);
                const int32_t ry1 = std::min<int32_t>(point.y, y), ry2 = std::max<int32_t>(point.y, y);
                if (!gi.stockpile_erase) {
                    building_stockpilest *pile = paint_stockpile_rectangle(selected, rx1, ry1, rx2, ry2, z, touched);
                    if (!selected && pile) select_stockpile(pile);
                } else if (selected) {
                    erase_stockpile_rectangle(*selected, rx1, ry1, rx2, ry2, touched);
                }
                // Forgetting the corner lets the next click start a new rectangle, even when
                // erasing had no pile to work on.
                point = map_cursorst{};
            }
        }
    } else if (enabler.mouse_left_held) {
        bool changed = false;
        building_stockpilest *pile = brush_stockpile_tile(selected, gi.stockpile_erase, x, y, z, touched, changed);
        if (pile != selected) select_stockpile(pile);
    }
    // Reads the selection again instead of using `selected`, which is still null when a pile was
    // created above.
    tidy_touched_stockpiles(touched, gi.selected_stockpile);
    return false;
}
