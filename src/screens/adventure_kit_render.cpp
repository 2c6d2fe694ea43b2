// The Equipment and Mount and pets pages of a member's sheet in text form:
// the member's items by category with their prices, the categories and
// options on offer, the typed filter, and the chosen and offered animals.
#include <algorithm>

#include "core/init.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/character_setup.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

void put_line(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  draw_setup_text(row, column, text, fg, 0, bright);
}

// The categories that only matter to a keepstead.
bool keepstead_only_category(int32_t category)
{
  if (category < 0 || category > 63) return false;
  switch (category) {
  case 3: case 11: case 13: case 23: case 25: case 26: case 46: case 47: case 48: return false;
  default: return !(category >= 16 && category <= 21) && !(category >= 29 && category <= 35);
  }
}

}  // namespace

void viewscreen_setupadventurest::draw_kit_pages(const character_setupst &member, int32_t L, int32_t R)
{
  const int32_t rows = gps.rows, M = (L + R) / 2;
  put_line(rows - 3, R - 40, "Equipment and pet points remaining: " + std::to_string(member.equipment_points), 7,
           true);
  if (member.page == PAGE_MOUNT_AND_PETS) {
    put_line(rows - 3, M - 25, "Ready to adventure!", 7, true);
    put_line(rows - 3, M + 4, "Add a party member", 7, true);
    const int32_t p = std::max(1, (rows - 21) / 3);
    const int32_t first = clamp_list_scroll(member.mount_scroll, int32_t(member.animals.size()), p);
    for (int32_t k = 0; k < p && first + k < int32_t(member.animals.size()); ++k) {
      const kit_animalst &animal = *member.animals[size_t(first + k)];
      std::string native, translated, race;
      animal.name.get_native_name(native);
      animal.name.get_translated_name(translated, false, false);
      world.raws.creatures.get_creature_name(race, animal.race, 0, true);
      put_line(16 + 3 * k, L + 9, native, 7, true);
      put_line(17 + 3 * k, L + 9, "\"" + translated + "\"", 7, true);
      put_line(18 + 3 * k, L + 10, race, 7, true);
    }
    const kit_optionsst &offers = member.available_items;
    const int32_t count = int32_t(std::min({offers.animal_races.size(), offers.animal_castes.size(),
                                            offers.animal_professions.size()}));
    const int32_t Q = p < count ? R - 2 : R;
    const int32_t first_offer = clamp_list_scroll(member.pet_scroll, count, p);
    for (int32_t k = 0; k < p && first_offer + k < count; ++k) {
      const size_t i = size_t(first_offer + k);
      std::string race;
      world.raws.creatures.get_creature_name(race, offers.animal_races[i], 0, true);
      put_line(17 + 3 * k, M + 9, race, 7, true);
      const int32_t price =
          get_embark_animal_cost(offers.animal_professions[i], offers.animal_races[i], offers.animal_castes[i]);
      put_line(17 + 3 * k, Q - 15, std::to_string(price) + " pts", 7, price <= member.equipment_points);
    }
    return;
  }
  put_line(rows - 3, M - 13, "Accept equipment", 7, true);
  put_line(rows - 7, L + 7, "Increase quality", 7, true);
  put_line(rows - 7, L + 32, "Decrease quality", 7, true);
  const int32_t p = std::max(1, (rows - 25) / 3), d = (R - L - 114) / 2;
  int32_t total = 0;
  for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c)
    if (!member.kit_items[c].empty())
      total += member.category_expanded[c] ? 3 * int32_t(member.kit_items[c].size()) + 2 : 2;
  const int32_t Y = L + d + 40 - (rows - 25 < total ? 3 : 1);
  std::vector<int32_t> listed;
  for (int32_t c : equipment_category_order) {
    const kit_option_list &list = member.available_items.categories[c];
    if (std::any_of(list.begin(), list.end(), [](const kit_optionst *o) { return o && o->offered > 0; }))
      listed.push_back(c);
  }
  const int32_t U = L + d + 42, U2 = U + (p < int32_t(listed.size()) ? 27 : 29);
  std::vector<const kit_optionst *> offered;
  if (member.selected_category >= 0 && member.selected_category < EQUIPMENT_CATEGORY_COUNT)
    for (const kit_optionst *option : member.available_items.categories[member.selected_category])
      if (option && option->offered > 0) offered.push_back(option);
  const int32_t K = U + 31, K2 = L + 2 * d + 112 - (p - 1 < int32_t(offered.size()) ? 2 : 0);
  put_line(16, L + 2, "Your Items", 7, true);
  put_line(16, (U + U2) / 2 - 7, "Available Items", 7, true);

  int32_t row = 18 - member.item_scroll;
  const int32_t band_end = 3 * p + 17;
  auto visible = [&](int32_t r) { return r >= 18 && r <= band_end; };
  for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    const std::vector<itemst *> &items = member.kit_items[c];
    if (items.empty()) continue;
    if (visible(row + 1)) put_line(row + 1, L + 2, get_equipment_category_name(c), 7, true);
    row += 2;
    if (!member.category_expanded[c]) continue;
    for (const itemst *item : items) {
      if (item && visible(row + 1)) {
        std::string name;
        item->get_full_name(name, 0, 0);
        put_line(row + 1, L + 7, cut_setup_text(name, Y - L, 28), 7, true);
        int32_t price = get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                             item->get_mat_index());
        const int16_t quality = item->get_quality();
        if (quality > 0) price *= quality + 1;
        if (quality == 5) price *= 2;
        put_line(row + 1, Y - 21, std::to_string(price) + " pts", 7, true);
      }
      row += 3;
    }
  }

  const int32_t first_category = clamp_list_scroll(member.category_scroll, int32_t(listed.size()), p);
  for (int32_t k = 0; k < p && first_category + k < int32_t(listed.size()); ++k) {
    const int32_t c = listed[size_t(first_category + k)];
    put_line(19 + 3 * k, U + 2, get_equipment_category_name(c), c == member.selected_category ? 0 : 7,
             c != member.selected_category);
    if (keepstead_only_category(c)) put_line(20 + 3 * k, U + 2, "Keepstead mode item", 4, true);
  }

  if (!member.item_filter.empty() || member.item_filter_typing) {
    std::string text = member.item_filter;
    if (member.item_filter_typing && get_tick_count() % 1000 < 500) text += "_";
    put_line(19, K + 2, text, 7, true);
  } else {
    put_line(19, K + 2, "...", 0, true);
  }
  const int32_t option_rows = std::max(1, p - 1);
  const int32_t first_option = clamp_list_scroll(member.option_scroll, int32_t(offered.size()), option_rows);
  for (int32_t k = 0; k < option_rows && first_option + k < int32_t(offered.size()); ++k) {
    const kit_optionst &option = *offered[size_t(first_option + k)];
    std::string name;
    get_item_type_name(name, option.item_type, option.item_subtype, option.mat_type, option.mat_index, 1);
    put_line(22 + 3 * k, K + 7, cut_setup_text(name, K2 - K, 22), 7, true);
    const int32_t price = get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
    put_line(22 + 3 * k, K2 - 15, std::to_string(price) + " pts", 7, true);
  }
}
