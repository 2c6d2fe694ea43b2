// The trade screen's input of a frame: the merchant-group choice, then on
// the trade itself the wheel keys and drags of its four scroll bars, the two
// goods lists with their groups, bins and filter boxes, the counter-offer
// view, the Mark all / Unmark all buttons and the three bargaining buttons.
// The screen swallows clicks and wheel keys over itself.
#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "history/entity.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "keepstead/trade_screen.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "render/screen.h"
#include "screens/list_scroll.h"

namespace {

constexpr int32_t TRADE_LEAVE_SOUND = 9002;

bool same_group(const trade_panelst &panel, int32_t side, size_t group, const itemst &item) {
  return item.get_type() == panel.group_type[side][group] && item.get_subtype() == panel.group_subtype[side][group];
}

// An index past the end of the flags counts as an entry of its own, not as a content.
bool content_entry(const trade_panelst &panel, int32_t side, size_t i) {
  return i < panel.goods_flags[side].size() && (panel.goods_flags[side][i] & TRADE_ENTRY_CONTENT);
}

// The entries a group lists when expanded: its own entries, each followed by
// its contents unless it hides them.
template <class F> void for_each_listed(const trade_panelst &panel, int32_t side, size_t group, F &&visit) {
  // Relies on the list order, in which a bin's contents follow it directly. This remembers whether
  // the last entry of its own belonged to the group and was unfolded, which decides for the
  // contents after it. The visitor returns false to stop the walk.
  bool show_contents = false;
  for (size_t i = 0; i < panel.goods[side].size(); ++i) {
    const itemst *item = panel.goods[side][i];
    if (!item) continue;
    if (content_entry(panel, side, i)) {
      if (show_contents && !visit(i)) return;
    } else if (same_group(panel, side, group, *item)) {
      // Read without a bounds check, so the side's flags must be at least as long as its goods.
      // trade_screen_input sees to that each frame.
      show_contents = !(panel.goods_flags[side][i] & TRADE_ENTRY_CONTENTS_HIDDEN);
      if (!visit(i)) return;
    } else {
      // Without this reset, the contents of another group's bin would be listed under this group.
      show_contents = false;
    }
  }
}

bool any_scroll_key(const ui_key_set &keys) {
  return keys.count(interface_key::CONTEXT_SCROLL_UP) || keys.count(interface_key::CONTEXT_SCROLL_DOWN) ||
         keys.count(interface_key::CONTEXT_SCROLL_PAGEUP) || keys.count(interface_key::CONTEXT_SCROLL_PAGEDOWN);
}

// The screen's rectangle takes clicks and wheel keys; the chain goes on.
main_input_result swallow(const main_input_framest &frame, ui_key_set &keys, int32_t lc, int32_t rc) {
  // A wheel key over the screen empties the whole key set, so other keys pressed in the same frame
  // go with it.
  if (enabler.mouse_in_grid && cell_in_region(frame.mouse_col, frame.mouse_row, lc, rc, 4, frame.grid_rows - 4) &&
      any_scroll_key(keys))
    keys.clear();
  return swallow_panel_clicks(frame, lc, rc, 4, frame.grid_rows - 4);
}

bool leave(trade_panelst &panel, const main_input_framest &frame, ui_key_set &keys) {
  // The right click and the keys are used up below, so the press that closes this screen does not
  // act again further down the chain.
  if (!frame.leave_pressed(keys)) return false;
  dispatchSoundEvent(TRADE_LEAVE_SOUND);
  enabler.mouse_right_click = false;
  keys.clear();
  panel.open = 0;
  gps.request_redraw(2);
  return true;
}

// The list of caravans to trade with, while one is being chosen.
list_scrollst candidate_list(trade_panelst &panel, int32_t grid_rows) {
  // Each caravan takes three rows. With 40 grid rows, (40 - 13) / 3 = 9 caravans fit, and the
  // scroll bar runs over rows 9 to 33. At least one is listed however low the grid.
  const int32_t V = std::max(1, (grid_rows - 13) / 3);
  return {panel.candidate_scroll, panel.candidate_drag, int32_t(panel.candidate_caravans.size()), V, 9, 3 * V + 6};
}

main_input_result group_choice_input(trade_panelst &panel, main_input_framest &frame, ui_key_set &keys, int32_t lc,
                                     int32_t rc) {
  const int32_t H = frame.grid_rows, col = frame.mouse_col, row = frame.mouse_row;
  const int32_t V = std::max(1, (H - 13) / 3), N = int32_t(panel.candidate_caravans.size());
  // The scroll bar needs two columns, so the rows end two columns earlier when not all caravans
  // fit.
  const int32_t x1 = N > V ? rc - 4 : rc - 2;
  list_scrollst list = candidate_list(panel, H);
  const bool over = enabler.mouse_in_grid && cell_in_region(col, row, lc, rc, 4, H - 4);
  if (over && N > V && list.feed_keys(keys)) return MAIN_INPUT_DONE;
  // A running drag is followed before clicks are looked at, so dragging across the rows cannot
  // choose a caravan.
  if (panel.candidate_drag) {
    list.continue_drag();
    return swallow(frame, keys, lc, rc);
  }
  if (enabler.mouse_in_grid && enabler.mouse_left_click) {
    if (N > V && col >= x1 + 1 && col <= x1 + 2 && row >= 8 && row <= 3 * V + 7) {
      enabler.mouse_left_click = false;
      panel.candidate_drag = false;
      list.click(row);
      return MAIN_INPUT_DONE;
    }
    // The first listed caravan, with the scroll kept in range. If it is 2, a click on row 12 falls
    // in rows 11 to 13, so k is 1 and caravan 3 is chosen.
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < V && first + k < N; ++k)
      if (col >= lc + 2 && col <= x1 && row >= 8 + 3 * k && row <= 10 + 3 * k) {
        enabler.mouse_left_click = false;
        // begin_trade does not reset this itself; left set, the group choice would stay in front
        // of the trade.
        panel.choosing_group = 0;
        begin_trade(panel, *panel.candidate_caravans[size_t(first + k)]);
        return MAIN_INPUT_DONE;
      }
  }
  if (leave(panel, frame, keys)) return MAIN_INPUT_DONE;
  return swallow(frame, keys, lc, rc);
}

