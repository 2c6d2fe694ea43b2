// The help popup's start topics (the quick-start offer and its two buttons,
// "On your own!" with its "Okay"), its close and minimise buttons, and the
// in-game menu's leave-or-continue mode as drawn.
#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "persist/save/game_menu.h"
#include "persist/save/save_stage.h"
#include <memory>

#include "core/init.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "ui/support/ui_fixture.h"

namespace {

// Gives each test a fresh help popup on a 160 by 60 grid, collects the sounds it plays, and puts
// the shared popup and mouse state back afterwards. A test draws, finds a button by its text on
// the grid and clicks that very cell, so the drawn layout and the clicked one are checked against
// each other. A new topic must be drawn before its buttons can be looked up.
class HelpPopup : public ui_fixture {
 protected:
  void SetUp() override
  {
    ui_fixture::SetUp();
    screen_ = std::make_unique<scoped_screen>(160, 60);
    init.grid_columns = 160;
    init.grid_rows = 60;
    saved_help_ = game.main_interface.help_popup;
    saved_in_window_ = enabler.mouse_in_window;
    enabler.mouse_in_window = true;
    game.main_interface.help_popup = help_popupst{};
    // The function captures this fixture by pointer, so TearDown has to take it out before the
    // fixture is destroyed.
    set_sound_event_player([this](int32_t event) { sounds.push_back(event); });
  }
  void TearDown() override
  {
    set_sound_event_player({});
    game.main_interface.help_popup = saved_help_;
    // The game menu is shared as well: the menu tests leave it open with entries that the next
    // test would otherwise start from.
    game.game_menu.open = false;
    game.game_menu.item_ids.clear();
    game.game_menu.item_arguments.clear();
    enabler.mouse_in_window = saved_in_window_;
    ui_fixture::TearDown();
    screen_.reset();
  }
  static help_popupst &popup() { return game.main_interface.help_popup; }
  static void draw()
  {
    blank_grids();
    popup().render();
  }
  // A left click handed to the popup; whether it used it.
  static bool click(int32_t x, int32_t y)
  {
    click_at(x, y);
    // An empty key set, so the result comes from the mouse alone.
    ui_key_set none;
    return popup().handle_mouse(none);
  }

  // Sound events in the order played. Comparing the whole list also shows that a click which hit
  // nothing made no sound.
  std::vector<int32_t> sounds;

