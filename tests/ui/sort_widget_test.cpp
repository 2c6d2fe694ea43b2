// The sort header: what clicks do to its owner's sort keys, which clicks it
// takes, and the mark it draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enabler.h"
#include "input/enabler_input.h"
#include "keepstead/labor_kitchen.h"
#include "render/support/screen_fixture.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/sort_widget.h"

namespace {

using header = widgets::sort_widget<labor_kitchen_interfacest>;

// Each test gets a fresh kitchen as the owner of the header. The header writes sort keys,
// directions and the rebuild request into it, and the tests read them back from there.
class sort_header : public ui_fixture {
 protected:
  void SetUp() override {
    ui_fixture::SetUp();
    saved_modifiers_ = enabler.input->modifier_state;
  }
  void TearDown() override {
    enabler.input->modifier_state = saved_modifiers_;
    ui_fixture::TearDown();
  }

  // A header of that name for the kitchen, on row 2 from column 10.
  std::unique_ptr<header> make_header(const std::string &name) {
    // Orders by ascending count, which lets a test recognise this comparator after the header has
    // passed it on.
    auto h = std::make_unique<header>(&kitchen, [](const labor_kitchen_row &a, const labor_kitchen_row &b) {
      return a.second.count < b.second.count;
    });
    h->name = name;
    h->parent = &parent;
    h->offset_left = 10;
    h->offset_top = 2;
    h->offset_right = 13;
    h->offset_bottom = 2;
    h->arrange();
    return h;
  }

  void set_keys(std::initializer_list<const char *> names) {
    kitchen.sort_list.clear();
    // These entries carry no comparator, so one found in the list later must have come from the
    // header.
    for (const char *n : names) kitchen.sort_list.push_back({nullptr, n});
  }

  std::vector<std::string> key_names() const {
    std::vector<std::string> names;
    for (const auto &key : kitchen.sort_list) names.push_back(key.name);
    return names;
  }

  void click(header &h, uint8_t modifiers) {
    // The value 0 is a plain click, 1 is shift and 2 is ctrl.
    enabler.input->modifier_state = modifiers;
    // Cleared first, so that a request seen afterwards belongs to this click.
    kitchen.rebuild_requested = 0;
    click_at(h.rect.x1 + 1, h.rect.y1);
    ui_key_set keys;
    h.feed(keys);
  }

  labor_kitchen_interfacest kitchen;
  fixed_parent parent{{0, 0, 40, 10}};

