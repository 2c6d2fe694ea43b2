/*
 * Drives tabs, buttons, filters, tables, radio rows and the widget stack the way a screen does,
 * and checks which form interface graphics are looked up in. Widgets usually get a parent with a
 * fixed area and are arranged first, since clicks are matched against the resulting rectangles.
 * Input then goes through feed, and a key still in the set or a mouse_left_click still raised
 * means that the widget did not use it. Drawing is read back from the grids. As gps and enabler
 * are global, tests blank the grids between renders and restore the texture slots they change.
 */
#include <memory>
#include <string>
#include <vector>

#include "input/interface_key_ids.h"
#include "render/texture_indices.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/buttons.h"
#include "ui/filters.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/radio_rows.h"
#include "ui/table.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"

namespace {

using widgets::container;
using widgets::widget;

using widget_kinds = ui_fixture;

// Three pages "page 0" to "page 2" under the labels One, Two, Three.
std::shared_ptr<widgets::tabs> three_tabs(container &parent) {
  auto tabs = parent.add_child_named<widgets::tabs>("Tabs");
  tabs->set_anchor(13);
  const char *labels[3] = {"One", "Two", "Three"};
  for (int i = 0; i < 3; ++i) {
    // Labels and pages are matched by position, so every add_tab goes with one added child, in the
    // same order.
    tabs->add_tab(labels[i]);
    auto page = tabs->add_child<container>();
    page->add_child<widgets::text>("page " + std::to_string(i));
  }
  return tabs;
}

TEST_F(widget_kinds, tabs_switch_pages_by_key_and_click) {
  scoped_screen screen(120, 50, false);
  probe_screenst *s = open_screen();
  auto tabs = three_tabs(s->widget_container);
  tabs->current_tab = 2;
  tabs->arrange();
  s->widget_container.render(0);
  EXPECT_TRUE(shows("page 2"));
  EXPECT_FALSE(shows("page 0"));
  // One row of tabs over the page; in text display the labels sit on the
  // lower row, the current one bright.
  EXPECT_EQ(tabs->tab_rows.size(), 1u);
  EXPECT_EQ(seen_row(2, 2, 3), "One");
  // A tab is its label plus two columns on either side: One takes columns 0 to 6, Two 7 to 13, and
  // Three starts at 14 with its text at 16. The clicks below, at 3, 10 and 18, hit the three tabs
  // in turn.
  EXPECT_EQ(seen_row(2, 16, 5), "Three");
  EXPECT_EQ(scoped_screen::cell(16, 2).fg[0], 15);
  EXPECT_EQ(scoped_screen::cell(2, 2).fg[0], 7);

  // From the last page the key wraps round to the first and is taken out of the set.
  ui_key_set keys = {interface_key::CHANGETAB};
  tabs->feed(keys);
  EXPECT_EQ(tabs->current_tab, 0u);
  EXPECT_TRUE(keys.empty());
  // Without blanking, the text of page 2 could still be in the grid and be found by the check
  // below.
  blank_grids();
  s->widget_container.render(0);
  EXPECT_TRUE(shows("page 0"));
  EXPECT_FALSE(shows("page 2"));

  keys = {interface_key::SEC_CHANGETAB};  // no wrap from the first page
  tabs->feed(keys);
  EXPECT_EQ(tabs->current_tab, 0u);
  EXPECT_EQ(keys, ui_key_set{interface_key::SEC_CHANGETAB});

  // Clicking the current tab leaves the click; another tab takes it; a
  // disabled tab lets it through.
  keys.clear();
  click_at(3, 2);
  tabs->feed(keys);
  EXPECT_TRUE(enabler.mouse_left_click);
  // Clearing the active flag of the page is what disables its tab; the tab row itself is not
  // touched.
  tabs->children[1]->flags &= ~widgets::WIDGET_FLAG_ACTIVE;
  click_at(10, 1);
  tabs->feed(keys);
  EXPECT_EQ(tabs->current_tab, 0u);
  EXPECT_TRUE(enabler.mouse_left_click);
  click_at(18, 1);
  tabs->feed(keys);
  EXPECT_EQ(tabs->current_tab, 2u);
  EXPECT_FALSE(enabler.mouse_left_click);
}

TEST_F(widget_kinds, tabs_wrap_into_rows_with_the_current_row_next_to_the_page) {
  fixed_parent parent({0, 5, 16, 30});
  widgets::tabs tabs;
  tabs.parent = &parent;
  tabs.set_anchor(13);
  for (const char *label : {"Alpha", "Beta", "Cat"}) {
    tabs.add_tab(label);
    tabs.add_child<container>();
  }
  tabs.arrange();
  // "Beta" would take columns 9 to 16 and end on x2: a tab must end left of
  // it, so it starts the next row.
  ASSERT_EQ(tabs.tab_rows.size(), 2u);
  // Each pair holds the first and last tab of a row, both included. Beta and Cat take 8 + 7 = 15
  // columns, 0 to 14, and so share the second row.
  EXPECT_EQ(tabs.tab_rows[0], (std::pair<uint64_t, uint64_t>{0, 0}));
  EXPECT_EQ(tabs.tab_rows[1], (std::pair<uint64_t, uint64_t>{1, 2}));
  EXPECT_EQ(tabs.rect.y1, 8);  // two rows of tabs above the page
  tabs.current_tab = 2;
  tabs.arrange();
  // Rows are listed from top to bottom. Choosing Cat moves its whole row to the end of the list,
  // next to the page, and the tabs keep their order inside the rows.
  EXPECT_EQ(tabs.tab_rows[0], (std::pair<uint64_t, uint64_t>{1, 2}));
  EXPECT_EQ(tabs.tab_rows[1], (std::pair<uint64_t, uint64_t>{0, 0}));

  // One page: CHANGETAB finds the same page and leaves the key.
  widgets::tabs single;
  single.add_tab("Only");
  single.add_child<container>();
  ui_key_set keys = {interface_key::CHANGETAB};
  single.feed(keys);
  EXPECT_EQ(keys, ui_key_set{interface_key::CHANGETAB});
}

TEST_F(widget_kinds, toggle_button_shows_and_flips_its_flag) {
  scoped_screen screen(40, 10, false);
  bool flag = false;
  // The button works directly on the caller's flag through the pointer, so the flag has to outlive
  // it.
  widgets::better_button toggle(&flag);
  fixed_parent parent({10, 2, 16, 4});
  toggle.parent = &parent;
  toggle.set_anchor(13);
  toggle.arrange();
  toggle.render(0);
  // The middle column of 10 to 16 is 13, and the text starts half its length to the left, rounded
  // down: "No" and "Yes" both start at 13 - 1 = 12.
  EXPECT_EQ(seen_row(3, 12, 2), "No");

  ui_key_set keys;
  click_at(30, 3);  // outside: nothing, and the click stays
  toggle.feed(keys);
  EXPECT_FALSE(flag);
  EXPECT_TRUE(enabler.mouse_left_click);
  click_at(11, 3);
  toggle.feed(keys);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(enabler.mouse_left_click);
  blank_grids();
  toggle.render(0);
  EXPECT_EQ(seen_row(3, 12, 3), "Yes");
  click_at(11, 3);
  toggle.feed(keys);
  EXPECT_FALSE(flag);

  // A wide label is centred on the middle column and runs past both edges;
  // without a frame the label still shows.
  widgets::better_button wide;
  wide.rect = {10, 6, 12, 6};
  wide.get_label = [] { return std::string("Centred"); };
  wide.render(0);
  // The middle of 10 to 12 is 11, and 11 - 7 / 2 = 8 in whole numbers, so the text covers columns
  // 8 to 14.
  EXPECT_EQ(seen_row(6, 8, 7), "Centred");
}

TEST_F(widget_kinds, picture_button_draws_its_icon_in_the_top_left_corner) {
  scoped_screen screen(12, 12, true);
  // Saves four icons of twelve cells each, which includes icon 3, the one overwritten next.
  std::vector<int32_t> saved(gps.texture_indices.slot + TS_INTERFACE_ICON,
                             gps.texture_indices.slot + TS_INTERFACE_ICON + 12 * 4);
  for (int32_t k = 0; k < 12; ++k) gps.texture_indices.slot[TS_INTERFACE_ICON + 3 * 12 + k] = 900 + k;
  widgets::interface_main_button button(3);
  EXPECT_EQ(button.min_width, 4);
  EXPECT_EQ(button.min_height, 3);
  // The rectangle is larger than the 4 by 3 icon, to show that the picture is neither stretched
  // nor repeated.
  button.rect = {1, 1, 9, 9};
  button.render(0);
  auto texture = [](int32_t x, int32_t y) { return gps.main_grid.texture[scoped_screen::index(x, y)]; };
  EXPECT_EQ(texture(1, 1), 900);
  EXPECT_EQ(texture(2, 3), 900 + 1 * 3 + 2);  // column 1, row 2
  // The last cell, column 3 and row 2: 900 + 3 * 3 + 2 = 911. The two checks after it look just
  // outside the icon, to the right and below.
  EXPECT_EQ(texture(4, 3), 911);
  EXPECT_EQ(texture(5, 1), 0);
  EXPECT_EQ(texture(1, 4), 0);
  std::copy(saved.begin(), saved.end(), gps.texture_indices.slot + TS_INTERFACE_ICON);
}

// Rows "ant", "bee", "cat", "dog" filtered by a column of labels at (50, 0).
struct filtered_list {
  fixed_parent area{{0, 0, 40, 20}};
  fixed_parent filter_area{{50, 0, 70, 10}};
  std::shared_ptr<widgets::rows_container> rows = std::make_shared<widgets::rows_container>();
  std::vector<std::shared_ptr<widgets::text>> row;

