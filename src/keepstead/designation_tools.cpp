/*
 * Turns clicks and keys into designations on the map. designation_options_link lays out the active
 * tool's row of buttons and changes the tool, paint mode, priority or traffic costs;
 * designate_on_map_link reads those settings from game.main_interface and marks tiles. A handled
 * click is consumed by clearing enabler.mouse_left_click, a handled key by emptying the key set.
 * Tools that take two corners keep the first between frames, in point for the mouse and
 * keyboard_selection_start for the keyboard, with x at -30000 while none is set. Tracks go through
 * find_track_path and designate_track_route, other tools through designate_box.
 */
#include "keepstead/designation_tools.h"

#include <algorithm>
#include <functional>

#include "core/enabler.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/designate_box.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/toolbars.h"
#include "render/screen.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/path_astar.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t OCC_BLUEPRINT_MARK = 0x1000000;  // occupancy bit 24

// These two tools take two corners whatever the paint mode is, so their rows leave out the
// rectangle and free draw buttons.
constexpr int32_t TOOL_STAIRS = 3;
constexpr int32_t TOOL_TRACK = 10;

// One button of the option row: its column, its key (0 none) and what it does.
struct option_buttonst {
    int32_t column;
    int32_t key;
    std::function<void()> act;
};

struct option_rowst {
    const main_input_framest &frame;
    ui_key_set &keys;
    int32_t top, bottom;

    // A button is four columns wide with both ends included: one at column 20 takes 20 to 23.
    // Buttons set 4 apart therefore touch without overlapping.
    bool clicked(int32_t column) const
    {
        return enabler.mouse_left_click && frame.mouse_col >= column && frame.mouse_col <= column + 3 &&
               frame.mouse_row >= top && frame.mouse_row <= bottom;
    }
    // Click first, then key; true when the button acted.
    bool offer(const option_buttonst &button) const
    {
        if (clicked(button.column)) {
            enabler.mouse_left_click = false;
            // A click also clears the selection anchor, while the key branch below leaves a first
            // corner as it is.
            game.main_interface.clear_selection_anchor();
        } else if (button.key != 0 && keys.count(button.key)) {
            // The whole set is emptied, not just this key, so nothing that looks at the keys
            // afterwards acts on another one from the same frame.
            keys.clear();
        } else {
            return false;
        }
        button.act();
        gps.request_redraw(2);
        return true;
    }
};

// Both values are in columns, the offset counted from the toolbar anchor. The width leaves room
// for the open advanced options: for digging the last button starts at 36 + 28 + 32 + 8 = 104 and
// ends at 107, within 112.
struct group_layoutst {
    int32_t toolbar_offset;
    int32_t width;  // -1: not clamped
};

const group_layoutst &layout_of(designation_group group)
{
    // The group's value is the index, so these entries must keep the order of the enumeration. The
    // index is not checked; designation_options_link turns DESIGNATION_GROUP_NONE away before it
    // asks for a layout.
    static const group_layoutst layouts[] = {
        {0, 112}, {4, 76}, {8, 76}, {12, 88}, {47, 48}, {42, 80}, {16, -1},
    };
    return layouts[size_t(group)];
}

// The blueprint conversion tools of a group: blueprints to active, active to
// blueprints.
void blueprint_tools(designation_group group, int32_t &to_active, int32_t &to_blueprint)
{
    // The two tools of a pair are consecutive, so digging gives 23 and 24. Any group not named
    // here falls to 29, the smoothing pair; the options row returns before this call for item
    // marks, traffic and erasing.
    const int32_t base = group == DESIGNATION_GROUP_DIG      ? 23
                         : group == DESIGNATION_GROUP_CHOP   ? 25
                         : group == DESIGNATION_GROUP_GATHER ? 27
                                                             : 29;
    to_active = base;
    to_blueprint = base + 1;
}

void set_tool(int32_t tool) { game.main_interface.designation_tool = tool; }

