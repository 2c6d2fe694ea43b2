/*
 * Checks tooltips, the warning and yes/no boxes, and how those boxes behave across whole frames.
 * Tooltip tests set the mouse and render a widget, then look up the shared "Tooltip" child of the
 * open screen, since opening and closing both happen during rendering. Box tests raise a modal and
 * feed keys to the screen's container, and check which keys are left and which callbacks ran. The
 * last group goes through the real frame and render steps and reads the text grid, including for
 * boxes raised on another thread, which appear at the next frame.
 */
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sim_thread.h"
#include "input/interface_key_ids.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/layout.h"
#include "ui/modals.h"
#include "ui/text_widgets.h"
#include "ui/widget.h"

namespace {

using widgets::container;
using widgets::widget;

using tooltip = ui_fixture;

// Null when the screen has no such child, which is how the tests tell that no tooltip was ever
// built.
std::shared_ptr<container> tooltip_of(viewscreenst &s) {
  return std::dynamic_pointer_cast<container>(s.widget_container.get_child("Tooltip"));
}

TEST_F(tooltip, opens_while_hovered_and_closes_after) {
  // Puts the middle column at 100, so a widget starting at 110 has its tooltip pulled left.
  init.grid_columns = 200;
  probe_screenst *s = open_screen();
  // Kept out of the screen's container, whose arranging would move it.
  auto w = std::make_shared<widget>();
  w->tooltip = std::string(100, 'x');
  w->tooltip_position = widgets::TOOLTIP_ABOVE;
  w->bound_keys = {interface_key::SELECT};
  w->rect = {110, 20, 130, 22};  // right half of the grid

  set_mouse(115, 21);
  w->render(0);
  auto tip = tooltip_of(*s);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(w->tooltip_open);
  // The tooltip is a child of the screen's container, yet its parent is the hovered widget, so its
  // offsets count from that widget.
  EXPECT_EQ(tip->parent, w.get());
  EXPECT_EQ(tip->min_height, 7);  // 100 / 24 + 3
  EXPECT_EQ(tip->offset_left, -28);
  // One more than the minimum height of 7, which lifts the tooltip above the widget.
  EXPECT_EQ(tip->offset_top, -8);
  EXPECT_TRUE(tip->flags & widgets::WIDGET_FLAG_ACTIVE);
  auto hotkeys = std::dynamic_pointer_cast<container>(tip->get_child("Hotkeys"));
  ASSERT_NE(hotkeys, nullptr);
  // One line for the single bound key.
  EXPECT_EQ(hotkeys->children.size(), 1u);

  // Drawing it again while hovered does not pile up hotkey lines.
  w->render(0);
  EXPECT_EQ(hotkeys->children.size(), 1u);

  set_mouse(0, 0);
  // Moving the mouse changes nothing by itself; the next render of the widget notices it and hides
  // the tooltip.
  w->render(0);
  EXPECT_FALSE(w->tooltip_open);
  EXPECT_FALSE(tip->flags & widgets::WIDGET_FLAG_ACTIVE);
  // The tooltip object is kept for reuse, hidden and with its position reset.
  EXPECT_EQ(tip->tooltip_position, widgets::TOOLTIP_NONE);
}

TEST_F(tooltip, none_opens_while_the_mouse_is_off_the_grid) {
  probe_screenst *s = open_screen();
  auto w = std::make_shared<widget>();
  w->tooltip = std::string("tip");
  w->tooltip_position = widgets::TOOLTIP_BELOW;
  w->rect = {10, 10, 20, 12};
  // The coordinates lie inside the widget, 15 in 10 to 20 and 11 in 10 to 12, so just the off-grid
  // flag can keep the tooltip shut.
  set_mouse(15, 11, false);
  w->render(0);
  EXPECT_FALSE(w->tooltip_open);
  EXPECT_EQ(tooltip_of(*s), nullptr);
}

// A widget that starts right of the middle column has its tooltip pulled left.
TEST_F(tooltip, moves_left_only_from_past_the_middle_column) {
  init.grid_columns = 200;
  probe_screenst *s = open_screen();
  struct casest {
    int32_t x1;
    int32_t offset_left;
  };
  for (auto position : {widgets::TOOLTIP_ABOVE, widgets::TOOLTIP_BELOW}) {
    // The middle column is 200 / 2 = 100 and counts as not past it. The order matters too: 99 in
    // the second position comes right after 101 in the first, so a leftover -28 would fail there.
    for (casest c : {casest{99, 0}, {100, 0}, {101, -28}}) {
      auto w = std::make_shared<widget>();
      w->tooltip = std::string("tip");
      w->tooltip_position = position;
      w->rect = {c.x1, 20, c.x1 + 5, 22};
      set_mouse(c.x1 + 1, 21);
      w->render(0);
      auto tip = tooltip_of(*s);
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->offset_left, c.offset_left) << "x1 " << c.x1 << ", position " << position;
    }
  }
}

