// The preparation screen's input: the start choice with the difficulty
// presets and the stored profiles, the custom difficulty page, the citizens,
// items and animals pages, the bottom bar with its dialogs and the overlays.
// Every position is the drawing's (embark_preparation_layout.h), so a click
// acts on what is drawn under it.
#include <algorithm>
#include <cctype>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/creature_raw.h"
#include "defs/name_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/screen.h"
#include "screens/difficulty_entries.h"
#include "screens/embark_profiles.h"
#include "screens/embark_preparation_lists.h"
#include "screens/grid_mouse.h"
#include "keepstead/view_sheet.h"
#include "keepstead/view_sheet_input.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/world_gen_param.h"
#include "ui/text_entry.h"
#include "units/unit.h"
#include "world/world.h"

// Builds the reminder of what is still unspent: positive points first, then the skill picks left,
// summed over the setups. One point reads "  1 point remains!"; five points and two picks read "
// 5 points remain!  2 unpicked skills!". Zero or negative points add nothing, and the text is
// empty when neither part applies.
std::string embark_warnings(int32_t points, const std::vector<character_setupst *> &setups)
{
  std::string text;
  if (points > 0)
    text += "  " + std::to_string(points) + " point" + (points > 1 ? "s" : "") + " remain" + (points == 1 ? "s" : "") +
            "!";
  int32_t picks = 0;
  for (const character_setupst *setup : setups)
    if (setup) picks += setup->skill_picks_left;
  if (picks > 0) text += "  " + std::to_string(picks) + " unpicked skill" + (picks > 1 ? "s" : "") + "!";
  return text;
}


// ---- scroll bars --------------------------------------------------------------

std::vector<viewscreen_setupstoutlinggamest::shown_listst> viewscreen_setupstoutlinggamest::shown_lists()
{
  // feed tests clicks against these bars before anything else on the screen, so the chain below
  // has to pick the same overlay or page that feed itself would serve. A list hidden under another
  // must stay out, or a click could move it unseen.
  const embark_framest f = embark_frame();
  const int32_t H = f.H, V = f.V();
  std::vector<shown_listst> lists;
  // The numbers run: entries in all, entries in view, the bar's top and bottom rows, its column.
  // feed also accepts one cell beyond each end, so a bar on rows 9 to 3 * V + 6 answers on rows 8
  // to 3 * V + 7, which is just the height of V entries of three rows.
  auto add = [&](int32_t &position, bool &dragging, int32_t n, int32_t page, int32_t top, int32_t bottom,
                 int32_t column) { lists.push_back({list_scrollst{position, dragging, n, page, top, bottom}, column}); };
  // Tested before the start choice because the custom page is opened from there and leaves
  // start_choice_open set underneath.
  if (custom_difficulty_open) {
    const embark_custom_layoutst c = embark_custom_layout(f, int32_t(difficulty_entries.size()));
    add(custom_difficulty_scroll, custom_difficulty_dragging, int32_t(difficulty_entries.size()), c.V, 10,
        3 * c.V + 7, c.E + 1);
  } else if (start_choice_open) {
    const embark_start_layoutst s = embark_start_layout(f, int32_t(profiles.size()));
    add(profile_scroll, profile_dragging, int32_t(profiles.size()), s.V, 27, (s.V + 8) * 3, s.E + 1);
  } else if (problems_open) {
    // Sized for one row a problem instead of three: with H at 50, 40 of them fill rows 6 to 45,
    // end cells included.
    add(problem_scroll, problem_dragging, int32_t(problems.size()), H - 10, 7, H - 6, f.R - 5);
  } else if (embark_confirm_open || overwrite_warning_open || save_profile_open) {
  } else if (page == 0) {
    if (!game.main_interface.view_sheet.open) {
      const embark_citizen_layoutst c = embark_citizen_layout(*this, f);
      add(skill_list_scroll, skill_list_dragging,
          int32_t(skill_lists[std::clamp(skill_tab, 0, SETUP_SKILL_TAB_COUNT - 1)].size()), V, 9, 3 * V + 6, c.K + 1);
    }
  } else if (page == 1) {
    const embark_item_layoutst k = embark_item_layout(*this, f);
    // Counted in grid rows, not entries, because feed_items gives a heading two rows and an item
    // three; item_scroll is a number of rows for the same reason.
    add(item_scroll, item_dragging, embark_item_row_total(*this), 3 * V, 9, 3 * V + 6, k.b2 + 1);
    add(category_scroll, category_dragging, int32_t(embark_offered_categories(available_items).size()), V, 9,
        3 * V + 6, k.e2 + 1);
    // One entry fewer than V, since the filter box holds rows 8 to 10. With V at 10 the bar serves
    // 9 options on rows 11 to 37.
    add(option_scroll, option_dragging, int32_t(embark_offered_options(available_items, selected_category).size()),
        std::max(0, V - 1), 12, 3 * V + 6, k.g2 + 1);
  } else {
    const embark_animal_layoutst k = embark_animal_layout(*this, f);
    add(animal_scroll, animal_dragging, int32_t(animal_rows.size()), V, 9, 3 * V + 6, k.t + 1);
    add(animal_option_scroll, animal_option_dragging, int32_t(available_items.animal_races.size()), V, 9, 3 * V + 6,
        k.v + 1);
  }
  return lists;
}