 private:
  uint8_t saved_modifiers_ = 0;
};

using names = std::vector<std::string>;

// A key that was not in use starts in its stored direction, false here. Each further plain click
// flips it, to true and then back to false, while the list stays at one entry.
TEST_F(sort_header, PlainClicksMakeTheKeyTheOnlyOneAndReverseIt) {
  auto h = make_header("Name");
  set_keys({"Job"});
  click(*h, 0);
  EXPECT_EQ(key_names(), names{"Name"});
  EXPECT_FALSE(kitchen.sort_directions["Name"]);
  EXPECT_EQ(kitchen.rebuild_requested & 1, 1);
  EXPECT_FALSE(enabler.mouse_left_click);  // used up
  click(*h, 0);
  EXPECT_EQ(key_names(), names{"Name"});
  EXPECT_TRUE(kitchen.sort_directions["Name"]);
  click(*h, 0);
  EXPECT_FALSE(kitchen.sort_directions["Name"]);
  // The header hands its own comparator to the key.
  ASSERT_TRUE(kitchen.sort_list[0].comparator);
  labor_kitchen_row few, many;
  few.second.count = 1;
  many.second.count = 9;
  EXPECT_TRUE(kitchen.sort_list[0].comparator(few, many));
}

// The first shift click appends the name behind Job and leaves its direction alone. The second
// appends the name again and flips the direction. Directions are stored by name, so both entries
// share one.
TEST_F(sort_header, ShiftClicksAddTheKeyOrReverseItInPlace) {
  auto h = make_header("Name");
  set_keys({"Job"});
  click(*h, 1);
  EXPECT_EQ(key_names(), (names{"Job", "Name"}));
  EXPECT_FALSE(kitchen.sort_directions["Name"]);
  click(*h, 1);
  EXPECT_EQ(key_names(), (names{"Job", "Name", "Name"}));
  EXPECT_TRUE(kitchen.sort_directions["Name"]);
}

// A name can stand in the list more than once, so a ctrl click has to remove both entries here and
// not just the first. The direction outlives them: the plain click that follows finds the key out
// of use and takes the stored true without flipping it.
TEST_F(sort_header, CtrlClickDropsEveryEntryOfTheKeyAndRemembersItsDirection) {
  auto h = make_header("Name");
  set_keys({"Name", "Job", "Name"});
  kitchen.sort_directions["Name"] = true;
  click(*h, 2);
  EXPECT_EQ(key_names(), names{"Job"});
  EXPECT_EQ(kitchen.rebuild_requested & 1, 1);
  EXPECT_TRUE(kitchen.sort_directions["Name"]);
  click(*h, 0);  // back in use, in the remembered direction
  EXPECT_EQ(key_names(), names{"Name"});
  EXPECT_TRUE(kitchen.sort_directions["Name"]);
}

// A click the header does not take must stay pending for other widgets, and the sort list must not
// change.
TEST_F(sort_header, LeavesClicksItDoesNotTake) {
  auto h = make_header("Name");
  set_keys({"Job"});
  struct miss_case {
    const char *name;
    bool pending;
    int32_t column;
    bool shown;
  };
  const miss_case cases[] = {
      {"outside", true, 30, true},
      {"hidden", true, 11, false},
      {"no click", false, 11, true},
  };
  for (const miss_case &c : cases) {
    SCOPED_TRACE(c.name);
    h->set_shown(c.shown);
    set_mouse(c.column, 2);
    // Set by hand instead of through click_at, because one case needs the pointer over the header
    // with no click waiting.
    enabler.mouse_left_click = c.pending;
    ui_key_set keys;
    h->feed(keys);
    EXPECT_EQ(key_names(), names{"Job"});
    EXPECT_EQ(enabler.mouse_left_click, c.pending);
    // All cases share one header, so it is shown again before the next.
    h->set_shown(true);
  }
}

TEST_F(sort_header, DrawsItsMarkAndLabel) {
  scoped_screen screen(40, 10);
  auto h = make_header("Name");
  set_keys({});
  h->render(0);
  // The kitchen is new and had no direction for this name, so drawing alone has created the entry.
  EXPECT_EQ(kitchen.sort_directions.count("Name"), 1u);  // looked up with insertion
  EXPECT_EQ(seen_row(2, 10, 3), " v ");
  EXPECT_EQ(scoped_screen::cell(11, 2).fg[0], 8);  // dark grey: palette 0 bright

  set_keys({"Name"});
  // The mark shows two things: its shape follows the direction, v for false and ^ for true, and
  // its colour tells whether the key is in the sort list.
  kitchen.sort_directions["Name"] = true;
  h->render(0);
  EXPECT_EQ(seen_row(2, 10, 3), " ^ ");
  EXPECT_EQ(scoped_screen::cell(11, 2).fg[0], 15);  // white

  h->show_label = true;
  // Ten columns leave room for the three cells of the mark and the four letters after it. The
  // layout is worked out again before drawing.
  h->min_width = 4 + 6;
  h->arrange();
  h->render(0);
  EXPECT_EQ(seen_row(2, 10, 7), " ^ Name");
}

TEST_F(sort_header, WithoutAnOwnerDrawsNothing) {
  scoped_screen screen(40, 10);
  header h(nullptr, nullptr);
  h.name = "Name";
  h.parent = &parent;
  h.arrange();
  int tooltip_calls = 0;
  h.tooltip = widgets::widget::tooltip_callback([&tooltip_calls] { ++tooltip_calls; });
  // Blank cells hold the character 0, so the four zero characters expected below prove that
  // nothing was drawn over them.
  blank_grids();
  // The pointer rests on the header, where a tooltip could be asked for; without an owner the
  // callback must not run.
  set_mouse(h.rect.x1, h.rect.y1);
  h.render(0);
  EXPECT_EQ(seen_row(0, 0, 4), std::string(4, '\0'));
  EXPECT_EQ(tooltip_calls, 0);
}

}  // namespace
