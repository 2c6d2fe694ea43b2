// The unit list: entries found again at each rebuild, filtering, sorting,
// rows and their heights, selection, the cursor and nested rebuild requests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "defs/professions.h"
#include "defs/skills.h"
#include "input/interface_key_ids.h"
#include "render/support/screen_fixture.h"
#include "support/texture_slots.h"
#include "support/ui_fixture.h"
#include "support/unit_list_world.h"
#include "input/enabler_input.h"
#include "keepstead/main_view.h"
#include "ui/buttons.h"
#include "ui/portraits.h"
#include "ui/record_buttons.h"
#include "ui/sort_widget.h"
#include "ui/table.h"
#include "ui/text_widgets.h"
#include "ui/textbox.h"
#include "ui/unit_list.h"

namespace {

using namespace widgets;

// The world helper and the list are fixture members, but the list is made in SetUp and dropped in
// TearDown, so it exists only while the base fixture is set up. Tests that need other options
// build further lists of their own.
class unit_list_test : public ui_fixture {
 protected:
  // The base set-up runs first and the game mode is chosen before the list is constructed;
  // TearDown goes the other way round and lets go of the list before the base cleans up.
  void SetUp() override {
    ui_fixture::SetUp();
    gamemode = GAMEMODE_KEEPSTEAD;
    list = std::make_shared<unit_list>();
  }
  void TearDown() override {
    list.reset();
    ui_fixture::TearDown();
  }

  scroll_rows &body() { return *list->get_table()->body; }

  // The ids of the rows as built, in order (-1 for a row of no unit).
  std::vector<int32_t> shown_ids() {
    // Reading get_list_copy needs no render: the filter, exclusions and sort keys in force are
    // applied even while a refresh is pending. Tests can therefore change a setting and check the
    // order at once, without building rows.
    std::vector<int32_t> ids;
    for (const unit_list_record &r : list->get_list_copy()) ids.push_back(r.entry.id);
    return ids;
  }

  unit_list_world w;
  std::shared_ptr<unit_list> list;
};

// Construction alone leaves a refresh pending, and the first render both carries it out and fills
// the empty sort_keys with "Cat". With nothing in the world yet, that rebuild gives no rows.
TEST_F(unit_list_test, a_new_list_rebuilds_once_and_takes_the_default_key) {
  EXPECT_TRUE(list->refresh_pending());
  ASSERT_TRUE(list->get_table());
  ASSERT_TRUE(list->get_child("Filter box"));
  list->render(0);
  ASSERT_EQ(list->sort_keys.size(), 1u);
  EXPECT_EQ(list->sort_keys[0].name, "Cat");
  EXPECT_FALSE(list->refresh_pending());
  EXPECT_TRUE(body().children.empty());

  // A hidden list keeps its stale rows until it is shown again.
  w.add_unit(1);
  // Source entries left empty are filled from the world at a rebuild, which is how unit 1 gets its
  // row below without being listed by hand.
  list->source_entries.clear();
  list->request_refresh();
  list->set_shown(false);
  list->render(0);
  // Rendering while hidden must leave the request standing; if it were dropped here, the render
  // after set_shown(true) would have nothing to do and the new unit would stay missing.
  EXPECT_TRUE(list->refresh_pending());
  EXPECT_TRUE(body().children.empty());
  list->set_shown(true);
  list->render(0);
  EXPECT_EQ(body().children.size(), 1u);
}

TEST_F(unit_list_test, entries_that_left_the_world_drop_out_at_the_next_rebuild) {
  w.add_unit(1, "Urist");
  w.add_unit(2, "Bomrek");
  w.add_unit(3, "Kadol");
  w.add_item(10, "Cave spider");
  // These options give the rows cells, so an empty row further down really means that its cells
  // were taken out and not put back.
  list->add_options({OPTION_JOB, OPTION_SELECTION});
  list->rebuild();
  EXPECT_EQ(body().children.size(), 4u);
  EXPECT_EQ(list->source_entries.size(), 4u);

  // A row queued for a unit that then goes is left empty, not built from it.
  auto row2 = std::static_pointer_cast<container>(body().children[1]);
  // units_all[1] is the second unit added, id 2, and body row 1 is its row. The unit is queued
  // while it still exists and removed before the render that works through the queue.
  list->queue_unit_row(row2, *world.units_all[1]);
  list->selected_entries.insert({UNIT_LIST_ENTRY_UNIT, 2});
  w.remove_unit(2);
  list->render(0);
  EXPECT_TRUE(row2->children.empty());

  // The entry of unit 2 is dropped only here, at the full rebuild; the render above dealt with the
  // queued row alone. Four entries become three: 1, 3 and 10.
  list->rebuild();
  EXPECT_EQ(body().children.size(), 3u);
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{1, 3, 10}));
}