// ---- input ------------------------------------------------------------------

namespace {

// A right click on the grid or the leave key, which close the overlay they
// are given to.
bool leave_asked(const ui_key_set &keys)
{
  return keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click);
}

// Uses the request up: with the right click dropped and the key set emptied, whatever reads them
// later in the same pass finds nothing more to close.
void take_leave(ui_key_set &keys)
{
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  enabler.mouse_right_click = false;
  keys.clear();
}

// 1 on an entry's add button, -1 on its subtract button, 0 elsewhere; the
// entry's rows are y..y+2 and its right column z.
int32_t step_button_at(int32_t x, int32_t y, int32_t top, int32_t z)
{
  // The two buttons are three cells wide and touch, and column z itself belongs to neither. With z
  // at 40, columns 34 to 36 add and 37 to 39 subtract.
  if (y < top || y > top + 2) return 0;
  if (x >= z - 6 && x <= z - 4) return 1;
  if (x >= z - 3 && x <= z - 1) return -1;
  return 0;
}

}  // namespace

// Answers to the leave key alone, not to a right click. The result tells the caller that the keys
// are used up and the menu is now open.
bool viewscreen_setupstoutlinggamest::open_menu_on_leave(ui_key_set &keys)
{
  if (!keys.count(interface_key::LEAVESCREEN)) return false;
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  keys.clear();
  open_game_menu(game.game_menu, GAME_MENU_MODE_LEAVE_OR_CONTINUE);
  return true;
}

