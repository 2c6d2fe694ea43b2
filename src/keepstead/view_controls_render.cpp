/*
 * Draws the view controls in the top right corner of the screen and the bar of levels down its
 * right edge. draw_view_controls takes its positions from corner_of_screen, lays the minimap frame
 * first, then registers hover help for the larger icons as it draws them. It hands on to
 * draw_elevation_bar and, in the arena (gametype 4), to draw_arena_status, and ends with the small
 * buttons of the top rows. Tutorial highlights depend on the open help popup's topic and flags and
 * on the time within a cycle of 1000.
 */
#include "keepstead/view_controls_render.h"

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

constexpr uint8_t HIGHLIGHT_CHAR = 219;

// Positions in cells for one frame: C0 and C2 are the left columns of two button pairs, R1 and R2
// their top rows.
struct cornerst {
    int32_t W, H, C0, C2, R1, R2;
    bool arena, graphics;
};

cornerst corner_of_screen()
{
    cornerst k{};
    k.W = gps.columns;
    k.H = gps.rows;
    k.C0 = k.W - 29;
    k.C2 = k.W - 27;
    k.arena = gametype == 4;
    k.graphics = screenst::graphics_mode();
    // Outside the arena the surface and deepest icons fill rows 5 to 10, so the small pictures
    // start at 11; the arena has neither icon and the pictures move up to row 5.
    k.R1 = k.arena ? 5 : 11;
    k.R2 = k.arena ? 7 : 13;
    return k;
}

// Takes inclusive cell bounds, which have to match the cells drawn for the button. The corner mark
// is set only when register_button_help returns true, so other help keeps its own placing.
void register_corner_help(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t entry, int32_t hotkey)
{
    game_interfacest &gi = game.main_interface;
    int32_t col = -1, row = -1;
    gps.get_mouse_pos(col, row);
    if (!register_button_help(gi, col, row, x1, x2, y1, y2, entry, 0, 0, PANEL_GUARD_NONE, hotkey)) return;
    gi.hover_help_in_corner = 1;
}

void draw_icon(int32_t row, int32_t column, interface_icon kind)
{
    gps.set_color(7, 0, true);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, column + c);
            gps.set_graphic_tile(interface_icon_cell(int32_t(kind), c, r), false);
        }
}

void draw_picture(int32_t row, int32_t column, int32_t slot)
{
    gps.set_color(7, 0, true);
    const int32_t *pieces = interface_graphic(slot);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 2; ++r) {
            // Pieces run down each column first, so the right column's lower cell is piece 1 * 2 +
            // 1 = 3.
            gps.set_cursor(row + r, column + c);
            gps.set_graphic_tile(pieces[c * 2 + r], false);
        }
}

// Uses the same colour as the button tiles, so a call in the middle of a button loop leaves the
// colour as that loop needs it.
void highlight(int32_t row, int32_t column)
{
    gps.set_color(7, 0, true);
    gps.set_cursor(row, column);
    gps.put_char_top(HIGHLIGHT_CHAR, 1);
}

// The blink window of a cell of a highlighted button.
bool in_sweep(int32_t c, int32_t r, uint32_t t)
{
    // The table holds a first and last time for each cell, three rows to a column: column 1, row 2
    // reads entries 10 and 11. Both ends count as lit, and the clamps keep the index within 0 to
    // 23.
    const int32_t *window = &game.light_sweep_button[std::clamp(c, 0, 3) * 6 + std::clamp(r, 0, 2) * 2];
    return int32_t(t) >= window[0] && int32_t(t) <= window[1];
}

void draw_minimap_frame(int32_t W)
{
    gps.set_color(7, 0, true);
    const int32_t *frame = interface_graphic(TS_HOVER_RECTANGLE);
    // The nine pieces column by column: left column 0-2, centre 3-5, right 6-8.
    for (int32_t r = 0; r <= 17; ++r) {
        gps.set_cursor(r, W - 25);
        gps.put_char(0, 0);
        gps.set_graphic_tile(frame[r == 17 ? 2 : 1], false);
    }
    for (int32_t c = W - 24; c <= W - 1; ++c)
        for (int32_t r = 16; r <= 17; ++r) {
            gps.set_cursor(r, c);
            gps.put_char(0, 0);
            gps.set_graphic_tile(frame[r == 17 ? 5 : 4], false);
        }
}

void draw_category_strip(int32_t top, int32_t W)
{
    const int32_t *pieces = interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE);
    for (int32_t c = W - 24; c <= W - 3; ++c) {
        // The first column takes the left pieces, the last the right ones, and the 20 between
        // repeat the centre.
        const int32_t column = c == W - 24 ? 0 : c == W - 3 ? 2 : 1;
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(top + r, c);
            gps.set_tile_texture(pieces[column * 3 + r]);
        }
    }
}

// Each small button takes four texture slots, so the distance from the first one divided by 4 is
// its kind.
int32_t small_kind(int32_t slot) { return (slot - TS_SMALL_BUTTON) / 4; }

} // namespace