TEST_F(unit_list_test, the_filter_finds_names_and_recorded_job_texts) {
  w.add_unit(1, "Urist");
  w.add_unit(2, "Bomrek");
  w.add_visitor(3);
  w.add_item(10, "Cave spider");
  list->add_options({OPTION_JOB});

  auto box = std::static_pointer_cast<textbox>(list->get_child("Filter box"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->max_length, 33);
  EXPECT_EQ(box->entry_flags, 0x57u);
  EXPECT_TRUE(box->bound_keys.count(interface_key::FILTER));
  list->render(0);  // builds every row once, recording the job texts

  // The value is set directly, so on_entry has to be called by hand to pass it to the list. The
  // text is stored in lower case, which makes "VISIT" match whatever the case of the job text.
  box->value = "VISIT";
  box->on_entry(*box);
  EXPECT_EQ(list->filter_text, "visit");
  EXPECT_TRUE(list->refresh_pending());
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{3}));

  // Part of a word is enough: "spid" is found inside "Cave spider", and items are searched by name
  // just as units are.
  box->value = "spid";
  box->on_entry(*box);
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{10}));

  // A unit whose row was never built has no job text to match.
  w.add_visitor(4);
  // The source entries were already gathered by the render above, so the newcomer is added by
  // hand. No render follows, hence no row and no recorded job text for unit 4.
  list->source_entries.push_back({UNIT_LIST_ENTRY_UNIT, 4});
  box->value = "visit";
  box->on_entry(*box);
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{3}));

  // Two exclusion filters: out when either says so.
  box->value = "";
  box->on_entry(*box);
  // A filter returning true removes the record. Of 1, 2, 3, 10 and 4, the first takes out item 10
  // and the second unit 2, which leaves 1, 3 and 4.
  list->exclusion_filters.push_back([](const unit_list_record &r) { return r.item != nullptr; });
  list->exclusion_filters.push_back([](const unit_list_record &r) { return r.entry.id == 2; });
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{1, 3, 4}));
}

// No sort key is set here, so the default category key decides. The expected order is members, the
// pet, the stranger, the inactive unit and last the item.
TEST_F(unit_list_test, the_category_key_groups_members_pets_strangers_and_items) {
  unitst &pet = w.add_unit(1);
  pet.caste_flags.set_flag(CASTE_RAW_FLAG_PET);
  unitst &stranger = w.add_unit(2);
  stranger.civ_id = 3;
  w.add_item(10, "Cave spider");
  unitst &member = w.add_unit(4);
  unitst &dead = w.add_unit(5);
  dead.flags1 |= UNIT_FLAGS1_INACTIVE;
  unitst &miner = w.add_unit(6);
  miner.profession = PROFESSION_MINER;
  // Four units share one profession, so only their group can tell them apart. Unit 6 alone is a
  // miner, and it comes before unit 4 although added later: inside the member group the profession
  // decides.
  for (unitst *u : {&pet, &stranger, &member, &dead}) u->profession = PROFESSION_CARPENTER;
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{6, 4, 1, 2, 5, 10}));

  // The direction is kept by key name, not in the key itself. Setting it turns the whole order
  // round, groups included, so the item now leads.
  list->descending_keys["Cat"] = true;
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{10, 5, 2, 1, 4, 6}));
}

