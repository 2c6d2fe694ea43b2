// The settings window: opening, the input dispatcher with tab switching and
// closing, the per-frame logic, the entry list of the Video, Game and custom
// Difficulty views, and the Video and Difficulty tabs' own controls.
#include <SDL.h>

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/init.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/difficulty.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/difficulty_entries.h"
#include "screens/grid_mouse.h"
#include "screens/list_scroll.h"
#include "screens/settings_interface.h"
#include "screens/world_gen_param.h"
#include "ui/interface.h"
#include "ui/tabs.h"
#include "ui/text_entry.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Runs the settings window from opening to input and dragging. open_window resets the state,
// gathers the display modes and builds the widget tree; feed then sends each input to the open
// tab, and prepare_tab sets up a tab when the strip switches to it. Video, Game and custom
// Difficulty share one list of entries, one scroll position and one text edit, so entries must be
// rebuilt whenever the tab using them changes. frame and entry_layout give the positions that both
// input and drawing rely on. The modes come from SDL's display 0, and a mode that SDL cannot
// describe is left out.
std::vector<std::pair<int32_t, int32_t>> sdl_display_modes()
{
    std::vector<std::pair<int32_t, int32_t>> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.emplace_back(mode.w, mode.h);
    }
    return modes;
}

// Heard only in adventure mode; in other modes going back is silent.
void back_sound()
{
    if (gamemode == GAMEMODE_ADVENTURE)
        dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
}

// Gives null if the root has no such child or it is of another type, so callers must test the
// result; feed falls back on the stored tab.
std::shared_ptr<widgets::tabs> tab_strip(widgets::container &root)
{
    return std::dynamic_pointer_cast<widgets::tabs>(root.get_child("Tabs"));
}

// Zones of a band of the entry list.
enum entry_zone : int32_t {
    // The click hit no control of the row, and feed_entry_list leaves it unconsumed.
    ZONE_NONE = -1,
    ZONE_LEFT_ARROW = 0,
    ZONE_VALUE = 1,
    ZONE_RIGHT_ARROW = 2,
    ZONE_RESET = 3,
};

} // namespace

// open_window calls through this pointer, so another source of modes can be put in its place. It
// must not be null.
std::vector<std::pair<int32_t, int32_t>> (*settings_interfacest::display_modes)() = sdl_display_modes;

settings_interfacest::settings_interfacest() { clear(); }

settings_interfacest::~settings_interfacest() = default;

// Bounds are inclusive and in the order top, bottom, left, right. At the title the window fills
// the whole content range; during play it is inset. With 60 grid rows the title frame runs from
// row 0 to 59 and the Keepstead one from 4 to 56.
settings_interfacest::framest settings_interfacest::frame() const
{
    int32_t l0 = 0, r0 = 0;
    get_content_column_range(l0, r0);
    const int32_t h = init.grid_rows;
    switch (context) {
    case SETTINGS_CONTEXT_KEEPSTEAD: return {4, h - 4, l0 + 4, r0 - 28};
    case SETTINGS_CONTEXT_ADVENTURE: return {4, h - 9, l0 + 4, r0 - 28};
    default: return {0, h - 1, l0, r0};
    }
}

