// The sheet opened in play: the openers fill the record from the unit's own
// records, a map tile opens what lies on it, the input switches tabs and
// sub-tabs, follows links and closes, and the upkeep refreshes and closes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/report_panel.h"
#include "keepstead/sheet_render.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/view_sheet.h"
#include "keepstead/main_view.h"
#include "keepstead/view_keys.h"
#include "keepstead/view_sheet_input.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/map_event_lists.h"
#include "ui/support/grid_reading.h"
#include "ui/support/unit_list_world.h"

namespace {

// Drives the game's one sheet record through its openers, input handler, upkeep and renderer, then
// checks the lists and fields they leave in it. A test first builds its units, figures and other
// records, then opens a sheet and clicks cells given relative to the sheet's corner; a tab or
// sub-tab click builds the lists of that page, so the records must exist before it. The fixture
// resets the interface around a test and owns the figures it registers in the world's history.
// Other globals, such as the plot info, the year and the scroll position, are put back by the
// tests that change them.
struct ViewSheetRefreshTest : testing::Test {
  scoped_screen screen{200, 70};
  unit_list_world units;
  // A reference to the game's own sheet, not a copy, so code reaching it through the main
  // interface changes the record the test reads.
  view_sheetst &sheet = game.main_interface.view_sheet;
  // Taken by the member initialiser, before a click can change it. The two button flags are not
  // saved: the destructor just clears them.
  const bool saved_in_grid = enabler.mouse_in_grid;
  // Owns the figures. The world's history list holds the same raw pointers and frees nothing in
  // these tests.
  std::vector<history_figurest *> figures;
  // The sheet at area_right 199: L = 102, R = 162, T = 4.
  static constexpr int32_t L = 102, R = 162, T = 4, B = T + 5, G = B + 6;

  // The members are built first, so the screen already has its 200 by 70 cells when the grids are
  // blanked.
  ViewSheetRefreshTest() {
    game.main_interface.reset(0);
    blank_grids();
  }
  // The world's list is emptied before the figures are deleted, so the history never holds
  // pointers to freed figures.
  ~ViewSheetRefreshTest() override {
    world.history.figures.clear();
    for (history_figurest *f : figures) delete f;
    enabler.mouse_in_grid = saved_in_grid;
    enabler.mouse_left_click = enabler.mouse_right_click = false;
    game.main_interface.reset(0);
  }

