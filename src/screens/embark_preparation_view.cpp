// The preparation screen as the player sees and works it: the start choice
// with the difficulty presets and the stored profiles, the citizens, items
// and animals pages, the profile name entry and the embark confirmation.
// Drawing and input share one layout, so a click acts on what is drawn
// under it.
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
#include "keepstead/play_screens/naming_screen.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/screen.h"
#include "screens/difficulty_entries.h"
#include "screens/embark_profiles.h"
#include "screens/grid_mouse.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/world_gen_param.h"
#include "ui/text_entry.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Rows of the start choice.
constexpr int32_t PLAY_NOW_ROW = 4, CAREFULLY_ROW = 7, ENEMIES_ROW = 11, ECONOMY_ROW = 14, CUSTOM_ROW = 17;
constexpr int32_t PROFILES_TITLE_ROW = 24, PROFILES_ROW = 27;
// The custom difficulty page: its entries from row 10, the value column.
constexpr int32_t CUSTOM_LIST_ROW = 10, CUSTOM_VALUE_COLUMN = 84;
// The pages: tabs on row 1, lists from row 9, three rows an entry.
constexpr int32_t TAB_ROW = 1, LIST_ROW = 9, SKILL_TAB_ROW = 5;
constexpr int32_t TAB_COLUMN[3] = {2, 14, 23};
// "Keepstead Name", "Group Name" and "Group Symbol", on the row above the
// bottom buttons.
constexpr int32_t NAME_BUTTON_COLUMN[3] = {4, 21, 34};
constexpr int32_t NAME_BUTTON_ROW_FROM_BOTTOM = 5;
const char *const TAB_NAMES[3] = {"Citizens", "Items", "Animals"};
const char *const SKILL_TAB_NAMES[SETUP_SKILL_TAB_COUNT] = {"Crucial", "Labor", "Combat", "Other"};
constexpr int32_t SKILL_TAB_COLUMN[SETUP_SKILL_TAB_COUNT] = {40, 50, 58, 67};
// An amount's add and remove boxes, right of its text.
constexpr int32_t ADD_OFFSET = 0, REMOVE_OFFSET = 4;

int32_t visible_rows() { return std::max(0, (gps.rows - 17) / 3); }

}  // namespace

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

