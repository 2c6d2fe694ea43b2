/*
 * Runs the adventurer's craft and butcher menu as a small state machine held in `step`. open()
 * gathers the items at hand, and choose() leads from an action either through categories and
 * reagents to a reaction, or through a carcass and a tool to butchering. Once the reagents are
 * chosen, image requests go to the image designer one at a time, with logic() resuming after each;
 * then the reaction is performed and the menu closed. feed() and render() compute the same window
 * shape and clamped scroll, so that an option key picks the entry drawn beside it.
 */
#include "adventure/crafting/craft_menu.h"

#include <algorithm>

#include "adventure/crafting/adventure_craft.h"
#include "core/text_helpers.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "defs/skills.h"
#include "input/interface_key_ids.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/products/butchery.h"
#include "render/screen.h"
#include "ui/keybinding_display.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_ADV_REACTION_PRODUCTS = 135;
constexpr int16_t CRAFT_REPORT_COLOR = 6;
// A starving adventurer will butcher what it would otherwise spare.
constexpr int32_t STARVING_HUNGER = 2592000;
constexpr int32_t ARTICLE_NONE = -1, ARTICLE_THE = 1;
// An item on the ground with any of these bits set is left out when open() gathers what is at
// hand.
constexpr uint32_t HIDDEN_ITEM_FLAGS = 0x10u | 0x20u | 0x400u | 0x800u | 0x400000u;
// What the butchering roll trains.
constexpr int16_t SKILL_ROLL_IN_SKILL = 25;

// A stack counts every item in it; items measured by dimension count their
// whole amount.
int32_t item_amount(const itemst &item) { return std::max(item.get_total_amount(), item.get_stack_size()); }

bool starving(const unitst &adventurer) { return adventurer.hunger_timer >= STARVING_HUNGER; }

const reaction_categoryst *find_category(const std::string &id)
{
  for (const reaction_categoryst *category : world.raws.reactions.categories)
    if (category && category->id == id) return category;
  return nullptr;
}

// Where the building has extents they decide tile by tile, so an irregular room excludes its gaps;
// otherwise its rectangle counts, both edges included.
bool building_holds(const buildingst &building, const unitst &adventurer)
{
  if (building.z != adventurer.pos.z) return false;
  const int32_t x = adventurer.pos.x, y = adventurer.pos.y;
  const building_extentsst &area = building.room;
  if (area.extents && area.width > 0 && area.height > 0) {
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return false;
    // The entries run along y first. For an area at x 10, y 20 with height 5, tile (12, 23) is
    // entry 2 * 5 + 3 = 13. The bounds check above keeps the index inside the area.
    return area.extents[(x - area.x) * area.height + (y - area.y)] != 0;
  }
  return x >= building.x1 && x <= building.x2 && y >= building.y1 && y <= building.y2;
}

std::string item_name(const itemst &item, int32_t article)
{
  std::string name;
  item.get_full_name(name, 0, article);
  return name;
}

std::string reagent_description(const reactionst &reaction, const reaction_reagentst &reagent)
{
  std::string text;
  reagent.describe(text, reaction.index);
  return text;
}

int32_t reagent_quantity(const reaction_reagentst &reagent)
{
  const auto *items = dynamic_cast<const reaction_reagent_itemst *>(&reagent);
  // A reagent that is not an item reagent carries no quantity and counts as one.
  return items ? items->quantity : 1;
}

bool reagent_preserved(const reaction_reagentst &reagent)
{
  const auto *items = dynamic_cast<const reaction_reagent_itemst *>(&reagent);
  return items && (items->reagent_flags & REAGENT_PRESERVE) != 0;
}

// Cut to `width` cells, the last three made dots when `dots`.
std::string fit(std::string text, int32_t width, bool dots)
{
  // A width of zero or less leaves the text uncut. At width 10 with dots, "iron short sword"
  // becomes "iron sh...".
  if (width <= 0 || int32_t(text.size()) <= width) return text;
  text.resize(size_t(width));
  if (dots)
    for (int32_t i = std::max(0, width - 3); i < width; ++i) text[size_t(i)] = '.';
  return text;
}