// Where the trade's parts stand this frame.
struct trade_layoutst {
  int32_t g, Lh, vis, mid, last;
  int32_t xa[2], xb[2];
  bool side_bar[2];
  int32_t offer_rows;  // grid rows of the counter-offer view
  bool offer_bar;
  int32_t speech_page;
};

trade_layoutst layout_of(const trade_panelst &panel, int32_t H, int32_t lc, int32_t rc) {
  trade_layoutst t{};
  const int32_t n = int32_t(panel.speech_lines.size());
  // Only standing remarks (reply -1) push the lists down, by one row for each line beyond two and
  // at most five. Four lines give 12, seven or more give 15.
  t.g = panel.reply == -1 ? 10 + std::min(5, std::max(0, n - 2)) : 10;
  t.Lh = t.g + 2;
  // The list height is a multiple of three, as each header and entry takes three rows. With H 60
  // and g 10 it is 3 * (37 / 3 - 1) = 33, so the last row is 47, clear of the mark buttons that
  // start at row 50.
  t.vis = 3 * std::max(1, (H - t.g - 13) / 3 - 1);
  t.last = t.Lh + t.vis + 2;
  t.mid = (rc - lc + 1) / 2 + lc;
  t.xa[0] = lc + 2;
  t.xb[0] = t.mid - 2;
  t.xa[1] = t.mid + 2;
  t.xb[1] = rc - 2;
  t.offer_rows = 3 * int32_t(panel.counteroffer_goods.size());
  t.offer_bar = t.offer_rows > t.vis;
  for (int32_t s = 0; s < 2; ++s) {
    t.side_bar[s] = panel.row_count[s] > t.vis;
    // A side's bar takes the two columns right of its narrowed edge, xb + 1 and xb + 2, where
    // side_click looks for it.
    if (t.side_bar[s]) t.xb[s] -= 2;
  }
  // The counter-offer view replaces the right-hand list, so its own bar decides the edge. Counting
  // from rc again drops what the loop took off for the list's bar.
  if (!panel.counteroffer_goods.empty()) t.xb[1] = rc - 2 - (t.offer_bar ? 2 : 0);
  t.speech_page = t.g - 7;
  return t;
}

