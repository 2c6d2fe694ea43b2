/*
 * Runs the start screen: it builds a menu from the saves, worlds and mods found at construction,
 * then turns clicks and keys into page changes, new screens or folder deletions. Both logic() and
 * feed() give way first to an open settings window, then to the mods page, and after that act on
 * the current page. Hit boxes come from layout(), which depends on the grid size and the number of
 * menu entries. The saves and worlds vectors own their headers; the other lists and the delete
 * targets only borrow pointers, so a header must leave the borrowing lists before its owner frees
 * it. Handing over to another screen is done by setting state.
 */
#include "screens/viewscreen_title.h"

#include <algorithm>
#include <iterator>

#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "defs/d_init.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "keepstead/plotinfo.h"
#include "core/random.h"
#include "core/textfile.h"
#include "defs/converters/calendar_words.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "persist/current_save.h"
#include "persist/mod_manager.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "screens/grid_mouse.h"
#include "screens/list_scroll.h"
#include "screens/save_listing.h"
#include "ui/interface.h"
#include "ui/modals.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"

namespace {

constexpr const char *VERSION_TEXT = "53.14";
constexpr const char *MAKER_LINE = "Copyright (c) Quorrel Games. All rights reserved.";

// The words are drawn by std::size of each array, so either list can grow or shrink without a
// change elsewhere, as long as it keeps at least one word.
const char *const SUBTITLE_FIRST[] = {"Greed", "Avarice", "Jealousy", "Cupidity", "Gluttony"};
const char *const SUBTITLE_SECOND[] = {"Industry",     "Enterprise", "Resourcefulness", "Determination",
                                       "Mettle",       "Dynamism",   "Labor",           "Toil",
                                       "Diligence",    "Exertion",   "Tenacity",        "Perseverance"};

int32_t mouse_x() { return gps.mouse_column; }
int32_t mouse_y() { return gps.mouse_row; }

// LEAVESCREEN, or a right click over the grid, which acts as LEAVESCREEN.
bool leave_requested(const ui_key_set &keys)
{
    // The right click counts only while the pointer is inside the grid; the key counts wherever
    // the pointer is.
    return keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click);
}

// Every way back plays the back sound, uses up the right click and the keys.
void take_leave(ui_key_set &keys)
{
    if (gamemode == GAMEMODE_ADVENTURE)
        dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    // leave_requested() reads both the right click flag and the key set, so both have to be
    // emptied here. If one stayed, the same press could step back a second time on the page below.
    enabler.mouse_right_click = false;
    keys.clear();
    gps.request_redraw(2);
}

// Day, month, part of the season and year; the tick wraps into the year so
// that a damaged value can never reach past the season words.
const char *const SEASONS[4] = {"spring", "summer", "autumn", "winter"};

} // namespace

// Gives the text for a menu code. An unknown code yields an empty string rather than null, so the
// result can be used as text without a check.
const char *title_menu_label(int32_t code)
{
    switch (code) {
    case TITLE_MENU_CONTINUE: return "Continue active game";
    case TITLE_MENU_NEW_GAME_IN_WORLD: return "Start new game in existing world";
    case TITLE_MENU_CREATE_WORLD: return "Create new world";
    case TITLE_MENU_ARENA: return "Object testing arena";
    case TITLE_MENU_MODS: return "Mods";
    case TITLE_MENU_SETTINGS: return "Settings";
    case TITLE_MENU_ABOUT: return "About DV";
    case TITLE_MENU_QUIT: return "Quit";
    default: return "";
    }
}

std::string title_date_text(int32_t year_tick, int32_t year)
{
    // C++ keeps the sign of the dividend in %, so a negative tick needs the second addition and
    // remainder. A tick of -1 becomes TICKS_PER_YEAR - 1, the last tick of the year, which keeps
    // the month and season indexes below in range.
    const int32_t t = ((year_tick % TICKS_PER_YEAR) + TICKS_PER_YEAR) % TICKS_PER_YEAR;
    // Days count from 1: tick 0 falls on day 1, and the number starts over after DAYS_PER_MONTH
    // days.
    const int32_t day = (t / TICKS_PER_DAY) % DAYS_PER_MONTH + 1;
    std::string out = std::to_string(day);
    // Only the listed days get a special ending, so 11, 12 and 13 fall through to "th" as English
    // wants.
    if (day == 1 || day == 21)
        out += "st";
    else if (day == 2 || day == 22)
        out += "nd";
    else if (day == 3 || day == 23)
        out += "rd";
    else
        out += "th";
    out += " ";
    // Whole days divided by the month length give a month index that starts at 0.
    append_month_name(t / TICKS_PER_DAY / DAYS_PER_MONTH, out);
    out += ", ";
    constexpr int32_t SEASON_TICKS = TICKS_PER_YEAR / 4;
    const int32_t u = t % SEASON_TICKS;
    // Splits the season into thirds, with each limit belonging to the earlier part. "mid" has no
    // space after it because it joins the season name, giving "early spring", "midspring" and
    // "late spring".
    out += u <= SEASON_TICKS / 3 ? "early " : (u <= 2 * SEASON_TICKS / 3 ? "mid" : "late ");
    out += SEASONS[t / SEASON_TICKS];
    out += ", " + std::to_string(year);
    return out;
}

