// The text-mode tags of the graphics files: ASCII_GRAPHICS cells, the
// ASCII_RECTANGLE boxes, where each name's cells are kept, and what a reload
// clears.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/textfile.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/graphics/text_mode_tiles.h"
#include "defs/support/errorlog_capture.h"
#include "defs/text_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "test_paths.h"

namespace {

// Keeps the screen object's character cells as they were before the test.
class TextModeTiles : public ::testing::Test {
protected:
  void SetUp() override {
    saved_set = std::make_unique<interface_tile_setst>(gps.interface_tile_set);
    // TearDown restores these by position, so the order here and there has to stay the same.
    saved = {gps.ascii_interface_icons, gps.ascii_env_icons, gps.ascii_alert_icons, gps.ascii_moon_panel,
             gps.ascii_adv_travel_dir};
  }
  void TearDown() override {
    gps.interface_tile_set = *saved_set;
    gps.ascii_interface_icons = saved[0];
    gps.ascii_env_icons = saved[1];
    gps.ascii_alert_icons = saved[2];
    gps.ascii_moon_panel = saved[3];
    gps.ascii_adv_travel_dir = saved[4];
  }
  // Reads a title line and one line of tags into the global store. What one call defines is still
  // there for the next one, until blank() or a clearing.
  void read(const std::string &line) { read_graphics_file(graphics_store, {"graphics_test", line}, "."); }
  // The cell of a name's element (column, row), through the name table.
  int32_t cell(const char *name, int32_t column = 0, int32_t row = 0, int32_t element = 0) {
    // A missing name or cell is reported and gives -1, which no packed cell equals. EXPECT with a
    // return is used because GoogleTest's ASSERT macros work only in functions that return void.
    const text_tile_tokenst *token = find_text_tile_token(name);
    EXPECT_NE(token, nullptr) << name;
    if (!token) return -1;
    int32_t *at = text_tile_cell(*token, element, column, row);
    EXPECT_NE(at, nullptr) << name;
    return at ? *at : -1;
  }
  // Sets the character cells to 0 but leaves the vectors at their size, because the name table's
  // cells are positions within them.
  void blank() {
    gps.interface_tile_set = interface_tile_setst{};
    for (std::vector<int32_t> *v : {&gps.ascii_interface_icons, &gps.ascii_env_icons, &gps.ascii_alert_icons,
                                    &gps.ascii_moon_panel, &gps.ascii_adv_travel_dir})
      std::fill(v->begin(), v->end(), 0);
  }

