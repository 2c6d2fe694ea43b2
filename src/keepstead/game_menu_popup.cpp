/*
 * Decides what the in-game menu offers and draws it over the play area. open_game_menu wipes a
 * game_menust, then fills its title, text and two parallel lists of item codes and arguments for
 * the requested mode, reading the game type, world, adventure and plot state. render_game_menu
 * reads the shared game.game_menu and draws one view of it: save progress, guides, a question box
 * or the entry list. feed_game_menu_over_play hands keys and mouse to the menu's own feed. Drawing
 * and input work out positions separately, so a row or column moved here has to move in the input
 * code too.
 */
#include "keepstead/game_menu_popup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/init.h"
#include "core/word_wrap.h"
#include "adventure/adventure_state.h"
#include "audio/musicsound.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/keepstead_end_state.h"
#include "keepstead/plotinfo.h"
#include "persist/progress_display.h"
#include "persist/save/game_menu.h"
#include "persist/save/save_stage.h"
#include "persist/save_headers.h"
#include "screens/save_listing.h"
#include "objects/item_held_for_building.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/site_departures.h"
#include "world/world.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "platform/tick.h"
#include "ui/markup_text_box.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"

namespace {

// The adventure arena, where an adventurer cannot retire or end the game.
constexpr int32_t GAMETYPE_ADVENTURE_ARENA = 5;

// The game-start advice of the guides pages, in bracket markup.
const char *const KEEPSTEAD_ADVICE =
    "The game is open-ended and you can do whatever you choose.  If you'd like a goal, try to become a barony, "
    "then a Vudizurododu. "
    "[B]"
    "More likely, your stoutlings will starve, unless you read the first few guides here! "
    "[B]"
    "And remember: [C:2:0:1]Every fall makes a tale![C:7:0:0]";
const char *const ADVENTURE_ADVICE =
    "The game is open-ended and you can do whatever you choose.  If you'd like a goal, try to join a village "
    "hearth and improve your reputation. "
    "[B]"
    "The guides here will suggest other possible avenues of play. "
    "[B]"
    "And remember: [C:2:0:1]Every fall makes a tale, and now it's personal![C:7:0:0]";
// The advice box in draw_guides starts its text at M - 30, so 60 columns end at M + 29, inside the
// borders at M - 32 and M + 32. Widening this means widening that box.
constexpr int32_t ADVICE_WIDTH = 60;

// The end-of-play situation of the older music player.
constexpr int32_t MUSIC_SITUATION_END_OF_PLAY = 8;

void request_end_of_play_music()
{
    // The event is overwritten, so the latest request wins, while the pending bit is ORed in so
    // that other pending bits survive.
    musicsound.requested_event = MUSIC_SITUATION_END_OF_PLAY;
    musicsound.pending_events |= 1u;
}

bool unit_is_inactive(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// Inventory entries that are null or hold no item are passed over, so an empty inventory gives
// false. Only the given unit is searched; goods carried by companions do not count.
bool carries_goods_held_for_a_building(const unitst &unit)
{
    for (const unit_inventory_itemst *held : unit.inventory)
        if (held && held->item && is_held_for_building(*held->item)) return true;
    return false;
}

// A companion of the party (by figure) whose unit can still act for it.
bool living_companion_exists(const unitst *adventurer)
{
    // Figures are looked up among all units, not just the active ones, and a figure without a unit
    // is skipped. The adventurer is left out by comparing pointers; when the adventurer is null,
    // no party member is left out.
    for (int32_t figure_id : adventure.party_figure_ids) {
        const unitst *companion = get_unit_by_figure_id(world.units_all, figure_id);
        if (companion && companion != adventurer && !unit_is_inactive(*companion) &&
            !companion->counters_over_limits())
            return true;
    }
    return false;
}

// The guides page: the advice shows only when the menu opens from the
// tutorial's page that points to the guides, which it replaces.
void open_guides(game_menust &menu, int32_t pointing_topic, const char *advice)
{
    // The old advice is dropped first because the menu object is reused between openings. With no
    // words and zero rows, draw_guides leaves out the advice box.
    text_list_clear(menu.intro_text);
    menu.help_text_rows = 0;
    help_popupst &help = game.main_interface.help_popup;
    // Topic 11 is passed in for the keepstead and 52 for the adventure. minimise_help leaves both
    // of these pages alone.
    if (help.open && help.topic == pointing_topic) {
        help.open = 0;
        menu.intro_text.parse(advice);
        menu.intro_text.wrap(ADVICE_WIDTH);
        // Lines count from zero, so the row count is one more than the last line: a last line of 4
        // gives 5 rows. Empty text has to give 0, or an empty box would be drawn.
        menu.help_text_rows = menu.intro_text.words.empty() ? 0 : menu.intro_text.last_line + 1;
    }
    // open_game_menu clears help_view before it calls this function, so the flag has to be set
    // here, after that reset.
    menu.help_view = true;
    menu.tutorial_first_row = menu.guide_first_row = 0;
    menu.tutorial_slider_held = menu.guide_slider_held = false;
}

}  // namespace

// Decides whether open_game_menu offers retirement or the plain end of the adventure. Each refusal
// is tested before the question of who is left to retire, so held goods block a dead adventurer as
// well as a living one. A null adventurer skips the goods test and depends on the companions
// alone.
bool adventurer_may_retire_here()
{
    // Not while the night has come for the adventurer.
    if (adventure.cackling_timer > 0) return false;
    if (!get_adventurer_retire_site(world)) return false;
    unitst *adventurer = world.adventurer;
    if (adventurer && carries_goods_held_for_a_building(*adventurer)) return false;
    if (adventurer && !unit_is_inactive(*adventurer)) return true;
    // A dead adventurer retires through a companion still standing.
    return living_companion_exists(adventurer);
}

// Words the entry offered when retirement is refused. It runs each time the entry is drawn, so the
// text can change while the menu is open, though the entry itself was chosen on opening. The
// results are string literals, so the caller has nothing to free.
const char *adventure_end_label()
{
    const unitst *adventurer = world.adventurer;
    // This needs an adventurer who exists and is inactive. A null adventurer is covered by the
    // next test instead, and the two cases are treated differently further down.
    const bool all_lost = adventurer && unit_is_inactive(*adventurer) && !living_companion_exists(adventurer);
    const bool nobody = world.units_active.empty() || !adventurer;
    // The night is tested first, so held goods are not mentioned while the timer runs.
    if (adventure.cackling_timer > 0) return all_lost || nobody ? "Finish Game" : "Give in to the Night";
    // Starvation is the default wording as long as someone can still act. With no active units or
    // no adventurer it stays only in record states 25 and 26; in other states the label becomes
    // "Finish Game".
    bool starve = !all_lost;
    // On the travel map the party still goes hungry.
    if (starve && nobody) starve = adventure.record.state == 25 || adventure.record.state == 26;
    // Goods are mentioned only where a retire site exists, because there they are what made
    // adventurer_may_retire_here refuse. For example, a living adventurer at such a site with held
    // goods and no night timer reads "Give in to Starvation (holding another's goods)".
    const bool holding = adventurer && get_adventurer_retire_site(world) && carries_goods_held_for_a_building(*adventurer);
    if (starve) return holding ? "Give in to Starvation (holding another's goods)" : "Give in to Starvation";
    return holding ? "Finish Game (holding another's goods)" : "Finish Game";
}

// Every opening starts from a full reset, since the same menu object serves all modes. The switch
// then adds entries, and the order of the add calls is the order on screen. A mode without a case
// leaves an open menu with no title and no entries.
void open_game_menu(game_menust &menu, uint32_t mode)
{
    if (mode == GAME_MENU_MODE_KEEPSTEAD || mode == GAME_MENU_MODE_KEEPSTEAD_GUIDES ||
        mode == GAME_MENU_MODE_ADVENTURE || mode == GAME_MENU_MODE_ADVENTURE_GUIDES) {
        // Nothing stays open over the play area under the menu.
        close_all_panels(1);
        // The help popup's open flag is read after close_all_panels(1), here and again in
        // minimise_help and open_guides. All three depend on that call leaving the flag as it was.
        help_popupst &help = game.main_interface.help_popup;
        // The tutorial's sheet page counts as read once its sheet was seen.
        if (help.open && help.topic == 8 && (help.flags & 0x1) && !(help.flags & 0x2)) help.flags |= 0x2;
        gps.request_redraw(2);
    }
    menu.open = true;
    menu.mode = int32_t(mode);
    menu.help_view = false;
    menu.text_lines.clear();
    // With -1 no question is pending, so render_game_menu falls through its prompt switch and
    // draws the entry list.
    menu.prompt_item = -1;
    menu.item_ids.clear();
    menu.item_arguments.clear();
    menu.save_name_entry_open = false;
    menu.timeline_folders.clear();
    menu.overwrite_prompt_open = false;
    menu.timeline_entry_open = false;
    menu.saving = false;
    menu.play_ended = false;
    // Pushes to both lists together so that index j means the same entry in each. The argument -1
    // marks an entry that refers to no folder.
    auto add = [&](int32_t code) {
        menu.item_ids.push_back(code);
        menu.item_arguments.push_back(-1);
    };
    menu.title.clear();
    menu.tutorial_topics.clear();
    menu.guide_topics.clear();
    // Text is printed from M - 29, so 58 columns end at M + 28, short of the box border at M + 31.
    // The lines are copied because the wrapped list goes away when the lambda returns.
    auto wrap_into_lines = [&](const std::string &text) {
        owned_string_list wrapped;
        word_wrap_text(wrapped, text, 58);
        for (const std::string *line : wrapped) menu.text_lines.push_back(*line);
    };
    // A help page other than the guides' own gives way to the menu.
    auto minimise_help = [&]() {
        // Topics 11 and 52 are exempt because they are the pages open_guides looks for when it
        // decides whether to show its advice. Minimising sets a flag and leaves the popup open.
        const help_popupst &help = game.main_interface.help_popup;
        if (help.open && help.topic != 0 && help.topic != 1 && help.topic != 11 && help.topic != 52) {
            game.main_interface.help_popup.flags |= 4u;
            gps.request_redraw(2);
        }
    };
    switch (mode) {
    case GAME_MENU_MODE_KEEPSTEAD:
        menu.title = "Delvenhall";
        add(GAME_MENU_ITEM_SAVE_AND_TITLE);
        add(GAME_MENU_ITEM_SAVE_AND_CONTINUE);
        if (gametype != GAMETYPE_ARENA) {
            // During a current invasion the keepstead can only succumb; retiring and abandoning
            // are withheld. That makes six entries instead of seven, and the arena, which gets
            // none of the three, has five.
            if (find_current_link_id(plotinfo.invasions.list, true, true) != -1) {
                add(GAME_MENU_ITEM_SUCCUMB);
            } else {
                add(GAME_MENU_ITEM_RETIRE_KEEPSTEAD);
                add(GAME_MENU_ITEM_ABANDON);
            }
        }
        add(GAME_MENU_ITEM_QUIT);
        add(GAME_MENU_ITEM_SETTINGS);
        add(GAME_MENU_ITEM_RETURN_TO_GAME);
        minimise_help();
        break;
    case GAME_MENU_MODE_ADVENTURE:
        menu.title = "Delvenhall Adventure";
        add(GAME_MENU_ITEM_SAVE_AND_TITLE);
        add(GAME_MENU_ITEM_SAVE_AND_CONTINUE);
        // Exactly one of the two is added, so an adventure has six entries, or five in the arena.
        // The check is made once, on opening.
        if (gametype != GAMETYPE_ADVENTURE_ARENA)
            add(adventurer_may_retire_here() ? GAME_MENU_ITEM_RETIRE_ADVENTURER : GAME_MENU_ITEM_FINISH);
        add(GAME_MENU_ITEM_QUIT);
        add(GAME_MENU_ITEM_SETTINGS);
        add(GAME_MENU_ITEM_RETURN_TO_GAME);
        minimise_help();
        break;
    case GAME_MENU_MODE_KEEPSTEAD_ENDED:
        switch (plotinfo.section_values.end_kind) {
        case 1:
            menu.title = "Conquered";
            wrap_into_lines("Your strength has been broken.");
            break;
        case 2:
            menu.title = "Retired";
            wrap_into_lines("Your keepstead has settled into the rhythm of day-to-day living, beyond your meticulous "
                            "concern.");
            break;
        case 3:
            menu.title = "Abandoned";
            wrap_into_lines("Your settlement has been abandoned.");
            break;
        // Any end kind other than 1, 2 or 3 lands here, so the page has a title and text whatever
        // value is stored.
        default:
            menu.title = "Withered";
            wrap_into_lines("Your settlement has crumbled to its end.");
            break;
        }
        // A keepstead left to its own rhythm is no loss to mourn.
        if (plotinfo.section_values.end_kind != 2) request_end_of_play_music();
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_ADVENTURER_RETIRED:
        menu.title = "Retired";
        wrap_into_lines("You settle in this location...");
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_ADVENTURE_ENDED:
        menu.title = "Dead";
        wrap_into_lines("Your adventure has come to an end.");
        request_end_of_play_music();
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_KEEPSTEAD_GUIDES:
        open_guides(menu, 11, KEEPSTEAD_ADVICE);
        // The order here is the order of the buttons. Each number needs a title in
        // guide_topic_title, or its button is drawn blank.
        menu.tutorial_topics = {3, 4, 5, 6, 7, 8, 9, 10};
        menu.guide_topics = {30, 31, 32, 33, 44, 34, 35, 46, 45, 36, 37, 38, 39, 40,
                             41, 42, 43, 47, 13, 14, 18, 17, 19, 15, 16, 21, 20, 12};
        break;
    case GAME_MENU_MODE_ADVENTURE_GUIDES:
        open_guides(menu, 52, ADVENTURE_ADVICE);
        // These lists follow the same rule as the keepstead's: the numbers are drawn in this order
        // and take their titles from guide_topic_title.
        menu.tutorial_topics = {49, 50, 51};
        menu.guide_topics = {70, 71, 72, 73, 74, 75, 76, 77, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
        break;
    case GAME_MENU_MODE_SAVE_FOLDER:
    case GAME_MENU_MODE_SAVE_FOLDER_FINAL:
    case GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE:
    case GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE_FINAL: {
        // The folder list must be filled before the entries are built, because each folder entry
        // stores an index into it. Changing the list while the menu is open would make those
        // entries name the wrong folder.
        list_timeline_folders(menu.timeline_folders);
        for (size_t i = 0; i < menu.timeline_folders.size(); ++i) {
            menu.item_ids.push_back(GAME_MENU_ITEM_TIMELINE_FOLDER);
            menu.item_arguments.push_back(int32_t(i));
        }
        add(GAME_MENU_ITEM_NEW_TIMELINE);
        add(GAME_MENU_ITEM_NEW_FOLDER);
        // The two final modes get no way back to the game, so the player has to pick somewhere to
        // save.
        if (mode == GAME_MENU_MODE_SAVE_FOLDER || mode == GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE)
            add(GAME_MENU_ITEM_RETURN_TO_GAME);
        break;
    }
    case GAME_MENU_MODE_LEAVE_OR_CONTINUE:
        add(GAME_MENU_ITEM_RETURN_TO_TITLE);
        add(GAME_MENU_ITEM_CONTINUE);
        break;
    default: break;
    }
    gps.request_redraw(2);
}

// Collects the folders that hold the current world, replacing whatever the list held. Saves are
// read first and exported worlds second, and a name already present is not added again, so a
// folder with both appears once, in the place where it was first found. The size of the result
// matters: with exactly one folder the menu words its entry differently and recommends it.
void list_timeline_folders(std::vector<std::string> &folders)
{
    folders.clear();
    auto add_folder = [&](const std::string &name) {
        for (const std::string &known : folders)
            if (known == name) return;
        folders.push_back(name);
    };
    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    for (const auto &save : saves) {
        // Older saves and the manual and automatic copies belong to no timeline.
        if (save->identity.kind == WORLD_FILE_MANUAL_SAVE || save->identity.kind == WORLD_FILE_AUTOSAVE) continue;
        if (save->identity.same_world(world.identity)) add_folder(save->folder_name);
    }
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    for (const auto &exported : worlds)
        if (exported->identity.same_world(world.identity)) add_folder(exported->folder_name);
}

const char *game_menu_entry_label(const game_menust &menu, int32_t code, int32_t)
{
    switch (code) {
    case GAME_MENU_ITEM_RETURN_TO_GAME: return "Return to game";
    case GAME_MENU_ITEM_SAVE_AND_TITLE: return "Save and return to title menu";
    case GAME_MENU_ITEM_SAVE_AND_CONTINUE: return "Save and continue playing";
    case GAME_MENU_ITEM_SETTINGS: return "Settings";
    case 4: return "Succumb to the invasion";
    case 5: return "Abandon the keepstead to ruin";
    case 6: return "Retire the keepstead (for the time being)";
    case GAME_MENU_ITEM_FINISH: return adventure_end_label();
    case GAME_MENU_ITEM_RETIRE_ADVENTURER: return "Retire at this location (or rest a while)";
    case GAME_MENU_ITEM_QUIT: return "Quit without saving";
    case GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE: return "Save world and return to title menu";
    // With a single folder the label is complete. Otherwise it ends in a colon and a space, and
    // render_game_menu appends the folder's name.
    case GAME_MENU_ITEM_TIMELINE_FOLDER:
        return menu.timeline_folders.size() == 1 ? "Save to this timeline" : "Save to timeline folder: ";
    case GAME_MENU_ITEM_NEW_TIMELINE: return "Save to new timeline";
    case GAME_MENU_ITEM_NEW_FOLDER: return "Save to new folder (same timeline)";
    case GAME_MENU_ITEM_RETURN_TO_TITLE: return "Return to title menu";
    case GAME_MENU_ITEM_CONTINUE: return "Continue";
    default: return "";
    }
}

namespace {

void print_centred(int32_t row, int32_t middle, const std::string &text, int8_t fg, bool bright)
{
    // Half the length is rounded down: seven letters around column 40 start at 37 and end at 43,
    // while eight start at 36 and end at 43, half a column to the left. Length is counted in
    // bytes.
    print_text(row, middle - int32_t(text.size()) / 2, text, fg, bright);
}

// The note on an entry's bottom border, if it has one.
void entry_note(const game_menust &menu, int32_t code, std::string &note, int8_t &fg, bool &bright)
{
    // The colour outputs are written only when a note is chosen, so the caller must set them
    // beforehand or test the note for emptiness. With no folders there is never a note.
    const size_t folders = menu.timeline_folders.size();
    note.clear();
    if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && folders == 1) {
        note = "Recommended!";
        fg = 2, bright = true;
    } else if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && folders > 1) {
        note = "Multiple copies of the timeline found.";
        fg = 6, bright = true;
    } else if (code == GAME_MENU_ITEM_NEW_TIMELINE && folders >= 1) {
        note = "Do this if you want to keep the old save.";
        fg = 7, bright = false;
    } else if (code == GAME_MENU_ITEM_NEW_FOLDER && folders >= 1) {
        note = "May interfere with existing saves.";
        fg = 4, bright = true;
    }
}

} // namespace