void print_at(int32_t column, int32_t row, const std::string &text, int8_t colour)
{
  gps.set_color(colour, 0, false);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

struct window_shapest {
  int32_t centre, top, visible, right;
};

// An entry takes three rows. With 60 rows and 5 entries the height is 21, the top row 35 and (60 -
// 35 - 9) / 3 = 5 entries fit. With 20 entries the height stops at 39, the top at row 20, and 10
// fit; the text then ends two columns earlier. On a very short screen the visible count is held at
// zero rather than going negative.
window_shapest window_shape(int32_t left, int32_t right, int32_t count)
{
  window_shapest shape;
  shape.centre = (left + right) / 2;
  const int32_t height = std::min(3 * count + 6, 39);
  shape.top = std::max(20, gps.rows - 4 - height);
  shape.visible = std::max(0, (gps.rows - shape.top - 9) / 3);
  shape.right = count > shape.visible ? shape.centre + 47 : shape.centre + 49;
  return shape;
}

}  // namespace

// The menu takes the first active unit as the adventurer, and its callers must cope with null when
// no unit is active.
unitst *craft_adventurer() { return world.units_active.empty() ? nullptr : world.units_active.front(); }

// A reaction that names no building can be done anywhere; otherwise the adventurer must stand
// inside a building that matches one of the listed entries.
bool craft_reaction_available(const reactionst &reaction, const unitst &adventurer)
{
  if (!reaction.flags.is_set(REACTION_ADVENTURE_MODE_ENABLED)) return false;
  if (reaction.building_type.empty()) return true;
  for (const buildingst *building : world.building_handler.all) {
    if (!building || building->get_type() == BUILDING_TYPE_CIVZONE) continue;
    for (size_t i = 0; i < reaction.building_type.size(); ++i) {
      if (building->get_type() != reaction.building_type[i]) continue;
      // The three building lists are read by the same position, but the subtype and custom lists
      // may be shorter; a missing entry then sets no condition.
      if (i < reaction.building_subtype.size() && building->get_subtype() != reaction.building_subtype[i]) continue;
      if (i < reaction.building_custom.size() && building->get_custom_type() != reaction.building_custom[i]) continue;
      if (building_holds(*building, adventurer)) return true;
    }
  }
  return false;
}

craft_menust::~craft_menust() { reset(); }

void craft_menust::reset()
{
  open_flag = false;
  step = CRAFT_CHOOSE_ACTION;
  items_at_hand.clear();
  dragging = false;
  scroll = 0;
  action_reactions.clear();
  action_categories.clear();
  current_category.clear();
  candidates.clear();
  chosen_items.clear();
  chosen_reagents.clear();
  reaction = nullptr;
  reagent_number = -1;
  count_left = 0;
  // The image requests are owned by the menu and are deleted here; the other lists just drop their
  // pointers.
  for (adventure_image_slotst *request : image_requests) delete request;
  image_requests.clear();
  image_index = -1;
  result_flags = 0;
  carcass = nullptr;
  carcasses.clear();
  tools.clear();
}

