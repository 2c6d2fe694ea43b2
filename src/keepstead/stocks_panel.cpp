/*
 * Gathers items in play into groups and turns input into scrolling, filtering, expanding and
 * designation changes. open_stocks_panel counts stacks by type and calls select_stock_category,
 * which fills `items` and the parallel group vectors; refresh_stock_groups then sets the summary
 * bits and layout_stock_groups the line count. Clicks pass from stocks_panel_input to group_action
 * or item_action, which refresh again after designation changes. Group membership is found by
 * comparing keys worked out anew from each item, so the pointers in `items` must stay valid while
 * the panel uses them.
 */
#include "keepstead/stocks_panel.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/game.h"
#include "keepstead/item_type_filter.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/panel_drags.h"
#include "keepstead/sheet_render.h"
#include "keepstead/view_sheet.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "objects/item_type_name.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t STOCKS_LEAVE_SOUND = 9002;

struct stock_keyst {
  int32_t type, mat_type, mat_index;
  bool operator==(const stock_keyst &o) const {
    return type == o.type && mat_type == o.mat_type && mat_index == o.mat_index;
  }
};

// Building the groups and finding their items again both rely on this key. A rule applied in only
// one of the two places would leave items that match no group.
stock_keyst stock_key(const itemst &item) {
  int16_t mat_type = item.get_mat_type();
  int32_t mat_index = item.get_mat_index();
  group_figure_material(item.get_type(), mat_type, mat_index);
  return {item.get_type(), mat_type, mat_index};
}

stock_keyst group_key(const stocks_panelst &panel, size_t g) {
  return {panel.group_type[g], panel.group_mat_type[g], panel.group_mat_index[g]};
}

// Returns the number of groups when none has the item's key, which select_stock_category takes as
// the sign to append one.
size_t group_of(const stocks_panelst &panel, const itemst &item) {
  const stock_keyst key = stock_key(item);
  for (size_t g = 0; g < panel.group_type.size(); ++g)
    if (group_key(panel, g) == key) return g;
  return panel.group_type.size();
}

// Visits the items of group g.
template <class F> void for_group_items(stocks_panelst &panel, size_t g, F &&visit) {
  // Scans the whole item list, since no start or end of a group is stored. The key is taken once,
  // before the visits begin.
  const stock_keyst key = group_key(panel, g);
  for (itemst *item : panel.items)
    if (item && stock_key(*item) == key) visit(*item);
}

// The two directions do more than flip the bit: forbidding also removes refs from the item, and
// allowing it again zeroes both storage counters. Changing the flag directly would miss that.
void set_forbidden(itemst &item, bool forbidden) {
  if (forbidden) {
    item.flags |= ITEM_FLAG_FORBID;
    item.remove_all_refs(3);
  } else {
    item.flags &= ~ITEM_FLAG_FORBID;
    item.storage_countdown = item.storage_delay = 0;
  }
}

bool dumpable(const itemst &item) { return item_can_be_dumped(item); }
bool meltable(const itemst &item) { return item_is_meltable(item); }

// The summary bits are read once, before any item changes, so the whole group moves in one
// direction. With 3 forbidden and 2 free items the first click forbids the 2, and the next one,
// now finding all 5 forbidden, frees them all.
void group_action(stocks_panelst &panel, size_t g, int32_t icon) {
  const int32_t flags = panel.group_flags[g];
  for_group_items(panel, g, [&](itemst &item) {
    switch (icon) {
      case 2:
        if (flags & STOCK_ALL_FORBIDDEN) set_forbidden(item, false);
        else if ((flags & STOCK_SOME_UNFORBIDDEN) && !(item.flags & ITEM_FLAG_FORBID)) set_forbidden(item, true);
        break;
      case 3:
        if (!dumpable(item)) break;
        // The designation call is a toggle, so it is made only for items still in the old state.
        // Toggling each item of a mixed group would just swap its two halves.
        if ((flags & STOCK_ALL_DUMPED) ? (item.flags & ITEM_FLAG_DUMP) != 0
                                       : (flags & STOCK_SOME_UNDUMPED) && !(item.flags & ITEM_FLAG_DUMP))
          item.toggle_dump_designation();
        break;
      case 4:
        if (!meltable(item)) break;
        if ((flags & STOCK_ALL_MELTED) ? (item.flags & ITEM_FLAG_MELT) != 0
                                       : (flags & STOCK_SOME_UNMELTED) && !(item.flags & ITEM_FLAG_MELT))
          item.toggle_melt_designation();
        break;
      case 5:
        if (flags & STOCK_ALL_HIDDEN) item.flags &= ~ITEM_FLAG_HIDDEN;
        else if (flags & STOCK_SOME_SHOWN) item.flags |= ITEM_FLAG_HIDDEN;
        break;
    }
  });
  // The bits choose the direction of the next click, so they must be brought up to date after each
  // change.
  refresh_stock_groups(panel);
}