// Hands one pass of input to the topmost thing that is open and returns, so the order of the tests
// is the order in which things cover each other. A new overlay needs its place both here and in
// shown_lists.
void viewscreen_setupstoutlinggamest::feed(ui_key_set &keys)
{
  // In this game type the screen takes no input at all, the game menu's included.
  if (gametype == START_UNRETIRE) return;
  game_menust &menu = game.game_menu;
  int32_t left = 0, right = 0;
  get_interface_columns(0, left, right);
  if (menu.open) {
    int32_t column = -1, row = -1;
    gps.get_mouse_pos(column, row);
    if (menu.feed(keys, column, row, left, right) && menu.play_ended) state = VIEWSCREEN_REMOVE;
    return;
  }
  // Nothing, not even leaving, interrupts a start under way.
  if (start_countdown > 0) return;
  // Read here but not yet used up: the naming screen and the designer are not handed this value,
  // and the click is still pending when they run. Each later branch that handles the click itself
  // consumes it first.
  const bool click = grid_left_click();
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  naming_screenst &naming = game.main_interface.naming_panel;
  image_designerst &designer = game.main_interface.image_designer;
  // The custom page and the start choice come before the two panels below, so a panel left open
  // under them must not keep their scroll bars from working.
  const bool popup = !custom_difficulty_open && !start_choice_open && (naming.open || designer.open);
  // A click on a scroll bar is used by it and by nothing else.
  if (click && !popup && !item_filter_typing && !custom_difficulty_editing)
    for (shown_listst &list : shown_lists())
      if (list.scroll.scrolls() && x == list.column && y >= list.scroll.top_row - 1 &&
          y <= list.scroll.bottom_row + 1) {
        // Has to happen here, because the return skips the consuming calls further down.
        consume_grid_click();
        list.scroll.click(y);
        return;
      }
  if (custom_difficulty_open) {
    if (click) consume_grid_click();
    feed_custom_difficulty(keys, x, y, click);
    return;
  }
  if (start_choice_open) {
    if (click) consume_grid_click();
    feed_start_choice(keys, x, y, click);
    // Enter empties the key set inside feed_start_choice, so a start asked for that way is not
    // followed by the menu.
    open_menu_on_leave(keys);
    return;
  }
  if (naming.open) {
    naming.feed(keys, x, y, left, right);
    return;
  }
  // The designer takes its own clicks and holds every key while it shows.
  if (designer.open) {
    designer.feed(keys, left, right);
    keys.clear();
    return;
  }
  // The sheet gets the input first only while no dialog lies over it. When it has no use for the
  // input, control falls through to the bottom bar and the page.
  if (page == 0 && game.main_interface.view_sheet.open && !problems_open && !embark_confirm_open &&
      !save_profile_open && !overwrite_warning_open) {
    const embark_framest f = embark_frame();
    const embark_citizen_layoutst c = embark_citizen_layout(*this, f);
    // The settler list beside the sheet still takes its clicks.
    if (!(click && x < c.M) && feed_unit_sheet(game.main_interface.view_sheet, keys, x, y, c.M + 6, c.K)) return;
  }
  if (click) consume_grid_click();
  // These hold the input completely: while one is open, the tabs, the bottom bar and the page
  // under it get nothing. Typing in the goods filter counts as one of them.
  if (problems_open || embark_confirm_open || save_profile_open || overwrite_warning_open || item_filter_typing) {
    feed_overlays(keys, x, y, click);
    return;
  }
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    press_embark();
    return;
  }
  // What follows is mouse work, so a pass without a click ends here.
  if (open_menu_on_leave(keys) || !click) return;
  const embark_framest f = embark_frame();
  // The tabs are 16 columns wide and touch: counted from L they cover columns 5 to 20, 21 to 36
  // and 37 to 52.
  for (int32_t tab = 0; tab < 3; ++tab)
    if (cell_in_box(x, y, f.L + 5 + 16 * tab, f.L + 20 + 16 * tab, 1, 3)) {
      page = tab;
      return;
    }
  for (int32_t k = 0; k < 6; ++k) {
    if (!cell_in_box(x, y, f.bar_button_left(k), f.bar_button_right(k), f.H - 6, f.H - 4)) continue;
    gps.request_redraw(2);
    switch (k) {
    // The keepstead and its group are named in the civilisation's language,
    // and the group's symbol is designed for its people.
    case 0:
      open_naming_screen(naming, NAMING_SETTLEMENT, keepstead_name, NAME_TYPE_KEEPSTEAD, find_player_civilisation());
      title_dirty = 1;
      break;
    case 1:
      open_naming_screen(naming, NAMING_GROUP, group_name, NAME_TYPE_ENTITY_SITE, find_player_civilisation());
      break;
    case 2: open_group_symbol_designer(designer, group_symbol, find_player_civilisation()); break;
    case 3:
      // With no problems the button does nothing, so an empty list is not opened from here.
      if (!problems.empty()) {
        problems_open = 1;
        problem_scroll = 0;
        problem_dragging = false;
      }
      break;
    case 4: save_profile_open = 1; break;
    default: press_embark(); break;
    }
    return;
  }
  switch (page) {
  case 0: feed_citizens(x, y); break;
  case 1: feed_items(x, y); break;
  default: feed_animals(x, y); break;
  }
}