// ---- construction -------------------------------------------------------------

viewscreen_titlest::viewscreen_titlest()
{
    // Constructing a title changes shared state: it resets the music layers, the working folder
    // and plotinfo. It is not something to create just to read the lists.
    enabler.flags |= ENABLER_FLAG_BASIC_FONT;
    refresh();
    game.return_to_title_requested = false;

    std::fill(std::begin(musicsound.layer_variant), std::end(musicsound.layer_variant), 1);
    std::fill(std::begin(musicsound.layer_variant_tick), std::end(musicsound.layer_variant_tick), 0u);

    clear_working_folder("save/current");
    plotinfo_new_game_reset(plotinfo);

    version_text = VERSION_TEXT;
    maker_line = MAKER_LINE;
    build_subtitle();

    // The two pointer lists are emptied before saves, whose entries they point to, so at no moment
    // do they refer to freed headers.
    active_worlds.clear();
    world_saves.clear();
    saves.clear();
    list_save_headers(saves);
    // The stored key starts as something other than world name, so the sort call that follows is
    // seen as a change of key and not as a repeat of the same one.
    sort_key = TITLE_SORT_FOLDER;
    sort_descending = false;
    sort_save_lists(TITLE_SORT_WORLD_NAME);

    scan_mods(game.main_interface.mods);
    load_worlds();
    // Has to come last, because the choice of entries depends on whether saves, worlds and mods
    // were found by the steps above.
    build_menu_entries();
}

viewscreen_titlest::~viewscreen_titlest() = default;

void viewscreen_titlest::build_subtitle()
{
    // Each index is drawn below the size of its array. With first = 1 and second = 6 the result is
    // "Histories of Avarice and Labor".
    const uint32_t first = random_below(uint32_t(std::size(SUBTITLE_FIRST)));
    const uint32_t second = random_below(uint32_t(std::size(SUBTITLE_SECOND)));
    subtitle = std::string("Histories of ") + SUBTITLE_FIRST[first] + " and " + SUBTITLE_SECOND[second];
}

void viewscreen_titlest::build_menu_entries()
{
    // Entries are stored as codes in display order, and those with nothing behind them are left
    // out. A row number therefore has no fixed meaning; callers must go through the code held at
    // that position.
    menu_entries.clear();
    if (!saves.empty())
        menu_entries.push_back(TITLE_MENU_CONTINUE);
    if (!worlds.empty())
        menu_entries.push_back(TITLE_MENU_NEW_GAME_IN_WORLD);
    menu_entries.push_back(TITLE_MENU_CREATE_WORLD);
    if (d_init.play_flag(D_INIT_PLAY_TESTING_ARENA))
        menu_entries.push_back(TITLE_MENU_ARENA);
    const std::vector<mod_headerst> &mods = game.main_interface.mods;
    // Base content alone does not bring up the entry. One mod outside it is enough, which also
    // means the mods page opened from here has at least one row.
    if (std::any_of(mods.begin(), mods.end(), [](const mod_headerst &m) { return !m.is_base_content(); }))
        menu_entries.push_back(TITLE_MENU_MODS);
    menu_entries.push_back(TITLE_MENU_SETTINGS);
    menu_entries.push_back(TITLE_MENU_ABOUT);
    menu_entries.push_back(TITLE_MENU_QUIT);
}