TEST_F(unit_list_test, stress_skill_and_job_keys_with_fixed_orderings_and_front_groups) {
  w.add_unit(1, "", 3000);
  w.add_unit(2, "", -5000);
  w.add_item(10, "Cave spider");
  unitst &soulless = w.add_unit(3);
  // Taking the soul away leaves the stress key nothing to read for this unit, and the comparison
  // has to cope with the null pointer.
  soulless.current_soul = nullptr;
  list->sort_keys = {{compare_entry_stress, "Stress"}};
  // Without a soul a unit counts as the least stressed, like an item; equal
  // keys keep the source order.
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{3, 10, 2, 1}));

  unitst &digger = *world.units_all[1];
  unit_list_world::add_skill(digger, SKILL_MINING, 3);
  unit_list_world::add_skill(*world.units_all[0], SKILL_MASONRY, 9);
  unit_list_world::add_skill(*world.units_all[0], 300, 9);  // outside the weights: no score
  // Only mining is given a weight, so unit 2 with mining 3 is the one entry that scores. Masonry 9
  // counts for nothing, and 1, 3 and 10 tie and keep their source order.
  list->skill_weights[SKILL_MINING] = 10;
  // The comparator is made for this list because it reads the list's own skill weights; the "Job"
  // one below reads its job texts in the same way.
  list->sort_keys = {{sort_key_comparator(*list, "Skills"), "Skills"}};
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{2, 1, 3, 10}));

  // Job texts decide only once the rows have been built.
  list->sort_keys = {{sort_key_comparator(*list, "Job"), "Job"}};
  // The texts are written straight into the map instead of building rows. "a" puts unit 3 before
  // unit 1 with "b", and entries with no text, 2 and 10, come after those that have one.
  list->job_texts[{UNIT_LIST_ENTRY_UNIT, 3}] = "a";
  list->job_texts[{UNIT_LIST_ENTRY_UNIT, 1}] = "b";
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{3, 1, 2, 10}));

  // A fixed ordering outranks the chosen sort key: the ids now simply fall from 10 to 1, although
  // the job key is still set.
  list->fixed_orderings.push_back(
      [](const unit_list_record &a, const unit_list_record &b) { return a.entry.id > b.entry.id; });
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{10, 3, 2, 1}));
  // Front groups outrank even the fixed orderings. Unit 2 moves to the top, while the others keep
  // their falling order 10, 3, 1.
  list->front_groups.push_back([](const unit_list_record &r) { return r.entry.id == 2; });
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{2, 10, 3, 1}));
  // A name that belongs to no sort key gives an empty comparator, so a caller has to test the
  // result before using it.
  EXPECT_FALSE(sort_key_comparator(*list, "Side"));
}