// Callers first make sure that the item has a map position; otherwise the view would be centred on
// the -30000 start values.
void recentre_on(const itemst &item) {
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  center_view_on(x, y, z, 0);
  reset_view_after_jump();
}

// An item row's icon; true when the icon took the click.
void item_action(stocks_panelst &panel, itemst &item, int32_t icon) {
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  switch (icon) {
    case 0:
      if (x == -30000) return;  // nowhere on the map: the panel stays
      recentre_on(item);
      panel.open = 0;
      return;
    case 1:
      // An item without a map position can still show its sheet; only the jump is left out.
      if (x != -30000) recentre_on(item);
      panel.open = 0;
      gps.request_redraw(2);
      open_item_sheet(game.main_interface.view_sheet, item.id);
      return;
    case 2: set_forbidden(item, !(item.flags & ITEM_FLAG_FORBID)); break;
    case 3:
      if (!dumpable(item)) return;
      item.toggle_dump_designation();
      break;
    case 4:
      if (!meltable(item)) return;
      // The toggle runs only when cancel_melting returns false, so one click does not do both.
      if (!item.cancel_melting()) item.toggle_melt_designation();
      break;
    case 5: item.flags ^= ITEM_FLAG_HIDDEN; break;
  }
  // The cases that return early have changed no designation and need no refresh.
  refresh_stock_groups(panel);
}

}  // namespace

void open_stocks_panel(stocks_panelst &panel) {
  panel.open = 1;
  panel.category_scroll = panel.group_scroll = 0;
  panel.category_drag = panel.group_drag = false;
  panel.filter.clear();
  panel.filter_entry = false;
  // One slot for each type from 0 to 112; the range check in the loop keeps the index inside both
  // vectors.
  panel.free_counts.assign(113, 0);
  panel.held_counts.assign(113, 0);
  for (const itemst *item : world.items.play_items) {
    if (!item || item->is_hidden_from_player()) continue;
    const int16_t type = item->get_type();
    if (type < 0 || type >= 113) continue;
    // An item inside a building counts as held even if it is otherwise available. Stack sizes are
    // added rather than items: a stack of 5 adds 5.
    const bool held = !stock_item_available(*item) || (item->flags & ITEM_FLAG_IN_BUILDING);
    (held ? panel.held_counts : panel.free_counts)[size_t(type)] += item->get_stack_size();
  }
  panel.categories = item_types_by_name();
  panel.category = panel.categories.empty() ? int16_t(-1) : panel.categories.front();
  select_stock_category(panel);
}

// Picks items by the same test as for_group_items but works on a const panel, which lets the
// drawing code use it. A group number past the end gives an empty list.
std::vector<itemst *> stock_group_items(const stocks_panelst &panel, size_t group) {
  std::vector<itemst *> out;
  if (group >= panel.group_type.size()) return out;
  const stock_keyst key = group_key(panel, group);
  for (itemst *item : panel.items)
    if (item && stock_key(*item) == key) out.push_back(item);
  return out;
}

bool stock_item_available(const itemst &item) {
  constexpr uint32_t OUT_OF_USE = 0xE88F10;  // removed, rotten, web, built in, encased, merchants', forbidden, ...
  if (item.flags & OUT_OF_USE) return false;
  if (item_held_by_outsider(item)) return false;
  return true;
}

