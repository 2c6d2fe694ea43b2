// The screen base and the screen stack below gview's root screen.
#include "ui/viewscreen.h"

#include "core/init.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "ui/interface.h"
#include "ui/modals.h"
#include "ui/screen_announcements.h"

viewscreenst::viewscreenst() {
  init_container();
  gps.request_redraw(3);
  gps.fps_column = 40;
  gps.fps_rows_from_bottom = 1;
}

viewscreenst::viewscreenst(root_tag) { init_container(); }

void viewscreenst::init_container() {
  widget_container.set_anchor(13);
  widget_container.parent = this;
  // The frame step runs the top screen's container logic on the simulation
  // thread first thing each frame: warnings raised on other threads are shown
  // from there.
  widget_container.add_logic_callback([](widgets::widget &) { take_handed_modals(); });
}

viewscreenst::~viewscreenst() = default;

void viewscreenst::get_rect(interface_rectst &out) {
  int32_t left = 0;
  int32_t right = 0;
  get_content_column_range(left, right);
  out = {left, 0, right, init.grid_rows};
}

// The frame and render steps drive the container themselves (fed before the
// screen, drawn after it). Forwarding from here as well would run every widget
// twice a frame and fire a bound key whose activation declines it twice, so the
// screen's own operations leave the container alone; a derived screen may still
// call them.
void viewscreenst::feed(ui_key_set &) {}
void viewscreenst::logic() {}
void viewscreenst::render(uint32_t) {}
void viewscreenst::remove_child(widgets::widget *child) { widget_container.remove_child(child); }
void viewscreenst::clear_children() { widget_container.clear_children(); }

void viewscreenst::refresh() {
  gps.request_redraw(3);
  for (map_layer_bufferst *b : gps.map_layer_buffers)
    if (b) b->flags &= ~uint8_t(1);
  for (world_layer_bufferst *b : gps.world_layer_buffers)
    if (b) b->flags &= ~uint8_t(1);
}

void clear_viewport_layer_buffers() {
  auto clear_one = [](map_layer_bufferst *buffer) {
    if (!buffer) return;
    buffer->clear();
    buffer->flags |= uint8_t(1);
  };
  clear_one(gps.map_layer_buffer[0]);
  for (int slot = MAP_LAYER_BUFFER_SLOTS - 1; slot >= 1; --slot) clear_one(gps.map_layer_buffer[slot]);
}

viewscreenst *get_top_screen() {
  viewscreenst *s = &gview.view;
  while (s->child) s = s->child;
  return s;
}

void get_interface_columns(int32_t, int32_t &left, int32_t &right) {
  get_content_column_range(left, right);
}

static void link_on_top(viewscreenst *screen) {
  viewscreenst *top = get_top_screen();
  top->child = screen;
  screen->parent = top;
  screen->child = nullptr;
}

void add_viewscreen(viewscreenst *screen, int32_t placement, viewscreenst *relative) {
  if (!screen) return;
  gps.redraw_level = int16_t(gps.redraw_level + 2);
  viewscreenst &root = gview.view;
  if (placement == VIEWSCREEN_AT_BOTTOM) {
    viewscreenst *old_bottom = root.child;
    screen->child = old_bottom;
    screen->parent = &root;
    if (old_bottom) old_bottom->parent = screen;
    root.child = screen;
  } else if (placement == VIEWSCREEN_BELOW && relative) {
    viewscreenst *below = relative->parent;
    screen->child = relative;
    screen->parent = below;
    if (below) below->child = screen;
    relative->parent = screen;
  } else if (placement == VIEWSCREEN_ABOVE && relative) {
    viewscreenst *above = relative->child;
    screen->child = above;
    screen->parent = relative;
    if (above) above->parent = screen;
    relative->child = screen;
  } else {
    link_on_top(screen);
  }
  if (gamemode == GAMEMODE_KEEPSTEAD) end_shown_announcements();
}

void unlink_viewscreen(viewscreenst *screen) {
  if (screen->parent) screen->parent->child = screen->child;
  if (screen->child) screen->child->parent = screen->parent;
  screen->parent = nullptr;
  screen->child = nullptr;
}

viewscreenst *remove_closed_screens(void (*on_delete)()) {
  viewscreenst *root = &gview.view;
  viewscreenst *top = get_top_screen();
  if (top == root) return root;
  if (top->state == VIEWSCREEN_REMOVE) {
    if (on_delete) on_delete();
    unlink_viewscreen(top);
    delete top;
  } else if (top->state == VIEWSCREEN_REMOVE_ABOVE_BOTTOM) {
    // The bottom screen survives; a bottom screen asking this deletes nothing.
    while (top->parent != root) {
      viewscreenst *below = top->parent;
      if (on_delete) on_delete();
      unlink_viewscreen(top);
      delete top;
      top = below;
    }
  } else {
    return top;
  }
  viewscreenst *new_top = get_top_screen();
  new_top->refresh();
  return new_top;
}