TEST_F(unit_list_test, each_option_adds_its_header_and_row_cells) {
  w.add_unit(1);
  // The item type matters only to the last check of this test, where the job column has to
  // describe a pet.
  w.add_item(10, "Cave spider", ITEM_TYPE_PET);
  // One set of options with the number of cells expected in the header, in a unit's row and in an
  // item's row, and the height of both rows. Happiness and specialization have a header cell but
  // leave an item's row without one, so five options give an item three cells.
  struct casest {
    std::vector<int32_t> options;
    size_t header_cells, unit_cells, item_cells;
    // The tallest option sets the height and the options do not add up: happiness alone makes a
    // unit's row 2 high, a portrait 3, and both together still 3. The last case shows that
    // flag-like options and the unknown number 99 add no cell.
    int32_t unit_height, item_height;
  } cases[] = {
      {{OPTION_NAME, OPTION_JOB}, 2, 2, 2, 1, 1},
      {{OPTION_PORTRAIT, OPTION_NAME, OPTION_JOB}, 3, 3, 3, 3, 3},
      {{OPTION_HAPPINESS}, 1, 1, 0, 2, 1},
      {{OPTION_HAPPINESS, OPTION_PORTRAIT}, 2, 2, 1, 3, 3},
      {{OPTION_SKILLS}, 1, 1, 0, 1, 1},
      {{OPTION_PORTRAIT, OPTION_NAME, OPTION_JOB, OPTION_HAPPINESS, OPTION_SPECIALIZATION}, 5, 5, 3, 3, 3},
      {{OPTION_ACTIVITY, OPTION_NAME_WITH_TRAINING, OPTION_NO_WORLD_ENTRIES, OPTION_RESERVED,
        OPTION_ACTIVATE_ON_CURSOR, 99},
       0, 0, 0, 1, 1},
  };
  for (const casest &c : cases) {
    // Options pile up on a list from call to call, so each case needs a new one.
    auto l = std::make_shared<unit_list>();
    l->add_options(c.options);
    // Naming the entries fixes their places: body row 0 is the unit and row 1 the item.
    l->source_entries = {{UNIT_LIST_ENTRY_UNIT, 1}, {UNIT_LIST_ENTRY_ITEM, 10}};
    l->rebuild();
    const auto t = l->get_table();
    EXPECT_EQ(t->header->children.size(), c.header_cells) << c.options.size();
    ASSERT_EQ(t->body->children.size(), 2u);
    auto unit_row = std::static_pointer_cast<container>(t->body->children[0]);
    auto item_row = std::static_pointer_cast<container>(t->body->children[1]);
    EXPECT_EQ(unit_row->children.size(), c.unit_cells) << c.options[0];
    EXPECT_EQ(item_row->children.size(), c.item_cells) << c.options[0];
    EXPECT_EQ(unit_row->min_height, c.unit_height) << c.options[0];
    EXPECT_EQ(item_row->min_height, c.item_height) << c.options[0];
    // A row with a portrait gets the frame drawn behind it.
    const bool portrait = std::find(c.options.begin(), c.options.end(), OPTION_PORTRAIT) != c.options.end();
    EXPECT_EQ(!unit_row->render_callbacks.empty(), portrait) << c.options[0];
    EXPECT_EQ(!item_row->render_callbacks.empty(), portrait) << c.options[0];
  }

  auto l = std::make_shared<unit_list>();
  l->add_options({OPTION_NAME});
  // OPTION_NAME comes a second time and is neither dropped nor merged: 1 + 3 options are recorded,
  // and the two names make two header cells. The other two options only set bits.
  l->add_options({OPTION_NAME, OPTION_NAME_WITH_TRAINING, OPTION_ACTIVATE_ON_CURSOR});
  EXPECT_EQ(l->options.size(), 4u);
  EXPECT_EQ(l->option_bits, UNIT_LIST_NAME_WITH_TRAINING | UNIT_LIST_ACTIVATE_ON_CURSOR);
  const auto t = l->get_table();
  ASSERT_EQ(t->header->children.size(), 2u);
  auto names = t->header->find_widget("Name");
  ASSERT_TRUE(names);
  EXPECT_TRUE(names->bound_keys.count(interface_key::UNITLIST_SORT_NAME));
  // The header has two direct children, too few for "Name", "Cat" and "Prof" to have one each, so
  // the sort headers are looked up with find_widget, which also searches inside the cells.
  EXPECT_TRUE(t->header->find_widget("Cat"));
  EXPECT_TRUE(t->header->find_widget("Prof"));

  // A pet item's job column says it is tame.
  l->source_entries = {{UNIT_LIST_ENTRY_ITEM, 10}};
  // The table taken before stays valid: a rebuild replaces the rows in its body, not the table.
  // The new option shows in a row only after that rebuild.
  l->add_options({OPTION_JOB});
  l->rebuild();
  auto job = std::static_pointer_cast<container>(
      std::static_pointer_cast<container>(t->body->children[0])->get_child("Job"));
  ASSERT_TRUE(job);
  EXPECT_EQ(std::static_pointer_cast<text_truncated>(job->children[0])->full_text, "Tame (Small)");
}