  // The default place is the tile (5, 6) on level 2. Tests that open by tile pass their own place,
  // since two units left at the default would share a tile. The reference returned lets the caller
  // set more fields before the sheet is opened.
  unitst &placed_unit(int32_t id, const std::string &name, int16_t x = 5, int16_t y = 6, int16_t z = 2) {
    unitst &u = units.add_unit(id, name);
    u.pos.x = x;
    u.pos.y = y;
    u.pos.z = z;
    return u;
  }
  // Puts one object in two lists, the fixture's for ownership and the world's for lookup by id.
  // Links name figures by this id, so a figure can be used without keeping the reference.
  history_figurest &figure(int32_t id, int8_t gender) {
    auto *f = new history_figurest();
    f->global_id = id;
    f->gender = gender;
    figures.push_back(f);
    world.history.figures.push_back(f);
    return *f;
  }
  // One frame of the sheet's input with a click of the button at the cell.
  void click(int32_t col, int32_t row, bool right = false) {
    // A fresh frame and an empty key set leave the mouse as the only input. Columns 0 to 199 match
    // the width for which L and R were worked out; another width would move the sheet from under
    // the clicks.
    main_input_framest frame;
    frame.mouse_col = col;
    frame.mouse_row = row;
    frame.left_col = 0;
    frame.right_col = 199;
    enabler.mouse_in_grid = true;
    // Both flags are written, so a button left over from an earlier click cannot count as well.
    // They are not cleared afterwards: a test that next sends a key must do that itself.
    enabler.mouse_left_click = !right;
    enabler.mouse_right_click = right;
    ui_key_set keys;
    view_sheet_input(frame, keys);
  }
};

// Follows one sheet from opening to closing. The unit gets one skill for each of four sub-tabs,
// three needs, a spouse known through figures and a pet known through units, so the lists show
// both how entries are sorted and where they come from.
TEST_F(ViewSheetRefreshTest, AUnitSheetOpenedInPlayShowsItsSkillsNeedsAndRelations) {
  unitst &u = placed_unit(1, "Urist");
  auto add_skill = [&](int16_t skill, int32_t rating, int32_t rust) {
    auto *s = new unit_skill();
    s->skill = skill;
    s->rating = rating;
    s->rust = rust;
    u.current_soul->skills.push_back(s);
  };
  add_skill(0, 5, 2);    // mining: a labor skill
  add_skill(40, 2, 0);   // a combat skill
  add_skill(70, 3, 0);   // persuasion: social
  add_skill(124, 4, 0);  // logic: other
  // The levels go from mild to worst, so the expected order, worst first, cannot come from keeping
  // the order of entry.
  for (int32_t level : {-500, -20000, -200000}) {
    auto *need = new need_entryst();
    // Only the worst need has type 7, which lets the list of kinds alone show which need came
    // first.
    need->type = level == -200000 ? 7 : 0;
    need->level = level;
    u.current_soul->personality.need.push_back(need);
  }
  history_figurest &me = figure(900, 1);
  figure(901, 0);
  u.hist_figure_id = 900;
  // The link names a figure, not a unit. The row's unit id 2 is found because Kadol, placed below,
  // carries the same figure id 901.
  auto *spouse = new histfig_hf_link_spousest();
  spouse->target_hf = 901;
  me.histfig_links.push_back(spouse);
  placed_unit(2, "Kadol", 40, 40, 2).hist_figure_id = 901;
  placed_unit(3, "Rex", 41, 40, 2).relationship_ids[0] = 1;  // Urist's pet

  open_unit_sheet(sheet, 1);
  ASSERT_TRUE(sheet.open);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
  EXPECT_EQ(sheet.tab, 0);
  // The sheet takes its place from the unit: 5 is the default x of placed_unit.
  EXPECT_EQ(sheet.x, 5);
  // The worst need first; a need above -1000 is not unmet.
  EXPECT_EQ(sheet.need_kinds, (std::vector<int32_t>{7, 0}));
  // The stored levels are steps, not raw numbers: -200000 becomes -3 and -20000 becomes -2, while
  // -500 gives no row.
  EXPECT_EQ(sheet.need_levels, (std::vector<int32_t>{-3, -2}));
  EXPECT_EQ(sheet.room_ids.size(), 0u) << "the rooms are filled only on their tab";
  EXPECT_EQ(sheet.unit_age_years, 0) << "no birth year";

  click(L + 29, B + 4);  // the Skills tab
  EXPECT_EQ(sheet.tab, 3);
  EXPECT_EQ(sheet.skill_ids, (std::vector<int32_t>{0}));
  EXPECT_EQ(sheet.skill_levels, (std::vector<int32_t>{5}));
  // Rust lowers the effective level only: rating 5 less rust 2 is 3, while the plain level above
  // stays 5.
  EXPECT_EQ(sheet.skill_effective_levels, (std::vector<int32_t>{3}));
  // Pairs of a sub-tab's column and the one skill that must be left there. Comparing the whole
  // list also shows that the skills of the other sub-tabs are gone.
  const std::pair<int32_t, int32_t> pages[] = {{L + 9, 40}, {L + 18, 70}, {L + 27, 124}};
  for (const auto &[column, skill] : pages) {
    click(column, G);
    EXPECT_EQ(sheet.skill_ids, (std::vector<int32_t>{skill})) << "sub-tab at column " << column;
  }

  // The tabs stand in two rows that keep their places: Relations is reached at B + 2 after a tab
  // of row B + 4 was chosen. Tab numbers do not follow the screen, as this upper row holds 6 and
  // the lower one 3.
  click(L + 1, B + 2);  // the Relations tab
  EXPECT_EQ(sheet.tab, 6);
  ASSERT_EQ(sheet.relation_names.size(), 2u);
  EXPECT_EQ(sheet.relation_names[0], "Kadol");
  // The kinship follows the other figure's gender: 901 was made with gender 0, which makes the
  // spouse a wife.
  EXPECT_EQ(sheet.relation_kinship[0], 4) << "a wife";
  EXPECT_EQ(sheet.relation_unit_ids[0], 2);
  EXPECT_EQ(sheet.relation_names[1], "Rex");
  EXPECT_EQ(sheet.relation_kinds[1], 51) << "the pet comes after the spouse";
  // The clicks before this went by the record and the frame, with no render call in the test.
  // Reading text back needs the drawing first.
  render_view_sheet(sheet, 0, 0, 199);
  EXPECT_EQ(seen_row(G + 2, L + 9, 4), "Wife");

  // Row G + 1 lies in the first relation's entry. Following the link reuses the same record for
  // unit 2 and goes back to tab 0, not to the Relations tab it was left on.
  click(R - 5, G + 1);  // the spouse's view button
  EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
  EXPECT_EQ(sheet.id, 2);
  EXPECT_EQ(sheet.tab, 0);

  click(L + 20, G + 5, true);  // a right click closes
  EXPECT_FALSE(sheet.open);
}

// Covers how the strongest traits are chosen and ordered, and what the Rooms tab lists for a unit
// that owns nothing.
TEST_F(ViewSheetRefreshTest, TheOverviewTraitsAndTheRoomPlaceholders) {
  unitst &u = placed_unit(1, "Urist");
  int16_t *facets = u.current_soul->personality.facets;
  // A middle value of 50 everywhere keeps the facets not set below out of the choice.
  for (int32_t f = 0; f < PERSONALITY_FACET_COUNT; ++f) facets[f] = 50;
  // Seven strong facets: the six strongest stay, ties in facet order.
  const int16_t levels[] = {100, 5, 95, 90, 90, 20, 85};
  // The distances from 50 are 50, 45, 45, 40, 40, 30 and 35. Facet 5, at 30, is the weakest and
  // drops out; facets 1 and 2 tie, as do 3 and 4, and keep their order.
  for (int32_t f = 0; f < 7; ++f) facets[f] = levels[f];
  open_unit_sheet(sheet, 1);
  ASSERT_EQ(sheet.trait_count, 6);
  const int32_t expected_index[] = {0, 1, 2, 3, 4, 6};
  // Kind 4 goes with the levels above 50 and kind 5 with the one below, facet 1 at level 5.
  const int32_t expected_kind[] = {4, 5, 4, 4, 4, 4};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(sheet.trait_indexes[i], expected_index[i]) << i;
    EXPECT_EQ(sheet.trait_kinds[i], expected_kind[i]) << i;
  }

  click(L + 38, B + 4);  // the Rooms tab
  EXPECT_EQ(sheet.tab, 4);
  // The ids are negative, so a placeholder cannot be taken for a room's own id.
  EXPECT_EQ(sheet.room_ids, (std::vector<int32_t>{-1, -2, -3, -4})) << "one placeholder per kind owned none of";
}

