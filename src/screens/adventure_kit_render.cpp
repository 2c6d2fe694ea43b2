// The Equipment and Mount and pets pages of a member's sheet:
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
#include "render/creature_textures.h"
#include "render/item_textures.h"
#include "screens/adventure_setup_boxes.h"
#include "screens/character_setup.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

// Text arguments run row first, then column, and the background is fixed at colour 0, so a caller
// chooses just the foreground and its brightness.
void put_line(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  draw_setup_text(row, column, text, fg, 0, bright);
}

// The categories that only matter to a keepstead.
bool keepstead_only_category(int32_t category)
{
  // Numbers outside 0 to 63 are answered here, so the default branch below judges just that range.
  if (category < 0 || category > 63) return false;
  // The switch names the exceptions: the listed cases and the runs 16 to 21 and 29 to 35 give
  // false, and the rest of the range gives true. Category 30 is therefore not marked, while 22 and
  // 36 are.
  switch (category) {
  case 3: case 11: case 13: case 23: case 25: case 26: case 46: case 47: case 48: return false;
  default: return !(category >= 16 && category <= 21) && !(category >= 29 && category <= 35);
  }
}

// Three columns by three rows of graphic tiles from an interface element.
void graphic_tiles(int32_t slot, int32_t top, int32_t column)
{
  // The nine tiles are stored column by column, so the index is x * 3 + y: the right column's
  // middle tile (x 2, y 1) is entry 7. Swapping the factors would transpose the picture.
  const int32_t *tiles = interface_graphic(slot);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      gps.set_cursor(top + y, column + x);
      gps.set_graphic_tile(tiles[x * 3 + y], false);
    }
}

// A creature's portrait in a picture entry's box, in graphics display.
void creature_picture(int32_t race, int32_t caste, int32_t row, int32_t column)
{
  if (!screenst::graphics_mode()) return;
  // A texture of 0 means there is nothing to draw, and the box is then left as the caller drew it.
  if (const int32_t texture = get_creature_sprite(world.raws.creatures, "", race, caste, -1, -1, PROFESSION_STANDARD, CREATURE_TEXTURE_PORTRAIT, nullptr)) {
    gps.set_cursor(row, column);
    gps.fill_layered_rect(texture, 2, 2, 5, 3, false);
  }
}

// An item kind's picture in a picture entry's box, in graphics display.
void item_picture(uint32_t tick, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, int32_t row,
                  int32_t column)
{
  if (!screenst::graphics_mode()) return;
  if (const int32_t texture = get_item_type_texture(tick, type, subtype, mat_type, mat_index)) {
    gps.set_cursor(row, column);
    gps.fill_layered_rect(texture, 2, 2, 5, 3, false);
  }
}

// The profession title of an animal with its sex sign.
std::string animal_title(int32_t profession, int32_t race, int32_t caste)
{
  // The profession title is tried first; if the lookup fails, the creature's singular or plural
  // form is taken from its general name instead, so the title does not depend on a profession name
  // being defined.
  std::string title;
  if (!world.raws.creatures.get_profession_name(title, race, caste, profession, false, true))
    world.raws.creatures.get_creature_name(title, race, 0, false);
  const uint8_t sex = world.raws.creatures.get_caste_sex(race, caste);
  // A sex other than 0 or 1 adds no sign. The separator has to be a std::string, since adding a
  // char to a bare literal would move the pointer instead of joining text.
  if (sex == 0 || sex == 1) title += std::string(", ") + char(sex == 0 ? 12 : 11);
  return title;
}

}  // namespace