void craft_menust::open()
{
  const unitst *adventurer = craft_adventurer();
  if (!adventurer || (adventurer->flags1 & UNIT_FLAGS1_INACTIVE)) return;
  reset();
  step = CRAFT_CHOOSE_ACTION;
  // reset() has emptied the current category, so the list built here is the top level.
  build_action_list();
  for (const unit_inventory_itemst *held : adventurer->inventory)
    if (held && held->item && held->mode == INVENTORY_WEAPON) items_at_hand.push_back(held->item);
  const auto &items = world.items.all_items;
  // The world's list is walked from its end, and build_reagent_candidates() walks items_at_hand
  // backwards in turn, so reagents on the ground are offered in the world's order, followed by the
  // held ones.
  for (size_t i = items.size(); i-- > 0;) {
    itemst *item = items[i];
    if (!item || !(item->flags & ITEM_FLAG_ON_GROUND) || (item->flags & HIDDEN_ITEM_FLAGS)) continue;
    if (item->pos.x == adventurer->pos.x && item->pos.y == adventurer->pos.y && item->pos.z == adventurer->pos.z)
      items_at_hand.push_back(item);
  }
  for (itemst *item : items_at_hand) {
    const int16_t type = item->get_type();
    // Asked as though the adventurer were starving, so a carcass it would normally spare is still
    // listed; render() then shows why it is refused and choose() tests the real hunger.
    if ((type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE || type == ITEM_TYPE_VERMIN) &&
        item->is_butcherable(false, true))
      carcasses.push_back(item);
    // An edged item that is itself butcherable lands in both lists; choose() takes it out of the
    // tools once it is the carcass.
    if (item->get_edge() > 0) tools.push_back(item);
  }
  open_flag = true;
}

// Fills two parallel lists. An entry with a reaction is that reaction, a null reaction with an id
// is a category to open, and a null reaction with an empty id is the butchering entry, which
// appears on the top level alone. Categories are found through the available reactions beneath
// them, so one with nothing to offer here is not listed.
void craft_menust::build_action_list()
{
  reaction = nullptr;
  action_reactions.clear();
  action_categories.clear();
  const unitst *adventurer = craft_adventurer();
  // Several reactions may lead to the same category, which must still get a single entry.
  auto listed = [&](const std::string &id) {
    for (size_t i = 0; i < action_reactions.size(); ++i)
      if (!action_reactions[i] && action_categories[i] == id && !id.empty()) return true;
    return false;
  };
  auto add = [&](const reactionst *r, const std::string &id) {
    action_reactions.push_back(r);
    action_categories.push_back(id);
  };
  // A broken chain that loops is cut after as many steps as there are
  // categories.
  const size_t limit = world.raws.reactions.categories.size() + 1;
  if (current_category.empty()) add(nullptr, "");
  if (!adventurer) return;
  for (const reactionst *r : world.raws.reactions.reactions) {
    if (!r || !craft_reaction_available(*r, *adventurer)) continue;
    if (current_category.empty()) {
      if (r->category.empty()) {
        add(r, "");
        continue;
      }
      if (listed(r->category)) continue;
      const reaction_categoryst *category = find_category(r->category);
      if (!category) continue;
      // Climbs to the outermost category. For a reaction in "knives" under "blades" under
      // "weapons" the top level shows "weapons". If a parent cannot be found, the last category
      // that was found stands as the outermost.
      for (size_t steps = 0; steps < limit && !category->parent.empty(); ++steps) {
        const reaction_categoryst *parent = find_category(category->parent);
        if (!parent) break;
        category = parent;
      }
      if (!listed(category->id)) add(nullptr, category->id);
      continue;
    }
    if (r->category == current_category) {
      add(r, "");
      continue;
    }
    const reaction_categoryst *category = find_category(r->category);
    size_t steps = 0;
    // Climbs until the category lies directly below the open one: with "weapons" open, a reaction
    // in "knives" adds "blades". A chain that runs out without meeting the open category adds
    // nothing.
    while (category && category->parent != current_category && steps++ < limit)
      category = find_category(category->parent);
    if (category && category->parent == current_category && !listed(category->id)) add(nullptr, category->id);
  }
}

int32_t craft_menust::get_list_size() const
{
  switch (step) {
  case CRAFT_CHOOSE_ACTION: return int32_t(action_reactions.size());
  case CRAFT_CHOOSE_CARCASS: return int32_t(carcasses.size());
  case CRAFT_CHOOSE_TOOL: return int32_t(tools.size());
  case CRAFT_CHOOSE_REAGENTS: return int32_t(candidates.size());
  default: return 0;
  }
}