namespace {

void print_at(int32_t row, int32_t column, const std::string &text, int8_t fg = 7, bool bright = true)
{
  gps.set_color(fg, 0, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

void draw_amount_boxes(int32_t row, int32_t column)
{
  print_at(row, column + ADD_OFFSET, "[+]", 2);
  print_at(row, column + REMOVE_OFFSET, "[-]", 4);
}

// 1 on the add box, -1 on the remove box, 0 elsewhere.
int32_t amount_box_at(int32_t x, int32_t y, int32_t row, int32_t column)
{
  if (y < row - 1 || y > row + 1) return 0;
  if (x >= column + ADD_OFFSET && x <= column + ADD_OFFSET + 2) return 1;
  if (x >= column + REMOVE_OFFSET && x <= column + REMOVE_OFFSET + 2) return -1;
  return 0;
}

std::string skill_name(int16_t skill)
{
  std::string name = skill_table.get_token(skill).value_or("?");
  for (size_t i = 0; i < name.size(); ++i)
    name[i] = name[i] == '_' ? ' ' : char(i == 0 ? name[i] : std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

std::string animal_name(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return "?";
  return creatures[size_t(race)]->name[0];
}

std::string option_name(const kit_optionst &option)
{
  std::string name;
  get_item_type_name(name, option.item_type, option.item_subtype, option.mat_type, option.mat_index, 1);
  return name;
}

// The first shown entry of a list of n entries from `scroll`, kept so that
// the last page is full.
int32_t first_shown(int32_t scroll, int32_t n, int32_t page)
{
  return std::clamp(scroll, 0, std::max(0, n - page));
}

// The categories with an offered option, in order.
std::vector<int16_t> offered_categories(const kit_optionsst &options)
{
  std::vector<int16_t> out;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_NAMED; ++c)
    if (std::any_of(options.categories[c].begin(), options.categories[c].end(),
                    [](const kit_optionst *o) { return o && o->offered > 0; }))
      out.push_back(c);
  return out;
}

std::vector<const kit_optionst *> offered_options(const kit_optionsst &options, int16_t category)
{
  std::vector<const kit_optionst *> out;
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT) return out;
  for (const kit_optionst *o : options.categories[category])
    if (o && o->offered > 0) out.push_back(o);
  return out;
}

// The rows of "Your Items": a header per category with items, then its
// items when the category is expanded.
struct item_rowst {
  int16_t category;
  int32_t index;  // -1 for the header
};

std::vector<item_rowst> item_rows(const viewscreen_setupstoutlinggamest &s)
{
  std::vector<item_rowst> rows;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    if (s.kit_items[c].empty()) continue;
    rows.push_back({c, -1});
    if (s.category_expanded[c])
      for (size_t i = 0; i < s.kit_items[c].size(); ++i) rows.push_back({c, int32_t(i)});
  }
  return rows;
}

constexpr int32_t ITEM_AMOUNT_COLUMN = 42, CATEGORY_COLUMN = 52, OPTION_COLUMN = 84;

}  // namespace

// ---- scroll bars --------------------------------------------------------------

std::vector<viewscreen_setupstoutlinggamest::shown_listst> viewscreen_setupstoutlinggamest::shown_lists()
{
  const int32_t H = gps.rows, W = gps.columns, r = visible_rows();
  std::vector<shown_listst> lists;
  auto add = [&](int32_t &position, bool &dragging, int32_t n, int32_t page, int32_t top, int32_t bottom,
                 int32_t column) { lists.push_back({list_scrollst{position, dragging, n, page, top, bottom}, column}); };
  if (custom_difficulty_open) {
    const int32_t c = std::max(0, (H - 14) / 3);
    add(custom_difficulty_scroll, custom_difficulty_dragging, int32_t(difficulty_entries.size()), c, 10, 3 * c + 7,
        W - 2);
  } else if (start_choice_open) {
    const int32_t d = std::max(0, (H - 31) / 3);
    add(profile_scroll, profile_dragging, int32_t(profiles.size()), d, PROFILES_ROW, 3 * d + 24, 56);
  } else if (problems_open) {
    if (!problems.empty()) add(problem_scroll, problem_dragging, int32_t(problems.size()), H - 10, 7, H - 6, W - 2);
  } else if (embark_confirm_open || overwrite_warning_open || save_profile_open) {
  } else if (page == 0) {
    add(skill_list_scroll, skill_list_dragging, int32_t(skill_lists[skill_tab].size()), r, LIST_ROW, 3 * r + 6, 82);
  } else if (page == 1) {
    int32_t text_rows = 0;
    for (const item_rowst &row : item_rows(*this)) text_rows += row.index < 0 ? 2 : 3;
    add(item_scroll, item_dragging, text_rows, 3 * r, LIST_ROW, 3 * r + 6, CATEGORY_COLUMN - 2);
    add(category_scroll, category_dragging, int32_t(offered_categories(available_items).size()), r, LIST_ROW,
        3 * r + 6, OPTION_COLUMN - 2);
    add(option_scroll, option_dragging, int32_t(offered_options(available_items, selected_category).size()),
        std::max(0, r - 1), LIST_ROW + 3, 3 * r + 3, W - 2);
  } else {
    add(animal_scroll, animal_dragging, int32_t(animal_rows.size()), r, LIST_ROW, 3 * r + 6, CATEGORY_COLUMN - 2);
    add(animal_option_scroll, animal_option_dragging, int32_t(available_items.animal_races.size()), r, LIST_ROW,
        3 * r + 6, W - 2);
  }
  return lists;
}

// ---- input ------------------------------------------------------------------

bool viewscreen_setupstoutlinggamest::open_menu_on_leave(ui_key_set &keys)
{
  if (!keys.count(interface_key::LEAVESCREEN)) return false;
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  keys.clear();
  open_game_menu(game.game_menu, GAME_MENU_MODE_LEAVE_OR_CONTINUE);
  return true;
}

void viewscreen_setupstoutlinggamest::feed(ui_key_set &keys)
{
  if (gametype == START_UNRETIRE) return;
  game_menust &menu = game.game_menu;
  if (menu.open) {
    int32_t left = 0, right = 0, column = -1, row = -1;
    get_content_column_range(left, right);
    gps.get_mouse_pos(column, row);
    if (menu.feed(keys, column, row, left, right) && menu.play_ended) state = VIEWSCREEN_REMOVE;
    return;
  }
  // Nothing, not even leaving, interrupts a start under way.
  if (start_countdown > 0) return;
  const bool click = grid_left_click();
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (click) consume_grid_click();
  // A click on a scroll bar is used by it and by nothing else.
  if (click && !item_filter_typing && !custom_difficulty_editing)
    for (shown_listst &list : shown_lists())
      if (list.scroll.scrolls() && x == list.column && y >= list.scroll.top_row - 1 &&
          y <= list.scroll.bottom_row + 1) {
        list.scroll.click(y);
        return;
      }
  naming_screenst &naming = game.main_interface.naming_panel;
  if (naming.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    naming.feed(keys, x, y, left, right);
    return;
  }
  if (symbol_designer.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    symbol_designer.feed(keys, x, y, click, left, right);
    return;
  }
  if (custom_difficulty_open) {
    feed_custom_difficulty(keys, x, y, click);
    return;
  }
  if (start_choice_open) {
    feed_start_choice(keys, x, y, click);
    open_menu_on_leave(keys);
    return;
  }
  if (problems_open || embark_confirm_open || save_profile_open || overwrite_warning_open || item_filter_typing) {
    feed_overlays(keys, x, y, click);
    return;
  }
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    press_embark();
    return;
  }
  if (open_menu_on_leave(keys) || !click) return;
  const int32_t H = gps.rows, W = gps.columns;
  for (int32_t tab = 0; tab < 3; ++tab)
    if (y == TAB_ROW && x >= TAB_COLUMN[tab] && x < TAB_COLUMN[tab] + int32_t(std::string(TAB_NAMES[tab]).size())) {
      page = tab;
      return;
    }
  if (cell_in_box(x, y, W - 12, W - 3, H - 4, H - 2)) {
    press_embark();
    return;
  }
  if (cell_in_box(x, y, W - 30, W - 16, H - 4, H - 2)) {
    save_profile_open = 1;
    return;
  }
  // The keepstead and its group are named in the civilisation's language,
  // and the group's symbol is designed for its people.
  if (y == H - NAME_BUTTON_ROW_FROM_BOTTOM) {
    if (x >= NAME_BUTTON_COLUMN[0] && x < NAME_BUTTON_COLUMN[0] + 14) {
      open_naming_screen(naming, NAMING_SETTLEMENT, keepstead_name, NAME_TYPE_KEEPSTEAD, find_player_civilisation());
      title_dirty = 1;
      return;
    }
    if (x >= NAME_BUTTON_COLUMN[1] && x < NAME_BUTTON_COLUMN[1] + 10) {
      open_naming_screen(naming, NAMING_GROUP, group_name, NAME_TYPE_ENTITY_SITE, find_player_civilisation());
      return;
    }
    if (x >= NAME_BUTTON_COLUMN[2] && x < NAME_BUTTON_COLUMN[2] + 12) {
      open_symbol_designer(symbol_designer, group_symbol, find_player_civilisation());
      return;
    }
  }
  if (cell_in_box(x, y, W - 44, W - 36, H - 4, H - 2)) {
    if (!problems.empty()) {
      problems_open = 1;
      problem_scroll = 0;
      problem_dragging = false;
    }
    return;
  }
  switch (page) {
  case 0: feed_citizens(x, y); break;
  case 1: feed_items(x, y); break;
  default: feed_animals(x, y); break;
  }
}