// The trader's speech, the counteroffer and the two sides' goods, with their
// bars.
struct trade_listsst {
  list_scrollst speech, offer;
  list_scrollst sides[2];
};

trade_listsst trade_lists(trade_panelst &panel, const trade_layoutst &t) {
  const int32_t lines = int32_t(panel.speech_lines.size());
  return {{panel.speech_scroll, panel.speech_drag, lines, std::max(1, t.speech_page), 7, t.g - 1},
          {panel.counteroffer_scroll, panel.counteroffer_drag, t.offer_rows, t.vis, t.Lh + 4, t.Lh + t.vis + 1},
          {{panel.scroll[0], panel.drag[0], panel.row_count[0], t.vis, t.Lh + 4, t.Lh + t.vis + 1},
           {panel.scroll[1], panel.drag[1], panel.row_count[1], t.vis, t.Lh + 4, t.Lh + t.vis + 1}}};
}

void limit_scroll(trade_panelst &panel, int32_t side, const trade_layoutst &t) {
  // Needed after row_count shrinks. With 33 visible rows, folding a list down to 45 rows turns a
  // scroll of 40 into 12; a list shorter than the view goes to 0.
  panel.scroll[side] = std::max(0, std::min(panel.scroll[side], panel.row_count[side] - t.vis));
}

