// What the player's choices on the preparation screen change: skill levels
// within the picks, goods and animals within the embark points, the filter
// of the offered goods, and the way to the start.
#include <algorithm>

#include "defs/d_init.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "screens/new_game_helpers.h"
#include "screens/profession_from_skills.h"
#include "screens/embark_preparation_lists.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"

namespace {

// raise_skill refuses at this level before spending a pick, so a settler can go from 4 to 5 and no
// further.
constexpr int32_t MAX_CHOSEN_SKILL_LEVEL = 5;
// The marks a change of profession leaves on the unit's fourth flag word.
constexpr uint32_t UNIT_FLAGS4_PROFESSION_CHANGED = (1u << 9) | (1u << 14);

// Passes the same four fields to the same pricing call as option_cost, so buying from the offer
// and handing back from the kit are reckoned alike.
int32_t item_cost(const itemst &item)
{
  return get_embark_item_cost(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index());
}

int32_t option_cost(const kit_optionst &option)
{
  return get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
}

// Stack size and maker are not compared, so further purchases of an option join the stack already
// in the kit.
bool same_kind(const itemst &item, const kit_optionst &option)
{
  return item.get_type() == option.item_type && item.get_subtype() == option.item_subtype &&
         item.get_mat_type() == option.mat_type && item.get_mat_index() == option.mat_index;
}

}  // namespace

// Moves one pick into one skill level, so the settler's levels and picks left keep the same sum.
// Both limits are tested before anything changes, which leaves a refused call without effect.
void viewscreen_setupstoutlinggamest::raise_skill(size_t settler, int16_t skill)
{
  if (settler >= unit_setups.size() || skill < 0 || skill >= SETUP_SKILL_COUNT) return;
  character_setupst &setup = *unit_setups[settler];
  if (setup.skill_picks_left <= 0 || setup.skill_levels[skill] >= MAX_CHOSEN_SKILL_LEVEL) return;
  ++setup.skill_levels[skill];
  --setup.skill_picks_left;
  // unit_setups and units are matched by index; a settler with a setup but no unit at that index
  // still has the level changed.
  if (settler < units.size()) {
    unitst &unit = *units[settler];
    unit.profession = unit.profession2 = profession_from_skill_levels(setup.skill_levels);
    unit.flags4 |= UNIT_FLAGS4_PROFESSION_CHANGED;
  }
}

// The reverse of raise_skill: level 3 with 2 picks left becomes level 2 with 3. A skill at 0 is
// refused, or picks could be gained from nothing.
void viewscreen_setupstoutlinggamest::lower_skill(size_t settler, int16_t skill)
{
  if (settler >= unit_setups.size() || skill < 0 || skill >= SETUP_SKILL_COUNT) return;
  character_setupst &setup = *unit_setups[settler];
  if (setup.skill_levels[skill] <= 0) return;
  --setup.skill_levels[skill];
  ++setup.skill_picks_left;
  if (settler < units.size()) {
    unitst &unit = *units[settler];
    unit.profession = unit.profession2 = profession_from_skill_levels(setup.skill_levels);
    unit.flags4 |= UNIT_FLAGS4_PROFESSION_CHANGED;
  }
}

void viewscreen_setupstoutlinggamest::add_to_item(int16_t category, size_t index)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index >= kit_items[category].size()) return;
  itemst &item = *kit_items[category][index];
  const int32_t cost = item_cost(item);
  // A cost equal to the points left is accepted and leaves 0.
  if (cost > points) return;
  points -= cost;
  item.set_stack_size(item.get_stack_size() + 1);
}

void viewscreen_setupstoutlinggamest::remove_from_item(int16_t category, size_t index)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index >= kit_items[category].size()) return;
  std::vector<itemst *> &list = kit_items[category];
  itemst *item = list[index];
  points += item_cost(*item);
  item->set_stack_size(item->get_stack_size() - 1);
  if (item->get_stack_size() <= 0) {
    // The list drops its pointer before the item is destroyed, and the scroll is clamped last
    // because the list has just become shorter.
    list.erase(list.begin() + std::ptrdiff_t(index));
    item_list_remove_and_destroy(item, false);
    clamp_item_scroll();
  }
}

// A page shows (rows - 17) / 3 items of three rows each. With 62 grid rows that is 15 items or 45
// rows, so 50 rows of list allow a scroll of at most 5. The last test covers a list that fits on
// one page and a negative scroll.
void viewscreen_setupstoutlinggamest::clamp_item_scroll()
{
  const int32_t visible = (gps.rows - 17) / 3;
  const int32_t total = embark_item_row_total(*this);
  if (item_scroll > total - 3 * visible) item_scroll = total - 3 * visible;
  if (total <= 3 * visible || item_scroll < 0) item_scroll = 0;
}