// Goes through the counts that change what a tile opens: two units, one, none and six. The same
// record is used throughout, so each opening must also clear what the last one left.
TEST_F(ViewSheetRefreshTest, AMapTileOpensWhatLiesOnIt) {
  placed_unit(1, "Urist", 3, 3, 1);
  placed_unit(2, "Kadol", 3, 3, 1);
  placed_unit(9, "Alone", 8, 8, 1);

  open_sheet_at_tile(sheet, 3, 3, 1);
  ASSERT_TRUE(sheet.open);
  EXPECT_EQ(sheet.id, 1) << "the first unit";
  EXPECT_EQ(sheet.strip_ids, (std::vector<int32_t>{1, 2}));

  // The strip stands outside the sheet, past its right edge: R + 2 is column 164. Choosing there
  // changes the unit shown.
  click(R + 2, T + 4);  // the second entry of the strip
  EXPECT_EQ(sheet.id, 2);
  EXPECT_EQ(sheet.tab, 0);

  open_sheet_at_tile(sheet, 8, 8, 1);
  EXPECT_EQ(sheet.id, 9);
  EXPECT_TRUE(sheet.strip_kinds.empty()) << "a single thing shows no strip";

  // The sheet of unit 9 is still open here, so an empty tile must close it as well as offer
  // nothing.
  open_sheet_at_tile(sheet, 20, 20, 1);
  EXPECT_FALSE(sheet.open) << "nothing there opens nothing";

  for (int32_t id = 10; id < 16; ++id) placed_unit(id, "Crowd", 12, 12, 1);
  open_sheet_at_tile(sheet, 12, 12, 1);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT_LIST) << "six units show the list";
  EXPECT_EQ(sheet.strip_kinds, (std::vector<int32_t>{VIEW_SHEET_UNIT_LIST}));
  // An entry of the list takes three rows. The third starts at T + 4 + 6, and one row more is
  // inside it; the ids start at 10, so the third is 12.
  click(L + 5, T + 4 + 3 * 2 + 1);  // the third unit of the list
  EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
  EXPECT_EQ(sheet.id, 12);
}

// Runs the upkeep without any input, once to pick up a changed record and once on a unit that left
// play.
TEST_F(ViewSheetRefreshTest, TheUpkeepRefreshesOnAWrappedTickAndClosesOnAGoneUnit) {
  unitst &u = placed_unit(1, "Urist");
  open_unit_sheet(sheet, 1);
  EXPECT_TRUE(sheet.need_kinds.empty());
  // Added after the sheet was opened, so only a refresh can bring it into the list.
  auto *need = new need_entryst();
  need->type = 3;
  need->level = -5000;
  u.current_soul->personality.need.push_back(need);
  // In unsigned arithmetic a tick of 500 comes 501 after this value, while a plain comparison
  // would put it before and the refresh would wait.
  sheet.refresh_tick = UINT32_MAX;  // the tick counter wrapped since
  view_sheet_logic(sheet);
  EXPECT_EQ(sheet.need_kinds, (std::vector<int32_t>{3}));
  EXPECT_TRUE(sheet.open);
  // The unit stays in the world's lists and can still be found; the flag alone must close the
  // sheet.
  u.flags1 |= UNIT_FLAGS1_INACTIVE;
  view_sheet_logic(sheet);
  EXPECT_FALSE(sheet.open);
}

}  // namespace

namespace {

// Checks the sentence by itself, without a sheet. A row gives the emotion, the sex and the tense,
// and the full text expected with its colour codes.
TEST(UnitEmotionSentence, VerbColourAndWordByTypeAndTense) {
  // Fills just the three fields the rows differ in and leaves the others at their defaults.
  auto emotion = [](int32_t type, int32_t strength, uint32_t flags = 0) {
    emotion_entryst e;
    e.emotion = type;
    e.strength = strength;
    e.flags = flags;
    return e;
  };
  struct casest {
    emotion_entryst e;
    int8_t sex;
    bool past;
    const char *expected;
  };
  // Sex 1 reads He, 0 She and 2 It. The plain text is coloured 7:0:1 for the present and 7:0:0 for
  // the past. Type 11 with bit 3 set turns the verb into its negative form, and type 15 has
  // neither verb nor word, which leaves only the two spaces.
  const casest cases[] = {
      {emotion(10, 20), 1, false, "[C:7:0:1]He is [C:2:0:1]amused [C:7:0:1]."},
      {emotion(10, 20), 1, true, "[C:7:0:0]He was [C:2:0:1]amused [C:7:0:0]."},
      {emotion(11, 0, 1u << 3), 0, false, "[C:7:0:1]She doesn't feel [C:7:0:0]anything [C:7:0:1]."},
      {emotion(11, 0, 1u << 3), 0, true, "[C:7:0:0]She didn't feel [C:7:0:0]anything [C:7:0:0]."},
      {emotion(15, 5), 2, false, "[C:7:0:1]It  [C:7:0:1]."},
      {emotion(78, 5), 0, true, "[C:7:0:0]She [C:6:0:1]grieved [C:7:0:0]."},
      {emotion(5, 5), 1, false, "[C:7:0:1]He is in [C:6:0:1]agony [C:7:0:1]."},
      {emotion(2, 5), 1, false, "[C:7:0:1]He feels [C:3:0:1]affection [C:7:0:1]."},
      // Brought back from a memory, with what mulling it over did.
      {emotion(102, 5, 0x40), 1, false, "[C:7:0:1]He feels [C:2:0:1]joy [C:5:0:1]remembering  [C:7:0:1]."},
      {emotion(81, 5, 0x10 | 0x80 | 0x100), 0, true,
       "[C:7:0:0]She was [C:6:0:0]grumpy [C:5:0:0]dwelling upon  [C:7:0:0], [C:5:0:0]and mulling over the recurring "
       "memory allowed her to rethink her intellectual values and changed her personal tendencies[C:7:0:0]."},
  };
  // The type and the tense are printed with a failure, since the rows carry no name of their own.
  for (const casest &c : cases)
    EXPECT_EQ(unit_emotion_sentence(c.e, c.sex, c.past), c.expected) << c.e.emotion << (c.past ? " past" : "");

  // With the unit, the circumstance follows: its clause form for a present
  // feeling, its plain form for a memory.
  unitst unit;
  unit.sex = 1;
  emotion_entryst conflict = emotion(10, 20);
  // Kind 0 is the circumstance of conflict: "while in conflict" after a present feeling, plain
  // "conflict" after "remembering".
  conflict.kind = 0;
  EXPECT_EQ(unit_emotion_sentence(conflict, 1, false, &unit), "[C:7:0:1]He is [C:2:0:1]amused [C:7:0:1]while in conflict.");
  // Setting 0x20 on the same record turns it into a memory, so nothing but the flag accounts for
  // the changed wording.
  conflict.flags = 0x20;
  EXPECT_EQ(unit_emotion_sentence(conflict, 1, false, &unit),
            "[C:7:0:1]He is [C:2:0:1]amused [C:5:0:1]remembering  [C:7:0:1]conflict.");
}

// Current emotions come first, the newest at the top, and faded ones follow in the past tense.
// Entries without a thought and of types that are not listed leave no line.
TEST_F(ViewSheetRefreshTest, TheThoughtsListCurrentEmotionsFirstNewestFirst) {
  unitst &u = placed_unit(1, "Urist");
  u.sex = 1;
  // The default kind 3 gives an entry a thought; passing -1 takes it away. The order of the calls
  // matters, because the expected list names the entries by their place in the vector.
  auto add = [&](int32_t type, int32_t strength, int32_t year, int32_t tick, int32_t kind = 3) {
    auto *e = new emotion_entryst();
    e->emotion = type;
    e->strength = strength;
    e->year = year;
    e->tick = tick;
    e->kind = kind;
    u.current_soul->personality.emotions.push_back(e);
  };
  // It has the same date as the next entry, so only its strength of 0 makes it a past one and puts
  // it last.
  add(10, 0, 100, 5);     // past
  add(11, 30, 100, 5);    // current, older
  add(26, 30, 101, 1);    // current, newer
  add(14, 30, 101, 1);    // same date: after the one listed first
  add(83, 30, 102, 0, -1);  // no thought: left out
  add(165, 30, 102, 0);     // a type never listed
  open_unit_sheet(sheet, 1);
  // The expected lines come from the same sentence function, so this checks the choice, the order
  // and the tense, not the wording. By place in the vector the order is 2, 3, 1, 0; entries 4 and
  // 5 are missing.
  const std::vector<std::string> expected = {
      unit_emotion_sentence(*u.current_soul->personality.emotions[2], 1, false, &u),
      unit_emotion_sentence(*u.current_soul->personality.emotions[3], 1, false, &u),
      unit_emotion_sentence(*u.current_soul->personality.emotions[1], 1, false, &u),
      unit_emotion_sentence(*u.current_soul->personality.emotions[0], 1, true, &u)};
  EXPECT_EQ(sheet.thoughts_page.sources, expected);
}

}  // namespace