// draw_view_controls repeats these conditions in its own arena and graphics tests, so a change
// here needs the same change there.
bool view_control_shown(view_control control, bool graphics, bool arena)
{
    switch (control) {
    case VIEW_CONTROL_SURFACE:
    case VIEW_CONTROL_DEEPEST:
    case VIEW_CONTROL_HELP: return !arena;
    case VIEW_CONTROL_RAMP_ARROWS:
    case VIEW_CONTROL_ZOOM_IN:
    case VIEW_CONTROL_ZOOM_OUT: return graphics;
    default: return true;
    }
}

int32_t elevation_bar_piece(int32_t row, int32_t rb, int32_t level, int32_t surface)
{
    // The middle row, rb - (rb - 19) / 2, stands for the viewed level, and each row above it for
    // one level higher; v is that level minus the surface. With rb 59 and level and surface both
    // 100, row 39 gives 0 (sky), row 40 gives -1 (ground) and row 41 gives -2 (underground).
    const int16_t v = int16_t(level + (rb - (rb - 19) / 2 - surface - 19) - (row - 19));
    return v >= 0 ? 0 : v == -1 ? 1 : 2;
}

const char *arena_conflict_word(int32_t level, int8_t &fg, bool &bright)
{
    struct wordst {
        const char *text;
        int8_t fg;
        bool bright;
    };
    static const wordst words[7] = {{"Encounter", 7, false}, {"Horseplay", 2, true}, {"Training", 7, true},
                                    {"Brawl", 3, true},      {"Non-lethal", 6, true}, {"Lethal", 4, true},
                                    {"No Quarter", 5, true}};
    // Set before the range check, so a level outside 0 to 6 returns an empty word with a usable
    // colour.
    fg = 7;
    bright = true;
    if (level < 0 || level > 6) return "";
    fg = words[level].fg;
    bright = words[level].bright;
    return words[level].text;
}

void draw_view_controls(int32_t area_right, uint32_t now)
{
    const cornerst k = corner_of_screen();
    const help_popupst &help = game.main_interface.help_popup;
    const uint32_t t = now % 1000;
    draw_minimap_frame(k.W);

    register_corner_help(k.C0, k.C0 + 3, 2, 4, 374, interface_key::D_HOT_KEYS);
    draw_icon(2, k.C0, interface_icon::RECENTER_HOTKEYS);
    if (!k.arena) {
        register_corner_help(k.C0, k.C0 + 3, 5, 7, 375, 0);
        draw_icon(5, k.C0, interface_icon::RECENTER_SURFACE);
        // Flag 0x8 divides topic 3 in two: while it is clear (and 0x4 set) the surface icon is
        // swept, and once it is set the zoom buttons are, never both.
        if (help.open && help.topic == 3 && (help.flags & 0x4) && !(help.flags & 0x8))
            for (int32_t c = 0; c < 4; ++c)
                for (int32_t r = 0; r < 3; ++r)
                    if (in_sweep(c, r, t)) highlight(5 + r, k.C0 + c);
        register_corner_help(k.C0, k.C0 + 3, 8, 10, 376, 0);
        draw_icon(8, k.C0, interface_icon::RECENTER_DEEPEST);
    }
    register_corner_help(k.C2, k.C2 + 1, k.R1, k.R1 + 1, 381, interface_key::D_TOGGLE_FLUID_NUMBERS);
    draw_picture(k.R1, k.C2,
                 d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS) ? TS_LIQUID_NUMBERS_ON : TS_LIQUID_NUMBERS_OFF);
    if (k.graphics) {
        register_corner_help(k.C2, k.C2 + 1, k.R2, k.R2 + 1, 382, interface_key::D_TOGGLE_RAMP_INDICATORS);
        draw_picture(k.R2, k.C2,
                     d_init.display_flag(D_INIT_DISPLAY_SHOW_RAMP_ARROWS) ? TS_RAMP_ARROWS_ON : TS_RAMP_ARROWS_OFF);
        const bool zoom_tutorial = help.open && help.topic == 3 && (help.flags & 0x8);
        register_corner_help(k.C0, k.C0 + 1, k.R1, k.R1 + 1, 383, interface_key::ZOOM_IN);
        // The limits 256 and 64 equal MAP_ZOOM_MAX and MAP_ZOOM_MIN in view_controls.h and have to
        // change with them.
        draw_picture(k.R1, k.C0, gps.map_zoom >= 256 ? TS_ZOOM_IN_OFF : TS_ZOOM_IN_ON);
        register_corner_help(k.C0, k.C0 + 1, k.R2, k.R2 + 1, 384, interface_key::ZOOM_OUT);
        draw_picture(k.R2, k.C0, gps.map_zoom <= 64 ? TS_ZOOM_OUT_OFF : TS_ZOOM_OUT_ON);
        // Both buttons read the same cell windows, so they light in step.
        if (zoom_tutorial)
            for (int32_t row : {k.R1, k.R2})
                for (int32_t c = 0; c < 2; ++c)
                    for (int32_t r = 0; r < 2; ++r)
                        if (in_sweep(c, r, t)) highlight(row + r, k.C0 + c);
    }

    draw_elevation_bar(area_right);
    if (k.arena) draw_arena_status();

    // The small buttons of rows 0 and 1.
    const int32_t x0 = k.W - (k.arena ? 31 : 33);
    const bool halted = keepstead_game_held();
    const bool pause_tutorial = help.open && help.topic == 4 && (help.flags & 0x4) && !(help.flags & 0x8);
    const bool help_tutorial = help.open && (help.topic == 11 || help.topic == 52);
    gps.set_color(7, 0, true);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            gps.set_cursor(r, x0 + 4 + c);
            gps.set_graphic_tile(small_button_cell(small_kind(TS_BUTTON_SETTINGS), c, r), false);
            if (!k.arena) {
                gps.set_cursor(r, x0 + 6 + c);
                gps.set_graphic_tile(small_button_cell(small_kind(TS_BUTTON_HELP), c, r), false);
                if (help_tutorial && t < 500) highlight(r, x0 + 6 + c);
            }
            gps.set_cursor(r, x0 + c);
            gps.set_graphic_tile(
                small_button_cell(small_kind(halted ? TS_BUTTON_PAUSE_ACTIVE : TS_BUTTON_PAUSE_INACTIVE), c, r), false);
            // Lit for the first half of the cycle, over both the pause and the play button.
            if (pause_tutorial && t < 500) highlight(r, x0 + c);
            gps.set_cursor(r, x0 + 2 + c);
            gps.set_graphic_tile(
                small_button_cell(small_kind(halted ? TS_BUTTON_PLAY_INACTIVE : TS_BUTTON_PLAY_ACTIVE), c, r), false);
            if (pause_tutorial && t < 500) highlight(r, x0 + 2 + c);
        }
}

