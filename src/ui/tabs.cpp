/*
 * Lays out, draws and switches a strip of tabs over a set of pages. arrange() breaks the labels
 * into `tab_rows`, and render() and feed() walk those rows with the same arithmetic, so a click
 * lands on the tab drawn there. A tab is two lines high and four columns wider than its label.
 * Whatever changes `current_tab` or `labels` has to be followed by arrange(), which reorders the
 * rows and decides which page is shown.
 */
#include "ui/tabs.h"

#include <algorithm>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace widgets {

namespace {

// Normal and current tab sets of a style, 5 x 2 each, column by column.
void tab_textures(int32_t style, const int32_t *&normal, const int32_t *&current) {
  switch (style) {
    case 1:
      normal = interface_graphic(TS_SHORT_TAB);
      current = interface_graphic(TS_SHORT_TAB_SELECTED);
      return;
    case 2:
      normal = interface_graphic(TS_SHORT_SUBTAB);
      current = interface_graphic(TS_SHORT_SUBTAB_SELECTED);
      return;
    case 3:
      normal = interface_graphic(TS_SHORT_SUBSUBTAB);
      current = interface_graphic(TS_SHORT_SUBSUBTAB_SELECTED);
      return;
    default:
      normal = sheet_tab_textures(false);
      current = sheet_tab_textures(true);
      return;
  }
}

void put(int32_t x, int32_t y, int32_t texture) {
  gps.set_cursor(y, x);
  gps.set_tile_texture(texture);
}

}  // namespace

void tabs::add_tab(const std::string &label) { labels.push_back(label); }

widget *tabs::current_page() const {
  // Null when the index is past the pages, which can happen because clear_children() keeps
  // `current_tab`.
  return current_tab < children.size() ? children[size_t(current_tab)].get() : nullptr;
}

bool tabs::tab_enabled(uint64_t i) const {
  // A label with no page yet counts as enabled.
  if (i >= children.size() || !children[size_t(i)]) return true;
  return (children[size_t(i)]->flags & WIDGET_FLAG_ACTIVE) != 0;
}

void tabs::clear_children() {
  container::clear_children();
  labels.clear();
}

void tabs::arrange() {
  // This first pass settles rect.x1 and rect.x2, which the wrapping below measures against.
  widget::arrange();

  tab_rows.clear();
  if (!labels.empty()) {
    int32_t x = rect.x1;
    uint64_t first = 0;
    for (uint64_t i = 0; i < labels.size(); ++i) {
      const int32_t n = int32_t(labels[size_t(i)].size());
      // A tab must end left of x2.
      if (x + n + 3 >= rect.x2) {
        tab_rows.push_back({first, i > 0 ? i - 1 : 0});
        x = rect.x1;
        first = i;
      }
      // With x1 = 0 and x2 = 20, two labels of 6 characters take columns 0-9 and 10-19; a third
      // would end at 29, so it starts a new row.
      x += n + 4;
    }
    tab_rows.push_back({first, labels.size() - 1});
  }

  // Rows stack upwards from rect.y1, two lines each, so each extra row adds 2: one row gives 1,
  // three give 5. The arrange that follows applies the new offset to the rectangle.
  offset_top = 2 * int32_t(tab_rows.size()) - 1;
  widget::arrange();

  // Only the row's place in the vector changes; its label range goes with it, so tab indexes stay
  // valid although the rows may no longer be in label order.
  for (size_t r = tab_rows.size(); r-- > 0;) {
    if (current_tab >= tab_rows[r].first && current_tab <= tab_rows[r].second) {
      std::swap(tab_rows[r], tab_rows[0]);
      break;
    }
  }

  for (const auto &page : children)
    if (page) page->set_shown(false);
  if (widget *page = current_page()) {
    page->set_anchor(13);
    page->offset_top = 3;
    page->offset_left = 1;
    page->offset_bottom = -2;
    page->set_shown(true);
  }

  widget::arrange();
  // Iterating a copy keeps the loop valid, and the pages alive, should a child's arrange change
  // `children`.
  const auto pass = children;
  for (const auto &child : pass)
    if (child) child->arrange();
  if (widget *page = current_page()) page->arrange();
}