namespace {

// A scroll key belongs to the list only while the pointer is over it, and the handler takes a key
// it has used out of the set.
TEST_F(ViewSheetRefreshTest, ListsScrollByKeysOverThemAndRoomsRecentreTheView) {
  placed_unit(1, "Urist");
  open_unit_sheet(sheet, 1);
  click(L + 1, B + 2);  // Relations
  // Written straight into the record, after the tab click has built the lists, to get enough rows
  // to scroll. Done earlier, the click would replace them. The unit id -1 stands for a relation
  // without a unit.
  sheet.relation_names.assign(30, "Someone");
  sheet.relation_unit_ids.assign(30, -1);
  main_input_framest frame;
  frame.right_col = 199;
  frame.mouse_col = L + 10;
  frame.mouse_row = G + 4;
  enabler.mouse_in_grid = true;
  // The last click left its button set; without this the frame would carry a click besides the
  // key.
  enabler.mouse_left_click = enabler.mouse_right_click = false;
  ui_key_set keys{interface_key::CONTEXT_SCROLL_DOWN};
  view_sheet_input(frame, keys);
  EXPECT_EQ(sheet.relations_scroll, 1);
  EXPECT_TRUE(keys.empty()) << "the list used the key";
  frame.mouse_col = L - 5;  // off the sheet: the key is not the list's
  // The set was emptied by the first call, so the key has to be put in again.
  keys = {interface_key::CONTEXT_SCROLL_DOWN};
  view_sheet_input(frame, keys);
  EXPECT_EQ(sheet.relations_scroll, 1);

  click(L + 38, B + 4);  // Rooms: the placeholders do nothing
  // On the Relations tab this same cell held a view button. Here it meets a room placeholder and
  // must leave the sheet open.
  click(R - 5, G + 1);
  EXPECT_TRUE(sheet.open);
}

}  // namespace

namespace {

// Uses a bag holding seeds to check the buttons that change the item itself, the one that follows
// it, and the link to its contents.
TEST_F(ViewSheetRefreshTest, TheItemSheetTogglesFollowsAndOpensWhatItHolds) {
  const int32_t saved_followed = plotinfo.followed_item;
  itemst &bag = units.add_item(2, "bag", ITEM_TYPE_BAG);
  bag.pos.x = 4;
  bag.pos.y = 4;
  bag.pos.z = 1;
  itemst &seeds = units.add_item(3, "seeds", ITEM_TYPE_SEEDS);
  seeds.pos = bag.pos;
  // The contents are told in two ways: a reference on the bag that names item 3, and the flag set
  // below.
  auto *inside = new general_ref_contains_itemst();
  inside->item_id = 3;
  bag.general_refs.push_back(inside);
  bag.flags |= ITEM_FLAG_HAS_CONTENTS;

  open_item_sheet(sheet, 2);
  ASSERT_TRUE(sheet.open);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_ITEM);
  // The same cell is clicked twice, as the button flips the flag on the item. The first click sets
  // it and the second clears it.
  click(R - 4, T + 1);  // hide, the last of the status buttons
  EXPECT_TRUE(bag.flags & ITEM_FLAG_HIDDEN);
  click(R - 4, T + 1);
  EXPECT_FALSE(bag.flags & ITEM_FLAG_HIDDEN);
  click(R - 6, T + 4);
  EXPECT_EQ(plotinfo.followed_item, 2);
  click(R - 6, T + 4);
  // The value -1 stands for following nothing.
  EXPECT_EQ(plotinfo.followed_item, -1) << "a second click stops following";

