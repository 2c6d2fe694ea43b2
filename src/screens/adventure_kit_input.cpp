// The Equipment and Mount and pets pages of a new party member: the kit
// bought and sold with its quality and stacks, and the animals bought,
// removed and named, all paid from the member's equipment points.
#include <algorithm>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/language.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "keepstead/game.h"
#include "screens/adventure_setup_mouse.h"
#include "screens/character_setup.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/map_access.h"
#include "world/world.h"

using namespace adventure_setup;

namespace {

// The price of a single piece without regard to quality or stack size; the callers multiply by
// these themselves.
int32_t unit_cost(const itemst &item)
{
  return get_embark_item_cost(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index());
}

// Quality can be changed on crafted items only, so this decides whether the raise and lower
// buttons work.
bool has_quality(const itemst &item) { return dynamic_cast<const item_craftedst *>(&item) != nullptr; }

// Quality and stack size are left out, so an improved item still matches the option it was bought
// from.
bool same_kind(const itemst &item, const kit_optionst &option)
{
  return item.get_type() == option.item_type && item.get_subtype() == option.item_subtype &&
         item.get_mat_type() == option.mat_type && item.get_mat_index() == option.mat_index;
}

// One row of the kit list: a category head (item -1) or an item.
struct kit_rowst {
  int32_t category;
  int32_t item;
};

// The rows of the kit list, one per screen row: two per head, three per item
// of an expanded category.
std::vector<kit_rowst> kit_rows(const character_setupst &member)
{
  // An entry stands for one row of the screen, so a click can be looked up by its row. A category
  // with two items takes 2 + 2 * 3 = 8 rows when expanded, 2 when collapsed and none when empty.
  std::vector<kit_rowst> rows;
  for (int32_t category = 0; category < EQUIPMENT_CATEGORY_COUNT; ++category) {
    const std::vector<itemst *> &items = member.kit_items[category];
    if (items.empty()) continue;
    rows.insert(rows.end(), 2, kit_rowst{category, -1});
    if (!member.category_expanded[category]) continue;
    for (int32_t i = 0; i < int32_t(items.size()); ++i) rows.insert(rows.end(), 3, kit_rowst{category, i});
  }
  return rows;
}

int32_t clamp_item_scroll(const character_setupst &member, int32_t scroll, int32_t page_rows)
{
  const int32_t rows = int32_t(kit_rows(member).size());
  // With 20 rows and a page of 12 the scroll runs from 0 to 8. The inner max is needed because a
  // short list would give an upper limit below 0, which std::clamp does not allow.
  return std::clamp(scroll, 0, std::max(0, rows - page_rows));
}

// A new item of the kind for the member, marked as its own and dressed.
itemst *make_kit_item(character_setupst &member, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                      int32_t category)
{
  // A failed creation returns null and leaves the kit as it was, so callers take the points only
  // afterwards. The new item goes to the end of its category, which buy_kit_option relies on when
  // it scrolls to it.
  itemst *item = item_handlerst_create_item(type, subtype, mat_type, mat_index, member.civ, true);
  if (!item) return nullptr;
  item->flags |= ITEM_FLAG_SITE_FURNISHING;
  if (auto *crafted = dynamic_cast<item_craftedst *>(item)) crafted->maker_race = member.race;
  member.kit_items[category].push_back(item);
  return item;
}

void drop_kit_item(character_setupst &member, int32_t category, int32_t index)
{
  std::vector<itemst *> &items = member.kit_items[category];
  // The pointer is copied before the erase, which removes the slot it is read from; the item
  // itself is destroyed last.
  itemst *item = items[size_t(index)];
  items.erase(items.begin() + index);
  item_list_remove_and_destroy(item, false);
}

}  // namespace

// The worth of one piece, not of the stack. The factor is 1 to 5 for qualities 0 to 4 and 12 for
// quality 5, so at a unit cost of 10 quality 3 is worth 40 and quality 5 is worth 120.
int32_t kit_item_quality_value(const itemst &item)
{
  const int32_t quality = std::clamp<int32_t>(item.get_quality(), 0, 5);
  const int32_t factor = quality == 5 ? 12 : quality + 1;
  return unit_cost(item) * factor;
}