void viewscreen_setupstoutlinggamest::feed_start_choice(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    request_start(true);
    return;
  }
  if (!click) return;
  if (cell_in_box(x, y, 4, 40, PLAY_NOW_ROW, PLAY_NOW_ROW + 2)) {
    request_start(true);
  } else if (cell_in_box(x, y, 4, 40, CAREFULLY_ROW, CAREFULLY_ROW + 2)) {
    prepare_carefully();
  } else if (y >= ENEMIES_ROW && y <= ENEMIES_ROW + 2 && x >= 20 && x <= 43) {
    difficulty.enemy_preset = (x - 20) / 8;
    apply_enemy_preset(difficulty);
  } else if (y >= ECONOMY_ROW && y <= ECONOMY_ROW + 2 && x >= 20 && x <= 35) {
    difficulty.economy_preset = (x - 20) / 8;
    apply_economy_preset(difficulty);
  } else if (cell_in_box(x, y, 4, 24, CUSTOM_ROW, CUSTOM_ROW + 2)) {
    custom_difficulty_open = 1;
    custom_difficulty_scroll = 0;
    custom_difficulty_dragging = 0;
    custom_difficulty_editing = 0;
  } else if (y >= PROFILES_ROW) {
    const int32_t shown = std::max(0, (gps.rows - 31) / 3);
    const int32_t first = first_shown(profile_scroll, int32_t(profiles.size()), shown);
    const int32_t at = first + (y - PROFILES_ROW) / 3;
    if (at < 0 || at >= int32_t(profiles.size()) || at >= first + shown) return;
    if (x >= 46 && x <= 53) {
      delete profiles[size_t(at)];
      profiles.erase(profiles.begin() + at);
      if (profile_scroll > 0 && profile_scroll + shown > int32_t(profiles.size())) --profile_scroll;
      write_embark_profiles_file(profiles);
    } else if (x >= 4 && x <= 44) {
      apply_profile(*profiles[size_t(at)]);
      start_choice_open = 0;
    }
  }
}