// The slider drag of the traffic cost panel; true while a slider is held
// (the rest of the row is then not looked at this frame).
bool drag_traffic_cost(const main_input_framest &frame, int32_t toggle)
{
    game_interfacest &gi = game.main_interface;
    uint8_t *dragging = gi.traffic_cost_dragging;
    if (!(dragging[0] || dragging[1] || dragging[2] || dragging[3])) return false;
    if (!enabler.mouse_left_held) {
        // The frame of the release ends the drag without reading the mouse, so the cost keeps the
        // value from the last frame the button was held. It still returns true, and the row's
        // buttons are passed over once more.
        for (int32_t k = 0; k < 4; ++k) dragging[k] = 0;
        return true;
    }
    // The slider's bounds are counted from the toggle, 32 columns past the
    // row start the shared slider rule takes.
    const int32_t value = traffic_slider_value(frame.mouse_px, toggle - 32, gps.tile_width);
    for (int32_t k = 0; k < 4; ++k) {
        // Writing only on a change keeps a slider that is held still from asking for a redraw
        // every frame.
        if (!dragging[k] || plotinfo.path_cost[k] == value) continue;
        plotinfo.path_cost[k] = value;
        gps.request_redraw(2);
    }
    return true;
}

bool traffic_cost_panel(const main_input_framest &frame, int32_t toggle)
{
    game_interfacest &gi = game.main_interface;
    if (!enabler.mouse_left_click) return false;
    const int32_t H = frame.grid_rows;
    // Each cost has a band of three rows: with H = 60 they are 45 to 47, 48 to 50, 51 to 53 and 54
    // to 56. The last band shares its rows with the options row, whose buttons are offered first.
    for (int32_t i = 0; i < 4; ++i) {
        if (frame.mouse_row < H - 15 + 3 * i || frame.mouse_row > H - 13 + 3 * i) continue;
        if (frame.mouse_col >= toggle + 12 && frame.mouse_col <= toggle + 37) {
            // Clearing all four flags first leaves one slider held at most. The cost does not
            // change here; drag_traffic_cost sets it on the following frames while the button
            // stays down.
            for (int32_t k = 0; k < 4; ++k) gi.traffic_cost_dragging[k] = 0;
            gi.traffic_cost_dragging[i] = 1;
        } else if (frame.mouse_col >= toggle + 38 && frame.mouse_col <= toggle + 43) {
            gi.traffic_cost_editing[i] = gi.traffic_cost_editing[i] ? 0 : 1;
            // Opening the field starts from an empty entry; closing it leaves the typed text
            // alone.
            if (gi.traffic_cost_editing[i]) gi.traffic_cost_entry[i].clear();
        } else {
            continue;
        }
        enabler.mouse_left_click = false;
        gi.clear_selection_anchor();
        gps.request_redraw(2);
        return true;
    }
    return false;
}

}  // namespace

void stairs_tutorial_step()
{
    help_popupst &help = game.main_interface.help_popup;
    // The flag bit makes this a one-time step: once it is set, later first corners for stairs
    // neither change the help nor ask for a redraw.
    if (help.open && help.topic == 4 && !(help.flags & 0x4)) {
        help.flags |= 0x4;
        gps.request_redraw(2);
    }
}