TEST_F(unit_list_test, the_selection_checkbox_toggles_and_requeues_its_row) {
  w.add_unit(1);
  w.add_unit(2);
  list->add_options({OPTION_SELECTION});
  std::vector<std::pair<int32_t, bool>> calls;
  // Selection callbacks get the record and its new state, so the single activation below must give
  // exactly the pair (2, true).
  list->selection_callbacks.push_back(
      [&](const unit_list_record &r, bool on) { calls.emplace_back(r.entry.id, on); });
  list->rebuild();
  auto row = std::static_pointer_cast<container>(body().children[1]);
  auto box = std::static_pointer_cast<interface_main_button>(row->get_child("Selected"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->kind, 451);
  EXPECT_TRUE(box->activate());
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, bool>>{{2, true}}));
  EXPECT_TRUE(list->selected_entries.count({UNIT_LIST_ENTRY_UNIT, 2}));
  // A toggle queues just the row concerned and does not rebuild the list, so the row stays in its
  // place until the next rebuild.
  ASSERT_EQ(list->queued_rows.size(), 1u);
  list->render(0);
  EXPECT_TRUE(list->queued_rows.empty());
  // The button is fetched from the row again because a queued row is emptied and refilled at the
  // render, so the earlier pointer may be to a button no longer in it. Its kind goes from 451 to
  // 450 once selected.
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(row->get_child("Selected"))->kind, 450);

  // Selected entries come first at the next rebuild.
  EXPECT_EQ(shown_ids(), (std::vector<int32_t>{2, 1}));
}

TEST_F(unit_list_test, the_cursor_is_clamped_and_scrolled_into_view) {
  for (int32_t id = 1; id <= 30; ++id) w.add_unit(id);
  list->render(0);
  EXPECT_EQ(list->cursor_row, 0);
  EXPECT_EQ(body().first, 0);
  // Sets the window by hand to ten rows, 5 to 14, so that the scrolling below can be worked out.
  body().shown_count = 10;
  body().first = 5;
  list->set_cursor(20);
  // Row 20 lies below the window, which moves just far enough to have it as its last row: 20 - 10
  // + 1 = 11.
  EXPECT_EQ(body().first, 11);
  list->set_cursor(3);
  // Row 3 lies above the window, so it becomes the first one shown.
  EXPECT_EQ(body().first, 3);
  list->set_cursor(99);
  // Thirty rows are numbered 0 to 29. A cursor past the end stops at the last row and a negative
  // one at row 0.
  EXPECT_EQ(list->cursor_row, 29);
  list->set_cursor(-4);
  EXPECT_EQ(list->cursor_row, 0);

  // Keys move it while the list answers keys.
  ui_key_set keys{interface_key::STANDARDSCROLL_DOWN};
  list->feed(keys);
  EXPECT_EQ(list->cursor_row, 1);
  EXPECT_FALSE(keys.count(interface_key::STANDARDSCROLL_DOWN));
}

TEST_F(unit_list_test, the_no_unit_row_comes_first_and_cursor_moves_can_choose_rows) {
  w.add_unit(1);
  int chosen = 0;
  // The row for no unit counts as a row like the others: it takes index 0 and unit 1 moves to
  // index 1.
  list->add_no_unit_button("Remove assignment", [&] { ++chosen; });
  list->add_options({OPTION_ACTIVATE_ON_CURSOR});
  list->rebuild();
  ASSERT_EQ(body().children.size(), 2u);
  EXPECT_EQ(body().children[0], list->no_unit_row);
  EXPECT_EQ(chosen, 1);  // the rebuild put the cursor on it
  // Moving to the unit's row activates that row and not the first, so the count stays at 1 until
  // the cursor comes back.
  list->set_cursor(1);
  EXPECT_EQ(chosen, 1);
  list->set_cursor(0);
  EXPECT_EQ(chosen, 2);
}