void craft_menust::build_reagent_candidates()
{
  candidates.clear();
  count_left = 0;
  // Without a valid reagent the candidates stay empty and nothing is left to count.
  if (!reaction || reagent_number < 0 || reagent_number >= int32_t(reaction->reagents.size())) return;
  const reaction_reagentst &reagent = *reaction->reagents[size_t(reagent_number)];
  count_left = reagent_quantity(reagent);
  for (size_t i = items_at_hand.size(); i-- > 0;)
    if (reagent.matches_item(*items_at_hand[i], reaction->index)) candidates.push_back(items_at_hand[i]);
  // An item already chosen, for this reagent or an earlier one, is not offered again, so one item
  // cannot serve two reagents.
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [&](itemst *item) {
                                    return std::find(chosen_items.begin(), chosen_items.end(), item) != chosen_items.end();
                                  }),
                   candidates.end());
}

// Hides the menu but keeps its lists and choices; they are cleared by the next open().
void craft_menust::close()
{
  open_flag = false;
  gps.request_redraw(2);
}

bool craft_menust::choose(int32_t index)
{
  // This also refuses input in the waiting and finished steps, since their list size is zero.
  if (index < 0 || index >= get_list_size()) return false;
  const unitst *adventurer = craft_adventurer();
  switch (step) {
  case CRAFT_CHOOSE_ACTION: {
    const reactionst *chosen = action_reactions[size_t(index)];
    if (!chosen) {
      if (!action_categories[size_t(index)].empty()) {
        // The list is rebuilt for the opened category, and the scroll goes back to the start
        // because the old position belonged to another list.
        current_category = action_categories[size_t(index)];
        scroll = 0;
        build_action_list();
        return false;
      }
      // Without both a carcass and a tool the menu stays on the action list, where render() gives
      // the reason.
      if (!carcasses.empty() && !tools.empty()) step = CRAFT_CHOOSE_CARCASS;
      return true;
    }
    step = CRAFT_CHOOSE_REAGENTS;
    reaction = chosen;
    reagent_number = 0;
    chosen_items.clear();
    chosen_reagents.clear();
    scroll = 0;
    // A reaction that needs no reagents goes straight on to the images and the work itself.
    if (!chosen->reagents.empty()) {
      build_reagent_candidates();
      return false;
    }
    finish_choosing();
    return true;
  }
  case CRAFT_CHOOSE_CARCASS: {
    itemst *item = carcasses[size_t(index)];
    // The list may hold carcasses that only a starving adventurer would take, so the hunger test
    // is made again before accepting one.
    if ((adventurer && !item->is_butcherable(false, starving(*adventurer))) || item == carcass) return true;
    carcass = item;
    // Rebuilt without the carcass, so that an edged item cannot be used to butcher itself.
    tools.clear();
    for (itemst *tool : items_at_hand)
      if (tool != carcass && tool->get_edge() > 0) tools.push_back(tool);
    step = CRAFT_CHOOSE_TOOL;
    scroll = 0;
    return false;
  }
  case CRAFT_CHOOSE_TOOL:
    butcher(index);
    open_flag = false;
    return true;
  case CRAFT_CHOOSE_REAGENTS: {
    itemst *item = candidates[size_t(index)];
    // The two lists grow together: chosen_reagents holds, at the same position, the reagent this
    // item was chosen for.
    chosen_items.push_back(item);
    chosen_reagents.push_back(reagent_number);
    candidates.erase(candidates.begin() + index);
    // The whole item counts, and any surplus is not carried to the next reagent. For a need of
    // 150, a first item of 100 leaves 50 and the step continues; a second of 100 brings it to -50
    // and the reagent is done.
    count_left -= item_amount(*item);
    if (count_left > 0) return true;
    ++reagent_number;
    scroll = 0;
    if (reagent_number < int32_t(reaction->reagents.size())) {
      // Sets count_left anew from the next reagent's own quantity.
      build_reagent_candidates();
      return false;
    }
    finish_choosing();
    return true;
  }
  default: return false;
  }
}