  // Catches the error lines for the whole test. take() hands over the lines so far and starts
  // afresh, so one test can check step after step.
  errorlog_capture log;
  std::unique_ptr<interface_tile_setst> saved_set;
  std::vector<std::vector<int32_t>> saved;
};

TEST_F(TextModeTiles, EveryNameHasItsOwnCellsInsideItsArray) {
  // Maps each cell's address to the first name that claimed it, so that a clash can report both
  // names.
  std::map<std::pair<int, const int32_t *>, const char *> owner;
  int32_t names = 0;
  for (const text_tile_tokenst *t = text_tile_tokens_begin(); t != text_tile_tokens_end(); ++t, ++names) {
    // Alert names have one element for each of 37 kinds and env names one for each of 76 words.
    // The other names have a single element.
    const int32_t elements = t->fields == text_tile_fields::alert ? 37 : t->fields == text_tile_fields::env ? 76 : 1;
    for (int32_t e = 0; e < elements; ++e)
      for (int32_t c = 0; c < t->columns; ++c)
        for (int32_t r = 0; r < t->rows; ++r) {
          const int32_t *at = text_tile_cell(*t, e, c, r);
          ASSERT_NE(at, nullptr) << t->name << " " << c << " " << r;
          // emplace leaves an existing entry alone, so when `fresh` is false, `it` points to the
          // earlier owner.
          auto [it, fresh] = owner.emplace(std::pair{int(t->array), at}, t->name);
          EXPECT_TRUE(fresh) << t->name << " shares a cell with " << it->second;
        }
  }
  // 714 icon names, the two word names, 60 group names, the single elements
  // and the 21 travel directions.
  EXPECT_EQ(names, 714 + 2 + 60 + 174 + 48 + 27 + 21);
  // The first numbers count cells within each array. An icon name takes 4 x 3 = 12 of them, so the
  // last of the 714 begins at 713 * 12 = 8556, while the travel directions take one cell each and
  // the last of 21 is at 20.
  EXPECT_EQ(find_text_tile_token("BUTTON_DIG")->first, 0);
  EXPECT_EQ(find_text_tile_token("CONTRACT_LIST_SMALL")->first, 713 * 12);
  EXPECT_EQ(find_text_tile_token("MOON_RAIN")->first, 9 * 12);
  EXPECT_EQ(find_text_tile_token("ADVENTURE_TRAVEL_DIR_DOWN")->first, 20);
  // MOON_FULL is a word that follows INTERFACE_ADV_ENV, not a name of its own, and the lookup
  // minds upper and lower case.
  EXPECT_EQ(find_text_tile_token("MOON_FULL"), nullptr);
  EXPECT_EQ(find_text_tile_token("button_dig"), nullptr);
}

TEST_F(TextModeTiles, AsciiGraphicsPacksOneCell) {
  struct caset {
    const char *tag;
    const char *name;  // where the cell lands, empty when refused
    int32_t column, row, element;
    int32_t packed;
  };
  // A packed cell has the character in bits 0 to 7, the foreground from bit 8, the background from
  // bit 11 and the bright flag at bit 14. 219:7:0:1 gives 0xDB + 0x700 + 0x4000 = 0x47DB. Values
  // out of range are still accepted: character 321 packs as 65, colour 9 as 7, 256 as 0 and -1 as
  // 7, and a bright value of 5 counts as 1. A name with one cell ignores further numbers, as
  // ADVENTURE_TRAVEL_DIR_DOWN:5 shows.
  const caset cases[] = {
      {"219:7:0:1:INTERFACE_BACKGROUND", "INTERFACE_BACKGROUND", 0, 0, 0, 0x47DB},
      {"'#:2:0:0:HOVER_RECTANGLE_JOIN_W_S", "HOVER_RECTANGLE_JOIN_W_S", 0, 0, 0, 35 | 2 << 8},
      {"'#':2:0:0:HOVER_RECTANGLE_JOIN_W_S", "HOVER_RECTANGLE_JOIN_W_S", 0, 0, 0, 35 | 2 << 8},
      {"65:9:0:0:INTERFACE_BACKGROUND", "INTERFACE_BACKGROUND", 0, 0, 0, 65 | 7 << 8},
      {"65:256:0:0:INTERFACE_BACKGROUND", "INTERFACE_BACKGROUND", 0, 0, 0, 65},
      {"65:-1:0:5:INTERFACE_BACKGROUND", "INTERFACE_BACKGROUND", 0, 0, 0, 65 | 7 << 8 | 1 << 14},
      {"321:0:9:0:INTERFACE_BACKGROUND", "INTERFACE_BACKGROUND", 0, 0, 0, 65 | 7 << 11},
      {"196:7:0:0:BORDER_TOP:2", "BORDER_TOP", 2, 0, 0, 196 | 7 << 8},
      {"32:0:0:0:CALENDAR_MONTH:11:2", "CALENDAR_MONTH", 11, 2, 0, 32},
      {"1:7:0:0:ANNOUNCEMENT_NOT_PAUSING_ON_NEW_REPORT:2:0", "ANNOUNCEMENT_NOT_PAUSING_ON_NEW_REPORT", 2, 0, 0,
       1 | 7 << 8},
      {"15:6:0:1:INTERFACE_ADV_ENV:MOON_FULL:3:2", "INTERFACE_ADV_ENV", 3, 2, 65, 15 | 6 << 8 | 1 << 14},
      {"33:4:0:1:ANNOUNCEMENT_ALERT:CRIME:0:0", "ANNOUNCEMENT_ALERT", 0, 0, 32, 33 | 4 << 8 | 1 << 14},
      {"88:7:0:0:BUTTON_DIG:3:2", "BUTTON_DIG", 3, 2, 0, 88 | 7 << 8},
      {"88:7:0:0:BUTTON_FREE_PAINT_ACTIVE:0:0", "BUTTON_FREE_PAINT_ACTIVE", 0, 0, 0, 88 | 7 << 8},
      {"88:7:0:0:ADVENTURE_TRAVEL_DIR_DOWN:5", "ADVENTURE_TRAVEL_DIR_DOWN", 0, 0, 0, 88 | 7 << 8},
      {"88:7:0:0:MOON_RAIN:3:2", "MOON_RAIN", 3, 2, 0, 88 | 7 << 8},
      {"88:7:0:0:SHORT_FORBID:2:1", "SHORT_FORBID", 2, 1, 0, 88 | 7 << 8},
      {"88:7:0:0:HELP_REVEAL:2:1", "HELP_REVEAL", 2, 1, 0, 88 | 7 << 8},
      {"88:7:0:0:BUILDING_INFO_ANIMAL_TRAP_NONE:2:2", "BUILDING_INFO_ANIMAL_TRAP_NONE", 2, 2, 0, 88 | 7 << 8},
      {"196:7:0:0:BORDER_TOP:3", "", 0, 0, 0, 0},
      {"32:0:0:0:CALENDAR_MONTH:12:0", "", 0, 0, 0, 0},
      {"88:7:0:0:SHORT_FORBID:0:2", "", 0, 0, 0, 0},  // the text element is one row shorter
      {"88:7:0:0:HELP_REVEAL:0:2", "", 0, 0, 0, 0},
      {"15:6:0:1:INTERFACE_ADV_ENV:MOON_FULL_MOON:3:2", "", 0, 0, 0, 0},
      {"15:6:0:1:INTERFACE_ADV_ENV:MOON_FULL:3", "", 0, 0, 0, 0},
      {"88:7:0:0:BUTTON_DIG:4:0", "", 0, 0, 0, 0},
      {"88:7:0:0:BUTTON_DIG:3", "", 0, 0, 0, 0},
      {"88:7:0:0:NO_SUCH_NAME", "", 0, 0, 0, 0},
      {"88:7:0:0:MOON_FULL", "", 0, 0, 0, 0},
      {"65:7:0", "", 0, 0, 0, 0},
      {"':7:0:0:INTERFACE_BACKGROUND", "", 0, 0, 0, 0},  // a lone quote gives no character
  };
  for (const caset &c : cases) {
    // Each case starts from empty cells and an empty log, so a value left by the case before
    // cannot make this one pass.
    blank();
    log.take();
    const std::string line = std::string("[ASCII_GRAPHICS:") + c.tag + "]";
    read(line);
    const std::vector<std::string> lines = log.take();
    // An empty name marks a tag that must be refused, and the error line then repeats the whole
    // tag with its brackets.
    if (!*c.name) {
      EXPECT_EQ(lines, std::vector<std::string>{"Invalid ASCII GRAPHICS " + line}) << c.tag;
      // The lone-quote tag names this very cell, so it has to keep the 0 from blank().
      EXPECT_EQ(cell("INTERFACE_BACKGROUND"), 0) << c.tag;
      continue;
    }
    EXPECT_TRUE(lines.empty()) << c.tag;
    EXPECT_EQ(cell(c.name, c.column, c.row, c.element), c.packed) << c.tag;
  }
  // Cell arithmetic of the two layouts: the announcement pause elements are
  // kept row by row, every other element column by column.
  const text_tile_tokenst &pausing = *find_text_tile_token("ANNOUNCEMENT_NOT_PAUSING_ON_NEW_REPORT");
  const text_tile_tokenst &open = *find_text_tile_token("ANNOUNCEMENT_OPEN_FROM_MAIN");
  // Row by row, columns 0 and 2 of one row are two cells apart.
  EXPECT_EQ(text_tile_cell(pausing, 0, 2, 0) - text_tile_cell(pausing, 0, 0, 0), 2);
  // Column by column, two whole columns of three rows lie between them, 2 * 3 = 6.
  EXPECT_EQ(text_tile_cell(open, 0, 2, 0) - text_tile_cell(open, 0, 0, 0), 6);

  // An unknown alert kind: the converter's line, then the tag's.
  log.take();
  // The tag is complete except for its alert word, so the converter is reached and logs before the
  // tag is refused.
  read("[ASCII_GRAPHICS:33:4:0:1:ANNOUNCEMENT_ALERT:NOSUCH:0:0]");
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Unrecognized Announcement Alert Token: NOSUCH",
                                                  "Invalid ASCII GRAPHICS [ASCII_GRAPHICS:33:4:0:1:ANNOUNCEMENT_ALERT:NOSUCH:0:0]"}));
  // The reader goes on after the tag.
  read("[ASCII_GRAPHICS:65:7:0:0:NO_SUCH][ASCII_GRAPHICS:66:7:0:0:INTERFACE_BACKGROUND]");
  EXPECT_EQ(cell("INTERFACE_BACKGROUND"), 66 | 7 << 8);
}