bool side_click(trade_panelst &panel, int32_t s, const trade_layoutst &t, int32_t col, int32_t row) {
  const int32_t xa = t.xa[s], xb = t.xb[s];
  // While counter-offer goods are shown, the right side answers only to their bar and the button
  // that dismisses them. The entries hidden behind them cannot be marked by a click.
  if (s == 1 && !panel.counteroffer_goods.empty()) {
    if (t.offer_bar && col >= xb + 1 && col <= xb + 2 && row >= t.Lh + 3 && row <= t.Lh + t.vis + 2) {
      panel.counteroffer_drag = panel.drag[0] = panel.drag[1] = false;
      list_scrollst{panel.counteroffer_scroll, panel.counteroffer_drag, t.offer_rows, t.vis, t.Lh + 4,
                    t.Lh + t.vis + 1}
          .click(row);
      return true;
    }
    if (col >= xb - 8 && col <= xb - 1 && row >= t.Lh && row <= t.Lh + 2) {
      panel.counteroffer_goods.clear();  // the marks stay
      return true;
    }
    return false;
  }
  if (t.side_bar[s] && col >= xb + 1 && col <= xb + 2 && row >= t.Lh + 3 && row <= t.Lh + t.vis + 2) {
    panel.drag[0] = panel.drag[1] = false;
    list_scrollst{panel.scroll[s], panel.drag[s], panel.row_count[s], t.vis, t.Lh + 4, t.Lh + t.vis + 1}.click(row);
    return true;
  }
  if (col >= xa && col <= xb + (t.side_bar[s] ? 2 : 0) && row >= t.Lh && row <= t.Lh + 2) {
    if (panel.filter_active[s]) {
      panel.filter_active[s] = 0;
    } else {
      panel.filter_active[s] = 1;
      // Only one search box is active at a time, so opening one closes the other.
      panel.filter_active[1 - s] = 0;
    }
    return true;
  }
  if (panel.row_count[s] <= 0) return false;
  // Grid row of the first group's header, which lies above the list area once scrolled. From here
  // y must advance exactly as recount_trade_rows counts, three per shown header and listed entry,
  // or clicks would hit the wrong row.
  int32_t y = t.Lh - panel.scroll[s] + 3;
  // A mark can be clicked only when its top row is inside the list area and its middle row is not
  // below it. With Lh 12 and last 47, tops from 15 to 46 pass.
  const auto on_row = [&](int32_t top) { return row >= top && row <= top + 2 && top >= t.Lh + 3 && top + 1 <= t.last; };
  for (size_t group = 0; group < panel.group_type[s].size() && y <= t.last; ++group) {
    if (group >= panel.group_shown[s].size() || !panel.group_shown[s][group]) continue;
    if (on_row(y) && col >= xb - 4 && col <= xb - 2) {
      // A fully marked group is unmarked, any other is completed: with marks on, off, on, the
      // first click flips only the second entry and the next click flips all three off. This
      // relies on group_marks being refreshed after each change of marks.
      const bool all_marked = group < panel.group_marks[s].size() && panel.group_marks[s][group] == 1;
      for (size_t i = 0; i < panel.goods[s].size(); ++i) {
        const itemst *item = panel.goods[s][i];
        // Contents are left out because toggle_trade_mark already carries a bin's mark to them.
        if (!item || content_entry(panel, s, i) || !same_group(panel, s, group, *item)) continue;
        if (all_marked || !(panel.goods_flags[s][i] & TRADE_ENTRY_MARKED)) toggle_trade_mark(panel, s, int32_t(i));
      }
      update_trade_group_marks(panel, s);
      return true;
    }
    // Comes after the mark box, whose columns lie within this range. Unlike the box, a header that
    // is partly scrolled out still reacts.
    if (row >= y && row <= y + 2 && row >= t.Lh + 3 && row <= t.last && col >= xa && col <= xb) {
      panel.group_expanded[s][group] = !panel.group_expanded[s][group];
      // The recount has to come first, since limit_scroll works from the new row count.
      recount_trade_rows(panel, s);
      limit_scroll(panel, s, t);
      return true;
    }
    y += 3;
    if (group >= panel.group_expanded[s].size() || !panel.group_expanded[s][group]) continue;
    // The visitor's return value only ends the walk, so this tells the caller that the click was
    // used.
    bool taken = false;
    for_each_listed(panel, s, group, [&](size_t i) {
      if (y > t.last) return false;
      // A top of Lh + 1 still shows its third row at the list's first row, so half-hidden entries
      // are considered here; on_row is stricter for marking.
      if (y >= t.Lh + 1 && row >= y && row <= y + 2) {
        const itemst &item = *panel.goods[s][i];
        const bool bin = item.get_type() == ITEM_TYPE_BIN;
        // A bin is marked only through its mark box, which leaves the rest of its row for folding.
        // Other items are marked by a click anywhere on the row.
        if (on_row(y) && (bin ? col >= xb - 4 && col <= xb - 2 : col >= xa && col <= xb)) {
          toggle_trade_mark(panel, s, int32_t(i));
          update_trade_group_marks(panel, s);
          taken = true;
          return false;
        }
        if (!content_entry(panel, s, i) && col >= xa && col <= xb - 12) {
          panel.goods_flags[s][i] ^= TRADE_ENTRY_CONTENTS_HIDDEN;
          recount_trade_rows(panel, s);
          limit_scroll(panel, s, t);
          taken = true;
          return false;
        }
      }
      y += 3;
      return true;
    });
    if (taken) return true;
  }
  return false;
}

void mark_side(trade_panelst &panel, int32_t side, bool mark) {
  for (size_t i = 0; i < panel.goods[side].size(); ++i) {
    // Read afresh for each entry: once a bin is toggled, its contents already have the wanted
    // state and are passed over, where a second flip would undo them. Groups hidden by the search
    // text are marked as well.
    const bool marked = panel.goods_flags[side][i] & TRADE_ENTRY_MARKED;
    if (marked != mark) toggle_trade_mark(panel, side, int32_t(i));
  }
  update_trade_group_marks(panel, side);
}