TEST_F(unit_list_test, a_rebuild_asked_for_by_the_cursor_row_during_a_rebuild_waits_for_the_next_pass) {
  w.add_unit(1);
  w.add_unit(2);
  list->add_options({OPTION_ACTIVATE_ON_CURSOR});
  int activations = 0;
  // Openers run for a unit's row while it is being built, so every rebuild hooks the callback onto
  // its new rows. Putting the cursor on row 0 then activates it in the middle of the rebuild, and
  // the callback asks for another one.
  list->unit_row_openers.push_back([&](const std::shared_ptr<container> &row, unitst &) {
    row->add_activation_callback([&](widget &) {
      ++activations;
      list->rebuild();
      return true;
    });
  });

  // On a thread of its own, so that a lock taken twice shows as a timeout
  // rather than a hung test run.
  auto done = std::async(std::launch::async, [&] { list->rebuild(); });
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the nested rebuild deadlocked";
    // The future from std::async waits for its thread when destroyed, so returning from the test
    // would hang as well. _Exit ends the process without running destructors.
    std::_Exit(1);
  }
  // The nested call returned without rebuilding and left a request behind. Had it run at once, it
  // would have activated the row again and the count would be above 1.
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(list->refresh_pending());
  EXPECT_EQ(body().children.size(), 2u);

  auto again = std::async(std::launch::async, [&] { list->render(0); });
  if (again.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the deferred rebuild deadlocked";
    std::_Exit(1);
  }
  // The render carries out the waiting rebuild, which activates the new cursor row once more and
  // no further: each pass adds one.
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(body().children.size(), 2u);
}

TEST_F(unit_list_test, row_frames_show_the_cursor_and_the_selection) {
  scoped_screen screen(120, 50, true);
  scoped_texture_slots slots;
  // Each graphic's cells get values that name the graphic (hundreds) and the
  // cell (column * 3 + line).
  const int32_t graphics[] = {TS_BUTTON_PICTURE_BOX, TS_BUTTON_PICTURE_BOX_SELECTED,
                              TS_BUTTON_PICTURE_BOX_HIGHLIGHTED, TS_BUTTON_PICTURE_BOX_SEL_HIGHLIGHTED,
                              TS_BUTTON_RECTANGLE, TS_BUTTON_RECTANGLE_SELECTED};
  for (int32_t g = 0; g < 6; ++g)
    for (int32_t cell = 0; cell < 9; ++cell) gps.texture_indices.slot[graphics[g] + cell] = (g + 1) * 100 + cell;

  fixed_parent window({0, 0, 119, 49});
  list->parent = &window;
  list->set_anchor(13);
  w.add_unit(1);
  w.add_unit(2);
  w.add_item(10, "Cave spider");
  // The selection option is left out, and selected entries are then not moved to the front: the
  // rows stay in the order 1, 2, 10 with the unselected unit in the middle.
  list->add_options({OPTION_PORTRAIT, OPTION_NAME});
  list->selected_entries.insert({UNIT_LIST_ENTRY_UNIT, 1});
  list->selected_entries.insert({UNIT_LIST_ENTRY_ITEM, 10});
  list->render(0);
  ASSERT_EQ(body().children.size(), 3u);
  auto texture_at = [](int32_t x, int32_t y) { return gps.main_grid.texture[scoped_screen::index(x, y)]; };

  // The cursor row, selected, while the list answers keys.
  const interface_rectst first = body().children[0]->rect;
  // The picture box is five columns wide here: its left column at x1, the middle one repeated, its
  // right column at x1 + 4. The bar takes over from x1 + 5.
  EXPECT_EQ(texture_at(first.x1, first.y1), 400);      // picture box, selected and at the cursor: column 0
  EXPECT_EQ(texture_at(first.x1 + 2, first.y1 + 1), 404);  // column 1, line 1
  EXPECT_EQ(texture_at(first.x1 + 4, first.y1 + 2), 408);  // column 2, line 2
  EXPECT_EQ(texture_at(first.x1 + 5, first.y1), 603);      // the bar's middle column
  // The bar reaches to one column left of whichever right edge lies further out, the list's or the
  // row's.
  const int32_t last = std::max(list->rect.x2, first.x2) - 1;
  EXPECT_EQ(texture_at(last, first.y1), 606);             // and its end

  // An unselected row away from the cursor.
  const interface_rectst second = body().children[1]->rect;
  EXPECT_EQ(texture_at(second.x1, second.y1), 100);
  EXPECT_EQ(texture_at(second.x1 + 5, second.y1), 503);

  // With the list not answering keys a unit row shows no cursor, while an
  // item row at the cursor still does.
  list->set_hotkeys_enabled(false, false);
  list->render(0);
  // 300 stands for the third graphic, so it is TS_BUTTON_PICTURE_BOX_HIGHLIGHTED that marks a
  // selected entry; the name alone would suggest the second.
  EXPECT_EQ(texture_at(first.x1, first.y1), 300);  // selected only
  list->set_cursor(2);
  list->render(0);
  const interface_rectst item = body().children[2]->rect;
  EXPECT_EQ(texture_at(item.x1, item.y1), 400);
}