viewscreen_titlest::layoutst viewscreen_titlest::layout() const
{
    // Worked out afresh on each call and not stored, so a resized grid or a removed menu entry
    // takes effect the next time. Code that removes a menu entry and then needs positions should
    // call this again.
    layoutst g{};
    g.H = init.grid_rows;
    g.W = init.grid_columns;
    get_content_column_range(g.L, g.R);
    // Two centres are kept: Xc is the middle of the content columns, used by the menu and the
    // lists, while Xg is the middle of the whole grid, used by the dialogs and the about page.
    g.Xc = (g.L + g.R) / 2;
    g.Xg = (g.W - 1) / 2;
    // Top row of the menu and the lists. A grid of 60 rows gives 32, one of 70 gives 32 + 5 = 37,
    // and one of 50 gives 32 - 8 = 24.
    g.Y0 = g.H >= 61 ? 32 + (g.H - 60) / 2 : 32;
    if (g.H < 60)
        g.Y0 -= 8;
    const size_t n = menu_entries.size();
    // Each entry takes three rows, so a seventh and an eighth entry each move the top up by one
    // row to gain space. With all eight entries on 50 rows the menu starts at 22 and ends at row
    // 45.
    if (n > 6)
        --g.Y0;
    if (n > 7)
        --g.Y0;
    // Number of list rows that fit, three grid rows each, with ten grid rows kept free below. For
    // 60 rows and a top of 32 that is (60 - 32 - 10) / 3 = 6. The lower limit of 1 keeps a row
    // visible on a very short grid.
    g.V = std::max(1, (g.H - g.Y0 - 10) / 3);
    g.YA = g.H >= 61 ? 26 + 2 * ((g.H - 60) / 3) : (g.H == 60 ? 26 : 16);
    // Right edge of the mods list, two thirds of the way across the content. With columns 0 to 79
    // it is 158 / 3 = 52, which puts the back button at columns 41 to 48 and the scroll bar at 49
    // and 50.
    g.S = (g.L + 2 * g.R) / 3;
    g.U = std::max(1, (g.H - 8) / 3);
    return g;
}

viewscreen_titlest *return_to_title(int32_t placement)
{
    // The new screen is handed to the screen stack, and the pointer is returned as well so that a
    // caller can set fields such as clean_pending on it.
    auto *title = new viewscreen_titlest();
    add_viewscreen(title, placement, nullptr);
    return title;
}

bool leave_start_screen_for_title(viewscreenst &screen)
{
    // False means no return was asked for and nothing was changed. True means the calling screen
    // is already marked for removal and should do no more work of its own.
    if (!game.return_to_title_requested) return false;
    game.return_to_title_requested = false;
    world.announcements_allowed = 0;
    // The cleaning is only marked here; the title carries it out in its first logic() call.
    return_to_title(VIEWSCREEN_AT_BOTTOM)->clean_pending = true;
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    gamemode_cansave = 0;
    screen.state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
    return true;
}

// ---- credits ------------------------------------------------------------------

void viewscreen_titlest::read_credits()
{
    // Lines and kinds are parallel vectors, so they are cleared together and grow together. The
    // file is read again each time the about page opens, and without the clearing its text would
    // pile up.
    credit_lines.clear();
    credit_kinds.clear();
    std::vector<std::string> lines;
    read_text_file_lines(lines, path_in_install_folder(relative_pathst("data/credits.txt", true)));
    for (const std::string &line : lines) {
        // Blank lines in the file produce nothing. A visible gap has to be written as a line
        // starting with '-'.
        if (line.empty())
            continue;
        int32_t kind = CREDIT_PLAIN;
        std::string text = line;
        if (line[0] == '&')
            kind = CREDIT_HEADING;
        else if (line[0] == '*')
            kind = CREDIT_MAJOR_HEADING;
        else if (line[0] == '-')
            kind = CREDIT_SPACER;
        // The first character is a marker and is cut off for headings. A spacer loses its whole
        // text, while a plain line is kept as it stands.
        if (kind == CREDIT_SPACER)
            text.clear();
        else if (kind != CREDIT_PLAIN)
            text = line.substr(1);
        credit_lines.push_back(text);
        credit_kinds.push_back(kind);
    }
}

int32_t viewscreen_titlest::credit_row_count() const
{
    int32_t rows = 0;
    for (int32_t kind : credit_kinds)
        rows += kind == CREDIT_MAJOR_HEADING ? 3 : (kind == CREDIT_PLAIN ? 1 : 2);
    return rows;
}

// ---- logic --------------------------------------------------------------------