// Works out where the rows and controls of the entry list stand, for drawing, clicks and dragging
// alike. It depends on the open tab and on the labels now in entries, so it is computed anew on
// each use rather than stored.
settings_interfacest::entry_layoutst settings_interfacest::entry_layout() const
{
    const framest f = frame();
    entry_layoutst e{};
    const bool difficulty_list = tab == SETTINGS_TAB_DIFFICULTY;
    // The first row leaves space for what each tab puts above its list: the display mode and
    // resolution controls on Video, the heading and Done button on Difficulty.
    e.U = tab == SETTINGS_TAB_VIDEO ? f.T + 15 : (difficulty_list ? f.T + 9 : f.T + 6);
    // Rows are three high and at least one is counted. At the title with 60 grid rows, Video has U
    // = 15 and B = 59, which gives 41 / 3 = 13 rows.
    e.N = std::max(1, (f.B - e.U - 3) / 3);
    e.scrolled = int32_t(entries.size()) > e.N;
    e.E = e.scrolled ? f.R - 6 : f.R - 4;
    e.shift = difficulty_list ? 2 : 0;
    // The controls stand at fixed offsets from L, moved right as far as the
    // longest label of the list needs, so that no label is cut ("Maximum
    // interface percentage (not counting minimap/elevation)" runs to L + 65).
    size_t longest = 0;
    for (const auto &entry : entries)
        longest = std::max(longest, entry->label.size());
    // Labels start 4 columns in and need one free column before the left arrow at 62, so up to 57
    // characters move nothing. The label quoted above has 61, so the controls move 4 columns and
    // the arrow stands at L + 66.
    const int32_t moved = std::max(0, 4 + int32_t(longest) + 1 - 62);
    // The reset button is the last control and ends at L + 97 plus the shifts; it must stay inside
    // the panel's right edge.
    e.wide = f.L + 97 + moved + e.shift < e.E;
    if (e.wide) {
        const int32_t x = f.L + e.shift + moved;
        e.left_arrow = x + 62;
        e.value_first = x + 65;
        e.value_last = x + 91;
        e.right_arrow = x + 92;
        e.reset = x + 95;
    } else {
        // When the fixed places do not fit, the controls are set back from the right edge instead,
        // with the value field still 27 columns wide. Labels may then be cut short by the drawing
        // code.
        e.left_arrow = e.E - 36;
        e.value_first = e.E - 33;
        e.value_last = e.E - 7;
        e.right_arrow = e.E - 6;
        e.reset = e.E - 3;
    }
    return e;
}

// Brings the window to its closed state. The edit's index and text are left alone, as they are
// read here only while editing is set, and starting an edit sets both.
void settings_interfacest::clear()
{
    open = false;
    resolution_list_open = false;
    fullscreen_widths.clear();
    fullscreen_heights.clear();
    resolution_scroll = 0;
    resolution_scroll_drag = false;
    custom_difficulty_open = false;
    entry_scroll = 0;
    entry_scroll_drag = false;
    editing = false;
    entries.clear();
}

// ---- opening --------------------------------------------------------------------

void settings_interfacest::open_window(int32_t opened_in)
{
    // This must come before open is set, because clear marks the window as closed.
    clear();
    open = true;
    gps.request_redraw(2);
    context = opened_in;

    for (const auto &[w, h] : display_modes()) {
        if (w > SETTINGS_MIN_FULLSCREEN_WIDTH - 1 && h > SETTINGS_MIN_FULLSCREEN_HEIGHT - 1) {
            // Widths and heights are two lists with one index, so each push, insert or clear has
            // to be done to both.
            fullscreen_widths.push_back(w);
            fullscreen_heights.push_back(h);
        }
    }
    // The 0 by 0 row for automatic detection is added only if real modes were found, so an empty
    // list still means that none were detected.
    if (!fullscreen_widths.empty()) {
        fullscreen_widths.insert(fullscreen_widths.begin(), 0);
        fullscreen_heights.insert(fullscreen_heights.begin(), 0);
    }
    tab = SETTINGS_TAB_VIDEO;

    // The root outlives a closing of the window, so children and callbacks from the last opening
    // are removed before new ones are added.
    root.clear_children();
    root.feed_callbacks.clear();
    root.render_callbacks.clear();
    root.parent = get_top_screen();
    root.set_anchor(13);
    root.offset_left = 1;
    root.offset_right = -1;
    root.offset_top = 0;
    root.offset_bottom = -1;

    auto strip = root.add_child_named<widgets::tabs>("Tabs");
    strip->set_anchor(13);
    strip->current_tab = 0;
    // The order of names must follow the SETTINGS_TAB values, because the strip's current index is
    // used directly as tab.
    for (const char *name : {"Video", "Audio", "Game", "Keybindings", "Announcements"}) {
        strip->add_tab(name);
        strip->add_child<widgets::container>();
    }
    if (auto page = std::dynamic_pointer_cast<widgets::container>(strip->children[SETTINGS_TAB_ANNOUNCEMENTS]))
        build_announcements_page(*page);

    // The first tab is shown without a tab change, so prepare_tab does not run for it and its
    // entries are built here.
    build_video_entries();
    build_key_names();
    root.arrange();

    if (context == SETTINGS_CONTEXT_KEEPSTEAD || context == SETTINGS_CONTEXT_ADVENTURE) {
        // Difficulty comes last, so leaving it out does not shift the numbers of the other tabs.
        if (context == SETTINGS_CONTEXT_KEEPSTEAD)
            strip->add_tab("Difficulty");
        // Follows the inset of frame(): 4 more columns at the left turn 1 into 5, and 28 more at
        // the right turn -1 into -29. A second arrange is needed for the new offsets to take
        // effect.
        root.offset_left = 5;
        root.offset_right = -29;
        root.offset_top = 4;
        root.offset_bottom = -5;
        root.arrange();
    }
    if (context == SETTINGS_CONTEXT_KEEPSTEAD) {
        // The tab edits the window's own copy, so its buttons and entries do not touch the running
        // game's settings directly. The presets are then matched so that the right buttons are
        // lit.
        copy_difficulty(difficulty, plotinfo.difficulty);
        match_difficulty_presets(difficulty);
    }
}