// Draws one of two layouts between columns L and R: the animals page, which returns early, or else
// the equipment page. Member is const, so scroll positions are clamped into locals for this frame
// and the stored values stay as they were. Boxes are put down before their pictures and text,
// because later drawing lands on top of them.
void viewscreen_setupadventurest::draw_kit_pages(const character_setupst &member, int32_t L, int32_t R, uint32_t tick)
{
  const int32_t rows = gps.rows, M = (L + R) / 2;
  put_line(rows - 3, R - 40, "Equipment and pet points remaining: " + std::to_string(member.equipment_points), 7,
           true);
  if (member.page == PAGE_MOUNT_AND_PETS) {
    setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 27, rows - 2, M - 2);
    setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M + 2, rows - 2, M + 27);
    put_line(rows - 3, M - 25, "Ready to adventure!", 7, true);
    put_line(rows - 3, M + 4, "Add a party member", 7, true);
    // Entries are three rows tall and start at row 16. With 60 rows, (60 - 21) / 3 gives 13
    // entries ending on row 54, clear of the buttons that begin on row 56. At least one entry is
    // allowed on a very short screen.
    const int32_t p = std::max(1, (rows - 21) / 3);
    // The right edge moves in by two more columns when the member has more animals than fit. Q
    // does the same for the offers below.
    const int32_t P = p < int32_t(member.animals.size()) ? M - 4 : M - 2;
    const int32_t first = clamp_list_scroll(member.mount_scroll, int32_t(member.animals.size()), p);
    for (int32_t k = 0; k < p && first + k < int32_t(member.animals.size()); ++k) {
      const kit_animalst &animal = *member.animals[size_t(first + k)];
      const int32_t top = 16 + 3 * k;
      setup_boxes::picture_entry(top, L, P, false);
      {
        // The name box over the entry's text.
        const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
        const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
        // The box is built from a left cap, a middle column repeated up to P - 9, and four closing
        // columns at P - 8 to P - 5, which keeps it off the step button at P - 3.
        for (int32_t y = 0; y < 3; ++y) {
          setup_boxes::put_piece(top + y, L + 7, filter[0 * 3 + y]);
          for (int32_t x = L + 8; x < P - 8; ++x) setup_boxes::put_piece(top + y, x, filter[1 * 3 + y]);
          for (int32_t c = 0; c < 4; ++c) setup_boxes::put_piece(top + y, P - 8 + c, end[c * 3 + y]);
        }
      }
      creature_picture(animal.race, animal.caste, top, L);
      setup_boxes::step_button(false, top, P - 3, false);
      std::string native, translated, race;
      animal.name.get_native_name(native);
      animal.name.get_translated_name(translated, false, false);
      race = cut_setup_text(animal_title(animal.profession, animal.race, animal.caste), (P - 5) - (L + 7), 7);
      put_line(16 + 3 * k, L + 9, native, 7, true);
      put_line(17 + 3 * k, L + 9, "\"" + translated + "\"", 7, true);
      put_line(18 + 3 * k, L + 10, race, 7, true);
    }
    const kit_optionsst &offers = member.available_items;
    // Race, caste and profession lie in parallel lists read with one index, so the shortest list
    // sets the count. Sizes of 5, 5 and 4 show four offers.
    const int32_t count = int32_t(std::min({offers.animal_races.size(), offers.animal_castes.size(),
                                            offers.animal_professions.size()}));
    const int32_t Q = p < count ? R - 2 : R;
    const int32_t first_offer = clamp_list_scroll(member.pet_scroll, count, p);
    for (int32_t k = 0; k < p && first_offer + k < count; ++k) {
      const size_t i = size_t(first_offer + k);
      const int32_t top = 16 + 3 * k;
      setup_boxes::picture_entry(top, M + 2, Q, false);
      creature_picture(offers.animal_races[i], offers.animal_castes[i], top, M + 2);
      // The 22 is the 7 columns before the title plus the 15 between the price and the right edge,
      // so a long title stops before the price.
      const std::string title = cut_setup_text(
          animal_title(offers.animal_professions[i], offers.animal_races[i], offers.animal_castes[i]), Q - (M + 2), 22);
      put_line(17 + 3 * k, M + 9, title, 7, true);
      const int32_t price =
          get_embark_animal_cost(offers.animal_professions[i], offers.animal_races[i], offers.animal_castes[i]);
      put_line(17 + 3 * k, Q - 15, std::to_string(price) + (price == 1 ? " pt" : " pts"), 3, true);
      // The last argument is true when the remaining points do not cover the price; having exactly
      // the price is enough.
      setup_boxes::step_button(true, top, Q - 3, member.equipment_points < price);
    }
    return;
  }
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
  put_line(rows - 3, M - 13, "Accept equipment", 7, true);
  graphic_tiles(TS_QUALITY_UP, rows - 8, L + 2);
  put_line(rows - 7, L + 7, "Increase quality", 7, true);
  graphic_tiles(TS_QUALITY_DOWN, rows - 8, L + 27);
  put_line(rows - 7, L + 32, "Decrease quality", 7, true);
  // Three columns share the width: 114 is their basic need, and the surplus is halved into d,
  // which widens the first and the third. If R - L is 134, d is 10. With 60 rows, p is 11, filling
  // rows 18 to 50 above the quality legend on row 52.
  const int32_t p = std::max(1, (rows - 25) / 3), d = (R - L - 114) / 2;
  int32_t total = 0;
  // Height of the whole item list in rows: two for a header, plus three per item if the category
  // is expanded. Four items take 14 rows expanded and 2 collapsed. The drawing loop below must
  // advance by the same amounts.
  for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c)
    if (!member.kit_items[c].empty())
      total += member.category_expanded[c] ? 3 * int32_t(member.kit_items[c].size()) + 2 : 2;
  const int32_t Y = L + d + 40 - (rows - 25 < total ? 3 : 1);
  std::vector<int32_t> listed;
  // Follows the display order of equipment_category_order and keeps a category if at least one of
  // its options has a positive offered count.
  for (int32_t c : equipment_category_order) {
    const kit_option_list &list = member.available_items.categories[c];
    if (std::any_of(list.begin(), list.end(), [](const kit_optionst *o) { return o && o->offered > 0; }))
      listed.push_back(c);
  }
  const int32_t U = L + d + 42, U2 = U + (p < int32_t(listed.size()) ? 27 : 29);
  std::vector<const kit_optionst *> offered;
  // With no valid category selected the offered list stays empty, and the index is not used.
  if (member.selected_category >= 0 && member.selected_category < EQUIPMENT_CATEGORY_COUNT)
    for (const kit_optionst *option : member.available_items.categories[member.selected_category])
      if (option && option->offered > 0) offered.push_back(option);
  // Compares with p - 1 because the filter box takes the first three rows of this column.
  const int32_t K = U + 31, K2 = L + 2 * d + 112 - (p - 1 < int32_t(offered.size()) ? 2 : 0);
  put_line(16, L + 2, "Your Items", 7, true);
  put_line(16, (U + U2) / 2 - 7, "Available Items", 7, true);

  // Here the scroll counts screen rows, not entries as in the other lists. A scroll of 5 puts the
  // first header on row 13, outside the band, and rows are tested one by one for visibility.
  int32_t row = 18 - member.item_scroll;
  const int32_t band_end = 3 * p + 17;
  auto visible = [&](int32_t r) { return r >= 18 && r <= band_end; };
  for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    const std::vector<itemst *> &items = member.kit_items[c];
    if (items.empty()) continue;
    {
      // The header: the top two rows of a category box.
      const int32_t *box = interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE);
      for (int32_t y = 0; y < 2; ++y) {
        if (!visible(row + y)) continue;
        // The box has three columns of tiles: 0 for the left edge, 1 repeated across the middle, 2
        // for the right edge at Y, which is included.
        for (int32_t x = L; x <= Y; ++x) setup_boxes::put_piece(row + y, x, box[(x == L ? 0 : x == Y ? 2 : 1) * 3 + y]);
      }
    }
    if (screenst::graphics_mode()) {
      // The name stands over both header rows in the top layer.
      for (int32_t y = 0; y < 2; ++y) {
        if (!visible(row + y)) continue;
        gps.set_color(7, 0, true);
        gps.set_cursor(row + y, L + 2);
        gps.print_string_top(get_equipment_category_name(c), 0, y == 0 ? 8 : 16);
      }
    } else if (visible(row + 1)) {
      put_line(row + 1, L + 2, get_equipment_category_name(c), 7, true);
    }
    // Advances even when the header was out of view; otherwise what follows would slide up instead
    // of scrolling.
    row += 2;
    if (!member.category_expanded[c]) continue;
    for (const itemst *item : items) {
      // The picture and buttons need all three rows inside the band. An entry cut by the edge
      // keeps its name and price as long as its middle row is visible: one starting on row 17
      // still gets its text on row 18.
      if (item && visible(row) && visible(row + 2)) {
        setup_boxes::picture_entry(row, L, Y, false);
        item_picture(tick, item->get_type(), item->get_subtype(), item->get_mat_type(), item->get_mat_index(), row, L);
        const kit_quality_buttonsst quality = kit_item_quality_buttons(member, *item);
        if (quality.shown) {
          graphic_tiles(quality.up_active ? TS_QUALITY_UP : TS_QUALITY_UP_INACTIVE, row, Y - 12);
          graphic_tiles(quality.down_active ? TS_QUALITY_DOWN : TS_QUALITY_DOWN_INACTIVE, row, Y - 9);
        }
        // The cost of the plain kind, without quality, decides whether another can be added; the
        // price printed further down includes quality.
        const int32_t base = get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                                  item->get_mat_index());
        setup_boxes::step_button(true, row, Y - 6, member.equipment_points < base);
        setup_boxes::step_button(false, row, Y - 3, false);
      }
      if (item && visible(row + 1)) {
        std::string name;
        item->get_full_name(name, 0, 0);
        // The 28 is made up of the 7 columns before the name and the 21 from the price to the
        // right edge.
        put_line(row + 1, L + 7, cut_setup_text(name, Y - L, 28), 7, true);
        int32_t price = get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                             item->get_mat_index());
        const int16_t quality = item->get_quality();
        // Quality multiplies the base by quality + 1, and quality 5 doubles that again. A base of
        // 10 becomes 40 at quality 3 and 120 at quality 5.
        if (quality > 0) price *= quality + 1;
        if (quality == 5) price *= 2;
        put_line(row + 1, Y - 21, std::to_string(price) + " pts", 7, true);
      }
      // A null entry also takes its three rows, in step with the total counted above.
      row += 3;
    }
  }

  const int32_t first_category = clamp_list_scroll(member.category_scroll, int32_t(listed.size()), p);
  for (int32_t k = 0; k < p && first_category + k < int32_t(listed.size()); ++k) {
    const int32_t c = listed[size_t(first_category + k)];
    setup_boxes::button(c == member.selected_category ? setup_boxes::BUTTON_CHOSEN : setup_boxes::BUTTON_NORMAL,
                        18 + 3 * k, U, 20 + 3 * k, U2);
    // In graphics display the button's state alone shows the choice; in text display the name
    // changes colour too.
    const bool marked = c == member.selected_category && !screenst::graphics_mode();
    put_line(19 + 3 * k, U + 2, get_equipment_category_name(c), marked ? 0 : 7, !marked);
    if (keepstead_only_category(c)) put_line(20 + 3 * k, U + 2, "Keepstead mode item", 4, true);
  }

  {
    const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
    // Undoes the two columns taken from K2, so the filter box keeps its width whether or not the
    // options below it overflow.
    const int32_t last = K2 + (p - 1 < int32_t(offered.size()) ? 2 : 0);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = K; x <= last; ++x) {
        // Tile column 0 opens the box, 1 fills it, and the last four cells take columns 2 to 5: x
        // of last - 3 gives 2, and last gives 5.
        const int32_t kind = x == K ? 0 : x >= last - 3 ? 5 - (last - x) : 1;
        setup_boxes::put_piece(18 + y, x, filter[kind * 3 + y]);
      }
  }
  if (!member.item_filter.empty() || member.item_filter_typing) {
    std::string text = member.item_filter;
    // The cursor shows for the first 500 of every 1000 ticks, which makes it blink while the
    // filter is being typed.
    if (member.item_filter_typing && get_tick_count() % 1000 < 500) text += "_";
    put_line(19, K + 2, text, 7, true);
  } else {
    put_line(19, K + 2, "...", 0, true);
  }
  // One entry fewer than the category list, since options start on row 21, under the filter box.
  const int32_t option_rows = std::max(1, p - 1);
  const int32_t first_option = clamp_list_scroll(member.option_scroll, int32_t(offered.size()), option_rows);
  for (int32_t k = 0; k < option_rows && first_option + k < int32_t(offered.size()); ++k) {
    const kit_optionst &option = *offered[size_t(first_option + k)];
    setup_boxes::picture_entry(21 + 3 * k, K, K2, false);
    item_picture(tick, option.item_type, option.item_subtype, option.mat_type, option.mat_index, 21 + 3 * k, K);
    {
      const int32_t cost =
          get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
      setup_boxes::step_button(true, 21 + 3 * k, K2 - 6, member.equipment_points < cost);
      // An option counts as owned if the kit holds an item with the same type, subtype and
      // material. Quality is not compared, so an improved copy still enables the removal button.
      bool owned = false;
      if (member.selected_category >= 0 && member.selected_category < EQUIPMENT_CATEGORY_COUNT)
        for (const itemst *item : member.kit_items[member.selected_category])
          if (item && item->get_type() == option.item_type && item->get_subtype() == option.item_subtype &&
              item->get_mat_type() == option.mat_type && item->get_mat_index() == option.mat_index)
            owned = true;
      setup_boxes::step_button(false, 21 + 3 * k, K2 - 3, !owned);
    }
    std::string name;
    get_item_type_name(name, option.item_type, option.item_subtype, option.mat_type, option.mat_index, 1);
    put_line(22 + 3 * k, K + 7, cut_setup_text(name, K2 - K, 22), 7, true);
    const int32_t price = get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
    put_line(22 + 3 * k, K2 - 15, std::to_string(price) + " pts", 7, true);
  }
}