void viewscreen_titlest::logic()
{
    // The flag is lowered before the cleaner is created, so the cleaning starts once. The rest of
    // the step is skipped for this call.
    if (clean_pending) {
        clean_pending = false;
        viewscreen_game_cleanerst::create(GAME_CLEANER_WHOLE_GAME);
        return;
    }
    enabler.flags |= ENABLER_FLAG_RENDER;
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    update_screen_music(MUSIC_SCREEN_TITLE);

    settings_interfacest &settings = game.main_interface.settings;
    if (settings.open) {
        settings.logic();
        return;
    }

    const layoutst g = layout();
    if (mods_open) {
        // The row count and the track limits must match those in feed_mods_page(), or a drag would
        // jump between the two. The same holds for the pages below and their own feed methods.
        list_scrollst{mods_scroll, mods_scroll_drag, int32_t(mod_rows.size()), g.U, 7, 3 * g.U + 4}.continue_drag();
        return;
    }
    switch (page) {
    case TITLE_PAGE_ACTIVE_WORLDS:
        list_scrollst{active_scroll, active_scroll_drag, int32_t(active_worlds.size()), g.V, g.Y0 + 1,
                      g.Y0 + 3 * g.V - 2}
            .continue_drag();
        break;
    case TITLE_PAGE_WORLD_SAVES:
        list_scrollst{saves_scroll, saves_scroll_drag, int32_t(world_saves.size()), g.V, g.Y0 + 1,
                      g.Y0 + 3 * g.V - 2}
            .continue_drag();
        break;
    case TITLE_PAGE_WORLDS:
        list_scrollst{worlds_scroll, worlds_scroll_drag, int32_t(worlds.size()), g.V, g.Y0 + 1,
                      g.Y0 + 3 * g.V - 2}
            .continue_drag();
        break;
    case TITLE_PAGE_ABOUT: {
        // Rows left for the credits text. A grid of 60 rows has YA = 26, so q is 60 - 26 - 18 =
        // 16.
        const int32_t q = g.H - g.YA - 18;
        list_scrollst{credits_scroll, credits_scroll_drag, credit_row_count(), q, g.YA + 16, g.YA + q + 13}
            .continue_drag();
        break;
    }
    default:
        break;
    }
}

// ---- input --------------------------------------------------------------------

void viewscreen_titlest::feed(ui_key_set &keys)
{
    settings_interfacest &settings = game.main_interface.settings;
    // The order of these tests decides who gets the input. An open dialog is asked before the page
    // it covers, so a click meant for the dialog cannot also hit a list row behind it.
    if (settings.open) {
        settings.feed(keys);
        return;
    }
    const layoutst g = layout();
    if (mods_open) {
        feed_mods_page(keys, g);
        return;
    }
    if (confirm_world_delete || confirm_save_delete || confirm_active_world_delete) {
        feed_dialog(keys, g);
        return;
    }
    if (page == TITLE_PAGE_ABOUT) {
        feed_about_page(keys, g);
        return;
    }
    if (page == TITLE_PAGE_ACTIVE_WORLDS || page == TITLE_PAGE_WORLD_SAVES || page == TITLE_PAGE_WORLDS) {
        feed_list_page(keys, g);
        return;
    }
    feed_menu(g);
}

void viewscreen_titlest::leave_to(uint16_t to_page)
{
    page = to_page;
    gps.request_redraw(2);
}

bool viewscreen_titlest::feed_mods_page(ui_key_set &keys, const layoutst &g)
{
    // Tested before the pointer check, so the leave key works even when the mouse is outside the
    // grid.
    if (leave_requested(keys)) {
        take_leave(keys);
        mods_open = false;
        return true;
    }
    if (!mouse_on_grid())
        return true;
    const int32_t mx = mouse_x(), my = mouse_y();
    list_scrollst list{mods_scroll, mods_scroll_drag, int32_t(mod_rows.size()), g.U, 7, 3 * g.U + 4};
    if (grid_left_click() && cell_in_box(mx, my, g.S - 11, g.S - 4, 2, 4)) {
        consume_grid_click();
        mods_open = false;
        return true;
    }
    if (list.scrolls() && cell_in_box(mx, my, g.L + 2, g.S - 1, 6, g.H - 3) && list.feed_keys(keys))
        return true;
    // While the bar is being dragged, the pointer may wander over rows or other controls.
    // Returning here keeps it from triggering them.
    if (list.dragging) {
        list.continue_drag();
        return true;
    }
    if (!grid_left_click())
        return true;
    if (list.scrolls() && cell_in_box(mx, my, g.S - 3, g.S - 2, 6, 3 * g.U + 5)) {
        consume_grid_click();
        list.click(my);
        return true;
    }
    if (!enabler.mouse_left_held)
        return true;
    // The first visible row is taken within the list's limits, and the loop also stops at the last
    // entry, so a page that is only partly filled is never read past its end.
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < g.U && first + k < int32_t(mod_rows.size()); ++k) {
        if (cell_in_box(mx, my, g.L + 2, g.S - 4, 6 + 3 * k, 8 + 3 * k)) {
            consume_grid_click();
            open_in_file_manager(mod_rows[size_t(first + k)]->path);
            return true;
        }
    }
    return true;
}

