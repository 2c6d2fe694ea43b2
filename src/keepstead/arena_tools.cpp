/*
 * Runs the arena's own tools: the bottom bar, the fluid brush, tree planting, and the conflict and
 * morale settings. arena_tools_link handles a frame's input in a fixed order, with the bar first,
 * then leaving a tool, then the active tool on the map, so that a click on a button does not also
 * act on the tile behind it. The active tool is the interface's main_mode, with 10 for creatures,
 * 11 for trees and 12 to 16 for fluids. Handlers mark input as used by clearing the mouse flag or
 * the key set, and draw_arena_toolbar repeats the bar's geometry for its help texts.
 */
#include "keepstead/arena_tools.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/arena_creatures.h"
#include "keepstead/game.h"
#include "keepstead/toolbars.h"
#include "render/screen.h"
#include "units/activity.h"
#include "defs/material/material_registry.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/map_input.h"
#include "defs/world_raws.h"
#include "world/environment.h"
#include "world/plant.h"
#include "world/tree_growth.h"
#include "world/tree_tiles.h"
#include "world/map_block.h"
#include "world/tile_operations.h"
#include "world/world.h"

namespace {

constexpr int32_t SOUND_LEAVE_ARENA_TOOL = 9002;

// Both ends count as inside, so a button given as x1 to x1 + 3 is four cells wide.
bool mouse_in(const main_input_framest &frame, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return frame.mouse_col >= x1 && frame.mouse_col <= x2 && frame.mouse_row >= y1 && frame.mouse_row <= y2;
}

// A button of the arena bar: a click on its cells (tested first) or its key.
bool arena_button(const main_input_framest &frame, ui_key_set &keys, int32_t x1, int32_t x2, int32_t key)
{
    if (enabler.mouse_left_click && mouse_in(frame, x1, x2, frame.grid_rows - 3, frame.grid_rows - 1)) {
        enabler.mouse_left_click = false;
        return true;
    }
    if (keys.count(key)) {
        // Drops every key of the frame, not just this one, so nothing later reacts to the same
        // input.
        keys.clear();
        return true;
    }
    return false;
}

void toggle_panel(interface_panelst &panel)
{
    panel.open = panel.open ? 0 : 1;
    gps.request_redraw(2);
}

// The modes are, in order, water, magma, snow, mud and removal. The key table, the button row and
// the captions below all rely on this order.
bool is_fluid_tool(int32_t mode) { return mode >= 12 && mode <= 16; }

} // namespace

// Puts the bar 24 columns left of the middle but at least 12 from the left edge. An area of 0 to
// 99 gives 49 - 24 = 25; an area of 0 to 60 would give 6 and gets 12 instead.
int32_t arena_toolbar_start(int32_t left, int32_t right)
{
    const int32_t start = (left + right) / 2 - 24;
    return start - left < 12 ? left + 12 : start;
}

// Sets the level on every opponent entry of the conflicts already under way, so that a new setting
// takes hold at once.
void apply_arena_conflict_level(worldst &world, int32_t level)
{
    for (activity_entryst *activity : world.activities) {
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *event : activity->events) {
            // The type test is what makes the cast below valid; events with flag bit 0 set are
            // left as they are.
            if (event->get_type() != ACTIVITY_EVENT_CONFLICT || (event->flags & 1)) continue;
            for (conflict_sidest *side : static_cast<activity_event_conflictst *>(event)->sides)
                for (conflict_opponentst *opponent : side->opponents)
                    opponent->level = level;
        }
    }
}

bool tiletype_accepts_spatter(int32_t t)
{
    // Both ends of each pair are included, and a lone type is written as a pair of equal numbers.
    // Type 24 falls between the first two pairs and is refused.
    static const int32_t ranges[][2] = {
        {7, 23},    {25, 27},   {31, 31},   {33, 34},   {36, 41},   {43, 64},   {66, 66},   {68, 69},
        {77, 78},   {84, 88},   {91, 91},   {94, 94},   {107, 131}, {134, 134}, {147, 171}, {175, 184},
        {218, 227}, {229, 241}, {254, 258}, {332, 355}, {377, 380}, {383, 386}, {388, 412}, {437, 445},
        {473, 479}, {489, 489}, {511, 694}};
    for (const auto &range : ranges)
        if (t >= range[0] && t <= range[1]) return true;
    return false;
}