namespace {

void draw_box(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    draw_nineslice(window_frame(), top, left, bottom, right, CLEAR_CELL_CHARACTERS);
}

// A three-row button from its top row, its label on the middle row.
void draw_button(int32_t top, int32_t left, int32_t right, int32_t label_column, const std::string &label)
{
    draw_nineslice(plain_button_frame(), top, left, top + 2, right, 0);
    print_text(top + 1, label_column, label, 7, true);
}

// The progress of the save the menu runs, over the play area.
void draw_menu_saving(const game_menust &menu, int32_t L, int32_t R, int32_t H)
{
    draw_box(H / 2 - 5, L + 5, H / 2 + 4, R - 5);
    print_text(H / 2 - 3, L + 10, "Saving game", 7, true);
    const save_stage_recordst &progress = menu.save_progress;
    // Stages past SAVE_STAGE_DONE get no label, while the bar below is still drawn.
    if (progress.stage <= SAVE_STAGE_DONE) print_text(H / 2, L + 10, save_stage_label(progress), 7, true);
    const int32_t c0 = L + 10, c1 = R - 11;
    // The bar runs from L + 10 to R - 11. When the play area spans fewer than 21 columns from L to
    // R that range is empty, and the bar is left out.
    if (c1 >= c0)
        draw_progress_bar(H / 2 + 2, c0, c1,
                          progress_bar_fill_column(c0, c1, save_progress_value(progress), save_progress_total(progress)));
}

// The yes/cancel boxes: three lines and a button of the given width before
// "Cancel", at the columns the menu's input reads.
void draw_confirmation(int32_t M, int32_t H, const char *const lines[3], const char *yes, int32_t yes_last)
{
    // yes_last is the right edge of the first button and has to fit its label, which starts at M -
    // 27. The callers leave one blank column before the border: "Retire" ends at M - 22, so its
    // edge is M - 20. A null line is skipped, which lets a question use fewer than three.
    draw_box(H / 2 - 4, M - 31, H / 2 + 5, M + 31);
    for (int32_t i = 0; i < 3; ++i)
        if (lines[i]) print_text(H / 2 - 2 + i, M - 29, lines[i], 7, true);
    draw_button(H / 2 + 2, M - 29, yes_last, M - 27, yes);
    draw_button(H / 2 + 2, M + 20, M + 29, M + 22, "Cancel");
}

// A name being typed: the three lines of the question, the name with its
// blinking cursor and the cancel button.
void draw_name_entry(int32_t M, int32_t H, const char *const lines[3], const std::string &name, int8_t colour)
{
    draw_box(H / 2 - 5, M - 31, H / 2 + 6, M + 31);
    // Unlike draw_confirmation, this prints all three lines without a null test, so the caller has
    // to supply each one.
    for (int32_t i = 0; i < 3; ++i) print_text(H / 2 - 3 + i, M - 29, lines[i], 7, true);
    std::string shown = name;
    // The cursor shows for the first 500 of every 1000 ticks. It is added to a copy, so the name
    // being typed is never altered by drawing.
    if (get_tick_count() % 1000 < 500) shown += "_";
    print_text(H / 2 + 1, M - 29, shown, colour, true);
    draw_button(H / 2 + 1, M + 20, M + 29, M + 22, "Cancel");
}

// The title of a topic in the guides page's lists; "" for a number neither
// list names.
const char *guide_topic_title(int32_t topic)
{
    // Keepstead and adventure topics share this one numbering. Where both have a page of the same
    // title, as with 3 and 49 or 30 and 70, the cases are joined.
    switch (topic) {
    case 3: case 49: return "Camera controls";
    case 4: return "Mining";
    case 5: return "Stockpiles";
    case 6: return "Woodcutting";
    case 7: return "Building";
    case 8: return "Information sheets";
    case 9: return "Alerts";
    case 10: return "Preparing for the caravan";
    case 50: return "Movement";
    case 51: return "Menu overview";
    case 12: return "Popup: Zones";
    case 13: return "Popup: Burrows";
    case 14: return "Popup: Hauling";
    case 15: return "Popup: Stocks";
    case 16: return "Popup: Work details";
    case 17: return "Popup: Nobles";
    case 18: return "Popup: Justice";
    case 19: return "Popup: Squads";
    case 20: return "Popup: The world";
    case 21: return "Popup: Work orders";
    case 30: case 70: return "Survival";
    case 31: return "Planting";
    case 32: return "Other food sources";
    case 33: return "Bins, bags, and barrels";
    case 34: return "Trade";
    case 35: return "Offices and administrative work";
    case 36: return "Ore and smelting";
    case 37: return "Traps and levers";
    case 38: return "Wells";
    case 39: return "Handling light aquifers";
    case 40: return "Clothing";
    case 41: return "Meeting areas and locations";
    case 42: return "Military";
    case 43: return "Ramps and channels";
    case 44: return "Refuse and dumping";
    case 45: return "Dig deeper";
    case 46: return "Happiness and stress";
    case 47: return "Goals";
    case 56: return "Popup: Companions";
    case 57: return "Popup: Adventurer's log";
    case 58: return "Popup: Inventory";
    case 59: return "Popup: Movement options";
    case 60: return "Popup: Hold and climb";
    case 61: return "Popup: Talk";
    case 62: return "Popup: Perform";
    case 63: return "Popup: Butcher and craft";
    case 64: return "Popup: Abilities";
    case 65: return "Popup: Strike";
    case 66: return "Popup: Wrestle";
    case 67: return "Popup: Shoot and throw";
    case 68: return "Popup: Travel";
    case 69: return "Popup: Sleep and rest";
    case 71: return "Combat";
    case 72: return "The party and followers";
    case 73: return "Conversations";
    case 74: return "Trading";
    case 75: return "Quests and reputation";
    case 76: return "Keepstead mode";
    case 77: return "Retirement";
    default: return "";
    }
}

// The guides page: the advice, when there is any, above the two lists of
// topics, laid out where the menu's input looks for them.
void draw_guides(const game_menust &menu, int32_t L, int32_t R, int32_t H)
{
    const int32_t M = (L + R) / 2;
    if (menu.help_text_rows > 0) {
        // With 5 rows of advice the box runs from row 8 to row 15 and the text fills rows 9 to 13.
        // The same row count goes to help_list_layout below, so that the lists can make room for
        // the box.
        draw_box(8, M - 32, menu.help_text_rows + 10, M + 32);
        for (const markup_wordst &word : menu.intro_text.words) {
            // Entries that are not words, and words with a negative line, have no place on screen
            // and are skipped.
            if (word.flags != MARKUP_WORD || word.line < 0) continue;
            gps.set_fg_rgb(word.red, word.green, word.blue);
            gps.set_cursor(9 + word.line, M - 30 + word.x);
            gps.print_string(word.text);
        }
    }
    const help_popupst &help = game.main_interface.help_popup;
    struct listst {
        bool guide;
        const std::vector<int32_t> &topics;
        int32_t first;
        const char *header, *done;
    } lists[] = {{false, menu.tutorial_topics, menu.tutorial_first_row, "Interactive tutorial", "[Completed]"},
                 {true, menu.guide_topics, menu.guide_first_row, "Information and guides", "[Viewed]"}};
    for (const listst &list : lists) {
        const help_list_layoutst at = help_list_layout(list.guide, L, R, H, menu.help_text_rows);
        const int32_t count = int32_t(list.topics.size());
        // A list needs 3 rows for each button and 4 more for its border and header, but may not
        // pass the bottom the layout allows. Three topics from row 10 would end at row 23, with
        // buttons at rows 14, 17 and 20.
        const int32_t bottom = std::min(at.y2, at.y1 + 3 * count + 4);
        draw_box(at.y1, at.x1, bottom, at.x2);
        print_text(at.y1 + 2, at.x1 + 2, list.header, 7, true);
        const int32_t visible = std::max(0, (bottom - at.y1 - 4) / 3);
        const bool has_bar = visible < count;
        // The stored scroll position may lie past the end, for example after the window has grown.
        // With 28 topics and 10 visible the first can be 18 at most. Only this local copy is
        // limited; the menu is const here.
        const int32_t first = std::clamp(list.first, 0, std::max(0, count - visible));
        const int32_t button_right = has_bar ? at.x2 - 4 : at.x2 - 2;
        for (int32_t k = 0; k < visible && first + k < count; ++k) {
            const int32_t topic = list.topics[size_t(first + k)];
            const int32_t row = at.y1 + 4 + 3 * k;
            draw_nineslice(plain_button_frame(), row, at.x1 + 2, row + 2, button_right, 0);
            print_text(row + 1, at.x1 + 2, guide_topic_title(topic), 3, true);
            // The guides opened from here are kept; the tutorial keeps no
            // record of its finished steps yet.
            const std::vector<int32_t> &seen = help.read_guide_topics;
            // binary_search requires read_guide_topics to be in ascending order, so whatever adds
            // to it has to keep it sorted.
            if (list.guide && std::binary_search(seen.begin(), seen.end(), topic))
                print_text(row + 2, at.x1 + 3, list.done, 2, true);
        }
        if (has_bar) {
            scrollbarst bar;
            // The buttons fill rows y1 + 4 to y1 + 3 * visible + 3, and the bar's range lies one
            // row inside them at both ends. It uses the limited first, so the bar agrees with the
            // buttons shown.
            bar.configure(first, 0, count - 1, visible, at.y1 + 5, at.y1 + 3 * visible + 2);
            int32_t mouse_column = -1, mouse_row = -1;
            gps.get_mouse_pos(mouse_column, mouse_row);
            scrollbarst::render(bar, mouse_column, mouse_row, button_right + 1,
                                list.guide ? menu.guide_slider_held : menu.tutorial_slider_held, 0);
        }
    }
}

} // namespace