namespace {

void apply_box(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2)
{
    point.x = x1;
    point.y = y1;
    point.z = z1;
    designate_box(x1, y1, z1, x2, y2, z2);
    game.main_interface.clear_selection_anchor();
}

// A track from the first corner to the second: true when a route of two or
// more tiles was found and designated.
bool carve_track(std::vector<int16_t> &xs, std::vector<int16_t> &ys, std::vector<int16_t> &zs, int16_t (&ends)[6],
                 const map_cursorst &from, int32_t x, int32_t y, int32_t z)
{
    const int16_t route_ends[6] = {int16_t(from.x), int16_t(from.y), int16_t(from.z),
                                   int16_t(x),      int16_t(y),      int16_t(z)};
    // The ends are recorded before the search, so they describe the latest attempt even when no
    // route comes out of it.
    std::copy(route_ends, route_ends + 6, ends);
    xs.clear();
    ys.clear();
    zs.clear();
    const map_posst start{route_ends[0], route_ends[1], route_ends[2]};
    const map_posst goal{route_ends[3], route_ends[4], route_ends[5]};
    find_track_path(world, xs, ys, zs, start, goal);
    // The three lists are parallel, one entry per tile, and a single tile has no neighbour to
    // connect to. Returning here keeps the first corner, so another second corner can be tried.
    if (xs.size() < 2 || ys.size() != xs.size() || zs.size() != xs.size()) return false;
    designate_track_route(world, xs, ys, zs);
    game.main_interface.clear_selection_anchor();
    return true;
}

void start_route(std::vector<int16_t> &xs, std::vector<int16_t> &ys, std::vector<int16_t> &zs, int16_t (&ends)[6])
{
    xs.clear();
    ys.clear();
    zs.clear();
    // The same value that marks an unset corner marks the ends of a route not yet searched.
    std::fill(ends, ends + 6, int16_t(-30000));
}

void designate_track_tile(worldst &w, int16_t x, int16_t y, int16_t z, uint32_t mask)
{
    // Directions the tile's type already has are dropped. If nothing is left, or all that is left
    // is already designated, the tile keeps its present priority and blueprint mark.
    mask &= ~tiletype_track_directions(w.get_tiletype(x, y, z));
    if (mask == 0 || (w.get_occupancy(x, y, z) & mask) == mask) return;
    // Hidden tiles are skipped one by one, so a route that crosses them is still designated on its
    // other tiles.
    if (get_tile_designation(w, x, y, z) & DESIG_HIDDEN) return;
    const game_interfacest &gi = game.main_interface;
    set_occupancy_flags(w, x, y, z, mask);
    map_clear_designation_bits(w, x, y, z, DESIG_SMOOTH);
    map_clear_designation_bits(w, x, y, z, DESIG_ENGRAVE);
    if (gi.blueprint_mode) {
        // The low four bits give the place inside a 16 by 16 block: x = 37 is column 5 of its
        // block.
        if (map_blockst *block = w.get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] |= OCC_BLUEPRINT_MARK;
    } else {
        w.clear_occupancy_bits(x, y, z, OCC_BLUEPRINT_MARK);
    }
    set_designation_priority(w, x, y, z, gi.designation_priority);
}

}  // namespace

// The conversion tools 23 to 30 belong to the group they convert, so that group's row stays up
// while one is active. Tools 13 and 22 and values outside 0 to 35 have no group.
designation_group group_of_designation_tool(int32_t tool)
{
    if ((tool >= 0 && tool <= 6) || tool == 23 || tool == 24) return DESIGNATION_GROUP_DIG;
    if (tool == 7 || tool == 25 || tool == 26) return DESIGNATION_GROUP_CHOP;
    if (tool == 8 || tool == 27 || tool == 28) return DESIGNATION_GROUP_GATHER;
    if ((tool >= 9 && tool <= 12) || tool == 29 || tool == 30) return DESIGNATION_GROUP_SMOOTH;
    if (tool >= 14 && tool <= 21) return DESIGNATION_GROUP_ITEMS;
    if (tool >= 31 && tool <= 34) return DESIGNATION_GROUP_TRAFFIC;
    if (tool == 35) return DESIGNATION_GROUP_ERASE;
    return DESIGNATION_GROUP_NONE;
}

int32_t designation_row_start(designation_group group, int32_t left, int32_t right)
{
    const group_layoutst &layout = layout_of(group);
    int32_t x0 = toolbar_anchor(left, right) + layout.toolbar_offset;
    if (layout.width < 0) return x0;
    // A row that would run past the right edge is moved left: starting at 50 with width 112 and
    // right = 120, it goes to 8. If the area is narrower than the row, the left edge wins and the
    // row runs over on the right. A width of -1 has returned before either step.
    if (x0 + layout.width > right) x0 = right - layout.width;
    return std::max(x0, left);
}

// The column must agree with the buttons designation_options_link places before it. Track has no
// rectangle pair, so its toggle moves from 32 to 20; stairs leave the pair's space empty and keep
// 36. A result of -1 means the group has no advanced options.
int32_t designation_toggle_column(int32_t tool, int32_t row_start)
{
    switch (group_of_designation_tool(tool)) {
    case DESIGNATION_GROUP_DIG: return row_start + 36;
    case DESIGNATION_GROUP_CHOP:
    case DESIGNATION_GROUP_GATHER: return row_start + 20;
    case DESIGNATION_GROUP_SMOOTH: return row_start + (tool == TOOL_TRACK ? 20 : 32);
    case DESIGNATION_GROUP_TRAFFIC: return row_start + 32;
    default: return -1;
    }
}