main_input_result trade_input(trade_panelst &panel, main_input_framest &frame, ui_key_set &keys, int32_t lc,
                              int32_t rc) {
  const int32_t H = frame.grid_rows, col = frame.mouse_col, row = frame.mouse_row;
  const trade_layoutst t = layout_of(panel, H, lc, rc);
  const int32_t lines = int32_t(panel.speech_lines.size());
  trade_listsst lists = trade_lists(panel, t);
  list_scrollst &speech = lists.speech, &offer = lists.offer;
  list_scrollst *side_list = lists.sides;
  const bool speech_bar = lines > t.speech_page;

  // The wheel has one target at a time. While there are speech lines only the speech can scroll,
  // then only the counter-offer goods, and otherwise the list under the mouse. The middle column
  // belongs to neither list.
  if (enabler.mouse_in_grid && row >= 4 && row <= H - 4) {
    bool used = false;
    if (lines > 0) {
      if (speech_bar && col >= lc + 10 && col <= lc + 85) used = speech.feed_keys(keys);
    } else if (!panel.counteroffer_goods.empty()) {
      if (t.offer_bar && col >= t.mid + 1 && col <= rc) used = offer.feed_keys(keys);
    } else if (col >= lc && col <= t.mid - 1) {
      used = t.side_bar[0] && side_list[0].feed_keys(keys);
    } else if (col >= t.mid + 1 && col <= rc) {
      used = t.side_bar[1] && side_list[1].feed_keys(keys);
    }
    if (used) return MAIN_INPUT_DONE;
  }
  // Drags come before clicks and are followed one at a time, in the same order as in
  // follow_trade_panel_drag. A drag whose speech or counter-offer has gone is ignored.
  if (panel.speech_drag && lines > 0) {
    speech.continue_drag();
    return swallow(frame, keys, lc, rc);
  }
  if (panel.counteroffer_drag && !panel.counteroffer_goods.empty()) {
    offer.continue_drag();
    return swallow(frame, keys, lc, rc);
  }
  for (int32_t s = 0; s < 2; ++s)
    if (panel.drag[s]) {
      side_list[s].continue_drag();
      return swallow(frame, keys, lc, rc);
    }

  if (enabler.mouse_in_grid && enabler.mouse_left_click) {
    // The click is used up before anything is tested, so one that hits no control is not passed on
    // either.
    enabler.mouse_left_click = false;
    if (speech_bar && col >= lc + 83 && col <= lc + 84 && row >= 6 && row <= t.g) {
      panel.speech_drag = panel.drag[0] = panel.drag[1] = false;
      speech.click(row);
      return MAIN_INPUT_DONE;
    }
    for (int32_t s = 0; s < 2; ++s)
      if (side_click(panel, s, t, col, row)) return MAIN_INPUT_DONE;
    if (row >= H - 10 && row <= H - 8) {
      const struct {
        int32_t first, last, side;
        bool mark;
      } marks[4] = {{t.mid - 30, t.mid - 19, 0, true},
                    {t.mid - 15, t.mid - 2, 0, false},
                    {rc - 30, rc - 19, 1, true},
                    {rc - 15, rc - 2, 1, false}};
      for (const auto &m : marks)
        if (col >= m.first && col <= m.last) {
          mark_side(panel, m.side, m.mark);
          return MAIN_INPUT_DONE;
        }
    }
    if (row >= H - 7 && row <= H - 5) {
      const trade_sumsst sums = compute_trade_sums(panel);
      // The Trade button is wider while a counter-offer stands: with mid at 54 it covers columns
      // 42 to 66 instead of 49 to 59. It still stays clear of the buttons on both sides.
      const int32_t trade_half = panel.counteroffer_pending ? 12 : 5;
      const bool done = panel.caravan && (panel.caravan->flags & CARAVAN_FLAG_DONE_TRADING);
      // Seizing is refused against merchants of the keepstead's own civilisation. Unlike the other
      // two buttons, it stays usable once the caravan is done trading.
      if (col >= t.mid - 30 && col <= t.mid - 20 && panel.merchant_entity &&
          panel.merchant_entity->id != plotinfo.civ_id) {
        seize_goods(panel, sums);
        return MAIN_INPUT_DONE;
      }
      if (col >= t.mid - trade_half && col <= t.mid + trade_half && !done) {
        propose_trade(panel, sums);
        return MAIN_INPUT_DONE;
      }
      if (col >= t.mid + 20 && col <= t.mid + 38 && panel.merchant_entity && !done) {
        offer_gift(panel, sums);
        return MAIN_INPUT_DONE;
      }
    }
  }
  if (leave(panel, frame, keys)) return MAIN_INPUT_DONE;
  return swallow(frame, keys, lc, rc);
}

}  // namespace