// Applies one fluid mode to one tile. A position without a map block is ignored, so callers may
// pass tiles that have none.
void apply_arena_fluid(worldst &w, int32_t mode, int16_t x, int16_t y, int16_t z)
{
    map_blockst *block = w.get_map_block(x, y, z);
    if (!block) return;
    switch (mode) {
    case 12:
    case 13:
        // Sets the tile to depth 7 in one step rather than adding to what is there.
        if (tile_can_hold_liquid(w, x, y, z)) map_block_update_tile(w, x, y, z, 7, mode == 13 ? LIQUID_MAGMA : LIQUID_WATER);
        return;
    case 14:
    case 15: {
        const int32_t t = w.get_tiletype(x, y, z);
        if (!tiletype_accepts_spatter(t)) return;
        // These four types pass the range test above but are refused while there is water on the
        // level below.
        if (t >= 377 && t <= 380 && w.get_water_level(x, y, int16_t(z - 1)) != 0) return;
        // Snow and mud are laid only where no liquid stands.
        if (map_get_liquid_depth(w, x, y, z) != 0) return;
        if (mode == 14) add_spatter_capped(w, x, y, z, MATERIAL_TYPE_WATER, -1, 3, 100, false);
        else add_spatter_capped(w, x, y, z, MATERIAL_TYPE_MUD, -1, 0, 100, false);
        return;
    }
    case 16:
        // Removal takes the liquid down to depth 0 first, then cleans off the spatter.
        map_block_update_tile(w, x, y, z, 0, LIQUID_WATER);
        // The block wants coordinates within its 16 by 16 tiles: x of 35 becomes 3.
        block->clean_tile_spatter(int16_t(x & 15), int16_t(y & 15));
        return;
    default: return;
    }
}

void paint_arena_fluid_box(worldst &w, int32_t mode, int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by,
                           int32_t bz)
{
    // The corners may come in any order and both are included, so 5 and 3 cover 3, 4 and 5.
    // Corners on different levels paint all the levels between them as well.
    for (int32_t tz = std::min(az, bz); tz <= std::max(az, bz); ++tz)
        for (int32_t tx = std::min(ax, bx); tx <= std::max(ax, bx); ++tx)
            for (int32_t ty = std::min(ay, by); ty <= std::max(ay, by); ++ty)
                apply_arena_fluid(w, mode, int16_t(tx), int16_t(ty), int16_t(tz));
}

// Paints one tile, or a rectangle in two steps. In rectangle mode the first press only stores a
// corner; the second press supplies the other corner and paints the box between them. When
// keyboard and mouse both finish in one frame, the mouse's values are the ones left standing.
bool arena_fluid_tool(ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const bool rectangle = gi.paint_rectangle_mode != 0;
    // The target and, for a rectangle, its other corner; the keyboard and the
    // mouse each keep their own first corner.
    int32_t x = -30000, y = -30000;
    map_cursorst second;
    if (d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR) && keys.count(interface_key::SELECT)) {
        keys.clear();
        if (rectangle && keyboard_selection_start.x == -30000) {
            // The level is stored with the corner, so the view may move to another level before
            // the second press.
            keyboard_selection_start = map_cursorst{cursor.x, cursor.y, scrollz};
        } else {
            x = cursor.x;
            y = cursor.y;
            second = keyboard_selection_start;
        }
    }
    int32_t mx = 0, my = 0, mz = 0;
    if (map_tile_under_mouse(mx, my, mz) && enabler.mouse_left_click) {
        // A single tile is painted again every frame the button stays down.
        if (rectangle) enabler.mouse_left_click = false;
        if (rectangle && point.x == -30000) {
            point = map_cursorst{mx, my, scrollz};
        } else {
            x = mx;
            y = my;
            second = point;
        }
    }
    // Also reached when this frame only stored a first corner: nothing has been painted yet, so
    // the result is false.
    if (x == -30000) return false;
    if (!rectangle)
        apply_arena_fluid(world, gi.main_mode, int16_t(x), int16_t(y), int16_t(scrollz));
    else
        paint_arena_fluid_box(world, gi.main_mode, second.x, second.y, second.z, x, y, scrollz);
    gi.clear_selection_anchor();
    return true;
}