TEST_F(tooltip, text_tooltip_without_position_and_callback_tooltip) {
  probe_screenst *s = open_screen();
  auto w = s->widget_container.add_child<widget>();
  w->rect = {0, 0, 5, 5};
  w->tooltip = std::string("hello");
  set_mouse(1, 1);
  // The text is set but no position, and that alone keeps the tooltip from being built.
  w->render(0);
  EXPECT_EQ(tooltip_of(*s), nullptr);

  int calls = 0;
  // A callback takes the place of the text and runs at each render while hovered, so two renders
  // make two calls.
  w->tooltip = widget::tooltip_callback([&] { ++calls; });
  w->render(0);
  w->render(0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(tooltip_of(*s), nullptr);
}

TEST_F(tooltip, never_points_at_a_freed_widget) {
  probe_screenst *s = open_screen();
  auto w = s->widget_container.add_child<widget>();
  w->tooltip = std::string("tip");
  w->tooltip_position = widgets::TOOLTIP_BELOW;
  w->rect = {0, 0, 5, 5};
  set_mouse(1, 1);
  w->render(0);
  auto tip = tooltip_of(*s);
  ASSERT_NE(tip, nullptr);

  // The container and w share ownership, so the widget dies only once both have let go. Its end
  // must clear the tooltip's raw parent pointer.
  s->widget_container.remove_child(w.get());
  w.reset();
  EXPECT_EQ(tip->parent, nullptr);
  EXPECT_FALSE(tip->flags & widgets::WIDGET_FLAG_ACTIVE);
  // Would read freed memory if the parent pointer were still set.
  tip->arrange();  // against the top screen now

  // The same after the tooltip was already hidden again.
  auto v = s->widget_container.add_child<widget>();
  v->tooltip = std::string("tip");
  v->tooltip_position = widgets::TOOLTIP_BELOW;
  v->rect = {0, 0, 5, 5};
  v->render(0);
  set_mouse(50, 40);
  v->render(0);
  // Hiding keeps the parent pointer, so the widget's end must clear it for a hidden tooltip as
  // well.
  EXPECT_EQ(tip->parent, v.get());
  s->widget_container.remove_child(v.get());
  v.reset();
  EXPECT_EQ(tip->parent, nullptr);
}

using modals = ui_fixture;

// Null when the child is missing or is not a container, so callers check the result before using
// it.
std::shared_ptr<container> child_container(container &c, const char *name) {
  return std::dynamic_pointer_cast<container>(c.get_child(name));
}

// Presses keys on the screen's container as the frame step does.
ui_key_set press(viewscreenst &s, ui_key_set keys) {
  s.widget_container.feed(keys);
  return keys;
}

TEST_F(modals, warnings_stack_until_ok_answers_them_all) {
  probe_screenst *s = open_screen();
  std::vector<std::string> closed;
  auto box = warning_modal_ok("first", [&] { closed.push_back("first"); });
  // A second warning does not open a second box: it joins the one already up, and the same pointer
  // comes back.
  auto again = warning_modal_ok("second", [&] { closed.push_back("second"); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, again);
  EXPECT_EQ(s->widget_container.get_child("Warning Modal"), box);
  EXPECT_GE(box->width(), 60);
  EXPECT_GE(box->height(), 20);

  auto scroll = std::dynamic_pointer_cast<widgets::scroll_rows>(box->get_child("Warning Text Scroll"));
  ASSERT_NE(scroll, nullptr);
  // One row for each warning, in the order they were raised.
  ASSERT_EQ(scroll->children.size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<widgets::text_multiline>(scroll->children[0])->value, "first");
  EXPECT_EQ(std::dynamic_pointer_cast<widgets::text_multiline>(scroll->children[1])->value, "second");

  auto ok = child_container(*box, "OK Button");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->bound_keys, (std::set<int32_t>{interface_key::MENU_CONFIRM, interface_key::SELECT,
                                               interface_key::LEAVESCREEN}));
  // LEAVESCREEN is bound to OK and used up, while CURSOR_UP is bound to nothing here and passes
  // through.
  EXPECT_EQ(press(*s, {interface_key::LEAVESCREEN, interface_key::CURSOR_UP}),
            ui_key_set{interface_key::CURSOR_UP});
  EXPECT_FALSE(box->flags & widgets::WIDGET_FLAG_ACTIVE);
  // The box itself stays in the container, so its rows must go or the next warning would show the
  // old ones.
  EXPECT_TRUE(scroll->children.empty());
  EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));

  // A later warning's OK runs only its own on-close; an empty one is skipped.
  closed.clear();
  warning_modal_ok("third", nullptr);
  EXPECT_TRUE(box->flags & widgets::WIDGET_FLAG_ACTIVE);
  press(*s, {interface_key::SELECT});
  EXPECT_TRUE(closed.empty());

  // A hidden box takes no keys.
  EXPECT_EQ(press(*s, {interface_key::SELECT}), ui_key_set{interface_key::SELECT});
}