void select_stock_category(stocks_panelst &panel) {
  panel.items.clear();
  panel.group_type.clear();
  panel.group_mat_type.clear();
  panel.group_mat_index.clear();
  panel.group_counts.clear();
  std::vector<std::pair<size_t, itemst *>> grouped;
  for (itemst *item : world.items.play_items) {
    if (!item || item->get_type() != panel.category) continue;
    // Groups are numbered in the order in which their first item turns up in play.
    size_t g = group_of(panel, *item);
    if (g == panel.group_type.size()) {
      const stock_keyst key = stock_key(*item);
      panel.group_type.push_back(key.type);
      panel.group_mat_type.push_back(key.mat_type);
      panel.group_mat_index.push_back(key.mat_index);
      panel.group_counts.push_back(0);
    }
    panel.group_counts[g] += item->get_stack_size();
    grouped.emplace_back(g, item);
  }
  // Items met as A1, B1, A2 carry the group numbers 0, 1, 0 and end up as A1, A2, B1. The stable
  // sort keeps the items of one group in the order of play.
  std::stable_sort(grouped.begin(), grouped.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &entry : grouped) panel.items.push_back(entry.second);
  std::string wanted = panel.filter;
  // Filter and names are both put in lower case, so the search ignores case. The unsigned char
  // parameter matters because tolower is undefined for negative values other than EOF.
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const size_t groups = panel.group_type.size();
  // Group numbers are handed out anew on each call, so the old expanded marks would fall on the
  // wrong groups; all start collapsed.
  panel.group_expanded.assign(groups, false);
  panel.group_shown.assign(groups, true);
  // An empty filter skips the loop, which leaves all groups shown.
  for (size_t g = 0; g < groups && !wanted.empty(); ++g) {
    std::string name;
    get_item_type_name(name, int16_t(panel.group_type[g]), -1, int16_t(panel.group_mat_type[g]),
                       panel.group_mat_index[g], 2);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    panel.group_shown[g] = name.find(wanted) != std::string::npos;
  }
  panel.group_scroll = 0;
  panel.group_drag = false;
  // Comes last because the line count it triggers reads group_shown and group_expanded, which must
  // already have one entry per group.
  refresh_stock_groups(panel);
}

// Each shown group takes 3 grid rows, and each item of an expanded one takes 3 more. Two shown
// groups, one of them expanded with 4 items, make 3 + 3 + 12 = 18. A group the filter hides adds
// nothing, even if expanded.
void layout_stock_groups(stocks_panelst &panel) {
  int32_t lines = 0;
  for (size_t g = 0; g < panel.group_type.size(); ++g) {
    if (!panel.group_shown[g]) continue;
    lines += 3;
    if (panel.group_expanded[g]) for_group_items(panel, g, [&](itemst &) { lines += 3; });
  }
  panel.line_count = lines;
}

void refresh_stock_groups(stocks_panelst &panel) {
  panel.group_flags.assign(panel.group_type.size(), 0);
  for (size_t g = 0; g < panel.group_type.size(); ++g) {
    // The all_ flags start true and would stay so with nothing to test, so the any flags guard
    // them. A group without a meltable item gets neither melt bit, which leaves its melt icon
    // undrawn and without effect.
    bool any = false, any_dump = false, any_melt = false;
    bool all_forbid = true, all_dump = true, all_melt = true, all_hidden = true;
    int32_t &flags = panel.group_flags[g];
    for_group_items(panel, g, [&](itemst &item) {
      any = true;
      if (item.flags & ITEM_FLAG_FORBID) {} else { all_forbid = false; flags |= STOCK_SOME_UNFORBIDDEN; }
      if (item.flags & ITEM_FLAG_HIDDEN) {} else { all_hidden = false; flags |= STOCK_SOME_SHOWN; }
      if (dumpable(item)) {
        any_dump = true;
        if (!(item.flags & ITEM_FLAG_DUMP)) {
          all_dump = false;
          flags |= STOCK_SOME_UNDUMPED;
        }
      }
      if (meltable(item)) {
        any_melt = true;
        if (!(item.flags & ITEM_FLAG_MELT)) {
          all_melt = false;
          flags |= STOCK_SOME_UNMELTED;
        }
      }
    });
    if (any && all_forbid) flags |= STOCK_ALL_FORBIDDEN;
    if (any && all_hidden) flags |= STOCK_ALL_HIDDEN;
    if (any_dump && all_dump) flags |= STOCK_ALL_DUMPED;
    if (any_melt && all_melt) flags |= STOCK_ALL_MELTED;
  }
  layout_stock_groups(panel);
}