plantst *plant_arena_tree(worldst &w, const plant_rawst *kind, int32_t age_years, int16_t x, int16_t y, int16_t z)
{
    const std::vector<plant_rawst *> &plants = w.raws.plants.plants;
    // Searches by pointer, so `kind` must be the very object held in the plant definitions. Its
    // place in that list becomes the plant's material number below.
    const auto found = std::find(plants.begin(), plants.end(), kind);
    if (!kind || found == plants.end()) return nullptr;
    if (x < 0 || y < 0 || z < 0 || x >= w.map_size_x || y >= w.map_size_y || z >= w.map_size_z) return nullptr;
    // The tree stands on a dry tile.
    if (w.get_map_block(x, y, z)) map_block_update_tile(w, x, y, z, 0, LIQUID_WATER);
    plantst &plant = *new_plant(w);
    plant.kind = 0;
    plant.flags = 0;
    // Age is kept in units of 40320 to the year: 5 years become 201600, and the division before
    // growing turns them back into 5.
    plant.age = age_years * 40320;
    plant.material = int16_t(found - plants.begin());
    plant.pos.x = x, plant.pos.y = y, plant.pos.z = z;
    init_new_plant(plant);
    add_plant_to_map(w, plant);

    constexpr int32_t SIZE = 9, HALF = SIZE / 2;
    auto body = std::make_unique<plant_tree_bodyst>();
    // At most ten levels, fewer near the top of the map: with three levels left the tree gets
    // three. The bounds check above ensures at least one, so levels[0] exists.
    body->level_count = std::min(10, w.map_size_z - z);
    body->width = body->height = SIZE;
    body->levels.assign(size_t(body->level_count), std::vector<uint16_t>(size_t(SIZE * SIZE), 0));
    // Cells are numbered x + SIZE * y, which puts the centre of the 9 by 9 grid at 4 + 9 * 4 = 40.
    body->levels[0][size_t(HALF + SIZE * HALF)] = TREE_CELL_TRUNK;
    // On every level the trunk starts as the single centre cell, with its lower and upper bounds
    // equal.
    for (auto *list : {&body->trunk_x1, &body->trunk_x2, &body->trunk_y1, &body->trunk_y2})
        list->assign(size_t(body->level_count), int16_t(HALF));
    body->root_level_count = 1;
    body->roots.assign(1, std::vector<uint8_t>(size_t(SIZE * SIZE), 0));
    // The plant must own the body before the next calls, which are given only the plant. `body` is
    // empty from here on.
    plant.tree = std::move(body);
    // A tree of age 0 is still grown as one year old.
    grow_tree_body(w, plant, std::max(1, plant.age / 40320));
    place_tree_tiles(w, plant);
    return &plant;
}

bool arena_tool_target(ui_key_set &keys, int32_t &x, int32_t &y)
{
    // -30000 stands for no target and is what the final test looks for. If the select key and a
    // click arrive in the same frame, both are used up and the mouse's tile is returned.
    x = y = -30000;
    if (d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR) && keys.count(interface_key::SELECT)) {
        keys.clear();
        x = cursor.x;
        y = cursor.y;
    }
    int32_t mx = 0, my = 0, mz = 0;
    // The mouse wins over the cursor.
    if (map_tile_under_mouse(mx, my, mz) && enabler.mouse_left_click) {
        enabler.mouse_left_click = false;
        x = mx;
        y = my;
    }
    return x != -30000;
}

bool arena_tree_tool(ui_key_set &keys)
{
    const arena_tree_panelst &panel = game.main_interface.arena_tree_panel;
    int32_t x = -30000, y = -30000;
    if (!arena_tool_target(keys, x, y)) return false;
    // False also when the panel has no plant chosen, since a null kind is refused by
    // plant_arena_tree.
    return plant_arena_tree(world, panel.plant, panel.age, int16_t(x), int16_t(y), int16_t(scrollz)) != nullptr;
}