// ---- input --------------------------------------------------------------------

bool settings_interfacest::feed(ui_key_set &keys)
{
    // Noted before anything else, as the branches below clear the flag itself.
    const bool right_click = mouse_on_grid() && enabler.mouse_right_click;
    // A text edit sees the keys first. If they neither confirm nor cancel it, the call goes on
    // below, so the mouse still works while typing.
    if (editing) {
        edit_text_field_typed(edit_text, 20, TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY, keys);
        if (keys.count(interface_key::SELECT)) {
            // The index is checked again because it was stored in an earlier call.
            if (editing_index >= 0 && editing_index < int32_t(entries.size()))
                entries[size_t(editing_index)]->set_from_text(edit_text);
            if (tab == SETTINGS_TAB_VIDEO) {
                gps.request_redraw(2);
                enabler.post_zoom_command(ZOOM_COMMAND_RESET);
            }
            editing = false;
            // Clearing the keys keeps the confirming key from acting a second time elsewhere.
            keys.clear();
            return false;
        }
        // Going back during an edit drops only the typed text; the entry keeps its value and the
        // window stays open.
        if (right_click || keys.count(interface_key::LEAVESCREEN)) {
            back_sound();
            enabler.mouse_right_click = false;
            keys.clear();
            editing = false;
            return false;
        }
    }

    // Off the grid the mouse is placed at -1, which lies in none of the window's boxes.
    const int32_t mx = mouse_on_grid() ? gps.mouse_column : -1;
    const int32_t my = mouse_on_grid() ? gps.mouse_row : -1;

    if (right_click || keys.count(interface_key::LEAVESCREEN)) {
        back_sound();
        enabler.mouse_right_click = false;
        keys.clear();
        // Going back during a key capture ends the capture alone; it takes a second press to leave
        // the window.
        if (tab == SETTINGS_TAB_KEYBINDINGS && enabler.input->key_capture_active) {
            end_capture();
            return true;
        }
        save_and_close();
        return true;
    }

    const framest f = frame();
    if (grid_left_click() && cell_in_box(mx, my, f.R - 11, f.R - 4, f.T + 2, f.T + 4)) {
        consume_grid_click();
        // With the resolution list open, Done closes that list first and leaves the window open.
        if (tab == SETTINGS_TAB_VIDEO && resolution_list_open) {
            resolution_list_open = false;
            return false;
        }
        save_and_close();
        return true;
    }

    std::shared_ptr<widgets::tabs> strip = tab_strip(root);
    // The strip changes its own index while it is fed, so the value before is kept to notice a
    // switch.
    const int32_t before = strip ? int32_t(strip->current_tab) : tab;
    if (strip)
        strip->feed(keys);
    const int32_t after = strip ? int32_t(strip->current_tab) : tab;
    // Returning here keeps the click that switched tabs from also pressing something on the new
    // page.
    if (after != before) {
        prepare_tab(after);
        return false;
    }
    tab = after;

    switch (tab) {
    case SETTINGS_TAB_VIDEO:
        // The resolution controls come before the entries because their open list lies on top of
        // them; a click consumed there is no longer seen by the entry list.
        feed_video(keys, mx, my);
        feed_entry_list(keys, mx, my);
        break;
    case SETTINGS_TAB_AUDIO: feed_audio(mx, my); break;
    case SETTINGS_TAB_GAME: feed_entry_list(keys, mx, my); break;
    case SETTINGS_TAB_KEYBINDINGS: feed_keybindings(keys, mx, my); break;
    case SETTINGS_TAB_DIFFICULTY:
        if (context == SETTINGS_CONTEXT_KEEPSTEAD)
            feed_difficulty(keys, mx, my);
        break;
    default: break;
    }
    return false;
}