void viewscreen_titlest::close_dialogs()
{
    confirm_world_delete = confirm_save_delete = confirm_active_world_delete = false;
    gps.request_redraw(2);
}

bool viewscreen_titlest::feed_dialog(ui_key_set &keys, const layoutst &g)
{
    // Leaving closes the dialog only; the page underneath stays open because take_leave() has used
    // up the input.
    if (leave_requested(keys)) {
        take_leave(keys);
        close_dialogs();
        return true;
    }
    if (!grid_left_click())
        return true;
    const int32_t mx = mouse_x(), my = mouse_y();
    const int32_t y1 = g.Y0 + 8, y2 = g.Y0 + 10;
    if (cell_in_box(mx, my, g.Xg - 28, g.Xg - 19, y1, y2)) {
        consume_grid_click();
        // The confirm flags choose what is deleted, so close_dialogs() may lower them only after
        // this. Each delete method resets the target pointer it used.
        if (confirm_world_delete)
            delete_target_world();
        else if (confirm_save_delete)
            delete_target_save();
        else
            delete_target_active_world();
        close_dialogs();
        // A page left behind must not see this frame's keys or right click.
        keys.clear();
        enabler.mouse_right_click = false;
        return true;
    }
    // Deleting a whole active world may cover several save folders, so that dialog has no single
    // folder to open and this button is not active there.
    if (!confirm_active_world_delete && cell_in_box(mx, my, g.Xg - 4, g.Xg + 4, y1, y2)) {
        consume_grid_click();
        if (enabler.mouse_left_held) {
            if (confirm_world_delete && target_world)
                open_in_file_manager(target_world->folder_path);
            else if (confirm_save_delete && target_save)
                open_in_file_manager(target_save->folder_path);
        }
        return true;
    }
    if (cell_in_box(mx, my, g.Xg + 21, g.Xg + 28, y1, y2)) {
        consume_grid_click();
        close_dialogs();
    }
    return true;
}

bool viewscreen_titlest::feed_about_page(ui_key_set &keys, const layoutst &g)
{
    if (leave_requested(keys)) {
        take_leave(keys);
        leave_to(TITLE_PAGE_MENU);
        return true;
    }
    if (!mouse_on_grid())
        return true;
    const int32_t mx = mouse_x(), my = mouse_y();
    if (grid_left_click() && cell_in_box(mx, my, g.Xg + 23, g.Xg + 28, g.YA + 7, g.YA + 9)) {
        consume_grid_click();
        leave_to(TITLE_PAGE_MENU);
        return true;
    }
    const int32_t q = g.H - g.YA - 18;
    list_scrollst list{credits_scroll, credits_scroll_drag, credit_row_count(), q, g.YA + 16, g.YA + q + 13};
    if (!list.scrolls())
        return true;
    if (cell_in_box(mx, my, g.Xg - 30, g.Xg + 30, g.YA + 15, g.H - 4) && list.feed_keys(keys))
        return true;
    if (list.dragging) {
        list.continue_drag();
        return true;
    }
    if (grid_left_click() && cell_in_box(mx, my, g.Xg + 27, g.Xg + 28, g.YA + 15, g.YA + q + 14)) {
        consume_grid_click();
        list.click(my);
    }
    return true;
}