// Draws one view and returns, so the order of the tests is the order of precedence: saving hides
// everything else, then come the guides, the overwrite question, the two name entries, the pending
// question and finally the entry list. A flag left set in an earlier view would hide all those
// after it.
void render_game_menu(uint32_t, int32_t left, int32_t right)
{
    const game_menust &menu = game.game_menu;
    if (!menu.open) return;
    const int32_t H = gps.rows, M = (left + right) / 2;
    if (menu.saving) return draw_menu_saving(menu, left, right, H);
    if (menu.help_view) return draw_guides(menu, left, right, H);
    if (menu.overwrite_prompt_open) {
        const char *const lines[3] = {"There is a folder with this name already.", "Would you like to overwrite it?",
                                      nullptr};
        return draw_confirmation(M, H, lines, "Save", M - 22);
    }
    if (menu.timeline_entry_open) {
        const char *const lines[3] = {"What would you like to name this timeline?",
                                      "Saves starting here will be grouped on the",
                                      "title screen, with their own active save."};
        return draw_name_entry(M, H, lines, menu.timeline_name, 3);
    }
    if (menu.save_name_entry_open) {
        const char *const lines[3] = {"What would you like to name this manual", "save?  It will never be overwritten,",
                                      "but you can delete it while loading."};
        // "." and ".." are refused too, but only the four folder names the
        // game keeps for itself warn while typed.
        const bool reserved =
            reserved_save_folder_name(menu.save_name) && menu.save_name != "." && menu.save_name != "..";
        return draw_name_entry(M, H, lines, menu.save_name, reserved ? 4 : 3);
    }
    // Only entries that end play or lose progress have a question here. Any other value, including
    // -1, goes on to the entry list.
    switch (menu.prompt_item) {
    case GAME_MENU_ITEM_RETIRE_KEEPSTEAD: {
        const char *const lines[3] = {"Really retire?  The world will be saved but",
                                      "you will need to unretire the voda to play", "here again."};
        return draw_confirmation(M, H, lines, "Retire", M - 20);
    }
    case GAME_MENU_ITEM_RETIRE_ADVENTURER: {
        const char *const lines[3] = {"Really retire?  The world will be saved but",
                                      "you will need to unretire or recruit", "this character to play them again."};
        return draw_confirmation(M, H, lines, "Retire", M - 20);
    }
    case GAME_MENU_ITEM_QUIT: {
        const char *const lines[3] = {"Really quit without saving?", "All of your progress since the last",
                                      "save will be lost."};
        return draw_confirmation(M, H, lines, "Quit", M - 22);
    }
    case GAME_MENU_ITEM_SUCCUMB:
    case GAME_MENU_ITEM_ABANDON: {
        const char *const lines[3] = {"Really quit?  The voda will be saved but",
                                      "you will need to reclaim the voda to play", "here again."};
        return draw_confirmation(M, H, lines, "Abandon", M - 19);
    }
    case GAME_MENU_ITEM_FINISH: {
        const char *const lines[3] = {"Really quit?  The character will live on",
                                      "through their legend but will not be", "available to play."};
        return draw_confirmation(M, H, lines, "Abandon", M - 19);
    }
    default: break;
    }
    const int32_t l = int32_t(menu.text_lines.size()), N = int32_t(menu.item_ids.size());
    // Three rows go to each entry, plus 6 for title and borders, or 7 and the text lines when
    // there is text. Seven entries without text give 27, so on a 50-row screen the box runs from
    // row 12 to row 39.
    const int32_t height = (l > 0 ? l + 7 : 6) + 3 * N;
    const int32_t G = H / 2 - height / 2;
    draw_nineslice(window_frame(), G, M - 31, G + height, M + 31, CLEAR_CELL_CHARACTERS);
    if (!menu.title.empty()) print_centred(G + 2, M, menu.title, 7, true);
    // A single line is centred like the title, while wrapped text of several lines is aligned on
    // the left so that it reads as a paragraph.
    if (l == 1) {
        print_centred(G + 4, M, menu.text_lines[0], 7, true);
    } else {
        for (int32_t k = 0; k < l; ++k) print_text(G + 4 + k, M - 29, menu.text_lines[size_t(k)], 7, true);
    }
    for (int32_t j = 0; j < N; ++j) {
        // The rows the menu's input reads its clicks from.
        const int32_t row = menu.item_row(j, H);
        const int32_t code = menu.item_ids[size_t(j)];
        const int32_t argument = size_t(j) < menu.item_arguments.size() ? menu.item_arguments[size_t(j)] : -1;
        draw_nineslice(plain_button_frame(), row, M - 22, row + 2, M + 22, 0);
        std::string label = game_menu_entry_label(menu, code, argument);
        // The name is added only when the entry had to be told apart from others. An argument of
        // -1 or one past the list leaves the label as it is.
        if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && menu.timeline_folders.size() != 1 && argument >= 0 &&
            size_t(argument) < menu.timeline_folders.size())
            label += menu.timeline_folders[size_t(argument)];
        print_centred(row + 1, M, label, 7, true);
        std::string note;
        int8_t fg = 7;
        bool bright = true;
        entry_note(menu, code, note, fg, bright);
        // The note is drawn after the button because it replaces part of the button's bottom
        // border on row + 2.
        if (!note.empty()) print_centred(row + 2, M, note, fg, bright);
    }
}

// Gives the menu this round of input and reports whether play is over. The result is true only
// when the menu used the input and play has ended or a return to the title was requested; input
// that was merely used gives false.
bool feed_game_menu_over_play(ui_key_set &keys)
{
    int32_t left = 0, right = 0, column = -1, row = -1;
    get_content_column_range(left, right);
    gps.get_mouse_pos(column, row);
    const bool used = game.game_menu.feed(keys, column, row, left, right);
    // The keys are cleared whether or not the menu used them, so that nothing typed over the menu
    // reaches the play beneath it. This has to come after feed, which needs them.
    keys.clear();
    return used && (game.game_menu.play_ended || game.return_to_title_requested);
}