// Enter does the same as the first button. A click is tried against the two start buttons, the
// difficulty boxes and last the stored profiles, and the first hit ends the search.
void viewscreen_setupstoutlinggamest::feed_start_choice(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    request_start(true);
    return;
  }
  if (!click) return;
  const embark_framest f = embark_frame();
  const int32_t L = f.L, P = int32_t(profiles.size());
  const embark_start_layoutst s = embark_start_layout(f, P);
  const int32_t K = s.K, r1 = s.r1;
  if (cell_in_box(x, y, L + 4, L + 16, r1, r1 + 2)) {
    request_start(true);
    return;
  }
  if (cell_in_box(x, y, L + 4, L + 40, s.r2, s.r2 + 2)) {
    prepare_carefully();
    return;
  }
  // `preset` is the number to store, or `none` for the box that opens the custom page; `enemy`
  // tells which of the two groups of presets the number belongs to.
  struct preset_boxt {
    int32_t row, left, right, preset;
    bool enemy;
  };
  static constexpr int32_t none = -1;
  // Boxes are three rows high and start four apart, which leaves a blank row between. With K at 50
  // the three enemy boxes cover columns 60 to 64, 66 to 73 and 75 to 80.
  const preset_boxt presets[] = {
      {r1, K + 10, K + 14, 0, true},      {r1, K + 16, K + 23, 1, true},     {r1, K + 25, K + 30, 2, true},
      {r1 + 4, K + 10, K + 17, 0, false}, {r1 + 4, K + 19, K + 24, 1, false}, {r1 + 8, K, K + 16, none, false},
  };
  for (const preset_boxt &box : presets) {
    if (!cell_in_box(x, y, box.left, box.right, box.row, box.row + 2)) continue;
    if (box.preset == none) {
      custom_difficulty_open = 1;
      custom_difficulty_scroll = 0;
      custom_difficulty_dragging = false;
      custom_difficulty_editing = 0;
    } else if (box.enemy) {
      // Stored before the call, because apply_enemy_preset is handed nothing but the settings and
      // has to find its choice there.
      difficulty.enemy_preset = box.preset;
      apply_enemy_preset(difficulty);
    } else {
      difficulty.economy_preset = box.preset;
      apply_economy_preset(difficulty);
    }
    return;
  }
  // The test on y is needed because division rounds toward zero: rows 24 and 25 would otherwise
  // give k = 0 and hit the first profile.
  if (P <= 0 || y < 26) return;
  layout_first = embark_first_shown(profile_scroll, P, s.V);
  // Each profile has three rows: y = 32 gives k = 2, and with layout_first at 4 that is profile 6.
  const int32_t k = (y - 26) / 3, at = layout_first + k;
  if (k >= s.V || at >= P) return;
  if (x >= L + 73 && x <= L + 80) {
    // The list owns its profiles, so the object is freed before its slot goes. The file is
    // rewritten at once, without a question to the player.
    delete profiles[size_t(at)];
    profiles.erase(profiles.begin() + at);
    // Steps back when the shorter list no longer fills the view: of 8 profiles with 5 shown from 3
    // on, 7 remain, 3 + 5 passes the end and the scroll becomes 2.
    if (profile_scroll > 0 && profile_scroll + s.V > int32_t(profiles.size())) --profile_scroll;
    write_embark_profiles_file(profiles);
  } else if (x >= L + 6 && x <= s.E - 1) {
    // What the profile could not supply is noted by the call, which may open the problem list;
    // that shows once the start choice is closed.
    apply_profile(*profiles[size_t(at)]);
    start_choice_open = 0;
  }
}