// If no image is wanted, prepare_image_requests() leaves the step at CRAFT_FINISHED and the work
// is done at once. Otherwise the step is CRAFT_WAIT_FOR_IMAGE and logic() finishes the job later.
void craft_menust::finish_choosing()
{
  prepare_image_requests();
  if (step != CRAFT_FINISHED) return;
  if (!(result_flags & 1)) perform_reaction();
  close();
}

void craft_menust::logic()
{
  if (!open_flag) return;
  if (step == CRAFT_WAIT_FOR_IMAGE) {
    // The designer is drawn and fed by the screen until the player is done.
    if (game.main_interface.image_designer.open) return;
    // The designer has closed, so the next product's image is asked for. When there is none, the
    // step becomes CRAFT_FINISHED and the reaction is performed in this same call.
    request_next_image();
    if (step != CRAFT_FINISHED) return;
  }
  if (step == CRAFT_FINISHED) {
    // With bit 0 of result_flags set the reaction is skipped and the chosen items are not used,
    // but the menu closes all the same.
    if (!(result_flags & 1)) perform_reaction();
    close();
  }
}

bool craft_menust::feed(ui_key_set &keys, int32_t left, int32_t right)
{
  // While an image is awaited the keys are left untouched for the designer.
  if (!open_flag || step == CRAFT_WAIT_FOR_IMAGE || step == CRAFT_FINISHED) return false;
  // Leaving closes the whole menu from whatever step it is in; it does not go back one step.
  if (keys.count(interface_key::LEAVESCREEN)) {
    keys.clear();
    close();
    return true;
  }
  const int32_t n = get_list_size();
  const window_shapest shape = window_shape(left, right, n);
  if (n > shape.visible) {
    // The furthest scroll still fills the window: 20 entries with 10 visible stop at 10.
    const int32_t last = std::max(0, n - shape.visible);
    auto move = [&](int32_t by) { scroll = std::clamp(scroll + by, 0, last); };
    if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_UP)) move(-1);
    if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_DOWN)) move(1);
    if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_PAGEUP)) move(-shape.visible);
    if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_PAGEDOWN)) move(shape.visible);
  }
  // Clamped again because choosing an item shortens the list without moving the scroll. With 10
  // visible, a scroll of 2 suits 12 entries, but after one is taken the first shown must be 1.
  const int32_t first = std::clamp(scroll, 0, std::max(0, n - shape.visible));
  for (int32_t k = 0; k < shape.visible && first + k < n; ++k) {
    // Option keys follow one another from OPTION1 and count from the first visible entry, so with
    // a scroll of 4 the first key picks entry 4, counted from zero.
    if (!keys.count(interface_key::OPTION1 + k)) continue;
    keys.clear();
    return choose(first + k);
  }
  return false;
}