main_input_result arena_conflict_link(main_input_framest &frame, ui_key_set &keys)
{
    // A reference, so each step below changes the world's own setting.
    int32_t &level = world.arena_conflict_level;
    bool changed = false;
    const int32_t x1 = frame.grid_cols - 24, x2 = frame.grid_cols - 3;
    if (mouse_in(frame, x1, x2, 18, 20) && enabler.mouse_in_grid) {
        if (enabler.mouse_left_click) {
            enabler.mouse_left_click = false;
            // Adding 6 modulo 7 steps back by one without going negative: 3 becomes 2 and 0 wraps
            // round to 6. The right button steps forward, from 6 to 0.
            level = (level + 6) % 7;
            changed = true;
        }
        if (enabler.mouse_right_click) {
            enabler.mouse_right_click = false;
            level = (level + 1) % 7;
            changed = true;
        }
    }
    if (keys.count(interface_key::ARENA_CONFLICT_STATE_1)) {
        keys.clear();
        level = (level + 6) % 7;
        changed = true;
    } else if (keys.count(interface_key::ARENA_CONFLICT_STATE_2)) {
        keys.clear();
        level = (level + 1) % 7;
        changed = true;
    }
    if (changed) {
        // The changed setting is also written into the conflicts already running.
        apply_arena_conflict_level(world, level);
        return MAIN_INPUT_DONE_STEP;
    }
    if (enabler.mouse_in_grid && enabler.mouse_left_click && mouse_in(frame, x1, x2, 21, 23)) {
        enabler.mouse_left_click = false;
        // Flips the lowest bit, so each press switches between the two states.
        world.arena_morale ^= 1;
        return MAIN_INPUT_DONE_STEP;
    }
    if (keys.count(interface_key::ARENA_MORALE)) {
        keys.clear();
        world.arena_morale ^= 1;
        return MAIN_INPUT_DONE_STEP;
    }
    return MAIN_INPUT_GO_ON;
}

main_input_result arena_tools_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t m = arena_toolbar_start(frame.left_col, frame.right_col);
    if (arena_button(frame, keys, m, m + 3, interface_key::ARENA_CREATE_CREATURE)) {
        toggle_panel(gi.arena_creature_panel);
        return MAIN_INPUT_DONE;
    }
    if (arena_button(frame, keys, m + 5, m + 8, interface_key::ARENA_FLUIDS)) {
        // Read before cancel_main_mode, which may reset the mode. Pressing the button while a
        // fluid tool is active therefore switches it off, and otherwise water is chosen.
        const bool active = is_fluid_tool(gi.main_mode);
        keys.clear();
        cancel_main_mode();
        if (!active) gi.main_mode = 12;
        return MAIN_INPUT_DONE;
    }
    if (arena_button(frame, keys, m + 9, m + 12, interface_key::ARENA_CREATE_TREE)) {
        toggle_panel(gi.arena_tree_panel);
        return MAIN_INPUT_DONE;
    }
    if (arena_button(frame, keys, m + 14, m + 17, interface_key::ARENA_WEATHER)) {
        toggle_panel(gi.arena_weather_panel);
        return MAIN_INPUT_DONE;
    }
    if (frame.leave_pressed(keys)) {
        dispatchSoundEvent(SOUND_LEAVE_ARENA_TOOL);
        // Only an active arena tool uses up the leave input; in other modes it stays for the
        // handlers that follow.
        if (gi.main_mode >= 10 && gi.main_mode <= 16) {
            enabler.mouse_right_click = false;
            keys.clear();
            cancel_main_mode();
            return MAIN_INPUT_DONE;
        }
    }
    if (is_fluid_tool(gi.main_mode) && !frame.over_top_toolbar_strip()) {
        static const int32_t fluid_keys[] = {interface_key::ARENA_FLUIDS_WATER, interface_key::ARENA_FLUIDS_MAGMA,
                                             interface_key::ARENA_FLUIDS_SNOW, interface_key::ARENA_FLUIDS_MUD,
                                             interface_key::ARENA_FLUIDS_REMOVE};
        for (int32_t i = 0; i < 5; ++i)
            if (keys.count(fluid_keys[i])) {
                keys.clear();
                gi.main_mode = 12 + i;
                return MAIN_INPUT_DONE_STEP;
            }
        if (enabler.mouse_in_grid && enabler.mouse_left_click) {
            const int32_t f = m + 5;
            // Five fluid buttons stand 4 columns apart, then one more column separates the two
            // shape buttons. With f at 20 the left edges are 20, 24, 28, 32, 36, 41 and 45. Index
            // 5 turns rectangle painting on and 6 turns it off.
            const int32_t lefts[] = {f, f + 4, f + 8, f + 12, f + 16, f + 21, f + 25};
            for (int32_t i = 0; i < 7; ++i)
                if (mouse_in(frame, lefts[i], lefts[i] + 3, frame.grid_rows - 6, frame.grid_rows - 4)) {
                    enabler.mouse_left_click = false;
                    if (i < 5) gi.main_mode = 12 + i;
                    else gi.paint_rectangle_mode = i == 5 ? 1 : 0;
                    // Leaves before the brush is reached, so choosing a button does not paint the
                    // tile under it.
                    return MAIN_INPUT_DONE_STEP;
                }
        }
    }
    if (gi.main_mode == 10 && !frame.over_top_toolbar_strip() && arena_creature_tool(keys)) return MAIN_INPUT_DONE_STEP;
    if (is_fluid_tool(gi.main_mode) && !frame.over_top_toolbar_strip() && arena_fluid_tool(keys))
        return MAIN_INPUT_DONE_STEP;
    // Planting lets the rest of the input go on.
    if (gi.main_mode == 11 && !frame.over_top_toolbar_strip()) arena_tree_tool(keys);
    // Remembered because the code below must know whether to use up the click or the keys.
    const bool units_click = enabler.mouse_left_click && mouse_in(frame, frame.left_col, frame.left_col + 3,
                                                                  frame.grid_rows - 3, frame.grid_rows - 1);
    if (units_click || (!frame.tool_keys_active && keys.count(interface_key::D_UNITLIST))) {
        if (units_click) enabler.mouse_left_click = false;
        else keys.clear();
        open_info_window_tab(0);
        return MAIN_INPUT_DONE;
    }
    return MAIN_INPUT_GO_ON;
}