void viewscreen_setupstoutlinggamest::feed_custom_difficulty(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (custom_difficulty_editing) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      if (custom_difficulty_edit_row >= 0 && size_t(custom_difficulty_edit_row) < difficulty_entries.size())
        difficulty_entries[size_t(custom_difficulty_edit_row)]->set_from_text(custom_difficulty_text);
      custom_difficulty_editing = 0;
    } else if (keys.count(interface_key::LEAVESCREEN)) {
      keys.clear();
      custom_difficulty_editing = 0;
    } else {
      edit_text_field_typed(custom_difficulty_text, 20, TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY, keys);
    }
    return;
  }
  if (keys.count(interface_key::LEAVESCREEN) || (click && cell_in_box(x, y, 4, 10, 4, 6))) {
    keys.clear();
    custom_difficulty_open = 0;
    match_difficulty_presets(difficulty);
    return;
  }
  if (!click) return;
  const int32_t shown = std::max(0, (gps.rows - 14) / 3);
  const int32_t first = first_shown(custom_difficulty_scroll, int32_t(difficulty_entries.size()), shown);
  const int32_t at = first + (y - CUSTOM_LIST_ROW) / 3;
  if (y < CUSTOM_LIST_ROW || at >= int32_t(difficulty_entries.size()) || at >= first + shown) return;
  world_gen_param_basest &entry = *difficulty_entries[size_t(at)];
  if (x >= CUSTOM_VALUE_COLUMN && x < CUSTOM_VALUE_COLUMN + 16) {
    if (entry.is_toggle()) {
      entry.toggle();
    } else if (entry.is_text_entry()) {
      custom_difficulty_editing = 1;
      custom_difficulty_edit_row = at;
      custom_difficulty_text.clear();
    }
  } else if (entry.has_previous_next() && x >= CUSTOM_VALUE_COLUMN - 4 && x < CUSTOM_VALUE_COLUMN - 1) {
    entry.next();
  } else if (entry.has_previous_next() && x >= CUSTOM_VALUE_COLUMN + 17 && x < CUSTOM_VALUE_COLUMN + 20) {
    entry.previous();
  } else if (entry.has_default() && x >= CUSTOM_VALUE_COLUMN + 22 && x < CUSTOM_VALUE_COLUMN + 29) {
    entry.reset();
  }
}

void viewscreen_setupstoutlinggamest::feed_overlays(ui_key_set &keys, int32_t x, int32_t y, bool click)
{
  if (problems_open) {
    if (click || keys.count(interface_key::LEAVESCREEN)) {
      keys.clear();
      problems_open = 0;
    }
    return;
  }
  if (item_filter_typing) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      item_filter_typing = 0;
      return;
    }
    std::string text = item_filter;
    if (edit_text_field_typed(text, 76, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_TO_UPPER, keys) &&
        text != item_filter)
      set_item_filter(text);
    return;
  }
  if (embark_confirm_open) {
    if (!click) return;
    if (cell_in_box(x, y, 4, 16, 12, 14)) {
      embark_confirm_open = 0;
      request_start(false);
    } else if (cell_in_box(x, y, 20, 28, 12, 14)) {
      embark_confirm_open = 0;
    }
    return;
  }
  if (overwrite_warning_open) {
    if (!click) return;
    if (cell_in_box(x, y, 4, 14, 12, 14)) {
      save_embark_profile(*this);
      overwrite_warning_open = save_profile_open = 0;
    } else if (cell_in_box(x, y, 20, 28, 12, 14)) {
      keys.clear();
      overwrite_warning_open = 0;
    }
    return;
  }
  // The profile name entry.
  if (!click) {
    edit_text_field_typed(profile_name, 60, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS, keys);
    return;
  }
  if (cell_in_box(x, y, 4, 10, 12, 14)) {
    const bool taken = std::any_of(profiles.begin(), profiles.end(),
                                   [this](const embark_profilest *p) { return p->title == profile_name; });
    if (taken) {
      overwrite_warning_open = 1;
    } else {
      save_profile_open = 0;
      save_embark_profile(*this);
    }
  } else if (cell_in_box(x, y, 14, 20, 12, 14)) {
    save_profile_open = 0;
  }
}