bool viewscreen_titlest::feed_list_page(ui_key_set &keys, const layoutst &g)
{
    if (leave_requested(keys)) {
        take_leave(keys);
        // The saves of one world are reached through the active worlds, so they step back to that
        // page; the other two lists return to the menu.
        leave_to(page == TITLE_PAGE_WORLD_SAVES ? TITLE_PAGE_ACTIVE_WORLDS : TITLE_PAGE_MENU);
        return true;
    }
    if (!mouse_on_grid())
        return true;
    const int32_t mx = mouse_x(), my = mouse_y();

    // Starts with the settings for the worlds page and swaps them for the other two. From here on,
    // scrolling and row picking are shared by the three lists.
    int32_t *scroll = &worlds_scroll;
    bool *drag = &worlds_scroll_drag;
    int32_t count = int32_t(worlds.size());
    if (page == TITLE_PAGE_ACTIVE_WORLDS) {
        scroll = &active_scroll;
        drag = &active_scroll_drag;
        count = int32_t(active_worlds.size());
    } else if (page == TITLE_PAGE_WORLD_SAVES) {
        scroll = &saves_scroll;
        drag = &saves_scroll_drag;
        count = int32_t(world_saves.size());
    }
    list_scrollst list{*scroll, *drag, count, g.V, g.Y0 + 1, g.Y0 + 3 * g.V - 2};
    if (list.scrolls() && cell_in_box(mx, my, g.Xc - 40, g.Xc + 39, g.Y0, g.H - 11) && list.feed_keys(keys))
        return true;
    if (list.dragging) {
        list.continue_drag();
        return true;
    }
    if (!grid_left_click())
        return true;
    if (list.scrolls() && cell_in_box(mx, my, g.Xc + 40, g.Xc + 41, g.Y0, g.Y0 + 3 * g.V - 1)) {
        consume_grid_click();
        list.click(my);
        return true;
    }
    // The heading row sits directly above the list. The page with the saves of one world takes no
    // sort clicks, since open_world_saves() already puts it in date order.
    if (page != TITLE_PAGE_WORLD_SAVES && my == g.Y0 - 1) {
        if (cell_in_box(mx, my, g.Xc - 40, g.Xc - 26, my, my)) {
            consume_grid_click();
            sort_save_lists(TITLE_SORT_WORLD_NAME);
            return true;
        }
        if (cell_in_box(mx, my, g.Xc - 25, g.Xc - 15, my, my)) {
            consume_grid_click();
            sort_save_lists(TITLE_SORT_FOLDER);
            return true;
        }
    }
    // Row k covers three grid rows, starting at Y0 + 3k. With Y0 = 32 and first = 2, a click on
    // row 36 falls in k = 1 (rows 35 to 37) and so picks entry 3.
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < g.V && first + k < count; ++k) {
        const int32_t y1 = g.Y0 + 3 * k, y2 = y1 + 2;
        if (my < y1 || my > y2)
            continue;
        const size_t i = size_t(first + k);
        if (cell_in_box(mx, my, g.Xc - 40, g.Xc + 39, y1, y2)) {
            consume_grid_click();
            if (page == TITLE_PAGE_ACTIVE_WORLDS)
                open_world_saves(active_worlds[i]);
            else if (page == TITLE_PAGE_WORLD_SAVES)
                load_save(*world_saves[i]);
            else
                adopt_world(*worlds[i]);
            return true;
        }
        // The delete button lies to the left of its row, outside the row's own box. It only stores
        // the target and raises a flag; nothing is removed until the dialog is confirmed.
        if (cell_in_box(mx, my, g.Xc - 52, g.Xc - 45, y1, y2)) {
            consume_grid_click();
            if (page == TITLE_PAGE_ACTIVE_WORLDS) {
                target_save = active_worlds[i];
                confirm_active_world_delete = true;
            } else if (page == TITLE_PAGE_WORLD_SAVES) {
                target_save = world_saves[i];
                confirm_save_delete = true;
            } else {
                target_world = worlds[i].get();
                confirm_world_delete = true;
            }
            return true;
        }
    }
    return true;
}

void viewscreen_titlest::feed_menu(const layoutst &g)
{
    if (!grid_left_click())
        return;
    const int32_t mx = mouse_x(), my = mouse_y();
    for (size_t k = 0; k < menu_entries.size(); ++k) {
        // Uses the same three-row step as the lists. The stored code is passed on, not the
        // position, since the set of entries varies.
        const int32_t y1 = g.Y0 + 3 * int32_t(k);
        if (cell_in_box(mx, my, g.Xc - 20, g.Xc + 19, y1, y1 + 2)) {
            consume_grid_click();
            choose_menu_entry(menu_entries[k]);
            return;
        }
    }
}

