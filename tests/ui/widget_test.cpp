/*
 * Exercises the widget tree from three sides: turning anchors, offsets and minimum sizes into
 * rectangles, passing clicks and keys to activation callbacks, and keeping a container's child
 * list. Rectangles include both edges, so 0 to 99 spans 100 cells. Input state lives outside the
 * widgets: a pending click sits in the global enabler and keys in a set the caller passes to
 * feed(), and a widget that takes either one removes it. Many checks therefore look at what is
 * left over as well as at the callback counts. The tests on hidden widgets matter because feed,
 * logic and render skip them while arrange does not.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/interface_key_ids.h"
#include "support/ui_fixture.h"
#include "ui/layout.h"
#include "ui/text_widgets.h"
#include "ui/widget.h"

namespace {

using widgets::container;
using widgets::widget;

using widget_layout = ui_fixture;

TEST_F(widget_layout, anchor_presets_against_parent) {
  struct layout_case {
    interface_rectst parent;
    int32_t preset;
    int32_t min_width;
    int32_t min_height;
    interface_rectst expected;
  };
  const layout_case cases[] = {
      {{10, 5, 50, 20}, 13, 0, 0, {10, 5, 50, 20}},
      {{0, 0, 99, 99}, 14, 0, 0, {0, 0, 49, 99}},   // left half
      {{0, 0, 99, 99}, 15, 0, 0, {50, 0, 99, 99}},  // right half
      {{0, 0, 99, 99}, 16, 0, 0, {0, 0, 99, 49}},   // top half
      {{0, 0, 99, 99}, 17, 0, 0, {0, 50, 99, 99}},  // bottom half
      {{0, 0, 99, 99}, 3, 10, 1, {90, 99, 99, 99}}, // bottom-right grows left
      {{0, 0, 99, 99}, 2, 10, 1, {0, 99, 9, 99}},   // bottom-left grows right
      {{0, 0, 99, 99}, 4, 10, 4, {49, 49, 58, 52}}, // centre grows right and down
  };
  // With inclusive edges the halves of 0 to 99 are 0 to 49 and 50 to 99, and a width of 10 held at
  // the right edge starts at 99 - 10 + 1 = 90.
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << c.preset);
    fixed_parent p(c.parent);
    widget w;
    w.parent = &p;
    // Aligned before the minimum size is set, so growing to the minimum is left to arrange(). That
    // is why the centred case runs from 49 to 58 instead of straddling the middle; the next test
    // sets the size first and gets offsets on both sides.
    w.set_alignment(c.preset);
    w.min_width = c.min_width;
    w.min_height = c.min_height;
    w.arrange();
    EXPECT_EQ(w.rect.x1, c.expected.x1);
    EXPECT_EQ(w.rect.y1, c.expected.y1);
    EXPECT_EQ(w.rect.x2, c.expected.x2);
    EXPECT_EQ(w.rect.y2, c.expected.y2);
  }
}

// With the minimum size known beforehand, set_alignment() puts half of it on each side of the
// centre: 30 / 2 gives -15 and 15.
TEST_F(widget_layout, centred_alignment_offsets_from_minimum_size) {
  fixed_parent p({0, 0, 99, 99});
  widget w;
  w.parent = &p;
  w.min_width = 30;
  w.min_height = 9;
  w.set_alignment(4);
  EXPECT_EQ(w.offset_left, -15);
  EXPECT_EQ(w.offset_right, 15);
  // Integer division drops the odd cell: 9 / 2 is 4, so the vertical offsets span 8, not 9.
  EXPECT_EQ(w.offset_top, -4);
  EXPECT_EQ(w.offset_bottom, 4);
  // Aligning again does not feed the offsets back into the size.
  w.set_alignment(4);
  EXPECT_EQ(w.offset_left, -15);
  EXPECT_EQ(w.offset_right, 15);
}

TEST_F(widget_layout, unknown_preset_changes_nothing_and_null_parent_means_top_screen) {
  widget w;
  w.set_anchor(13);
  // Both 18 and -1 are outside the known presets, so the right and bottom anchors of 1.0 from
  // preset 13 must survive them.
  w.set_anchor(18);
  w.set_anchor(-1);
  EXPECT_EQ(w.anchor_right, 1.0f);
  EXPECT_EQ(w.anchor_bottom, 1.0f);

  // 60 per cent of 200 columns is 120, and centring leaves (200 - 120) / 2 = 40 on the left, hence
  // 40 to 159.
  init.grid_columns = 200;
  init.max_interface_percentage = 60;
  open_screen();
  w.arrange();
  EXPECT_EQ(w.rect.x1, 40);
  EXPECT_EQ(w.rect.x2, 159);

  // The flag lifts the percentage limit: the same widget with the same anchors now runs from 0 to
  // the full column count of 200.
  w.flags |= widgets::WIDGET_FLAG_SCREEN_ANCHORED;
  w.arrange();
  EXPECT_EQ(w.rect.x1, 0);
  EXPECT_EQ(w.rect.x2, 200);
}

using widget_input = ui_fixture;

// Adds a child that counts its activations and answers as told; the answer decides whether the
// click is used up. The counter is captured by reference, so it must outlive any feeding of the
// container.
std::shared_ptr<widget> clickable(container &c, int &activations, bool answer = true) {
  auto w = c.add_child<widget>();
  w->add_activation_callback([&activations, answer](widget &) {
    ++activations;
    return answer;
  });
  return w;
}

TEST_F(widget_input, click_goes_to_first_visible_child_that_takes_it) {
  container c;
  int hidden_hits = 0, first_hits = 0, second_hits = 0;
  auto hidden = clickable(c, hidden_hits);
  auto first = clickable(c, first_hits);
  auto second = clickable(c, second_hits);
  // Set after adding, as each add arranges the container.
  for (auto *w : {hidden.get(), first.get(), second.get()}) w->rect = {0, 0, 10, 10};
  // The hidden child comes first and has the same rectangle as the others, so only the cleared
  // flag keeps it from getting the click.
  hidden->flags &= ~widgets::WIDGET_FLAG_SHOWN;

  click_at(5, 5);
  ui_key_set keys;
  c.feed(keys);
  EXPECT_EQ(hidden_hits, 0);
  EXPECT_EQ(first_hits, 1);
  EXPECT_EQ(second_hits, 0);
  // Taking the click clears the global flag, which is also what keeps the second child from seeing
  // it.
  EXPECT_FALSE(enabler.mouse_left_click);

  // A declined click stays pending for the next widget.
  first->activation_callbacks.clear();
  first->add_activation_callback([](widget &) { return false; });
  // (10, 10) is the far corner of the rectangle and still counts as inside; (11, 5) further down
  // is one cell past the edge.
  click_at(10, 10);
  c.feed(keys);
  EXPECT_EQ(second_hits, 1);

  // Outside the rectangle, or the mouse off the grid: nothing.
  click_at(11, 5);
  c.feed(keys);
  set_mouse(5, 5, false);
  c.feed(keys);
  EXPECT_EQ(second_hits, 1);
  // The click nobody took is still pending, so feeding alone does not discard it.
  EXPECT_TRUE(enabler.mouse_left_click);
}

// Fed directly, not through a container that would skip it, a hidden widget
// still lets a click inside its rectangle pass.
TEST_F(widget_input, a_hidden_widget_fed_a_click_directly_lets_it_pass) {
  widget w;
  int activations = 0;
  w.add_activation_callback([&](widget &) { ++activations; return true; });
  w.rect = {0, 0, 10, 10};
  w.set_shown(false);

  click_at(5, 5);
  ui_key_set keys;
  w.feed(keys);
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(enabler.mouse_left_click);

  // No new click is made here: the one passed over while hidden is still pending, and the widget
  // takes it once shown.
  w.set_shown(true);
  w.feed(keys);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(enabler.mouse_left_click);
}

// Two bound keys arriving in one feed give one activation, yet both are erased; the unbound
// MENU_CONFIRM is left for others.
TEST_F(widget_input, bound_keys_activate_once_and_are_erased_only_when_taken) {
  widget w;
  int activations = 0;
  bool answer = true;
  w.add_activation_callback([&](widget &) {
    ++activations;
    return answer;
  });
  w.bound_keys = {interface_key::SELECT, interface_key::LEAVESCREEN};

  ui_key_set keys = {interface_key::SELECT, interface_key::LEAVESCREEN, interface_key::MENU_CONFIRM};
  w.feed(keys);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(keys, ui_key_set{interface_key::MENU_CONFIRM});

  // The callback still runs when it declines, so the count rises to 2, but the key stays in the
  // set.
  answer = false;
  keys = {interface_key::SELECT};
  w.feed(keys);
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(keys, ui_key_set{interface_key::SELECT});

  // Hotkeys off: the key is not even offered.
  answer = true;
  w.set_hotkeys_enabled(false, false);
  w.feed(keys);
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(keys, ui_key_set{interface_key::SELECT});
}

// A null callback does no harm, and a true answer does not stop the later callbacks. The result is
// true although the last callback says false, so the last answer does not decide alone.
TEST_F(widget_input, every_activation_callback_runs) {
  widget w;
  std::vector<int> order;
  w.add_activation_callback([&](widget &) { order.push_back(1); return true; });
  w.add_activation_callback(nullptr);
  w.add_activation_callback([&](widget &) { order.push_back(2); return false; });
  EXPECT_TRUE(w.activate());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

using widget_container = ui_fixture;

// Feed visits children before their parent, so a child gets first pick of the input, while logic
// and render visit the parent first. The hidden child records nothing in any of the three.
TEST_F(widget_container, traversal_order) {
  container parent;
  std::vector<std::string> seen;
  auto record = [&seen](widget &w, const char *what) { seen.push_back(w.name + ":" + what); };
  auto attach = [&](widget &w) {
    w.add_feed_callback([&, record](ui_key_set &, widget &self) { record(self, "feed"); });
    w.add_logic_callback([&, record](widget &self) { record(self, "logic"); });
    w.set_custom_render([&, record](widget &self) { record(self, "render"); });
  };
  parent.name = "parent";
  attach(parent);
  auto a = parent.add_child_named<widget>("a");
  auto hidden = parent.add_child_named<widget>("hidden");
  auto b = parent.add_child_named<widget>("b");
  attach(*a);
  attach(*hidden);
  attach(*b);
  hidden->set_shown(false);
  int arranged = 0;
  // A hidden child is still arranged.
  struct counting : widget {
    int *count;
    explicit counting(int *c) : count(c) {}
    // Replaces the base arrange() outright, so the test counts calls and no rectangle is worked
    // out.
    void arrange() override { ++*count; }
  };
  auto hidden_counter = parent.add_child<counting>(&arranged);
  hidden_counter->set_shown(false);
  // Adding the child already arranged the container, so the count is reset to measure the explicit
  // pass alone.
  arranged = 0;
  parent.arrange();
  EXPECT_EQ(arranged, 1);

  ui_key_set keys;
  parent.feed(keys);
  parent.logic();
  parent.render(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:feed", "b:feed", "parent:feed", "parent:logic", "a:logic",
                                            "b:logic", "parent:render", "a:render", "b:render"}));
}

// Showing and hotkeys reach a panel's whole subtree: a hidden panel shown
// again shows every descendant (one hidden on its own included), and turning
// hotkeys off recursively silences the descendants' bound keys too.
TEST_F(widget_container, shown_and_hotkeys_reach_every_descendant) {
  container panel;
  auto child = panel.add_child<container>();
  auto grandchild = child->add_child<widget>();
  int taken = 0;
  grandchild->bound_keys = {interface_key::SELECT};
  grandchild->add_activation_callback([&](widget &) {
    ++taken;
    return true;
  });
  struct step {
    const char *what;
    std::function<bool()> op;
    bool old_bit;
    const char *shown;    // panel, child, grandchild: 1 set, 0 clear
    const char *hotkeys;
    bool key_taken;       // SELECT fed to the panel reaches the grandchild
  };
  // The steps run in order on one tree, and each starts from the state the previous one left;
  // reordering them changes the expected old bits.
  const step steps[] = {
      {"hide the panel", [&] { return panel.set_shown(false); }, true, "000", "111", false},
      {"show it again", [&] { return panel.set_shown(true); }, false, "111", "111", true},
      {"show the panel over a hidden child",
       [&] {
         // The panel itself is already shown, so the call returns true, yet it must still reach
         // down and show the child again.
         child->set_shown(false);
         return panel.set_shown(true);
       },
       true, "111", "111", true},
      {"panel hotkeys off alone", [&] { return panel.set_hotkeys_enabled(false, false); }, true, "111", "011", true},
      {"panel hotkeys off with its children", [&] { return panel.set_hotkeys_enabled(false, true); }, false, "111",
       "000", false},
      {"hotkeys back on with the children", [&] { return panel.set_hotkeys_enabled(true, true); }, false, "111",
       "111", true},
  };
  auto bits = [&](uint8_t flag) {
    std::string out;
    // The casts give the braced list a single element type, as the container and widget pointers
    // differ. The order panel, child, grandchild fixes what each digit means: "011" is the panel
    // off with both below it on.
    for (const widget *w : {static_cast<const widget *>(&panel), static_cast<const widget *>(child.get()),
                            static_cast<const widget *>(grandchild.get())})
      out += (w->flags & flag) ? '1' : '0';
    return out;
  };
  for (const step &st : steps) {
    SCOPED_TRACE(st.what);
    EXPECT_EQ(st.op(), st.old_bit);
    EXPECT_EQ(bits(widgets::WIDGET_FLAG_SHOWN), st.shown);
    EXPECT_EQ(bits(widgets::WIDGET_FLAG_HOTKEYS), st.hotkeys);
    // The counter runs on across the steps, so each step compares the difference.
    const int before = taken;
    ui_key_set keys = {interface_key::SELECT};
    panel.feed(keys);
    EXPECT_EQ(taken - before, st.key_taken ? 1 : 0);
    EXPECT_EQ(keys.empty(), st.key_taken);
  }
}

// A name already in use gives back the existing child if the type fits, and null if it does not;
// neither case adds an entry.
TEST_F(widget_container, add_child_named_reuses_or_refuses) {
  container c;
  auto first = c.add_child_named<container>("box");
  auto again = c.add_child_named<container>("box");
  EXPECT_EQ(first, again);
  EXPECT_EQ(c.children.size(), 1u);
  EXPECT_EQ(c.add_child_named<widgets::text>("box", "x"), nullptr);
  EXPECT_EQ(c.children.size(), 1u);
  EXPECT_EQ(first->parent, &c);
  EXPECT_EQ(first->name, "box");
}

TEST_F(widget_container, removal) {
  container c;
  auto named = c.add_child_named<widget>("named");
  auto u1 = c.add_child<widget>();
  auto twice = c.add_child<widget>();
  c.add_child(twice);
  auto u2 = c.add_child<widget>();

  // The child was added twice, and one removal must leave no entry of it and a null parent.
  c.remove_child(twice.get());
  EXPECT_EQ(c.children, (std::vector<std::shared_ptr<widget>>{named, u1, u2}));
  EXPECT_EQ(twice->parent, nullptr);

  // Unnamed children all share the empty name.
  c.remove_child_by_name("");
  // One call took both u1 and u2, so removal by name does not stop at the first match.
  EXPECT_EQ(c.children, (std::vector<std::shared_ptr<widget>>{named}));
  EXPECT_EQ(u1->parent, nullptr);

  c.remove_child_by_name("named");
  EXPECT_TRUE(c.children.empty());
  EXPECT_EQ(c.get_child("named"), nullptr);

  widget stranger;
  c.remove_child(&stranger);  // not a child: ignored
}

TEST_F(widget_container, find_widget_depth_first) {
  container root;
  auto left = root.add_child_named<container>("left");
  auto deep = left->add_child_named<widget>("target");
  auto later = root.add_child_named<widget>("target");
  // The nested widget wins over the root's own child of the same name because the search finishes
  // the left subtree before moving on.
  EXPECT_EQ(root.find_widget("target"), deep);
  EXPECT_EQ(left->find_widget("target"), deep);
  EXPECT_EQ(root.find_widget("missing"), nullptr);
  (void)later;
}

TEST_F(widget_container, children_kept_elsewhere_forget_a_freed_parent) {
  std::shared_ptr<widget> kept;
  std::shared_ptr<widget> removed;
  {
    auto c = std::make_shared<container>();
    kept = c->add_child_named<widget>("kept");
    removed = c->add_child<widget>();
    c->clear_children();
    EXPECT_EQ(removed->parent, nullptr);
    // Put back so that the container still holds it when the scope ends; its destruction, not
    // clear_children(), must then reset the parent pointer.
    c->add_child(kept);
    EXPECT_EQ(kept->parent, c.get());
  }
  EXPECT_EQ(kept->parent, nullptr);
  kept->arrange();  // against the top screen, not freed memory
}

TEST_F(widget_container, a_pass_walks_the_list_as_it_stood) {
  container c;
  int added_fed = 0;
  auto adder = c.add_child<widget>();
  adder->add_feed_callback([&](ui_key_set &, widget &) {
    auto late = c.add_child<widget>();
    late->add_feed_callback([&](ui_key_set &, widget &) { ++added_fed; });
    // The callback removes the widget it is running on, while the local pointer keeps that widget
    // alive. It also means the second pass adds nothing more, so exactly one late child is fed.
    c.remove_child(adder.get());
  });
  ui_key_set keys;
  c.feed(keys);
  EXPECT_EQ(added_fed, 0);
  c.feed(keys);
  EXPECT_EQ(added_fed, 1);
}

// The hidden row takes neither height nor spacing: the third row starts at 3 + 1 = 4 and the total
// is 3 + 1 + 2 = 6.
TEST_F(widget_container, rows_stack_visible_children) {
  widgets::rows_container rows;
  rows.spacing = 1;
  auto add_row = [&](int32_t h) {
    auto w = rows.add_child<widget>();
    w->min_height = h;
    return w;
  };
  auto r1 = add_row(3);
  auto hidden = add_row(1);
  auto r3 = add_row(2);
  hidden->set_shown(false);
  rows.arrange();
  EXPECT_EQ(r1->offset_top, 0);
  EXPECT_EQ(r3->offset_top, 4);
  EXPECT_EQ(rows.min_height, 6);
}

TEST_F(widget_container, scroll_rows_show_what_fits) {
  fixed_parent p({0, 0, 20, 9});
  widgets::scroll_rows rows;
  rows.parent = &p;
  // Stretches the list over the parent, whose rows 0 to 9 give it a height of 10 to fill.
  rows.set_anchor(13);
  std::vector<std::shared_ptr<widget>> all;
  for (int i = 0; i < 5; ++i) {
    auto w = rows.add_child<widget>();
    w->min_height = 3;
    all.push_back(w);
  }
  rows.arrange();
  EXPECT_EQ(rows.shown_count, 3);  // 9 < 10, a fourth would need 12
  EXPECT_TRUE(all[2]->flags & widgets::WIDGET_FLAG_SHOWN);
  EXPECT_FALSE(all[3]->flags & widgets::WIDGET_FLAG_SHOWN);

  // Scrolling works through the children's shown flags: rows before the first are hidden, and row
  // 3 moves up to offset 0.
  rows.first = 3;
  rows.arrange();
  EXPECT_FALSE(all[0]->flags & widgets::WIDGET_FLAG_SHOWN);
  EXPECT_TRUE(all[3]->flags & widgets::WIDGET_FLAG_SHOWN);
  EXPECT_EQ(all[3]->offset_top, 0);

  rows.first = 9;  // past the rows: back to the start
  rows.arrange();
  EXPECT_EQ(rows.first, 0);
}

}  // namespace
