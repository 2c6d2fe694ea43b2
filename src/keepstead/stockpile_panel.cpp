/*
 * Draws the stockpile screen and the small painting panels for stockpiles and burrows.
 * draw_stockpile_panel shows the new-stockpile button, then either the selected pile's box or a
 * hint, while draw_area_painting_panel fills a painting_panelst for the current mode and hands it
 * to draw_painting_panel. The panels are drawn from the current interface state, and the mouse
 * position serves to register help for the icon buttons. Nothing here handles clicks, so a button
 * that moves must also move in the code that tests for it. stockpile_type_entry_selected decides
 * which entry of the type grid is lit.
 */
#include "keepstead/stockpile_panel.h"

#include <string>

#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/toolbars.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "platform/tick.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "world/world.h"
#include "render/print_text_at.h"

namespace {

struct stockpile_typest {
    // An index into the texture slots rather than a texture itself; a slot holding 0 leaves the
    // picture out.
    int32_t picture;
    // `line2` is null for a label of one line, which is then drawn on the middle row of the icon.
    const char *line1, *line2;
    uint32_t flags;  // the one category; 0 for "None" and the two tests
};

// Entries 0..9 on the left, 10..19 on the right, three rows apart from row 8.
constexpr stockpile_typest TYPES[20] = {
    {TS_STOCKPILE_ICON_SIGNLESS_ALL, "All", nullptr, 0},
    {TS_STOCKPILE_ICON_SIGNLESS_AMMO, "Ammo", nullptr, 0x40},
    {TS_STOCKPILE_ICON_SIGNLESS_ANIMALS, "Animals", nullptr, 0x1},
    {TS_STOCKPILE_ICON_SIGNLESS_ARMOR, "Armor", nullptr, 0x8000},
    {TS_STOCKPILE_ICON_SIGNLESS_BARS, "Bars and", "Blocks", 0x100},
    {TS_STOCKPILE_ICON_SIGNLESS_CLOTH, "Cloth", nullptr, 0x1000},
    {TS_STOCKPILE_ICON_SIGNLESS_COINS, "Coins", nullptr, 0x80},
    {TS_STOCKPILE_ICON_SIGNLESS_CORPSES, "Corpses", nullptr, 0x8},
    {TS_STOCKPILE_ICON_SIGNLESS_FINISHED_GOODS, "Finished", "Goods", 0x400},
    {TS_STOCKPILE_ICON_SIGNLESS_FOOD, "Food", nullptr, 0x2},
    {TS_STOCKPILE_ICON_SIGNLESS_FURNITURE, "Furniture", nullptr, 0x4},
    {TS_STOCKPILE_ICON_SIGNLESS_GEMS, "Gem", nullptr, 0x200},
    {TS_STOCKPILE_ICON_SIGNLESS_LEATHER, "Leather", nullptr, 0x800},
    {TS_STOCKPILE_ICON_SIGNLESS_REFUSE, "Refuse", nullptr, 0x10},
    {TS_STOCKPILE_ICON_SIGNLESS_SHEETS, "Sheets", nullptr, 0x10000},
    {TS_STOCKPILE_ICON_SIGNLESS_STONE, "Stone", nullptr, 0x20},
    {TS_STOCKPILE_ICON_SIGNLESS_WEAPONS, "Weapons", nullptr, 0x4000},
    {TS_STOCKPILE_ICON_SIGNLESS_WOOD, "Wood", nullptr, 0x2000},
    {TS_STOCKPILE_ICON_SIGNLESS_BLANK, "None", nullptr, 0},
    {TS_STOCKPILE_ICON_SIGNLESS_CUSTOM, "Custom", nullptr, 0},
};
// These are positions in TYPES, so they must follow any reordering of the table. Their three
// entries have flags 0 and need tests of their own.
constexpr int32_t TYPE_ALL = 0, TYPE_NONE = 18, TYPE_CUSTOM = 19;

void icon_at(int32_t row, int32_t column, interface_icon kind)
{
    gps.set_color(7, 0, true);
    draw_sheet_main_icon(int32_t(kind), row, column);
}

// A button with its help over its cells (no guard), anchored where given.
void button(game_interfacest &gi, int32_t mouse_col, int32_t mouse_row, int32_t row, int32_t column,
            interface_icon kind, int32_t help, int32_t anchor_col, int32_t anchor_row)
{
    // An icon covers four columns and three rows, both ends included: at row 8 and column 50 the
    // help answers over columns 50 to 53 and rows 8 to 10.
    register_button_help(gi, mouse_col, mouse_row, column, column + 3, row, row + 2, help, anchor_col, anchor_row,
                         PANEL_GUARD_NONE);
    icon_at(row, column, kind);
}

void name_box(int32_t top, int32_t first, int32_t last)
{
    const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
    const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t x = first; x <= last; ++x) {
            // The pieces are stored column by column, three to a column: `filter` has the left
            // edge at 0 to 2 and the middle at 3 to 5, and `end` has the last four columns. With
            // `last` at 50, column 48 in the middle row takes end[(48 - 47) * 3 + 1], piece 4.
            const int32_t piece = x == first ? filter[r] : x >= last - 3 ? end[(x - (last - 3)) * 3 + r] : filter[3 + r];
            gps.set_cursor(top + r, x);
            gps.set_tile_texture(piece);
            if (screenst::graphics_mode()) gps.put_char(0, 1);
        }
}