// Works in two modes. While a value is being typed, Enter stores it, leaving drops it and left
// clicks do nothing; otherwise clicks work the entries and leaving closes the page.
void viewscreen_setupstoutlinggamest::feed_custom_difficulty(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (custom_difficulty_editing) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      if (custom_difficulty_edit_row >= 0 && size_t(custom_difficulty_edit_row) < difficulty_entries.size())
        difficulty_entries[size_t(custom_difficulty_edit_row)]->set_from_text(custom_difficulty_text);
      custom_difficulty_editing = 0;
    } else if (leave_asked(keys)) {
      take_leave(keys);
      custom_difficulty_editing = 0;
    } else {
      edit_text_field_typed(custom_difficulty_text, 20, TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY, keys);
    }
    return;
  }
  const embark_framest f = embark_frame();
  const int32_t N = int32_t(difficulty_entries.size());
  const embark_custom_layoutst c = embark_custom_layout(f, N);
  // The button is one more way to leave and takes the same path as the key and the right click.
  const bool done = click && cell_in_box(x, y, f.R - 11, f.R - 4, 5, 7);
  if (leave_asked(keys) || done) {
    take_leave(keys);
    custom_difficulty_open = 0;
    // Done once on closing, not after each changed entry.
    match_difficulty_presets(difficulty);
    return;
  }
  if (!click || y < 9) return;
  // May come out equal to N; the test on `at` below then turns every row away.
  const int32_t first = std::clamp(custom_difficulty_scroll, 0, std::max(0, N));
  const int32_t k = (y - 9) / 3, at = first + k;
  if (k >= c.V || at >= N) return;
  world_gen_param_basest &entry = *difficulty_entries[size_t(at)];
  // c.c holds the column bounds in pairs: 2 and 3 for the value itself, 0 and 1 for next, 4 and 5
  // for previous, 6 and 7 for reset. A control the entry does not have ignores the click.
  if (x >= c.c[2] && x <= c.c[3]) {
    if (entry.is_toggle()) {
      entry.toggle();
    } else if (entry.is_text_entry()) {
      custom_difficulty_editing = 1;
      custom_difficulty_edit_row = at;
      // Typing starts from an empty field, not from the current value.
      custom_difficulty_text.clear();
    }
  } else if (entry.has_previous_next() && x >= c.c[0] && x <= c.c[1]) {
    entry.next();
  } else if (entry.has_previous_next() && x >= c.c[4] && x <= c.c[5]) {
    entry.previous();
  } else if (entry.has_default() && x >= c.c[6] && x <= c.c[7]) {
    entry.reset();
  }
}

