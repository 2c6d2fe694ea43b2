// The widget base: layout against the parent, input, logic, drawing and the
// shared tooltip of the top screen.
#include "ui/widget.h"

#include <algorithm>
#include <utility>

#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "ui/interface_art.h"
#include "ui/keybinding_display.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/text_widgets.h"
#include "ui/viewscreen.h"

namespace widgets {

// Places a rectangle against its parent, runs callback lists for input, logic and drawing, and
// shows a tooltip shared through the top screen. A left click inside the rectangle or a matching
// bound key leads from feed to activate, and the input is consumed only when a callback answers
// true. While drawing, the mouse cell decides whether the tooltip opens or closes. Anchors,
// offsets and minimum sizes are plain data until arrange turns them into rect, so set them first
// and arrange afterwards.
widget::widget() : tooltip(std::string()) {}

widget::~widget() {
  // The shared tooltip keeps the widget that last opened it as its parent; it
  // must not be left pointing here.
  if (auto tip = opened_tooltip_.lock()) {
    // Another widget may be using the shared tooltip by now, so it is switched off only if this
    // one still counts it as open.
    if (tooltip_open) tip->flags &= ~WIDGET_FLAG_ACTIVE;
    // The parent is compared first because a widget that opened the tooltip later has put itself
    // there.
    if (tip->parent == this) tip->parent = nullptr;
  }
  tooltip_open = false;
}

void widget::get_rect(interface_rectst &out) { out = rect; }

static bool mouse_cell_in(const interface_rectst &r) {
  return r.contains(gps.mouse_column, gps.mouse_row);
}

void widget::feed(ui_key_set &keys) {
  crash_context_guard phase(crash_phase::widget_input, this);
  // A callback may append to this list and reallocate it, so the loop indexes, rereads the size
  // and calls a copy. A callback added meanwhile still runs in this pass.
  for (size_t i = 0; i < feed_callbacks.size(); ++i) {
    feed_callback fn = feed_callbacks[i];
    if (fn) fn(keys, *this);
  }

  if (enabler.mouse_in_grid && enabler.mouse_left_click && is_visible() && mouse_cell_in(rect)) {
    // Clearing the click keeps widgets fed later from acting on it too; an activation that answers
    // false leaves it for them.
    if (activate()) enabler.mouse_left_click = false;
  }

  if ((flags & WIDGET_FLAG_HOTKEYS) && !bound_keys.empty() && !keys.empty()) {
    // One buffer reused across calls; taken out while in use in case an
    // activation feeds another widget.
    static thread_local std::vector<int32_t> shared_hits;
    std::vector<int32_t> hits = std::move(shared_hits);
    hits.clear();
    auto a = bound_keys.begin();
    auto b = keys.begin();
    // Merge walk that relies on both sets iterating in ascending order. With bound keys 3, 7, 9
    // and input 1, 7 it skips 1, then 3, and records 7.
    while (a != bound_keys.end() && b != keys.end()) {
      if (*a < *b) {
        ++a;
      } else if (*b < *a) {
        ++b;
      } else {
        hits.push_back(*a);
        ++a;
        ++b;
      }
    }
    // Several matching keys still cause one activation, and they are erased only when it answers
    // true.
    if (!hits.empty() && activate()) {
      for (int32_t k : hits) keys.erase(k);
    }
    // Handing the buffer back keeps its capacity for the next call.
    shared_hits = std::move(hits);
  }
}

void widget::logic() {
  crash_context_guard phase(crash_phase::widget_logic, this);
  for (size_t i = 0; i < logic_callbacks.size(); ++i) {
    logic_callback fn = logic_callbacks[i];
    if (fn) fn(*this);
  }
}

void widget::render(uint32_t tick) {
  crash_context_guard phase(crash_phase::widget_render, this);
  for (size_t i = 0; i < render_callbacks.size(); ++i) {
    render_callback fn = render_callbacks[i];
    if (fn) fn(*this, tick);
  }

  // With the mouse off the grid neither branch below runs, so an open tooltip stays as it is.
  if (!enabler.mouse_in_grid) return;
  if (is_visible() && mouse_cell_in(rect)) {
    // A callback replaces the shared tooltip altogether, and tooltip_position is then ignored. It
    // runs on every render with the mouse over the widget.
    if (auto *fn = std::get_if<tooltip_callback>(&tooltip)) {
      if (*fn) (*fn)();
    } else if (tooltip_position != TOOLTIP_NONE) {
      open_tooltip();
    }
  } else if (tooltip_open) {
    close_tooltip();
  }
}

// Only deactivates the tooltip; it remains a child of its screen, ready for the next open_tooltip.
void widget::close_tooltip() {
  if (auto tip = opened_tooltip_.lock()) {
    tip->flags &= ~WIDGET_FLAG_ACTIVE;
    tip->tooltip_position = TOOLTIP_NONE;
  }
  tooltip_open = false;
}

// Runs on each render while hovered, so it must be repeatable: named children are found again and
// every setting is written anew. The tooltip variant must hold a string, which render has checked.
void widget::open_tooltip() {
  tooltip_open = true;
  container &top = get_top_screen()->widget_container;
  auto tip = top.add_child_named<container>("Tooltip");
  if (!tip) return;
  opened_tooltip_ = tip;
  const std::string &tip_text = std::get<std::string>(tooltip);

  // The top screen's container owns the tooltip, but its parent is this widget so that arrange
  // measures from this rectangle.
  tip->parent = this;
  tip->flags |= WIDGET_FLAG_ACTIVE;
  tip->min_width = 26;
  // One row per 24 characters plus three: 50 characters give 50 / 24 + 3 = 5 rows.
  tip->min_height = int32_t(tip_text.size() / 24 + 3);
  tip->tooltip_position = tooltip_position;

  if (auto bg = tip->add_child_named<nineslice>("Background", dialog_border_textures()))
    bg->set_anchor(13);
  if (auto label = tip->add_child_named<text_multiline>("Text")) {
    label->set_text(tip_text);
    label->fg = 7;
    label->bg = 0;
    label->bright = 1;
    label->set_alignment(9);
    label->offset_left = 1;
    label->offset_top = 1;
  }
  if (auto hotkeys = tip->add_child_named<columns_container>("Hotkeys")) {
    // The entries below are unnamed and so always new; without clearing, each render would add
    // another set.
    hotkeys->clear_children();
    hotkeys->set_anchor(2);
    hotkeys->offset_bottom = -2;
    hotkeys->offset_left = 1;
    for (int32_t key : bound_keys) {
      auto entry = hotkeys->add_child<columns_container>();
      entry->add_child<text>("Hotkey: ");
      entry->add_child<keybinding_display>(key);
      entry->arrange();
    }
  }

  tip->flags &= ~WIDGET_FLAG_SCREEN_ANCHORED;
  // Offsets an earlier tooltip of this screen set are not carried over.
  tip->offset_left = tip->offset_right = tip->offset_top = tip->offset_bottom = 0;
  // On a 120-column grid a widget starting at column 61 or later has its tooltip shifted left.
  const bool right_half = rect.x1 > init.grid_columns / 2;
  switch (tooltip_position) {
    case TOOLTIP_SCREEN_TOP_RIGHT:
      tip->set_anchor(1);
      // On a 120-column grid this gives x1 = 97 and x2 = 120, less than the minimum width of 26,
      // so arrange moves x1 to 95.
      tip->offset_left = -23;
      tip->offset_bottom = 17;
      tip->flags |= WIDGET_FLAG_SCREEN_ANCHORED;
      break;
    case TOOLTIP_ABOVE:
      tip->set_anchor(0);
      tip->offset_top = -tip->min_height - 1;
      if (right_half) tip->offset_left = -28;
      break;
    case TOOLTIP_BELOW:
      tip->set_anchor(2);
      tip->offset_top = 1;
      if (right_half) tip->offset_left = -28;
      break;
    default:
      break;
  }
  tip->set_shown(true);
  // Must come last, since it reads the anchors, offsets and flags set above.
  tip->arrange();
}

void widget::arrange() {
  interface_rectst ref;
  if (flags & WIDGET_FLAG_SCREEN_ANCHORED) {
    ref = {0, 0, init.grid_columns, init.grid_rows};
  } else if (parent) {
    parent->get_rect(ref);
  } else {
    get_top_screen()->get_rect(ref);
  }
  // The extent is the difference of the edges, so an anchor of 1 lands exactly on x2. With edges
  // 10 and 30, an anchor of 0.5 gives 20.
  const float w = float(ref.x2 - ref.x1);
  const float h = float(ref.y2 - ref.y1);
  rect.x1 = int32_t(anchor_left * w + float(ref.x1) + float(offset_left));
  rect.x2 = int32_t(anchor_right * w + float(ref.x1) + float(offset_right));
  rect.y1 = int32_t(anchor_top * h + float(ref.y1) + float(offset_top));
  rect.y2 = int32_t(anchor_bottom * h + float(ref.y1) + float(offset_bottom));

  // A widget that is too narrow grows leftwards only if both anchors lie past the middle; at
  // exactly 0.5 it grows to the right.
  if (rect.width() < min_width) {
    if (anchor_left > 0.5f && anchor_right > 0.5f)
      rect.x1 = rect.x2 - min_width + 1;
    else
      rect.x2 = rect.x1 + min_width - 1;
  }
  if (rect.height() < min_height) {
    if (anchor_top > 0.5f && anchor_bottom > 0.5f)
      rect.y1 = rect.y2 - min_height + 1;
    else
      rect.y2 = rect.y1 + min_height - 1;
  }
}

void widget::remove_child(widget *) {}
void widget::clear_children() {}

void widget::set_anchor(int32_t preset) {
  // top, bottom, left, right
  static const float fractions[18][4] = {
      {0, 0, 0, 0},       {0, 0, 1, 1},     {1, 1, 0, 0},       {1, 1, 1, 1},
      {.5f, .5f, .5f, .5f}, {0, 0, .5f, .5f}, {1, 1, .5f, .5f},   {.5f, .5f, 0, 0},
      {.5f, .5f, 1, 1},   {0, 0, 0, 1},     {1, 1, 0, 1},       {0, 1, 0, 0},
      {0, 1, 1, 1},       {0, 1, 0, 1},     {0, 1, 0, .5f},     {0, 1, .5f, 1},
      {0, .5f, 0, 1},     {.5f, 1, 0, 1},
  };
  // Keeps the index inside the table; the anchors stay as they were.
  if (preset < 0 || preset > 17) return;
  anchor_top = fractions[preset][0];
  anchor_bottom = fractions[preset][1];
  anchor_left = fractions[preset][2];
  anchor_right = fractions[preset][3];
}

void widget::set_alignment(int32_t preset) {
  if (preset < 0 || preset > 17) return;
  // Presets 5 to 8 centre on the size the widget had before this call.
  const int32_t old_width = rect.width();
  const int32_t old_height = rect.height();
  set_anchor(preset);
  // Offsets set earlier are lost, so a caller sets its own after this call, as open_tooltip does
  // for its label.
  offset_left = offset_right = offset_top = offset_bottom = 0;
  switch (preset) {
    case 4: {
      // Arranging with zero offsets first collapses the rectangle to its minimum size, which is
      // then centred: a minimum width of 10 gives offsets -5 and 5.
      arrange();
      const int32_t w = std::max(rect.width(), min_width);
      const int32_t h = std::max(rect.height(), min_height);
      offset_left = -w / 2;
      offset_right = w / 2;
      offset_top = -h / 2;
      offset_bottom = h / 2;
      break;
    }
    case 5:
    case 6:
      offset_left = -old_width / 2;
      offset_right = old_width / 2;
      break;
    case 7:
    case 8:
      offset_top = -old_height / 2;
      offset_bottom = old_height / 2;
      break;
    case 9:
    case 10:
      min_width = 0;
      break;
    case 11:
    case 12:
      min_height = 0;
      break;
    case 13:
      min_width = 0;
      min_height = 0;
      break;
    case 15:
      offset_left = 1;
      break;
    case 17:
      offset_top = 1;
      break;
    default:
      break;
  }
}

// The value overwrites the children's own state, so a child hidden separately is shown again along
// with its container.
bool widget::set_shown(bool shown) {
  const bool old = (flags & WIDGET_FLAG_SHOWN) != 0;
  if (shown)
    flags |= WIDGET_FLAG_SHOWN;
  else
    flags &= ~WIDGET_FLAG_SHOWN;
  if (container *c = as_container())
    for (const auto &child : c->children)
      if (child) child->set_shown(shown);
  return old;
}

bool widget::set_hotkeys_enabled(bool enabled, bool recursive) {
  const bool old = (flags & WIDGET_FLAG_HOTKEYS) != 0;
  if (enabled)
    flags |= WIDGET_FLAG_HOTKEYS;
  else
    flags &= ~WIDGET_FLAG_HOTKEYS;
  if (recursive)
    if (container *c = as_container())
      for (const auto &child : c->children)
        if (child) child->set_hotkeys_enabled(enabled, true);
  return old;
}

bool widget::activate() {
  // A callback may add callbacks (a warning shown from an OK button), so the
  // list is walked as it stood.
  const std::vector<activation_callback> callbacks = activation_callbacks;
  bool any = false;
  for (const auto &fn : callbacks)
    if (fn && fn(*this)) any = true;
  return any;
}

void widget::set_custom_render(std::function<void(widget &)> fn) {
  // The wrapper drops the tick so that fn fits the common render list.
  render_callbacks.push_back([fn = std::move(fn)](widget &w, uint32_t) { fn(w); });
}

}  // namespace widgets