void draw_elevation_bar(int32_t area_right)
{
    const int32_t W = gps.columns, H = gps.rows;
    // The bar fills the last two columns; when the area reaches them it ends three rows higher.
    const int32_t rb = area_right >= W - 2 ? H - 4 : H - 1;
    gps.set_color(7, 0, true);
    // The bar's ends: the six pieces column by column, two columns of three.
    const int32_t *ends = interface_graphic(TS_SCROLLBAR);
    const int32_t corners[4][3] = {{18, W - 2, 0}, {18, W - 1, 3}, {rb, W - 2, 2}, {rb, W - 1, 5}};
    for (const auto &corner : corners) {
        gps.set_cursor(corner[0], corner[1]);
        gps.set_graphic_tile(ends[corner[2]], false);
    }
    int32_t x = cursor.x, y = cursor.y;
    // An x of -30000 means no cursor is placed, so the tile at the view's centre gives the ground
    // level instead.
    if (x == -30000) {
        int32_t width = 0, height = 0;
        get_display_grid_size(width, height);
        x = scrollx + width / 2;
        y = scrolly + height / 2;
    }
    // Keeps the tile on the map before the ground lookup. The inner max holds the upper bound at 0
    // or more, since std::clamp is undefined when it lies below the lower one.
    x = std::clamp(x, 0, std::max(world.map_size_x - 1, 0));
    y = std::clamp(y, 0, std::max(world.map_size_y - 1, 0));
    const int32_t surface = get_ground_level(world, int16_t(x), int16_t(y));
    if (rb >= 20) {
        static const int32_t slots[3] = {TS_SCROLLBAR_SKY, TS_SCROLLBAR_GROUND, TS_SCROLLBAR_UNDERGROUND};
        for (int32_t r = 19; r < rb; ++r) {
            const int32_t *pieces = interface_graphic(slots[elevation_bar_piece(r, rb, scrollz, surface)]);
            gps.set_cursor(r, W - 2);
            gps.set_graphic_tile(pieces[0], false);
            gps.set_cursor(r, W - 1);
            gps.set_graphic_tile(pieces[1], false);
        }
    }
    gps.set_color(7, 0, true);
    // This row belongs to the minimap frame, which writes over it, so the frame has to be drawn
    // first. A scrollz of 50 with region_z 80 prints "Elevation 30".
    gps.set_cursor(16, W - 18);
    gps.print_string("Elevation " + std::to_string(scrollz + world.region_z - 100));
}

void draw_arena_status()
{
    if (gametype != 4) return;
    const int32_t W = gps.columns;
    // Covers rows 18 to 20, and the second strip rows 21 to 23; both stop at column W - 3, beside
    // the elevation bar.
    draw_category_strip(18, W);
    gps.set_color(7, 0, true);
    gps.set_cursor(19, W - 23);
    gps.print_string("Conflict Level");
    int8_t fg = 7;
    bool bright = true;
    const std::string word = arena_conflict_word(world.arena_conflict_level, fg, bright);
    if (!word.empty()) {
        gps.set_color(fg, 0, bright);
        gps.set_cursor(20, W - 23);
        gps.print_string(word);
    }
    draw_category_strip(21, W);
    gps.set_color(7, 0, true);
    gps.set_cursor(22, W - 23);
    // Only the lowest bit of arena_morale decides the word, so a value of 2 shows "Off".
    gps.print_string(std::string("Morale/Fear ") + ((world.arena_morale & 1) ? "On" : "Off"));
}