kit_quality_buttonsst kit_item_quality_buttons(const character_setupst &member, const itemst &item)
{
  kit_quality_buttonsst buttons;
  if (!has_quality(item)) return buttons;
  const int16_t quality = item.get_quality();
  // The price of one step up for the whole stack. It is the difference of the factors in
  // kit_item_quality_value: 1 between neighbours up to quality 4, and 12 - 5 = 7 for the last
  // step. raise_kit_item_quality must use the same sum, or the button would not match what it
  // does.
  const int64_t cost = int64_t(unit_cost(item)) * item.get_stack_size() * (quality == 4 ? 7 : 1);
  buttons.shown = true;
  buttons.up_active = quality < 5 && cost <= member.equipment_points;
  buttons.down_active = quality > 0;
  return buttons;
}

bool raise_kit_item_quality(character_setupst &member, int32_t category, int32_t index)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index < 0 ||
      index >= int32_t(member.kit_items[category].size()))
    return false;
  itemst &item = *member.kit_items[category][size_t(index)];
  const int16_t quality = item.get_quality();
  if (!has_quality(item) || quality > 4) return false;
  // All pieces of a stack rise together. Three pieces of unit cost 10 cost 30 to go from quality 0
  // to 1, and 210 to go from 4 to 5.
  const int64_t cost = int64_t(unit_cost(item)) * item.get_stack_size() * (quality == 4 ? 7 : 1);
  // The comparison is made in 64 bits, so a large stack cannot overflow it, and a cost that passes
  // fits the narrowing below.
  if (cost > member.equipment_points) return false;
  member.equipment_points -= int32_t(cost);
  item.set_quality(int16_t(quality + 1));
  return true;
}

bool lower_kit_item_quality(character_setupst &member, int32_t category, int32_t index)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index < 0 ||
      index >= int32_t(member.kit_items[category].size()))
    return false;
  itemst &item = *member.kit_items[category][size_t(index)];
  const int16_t quality = item.get_quality();
  if (!has_quality(item) || quality < 1) return false;
  // Gives back exactly what the step up had cost, including the 7 for the last one, so raising and
  // lowering again leaves the points unchanged.
  member.equipment_points += unit_cost(item) * item.get_stack_size() * (quality == 5 ? 7 : 1);
  item.set_quality(int16_t(quality - 1));
  return true;
}

bool add_one_kit_item(character_setupst &member, int32_t category, int32_t index)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index < 0 ||
      index >= int32_t(member.kit_items[category].size()))
    return false;
  // The reference is to the item, not to its slot in the list, so it stays good when make_kit_item
  // adds to the list.
  itemst &item = *member.kit_items[category][size_t(index)];
  // One more piece costs its full worth at the present quality, since it joins the stack or is
  // copied at that quality.
  const int32_t price = kit_item_quality_value(item);
  if (price > member.equipment_points) return false;
  if (item.is_stackable_kind()) {
    item.set_stack_size(item.get_stack_size() + 1);
  } else {
    // The copy is made at the quality that was paid for.
    itemst *copy = make_kit_item(member, item.get_type(), item.get_subtype(), item.get_mat_type(),
                                 item.get_mat_index(), category);
    if (!copy) return false;
    copy->set_quality(item.get_quality());
  }
  member.equipment_points -= price;
  return true;
}

// Refunds one piece at its quality and takes it off the stack. When that was the last piece the
// item is destroyed, so the caller must not use the item or the old index afterwards.
bool remove_one_kit_item(character_setupst &member, int32_t category, int32_t index, int32_t page_rows)
{
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT || index < 0 ||
      index >= int32_t(member.kit_items[category].size()))
    return false;
  itemst &item = *member.kit_items[category][size_t(index)];
  member.equipment_points += kit_item_quality_value(item);
  item.set_stack_size(item.get_stack_size() - 1);
  if (item.get_stack_size() <= 0) {
    drop_kit_item(member, category, index);
    // The list has become shorter, so the scroll may now lie beyond its end.
    member.item_scroll = clamp_item_scroll(member, member.item_scroll, page_rows);
  }
  return true;
}