void viewscreen_setupstoutlinggamest::feed_citizens(int32_t x, int32_t y)
{
  const int32_t shown = visible_rows();
  const int32_t first_settler = first_shown(selected_unit, int32_t(units.size()), shown);
  if (x < 38 && y >= LIST_ROW) {
    const int32_t at = first_settler + (y - LIST_ROW) / 3;
    if (at < int32_t(units.size()) && at < first_settler + shown) selected_unit = at;
    return;
  }
  for (int32_t tab = 0; tab < SETUP_SKILL_TAB_COUNT; ++tab)
    if (y == SKILL_TAB_ROW && x >= SKILL_TAB_COLUMN[tab] &&
        x < SKILL_TAB_COLUMN[tab] + int32_t(std::string(SKILL_TAB_NAMES[tab]).size())) {
      skill_tab = tab;
      skill_list_scroll = 0;
      return;
    }
  const std::vector<int16_t> &skills = skill_lists[skill_tab];
  const int32_t first = first_shown(skill_list_scroll, int32_t(skills.size()), shown);
  for (int32_t k = 0; k < shown && first + k < int32_t(skills.size()); ++k) {
    const int32_t box = amount_box_at(x, y, LIST_ROW + 3 * k + 1, 74);
    if (box > 0) raise_skill(size_t(selected_unit), skills[size_t(first + k)]);
    if (box < 0) lower_skill(size_t(selected_unit), skills[size_t(first + k)]);
    if (box) return;
  }
}

void viewscreen_setupstoutlinggamest::feed_items(int32_t x, int32_t y)
{
  const int32_t shown = visible_rows();
  if (x < CATEGORY_COLUMN) {
    const std::vector<item_rowst> rows = item_rows(*this);
    int32_t row = LIST_ROW, skipped = 0;
    for (const item_rowst &r : rows) {
      const int32_t height = r.index < 0 ? 2 : 3;
      if (skipped < item_scroll) {
        skipped += height;
        continue;
      }
      if (row + height > LIST_ROW + 3 * shown) break;
      if (y >= row && y < row + height) {
        if (r.index < 0) {
          category_expanded[r.category] = !category_expanded[r.category];
        } else {
          const int32_t box = amount_box_at(x, y, row + 1, ITEM_AMOUNT_COLUMN);
          if (box > 0) add_to_item(r.category, size_t(r.index));
          if (box < 0) remove_from_item(r.category, size_t(r.index));
        }
        return;
      }
      row += height;
    }
    return;
  }
  if (x < OPTION_COLUMN) {
    const std::vector<int16_t> categories = offered_categories(available_items);
    const int32_t first = first_shown(category_scroll, int32_t(categories.size()), shown);
    const int32_t at = first + (y - LIST_ROW) / 3;
    if (y >= LIST_ROW && at < int32_t(categories.size()) && at < first + shown) {
      selected_category = categories[size_t(at)];
      option_scroll = 0;
    }
    return;
  }
  if (y >= LIST_ROW - 1 && y <= LIST_ROW + 1) {
    item_filter_typing = !item_filter_typing;
    return;
  }
  const std::vector<const kit_optionst *> options = offered_options(available_items, selected_category);
  const int32_t first = first_shown(option_scroll, int32_t(options.size()), std::max(0, shown - 1));
  for (int32_t k = 0; k + 1 < shown && first + k < int32_t(options.size()); ++k) {
    const int32_t box = amount_box_at(x, y, LIST_ROW + 3 + 3 * k + 1, gps.columns - 9);
    if (box > 0) buy_option(*options[size_t(first + k)]);
    if (box < 0) return_option(*options[size_t(first + k)]);
    if (box) return;
  }
}

