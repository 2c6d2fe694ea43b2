// The unit sheet: its state and condition lines, the words and colours of its
// tabs, and the header, send-away panel, Overview and list tabs drawn on a
// text-mode grid.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/creature_flags.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_site.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/room_quality.h"
#include "keepstead/squad.h"
#include "keepstead/sheet_render.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/unit_sheet_words.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "ui/support/grid_reading.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "ui/support/unit_list_world.h"

namespace {

// The sheet is checked at two levels: helpers that turn numbers into words and colours are called
// directly, and whole sheets are drawn on a text grid and read back cell by cell. Tests fill the
// sheet's lists themselves, so the drawing shows what they put there, while the unit, its figure
// and its items are looked up through the world. Positions are written relative to the sheet's
// corners. Mouse, mode, year and world lists are globals, which a test that changes them has to
// put back.
struct UnitSheetTest : testing::Test {
  scoped_screen screen{200, 70};
  unit_list_world units;
  view_sheetst sheet;
  UnitSheetTest() {
    game.main_interface.reset(0);
    blank_grids();
    sheet.open = true;
    sheet.kind = VIEW_SHEET_UNIT;
    sheet.tab = 0;
  }
  ~UnitSheetTest() override { game.main_interface.reset(0); }

  // Draws the sheet of the unit at area_right 199: L = 102, R = 162, T = 4.
  void draw(int32_t id) {
    blank_grids();
    sheet.id = id;
    render_view_sheet(sheet, 0, 0, 199);
  }
  // The tab bar starts at row B = 9 and the tab's contents at row G = 15. Most rows below are
  // counted from G.
  static constexpr int32_t L = 102, R = 162, T = 4, B = T + 5, G = B + 6;
  // The colour a cell shows: its palette entry.
  static int fg_of(int32_t x, int32_t y) {
    const uint8_t *c = scoped_screen::cell(x, y).fg;
    // The first two colour components are compared and the first matching entry wins; -1 means no
    // match. Bright colours lie eight entries above the dark ones, which is why the tests write
    // sums such as 6 + 8.
    for (int i = 0; i < 16; ++i)
      if (c[0] == gps.palette[i][0] && c[1] == gps.palette[i][1]) return i;
    return -1;
  }
};

TEST_F(UnitSheetTest, TheStateLine) {
  unitst &u = units.add_unit(1, "Urist");
  sheet_linest line;
  u.mood = 8;
  EXPECT_EQ(unit_state_line(u, "", "", "Mayor").text, "Mayor") << "mood 8 shows no mood";
  u.mood = 7;
  u.soldier_mood = 0;
  EXPECT_EQ(unit_state_line(u, "", "", "").text, "In a martial trance!") << "the soldier mood hides it";
  // The rage was there all along: with the soldier mood back at -1 it comes through.
  u.soldier_mood = -1;
  EXPECT_EQ(unit_state_line(u, "", "", "").text, "In a berserk rage!");
  u.mood = -1;
  // The crisis flag calls for an overload line, and the emotion record decides which one. 78 has
  // words of its own, in the form that fits the unit's sex.
  u.flags3 |= SHEET_UNIT_FLAGS3_EMOTIONAL_CRISIS;
  auto *grief = new emotion_entryst();
  grief->emotion = 78;
  grief->flags = 1;
  u.current_soul->personality.emotions.push_back(grief);
  u.sex = 0;
  line = unit_state_line(u, "", "", "");
  EXPECT_EQ(line.text, "Beside herself with grief!");
  EXPECT_EQ(line.fg, 1);
  grief->emotion = 77;  // outside the table
  EXPECT_EQ(unit_state_line(u, "", "", "").text, "Emotionally overloaded!");
  // The flag has to go before the pet line can be reached.
  u.flags3 &= ~SHEET_UNIT_FLAGS3_EMOTIONAL_CRISIS;
  // No unit has id 99, so the owner is named as Somebody.
  u.relationship_ids[0] = 99;
  EXPECT_EQ(unit_state_line(u, "", "", "").text, "Pet of Somebody");
  u.civ_id = -1;
  EXPECT_EQ(unit_state_line(u, "", "", "").text, "") << "a stranger's pet has no owner line";
}

// The same timers are judged by different limits: 74999 is still hungry and 75000 starving in
// keepstead mode, while the other mode says nothing until 57600.
TEST_F(UnitSheetTest, ConditionLinesByModeAndThreshold) {
  unitst &u = units.add_unit(1);
  // Taking the front relies on the list not being empty; a unit with no complaint still gets the
  // line "Healthy".
  auto first = [&](bool keepstead) {
    const auto lines = unit_condition_lines(u, keepstead, 0);
    return lines.front();
  };
  u.hunger_timer = 74999;
  sheet_linest line = first(true);
  EXPECT_EQ(line.text, "Hungry");
  EXPECT_EQ(line.fg, 6);
  EXPECT_FALSE(line.bright);
  u.hunger_timer = 75000;
  EXPECT_EQ(first(true).text, "Starving");
  u.hunger_timer = 57599;
  EXPECT_EQ(first(false).text, "Healthy");
  u.hunger_timer = 57600;
  line = first(false);
  EXPECT_EQ(line.text, "Hungry");
  EXPECT_FALSE(line.bright);
  // Hunger is cleared so that stress is the only possible first line.
  u.hunger_timer = 0;
  u.current_soul->personality.stress = 150000;
  u.mood = 7;
  EXPECT_EQ(first(true).text, "Healthy") << "no stress word in a berserk mood";
  u.mood = -1;
  EXPECT_EQ(first(true).text, "Harrowed");
  // Stress is cleared too, so the count of two below comes from the three bodily states alone.
  u.current_soul->personality.stress = 0;
  u.unconscious = 1;
  u.stunned = 1;
  u.dizziness = 1;
  auto lines = unit_condition_lines(u, true, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Unconscious");
  EXPECT_EQ(lines[1].text, "Stunned") << "stunned hides dizzy";
}

// Seven conditions compete for rows G+7 to G+12. Fever is last in order, so it is the one left
// out.
TEST_F(UnitSheetTest, OnlySixConditionRowsFit) {
  unitst &u = units.add_unit(1, "Urist");
  u.current_soul->personality.stress = 30000;
  u.hunger_timer = 80000;
  u.thirst_timer = 60000;
  u.sleepiness_timer = 200000;
  u.unconscious = 5;
  u.nausea = 3;
  u.fever = 9;
  draw(1);
  const char *expected[] = {"Stressed", "Starving", "Dehydrated", "Very drowsy", "Unconscious", "Nauseous"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(seen_row(G + 7 + i, L + 1, int32_t(std::string(expected[i]).size())), expected[i]);
  EXPECT_FALSE(shows("Fever"));
}

TEST(UnitSheetWords, AgeSexTraitsAndNeeds) {
  EXPECT_EQ(unit_age_text(1), "1 Year Old");
  EXPECT_EQ(unit_age_text(0), "0 Years Old");
  // The second argument puts an x on both sides of the sign. A sex of -1 gives no text even when
  // the x is asked for.
  EXPECT_EQ(unit_sex_sign_text(1, true), std::string(", x") + char(11) + "x");
  EXPECT_EQ(unit_sex_sign_text(0, false), std::string(", ") + char(12));
  EXPECT_EQ(unit_sex_sign_text(-1, true), "");
  EXPECT_EQ(trait_word(6, 0), "Values law");
  EXPECT_EQ(trait_word(7, 32), "Disdains knowledge");
  EXPECT_EQ(trait_word(4, 49), "Artistically inclined");
  EXPECT_EQ(trait_word(5, 0), "Slow to love");
  // An empty word is a valid answer: some values of a trait have nothing to say.
  EXPECT_EQ(trait_word(3, 13), "");
  EXPECT_EQ(need_word(29), "Admire art");
  EXPECT_EQ(send_away_refusal_text(0), "Nobility");
  // An index beyond the table gives an empty text.
  EXPECT_EQ(send_away_refusal_text(11), "");
  // 10000 is the first value of the royal grade, since 9999 is still grand.
  EXPECT_EQ(get_room_quality_name(10000, 1), "Royal Bedroom");
  EXPECT_EQ(get_room_quality_name(9999, 1), "Grand Bedroom");
  EXPECT_EQ(get_room_quality_name(0, 0), "No Study");
  // A value of 1 already lifts a room out of the "No ..." wording that 0 gives.
  EXPECT_EQ(get_room_quality_name(1, 3), "Grave");
  // Room kind 4 has no names, whatever the value.
  EXPECT_EQ(get_room_quality_name(500, 4), "");
}

TEST(UnitSheetWords, RustNotesAndTheAdventureProgressBar) {
  struct row {
    int32_t level, current;
    const char *note;
    int8_t fg;
  };
  // At level 8 the note changes between 2 and 3 and ends between 4 and 5. A level 3 skill that has
  // rusted down to 0 is still just rusty, so the stronger note does not follow from the loss
  // alone.
  for (const row &r : {row{8, 2, " (V Rusty)", 4}, row{8, 3, " (Rusty)", 6}, row{8, 4, " (Rusty)", 6},
                       row{8, 5, "", 0}, row{3, 0, " (Rusty)", 6}, row{0, 0, "", 0}}) {
    int8_t fg = 0;
    EXPECT_EQ(skill_rust_note(r.level, r.current, fg), r.note) << r.level << "/" << r.current;
    // The colour is compared when there is a note; without one it has no meaning.
    if (*r.note) {
      EXPECT_EQ(fg, r.fg);
    }
  }
  // Zero points out of 250 still give 56 half cells, not an empty bar.
  EXPECT_EQ(skill_progress_half_cells(0, 250, 55), 56);
}

// Kinds 13 and 14 grade by strength, with steps at 100 and 75 and at -75 and -100. A reason
// overrides the grade: with reason 1 a strength of 5 and one of 100 both read "War buddy". The
// later kinds in the table get their label at strength 0.
TEST(UnitSheetWords, RelationLabels) {
  struct row {
    uint16_t kind;
    int16_t reason;
    int32_t strength;
    const char *label;
  };
  for (const row &r : {row{13, 0, 100, "Kindred spirit"}, row{13, 0, 99, "Close friend"}, row{13, 0, 75, "Close friend"},
                       row{13, 0, 74, "Friend"}, row{13, 1, 5, "War buddy"}, row{13, 1, 100, "War buddy"},
                       row{14, 0, -100, "Pure hate"}, row{14, 0, -75, "Hated"}, row{14, 0, -74, "Disliked"},
                       row{14, 12, -100, "Grudge"}, row{51, 0, 0, "Pet"}, row{42, 0, 0, "Former master"}}) {
    sheet_linest out;
    ASSERT_TRUE(relation_label(r.kind, 0xffff, r.reason, r.strength, true, -1, out)) << r.kind;
    EXPECT_EQ(out.text, r.label) << r.kind << " " << r.strength;
  }
  sheet_linest out;
  // A kind without a label makes the function return false, so callers have to check the result
  // before using the line.
  EXPECT_FALSE(relation_label(5, 0xffff, 0, 0, false, -1, out));
  EXPECT_TRUE(relation_label(13, 0xffff, 0, 0, false, -1, out));
  EXPECT_EQ(out.text, "Friend") << "no strength at all";
  EXPECT_TRUE(relation_label(15, 0xffff, 0, 0, false, 1 << 2, out));
  EXPECT_EQ(out.text, "Deity");
  int8_t fg = 0;
  bool bright = false;
  kinship_color(4, fg, bright);
  EXPECT_EQ(fg, 4);
  EXPECT_TRUE(bright);
  // The second call starts from a bright 4, so it has to write both outputs, including setting
  // bright back to false.
  kinship_color(50, fg, bright);
  EXPECT_EQ(fg, 3);
  EXPECT_FALSE(bright);
}

TEST(UnitSheetWords, GroupTexts) {
  EXPECT_EQ(group_reputation_text(0, 24), "Respected for heroic acts");
  EXPECT_EQ(group_reputation_text(0, 25), "Greatly respected for heroic acts");
  EXPECT_EQ(group_reputation_text(0, 50), "Hero");
  EXPECT_EQ(group_reputation_text(0, 75), "Famous hero");
  EXPECT_EQ(group_reputation_text(0, 100), "Legendary hero");
  // A negative reputation falls into the lowest grade and does not give an empty text.
  EXPECT_EQ(group_reputation_text(0, -5), "Respected for heroic acts");
  EXPECT_EQ(group_reputation_text(1, 50), "");
  // The same link kind 0 reads differently by the entity's type: citizen for type 0, member for
  // type 5.
  EXPECT_EQ(group_membership_text(0, 0, ""), "Citizen");
  EXPECT_EQ(group_membership_text(0, 5, ""), "Member");
  // The title is passed in but ignored for link kind 12, while kind 10 shows it as given.
  EXPECT_EQ(group_membership_text(12, 0, "Baron"), "");
  EXPECT_EQ(group_membership_text(10, 0, "baron of Rockhold"), "baron of Rockhold");
  EXPECT_EQ(group_kind_text(10, ""), "Craft guild");
  // The guild's craft is capitalised because it opens the line.
  EXPECT_EQ(group_kind_text(10, "masons"), "Masons guild");
  EXPECT_EQ(group_kind_text(42, ""), "Civilization");
  sheet_linest line;
  EXPECT_TRUE(knowledge_category(17, 3, line));
  EXPECT_EQ(line.text, "Short story");
  EXPECT_FALSE(knowledge_category(17, 26, line));
  EXPECT_EQ(squad_shown_name("the Axes of the Deep", "", 10), "the Ax...") << "an alias keeps its article";
  // "the Axes" has eight characters and the room is seven, so the article is dropped; with room
  // for twenty it stays. An alias is cut with dots instead, here to nine characters for a room of
  // ten.
  EXPECT_EQ(squad_shown_name("", "the Axes", 7), "Axes");
  EXPECT_EQ(squad_shown_name("", "the Axes", 20), "the Axes");
}

TEST_F(UnitSheetTest, HeaderNamesSplitWhenTheyReachTheButtons) {
  // N = L+13; customize at R-9: one line takes fewer than R-9-N-2 = 36 characters.
  EXPECT_TRUE(unit_name_fits_one_line(35, R - 9, L + 13));
  EXPECT_FALSE(unit_name_fits_one_line(36, R - 9, L + 13));
  int8_t fg = 0;
  bool bright = false;
  // Side 16 has to look like side 1, and side 15 gives colour 0, so the colours repeat after
  // fifteen sides.
  arena_side_color(16, fg, bright);
  int8_t fg1 = 0;
  bool bright1 = false;
  arena_side_color(1, fg1, bright1);
  EXPECT_EQ(fg, fg1);
  EXPECT_EQ(bright, bright1);
  arena_side_color(15, fg, bright);
  EXPECT_EQ(fg, 0);
}

TEST_F(UnitSheetTest, TheTabBarAndWhoMayBeSentAway) {
  unitst &u = units.add_unit(1, "Urist");
  u.profession = 99;  // a trained war animal
  EXPECT_FALSE(unit_may_be_sent_away(u));
  u.profession = 20;
  EXPECT_TRUE(unit_may_be_sent_away(u));
  // Adventure: a stranger shows three tabs, the adventurer seven.
  int shown = 0;
  // A true result adds one, so the sum is the number of tabs shown among indices 0 to 10.
  for (int32_t t = 0; t < 11; ++t) shown += unit_tab_shown(t, true, false);
  EXPECT_EQ(shown, 3);
  shown = 0;
  for (int32_t t = 0; t < 11; ++t) shown += unit_tab_shown(t, true, true);
  EXPECT_EQ(shown, 7);
  // The same tab starts at column 22 or 44 depending on the mode, because fewer tabs come before
  // it in adventure mode.
  EXPECT_EQ(unit_tab_first_column(10, true), 22);
  EXPECT_EQ(unit_tab_first_column(10, false), 44);
  draw(1);
  EXPECT_EQ(seen_row(B + 5, L + 3, 8), "Overview");
  EXPECT_EQ(seen_row(B + 3, L + 46, 11), "Personality");
}

TEST_F(UnitSheetTest, TheSendAwayPanelFaces) {
  units.add_unit(1, "Urist");
  sheet.send_away_open = true;
  // Refusal 0 is a real reason, nobility. The value for no refusal is -1, so a test for zero would
  // mix them up.
  sheet.refusal = 0;
  draw(1);
  EXPECT_EQ(seen_row(B + 2, L + 2, 26), "Cannot expel or send away:");
  EXPECT_EQ(seen_row(B + 4, L + 2, 8), "Nobility");
  EXPECT_FALSE(shows("Expel"));
  sheet.refusal = -1;
  // An entry of -1 stands for expelling. Entries are three rows high, which puts the two at B+3
  // and B+6.
  sheet.destination_site_ids = {-1, 12345};  // the site is gone
  draw(1);
  EXPECT_EQ(seen_row(B + 3, L + 2, 5), "Expel");
  EXPECT_EQ(seen_row(B + 6, L + 2, 5), "Expel") << "a vanished site is offered as expelling";
  // With no sites left to choose from, the panel shows its confirm and cancel buttons instead.
  sheet.destination_site_ids.clear();
  sheet.leaving_unit_ids = {1};
  draw(1);
  // The sheet ends four rows above the grid's bottom, at 66, and the buttons' text lies two rows
  // higher, at 64.
  EXPECT_EQ(seen_row(70 - 4 - 2, L + 5, 5), "Expel");
  EXPECT_EQ(seen_row(70 - 4 - 2, R - 8, 6), "Cancel");
}

TEST_F(UnitSheetTest, OverviewPositionsAndRoomNeeds) {
  units.add_unit(1, "Urist");
  const int32_t M = (L + R) / 2;
  // The second office's record is gone: only the first is drawn.
  historical_entityst realm;
  realm.id = 40;
  auto *baron = new entity_positionst();
  baron->id = 3;
  baron->name[0] = "baron";
  baron->spouse_name[0] = "baron consort";
  realm.positions.own.push_back(baron);
  // The list now points at a local variable, so it has to be emptied before the test returns.
  world.entities = {&realm};
  sheet.held_positions = {40, 40};
  // The three held_position lists are read side by side. Entity 40 has no position 9, so that
  // entry takes no row and position 3 is drawn first.
  sheet.held_position_records = {9, 3};
  sheet.held_position_flags = {0, 0};
  // Index 1 is the quarters. A need of 1000 asks for fine ones; a value of 300 falls short in
  // colour 14, and a value of 0 in colour 12.
  sheet.room_requirements[1] = 1000;
  sheet.room_values[1] = 300;
  draw(1);
  EXPECT_EQ(seen_row(G + 7, M + 1, 5), "Baron");
  EXPECT_EQ(seen_row(G + 8, M + 1, 19), "Needs Fine Quarters");
  EXPECT_EQ(fg_of(M + 1, G + 8), 6 + 8);
  sheet.room_values[1] = 0;
  draw(1);
  EXPECT_EQ(fg_of(M + 1, G + 8), 4 + 8);
  // The flag belongs to the second entry, the one whose record exists, and switches its title to
  // the spouse's form.
  sheet.held_position_flags = {0, 1};
  draw(1);
  EXPECT_EQ(seen_row(G + 7, M + 1, 13), "Baron consort") << "held as the holder's spouse";
  world.entities.clear();
  sheet.held_positions.clear();
  // With the need back at 0 its row disappears, so the line about positions moves up to G+8.
  sheet.room_requirements[1] = 0;
  draw(1);
  EXPECT_EQ(seen_row(G + 7, M + 1, 8), "Resident");
  EXPECT_EQ(seen_row(G + 8, M + 1, 20), "No official position");
  // A figure that belongs to the keepstead's government is a citizen.
  auto figure = std::make_unique<history_figurest>();
  figure->global_id = 900;
  auto *link = new histfig_entity_link_memberst();
  link->entity_id = 60;
  link->link_strength = 100;
  figure->entity_links.push_back(link);
  world.history.figures.push_back(figure.get());
  // Citizenship is read through the unit's figure, so the unit has to be tied to it first.
  find_unit_by_id(world.units_all, 1)->hist_figure_id = 900;
  const int32_t saved_group = plotinfo.group_id;
  plotinfo.group_id = 60;
  draw(1);
  EXPECT_EQ(seen_row(G + 7, M + 1, 7), "Citizen");
  // The figure's link is unchanged. Moving the government to 61 is enough to make the unit a
  // resident again.
  plotinfo.group_id = 61;
  draw(1);
  EXPECT_EQ(seen_row(G + 7, M + 1, 8), "Resident");
  plotinfo.group_id = saved_group;
  world.history.figures.clear();
}

TEST_F(UnitSheetTest, ThoughtParagraphsShowWholeOrNotAtAll) {
  units.add_unit(1, "Urist");
  // Bottom 66: limit row 65; block 5 starts at G+28 = 43; one empty row, so
  // paragraphs start at 44 with 22 rows up to the limit.
  std::string para_long;
  // This makes 600 characters, too much for the rows left after the first paragraph. The third
  // would fit by itself, but the order of the paragraphs is kept, so drawing stops at the long
  // one.
  for (int i = 0; i < 120; ++i) para_long += "word ";
  sheet.thoughts_page.set_sources({"First.", para_long, "Third."});
  // A later screen takes over from the fixture's taller one, and being declared later it is also
  // destroyed first.
  scoped_screen short_screen{200, 58};  // bottom 54: limit 53, 10 rows for paragraphs
  draw(1);
  EXPECT_TRUE(shows("First."));
  EXPECT_FALSE(shows("Third.")) << "a paragraph after one that does not fit";
  scoped_screen too_short{200, 44};  // bottom 40: no block 5 at all
  // The quote and the arena mode are set so that the block would have something to show if it were
  // drawn.
  sheet.thought_quote = "A quote.";
  gametype = GAMETYPE_ARENA;
  draw(1);
  EXPECT_FALSE(shows("A quote."));
  EXPECT_FALSE(shows("Assume Control"));
  gametype = -1;
}

TEST_F(UnitSheetTest, ABackpackWithThreeItemsTakesFourEntries) {
  unitst &u = units.add_unit(1, "Urist");
  auto &pack = units.add_item(10, "backpack", ITEM_TYPE_BACKPACK);
  for (int32_t id : {11, 12, 13}) {
    units.add_item(id, "thing" + std::to_string(id), ITEM_TYPE_ROCK);
    auto *ref = new general_ref_contains_itemst();
    ref->item_id = id;
    pack.general_refs.push_back(ref);
  }
  // Item 11 holds item 14, two levels down: not listed.
  units.add_item(14, "deep thing", ITEM_TYPE_ROCK);
  auto *deep = new general_ref_contains_itemst();
  deep->item_id = 14;
  itemst *item11 = find_item_by_id(world.items.all_items, 11);
  item11->general_refs.push_back(deep);
  // Item 11 gets the contents flag as well, so the missing "deep thing" is due to the depth and
  // not to an unmarked container.
  item11->flags |= ITEM_FLAG_HAS_CONTENTS;
  pack.flags |= ITEM_FLAG_HAS_CONTENTS;
  auto *held = new unit_inventory_itemst();
  held->item = &pack;
  u.inventory.push_back(held);
  sheet.tab = 1;
  draw(1);
  EXPECT_TRUE(shows("backpack"));
  EXPECT_TRUE(shows("thing11"));
  EXPECT_TRUE(shows("thing13"));
  EXPECT_FALSE(shows("deep thing"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("thing13", x, y));
  // Entries are three rows high starting at G+1: the pack, then its items at G+4, G+7 and G+10.
  EXPECT_EQ(y, G + 10) << "the fourth entry";
}

TEST_F(UnitSheetTest, RoomsAndMilitaryTabs) {
  units.add_unit(1, "Urist");
  sheet.tab = 4;
  // The id -2 is an entry for quarters the unit lacks, which lets the unmet need be listed without
  // a room.
  sheet.room_ids = {-2};
  sheet.room_list_values = {0};
  // The need stays at 250 while the listed value goes through 0, 250 and 249, giving colours 12,
  // 10 and 14.
  sheet.room_requirements[1] = 250;
  draw(1);
  EXPECT_EQ(seen_row(G + 1, L + 10, 11), "No Quarters");
  EXPECT_EQ(seen_row(G + 2, L + 10, 14), "Needs Quarters");
  EXPECT_EQ(fg_of(L + 10, G + 2), 4 + 8);
  sheet.room_list_values = {250};
  draw(1);
  EXPECT_EQ(fg_of(L + 10, G + 2), 2 + 8) << "equal to the need is good";
  sheet.room_list_values = {249};
  draw(1);
  EXPECT_EQ(fg_of(L + 10, G + 2), 6 + 8) << "one point less is too poor";
  sheet.tab = 8;
  for (int32_t sub : {0, 1}) {
    sheet.military_subtab = sub;
    draw(1);
    EXPECT_EQ(seen_row(G + 3, L + 2, 17), "No squad assigned") << sub;
  }
}

TEST_F(UnitSheetTest, LaborNeedsAnEligibleUnitForDetailsAndAnimals) {
  unitst &u = units.add_unit(1, "Urist");
  u.profession = 103;  // a child
  sheet.tab = 5;
  sheet.labor_subtab = 0;
  draw(1);
  EXPECT_EQ(seen_row(G + 3, L + 2, 26), "Cannot assign work details");
  EXPECT_FALSE(shows("Will do available tasks anywhere"));
  sheet.labor_subtab = 3;
  draw(1);
  EXPECT_TRUE(shows("Cannot assign work animals"));
  // Locations are not barred to a child: the subtab shows its ordinary empty text and no refusal.
  sheet.labor_subtab = 2;
  draw(1);
  EXPECT_TRUE(shows("No location assignments"));
  // With the subtab unchanged, the profession alone brings in the mode box, which pushes the list
  // down from G+3 to G+6.
  u.profession = 20;
  draw(1);
  EXPECT_TRUE(shows("Will do available tasks anywhere"));
  EXPECT_EQ(seen_row(G + 6, L + 2, 23), "No location assignments") << "three rows lower with the mode box";
}

TEST_F(UnitSheetTest, SwitchingThoughtPagesKeepsTheScrollInsideTheNewPage) {
  units.add_unit(1, "Urist");
  sheet.tab = 9;
  std::vector<std::string> many;
  for (int i = 0; i < 80; ++i) many.push_back("Thought " + std::to_string(i));
  sheet.thoughts_page.set_sources(many);
  sheet.memories_page.set_sources({"One memory."});
  // 30 is a valid start among eighty thoughts but lies far beyond a page with one memory.
  sheet.thoughts_scroll = 30;
  draw(1);
  EXPECT_TRUE(shows("Thought 30"));
  sheet.thoughts_subtab = 1;
  draw(1);
  // Drawing itself pulls the stored scroll back, so the sheet is changed and not just shown
  // differently.
  EXPECT_EQ(sheet.thoughts_scroll, 0);
  EXPECT_TRUE(shows("One memory."));
}

TEST_F(UnitSheetTest, AdventureHealthPutsDescriptionAfterWounds) {
  units.add_unit(1, "Urist");
  sheet.tab = 2;
  // The mode is a global that steers what the health tab offers, so it is put back before the test
  // ends.
  gamemode = GAMEMODE_ADVENTURE;
  draw(1);
  EXPECT_EQ(seen_row(G + 1, L + 21, 11), "Description");
  EXPECT_FALSE(shows("Treatment"));
  gamemode = GAMEMODE_KEEPSTEAD;
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, FortyThoughtsWrapOnceAcrossOverviewAndThoughtsFrames) {
  units.add_unit(1, "Urist");
  std::vector<std::string> thoughts;
  for (int i = 0; i < 40; ++i)
    thoughts.push_back("[C:2:0:1]Felt satisfied[C:7:0:1] after admiring a fine engraving, number " +
                       std::to_string(i) + ".");
  sheet.thoughts_page.set_sources(thoughts);
  // The counter runs on across tests, so the difference is what counts.
  const int64_t before = sheet_text_page_wraps();
  // Ten drawings alternate between two tabs, yet the text is wrapped once. Both tabs have to use
  // the same wrapped lines, and a new frame must not throw them away.
  for (int frame = 0; frame < 5; ++frame) {
    sheet.tab = 0;
    draw(1);
    sheet.tab = 9;
    draw(1);
  }
  EXPECT_EQ(sheet_text_page_wraps(), before + 1);
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, FamilyLinesFromTheFigure) {
  unitst &u = units.add_unit(1, "Urist");
  auto *me = new history_figurest();
  me->global_id = 900;
  const int32_t saved_year = year;
  year = 105;
  // Born in 104 with the year set to 105, the figure is one year old. Age comes from the figure
  // here, not from the unit.
  me->birth_year = 104;
  auto *wife = new history_figurest();
  wife->global_id = 901;
  world.history.figures.push_back(me);
  world.history.figures.push_back(wife);
  u.hist_figure_id = 900;
  // The links are stored in the order they are added, and the figure's own list is what the family
  // lines are drawn from.
  auto link = [me](histfig_hf_linkst *l, int32_t target) {
    l->target_hf = target;
    me->histfig_links.push_back(l);
  };
  link(new histfig_hf_link_spousest(), 901);
  link(new histfig_hf_link_spousest(), 999);  // the figure is gone
  link(new histfig_hf_link_childst(), 901);
  draw(1);
  EXPECT_EQ(seen_row(G, L + 1, 10), "1 Year Old");
  EXPECT_EQ(seen_row(G + 2, L + 1, 8), "Spouse: ");
  // Cells that were not drawn read back as zero bytes, not spaces. The row is still used up, which
  // is why the child comes at G+4.
  EXPECT_EQ(seen_row(G + 3, L + 1, 8), std::string(8, '\0')) << "the missing spouse's empty row";
  EXPECT_EQ(seen_row(G + 4, L + 1, 7), "Child: ");
  EXPECT_EQ(fg_of(L + 1, G + 4), 5 + 8);
  // Figure 999 does not exist, but the count still goes to 2: it counts links, not the figures
  // found. The line's colour changes along with the wording.
  link(new histfig_hf_link_childst(), 999);
  draw(1);
  EXPECT_EQ(seen_row(G + 4, L + 1, 10), "2 children");
  EXPECT_EQ(fg_of(L + 1, G + 4), 4 + 8);
  // The world's list is emptied before the figures it points to are deleted.
  world.history.figures.clear();
  year = saved_year;
  delete me;
  delete wife;
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, GroupsAndRelationsDrawTheirEntries) {
  units.add_unit(1, "Urist").sex = 0;
  units.add_unit(2, "Kadol");
  sheet.tab = 7;
  draw(1);
  EXPECT_EQ(seen_row(G + 1, L + 2, 9), "No groups");
  // A realm, a group gone since the refresh, a faith, and the realm's
  // barony held by the unit, named for its site.
  historical_entityst realm, faith;
  realm.id = 40;
  realm.type = 0;
  realm.name.has_name = true;
  realm.name.firstname = "stonerealm";
  faith.id = 41;
  faith.type = 5;
  faith.name.has_name = true;
  faith.name.firstname = "brightfaith";
  auto *baron = new entity_positionst();
  baron->id = 3;
  baron->name[0] = "baron";
  baron->name_female[0] = "baroness";
  baron->land_holder = 1;
  realm.positions.own.push_back(baron);
  auto *seat = new entity_position_assignmentst();
  seat->id = 8;
  seat->position_id = 3;
  realm.positions.assignments.push_back(seat);
  auto *tie = new entity_site_linkst();
  tie->site_id = 7;
  // This flag together with the seat's id in first_value marks seat 8 as the one that holds site
  // 7. The title takes the site's name from there.
  tie->flags = 0x200;
  tie->first_value = 8;
  realm.site_links.push_back(tie);
  world.entities = {&realm, &faith};
  world_datast *saved_data = world.world_data;
  // A world with a single site replaces the current one for the drawing; the old pointer is kept
  // and restored.
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 7;
  site->name.has_name = true;
  site->name.firstname = "ironhold";
  world.world_data->sites.push_back(site);
  // The group lists run in parallel, so index 3 of each describes the barony. Entity 40 appears
  // twice, once for membership and once for the office.
  sheet.group_entity_ids = {40, 99, 41, 40};
  sheet.group_link_kinds = {0, 0, 0, 10};
  sheet.group_position_ids = {-1, -1, -1, 3};
  sheet.group_assignment_ids = {-1, -1, -1, 8};
  sheet.group_spouse_flags = {0, 0, 0, 0};
  sheet.group_reputation_kinds = {-1, -1, -1, -1};
  sheet.group_reputation_values = {0, 0, 0, 0};
  draw(1);
  const int32_t x0 = L + 2, x1 = R - 2;
  EXPECT_EQ(seen_row(G + 1, x0, 10), "Stonerealm");
  // The kind is aligned to the right: twelve characters starting at x1 - 11 end exactly at x1.
  EXPECT_EQ(seen_row(G + 1, x1 - 11, 12), "Civilization");
  EXPECT_EQ(seen_row(G + 2, x0, 7), "Citizen");
  EXPECT_EQ(seen_row(G + 4, x0, 11), "Brightfaith") << "the gone group takes no rows";
  EXPECT_EQ(seen_row(G + 4, x1 - 7, 8), "Religion");
  EXPECT_EQ(seen_row(G + 5, x0, 6), "Member");
  // Three entries are drawn, starting at G+1, G+4 and G+7, and the title is on the second row of
  // the last. The female form is used because the unit's sex is 0.
  EXPECT_EQ(seen_row(G + 8, x0, 20), "Baroness of Ironhold");
  tie->flags = 0;  // the seat no longer rules the site: the bare title
  draw(1);
  EXPECT_EQ(seen_row(G + 8, x0, 8), "Baroness");
  // The bare title is a prefix of the full one, so the cells after it are checked as well.
  EXPECT_NE(seen_row(G + 8, x0 + 8, 3), " of");
  delete world.world_data;
  world.world_data = saved_data;
  world.entities.clear();

  sheet.tab = 6;
  sheet.relation_names = {"Kadol", "Zon"};
  sheet.relation_kinds = {1, 13};
  sheet.relation_kinship = {0xffff, 0xffff};
  // Kadol is unit 2 and present; the second relation has -1, no unit behind it, which decides
  // whether an entry gets buttons.
  sheet.relation_unit_ids = {2, -1};
  sheet.relation_reasons = {0, 0};
  sheet.relation_strengths = {0, 100};
  sheet.relation_figure_flags = {-1, -1};
  draw(1);
  EXPECT_EQ(seen_row(G + 2, x0 + 7, 6), "Spouse");
  EXPECT_EQ(seen_row(G + 5, x0 + 7, 14), "Kindred spirit");
  // Drawing sets the index when the mouse is over a button. Starting from -1 tells a fresh hit
  // from an old one.
  game.main_interface.hover_help_index = -1;
  const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
  const bool saved_in = enabler.mouse_in_grid;
  enabler.mouse_in_grid = true;
  gps.mouse_column = x1 - 2;
  gps.mouse_row = G + 1;
  draw(1);
  EXPECT_EQ(game.main_interface.hover_help_index, 299) << "the view button of a unit in play";
  gps.mouse_row = G + 4;  // the second entry has no unit: no buttons
  game.main_interface.hover_help_index = -1;
  draw(1);
  EXPECT_EQ(game.main_interface.hover_help_index, -1);
  // The mouse returns to the row that had a button, so the mode is the only thing that can remove
  // it.
  gps.mouse_row = G + 1;
  gamemode = GAMEMODE_ADVENTURE;
  draw(1);
  EXPECT_EQ(game.main_interface.hover_help_index, -1) << "no buttons in adventure mode";
  gamemode = GAMEMODE_KEEPSTEAD;
  enabler.mouse_in_grid = saved_in;
  gps.mouse_column = saved_col;
  gps.mouse_row = saved_row;
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, TheSquadOnTheOverviewAndTheMilitaryTab) {
  unitst &u = units.add_unit(1, "Urist");
  const int32_t M = (L + R) / 2;
  draw(1);
  EXPECT_EQ(seen_row(G + 14, M + 1, 11), "Squad: None");
  itemst &log = units.add_item(20, "log", ITEM_TYPE_ROCK);
  auto *hauled = new unit_inventory_itemst();
  hauled->item = &log;
  // The mode makes this a haul; the log then appears on the left half, on the same row as the
  // squad.
  hauled->mode = INVENTORY_HAULED;
  u.inventory.push_back(hauled);
  draw(1);
  EXPECT_EQ(seen_row(G + 14, L + 1, 11), "Haul: a log");
  auto squad = std::make_unique<squadst>();
  squad->id = 3;
  squad->alias = "The Hammers of the Hall";
  world.squads.push_back(squad.get());
  // The unit refers to its squad by id, so the squad has to be in the world's list when the sheet
  // is drawn.
  u.squad_id = 3;
  draw(1);
  EXPECT_EQ(seen_row(G + 14, M + 1, 30), "Squad: The Hammers of the Hall");
  sheet.tab = 8;
  sheet.military_subtab = 0;
  draw(1);
  EXPECT_EQ(seen_row(G + 3, L + 9, 23), "The Hammers of the Hall");
  EXPECT_EQ(seen_row(G + 6, L + 9, 9), "No orders");
  sheet.squad_order_text = "Kill the troll";
  // The kill mark is a separate flag beside the text, and it is what turns the order to colour 12.
  sheet.squad_order_kill = true;
  draw(1);
  EXPECT_EQ(fg_of(L + 9, G + 6), 4 + 8);
  // The list is emptied while the squad still exists, since the local pointer frees it at the end
  // of the test.
  world.squads.clear();
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, HeaderButtonsByLayout) {
  unitst &u = units.add_unit(1, "Urist");
  const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
  const bool saved_in = enabler.mouse_in_grid;
  const int32_t saved_percentage = init.max_interface_percentage;
  // The sheet's columns depend on this setting, so it is fixed for the test and restored at the
  // end.
  init.max_interface_percentage = 100;
  enabler.mouse_in_grid = true;
  // Each probe clears the index, moves the mouse and draws again, so the answer belongs to that
  // cell. -1 means no button there.
  auto help_at = [&](int32_t column, int32_t row) {
    game.main_interface.hover_help_index = -1;
    gps.mouse_column = column;
    gps.mouse_row = row;
    draw(1);
    return game.main_interface.hover_help_index;
  };
  EXPECT_EQ(help_at(R - 3, T + 2), 289) << "the camera";
  EXPECT_EQ(help_at(R - 7, T + 2), 287) << "customize";
  EXPECT_EQ(help_at(R - 3, T + 5), 290) << "send away";
  u.profession = 99;  // a trained war animal
  // The same cell answered 290 for the citizen; the profession alone takes the button away.
  EXPECT_EQ(help_at(R - 3, T + 5), -1);
  sheet.layout = 1;  // embark: columns 106 to 192, customize at the right edge, no camera
  const int32_t ER = 192, ET = 5;
  EXPECT_EQ(help_at(ER - 3, ET + 2), 287);
  // The customize button has moved to the edge, so the cell four columns to its left, its place on
  // the other layout, is empty.
  EXPECT_EQ(help_at(ER - 7, ET + 2), -1);
  EXPECT_EQ(game.main_interface.hover_help_in_corner, 1);
  init.max_interface_percentage = saved_percentage;
  enabler.mouse_in_grid = saved_in;
  gps.mouse_column = saved_col;
  gps.mouse_row = saved_row;
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, TheEmbarkSheetShowsNoViewButtonOnCarriedItemsButKeepsItForContents) {
  unitst &u = units.add_unit(1, "Urist");
  itemst &pack = units.add_item(10, "backpack", ITEM_TYPE_BACKPACK);
  units.add_item(11, "rope", ITEM_TYPE_ROCK);
  auto *ref = new general_ref_contains_itemst();
  ref->item_id = 11;
  pack.general_refs.push_back(ref);
  pack.flags |= ITEM_FLAG_HAS_CONTENTS;
  auto *held = new unit_inventory_itemst();
  held->item = &pack;
  u.inventory.push_back(held);
  // The pack is the first entry, at G+1, and the rope inside it the second, at G+4, so one column
  // tests a carried item and a contained one.
  sheet.tab = 1;
  const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
  const bool saved_in = enabler.mouse_in_grid;
  const int32_t saved_percentage = init.max_interface_percentage;
  init.max_interface_percentage = 100;
  enabler.mouse_in_grid = true;
  auto help_at = [&](int32_t column, int32_t row) {
    game.main_interface.hover_help_index = -1;
    gps.mouse_column = column;
    gps.mouse_row = row;
    draw(1);
    return game.main_interface.hover_help_index;
  };
  EXPECT_EQ(help_at(R - 2 - 2, G + 1), 295);
  EXPECT_EQ(help_at(R - 2 - 2, G + 4), 295);
  sheet.layout = 1;
  // The list edge is column 190 and the body starts at row 16; the entries keep the same offsets
  // of 1 and 4 from there.
  const int32_t ER = 192 - 2, EG = 5 + 11;  // the embark sheet's list edge and body row
  EXPECT_EQ(help_at(ER - 2, EG + 1), -1) << "no view button on a carried item";
  EXPECT_EQ(help_at(ER - 2, EG + 4), 295) << "contents keep theirs";
  init.max_interface_percentage = saved_percentage;
  enabler.mouse_in_grid = saved_in;
  gps.mouse_column = saved_col;
  gps.mouse_row = saved_row;
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, KnowledgeOfWrittenWorks) {
  units.add_unit(1, "Urist");
  auto work = std::make_unique<written_contentst>();
  work->id = 8;
  work->type = 4;
  world.written_contents.push_back(work.get());
  std::string name;
  int32_t form = 0;
  // Kind 17 looks the id up among the written works. A work without a title is found all the same
  // and gets a name to show.
  ASSERT_TRUE(knowledge_work_name(17, 8, name, form));
  EXPECT_EQ(name, "Untitled");
  EXPECT_EQ(form, 4);
  EXPECT_FALSE(knowledge_work_name(17, 9, name, form));
  // The failed lookup clears the name, so the earlier "Untitled" is not left behind for the
  // caller.
  EXPECT_EQ(name, "");
  sheet.tab = 3;
  sheet.skills_subtab = 4;
  sheet.knowledge_kinds = {17};
  sheet.knowledge_ids = {8};
  draw(1);
  EXPECT_EQ(seen_row(G + 3, L + 2, 8), "Untitled");
  EXPECT_EQ(seen_row(G + 4, L + 2, 5), "Novel");
  world.written_contents.clear();
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, FocusAndUnmetNeeds) {
  units.add_unit(1, "Urist");
  const int32_t M = (L + R) / 2;
  draw(1);
  EXPECT_EQ(seen_row(G + 21, M + 1, 14), "No unmet needs");
  sheet.need_kinds = {2, 29};
  sheet.need_targets = {-1, -1};
  // The lists are parallel again. A level of -3 is drawn in colour 12 and -2 in the milder 14.
  sheet.need_levels = {-3, -2};
  draw(1);
  EXPECT_EQ(seen_row(G + 21, M + 1, 20), "Unmet need: Meditate") << "focus 100 with needs shows no focus line";
  // "Unmet need: " takes twelve cells from M+1, so the need's own name, with its own colour,
  // starts at M+13.
  EXPECT_EQ(fg_of(M + 13, G + 21), 4 + 8);
  EXPECT_EQ(seen_row(G + 22, M + 1, 22), "Unmet need: Admire art");
  EXPECT_EQ(fg_of(M + 13, G + 22), 6 + 8);
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, TheStateLineNamesTheMostSeniorOffice) {
  unitst &u = units.add_unit(1, "Urist");
  auto figure = std::make_unique<history_figurest>();
  figure->global_id = 900;
  world.history.figures.push_back(figure.get());
  u.hist_figure_id = 900;
  auto entity = std::make_unique<historical_entityst>();
  entity->id = 50;
  // The lower precedence number is the senior one: 5 beats 40. The broker is added first, so
  // picking the first office found would give the wrong title.
  for (auto [id, title, precedence] : {std::tuple{1, "broker", 40}, std::tuple{2, "expedition leader", 5}}) {
    auto *position = new entity_positionst();
    position->id = id;
    position->name[0] = title;
    position->precedence = int16_t(precedence);
    entity->positions.own.push_back(position);
    auto *seat = new entity_position_assignmentst();
    seat->id = id;
    // The seat points to the figure and the unit points to the same figure, which is how the
    // office is traced to the unit.
    seat->histfig = 900;
    seat->position_id = id;
    entity->positions.assignments.push_back(seat);
  }
  world.entities.push_back(entity.get());
  draw(1);
  EXPECT_TRUE(shows("Expedition Leader"));
  EXPECT_FALSE(shows("Broker"));
  // Both lists are emptied before the locals that own the entity and the figure free them.
  world.entities.clear();
  world.history.figures.clear();
}

}  // namespace

namespace {

TEST_F(UnitSheetTest, OverviewSkillListsSortByLevelWithRustNotes) {
  unitst &u = units.add_unit(1, "Urist");
  unit_list_world::add_skill(u, 0, 3);   // labor
  unit_list_world::add_skill(u, 1, 8);   // labor, higher: listed first
  unit_list_world::add_skill(u, 38, 5);  // combat
  // Skill 1 was added second and so has index 1 in the soul. Rust of 6 takes its level of 8 down
  // to 2.
  u.current_soul->skills[1]->rust = 6;   // current 2 of 8
  EXPECT_EQ(sheet_skill_group(38), 1);
  EXPECT_EQ(sheet_skill_group(133), 2);
  EXPECT_EQ(sheet_skill_group(0), 0);
  const auto labor = unit_skill_list(u, 0);
  ASSERT_EQ(labor.size(), 2u);
  // Sorting goes by the full level, not the rusted one: 8 comes first although its current 2 is
  // below the other skill's 3.
  EXPECT_EQ(labor[0].skill, 1);
  EXPECT_EQ(labor[0].current, 2);
  draw(1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen(" (V Rusty)", x, y));
  // The labor list starts on this row in the left half, so the rusty skill is also first on the
  // screen.
  EXPECT_EQ(y, G + 21);
  EXPECT_LT(x, (L + R) / 2);
  EXPECT_EQ(fg_of(x + 1, y), 4 + 8);
}

}  // namespace
