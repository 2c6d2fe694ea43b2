// The adventure main screen's announcement box: drawn over the view, and
// taking the keys until it is closed.
#include <gtest/gtest.h>

#include "adventure/viewscreen_dungeonmode.h"
#include "adventure/adventure_clock.h"
#include "adventure/adventure_state.h"
#include "audio/audio_engine.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/main_view.h"
#include "keepstead/report.h"
#include "platform/support/scoped_env.h"
#include "platform/tick.h"
#include "render/mapview/look_list.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "ui/mega_announcement_box.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

TEST(AdventureMainScreen, DrawsTheAnnouncementBoxAndClosesItBeforeAnyOtherInput)
{
  scoped_screen screen(120, 40, false);
  viewscreen_dungeonmodest main;
  auto *box = new mega_announcementst();
  box->text = "You have arrived.";
  world.reports.mega_announcements.push_back(box);
  world.reports.show_front_mega_announcement();

  main.render(0);
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  const mega_announcement_layoutst layout = mega_announcement_layout(world.reports, left, right);
  EXPECT_EQ(scoped_screen::row_text(layout.text_y, layout.text_x, 3), "You");

  ui_key_set keys{interface_key::SELECT};
  main.feed(keys);
  EXPECT_TRUE(keys.empty());  // held by the box
  EXPECT_EQ(world.reports.mega_announcements.size(), 1u);
  keys = {interface_key::CLOSE_MEGA_ANNOUNCEMENT};
  main.feed(keys);
  EXPECT_TRUE(world.reports.mega_announcements.empty());
  world.reports.clear_mega_announcements();
}

// The options key opens the adventure menu, which then takes the keys and
// is drawn over the view until the player goes back to the game.
TEST(AdventureMainScreen, TheOptionsKeyOpensTheAdventureMenuOverTheView)
{
  scoped_screen screen(120, 40, false);
  viewscreen_dungeonmodest main;
  ui_key_set keys{interface_key::OPTIONS};
  main.feed(keys);
  ASSERT_TRUE(game.game_menu.open);
  EXPECT_EQ(game.game_menu.mode, int32_t(GAME_MENU_MODE_ADVENTURE));
  EXPECT_EQ(game.game_menu.title, "Delvenhall Adventure");

  main.render(0);
  bool shown = false;
  for (int32_t row = 0; row < 40 && !shown; ++row)
    for (int32_t column = 0; column + 14 <= 120 && !shown; ++column)
      shown = scoped_screen::row_text(row, column, 14) == "Return to game";
  EXPECT_TRUE(shown);

  keys = {interface_key::A_ACTION};
  main.feed(keys);
  EXPECT_TRUE(keys.empty()) << "held by the menu";
  EXPECT_FALSE(adventure.craft_menu.open_flag);
  keys = {interface_key::LEAVESCREEN};
  main.feed(keys);
  EXPECT_FALSE(game.game_menu.open) << "the leave key returns to the game";
  EXPECT_EQ(main.state, VIEWSCREEN_RUNNING);
}

TEST(AdventureMainScreen, RunsTheAudioEnginesPassAndReleasesItWhenItCloses)
{
  scoped_env driver("SDL_AUDIODRIVER", "dummy");
  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  {
    viewscreen_dungeonmodest main;
    main.logic();
    EXPECT_TRUE(audio_engine_started(audioEngine));
  }
  EXPECT_FALSE(audio_engine_started(audioEngine));
}

// The main screen runs the world's clock frame by frame, and holds it while
// the marks of an exchange of blows show.
TEST(AdventureMainScreen, TheClockRunsInItsLogicButWaitsForTheMarksOfBlows)
{
  scoped_screen screen(80, 25, false);
  const int32_t saved_sub_tick = adventure_sub_tick, saved_phase = precise_phase;
  adventure_sub_tick = 3;
  viewscreen_dungeonmodest main;
  adventure.combat_swing_marks.count = 1;
  adventure.combat_swing_marks.newest_time = get_tick_count();
  adventure_clock.tick_state = ADVENTURE_TICK_CLOCK;
  main.logic();
  EXPECT_EQ(adventure_sub_tick, 3) << "held while the marks show";
  EXPECT_EQ(adventure_clock.tick_state, ADVENTURE_TICK_CLOCK);
  adventure.combat_swing_marks.clear();
  main.logic();
  EXPECT_EQ(adventure_sub_tick, 4);
  EXPECT_EQ(adventure_clock.tick_state, ADVENTURE_TICK_PRE_STEP);
  adventure_clock.tick_state = ADVENTURE_TICK_WAITING;
  adventure_sub_tick = saved_sub_tick;
  precise_phase = saved_phase;
}

// While the adventurer waits, the tile under the mouse is described: at once
// for a new tile, at most twice a second for a resting mouse; a menu over the
// map empties the description.
TEST(AdventureMainScreen, TheTileUnderTheMouseIsDescribedWhileTheAdventurerWaits)
{
  scoped_screen screen(80, 25, false);
  viewscreen_dungeonmodest main;
  game_interfacest &gi = game.main_interface;
  const int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
  world.map_size_x = world.map_size_y = 48;
  world.map_size_z = 1;
  scrollx = 10;
  scrolly = scrollz = 0;
  enabler.mouse_in_window = true;
  gps.mouse_column = 5;
  gps.mouse_row = 6;
  gps.mouse_pixel_x = 5 * 8;
  gps.mouse_pixel_y = 6 * 12;
  gi.hover_look_time = get_tick_count() - 1000;
  gi.hover_look_tile[0] = -1;
  adventure_clock.tick_state = ADVENTURE_TICK_WAITING;
  main.logic();
  EXPECT_EQ(gi.hover_look_tile[0], 15) << "the view's column plus its scroll";
  EXPECT_EQ(gi.hover_look_tile[1], 6);
  const uint32_t described = gi.hover_look_time;
  main.logic();
  EXPECT_EQ(gi.hover_look_time, described) << "a resting mouse is not described again at once";
  gps.mouse_column = 7;
  gps.mouse_pixel_x = 7 * 8;
  main.logic();
  EXPECT_EQ(gi.hover_look_tile[0], 17) << "a new tile is described at once";

  looklist.lines.emplace_back();
  adventure.craft_menu.open_flag = true;
  main.logic();
  EXPECT_TRUE(looklist.lines.empty()) << "a menu over the map empties the description";
  adventure.craft_menu.open_flag = false;

  enabler.mouse_in_window = false;
  world.map_size_x = world.map_size_y = world.map_size_z = 0;
  scrollx = saved_scroll[0];
  scrolly = saved_scroll[1];
  scrollz = saved_scroll[2];
}

}  // namespace
