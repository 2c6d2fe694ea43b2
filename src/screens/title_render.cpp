// The title screen's drawing: the logo and fixed texts, the main menu, the
// list pages, the delete dialogs, the about page and the mods page.
#include <algorithm>

#include "core/enabler.h"
#include "core/init.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "keepstead/game.h"
#include "persist/mod_manager.h"
#include "persist/save_headers.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/modals.h"
#include "ui/nineslice.h"
#include "screens/list_scroll.h"
#include "screens/viewscreen_title.h"
#include "ui/sort_widget.h"

namespace {

// Stands for each '#' of BLOCK_LOGO when the title is drawn without graphics.
constexpr uint8_t FULL_BLOCK = 219;
constexpr const char *PRODUCTION_LINE = "A Quorrel Games production";
constexpr const char *SOUND_LINE = "Delvenhall uses FMOD by Firelight Technologies";
// render_about prints this many rows from D + 9 on, so five lines end at D + 13 and one blank row
// is left before the credits at D + 15. A seventh line would land on the first credit row.
constexpr int32_t LIBRARY_LINE_COUNT = 5;
constexpr const char *LIBRARY_LINES[LIBRARY_LINE_COUNT] = {
    "This version of DV uses these libraries and fonts:",
    "SDL2 and SDL2_image (Simple DirectMedia Layer),",
    "zlib and minizip (compression), Lua (scripting),",
    "and the DejaVu fonts.",
    "Each is used under its own licence.",
};

// The product's name in block letters: rows 0-5 white, 6-10 light red.
const char *const BLOCK_LOGO[11] = {
    "###..###.#...#...#.###.#...#.#..#..##..#...#...",
    "#..#.#...#...#...#.#...##..#.#..#.#..#.#...#...",
    "#..#.#...#...#...#.#...##..#.#..#.#..#.#...#...",
    "#..#.#...#...#...#.#...##..#.#..#.#..#.#...#...",
    "#..#.#...#...#...#.#...#.#.#.#..#.#..#.#...#...",
    "#..#.##..#...#...#.##..#.#.#.####.####.#...#...",
    "#..#.#...#....#.#..#...#.#.#.#..#.#..#.#...#...",
    "#..#.#...#....#.#..#...#..##.#..#.#..#.#...#...",
    "#..#.#...#....#.#..#...#..##.#..#.#..#.#...#...",
    "#..#.#...#.....#...#...#..##.#..#.#..#.#...#...",
    "###..###.###...#...###.#...#.#..#.#..#.###.###.",
};


// Printed so that its last character stands on `last_column`.
void print_ending_at(int32_t row, int32_t last_column, const std::string &text, int8_t fg, bool bright)
{
    // The + 1 makes last_column itself hold the final character: six characters ending at column
    // 37 start at 37 - 6 + 1 = 32.
    print_text(row, last_column - int32_t(text.size()) + 1, text, fg, bright);
}

// Types 0 and 8 share a word, as do 1 and 9. A value outside the list still gives printable text,
// so callers can append the result without a check.
const char *game_type_word(int16_t type)
{
    switch (type) {
    case 0:
    case 8: return "Keepstead";
    case 1:
    case 9: return "Adventurer";
    case 3: return "Reclaim Keepstead";
    case 4: return "Testing Arena";
    case 5: return "Testing Arena (Adventurer)";
    case 10: return "Keepstead Testing";
    default: return "Unknown Type Error";
    }
}

// Without a title the separator is dropped as well, so the line is just the game type's word; a
// save titled "Spring" of type 0 reads "Spring, Keepstead".
std::string save_title_line(const save_game_headerst &save)
{
    std::string line = save.game_title;
    if (!line.empty())
        line += ", ";
    return line + game_type_word(save.game_type);
}

// "Portable " (when found in the install folder), "Folder: " and the name,
// ending at the column.
void print_folder(int32_t row, int32_t last_column, const std::string &folder, bool portable)
{
    const std::string label = "Folder: ";
    // Counted from the right edge: the 8 characters of the label and a 7-character folder need 15
    // columns, so x is last_column - 14.
    int32_t x = last_column - int32_t(label.size() + folder.size()) + 1;
    if (portable) {
        // The 9 columns are the length of "Portable ". Stepping left for the prefix and back again
        // keeps "Folder: " in the same place with or without it.
        x -= 9;
        print_text(row, x, "Portable ", 1, true);
        x += 9;
    }
    print_text(row, x, label, 7, false);
    // Given no position of its own: it relies on the cursor and colour that printing the label has
    // just left behind.
    gps.print_string(folder);
}

// The line under a world's name: its name in translation.
std::string world_description(const region_headerst &world)
{
    std::string text;
    world.world_name_record.get_translated_name(text, true, false);
    return text;
}

// E is the bottom row of a list entry, so the button covers the same three rows as the entry's
// frame and its label falls on the middle one.
void side_button(const int32_t *frame, int32_t E, int32_t x1, int32_t x2, const char *label, int32_t label_x)
{
    draw_nineslice(frame, E - 2, x1, E, x2, 0);
    print_text(E - 1, label_x, label, 7, true);
}

} // namespace