void craft_menust::render(uint32_t, int32_t left, int32_t right)
{
  if (!open_flag || step == CRAFT_WAIT_FOR_IMAGE || step == CRAFT_FINISHED) return;
  const int32_t n = get_list_size();
  const window_shapest shape = window_shape(left, right, n);
  const int32_t c = shape.centre, top = shape.top;
  constexpr int8_t WHITE = 7, RED = 4;
  // Blanks a strip of 101 columns around the centre, so that nothing drawn earlier shows between
  // the entries.
  for (int32_t row = top; row <= gps.rows - 5; ++row) print_at(c - 50, row, std::string(101, ' '), WHITE);
  print_at(c + 41, top + 2, "Cancel", WHITE);

  std::string title;
  switch (step) {
  case CRAFT_CHOOSE_ACTION: title = "What do you want to do?  Items must be in a grasp or on the ground here."; break;
  case CRAFT_CHOOSE_CARCASS: title = "What do you want to butcher?"; break;
  case CRAFT_CHOOSE_TOOL: title = "Select a butchery tool."; break;
  default:
    title = reaction ? reaction->name : std::string();
    if (reaction && reagent_number >= 0 && reagent_number < int32_t(reaction->reagents.size())) {
      const reaction_reagentst &reagent = *reaction->reagents[size_t(reagent_number)];
      title += ": select " + reagent.code + " (" + reagent_description(*reaction, reagent);
      // The amount still needed is shown when the reagent asks for more than one, and falls as
      // choose() accepts items.
      if (reagent_quantity(reagent) > 1) title += ", " + std::to_string(count_left) + " left";
      title += reagent_preserved(reagent) ? ", not consumed)" : ", consumed)";
    }
    title += ".";
    break;
  }
  capitalize_string_first_word(title);
  print_at(c - 48, top + 2, title, WHITE);
  if (n == 0) {
    const char *empty = step == CRAFT_CHOOSE_CARCASS ? "No carcass available."
                        : step == CRAFT_CHOOSE_TOOL  ? "No butchery tool available."
                                                     : "No available item.";
    // The action step stays silent here, since its messages concern carcasses, tools and reagents.
    if (step != CRAFT_CHOOSE_ACTION) print_at(c - 48, top + 4, empty, RED);
    return;
  }
  const unitst *adventurer = craft_adventurer();
  const int32_t first = std::clamp(scroll, 0, std::max(0, n - shape.visible));
  // The text is 94 columns wide, or 92 when the list is longer than the window.
  const int32_t key_column = c - 47, text_column = c - 45, width = shape.right - text_column;
  for (int32_t k = 0; k < shape.visible && first + k < n; ++k) {
    // Each entry has its name on one row, its note on the next and a blank row after: with the top
    // at 20, the third entry is on row 31 and its note on 32.
    const int32_t i = first + k, row = top + 5 + 3 * k;
    gps.set_cursor(row, key_column);
    draw_keybinding(interface_key::OPTION1 + k);
    std::string text, note;
    int8_t note_colour = WHITE;
    switch (step) {
    case CRAFT_CHOOSE_ACTION: {
      const reactionst *r = action_reactions[size_t(i)];
      if (r) {
        text = r->name;
        note = "Needs: ";
        if (r->reagents.empty()) note += "nothing.";
        for (size_t g = 0; g < r->reagents.size(); ++g) {
          const reaction_reagentst &reagent = *r->reagents[g];
          if (g) note += ", ";
          note += reagent_description(*r, reagent) + " [";
          if (reagent_quantity(reagent) > 1) note += std::to_string(reagent_quantity(reagent)) + "/";
          note += reagent_preserved(reagent) ? "not consumed]" : "consumed]";
        }
      } else if (action_categories[size_t(i)].empty()) {
        text = "Butcher";
        note_colour = RED;
        if (carcasses.empty()) note = "No carcass available.";
        else if (tools.empty() || (carcasses.size() == 1 && tools.size() == 1 && carcasses[0] == tools[0]))
          note = "No butchery tool available.";
      } else {
        const reaction_categoryst *category = find_category(action_categories[size_t(i)]);
        // A category without a name is shown by its id.
        text = category && !category->name.empty() ? category->name : action_categories[size_t(i)];
        if (category) note = category->description;
      }
      break;
    }
    case CRAFT_CHOOSE_CARCASS: {
      itemst *item = carcasses[size_t(i)];
      item->get_display_name(text, 0);
      // The same test as in choose(), so an entry marked this way is also refused when picked.
      if (adventurer && !item->is_butcherable(false, starving(*adventurer))) {
        note = "You are not that hungry.";
        note_colour = RED;
      }
      break;
    }
    case CRAFT_CHOOSE_TOOL: text = item_name(*tools[size_t(i)], ARTICLE_NONE); break;
    default: text = item_name(*candidates[size_t(i)], ARTICLE_NONE); break;
    }
    capitalize_string_first_word(text);
    print_at(text_column, row, fit(text, width, true), WHITE);
    // The note starts one column further right than the name and is therefore cut one column
    // shorter.
    if (!note.empty()) print_at(text_column + 1, row + 1, fit(note, width - 1, false), note_colour);
  }
}