void draw_arena_toolbar(int32_t area_left, int32_t area_right, int32_t mouse_col, int32_t mouse_row)
{
    game_interfacest &gi = game.main_interface;
    const int32_t h = gps.rows;
    const int32_t mid = (area_left + area_right) / 2;
    // The same start as in arena_toolbar_start, since mid - 24 - left < 12 means mid - left < 36.
    // Change both together, or the help areas no longer lie over the buttons.
    const int32_t a = mid - area_left < 36 ? area_left + 12 : mid - 24;
    const bool fluid_tool = is_fluid_tool(gi.main_mode);
    struct helpst {
        int32_t column, entry, hotkey;
    };
    // An entry of -1 leaves out the fluid button's help while a fluid tool is active; the five
    // buttons above it then get their own.
    const helpst bar[] = {{a, 492, interface_key::ARENA_CREATE_CREATURE},
                          {a + 5, fluid_tool ? -1 : 493, interface_key::ARENA_FLUIDS},
                          {a + 9, 499, interface_key::ARENA_CREATE_TREE},
                          {a + 14, 500, interface_key::ARENA_WEATHER}};
    for (const helpst &b : bar)
        if (b.entry != -1)
            register_button_help(gi, mouse_col, mouse_row, b.column, b.column + 3, h - 3, h - 1, b.entry, b.column,
                                 h - 5, PANEL_GUARD_NONE, b.hotkey);
    if (fluid_tool)
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t c = a + 5 + 4 * i;
            // Counts help entries 494 to 498 and hotkeys up from water, so the key ids must be
            // consecutive in the order of the modes.
            register_button_help(gi, mouse_col, mouse_row, c, c + 3, h - 6, h - 4, 494 + i, c, h - 8, PANEL_GUARD_NONE,
                                 interface_key::ARENA_FLUIDS_WATER + i);
        }
    register_button_help(gi, mouse_col, mouse_row, area_left, area_left + 3, h - 3, h - 1, 189, area_left, h - 5,
                         PANEL_GUARD_NONE, interface_key::D_UNITLIST);
    // Also guards the table below, where mode 10 reads names[0] and mode 16 reads names[6].
    if (gi.main_mode < 10 || gi.main_mode > 16) return;
    static const char *const names[] = {"Placing creatures", "Placing trees",   "Adding water",
                                        "Adding magma",      "Adding snow",     "Adding mud",
                                        "Removing fluids and spatter"};
    // Creature and tree placing get a box two rows taller to hold the extra line on how to stop.
    const bool placing = gi.main_mode <= 11;
    draw_panel_box(8, placing ? 12 : 10, area_left + 8, area_left + 63);
    gps.set_color(7, 0, true);
    gps.set_cursor(9, area_left + 10);
    gps.print_string(names[gi.main_mode - 10]);
    if (placing) {
        gps.set_cursor(11, area_left + 10);
        gps.print_string("Right click when done");
    }
}
