/*
 * Runs the chooser that puts items on show in a piece of display furniture. Opening walks the
 * items in play, keeps those the building may show, and sorts them by key into candidates and
 * groups; picking a type copies that type's share into the lists on screen and measures their
 * height. Ticking an item only toggles its id in chosen_items. The items themselves stay untouched
 * until the panel closes, when each chosen id is looked up again and its item is moved to the
 * building. The input walks the rows in the same three-row steps as the drawing code, so the two
 * must change together.
 */
#include "keepstead/display_items_panel.h"

#include <algorithm>
#include <tuple>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/item_list_bars.h"
#include "keepstead/item_type_filter.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t DISPLAY_PANEL_LEAVE_SOUND = 9002;
constexpr uint32_t NOT_DISPLAYABLE = 0xE88F10;  // removed, rotten, web, built in, encased, merchants', ...
constexpr uint32_t DISPLAY_UNSEEN_FLAG = 1u << 17;
constexpr int32_t ITEM_TYPE_SLOTS = 113;


bool listed(const std::vector<int32_t> &ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A building that holds the item as a permanent part of itself.
bool part_of_building(const itemst &item) {
  // The flag spares most items the walk through their references. An item held with a use mode
  // other than 2 does not count as part of the building.
  if (!(item.flags & ITEM_FLAG_IN_BUILDING)) return false;
  for (general_refst *ref : item.general_refs) {
    if (!ref || ref->get_type() != GENERAL_REF_BUILDING_HOLDER) continue;
    const buildingst *building = ref->get_building();
    if (!building) continue;
    for (const building_itemst *held : building->contained_items)
      if (held && held->item == &item && held->use_mode == 2) return true;
  }
  return false;
}

general_refst *display_ref(itemst &item) {
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_DISPLAY_FURNITURE) return ref;
  return nullptr;
}

main_input_result swallow(const main_input_framest &frame, int32_t lc, int32_t rc) {
  return swallow_panel_clicks(frame, lc, rc, 4, frame.grid_rows - 4);
}

}  // namespace

// Type is compared first, so the items and groups of one type lie together in the sorted lists.
// The order must use the same fields as operator==, because the group search finds a place with
// one and confirms it with the other.
bool display_item_keyst::operator<(const display_item_keyst &o) const {
  return std::tie(type, subtype, mat_type, mat_index) < std::tie(o.type, o.subtype, o.mat_type, o.mat_index);
}

bool display_item_keyst::operator==(const display_item_keyst &o) const {
  return type == o.type && subtype == o.subtype && mat_type == o.mat_type && mat_index == o.mat_index;
}

// For example, material 250 whose index names a figure of race 12 becomes material 50 with index
// 12. Both ends of the range count: 219 becomes 19 and 418 becomes 218.
void group_figure_material(int16_t item_type, int16_t &mat_type, int32_t &mat_index) {
  if (!item_type_has_plain_material(item_type) || mat_type < 219 || mat_type > 418) return;
  const history_figurest *figure = world.history.find_figure(mat_index);
  if (figure) {
    mat_type = int16_t(mat_type - 200);
    mat_index = figure->race;
  } else {
    mat_type = -1;
    mat_index = -1;
  }
}

display_item_keyst display_item_key(const itemst &item) {
  display_item_keyst key{item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index()};
  group_figure_material(key.type, key.mat_type, key.mat_index);
  return key;
}

// The outermost holder decides, however deeply the item is nested. Its kind is tested before the
// cast, which is valid only when the holder is a unit.
bool item_held_by_outsider(const itemst &item) {
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return false;
  item_holderst holder;
  item.get_outermost_holder(holder, false);
  return holder.kind == ITEM_HOLDER_UNIT && holder.holder &&
         !static_cast<const unitst *>(holder.holder)->is_player_civ_member();
}