void viewscreen_titlest::choose_menu_entry(int32_t code)
{
    switch (code) {
    case TITLE_MENU_CONTINUE:
        // With nothing to list, the menu simply stays open.
        if (!active_worlds.empty()) {
            active_scroll = 0;
            page = TITLE_PAGE_ACTIVE_WORLDS;
        }
        break;
    case TITLE_MENU_NEW_GAME_IN_WORLD:
        if (!worlds.empty()) {
            worlds_scroll = 0;
            page = TITLE_PAGE_WORLDS;
        }
        break;
    case TITLE_MENU_CREATE_WORLD:
        new_region_screen();
        state = VIEWSCREEN_REMOVE;
        break;
    case TITLE_MENU_ARENA: {
        stand_in_screenst *creation = new_arena_screen();
        // Until the arena is built, leaving it comes back to a new title.
        creation->on_leave = [creation] {
            return_to_title(VIEWSCREEN_AT_BOTTOM);
            creation->state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
        };
        state = VIEWSCREEN_REMOVE;
        break;
    }
    case TITLE_MENU_MODS: {
        const std::vector<mod_headerst> &mods = game.main_interface.mods;
        if (mods.empty())
            break;
        // The rows are pointers into the shared mods vector. That vector must not grow, shrink or
        // be reordered while the page is open, or they would dangle; they are collected anew each
        // time the page opens.
        mod_rows.clear();
        for (const mod_headerst &mod : mods)
            if (!mod.is_base_content())
                mod_rows.push_back(&mod);
        mods_scroll = 0;
        mod_text_lines.clear();
        mod_text_owner = nullptr;
        refresh_installed_flags(game.main_interface.mods);
        mods_open = true;
        break;
    }
    case TITLE_MENU_SETTINGS:
        game.main_interface.settings.open_window(SETTINGS_CONTEXT_TITLE);
        break;
    case TITLE_MENU_ABOUT:
        read_credits();
        credits_scroll = 0;
        page = TITLE_PAGE_ABOUT;
        break;
    case TITLE_MENU_QUIT:
        state = VIEWSCREEN_QUIT;
        break;
    default:
        break;
    }
}

// ---- choosing -----------------------------------------------------------------

void viewscreen_titlest::open_world_saves(const save_game_headerst *chosen)
{
    // Builds the list for one world by inserting each save in front of the first one older than
    // it. Saves from years 100, 105 and 105 end up as the two from 105 in their original order,
    // then 100. drop_save() relies on the front being the newest.
    world_saves.clear();
    for (const std::unique_ptr<save_game_headerst> &save : saves) {
        if (!save->identity.same_world(chosen->identity))
            continue;
        // Newest first; saves of the same date keep their listing order.
        auto older = std::find_if(world_saves.begin(), world_saves.end(), [&save](const save_game_headerst *w) {
            return w->identity.year < save->identity.year ||
                   (w->identity.year == save->identity.year && w->identity.year_tick < save->identity.year_tick);
        });
        world_saves.insert(older, save.get());
    }
    saves_scroll = 0;
    page = TITLE_PAGE_WORLD_SAVES;
}

namespace {

// Until adoption is built, leaving its screen comes back to a
// new title at the bottom of the stack.
void come_back_to_title(stand_in_screenst *screen)
{
    screen->on_leave = [screen] {
        return_to_title(VIEWSCREEN_AT_BOTTOM);
        screen->state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
    };
}

} // namespace

void viewscreen_titlest::load_save(const save_game_headerst &entry)
{
    current_savest &current = world.current_save;
    // The header is copied by value into the world because entry belongs to this title, which is
    // about to be removed.
    current.save_folder_name = entry.folder_name;
    current.save_folder_path = entry.folder_path;
    current.save_header = entry;
    auto *load = new viewscreen_loadgamest();
    game.reset_game_state(0);
    // Written after the reset, so that the chosen world's identity is the one in place when
    // loading starts.
    world.identity = entry.identity;
    clear_working_folder("save/current");
    current.load_stage = 0;
    current.load_substage = 0;
    load->stage = 0;
    add_viewscreen(load, VIEWSCREEN_AT_BOTTOM, nullptr);
    state = VIEWSCREEN_REMOVE;
}

void viewscreen_titlest::adopt_world(const region_headerst &entry)
{
    current_savest &current = world.current_save;
    current.save_folder_name = entry.folder_name;
    current.save_folder_path = entry.folder_path;
    current.world_header = entry;
    come_back_to_title(viewscreen_adopt_regionst::create());
    state = VIEWSCREEN_REMOVE;
}