std::vector<size_t> trade_listed_entries(const trade_panelst &panel, int32_t side, size_t group) {
  std::vector<size_t> out;
  // Collects indexes into the side's goods and flags, not item pointers. The visitor keeps
  // returning true, so the walk runs to the end.
  for_each_listed(panel, side, group, [&](size_t i) {
    out.push_back(i);
    return true;
  });
  return out;
}

void recount_trade_rows(trade_panelst &panel, int32_t side) {
  int32_t rows = 0;
  for (size_t group = 0; group < panel.group_type[side].size(); ++group) {
    if (group >= panel.group_shown[side].size() || !panel.group_shown[side][group]) continue;
    // Example: two shown groups, one of them expanded on a bin with two contents, take 6 rows of
    // headers and 9 of entries, 15 in all. Folding the bin leaves 9.
    rows += 3;
    if (group < panel.group_expanded[side].size() && panel.group_expanded[side][group])
      for_each_listed(panel, side, group, [&](size_t) {
        rows += 3;
        return true;
      });
  }
  panel.row_count[side] = rows;
}

void follow_trade_panel_drag(const main_input_framest &frame) {
  trade_panelst &panel = game.main_interface.trade_panel;
  if (panel.choosing_group) {
    candidate_list(panel, frame.grid_rows).continue_drag();
    return;
  }
  if (!panel.speech_drag && !panel.counteroffer_drag && !panel.drag[0] && !panel.drag[1]) return;
  // The margins of 4 and 28 columns must match those in trade_screen_input, or the bars would be
  // worked out for a different layout from the one clicked.
  const trade_layoutst t = layout_of(panel, frame.grid_rows, frame.left_col + 4, frame.right_col - 28);
  trade_listsst lists = trade_lists(panel, t);
  // One bar at a time, the first the input would follow.
  if (panel.speech_drag && !panel.speech_lines.empty()) lists.speech.continue_drag();
  else if (panel.counteroffer_drag && !panel.counteroffer_goods.empty()) lists.offer.continue_drag();
  else if (panel.drag[0]) lists.sides[0].continue_drag();
  else if (panel.drag[1]) lists.sides[1].continue_drag();
}

main_input_result trade_screen_input(main_input_framest &frame, ui_key_set &keys) {
  trade_panelst &panel = game.main_interface.trade_panel;
  // Has to run first: it carries out the rebuild that begin_trade asked for, and the sizes below
  // are taken from the rebuilt lists.
  prepare_trade_lists(panel);
  const int32_t lc = frame.left_col + 4, rc = frame.right_col - 28;
  for (int32_t s = 0; s < 2; ++s) {
    // The code below indexes these arrays without checking, so they are brought to the length of
    // the goods and groups here. New groups start folded, shown and not fully marked, so a first
    // click on a group's box marks it.
    if (panel.goods_flags[s].size() < panel.goods[s].size()) panel.goods_flags[s].resize(panel.goods[s].size(), 0);
    const size_t groups = panel.group_type[s].size();
    panel.group_subtype[s].resize(groups, -1);
    panel.group_expanded[s].resize(groups, false);
    panel.group_shown[s].resize(groups, true);
    panel.group_marks[s].resize(groups, 2);
  }
  if (panel.choosing_group) return group_choice_input(panel, frame, keys, lc, rc);
  return trade_input(panel, frame, keys, lc, rc);
}