// Draws from back to front. The settings and the mods page each take over the screen and return
// early; otherwise the title comes first and exactly one dialog, page or menu goes over it.
void viewscreen_titlest::render(uint32_t)
{
    const bool graphics = screenst::graphics_mode();
    gps.background_image = graphics ? gps.chosen_background_image : -1;
    gps.show_logo = false;
    // The interface layer carries the texts that stand on the picture.
    gps.top_in_use = graphics && gps.top_grid.cells != nullptr;
    clear_screen_with_border(nullptr, -1);
    gps.set_color(7, 0, true);
    // Runs over the whole grid, edges included, so it also writes over whatever the clear above
    // put along the border. set_cursor takes the row first, hence (y, x).
    for (int32_t x = 0; x < gps.columns; ++x)
        for (int32_t y = 0; y < gps.rows; ++y) {
            gps.set_cursor(y, x);
            gps.put_char(0, 1);
        }

    // Checked before the layout is worked out, since the settings draw themselves and use none of
    // it.
    settings_interfacest &settings = game.main_interface.settings;
    if (settings.open) {
        settings.render();
        return;
    }
    const layoutst g = layout();
    if (mods_open) {
        render_mods_page(g);
        return;
    }
    render_title(g);
    // A pending delete question outranks the page: the dialog is drawn in place of the list it was
    // opened from, not over it.
    if (confirm_world_delete || confirm_save_delete || confirm_active_world_delete)
        render_dialog(g);
    else if (page == TITLE_PAGE_ABOUT)
        render_about(g);
    else if (page == TITLE_PAGE_ACTIVE_WORLDS)
        render_active_worlds(g);
    else if (page == TITLE_PAGE_WORLD_SAVES)
        render_world_saves(g);
    else if (page == TITLE_PAGE_WORLDS)
        render_worlds(g);
    else
        render_menu(g);
}