// Runs on each change of tab. Whatever the old tab had under way is dropped first, then the new
// tab's content is built and its scrolling reset.
void settings_interfacest::prepare_tab(int32_t new_tab)
{
    tab = new_tab;
    enabler.input->key_capture_active = false;
    // The edit must end because its index refers to the entries of the tab being left.
    editing = false;
    switch (tab) {
    case SETTINGS_TAB_VIDEO:
        build_video_entries();
        entry_scroll = 0;
        entry_scroll_drag = false;
        break;
    case SETTINGS_TAB_GAME:
        build_game_entries();
        entry_scroll = 0;
        entry_scroll_drag = false;
        break;
    case SETTINGS_TAB_KEYBINDINGS:
        build_binding_rows();
        binding_category = 0;
        category_scroll = 0;
        category_scroll_drag = false;
        binding_scroll = 0;
        binding_scroll_drag = false;
        capture_adds = false;
        // No row is being captured: a key completion that arrives late must
        // not rebind the first row.
        capture_row = -1;
        break;
    case SETTINGS_TAB_DIFFICULTY:
        // The entries are built over the window's copy of the difficulty, ready for when the
        // custom view is opened.
        build_difficulty_entries(difficulty, entries);
        entry_scroll = 0;
        entry_scroll_drag = false;
        break;
    default: break;
    }
}

// Serves the shared list on three tabs. Scroll keys count only while the mouse is over the list,
// and a running drag blocks all clicks.
void settings_interfacest::feed_entry_list(ui_key_set &keys, int32_t mx, int32_t my)
{
    const framest f = frame();
    const entry_layoutst e = entry_layout();
    list_scrollst list{entry_scroll, entry_scroll_drag, int32_t(entries.size()), e.N, e.U + 1, e.U + 3 * e.N - 2};
    if (mouse_on_grid() && list.scrolls() && cell_in_box(mx, my, f.L, f.R, e.U, f.B - 4) && list.feed_keys(keys))
        return;
    if (entry_scroll_drag) {
        list.continue_drag();
        return;
    }
    if (!grid_left_click())
        return;
    if (list.scrolls() && cell_in_box(mx, my, e.E + 1, e.E + 2, e.U, e.U + 3 * e.N - 1)) {
        consume_grid_click();
        entry_scroll_drag = false;
        list.click(my);
        return;
    }
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < e.N && first + k < int32_t(entries.size()); ++k) {
        const int32_t y = e.U + 3 * k;
        // Rows are three high, so only the row under the mouse is tested for controls.
        if (my < y || my > y + 2)
            continue;
        int32_t zone = ZONE_NONE;
        // The controls touch one another without gaps. In the wide layout, with no shift, they
        // take columns 62 to 64, 65 to 91, 92 to 94 and 95 to 97 from L.
        if (cell_in_box(mx, my, e.left_arrow, e.left_arrow + 2, y, y + 2))
            zone = ZONE_LEFT_ARROW;
        else if (cell_in_box(mx, my, e.value_first, e.value_last, y, y + 2))
            zone = ZONE_VALUE;
        else if (cell_in_box(mx, my, e.right_arrow, e.right_arrow + 2, y, y + 2))
            zone = ZONE_RIGHT_ARROW;
        else if (cell_in_box(mx, my, e.reset, e.reset + 2, y, y + 2))
            zone = ZONE_RESET;
        if (zone == ZONE_NONE)
            continue;
        // The click is used up even if the entry lacks the control in that zone; run_entry_action
        // then simply does nothing.
        consume_grid_click();
        run_entry_action(*entries[size_t(first + k)], first + k, zone);
        return;
    }
}