// Being on display in another building does not rule an item out: only this building's own list is
// searched, and closing the panel takes the item off the other display.
bool item_eligible_for_display(const itemst &item, const building_display_furniturest &building) {
  if ((item.flags & DISPLAY_UNSEEN_FLAG) || item.is_hidden_from_player()) return false;
  if (item.flags & NOT_DISPLAYABLE) return false;
  if (item_held_by_outsider(item)) return false;
  if (item.flags & ITEM_FLAG_OWNED) return false;
  if (part_of_building(item)) return false;
  return !listed(building.displayed_items, item.id);
}

void open_display_item_panel(item_holder_panelst &panel, building_display_furniturest &building) {
  panel.display_building = &building;
  // The choices are emptied before close_all_panels runs, so a close of this same panel from there
  // would have nothing to put into the newly set building.
  panel.chosen_items.clear();
  close_all_panels(0);
  panel.open = 1;
  panel.type_scroll = panel.item_scroll = 0;
  panel.type_drag = panel.item_drag = false;
  panel.filter_active = 0;
  panel.filter_text.clear();
  panel.free_count.assign(ITEM_TYPE_SLOTS, 0);
  panel.building_count.assign(ITEM_TYPE_SLOTS, 0);
  panel.candidates.clear();
  panel.candidate_groups.clear();
  for (itemst *item : world.items.play_items) {
    if (!item || !item_eligible_for_display(*item, building)) continue;
    const int16_t type = item->get_type();
    // A type outside 0 to 112 would index past the count tables, so such an item goes uncounted
    // but still becomes a candidate. Stack sizes are summed: a stack of 5 adds 5.
    if (type >= 0 && type < ITEM_TYPE_SLOTS)
      ((item->flags & ITEM_FLAG_IN_BUILDING) ? panel.building_count : panel.free_count)[size_t(type)] +=
          item->get_stack_size();
    const display_item_keyst key = display_item_key(*item);
    // upper_bound puts the item behind those with an equal key, so items of one kind keep their
    // order from play_items.
    const auto at = std::upper_bound(panel.candidates.begin(), panel.candidates.end(), key,
                                     [](const display_item_keyst &k, const itemst *c) { return k < display_item_key(*c); });
    panel.candidates.insert(at, item);
    // A missing group is inserted exactly where the search ended, which keeps the groups sorted
    // for the next item's search.
    auto group = std::lower_bound(panel.candidate_groups.begin(), panel.candidate_groups.end(), key,
                                  [](const display_item_groupst &g, const display_item_keyst &k) { return g.key < k; });
    if (group == panel.candidate_groups.end() || !(group->key == key)) group = panel.candidate_groups.insert(group, {key, 0});
    group->count += item->get_stack_size();
  }
  panel.type_order = item_types_by_name();
  panel.selected_type = panel.type_order.empty() ? int16_t(-1) : panel.type_order.front();
  filter_display_types(panel);
  select_display_type(panel);
}

void filter_display_types(item_holder_panelst &panel) {
  panel.shown_types = item_types_matching(panel.type_order, panel.filter_text);
}

// Both lists are filtered in order and so stay sorted by key. The two flag vectors must match
// type_groups in length before the rows are counted, and the scroll returns to 0 because the old
// offset belonged to another list.
void select_display_type(item_holder_panelst &panel) {
  panel.type_items.clear();
  panel.type_groups.clear();
  for (itemst *item : panel.candidates)
    if (item->get_type() == panel.selected_type) panel.type_items.push_back(item);
  for (const display_item_groupst &group : panel.candidate_groups)
    if (group.key.type == panel.selected_type) panel.type_groups.push_back(group);
  panel.group_expanded.assign(panel.type_groups.size(), true);
  panel.group_shown.assign(panel.type_groups.size(), true);
  panel.item_scroll = 0;
  panel.item_drag = false;
  count_display_rows(panel);
}