void viewscreen_titlest::render_title(const layoutst &g)
{
    const bool graphics = screenst::graphics_mode();
    const int32_t H = g.H, W = g.W;
    if (graphics) {
        struct artst {
            uint8_t image;
            int32_t row, column;
        };
        // Both dimensions must reach the limit. A grid of 200 by 70 is not large for lack of rows
        // and falls back to medium.
        const bool large = W >= 200 && H >= 80, medium = W >= 150 && H >= 60;
        // Rows are counted up from the bottom edge and the first two columns back from the right
        // edge, so the pieces keep to their corners as the grid grows. At 200 by 80 the first
        // piece is image 1 at row 53, column 161.
        const artst art[3] = {
            large ? artst{1, H - 27, W - 39} : medium ? artst{2, H - 15, W - 21} : artst{3, H - 9, W - 12},
            large ? artst{10, H - 6, W - 59} : medium ? artst{10, H - 6, W - 41} : artst{10, H - 6, W - 32},
            large ? artst{7, H - 27, 3} : medium ? artst{8, H - 15, 3} : artst{9, H - 9, 3},
        };
        for (const artst &a : art) {
            gps.set_cursor(a.row, a.column);
            gps.add_overlay_image(a.image);
        }
    } else {
        // Above 60 rows the logo moves down one row for each three rows gained: H = 62 still gives
        // 29, H = 63 gives 30 and H = 90 gives 39. The subtitle's row below uses the same formula,
        // and the two must stay equal to keep their spacing.
        const int32_t B = H >= 61 ? 29 + (H - 60) / 3 : 29;
        // Rows H - 4 and H - 1 are used here because the version and maker lines take H - 3 and H
        // - 2 between them when graphics are off.
        print_text(H - 4, 0, PRODUCTION_LINE, 3, true);
        print_text(H - 1, 0, SOUND_LINE, 7, true);
        for (int32_t r = 0; r < 11; ++r) {
            gps.set_color(r < 6 ? 7 : 4, 0, true);
            for (int32_t c = 0; c < 47; ++c) {
                // Cells marked '.' are left as they are, so the background shows between the
                // letters.
                if (BLOCK_LOGO[r][c] != '#')
                    continue;
                // The eleven rows run from B - 13 to B - 3, leaving two rows free above the
                // subtitle on row B. The 47 columns reach 23 to either side of W / 2.
                gps.set_cursor(B - 13 + r, W / 2 - 23 + c);
                gps.put_char(FULL_BLOCK, 1);
            }
        }
    }
    // The top layer is drawn over every widget; under a message box the
    // texts go to the screen's own layer, where the box covers them.
    const bool on_top = !modal_box_shown(widget_container);
    // On fewer than 60 rows the subtitle is left out altogether, while the maker and version lines
    // below are still printed.
    if (H > 59) {
        const int32_t B = H >= 61 ? 29 + (H - 60) / 3 : 29;
        // Centres the text by its first and last columns: with W = 120 and 11 characters it starts
        // at 59 - 5 = 54 and ends at 64.
        print_over_art(B, (W - 1) / 2 - (int32_t(subtitle.size()) - 1) / 2, subtitle, 7, false, on_top);
    }
    // Without graphics the bottom row already holds SOUND_LINE, so this pair moves up by one.
    const int32_t copyright_row = graphics ? H - 1 : H - 2;
    print_over_art(copyright_row, 0, maker_line, 7, false, on_top);
    print_over_art(copyright_row - 1, 0, "v" + version_text, 7, false, on_top);
}

void viewscreen_titlest::render_menu(const layoutst &g)
{
    // The middle column for labels, with the sum of the edges first rounded down to an even
    // number: L = 20 and R = 99 give 118, then 117 / 2 = 58.
    const int32_t K = (((g.L + g.R) & ~1) - 1) / 2;
    for (size_t k = 0; k < menu_entries.size(); ++k) {
        const int32_t code = menu_entries[k];
        // Each button is three rows high with no gap, so the third one (k = 2) begins at Y0 + 6. A
        // mouse test for the menu has to use the same step.
        const int32_t y = g.Y0 + 3 * int32_t(k);
        // The numeric order of the codes decides the look: those up to and including
        // TITLE_MENU_CREATE_WORLD get the primary frame. A new code's value therefore also picks
        // its frame.
        const int32_t *frame = code <= TITLE_MENU_CREATE_WORLD ? primary_button_frame() : plain_button_frame();
        draw_nineslice(frame, y, g.Xc - 20, y + 2, g.Xc + 19, 0);
        const std::string label = title_menu_label(code);
        print_text(y + 1, K - (int32_t(label.size()) - 1) / 2, label, 7, true);
    }
}

