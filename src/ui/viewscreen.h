#pragma once
// Screens and the screen stack: `viewscreenst`, the base of every screen, with
// its widget container, and the doubly linked stack hanging below the root
// screen of `gview` (ui/interface.h). Only the top (deepest) screen runs, takes
// input and is drawn; the frame step removes screens that set their state.

#include <cstdint>

#include "ui/abstract_interface.h"
#include "ui/widget.h"

// Values of `viewscreenst::state`.
enum : int8_t {
  VIEWSCREEN_RUNNING = 0,
  VIEWSCREEN_QUIT = 1,          // end the program
  VIEWSCREEN_REMOVE = 2,        // remove this screen
  VIEWSCREEN_REMOVE_ABOVE_BOTTOM = 3,  // remove every screen above the bottom one
};

// Placement kinds of add_viewscreen.
enum : int32_t {
  VIEWSCREEN_BELOW = 0,   // directly below the relative screen
  VIEWSCREEN_ABOVE = 1,   // directly above it
  VIEWSCREEN_ON_TOP = 2,  // on top (every other value too)
  VIEWSCREEN_AT_BOTTOM = 3,
};

class viewscreenst : public abstract_interfacest {
 public:
  // Every screen constructor runs this first: an empty container anchored to
  // fill the screen, unlinked, running, a redraw of at least 3, and the frame
  // rate counter put back at column 40, one row above the bottom.
  viewscreenst();
  ~viewscreenst() override;
  viewscreenst(const viewscreenst &) = delete;
  viewscreenst &operator=(const viewscreenst &) = delete;

  // {left interface column, 0, right interface column, grid rows}.
  void get_rect(interface_rectst &out) override;
  // The base does nothing in these three: the frame step feeds and updates the
  // widget container and the render step draws it, once each per frame.
  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  virtual void unused_operation_5() {}
  virtual void remove_child(widgets::widget *child);
  virtual void clear_children();
  virtual void unused_operation_8() {}
  // Called when the screen becomes the top again: full redraw, and every
  // element of the screen object's two layer lists is drawn again.
  virtual void refresh();

  viewscreenst *child = nullptr;   // the screen above; null for the top screen
  viewscreenst *parent = nullptr;  // the screen below; the root for the bottom one
  int8_t state = VIEWSCREEN_RUNNING;
  uint8_t second_byte = 0;  // cleared at construction; not used by the stack
  widgets::container widget_container;

 protected:
  struct root_tag {};
  // The root screen of gview: built during static initialisation, so it must
  // not touch the screen object, which may not exist yet.
  explicit viewscreenst(root_tag);

  friend struct interfacest;

 private:
  void init_container();
};

// Links a new screen into the stack (placement kinds above) and raises the
// redraw level by 2. In keepstead mode it also ends the announcements shown.
void add_viewscreen(viewscreenst *screen, int32_t placement, viewscreenst *relative);

// The main play screens' part of a return to them: each of the nine map
// viewport layer buffers that exists is cleared and marked to be drawn, the
// first one first, then the ninth down to the second.
void clear_viewport_layer_buffers();

// The deepest screen below the root, or the root itself when none is open.
viewscreenst *get_top_screen();

// The centred interface columns, as get_rect uses them.
void get_interface_columns(int32_t ignored, int32_t &left, int32_t &right);

// Unlinks a screen from the stack (its parent's child becomes its child and
// its child's parent its parent) without deleting it.
void unlink_viewscreen(viewscreenst *screen);

// The removals the frame step performs for a top screen in state 2 or 3: the
// screens go, the new top is refreshed. `on_delete` runs before each screen is
// deleted (the keepstead interface's pending-update flags). Returns the new top.
viewscreenst *remove_closed_screens(void (*on_delete)() = nullptr);