// Each case asks the entry whether it has the control, because the zones are the same for all
// entries whether or not a button is drawn there.
void settings_interfacest::run_entry_action(world_gen_param_basest &entry, int32_t index, int32_t zone)
{
    switch (zone) {
    // The arrow pointing left lowers the value and the one pointing right
    // raises it, as their pictures say.
    case ZONE_LEFT_ARROW:
        if (entry.has_previous_next())
            entry.previous();
        break;
    case ZONE_RIGHT_ARROW:
        if (entry.has_previous_next())
            entry.next();
        break;
    case ZONE_RESET:
        if (entry.has_default())
            entry.reset();
        break;
    case ZONE_VALUE:
        if (entry.is_toggle()) {
            // Video and Game toggles go through their own methods, which call toggle and then
            // bring pictures and units into line with the new value.
            if (tab == SETTINGS_TAB_VIDEO)
                feed_video_toggle(entry);
            else if (tab == SETTINGS_TAB_GAME)
                feed_game_toggle(entry);
            else
                entry.toggle();
        } else if (entry.is_text_entry()) {
            // Typing starts from an empty field, and the old value stays in the entry until SELECT
            // confirms the new text.
            editing = true;
            editing_index = index;
            edit_text.clear();
        }
        break;
    default: break;
    }
}

void settings_interfacest::feed_video_toggle(world_gen_param_basest &entry)
{
    // The flag and grid size must be read before the toggle, since the entry does not say which
    // option it changes; comparing afterwards shows whether it was the graphics one.
    const bool graphics_before = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    int32_t width_before = 0, height_before = 0;
    get_display_grid_size(width_before, height_before);
    entry.toggle();
    if (init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS) != graphics_before) {
        init.swap_interface_art();
        // At the title no world's definitions are loaded, so its slots are not swapped.
        if (context != SETTINGS_CONTEXT_TITLE)
            gps.interface_tile_set.swap_with_live(gps.texture_indices);
        // The map view changes size with the display; keep the tile at its
        // centre where the player was looking.
        if (gamemode == GAMEMODE_KEEPSTEAD) {
            int32_t width_after = 0, height_after = 0;
            get_display_grid_size(width_after, height_after);
            // Half the difference is added so that the centre stays put. If the width goes from
            // 100 to 80, scrollx grows by 50 - 40 = 10, and the middle tile is still old scrollx +
            // 50.
            scrollx += (width_before >> 1) - (width_after >> 1);
            scrolly += (height_before >> 1) - (height_after >> 1);
        }
    }
    // This is asked for after any Video toggle, not just the graphics one.
    gps.texture_refresh_requested = true;
    gps.request_redraw(3);
}