// One panel serves three questions. The active world's question is tested first and has its own
// text and no File button; the other two share a layout and differ in the lines they print.
void viewscreen_titlest::render_dialog(const layoutst &g)
{
    const int32_t Y0 = g.Y0, Xg = g.Xg;
    draw_nineslice(panel_frame(), Y0, Xg - 30, Y0 + 11, Xg + 30, 0);
    if (confirm_active_world_delete) {
        // With no target the name lines are simply missing; the warnings and the buttons are still
        // drawn.
        if (target_save) {
            print_text(Y0 + 2, Xg - 28, target_save->world_name, 7, true);
            if (!target_save->identity.extra_text.empty())
                print_text(Y0 + 3, Xg - 28, target_save->identity.extra_text, 7, true);
        }
        print_text(Y0 + 4, Xg - 28, "Are you sure you want to delete this active world?", 6, true);
        print_text(Y0 + 5, Xg - 28, "All active/manual/autosaves there will be deleted!", 4, true);
    } else {
        if (confirm_world_delete && target_world) {
            print_text(Y0 + 2, Xg - 28, target_world->world_name, 7, true);
            print_text(Y0 + 3, Xg - 28, world_description(*target_world), 7, true);
        } else if (target_save) {
            print_text(Y0 + 2, Xg - 28, save_title_line(*target_save), 7, true);
            print_text(Y0 + 3, Xg - 28, title_date_text(target_save->identity.year_tick, target_save->identity.year), 2,
                       true);
        }
        const char *const world_lines[3] = {"Clicking delete will instantly delete!",
                                            "Don't click it unless you're sure you want to delete it.",
                                            "(only this inactive copy will be deleted)"};
        const char *const save_lines[3] = {"Clicking delete will instantly delete this game!",
                                           "Don't click it unless you're sure you want to delete it.",
                                           "(no other folders will be deleted)"};
        // The warning fills Y0 + 4 to Y0 + 6, which leaves row Y0 + 7 empty above the buttons.
        for (int32_t i = 0; i < 3; ++i)
            print_text(Y0 + 4 + i, Xg - 28, confirm_world_delete ? world_lines[i] : save_lines[i], 6, true);
        // Stands between Delete, which ends at Xg - 19, and Back, which begins at Xg + 21.
        draw_nineslice(primary_button_frame(), Y0 + 8, Xg - 4, Y0 + 10, Xg + 4, 0);
        print_text(Y0 + 9, Xg - 2, "File", 7, true);
    }
    // Delete and Back are common to all three questions, so they are drawn outside the branches at
    // fixed places.
    draw_nineslice(danger_button_frame(), Y0 + 8, Xg - 28, Y0 + 10, Xg - 19, 0);
    print_text(Y0 + 9, Xg - 26, "Delete", 7, true);
    draw_nineslice(plain_button_frame(), Y0 + 8, Xg + 21, Y0 + 10, Xg + 28, 0);
    print_text(Y0 + 9, Xg + 23, "Back", 7, true);
}

void viewscreen_titlest::render_about(const layoutst &g)
{
    const int32_t D = g.YA, Xg = g.Xg, H = g.H;
    draw_nineslice(panel_frame(), D + 6, Xg - 30, H - 2, Xg + 30, 0);
    draw_nineslice(primary_button_frame(), D + 7, Xg + 23, D + 9, Xg + 28, 0);
    print_text(D + 8, Xg + 24, "Done", 7, true);
    print_text(D + 7, Xg - 28, maker_line, 7, true);
    // What this program is built on; every line ends inside the box (57
    // columns, 50 on the rows beside the Done button).
    for (int32_t i = 0; i < LIBRARY_LINE_COUNT; ++i)
        print_text(D + 9 + i, Xg - 28, LIBRARY_LINES[i], i == 0 ? 3 : 5, false);

    // Has to count rows the way the loop below spends them, blank rows around headings included,
    // or the scroll range would not match what is drawn.
    const int32_t total = credit_row_count();
    // The number of rows from D + 15 to H - 4, both included. With H = 60 and D = 10 these are
    // rows 25 to 56, so q is 32.
    const int32_t q = H - D - 18;
    // Only the local value is limited; credits_scroll stays as it was. When everything fits, the
    // upper limit is 0 and the text starts at the top.
    const int32_t s = std::clamp(credits_scroll, 0, std::max(0, total - q));
    // Scrolled text starts above the window, so the loop walks through the hidden lines to learn
    // how many rows they take and prints only those inside.
    int32_t row = D + 15 - s;
    for (size_t i = 0; i < credit_lines.size() && row <= H - 4; ++i) {
        const int32_t kind = credit_kinds[i];
        // Both heading kinds get a blank row before them. A major heading also gets one after,
        // three rows in all.
        if (kind == CREDIT_HEADING || kind == CREDIT_MAJOR_HEADING)
            ++row;
        if (row >= D + 15 && row <= H - 4) {
            // Indexed by the credit's kind, which must be 0 to 3: first the colour, then whether
            // it is bright.
            static const int8_t colours[4][2] = {{7, 0}, {3, 1}, {7, 1}, {1, 1}};
            print_text(row, Xg - 28, credit_lines[i], colours[kind][0], colours[kind][1] != 0);
        }
        row += kind == CREDIT_MAJOR_HEADING || kind == CREDIT_SPACER ? 2 : 1;
    }
    if (total > q) {
        // Copies are handed over, so drawing the bar cannot alter the page's scroll position or
        // drag state.
        int32_t pos = s;
        bool drag = credits_scroll_drag;
        // The bar runs from D + 16 to D + q + 13, which is H - 5: one row short of the text window
        // at either end.
        list_scrollst{pos, drag, total, q, D + 16, D + q + 13}.render(Xg + 27);
    }
}

