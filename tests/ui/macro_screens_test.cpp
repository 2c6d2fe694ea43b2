// The macro load and save screens: the framed list and its paging, choosing,
// and naming a macro to save.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "core/support/services_fixtures.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/macro_screens.h"
#include "ui/textbox.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own macro store and active macro in a local input object, which the screens
// are built on. The roots are declared before the input, so they are set up first and destroyed
// after it.
class macro_screens : public ui_fixture {
 protected:
  // Stores count macros of a single SELECT step each. The two-digit numbers keep name order equal
  // to number order up to 99, so M07 sits at index 7 of a list sorted by name.
  void add_names(int32_t count, const std::string &prefix = "M") {
    for (int32_t i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i);
      input.macro_store[name] = {{interface_key::SELECT}};
    }
  }

  // Where the frame of a load screen was drawn: the cells with background 3.
  static int32_t frame_width(int32_t row) {
    // Counts matching cells over the whole row, so the result is the frame's width only while
    // nothing else in that row has the same background.
    int32_t width = 0;
    for (int32_t x = 0; x < gps.columns; ++x)
      if (scoped_screen::cell(x, row).bg[0] == 3) ++width;
    return width;
  }

  scratch_roots roots;
  enabler_inputst input;
};

TEST_F(macro_screens, without_macros_the_list_shows_one_row_in_a_twelve_column_frame) {
  scoped_screen screen(80, 25);
  input.active_macro = {{interface_key::CURSOR_UP}};
  auto *load = new MacroScreenLoad(input);
  add_viewscreen(load, VIEWSCREEN_ON_TOP, nullptr);
  load->render(0);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("No macros!", x, y));
  // The placeholder has 10 characters and the frame adds one column on each side. The row above
  // the text is the frame's top edge.
  EXPECT_EQ(frame_width(y - 1), 12);
  // The frame is centred with integer division and the text starts one cell inside it: 40 - 6 + 1
  // = 35 across, 12 - 1 + 1 = 12 down.
  EXPECT_EQ(x, 80 / 2 - 12 / 2 + 1);
  EXPECT_EQ(y, 25 / 2 - 3 / 2 + 1);

  // Choosing the placeholder row closes the screen but must leave the active macro as it was set
  // above.
  ui_key_set keys{interface_key::SELECT};
  load->feed(keys);
  EXPECT_EQ(load->state, VIEWSCREEN_REMOVE);
  EXPECT_EQ(input.active_macro, (key_macro{{interface_key::CURSOR_UP}}));
}

TEST_F(macro_screens, the_frame_fits_the_longest_name_and_choosing_copies_the_macro) {
  scoped_screen screen(80, 40);
  // Stored first but listed second, because the list is in name order. One step down from AA
  // therefore reaches this macro, and the differing keys show which of the two was copied.
  input.macro_store[std::string(30, 'L')] = {{interface_key::CURSOR_DOWN}};
  input.macro_store["AA"] = {{interface_key::SELECT}};
  MacroScreenLoad load(input);
  load.render(0);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("AA", x, y));
  EXPECT_EQ(frame_width(y - 1), 32);

  ui_key_set down{interface_key::STANDARDSCROLL_DOWN};
  load.feed(down);
  ui_key_set select{interface_key::SELECT};
  load.feed(select);
  EXPECT_EQ(input.active_macro, (key_macro{{interface_key::CURSOR_DOWN}}));
  EXPECT_EQ(load.state, VIEWSCREEN_REMOVE);
}

TEST_F(macro_screens, single_steps_wrap_and_page_steps_stop_at_the_ends) {
  add_names(25);
  MacroScreenLoad load(input);
  auto press = [&](int32_t key) {
    ui_key_set keys{key};
    load.feed(keys);
    return load.choices.selection;
  };
  // With 25 names the last index is 24. A page step that overshoots is cut to the end, as from 22
  // or 3, but one that starts on the end itself wraps, as the second page up from 0 does.
  EXPECT_EQ(press(interface_key::STANDARDSCROLL_UP), 24);
  load.choices.selection = 22;
  EXPECT_EQ(press(interface_key::STANDARDSCROLL_PAGEDOWN), 24);
  load.choices.selection = 3;
  EXPECT_EQ(press(interface_key::STANDARDSCROLL_PAGEUP), 0);
  EXPECT_EQ(press(interface_key::STANDARDSCROLL_PAGEUP), 24);
  EXPECT_EQ(press(interface_key::STANDARDSCROLL_DOWN), 0);
  // Called directly with the extreme distances, the move lands on the first or last entry and does
  // not wrap.
  load.choices.move_selection(INT32_MIN);
  EXPECT_EQ(load.choices.selection, 0);
  load.choices.move_selection(INT32_MAX);
  EXPECT_EQ(load.choices.selection, 24);

  ui_key_set options{interface_key::OPTIONS};
  load.feed(options);
  EXPECT_EQ(load.state, VIEWSCREEN_REMOVE);
}