void settings_interfacest::feed_game_toggle(world_gen_param_basest &entry)
{
    const bool keep_before = d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE);
    const bool adv_before = d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE);
    entry.toggle();
    const bool keep_changed = keep_before != d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE);
    const bool adv_changed = adv_before != d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE);
    // Only the flag for the mode being played matters now. Its change marks each unit to have its
    // picture rebuilt, and null places in the list are skipped.
    if ((gamemode == GAMEMODE_KEEPSTEAD && keep_changed) || (gamemode == GAMEMODE_ADVENTURE && adv_changed))
        for (unitst *unit : world.units_all)
            if (unit)
                unit->flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE;
}

bool settings_interfacest::resolution_list_scrolled() const
{
    return int32_t(fullscreen_widths.size()) > resolution_rows();
}

// Rows that fit between the list's start at T + 11 and the window's bottom, at least one. At the
// title with 60 grid rows this is (59 - 11 - 1) / 3 = 15.
int32_t settings_interfacest::resolution_rows() const
{
    const framest f = frame();
    return std::max(1, (f.B - (f.T + 11) - 1) / 3);
}

void settings_interfacest::feed_video(ui_key_set &keys, int32_t mx, int32_t my)
{
    if (fullscreen_widths.empty())
        return;
    const framest f = frame();
    // An open list takes over this method, so the window mode buttons beneath it do not react
    // until it closes.
    if (resolution_list_open) {
        const int32_t n = resolution_rows();
        list_scrollst list{resolution_scroll, resolution_scroll_drag, int32_t(fullscreen_widths.size()), n,
                           f.T + 12, f.T + 3 * n + 9};
        const int32_t right = list.scrolls() ? f.L + 33 : f.L + 35;
        if (mouse_on_grid() && list.scrolls() && cell_in_box(mx, my, f.L + 22, f.L + 35, f.T + 11, f.B - 2) &&
            list.feed_keys(keys))
            return;
        if (resolution_scroll_drag) {
            list.continue_drag();
            return;
        }
        if (!grid_left_click())
            return;
        if (list.scrolls() && cell_in_box(mx, my, f.L + 34, f.L + 35, f.T + 11, f.T + 10 + 3 * n)) {
            consume_grid_click();
            resolution_scroll_drag = false;
            list.click(my);
            return;
        }
        const int32_t first = list.clamped();
        for (int32_t k = 0; k < n && first + k < int32_t(fullscreen_widths.size()); ++k) {
            if (cell_in_box(mx, my, f.L + 22, right, f.T + 11 + 3 * k, f.T + 13 + 3 * k)) {
                consume_grid_click();
                // The choice is only stored in the settings here; no display command is posted for
                // it.
                init.fullscreen_x = fullscreen_widths[size_t(first + k)];
                init.fullscreen_y = fullscreen_heights[size_t(first + k)];
                resolution_list_open = false;
                return;
            }
        }
        return;
    }
    // All controls below lie within these columns, so after this test mainly the rows have to be
    // compared.
    if (!grid_left_click() || mx < f.L + 2 || mx > f.L + 35)
        return;
    if (my >= f.T + 5 && my <= f.T + 7) {
        consume_grid_click();
        init.windowed_mode = INIT_WINDOWED_YES;
        // The setting is written in any case, but the display is switched only if it really is in
        // the other mode.
        if (enabler.fullscreen) {
            enabler.fullscreen = false;
            enabler.post_zoom_command(ZOOM_COMMAND_DISPLAY_MODE);
        }
    } else if (my >= f.T + 8 && my <= f.T + 10) {
        consume_grid_click();
        init.windowed_mode = INIT_WINDOWED_NO;
        if (!enabler.fullscreen) {
            enabler.fullscreen = true;
            enabler.post_zoom_command(ZOOM_COMMAND_DISPLAY_MODE);
        }
    } else if (mx >= f.L + 33 && my >= f.T + 11 && my <= f.T + 13) {
        // Only the button at the right end opens the list; a click on the rest of the resolution
        // panel is not consumed.
        consume_grid_click();
        resolution_list_open = true;
    }
}