// Offers the basic buttons first, then those of the advanced part if it is open, and stops at the
// first that acts. Tool and group are read once at the top, so a change of tool shows in the row
// from the next call.
main_input_result designation_options_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t tool = gi.designation_tool;
    const designation_group group = group_of_designation_tool(tool);
    if (group == DESIGNATION_GROUP_NONE) return MAIN_INPUT_GO_ON;
    const int32_t x0 = designation_row_start(group, frame.left_col, frame.right_col);
    const int32_t toggle = designation_toggle_column(tool, x0);
    // This comes before the buttons so that a drag that wanders over them does not press them.
    if (group == DESIGNATION_GROUP_TRAFFIC && drag_traffic_cost(frame, toggle)) return MAIN_INPUT_GO_ON;

    const option_rowst row{frame, keys, frame.grid_rows - 6, frame.grid_rows - 4};
    std::vector<option_buttonst> buttons;
    auto tool_button = [&](int32_t offset, int32_t to, int32_t key) {
        // The tool number is captured by value because the action runs after this helper has
        // returned.
        buttons.push_back({x0 + offset, key, [to] { set_tool(to); }});
    };
    auto rectangle_pair = [&](int32_t offset) {
        buttons.push_back({x0 + offset, interface_key::DESIGNATE_RECTANGLE,
                           [] { game.main_interface.paint_rectangle_mode = 1; }});
        buttons.push_back({x0 + offset + 4, interface_key::DESIGNATE_FREE_DRAW,
                           [] { game.main_interface.paint_rectangle_mode = 0; }});
    };
    switch (group) {
    case DESIGNATION_GROUP_DIG:
        tool_button(0, 0, interface_key::DESIGNATE_DIG);
        tool_button(4, 3, interface_key::DESIGNATE_STAIR_UPDOWN);
        tool_button(8, 5, interface_key::DESIGNATE_RAMP);
        tool_button(12, 6, interface_key::DESIGNATE_CHANNEL);
        tool_button(16, 1, interface_key::DESIGNATE_DIG_REMOVE_STAIRS_RAMPS);
        if (tool != TOOL_STAIRS) rectangle_pair(24);
        break;
    case DESIGNATION_GROUP_CHOP:
        tool_button(0, 7, interface_key::DESIGNATE_CHOP);
        rectangle_pair(8);
        break;
    case DESIGNATION_GROUP_GATHER:
        tool_button(0, 8, interface_key::DESIGNATE_PLANTS);
        rectangle_pair(8);
        break;
    case DESIGNATION_GROUP_SMOOTH:
        tool_button(0, 9, interface_key::DESIGNATE_SMOOTH);
        tool_button(4, 11, interface_key::DESIGNATE_ENGRAVE);
        tool_button(8, 10, interface_key::DESIGNATE_TRACK);
        tool_button(12, 12, interface_key::DESIGNATE_FORTIFY);
        if (tool != TOOL_TRACK) rectangle_pair(20);
        break;
    case DESIGNATION_GROUP_ITEMS: {
        static const int32_t tools[8][2] = {
            {14, interface_key::DESIGNATE_CLAIM}, {15, interface_key::DESIGNATE_UNCLAIM},
            {18, interface_key::DESIGNATE_DUMP},  {19, interface_key::DESIGNATE_NO_DUMP},
            {16, interface_key::DESIGNATE_MELT},  {17, interface_key::DESIGNATE_NO_MELT},
            {21, interface_key::DESIGNATE_NO_HIDE}, {20, interface_key::DESIGNATE_HIDE},
        };
        for (int32_t i = 0; i < 8; ++i) tool_button(4 * i, tools[i][0], tools[i][1]);
        rectangle_pair(36);
        break;
    }
    case DESIGNATION_GROUP_TRAFFIC:
        tool_button(0, 31, interface_key::DESIGNATE_TRAFFIC_HIGH);
        tool_button(4, 32, interface_key::DESIGNATE_TRAFFIC_NORMAL);
        tool_button(8, 33, interface_key::DESIGNATE_TRAFFIC_LOW);
        tool_button(12, 34, interface_key::DESIGNATE_TRAFFIC_RESTRICTED);
        rectangle_pair(20);
        break;
    case DESIGNATION_GROUP_ERASE:
        rectangle_pair(0);
        break;
    default: break;
    }
    if (toggle >= 0)
        buttons.push_back({toggle, interface_key::DESIGNATE_TOGGLE_ADVANCED_OPTIONS, [] {
                               game_interfacest &g = game.main_interface;
                               g.advanced_options_shown = g.advanced_options_shown ? 0 : 1;
                           }});
    for (const option_buttonst &button : buttons)
        if (row.offer(button)) return MAIN_INPUT_DONE;
    if (toggle < 0 || !gi.advanced_options_shown) return MAIN_INPUT_GO_ON;

    if (group == DESIGNATION_GROUP_TRAFFIC)
        return traffic_cost_panel(frame, toggle) ? MAIN_INPUT_DONE : MAIN_INPUT_GO_ON;
    // The basic buttons have all declined by now, so the list is reused for the advanced ones.
    buttons.clear();
    if (group == DESIGNATION_GROUP_DIG && tool == 0) {
        static const int32_t filters[4] = {interface_key::DESIGNATE_MINE_MODE_ALL, interface_key::DESIGNATE_MINE_MODE_AUTO,
                                           interface_key::DESIGNATE_MINE_MODE_ORE_GEM,
                                           interface_key::DESIGNATE_MINE_MODE_GEM};
        for (int32_t i = 0; i < 4; ++i)
            buttons.push_back({toggle + 8 + 4 * i, filters[i], [i] { game.main_interface.dig_filter_mode = i; }});
    }
    // Digging keeps room for the four filter buttons at toggle + 8 to toggle + 23, even for its
    // tools that do not show them, so the priorities stay put when the variant changes.
    const int32_t priorities = toggle + (group == DESIGNATION_GROUP_DIG ? 28 : 8);
    for (int32_t i = 0; i < 7; ++i)
        buttons.push_back({priorities + 4 * i, 0, [i] {
                               // The seven buttons give 1000 to 7000. They have no key and answer
                               // to clicks alone.
                               game.main_interface.designation_priority = (i + 1) * 1000;
                               game.main_interface.show_designation_priorities = 1;
                           }});
    int32_t to_active = 0, to_blueprint = 0;
    blueprint_tools(group, to_active, to_blueprint);
    const int32_t marks = priorities + 7 * 4 + 4;
    buttons.push_back({marks, interface_key::DESIGNATE_TOGGLE_MARKER, [] {
                           game_interfacest &g = game.main_interface;
                           g.blueprint_mode = g.blueprint_mode ? 0 : 1;
                       }});
    buttons.push_back({marks + 4, interface_key::DESIGNATE_MARKER_TO_STANDARD, [to_active] { set_tool(to_active); }});
    buttons.push_back(
        {marks + 8, interface_key::DESIGNATE_STANDARD_TO_MARKER, [to_blueprint] { set_tool(to_blueprint); }});
    for (const option_buttonst &button : buttons)
        if (row.offer(button)) return MAIN_INPUT_DONE;
    return MAIN_INPUT_GO_ON;
}