  filtered_list() {
    rows->parent = &area;
    for (const char *name : {"ant", "bee", "cat", "dog"}) row.push_back(rows->add_child<widgets::text>(name));
  }
  // Rows are hidden by clearing their active flag and stay children of the container, so the
  // result always has four values in the order of the names.
  std::vector<bool> active() const {
    std::vector<bool> out;
    for (const auto &r : row) out.push_back((r->flags & widgets::WIDGET_FLAG_ACTIVE) != 0);
    return out;
  }
};

TEST_F(widget_kinds, filter_shows_only_the_chosen_group) {
  scoped_screen screen(80, 20, false);
  filtered_list list;
  widgets::filter f(list.rows);
  f.parent = &list.filter_area;
  f.add_new_filter("bugs");
  f.add_new_filter("pets");
  f.add_new_filter("none");
  // A group holds the rows themselves, not their texts; a row put into no group is seen only under
  // "All".
  f.add_to_filter("bugs", list.row[0]);
  f.add_to_filter("bugs", list.row[1]);
  f.add_to_filter("pets", list.row[2]);
  f.add_to_filter("fish", list.row[3]);  // no such group
  f.arrange();
  // Readable on black: white for the chosen label, light grey for the others.
  EXPECT_EQ(f.all_entry.label->fg, 7);
  EXPECT_EQ(f.all_entry.label->bright, 1);
  EXPECT_EQ(f.entries[0].label->fg, 7);
  EXPECT_EQ(f.entries[0].label->bright, 0);
  EXPECT_EQ(list.active(), (std::vector<bool>{true, true, true, true}));

  ui_key_set keys;
  click_at(51, 2);  // "pets"
  f.feed(keys);
  EXPECT_EQ(f.selected, 1);
  EXPECT_EQ(list.active(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(f.entries[1].label->bright, 1);
  EXPECT_EQ(f.all_entry.label->bright, 0);
  list.rows->render(0);
  // Hidden rows take up no space, so "cat" moves from the third line to the first.
  EXPECT_EQ(seen_row(0, 0, 3), "cat");
  EXPECT_FALSE(shows("ant"));

  // The chosen label again: nothing is laid out anew.
  list.row[2]->offset_top = 7;
  click_at(51, 2);
  f.feed(keys);
  EXPECT_EQ(list.row[2]->offset_top, 7);

  click_at(51, 3);  // "none": every row hidden
  f.feed(keys);
  EXPECT_EQ(list.active(), (std::vector<bool>{false, false, false, false}));
  click_at(51, 0);  // "All"
  f.feed(keys);
  EXPECT_EQ(list.active(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(widget_kinds, multifilter_rows_pass_every_grouping) {
  filtered_list list;
  // Both groupings work on the same rows, and a row stays active only if the current choice of
  // each one admits it.
  widgets::multifilter m(list.rows);
  m.parent = &list.filter_area;
  auto size = m.add_indiv_filter();
  size->add_new_filter("small");
  size->add_new_filter("large");
  auto legs = m.add_indiv_filter();
  legs->add_new_filter("six");
  legs->add_new_filter("four");
  for (int i : {0, 1}) size->add_to_filter("small", list.row[size_t(i)]);
  for (int i : {2, 3}) size->add_to_filter("large", list.row[size_t(i)]);
  for (int i : {0, 1}) legs->add_to_filter("six", list.row[size_t(i)]);
  for (int i : {2, 3}) legs->add_to_filter("four", list.row[size_t(i)]);
  m.arrange();
  // Three labels a grouping, then one blank row.
  EXPECT_EQ(size->rect.y1, 0);
  EXPECT_EQ(legs->rect.y1, 4);

  ui_key_set keys;
  click_at(51, 1);  // small
  m.feed(keys);
  EXPECT_EQ(list.active(), (std::vector<bool>{true, true, false, false}));
  click_at(51, 6);  // four legs: nothing is both
  m.feed(keys);
  EXPECT_EQ(list.active(), (std::vector<bool>{false, false, false, false}));
  // Returning one grouping to "All" does not reset the other: "small" still holds, so the first
  // two rows come back and the last two stay hidden.
  click_at(51, 4);  // every leg count
  m.feed(keys);
  EXPECT_EQ(list.active(), (std::vector<bool>{true, true, false, false}));
}

// A table of three rows of two cells under "Name" and "Age".
struct people_table {
  fixed_parent area{{0, 0, 60, 30}};
  widgets::table table;
  std::vector<std::shared_ptr<container>> rows;

  people_table() {
    table.parent = &area;
    table.set_anchor(13);
    // The header cells take part in the column widths: "Name" is wider than all the names below
    // it, while "12345" is wider than "Age".
    table.header->add_child<widgets::text>("Name");
    table.header->add_child<widgets::text>("Age");
    const char *cells[3][2] = {{"Bob", "12345"}, {"Al", "7"}, {"Cy", "30"}};
    for (const auto &c : cells) {
      auto row = table.body->add_child<container>();
      row->add_child<widgets::text>(c[0]);
      row->add_child<widgets::text>(c[1]);
      rows.push_back(row);
    }
    table.arrange();
  }
};

TEST_F(widget_kinds, table_moves_the_selection_and_aligns_columns) {
  people_table t;
  // The widest cell widens its column for every row.
  EXPECT_EQ(t.table.header->children[1]->min_width, 5);
  // The first column is 4 wide, from "Name", and the second starts two columns further on, at 6.
  EXPECT_EQ(t.table.header->children[1]->offset_left, 6);
  for (const auto &row : t.rows) EXPECT_EQ(row->children[1]->offset_left, 6);

  // A key and the selection expected after it. The cases run on one table and each starts where
  // the one before ended, so their order matters.
  struct key_case {
    int32_t key;
    int32_t row, column;
  };
  const key_case cases[] = {
      {interface_key::STANDARDSCROLL_RIGHT, 0, 1},
      {interface_key::STANDARDSCROLL_RIGHT, 0, 1},  // the last column stays, the key is used
      {interface_key::STANDARDSCROLL_PAGEDOWN, 2, 1},
      {interface_key::STANDARDSCROLL_DOWN, 2, 1},
      {interface_key::STANDARDSCROLL_PAGEUP, 0, 1},
      {interface_key::STANDARDSCROLL_LEFT, 0, 0},
      {interface_key::STANDARDSCROLL_LEFT, 0, 0},
  };
  for (const auto &c : cases) {
    ui_key_set keys = {c.key};
    // The key counts as used even when the selection is already at the edge and cannot move;
    // nothing wraps round.
    t.table.feed(keys);
    EXPECT_TRUE(keys.empty()) << c.key;
    EXPECT_EQ(t.table.selected_row, c.row) << c.key;
    EXPECT_EQ(t.table.selected_column, c.column) << c.key;
  }
  EXPECT_TRUE(t.table.selection_marker->flags & widgets::WIDGET_FLAG_SHOWN);

  // SELECT: a declining row and cell leave it; an accepting cell takes it.
  int cell_activations = 0;
  t.rows[0]->add_activation_callback([](widget &) { return false; });
  // Declines the first time, when the count becomes 1, and accepts the second time, when it
  // becomes 2. The selection is back at row 0, column 0, after the cases above, so SELECT reaches
  // this cell.
  t.rows[0]->children[0]->add_activation_callback([&](widget &) { return ++cell_activations > 1; });
  ui_key_set keys = {interface_key::SELECT};
  t.table.feed(keys);
  EXPECT_EQ(keys, ui_key_set{interface_key::SELECT});
  t.table.feed(keys);
  EXPECT_TRUE(keys.empty());
}

TEST_F(widget_kinds, empty_table_ignores_keys_and_a_cleared_table_works_again) {
  fixed_parent area({0, 0, 60, 30});
  widgets::table table;
  table.parent = &area;
  // With no rows there is nothing to move or activate, so all three keys must be left for others.
  ui_key_set keys = {interface_key::STANDARDSCROLL_DOWN, interface_key::STANDARDSCROLL_RIGHT,
                     interface_key::SELECT};
  table.feed(keys);
  EXPECT_EQ(keys.size(), 3u);

  // This also takes out the header and the body, which the table still holds through its own
  // pointers. Arranging puts them back, the header first.
  table.clear_children();
  table.arrange();
  ASSERT_EQ(table.children.size(), 2u);
  EXPECT_EQ(table.children[0], table.header);
  EXPECT_EQ(table.children[1], table.body);
}

TEST_F(widget_kinds, radio_rows_select_by_key_and_click) {
  scoped_screen screen(40, 20, true);
  fixed_parent area({0, 0, 30, 19});
  widgets::radio_rows radio;
  radio.parent = &area;
  radio.set_anchor(13);
  std::vector<int32_t> chosen;
  for (const char *label : {"Low", "Mid", "High"})
    radio.add_entry(label, [&, label](widget &) { chosen.push_back(label[0]); });
  radio.arrange();
  EXPECT_EQ(chosen, std::vector<int32_t>{'L'});  // the first row is chosen at once

  auto slice_of = [&](size_t row) {
    // Each row is a container with its frame under "Slice" and its label under "Text"; the frame's
    // texture pointer tells whether the row is drawn as chosen.
    auto c = std::dynamic_pointer_cast<container>(radio.rows.children[row]);
    return std::dynamic_pointer_cast<widgets::nineslice>(c->get_child("Slice"))->textures;
  };
  const int32_t *selected = interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE);
  const int32_t *unselected = interface_graphic(TS_HORIZONTAL_OPTION_INACTIVE);

  for (int i = 0; i < 3; ++i) {
    ui_key_set keys = {interface_key::STANDARDSCROLL_DOWN};
    // From "Low" the three presses give Mid, High and High again: the selection stops at the end
    // and the key is still used.
    radio.feed(keys);
    EXPECT_TRUE(keys.empty());
  }
  // The last row stays chosen and its callback runs again.
  EXPECT_EQ(chosen, (std::vector<int32_t>{'L', 'M', 'H', 'H'}));
  EXPECT_EQ(radio.selected_index, 2);
  EXPECT_EQ(slice_of(2), selected);
  EXPECT_EQ(slice_of(0), unselected);

  ui_key_set none;
  const interface_rectst &mid = radio.rows.children[1]->rect;
  // The click lands inside the second row as arranged, and moves both the selection and the chosen
  // frame off the last row.
  click_at(mid.x1 + 3, mid.y1 + 1);
  radio.feed(none);
  EXPECT_EQ(radio.selected_index, 1);
  EXPECT_EQ(chosen.back(), 'M');
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_EQ(slice_of(1), selected);
  EXPECT_EQ(slice_of(2), unselected);

  // The entry is found by its present label and changed in place, so it keeps its index.
  radio.rename_entry("Mid", "Medium");
  auto label = std::dynamic_pointer_cast<widgets::text>(
      std::dynamic_pointer_cast<container>(radio.rows.children[1])->get_child("Text"));
  EXPECT_EQ(label->value, "Medium");
}

TEST_F(widget_kinds, interface_graphics_come_in_the_form_of_the_display) {
  const int32_t saved_slot = gps.texture_indices.slot[TS_HORIZONTAL_OPTION_ACTIVE];
  const int32_t saved_icon = gps.texture_indices.slot[TS_INTERFACE_ICON];
  // The whole tile set is copied as well as the two slots, because the exchanges below alter both
  // sides.
  const auto saved_set = std::make_unique<interface_tile_setst>(gps.interface_tile_set);
  gps.texture_indices.slot[TS_HORIZONTAL_OPTION_ACTIVE] = 41;  // a texture index
  gps.texture_indices.slot[TS_INTERFACE_ICON] = 42;
  {
    scoped_screen text(12, 12, false);
    ASSERT_FALSE(gps.interface_tile_set.holds_textures);
    // Not exchanged yet (a display toggled at the title): nothing to draw.
    EXPECT_EQ(interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE)[0], 0);
    // The exchange moves the texture indices, 41 among them, into the set and leaves the live
    // slots for characters. Slots written after it therefore do not touch the stored 41.
    gps.interface_tile_set.swap_with_live(gps.texture_indices);
    gps.texture_indices.slot[TS_HORIZONTAL_OPTION_ACTIVE] = 0x7C9;  // its character cell
    gps.texture_indices.slot[TS_INTERFACE_ICON] = 42;
    EXPECT_EQ(interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE)[0], 0x7C9);
    // The icons keep their characters elsewhere, so their slots are never drawn as one.
    EXPECT_EQ(interface_graphic(TS_INTERFACE_ICON)[0], 0);
  }
  {
    scoped_screen tiles(12, 12, true);
    // The live slots still hold characters while the display now wants textures, so nothing is
    // given out until the set is exchanged back and 41 returns.
    EXPECT_EQ(interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE)[0], 0);
    gps.interface_tile_set.swap_with_live(gps.texture_indices);
    EXPECT_EQ(interface_graphic(TS_HORIZONTAL_OPTION_ACTIVE)[0], 41);
  }
  gps.texture_indices.slot[TS_HORIZONTAL_OPTION_ACTIVE] = saved_slot;
  gps.texture_indices.slot[TS_INTERFACE_ICON] = saved_icon;
  gps.interface_tile_set = *saved_set;
}

TEST_F(widget_kinds, widget_stack_pops_and_replaces_at_its_next_pass) {
  widgets::widget_stack stack;
  int a_fed = 0, b_fed = 0;
  auto a = stack.add_child_named<container>("A");
  auto b = stack.add_child_named<container>("B");
  a->add_feed_callback([&](ui_key_set &, widget &) { ++a_fed; });
  b->add_feed_callback([&](ui_key_set &, widget &) { ++b_fed; });
  // Only the widget added last is shown; the one below it waits, hidden, and gets no input.
  EXPECT_FALSE(a->flags & widgets::WIDGET_FLAG_SHOWN);
  EXPECT_TRUE(b->flags & widgets::WIDGET_FLAG_SHOWN);

  ui_key_set keys;
  stack.feed(keys);
  EXPECT_EQ(b_fed, 1);
  stack.requests = widgets::WIDGET_STACK_POP;
  // The pop is carried out before the input is passed on: B's count stays at 1 and A, now on top,
  // is fed in the same pass.
  stack.feed(keys);
  EXPECT_EQ(b_fed, 1);
  EXPECT_EQ(a_fed, 1);
  EXPECT_EQ(stack.get_child("B"), nullptr);
  ASSERT_EQ(stack.children.size(), 1u);

  auto c = std::make_shared<container>();
  // The replacement waits until the next pass, here a render, then takes the place of the top
  // widget instead of going above it, and the pointer is cleared so that it happens once.
  stack.replacement = c;
  stack.render(0);
  ASSERT_EQ(stack.children.size(), 1u);
  EXPECT_EQ(stack.children[0], c);
  EXPECT_EQ(stack.replacement, nullptr);
}

}  // namespace