void tabs::render(uint32_t tick) {
  // The plain widget render is called, not the container's, so that pages are not drawn here; the
  // current one follows at the end.
  widget::render(tick);
  const int32_t *normal = nullptr;
  const int32_t *current = nullptr;
  tab_textures(style, normal, current);
  const bool graphics = screenst::graphics_mode();

  for (size_t r = 0; r < tab_rows.size(); ++r) {
    const int32_t upper = rect.y1 - 2 * int32_t(r);
    const int32_t lower = upper + 1;
    int32_t x = rect.x1;
    // The test against labels.size() matters when labels were cleared after the last arrange,
    // since `tab_rows` still holds the old ranges.
    for (uint64_t i = tab_rows[r].first; i <= tab_rows[r].second && i < labels.size(); ++i) {
      const std::string &label = labels[size_t(i)];
      const int32_t n = int32_t(label.size());
      const bool is_current = i == current_tab;
      const int32_t *set = is_current ? current : normal;
      for (int32_t row = 0; row < 2; ++row) {
        const int32_t y = row == 0 ? upper : lower;
        // Tile sets are stored by column, two rows each: two left columns, one middle column
        // repeated under each letter, two right columns. A label of 5 characters makes a tab 9
        // wide.
        put(x, y, set[0 * 2 + row]);
        put(x + 1, y, set[1 * 2 + row]);
        for (int32_t k = 0; k < n; ++k) put(x + 2 + k, y, set[2 * 2 + row]);
        put(x + n + 2, y, set[3 * 2 + row]);
        put(x + n + 3, y, set[4 * 2 + row]);
      }
      const bool enabled = tab_enabled(i);
      // With graphics the label is printed twice, its upper half on the upper line and its lower
      // half on the lower, so the letters straddle both. Without graphics it takes the lower line
      // only.
      if (graphics) {
        if (enabled && !is_current) {
          const uint8_t *white = gps.palette[15];
          gps.set_fg_rgb(white[0], white[1], white[2]);
        } else {
          gps.set_fg_rgb(70, 44, 0);
        }
        // Exactly black, so that the tab shows through around the letters.
        gps.set_bg_rgb(0, 0, 0);
        // The top grid draws no half glyphs while the front-end font is in
        // use; the main grid, over the tab's tiles, does.
        const bool basic_font = (enabler.flags.load() & ENABLER_FLAG_BASIC_FONT) != 0;
        gps.set_cursor(upper, x + 2);
        if (basic_font)
          gps.print_string_flagged(label, 0, SCREEN_FLAG_UPPER_HALF);
        else
          gps.print_string_top(label, 0, SCREEN_FLAG_UPPER_HALF);
        gps.set_cursor(lower, x + 2);
        if (basic_font)
          gps.print_string_flagged(label, 0, SCREEN_FLAG_LOWER_HALF);
        else
          gps.print_string_top(label, 0, SCREEN_FLAG_LOWER_HALF);
      } else {
        if (!enabled)
          gps.set_color(0, 0, true);
        else
          gps.set_color(7, 0, is_current);
        gps.set_cursor(lower, x + 2);
        gps.print_string(label);
      }
      x += n + 4;
    }
  }

  if (widget *page = current_page()) page->render(tick);
}

void tabs::feed(ui_key_set &keys) {
  // The page is fed before the tab keys are tested, so tabs nested in it can use up CHANGETAB
  // first.
  widget::feed(keys);
  if (widget *page = current_page()) page->feed(keys);

  if (!labels.empty()) {
    if (keys.count(interface_key::CHANGETAB) && !children.empty()) {
      // Forward wraps round (page 2 of 0-2 goes to 3 % 3 = 0), while SEC_CHANGETAB stops at 0.
      // With a single page nothing changes and the key is left for others.
      const uint64_t next = (current_tab + 1) % children.size();
      if (next != current_tab) {
        current_tab = next;
        arrange();
        keys.erase(interface_key::CHANGETAB);
      }
    }
    if (keys.count(interface_key::SEC_CHANGETAB) && current_tab > 0) {
      --current_tab;
      arrange();
      keys.erase(interface_key::SEC_CHANGETAB);
    }
  }

  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return;
  const int32_t mx = gps.mouse_column;
  const int32_t my = gps.mouse_row;
  for (size_t r = 0; r < tab_rows.size(); ++r) {
    const int32_t upper = rect.y1 - 2 * int32_t(r);
    int32_t x = rect.x1;
    for (uint64_t i = tab_rows[r].first; i <= tab_rows[r].second && i < labels.size(); ++i) {
      const int32_t n = int32_t(labels[size_t(i)].size());
      const bool hit = (my == upper || my == upper + 1) && mx >= x && mx <= x + n + 3;
      x += n + 4;
      // A click on a disabled tab, or on the current one, switches nothing and stays pending.
      if (!hit || !tab_enabled(i)) continue;
      if (i != current_tab) {
        current_tab = i;
        arrange();
        enabler.mouse_left_click = false;
      }
      return;
    }
  }
}

}  // namespace widgets
