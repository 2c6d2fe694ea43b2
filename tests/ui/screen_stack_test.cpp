/*
 * Checks the chain of screens that hangs from gview.view: where a new screen is linked in, which
 * screens go when one asks to close, and how often a frame runs a screen's widgets. The fixture
 * starts each screen test with an empty chain, open_screen adds to its top, and stack_from_bottom
 * reads the chain back while testing the parent links. The announcement test at the end needs no
 * chain and hands its own reports and timer to end_announcements.
 */
#include <vector>

#include "app/sim_thread.h"
#include "input/interface_key_ids.h"
#include "keepstead/report.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/screen_announcements.h"

namespace {

using screen_stack = ui_fixture;

// The stack from the bottom up, checking every link on the way.
std::vector<viewscreenst *> stack_from_bottom() {
  std::vector<viewscreenst *> out;
  // The root view is the parent of the lowest screen but is left out of the result, so an empty
  // stack gives an empty vector.
  viewscreenst *below = &gview.view;
  for (viewscreenst *s = gview.view.child; s; s = s->child) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(s->parent, below);
    out.push_back(s);
    below = s;
  }
  return out;
}

TEST_F(screen_stack, placement_kinds) {
  probe_screenst *a = open_screen();
  probe_screenst *b = open_screen();
  ASSERT_EQ(stack_from_bottom(), (std::vector<viewscreenst *>{a, b}));

  struct placement_case {
    int32_t kind;
    viewscreenst *relative;
    std::vector<int> expected_order;  // positions of a, b and the new screen (2)
  };
  // Index 2 stands for the new screen, so {0, 2, 1} reads a, new, b from the bottom up. A null
  // relative screen or an unknown kind such as 7 puts the new screen on top.
  const placement_case cases[] = {
      {VIEWSCREEN_BELOW, a, {2, 0, 1}},      // below the bottom screen: the new bottom
      {VIEWSCREEN_BELOW, b, {0, 2, 1}},
      {VIEWSCREEN_ABOVE, a, {0, 2, 1}},
      {VIEWSCREEN_ABOVE, b, {0, 1, 2}},      // above the top: on top
      {VIEWSCREEN_BELOW, nullptr, {0, 1, 2}},
      {VIEWSCREEN_ABOVE, nullptr, {0, 1, 2}},
      {VIEWSCREEN_ON_TOP, a, {0, 1, 2}},     // the relative screen is ignored
      {7, a, {0, 1, 2}},
      {VIEWSCREEN_AT_BOTTOM, b, {2, 0, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    auto *n = new probe_screenst;
    // Read again for each case, since each add raises the level by 2 and nothing here lowers it.
    const int16_t redraw = gps.redraw_level;
    add_viewscreen(n, c.kind, c.relative);
    EXPECT_EQ(gps.redraw_level, redraw + 2);
    viewscreenst *by_id[3] = {a, b, n};
    std::vector<viewscreenst *> expected;
    for (int id : c.expected_order) expected.push_back(by_id[id]);
    EXPECT_EQ(stack_from_bottom(), expected);
    // Unlinking must come before the delete, and must join a and b again. The next case counts on
    // that pair, so the check after it is fatal.
    unlink_viewscreen(n);
    delete n;
    ASSERT_EQ(stack_from_bottom(), (std::vector<viewscreenst *>{a, b}));
  }
}

// With no screen open the root view itself counts as the top, and adding at the bottom works
// without a relative screen.
TEST_F(screen_stack, at_bottom_of_empty_stack_and_top_of_empty_stack) {
  EXPECT_EQ(get_top_screen(), &gview.view);
  auto *s = new probe_screenst;
  add_viewscreen(s, VIEWSCREEN_AT_BOTTOM, nullptr);
  EXPECT_EQ(stack_from_bottom(), std::vector<viewscreenst *>{s});
  EXPECT_EQ(get_top_screen(), s);
  EXPECT_EQ(s->child, nullptr);
}

TEST_F(screen_stack, state_3_deletes_every_screen_above_the_bottom_one) {
  int deleted = 0;
  probe_screenst *bottom = open_screen(&deleted);
  open_screen(&deleted);
  probe_screenst *top = open_screen(&deleted);
  top->state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
  int on_delete_calls = 0;
  // The callback captures nothing, so it reaches the local count through a static pointer, which
  // is set anew on each run.
  static int *counter = nullptr;
  counter = &on_delete_calls;
  viewscreenst *new_top = remove_closed_screens([] { ++*counter; });
  // Of the three screens the upper two go, with one callback for each. The bottom one becomes the
  // top, is refreshed once and stays in the running state.
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(on_delete_calls, 2);
  EXPECT_EQ(new_top, bottom);
  EXPECT_EQ(stack_from_bottom(), std::vector<viewscreenst *>{bottom});
  EXPECT_EQ(bottom->refreshes, 1);
  EXPECT_EQ(bottom->state, VIEWSCREEN_RUNNING);
}

// The request spares the bottom screen even when that screen makes it, yet the refresh still
// happens.
TEST_F(screen_stack, bottom_screen_asking_state_3_deletes_nothing) {
  int deleted = 0;
  probe_screenst *bottom = open_screen(&deleted);
  bottom->state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
  EXPECT_EQ(remove_closed_screens(), bottom);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(bottom->refreshes, 1);
}

TEST_F(screen_stack, state_2_removes_only_the_top_and_refreshes_the_new_top) {
  int deleted = 0;
  probe_screenst *bottom = open_screen(&deleted);
  probe_screenst *top = open_screen(&deleted);
  top->state = VIEWSCREEN_REMOVE;
  EXPECT_EQ(remove_closed_screens(), bottom);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(bottom->refreshes, 1);
  EXPECT_EQ(bottom->child, nullptr);

  // A running top is left alone.
  EXPECT_EQ(remove_closed_screens(), bottom);
  EXPECT_EQ(deleted, 1);
}

// Refreshing sets a floor of 3 for the redraw level and never lowers it: 0 becomes 3, while 5
// stays 5.
TEST_F(screen_stack, refresh_raises_redraw_to_full) {
  probe_screenst *s = open_screen();
  gps.redraw_level = 0;
  s->refresh();
  EXPECT_EQ(gps.redraw_level, 3);
  gps.redraw_level = 5;
  s->refresh();
  EXPECT_EQ(gps.redraw_level, 5);
}

TEST_F(screen_stack, container_covers_the_interface_columns) {
  init.grid_columns = 200;
  init.max_interface_percentage = 60;  // wanted width 120: 80 columns spare
  probe_screenst *s = open_screen();
  s->widget_container.arrange();
  interface_rectst r;
  s->widget_container.get_rect(r);
  // Half of the 80 spare columns lie to the left, so the container starts at column 40 and its
  // last column is 40 + 120 - 1 = 159.
  EXPECT_EQ(r.x1, 40);
  EXPECT_EQ(r.x2, 159);
  EXPECT_EQ(r.y1, 0);
  EXPECT_EQ(r.y2, init.grid_rows);
}

// A screen of the kind play screens are: it does its own work and then calls
// the base operations.
struct chaining_screen : probe_screenst {
  void feed(ui_key_set &keys) override { viewscreenst::feed(keys); }
  void logic() override { viewscreenst::logic(); }
  void render(uint32_t tick) override { viewscreenst::render(tick); }
};

// Both kinds of screen must give the same counts. A count of 2 for the chaining screen would mean
// its widgets ran once through its own overrides and once more elsewhere in the frame.
TEST_F(screen_stack, widgets_are_fed_updated_and_drawn_once_a_frame) {
  scoped_screen grid(120, 50);
  for (bool chaining : {false, true}) {
    SCOPED_TRACE(chaining ? "screen calls the base" : "base screen");
    viewscreenst *s = chaining ? new chaining_screen() : new probe_screenst();
    add_viewscreen(s, VIEWSCREEN_ON_TOP, nullptr);
    int feeds = 0, logics = 0, renders = 0, activations = 0;
    auto w = s->widget_container.add_child<widgets::widget>();
    w->add_feed_callback([&](ui_key_set &, widgets::widget &) { ++feeds; });
    w->add_logic_callback([&](widgets::widget &) { ++logics; });
    w->set_custom_render([&](widgets::widget &) { ++renders; });
    // Declines the key, so it stays in the set for the screen.
    w->bound_keys = {interface_key::SELECT};
    w->add_activation_callback([&](widgets::widget &) {
      ++activations;
      return false;
    });

    queue_keys({interface_key::SELECT});
    EXPECT_FALSE(run_frame_step());
    run_render_step();
    EXPECT_EQ(logics, 1);
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(renders, 1);

    // The callbacks hold references to counters that live for one pass of the loop, so the screen
    // is closed before the pass ends.
    s->state = VIEWSCREEN_REMOVE;
    run_frame_step();
    // A key left in the queue would reach the next pass and upset its counts of one.
    enabler.input->pending_key_events.clear();
  }
}

}  // namespace

namespace {

TEST(screen_announcements, opening_a_screen_ends_every_announcement) {
  reportst a, b;
  a.duration = 100;
  b.duration = 7;
  int32_t timer = 55;
  // Null entries in the list are skipped, and the timer is passed by reference so that the call
  // can zero it.
  end_announcements({&a, nullptr, &b}, timer);
  EXPECT_EQ(a.duration, 0);
  EXPECT_EQ(b.duration, 0);
  EXPECT_EQ(timer, 0);
}

}  // namespace