void settings_interfacest::feed_difficulty(ui_key_set &keys, int32_t mx, int32_t my)
{
    const framest f = frame();
    if (custom_difficulty_open) {
        if (grid_left_click() && cell_in_box(mx, my, f.L + 40, f.L + 47, f.T + 5, f.T + 7)) {
            consume_grid_click();
            custom_difficulty_open = false;
            // Values may have been changed one by one, so the presets are matched again before
            // their buttons are shown.
            match_difficulty_presets(difficulty);
            return;
        }
        feed_entry_list(keys, mx, my);
        return;
    }
    if (!grid_left_click())
        return;
    // One preset button: its columns, its top row, which of the two groups it belongs to and the
    // preset it selects.
    struct buttonst {
        int32_t x1, x2, y1;
        bool enemy;
        int32_t preset;
    };
    const buttonst buttons[] = {
        {f.L + 12, f.L + 16, f.T + 5, true, DIFFICULTY_ENEMY_OFF},
        {f.L + 18, f.L + 25, f.T + 5, true, DIFFICULTY_ENEMY_NORMAL},
        {f.L + 27, f.L + 32, f.T + 5, true, DIFFICULTY_ENEMY_HARD},
        {f.L + 12, f.L + 19, f.T + 9, false, DIFFICULTY_ECONOMY_NORMAL},
        {f.L + 21, f.L + 26, f.T + 9, false, DIFFICULTY_ECONOMY_HARD},
    };
    for (const buttonst &b : buttons) {
        if (!cell_in_box(mx, my, b.x1, b.x2, b.y1, b.y1 + 2))
            continue;
        consume_grid_click();
        if (b.enemy) {
            // The preset is stored first, because the apply call gets only the difficulty and has
            // to find the choice in it.
            difficulty.enemy_preset = b.preset;
            apply_enemy_preset(difficulty);
        } else {
            difficulty.economy_preset = b.preset;
            apply_economy_preset(difficulty);
        }
        return;
    }
    if (cell_in_box(mx, my, f.L + 2, f.L + 18, f.T + 13, f.T + 15)) {
        consume_grid_click();
        custom_difficulty_open = true;
        // The custom list opens at its top; its entries were already built when the tab was
        // chosen.
        entry_scroll = 0;
        entry_scroll_drag = false;
        editing = false;
    }
}

// ---- logic --------------------------------------------------------------------

void settings_interfacest::drag_entry_list()
{
    // Uses the same layout as feed_entry_list, so a drag begun there goes on smoothly here.
    const entry_layoutst e = entry_layout();
    list_scrollst{entry_scroll, entry_scroll_drag, int32_t(entries.size()), e.N, e.U + 1, e.U + 3 * e.N - 2}
        .continue_drag();
}

// Carries on drags between inputs, and only for lists that the open tab is showing.
void settings_interfacest::logic()
{
    switch (tab) {
    case SETTINGS_TAB_VIDEO:
        if (!fullscreen_widths.empty() && resolution_list_open && resolution_scroll_drag) {
            const framest f = frame();
            const int32_t n = resolution_rows();
            list_scrollst{resolution_scroll, resolution_scroll_drag, int32_t(fullscreen_widths.size()), n, f.T + 12,
                          f.T + 3 * n + 9}
                .continue_drag();
        }
        drag_entry_list();
        break;
    case SETTINGS_TAB_AUDIO:
        // The audio page is fed from here as well as from feed, so its sliders can follow a held
        // mouse when no key or click arrives.
        feed_audio(mouse_on_grid() ? gps.mouse_column : -1, mouse_on_grid() ? gps.mouse_row : -1);
        break;
    case SETTINGS_TAB_GAME: drag_entry_list(); break;
    case SETTINGS_TAB_KEYBINDINGS: logic_keybindings(); break;
    case SETTINGS_TAB_DIFFICULTY:
        // The preset view shows no entry list, so there is nothing to drag until the custom view
        // is open.
        if (custom_difficulty_open)
            drag_entry_list();
        break;
    default: break;
    }
}