namespace {

// The panel's two lists with their bars: the categories on the left, the
// groups' lines on the right.
struct stock_listsst {
  list_scrollst categories, groups;
};

// Categories scroll by entries, groups by grid rows. With 47 grid rows bottom is 41, visible is 36
// / 3 = 12 and page is 11 * 3 = 33, as the filter box takes the right column's first slot. The
// minimum of 2 keeps page at 3 or more on a low grid.
stock_listsst stock_lists(stocks_panelst &panel, const main_input_framest &frame) {
  const int32_t top = 6, bottom = frame.grid_rows - 6;
  const int32_t visible = std::max(2, (bottom - top + 1) / 3), page = (visible - 1) * 3;
  return {{panel.category_scroll, panel.category_drag, int32_t(panel.categories.size()), visible, top + 1,
           top + 3 * visible - 2},
          {panel.group_scroll, panel.group_drag, panel.line_count, page, top + 4, top + page + 1}};
}

}  // namespace

void follow_stocks_panel_drag(const main_input_framest &frame) {
  stocks_panelst &panel = game.main_interface.stocks_panel;
  if (!panel.category_drag && !panel.group_drag) return;
  stock_listsst lists = stock_lists(panel, frame);
  (panel.category_drag ? lists.categories : lists.groups).continue_drag();
}

