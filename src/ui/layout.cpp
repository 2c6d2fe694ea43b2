/*
 * Lays out children and carries the scrolling that depends on the layout. The row and column
 * containers arrange each child once to learn its size, derive offsets and their own minimum from
 * that, then arrange the children again at their final places. The scrolling rows share `first`,
 * an index among the active children: keys, drags and clicks change it and arrange again, which
 * recounts the rows that fit. The stack holds back replace, pop and hide requests until its next
 * feed or render.
 */
#include "ui/layout.h"

#include <algorithm>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"

bool apply_list_scroll_keys(ui_key_set &keys, int32_t &index, int32_t page) {
  const struct {
    int32_t key;
    int32_t step;
  } steps[] = {{interface_key::STANDARDSCROLL_UP, -1},
               {interface_key::STANDARDSCROLL_DOWN, 1},
               {interface_key::STANDARDSCROLL_PAGEUP, -page},
               {interface_key::STANDARDSCROLL_PAGEDOWN, page}};
  // One call takes one key, in table order: with both up and page down in the set, the index moves
  // by -1 and page down stays in the set.
  for (const auto &s : steps) {
    if (keys.erase(s.key)) {
      index += s.step;
      return true;
    }
  }
  return false;
}

namespace widgets {

void widget_stack::apply_requests() {
  // A replacement also cancels a pending pop, which would otherwise take the new child straight
  // off again.
  if (replacement) {
    clear_children();
    requests &= ~WIDGET_STACK_POP;
    std::shared_ptr<widget> incoming = std::move(replacement);
    replacement.reset();
    add_child(incoming);
  }
  if (requests & WIDGET_STACK_POP) {
    if (!children.empty()) {
      // The local pointer keeps the child alive after pop_back, so its name and parent can still
      // be read.
      std::shared_ptr<widget> last = children.back();
      children.pop_back();
      if (last && !last->name.empty()) remove_child_by_name(last->name);
      if (last && last->parent == this) last->parent = nullptr;
    }
    requests &= ~WIDGET_STACK_POP;
  }
  if (requests & WIDGET_STACK_HIDE) {
    set_shown(false);
    requests &= ~WIDGET_STACK_HIDE;
  }
}

// An empty stack still takes a pending replacement, so a stack can be given
// its first page that way.
void widget_stack::feed(ui_key_set &keys) {
  if (children.empty() && !replacement) return;
  apply_requests();
  if (!children.empty() && children.back()) children.back()->feed(keys);
  widget::feed(keys);
}

void widget_stack::logic() {
  if (!children.empty() && children.back()) children.back()->logic();
}

void widget_stack::render(uint32_t) {
  if (children.empty() && !replacement) return;
  apply_requests();
  // Drawn with tick 0; the stack's own callbacks draw over the shown child.
  if (!children.empty() && children.back()) children.back()->render(0);
  widget::render(0);
}

void widget_stack::arrange() {
  // Every child is hidden first, the last one included, and then the last is shown again. A page
  // uncovered by a pop gets its shown bits back this way.
  if (!children.empty()) {
    for (const auto &child : children) {
      if (!child) continue;
      child->flags &= ~WIDGET_FLAG_SHOWN;
      if (container *c = child->as_container())
        for (const auto &grandchild : c->children)
          if (grandchild) grandchild->set_shown(false);
    }
    if (const auto &last = children.back()) {
      last->flags |= WIDGET_FLAG_SHOWN;
      if (container *c = last->as_container())
        for (const auto &grandchild : c->children)
          if (grandchild) grandchild->set_shown(true);
    }
  }
  container::arrange();
}

void rows_container::arrange() {
  int32_t sum = 0;
  // Iterating over a copy keeps the loop valid and the children alive even if arranging one of
  // them changes `children`.
  const auto pass = children;
  for (const auto &child : pass) {
    if (!child) continue;
    child->anchor_top = 0;
    child->arrange();
    if (child->is_visible()) {
      child->offset_top = sum;
      sum += std::max(child->height(), child->min_height) + spacing;
    }
  }
  // Each visible row added a gap after itself, so the last gap comes off again: heights 1 and 3
  // with spacing 1 give offsets 0 and 2, a sum of 6 and a minimum height of 5.
  min_height = sum - spacing;
  widget::arrange();
  for (const auto &child : pass)
    if (child) child->arrange();
}

void columns_container::arrange() {
  int32_t sum = 0;
  const auto pass = children;
  for (const auto &child : pass) {
    if (!child) continue;
    child->anchor_left = 0;
    child->arrange();
    if (child->is_visible()) {
      child->offset_left = sum;
      sum += std::max(child->width(), child->min_width) + spacing;
    }
  }
  min_width = sum - spacing;
  widget::arrange();
  for (const auto &child : pass)
    if (child) child->arrange();
}

// Counts by the active bit and not the shown bit, because arrange clears the shown bit of rows
// that are merely scrolled out of view.
int32_t scroll_rows::active_count() const {
  int32_t n = 0;
  for (const auto &child : children)
    if (child && (child->flags & WIDGET_FLAG_ACTIVE)) ++n;
  return n;
}

static void hide_row(widget &row) {
  row.flags &= ~WIDGET_FLAG_SHOWN;
  if (container *c = row.as_container())
    for (const auto &grandchild : c->children)
      if (grandchild) grandchild->set_shown(false);
}

void scroll_rows::arrange() {
  // The container's own rectangle has to be settled first, as its height decides below which rows
  // fit.
  widget::arrange();
  const auto pass = children;
  for (const auto &child : pass) {
    if (!child) continue;
    child->parent = this;
    // Rows hidden by an earlier arrange are shown again here; the loop below hides those that do
    // not fit this time.
    child->flags |= WIDGET_FLAG_SHOWN;
    if (container *c = child->as_container())
      for (const auto &grandchild : c->children)
        if (grandchild) grandchild->set_shown(true);
  }

  // The active rows may have become fewer since the last arrange, for example through a filter, so
  // an index past their end goes back to the top.
  if (first >= active_count()) first = 0;

  shown_count = 0;
  int32_t y = 0;
  int32_t passed = 0;
  for (const auto &child : pass) {
    if (!child || !(child->flags & WIDGET_FLAG_ACTIVE)) continue;
    if (passed < first) {
      ++passed;
      hide_row(*child);
      continue;
    }
    child->anchor_top = 0;
    child->anchor_bottom = 0;
    if (child->anchor_right == 1.0f) child->offset_right = -1;
    child->arrange();
    const int32_t h = std::max(child->height(), child->min_height);
    const int32_t total = std::max(height(), min_height);
    // The comparison is strict: with a total of 10, spacing 0 and rows of height 1, nine rows are
    // shown and the tenth is hidden, because 9 + 1 is not below 10.
    if (y + h < total) {
      ++shown_count;
      child->offset_top = y;
      y += h + spacing;
    } else {
      // A later, shorter row may still fit.
      hide_row(*child);
    }
  }
  if (shown_count == 0) first = 0;

  widget::arrange();
  for (const auto &child : pass)
    if (child) child->arrange();
}

void scroll_rows::rebuild_scrollbar(int32_t active) {
  scrollbar.configure(first, 0, active - 1, shown_count, rect.y1 + 1, rect.y2 - 1);
}

// Works in a fixed order: keys over the list, then a drag in progress, then a new click on the
// bar. Whichever changes `first` must arrange again, or the shown rows and `shown_count` would no
// longer match it.
void scroll_rows::handle_scrolling(ui_key_set &keys) {
  const int32_t active = active_count();
  if (active <= shown_count) return;
  const bool over_grid = enabler.mouse_in_grid;
  const int32_t mx = over_grid ? gps.mouse_column : -1;
  const int32_t my = over_grid ? gps.mouse_row : -1;
  rebuild_scrollbar(active);

  if (is_visible() && rect.contains(mx, my) && scrollbarst::feed(scrollbar, keys, first, dragging)) arrange();
  if (!enabler.mouse_left_held) dragging = false;

  if (dragging) {
    if (over_grid && enabler.mouse_left_held) {
      scrollbarst::drag_to(scrollbar, my);
      first = scrollbar.position;
      arrange();
    } else {
      dragging = false;
      arrange();
    }
  } else if (enabler.mouse_left_click && my >= rect.y1 && my <= rect.y2 &&
             (mx == rect.x2 + 1 || mx == rect.x2 + 2)) {
    // The click is used up here, so the rows, which are fed afterwards, do not see it as well.
    enabler.mouse_left_click = false;
    scrollbarst::click_at(scrollbar, my, first, dragging);
    arrange();
  }
}

void scroll_rows::feed(ui_key_set &keys) {
  handle_scrolling(keys);
  container::feed(keys);
}

void scroll_rows::render(uint32_t tick) {
  container::render(tick);
  const int32_t active = active_count();
  if (active <= shown_count) return;
  if (enabler.mouse_left_held) {
    // A held button is also followed while drawing, with an empty key set, so a drag moves the bar
    // on frames that bring no input.
    ui_key_set none;
    handle_scrolling(none);
  } else {
    dragging = false;
  }
  // Configured again because the handling above may have changed `first` and `shown_count`.
  rebuild_scrollbar(active);
  const bool over_grid = enabler.mouse_in_grid;
  scrollbarst::render(scrollbar, over_grid ? gps.mouse_column : -1, over_grid ? gps.mouse_row : -1,
                      rect.x2 + 1, dragging, scrollbar_style);
}

}  // namespace widgets