// feed calls this with at least one of the overlays open. They are tried from the top down, so the
// goods filter at the end is reached only when no dialog is showing.
void viewscreen_setupstoutlinggamest::feed_overlays(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (problems_open) {
    if (leave_asked(keys)) {
      take_leave(keys);
      problems_open = 0;
    }
    return;
  }
  const embark_framest f = embark_frame();
  // Dialog buttons share rows H - 6 to H - 4 with the bottom bar, which cannot take their clicks
  // because feed has returned by then.
  const int32_t D = f.B + 4 * f.n, top = f.H - 6, bottom = f.H - 4;
  if (embark_confirm_open) {
    if (!click) return;
    if (cell_in_box(x, y, D, D + 14, top, bottom)) {
      embark_confirm_open = 0;
      request_start(false);
    } else if (cell_in_box(x, y, D + 16, D + 26, top, bottom)) {
      embark_confirm_open = 0;
    }
    return;
  }
  // Comes before the save dialog, which stays open beneath it: confirming closes both, while
  // declining closes this one alone and leaves the name to be changed.
  if (overwrite_warning_open) {
    if (!click) return;
    if (cell_in_box(x, y, D, D + 12, top, bottom)) {
      save_embark_profile(*this);
      overwrite_warning_open = save_profile_open = 0;
    } else if (cell_in_box(x, y, D + 14, D + 24, top, bottom)) {
      keys.clear();
      overwrite_warning_open = 0;
    }
    return;
  }
  if (save_profile_open) {
    if (!click) {
      edit_text_field_typed(profile_name, 60, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS, keys);
      return;
    }
    if (cell_in_box(x, y, D, D + 7, top, bottom)) {
      // An empty name is not refused here: save_embark_profile swaps it for the next free title.
      const bool taken = std::any_of(profiles.rbegin(), profiles.rend(),
                                     [this](const embark_profilest *p) { return p->title == profile_name; });
      if (taken) {
        overwrite_warning_open = 1;
      } else {
        save_profile_open = 0;
        save_embark_profile(*this);
      }
    } else if (cell_in_box(x, y, D + 9, D + 17, top, bottom)) {
      save_profile_open = 0;
    }
    return;
  }
  // The goods filter being typed; a click on the filter box ends it too.
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    item_filter_typing = 0;
    return;
  }
  if (click) {
    const embark_item_layoutst k = embark_item_layout(*this, f);
    if (cell_in_box(x, y, k.f, k.g, 8, 10)) item_filter_typing = 0;
    return;
  }
  // Edited as a copy, so that set_item_filter runs only when the text has really changed.
  std::string text = item_filter;
  if (edit_text_field_typed(text, 76, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_TO_UPPER, keys) &&
      text != item_filter)
    set_item_filter(text);
}

// The settler list left of column M works with or without the unit sheet. The skill tabs and
// skills to its right take clicks only while the sheet is closed.
void viewscreen_setupstoutlinggamest::feed_citizens(int32_t x, int32_t y)
{
  const embark_framest f = embark_frame();
  const embark_citizen_layoutst c = embark_citizen_layout(*this, f);
  const int32_t V = f.V(), M = c.M, K = c.K;
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (y >= 8 && x < M) {
    layout_first = embark_first_shown(selected_unit, int32_t(units.size()), V);
    const int32_t k = (y - 8) / 3, at = layout_first + k;
    if (k >= V || at >= int32_t(units.size())) return;
    if (x >= M - 24 && x <= M - 12) {
      // Choosing a settler brings the skills back in place of the sheet; the button beside it
      // opens the sheet for that settler and selects the row as well.
      sheet.open = false;
      selected_unit = at;
    } else if (x >= M - 9 && x <= M - 4) {
      open_unit_sheet_embark(sheet, units[size_t(at)]->id);
      selected_unit = at;
    }
    return;
  }
  if (sheet.open) return;
  for (int32_t tab = 0; tab < SETUP_SKILL_TAB_COUNT; ++tab)
    if (cell_in_box(x, y, c.tab_left[tab], c.tab_right[tab], 1, 3)) {
      skill_tab = tab;
      // Another tab has a list of another length, so the old position means nothing there.
      skill_list_scroll = 0;
      return;
    }
  if (y < 8) return;
  const std::vector<int16_t> &skills = skill_lists[std::clamp(skill_tab, 0, SETUP_SKILL_TAB_COUNT - 1)];
  // layout_first also serves the settlers and the stored profiles, so it is worked out afresh
  // right before each use.
  layout_first = embark_first_shown(skill_list_scroll, int32_t(skills.size()), V);
  const int32_t k = (y - 8) / 3, at = layout_first + k;
  if (k >= V || at >= int32_t(skills.size())) return;
  const int32_t button = step_button_at(x, y, 8 + 3 * k, K);
  if (button > 0) raise_skill(size_t(selected_unit), skills[size_t(at)]);
  if (button < 0) lower_skill(size_t(selected_unit), skills[size_t(at)]);
  if (button) gps.request_redraw(2);
}