void viewscreen_titlest::render_active_worlds(const layoutst &g)
{
    const int32_t Xc = g.Xc;
    widgets::draw_sort_header(Xc - 40, g.Y0 - 1, Xc - 26, sort_key == TITLE_SORT_WORLD_NAME, sort_descending, "World name");
    widgets::draw_sort_header(Xc - 25, g.Y0 - 1, Xc - 15, sort_key == TITLE_SORT_FOLDER, sort_descending, "Folder");
    // The V entries fill rows Y0 to Y0 + 3 * V - 1, and the bar stops one row inside them at both
    // ends. For V = 10 that is Y0 + 1 to Y0 + 28.
    list_scrollst list{active_scroll, active_scroll_drag, int32_t(active_worlds.size()), g.V, g.Y0 + 1,
                       g.Y0 + 3 * g.V - 2};
    const int32_t first = list.clamped();
    // Two limits apply: the entries that fit on the page and the end of the list, so a short or
    // empty list ends the loop early.
    for (int32_t k = 0; k < g.V && first + k < int32_t(active_worlds.size()); ++k) {
        const save_game_headerst &save = *active_worlds[size_t(first + k)];
        // Entry k's bottom row; k = 2 gives Y0 + 8 with a frame from Y0 + 6. The main text goes on
        // E - 1 and the second line on the frame's lower edge, E.
        const int32_t E = g.Y0 + 3 * k + 2;
        draw_nineslice(plain_button_frame(), E - 2, Xc - 40, E, Xc + 39, 0);
        // The two arena types, as in game_type_word, show that name in place of their world's.
        const bool arena = save.game_type == 4 || save.game_type == 5;
        print_text(E - 1, Xc - 38, arena ? std::string("Testing Arena") : "World: " + save.world_name, 7, true);
        if (!save.identity.timeline_name.empty())
            print_text(E, Xc - 38, "Timeline: " + save.identity.timeline_name, 2, true);
        // Counts through the full save list for each entry shown, since the entry itself stands
        // for a whole world and not for one save.
        int32_t count = 0;
        for (const auto &s : saves)
            count += s->identity.same_world(save.identity) ? 1 : 0;
        // The number is spelt out with its first word capitalised, as in "One save" or "Three
        // saves".
        std::string words;
        number_to_words(count, words);
        capitalize_string_first_word(words);
        print_ending_at(E - 1, Xc + 37, words + (count == 1 ? " save" : " saves"), 2, true);
        // With several saves there is no single folder to name, so the line appears only for a
        // count of one.
        if (count == 1)
            print_folder(E, Xc + 37, save.folder_name, save.portable);
        // Stands outside the frame on the left, with four empty columns between the button's edge
        // at Xc - 45 and the entry at Xc - 40.
        side_button(danger_button_frame(), E, Xc - 52, Xc - 45, "Delete", Xc - 51);
    }
    if (list.scrolls())
        list.render(Xc + 40);
}

void viewscreen_titlest::render_world_saves(const layoutst &g)
{
    const int32_t Xc = g.Xc;
    list_scrollst list{saves_scroll, saves_scroll_drag, int32_t(world_saves.size()), g.V, g.Y0 + 1,
                       g.Y0 + 3 * g.V - 2};
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < g.V && first + k < int32_t(world_saves.size()); ++k) {
        const save_game_headerst &save = *world_saves[size_t(first + k)];
        const int32_t E = g.Y0 + 3 * k + 2;
        draw_nineslice(plain_button_frame(), E - 2, Xc - 40, E, Xc + 39, 0);
        print_text(E - 1, Xc - 38, save_title_line(save), 7, true);
        print_text(E, Xc - 38, title_date_text(save.identity.year_tick, save.identity.year), 2, true);
        // The start columns differ so that the words end together: 11 characters from Xc + 27 and
        // 8 from Xc + 30 both end at Xc + 37, as the folder text does. Other kinds get no word.
        switch (save.identity.kind) {
        case WORLD_FILE_ACTIVE_SAVE: print_text(E - 1, Xc + 27, "Active save", 2, true); break;
        case WORLD_FILE_MANUAL_SAVE: print_text(E - 1, Xc + 27, "Manual save", 7, true); break;
        case WORLD_FILE_AUTOSAVE: print_text(E - 1, Xc + 30, "Autosave", 3, true); break;
        default: break;
        }
        print_folder(E, Xc + 37, save.folder_name, save.portable);
        side_button(plain_button_frame(), E, Xc - 51, Xc - 45, "Files", Xc - 50);
    }
    if (list.scrolls())
        list.render(Xc + 40);
}