// ---- deleting -----------------------------------------------------------------

bool viewscreen_titlest::remove_folder(const std::string &folder_name, const std::filesystem::path &folder_path)
{
    // Returns true only when the folder is gone. On failure the player gets a warning, and callers
    // leave the entry in their lists so that it still matches what is on disk.
    std::string error;
    if (remove_save_folder(folder_path, error))
        return true;
    warning_modal_ok("Could not delete the folder " + folder_name + ": " + error, {});
    return false;
}

void viewscreen_titlest::delete_target_world()
{
    region_headerst *target = target_world;
    target_world = nullptr;
    // The target is looked up by address, so a null or outdated pointer finds nothing and is never
    // followed. The folder goes first and the entry second, because the name and path are read
    // from the entry itself.
    auto it = std::find_if(worlds.begin(), worlds.end(), [target](const auto &w) { return w.get() == target; });
    if (it == worlds.end() || !remove_folder(target->folder_name, target->folder_path))
        return;
    worlds.erase(it);
    if (worlds.empty())
        std::erase(menu_entries, int32_t(TITLE_MENU_NEW_GAME_IN_WORLD));
    // Pulls the scroll position back if the shorter list no longer reaches it. With 8 worlds left
    // and 6 visible rows the limit is 2, so a position of 3 becomes 2. The inner max keeps the
    // limit from going negative when everything fits.
    worlds_scroll = std::clamp(worlds_scroll, 0, std::max(0, int32_t(worlds.size()) - layout().V));
    if (worlds.empty())
        leave_to(TITLE_PAGE_MENU);
}

void viewscreen_titlest::drop_save(save_game_headerst *entry)
{
    // Must run before the active list is looked at, so that the front of world_saves is a save
    // that remains.
    std::erase(world_saves, entry);
    auto active = std::find(active_worlds.begin(), active_worlds.end(), entry);
    if (active != active_worlds.end()) {
        // The newest save left of the same world stands for it from now on.
        if (!world_saves.empty() && world_saves.front()->identity.same_world(entry->identity))
            *active = world_saves.front();
        else
            active_worlds.erase(active);
    }
    // Comes last because it destroys the header, and the steps above still read its identity.
    // After this call the caller's pointer must not be used again.
    std::erase_if(saves, [entry](const auto &s) { return s.get() == entry; });
}

void viewscreen_titlest::delete_target_save()
{
    save_game_headerst *target = target_save;
    target_save = nullptr;
    if (!target || !remove_folder(target->folder_name, target->folder_path))
        return;
    drop_save(target);
    const layoutst g = layout();
    if (saves.empty())
        std::erase(menu_entries, int32_t(TITLE_MENU_CONTINUE));
    // Dropping one save can shorten both lists, so both positions are brought back into range.
    saves_scroll = std::clamp(saves_scroll, 0, std::max(0, int32_t(world_saves.size()) - g.V));
    active_scroll = std::clamp(active_scroll, 0, std::max(0, int32_t(active_worlds.size()) - g.V));
    if (!world_saves.empty())
        return;
    // The world has no saves left to show, so its page is left for the nearest one that still has
    // content.
    leave_to(active_worlds.empty() ? TITLE_PAGE_MENU : TITLE_PAGE_ACTIVE_WORLDS);
}

void viewscreen_titlest::delete_target_active_world()
{
    save_game_headerst *target = target_save;
    target_save = nullptr;
    if (!target)
        return;
    // Copied by value so that matching does not depend on the target header staying alive.
    const world_identityst identity = target->identity;
    // The saves are gathered first and deleted afterwards, because drop_save() erases from the
    // saves vector and would upset a loop running over it.
    std::vector<save_game_headerst *> of_world;
    for (const auto &save : saves)
        if (save->identity.same_world(identity))
            of_world.push_back(save.get());
    for (save_game_headerst *save : of_world)
        if (remove_folder(save->folder_name, save->folder_path))
            drop_save(save);
    if (saves.empty())
        std::erase(menu_entries, int32_t(TITLE_MENU_CONTINUE));
    active_scroll = std::clamp(active_scroll, 0, std::max(0, int32_t(active_worlds.size()) - layout().V));
    // The page stays open as long as another world is listed.
    if (active_worlds.empty())
        leave_to(TITLE_PAGE_MENU);
}