bool buy_kit_option(character_setupst &member, const kit_optionst &option, int32_t page_rows)
{
  const int32_t category = member.selected_category;
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT) return false;
  std::vector<itemst *> &items = member.kit_items[category];
  // A stack of the same kind is extended first, and at its own quality: with a stack of quality 3
  // one more costs four times the unit price. If that is too dear the purchase fails; no separate
  // plain item is bought instead.
  for (itemst *item : items) {
    if (!item || !item->is_stackable_kind() || !same_kind(*item, option)) continue;
    const int32_t price = kit_item_quality_value(*item);
    if (price > member.equipment_points) return false;
    member.equipment_points -= price;
    item->set_stack_size(item->get_stack_size() + 1);
    return true;
  }
  // A newly made item is charged the plain unit price, and only once it exists.
  const int32_t price = get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
  if (price > member.equipment_points) return false;
  if (!make_kit_item(member, option.item_type, option.item_subtype, option.mat_type, option.mat_index, category))
    return false;
  member.equipment_points -= price;
  if (member.category_expanded[category]) {
    // The list moves to show the new item, the last of its category.
    const std::vector<kit_rowst> rows = kit_rows(member);
    for (int32_t r = 0; r < int32_t(rows.size()); ++r)
      if (rows[size_t(r)].category == category && rows[size_t(r)].item == int32_t(items.size()) - 1) {
        // r is the first of the item's three rows. With a page of 12, a scroll of 0 and r at 14,
        // the end at 17 lies below the page, so the scroll becomes 5 and rows 5 to 16 show.
        if (r + 3 > member.item_scroll + page_rows) member.item_scroll = r + 3 - page_rows;
        if (r < member.item_scroll) member.item_scroll = r;
        break;
      }
    member.item_scroll = clamp_item_scroll(member, member.item_scroll, page_rows);
  }
  return true;
}

bool sell_kit_option(character_setupst &member, const kit_optionst &option, int32_t page_rows)
{
  const int32_t category = member.selected_category;
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT) return false;
  std::vector<itemst *> &items = member.kit_items[category];
  // The first item of the kind is taken, whatever its quality, and the refund follows that
  // quality. Nothing is refunded when the member has none of the kind.
  for (int32_t i = 0; i < int32_t(items.size()); ++i)
    if (items[size_t(i)] && same_kind(*items[size_t(i)], option))
      return remove_one_kit_item(member, category, i, page_rows);
  return false;
}

// The option is an index into three parallel lists, so it must lie within each of them. The
// member's list holds the new animal by raw pointer, and remove_kit_animal deletes it.
bool buy_kit_animal(character_setupst &member, int32_t option)
{
  const kit_optionsst &options = member.available_items;
  if (option < 0 || option >= int32_t(options.animal_races.size()) ||
      option >= int32_t(options.animal_castes.size()) || option >= int32_t(options.animal_professions.size()))
    return false;
  const int32_t race = options.animal_races[size_t(option)];
  const int16_t caste = options.animal_castes[size_t(option)];
  const int16_t profession = options.animal_professions[size_t(option)];
  const int32_t price = get_embark_animal_cost(profession, race, caste);
  if (price > member.equipment_points) return false;
  member.equipment_points -= price;
  auto *animal = new kit_animalst();
  animal->race = race;
  animal->caste = caste;
  animal->profession = profession;
  // The animal is named by the member's civilisation; a member without one gets a name from the
  // general word set.
  const historical_entityst *civ = member.civ == -1 ? nullptr : find_entity_by_id(world.entities, member.civ);
  if (civ) civ->make_name(animal->name, 0);
  else make_name_from_word_set(world.language, animal->name, -1, 0, 0);
  member.animals.push_back(animal);
  return true;
}

bool remove_kit_animal(character_setupst &member, int32_t index, int32_t page)
{
  if (index < 0 || index >= int32_t(member.animals.size())) return false;
  kit_animalst *animal = member.animals[size_t(index)];
  // Asks the same price function as the purchase, so the refund matches it. It must come before
  // the delete, as it reads the animal.
  member.equipment_points += get_embark_animal_cost(animal->profession, animal->race, animal->caste);
  member.animals.erase(member.animals.begin() + index);
  delete animal;
  // Here page counts animals, not screen rows, because the list scrolls by whole entries.
  member.mount_scroll = std::clamp(member.mount_scroll, 0, std::max(0, int32_t(member.animals.size()) - page));
  return true;
}