// The ids that the built rows show, read from their name cells.
std::vector<int32_t> row_unit_ids(unit_list &l) {
  std::vector<int32_t> ids;
  for (const auto &row : l.get_table()->body->children) {
    // Unlike shown_ids, this sees only what the last rebuild put into the body. A row with no
    // "Name" cell, or with one that is not a unit's, fails the cast and is reported as -1.
    auto name = std::dynamic_pointer_cast<unit_name>(std::static_pointer_cast<container>(row)->get_child("Name"));
    ids.push_back(name ? name->unit_id : -1);
  }
  return ids;
}

TEST_F(unit_list_test, clicking_a_header_sorts_the_list) {
  const uint8_t saved_modifiers = enabler.input->modifier_state;
  // The modifier state belongs to the shared input object, so it is set to a known value for the
  // clicks and put back at the end.
  enabler.input->modifier_state = 0;
  fixed_parent window({0, 0, 119, 49});
  list->parent = &window;
  list->set_anchor(13);
  // Names and stress values are chosen to give different orders: by name 3, 2, 1, by stress 2, 3,
  // 1, and 1, 2, 3 in the source.
  w.add_unit(1, "Urist", 50);
  w.add_unit(2, "Bomrek", 10);
  w.add_unit(3, "Aban", 30);
  list->add_options({OPTION_NAME, OPTION_HAPPINESS});
  list->render(0);
  EXPECT_EQ(row_unit_ids(*list), (std::vector<int32_t>{1, 2, 3}));  // the default key keeps the source order

  auto click_header = [&](const char *name) {
    auto header = list->get_table()->header->find_widget(name);
    ASSERT_TRUE(std::dynamic_pointer_cast<sort_widget<unit_list>>(header)) << name;
    click_at(header->rect.x1 + 1, header->rect.y1);
    ui_key_set keys;
    // The rows are already in their new order when feed returns; the checks after each click read
    // them with no render in between.
    list->feed(keys);
    EXPECT_FALSE(enabler.mouse_left_click) << "the header used the click";
  };
  click_header("Name");
  EXPECT_EQ(row_unit_ids(*list), (std::vector<int32_t>{3, 2, 1}));
  ASSERT_EQ(list->sort_keys.size(), 1u);
  EXPECT_EQ(list->sort_keys[0].name, "Name");
  click_header("Name");  // again: reversed
  EXPECT_EQ(row_unit_ids(*list), (std::vector<int32_t>{1, 2, 3}));
  click_header("Stress");
  EXPECT_EQ(row_unit_ids(*list), (std::vector<int32_t>{2, 3, 1}));

  // An owner presets a sort from code; a name no header has does nothing.
  list->press_sort("Name", false);
  list->press_sort("Side", false);
  list->render(0);
  EXPECT_EQ(row_unit_ids(*list), (std::vector<int32_t>{1, 2, 3}));  // "Name" kept its descending direction
  // With true the key is added behind the existing one, whereas false, used above, makes it the
  // only key.
  list->press_sort("Stress", true);
  ASSERT_EQ(list->sort_keys.size(), 2u);
  EXPECT_EQ(list->sort_keys[1].name, "Stress");
  enabler.input->modifier_state = saved_modifiers;
}