  // The same sheet moves from the bag, id 2, to the seeds, id 3.
  click(R - 16, T + 16);  // the contained item's view button
  EXPECT_EQ(sheet.id, 3);
  plotinfo.followed_item = saved_followed;
}

}  // namespace

namespace {

// Clicking a work detail's row adds or removes the unit, and that can change the detail's mode and
// the unit's place in other details.
TEST_F(ViewSheetRefreshTest, LaborWorkDetailsToggleMembershipAndMode) {
  auto &details = plotinfo.standing_orders.work_details;
  std::vector<work_detailst *> saved;
  // Takes the game's own details out of the way, so the rows on screen are exactly the two made
  // here.
  saved.swap(details);
  auto *miners = new work_detailst();
  miners->name = "Miners";
  miners->labors[0] = 1;
  // The mode is kept inside the flags, shifted into its own bits; mode() reads it back from there.
  miners->flags = WORK_DETAIL_EVERYBODY << WORK_DETAIL_MODE_SHIFT;
  auto *hunters = new work_detailst();
  hunters->name = "Hunters";
  hunters->labors[44] = 1;
  hunters->flags = WORK_DETAIL_ONLY_SELECTED << WORK_DETAIL_MODE_SHIFT;
  // Unit 1 starts as a hunter, so joining the miners has something to take away. Member 5 must
  // stay, which shows that only the clicked unit is removed.
  hunters->assigned = {1, 5};
  details = {miners, hunters};

  placed_unit(1, "Urist");
  open_unit_sheet(sheet, 1);
  click(L + 46, B + 4);  // Labor
  ASSERT_EQ(sheet.tab, 5);
  // With G at row 15 the details start at row 20, and the first one is clicked at 21.
  const int32_t F = G + 5;  // below the specialist switch
  click(L + 10, F + 1);     // the first detail's row
  // One click has three results: the unit joins the miners, the miners change from everybody to
  // only selected, and the hunters go from {1, 5} to {5}.
  EXPECT_EQ(miners->assigned, (std::vector<int32_t>{1}));
  EXPECT_EQ(miners->mode(), WORK_DETAIL_ONLY_SELECTED) << "the first member makes it a selected detail";
  EXPECT_EQ(hunters->assigned, (std::vector<int32_t>{5})) << "a detail of other tools loses the unit";
  click(L + 10, F + 1);
  EXPECT_TRUE(miners->assigned.empty());
  EXPECT_EQ(miners->mode(), WORK_DETAIL_EVERYBODY) << "the last leaving turns it back";

  click(L + 3, G + 3);  // the specialist switch
  // The unit is looked up again by its id, because the reference from placed_unit was not kept.
  EXPECT_TRUE(find_unit_by_id(world.units_all, 1)->flags4 & UNIT_FLAGS4_SPECIALIZED);

  // The deletion must come before the swap: until then the vector holds the two details made here,
  // afterwards the game's own.
  for (work_detailst *d : details) delete d;
  details.swap(saved);
}

}  // namespace

namespace {

// An engraving with nothing else on its tile opens a sheet of the location, which has no id of its
// own and so carries -1.
TEST_F(ViewSheetRefreshTest, AnEngravedTileOpensTheEngravingsSheet) {
  engravingst engraving;
  engraving.x = 7;
  engraving.y = 7;
  engraving.z = 1;
  engraving.art_chunk_id = 999999;  // no such chunk: the texts stay empty
  engraving.art_index = 0;
  world.engravings.push_back(&engraving);
  open_sheet_at_tile(sheet, 7, 7, 1);
  // The engraving lives on the stack, so the world's pointer to it is dropped at once. The checks
  // below need only what the sheet itself holds.
  world.engravings.clear();
  ASSERT_TRUE(sheet.open);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_LOCATION);
  EXPECT_EQ(sheet.id, -1);
  EXPECT_TRUE(sheet.strip_kinds.empty());
  EXPECT_TRUE(sheet.description.empty());
}

}  // namespace

namespace {

// Follows a known poetic form from the soul's record to its row, then to its text, and checks that
// leaving goes back one step at a time.
TEST_F(ViewSheetRefreshTest, KnownFormsListOnTheKnowledgePageAndOpenTheirText) {
  unitst &u = placed_unit(1, "Urist");
  poetic_formst form;
  form.id = 40;
  world.poetic_forms.push_back(&form);
  u.current_soul->knowledge = new soul_knowledgest();
  auto *known = new soul_knowledge_entryst();
  known->form_id = 40;
  // List 1 holds poetic forms, which the page shows as kind 14 together with the form's id.
  u.current_soul->knowledge->lists[1].push_back(known);

  open_unit_sheet(sheet, 1);
  click(L + 29, B + 4);  // Skills
  click(L + 45, G);      // Knowledge
  EXPECT_EQ(sheet.knowledge_kinds, (std::vector<int32_t>{14}));
  EXPECT_EQ(sheet.knowledge_ids, (std::vector<int32_t>{40}));
  click(R - 4, G + 3);  // the details button
  ASSERT_EQ(sheet.skill_detail_page.sources.size(), 1u);
  // A search bounded to position 0 asks only whether the text starts with this colour code, so the
  // wording of the form is left open.
  EXPECT_EQ(sheet.skill_detail_page.sources[0].rfind("[C:7:0:1]", 0), 0u);

  main_input_framest frame;
  frame.right_col = 199;
  // Clears the button left by the last click, so that the leave key is the only input in this
  // frame.
  enabler.mouse_left_click = enabler.mouse_right_click = false;
  ui_key_set keys{interface_key::LEAVESCREEN};
  view_sheet_input(frame, keys);
  EXPECT_TRUE(sheet.open) << "the leave key closes the text first";
  EXPECT_TRUE(sheet.skill_detail_page.sources.empty());
  // The form is local to the test, so the world must not keep the pointer to it.
  world.poetic_forms.clear();
}

}  // namespace