void viewscreen_titlest::render_worlds(const layoutst &g)
{
    const int32_t Xc = g.Xc;
    widgets::draw_sort_header(Xc - 40, g.Y0 - 1, Xc - 26, sort_key == TITLE_SORT_WORLD_NAME, sort_descending, "World name");
    widgets::draw_sort_header(Xc - 25, g.Y0 - 1, Xc - 15, sort_key == TITLE_SORT_FOLDER, sort_descending, "Folder");
    list_scrollst list{worlds_scroll, worlds_scroll_drag, int32_t(worlds.size()), g.V, g.Y0 + 1,
                       g.Y0 + 3 * g.V - 2};
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < g.V && first + k < int32_t(worlds.size()); ++k) {
        const region_headerst &w = *worlds[size_t(first + k)];
        const int32_t E = g.Y0 + 3 * k + 2;
        draw_nineslice(plain_button_frame(), E - 2, Xc - 40, E, Xc + 39, 0);
        print_text(E - 1, Xc - 38, "World: " + w.world_name, 7, true);
        std::string date = title_date_text(w.identity.year_tick, w.identity.year);
        const std::string description = world_description(w);
        // The comma belongs to the translated name, so a world without one shows the bare date.
        if (!description.empty())
            date += ", " + description;
        print_text(E, Xc - 38, date, 2, true);
        const int32_t keeps = w.identity.keepstead_games, adventures = w.identity.adventure_games;
        // A count of zero is left out together with its comma. Two keepstead games and one
        // adventure read "two keeps, one adventurer"; with neither, nothing is printed.
        if (keeps > 0 || adventures > 0) {
            std::string counts, words;
            if (keeps > 0) {
                number_to_words(keeps, words);
                counts += words + " keep" + (keeps > 1 ? "s" : "");
            }
            if (keeps > 0 && adventures > 0)
                counts += ", ";
            if (adventures > 0) {
                number_to_words(adventures, words);
                counts += words + " adventurer" + (adventures > 1 ? "s" : "");
            }
            print_ending_at(E - 1, Xc + 37, counts, 6, true);
        }
        print_folder(E, Xc + 37, w.folder_name, w.portable);
        side_button(plain_button_frame(), E, Xc - 51, Xc - 45, "Files", Xc - 50);
    }
    if (list.scrolls())
        list.render(Xc + 40);
}