void draw_selected_stockpile(game_interfacest &gi, building_stockpilest &pile, int32_t p, int32_t mouse_col,
                             int32_t mouse_row)
{
    const int32_t q = p + 40;
    draw_panel_box(4, 41, p, q);
    name_box(5, p + 1, q - 1);
    std::string name;
    // While the name is being typed the stored text is shown, even if empty, with an underscore
    // during the first half of each second: at tick 12300 it shows, at 12700 it does not.
    // Otherwise an empty name is replaced by the one get_name makes.
    if (gi.building_name_entry) {
        name = pile.name;
        if (get_tick_count() % 1000 < 500) name += "_";
    } else if (pile.name.empty()) {
        pile.get_name(name);
    } else {
        name = pile.name;
    }
    print_text_at(6, p + 2, name, 7, true);
    // The tools fill two columns at the right end of the box, and their help opens at q + 2, just
    // outside it, so that it doesn't cover them.
    button(gi, mouse_col, mouse_row, 8, q - 8, interface_icon::STOCKPILE_REPAINT, 116, q + 2, 10);
    button(gi, mouse_col, mouse_row, 8, q - 4, interface_icon::STOCKPILE_REMOVE_EXISTING, 118, q + 2, 10);
    // The picture shows the present setting, not the one a click would bring.
    button(gi, mouse_col, mouse_row, 11, q - 8,
           pile.stockpile_flags & STOCKPILE_FLAG_LINKS_ONLY ? interface_icon::STOCKPILE_TAKE_FROM_LINKS_ONLY
                                                            : interface_icon::STOCKPILE_TAKE_FROM_ANYWHERE,
           119, q + 2, 15);
    button(gi, mouse_col, mouse_row, 11, q - 4, interface_icon::STOCKPILE_SET_CONNECTIONS, 120, q + 2, 10);
    button(gi, mouse_col, mouse_row, 14, q - 4, interface_icon::STOCKPILE_TOOL_SETTINGS, 121, q + 2, 10);
    for (int32_t k = 0; k < 20; ++k) {
        const stockpile_typest &t = TYPES[k];
        // Ten entries to a column, three rows each: entry 13 has 13 % 10 = 3 and lands on row 17
        // in the right column. The last row of icons ends on row 37, above the text on row 39.
        const int32_t row = 8 + 3 * (k % 10), column = k < 10 ? p + 1 : p + 15;
        const int32_t texture = gps.texture_indices.slot[t.picture];
        if (texture != 0) {
            gps.set_cursor(row, column);
            gps.fill_layered_rect(texture, 0, 2, 4, 3, false);
        }
        const bool selected = stockpile_type_entry_selected(pile.settings, k);
        // Drawn after the picture, so that the frame lies over it.
        icon_at(row, column, selected ? interface_icon::STOCKPILE_TYPE_ACTIVE : interface_icon::STOCKPILE_TYPE_INACTIVE);
        if (t.line2) {
            print_text_at(row, column + 5, t.line1, 7, selected);
            print_text_at(row + 1, column + 5, t.line2, 7, selected);
        } else {
            print_text_at(row + 1, column + 5, t.line1, 7, selected);
        }
    }
    print_text_at(39, p + 2, "Click an icon to set stockpile type.", 7, true);
    // The same test lights the "None" entry, so the two appear together.
    if (pile.settings.flags == 0) print_text_at(40, p + 2, "Warning: stockpile has no type.", 4, true);
}

// The painting panel of one member: its box, instruction, Accept, and four
// tools above the toolbar button at column k.
struct painting_panelst {
    // `a` and `e` are the left and right columns of the box. `k` is the column of the first tool;
    // the other three follow at steps of four.
    int32_t a, e, k;
    const char *instruction;
    bool acceptable, rectangle, erase;
    interface_icon remove;
    int32_t help_rectangle, help_free, help_erase, help_remove;
};