namespace {

// Two buttons of the header: one switches the following of the unit on and off, the other exists
// only while the unit has reports.
TEST_F(ViewSheetRefreshTest, TheHeaderFollowsTheUnitAndOpensItsReports) {
  const int32_t saved_followed = plotinfo.followed_unit;
  unitst &u = placed_unit(1, "Urist");
  open_unit_sheet(sheet, 1);
  click(R - 4, T + 2);
  EXPECT_EQ(plotinfo.followed_unit, 1);
  click(R - 4, T + 2);
  EXPECT_EQ(plotinfo.followed_unit, -1) << "a second click lets the camera go";
  click(R - 12, T + 2);  // no reports: no button
  EXPECT_TRUE(sheet.open);
  // Filled while the sheet is open, and the same cell that did nothing before now works. The place
  // in the array, 1, is the list the panel must show.
  u.reports[1].ids = {5};
  click(R - 12, T + 2);
  // The report panel takes the sheet's place, so the sheet has to be closed when it opens.
  EXPECT_FALSE(sheet.open);
  EXPECT_TRUE(game.main_interface.report_panel.is_open);
  EXPECT_EQ(game.main_interface.report_panel.unit_id, 1);
  EXPECT_EQ(game.main_interface.report_panel.unit_report_list, 1);
  plotinfo.followed_unit = saved_followed;
}

}  // namespace

namespace {

// The tutorial's topic decides whether a tile may open anything, and on topic 8 the sheet reports
// its progress through bits of the flags.
TEST_F(ViewSheetRefreshTest, TheTutorialHidesTheTileAndCountsTheSheetSeenAndClosed) {
  placed_unit(1, "Urist", 3, 3, 1);
  help_popupst &help = game.main_interface.help_popup;
  help.open = 1;
  help.topic = 1;
  open_sheet_at_tile(sheet, 3, 3, 1);
  EXPECT_FALSE(sheet.open) << "an early page offers nothing on the map";
  help.topic = 8;
  // Starts from no bits, so the two steps can be read one by one: opening sets 0x1, closing adds
  // 0x2 and gives 0x3.
  help.flags = 0;
  open_sheet_at_tile(sheet, 3, 3, 1);
  ASSERT_TRUE(sheet.open);
  EXPECT_EQ(help.topic, 8) << "opening keeps the topic";
  EXPECT_EQ(help.flags, 0x1u) << "the unit sheet was seen";
  click(L + 20, G + 5, true);
  EXPECT_FALSE(sheet.open);
  EXPECT_EQ(help.flags, 0x3u) << "and closed";
}

}  // namespace

namespace {

// None of the relatives has a unit; the rows come from the figures alone. A sibling is not linked
// directly but is reached by way of the mother.
TEST_F(ViewSheetRefreshTest, KinListsSpouseThenMotherThenSiblingsByAge) {
  placed_unit(1, "Urist").hist_figure_id = 900;
  history_figurest &me = figure(900, 1);
  history_figurest &mother = figure(901, 0);
  history_figurest &brother = figure(902, 1);
  history_figurest &wife = figure(903, 0);
  me.birth_year = 100;
  // Born in 98 against the unit's 100, which makes him an older brother, kinship 52.
  brother.birth_year = 98;
  auto link = [](history_figurest &from, histfig_hf_linkst *l, int32_t to) {
    l->target_hf = to;
    from.histfig_links.push_back(l);
  };
  link(me, new histfig_hf_link_motherst(), 901);
  link(brother, new histfig_hf_link_motherst(), 901);
  // The mother's list of children names the unit too; it must be passed over, leaving the brother
  // as the only sibling.
  link(mother, new histfig_hf_link_childst(), 900);
  link(mother, new histfig_hf_link_childst(), 902);
  // Added last on purpose: the wife still comes first, so the rows are ordered by kinship and not
  // by the order of the links.
  link(me, new histfig_hf_link_spousest(), 903);
  (void)wife;
  open_unit_sheet(sheet, 1);
  click(L + 1, B + 2);  // Relations
  EXPECT_EQ(sheet.relation_kinship, (std::vector<uint16_t>{4, 0, 52})) << "wife, mother, older brother";
}

}  // namespace

