// The information sheet's frame and shared elements: its rectangle in the two
// layouts, when it draws nothing, the lever-link test, building icons, the
// text-cut rule, paged lists and wrapped text pages.
#include <gtest/gtest.h>

#include <string>

#include "core/init.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/sheet_render.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "render/texture_indices.h"
#include "ui/support/grid_reading.h"

namespace {

// Draws parts of the information sheet on a text screen of fixed size and reads the cells back,
// and checks the layout and choice rules behind them directly. The fixture resets the global
// interface around each test and restores the interface percentage, because the sheet's rectangle
// and visibility depend on both. Tests that touch neither the screen nor the interface state use
// plain suites without the fixture.
struct SheetFrameTest : testing::Test {
  // The expected rows and columns in these tests are worked out from this size. As a member it
  // exists before the constructor body runs, so blank_grids works on this screen.
  scoped_screen screen{200, 60};
  int32_t saved_percentage = init.max_interface_percentage;
  SheetFrameTest() {
    game.main_interface.reset(0);
    blank_grids();
  }
  ~SheetFrameTest() override {
    init.max_interface_percentage = saved_percentage;
    game.main_interface.reset(0);
  }
};

TEST_F(SheetFrameTest, ThePlayLayoutIsSixtyOneColumnsEndingThirtySevenLeftOfTheArea) {
  view_sheetst sheet;
  int32_t l = 0, r = 0, t = 0, b = 0;
  // With the area ending at column 179 the right edge is 142, and 61 columns put the left edge at
  // 82. The bottom is row 56.
  view_sheet_rect(sheet, 20, 179, l, r, t, b);
  EXPECT_EQ(r, 179 - 37);
  EXPECT_EQ(r - l + 1, 61);
  EXPECT_EQ(t, 4);
  EXPECT_EQ(b, 60 - 4);
}

TEST_F(SheetFrameTest, TheEmbarkLayoutKeepsAtLeast114Columns) {
  view_sheetst sheet;
  sheet.layout = 1;
  init.max_interface_percentage = 10;  // far below 114 columns of 198
  int32_t l = 0, r = 0, t = 0, b = 0;
  // The left edge counts from the middle of the screen, 100 + 6 = 106, while the right edge counts
  // from the centred block's end, 156 - 6 = 150. The bottom is row 49.
  view_sheet_rect(sheet, 0, 199, l, r, t, b);
  // 198 inner columns, 114 of them centred: columns 43 to 156.
  EXPECT_EQ(l, 200 / 2 + 6);
  EXPECT_EQ(r, 156 - 6);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(b, 60 - 11);
}

TEST_F(SheetFrameTest, NothingWhileTheStockpileLinksPickOnTheMap) {
  view_sheetst sheet;
  sheet.open = true;
  sheet.kind = VIEW_SHEET_LOCATION;
  sheet.place_title = "Hall of Echoes";
  game.main_interface.stockpile_links_panel.open = 1;
  game.main_interface.stockpile_links_picking = 1;
  render_view_sheet(sheet, 0, 0, 199);
  EXPECT_FALSE(shows("Hall of Echoes"));
  // The links panel stays open here and just the picking flag is cleared, so it is the picking
  // that hides the sheet, not the open panel.
  game.main_interface.stockpile_links_picking = 0;
  render_view_sheet(sheet, 0, 0, 199);
  EXPECT_TRUE(shows("Hall of Echoes"));
}

TEST_F(SheetFrameTest, AMissingObjectDrawsTheFrameOnly) {
  view_sheetst sheet;
  sheet.open = true;
  sheet.kind = VIEW_SHEET_UNIT;
  sheet.id = 4242;  // no such unit
  // The strip's kinds and ids are parallel lists; its one entry names the same missing unit as the
  // sheet.
  sheet.strip_kinds = {VIEW_SHEET_UNIT};
  sheet.strip_ids = {4242};
  gps.set_color(3, 0, true);
  render_view_sheet(sheet, 0, 0, 199);
  // Blanked inside, nothing written.
  for (int32_t y = 5; y < 55; ++y) EXPECT_EQ(seen_row(y, 64, 58), std::string(58, '\0')) << y;
}

TEST_F(SheetFrameTest, ALeverLinksOnlyToFinishedMechanismTargets) {
  building_trapst trap;
  trap.trap_type = 0;
  building_doorst door;
  // A building counts as finished once its stage reaches its stage count.
  door.set_stage(door.get_stage_count());
  const int32_t lever = 77;
  EXPECT_TRUE(link_target_allowed(door, lever));
  // Every trap but a track stop refuses.
  for (int16_t kind : {0, 1, 2, 3, 4}) {
    building_trapst t;
    t.trap_type = kind;
    t.set_stage(t.get_stage_count());
    EXPECT_FALSE(link_target_allowed(t, lever)) << kind;
  }
  building_trapst stop;
  stop.trap_type = 5;
  stop.set_stage(stop.get_stage_count());
  EXPECT_TRUE(link_target_allowed(stop, lever));
  // Still under construction.
  building_doorst unfinished;
  unfinished.set_stage(0);
  // Guards the check below: if a door had no stages, stage 0 would already be finished and the
  // refusal would not be tested.
  ASSERT_GT(unfinished.get_stage_count(), 0);
  EXPECT_FALSE(link_target_allowed(unfinished, lever));
  // Already linked to the lever.
  auto *ref = new general_ref_building_triggerst();
  // The link is matched by the lever's id, so after this reference lever 77 is refused while lever
  // 78 can still be linked to the same door.
  ref->building_id = lever;
  door.general_refs.push_back(ref);
  EXPECT_FALSE(link_target_allowed(door, lever));
  EXPECT_TRUE(link_target_allowed(door, lever + 1));
}

TEST(BuildingIcons, SubtypesAndStockpileCategoriesChooseTheIcon) {
  struct row {
    int16_t type, subtype;
    // A bit mask with one bit for each stockpile category.
    uint32_t categories;
    int32_t slot;
  };
  // For stockpiles no bit gives the blank icon, one known bit gives that category's icon, and two
  // bits or an unknown one such as bit 20 give the custom icon. A result of -1 means the building
  // has no icon, as with construction subtype 38, one past the reinforced wall. Some subtypes
  // share an icon, such as furnaces 0 and 8.
  for (const row &r : {
           row{BUILDING_TYPE_FURNACE, 0, 0, TS_BUILDING_ICON_FURNACE_WOOD},
           row{BUILDING_TYPE_FURNACE, 8, 0, TS_BUILDING_ICON_FURNACE_WOOD},
           row{BUILDING_TYPE_FURNACE, 4, 0, TS_BUILDING_ICON_FURNACE_SMELTER},
           row{BUILDING_TYPE_FURNACE, 7, 0, TS_BUILDING_ICON_WORKSHOPS_FURNACES},
           row{BUILDING_TYPE_WORKSHOP, 5, 0, TS_BUILDING_ICON_WORKSHOP_METALSMITH},
           row{BUILDING_TYPE_WORKSHOP, 6, 0, TS_BUILDING_ICON_WORKSHOP_METALSMITH},
           row{BUILDING_TYPE_WORKSHOP, 40, 0, TS_BUILDING_ICON_WORKSHOP_METALSMITH},
           row{BUILDING_TYPE_WORKSHOP, 23, 0, TS_BUILDING_ICON_WORKSHOPS},
           row{BUILDING_TYPE_WORKSHOP, 22, 0, TS_BUILDING_ICON_WORKSHOP_MILLSTONE},
           row{BUILDING_TYPE_STOCKPILE, -1, 0, TS_STOCKPILE_ICON_BLANK},
           row{BUILDING_TYPE_STOCKPILE, -1, 1u << 5, TS_STOCKPILE_ICON_STONE},
           row{BUILDING_TYPE_STOCKPILE, -1, 1u << 16, TS_STOCKPILE_ICON_SHEETS},
           row{BUILDING_TYPE_STOCKPILE, -1, (1u << 5) | (1u << 6), TS_STOCKPILE_ICON_CUSTOM},
           row{BUILDING_TYPE_STOCKPILE, -1, 1u << 20, TS_STOCKPILE_ICON_CUSTOM},
           row{BUILDING_TYPE_TRAP, 0, 0, TS_BUILDING_ICON_LEVER},
           row{BUILDING_TYPE_TRAP, 5, 0, TS_BUILDING_ICON_TRACK_STOP},
           row{BUILDING_TYPE_CONSTRUCTION, 4, 0, TS_BUILDING_ICON_STAIRS},
           row{BUILDING_TYPE_CONSTRUCTION, 20, 0, TS_BUILDING_ICON_TRACK},
           row{BUILDING_TYPE_CONSTRUCTION, 37, 0, TS_BUILDING_ICON_REINFORCED_WALL},
           row{BUILDING_TYPE_CONSTRUCTION, 38, 0, -1},
           row{BUILDING_TYPE_NEST, -1, 0, TS_BUILDING_ICON_NEST_BOX},
           row{BUILDING_TYPE_SHOP, 0, 0, -1},
           row{BUILDING_TYPE_CIVZONE, 0, 0, -1},
       })
    EXPECT_EQ(building_icon_slot(r.type, r.subtype, r.categories), r.slot) << r.type << "/" << r.subtype;
}

TEST(BuildingIcons, ACustomWorkshopWithoutItsOwnIconTakesTheGenericOne) {
  building_workshopst shop;
  shop.workshop_type = 23;
  shop.custom_type = 999;  // no such definition
  // building_icon returns the texture index stored in the slot table, whereas building_icon_slot
  // in the test above returns the slot's number.
  EXPECT_EQ(building_icon(shop), gps.texture_indices.slot[TS_BUILDING_ICON_WORKSHOPS]);
  building_stockpilest pile;
  // Two category bits are set, so the mixed stockpile takes the custom icon.
  pile.settings.flags = 3;
  EXPECT_EQ(building_icon(pile), gps.texture_indices.slot[TS_STOCKPILE_ICON_CUSTOM]);
}

TEST(SheetElements, TheTextCutRule) {
  struct row {
    const char *text;
    int32_t width;
    const char *shown;
  };
  // A text shorter than the width is left whole. Otherwise width - 1 characters are kept, and if
  // more than three are kept the last three become dots: at width 10 "abcdefghi" turns into
  // "abcdef...", and at width 5 "abcd" turns into "a...".
  for (const row &r : {row{"abcdefghi", 10, "abcdefghi"},   // W-1 characters: whole
                       row{"abcdefghij", 10, "abcdef..."},   // W: W-1 kept, last three dots
                       row{"abcdefghijk", 5, "a..."},        // cut to 4: dots
                       row{"abcdefghijk", 4, "abc"},         // cut to 3: no dots
                       row{"abcdefghijk", 2, "a"}})
    EXPECT_EQ(sheet_cut_text(r.text, r.width), r.shown) << r.text << " " << r.width;
}

TEST(SheetElements, PagedListsNarrowForTheirBarAndClampTheirScroll) {
  // The arguments are the entry count, the rows in view, the right edge and the wanted scroll.
  // Five entries fit in five rows, so there is no bar and the scroll of 3 falls back to 0.
  sheet_paged_listst exact = sheet_paged_list(5, 5, 100, 3);
  EXPECT_FALSE(exact.bar);
  EXPECT_EQ(exact.x1, 100);
  EXPECT_EQ(exact.first, 0);
  sheet_paged_listst more = sheet_paged_list(6, 5, 100, 0);
  EXPECT_TRUE(more.bar);
  // The bar takes two columns from the right edge.
  EXPECT_EQ(more.x1, 98);
  // The last possible first entry is 20 - 5 = 15, so that the final page is still full.
  EXPECT_EQ(sheet_paged_list(20, 5, 100, 99).first, 15) << "past the end shows the last V";
  EXPECT_EQ(sheet_paged_list(20, 5, 100, -4).first, 0);
  // Fewer entries than rows: the range is empty and the list starts at 0.
  EXPECT_EQ(sheet_paged_list(2, 5, 100, 7).first, 0);
}

TEST_F(SheetFrameTest, TextModeSubTabLabelsShowOnTheLowerRowOnly) {
  const sheet_subtabst tabs[] = {{"Labor", 10, 17}, {"Combat", 18, 26}};
  draw_sheet_subtabs(20, tabs, 2, 1);
  // The label starts two columns inside its tab: the tab begins at 10 and the text at 12.
  EXPECT_EQ(seen_row(21, 12, 5), "Labor");
  EXPECT_EQ(seen_row(21, 20, 6), "Combat");
  EXPECT_EQ(seen_row(20, 12, 5), std::string(5, '\0'));
}

TEST_F(SheetFrameTest, TextPagesRewrapOnlyWhenTheWidthChanges) {
  view_sheetst sheet;
  sheet_text_pagest page;
  page.set_sources({"[C:2:0:1]The miner was [C:4:0:1]pleased[C:7:0:1] to dig today.", "[P]A second thought."});
  sheet_framest f;
  f.sheet = &sheet;
  f.left = 10;
  f.right = 70;
  f.top = 4;
  f.bottom = 50;
  const int64_t before = sheet_text_page_wraps();
  draw_sheet_text_page(f, page, 20);
  EXPECT_EQ(sheet_text_page_wraps(), before + 1);
  // The wrap width is right less left less 7: 70 - 10 - 7 = 53. With the right edge at 40 it
  // becomes 23.
  EXPECT_EQ(page.wrap_width, 53);
  EXPECT_EQ(seen_row(20, 12, 31), "The miner was pleased to dig to");
  // Text starts at column 12 and "The miner was " has 14 characters, so column 26 holds the first
  // letter of the marked word. Colour 4 with the bright flag gives palette entry 4 + 8 = 12.
  EXPECT_EQ(scoped_screen::cell(26, 20).fg[0], gps.palette[12][0]) << "the marked word in light red";
  EXPECT_EQ(seen_row(21, 12, 17), "A second thought.");
  draw_sheet_text_page(f, page, 20);
  EXPECT_EQ(sheet_text_page_wraps(), before + 1) << "same width: no rewrap";
  f.right = 40;
  draw_sheet_text_page(f, page, 20);
  EXPECT_EQ(sheet_text_page_wraps(), before + 2);
  EXPECT_EQ(page.wrap_width, 23);
  // The page remembers one width, the last one used, so going back to 53 finds no earlier result
  // to reuse.
  f.right = 70;
  draw_sheet_text_page(f, page, 20);
  EXPECT_EQ(sheet_text_page_wraps(), before + 3) << "a width change back rewraps again";
}

TEST(SheetElements, MarkupLinesKeepAColourPerCharacterAndSplitLongWords) {
  sheet_line_listst list;
  list.width = 8;
  // Ten letters do not fit in a width of 8, so the word is split after "cdefghij" and "kl" takes
  // the next line. The [R] mark starts a new line for "x", and the space before the long word is
  // dropped at the break.
  parse_markup_lines(list, "ab [C:1:2:1]cdefghijkl[R]x");
  ASSERT_EQ(list.lines.size(), 4u);
  EXPECT_EQ(list.lines[0].text, "ab");
  EXPECT_EQ(list.lines[1].text, "cdefghij");
  EXPECT_EQ(list.lines[2].text, "kl");
  EXPECT_EQ(list.lines[3].text, "x");
  // A colour is packed in one byte: foreground in the low three bits, background in the next
  // three, bright in bit 6. Here that is 1 + 16 + 64 = 81.
  EXPECT_EQ(list.lines[1].colors[0], uint8_t(1 | (2 << 3) | (1 << 6)));
  // There is one colour for each character kept, so the dropped space has none.
  EXPECT_EQ(list.lines[0].colors.size(), 2u);
}

}  // namespace