TEST_F(macro_screens, the_list_scrolls_by_half_pages_and_ends_for_every_area_size) {
  macro_choice_listst list;
  for (int32_t i = 0; i < 30; ++i) list.add_entry("E" + std::to_string(i), "");
  // Offsets advance by half a page, here 5, so entry 12 gives 10. Near the end the offset is held
  // at 30 - 10 = 20, which keeps the last page full.
  list.selection = 12;
  EXPECT_EQ(list.scroll_offset(10), 10);
  list.selection = 28;
  EXPECT_EQ(list.scroll_offset(10), 20);

  // Areas of one row (half of which is no step), none or a negative height
  // still end, and a one-row area shows the selected row.
  for (int32_t rows : {1, 0, -1, -7, 2, 3}) {
    for (int32_t selection : {0, 1, 15, 29}) {
      list.selection = selection;
      // For the areas without rows the main point is that this call returns at all; the check
      // below only bounds the offset by the number of entries.
      const int32_t s = list.scroll_offset(rows);
      if (rows == 1) {
        EXPECT_EQ(s, selection);
      }
      EXPECT_LE(s, 30);
    }
  }

  scoped_screen screen(20, 6);
  list.selection = 7;
  // The last two arguments are the first and last row, both included, so 2 to 2 is one row and 3
  // to 2 is none.
  list.draw(0, 9, 2, 2);
  EXPECT_EQ(list.visible_rows, 1);
  EXPECT_EQ(scoped_screen::row_text(2, 0, 2), "E7");
  list.draw(0, 9, 3, 2);  // an empty area draws nothing and ends
  EXPECT_EQ(list.visible_rows, 0);
}

TEST_F(macro_screens, a_tall_enough_grid_shows_every_name_and_the_selection_bright) {
  // 25 names and the two frame rows need 27 rows, so a grid of 40 shows the list without
  // scrolling.
  scoped_screen screen(80, 40);
  add_names(25);
  MacroScreenLoad load(input);
  load.choices.selection = 2;
  load.render(0);
  for (int32_t i = 0; i < 25; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "M%02d", i);
    EXPECT_TRUE(shows(name)) << name;
  }
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("M02", x, y));
  EXPECT_EQ(scoped_screen::cell(x, y).fg[0], 7 + 8);  // bright white
  // The neighbouring name keeps the plain colour, so the brightness belongs to the selected row
  // alone.
  ASSERT_TRUE(find_seen("M03", x, y));
  EXPECT_EQ(scoped_screen::cell(x, y).fg[0], 7);
}

TEST_F(macro_screens, the_save_screen_saves_a_typed_name_and_closes) {
  scoped_screen screen(80, 25);
  // Left empty on purpose: the save further down must still create an entry and a file for it.
  input.active_macro = {};
  auto *save = new MacroScreenSave(input);
  add_viewscreen(save, VIEWSCREEN_ON_TOP, nullptr);
  EXPECT_EQ(gview.focused_textbox, save->name_box.get());
  EXPECT_EQ(save->name_box->style, 1);
  EXPECT_EQ(save->name_box->max_length, 48);

  // LEAVESCREEN only reaches the text box.
  ui_key_set leave{interface_key::LEAVESCREEN};
  save->feed(leave);
  EXPECT_EQ(save->state, VIEWSCREEN_RUNNING);

  // An empty name saves nothing.
  ui_key_set select{interface_key::SELECT};
  save->feed(select);
  EXPECT_EQ(save->state, VIEWSCREEN_REMOVE);
  EXPECT_TRUE(input.macro_store.empty());

  // The empty name has already closed the screen, so its state is set back to use the same screen
  // for a second save.
  save->state = VIEWSCREEN_RUNNING;
  save->name_box->value = "DIG";
  ui_key_set again{interface_key::SELECT};
  save->feed(again);
  EXPECT_EQ(input.macro_store.count("DIG"), 1u);  // even an empty macro
  EXPECT_TRUE(fs::exists(roots.pref() / "prefs/macros/DIG.mak"));

  // The box's rectangle is read only after drawing. Its ends are included, so a difference of 2
  // means three rows.
  save->render(0);
  // Three rows across the middle, 3 columns in from the left and 7 from the right.
  const interface_rectst &r = save->name_box->rect;
  EXPECT_EQ(r.x1, 3);
  EXPECT_EQ(r.x2, 79 - 7);
  EXPECT_EQ(r.y2 - r.y1, 2);
  EXPECT_TRUE(shows("DIG"));
}

TEST_F(macro_screens, the_save_screen_closes_on_options_and_releases_the_focus) {
  // This screen is never added to the view, so the test deletes it itself. The text box goes with
  // it, and the global focus pointer must be cleared or it would dangle.
  auto *save = new MacroScreenSave(input);
  ui_key_set options{interface_key::OPTIONS};
  save->feed(options);
  EXPECT_EQ(save->state, VIEWSCREEN_REMOVE);
  delete save;
  EXPECT_EQ(gview.focused_textbox, nullptr);
}

}  // namespace