 private:
  std::unique_ptr<scoped_screen> screen_;
  help_popupst saved_help_;
  bool saved_in_window_ = false;
};

TEST_F(HelpPopup, TheQuickStartOfferStartsTheTutorialOrLeavesThePlayerOnTheirOwn)
{
  popup().open_topic(1);
  draw();
  EXPECT_TRUE(shows("Quick start and short tutorial?"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Start tutorial", x, y));
  EXPECT_FALSE(shows("Okay"));
  // The offer has no close button: only its own two buttons leave it.
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  popup().get_rect(x1, x2, y1, y2);
  EXPECT_EQ(x2 - x1, 60);
  // Two results are told apart here: the return value says whether a button was used, while the
  // cleared click flag says that the box kept the click from what lies beneath it.
  EXPECT_FALSE(click(x2, y1));
  EXPECT_FALSE(enabler.mouse_left_click);  // swallowed inside the box
  EXPECT_TRUE(popup().open);

  EXPECT_TRUE(click(x, y));
  EXPECT_FALSE(enabler.mouse_left_click);
  // Starting the tutorial sets only bit 0x1 and leaves the popup open on the same topic, so "Skip
  // tutorial" can be looked up below without drawing again.
  EXPECT_EQ(popup().flags & 0x1u, 0x1u);
  EXPECT_TRUE(popup().open);  // the chooser closes it when it embarks

  ASSERT_TRUE(find_seen("Skip tutorial", x, y));
  EXPECT_TRUE(click(x, y));
  EXPECT_TRUE(popup().open);
  EXPECT_EQ(popup().topic, 2);
  EXPECT_EQ(sounds, (std::vector<int32_t>{SOUND_EVENT_BUTTON, SOUND_EVENT_BUTTON}));

  // The click changed the topic from 1 to 2, but the grid still holds the offer until it is drawn
  // again.
  draw();
  EXPECT_TRUE(shows("On your own!"));
  ASSERT_TRUE(find_seen("Okay", x, y));
  EXPECT_TRUE(click(x, y));
  EXPECT_FALSE(popup().open);
  EXPECT_EQ(sounds.back(), SOUND_EVENT_OKAY);
}

TEST_F(HelpPopup, AClickOutsideIsLeftToTheScreenAndTheCornerButtonsMinimiseAndClose)
{
  popup().open_topic(2);
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  popup().get_rect(x1, x2, y1, y2);
  EXPECT_GE(y2, 12);
  // One column left of the box and one row below it: the popup neither uses the click nor clears
  // the flag, so the screen can still read it.
  EXPECT_FALSE(click(x1 - 1, y2 + 1));
  EXPECT_TRUE(enabler.mouse_left_click);

  EXPECT_TRUE(click(x2 - 4, y1));  // minimise
  // Minimising moves the box's edges, so the rectangle is read again before the next click is
  // placed from its corner.
  popup().get_rect(x1, x2, y1, y2);
  EXPECT_EQ(y2 - y1, 2);
  draw();
  EXPECT_TRUE(shows("On your own!"));
  EXPECT_FALSE(shows("Okay"));
  EXPECT_TRUE(click(x2 - 4, y1));  // restore
  EXPECT_EQ(popup().flags & 0x4u, 0u);
  popup().get_rect(x1, x2, y1, y2);
  EXPECT_TRUE(click(x2, y1 + 1));  // close
  EXPECT_FALSE(popup().open);
  // Minimising and restoring play the same sound, and the click outside adds none.
  EXPECT_EQ(sounds, (std::vector<int32_t>{SOUND_EVENT_MINIMISE, SOUND_EVENT_MINIMISE, SOUND_EVENT_TEXT_ENTRY_DONE}));
}

TEST_F(HelpPopup, TheEmbarkScreensMenuOffersTheTitleOrContinuing)
{
  game_menust &menu = game.game_menu;
  // Left-over prompt and text, so that the checks below prove that opening the menu clears them.
  menu.prompt_item = 9;
  menu.text_lines = {"left over"};
  open_game_menu(menu, GAME_MENU_MODE_LEAVE_OR_CONTINUE);
  EXPECT_TRUE(menu.open);
  EXPECT_EQ(menu.mode, 5);
  EXPECT_EQ(menu.item_ids, (std::vector<int32_t>{GAME_MENU_ITEM_RETURN_TO_TITLE, GAME_MENU_ITEM_CONTINUE}));
  EXPECT_EQ(menu.item_arguments, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(menu.prompt_item, -1);
  EXPECT_TRUE(menu.text_lines.empty());

  blank_grids();
  render_game_menu(0, 0, gps.columns - 1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Return to title menu", x, y));
  // The label stands one row below the row that item_row gives for the item's index and the grid's
  // height.
  EXPECT_EQ(y, menu.item_row(0, gps.rows) + 1);
  ASSERT_TRUE(find_seen("Continue", x, y));
  EXPECT_EQ(y, menu.item_row(1, gps.rows) + 1);

  // Beyond the twelve modes the menu opens with nothing to offer.
  open_game_menu(menu, GAME_MENU_MODE_COUNT);
  EXPECT_TRUE(menu.open);
  // The two entries of the mode opened before must be gone too, not merely left undrawn.
  EXPECT_TRUE(menu.item_ids.empty());
}

// Each state of the menu draws its own box: the running save, the guides
// page with its advice, the typed name and the confirmations.
TEST_F(HelpPopup, TheMenuDrawsTheStateItIsIn)
{
  game_menust &menu = game.game_menu;
  // Blanks the grid first, since text left from the previous state would satisfy shows and break
  // the checks that something is absent.
  auto drawn = [&] {
    blank_grids();
    render_game_menu(0, 0, gps.columns - 1);
  };
  // The middle column, (160 - 1) / 2 = 79, which puts "Quit" at column 52 and, on 60 rows, at row
  // 33.
  const int32_t M = (gps.columns - 1) / 2;
  int32_t x = 0, y = 0;

  open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
  // Set after opening, because opening the menu puts the prompt back to -1.
  menu.prompt_item = GAME_MENU_ITEM_QUIT;
  drawn();
  EXPECT_TRUE(shows("Really quit without saving?"));
  ASSERT_TRUE(find_seen("Quit", x, y));
  EXPECT_EQ(x, M - 27);
  EXPECT_EQ(y, gps.rows / 2 + 3) << "on the button the input reads";
  EXPECT_FALSE(shows("Save and continue playing"));
  // Each state is switched off again before the next is set, so that only one box is asked for at
  // a time.
  menu.prompt_item = -1;

  menu.save_name_entry_open = true;
  menu.save_name = "autosave 1";
  drawn();
  EXPECT_TRUE(shows("What would you like to name this manual"));
  EXPECT_TRUE(shows("autosave 1"));
  menu.save_name_entry_open = false;

  menu.saving = true;
  menu.save_progress = save_stage_recordst{};
  drawn();
  EXPECT_TRUE(shows("Saving game"));
  EXPECT_TRUE(shows("Initializing..."));
  EXPECT_FALSE(shows("Return to game")) << "only the progress shows while saving";
  menu.saving = false;

  popup().open = 1;
  popup().topic = 11;
  open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD_GUIDES);
  drawn();
  EXPECT_TRUE(shows("Interactive tutorial"));
  EXPECT_TRUE(shows("Information and guides"));
  EXPECT_TRUE(shows("Camera controls"));
  ASSERT_TRUE(find_seen("remember:", x, y));
  EXPECT_GE(y, 9);
  EXPECT_LT(y, 9 + menu.help_text_rows) << "the advice sits above the lists";
  ASSERT_TRUE(find_seen("Interactive tutorial", x, y));
  EXPECT_EQ(y, menu.help_text_rows + 12 + 2);
  // Put back by hand, as TearDown resets only the menu's open flag and its entries.
  menu.help_view = false;
}

}  // namespace

TEST_F(HelpPopup, OpeningATopicRestoresItAndMarksTheReferenceCopies)
{
    // Topics 22, 29 and 53 are shown as 3, 10 and 49, while 30 and 70 keep their own number and
    // are marked all the same. The mark therefore cannot be worked out from asked and shown being
    // different.
    struct casest {
        int32_t asked, shown;
        bool reference;
    } cases[] = {{3, 3, false}, {22, 3, true}, {29, 10, true}, {30, 30, true}, {53, 49, true},
                 {56, 56, false}, {70, 70, true}, {78, 78, false}};
    for (const casest &c : cases) {
        // Starting with the three bits set shows which ones opening clears: topic 3 goes from 0x7
        // to 0x1, and topic 22 from 0x7 to 0x3.
        popup().flags = 0x1 | 0x2 | 0x4;  // tutorial started, a copy, minimised
        popup().open_topic(c.asked);
        EXPECT_EQ(popup().open, 1) << c.asked;
        EXPECT_EQ(popup().topic, c.shown) << c.asked;
        EXPECT_EQ((popup().flags & 0x2) != 0, c.reference) << c.asked;
        EXPECT_EQ(popup().flags & 0x4, 0u) << c.asked << " opens restored";
        EXPECT_EQ(popup().flags & 0x1, 0x1u) << c.asked << " keeps the tutorial's start";
    }
}