// Three columns side by side: the goods already chosen under their headings, the categories, and
// the options of the selected category below the filter box.
void viewscreen_setupstoutlinggamest::feed_items(int32_t x, int32_t y)
{
  const embark_framest f = embark_frame();
  const embark_item_layoutst k = embark_item_layout(*this, f);
  const int32_t V = f.V(), last_row = 3 * V + 7;
  if (x >= k.a && x <= k.b2) {
    if (y < 8 || y > last_row) return;
    // Heights differ, so the entry is found by walking the list rather than by dividing. With
    // item_scroll at 4 the first heading lies on rows 4 and 5 and its first item on 6 to 8, so a
    // click on row 8 hits that item.
    int32_t row = 8 - item_scroll;
    for (const embark_item_rowst &r : embark_item_rows(*this)) {
      const int32_t height = r.index < 0 ? 2 : 3;
      if (y >= row && y < row + height) {
        if (r.index < 0) {
          category_expanded[r.category] = !category_expanded[r.category];
          // Folding shortens the list and can leave the scroll past its end; unfolding cannot.
          if (!category_expanded[r.category]) clamp_item_scroll();
        } else {
          const int32_t button = step_button_at(x, y, row, k.b2);
          if (button > 0) add_to_item(r.category, size_t(r.index));
          if (button < 0) remove_from_item(r.category, size_t(r.index));
        }
        return;
      }
      row += height;
    }
    return;
  }
  if (x >= k.d && x <= k.e2) {
    const std::vector<int16_t> categories = embark_offered_categories(available_items);
    const int32_t first = std::max(0, category_scroll), j = (y - 8) / 3;
    if (y >= 8 && j < V && first + j < int32_t(categories.size())) {
      selected_category = categories[size_t(first + j)];
      // The options now belong to another category, so they start from the top.
      option_scroll = 0;
    }
    return;
  }
  if (x < k.f || x > k.g) return;
  if (y >= 8 && y <= 10) {
    // In practice this turns typing on: while it is on, feed sends clicks to feed_overlays, which
    // turns it off.
    item_filter_typing = !item_filter_typing;
    return;
  }
  if (y < 11) return;
  const std::vector<const kit_optionst *> options = embark_offered_options(available_items, selected_category);
  const int32_t first = std::max(0, option_scroll), j = (y - 11) / 3;
  if (j >= V - 1 || first + j >= int32_t(options.size())) return;
  const int32_t button = step_button_at(x, y, 11 + 3 * j, k.g2);
  if (button > 0) buy_option(*options[size_t(first + j)]);
  if (button < 0) return_option(*options[size_t(first + j)]);
}

// Both lists share the rows and buttons. A row of the left one is looked up in animal_rows to get
// the option's index; on the right the position is the index.
void viewscreen_setupstoutlinggamest::feed_animals(int32_t x, int32_t y)
{
  const embark_framest f = embark_frame();
  const embark_animal_layoutst k = embark_animal_layout(*this, f);
  const int32_t V = f.V();
  if (y < 8) return;
  const int32_t j = (y - 8) / 3;
  if (j >= V) return;
  if (x >= k.s && x <= k.t) {
    const int32_t first = embark_first_shown(animal_scroll, int32_t(animal_rows.size()), V);
    if (first + j >= int32_t(animal_rows.size())) return;
    const size_t row = size_t(first + j), option = size_t(animal_rows[row]);
    const int32_t button = step_button_at(x, y, 8 + 3 * j, k.t);
    if (button > 0) buy_animal(option);
    if (button < 0) return_animal(option);
    return;
  }
  if (x < k.u || x > k.v) return;
  const int32_t n = int32_t(available_items.animal_races.size());
  const int32_t first = embark_first_shown(animal_option_scroll, n, V);
  if (first + j >= n) return;
  const int32_t button = step_button_at(x, y, 8 + 3 * j, k.v);
  if (button > 0) buy_animal(size_t(first + j));
  if (button < 0) return_animal(size_t(first + j));
}