TEST_F(modals, confirmation_answers) {
  probe_screenst *s = open_screen();
  struct answer_case {
    int32_t key;
    const char *expected;
  };
  const answer_case cases[] = {
      {interface_key::SELECT, "yes"},
      {interface_key::MENU_CONFIRM, "yes"},
      {interface_key::LEAVESCREEN, "no"},
  };
  // -1 means not measured yet; the first pass stores the width and the later ones compare with it.
  int32_t first_width = -1;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<std::string> answers;
    // The callbacks refer to this pass's own answers vector, so the reused box must drop those of
    // the pass before, whose vector is gone.
    auto box = confirm_modal_yesno(
        "Really?", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->flags & widgets::WIDGET_FLAG_ACTIVE);
    // Reusing the box does not make it grow.
    if (first_width < 0) first_width = box->width();
    EXPECT_EQ(box->width(), first_width);
    EXPECT_TRUE(press(*s, {c.key}).empty());
    EXPECT_EQ(answers, std::vector<std::string>{c.expected});
    EXPECT_FALSE(box->flags & widgets::WIDGET_FLAG_ACTIVE);
  }
  // Empty callbacks are skipped.
  confirm_modal_yesno("Again?", nullptr, nullptr);
  EXPECT_TRUE(press(*s, {interface_key::LEAVESCREEN}).empty());
}

TEST_F(modals, confirmation_height_follows_the_text) {
  init.grid_columns = 100;
  init.grid_rows = 60;
  probe_screenst *s = open_screen();
  // One unbroken run of 300 characters, far wider than the box's text on a 100-column grid, so it
  // has to wrap.
  auto box = confirm_modal_yesno(std::string(300, 'x'), nullptr, nullptr);
  auto label = std::dynamic_pointer_cast<widgets::text_multiline>(box->get_child("Warning Text"));
  ASSERT_NE(label, nullptr);
  EXPECT_GE(box->min_height, label->min_height + 5);
  EXPECT_GE(box->height(), label->min_height + 5);
  // Proves that the text did wrap; the height checks above would also hold for a label of a single
  // row.
  EXPECT_GT(label->min_height, 1);
  (void)s;
}

TEST_F(modals, modal_lives_on_the_screen_that_was_on_top) {
  probe_screenst *bottom = open_screen();
  warning_modal_ok("on bottom", nullptr);
  // Opened after the warning, so this screen is now on top, but the box must not follow it.
  probe_screenst *top = open_screen();
  EXPECT_NE(bottom->widget_container.get_child("Warning Modal"), nullptr);
  EXPECT_EQ(top->widget_container.get_child("Warning Modal"), nullptr);
}

// The checks below drive the real frame and render steps and read what the
// classic ASCII screen shows.
class modal_frames : public ui_fixture {
 protected:
  // The key queue is global, so keys left by a test that stopped early would reach the next test's
  // first frame.
  void TearDown() override {
    enabler.input->pending_key_events.clear();
    ui_fixture::TearDown();
  }
  // One frame with the keys, then a fresh drawing of it.
  static void frame(std::initializer_list<int32_t> keys) {
    // An empty list queues nothing, so frame({}) just runs a step and redraws. The grids are
    // blanked between the two steps, so text found afterwards was drawn by this frame and is not
    // left from an earlier one.
    if (keys.size() > 0) queue_keys(keys);
    run_frame_step();
    blank_grids();
    run_render_step();
  }
};