void draw_painting_panel(game_interfacest &gi, const painting_panelst &m)
{
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    draw_panel_box(4, 9, m.a, m.e);
    print_text_at(5, m.a + 2, "Click in the play area", 7, true);
    print_text_at(6, m.a + 2, m.instruction, 7, true);
    // When there is nothing to accept the button is still drawn, but dimmed. Graphics mode does
    // this with colour 0 unlit, text mode with colour 4 lit.
    if (m.acceptable)
        draw_option_button(5, m.e - 10, TS_HORIZONTAL_OPTION_CONFIRM, "Accept", 7, true);
    else if (screenst::graphics_mode())
        draw_option_button(5, m.e - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Accept", 0, false);
    else
        draw_option_button(5, m.e - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Accept", 4, true);
    // Counted from the bottom of the screen: with 60 rows the tools cover rows 54 to 56 and their
    // help is anchored at row 52.
    const int32_t row = gps.rows - 6, anchor = gps.rows - 8;
    using ic = interface_icon;
    // Rectangle and free painting share one flag, so exactly one of the two buttons looks active.
    // Erasing is separate and combines with either.
    button(gi, mouse_col, mouse_row, row, m.k,
           m.rectangle ? ic::BUTTON_PAINT_RECTANGLE_BORDER_ACTIVE : ic::BUTTON_PAINT_RECTANGLE_BORDER_INACTIVE,
           m.help_rectangle, m.k, anchor);
    button(gi, mouse_col, mouse_row, row, m.k + 4,
           !m.rectangle ? ic::BUTTON_FREE_PAINT_BORDER_ACTIVE : ic::BUTTON_FREE_PAINT_BORDER_INACTIVE, m.help_free,
           m.k + 4, anchor);
    button(gi, mouse_col, mouse_row, row, m.k + 8, m.erase ? ic::STOCKPILE_ERASE_ACTIVE : ic::STOCKPILE_ERASE_INACTIVE,
           m.help_erase, m.k + 8, anchor);
    button(gi, mouse_col, mouse_row, row, m.k + 12, m.remove, m.help_remove, m.k + 12, anchor);
}

} // namespace

bool stockpile_type_entry_selected(const stockpile_settingsst &settings, int32_t k)
{
    // The special entries come first because their flags are 0; by the comparison at the end, all
    // three would light up for a pile with no type.
    if (k == TYPE_ALL) return settings.accepts_everything();
    if (k == TYPE_CUSTOM) return settings.is_custom();
    if (k == TYPE_NONE) return settings.flags == 0;
    // Equality, not a bit test: a pile taking both ammo and food has flags 0x42 and matches
    // neither 0x40 nor 0x2. An index outside the table gives false.
    return k > 0 && k < 20 && settings.flags == TYPES[k].flags;
}

void draw_stockpile_panel(game_interfacest &gi, int32_t left, int32_t right)
{
    if (gi.stockpile_settings_panel.open) return;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    const int32_t s = toolbar_anchor(left, right) + 25;
    const int32_t t = gps.rows - 3;
    button(gi, mouse_col, mouse_row, t - 3, s, interface_icon::BUTTON_STOCKPILE_NEW, 112, s, gps.rows - 8);
    building_stockpilest *pile = gi.selected_stockpile;
    // A selected pile without extents has no area yet and gets no box; the hint may be shown
    // instead.
    if (pile && pile->room.extents) {
        draw_selected_stockpile(gi, *pile, gi.stockpile_panel_left ? left + 4 : right - 70, mouse_col, mouse_row);
        return;
    }
    // With no stockpile on the list there is nothing to click, so the hint is left out.
    if (world.building_handler.lists[BUILDING_LIST_STOCKPILE].empty()) return;
    const int32_t p = gi.zone_panel_on_left ? left + 4 : right - 70;
    draw_panel_box(4, 6, p, p + 55);
    print_text_at(5, p + 2, "Click an existing stockpile to select it.", 7, true);
}

void draw_area_painting_panel(game_interfacest &gi, int32_t left, int32_t right)
{
    const int32_t anchor = toolbar_anchor(left, right);
    if (gi.main_mode == MAIN_MODE_STOCKPILE_PAINT) {
        const int32_t p = gi.stockpile_panel_left ? left + 4 : right - 70;
        const building_stockpilest *pile = gi.selected_stockpile;
        // The values follow the field order of painting_panelst, where the erase help comes before
        // the remove help: 117, then 115. Accept needs at least one painted tile, so a selected
        // pile that was erased empty can't be accepted as it stands.
        draw_painting_panel(gi, {p, p + 40, anchor + 25, "to paint the stockpile.",
                                 pile && stockpile_tile_count(*pile) > 0, gi.stockpile_paint_rectangle != 0,
                                 gi.stockpile_erase != 0, interface_icon::BUTTON_STOCKPILE_REMOVE, 113, 114, 117,
                                 115});
    } else if (gi.main_mode == MAIN_MODE_BURROW_PAINT) {
        const burrowst *burrow = gi.burrow_painting;
        // Accept is lit once the burrow has a map block. Unlike the stockpile's box, this one
        // stays on the left, and it is 56 columns wide instead of 41.
        draw_painting_panel(gi, {left + 4, left + 59, anchor + 34, "to paint the burrow.",
                                 burrow && !burrow->block_x.empty(), gi.burrow_paint_rectangle != 0,
                                 gi.burrow_erase != 0, interface_icon::BUTTON_ZONE_REMOVE, 166, 167, 170, 168});
    }
}