// The SELECT key is handled before the mouse and ends the call. Each device has its own first
// corner and its own track lists, so a selection begun with one is not finished with the other.
main_input_result designate_on_map_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t tool = gi.designation_tool;
    // Numbers 13 and 22 lie inside the range but belong to no group, so they must not reach the
    // map.
    if (tool < 0 || tool > 35 || tool == 13 || tool == 22) return MAIN_INPUT_GO_ON;
    if (frame.over_top_toolbar_strip()) return MAIN_INPUT_GO_ON;
    const bool two_corners = tool == TOOL_STAIRS || tool == TOOL_TRACK || gi.paint_rectangle_mode;

    if (d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR) && keys.count(interface_key::SELECT)) {
        keys.clear();
        const int32_t px = int16_t(cursor.x), py = int16_t(cursor.y), pz = scrollz;
        map_cursorst &start = keyboard_selection_start;
        if (!two_corners) {
            apply_box(px, py, pz, px, py, pz);
        } else if (start.x == -30000) {
            // The first corner is just remembered; nothing is designated until a second press.
            start = map_cursorst{px, py, pz};
            if (tool == TOOL_TRACK)
                start_route(gi.keyboard_track_path_x, gi.keyboard_track_path_y, gi.keyboard_track_path_z,
                            gi.keyboard_track_path_ends);
            if (tool == TOOL_STAIRS) stairs_tutorial_step();
        } else if (tool == TOOL_TRACK) {
            carve_track(gi.keyboard_track_path_x, gi.keyboard_track_path_y, gi.keyboard_track_path_z,
                        gi.keyboard_track_path_ends, start, px, py, pz);
        } else if (!(tool == TOOL_STAIRS && pz == start.z)) {
            // Stairs get here only when the two corners are on different levels. On the same level
            // the press is used up, nothing is designated and the first corner stays.
            const map_cursorst first = start;
            apply_box(first.x, first.y, first.z, px, py, pz);
        }
        return MAIN_INPUT_DONE;
    }

    int32_t qx = 0, qy = 0, qz = 0;
    // With no map tile under the mouse the click is left unconsumed for other handlers.
    if (!map_tile_under_mouse(qx, qy, qz)) return MAIN_INPUT_GO_ON;
    if (!two_corners) {
        // Free draw paints under a held button every frame and leaves the
        // click to the later links.
        if (enabler.mouse_left_held) apply_box(qx, qy, qz, qx, qy, qz);
        return MAIN_INPUT_GO_ON;
    }
    if (!enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
    // From here on the click is spent, even if the track search fails or the stairs' corners share
    // a level.
    enabler.mouse_left_click = false;
    if (point.x == -30000) {
        point = map_cursorst{qx, qy, qz};
        if (tool == TOOL_TRACK) start_route(gi.track_path_x, gi.track_path_y, gi.track_path_z, gi.track_path_ends);
        if (tool == TOOL_STAIRS) stairs_tutorial_step();
    } else if (tool == TOOL_TRACK) {
        carve_track(gi.track_path_x, gi.track_path_y, gi.track_path_z, gi.track_path_ends, point, qx, qy, qz);
    } else if (!(tool == TOOL_STAIRS && qz == point.z)) {
        const map_cursorst first = point;
        apply_box(first.x, first.y, first.z, qx, qy, qz);
    }
    return MAIN_INPUT_DONE;
}

