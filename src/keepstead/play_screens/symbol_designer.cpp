/*
 * Lets the player build up an art image from creatures and shapes, one element per click, in a
 * window drawn over the hosting screen. open_symbol_designer has to run first, since it links the
 * caller's image and fills the two candidate lists that render and feed index. Both of those take
 * their layout from get_rect and shown_rows, so a click lands on the row that was drawn as long as
 * the host passes the same left and right columns. Changes go straight into the caller's image,
 * and leaving the popup undoes none of them.
 */
#include "keepstead/play_screens/symbol_designer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "defs/creature_raw.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "input/interface_key_ids.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "world/world.h"

namespace {

constexpr int32_t TAB_ROW_OFFSET = 4, LIST_ROW_OFFSET = 6, WIDTH = 50;
const char *const TAB_NAMES[2] = {"Creatures", "Shapes"};

// The candidate is an index into the raws and is checked against them here; one that is out of
// range or names an empty entry reads as "?".
std::string candidate_name(int32_t tab, int32_t candidate)
{
  if (tab == 0) {
    const auto &creatures = world.raws.creatures.creatures;
    if (candidate >= 0 && size_t(candidate) < creatures.size() && creatures[size_t(candidate)])
      return creatures[size_t(candidate)]->name[0];
    return "?";
  }
  const auto &shapes = world.raws.descriptors.shapes;
  if (candidate >= 0 && size_t(candidate) < shapes.size() && shapes[size_t(candidate)])
    return shapes[size_t(candidate)]->name;
  return "?";
}

// What the image shows so far, as the list line reads it.
std::string shown_text(const art_imagest &image)
{
  std::string text;
  for (const auto &element : image.elements) {
    if (!element) continue;
    std::string name;
    element->get_short_name(name, false);
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text.empty() ? "(nothing yet)" : text;
}

}  // namespace

symbol_designerst::rectst symbol_designerst::get_rect(int32_t left, int32_t right) const
{
  rectst r;
  const int32_t width = std::min(WIDTH, std::max(20, right - left - 1));
  // The window is centred and at most WIDTH columns wide: left 0 and right 99 give width 50, x1 25
  // and x2 74. With fewer than 20 columns to use, it starts at left and runs past right.
  r.x1 = left + std::max(0, (right - left + 1 - width) / 2);
  r.x2 = r.x1 + width - 1;
  r.y1 = 2;
  r.y2 = std::max(r.y1 + 10, gps.rows - 3);
  return r;
}

int32_t symbol_designerst::shown_rows(int32_t left, int32_t right) const
{
  const rectst r = get_rect(left, right);
  // The list ends above the button line at y2 - 1: y1 2 and y2 47 give 36 rows, drawn at 8 to 43,
  // while the buttons sit at 46.
  return std::max(0, r.y2 - 3 - (r.y1 + LIST_ROW_OFFSET));
}

void symbol_designerst::render(int32_t left, int32_t right) const
{
  if (!open || !image) return;
  const rectst r = get_rect(left, right);
  print_text_at(r.y1, r.x1, "Group Symbol", 7);
  print_text_at(r.y1 + 2, r.x1, "Shows: " + shown_text(*image), 6);
  for (int32_t t = 0; t < 2; ++t) print_text_at(r.y1 + TAB_ROW_OFFSET, r.x1 + 12 * t, TAB_NAMES[t], 7, t == tab);
  const std::vector<int32_t> &list = tab == 0 ? creatures : shapes;
  const int32_t rows = shown_rows(left, right);
  for (int32_t k = 0; k < rows && scroll + k < int32_t(list.size()); ++k)
    print_text_at(r.y1 + LIST_ROW_OFFSET + k, r.x1 + 2, candidate_name(tab, list[size_t(scroll + k)]), 7,
        int32_t(image->elements.size()) < SYMBOL_DESIGN_MAX_ELEMENTS);
  print_text_at(r.y2 - 1, r.x1, "Remove last", 4, !image->elements.empty());
  print_text_at(r.y2 - 1, r.x1 + 16, "Done", 2);
}

bool symbol_designerst::add(int32_t tab_kind, int32_t candidate)
{
  // The limit is tested before the element is made, so a refused add has nothing to free.
  if (!image || int32_t(image->elements.size()) >= SYMBOL_DESIGN_MAX_ELEMENTS) return false;
  art_image_elementst *element =
      make_art_image_element(tab_kind == 0 ? ART_IMAGE_ELEMENT_CREATURE : ART_IMAGE_ELEMENT_SHAPE);
  if (!element) return false;
  element->set_main_index(candidate);
  image->elements.emplace_back(element);
  return true;
}

void symbol_designerst::remove_last()
{
  if (!image || image->elements.empty()) return;
  image->elements.pop_back();
  // What the image says of the element it no longer has goes with it.
  image->properties.clear();
}

bool symbol_designerst::feed(ui_key_set &keys, int32_t mouse_x, int32_t mouse_y, bool click, int32_t left,
                             int32_t right)
{
  if (!open) return false;
  if (keys.count(interface_key::LEAVESCREEN)) {
    // Emptying the key set keeps the host from acting on the same key press.
    keys.clear();
    open = 0;
    return true;
  }
  const std::vector<int32_t> &list = tab == 0 ? creatures : shapes;
  const int32_t rows = shown_rows(left, right);
  if (keys.count(interface_key::STANDARDSCROLL_DOWN) && scroll + rows < int32_t(list.size())) ++scroll;
  if (keys.count(interface_key::STANDARDSCROLL_UP) && scroll > 0) --scroll;
  // While open, the popup reports input as used even when it does nothing with it.
  if (!click) return true;
  const rectst r = get_rect(left, right);
  for (int32_t t = 0; t < 2; ++t)
    if (mouse_y == r.y1 + TAB_ROW_OFFSET && mouse_x >= r.x1 + 12 * t &&
        mouse_x < r.x1 + 12 * t + int32_t(std::string(TAB_NAMES[t]).size())) {
      tab = t;
      // The two lists can differ in length, so the old offset could lie past the end of the new
      // one.
      scroll = 0;
      return true;
    }
  // Turns the click back into a list index, the reverse of render: with y1 2, a click at y 10 is
  // row 2, and with scroll 5 it picks entry 7.
  const int32_t row = mouse_y - (r.y1 + LIST_ROW_OFFSET);
  if (row >= 0 && row < rows && scroll + row < int32_t(list.size()) && mouse_x >= r.x1 && mouse_x <= r.x2) {
    add(tab, list[size_t(scroll + row)]);
    return true;
  }
  if (mouse_y == r.y2 - 1 && mouse_x >= r.x1 && mouse_x < r.x1 + 11) remove_last();
  if (mouse_y == r.y2 - 1 && mouse_x >= r.x1 + 16 && mouse_x < r.x1 + 20) open = 0;
  return true;
}

void open_symbol_designer(symbol_designerst &designer, art_imagest &image, const historical_entityst *entity)
{
  designer.open = 1;
  designer.image = &image;
  designer.tab = 0;
  designer.scroll = 0;
  designer.creatures.clear();
  designer.shapes.clear();
  const size_t creature_count = world.raws.creatures.creatures.size();
  // The people's own animals first; a people that keeps none draws on every creature.
  if (entity) {
    if (entity->race >= 0) designer.creatures.push_back(entity->race);
    for (const entity_creature_listst &list : entity->resources.animals)
      for (int32_t race : list.race)
        if (race >= 0 && size_t(race) < creature_count &&
            std::find(designer.creatures.begin(), designer.creatures.end(), race) == designer.creatures.end())
          designer.creatures.push_back(race);
  }
  // A single entry is usually just the people's own race, so up to one entry counts as keeping no
  // animals and the remaining creatures are appended without repeats: race 3 out of five gives 3,
  // 0, 1, 2, 4.
  if (designer.creatures.size() <= 1)
    for (size_t race = 0; race < creature_count; ++race)
      if (world.raws.creatures.creatures[race] &&
          std::find(designer.creatures.begin(), designer.creatures.end(), int32_t(race)) == designer.creatures.end())
        designer.creatures.push_back(int32_t(race));
  for (size_t shape = 0; shape < world.raws.descriptors.shapes.size(); ++shape)
    if (world.raws.descriptors.shapes[shape]) designer.shapes.push_back(int32_t(shape));
}