void viewscreen_setupstoutlinggamest::buy_option(const kit_optionst &option)
{
  const int32_t cost = option_cost(option);
  if (cost > points) return;
  std::vector<itemst *> &list = kit_items[selected_category];
  // A kind already in the kit only grows its stack; add_to_item takes the points itself, so this
  // path must return before the charge below.
  for (size_t i = 0; i < list.size(); ++i)
    if (same_kind(*list[i], option)) {
      add_to_item(selected_category, i);
      return;
    }
  itemst *item = item_handlerst_create_item(option.item_type, option.item_subtype, option.mat_type, option.mat_index,
                                            plotinfo.civ_id, true);
  if (!item) return;
  // Charged only once the item exists, so a failed creation costs nothing.
  points -= cost;
  item->flags |= ITEM_FLAG_SITE_FURNISHING;
  if (auto *crafted = dynamic_cast<item_craftedst *>(item)) crafted->maker_race = plotinfo.race_id;
  list.push_back(item);
  if (historical_entityst *civ = find_player_civilisation()) dress_bought_good(*civ, *item);
  if (category_expanded[selected_category]) {
    // The new item is scrolled into view: its category's header while it is
    // among the first page of items, else its own row.
    int32_t header = 0;
    // Each earlier category that isn't empty takes 2 rows, plus 3 per item when expanded. One
    // expanded category with 2 items gives header = 8; a new item at position 12, past a 10-item
    // page, then scrolls to 8 + 2 + 36 = 46 before clamping.
    for (int16_t c = 0; c < selected_category; ++c)
      if (!kit_items[c].empty()) header += 2 + (category_expanded[c] ? 3 * int32_t(kit_items[c].size()) : 0);
    const int32_t position = int32_t(list.size()) - 1;
    item_scroll = position < (gps.rows - 17) / 3 ? header : header + 2 + 3 * position;
    clamp_item_scroll();
  }
}

void viewscreen_setupstoutlinggamest::return_option(const kit_optionst &option)
{
  std::vector<itemst *> &list = kit_items[selected_category];
  for (size_t i = 0; i < list.size(); ++i)
    if (same_kind(*list[i], option)) {
      remove_from_item(selected_category, i);
      return;
    }
}

void viewscreen_setupstoutlinggamest::buy_animal(size_t option)
{
  if (option >= animal_counts.size() || option >= available_items.animal_races.size()) return;
  const int32_t cost = get_embark_animal_cost(available_items.animal_professions[option],
                                              available_items.animal_races[option],
                                              available_items.animal_castes[option]);
  if (cost > points) return;
  points -= cost;
  ++animal_counts[option];
  // animal_rows holds the chosen options in the order first bought, animal_row_counts the number
  // of each at the same position. From empty lists, buying option 4 twice and then option 1 gives
  // rows 4, 1 and counts 2, 1.
  const auto row = std::find(animal_rows.begin(), animal_rows.end(), int32_t(option));
  if (row == animal_rows.end()) {
    animal_rows.push_back(int32_t(option));
    animal_row_counts.push_back(1);
  } else {
    ++animal_row_counts[size_t(row - animal_rows.begin())];
  }
}

void viewscreen_setupstoutlinggamest::return_animal(size_t option)
{
  if (option >= animal_counts.size() || option >= available_items.animal_races.size()) return;
  if (animal_counts[option] <= 0) return;
  points += get_embark_animal_cost(available_items.animal_professions[option], available_items.animal_races[option],
                                   available_items.animal_castes[option]);
  --animal_counts[option];
  const auto row = std::find(animal_rows.begin(), animal_rows.end(), int32_t(option));
  if (row == animal_rows.end()) return;
  // Kept as a number because the first erase invalidates the iterator, and both vectors must lose
  // the same position to stay matched.
  const size_t at = size_t(row - animal_rows.begin());
  if (--animal_row_counts[at] <= 0) {
    animal_rows.erase(animal_rows.begin() + std::ptrdiff_t(at));
    animal_row_counts.erase(animal_row_counts.begin() + std::ptrdiff_t(at));
  }
}

void viewscreen_setupstoutlinggamest::set_item_filter(const std::string &text)
{
  item_filter = text;
  selected_category = 0;
  bool found = false;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    // Runs before the found test, so the categories after the selected one are filtered too.
    filter_item_choices(item_filter, available_items.categories[c]);
    if (found) continue;
    for (const kit_optionst *option : available_items.categories[c])
      if (option && option->offered > 0) {
        selected_category = c;
        found = true;
        break;
      }
  }
  category_scroll = option_scroll = 0;
  category_dragging = option_dragging = false;
}

void viewscreen_setupstoutlinggamest::press_embark()
{
  switch (d_init.post_prepare_embark_confirmation) {
  case D_INIT_EMBARK_CONFIRM_ALWAYS: embark_confirm_open = 1; return;
  case D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN: {
    int32_t picks = 0;
    for (const character_setupst *setup : unit_setups) picks += setup->skill_picks_left;
    // One point or one pick left by any settler is enough to ask; with neither, the break leads on
    // to the start.
    if (points >= 1 || picks >= 1) {
      embark_confirm_open = 1;
      return;
    }
    break;
  }
  default: break;
  }
  request_start(false);
}