void craft_menust::butcher(int32_t tool_index)
{
  unitst *adventurer = craft_adventurer();
  if (!adventurer || !carcass || tool_index < 0 || tool_index >= int32_t(tools.size())) return;
  announcement_requestst request;
  request.type = ANNOUNCEMENT_ADV_REACTION_PRODUCTS;
  request.color = CRAFT_REPORT_COLOR;
  request.pos.x = adventurer->pos.x;
  request.pos.y = adventurer->pos.y;
  request.pos.z = adventurer->pos.z;
  // Announced before the butchering because the carcass, whose name is needed, is destroyed below.
  add_announcement(world.reports, "You butcher " + item_name(*carcass, ARTICLE_THE) + ".", request);
  // The roll only trains the skill.
  adventurer->compute_skill_roll(SKILL_ROLL_IN_SKILL, 11, 5, 10, 30, nullptr, nullptr, 2, SKILL_BUTCHER, -1);
  // The products must come first, since they are made from the carcass that the next line removes.
  butcher_body_item(*carcass, nullptr, nullptr);
  item_list_remove_and_destroy(carcass, false);
  // The menu's lists may still point at the destroyed item, so the menu must not be used again
  // until open() has refilled them; choose() closes it right after this call.
  carcass = nullptr;
}

// Makes one entry for each product of the reaction, null where no image is wanted, so that
// positions in the list match the product positions perform_adventure_craft() expects.
void craft_menust::prepare_image_requests()
{
  for (adventure_image_slotst *request : image_requests) delete request;
  image_requests.clear();
  image_index = -1;
  if (reaction)
    for (const reaction_productst *product : reaction->products) {
      const auto *item = dynamic_cast<const reaction_product_itemst *>(product);
      adventure_image_slotst *request = nullptr;
      if (item && (item->item_type == ITEM_TYPE_STATUE || item->item_type == ITEM_TYPE_FIGURINE)) {
        request = new adventure_image_slotst;
        request->name = item->code;
      }
      image_requests.push_back(request);
    }
  request_next_image();
}

void craft_menust::request_next_image()
{
  // Finished is assumed first, so that each early return below means there is no further image to
  // wait for.
  step = CRAFT_FINISHED;
  if (result_flags & 1) return;
  // Null entries are passed over: if entries 1 and 3 of four hold requests, the index goes from -1
  // to 1, then to 3, and the next call finishes.
  int32_t next = image_index + 1;
  while (next < int32_t(image_requests.size()) && !image_requests[size_t(next)]) ++next;
  if (next >= int32_t(image_requests.size())) return;
  const unitst *adventurer = craft_adventurer();
  history_figurest *figure =
      adventurer && adventurer->hist_figure_id != -1 ? world.history.find_figure(adventurer->hist_figure_id) : nullptr;
  // An adventurer without a historical figure is asked for no images, and the reaction goes ahead
  // without them.
  if (!figure) return;
  image_index = next;
  image_designer_requestst request;
  // The designer receives pointers to this menu's slot and status, so the request must not be
  // deleted while the step is CRAFT_WAIT_FOR_IMAGE.
  request.named_slot = image_requests[size_t(next)];
  request.figure = figure;
  request.status = &result_flags;
  request.flags = 1;
  open_image_designer(game.main_interface.image_designer, IMAGE_DESIGNER_ADVENTURE_ACTION, request);
  step = CRAFT_WAIT_FOR_IMAGE;
}

void craft_menust::perform_reaction()
{
  unitst *adventurer = craft_adventurer();
  if (!adventurer || !reaction) return;
  std::vector<art_image_specst> subjects;
  // A null request still adds a default subject, which keeps the later subjects at their product
  // positions.
  for (const adventure_image_slotst *request : image_requests) {
    art_image_specst subject;
    if (request) subject = {request->image_kind, request->image_id, request->image_subid};
    subjects.push_back(subject);
  }
  perform_adventure_craft(*reaction, *adventurer, chosen_items, chosen_reagents, subjects);
  // The subjects were copied out above, so the requests can go; clearing the list keeps reset()
  // from deleting them twice.
  for (adventure_image_slotst *request : image_requests) delete request;
  image_requests.clear();
}