// Each header and each item takes 3 rows. Two open groups with 2 and 1 items need 3 + 6 + 3 + 3 =
// 15 rows; folding the first leaves 9. A stack is one item here, whatever its size.
void count_display_rows(item_holder_panelst &panel) {
  int32_t rows = 0;
  for (size_t g = 0; g < panel.type_groups.size(); ++g) {
    if (!panel.group_shown[g]) continue;
    rows += 3;
    if (!panel.group_expanded[g]) continue;
    for (const itemst *item : panel.type_items)
      if (display_item_key(*item) == panel.type_groups[g].key) rows += 3;
  }
  panel.item_rows = rows;
}

void close_item_holder_panel(item_holder_panelst &panel) {
  // chosen_items stays filled after a close, so this test is what keeps a second close from
  // applying the same choices again; the next opening empties them.
  if (!panel.open) return;
  building_display_furniturest *building = panel.display_building;
  for (int32_t id : panel.chosen_items) {
    // The ids are resolved only now, so an item that has gone since it was ticked is skipped
    // instead of being reached through a stale pointer.
    itemst *item = id == -1 ? nullptr : find_item_by_id(world.items.all_items, id);
    if (!item || !building) continue;
    item->flags &= ~ITEM_FLAG_IN_BUILDING;
    item->flags2 &= ~ITEM_FLAG2_KEPT_IN_PLACE;
    item->remove_all_refs(3);
    // An item on display elsewhere leaves that display; a reference to a
    // display that no longer exists goes too, so no item names two displays.
    if (general_refst *old = display_ref(*item)) {
      // If the old display is this same building, the id is erased here and appended again below,
      // so it is still listed once.
      if (auto *other = dynamic_cast<building_display_furniturest *>(old->get_building())) {
        auto &ids = other->displayed_items;
        ids.erase(std::remove(ids.begin(), ids.end(), item->id), ids.end());
      }
      item->remove_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, -1);
    }
    building->displayed_items.push_back(item->id);
    item->add_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, building->id);
    item->flags2 |= ITEM_FLAG2_KEPT_IN_PLACE;
  }
  panel.open = 0;
  gps.request_redraw(2);
}

namespace {

item_list_barsst holder_lists(item_holder_panelst &panel, int32_t grid_rows) {
  return item_list_bars(grid_rows, panel.type_scroll, panel.type_drag, int32_t(panel.shown_types.size()),
                        panel.item_scroll, panel.item_drag, panel.item_rows);
}

}  // namespace

void follow_display_items_panel_drag(const main_input_framest &frame) {
  item_holder_panelst &panel = game.main_interface.display_items_panel;
  if (!panel.type_drag && !panel.item_drag) return;
  item_list_barsst lists = holder_lists(panel, frame.grid_rows);
  follow_item_list_drag(lists);
}

