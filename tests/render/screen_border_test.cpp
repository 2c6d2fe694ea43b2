#include <gtest/gtest.h>

#include <string>

#include "keepstead/side_menu_columns.h"
#include "render/screen.h"
#include "render/screen_border.h"
#include "support/screen_fixture.h"
#include "ui/interface.h"

namespace {

constexpr panel_dividerst no_dividers{79, 79};

TEST(ScreenBorder, TransparentModeBlanksWithoutFrameButPrintsTitle) {
  scoped_screen s(80, 25, true);
  const int32_t i = scoped_screen::index(5, 5);
  scoped_screen::cell(5, 5).ch = 'q';
  gps.main_grid.texture[i] = 3;
  gps.main_grid.layered_x_offset[i] = 6;
  clear_screen_with_border_as("abc", -1, true, no_dividers);

  EXPECT_EQ(scoped_screen::cell(5, 5).ch, 0);
  EXPECT_EQ(gps.main_grid.texture[i], 0);
  EXPECT_EQ(gps.main_grid.layered_x_offset[i], 6);
  EXPECT_EQ(scoped_screen::cell(0, 0).ch, 0);   // no frame
  EXPECT_EQ(scoped_screen::row_text(0, 38, 3), "abc");
  EXPECT_EQ(scoped_screen::cell(37, 0).ch, 0);
  // Keepstead title colours: black on grey.
  EXPECT_EQ(scoped_screen::cell(38, 0).fg[0], 0);
  EXPECT_EQ(scoped_screen::cell(38, 0).bg[0], 7);
}

TEST(ScreenBorder, KeepsteadFrameWithPanelDividers) {
  scoped_screen s(80, 25);
  clear_screen_with_border_as(nullptr, 1, true, panel_dividerst{24, 55});
  const uint8_t block = 219;
  for (int32_t x : {0, 40, 79}) {
    EXPECT_EQ(scoped_screen::cell(x, 0).ch, block) << x;
    EXPECT_EQ(scoped_screen::cell(x, 24).ch, block) << x;
  }
  for (int32_t x : {0, 24, 55, 79}) EXPECT_EQ(scoped_screen::cell(x, 10).ch, block) << x;
  EXPECT_EQ(scoped_screen::cell(10, 10).ch, 0);    // transparent map area
  EXPECT_EQ(scoped_screen::cell(10, 10).fg[0], 8);  // ... in the frame colours
  EXPECT_EQ(scoped_screen::cell(30, 10).ch, 32);   // panel interior: blank
  EXPECT_EQ(gps.clip_right, 79);

  // A divider on the last column draws no inner divider.
  clear_screen_with_border_as(nullptr, 1, true, panel_dividerst{79, 55});
  EXPECT_EQ(scoped_screen::cell(55, 3).ch, block);
  EXPECT_EQ(scoped_screen::cell(60, 3).ch, 0);
  EXPECT_EQ(scoped_screen::cell(79, 3).ch, block);
}

TEST(ScreenBorder, NoFrameOutsideKeepsteadMode) {
  scoped_screen s(80, 25);
  clear_screen_with_border_as("Legends", 0, false, no_dividers);
  EXPECT_EQ(scoped_screen::cell(0, 0).ch, 32);
  EXPECT_EQ(scoped_screen::cell(0, 10).ch, 32);
  EXPECT_EQ(scoped_screen::row_text(0, 36, 7), "Legends");
  EXPECT_EQ(scoped_screen::cell(36, 0).fg[0], 15);  // white on black
}

TEST(ScreenBorder, TwoRowFrameIsTopAndBottomOnly) {
  scoped_screen s(80, 2);
  clear_screen_with_border_as(nullptr, 0, true, no_dividers);
  EXPECT_EQ(scoped_screen::row_text(0, 0, 3), "\xdb\xdb\xdb");
  EXPECT_EQ(scoped_screen::row_text(1, 77, 3), "\xdb\xdb\xdb");
}

TEST(ScreenBorder, LongTitlesAreCutThenAbbreviated) {
  scoped_screen s(80, 25);
  const std::string long_title(100, 'x');
  clear_screen_with_border_as(long_title.c_str(), -1, false, no_dividers);
  // Cut to 78, centred from column 1, then shortened to 77 by the print.
  EXPECT_EQ(scoped_screen::row_text(0, 1, 77), std::string(77, 'x'));
  EXPECT_EQ(scoped_screen::cell(78, 0).ch, 0);

  const std::string padded = "  " + std::string(98, 'y');
  clear_screen_with_border_as(padded.c_str(), -1, false, no_dividers);
  // The padded title keeps spaces at both ends; the print then drops the
  // last one to fit 77 columns (a cut, since there are no vowels).
  EXPECT_EQ(scoped_screen::row_text(0, 1, 3), "  y");
  EXPECT_EQ(scoped_screen::row_text(0, 75, 3), "yy ");
}

}  // namespace

namespace {

TEST(ScreenBorder, PublicEntryReadsTheGameModeAndLayout) {
  scoped_screen s(120, 50);
  const int32_t saved_mode = gamemode;
  const int8_t saved_layout[2] = {menuposition[0], menuposition[1]};

  gamemode = GAMEMODE_KEEPSTEAD;
  menuposition[0] = 1;
  menuposition[1] = 2;  // dividers at W - 56 and W - 25
  clear_screen_with_border(nullptr, 1);
  EXPECT_EQ(scoped_screen::cell(64, 5).ch, 219);
  EXPECT_EQ(scoped_screen::cell(95, 5).ch, 219);
  EXPECT_EQ(scoped_screen::cell(63, 5).ch, 0);

  gamemode = GAMEMODE_ADVENTURE;
  clear_screen_with_border("x", 1);
  EXPECT_EQ(scoped_screen::cell(0, 0).ch, 32);

  gamemode = saved_mode;
  menuposition[0] = saved_layout[0];
  menuposition[1] = saved_layout[1];
}

}  // namespace