TEST_F(TextModeTiles, AsciiRectangleStretchesABox) {
  blank();
  read("[ASCII_RECTANGLE:DOUBLE:7:0:1:BUTTON_RECTANGLE]");
  // Indexed by column and then row, so each group of three is a column from top to bottom: the
  // first one is upper left corner, side, lower left corner. 0x47 in the high byte is the bright
  // flag and foreground 7, and the centre is 32 without any colour.
  const int32_t want[3][3] = {{0x47C9, 0x47BA, 0x47C8}, {0x47CD, 32, 0x47CD}, {0x47BB, 0x47BA, 0x47BC}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_EQ(cell("BUTTON_RECTANGLE", c, r), want[c][r]) << c << r;

  // Only the exact word DOUBLE gives double lines. The lower-case word is not refused but draws a
  // single box.
  for (const char *style : {"SINGLE", "double"}) {
    read(std::string("[ASCII_RECTANGLE:") + style + ":7:0:0:BUTTON_DIG]");
    // With four columns the two middle ones are equal: the edge and centre are repeated, and the
    // corners stay at the outer columns.
    const int32_t single[4][3] = {{0x7DA, 0x7B3, 0x7C0}, {0x7C4, 32, 0x7C4}, {0x7C4, 32, 0x7C4}, {0x7BF, 0x7B3, 0x7D9}};
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) EXPECT_EQ(cell("BUTTON_DIG", c, r), single[c][r]) << style << c << r;
  }

  read("[ASCII_RECTANGLE:DOUBLE:7:0:0:HELP_CLOSE]");
  // Two rows leave no room for sides or a centre, so only the corners and the horizontal edge
  // remain.
  const int32_t help[3][2] = {{0x7C9, 0x7C8}, {0x7CD, 0x7CD}, {0x7BB, 0x7BC}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(cell("HELP_CLOSE", c, r), help[c][r]);
  // The tile element of SHORT_FORBID has a third row; the text element has not.
  read("[ASCII_RECTANGLE:DOUBLE:7:0:0:SHORT_FORBID]");
  // The box closes at row 1, where its lower left corner stands, and the third row keeps the 0
  // from blank().
  EXPECT_EQ(cell("SHORT_FORBID", 0, 1), 0x7C8);
  EXPECT_EQ(cell("SHORT_FORBID", 0, 2), 0);

  read("[ASCII_RECTANGLE:DOUBLE:7:0:0:HELP_CORNER]");
  // This element is 8 columns by 6 rows, so (7, 5) is its lower right corner, (6, 4) is the last
  // cell inside and (3, 0) lies on the top edge.
  EXPECT_EQ(cell("HELP_CORNER", 6, 4), 32);
  EXPECT_EQ(cell("HELP_CORNER", 7, 5), 0x7BC);
  EXPECT_EQ(cell("HELP_CORNER", 3, 0), 0x7CD);
  read("[ASCII_RECTANGLE:DOUBLE:12:3:0:ADVENTURE_BURDEN_LIGHT]");  // foreground 12 packs as 7
  // The name has one row of four cells, and its box consists of the upper corners and the edge
  // between them. Background 3 adds 3 << 11 = 0x1800 to each cell.
  EXPECT_EQ(cell("ADVENTURE_BURDEN_LIGHT", 0), 0x7C9 | 3 << 11);
  EXPECT_EQ(cell("ADVENTURE_BURDEN_LIGHT", 2), 0x7CD | 3 << 11);
  EXPECT_EQ(cell("ADVENTURE_BURDEN_LIGHT", 3), 0x7BB | 3 << 11);
  read("[ASCII_RECTANGLE:SINGLE:7:0:0:ANNOUNCEMENT_ALERT:CRIME]");
  // CRIME is alert element 32. The kind follows the name in the tag, and the box fills that
  // element's cells.
  EXPECT_EQ(cell("ANNOUNCEMENT_ALERT", 0, 0, 32), 0x7DA);
  read("[ASCII_RECTANGLE:SINGLE:7:5:0:INTERFACE_ADV_ENV:MOON_FULL]");
  EXPECT_EQ(cell("INTERFACE_ADV_ENV", 1, 1, 65), 32);  // the centre is a bare space
  EXPECT_EQ(cell("INTERFACE_ADV_ENV", 3, 2, 65), 0x7D9 | 5 << 11);
  EXPECT_TRUE(log.take().empty());

  struct caset {
    const char *tag;
    std::vector<std::string> logged;
  };
  // The logging depends on where the tag fails. A tag that ends too early is dropped without a
  // line, a name with no box form is logged by name, and an unknown alert kind gives only the
  // converter's line, unlike ASCII_GRAPHICS, which adds its own.
  const caset refused[] = {
      {"DOUBLE:7:0:0:BORDER_TOP", {"Invalid ASCII RECTANGLE BORDER_TOP"}},
      {"DOUBLE:7:0:0:INTERFACE_BACKGROUND", {"Invalid ASCII RECTANGLE INTERFACE_BACKGROUND"}},
      {"DOUBLE:7:0:0:ADVENTURE_TRAVEL_DIR_UP", {"Invalid ASCII RECTANGLE ADVENTURE_TRAVEL_DIR_UP"}},
      {"DOUBLE:7:0:0:NO_SUCH", {"Invalid ASCII RECTANGLE NO_SUCH"}},
      {"DOUBLE:7:0:0:ANNOUNCEMENT_ALERT:NOSUCH", {"Unrecognized Announcement Alert Token: NOSUCH"}},
      {"DOUBLE:7:0:0:INTERFACE_ADV_ENV:NOSUCH", {"Invalid ASCII RECTANGLE INTERFACE_ADV_ENV"}},
      {"DOUBLE:7:0:0:ANNOUNCEMENT_ALERT", {}},
      {"DOUBLE:7:0:0:INTERFACE_ADV_ENV", {}},
      {"DOUBLE:7:0", {}},
  };
  for (const caset &c : refused) {
    blank();
    read(std::string("[ASCII_RECTANGLE:") + c.tag + "]");
    EXPECT_EQ(log.take(), c.logged) << c.tag;
    // The whole set is searched, not just the named cells, because a refused box must not have
    // been drawn in part or in another place.
    for (int32_t v : gps.interface_tile_set.slot) ASSERT_EQ(v, 0) << c.tag;
    for (int32_t v : gps.ascii_alert_icons) ASSERT_EQ(v, 0) << c.tag;
  }
}

TEST_F(TextModeTiles, AReloadClearsOnlyItsFewCellsAndTheTwinSetFollowsTheDisplay) {
  blank();
  read("[ASCII_GRAPHICS:1:7:0:0:MOON_SNOW:0:0][ASCII_GRAPHICS:2:7:0:0:ANNOUNCEMENT_ALERT:COMBAT:1:1]"
       "[ASCII_GRAPHICS:3:7:0:0:BOTTOM_BUTTON_BORDER_NE][ASCII_GRAPHICS:4:7:0:0:BORDER_TOP:1]"
       "[ASCII_GRAPHICS:5:7:0:0:BUTTON_DIG:0:0][ASCII_GRAPHICS:6:7:0:0:ADVENTURE_TRAVEL_DIR_UP]");
  // A tile of the same one-slot name read before: the text display shows the character.
  gps.texture_indices.slot[TS_BOTTOM_BUTTON_BORDER_NE] = 41;
  // Exchanges the two sets: the characters become the live slots, and the live textures, such as
  // the 41 above, are kept in interface_tile_set until the next exchange.
  gps.interface_tile_set.swap_with_live(gps.texture_indices);
  EXPECT_EQ(gps.texture_indices.slot[TS_BOTTOM_BUTTON_BORDER_NE], 3 | 7 << 8);
  EXPECT_EQ(gps.texture_indices.slot[TS_BORDER_TOP + 1], 4 | 7 << 8);
  // While the text display is on, a tag still lands in the character form.
  read("[ASCII_GRAPHICS:7:7:0:0:BORDER_TOP:2]");
  // The live slots hold the characters at this moment, so the new cell shows up there without
  // another exchange.
  EXPECT_EQ(gps.texture_indices.slot[TS_BORDER_TOP + 2], 7 | 7 << 8);

  // The clearing takes the character forms back first; moons, alerts and the
  // bottom-button border go back to 0, the rest stays.
  clear_graphics_definitions(graphics_store);
  // Both requests are kept in the global screen object, so they are lowered here and do not reach
  // a later test.
  gps.texture_release_requested = false;
  gps.texture_reset_requested = false;
  // The sets have changed places again: the live slots checked next are the texture side, where
  // the 41 has been cleared, and the characters are read through cell().
  EXPECT_FALSE(gps.interface_tile_set.holds_textures);
  EXPECT_EQ(gps.texture_indices.slot[TS_BOTTOM_BUTTON_BORDER_NE], 0);
  EXPECT_EQ(gps.texture_indices.slot[TS_BORDER_TOP + 1], 0);
  EXPECT_EQ(cell("MOON_SNOW"), 0);
  // COMBAT is alert element 34, and the tag wrote its column 1, row 1.
  EXPECT_EQ(cell("ANNOUNCEMENT_ALERT", 1, 1, 34), 0);
  EXPECT_EQ(cell("BOTTOM_BUTTON_BORDER_NE"), 0);
  EXPECT_EQ(cell("BORDER_TOP", 1), 4 | 7 << 8);
  EXPECT_EQ(cell("BORDER_TOP", 2), 7 | 7 << 8);
  EXPECT_EQ(cell("BUTTON_DIG"), 5 | 7 << 8);
  EXPECT_EQ(cell("ADVENTURE_TRAVEL_DIR_UP"), 6 | 7 << 8);
}


// The shipped interface set gives every text-mode name, in every element its
// words choose, a character in each cell, and reads without an error line.
TEST_F(TextModeTiles, TheShippedFileGivesEveryCellACharacter) {
  blank();
  std::vector<std::string> lines;
  read_text_file_lines(lines, std::filesystem::path(DV_SOURCE_DIR) /
                                  "data/vanilla/vanilla_interface/graphics/graphics_interface_text.txt");
  // Stops here when no lines were read, since the loop below would otherwise report cell after
  // cell.
  ASSERT_FALSE(lines.empty());
  // The lines go in as they are, because the shipped file brings its own title line.
  read_graphics_file(graphics_store, lines, ".");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  for (const text_tile_tokenst *t = text_tile_tokens_begin(); t != text_tile_tokens_end(); ++t) {
    const int32_t elements = t->fields == text_tile_fields::alert ? 37 : t->fields == text_tile_fields::env ? 76 : 1;
    // A cell of 0 means that nothing wrote to it. Even a blank in the shipped file counts as
    // written, because a space packs as at least 32.
    for (int32_t e = 0; e < elements; ++e)
      for (int32_t c = 0; c < t->columns; ++c)
        for (int32_t r = 0; r < t->rows; ++r)
          EXPECT_NE(*text_tile_cell(*t, e, c, r), 0) << t->name << " " << e << " " << c << " " << r;
  }
  // Active buttons are double boxes in bright white, inactive ones single in dark grey.
  EXPECT_EQ(cell("BUTTON_DIG_DIG_ACTIVE"), 0x47C9);
  // Foreground 0 with the bright flag is dark grey, so the high byte is 0x40, and 0xDA is the
  // single upper left corner.
  EXPECT_EQ(cell("BUTTON_DIG_DIG_INACTIVE"), 0x40DA);
  EXPECT_EQ(cell("BORDER_LEFT", 2), 0x7B3);
}

}  // namespace