void viewscreen_setupstoutlinggamest::feed_animals(int32_t x, int32_t y)
{
  const int32_t shown = visible_rows();
  if (x < CATEGORY_COLUMN) {
    const int32_t first = first_shown(animal_scroll, int32_t(animal_rows.size()), shown);
    for (int32_t k = 0; k < shown && first + k < int32_t(animal_rows.size()); ++k) {
      const int32_t box = amount_box_at(x, y, LIST_ROW + 3 * k + 1, ITEM_AMOUNT_COLUMN);
      const size_t option = size_t(animal_rows[size_t(first + k)]);
      if (box > 0) buy_animal(option);
      if (box < 0) return_animal(option);
      if (box) return;
    }
    return;
  }
  const int32_t n = int32_t(available_items.animal_races.size());
  const int32_t first = first_shown(animal_option_scroll, n, shown);
  for (int32_t k = 0; k < shown && first + k < n; ++k) {
    const int32_t box = amount_box_at(x, y, LIST_ROW + 3 * k + 1, gps.columns - 9);
    if (box > 0) buy_animal(size_t(first + k));
    if (box < 0) return_animal(size_t(first + k));
    if (box) return;
  }
}

// ---- drawing ----------------------------------------------------------------

void viewscreen_setupstoutlinggamest::render(uint32_t tick)
{
  if (gametype == START_UNRETIRE) return;
  if (title_dirty) {
    std::string name;
    keepstead_name.get_translated_name(name, true, false);
    title = "Prepare for the Journey to " + name;
    title_dirty = 0;
  }
  clear_screen_with_border(title.c_str(), 0);
  const int32_t H = gps.rows, W = gps.columns;
  if (start_countdown > 0) {
    print_at(H / 2, W / 2 - 8, "Preparing map...");
  } else if (game.main_interface.naming_panel.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    game.main_interface.naming_panel.render(tick, left, right);
    viewscreenst::render(tick);
    return;
  } else if (symbol_designer.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    symbol_designer.render(left, right);
    viewscreenst::render(tick);
    return;
  } else if (custom_difficulty_open) {
    render_custom_difficulty();
  } else if (start_choice_open) {
    render_start_choice();
  } else if (problems_open) {
    const int32_t shown = std::max(0, H - 10);
    const int32_t first = first_shown(problem_scroll, int32_t(problems.size()), shown);
    for (int32_t k = 0; k < shown && first + k < int32_t(problems.size()); ++k)
      print_at(7 + k, 4, problems[size_t(first + k)], 6);
  } else if (embark_confirm_open) {
    print_at(10, 4, "Are you sure?" + embark_warnings(points, unit_setups));
    print_at(13, 4, "I am ready!", 2);
    print_at(13, 20, "Go back", 4);
  } else if (save_profile_open || overwrite_warning_open) {
    print_at(10, 4, "Profile name: " + profile_name);
    if (overwrite_warning_open) {
      print_at(11, 4, "A profile of this name exists.", 6);
      print_at(13, 4, "Overwrite", 2);
      print_at(13, 20, "Go back", 4);
    } else {
      print_at(13, 4, "Save", 2);
      print_at(13, 14, "Abort", 4);
    }
  } else {
    for (int32_t tab = 0; tab < 3; ++tab) print_at(TAB_ROW, TAB_COLUMN[tab], TAB_NAMES[tab], 7, tab == page);
    print_at(TAB_ROW, W - 20, "Points: " + std::to_string(points), 6);
    switch (page) {
    case 0: render_citizens(); break;
    case 1: render_items(); break;
    default: render_animals(); break;
    }
    print_at(H - NAME_BUTTON_ROW_FROM_BOTTOM, NAME_BUTTON_COLUMN[0], "Keepstead Name", 3);
    print_at(H - NAME_BUTTON_ROW_FROM_BOTTOM, NAME_BUTTON_COLUMN[1], "Group Name", 3);
    print_at(H - NAME_BUTTON_ROW_FROM_BOTTOM, NAME_BUTTON_COLUMN[2], "Group Symbol", 3);
    print_at(H - 3, W - 44, "Problems", problems.empty() ? 0 : 3, !problems.empty());
    print_at(H - 3, W - 30, "Save Profile", 3);
    print_at(H - 3, W - 12, "Embark!", 2);
  }
  if (start_countdown <= 0)
    for (const shown_listst &list : shown_lists())
      if (list.scroll.scrolls()) list.scroll.render(list.column);
  if (game.game_menu.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    render_game_menu(tick, left, right);
  }
  viewscreenst::render(tick);
}