TEST_F(unit_list_test, rows_show_portraits_names_and_record_buttons) {
  const int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
  const map_cursorst saved_cursor = cursor, saved_point = point;
  unitst &u = w.add_unit(1, "Urist");
  u.pos.x = 40;
  u.pos.y = 41;
  u.pos.z = 2;
  w.add_item(10, "Cave spider");
  int left = 0;
  list->leave_callback = [&] { ++left; };
  list->add_options({OPTION_PORTRAIT, OPTION_NAME, OPTION_RECENTER, OPTION_SHEET, OPTION_NAME_WITH_TRAINING});
  // The order is given by hand so that row 0 is the unit's and row 1 the item's in all the checks
  // below.
  list->source_entries = {{UNIT_LIST_ENTRY_UNIT, 1}, {UNIT_LIST_ENTRY_ITEM, 10}};
  list->rebuild();
  ASSERT_EQ(body().children.size(), 2u);
  auto unit_row = std::static_pointer_cast<container>(body().children[0]);
  auto item_row = std::static_pointer_cast<container>(body().children[1]);

  auto portrait = std::dynamic_pointer_cast<unit_portrait>(unit_row->get_child("Portrait"));
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->unit_id, 1);
  EXPECT_EQ(portrait->min_width, 4);
  EXPECT_EQ(portrait->min_height, 3);
  auto name = std::dynamic_pointer_cast<unit_name>(unit_row->get_child("Name"));
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->name_flag);  // option 12
  EXPECT_TRUE(name->two_lines);
  EXPECT_FALSE(name->shorten);
  EXPECT_EQ(name->min_width, 30);
  EXPECT_TRUE(std::dynamic_pointer_cast<unit_sheet_button>(unit_row->get_child("Unit sheet button")));
  auto item_portrait_cell = std::dynamic_pointer_cast<item_portrait>(item_row->get_child("Portrait"));
  ASSERT_TRUE(item_portrait_cell);
  EXPECT_EQ(item_portrait_cell->item_id, 10);
  auto item_name_cell = std::dynamic_pointer_cast<item_name>(item_row->get_child("Name"));
  ASSERT_TRUE(item_name_cell);
  EXPECT_EQ(item_name_cell->item_id, 10);
  // The item's button carries the same child name as the unit's; only its type differs, which is
  // why the casts are checked.
  EXPECT_TRUE(std::dynamic_pointer_cast<item_sheet_button>(item_row->get_child("Unit sheet button")));

  // A unit row's recenter button centres the view on the unit, then hides the
  // list and lets its owner leave; an item row's only centres.
  auto recenter = std::dynamic_pointer_cast<recenter_button>(unit_row->get_child("Recenter button"));
  ASSERT_TRUE(recenter);
  // Activating the button moves the global cursor and scroll position, hence the copies taken at
  // the top and put back at the end.
  recenter->activate();
  EXPECT_EQ(cursor.x, 40);
  EXPECT_EQ(cursor.y, 41);
  EXPECT_EQ(scrollz, 2);
  EXPECT_FALSE(list->is_visible());
  EXPECT_EQ(left, 1);
  // The unit's button has hidden the list, so it is shown again; otherwise the check after the
  // item's button could not tell whether that one hides it.
  list->set_shown(true);
  auto item_recenter = std::dynamic_pointer_cast<recenter_button>(item_row->get_child("Recenter button"));
  ASSERT_TRUE(item_recenter);
  item_recenter->activate();
  EXPECT_TRUE(list->is_visible());
  EXPECT_EQ(left, 1);
  scrollx = saved_scroll[0];
  scrolly = saved_scroll[1];
  scrollz = saved_scroll[2];
  cursor = saved_cursor;
  point = saved_point;
}

}  // namespace