namespace {

// The rows are parallel lists. A row is either a link or a reputation, and the field that does not
// apply holds -1.
TEST_F(ViewSheetRefreshTest, GroupsListTheFiguresLinksThenItsReputations) {
  placed_unit(1, "Urist").hist_figure_id = 900;
  history_figurest &me = figure(900, 1);
  historical_entityst civ;
  civ.id = 30;
  civ.type = 0;
  world.entities.push_back(&civ);
  histfig_entity_linkst *member = make_histfig_entity_link(HISTFIG_ENTITY_LINK_MEMBER);
  member->entity_id = 30;
  me.entity_links.push_back(member);
  histfig_entity_linkst *lost = make_histfig_entity_link(HISTFIG_ENTITY_LINK_ENEMY);
  lost->entity_id = 99;  // no such entity: no row
  me.entity_links.push_back(lost);
  me.info = new histfig_infost();
  me.info->reputation = std::make_unique<history_figure_reputation_profilest>();
  auto rep = std::make_unique<entity_reputationst>();
  rep->entity_id = 30;
  // Kinds and amounts are matched by place: 2 with 30, 4 with 50, 3 with 0. Only the first pair
  // passes both tests.
  rep->record.kinds = {2, 4, 3};  // kind 4 is not shown
  rep->record.amounts = {30, 50, 0};  // nor a strength of 0
  me.info->reputation->entity_reputations.push_back(std::move(rep));

  open_unit_sheet(sheet, 1);
  click(L + 14, B + 2);  // Groups
  // The entity is local, so its pointer is removed as soon as the page has been built and before
  // the checks.
  world.entities.clear();
  EXPECT_EQ(sheet.tab, 7);
  EXPECT_EQ(sheet.group_entity_ids, (std::vector<int32_t>{30, 30}));
  EXPECT_EQ(sheet.group_link_kinds, (std::vector<int32_t>{HISTFIG_ENTITY_LINK_MEMBER, -1}));
  // Row 0 is the membership, with no reputation and a value of 0. Row 1 is the reputation of kind
  // 2 with the strength 30.
  EXPECT_EQ(sheet.group_reputation_kinds, (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ(sheet.group_reputation_values, (std::vector<int32_t>{0, 30}));
}

}  // namespace

namespace {

// Goes in by the main input's entry and not by the sheet's opener, so the mouse, the scroll
// position and the mode must agree on one tile.
TEST_F(ViewSheetRefreshTest, APlainClickOnTheMapOpensTheSheetOfWhatLiesThere) {
  placed_unit(1, "Urist", 5, 6, 2);
  game_interfacest &gi = game.main_interface;
  // No mode and no tool (-1) is what makes the click a plain one.
  gi.main_mode = MAIN_MODE_NONE;
  gi.designation_tool = -1;
  // Saved in a fixed order and put back by index at the end; a value added here needs its line
  // there.
  const int32_t saved[9] = {gps.mouse_column, gps.mouse_row, scrollx, scrolly, scrollz, init.grid_columns,
                            init.grid_rows, gps.mouse_pixel_x, gps.mouse_pixel_y};
  gps.mouse_pixel_x = 5 * 8;  // on the grid: the text display reads the cell
  gps.mouse_pixel_y = 6 * 12;
  init.grid_columns = 200;
  init.grid_rows = 70;
  // With no scroll the cell (5, 6) is the tile (5, 6), and the level comes from scrollz, so these
  // must match the unit's place.
  scrollx = scrolly = 0;
  scrollz = 2;
  gps.mouse_column = 5;
  gps.mouse_row = 6;
  enabler.mouse_in_grid = true;
  enabler.mouse_left_click = true;
  main_input_framest frame;
  ui_key_set keys;
  EXPECT_EQ(global_view_keys_link(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(enabler.mouse_left_click) << "the click is used";
  EXPECT_TRUE(sheet.open);
  EXPECT_EQ(sheet.id, 1);
  gps.mouse_column = saved[0];
  gps.mouse_row = saved[1];
  scrollx = saved[2];
  scrolly = saved[3];
  scrollz = saved[4];
  init.grid_columns = saved[5];
  init.grid_rows = saved[6];
  gps.mouse_pixel_x = saved[7];
  gps.mouse_pixel_y = saved[8];
}

}  // namespace

namespace {

// The age is the current year less the birth year: 120 - 87 = 33. The unit has no figure id, so
// its own birth year has to serve.
TEST_F(ViewSheetRefreshTest, AUnitWithoutAFigureCountsItsAgeFromItsBirthYear) {
  const int32_t saved_year = year;
  year = 120;
  placed_unit(1, "Urist").birth_year = 87;
  open_unit_sheet(sheet, 1);
  EXPECT_EQ(sheet.unit_age_years, 33);
  year = saved_year;
}

}  // namespace

namespace {

// The page texts are built only for the tab and sub-tab in view, so a click must come before each
// check of a page.
TEST_F(ViewSheetRefreshTest, HealthPersonalityAndMemoriesPagesFollowTheirSubTabs) {
  unitst &u = placed_unit(1, "Urist");
  u.sex = 0;
  u.flags2 |= 1u << 25;  // sees
  u.fever = 120;
  auto *need = new need_entryst();
  need->type = 3;
  need->level = 0;
  u.current_soul->personality.need.push_back(need);
  u.current_soul->personality.bank = std::make_unique<personality_bank_recordst>();
  // The slot's words carry the memory: word 0 is the emotion and word 9 the year. With word 10 at
  // 0 the date reads as spring, giving the heading "Spring 3".
  personality_bank_entryst &slot = u.current_soul->personality.bank->banks[1][0];
  slot.words[0] = 102;  // joy, brought back in spring of year 3
  slot.words[3] = 5;
  slot.words[6] = 1;
  slot.words[9] = 3;
  slot.words[10] = 0;
  open_unit_sheet(sheet, 1);

  click(L + 20, B + 4);  // Health
  EXPECT_EQ(sheet.tab, 2);
  EXPECT_EQ(sheet.health_page.sources, (std::vector<std::string>{"[C:4:0:1]Serious fever"}));
  click(L + 20, G);  // Treatment
  EXPECT_EQ(sheet.health_subtab, 2);
  EXPECT_EQ(sheet.health_page.sources, (std::vector<std::string>{"[C:7:0:0]No treatment scheduled"}));

  click(L + 44, B + 2);  // Personality
  EXPECT_EQ(sheet.tab, 10);
  click(L + 36, G);  // Needs
  EXPECT_EQ(sheet.personality_subtab, 3);
  ASSERT_EQ(sheet.personality_page.sources.size(), 3u);
  // A need at level 0 still gets its line on this page, in the wording for a need that does not
  // distract.
  EXPECT_EQ(sheet.personality_page.sources[2], "[C:7:0:0]She is not distracted after being unoccupied.");

  click(L + 34, B + 2);  // Thoughts
  EXPECT_EQ(sheet.tab, 9);
  EXPECT_TRUE(sheet.memories_page.sources.empty()) << "built for the Memories page only";
  click(L + 20, G);  // Memories
  EXPECT_EQ(sheet.thoughts_subtab, 1);
  ASSERT_EQ(sheet.memories_page.sources.size(), 3u);
  EXPECT_EQ(sheet.memories_page.sources[0], "[C:2:0:1]Spring 3");

  // The embark screen's sheet tells no health at all.
  sheet.layout = 1;
  sheet.tab = 2;
  sheet.health_subtab = 0;
  // Changing the fields builds nothing by itself. The page still holds the treatment line from
  // before, so the rebuild has to empty it and not just add nothing.
  rebuild_unit_sheet_page(sheet, u);
  EXPECT_TRUE(sheet.health_page.sources.empty());
}

}  // namespace

namespace {

// Fills several of the unit's records at once and goes through the sub-tabs that show them,
// including what changes when the unit is a child.
TEST_F(ViewSheetRefreshTest, SkillPagesKnowledgeWorkAnimalsAndKills) {
  unitst &u = placed_unit(1, "Urist");
  for (int16_t skill : {92, 133}) {  // speaking is social, intrigue another skill
    auto *s = new unit_skill();
    s->skill = skill;
    s->rating = 3;
    u.current_soul->skills.push_back(s);
  }
  history_figurest &me = figure(900, 1);
  u.hist_figure_id = 900;
  me.info = new histfig_infost();
  me.info->knowledge = new histfig_knowledgest();
  // Each set bit becomes a row of its own. Bits 0 and 5 of word 2 give two rows of kind 2 with the
  // flags 1 and 32 and no id.
  me.info->knowledge->topic_words[2] = (1 << 0) | (1 << 5);
  me.info->knowledge->known_poetic_forms = {40};
  me.info->kills = std::make_unique<history_figure_kill_profilest>();
  // The three tally lists run in parallel: race 0, any caste (-1), killed three times.
  me.info->kills->tally_races = {0};
  me.info->kills->tally_castes = {-1};
  me.info->kills->tally_counts = {3};
  unitst &mine = placed_unit(2, "Rex", 9, 9, 2);
  mine.profession = 99;  // a trained war animal
  // The owner decides the list: Rex belongs to unit 1 and is its work animal, while Fang has no
  // owner and can be assigned.
  mine.relationship_ids[0] = 1;
  unitst &other = placed_unit(3, "Fang", 9, 10, 2);
  other.profession = 98;
  placed_unit(4, "Tabby", 9, 11, 2);  // no trained animal

  open_unit_sheet(sheet, 1);
  click(L + 29, B + 4);  // Skills
  click(L + 18, G);      // Social
  EXPECT_EQ(sheet.skill_ids, (std::vector<int32_t>{92}));
  click(L + 27, G);  // Other skills
  EXPECT_EQ(sheet.skill_ids, (std::vector<int32_t>{133}));
  click(L + 45, G);  // Knowledge
  EXPECT_EQ(sheet.knowledge_kinds, (std::vector<int32_t>{2, 2, 14}));
  EXPECT_EQ(sheet.knowledge_ids, (std::vector<int32_t>{-1, -1, 40}));
  EXPECT_EQ(sheet.knowledge_flags, (std::vector<int32_t>{1, 32, 0}));

  click(L + 46, B + 4);  // Labor
  click(L + 41, G);      // Work animals
  EXPECT_EQ(sheet.work_animal_ids, (std::vector<int32_t>{2}));
  EXPECT_EQ(sheet.assignable_animal_ids, (std::vector<int32_t>{3}));
  u.profession = 103;  // a child has no work animals
  // Setting the profession does not touch the lists already built; the rebuild must clear both.
  rebuild_unit_sheet_page(sheet, u);
  EXPECT_TRUE(sheet.work_animal_ids.empty());
  EXPECT_TRUE(sheet.assignable_animal_ids.empty());

  click(L + 22, B + 2);  // Military
  ASSERT_EQ(sheet.tab, 8);
  ASSERT_EQ(sheet.kills_page.sources.size(), 1u);
  // Only the colour and the count are checked. The race's name follows them and is left open.
  EXPECT_EQ(sheet.kills_page.sources[0].rfind("[C:7:0:1]3 ", 0), 0u) << sheet.kills_page.sources[0];
}

}  // namespace

namespace {

// Two guilds show the name with and without a craft to take it from.
TEST_F(ViewSheetRefreshTest, ACraftGuildIsNamedForItsFirstCraft) {
  placed_unit(1, "Urist").hist_figure_id = 900;
  history_figurest &me = figure(900, 1);
  historical_entityst miners, unnamed;
  miners.id = 30;
  miners.type = 10;
  // The first pair has kind 1 and is passed over; the second has kind 0, and its skill 0 gives
  // "Miners". The other guild has no pairs and falls back to "Craft guild".
  miners.guild_professions = {{1, 25}, {0, 0}};  // the first craft record of kind 0: mining
  unnamed.id = 31;
  unnamed.type = 10;
  world.entities = {&miners, &unnamed};
  for (int32_t id : {30, 31}) {
    histfig_entity_linkst *member = make_histfig_entity_link(HISTFIG_ENTITY_LINK_MEMBER);
    member->entity_id = id;
    me.entity_links.push_back(member);
  }
  open_unit_sheet(sheet, 1);
  click(L + 14, B + 2);  // Groups
  EXPECT_EQ(sheet.group_entity_ids, (std::vector<int32_t>{30, 31}));
  // The names are read from the entities while drawing, so the world's list is cleared only after
  // the checks.
  render_view_sheet(sheet, 0, 0, 199);
  // The names end at this column, 160. "Miners guild" has 12 letters and starts at 149, "Craft
  // guild" has 11 and starts at 150. The rows lie three apart, one entry each.
  const int32_t x1 = R - 2;
  EXPECT_EQ(seen_row(G + 1, x1 - 11, 12), "Miners guild");
  EXPECT_EQ(seen_row(G + 4, x1 - 10, 11), "Craft guild");
  world.entities.clear();
}

}  // namespace