void viewscreen_setupstoutlinggamest::render_custom_difficulty() const
{
  print_at(5, 4, "Done", 2);
  const int32_t shown = std::max(0, (gps.rows - 14) / 3);
  const int32_t first = first_shown(custom_difficulty_scroll, int32_t(difficulty_entries.size()), shown);
  for (int32_t k = 0; k < shown && first + k < int32_t(difficulty_entries.size()); ++k) {
    const world_gen_param_basest &entry = *difficulty_entries[size_t(first + k)];
    const int32_t row = CUSTOM_LIST_ROW + 3 * k + 1;
    print_at(row, 4, entry.label.substr(0, size_t(CUSTOM_VALUE_COLUMN - 10)));
    std::string value;
    if (custom_difficulty_editing && custom_difficulty_edit_row == first + k) value = custom_difficulty_text + "_";
    else entry.get_text(value);
    print_at(row, CUSTOM_VALUE_COLUMN, value, 6);
    if (entry.has_previous_next()) {
      print_at(row, CUSTOM_VALUE_COLUMN - 4, "[+]", 2);
      print_at(row, CUSTOM_VALUE_COLUMN + 17, "[-]", 4);
    }
    if (entry.has_default()) print_at(row, CUSTOM_VALUE_COLUMN + 22, "Default", 3);
  }
}

void viewscreen_setupstoutlinggamest::render_start_choice() const
{
  print_at(PLAY_NOW_ROW + 1, 4, "Play now!", 2);
  print_at(CAREFULLY_ROW + 1, 4, "Prepare for the journey carefully", 2);
  print_at(ENEMIES_ROW + 1, 4, "Enemies:");
  const char *const enemies[3] = {"Off", "Normal", "Hard"};
  for (int32_t i = 0; i < 3; ++i) print_at(ENEMIES_ROW + 1, 20 + 8 * i, enemies[i], 7, difficulty.enemy_preset == i);
  print_at(ECONOMY_ROW + 1, 4, "Economy:");
  for (int32_t i = 0; i < 2; ++i)
    print_at(ECONOMY_ROW + 1, 20 + 8 * i, enemies[i + 1], 7, difficulty.economy_preset == i);
  print_at(CUSTOM_ROW + 1, 4, "Custom settings", 3);
  if (profiles.empty()) return;
  print_at(PROFILES_TITLE_ROW, 4, "Prepare using a saved embark profile:");
  const int32_t shown = std::max(0, (gps.rows - 31) / 3);
  const int32_t first = first_shown(profile_scroll, int32_t(profiles.size()), shown);
  for (int32_t k = 0; k < shown && first + k < int32_t(profiles.size()); ++k) {
    print_at(PROFILES_ROW + 3 * k + 1, 4, profiles[size_t(first + k)]->title, 3);
    print_at(PROFILES_ROW + 3 * k + 1, 46, "Delete", 4);
  }
}

void viewscreen_setupstoutlinggamest::render_citizens() const
{
  const int32_t shown = visible_rows();
  const int32_t first_settler = first_shown(selected_unit, int32_t(units.size()), shown);
  for (int32_t k = 0; k < shown && first_settler + k < int32_t(units.size()); ++k) {
    std::string name;
    units[size_t(first_settler + k)]->get_name_or_label(name, false);
    print_at(LIST_ROW + 3 * k + 1, 2, name.substr(0, 34), 7, first_settler + k == selected_unit);
  }
  for (int32_t tab = 0; tab < SETUP_SKILL_TAB_COUNT; ++tab)
    print_at(SKILL_TAB_ROW, SKILL_TAB_COLUMN[tab], SKILL_TAB_NAMES[tab], 7, tab == skill_tab);
  if (selected_unit < 0 || size_t(selected_unit) >= unit_setups.size()) return;
  const character_setupst &setup = *unit_setups[size_t(selected_unit)];
  print_at(SKILL_TAB_ROW + 2, 40, "Skill picks left: " + std::to_string(setup.skill_picks_left), 6);
  const std::vector<int16_t> &skills = skill_lists[skill_tab];
  const int32_t first = first_shown(skill_list_scroll, int32_t(skills.size()), shown);
  for (int32_t k = 0; k < shown && first + k < int32_t(skills.size()); ++k) {
    const int16_t skill = skills[size_t(first + k)];
    const int32_t row = LIST_ROW + 3 * k + 1;
    print_at(row, 40, skill_name(skill));
    print_at(row, 70, std::to_string(setup.skill_levels[skill]));
    draw_amount_boxes(row, 74);
  }
}