// Handles the Mount and pets page itself and passes the Equipment page on. The hit areas are tried
// in turn, and each one that handles a click returns, so one click does one thing.
void viewscreen_setupadventurest::feed_kit_pages(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  if (member.page == PAGE_EQUIPMENT) {
    feed_equipment_page(keys, member);
    return;
  }
  // Entries are three rows high and start at row 16. With a height of 60, (60 - 21) / 3 = 13 of
  // them fit, and at least one is assumed on a very low screen.
  const int32_t visible = std::max(1, (g.H - 21) / 3);
  // When the list is longer than the page its right edge moves two columns to the left, and the
  // click areas measured from it move along.
  const int32_t P = int32_t(member.animals.size()) > visible ? g.M - 4 : g.M - 2;
  const int32_t option_count = int32_t(member.available_items.animal_races.size());
  const int32_t Q = option_count > visible ? g.R - 2 : g.R;
  if (left_click_in(g, g.L, P, 16, 16 + 3 * visible - 1)) {
    // The row within the list divided by three gives the entry: rows 16 to 18 are the first one
    // shown, row 22 is the third. The scroll is limited again here in case the page has changed
    // its size.
    const int32_t index = std::clamp(member.mount_scroll, 0, std::max(0, int32_t(member.animals.size()) - visible)) +
                          (g.y - 16) / 3;
    // The last columns of the entry remove the animal; the wider part to their left, tested next,
    // opens the naming screen.
    if (index < int32_t(member.animals.size()) && g.x >= P - 3) {
      take_click();
      remove_kit_animal(member, index, visible);
      sound(SETUP_SOUND_BACK);
      return;
    }
    if (index < int32_t(member.animals.size()) && g.x >= g.L + 7 && g.x <= P - 5 && member.animals[size_t(index)]) {
      take_click();
      open_naming_screen(game.main_interface.naming_panel, NAMING_PET, member.animals[size_t(index)]->name, 0,
                         get_entity_by_id(world.entities, member.civ));
      sound(SETUP_SOUND_CHOICE);
      return;
    }
  }
  // The click is used up even if no option lies under it or the points do not suffice; the sound
  // is played only for a purchase.
  if (left_click_in(g, Q - 3, Q - 1, 16, 16 + 3 * visible - 1)) {
    take_click();
    const int32_t option = std::clamp(member.pet_scroll, 0, std::max(0, option_count - visible)) + (g.y - 16) / 3;
    if (option < option_count && buy_kit_animal(member, option)) sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (keys.count(interface_key::MENU_CONFIRM) || left_click_in(g, g.M - 27, g.M - 2, g.H - 4, g.H - 2)) {
    take_click();
    keys.clear();
    confirm_party();
    sound(SETUP_SOUND_FORWARD);
    return;
  }
  if (leave_asked(keys)) turn_back(keys, member, PAGE_EQUIPMENT, true);
}

// Tries the areas in turn: the member's kit, the categories, the options on offer, the filter box
// and then the keys for leaving. A click in an area that meets no entry is not taken and falls
// through to the later tests.
void viewscreen_setupadventurest::feed_equipment_page(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  // The width left over beyond 114 columns is split in two, and the columns further right are all
  // measured with W, so they shift together.
  const int32_t W = (g.R - g.L - 114) / 2;
  // The rows available are cut to a multiple of three so that whole items fit: at a height of 60,
  // (60 - 25) / 3 = 11 items or 33 rows.
  const int32_t visible = std::max(1, (g.H - 25) / 3);
  const int32_t page_rows = 3 * visible;
  const std::vector<kit_rowst> rows = kit_rows(member);
  const int32_t E = g.L + W + 40 - 3 - (int32_t(rows.size()) > page_rows ? 0 : 1);
  if (left_click_in(g, g.L, E, 18, 18 + page_rows - 1)) {
    // The same limit on the scroll as elsewhere, then the offset of the click from row 18, gives
    // the index into rows.
    const int32_t r = clamp_item_scroll(member, member.item_scroll, page_rows) + g.y - 18;
    if (r < int32_t(rows.size())) {
      take_click();
      const kit_rowst row = rows[size_t(r)];
      if (row.item == -1) {
        member.category_expanded[row.category] = !member.category_expanded[row.category];
        // Collapsing a category with four items takes 12 rows away, so the scroll has to be
        // limited again.
        member.item_scroll = clamp_item_scroll(member, member.item_scroll, page_rows);
        sound(SETUP_SOUND_CHOICE);
        return;
      }
      const itemst &item = *member.kit_items[row.category][size_t(row.item)];
      // Counted back from E there are four buttons of three columns: raise quality, lower quality,
      // one more, one less. The first two do nothing on an item without quality.
      if (has_quality(item) && g.x >= E - 12 && g.x <= E - 10) {
        if (raise_kit_item_quality(member, row.category, row.item)) sound(SETUP_SOUND_CHOICE);
      } else if (has_quality(item) && g.x >= E - 9 && g.x <= E - 7) {
        if (lower_kit_item_quality(member, row.category, row.item)) sound(SETUP_SOUND_BACK);
      } else if (g.x >= E - 6 && g.x <= E - 4) {
        if (add_one_kit_item(member, row.category, row.item)) sound(SETUP_SOUND_CHOICE);
      } else if (g.x >= E - 3 && g.x <= E - 1) {
        remove_one_kit_item(member, row.category, row.item, page_rows);
        sound(SETUP_SOUND_BACK);
      }
      // What the member wears shows on its portraits.
      member.rebuild_portraits();
      return;
    }
  }
  // Holds only categories with something on offer, in display order, so the clicked position must
  // be translated through this list and is not itself a category number.
  std::vector<int32_t> shown;
  for (int32_t category : equipment_category_order) {
    const kit_option_list &list = member.available_items.categories[category];
    if (std::any_of(list.begin(), list.end(), [](const kit_optionst *o) { return o && o->offered > 0; }))
      shown.push_back(category);
  }
  const int32_t category_right = g.L + W + 71 - (int32_t(shown.size()) > visible ? 2 : 0);
  if (left_click_in(g, g.L + W + 42, category_right, 18, 18 + page_rows - 1)) {
    const int32_t index =
        std::clamp(member.category_scroll, 0, std::max(0, int32_t(shown.size()) - visible)) + (g.y - 18) / 3;
    if (index < int32_t(shown.size())) {
      take_click();
      if (shown[size_t(index)] != member.selected_category) sound(SETUP_SOUND_CHOICE);
      member.selected_category = int16_t(shown[size_t(index)]);
      // The scroll belonged to the former category's options, so the new list starts at its top.
      member.option_scroll = 0;
      return;
    }
  }
  // Options not on offer are left out, and the clicked position counts within this shorter list.
  std::vector<const kit_optionst *> offered;
  if (member.selected_category >= 0 && member.selected_category < EQUIPMENT_CATEGORY_COUNT)
    for (const kit_optionst *option : member.available_items.categories[member.selected_category])
      if (option && option->offered > 0) offered.push_back(option);
  // One entry fewer than in the category list, because the filter box takes the three rows from 18
  // to 20 and the options start at 21.
  const int32_t option_rows = std::max(1, visible - 1);
  const int32_t S = g.L + 2 * W + 112 - (int32_t(offered.size()) > option_rows ? 2 : 0);
  if (left_click_in(g, S - 6, S, 21, 21 + 3 * option_rows - 1)) {
    const int32_t index =
        std::clamp(member.option_scroll, 0, std::max(0, int32_t(offered.size()) - option_rows)) + (g.y - 21) / 3;
    // The first three of the seven columns buy and the last three sell; the column between them, S
    // - 3, does nothing.
    if (index < int32_t(offered.size()) && (g.x <= S - 4 || g.x >= S - 2)) {
      take_click();
      if (g.x <= S - 4) {
        if (buy_kit_option(member, *offered[size_t(index)], page_rows)) sound(SETUP_SOUND_CHOICE);
      } else {
        sell_kit_option(member, *offered[size_t(index)], page_rows);
        sound(SETUP_SOUND_BACK);
      }
      member.rebuild_portraits();
      return;
    }
  }
  if (left_click_in(g, g.L + W + 73, S, 18, 20)) {
    take_click();
    member.item_filter_typing = !member.item_filter_typing;
    sound(member.item_filter_typing ? SETUP_SOUND_CHOICE : SETUP_SOUND_BACK);
    return;
  }
  if (keys.count(interface_key::MENU_CONFIRM) || left_click_in(g, g.M - 15, g.M + 15, g.H - 4, g.H - 2)) {
    turn_page(keys, member, PAGE_MOUNT_AND_PETS);
    return;
  }
  if (leave_asked(keys)) turn_back(keys, member, PAGE_PERSONALITY, true);
}