TEST_F(modal_frames, two_warnings_are_two_rows_and_one_leavescreen_answers_both) {
  scoped_screen grid(120, 50);
  open_screen();
  int first_closed = 0, second_closed = 0;
  warning_modal_ok("first warning", [&] { ++first_closed; });
  warning_modal_ok("second warning", [&] { ++second_closed; });
  frame({});
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // An assertion and not an expectation, because the row and column comparisons below mean nothing
  // unless both texts were found.
  ASSERT_TRUE(find_seen("first warning", x1, y1));
  ASSERT_TRUE(find_seen("second warning", x2, y2));
  EXPECT_EQ(x2, x1);
  EXPECT_EQ(y2, y1 + 1);
  EXPECT_TRUE(shows("OK"));

  frame({interface_key::LEAVESCREEN});
  EXPECT_FALSE(shows("first warning"));
  EXPECT_FALSE(shows("second warning"));
  EXPECT_FALSE(shows("OK"));
  EXPECT_EQ(first_closed, 1);
  EXPECT_EQ(second_closed, 1);

  // The next warning starts empty, and its OK runs only its own on-close.
  int third_closed = 0;
  warning_modal_ok("third warning", [&] { ++third_closed; });
  frame({});
  EXPECT_TRUE(shows("third warning"));
  EXPECT_FALSE(shows("first warning"));
  frame({interface_key::SELECT});
  EXPECT_EQ(third_closed, 1);
  // The sum would be above 2 if the third OK had run an earlier callback again.
  EXPECT_EQ(first_closed + second_closed, 2);

  // A warning raised while answering another one is shown, not swept away.
  warning_modal_ok("fourth warning", [] { warning_modal_ok("raised on close", nullptr); });
  warning_modal_ok("fifth warning", nullptr);
  // Answers the fourth and fifth together. The fourth's callback raises a new warning while that
  // is going on, so clearing the old rows must not take the new one with it.
  frame({interface_key::SELECT});
  EXPECT_TRUE(shows("raised on close"));
  EXPECT_FALSE(shows("fifth warning"));
}

TEST_F(modal_frames, a_later_yes_answers_only_the_question_on_show) {
  scoped_screen grid(120, 50);
  open_screen();
  std::vector<std::string> actions;
  confirm_modal_yesno(
      "Dig here?", [&] { actions.push_back("dig"); }, [&] { actions.push_back("no dig"); });
  // The key is handled in the frame step, before the drawing, so the question is already gone from
  // this frame's screen.
  frame({interface_key::SELECT});
  EXPECT_EQ(actions, std::vector<std::string>{"dig"});
  EXPECT_FALSE(shows("Dig here?"));

  // The second question replaces the first one's answers on the shared buttons.
  confirm_modal_yesno(
      "Build here?", [&] { actions.push_back("build"); }, [&] { actions.push_back("no build"); });
  frame({});
  EXPECT_TRUE(shows("Build here?"));
  EXPECT_TRUE(shows("Yes"));
  EXPECT_TRUE(shows("No"));
  frame({interface_key::SELECT});
  // A second "dig" here would mean that the shared Yes button had kept its first callback.
  EXPECT_EQ(actions, (std::vector<std::string>{"dig", "build"}));

  confirm_modal_yesno(
      "Leave?", [&] { actions.push_back("leave"); }, [&] { actions.push_back("stay"); });
  frame({interface_key::LEAVESCREEN});
  EXPECT_EQ(actions, (std::vector<std::string>{"dig", "build", "stay"}));
  EXPECT_FALSE(shows("Leave?"));
}

TEST_F(modal_frames, raised_on_another_thread_is_shown_by_the_next_frame) {
  scoped_screen grid(120, 50);
  probe_screenst *s = open_screen();
  int closed = 0;
  // Starts out non-null, so the null found after the join must have come from the call itself.
  std::shared_ptr<container> from_worker = std::make_shared<container>();
  std::thread worker([&] { from_worker = warning_modal_ok("raised elsewhere", [&] { ++closed; }); });
  // Joining first lets the checks below read the captured variables without a lock.
  worker.join();
  // Nothing was built on the worker's side.
  EXPECT_EQ(from_worker, nullptr);
  EXPECT_EQ(s->widget_container.get_child("Warning Modal"), nullptr);

  // A warning raised here meanwhile comes after the one handed over.
  warning_modal_ok("raised here", nullptr);
  // The frame step runs on the test's own thread, and that is where the handed-over warning
  // becomes a row.
  frame({});
  int32_t x = 0, y_elsewhere = 0, y_here = 0;
  ASSERT_TRUE(find_seen("raised elsewhere", x, y_elsewhere));
  ASSERT_TRUE(find_seen("raised here", x, y_here));
  EXPECT_EQ(y_here, y_elsewhere + 1);

  // One key answers both rows; the worker's callback runs here, long after its thread has ended.
  frame({interface_key::SELECT});
  EXPECT_EQ(closed, 1);

  bool answered = false;
  std::thread asker([&] { confirm_modal_yesno("Asked elsewhere?", [&] { answered = true; }, nullptr); });
  asker.join();
  // Reads the grid of the last frame, so the question cannot show before another frame has run.
  EXPECT_FALSE(shows("Asked elsewhere?"));
  frame({});
  EXPECT_TRUE(shows("Asked elsewhere?"));
  frame({interface_key::SELECT});
  EXPECT_TRUE(answered);
}

}  // namespace