// The order of the steps matters. Scroll keys come first, then a running drag, which returns
// before the row tests so that moving over rows selects nothing, then new clicks, and last the
// leave key.
main_input_result stocks_panel_input(main_input_framest &frame, ui_key_set &keys) {
  stocks_panelst &panel = game.main_interface.stocks_panel;
  const int32_t X1 = frame.left_col + 4, X2 = frame.right_col - 28, Y1 = 4, Y2 = frame.grid_rows - 4;
  const int32_t M = X1 + (X2 - X1 + 1) / 3, top = Y1 + 2, bottom = Y2 - 2;
  // The same sums as in stock_lists; both must change together, or clicks would be matched against
  // other rows than the scroll lists assume.
  const int32_t visible = std::max(2, (bottom - top + 1) / 3), page = (visible - 1) * 3;
  const int32_t last = top + page + 2;
  const int32_t col = frame.mouse_col, row = frame.mouse_row;
  auto [categories, groups] = stock_lists(panel, frame);
  // A list that scrolls gives up two columns at its right to the bar, so the edge of its rows
  // moves in by two.
  const int32_t left_right = categories.scrolls() ? M - 4 : M - 2;
  const int32_t E = groups.scrolls() ? X2 - 4 : X2 - 2;
  const bool on_grid = enabler.mouse_in_grid;
  if (on_grid && categories.scrolls() && col >= X1 && col <= M - 1 && row >= Y1 && row <= Y2 &&
      categories.feed_keys(keys))
    return MAIN_INPUT_DONE;
  if (on_grid && groups.scrolls() && col >= M + 1 && col <= X2 && row >= Y1 && row <= Y2 && groups.feed_keys(keys))
    return MAIN_INPUT_DONE;
  if (panel.category_drag || panel.group_drag) {
    (panel.category_drag ? categories : groups).continue_drag();
    return swallow_panel_clicks(frame, X1, X2, Y1, Y2);
  }
  if (on_grid && enabler.mouse_left_click) {
    enabler.mouse_left_click = false;
    if (categories.scrolls() && col >= left_right + 1 && col <= left_right + 2 && row >= top &&
        row <= top + 3 * visible - 1) {
      panel.group_drag = false;
      categories.click(row);
      return MAIN_INPUT_DONE;
    }
    if (groups.scrolls() && col >= E + 1 && col <= E + 2 && row >= top + 3 && row <= last) {
      panel.category_drag = false;
      groups.click(row);
      return MAIN_INPUT_DONE;
    }
    const int32_t first = categories.clamped();
    if (col >= X1 + 2 && col <= left_right && row >= top && row < top + 3 * visible) {
      // With first at 5, a click on row 13 gives 5 + (13 - 6) / 3 = 7. A click below the last
      // entry fails the size test and selects nothing.
      const int32_t index = first + (row - top) / 3;
      if (index < int32_t(panel.categories.size())) {
        panel.category = panel.categories[size_t(index)];
        select_stock_category(panel);
        return MAIN_INPUT_DONE;
      }
    }
    // The filter box keeps its full width when the groups scroll, so the bar's two columns are
    // added back.
    if (col >= M + 2 && col <= E + (groups.scrolls() ? 2 : 0) && row >= top && row <= top + 2) {
      panel.filter_entry = !panel.filter_entry;
      return MAIN_INPUT_DONE;
    }
    // Icons are three columns wide and measured from the right edge: icon 0 covers E - 19 to E -
    // 17 and icon 5 covers E - 4 to E - 2. Group rows start at 2, since zooming and opening a
    // sheet need a single item.
    const auto icon_at = [&](int32_t first_icon) {
      for (int32_t j = first_icon; j < 6; ++j)
        if (col >= E - 19 + 3 * j && col <= E - 17 + 3 * j) return j;
      return -1;
    };
    // Walks the lines as they are laid out, with r as the screen row where the current one starts.
    // A group_scroll of 3 puts the first group at row 6, behind the filter box, where the tests
    // against top + 3 keep it from being clicked.
    int32_t r = top + 3 - panel.group_scroll;
    for (size_t g = 0; g < panel.group_type.size() && panel.line_count > 0 && r <= last; ++g) {
      if (!panel.group_shown[g]) continue;
      // Icons answer only when the first two rows of the line are in view. A line cut off at an
      // edge can still be expanded by the part that shows.
      const bool icons_live = r >= top + 3 && r + 1 <= last;
      if (row >= r && row <= r + 2 && row >= top + 3 && row <= last) {
        const int32_t icon = icon_at(2);
        if (icon >= 0 && icons_live) {
          group_action(panel, g, icon);
          return MAIN_INPUT_DONE;
        }
        if (icon < 0 && col >= M + 2 && col <= E) {
          panel.group_expanded[g] = !panel.group_expanded[g];
          layout_stock_groups(panel);
          // Collapsing can leave the scroll position past the end. With page at 33 and the lines
          // falling from 60 to 42, a scroll of 27 becomes 9; a list shorter than the page goes to
          // 0.
          panel.group_scroll = std::max(0, std::min(panel.group_scroll, panel.line_count - page));
          return MAIN_INPUT_DONE;
        }
      }
      r += 3;
      if (!panel.group_expanded[g]) continue;
      // The visitor only records the hit, and later visits return at once because it cannot end
      // the loop itself. The action waits until the walk is over, as it can change designations,
      // refresh the groups or close the panel.
      itemst *hit = nullptr;
      int32_t hit_icon = -1;
      for_group_items(panel, g, [&](itemst &item) {
        if (r > last || hit) return;
        if (row >= r && row <= r + 2 && r >= top + 3 && r + 1 <= last) {
          hit_icon = icon_at(0);
          if (hit_icon >= 0) hit = &item;
        }
        r += 3;
      });
      if (hit) {
        item_action(panel, *hit, hit_icon);
        return MAIN_INPUT_DONE;
      }
    }
  }
  if (frame.leave_pressed(keys)) {
    dispatchSoundEvent(STOCKS_LEAVE_SOUND);
    enabler.mouse_right_click = false;
    keys.clear();
    panel.open = 0;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  return swallow_panel_clicks(frame, X1, X2, Y1, Y2);
}