// Columns up to G hold the list and those from G + 2 the details of the mod under the mouse. The
// hovered entry is found while the list is drawn, so the details must come after it.
void viewscreen_titlest::render_mods_page(const layoutst &g)
{
    const int32_t L = g.L, R = g.R, H = g.H, G = g.S;
    draw_nineslice(panel_frame(), 0, L, H - 1, R, 0);
    print_text(3, L + 2, "Mods install automatically when chosen during world creation.", 7, true);
    print_text(4, L + 2, "Click a mod to open its folder.", 7, true);
    draw_nineslice(primary_button_frame(), 2, G - 11, 4, G - 4, 0);
    print_text(3, G - 9, "Done", 7, true);

    // The bar runs from the first entry's text row, 7, to that of the last: 7 + 3 * (U - 1) = 3 *
    // U + 4.
    list_scrollst list{mods_scroll, mods_scroll_drag, int32_t(mod_rows.size()), g.U, 7, 3 * g.U + 4};
    const int32_t first = list.clamped();
    // The column for "Installed". With L = 0 and G = 60 it is 42; with G = 50 that would come too
    // near the divider, so it becomes 31 and the word ends at G - 11.
    const int32_t X = L + 42 < G - 10 ? L + 42 : G - 19;
    const int32_t room = X - L - 2;
    // Off the grid both become -1. Entries begin at row 6, so the row test below then fails and no
    // mod counts as hovered.
    const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
    const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
    const mod_headerst *hovered = nullptr;
    for (int32_t k = 0; k < g.U && first + k < int32_t(mod_rows.size()); ++k) {
        const mod_headerst &mod = *mod_rows[size_t(first + k)];
        const int32_t row = 7 + 3 * k;
        std::string text = mod.name + " " + mod.displayed_version;
        // With room = 40, a text of 38 characters or more is cut to 37, the last three being dots.
        // The lower limit of 0 keeps a very narrow list from turning a negative length into a huge
        // size.
        if (int32_t(text.size()) >= room - 2) {
            text.resize(size_t(std::max(0, room - 3)));
            // When three characters or fewer remain, dots would replace the whole name, so the cut
            // text is left plain.
            if (room - 3 > 3)
                text.replace(text.size() - 3, 3, "...");
        }
        print_text(row, L + 2, text, 7, true);
        if (mod.installed())
            print_text(row, X, "Installed", 2, true);
        // The three rows of an entry meet those of its neighbours without overlapping, so at most
        // one mod matches. The last column tested, G - 4, stops just short of the scroll bar.
        if (mx >= L + 2 && mx <= G - 4 && my >= row - 1 && my <= row + 1)
            hovered = &mod;
    }
    if (list.scrolls())
        list.render(G - 3);
    if (!hovered)
        return;

    // The displayed text wins when there is one; an empty text with the number 102 gives "102".
    const auto version_of = [](const std::string &displayed, int32_t numeric) {
        return displayed.empty() ? std::to_string(numeric) : displayed;
    };
    print_text(2, G + 2, hovered->name.empty() ? "Unnamed mod" : hovered->name, 7, true);
    print_text(3, G + 2, "Author: " + (hovered->author.empty() ? std::string("Unknown author") : hovered->author), 7,
               true);
    print_text(4, G + 2, "Version: " + version_of(hovered->displayed_version, hovered->numeric_version), 7, true);
    int32_t row = 5;
    // Shown only when the two numbers differ. Since this line may be absent, the rows after it are
    // counted with row and not fixed.
    if (hovered->numeric_version != hovered->earliest_compatible_numeric_version) {
        print_text(row++, G + 2,
                 "Earliest compatible version: " + version_of(hovered->earliest_compatible_displayed_version,
                                                              hovered->earliest_compatible_numeric_version),
                 7, true);
    }
    if (!hovered->description.empty()) {
        // The description is wrapped once when the hovered mod changes and the lines are kept for
        // the following frames. The width is at least 1 even in a very narrow pane.
        if (mod_text_owner != hovered) {
            mod_text_lines.clear();
            split_display_lines(hovered->description, std::max(1, R - G - 4), mod_text_lines);
            mod_text_owner = hovered;
        }
        print_text(row++, G + 2, "Description:", 7, true);
        ++row;
        for (const std::string &line : mod_text_lines) {
            // Row H - 13 is the last one used for details. Stopping here ends only the
            // description; the checks below then decide about the rest.
            if (row > H - 13)
                break;
            print_text(row++, G + 2, line, 7, true);
        }
    }
    ++row;
    for (const mod_requirementst &req : hovered->requirements) {
        // Returning also skips the conflicts, which is right because row only grows and they would
        // start lower still.
        if (row > H - 13)
            return;
        // The kind is seen from the other mod's side: an id that goes before this mod means this
        // one must be after it. Remaining kinds ask only for its presence.
        const char *lead = req.kind == MOD_REQUIRES_ID_BEFORE_ME   ? "Must be after "
                           : req.kind == MOD_REQUIRES_ID_AFTER_ME ? "Must be before "
                                                                  : "Requires ";
        print_text(row, G + 2, lead, 7, true);
        // Sets the id apart from the lead words, and print_string carries on where they ended.
        gps.set_color(3, 0, true);
        gps.print_string(req.id);
        ++row;
    }
    for (const std::string &id : hovered->conflicts) {
        if (row > H - 13)
            return;
        print_text(row, G + 2, "Conflicts with ", 7, true);
        gps.set_color(3, 0, true);
        gps.print_string(id);
        ++row;
    }
}