// Input is tried in a fixed order: keys for the list under the pointer, a running drag, a left
// click, then leaving. Whatever is left over goes to swallow.
main_input_result display_item_panel_input(main_input_framest &frame, ui_key_set &keys) {
  item_holder_panelst &panel = game.main_interface.display_items_panel;
  const int32_t lc = frame.left_col + 4, rc = frame.right_col - 28, H = frame.grid_rows;
  const int32_t col = frame.mouse_col, row = frame.mouse_row;
  // The type list starts at row 6 with 3 rows an entry, so a page of T = 10 entries ends at row
  // 35, which is last.
  const int32_t split = (rc - lc + 1) / 3 + lc, T = item_list_page(H), last = 3 * T + 5;
  const int32_t types = int32_t(panel.shown_types.size());
  item_list_barsst lists = holder_lists(panel, H);
  list_scrollst &type_list = lists.categories, &item_list = lists.rows;
  // A list that scrolls gives up two columns for its bar, which lies at tx + 1 and tx + 2 (or ix +
  // 1 and ix + 2).
  const int32_t tx = type_list.scrolls() ? split - 4 : split - 2;
  const int32_t ix = item_list.scrolls() ? rc - 4 : rc - 2;
  const bool on_grid = enabler.mouse_in_grid;
  if (on_grid && row >= 4 && row <= H - 4) {
    if (type_list.scrolls() && col >= lc && col <= split - 1 && type_list.feed_keys(keys)) return MAIN_INPUT_DONE;
    if (item_list.scrolls() && col >= split + 1 && col <= rc && item_list.feed_keys(keys)) return MAIN_INPUT_DONE;
  }
  if (panel.type_drag || panel.item_drag) {
    follow_item_list_drag(lists);
    return swallow(frame, lc, rc);
  }
  if (on_grid && enabler.mouse_left_click) {
    // The click is used up before any target is tested, so one that hits nothing is not acted on a
    // second time.
    enabler.mouse_left_click = false;
    if (type_list.scrolls() && col >= tx + 1 && col <= tx + 2 && row >= 6 && row <= last) {
      // The other list's drag is ended first, so the two bars are not dragged together.
      panel.item_drag = false;
      type_list.click(row);
      return MAIN_INPUT_DONE;
    }
    if (item_list.scrolls() && col >= ix + 1 && col <= ix + 2 && row >= 9 && row <= last) {
      panel.type_drag = false;
      item_list.click(row);
      return MAIN_INPUT_DONE;
    }
    // Entry k covers rows 6 + 3k to 8 + 3k. With first = 4, a click on row 13 falls in k = 2 and
    // picks shown_types[6].
    const int32_t first = type_list.clamped();
    for (int32_t k = 0; k < T && first + k < types; ++k)
      if (col >= lc + 2 && col <= tx && row >= 6 + 3 * k && row <= 8 + 3 * k) {
        panel.selected_type = panel.shown_types[size_t(first + k)];
        select_display_type(panel);
        return MAIN_INPUT_DONE;
      }
    if (col >= split + 2 && col <= ix + (item_list.scrolls() ? 2 : 0) && row >= 6 && row <= 8) {
      panel.filter_active = !panel.filter_active;
      return MAIN_INPUT_DONE;
    }
    if (panel.item_rows > 0) {
      // y is the top row of the next header or item. Unscrolled, the first header covers rows 9 to
      // 11 and its first item 12 to 14; a scroll of 6 starts the walk at row 3.
      int32_t y = 9 - panel.item_scroll;
      for (size_t g = 0; g < panel.type_groups.size() && y <= last; ++g) {
        if (!panel.group_shown[g]) continue;
        y += 3;  // the group's header takes no clicks
        if (!panel.group_expanded[g]) continue;
        for (const itemst *item : panel.type_items) {
          if (!(display_item_key(*item) == panel.type_groups[g].key)) continue;
          if (y > last) break;
          // An item starting at row 7 still reaches row 9, the first of the list, so it can be
          // clicked; the lower bound cuts off what runs past the last row.
          if (y >= 7 && row >= std::max(y, 6) && row <= std::min(y + 2, last) && col >= ix - 4 && col <= ix - 2) {
            std::vector<int32_t> &chosen = panel.chosen_items;
            // Inserting at the lower bound keeps the ids ascending and unique, which this search
            // and the drawing code's binary search both need.
            const auto at = std::lower_bound(chosen.begin(), chosen.end(), item->id);
            if (at != chosen.end() && *at == item->id) chosen.erase(at);
            else chosen.insert(at, item->id);
            return MAIN_INPUT_DONE;
          }
          y += 3;
        }
      }
    }
  }
  // Leaving confirms the choices, since the close applies them. The keys and the right click are
  // cleared so they do not act again after the panel has gone.
  if (frame.leave_pressed(keys)) {
    dispatchSoundEvent(DISPLAY_PANEL_LEAVE_SOUND);
    enabler.mouse_right_click = false;
    keys.clear();
    close_item_holder_panel(panel);
    return MAIN_INPUT_DONE;
  }
  return swallow(frame, lc, rc);
}