void viewscreen_setupstoutlinggamest::render_items() const
{
  const int32_t shown = visible_rows();
  print_at(LIST_ROW - 2, 2, "Your Items");
  int32_t row = LIST_ROW, skipped = 0;
  for (const item_rowst &r : item_rows(*this)) {
    const int32_t height = r.index < 0 ? 2 : 3;
    if (skipped < item_scroll) {
      skipped += height;
      continue;
    }
    if (row + height > LIST_ROW + 3 * shown) break;
    if (r.index < 0) {
      print_at(row, 2, get_equipment_category_name(r.category), 3);
    } else {
      const itemst &item = *kit_items[r.category][size_t(r.index)];
      std::string name;
      get_item_type_name(name, item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index(),
                         item.get_stack_size());
      print_at(row + 1, 4, std::to_string(item.get_stack_size()) + " " + name.substr(0, 30));
      draw_amount_boxes(row + 1, ITEM_AMOUNT_COLUMN);
    }
    row += height;
  }
  const std::vector<int16_t> categories = offered_categories(available_items);
  const int32_t first_category = first_shown(category_scroll, int32_t(categories.size()), shown);
  for (int32_t k = 0; k < shown && first_category + k < int32_t(categories.size()); ++k) {
    const int16_t c = categories[size_t(first_category + k)];
    print_at(LIST_ROW + 3 * k + 1, CATEGORY_COLUMN, get_equipment_category_name(c), 7, c == selected_category);
  }
  print_at(LIST_ROW, OPTION_COLUMN, "Filter: " + item_filter + (item_filter_typing ? "_" : ""), 6);
  const std::vector<const kit_optionst *> options = offered_options(available_items, selected_category);
  const int32_t first = first_shown(option_scroll, int32_t(options.size()), std::max(0, shown - 1));
  for (int32_t k = 0; k + 1 < shown && first + k < int32_t(options.size()); ++k) {
    const kit_optionst &o = *options[size_t(first + k)];
    const int32_t row_at = LIST_ROW + 3 + 3 * k + 1;
    print_at(row_at, OPTION_COLUMN, option_name(o).substr(0, size_t(std::max(0, gps.columns - OPTION_COLUMN - 20))));
    print_at(row_at, gps.columns - 16,
             std::to_string(get_embark_item_cost(o.item_type, o.item_subtype, o.mat_type, o.mat_index)), 6);
    draw_amount_boxes(row_at, gps.columns - 9);
  }
}

void viewscreen_setupstoutlinggamest::render_animals() const
{
  const int32_t shown = visible_rows();
  print_at(LIST_ROW - 2, 2, "Your Animals");
  const int32_t first_row = first_shown(animal_scroll, int32_t(animal_rows.size()), shown);
  for (int32_t k = 0; k < shown && first_row + k < int32_t(animal_rows.size()); ++k) {
    const size_t option = size_t(animal_rows[size_t(first_row + k)]);
    const int32_t row = LIST_ROW + 3 * k + 1;
    print_at(row, 4,
             std::to_string(animal_row_counts[size_t(first_row + k)]) + " " +
                 animal_name(available_items.animal_races[option]));
    draw_amount_boxes(row, ITEM_AMOUNT_COLUMN);
  }
  print_at(LIST_ROW - 2, CATEGORY_COLUMN, "Available Animals");
  const int32_t n = int32_t(available_items.animal_races.size());
  const int32_t first = first_shown(animal_option_scroll, n, shown);
  for (int32_t k = 0; k < shown && first + k < n; ++k) {
    const size_t option = size_t(first + k);
    const int32_t row = LIST_ROW + 3 * k + 1;
    print_at(row, CATEGORY_COLUMN, animal_name(available_items.animal_races[option]));
    print_at(row, gps.columns - 16,
             std::to_string(get_embark_animal_cost(available_items.animal_professions[option],
                                                   available_items.animal_races[option],
                                                   available_items.animal_castes[option])),
             6);
    draw_amount_boxes(row, gps.columns - 9);
  }
}