void designate_track_route(worldst &w, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys,
                           const std::vector<int16_t> &zs)
{
    // The shortest list sets the length, so lists of unequal size are not read past their end.
    const size_t n = std::min({xs.size(), ys.size(), zs.size()});
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty route.
    // Routes of no tiles or one tile do nothing.
    for (size_t i = 0; i + 1 < n; ++i) {
        const int16_t ax = xs[i], ay = ys[i], az = zs[i];
        const int16_t bx = xs[i + 1], by = ys[i + 1], bz = zs[i + 1];
        // A later test replaces an earlier one: a diagonal step keeps only
        // its north-south connection, a change of level none.
        uint32_t a = 0, b = 0;
        // Each step connects both of its tiles toward each other. For (5,5), (6,5), (6,6) the
        // first step gives east to (5,5) and west to (6,5), the second south to (6,5) and north to
        // (6,6), so the corner tile ends with west and south.
        if (ax < bx) a = TRACK_E, b = TRACK_W;
        if (ax > bx) a = TRACK_W, b = TRACK_E;
        if (ay < by) a = TRACK_S, b = TRACK_N;
        if (ay > by) a = TRACK_N, b = TRACK_S;
        // A step straight up or down leaves both masks 0, and designate_track_tile returns at once
        // for those.
        designate_track_tile(w, ax, ay, az, a);
        designate_track_tile(w, bx, by, bz, b);
    }
}
